/*
 * Builds the JSON object for a contact from its parameters; tags and photo go in only when they
 * hold something.
 */
#include "domain/modules/contacts/usecases/create_contact_params.h"

namespace domain {

common::Json createContactBody(const CreateContactsParams& params) {
    common::Json body = common::Json::object();
    // An unset list and an empty one both leave the key out, while groups is written whatever it
    // holds.
    if (params.tags && !params.tags->isEmpty()) body["tags"] = *params.tags;
    body["groups"] = params.groups;
    // A photo of 0 counts as none: 0 leaves the key out, 7 gives "photo": 7.
    if (params.photo && *params.photo != 0) body["photo"] = *params.photo;
    body["first_name"] = params.firstName;
    body["last_name"] = params.lastName;
    body["phone"] = params.phone;
    body["email"] = params.email;
    body["job_title"] = params.jobTitle;
    body["organization"] = params.organization;
    body["website"] = params.website;
    body["linkedin"] = params.linkedin;
    body["birthday"] = params.birthday;
    // Both note keys are present as JSON null, whatever the parameters hold.
    body["general_notes"] = nullptr;
    body["family_notes"] = nullptr;
    return body;
}

}  // namespace domain
