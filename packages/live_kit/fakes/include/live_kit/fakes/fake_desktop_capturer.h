#pragma once

#include <optional>

#include "live_kit/room/desktop_capturer.h"

namespace live_kit::fakes {

// IDesktopCapturer with sources the test sets. A listing answers with them
// (or fails when `failListing`); a test can hold the answer until release().
// Updates are only counted: the test sends the notifications itself.
class FakeDesktopCapturer : public IDesktopCapturer {
public:
    QList<DesktopSource> list;
    bool failListing = false;
    bool holdListing = false;
    int listings = 0;
    int updates = 0;
    QSize lastThumbnailSize;

    QCoro::Task<QList<DesktopSource>> sources(QList<DesktopSourceKind> kinds, QSize thumbnailSize) override;
    void updateSources(QList<DesktopSourceKind>) override { ++updates; }
    // Lets a held listing answer.
    void release();

    common::Stream<DesktopSource> added() override { return m_added.stream(); }
    common::Stream<DesktopSource> removed() override { return m_removed.stream(); }
    common::Stream<DesktopSource> nameChanged() override { return m_renamed.stream(); }
    common::Stream<DesktopSource> thumbnailChanged() override { return m_thumbnails.stream(); }

    void add(const DesktopSource& source) { m_added.add(source); }
    void remove(const DesktopSource& source) { m_removed.add(source); }
    void rename(const DesktopSource& source) { m_renamed.add(source); }
    void newThumbnail(const DesktopSource& source) { m_thumbnails.add(source); }
    // How many listen to the notifications now.
    int listeners() const;

private:
    common::StreamController<DesktopSource> m_added;
    common::StreamController<DesktopSource> m_removed;
    common::StreamController<DesktopSource> m_renamed;
    common::StreamController<DesktopSource> m_thumbnails;
    bool m_released = false;
};

}  // namespace live_kit::fakes
