/*
 * Reads pages of conversation messages and turns them into entities, with attachments and their
 * previews folded into one flat record. The smaller records are read through their fieldsOf keys,
 * while the page has its own fromJson, because the link to the next page may be a number, a text
 * or a whole address. That link is reduced to a page number during reading, so toEntity merely
 * passes it on.
 */
#include "crm_data/models/crm_message_api_dto.h"

#include <QUrl>
#include <QUrlQuery>

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;

template <class Out>
void fieldsOf(const CrmAttachmentPreviewApiDto& r, Out& out) {
    out.field("width", "width", r.width);
    out.field("height", "height", r.height);
    out.field("thumbUrl", "thumb_url", r.thumbUrl);
    out.field("displayUrl", "display_url", r.displayUrl);
    out.field("fullUrl", "full_url", r.fullUrl);
}

template <class Out>
void fieldsOf(const CrmMessageAttachmentApiDto& r, Out& out) {
    out.field("title", "title", r.title);
    out.field("type", "type", r.type);
    out.field("file", "file", r.file);
    out.field("downloadUrl", "download_url", r.downloadUrl);
    out.field("preview", "preview", r.preview);
    out.field("metadata", "metadata", r.metadata);
}

template <class Out>
void fieldsOf(const CrmMessageApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("direction", "direction", r.direction);
    out.field("author", "author", r.author);
    out.field("authorName", "author_name", r.authorName);
    out.field("sentByAutomation", "sent_by_automation", r.sentByAutomation);
    out.field("text", "text", r.text);
    out.field("type", "type", r.type);
    out.field("attachment", "attachment", r.attachment);
    out.field("status", "status", r.status);
    out.field("errorMessage", "error_message", r.errorMessage);
    out.field("isDeleted", "is_deleted", r.isDeleted);
    out.field("readAt", "read_at", r.readAt);
    out.field("editedAt", "edited_at", r.editedAt);
    out.field("createdAt", "created_at", r.createdAt);
}

template <class Out>
void fieldsOf(const CrmMessagesPageApiDto& r, Out& out) {
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

// The page is not given a CRM_WIRE_RECORD line, just the writer and text macros, since its
// fromJson is written by hand below.
CRM_WIRE_RECORD(CrmAttachmentPreviewApiDto, "attachment preview")
CRM_WIRE_RECORD(CrmMessageAttachmentApiDto, "message attachment")
CRM_WIRE_RECORD(CrmMessageApiDto, "message")
RECORD_JSON_WRITER(CrmMessagesPageApiDto)
RECORD_JSON_TEXT_WRITER(CrmMessagesPageApiDto)
RECORD_TEXT_AND_HASH(CrmMessagesPageApiDto)

// "next" comes in any shape; only the results are strict.
CrmMessagesPageApiDto CrmMessagesPageApiDto::fromJson(const Json& json) {
    // The shape is checked first, as both reads below look up keys in an object.
    common::json::expectObject(json, "messages page");
    return {pageOf(common::json::at(json, "next")), common::json::optRecordList<CrmMessageApiDto>(json, "results")};
}

// Answers with a page number, or none for null, fractions, objects and other shapes. Whole numbers
// go straight to lenientInt, and texts are tried as an address first.
std::optional<qint64> CrmMessagesPageApiDto::pageOf(const Json& value) {
    if (value.is_number_integer()) return lenientInt(value);
    if (!value.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(value.get_ref<const std::string&>());
    const QUrl address(text, QUrl::StrictMode);
    if (address.isValid()) {
        const QUrlQuery query(address);
        // A "page" item in the query decides: "?page=3" hands "3" to lenientInt, and a value there
        // that is no number is not tried in another way. A bare "4" also passes as a relative
        // address but has no query, so it goes on to the last line.
        if (query.hasQueryItem(QStringLiteral("page")))
            return lenientInt(query.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded).toStdString());
    }
    return lenientInt(value);
}

CrmMessageAttachmentEntity CrmMessageAttachmentApiDto::toEntity() const {
    CrmMessageAttachmentEntity e;
    e.title = title ? trimWhite(*title).toString() : QString();
    e.type = type.value_or(QString());
    // Type and size are looked up in the free-form metadata under keys with a leading underscore.
    if (metadata) {
        e.contentType = common::json::optString(*metadata, "_content_type");
        e.size = common::json::optInt(*metadata, "_size");
    }
    if (preview) {
        // The display size is preferred over the full one. The test is whether a value came at
        // all, not whether it is empty.
        e.url = preview->displayUrl ? preview->displayUrl : preview->fullUrl;
        e.thumbUrl = preview->thumbUrl;
        e.width = preview->width;
        e.height = preview->height;
    }
    // Has to follow the preview block: the plain file is used when there is no preview, or when
    // the preview holds just a thumbnail. Downloads prefer their own address and fall back to the
    // same file.
    if (!e.url) e.url = file;
    e.downloadUrl = downloadUrl ? downloadUrl : file;
    return e;
}

CrmMessageEntity CrmMessageApiDto::toEntity() const {
    CrmMessageEntity e;
    e.id = id;
    // The direction is compared in upper case, so "outbound" and "OUTBOUND" both count; a missing
    // or other one counts as inbound.
    e.isOutbound = direction && direction->toUpper() == QLatin1String("OUTBOUND");
    e.author = author.value_or(QString());
    e.authorName = authorName ? trimWhite(*authorName).toString() : QString();
    e.isByAutomation = sentByAutomation.value_or(false);
    e.text = text.value_or(QString());
    e.type = type.value_or(QStringLiteral("text"));
    if (attachment) e.attachment = attachment->toEntity();
    e.isDeleted = isDeleted.value_or(false);
    // A missing status is taken as "sent", just as a missing type is taken as "text" above.
    e.status = status.value_or(QStringLiteral("sent"));
    if (errorMessage && !errorMessage->isEmpty()) e.errorMessage = errorMessage;
    e.readAt = taskDate(readAt);
    e.editedAt = taskDate(editedAt);
    // A message without a usable creation date is still kept, so whoever sorts messages has to
    // expect none here.
    e.createdAt = taskDate(createdAt);
    return e;
}

CrmMessagesPageEntity CrmMessagesPageApiDto::toEntity() const {
    CrmMessagesPageEntity page{next, {}};
    if (!results) return page;
    page.messages.reserve(results->size());
    for (const auto& m : *results) page.messages.append(m.toEntity());
    return page;
}

}  // namespace crm_data
