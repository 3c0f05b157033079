// Built into a copy of the application library for the tests of real
// processes: prints the kind and meeting code of the link the program was
// started with and of every link that reaches it while it runs.
#include <cstdio>

#include <QCoreApplication>
#include <QTimer>

#include "engine/engine.h"
#include "presentation/startup/deep_link.h"

namespace {

void say(const QByteArray& line) {
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray describe(const std::optional<presentation::DeepLinkItem>& item) {
    if (!item) return "none";
    QByteArray text = shared::toString(item->type).toUtf8();
    if (const auto* meeting = item->payloadAs<presentation::MeetingLinkData>()) text += ' ' + meeting->code.toUtf8();
    return text;
}

void listen() {
    static common::Subscription links = presentation::DeepLinkFactory().initAppLinks(
        [](const presentation::DeepLinkItem& item) { say("link " + describe(item)); });
    say("initial " + describe(presentation::DeepLinkFactory().getInitialDeepLink()));
}

// Runs once the library is loaded, which the program may do on a thread of
// its own while its application object is made; the link the program was
// started with is known once the entry has run.
const bool g_scheduled = [] {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        engine::Engine* engine = engine::Engine::instance();
        if (!engine || engine->appState() == engine::Engine::AppState::Running)
            listen();
        else
            QObject::connect(engine, &engine::Engine::appStarted, engine, &listen, Qt::SingleShotConnection);
    });
    return true;
}();

}  // namespace
