// Built into a copy of the application library for the tests of real
// processes: prints the kind and meeting code of the link the program was
// started with and of every link that reaches it while it runs.
#include <cstdio>

#include <QCoreApplication>
#include <QTimer>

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

// Runs once the library is loaded; the entry has run by the first turn of the loop.
const bool g_scheduled = [] {
    static common::Subscription links = presentation::DeepLinkFactory().initAppLinks(
        [](const presentation::DeepLinkItem& item) { say("link " + describe(item)); });
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { say("initial " + describe(presentation::DeepLinkFactory().getInitialDeepLink())); });
    return true;
}();

}  // namespace
