// The main of the web view's tests: a private X server for the real web view,
// then a QApplication on it around GoogleTest.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "testing/xvfb.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_LEAK_CHECK_AT_EXIT 1
#endif
#endif

#ifdef QUORVEL_LEAK_CHECK_AT_EXIT
#include <dlfcn.h>
#include <link.h>

#include <vector>

namespace {

// The GL driver that the web view's GL context loaded (Mesa's, under Xvfb) is
// unloaded when the X display closes at exit. The leak check that follows
// could then not tell which library its leftovers belong to, nor match them
// to the suppressions file: the driver stays loaded to the end.
void keepGlDriversLoaded() {
    std::vector<QByteArray> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const QByteArray path(info->dlpi_name);
            if (path.contains("/dri/") && path.endsWith("_dri.so"))
                static_cast<std::vector<QByteArray>*>(found)->push_back(path);
            return 0;
        },
        &drivers);
    // Outside the walk, which holds the loader's lock.
    for (const QByteArray& path : drivers) dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace
#endif

int main(int argc, char** argv) {
    auto xvfb = testing_support::startTestDisplay(argc, argv, 1280, 800, "the web view runs offscreen");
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
#ifdef QUORVEL_LEAK_CHECK_AT_EXIT
        keepGlDriversLoaded();
#endif
    }
    xvfb.reset();
    return result;
}
