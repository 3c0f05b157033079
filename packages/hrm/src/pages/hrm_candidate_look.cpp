/*
 * Turns a candidate's raw values into the texts and colours its page shows. The functions are pure
 * lookups without shared state, and each has a defined answer for missing or unknown input: the
 * grey tint, a fallback title, an index of -1 or none.
 */
#include "hrm/pages/hrm_candidate_look.h"

#include "shared/utils/name_badges.h"

namespace hrm::candidate_look {

using hrm_domain::HrmApplicationEntity;
using shared::MiniAppColors;

namespace {
// The order matters: avatarColor picks by position, so moving an entry recolours existing avatars.
constexpr QColor kAvatarPalette[] = {MiniAppColors::badgePurple, MiniAppColors::badgeBlue,  MiniAppColors::badgeGreen,
                                     MiniAppColors::badgeRose,   MiniAppColors::badgeAmber, MiniAppColors::badgeTeal};
const shared::MiniAppTint kGrey{MiniAppColors::neutralSoft, MiniAppColors::groupLabel};
}  // namespace

// "#1A2B3C" gives an opaque front of that colour and the same colour at 14% opacity behind it. A
// missing colour, a length other than six digits or a text that is not hexadecimal gives grey.
shared::MiniAppTint tintOf(const std::optional<QString>& color) {
    if (!color) return kGrey;
    QString digits = *color;
    if (digits.startsWith(u'#')) digits.remove(0, 1);
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (digits.size() != 6 || !ok) return kGrey;
    const QColor front = QColor::fromRgb(QRgb(0xFF000000u | rgb));
    QColor back = front;
    back.setAlphaF(0.14f);
    return {back, front};
}

std::optional<StatusChip> applicationStatus(const QString& status) {
    const QString lower = status.toLower();
    if (lower.isEmpty()) return std::nullopt;
    if (lower == u"active")
        return StatusChip{QStringLiteral("Active"), {MiniAppColors::accentSoft, MiniAppColors::accentDeep}};
    if (lower == u"refused")
        return StatusChip{QStringLiteral("Refused"), {MiniAppColors::dangerSoft, MiniAppColors::danger}};
    if (lower == u"completed")
        return StatusChip{QStringLiteral("Completed"), {MiniAppColors::linkSoft, MiniAppColors::link}};
    // An unknown status is shown as it came, recased: "ON HOLD" becomes "On hold".
    return StatusChip{lower.left(1).toUpper() + lower.mid(1), kGrey};
}

bool isActive(const HrmApplicationEntity& application) { return application.status.toLower() == u"active"; }

// -1 stands both for no current stage and for one that is not in the list. Stages with ids 5, 8, 9
// and current stage 8 give 1.
int currentStageIndex(const HrmApplicationEntity& application) {
    if (!application.currentStageId) return -1;
    for (qsizetype i = 0; i < application.stages.size(); ++i)
        if (application.stages[i].id == *application.currentStageId) return int(i);
    return -1;
}

QString applicationTitle(const hrm_domain::HrmCandidateEntity& candidate) {
    if (candidate.application && !candidate.application->jobTitle.isEmpty()) return candidate.application->jobTitle;
    if (candidate.position) return *candidate.position;
    return QStringLiteral("Application");
}

QString withScheme(const QString& address) {
    return address.startsWith(QLatin1String("http")) ? address : QStringLiteral("https://") + address;
}

std::optional<QString> genderLabel(const std::optional<QString>& gender) {
    const QString lower = gender.value_or(QString()).toLower();
    if (lower == u"male") return QStringLiteral("Male");
    if (lower == u"female") return QStringLiteral("Female");
    return std::nullopt;
}

// The divisor must equal the palette's length. A hash of 20 leaves 2, the green entry.
QColor avatarColor(const QString& seed) { return kAvatarPalette[shared::textHash(seed) % 6]; }

// Converting to local time first can move the date: 23:30 UTC on 4 March reads 05.03 at UTC+2.
QString day(const common::DateTime& value) {
    return value.toQDateTime().toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace hrm::candidate_look
