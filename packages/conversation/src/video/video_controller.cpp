/*
 * Plays one video for the UI on top of a VideoPlayback from the video module. initialize() creates
 * the backend and loads the source once; until it has succeeded, the getters return zero, false or
 * a null image and play, pause and seek do nothing. Backend changes are passed on as the changed()
 * signal.
 */
#include "conversation/video/video_controller.h"

#include <algorithm>

#include <QPointer>

#include "common/completer.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "video/video_media.h"

namespace conversation {

using std::chrono::milliseconds;

// Negative times show as 00:00, and hours appear only when there are some. For 3725000 ms: 3725
// seconds, 1 hour, 62 - 60 = 2 minutes, 5 seconds, giving 1:02:05.
QString videoTimeLabel(milliseconds time) {
    const qint64 seconds = std::max<qint64>(0, time.count() / 1000);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const QString rest =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + u':' + rest : rest;
}

VideoController::VideoController(QUrl source, QObject* parent) : QObject(parent), m_source(std::move(source)) {}

VideoController::~VideoController() = default;

QUrl VideoController::playableUrl(const QUrl& address) {
    // An address without a scheme is taken as a path on this machine.
    if (address.scheme().isEmpty()) return QUrl::fromLocalFile(address.path());
    return address;
}

// May be called several times at once: the first call starts the load and the others wait on the
// same completer. A failure is remembered, so later calls return false without trying again.
QCoro::Task<bool> VideoController::initialize() {
    if (m_initialized) co_return true;
    if (m_failed) co_return false;
    if (!m_load) {
        m_load.emplace();
        try {
            m_backend = makeVideoPlayback();
        } catch (...) {
            common::consoleLog(QStringLiteral("The video player cannot start ") +
                               common::exceptionText(std::current_exception()));
            // Completed here because no backend exists to report back; callers waiting below then
            // get false.
            m_load->complete(false);
        }
        if (m_backend) {
            m_backend->setChanged([this] { emit changed(); });
            m_backend->load(playableUrl(m_source), [load = *m_load](const QString& error) mutable {
                if (!error.isEmpty()) common::consoleLog(QStringLiteral("A video cannot play: ") + error);
                load.complete(error.isEmpty());
            });
        }
    }
    QPointer<VideoController> guard(this);
    const bool ok = co_await m_load->future();
    // The player may have been released meanwhile.
    if (!guard) co_return false;
    // Several waiters wake up for one load; the first records the outcome and emits, the rest only
    // return it.
    if (!m_initialized && !m_failed) {
        m_initialized = ok;
        m_failed = !ok;
        emit changed();
    }
    co_return ok;
}

bool VideoController::isPlaying() const { return m_initialized && m_backend->playing(); }

milliseconds VideoController::position() const { return milliseconds(m_initialized ? m_backend->position() : 0); }

milliseconds VideoController::duration() const { return milliseconds(m_initialized ? m_backend->duration() : 0); }

milliseconds VideoController::buffered() const {
    // Capped so that the loaded part does not reach past the end of the video.
    return milliseconds(m_initialized ? std::min(m_backend->bufferedUntil(), m_backend->duration()) : 0);
}

// While the duration is still unknown it is 0, so an initialized video at position 0 counts as at
// its end.
bool VideoController::atEnd() const { return m_initialized && position() >= duration(); }

QImage VideoController::frame() const { return m_initialized ? m_backend->frame() : QImage(); }

qreal VideoController::aspectRatio() const {
    const QImage picture = frame();
    if (picture.isNull() || picture.height() == 0) return 0;
    return qreal(picture.width()) / picture.height();
}

void VideoController::play() {
    if (m_initialized) m_backend->play();
}

void VideoController::pause() {
    if (m_initialized) m_backend->pause();
}

void VideoController::seekTo(milliseconds position) {
    if (!m_initialized) return;
    m_backend->seek(std::clamp<qint64>(position.count(), 0, m_backend->duration()));
}

}  // namespace conversation
