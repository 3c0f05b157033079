#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "shared/widgets/tap_area.h"

class QLineEdit;
class QLabel;
class QPalette;

namespace shared {
class BouncingWidget;
class ChatPictures;
}  // namespace shared

// The pieces the chat info page and the profile panel both build from.
namespace conversation {

class ChatInfoController;
class ChatSharedItemsList;

namespace chat_info {

// One action card: the icon above the label; without an action it is drawn
// at 40 % and takes no tap. The page's cards tap through BouncingWidget.
class ActionCard : public QWidget {
    Q_OBJECT
public:
    ActionCard(QString icon, qreal iconSize, int height, bool compact, QWidget* parent = nullptr);
    void setState(const QString& labelKey, const QString& icon, std::function<void()> action);
    const QString& labelKey() const { return m_labelKey; }
    bool isActive() const { return bool(m_action); }
    // The tap target (the bouncing wrapper of the card's face).
    QWidget* tapTarget() const;
    // The label's lines as the card draws them at its width.
    QStringList shownLabel() const;

private:
    class Face;
    Face* m_face;
    shared::BouncingWidget* m_tap;
    QString m_labelKey;
    std::function<void()> m_action;
};

// Sets the call and video cards (shown unless the conversation is a
// channel, active while a call can start) and the mute card (active once
// the conversation is loaded) from the controller; `bell` is the icon of
// the card while not muted.
void setCallAndMuteActions(ChatInfoController* controller, ActionCard* call, ActionCard* video, ActionCard* mute,
                           const QString& bell);

// The card of `labelKey` among `cards` ("mute" finds the card also while it says "unmute").
ActionCard* findAction(const QList<ActionCard*>& cards, const QString& labelKey);

// Runs `refresh` after every change of the controller's observables and of
// the live calls, while `owner` lives.
void followController(ChatInfoController* controller, QWidget* owner, std::function<void()> refresh);

// Keeps `list` showing the groups of the controller's selected tab while
// both live: all of them again after a regrouping, else only what a page added.
void followGroups(ChatInfoController* controller, ChatSharedItemsList* list);

// Gives `widget` the light grey ground of the details; returns its palette.
QPalette greyGround(QWidget* widget);

// A label in the design system's typeface.
QLabel* textLabel(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent);

// The conversation's avatar: the meeting calendar in the title's colour, or
// the photo over the title's initials. Painted, so it follows the title in place.
class HeadAvatar : public QWidget {
    Q_OBJECT
public:
    HeadAvatar(qreal size, qreal initialsSize, QWidget* parent = nullptr);
    void setState(const QString& title, const std::optional<QString>& photoUrl, bool meeting);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
    qreal m_initialsSize;
    QString m_title;
    std::optional<QString> m_photo;
    bool m_meeting = false;
    shared::ChatPictures* m_pictures;
};

// The in-place name field with its check and cross; it follows the
// controller's name text and saving flag. `escapeCancels`: Escape in the
// field ends editing (the panel).
class NameEditor : public QWidget {
    Q_OBJECT
public:
    NameEditor(ChatInfoController* controller, bool escapeCancels, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QWidget* saveButton() const { return m_save; }
    QWidget* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChatInfoController* m_controller;
    bool m_escapeCancels;
    QLineEdit* m_field;
    QWidget* m_save;
    QWidget* m_spinner;
    QWidget* m_cancel;
};

// A clickable text or icon: `onTap` on a left click inside it; it takes no
// focus (the page's own controls do).
class Tappable : public shared::TapArea {
    Q_OBJECT
public:
    Tappable(std::function<void()> onTap, QWidget* parent = nullptr)
        : TapArea(std::move(onTap), parent, {.focus = Qt::NoFocus, .keys = false}) {}
};

}  // namespace chat_info
}  // namespace conversation
