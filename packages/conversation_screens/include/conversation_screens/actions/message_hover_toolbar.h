#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace conversation {

// One 30 x 30 button of the hover toolbar: an icon or an emoji, highlighted
// while active or under the pointer; a tap hands the button itself to `onTap`
// so that what it opens can stand next to it. Its tool tip shows once the
// pointer has rested on it for 500 ms.
class HoverToolbarButton : public QWidget {
    Q_OBJECT
public:
    HoverToolbarButton(QString name, QString icon, QString emoji, std::function<void(HoverToolbarButton*)> onTap,
                       QWidget* parent = nullptr);
    ~HoverToolbarButton() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    const QString& emoji() const { return m_emoji; }
    QSize sizeHint() const override { return {30, 30}; }
    static constexpr int kToolTipMs = 500;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The tip goes with the button, also when the button goes under a resting pointer.
    void dropToolTip();

    QTimer m_toolTip;
    QString m_icon;
    QString m_emoji;
    std::function<void(HoverToolbarButton*)> m_onTap;
    bool m_active = false;
};

// The floating toolbar of the desktop layout over the message under the
// pointer: the quick reactions and the emoji picker (with `onReact`), reply,
// forward, and "more", which opens the message's full menu. While a menu or
// the picker opened from it is open, the toolbar holds its host so that it
// stays when the pointer moves onto the menu.
class MessageHoverToolbar : public QWidget {
    Q_OBJECT
public:
    struct Quick {
        QString emoji;
        QString nameKey;
    };
    static const QList<Quick>& quickReactions();

    MessageHoverToolbar(QSet<QString> reacted, std::function<void(QString)> onReact, std::function<void()> onReply,
                        std::function<void()> onForward, std::function<QCoro::Task<>(QRect)> onMore,
                        QWidget* parent = nullptr);

    bool menuOpen() const { return m_menuOpen; }
    // The buttons by name: an emoji, "add_reaction", "reply", "forward", "more".
    HoverToolbarButton* button(const QString& name) const;
    // The names of the buttons and dividers ("|") and gaps ("_") left to right.
    QStringList layoutNames() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QCoro::Task<> openMenu();
    QCoro::Task<> pickEmoji(HoverToolbarButton* button);
    void setMenuOpen(bool open);

    std::function<void(QString)> m_onReact;
    std::function<QCoro::Task<>(QRect)> m_onMore;
    HoverToolbarButton* m_more = nullptr;
    bool m_menuOpen = false;
    QStringList m_layout;
};

}  // namespace conversation
