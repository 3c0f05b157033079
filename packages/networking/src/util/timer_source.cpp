#include "networking/util/timer_source.h"

#include <QPointer>
#include <QTimer>

namespace networking {

namespace {
SheetTimers::Source& installed() {
    static SheetTimers::Source source;
    return source;
}
}  // namespace

void SheetTimers::start(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
    QPointer<QObject> guard(context);
    auto guarded = [guard, action = std::move(action)] {
        if (guard && action) action();
    };
    if (const Source& source = installed()) {
        source(delay, context, std::move(guarded));
        return;
    }
    QTimer::singleShot(delay, context, std::move(guarded));
}

void SheetTimers::setSource(Source source) { installed() = std::move(source); }

}  // namespace networking
