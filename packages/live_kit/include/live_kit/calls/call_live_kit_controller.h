#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "call_domain/entities/call_entity.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"

namespace live_kit {

// What the rest of the program reads of a running call's controller: the
// call as the service last described it and whether the room is connected.
// Closing the controller (the registry's onClose) hangs a connected call up.
// The room layer makes the real one through the installed factory.
class CallLiveKitController : public shared::Controller {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<CallLiveKitController>()>;

    shared::Rx<std::optional<call_domain::CallEntity>> call;
    shared::Rx<bool> connected{false};
    // The local microphone is on.
    shared::Rx<bool> micOn{true};

    // Leaves the room and tells the service that the user left the call.
    virtual QCoro::Task<> hangUp() = 0;
    // Turns the local microphone off or on again; `micOn` follows.
    virtual QCoro::Task<> toggleMicrophone() = 0;

    // Installs the maker of call controllers; an empty one removes it.
    static void installFactory(Factory factory);
    static bool hasFactory();
    // A new controller from the installed factory; throws std::logic_error
    // when none is installed.
    static std::unique_ptr<CallLiveKitController> create();
};

}  // namespace live_kit
