/*
 * Reads tag records and tag pages from JSON and lists their fields for writing them back as JSON
 * and text; apiToEntity then hands a tag on to the domain.
 */
#include "data/modules/tags/dto/tag_api_dto.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace data {

namespace json = common::json;

TagApiDto TagApiDto::fromJson(const common::Json& j) {
    json::expectObject(j, "tag");
    // A tag without a name gets an empty one, while a missing id stays unset. The braces fill the
    // members by position, so their order must follow the declaration.
    return {json::optInt(j, "id"), json::optString(j, "name").value_or(QString())};
}

ResponseTagApiDto ResponseTagApiDto::fromJson(const common::Json& j) {
    json::expectObject(j, "tags page");
    return {json::optInt(j, "id"), json::optInt(j, "count"), json::optInt(j, "next"), json::optInt(j, "previous"),
            json::optRecordList<TagApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const TagApiDto& r, Out& out) {
    // The second string is the key fromJson reads; change both together, or a written record no
    // longer reads back.
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
}

template <class Out>
void fieldsOf(const ResponseTagApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

RECORD_JSON_AND_TEXT(TagApiDto)
RECORD_JSON_AND_TEXT(ResponseTagApiDto)

namespace ApiTagExtension {

domain::TagEntity apiToEntity(const TagApiDto& dto) { return {dto.id, dto.name}; }

}  // namespace ApiTagExtension

}  // namespace data
