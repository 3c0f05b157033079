#pragma once

#include <atomic>
#include <exception>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>

#include "eleven_agent/connection/pcm_audio.h"

class QTimer;

namespace eleven_agent {

// Feeds the agent's audio to the player from a thread of its own, every
// 80 ms, so that the page's painting never holds a feed back. The player is
// opened, fed, stopped and closed on that thread only.
class PlaybackFeeder {
public:
    // Opens and starts `player` (kept by the caller) on the feeding thread;
    // throws what they throw. `onDry` runs on `context`'s thread whenever the
    // queue ran dry after a feed.
    PlaybackFeeder(IPcmPlayer* player, QObject* context, std::function<void()> onDry);
    // Stops feeding, then stops and closes the player.
    ~PlaybackFeeder();
    PlaybackFeeder(const PlaybackFeeder&) = delete;
    PlaybackFeeder& operator=(const PlaybackFeeder&) = delete;

    // Queues a piece, keeping the newest `maxQueue`.
    void push(const QByteArray& pcm, int maxQueue);
    QList<QByteArray> queue() const;
    // One feeding step: the pieces of at most 80 ms from the queue's head (at
    // least one). False when the queue was empty.
    bool feedOnce();
    // The 80 ms timer (a test feeds by hand with it stopped).
    void setTicking(bool ticking);
    bool isTicking() const { return m_ticking; }

private:
    void runOnThread(const std::function<void()>& work);
    void tick();

    IPcmPlayer* m_player;
    QObject* m_context;
    std::function<void()> m_onDry;
    QThread m_thread;
    QObject* m_worker = nullptr;
    QTimer* m_timer = nullptr;
    mutable QMutex m_mutex;
    QList<QByteArray> m_queue;
    std::atomic<bool> m_fedSinceDry = false;
    std::atomic<bool> m_ticking = false;
};

}  // namespace eleven_agent
