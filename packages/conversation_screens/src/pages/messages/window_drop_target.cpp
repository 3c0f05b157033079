/*
 * Routes native drag events, which arrive as "drag" calls on a method channel, to the widget that
 * covers the view they name. Targets enter themselves in a map shared through the wiring, keyed by
 * view id, when they are shown or reparented, and leave it on destruction. A single channel
 * handler looks up the target and calls its callbacks for the phases entered, exited and dropped.
 * The view id is only known once the widget lies in a window, so construction alone registers
 * nothing.
 */
#include "conversation_screens/pages/messages/window_drop_target.h"

#include <cmath>
#include <stdexcept>

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVBoxLayout>

#include "conversation/services/registered.h"
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "shared/desktop/desktop_windows.h"

namespace conversation {

namespace {

// A messenger set through setMessenger takes precedence over the engine's. Null means there is no
// engine either, and no handler is installed.
engine::Messenger* dropMessenger(const WindowDrops& drops) {
    if (drops.messenger) return drops.messenger;
    engine::Engine* engine = engine::Engine::instance();
    return engine ? engine->messenger() : nullptr;
}

std::optional<qint64> viewOf(const QWidget* widget) {
    try {
        // A negative id and a logic_error are treated alike: the widget has no view.
        const qint64 id = shared::DesktopWindows::system().viewIdOf(widget);
        if (id >= 0) return id;
    } catch (const std::logic_error&) {
        // No multi-window system: the widget lies in no view.
    }
    return std::nullopt;
}

// Checks the stored type instead of asking whether the value converts, because QVariant would also
// turn a string such as "3" or a bool into a number.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return true;
        default: return false;
    }
}

}  // namespace

WindowDropTarget::WindowDropTarget(QWidget* content, std::function<void(bool)> onDragging,
                                   std::function<void(const QStringList&)> onDrop, QWidget* parent)
    : QWidget(parent),
      m_onDragging(std::move(onDragging)),
      m_onDrop(std::move(onDrop)),
      m_drops(common::wiringState<WindowDrops>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the content to the layout makes this widget its parent and therefore its owner.
    if (content) layout->addWidget(content);
}

WindowDropTarget::~WindowDropTarget() {
    // The entry is removed only if it still points here. Another target may have registered for
    // the same view since, and it must stay reachable.
    if (m_viewId && m_drops->targets.value(*m_viewId) == this) m_drops->targets.remove(*m_viewId);
}

WindowDropTarget* WindowDropTarget::registeredFor(qint64 viewId) {
    return common::wiringState<WindowDrops>()->targets.value(viewId);
}

void WindowDropTarget::setMessenger(engine::Messenger* messenger) {
    common::wiringState<WindowDrops>()->messenger = messenger;
}

bool WindowDropTarget::event(QEvent* event) {
    // The base class handles the event first, so registration sees the widget's state after it.
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) updateRegistration();
    return done;
}

void WindowDropTarget::updateRegistration() {
    const std::optional<qint64> id = viewOf(this);
    // Without a view the earlier registration is kept, and an unchanged id needs no work. Only a
    // move to a different view goes on to swap the entries.
    if (!id || id == m_viewId) return;
    if (m_viewId && m_drops->targets.value(*m_viewId) == this) m_drops->targets.remove(*m_viewId);
    m_viewId = id;
    // Inserting replaces an earlier target of the same view, so the latest one to register
    // receives the drops.
    m_drops->targets.insert(*id, this);
    // One handler serves every view of the wiring; installing it again
    // replaces it with itself. Past its wiring it answers as for a view
    // without a target.
    if (engine::Messenger* messenger = dropMessenger(*m_drops))
        messenger->setHandler(
            engine::Side::App, QString::fromLatin1(kChannel),
            [drops = std::weak_ptr<WindowDrops>(m_drops)](const engine::MethodCall& call, engine::MethodResult result) {
                // The messenger may keep the handler longer than the wiring lives. The weak
                // pointer avoids prolonging that life, and the lock holds the state for the
                // duration of this call.
                const auto held = drops.lock();
                if (!held) {
                    result.success();
                    return;
                }
                handle(*held, call, std::move(result));
            });
}

// Each path must answer the result once. Unknown methods, a missing view id and a view without a
// target count as success; only malformed arguments give an error.
void WindowDropTarget::handle(const WindowDrops& drops, const engine::MethodCall& call, engine::MethodResult result) {
    if (call.method != QLatin1String("drag")) {
        result.success();
        return;
    }
    if (call.arguments.typeId() != QMetaType::QVariantMap) {
        result.error(QStringLiteral("bad_arguments"), QStringLiteral("the arguments of drag are not a map"));
        return;
    }
    const QVariantMap arguments = call.arguments.toMap();
    const QVariant rawId = arguments.value(QStringLiteral("viewId"));
    if (!rawId.isValid() || rawId.isNull()) {
        result.success();
        return;
    }
    if (!isNumber(rawId)) {
        result.error(QStringLiteral("bad_arguments"), QStringLiteral("viewId is not a number"));
        return;
    }
    // Floating-point ids are cut towards zero, so 3.0 and 3.7 both name view 3. Integer types are
    // converted directly, without a detour through double.
    const qint64 viewId = rawId.typeId() == QMetaType::Double || rawId.typeId() == QMetaType::Float
                              ? qint64(std::trunc(rawId.toDouble()))
                              : rawId.toLongLong();
    // The callbacks below run foreign code that may destroy the target, so it is held by a guarded
    // pointer and tested again before the drop is delivered.
    QPointer<WindowDropTarget> target = drops.targets.value(viewId);
    if (!target) {
        result.success();
        return;
    }
    const QString phase = arguments.value(QStringLiteral("phase")).toString();
    if (phase == QLatin1String("entered")) {
        if (target->m_onDragging) target->m_onDragging(true);
    } else if (phase == QLatin1String("exited")) {
        if (target->m_onDragging) target->m_onDragging(false);
    } else if (phase == QLatin1String("dropped")) {
        // Dragging ends before the paths are examined, so the drag state is cleared even when the
        // paths turn out to be malformed.
        if (target->m_onDragging) target->m_onDragging(false);
        const QVariant rawPaths = arguments.value(QStringLiteral("paths"));
        if (rawPaths.isValid() && !rawPaths.isNull() && rawPaths.typeId() != QMetaType::QVariantList &&
            rawPaths.typeId() != QMetaType::QStringList) {
            result.error(QStringLiteral("bad_arguments"), QStringLiteral("paths is not a list"));
            return;
        }
        QStringList paths;
        // Missing paths give an empty list, and items that are not strings are skipped. If nothing
        // remains, onDrop is not called, yet the call still succeeds.
        for (const QVariant& item : rawPaths.toList())
            if (item.typeId() == QMetaType::QString) paths << item.toString();
        if (!paths.isEmpty() && target && target->m_onDrop) target->m_onDrop(paths);
    }
    result.success();
}

}  // namespace conversation
