#pragma once

#include <functional>
#include <optional>

#include <QStringList>
#include <QWidget>

namespace engine {
struct MethodCall;
class MethodResult;
class Messenger;
}  // namespace engine

namespace conversation {

// Tells a screen in a secondary window that files are dragged over that
// window, and which paths were dropped. The window's native host reports
// drags on the channel "quorvel/window_drop" (method "drag" with the view id,
// the phase "entered", "exited" or "dropped", and the dropped paths); one
// handler for the whole process hands each call to the target registered for
// that view. The target shows its content unchanged.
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

    // Dispatches one call of the channel.
    static void handle(const engine::MethodCall& call, engine::MethodResult result);
    // The messenger the handler goes on: the engine's, unless one is set here.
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
};

}  // namespace conversation
