/*
 * Produces the text and the hash of a user and of a page of users. fieldsOf lists a record's
 * fields as pairs of name and value for a visitor, while toString and qHash hand the whole record
 * to record_form.
 */
#include "conversation_domain/entities/user_entity.h"

#include "record_form.h"

namespace conversation_domain {

template <class V>
void fieldsOf(const UserEntity& r, V&& v) {
    // The names are literals, so renaming a member does not rename its label.
    v("id", r.id);
    v("ssoId", r.ssoId);
    v("firstName", r.firstName);
    v("lastName", r.lastName);
    v("email", r.email);
    v("phone", r.phone);
    v("position", r.position);
    v("photoUrl", r.photoUrl);
    v("language", r.language);
    v("aboutMe", r.aboutMe);
    v("linkedinUrl", r.linkedinUrl);
    v("birthDate", r.birthDate);
    v("lastLogin", r.lastLogin);
    v("dateJoined", r.dateJoined);
    v("isActive", r.isActive);
    v("archived", r.archived);
}

template <class V>
void fieldsOf(const UsersPageEntity& r, V&& v) {
    v("count", r.count);
    v("next", r.next);
    v("previous", r.previous);
    v("users", r.users);
}

// The type name is passed as text too and has to follow a renamed type by hand.
QString UserEntity::toString() const { return record_form::recordText("UserEntity", *this); }
size_t qHash(const UserEntity& record, size_t seed) { return record_form::recordHash(record, seed); }

QString UsersPageEntity::toString() const { return record_form::recordText("UsersPageEntity", *this); }
size_t qHash(const UsersPageEntity& record, size_t seed) { return record_form::recordHash(record, seed); }

}  // namespace conversation_domain
