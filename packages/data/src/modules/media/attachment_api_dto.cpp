#include "data/modules/media/dto/attachment_api_dto.h"

#include "common/record_form.h"
#include "common/record_json.h"

namespace data {

using common::Json;
namespace json = common::json;

AttachmentApiDto AttachmentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "attachment");
    return {json::optInt(j, "id"), json::optString(j, "file"), json::optString(j, "file_name"),
            json::optString(j, "upload_url")};
}

template <class Out>
void fieldsOf(const AttachmentApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("file", "file", r.file);
    out.field("fileName", "file_name", r.fileName);
    out.field("uploadUrl", "upload_url", r.uploadUrl);
}

RECORD_JSON_AND_TEXT(AttachmentApiDto)

namespace ApiAttachmentExtension {

domain::AttachmentEntity apiToEntity(const AttachmentApiDto& dto) {
    domain::AttachmentEntity entity;
    entity.id = dto.id;
    entity.fileName = dto.fileName.value_or(QString());
    entity.file = dto.file ? *dto.file : dto.uploadUrl.value_or(QString());
    entity.uploadUrl = dto.uploadUrl;
    return entity;
}

}  // namespace ApiAttachmentExtension

}  // namespace data
