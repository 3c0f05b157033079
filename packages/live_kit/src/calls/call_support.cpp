/*
 * Supplies calls with a timer, media permissions and looping sound players, and plays the ring of
 * an incoming call. Each current() or create function first looks in one shared wiring state for
 * an installed replacement and otherwise uses the desktop's own. IncomingRing sits on top of the
 * players: it loads its sound on the first start and keeps "wanted" apart from "loaded", so that
 * start and stop may come in any order while the load is still running.
 */
#include "live_kit/calls/call_support.h"

#include <cstring>
#include <stdexcept>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "common/assets.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "shared/sound/sound_player.h"

namespace live_kit {

namespace {

// The returned handle owns the timer: a caller that does not keep it stops the timer before it
// fires.
class QtTimerClock : public CallClock {
public:
    std::shared_ptr<void> after(std::chrono::milliseconds delay, std::function<void()> fire) override {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(fire));
        timer->start(delay);
        // Dropping the handle stops the timer; a firing timer goes after its slot.
        return std::shared_ptr<void>(timer, [](void* made) {
            auto* t = static_cast<QTimer*>(made);
            t->stop();
            // The handle may be dropped from inside the timer's own callback. Deleting later keeps
            // the timer and the function it is running alive until that callback has returned.
            t->deleteLater();
        });
    }
};

class DesktopPermissions : public MediaPermissions {
public:
    // The desktop asks nobody: the devices are the user's.
    QCoro::Task<bool> requestMicrophone() override { co_return true; }
    QCoro::Task<bool> requestCamera() override { co_return true; }
};

// The ringback and the ring through the program's sound player.
class ModuleRingbackPlayer : public RingbackPlayer {
public:
    QCoro::Task<> load(QString assetPath) override {
        const QString file = assetPath.startsWith(QStringLiteral("asset:///"))
                                 ? common::assetPath(assetPath.mid(int(std::strlen("asset:///"))))
                                 : assetPath;
        // The exception comes out at the caller's co_await; IncomingRing::load() catches it there
        // and logs it.
        if (!QFileInfo::exists(file)) throw std::runtime_error("no ringback sound at " + file.toStdString());
        m_sound.open();
        m_file = file;
        co_return;
    }
    void playLooping() override {
        if (m_sound.isOpen()) m_sound.loop(m_file);
    }
    void stop() override { m_sound.stop(); }

private:
    shared::SoundPlayer m_sound;
    QString m_file;
};

// What the calls' wiring installed in place of the desktop's clock,
// permissions and players; a reset locator holds none.
struct InstalledSupport {
    std::shared_ptr<CallClock> clock;
    std::shared_ptr<MediaPermissions> permissions;
    RingbackPlayer::Factory ringback;
    RingbackPlayer::Factory ring;
};

// The state belongs to the service locator, so resetting the locator also brings back the desktop
// defaults.
std::shared_ptr<InstalledSupport> installed() { return common::wiringState<InstalledSupport>(); }

}  // namespace

// The reference is meant for use at once: an installed clock can be replaced by a later install.
CallClock& CallClock::current() {
    static QtTimerClock qtClock;  // process-wide: holds nothing, its timers go with their handles
    if (const auto& clock = installed()->clock) return *clock;
    return qtClock;
}

void CallClock::install(std::shared_ptr<CallClock> clock) { installed()->clock = std::move(clock); }

MediaPermissions& MediaPermissions::current() {
    static DesktopPermissions desktop;  // process-wide: holds nothing, the desktop always grants
    if (const auto& permissions = installed()->permissions) return *permissions;
    return desktop;
}

void MediaPermissions::install(std::shared_ptr<MediaPermissions> permissions) {
    installed()->permissions = std::move(permissions);
}

std::unique_ptr<RingbackPlayer> RingbackPlayer::create() {
    if (const auto factory = installed()->ringback) return factory();
    return std::make_unique<ModuleRingbackPlayer>();
}

void RingbackPlayer::installFactory(Factory factory) { installed()->ringback = std::move(factory); }

IncomingRing::IncomingRing(QString failureLog) : m_failureLog(std::move(failureLog)) {}

// A load still waiting holds its own copy of the alive flag. Clearing the flag tells it to leave
// without touching the members of this destroyed object.
IncomingRing::~IncomingRing() {
    *m_alive = false;
    stop();
}

// The ring has its own factory, apart from the ringback's, so one can be replaced without the
// other.
std::unique_ptr<RingbackPlayer> IncomingRing::createPlayer() {
    if (const auto factory = installed()->ring) return factory();
    return std::make_unique<ModuleRingbackPlayer>();
}

void IncomingRing::installFactory(RingbackPlayer::Factory factory) { installed()->ring = std::move(factory); }

// A repeated start does nothing. During a load it only records the wish, and load() plays when it
// is done. After a failed load the wish is still set, so it takes a stop and a new start to try
// again.
void IncomingRing::start() {
    if (m_wanted) return;
    m_wanted = true;
    if (m_loaded) {
        m_player->playLooping();
        return;
    }
    if (!m_loading) load();
}

// Before the sound is loaded there is nothing to silence; clearing the wish is enough, as load()
// checks it before playing.
void IncomingRing::stop() {
    if (!m_wanted) return;
    m_wanted = false;
    if (m_loaded) m_player->stop();
}

QCoro::Task<> IncomingRing::load() {
    const std::shared_ptr<bool> alive = m_alive;
    m_loading = true;
    try {
        // A player left from a failed load is used again. Creating it inside the try means that a
        // factory that throws is logged like a failed load.
        if (!m_player) m_player = createPlayer();
        co_await m_player->load(QString::fromLatin1(kRingAsset));
        if (!*alive) co_return;
        m_loading = false;
        // Set even if the ring was stopped meanwhile: start, stop, load done gives silence now,
        // and the next start plays without loading again.
        m_loaded = true;
        // Stopped while it loaded: it stays quiet.
        if (m_wanted) m_player->playLooping();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        m_loading = false;
        common::consoleLog(m_failureLog + QString::fromUtf8(e.what()));
    }
}

QString ringbackFile() { return common::assetPath(QStringLiteral("packages/live_kit/assets/sounds/ringback.wav")); }

}  // namespace live_kit
