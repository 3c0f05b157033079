/*
 * Tracks who is typing in a chat and limits how often the user's own typing is signalled. Each
 * typing event puts the person in users and starts a single-shot timer that removes them unless
 * another event restarts it. users and m_timers share their keys, so stop and clear take entries
 * out of both.
 */
#include "conversation/controllers/thread_typing.h"

#include <QTimer>

namespace conversation {

ThreadTyping::ThreadTyping(std::chrono::milliseconds shownFor, std::chrono::microseconds signalEvery, QObject* parent)
    : QObject(parent), m_shownFor(shownFor), m_signalEvery(signalEvery) {}

void ThreadTyping::onEvent(const conversation_domain::TypingEventEntity& event, const QString& mySsoId) {
    if (event.userId.isEmpty() || event.userId == mySsoId) return;
    if (!event.isTyping) {
        stop(event.userId);
        return;
    }
    users.update([&](QMap<QString, QString>& shown) { shown.insert(event.userId, event.name); });
    // A repeated event replaces the timer, so the full time counts from the latest event.
    if (QTimer* running = m_timers.take(event.userId)) {
        running->stop();
        running->deleteLater();
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    const QString userId = event.userId;
    connect(timer, &QTimer::timeout, this, [this, userId] { stop(userId); });
    timer->start(m_shownFor);
    m_timers.insert(userId, timer);
}

void ThreadTyping::stop(const QString& ssoId) {
    if (QTimer* timer = m_timers.take(ssoId)) {
        timer->stop();
        // stop also runs from this timer's own timeout signal, so the timer is deleted later, not
        // in place.
        timer->deleteLater();
    }
    if (users.value().contains(ssoId)) users.update([&](QMap<QString, QString>& shown) { shown.remove(ssoId); });
}

void ThreadTyping::clear() {
    for (QTimer* timer : std::as_const(m_timers)) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.clear();
    if (!users.value().isEmpty()) users.set({});
}

// Records the time only when it returns true. With an interval of 3 seconds, calls at 0, 2 and 3
// seconds give true, false, true.
bool ThreadTyping::signalDue(const common::DateTime& now) {
    if (m_signalledAt && now.differenceInMicroseconds(*m_signalledAt) < m_signalEvery.count()) return false;
    m_signalledAt = now;
    return true;
}

}  // namespace conversation
