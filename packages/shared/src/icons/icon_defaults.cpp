// The default tint and width of the AppIcons members that have one.
#include <QHash>

#include "shared/icons/vector_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace shared::icons_detail {

namespace {

// Groups the members by colour for easy editing, then turns the table round into a lookup from
// member to colour. Names must match the member names passed to vectorMember exactly, including
// case; a misspelt one simply gets no default.
QHash<QString, QColor> buildDefaults() {
    const struct {
        QColor color;
        QStringList members;
    } groups[] = {
        {AppColors::white.s1,
         {"logoutIcon", "attachCamera", "attachDocument", "attachMedia", "tileDms", "tileCms", "tileHrm", "tileSquad",
          "tileNetworking", "touchIcon", "user", "voicePlay", "voicePause", "composerMic", "whatsApp",
          "simpleCheckMark", "penUnderline"}},
        {AppColors::foreground.s3,
         {"settingsLogout", "settingsResources", "settingsLearn", "settingsSupport", "settingsRecorder",
          "settingsPrivacy", "settingsSecurity", "settingsDevices", "settingsLanguage", "settingsNotifications",
          "settingsWorkspace", "penIcon", "sheetBack"}},
        {AppColors::grey.s4,
         {"moreSquare", "copy", "calendarBroken", "arrowRightIcon", "playRecordIcon", "tagPriceBold", "profileInactive",
          "connection", "global"}},
        {AppColors::secondary.s9, {"timerIcon", "editSmsIcon", "calendarTick", "profileTick", "calendar2", "people"}},
        {AppColors::secondary.s2, {"tileChat", "sendIcon", "eyeShownIcon", "eyeHiddenIcon", "smsTracking"}},
        {AppColors::foreground.s4, {"chevronRightThin", "tileDefault", "tileCalendar", "tileAiFactory"}},
        {AppColors::secondary.s3, {"toolIcon", "syncTime", "magicStar"}},
        {AppColors::secondary.s8, {"profile2userActive", "homeActive"}},
        {AppColors::secondary.s5, {"bookMarkIcon", "widgetIcon"}},
        {AppColors::blue.s3, {"clockAvailability", "userFilled"}},
        {AppColors::danger.s1, {"composerTrash"}},
        {AppColors::primary.s1, {"messageIcon"}},
        {AppColors::black.s1, {"apple"}},
        {argb(0xFF229ED9), {"telegram"}},
    };
    QHash<QString, QColor> defaults;
    for (const auto& group : groups) {
        // insert overwrites, so a member listed in two groups would take the colour of the later
        // one.
        for (const QString& member : group.members) defaults.insert(member, group.color);
    }
    return defaults;
}

}  // namespace

// No value means no tint: the icon is then painted in the colours of its own file.
std::optional<QColor> defaultColor(const QString& member) {
    // Built at the first call and shared by later ones, so a lookup costs one hash search.
    static const QHash<QString, QColor> defaults = buildDefaults();
    const auto it = defaults.constFind(member);
    if (it == defaults.constEnd()) return std::nullopt;
    return *it;
}

// A width is enough, because VectorIcon::size derives the height from the picture's proportions.
std::optional<qreal> defaultWidth(const QString& member) {
    if (member == QLatin1String("penUnderline")) return 32.0;  // unscaled
    return std::nullopt;
}

// "RO" leads to "images/flags/ro.svg"; the lower-casing matters on file systems that tell case
// apart. No tint is given, as it would flatten the flag to one colour. Cover fills the box and
// lets the overhang be cut off.
VectorIcon flag(const QString& code) {
    return VectorIcon(QStringLiteral("images/flags/%1.svg").arg(code.toLower()), std::nullopt, units::h(80),
                      IconFit::Cover);
}

}  // namespace shared::icons_detail
