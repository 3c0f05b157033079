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
    static MiniAppTextStyle body(const Args& args = {});      // 0xFF5B6470, size 14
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
