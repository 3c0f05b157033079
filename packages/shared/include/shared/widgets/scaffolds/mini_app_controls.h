#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/buttons/icon_button.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

namespace shared {

struct MiniAppTab {
    QString label;
    std::optional<QString> count;  // shown in a pill after the label
};

struct MiniAppTabBarArgs {
    QList<MiniAppTab> tabs;
    int selected = 0;  // kept by the caller
    std::function<void(int)> onSelect;
    qreal fontSize = 14;
    qreal spacing = 20;  // w units between tabs
    std::optional<QColor> background;
};

// The kit's underlined tab bar. Taps report onSelect; the caller rebuilds the
// bar with setArgs, and a new selection scrolls its tab to the centre.
// Left and Right keys report the neighbouring tab.
class MiniAppTabBar : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppTabBar(MiniAppTabBarArgs args, QWidget* parent = nullptr);
    void setArgs(MiniAppTabBarArgs args);
    QWidget* tabAt(int index) const { return m_keys.value(index); }
    QScrollArea* strip() const { return m_scroll; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void centreSelected();

    MiniAppTabBarArgs m_args;
    QScrollArea* m_scroll;
    QHash<int, QPointer<QWidget>> m_keys;
};

// The kit's search field: a magnifier, the input and a clear button that
// fades in (150 ms) while there is text.
class MiniAppSearchField : public QWidget {
    Q_OBJECT
public:
    MiniAppSearchField(QString hint, std::function<void(const QString&)> onChanged, bool autofocus = false,
                       QWidget* parent = nullptr);
    QLineEdit* input() const { return m_input; }
    QWidget* clearButton() const { return m_clear; }
    qreal clearOpacity() const { return m_clearOpacity; }

private:
    void clear();
    void fadeClear(bool shown);

    std::function<void(const QString&)> m_onChanged;
    QLineEdit* m_input;
    QWidget* m_clear;
    qreal m_clearOpacity = 0;
    QPointer<QVariantAnimation> m_fade;
};

// Reveals a MiniAppSearchField (focused) under a header: 240 ms.
class MiniAppSearchReveal : public QWidget {
    Q_OBJECT
public:
    MiniAppSearchReveal(bool visible, QString hint, std::function<void(const QString&)> onChanged,
                        QWidget* parent = nullptr);
    void setRevealed(bool visible);
    MiniAppSearchField* field() const { return m_field; }
    bool isRevealed() const;

private:
    class SearchRevealWidget* m_reveal;
    MiniAppSearchField* m_field;
};

// A 44h square button: white with a border, or filled accent when primary.
// Swapping its glyph turns the new one in (200 ms).
class MiniAppSquareButton : public QWidget {
    Q_OBJECT
public:
    MiniAppSquareButton(IconBuilder icon, std::function<void()> onTap, bool primary = false, QWidget* parent = nullptr);
    void setIcon(IconBuilder icon);
    bool isPrimary() const { return m_primary; }
    qreal turn() const { return m_turn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IconBuilder m_icon;
    std::function<void()> m_onTap;
    bool m_primary;
    qreal m_turn = 1;  // 0.75 .. 1 of a turn while a new glyph comes in
    qreal m_opacity = 1;
};

struct MiniAppChipArgs {
    QString label;
    MiniAppTint tint;
    bool dot = false;
    IconBuilder icon = nullptr;
    std::optional<qreal> height;
};
QWidget* makeMiniAppChip(const MiniAppChipArgs& args, QWidget* parent = nullptr);

// An initials badge: a circle, or a 12r square.
QWidget* makeMiniAppAvatar(const QString& initials, QColor color, qreal size, bool square = false, qreal fontSize = 14,
                           QWidget* parent = nullptr);

struct MiniAppTintedIconArgs {
    MiniAppTint tint;
    IconBuilder icon = nullptr;
    std::optional<QString> text;  // shown instead of the glyph
    qreal size = 32;
    qreal radius = 10;
};
QWidget* makeMiniAppTintedIcon(const MiniAppTintedIconArgs& args, QWidget* parent = nullptr);

// A 20h outlined ring (2 wide), 1h below the top.
QWidget* makeMiniAppTaskRing(QColor color, QWidget* parent = nullptr);

// A card: the card decoration, content clipped to its corners.
class MiniAppCard : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppCard(QList<QWidget*> children, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

QWidget* makeMiniAppCardTitle(const QString& title, int count, std::function<void()> onSeeAll,
                              QWidget* parent = nullptr);

struct MiniAppRowArgs {
    QWidget* child = nullptr;
    std::function<void()> onTap;
    bool isLast = false;
    std::optional<QMargins> padding;  // default 14h sides, 12h top and bottom
    std::optional<QColor> color;
};

// A list row: fill, tap, divider below unless last.
class MiniAppRow : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppRow(MiniAppRowArgs args, QWidget* parent = nullptr);
    bool hasDivider() const { return !m_isLast; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_isLast;
    QColor m_color;
    bool m_pressed = false;
};

// A text button of the kit: the label bold in the accent colour, a light
// ground under the pointer; a click, Enter or Space runs `onTap`.
QPushButton* makeMiniAppTextButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

QWidget* makeMiniAppGroupHeader(const QString& label, qreal height, QWidget* parent = nullptr);
QWidget* makeMiniAppEmptyCard(const QString& title, const std::optional<QString>& hint, QList<QWidget*> actions,
                              QWidget* parent = nullptr);

namespace mini_app {
// The dashes along a closed outline of `length`: [d, d + 5] for d = 0, 9, 18…
// while d < length, the last one cut at the end.
QList<std::pair<qreal, qreal>> dashSegments(qreal length);
}  // namespace mini_app

// A child over a dashed rounded outline (1.5 wide, dashes 5, gaps 4).
class MiniAppDashedBox : public QWidget {
    Q_OBJECT
public:
    MiniAppDashedBox(QWidget* child, qreal radius, QColor color, std::optional<QColor> fill = std::nullopt,
                     QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    QColor m_color;
    std::optional<QColor> m_fill;
};

// A compact round button of one grey icon, 30 across (a field's clear
// button, a card's mail and call buttons); a light ground under the pointer
// and while pressed, the focus ring while it has the focus.
class MiniAppIconButton : public IconButton {
    Q_OBJECT
public:
    explicit MiniAppIconButton(IconBuilder icon, QWidget* parent = nullptr);
};

}  // namespace shared
