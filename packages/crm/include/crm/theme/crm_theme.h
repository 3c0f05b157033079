#pragma once

#include <array>

#include <QColor>
#include <QString>

#include "shared/theme/app_colors.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

// The CRM screens' colour pairs and the palette of their initials badges.
struct CrmColors {
    static constexpr shared::MiniAppTint green{shared::argb(0xFFE7F4EF), shared::argb(0xFF0B5E48)};
    static constexpr shared::MiniAppTint blue{shared::argb(0xFFEAF0FD), shared::argb(0xFF1D4FB8)};
    static constexpr shared::MiniAppTint violet{shared::argb(0xFFF4EFFE), shared::argb(0xFF5B21B6)};
    static constexpr shared::MiniAppTint amber{shared::argb(0xFFFFF4E5), shared::argb(0xFFB54708)};
    static constexpr shared::MiniAppTint grey{shared::argb(0xFFF1F3F5), shared::argb(0xFF3D4550)};
    static constexpr QColor accent = shared::argb(0xFF0F7B5F);
    static constexpr QColor alert = shared::argb(0xFFC9372C);
    static constexpr QColor page = shared::argb(0xFFF5F6F8);
    static constexpr QColor faint = shared::argb(0xFFB5BCC5);
    static constexpr std::array<QColor, 7> avatarPalette{
        shared::argb(0xFF1F7A63), shared::argb(0xFF1D4FB8), shared::argb(0xFF9D174D), shared::argb(0xFFB54708),
        shared::argb(0xFF5B21B6), shared::argb(0xFF0E7490), shared::argb(0xFF4D7C0F)};
};

// The palette colour of a seed text: its 30-bit text hash modulo seven.
QColor crmAvatarColor(const QString& seed);

// The initials of a name: the first letters or digits of its first two
// words, punctuation dropped, upper-cased; "?" when none are left.
QString crmInitials(const QString& name);

}  // namespace crm
