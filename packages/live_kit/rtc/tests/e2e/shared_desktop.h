#pragma once

#include <QByteArray>
#include <QRgb>

#include "testing/xvfb.h"

struct _XDisplay;

namespace live_kit::rtc::e2e {

// A private X server whose screen our screen shares capture: DISPLAY points
// at it while the object lives (the program's own windows stay offscreen).
class SharedDesktop {
public:
    SharedDesktop() = default;
    SharedDesktop(const SharedDesktop&) = delete;
    SharedDesktop& operator=(const SharedDesktop&) = delete;
    ~SharedDesktop();

    bool start(int width, int height) {
        if (!m_xvfb.start(width, height)) return false;
        m_previous = qgetenv("DISPLAY");
        m_pointed = true;
        qputenv("DISPLAY", m_xvfb.display().toUtf8());
        m_width = width;
        m_height = height;
        return true;
    }

    // Covers the screen with two windows: `left` on its left half, `right`
    // on its right half; false without a connection to the server.
    bool showHalves(QRgb left, QRgb right);

private:
    testing_support::XvfbServer m_xvfb;
    _XDisplay* m_display = nullptr;
    int m_width = 0;
    int m_height = 0;
    QByteArray m_previous;
    bool m_pointed = false;
};

}  // namespace live_kit::rtc::e2e
