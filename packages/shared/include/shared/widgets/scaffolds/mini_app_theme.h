#pragma once

#include <QColor>

#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace shared {

// A box's look: rounded fill and an optional border (all sides, or the bottom).
struct BoxDecoration {
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    qreal radius = 0;  // larger than half the side: fully rounded
    bool borderBottomOnly = false;
};

// The mini-app kit's own fixed colours.
struct MiniAppColors {
    static constexpr QColor ink = argb(0xFF1F2328);
    static constexpr QColor muted = argb(0xFF5B6470);
    static constexpr QColor groupLabel = argb(0xFF3D4550);
    static constexpr QColor page = argb(0xFFF5F6F8);
    static constexpr QColor border = argb(0xFFE4E7EB);
    static constexpr QColor rowDivider = argb(0xFFEEF0F2);
    static constexpr QColor inactive = argb(0xFFE9ECEF);
    static constexpr QColor accent = argb(0xFF0F7B5F);
    static constexpr QColor accentSoft = argb(0xFFE7F4EF);    // an active filter's fill
    static constexpr QColor accentBorder = argb(0xFFD3EBE2);  // and its border
    static constexpr QColor accentInk = argb(0xFF0B6E54);     // and its text
    static constexpr QColor accentDeep = argb(0xFF0B5E48);    // text on accentSoft
    static constexpr QColor selectedRow = argb(0xFFF7FBF9);
    static constexpr QColor danger = argb(0xFFC9372C);
    static constexpr QColor dangerSoft = argb(0xFFFDECEA);
    static constexpr QColor warning = argb(0xFFB54708);
    static constexpr QColor progress = argb(0xFF2F6FED);
    static constexpr QColor link = argb(0xFF1D4FB8);
    static constexpr QColor linkSoft = argb(0xFFEAF0FD);
    static constexpr QColor personSoft = argb(0xFFEEF3FD);   // behind a person's chip, in link
    static constexpr QColor neutralSoft = argb(0xFFF1F3F5);  // behind a plain chip, in groupLabel
    static constexpr QColor faint = argb(0xFFB5BCC5);        // a state the kit does not know
    static constexpr QColor sheetBarrier = argb(0x73101828);
    // Initials badges pick one of these by a hash of a stable text.
    static constexpr QColor badgeBlue = argb(0xFF1D4FB8);
    static constexpr QColor badgeGreen = argb(0xFF1F7A63);
    static constexpr QColor badgeRose = argb(0xFF9D174D);
    static constexpr QColor badgeAmber = argb(0xFFB54708);
    static constexpr QColor badgeViolet = argb(0xFF5B21B6);
    static constexpr QColor badgeTeal = argb(0xFF0E7490);
    static constexpr QColor badgePurple = argb(0xFF6D28D9);
};

// A text style with the kit's letter spacing and line height.
struct MiniAppTextStyle {
    TextStyle style;
    qreal letterSpacing = 0;
    qreal lineHeight = 0;  // 0: the font's own
    QFont font() const;
    void applyTo(QWidget* widget) const;
};

// The kit's type scale.
struct MiniAppText {
    struct Args {
        std::optional<QColor> color;
        std::optional<int> weight;
        std::optional<qreal> size;
    };
    static MiniAppTextStyle title();
    static MiniAppTextStyle cardTitle();
    static MiniAppTextStyle sectionLabel();
    static MiniAppTextStyle groupLabel();
    static MiniAppTextStyle rowTitle(const Args& args = {});  // 0xFF1F2328, weight 600
    static MiniAppTextStyle body(const Args& args = {});      // 0xFF5B6470, size 14, weight 400
    static MiniAppTextStyle small(const Args& args = {});     // 0xFF5B6470, weight 400
    static MiniAppTextStyle tiny(const Args& args = {});      // 0xFF5B6470, weight 600
};

// White, a hairline border of 0xFFE4E7EB, 16r corners.
BoxDecoration miniAppCardDecoration();

// A colour pair: tinted controls fill with background and draw in foreground.
struct MiniAppTint {
    QColor background;
    QColor foreground;
    bool operator==(const MiniAppTint&) const = default;
};

}  // namespace shared
