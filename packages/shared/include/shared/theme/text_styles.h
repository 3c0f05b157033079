#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

#include "shared/theme/app_colors.h"

class QWidget;

namespace shared {

// A text style: the Inter family at one weight, a size in logical pixels and
// a colour; nothing else is set. Callers adjust the QFont themselves where
// they need letter spacing and the like.
struct TextStyle {
    QString fontFamily;
    int fontWeight = 400;
    qreal fontSize = 0;  // logical pixels
    QColor color;

    // The font at exactly fontSize logical pixels, whatever text size the
    // desktop asks for: the system's text-scale preference never changes it.
    QFont font() const;
    // Sets the widget's font and its text colours.
    void applyTo(QWidget* widget) const;

    bool operator==(const TextStyle&) const = default;
};

// The optional arguments of FontFamily::style.
struct TextStyleArgs {
    std::optional<QColor> color = std::nullopt;  // default: foreground s1
    std::optional<qreal> size = std::nullopt;    // design size; default 14
};

// One weight of the Inter typeface.
class FontFamily {
public:
    using Args = TextStyleArgs;

    explicit constexpr FontFamily(int weight) : m_weight(weight) {}

    int weight() const { return m_weight; }

    // The style at `fontSize` logical pixels in `color`.
    TextStyle builder(qreal fontSize, const QColor& color) const;

    // The style for a design size: its font size is size x 0.8.
    //   TextStyles::medium.style({.color = AppColors::white.s1, .size = 16})
    TextStyle style(const Args& args = {}) const;
    TextStyle style(const QColor& color, qreal size = 14) const { return style(Args{color, size}); }

private:
    int m_weight;
};

struct TextStyles {
    static constexpr FontFamily regular{400};
    static constexpr FontFamily medium{500};
    static constexpr FontFamily bold{600};
    static constexpr FontFamily black{700};
};

// The application's typeface, loaded from the assets. Each weight's file is
// registered once; a weight whose file could not be loaded is logged and
// tried again the next time a style of it is built.
namespace AppFonts {
inline const QString family = QStringLiteral("Inter");
// True when the file of that weight is registered with the font database.
bool ensureLoaded(int weight);
// The mail client's face: Inter with its alternate 4, 6 and 9 and its
// single-storey a (the features cv02, cv03, cv04 and cv11) as the ordinary
// glyphs, for a Qt that cannot turn font features on per font.
inline const QString mailFamily = QStringLiteral("Inter Mail");
bool ensureMailLoaded(int weight);
// Reads the system's fonts and the program's faces into the font database on
// a worker thread, so that the first text a screen lays out does not wait for
// them on the UI thread.
void warmUp();
}  // namespace AppFonts

}  // namespace shared
