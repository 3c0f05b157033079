// A screen shared through the desktop portal: the portal's screen cast, and
// pipewiresrc reading it in the screen pipeline where ximagesrc reads X11.
#include "gst/portal_screen_source.h"

#include <QPointer>

#include "desktop/portal_desktop_capturer.h"
#include "desktop/screen_cast_portal.h"
#include "gst/gst_util.h"
#include "gst/webrtc_peer_connection.h"

namespace live_kit::rtc::gst {

namespace {

// Desktops send a new frame only when the screen changes: the last one is
// sent again at this interval, so that a still screen reaches those who
// subscribe later.
constexpr int kKeepAliveMs = 1000;

}  // namespace

bool isPortalScreen(const QString& desktopSourceId) {
    return desktopSourceId == QLatin1String(PortalDesktopCapturer::kScreenId);
}

QCoro::Task<std::shared_ptr<ScreenCastSession>> startPortalScreenCast(QDBusConnection bus) {
    auto session = std::make_shared<ScreenCastSession>(std::move(bus));
    switch (co_await session->start()) {
        case ScreenCastSession::Outcome::Started: co_return session;
        case ScreenCastSession::Outcome::Cancelled:
            throw mediaError(QStringLiteral("the screen share was cancelled in the desktop's picker"));
        case ScreenCastSession::Outcome::Failed: break;
    }
    throw mediaError(QStringLiteral("the desktop portal shares no screen: ") + session->error());
}

GstElement* makePortalScreenSource(const ScreenCastSession& session) {
    GstElement* capture = makeElement("pipewiresrc");
    const QByteArray node = QByteArray::number(session.nodeId());
    g_object_set(capture, "fd", session.pipeWireFd(), "path", node.constData(), "keepalive-time", kKeepAliveMs,
                 nullptr);
    return capture;
}

QCoro::Task<> WebrtcPeerConnection::prepareScreenShare(QString desktopSourceId) {
    if (!isPortalScreen(desktopSourceId) || m_portalScreen) co_return;
    QPointer<WebrtcPeerConnection> self(this);
    auto session = co_await startPortalScreenCast();
    if (!self || m_closed) throw mediaError(QStringLiteral("the peer connection closed"));
    m_portalScreen = std::move(session);
}

}  // namespace live_kit::rtc::gst
