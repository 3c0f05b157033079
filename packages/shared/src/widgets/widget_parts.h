#pragma once

#include <functional>

#include <QColor>
#include <QLabel>
#include <QWidget>

#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "shared/widgets/tap_area.h"

class QBoxLayout;
class QKeyEvent;
class QVariantAnimation;

namespace shared::widget_parts {

// A press wrapper of the design system's controls: calls `onPress` when a
// left click pressed and released inside it, or on Return, Enter or Space
// while it has the keyboard focus.
class PressArea : public TapArea {
    Q_OBJECT
public:
    explicit PressArea(std::function<void()> onPress, QWidget* parent = nullptr)
        : TapArea(std::move(onPress), parent, {.pressInside = true}) {}
    void setOnPress(std::function<void()> onPress) { setOnTap(std::move(onPress)); }
};

// Return, Enter or Space: the keys that press a focused control.
bool isPressKey(const QKeyEvent* event);

// A box that paints a rounded fill and an optional border, then lays out its
// children: the decoration of cards, pills and round buttons.
class DecoratedBox : public QWidget {
    Q_OBJECT
public:
    using Decoration = BoxDecoration;
    explicit DecoratedBox(Decoration decoration, QWidget* parent = nullptr);

    const Decoration& decoration() const { return m_decoration; }
    void setDecoration(const Decoration& decoration);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Decoration m_decoration;
};

// One line of text cut with an ellipsis when it is wider than the label; its
// size hint is the whole text's.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(QString text, QWidget* parent = nullptr);
    const QString& fullText() const { return m_full; }
    // The text as painted now.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_full;
};

// A label in one text style.
QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent = nullptr);

// Removes and deletes every item of a layout, widgets included.
void clearLayout(QBoxLayout* layout);

// Lets `widget` fade in while it slides from (dx, dy) to its place.
void slideFadeIn(QWidget* widget, QPoint offset, int durationMs, QEasingCurve curve);

// Animates a value from `from` to `to` over `durationMs` scaled by the motion
// scale, calling `apply` on each step and `done` at the end; the animation
// belongs to `owner` and deletes itself when it stops. The last step is always
// `to`, also at a scale of 0, where the animation ends inside this call.
QVariantAnimation* animate(QObject* owner, qreal from, qreal to, int durationMs, QEasingCurve curve,
                           std::function<void(qreal)> apply, std::function<void()> done = {});

}  // namespace shared::widget_parts
