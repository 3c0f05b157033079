/*
 * Reads users and pages of users from JSON and supplies the field lists for their JSON and text
 * forms. TmsUserApiDto also serves as project owner and as task author, modifier and assignee, so
 * a change to its reader affects those records too.
 */
#include "tms_data/dto/tms_user_dtos.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

TmsUserApiDto TmsUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    // Matched to members by position; the four texts have the same type, so a wrong order would
    // compile.
    return {json::requireInt(j, "id"), json::optString(j, "sso_id"), json::optString(j, "full_name"),
            json::optString(j, "email"), json::optString(j, "photo")};
}

UsersPageApiDto UsersPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "users page");
    // A null next marks the last page, and a single unreadable user fails the whole page.
    return {json::optInt(j, "count"), json::at(j, "next"), read::records<TmsUserApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const TmsUserApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("fullName", "full_name", r.fullName);
    out.field("email", "email", r.email);
    out.field("photo", "photo", r.photo);
}

template <class Out>
void fieldsOf(const UsersPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

// Writers and text forms, from the field lists above.
RECORD_JSON_AND_TEXT(TmsUserApiDto)
RECORD_JSON_AND_TEXT(UsersPageApiDto)

}  // namespace tms_data
