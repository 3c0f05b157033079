/*
 * Builds text styles for mini app screens and the look of their cards. Each named style passes
 * through make(), which takes a font family's style for a colour and size and adds weight, letter
 * spacing and line height; callers then read the QFont or apply the style to a widget.
 */
#include "shared/widgets/scaffolds/mini_app_theme.h"

#include <QWidget>

#include "shared/theme/screen_scale.h"

namespace shared {

QFont MiniAppTextStyle::font() const {
    QFont f = style.font();
    // The spacing is absolute, in pixels and not in per cent: title() passes -0.5 and sets its
    // letters half a pixel closer.
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

void MiniAppTextStyle::applyTo(QWidget* widget) const {
    style.applyTo(widget);
    // Comes second, so that the widget ends up with the font that carries the letter spacing.
    widget->setFont(font());
}

namespace {
MiniAppTextStyle make(const FontFamily& family, qreal size, QColor color, std::optional<int> weight = {},
                      qreal spacing = 0, qreal lineHeight = 0) {
    TextStyle style = family.style(color, size);
    // An empty weight keeps the one the family's style came with, as in title(), or in body() when
    // its caller gives none.
    if (weight) style.fontWeight = *weight;
    return {style, spacing, lineHeight};
}
}  // namespace

MiniAppTextStyle MiniAppText::title() { return make(TextStyles::black, 26, MiniAppColors::ink, {}, -0.5, 1.2); }
MiniAppTextStyle MiniAppText::cardTitle() { return make(TextStyles::black, 17, MiniAppColors::ink); }
MiniAppTextStyle MiniAppText::sectionLabel() { return make(TextStyles::bold, 12, MiniAppColors::muted, {}, 0.5); }
MiniAppTextStyle MiniAppText::groupLabel() { return make(TextStyles::black, 12, MiniAppColors::groupLabel, {}, 0.6); }
// Takes only colour and weight from the arguments; a size is ignored here, unlike in body().
MiniAppTextStyle MiniAppText::rowTitle(const Args& a) {
    return make(TextStyles::bold, 15, a.color.value_or(MiniAppColors::ink), a.weight.value_or(600), 0, 1.35);
}
MiniAppTextStyle MiniAppText::body(const Args& a) {
    return make(TextStyles::regular, a.size.value_or(14), a.color.value_or(MiniAppColors::muted), a.weight);
}
MiniAppTextStyle MiniAppText::small(const Args& a) {
    return make(TextStyles::regular, 13, a.color.value_or(MiniAppColors::muted), a.weight.value_or(400));
}
MiniAppTextStyle MiniAppText::tiny(const Args& a) {
    return make(TextStyles::bold, 12, a.color.value_or(MiniAppColors::muted), a.weight.value_or(600));
}

BoxDecoration miniAppCardDecoration() {
    return {.fill = Qt::white, .border = MiniAppColors::border, .borderWidth = 1, .radius = units::r(16)};
}

}  // namespace shared
