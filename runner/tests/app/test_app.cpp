// The application library the runner's tests start in place of data/app.so:
// it plays the application's side of the windows and prints every native
// event on standard output, one line each, for the test to read.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/app_entry.h"
#include "engine/engine.h"
#include "tessival_plugin/tsl.h"

namespace {

// Finds a plugin function by name at run time. RTLD_NOLOAD yields a handle only if the library is
// already in the process, so no second copy with its own state is loaded; without a handle the
// search covers the global symbols.
template <typename F>
F bind(const char* name) {
    void* handle = dlopen("libtessival_plugin.so", RTLD_NOW | RTLD_NOLOAD);
    return reinterpret_cast<F>(dlsym(handle ? handle : RTLD_DEFAULT, name));
}

// Declares a static local that hides the global function of the same name and takes its type from
// the header. The lookup runs once, when control first passes the line, and lambdas can use the
// name without capturing it.
#define TSL(name) static const auto name = bind<decltype(&::name)>(#name)

void say(const QByteArray& line) {
    std::fprintf(stdout, "%s\n", line.constData());
    // Standard output to a pipe is buffered in blocks, so without the flush a waiting test would
    // not see the line in time.
    std::fflush(stdout);
}

qint64 g_main = -1;
qint64 g_secondary = -1;
bool g_mainReported = false;
QByteArray g_scenario;

// The engine is the timer's context object: if it is destroyed first, the action is dropped.
void after(int ms, std::function<void()> action) {
    QTimer::singleShot(ms, engine::Engine::instance(), std::move(action));
}

// The getters leave their results in shared buffers, so each is read right after its call, and the
// title is copied before the next one.
void reportMain() {
    TSL(tsl_get_title);
    TSL(tsl_str_buf_ptr);
    TSL(tsl_get_frame);
    TSL(tsl_rect_buf_ptr);
    tsl_get_title(g_main);
    const QByteArray title(tsl_str_buf_ptr());
    tsl_get_frame(g_main);
    const double* r = tsl_rect_buf_ptr();
    say("main " + title + ' ' + QByteArray::number(r[0]) + ' ' + QByteArray::number(r[1]) + ' ' +
        QByteArray::number(r[2]) + ' ' + QByteArray::number(r[3]));
}

// All delays count from this call, not from each other: move at 400 ms, resize at 900, close at
// 1500. The existence check at 2500 leaves the close a second to pass through onEvent.
void runSecondary() {
    TSL(tsl_str_buf_ptr);
    TSL(tsl_str_buf2_ptr);
    TSL(tsl_create_window);
    TSL(tsl_show);
    TSL(tsl_set_position);
    TSL(tsl_set_size);
    TSL(tsl_close_window);
    TSL(tsl_check_exist);
    // The window's texts travel through the shared buffers, not as arguments, so both must be set
    // before tsl_create_window.
    std::strcpy(tsl_str_buf_ptr(), "Secondary");
    tsl_str_buf2_ptr()[0] = '\0';
    g_secondary = tsl_create_window(7, 520, 320, 1, 0, 0, 0, -1);
    if (QWidget* view = engine::Engine::instance()->view(g_secondary)) {
        auto* label = new QLabel(QStringLiteral("A secondary window"));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setStyleSheet(QStringLiteral("background:#E0E7FF;color:#1E1B4B;font-size:20px;"));
        engine::Engine::instance()->mount(g_secondary, label);
        Q_UNUSED(view);
    }
    tsl_show(g_secondary);
    after(400, [] { tsl_set_position(g_secondary, 120, 140); });
    after(900, [] { tsl_set_size(g_secondary, 560, 360); });
    after(1500, [] {
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/main_and_secondary.png"));
        }
        // Printed even when no folder is set and no picture was taken.
        say("screenshot");
        tsl_close_window(g_secondary);
    });
    after(2500, [] { say("secondary-exists " + QByteArray::number(tsl_check_exist(g_secondary))); });
}

// Answers each close question with yes, then asks for the close again; the answer must be set
// before the repeated call.
void onEvent(const char* name, int64_t viewId, int64_t extra) {
    TSL(tsl_set_pre_confirm);
    TSL(tsl_set_confirm);
    TSL(tsl_close_window);
    TSL(tsl_hide);
    say(QByteArray("event ") + name + ' ' + QByteArray::number(qint64(viewId)) + ' ' +
        QByteArray::number(qint64(extra)));
    // Wrapped so that == compares the text, not the pointers.
    const QByteArray event(name);
    if (event == "preconfirm-close") {
        tsl_set_pre_confirm(viewId, 1);
        tsl_close_window(viewId);
    } else if (event == "confirm-close") {
        tsl_set_confirm(viewId, 1);
        tsl_close_window(viewId);
    } else if (event == "show" && viewId == g_main && !g_mainReported) {
        // Set before the delay, so another "show" within the 300 ms does not start the scenario
        // twice.
        g_mainReported = true;
        after(300, [] {
            reportMain();
            if (g_scenario == "secondary") runSecondary();
            if (g_scenario == "hide") {
                tsl_hide(g_main);
                say("hidden");
            }
            // The application ends the event loop with a code of its own,
            // in the second case while a secondary window still stands.
            if (g_scenario == "exit-code") QCoreApplication::exit(3);
            if (g_scenario == "exit-code-with-window") {
                runSecondary();
                // 600 ms falls after the move at 400 and before the close at 1500.
                after(600, [] { QCoreApplication::exit(3); });
            }
        });
    }
}

}  // namespace

QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    TSL(tsl_set_event_callback);
    TSL(tsl_show);
    g_scenario = qgetenv("QUORVEL_TEST_SCENARIO");
    // Arguments "a" and "b" give "args a b"; none give just "args".
    QByteArray args = "args";
    for (int i = 0; i < argc; ++i) args += ' ' + QByteArray(argv[i]);
    say(args);
    say("version " + QCoreApplication::applicationVersion().toUtf8());
    engine::Engine* engine = engine::Engine::instance();
    g_main = engine->implicitViewId();
    auto* root = new QLabel(QStringLiteral("Quorvel"));
    root->setAlignment(Qt::AlignCenter);
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("background:#F7F7FB;color:#1F2333;font-size:36px;font-weight:bold;"));
    engine->mount(g_main, root);
    // Registered after g_main is set, which onEvent compares against, and before tsl_show, so the
    // first "show" is not missed.
    tsl_set_event_callback(&onEvent);
    tsl_show(g_main);
}
