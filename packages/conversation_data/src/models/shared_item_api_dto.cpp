#include "conversation_data/models/shared_item_api_dto.h"

#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

SharedItemApiDto SharedItemApiDto::fromJson(const Json& j) {
    json::expectObject(j, "shared item");
    return {json::requireString(j, "message_id"),
            json::optInt(j, "seq"),
            wire::optRecord<MessageSenderApiDto>(j, "sender"),
            json::optString(j, "created_at"),
            wire::optRecord<AttachmentApiDto>(j, "attachment"),
            json::optString(j, "url")};
}

Json SharedItemApiDto::toJson() const {
    return {{"message_id", messageId},
            {"seq", seq},
            {"sender", wire::record(sender)},
            {"created_at", createdAt},
            {"attachment", wire::record(attachment)},
            {"url", url}};
}

SharedItemEntity SharedItemApiDto::toEntity() const {
    SharedItemEntity e;
    e.messageId = messageId;
    e.seq = seq;
    if (sender) {
        e.senderId = sender->ssoId.value_or(QString());
        e.senderName = sender->displayName;
    }
    e.sentAt = parseLocalDateTime(createdAt);
    if (attachment) e.attachment = attachment->toEntity();
    e.url = url;
    return e;
}

SharedItemsPageApiDto SharedItemsPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "shared items page");
    return {wire::optRecordList<SharedItemApiDto>(j, "results"), json::optString(j, "next_cursor")};
}

Json SharedItemsPageApiDto::toJson() const {
    return {{"results", wire::recordList(results)}, {"next_cursor", nextCursor}};
}

SharedItemsPageEntity SharedItemsPageApiDto::toEntity() const {
    SharedItemsPageEntity page;
    for (const SharedItemApiDto& item : results.value_or(QList<SharedItemApiDto>())) page.items.append(item.toEntity());
    if (nextCursor && !nextCursor->isEmpty()) page.nextCursor = nextCursor;
    return page;
}

}  // namespace conversation_data
