#pragma once

#include <memory>

#include <gst/gst.h>
#include <qcoro/qcorotask.h>
#include <QDBusConnection>
#include <QString>

namespace live_kit::rtc {
class ScreenCastSession;
}

namespace live_kit::rtc::gst {

// Whether `desktopSourceId` is the desktop portal's screen.
bool isPortalScreen(const QString& desktopSourceId);

// Starts a screen cast through the desktop portal on `bus`; the portal asks
// the user which screen. Throws a media failure when the user cancels or the
// portal fails; the session has ended then.
QCoro::Task<std::shared_ptr<ScreenCastSession>> startPortalScreenCast(
    QDBusConnection bus = QDBusConnection::sessionBus());

// The source element of a started screen cast: pipewiresrc on the portal's
// PipeWire remote, reading the stream's node. The session must outlive it.
GstElement* makePortalScreenSource(const ScreenCastSession& session);

}  // namespace live_kit::rtc::gst
