/*
 * Fills a contact entity from a JSON object, one optional key at a time, after checking the
 * value's shape.
 */
#include "domain/modules/contacts/entities/post_contact_entity.h"

namespace domain {

using common::Json;
namespace json = common::json;

PostContactEntity PostContactEntity::fromJson(const Json& j) {
    // Runs before the reads below, which look keys up in an object.
    json::expectObject(j, "contact change");
    PostContactEntity r;
    r.firstName = json::optString(j, "first_name");
    r.lastName = json::optString(j, "last_name");
    r.email = json::optString(j, "email");
    r.phone = json::optString(j, "phone");
    // The number under "photo" is kept as attachmentId; groups and tags below likewise become
    // lists of integer ids.
    r.attachmentId = json::optInt(j, "photo");
    r.jobTitle = json::optString(j, "job_title");
    r.organization = json::optString(j, "organization");
    r.linkedin = json::optString(j, "linkedin");
    r.website = json::optString(j, "website");
    r.generalNotes = json::optString(j, "general_notes");
    r.groupIds = json::optIntList(j, "groups");
    r.tagIds = json::optIntList(j, "tags");
    r.birthday = json::optString(j, "birthday");
    return r;
}

}  // namespace domain
