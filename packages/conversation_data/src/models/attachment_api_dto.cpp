/*
 * Reads attachments and upload tickets from the server's JSON, writes them back, and maps
 * attachments to the domain entity. The fromJson functions check the shape and keep absent values
 * as empty optionals, so a record can be written again without inventing defaults. Defaults and
 * date parsing come in toEntity. The fieldsOf lists feed the macros at the end, which have to
 * follow them.
 */
#include "conversation_data/models/attachment_api_dto.h"

#include "conversation_data/models/chat_mapping.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;

namespace {
// Keeps absent and empty apart: a missing or null key gives nullopt, while [] gives an empty list.
// A single element that is not a number rejects the whole list, and the error names the key.
std::optional<QList<qint64>> optIntList(const Json& object, const char* key) {
    const Json& value = json::at(object, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw common::TypeError(std::string("type error: ") + key + " should be a list");
    QList<qint64> list;
    list.reserve(qsizetype(value.size()));
    for (const Json& item : value) {
        if (!item.is_number()) throw common::TypeError(std::string("type error: ") + key + " should hold numbers only");
        // A fraction such as 3.7 passes the number check and is handed to integerPart instead of
        // being refused.
        list.append(wire::integerPart(item));
    }
    return list;
}
}  // namespace

AttachmentLinkApiDto AttachmentLinkApiDto::fromJson(const Json& j) {
    json::expectObject(j, "attachment link");
    return {json::optString(j, "url"), json::optString(j, "expires_at")};
}

// The second name is the JSON key and must match the one fromJson reads, or a written record would
// lose the value when read again.
template <class Out>
void fieldsOf(const AttachmentLinkApiDto& r, Out& out) {
    out.field("url", "url", r.url);
    out.field("expiresAt", "expires_at", r.expiresAt);
}

AttachmentApiDto AttachmentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "attachment");
    // Values are matched to members by position, so this order must follow their declaration.
    // Neighbours such as width and height share a type, so a swap would compile unnoticed. The id
    // alone is required.
    return {json::requireString(j, "id"),       json::optString(j, "filename"),
            json::optString(j, "url"),          wire::optRecord<AttachmentLinkApiDto>(j, "link"),
            json::optString(j, "content_type"), json::optInt(j, "size"),
            json::optString(j, "status"),       json::optString(j, "created_at"),
            json::optString(j, "kind"),         wire::optRecord<AttachmentLinkApiDto>(j, "thumbnail"),
            json::optInt(j, "width"),           json::optInt(j, "height"),
            json::optInt(j, "duration_ms"),     optIntList(j, "waveform")};
}

// A member missing from this list would also be missing from the written JSON, the text form and
// the hash.
template <class Out>
void fieldsOf(const AttachmentApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("filename", "filename", r.filename);
    out.field("url", "url", r.url);
    out.field("link", "link", r.link);
    out.field("contentType", "content_type", r.contentType);
    out.field("size", "size", r.size);
    out.field("status", "status", r.status);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("kind", "kind", r.kind);
    out.field("thumbnail", "thumbnail", r.thumbnail);
    out.field("width", "width", r.width);
    out.field("height", "height", r.height);
    out.field("durationMs", "duration_ms", r.durationMs);
    out.field("waveform", "waveform", r.waveform);
}

conversation_domain::AttachmentEntity AttachmentApiDto::toEntity() const {
    conversation_domain::AttachmentEntity e;
    e.id = id;
    e.filename = filename.value_or(QString());
    // The link's address wins; the plain url serves when there is no link or the link has no
    // address.
    e.url = link && link->url ? link->url : url;
    // The expiry belongs to the link, so an attachment without one gets no expiry.
    e.urlExpiresAt = link ? parseLocalDateTime(link->expiresAt) : std::nullopt;
    e.contentType = contentType;
    e.size = size;
    e.status = status;
    e.createdAt = parseLocalDateTime(createdAt);
    e.kind = kind;
    if (thumbnail) e.thumbnailUrl = thumbnail->url;
    e.width = width;
    e.height = height;
    // The count is in milliseconds: 1500 becomes a duration of 1.5 seconds. Without it the
    // duration stays unset.
    if (durationMs) e.duration = std::chrono::milliseconds(*durationMs);
    // The entity no longer tells a missing waveform from an empty one; both become an empty list.
    e.waveform = waveform.value_or(QList<qint64>());
    return e;
}

CreateAttachmentApiDto CreateAttachmentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "created attachment");
    // Without the id or the upload address the ticket is refused; the key and the expiry may be
    // missing.
    return {json::requireString(j, "attachment_id"), json::requireString(j, "upload_url"),
            json::optString(j, "object_key"), json::optInt(j, "expires_in")};
}

template <class Out>
void fieldsOf(const CreateAttachmentApiDto& r, Out& out) {
    out.field("attachmentId", "attachment_id", r.attachmentId);
    out.field("uploadUrl", "upload_url", r.uploadUrl);
    out.field("objectKey", "object_key", r.objectKey);
    out.field("expiresIn", "expires_in", r.expiresIn);
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD_WRITTEN_AS_TEXT(AttachmentLinkApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(AttachmentApiDto)
WIRE_RECORD(CreateAttachmentApiDto)

}  // namespace conversation_data
