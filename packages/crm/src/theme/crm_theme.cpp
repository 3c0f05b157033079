/*
 * Picks an avatar colour by hashing a seed into the palette and builds initials from a name, with
 * "?" when none come out.
 */
#include "crm/theme/crm_theme.h"

#include "shared/utils/name_badges.h"

namespace crm {

QColor crmAvatarColor(const QString& seed) {
    return CrmColors::avatarPalette[shared::textHash(seed) % CrmColors::avatarPalette.size()];
}

QString crmInitials(const QString& name) {
    const QString initials = shared::twoInitials(name, shared::InitialsOf::lettersAndDigits);
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

}  // namespace crm
