/*
 * Answers a listing with one fixed entry for the screen, or with an empty list when screens are
 * not asked for.
 */
#include "desktop/portal_desktop_capturer.h"

namespace live_kit::rtc {

QCoro::Task<QList<DesktopSource>> PortalDesktopCapturer::sources(QList<DesktopSourceKind> kinds, QSize) {
    if (!kinds.contains(DesktopSourceKind::Screen)) co_return {};
    co_return QList<DesktopSource>{
        {QString::fromLatin1(kScreenId), m_screenName, DesktopSourceKind::Screen, QByteArray()}};
}

}  // namespace live_kit::rtc
