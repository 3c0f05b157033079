#include "common/completer.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace common::detail {

namespace {

// Every completion made so far that may still be pending, and the end of the
// event loop that it waits for.
struct Completions {
    QMutex mutex;
    std::vector<std::weak_ptr<PendingCompletion>> list;
    size_t kept = 64;  // the list is swept of finished ones when it doubles
    QPointer<QCoreApplication> heard;

    std::vector<std::shared_ptr<PendingCompletion>> stillPending() {
        QMutexLocker lock(&mutex);
        std::vector<std::shared_ptr<PendingCompletion>> out;
        for (const auto& weak : list)
            if (auto c = weak.lock(); c && c->pending()) out.push_back(std::move(c));
        list.clear();
        return out;
    }
};

Completions& completions() {
    static Completions all;  // process-wide: completions of every thread wait for the one event loop's end
    return all;
}

// Lets the loop run while any kept completion is pending and its time lasts:
// only what the kept work needs (answers from the bus, posted events), no
// timer and no input, so that nothing of the program starts anew meanwhile.
void letKeptOnesFinish(const std::vector<std::shared_ptr<PendingCompletion>>& pending) {
    std::chrono::milliseconds longest{0};
    for (const auto& c : pending) longest = std::max(longest, c->keptFor);
    if (longest <= std::chrono::milliseconds(0)) return;
    QElapsedTimer clock;
    clock.start();
    const auto waiting = [&] {
        return std::any_of(pending.begin(), pending.end(), [&](const auto& c) {
            return c->pending() && c->keptFor > std::chrono::milliseconds(clock.elapsed());
        });
    };
    while (waiting()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        QThread::msleep(1);
    }
}

void endOfLoop() {
    // A coroutine that a failure resumes may make new completions: those go too.
    for (int round = 0; round < 8; ++round) {
        auto pending = completions().stillPending();
        if (pending.empty()) return;
        if (round == 0) letKeptOnesFinish(pending);
        for (const auto& c : pending) c->failAtEnd();
    }
}

}  // namespace

void registerCompletion(const std::shared_ptr<PendingCompletion>& completion) {
    Completions& all = completions();
    QMutexLocker lock(&all.mutex);
    if (all.list.size() >= all.kept) {
        std::erase_if(all.list, [](const auto& weak) {
            const auto c = weak.lock();
            return !c || !c->pending();
        });
        all.kept = std::max<size_t>(64, all.list.size() * 2);
    }
    all.list.push_back(completion);
    QCoreApplication* app = QCoreApplication::instance();
    if (app && all.heard != app) {
        all.heard = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &endOfLoop);
    }
}

}  // namespace common::detail
