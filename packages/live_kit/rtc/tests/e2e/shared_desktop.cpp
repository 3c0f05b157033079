/*
 * Fills a virtual X display with two plain colours, over a connection that opens at the first call
 * and closes with the object.
 */
#include "shared_desktop.h"

// Xlib last: its macros (Bool, Status, None) clash with Qt's headers.
#include <X11/Xlib.h>

namespace live_kit::rtc::e2e {

SharedDesktop::~SharedDesktop() {
    if (m_display) XCloseDisplay(m_display);
    if (m_pointed) qputenv("DISPLAY", m_previous);
}

bool SharedDesktop::showHalves(QRgb left, QRgb right) {
    if (!m_display) m_display = XOpenDisplay(m_xvfb.display().toLocal8Bit().constData());
    if (!m_display) return false;
    // At width 1280 both windows are 640 wide; at 1281 they are 641, so no column stays bare.
    for (const auto& [x, colour] : {std::pair{0, left}, std::pair{m_width / 2, right}}) {
        const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, 0, m_width - m_width / 2,
                                                  m_height, 0, 0, colour & 0xFFFFFFu);
        XMapWindow(m_display, window);
    }
    XSync(m_display, False);
    return true;
}

}  // namespace live_kit::rtc::e2e
