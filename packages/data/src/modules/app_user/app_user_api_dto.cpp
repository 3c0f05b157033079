#include "data/modules/app_user/dto/app_user_api_dto.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace data {

using common::Json;
namespace json = common::json;

OrganizationApiDto OrganizationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "organization");
    return {json::optInt(j, "id"), json::optString(j, "name"), json::optString(j, "domain_name"),
            json::optRecord<AttachmentApiDto>(j, "logo")};
}

AppUserApiDto AppUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    AppUserApiDto dto;
    dto.id = json::requireString(j, "id");
    dto.email = json::optString(j, "email");
    dto.firstName = json::optString(j, "first_name");
    dto.lastName = json::optString(j, "last_name");
    dto.phone = json::optString(j, "phone");
    dto.jobTitle = json::optString(j, "job_title");
    dto.organization = json::optRecord<OrganizationApiDto>(j, "organization");
    dto.website = json::optString(j, "website");
    dto.linkedin = json::optString(j, "linkedin");
    dto.birthday = json::optString(j, "birthday");
    dto.photo = json::optRecord<AttachmentApiDto>(j, "photo");
    dto.isActive = json::optBool(j, "is_active");
    dto.dateJoined = json::optString(j, "date_joined");
    dto.address = json::optRecord<AddressApiDto>(j, "address");
    return dto;
}

template <class Out>
void fieldsOf(const OrganizationApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("domainName", "domain_name", r.domainName);
    out.field("logoAttachment", "logo", r.logoAttachment);
}

template <class Out>
void fieldsOf(const AppUserApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("email", "email", r.email);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("phone", "phone", r.phone);
    out.field("jobTitle", "job_title", r.jobTitle);
    out.field("organization", "organization", r.organization);
    out.field("website", "website", r.website);
    out.field("linkedin", "linkedin", r.linkedin);
    out.field("birthday", "birthday", r.birthday);
    out.field("photo", "photo", r.photo);
    out.field("isActive", "is_active", r.isActive);
    out.field("dateJoined", "date_joined", r.dateJoined);
    out.field("address", "address", r.address);
}

RECORD_JSON_AND_TEXT(OrganizationApiDto)
RECORD_JSON_AND_TEXT(AppUserApiDto)

AppUserBox AppUserApiDto::toBox() const {
    AppUserBox box;
    box.userId = id;
    box.email = email;
    box.firstName = firstName;
    box.lastName = lastName;
    box.phone = phone;
    box.jobTitle = jobTitle;
    box.organization = organization ? organization->name : std::nullopt;
    box.website = website;
    box.linkedin = linkedin;
    box.birthday = birthday;
    box.photoUrl = photo ? photo->file : std::nullopt;
    box.isActive = isActive;
    box.dateJoined = dateJoined;
    return box;
}

}  // namespace data
