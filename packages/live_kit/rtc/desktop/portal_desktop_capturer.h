#pragma once

#include "live_kit/room/desktop_capturer.h"

namespace live_kit::rtc {

// The desktop where it lists nothing itself (Wayland): one source, the
// screen, which the desktop portal's own picker narrows down when the share
// starts. No windows and no thumbnail; a re-enumeration finds nothing new.
class PortalDesktopCapturer : public IDesktopCapturer {
public:
    // The id of the one source; screen sharing goes through the portal.
    static constexpr const char* kScreenId = "portal:screen";

    // `screenName`: what the source is called (translated by the caller).
    explicit PortalDesktopCapturer(QString screenName) : m_screenName(std::move(screenName)) {}

    QCoro::Task<QList<DesktopSource>> sources(QList<DesktopSourceKind> kinds, QSize thumbnailSize) override;
    void updateSources(QList<DesktopSourceKind>) override {}

    common::Stream<DesktopSource> added() override { return m_added.stream(); }
    common::Stream<DesktopSource> removed() override { return m_removed.stream(); }
    common::Stream<DesktopSource> nameChanged() override { return m_renamed.stream(); }
    common::Stream<DesktopSource> thumbnailChanged() override { return m_thumbnails.stream(); }

private:
    QString m_screenName;
    common::StreamController<DesktopSource> m_added;
    common::StreamController<DesktopSource> m_removed;
    common::StreamController<DesktopSource> m_renamed;
    common::StreamController<DesktopSource> m_thumbnails;
};

}  // namespace live_kit::rtc
