#pragma once

#include <functional>
#include <memory>

#include "common/stream.h"

namespace domain {

// A stream whose work starts when it is first listened to and stops when its
// last listener leaves: `start(deliver)` begins the work and gives the
// subscription that ends it. While it runs, the work keeps the stream alive.
template <class T>
common::Stream<T> lazyStream(std::function<common::Subscription(std::function<void(const T&)> deliver)> start) {
    common::StreamController<T> out(common::StreamDelivery::Sync);
    auto weak = out.weak();
    auto running = std::make_shared<common::Subscription>();
    out.setOnListen([weak, running, start] {
        if (running->isActive()) return;
        auto strong = weak.lock();
        if (!strong) return;
        *running = start([out = *strong](const T& value) mutable { out.add(value); });
    });
    out.setOnCancel([running] { running->cancel(); });
    return out.stream();
}

}  // namespace domain
