#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

namespace shared {

// Where the toolbar stands against its message: over the end corner of a
// bubble on the left (others' messages), over the start corner of a bubble
// on the right (own messages), or 24 in from the end of a full-width row.
enum class ToolbarPlacement { overEnd, overStart, rowEnd };

// Hands the host's hold to the toolbar's menus: a menu opened from the
// toolbar passes its future, and the toolbar stays until it completes.
class HoverToolbarHold {
public:
    using Hold = std::function<void(QCoro::Task<>)>;
    // The hold of the host around `widget`; none outside a host.
    static Hold maybeOf(const QWidget* widget);
};

// Hosts the message hover toolbar of the desktop chat list: one toolbar in
// the window's overlay (the navigator's, above every route) just above the
// hovered message. It stays while the pointer travels from the message to
// the toolbar (80 ms) and while a menu opened from it is held, and follows
// the message when the list scrolls.
class HoverActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kLeaveDelayMs = 80;
    static constexpr qreal kAbove = 34;
    static constexpr qreal kOverlap = 80;
    static constexpr qreal kRowEndInset = 24;
    // A toolbar marks the controls the list's keys walk with this property
    // set to true; each answers Enter (a key press sent to it) as a click.
    static constexpr const char* kControlProperty = "hoverToolbarControl";

    // One message the pointer is over.
    struct Message {
        QString key;
        ToolbarPlacement placement = ToolbarPlacement::overEnd;
        // Builds the toolbar, or none when the message has no actions.
        std::function<QWidget*()> toolbarBuilder;
        // Where the message stands in the list's coordinates now; none off screen.
        std::function<std::optional<QRectF>()> rect;
    };

    explicit HoverActions(QWidget* list);
    ~HoverActions() override;

    // The pointer is over `message` now, or over no message.
    void pointerOver(std::optional<Message> message);
    // The list's keys are on `message` now (its toolbar stays while they
    // are, wherever the pointer is), or on no message.
    void keysOn(std::optional<Message> message);
    // Adds a hold until `future` completes (with a value or an error).
    void hold(QCoro::Task<> future);
    // Measures again after the current frame (the list scrolled or relaid out).
    void scheduleMeasure();

    bool shown() const;
    QWidget* toolbar() const { return m_toolbar; }
    // The toolbar's frame in the overlay's coordinates.
    QRect toolbarGeometry() const;
    int holds() const { return m_holds; }
    std::optional<QString> messageKey() const;
    // The toolbar's controls that take the keys, left to right.
    QList<QWidget*> controls() const;
    // Draws the keyboard's focus ring over one of the toolbar's controls
    // (none: over none) while the list keeps the focus and walks them.
    void setKeyStop(QWidget* control);

private:
    friend class HoverToolbarHold;
    class Host;
    void leave(std::function<void()> change);
    void showFor(Message message, bool overMessage);
    void update();
    void measure();
    QWidget* overlay() const;
    QCoro::Task<> runHold(QCoro::Task<> future);

    QPointer<QWidget> m_list;
    std::optional<Message> m_message;
    bool m_overMessage = false;
    bool m_overToolbar = false;
    bool m_keys = false;
    int m_holds = 0;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_toolbar;
    QPointer<QWidget> m_keyRing;
    std::optional<QRectF> m_measured;
    bool m_measureScheduled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace shared
