/*
 * Turns enum values into wire texts, string forms and titles, through constant tables searched
 * from the front. Notification and template types have two texts per row, a name for toString and
 * a wire text that is also read back; setting and filter types have a name only. Filter titles
 * work differently: they are picked by position and then translated. In the searched tables a
 * value with no row gives an empty string, so a new enum member needs its row here.
 */
#include "shared/framework/shared_enums.h"

#include <array>
#include <utility>

#include "shared/framework/translations.h"

namespace shared {

namespace {

// The result points into the table passed in, so it is valid only as long as that table; the
// tables used here are constants that live for the whole run. Null means the value has no row.
template <class E, size_t N>
const std::pair<E, const char*>* findEntry(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& entry : table)
        if (entry.first == value) return &entry;
    return nullptr;
}

struct NotificationEntry {
    NotificationType type;
    const char* name;
    const char* wire;
};
// The wire text cannot be derived from the name: remindContact travels as upcoming_reminder, and
// qrLogin as qr-login with a hyphen.
constexpr NotificationEntry kNotificationTypes[] = {
    {NotificationType::contactPayload, "contactPayload", "contact_payload"},
    {NotificationType::resetPassword, "resetPassword", "reset_password"},
    {NotificationType::addContact, "addContact", "add_contact"},
    {NotificationType::remindContact, "remindContact", "upcoming_reminder"},
    {NotificationType::syncContact, "syncContact", "sync_contact"},
    {NotificationType::googleSignIn, "googleSignIn", "google"},
    {NotificationType::apple, "apple", "apple"},
    {NotificationType::entraIdSignIn, "entraIdSignIn", "entraid"},
    {NotificationType::passkey, "passkey", "passkey"},
    {NotificationType::qrLogin, "qrLogin", "qr-login"},
    {NotificationType::callRecordLogin, "callRecordLogin", "callrecord-login"},
    {NotificationType::emailOtp, "emailOtp", "email_otp"},
    {NotificationType::message, "message", "message"},
    {NotificationType::meetingLink, "meetingLink", "meeting_link"},
};

struct TemplateEntry {
    TemplateType type;
    const char* name;
    const char* wire;
};
// Here too the two texts can differ: grateful is written as gratitude.
constexpr TemplateEntry kTemplateTypes[] = {
    {TemplateType::custom, "custom", "custom"},
    {TemplateType::shareLink, "shareLink", "share_link"},
    {TemplateType::grateful, "grateful", "gratitude"},
    {TemplateType::collaboration, "collaboration", "collaboration"},
    {TemplateType::catchUp, "catchUp", "catch_up"},
    {TemplateType::authFailed, "authFailed", "auth_failed"},
    {TemplateType::organizations, "organizations", "organizations"},
};

// Rows are matched by enum value, so their order is free. The count in the type has to follow the
// rows: too small does not compile, too large leaves rows with a null name at the end.
constexpr std::array<std::pair<SettingType, const char*>, 19> kSettingTypes{{
    {SettingType::accountInformation, "accountInformation"},
    {SettingType::support, "support"},
    {SettingType::security, "security"},
    {SettingType::learn, "learn"},
    {SettingType::privacy, "privacy"},
    {SettingType::resources, "resources"},
    {SettingType::groups, "groups"},
    {SettingType::tags, "tags"},
    {SettingType::changePassword, "changePassword"},
    {SettingType::darkMode, "darkMode"},
    {SettingType::review, "review"},
    {SettingType::none, "none"},
    {SettingType::changeLanguage, "changeLanguage"},
    {SettingType::notifications, "notifications"},
    {SettingType::logout, "logout"},
    {SettingType::organizations, "organizations"},
    {SettingType::templates, "templates"},
    {SettingType::devices, "devices"},
    {SettingType::custom, "custom"},
}};

constexpr std::array<std::pair<SectionFilterType, const char*>, 10> kFilterTypes{{
    {SectionFilterType::tags, "tags"},
    {SectionFilterType::leads, "leads"},
    {SectionFilterType::opportunities, "opportunities"},
    {SectionFilterType::notifications, "notifications"},
    {SectionFilterType::contacts, "contacts"},
    {SectionFilterType::bidirectionalSync, "bidirectionalSync"},
    {SectionFilterType::crmSynchronized, "crmSynchronized"},
    {SectionFilterType::groupsAndSubgroups, "groupsAndSubgroups"},
    {SectionFilterType::biometricLogin, "biometricLogin"},
    {SectionFilterType::jwtLogin, "jwtLogin"},
}};

// Translation keys by position: entry n belongs to the filter type whose numeric value is n, so
// unlike in the tables above the order matters.
constexpr const char* kFilterTitles[] = {"tags",
                                         "leads",
                                         "opportunities",
                                         "notifications",
                                         "contacts",
                                         "bidirectional_sync",
                                         "crm_synchronized",
                                         "groups_and_subgroups",
                                         "biometrics_login",
                                         "standard_login"};

}  // namespace

QString wireText(NotificationType type) {
    for (const auto& e : kNotificationTypes)
        if (e.type == type) return QString::fromLatin1(e.wire);
    return {};
}

// The match is exact and case-sensitive. Unlike in the template lookup, unknown text comes back as
// no value, and the caller has to handle it.
std::optional<NotificationType> notificationTypeFromWire(const QString& text) {
    for (const auto& e : kNotificationTypes)
        if (text == QLatin1String(e.wire)) return e.type;
    return std::nullopt;
}

QString toString(NotificationType type) {
    for (const auto& e : kNotificationTypes)
        if (e.type == type) return QStringLiteral("NotificationType.") + QLatin1String(e.name);
    return {};
}

QString wireText(TemplateType type) {
    for (const auto& e : kTemplateTypes)
        if (e.type == type) return QString::fromLatin1(e.wire);
    return {};
}

// Unknown or empty text ends as custom, so a caller cannot tell it from a real custom.
TemplateType templateTypeFromWire(const QString& text) {
    for (const auto& e : kTemplateTypes)
        if (text == QLatin1String(e.wire)) return e.type;
    return TemplateType::custom;
}

QString toString(TemplateType type) {
    for (const auto& e : kTemplateTypes)
        if (e.type == type) return QStringLiteral("TemplateType.") + QLatin1String(e.name);
    return {};
}

QString toString(SettingType type) {
    const auto* e = findEntry(kSettingTypes, type);
    return e ? QStringLiteral("SettingType.") + QLatin1String(e->second) : QString();
}

QString toString(SectionFilterType type) {
    const auto* e = findEntry(kFilterTypes, type);
    return e ? QStringLiteral("SectionFilterType.") + QLatin1String(e->second) : QString();
}

QString MapFilterType::title(SectionFilterType type) { return titleAt(static_cast<int>(type)); }

QString MapFilterType::titleAt(int position) {
    // Positions outside the list are pulled to the nearest end: -1 gives the title of entry 0,
    // tags, and 10 gives that of entry 9, standard_login.
    const int last = int(std::size(kFilterTitles)) - 1;
    return tr(QString::fromLatin1(kFilterTitles[std::clamp(position, 0, last)]));
}

}  // namespace shared
