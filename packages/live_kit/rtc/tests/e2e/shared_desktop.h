#pragma once

#include <QByteArray>

#include "testing/xvfb.h"

namespace live_kit::rtc::e2e {

// A private X server whose screen our screen shares capture: DISPLAY points
// at it while the object lives (the program's own windows stay offscreen).
class SharedDesktop {
public:
    SharedDesktop() = default;
    SharedDesktop(const SharedDesktop&) = delete;
    SharedDesktop& operator=(const SharedDesktop&) = delete;
    ~SharedDesktop() {
        if (m_pointed) qputenv("DISPLAY", m_previous);
    }

    bool start(int width, int height) {
        if (!m_xvfb.start(width, height)) return false;
        m_previous = qgetenv("DISPLAY");
        m_pointed = true;
        qputenv("DISPLAY", m_xvfb.display().toUtf8());
        return true;
    }

private:
    testing_support::XvfbServer m_xvfb;
    QByteArray m_previous;
    bool m_pointed = false;
};

}  // namespace live_kit::rtc::e2e
