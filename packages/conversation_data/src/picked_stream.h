#pragma once

#include <memory>
#include <optional>

#include "common/stream.h"

namespace conversation_data {

// A stream of what `pick(event, last)` makes of each event of `source`,
// where `last` is the value delivered last: none is not delivered. It
// listens to `source` only while it has listeners; a listener that joins
// later is given the value delivered last.
template <class Out, class In, class Pick>
common::Stream<Out> pickStream(common::Stream<In> source, Pick pick) {
    struct State {
        std::optional<Out> last;
        common::Subscription source;  // ends first, so no delivery sees `last` gone
    };
    common::StreamController<Out> out(common::StreamDelivery::Sync);
    auto weak = out.weak();
    auto state = std::make_shared<State>();
    out.setOnListen([source, pick, weak, state] {
        auto strong = weak.lock();
        if (!strong) return;
        if (state->source.isActive()) {
            if (state->last) strong->add(*state->last);
            return;
        }
        // The source's listener keeps this stream alive until its last
        // listener leaves and the subscription ends.
        state->source = source.listen([out = *strong, pick, state = state.get()](const In& event) mutable {
            std::optional<Out> value = pick(event, std::as_const(state->last));
            if (!value) return;
            state->last = *value;
            out.add(std::move(*value));
        });
    });
    out.setOnCancel([state] {
        state->source.cancel();
        state->last.reset();
    });
    return out.stream();
}

}  // namespace conversation_data
