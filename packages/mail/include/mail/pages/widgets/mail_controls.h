#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "mail/pages/widgets/mail_theme.h"
#include "mail_domain/entities/mail_address_entity.h"
#include "mail_domain/entities/mailbox_entity.h"
#include "shared/widgets/tap_area.h"

class QLabel;
class QMenu;
class QTimer;

// The mail look's small controls, and the painting they share with the
// painted list rows: stroke icons, avatars, tag chips and check boxes.
namespace mail {

// Painting, for the controls and the painted rows alike. Icons are drawn
// from a cache of rendered SVG, one entry per icon, colour, size and scale.
void paintMailIcon(QPainter& painter, const QRectF& box, const QStringList& paths, const QColor& color,
                   bool filled = false);
void paintMailAvatar(QPainter& painter, const QRectF& box, const mail_domain::MailAddressEntity& address);
// A check box of 15 x 15 centred in `box`: checked, partly checked (none) or unchecked.
void paintMailCheckbox(QPainter& painter, const QRectF& box, std::optional<bool> state);
// A tag chip 20 high from `topLeft`; its width.
qreal mailTagChipWidth(const mail_domain::MailTagEntity& tag);
void paintMailTagChip(QPainter& painter, const QPointF& topLeft, const mail_domain::MailTagEntity& tag);
// A colour at `opacity` over white, opaque.
QColor mailTintOverWhite(const QColor& color, qreal opacity);

// A stroke icon centred in a square of `size`.
class MailIcon : public QWidget {
    Q_OBJECT
public:
    MailIcon(QStringList paths, int size, std::optional<QColor> color = std::nullopt, bool filled = false,
             QWidget* parent = nullptr);
    void setIcon(QStringList paths, std::optional<QColor> color = std::nullopt, bool filled = false);
    const QStringList& paths() const { return m_paths; }
    QColor color() const { return m_color.value_or(MailColors::secondary); }
    bool filled() const { return m_filled; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_paths;
    int m_size;
    std::optional<QColor> m_color;
    bool m_filled;
};

// A round avatar in the address's colour with its initials.
class MailAvatar : public QWidget {
    Q_OBJECT
public:
    MailAvatar(mail_domain::MailAddressEntity address, int diameter, QWidget* parent = nullptr);
    void setAddress(mail_domain::MailAddressEntity address);
    const mail_domain::MailAddressEntity& address() const { return m_address; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mail_domain::MailAddressEntity m_address;
    int m_diameter;
};

class MailTagChip : public QWidget {
    Q_OBJECT
public:
    explicit MailTagChip(mail_domain::MailTagEntity tag, QWidget* parent = nullptr);
    const mail_domain::MailTagEntity& tag() const { return m_tag; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mail_domain::MailTagEntity m_tag;
};

// A widget that runs its tap action on a left click released inside it and
// on Enter, Return or Space while it has the focus; without an action it
// takes no focus and does not react.
// It takes the focus from the Tab key only, as the mail screens' rows do.
class MailTapArea : public shared::TapArea {
    Q_OBJECT
public:
    explicit MailTapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr)
        : TapArea(std::move(onTap), parent, {.focus = Qt::TabFocus}) {}
};

// A 15 x 15 box inside a 4-pixel tap margin; without an action it does not react.
class MailCheckbox : public MailTapArea {
    Q_OBJECT
public:
    explicit MailCheckbox(std::optional<bool> state = false, std::function<void()> onTap = {},
                          QWidget* parent = nullptr);
    void setState(std::optional<bool> state);
    std::optional<bool> state() const { return m_state; }
    QSize sizeHint() const override { return {23, 23}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    std::optional<bool> m_state;
    bool m_keyboardFocus = false;
};

// The base of the mail buttons: a pointer hover ground, the focus ring while
// the keyboard brought the focus, and a tooltip 400 ms after the pointer rests.
class MailButtonBase : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kTooltipDelayMs = 400;
    explicit MailButtonBase(QWidget* parent = nullptr);
    // The tooltip's text; shown after the pointer rests on the button.
    void setHint(const QString& hint);
    const QString& hint() const { return m_hint; }
    // Runs `action` on a click; none disables the button.
    void setAction(std::function<void()> action);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool keyboardFocus() const { return hasFocus() && m_keyboardFocus; }
    void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius) const;

private:
    std::function<void()> m_action;
    QString m_hint;
    QTimer* m_tooltip = nullptr;
    bool m_keyboardFocus = false;
};

// A square icon button; muted and disabled without an action.
class MailIconButton : public MailButtonBase {
    Q_OBJECT
public:
    struct Args {
        QStringList icon;
        QString tooltip;
        std::function<void()> onTap;
        std::optional<QColor> color;
        int iconSize = 16;
        int box = 28;
        bool filled = false;
    };
    explicit MailIconButton(Args args, QWidget* parent = nullptr);
    void setIcon(QStringList icon, std::optional<QColor> color = std::nullopt, bool filled = false);
    const QStringList& iconPaths() const { return m_args.icon; }
    QColor iconColor() const;
    bool iconFilled() const { return m_args.filled; }
    void setOnTap(std::function<void()> onTap);
    QSize sizeHint() const override { return {m_args.box, m_args.box}; }
    // A small accent dot at the top right (a filter is on).
    void setDot(bool dot);
    bool hasDot() const { return m_dot; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    bool m_dot = false;
};

// An outlined button 28 high: an icon and a label.
class MailOutlinedButton : public MailButtonBase {
    Q_OBJECT
public:
    MailOutlinedButton(QStringList icon, QString label, std::function<void()> onTap, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_icon;
};

// A filled accent button 28 high with an icon and, unless empty, a label.
class MailFilledButton : public MailButtonBase {
    Q_OBJECT
public:
    MailFilledButton(QStringList icon, QString label, std::function<void()> onTap, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    void setBusy(bool busy);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_icon;
    bool m_busy = false;
};

// The pop-up menu of the mail panes: entries 30 high with an icon and a
// label, each giving its value when chosen.
class MailMenu : public QObject {
    Q_OBJECT
public:
    explicit MailMenu(QWidget* parent);
    ~MailMenu() override;
    // One entry (`mailMenuItem`).
    void addItem(const QString& value, const QString& label, const QStringList& icon, bool danger = false);
    // A widget as the menu's only content (the filter panel), not selectable itself.
    void setPanel(QWidget* panel);
    // Opens below `anchor` (offset down by `gap`); `onChosen` gets the chosen value.
    void popupBelow(QWidget* anchor, std::function<void(const QString&)> onChosen, int gap = 4);
    QMenu* menu() const { return m_menu; }
    QStringList values() const;

private:
    QMenu* m_menu;
    std::function<void(const QString&)> m_onChosen;
};

// A centred column when mail cannot be used: a padlock, a title and a text
// per access error, and "Try again" for `other` or none.
class MailUnavailableView : public QWidget {
    Q_OBJECT
public:
    MailUnavailableView(std::optional<mail_domain::MailAccessError> error, std::function<void()> onRetry,
                        QWidget* parent = nullptr);
    void setError(std::optional<mail_domain::MailAccessError> error);
    std::optional<mail_domain::MailAccessError> error() const { return m_error; }
    QString title() const;
    QString text() const;
    QAbstractButton* retryButton() const { return m_retry; }

private:
    void retext();

    std::optional<mail_domain::MailAccessError> m_error;
    QLabel* m_title;
    QLabel* m_text;
    QAbstractButton* m_retry;
};

// A small spinning accent ring (still under reduced motion).
class MailSpinner : public QWidget {
    Q_OBJECT
public:
    explicit MailSpinner(int size, QColor color = MailColors::accent, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    QColor m_color;
    QTimer* m_timer;
    int m_angle = 0;
};

// A label that never reads its text as rich text: names, subjects and file
// names from mail show their brackets as written.
QLabel* mailLabel(const QString& text, const shared::TextStyle& style, QWidget* parent);

}  // namespace mail
