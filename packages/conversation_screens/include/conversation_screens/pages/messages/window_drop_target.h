#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace engine {
struct MethodCall;
class MethodResult;
class Messenger;
}  // namespace engine

namespace conversation {

class WindowDropTarget;

// The drop targets by view id and the messenger their handler goes on (the
// engine's when none is set), for as long as the service locator's wiring.
struct WindowDrops {
    QHash<qint64, QPointer<WindowDropTarget>> targets;
    engine::Messenger* messenger = nullptr;
};

// Tells a screen in a secondary window that files are dragged over that
// window, and which paths were dropped. The window's native host reports
// drags on the channel "quorvel/window_drop" (method "drag" with the view id,
// the phase "entered", "exited" or "dropped", and the dropped paths); one
// handler hands each call to the target registered for that view in the
// WindowDrops of the service locator's wiring. The target shows its content
// unchanged.
class WindowDropTarget : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kChannel = "quorvel/window_drop";

    WindowDropTarget(QWidget* content, std::function<void(bool dragging)> onDragging,
                     std::function<void(const QStringList& paths)> onDrop, QWidget* parent = nullptr);
    ~WindowDropTarget() override;

    // The view the target is registered for; none before it lies in one.
    std::optional<qint64> viewId() const { return m_viewId; }
    // The target registered for a view, or null.
    static WindowDropTarget* registeredFor(qint64 viewId);

    // Dispatches one call of the channel to the targets of `drops`.
    static void handle(const WindowDrops& drops, const engine::MethodCall& call, engine::MethodResult result);
    // The messenger the handler of this wiring goes on: the engine's, unless one is set here.
    static void setMessenger(engine::Messenger* messenger);

    // Looks up the view the target lies in again (also done when it is
    // shown or moved to another parent).
    void updateRegistration();

protected:
    bool event(QEvent* event) override;

private:
    std::function<void(bool)> m_onDragging;
    std::function<void(const QStringList&)> m_onDrop;
    std::optional<qint64> m_viewId;
    std::shared_ptr<WindowDrops> m_drops;
};

}  // namespace conversation
