#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>
#include <QString>

namespace live_kit {

// The time a call controller waits by: its time-outs and its 20 s
// transcription wish. The program's clock runs on Qt timers; tests install
// one that they move by hand.
class CallClock {
public:
    virtual ~CallClock() = default;
    // Runs `fire` once after `delay`, unless the handle is dropped first.
    virtual std::shared_ptr<void> after(std::chrono::milliseconds delay, std::function<void()> fire) = 0;

    // The clock in use; the Qt timer clock unless another was installed.
    static CallClock& current();
    // Installs `clock` into the service locator's wiring; none (or a reset
    // locator) brings the Qt timer clock back.
    static void install(std::shared_ptr<CallClock> clock);
};

// The operating system's answer when a call asks for the microphone or the
// camera. The desktop grants both; tests install a handler that refuses.
class MediaPermissions {
public:
    virtual ~MediaPermissions() = default;
    virtual QCoro::Task<bool> requestMicrophone() = 0;
    virtual QCoro::Task<bool> requestCamera() = 0;

    // The handler in use; the desktop's unless another was installed.
    static MediaPermissions& current();
    // Installs `permissions` into the service locator's wiring; none (or a
    // reset locator) brings the desktop's back.
    static void install(std::shared_ptr<MediaPermissions> permissions);
};

// Plays the ringback tone, over and over, while the other side is rung.
class RingbackPlayer {
public:
    virtual ~RingbackPlayer() = default;
    // Loads the asset; throws std::runtime_error when it cannot be played.
    virtual QCoro::Task<> load(QString assetPath) = 0;
    // Plays the loaded asset from its start in a loop.
    virtual void playLooping() = 0;
    virtual void stop() = 0;

    using Factory = std::function<std::unique_ptr<RingbackPlayer>()>;
    // A new player: Qt Multimedia's through the ringback module unless a
    // factory was installed (into the service locator's wiring).
    static std::unique_ptr<RingbackPlayer> create();
    static void installFactory(Factory factory);
};

// The ring of an incoming call. The desktop's notifications loop no sound,
// so the toast and the incoming call page loop this one while they ring: the
// ring is loaded (and Qt Multimedia with it) at the first start, and a
// failure is logged as `failureLog` followed by the error, the call ringing
// on silently.
class IncomingRing {
public:
    explicit IncomingRing(QString failureLog);
    ~IncomingRing();
    IncomingRing(const IncomingRing&) = delete;
    IncomingRing& operator=(const IncomingRing&) = delete;

    void start();
    void stop();
    bool playing() const { return m_wanted; }

    // A new player: the ringback module's unless a factory was installed
    // (into the service locator's wiring).
    static std::unique_ptr<RingbackPlayer> createPlayer();
    static void installFactory(RingbackPlayer::Factory factory);

private:
    QCoro::Task<> load();

    QString m_failureLog;
    std::unique_ptr<RingbackPlayer> m_player;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_wanted = false;
    bool m_loading = false;
    bool m_loaded = false;
};

inline constexpr const char* kRingAsset = "asset:///packages/live_kit/assets/sounds/ring.wav";

// The ringback asset as the program names it, and its file.
inline constexpr const char* kRingbackAsset = "asset:///packages/live_kit/assets/sounds/ringback.wav";
QString ringbackFile();

}  // namespace live_kit
