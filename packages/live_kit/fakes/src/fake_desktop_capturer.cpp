/*
 * Answers desktop listings from a list the test fills, filtered by the requested kinds. A held
 * listing polls a flag through a short timer, which keeps the event loop running until release()
 * sets it.
 */
#include "live_kit/fakes/fake_desktop_capturer.h"

#include <stdexcept>

#include <qcoro/qcorotimer.h>
#include <QTimer>

namespace live_kit::fakes {

QCoro::Task<QList<DesktopSource>> FakeDesktopCapturer::sources(QList<DesktopSourceKind> kinds, QSize thumbnailSize) {
    ++listings;
    lastThumbnailSize = thumbnailSize;
    // Cleared on each call, so an earlier release() does not let a later held listing through.
    m_released = false;
    while (holdListing && !m_released) {
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(5);
        co_await tick;
    }
    if (failListing) throw std::runtime_error("the desktop cannot be listed");
    QList<DesktopSource> answer;
    for (const auto& source : list)
        if (kinds.contains(source.kind)) answer.append(source);
    co_return answer;
}

void FakeDesktopCapturer::release() { m_released = true; }

int FakeDesktopCapturer::listeners() const {
    // Counts streams that have a listener, from 0 to 4, not the individual listeners.
    return int(m_added.hasListener()) + int(m_removed.hasListener()) + int(m_renamed.hasListener()) +
           int(m_thumbnails.hasListener());
}

}  // namespace live_kit::fakes
