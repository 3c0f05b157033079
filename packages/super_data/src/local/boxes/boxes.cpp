/*
 * Describes how each local record type is stored: entity name, key member, who assigns the key,
 * and the stored columns. Each schema is a function-local static, built on first use and then
 * returned by reference, so the boxes and transactions that ask for it share one object. Members
 * not listed as columns are not described to the store.
 */
#include "super_data/local/boxes/account_session_box.h"
#include "super_data/local/boxes/application_box.h"
#include "super_data/local/boxes/current_user_box.h"
#include "super_data/local/boxes/organization_box.h"
#include "super_data/local/boxes/settings_box.h"

// The boxes of the session store "obx-super_app2".
namespace super_data {

using store::EntitySchema;
using store::IdAssignment;
using store::property;

// P(SettingsBox, isoCode) gives the column "isoCode" bound to that member. Renaming a member thus
// renames its column, and queries that spell the name as a string, such as userId, sessionId or
// organizationDomain, must be changed with it.
#define P(Type, member) property(QStringLiteral(#member), &Type::member)

// The settings source keeps one row per user by userId and treats the first row as the global one.
// The key is assigned by the store, and an id of 0 marks a row not yet stored.
const EntitySchema<SettingsBox>& SettingsBox::schema() {
    static const EntitySchema<SettingsBox> schema(
        QStringLiteral("SettingsBox"), QStringLiteral("id"), &SettingsBox::id, IdAssignment::Store,
        {P(SettingsBox, darkMode), P(SettingsBox, isoCode), P(SettingsBox, termsAccepted),
         P(SettingsBox, biometricEnabled), P(SettingsBox, userId), P(SettingsBox, tutorialPassed),
         P(SettingsBox, passkeyRegistered), P(SettingsBox, passkeyDismissed)});
    return schema;
}

const EntitySchema<CurrentUserBox>& CurrentUserBox::schema() {
    static const EntitySchema<CurrentUserBox> schema(
        QStringLiteral("CurrentUserBox"), QStringLiteral("currentUserId"), &CurrentUserBox::currentUserId,
        IdAssignment::Store,
        {P(CurrentUserBox, firstName), P(CurrentUserBox, lastName), P(CurrentUserBox, email), P(CurrentUserBox, phone),
         P(CurrentUserBox, logoUrl), P(CurrentUserBox, photoPath), P(CurrentUserBox, photoId),
         P(CurrentUserBox, jobTitle), P(CurrentUserBox, ssoId)});
    return schema;
}

// The key is the application's own id. The local source compares these ids to find outdated rows
// and derives the token keys from them.
const EntitySchema<ApplicationBox>& ApplicationBox::schema() {
    // No `token` column: application tokens live in the credential store.
    static const EntitySchema<ApplicationBox> schema(
        QStringLiteral("ApplicationBox"), QStringLiteral("appId"), &ApplicationBox::appId, IdAssignment::Fixed,
        {P(ApplicationBox, name), P(ApplicationBox, type), P(ApplicationBox, organizationDomain),
         P(ApplicationBox, hiddenOnMobile)});
    return schema;
}

// Has no columns besides the key, so a row records just an organization's id.
const EntitySchema<OrganizationBox>& OrganizationBox::schema() {
    static const EntitySchema<OrganizationBox> schema(QStringLiteral("OrganizationBox"), QStringLiteral("id"),
                                                      &OrganizationBox::id, IdAssignment::Fixed, {});
    return schema;
}

// boxId is the key within the store, while sessionId is the column by which a session is looked up
// for revoking.
const EntitySchema<AccountSessionBox>& AccountSessionBox::schema() {
    static const EntitySchema<AccountSessionBox> schema(
        QStringLiteral("AccountSessionBox"), QStringLiteral("boxId"), &AccountSessionBox::boxId, IdAssignment::Store,
        {P(AccountSessionBox, sessionId), P(AccountSessionBox, deviceName), P(AccountSessionBox, ipAddress),
         P(AccountSessionBox, lastUsedAt), P(AccountSessionBox, isCurrent), P(AccountSessionBox, kind),
         P(AccountSessionBox, authMethod), P(AccountSessionBox, createdAt), P(AccountSessionBox, userAgent)});
    return schema;
}

#undef P

}  // namespace super_data
