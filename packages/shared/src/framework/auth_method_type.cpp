/*
 * Maps sign-in methods to server names, to text and to icons. The table kEntries serves the name
 * lookups in both directions, while the two icon functions each use a switch of their own. A new
 * method therefore needs a table row and a case in both switches.
 */
#include "shared/framework/auth_method_type.h"

#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace shared {

namespace {
struct Entry {
    // name ends up in toString(), server is matched against the server's list; they can differ, as
    // "otp" and "email_otp" do.
    AuthMethodType type;
    const char* name;
    const char* server;
};
constexpr Entry kEntries[] = {
    {AuthMethodType::otp, "otp", "email_otp"},           {AuthMethodType::form, "form", "password"},
    {AuthMethodType::google, "google", "google"},        {AuthMethodType::apple, "apple", "apple"},
    {AuthMethodType::microsoft, "microsoft", "entraid"}, {AuthMethodType::passkey, "passkey", "passkey"},
};
constexpr QColor kCompactTint = argb(0xFF4F4B5C);
}  // namespace

QString serverName(AuthMethodType type) {
    for (const auto& e : kEntries)
        if (e.type == type) return QString::fromLatin1(e.server);
    // Reached only by a type that has no row in the table.
    return {};
}

QString toString(AuthMethodType type) {
    for (const auto& e : kEntries)
        if (e.type == type) return QStringLiteral("AuthMethodType.") + QLatin1String(e.name);
    return {};
}

QList<AuthMethodType> authMethodTypesFrom(const QStringList& enabledServerNames) {
    QList<AuthMethodType> out;
    // Goes through the table, not the input, so the result has table order and no duplicates, and
    // unknown names are dropped: {"google", "password", "other"} gives form, then google.
    for (const auto& e : kEntries)
        if (enabledServerNames.contains(QLatin1String(e.server))) out << e.type;
    return out;
}

std::optional<VectorIcon> authMethodIcon(AuthMethodType type) {
    switch (type) {
        case AuthMethodType::otp: return AppIcons::smsIconBold({.width = units::h(22)});
        // No icon for the password form here, whereas authMethodCompactIcon() gives it a lock.
        case AuthMethodType::form: return std::nullopt;
        case AuthMethodType::google: return AppIcons::google({.width = units::h(18)});
        case AuthMethodType::apple: return AppIcons::apple({.color = QColor(Qt::black), .width = units::h(18)});
        case AuthMethodType::microsoft: return AppIcons::microsoftIcon({.width = units::h(22)});
        case AuthMethodType::passkey: return AppIcons::fingerprintIcon({.width = units::h(22)});
    }
    return std::nullopt;
}

VectorIcon authMethodCompactIcon(AuthMethodType type) {
    switch (type) {
        // The tint goes to the message and lock icons only; apple is black, and the others are
        // given no colour.
        case AuthMethodType::otp: return AppIcons::smsIconBold({.color = kCompactTint, .width = units::h(24)});
        case AuthMethodType::form: return AppIcons::lock({.color = kCompactTint, .width = units::h(24)});
        case AuthMethodType::google: return AppIcons::google({.width = units::h(24)});
        case AuthMethodType::apple: return AppIcons::apple({.color = QColor(Qt::black), .width = units::h(24)});
        case AuthMethodType::microsoft: return AppIcons::microsoftIcon({.width = units::h(24)});
        case AuthMethodType::passkey: return AppIcons::fingerprintIcon({.width = units::h(24)});
    }
    return {};
}

}  // namespace shared
