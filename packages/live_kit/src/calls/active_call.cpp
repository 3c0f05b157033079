#include "live_kit/calls/active_call.h"

#include <QCoreApplication>
#include <QTimer>

#include "common/date_time.h"
#include "common/service_locator.h"

namespace live_kit {

namespace {

// The call of the service locator's wiring, whether it is minimized and the
// panel's call; a reset locator has no call.
struct CallState {
    std::shared_ptr<ActiveCall> call;
    bool minimized = false;
    shared::Rx<std::shared_ptr<ActiveCall>> panel;
};

std::shared_ptr<CallState> state() { return common::wiringState<CallState>(); }

std::shared_ptr<ActiveCall>& currentCall() { return state()->call; }

bool& minimizedFlag() { return state()->minimized; }

// "call_" and the time in microseconds; one later than the last tag when the
// clock has not moved since, so two calls never share a tag.
QString nextTag() {
    // process-wide: the tags name controllers in the registry of controllers,
    // which outlives a wiring, so a call of a new wiring never takes an old tag
    static qint64 last = 0;
    last = std::max(common::DateTime::now().microsecondsSinceEpoch(), last + 1);
    return QStringLiteral("call_") + QString::number(last);
}

}  // namespace

ActiveCall::ActiveCall(QString title, QString tag) : m_title(std::move(title)), m_tag(std::move(tag)) {}

ActiveCall::~ActiveCall() = default;

std::shared_ptr<ActiveCall> ActiveCall::begin(const QString& title) {
    if (const auto previous = currentCall()) previous->end();
    std::shared_ptr<ActiveCall> call(new ActiveCall(title, nextTag()));
    call->start();
    currentCall() = call;
    minimizedFlag() = false;
    publish();
    return call;
}

void ActiveCall::start() {
    m_controller = shared::Controllers::put<CallLiveKitController>(CallLiveKitController::create(), m_tag);
    // A minimized call whose room disconnects ends itself. The end runs on
    // the next turn: it closes the controller whose value is being told.
    std::weak_ptr<ActiveCall> weak = weak_from_this();
    m_endedWorker = shared::ever<bool>(
        m_controller->connected,
        [weak](const bool& connected) {
            if (connected || !minimizedFlag()) return;
            QTimer::singleShot(0, QCoreApplication::instance(), [weak] {
                const auto self = weak.lock();
                if (self && self == currentCall() && minimizedFlag() && self->m_controller &&
                    !self->m_controller->connected.value())
                    self->end();
            });
        },
        m_controller);
}

std::shared_ptr<ActiveCall> ActiveCall::current() { return currentCall(); }

bool ActiveCall::minimized() { return minimizedFlag(); }

void ActiveCall::setMinimized(bool minimized) {
    minimizedFlag() = minimized;
    publish();
}

shared::Rx<std::shared_ptr<ActiveCall>>& ActiveCall::panel() { return state()->panel; }

void ActiveCall::end() {
    if (currentCall().get() != this) return;
    // The current call owns this one: keep it alive to the end of this call.
    const std::shared_ptr<ActiveCall> self = std::exchange(currentCall(), nullptr);
    minimizedFlag() = false;
    publish();
    m_endedWorker.dispose();
    m_controller = nullptr;
    shared::Controllers::remove<CallLiveKitController>(m_tag);
}

void ActiveCall::publish() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { panel().set(minimizedFlag() ? currentCall() : nullptr); },
        Qt::QueuedConnection);
}

}  // namespace live_kit
