#pragma once

#include <optional>

#include <QString>

namespace shared {

// What a deep link or push asks for; the values are the kinds' positions
// (3 and 6 belong to kinds the program never uses).
enum class NotificationType {
    contactPayload = 0,
    resetPassword = 1,
    addContact = 2,
    remindContact = 4,
    syncContact = 5,
    googleSignIn = 7,
    apple = 8,
    entraIdSignIn = 9,
    passkey = 10,
    qrLogin = 11,
    callRecordLogin = 12,
    emailOtp = 13,
    message = 14,
    meetingLink = 15,
};
QString wireText(NotificationType type);
std::optional<NotificationType> notificationTypeFromWire(const QString& text);
QString toString(NotificationType type);

enum class TemplateType { custom, shareLink, grateful, collaboration, catchUp, authFailed, organizations };
QString wireText(TemplateType type);
// The kind whose wire text matches, in declaration order; `custom` when none does.
TemplateType templateTypeFromWire(const QString& text);
QString toString(TemplateType type);

// Kinds of settings rows, by position (1, 10, 13 and 15 are never used).
enum class SettingType {
    accountInformation = 0,
    support = 2,
    security = 3,
    learn = 4,
    privacy = 5,
    resources = 6,
    groups = 7,
    tags = 8,
    changePassword = 9,
    darkMode = 11,
    review = 12,
    none = 14,
    changeLanguage = 16,
    notifications = 17,
    logout = 18,
    organizations = 19,
    templates = 20,
    devices = 21,
    custom = 22,
};
QString toString(SettingType type);

// Kinds of filter toggles, by position.
enum class SectionFilterType {
    tags = 0,
    leads = 1,
    opportunities = 2,
    notifications = 3,
    contacts = 4,
    bidirectionalSync = 5,
    crmSynchronized = 6,
    groupsAndSubgroups = 7,
    biometricLogin = 8,
    jwtLogin = 9,
};
QString toString(SectionFilterType type);

// The translated title of a filter toggle, by its position.
struct MapFilterType {
    static QString title(SectionFilterType type);
    static QString titleAt(int position);
};

}  // namespace shared
