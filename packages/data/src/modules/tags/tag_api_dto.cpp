#include "data/modules/tags/dto/tag_api_dto.h"

#include "common/record_form.h"
#include "common/record_json.h"

namespace data {

namespace json = common::json;

TagApiDto TagApiDto::fromJson(const common::Json& j) {
    json::expectObject(j, "tag");
    return {json::optInt(j, "id"), json::optString(j, "name").value_or(QString())};
}

template <class Out>
void fieldsOf(const TagApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
}

RECORD_JSON_AND_TEXT(TagApiDto)

namespace ApiTagExtension {

domain::TagEntity apiToEntity(const TagApiDto& dto) { return {dto.id, dto.name}; }

}  // namespace ApiTagExtension

}  // namespace data
