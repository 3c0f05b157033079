/*
 * Reads option lists from JSON and defines how they are written back, shown as text and hashed.
 */
#include "hrm_data/dto/dropdown_dtos.h"

#include <functional>

#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace hrm_data {

using common::Json;
namespace json = common::json;

DropdownApiDto DropdownApiDto::fromJson(const Json& j) {
    json::expectObject(j, "option");
    // The key stays raw JSON because it may be a number as well as a text; the entity mapper turns
    // it into text later.
    return {json::at(j, "key"), json::optString(j, "label")};
}

DropdownPageApiDto DropdownPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "options page");
    return {json::optRecordList<DropdownApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const DropdownApiDto& r, Out& out) {
    out.field("key", "key", r.key);
    out.field("label", "label", r.label);
}

template <class Out>
void fieldsOf(const DropdownPageApiDto& r, Out& out) {
    out.field("results", "results", r.results);
}

// This macro leaves the hash out for the option, whose qHash is written by hand below, while the
// page takes its hash from a macro.
RECORD_JSON_AND_TEXT(DropdownApiDto)
RECORD_JSON_WRITER(DropdownPageApiDto)
RECORD_TEXT_AND_HASH(DropdownPageApiDto)

// The key is any JSON value: hashed deeply, as it compares.
size_t qHash(const DropdownApiDto& record, size_t seed) {
    return qHashMulti(seed, std::hash<Json>{}(record.key), common::record_form::valueHash(record.label));
}

}  // namespace hrm_data
