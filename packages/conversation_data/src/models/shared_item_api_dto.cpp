/*
 * Reads a page of shared items from JSON, writes it back and turns it into domain entities. The
 * page reader passes "results" entries to the item reader, which reads the nested sender and
 * attachment in turn, and toEntity follows the same nesting. The field lists feed the WIRE_RECORD
 * lines at the end, so a key has to agree between a reader and its list.
 */
#include "conversation_data/models/shared_item_api_dto.h"

#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

SharedItemApiDto SharedItemApiDto::fromJson(const Json& j) {
    json::expectObject(j, "shared item");
    // Members are filled by position, so this order must match their declaration order;
    // "created_at" and "url" swapped would still compile.
    return {json::requireString(j, "message_id"),
            json::optInt(j, "seq"),
            wire::optRecord<MessageSenderApiDto>(j, "sender"),
            json::optString(j, "created_at"),
            wire::optRecord<AttachmentApiDto>(j, "attachment"),
            json::optString(j, "url")};
}

template <class Out>
void fieldsOf(const SharedItemApiDto& r, Out& out) {
    out.field("messageId", "message_id", r.messageId);
    out.field("seq", "seq", r.seq);
    out.field("sender", "sender", r.sender);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("attachment", "attachment", r.attachment);
    out.field("url", "url", r.url);
}

SharedItemEntity SharedItemApiDto::toEntity() const {
    SharedItemEntity e;
    e.messageId = messageId;
    e.seq = seq;
    // Without a sender both sender fields keep their defaults; a sender lacking an id yields an
    // empty senderId.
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

template <class Out>
void fieldsOf(const SharedItemsPageApiDto& r, Out& out) {
    out.field("results", "results", r.results);
    out.field("nextCursor", "next_cursor", r.nextCursor);
}

SharedItemsPageEntity SharedItemsPageApiDto::toEntity() const {
    SharedItemsPageEntity page;
    for (const SharedItemApiDto& item : results.value_or(QList<SharedItemApiDto>())) page.items.append(item.toEntity());
    // An empty cursor is dropped like an absent one, so a set nextCursor holds text.
    if (nextCursor && !nextCursor->isEmpty()) page.nextCursor = nextCursor;
    return page;
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD(SharedItemApiDto)
WIRE_RECORD(SharedItemsPageApiDto)

}  // namespace conversation_data
