/*
 * Runs an action after a delay, through an installed timer source or else through QTimer, and
 * drops the action if its context object is gone by then.
 */
#include "networking/util/timer_source.h"

#include <QPointer>
#include <QTimer>

#include "common/service_locator.h"

namespace networking {

namespace {
// The source the service locator's wiring installed; a reset locator has none.
struct InstalledSource {
    SheetTimers::Source source;
};

SheetTimers::Source& installed() { return common::wiringState<InstalledSource>()->source; }
}  // namespace

void SheetTimers::start(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
    QPointer<QObject> guard(context);
    auto guarded = [guard, action = std::move(action)] {
        if (guard && action) action();
    };
    // The source is copied before the call, so it stays alive even if it calls setSource while
    // running.
    if (const Source source = installed()) {
        source(delay, context, std::move(guarded));
        return;
    }
    QTimer::singleShot(delay, context, std::move(guarded));
}

void SheetTimers::setSource(Source source) { installed() = std::move(source); }

}  // namespace networking
