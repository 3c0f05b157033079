#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QSize>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/tap_area.h"

class QPainter;

namespace shared {

// The design system's icon button: one icon centred in a box of a fixed
// size, tapped as a `TapArea` is (a left click released inside it and, with
// the focus its options give, Return, Enter or Space). Its style says what a
// person sees while the pointer is over it or it is held down, and whether
// it shows the focus ring.
//
//     auto* close = new shared::IconButton(
//         AppIcons::closeSquare({.color = AppColors::foreground.s1, .width = 24}),
//         {.size = {32, 32}, .ground = AppColors::neutral.s1}, [this] { close(); }, parent);
class IconButton : public TapArea {
    Q_OBJECT
public:
    struct Style {
        QSize size;
        // The square the icon is fitted into; none: the icon at its own size.
        std::optional<qreal> iconBox;
        // The ground painted under the pointer and while held down; none: no ground.
        std::optional<QColor> ground;
        // The ground's corner radius; none: a circle (an ellipse in a box that is not square).
        std::optional<qreal> radius;
        // The icon's opacity while held down.
        qreal downOpacity = 1;
        // The focus ring while it has the focus, rounded as the ground is.
        bool focusRing = false;
    };

    IconButton(VectorIcon icon, Style style, std::function<void()> onTap = {}, QWidget* parent = nullptr);
    IconButton(VectorIcon icon, Style style, std::function<void()> onTap, QWidget* parent, Options options);

    const VectorIcon& icon() const { return m_icon; }
    void setIcon(VectorIcon icon);
    const Style& style() const { return m_style; }
    // Whether the ground shows now: under the pointer or held down, and enabled.
    bool grounded() const;

    QSize sizeHint() const override { return m_style.size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    qreal cornerRadius() const;

    VectorIcon m_icon;
    Style m_style;
};

}  // namespace shared
