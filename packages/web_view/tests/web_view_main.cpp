// The main of the web view's tests: a private X server for the real web view,
// then a QApplication on it around GoogleTest.
#include <cstdio>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "testing/xvfb.h"

int main(int argc, char** argv) {
    // The X server is started (its process needs an application object)
    // before the widget application that shows windows on it.
    auto xvfb = std::make_unique<testing_support::XvfbServer>();
    {
        QCoreApplication starter(argc, argv);
        if (!xvfb->start(1280, 800)) xvfb.reset();
    }
    if (xvfb) {
        qputenv("DISPLAY", xvfb->display().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::fprintf(stderr, "Xvfb could not start; the web view runs offscreen\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The engine runs without its sandbox and GPU in a bare X server.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    xvfb.reset();
    return result;
}
