/*
 * Reads users, their photos and pages of users from JSON, writes them back and converts them to
 * domain entities. A page reader delegates to the user reader, which delegates to the photo
 * reader, and toEntity goes from page to user while reducing the photo to its file. Most user
 * fields stay optional in the records, and defaults are applied only on conversion, so a written
 * record still tells absent from empty.
 */
#include "conversation_data/models/user_api_dto.h"

#include "conversation_data/models/chat_mapping.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

UserPhotoApiDto UserPhotoApiDto::fromJson(const Json& j) {
    json::expectObject(j, "photo");
    // Filled by position in declaration order; "id" and "size" share a type, as do the texts, so a
    // swap would compile unnoticed.
    return {json::optInt(j, "id"),   json::optString(j, "title"),  json::optString(j, "file"),
            json::optInt(j, "size"), json::optString(j, "status"), json::optString(j, "type")};
}

template <class Out>
void fieldsOf(const UserPhotoApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("title", "title", r.title);
    out.field("file", "file", r.file);
    out.field("size", "size", r.size);
    out.field("status", "status", r.status);
    out.field("type", "type", r.type);
}

UserApiDto UserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    UserApiDto r;
    // The id is the one field a user must have; the rest may be absent.
    r.id = json::requireInt(j, "id");
    r.lastLogin = json::optString(j, "last_login");
    r.isActive = json::optBool(j, "is_active");
    r.dateJoined = json::optString(j, "date_joined");
    r.firstName = json::optString(j, "first_name");
    r.lastName = json::optString(j, "last_name");
    r.email = json::optString(j, "email");
    r.phone = json::optString(j, "phone");
    r.position = json::optString(j, "position");
    r.ssoId = json::optString(j, "sso_id");
    r.language = json::optString(j, "language");
    r.archived = json::optBool(j, "archived");
    // A photo that is not an object is ignored, so it does not fail the whole user.
    // wire::optRecord would hand any non-null value to the photo reader, which expects an object.
    if (const Json& photo = json::at(j, "photo"); photo.is_object()) r.photo = UserPhotoApiDto::fromJson(photo);
    r.aboutMe = json::optString(j, "about_me");
    r.linkedinUrl = json::optString(j, "linkedin_url");
    r.birthDate = json::optString(j, "birth_date");
    // Settings are kept as they arrived. Null counts as absent, but another non-object value is
    // rejected, and toEntity does not pass them on.
    r.settings = wire::optObject(j, "settings");
    return r;
}

template <class Out>
void fieldsOf(const UserApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("lastLogin", "last_login", r.lastLogin);
    out.field("isActive", "is_active", r.isActive);
    out.field("dateJoined", "date_joined", r.dateJoined);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("email", "email", r.email);
    out.field("phone", "phone", r.phone);
    out.field("position", "position", r.position);
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("language", "language", r.language);
    out.field("archived", "archived", r.archived);
    out.field("photo", "photo", r.photo);
    out.field("aboutMe", "about_me", r.aboutMe);
    out.field("linkedinUrl", "linkedin_url", r.linkedinUrl);
    out.field("birthDate", "birth_date", r.birthDate);
    out.field("settings", "settings", r.settings);
}

UserEntity UserApiDto::toEntity() const {
    UserEntity e;
    e.id = id;
    e.ssoId = ssoId;
    // Names and email fall back to empty text, while phone, position and the other profile texts
    // stay optional in the entity.
    e.firstName = firstName.value_or(QString());
    e.lastName = lastName.value_or(QString());
    e.email = email.value_or(QString());
    e.phone = phone;
    e.position = position;
    // A photo without a file gives no URL, the same as no photo.
    e.photoUrl = photo ? photo->file : std::nullopt;
    e.language = language;
    e.aboutMe = aboutMe;
    e.linkedinUrl = linkedinUrl;
    // tryParse takes a plain text, so presence is checked first; the two dates below hand over
    // their optionals as they are.
    e.birthDate = birthDate ? common::DateTime::tryParse(*birthDate) : std::nullopt;
    e.lastLogin = parseLocalDateTime(lastLogin);
    e.dateJoined = parseLocalDateTime(dateJoined);
    // A missing flag reads as false, so a user without "is_active" counts as inactive.
    e.isActive = isActive.value_or(false);
    e.archived = archived.value_or(false);
    return e;
}

UsersPageApiDto UsersPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "users page");
    return {json::optInt(j, "count"), json::optInt(j, "next"), json::optInt(j, "previous"),
            wire::optRecordList<UserApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const UsersPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

UsersPageEntity UsersPageApiDto::toEntity() const {
    UsersPageEntity e;
    // A missing count becomes 0 even when users are listed, so it need not equal the size of the
    // list. The neighbouring page numbers stay optional.
    e.count = count.value_or(0);
    e.next = next;
    e.previous = previous;
    for (const UserApiDto& user : results.value_or(QList<UserApiDto>())) e.users.append(user.toEntity());
    return e;
}

// These expand to toJson, the text form and qHash from the field lists above, so a field left out
// of its list is missing from all three.
WIRE_RECORD(UserPhotoApiDto)
WIRE_RECORD(UserApiDto)
WIRE_RECORD(UsersPageApiDto)

}  // namespace conversation_data
