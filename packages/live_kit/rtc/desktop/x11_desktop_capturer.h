#pragma once

#include <map>

#include <QObject>

#include "live_kit/room/desktop_capturer.h"

namespace live_kit::rtc {

// The screens and top-level windows of an X11 display, with thumbnails.
// Listing, thumbnails and the comparison with what was known before run on a
// worker with a connection of its own; the UI thread only sends the changes.
//
// Ids: "screen:<n>" for the display's screens, "window:<xid>" for windows.
class X11DesktopCapturer : public QObject, public IDesktopCapturer {
    Q_OBJECT
public:
    // `display` as DISPLAY gives it; empty for DISPLAY itself.
    explicit X11DesktopCapturer(QString display = {});

    QCoro::Task<QList<DesktopSource>> sources(QList<DesktopSourceKind> kinds, QSize thumbnailSize) override;
    void updateSources(QList<DesktopSourceKind> kinds) override;
    // A re-enumeration is under way on a worker.
    bool updating() const { return m_updating; }

    common::Stream<DesktopSource> added() override { return m_added.stream(); }
    common::Stream<DesktopSource> removed() override { return m_removed.stream(); }
    common::Stream<DesktopSource> nameChanged() override { return m_renamed.stream(); }
    common::Stream<DesktopSource> thumbnailChanged() override { return m_thumbnails.stream(); }

    // Lists the sources of `display` now, on the calling thread (a worker).
    // Throws std::runtime_error when the display cannot be opened or the X
    // server goes away while it lists.
    static QList<DesktopSource> list(const QString& display, const QList<DesktopSourceKind>& kinds,
                                     QSize thumbnailSize);

    enum class Change { Added, Removed, Renamed, Thumbnail };
    // A re-enumeration of `kinds` that found `found` against what was known:
    // what is known after it and the changes, in the order they are sent.
    struct Changes {
        std::map<QString, DesktopSource> known;
        QList<std::pair<Change, DesktopSource>> changes;
    };
    static Changes compare(std::map<QString, DesktopSource> known, const QList<DesktopSource>& found,
                           const QList<DesktopSourceKind>& kinds);

private:
    QCoro::Task<> update(QList<DesktopSourceKind> kinds);

    QString m_display;
    QSize m_thumbnailSize{320, 180};
    std::map<QString, DesktopSource> m_known;
    // Counts the listings that replaced `m_known`.
    quint64 m_listings = 0;
    bool m_updating = false;
    common::StreamController<DesktopSource> m_added;
    common::StreamController<DesktopSource> m_removed;
    common::StreamController<DesktopSource> m_renamed;
    common::StreamController<DesktopSource> m_thumbnails;
};

}  // namespace live_kit::rtc
