#include "crm/theme/crm_theme.h"

#include "shared/utils/name_badges.h"

namespace crm {

QString crmCss(const QColor& color) {
    return color.alpha() == 255 ? color.name()
                                : QStringLiteral("rgba(%1,%2,%3,%4)")
                                      .arg(color.red())
                                      .arg(color.green())
                                      .arg(color.blue())
                                      .arg(color.alpha());
}

QColor crmAvatarColor(const QString& seed) {
    return CrmColors::avatarPalette[shared::textHash(seed) % CrmColors::avatarPalette.size()];
}

QString crmInitials(const QString& name) {
    const QString initials = shared::twoInitials(name, shared::InitialsOf::lettersAndDigits);
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

}  // namespace crm
