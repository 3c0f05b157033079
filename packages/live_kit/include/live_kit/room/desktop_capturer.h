#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include "common/stream.h"

namespace live_kit {

enum class DesktopSourceKind { Screen, Window };

// A screen or a window that can be shared: its id (what screen sharing is
// given), its name and a thumbnail (encoded image bytes, maybe empty).
struct DesktopSource {
    QString id;
    QString name;
    DesktopSourceKind kind = DesktopSourceKind::Screen;
    QByteArray thumbnail;

    bool operator==(const DesktopSource&) const = default;
};

// The desktop's screens and windows with thumbnails. A re-enumeration
// reports what changed through the four notifications, each with one source.
class IDesktopCapturer {
public:
    virtual ~IDesktopCapturer() = default;

    // Every source of the given kinds, thumbnails at most `thumbnailSize`.
    virtual QCoro::Task<QList<DesktopSource>> sources(QList<DesktopSourceKind> kinds, QSize thumbnailSize) = 0;
    // Enumerates the sources of the given kinds again; the differences come
    // as notifications.
    virtual void updateSources(QList<DesktopSourceKind> kinds) = 0;

    virtual common::Stream<DesktopSource> added() = 0;
    virtual common::Stream<DesktopSource> removed() = 0;
    virtual common::Stream<DesktopSource> nameChanged() = 0;
    virtual common::Stream<DesktopSource> thumbnailChanged() = 0;
};

}  // namespace live_kit
