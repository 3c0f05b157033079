#include "live_kit/calls/active_call.h"

#include <QCoreApplication>
#include <QTimer>

#include "common/date_time.h"

namespace live_kit {

namespace {

std::shared_ptr<ActiveCall>& currentCall() {
    static std::shared_ptr<ActiveCall> call;
    return call;
}

bool& minimizedFlag() {
    static bool minimized = false;
    return minimized;
}

// "call_" and the time in microseconds; one later than the last tag when the
// clock has not moved since, so two calls never share a tag.
QString nextTag() {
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

shared::Rx<std::shared_ptr<ActiveCall>>& ActiveCall::panel() {
    static shared::Rx<std::shared_ptr<ActiveCall>> shown;
    return shown;
}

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
