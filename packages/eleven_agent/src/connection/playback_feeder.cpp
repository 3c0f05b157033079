/*
 * Moves queued PCM to a player on a dedicated time-critical thread. push() fills a mutex-guarded
 * queue, and a timer living on that thread drains it through feedOnce(). A tick that finds the
 * queue empty after an earlier feed posts the dry callback to the context object's thread.
 * Construction, destruction and setTicking() run their work on the feeding thread and wait for it
 * to finish.
 */
#include "playback_feeder.h"

#include <QTimer>

#include "common/logger.h"
#include "eleven_agent/connection/websocket_connect.h"

namespace eleven_agent {

PlaybackFeeder::PlaybackFeeder(IPcmPlayer* player, QObject* context, std::function<void()> onDry)
    : m_player(player), m_context(context), m_onDry(std::move(onDry)) {
    m_thread.setObjectName(QStringLiteral("voice agent playback"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // The worker and its child timer have to be destroyed on the thread they live in; Qt still
    // carries out deferred deletes while that thread finishes.
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::TimeCriticalPriority);
    try {
        runOnThread([this] {
            m_player->open();
            m_player->start();
            // A QTimer can be started only from its own thread, so it is created here and not in
            // the constructor's thread.
            m_timer = new QTimer(m_worker);
            m_timer->setTimerType(Qt::PreciseTimer);
            m_timer->setInterval(WebsocketConnect::kFeedMs);
            QObject::connect(m_timer, &QTimer::timeout, m_worker, [this] { tick(); });
            m_timer->start();
            m_ticking = true;
        });
    } catch (...) {
        // A constructor that throws gets no destructor call, and destroying a QThread that still
        // runs aborts the program, so the thread is ended first.
        m_thread.quit();
        m_thread.wait();
        throw;
    }
}

PlaybackFeeder::~PlaybackFeeder() {
    try {
        runOnThread([this] {
            m_timer->stop();
            m_ticking = false;
            try {
                m_player->stop();
            } catch (const std::exception&) {
            }
            m_player->close();
        });
    } catch (const std::exception&) {
    }
    m_thread.quit();
    m_thread.wait();
}

void PlaybackFeeder::runOnThread(const std::function<void()>& work) {
    std::exception_ptr failure;
    // Blocking keeps the captured references valid until the work is done. Called from the feeding
    // thread itself, it would deadlock.
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            try {
                work();
            } catch (...) {
                // An exception must not escape into Qt's event loop, so it is carried over and
                // thrown again on the calling thread.
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

void PlaybackFeeder::push(const QByteArray& pcm, int maxQueue) {
    QMutexLocker lock(&m_mutex);
    while (m_queue.size() >= maxQueue) m_queue.removeFirst();
    m_queue.append(pcm);
}

QList<QByteArray> PlaybackFeeder::queue() const {
    QMutexLocker lock(&m_mutex);
    return m_queue;
}

bool PlaybackFeeder::feedOnce() {
    QByteArray joined;
    {
        QMutexLocker lock(&m_mutex);
        if (m_queue.isEmpty()) return false;
        const int count = drainCount(m_queue);
        joined.reserve(WebsocketConnect::kFeedBytes);
        for (int i = 0; i < count; ++i) joined += m_queue[i];
        m_queue.remove(0, count);
    }
    // The lock is already released, so a slow feed does not hold up push().
    m_fedSinceDry = true;
    try {
        m_player->feed(joined);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("Voice agent: playback failed ") + QString::fromUtf8(e.what()));
    }
    return true;
}

void PlaybackFeeder::tick() {
    // The exchange reports each dry spell once: after a feed, the first empty tick posts the
    // callback and the following empty ticks stay silent until something is fed again.
    if (feedOnce() || !m_fedSinceDry.exchange(false)) return;
    QMetaObject::invokeMethod(m_context, m_onDry, Qt::QueuedConnection);
}

void PlaybackFeeder::setTicking(bool ticking) {
    runOnThread([this, ticking] {
        if (ticking)
            m_timer->start();
        else
            m_timer->stop();
        m_ticking = ticking;
    });
}

}  // namespace eleven_agent
