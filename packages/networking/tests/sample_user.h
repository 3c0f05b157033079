#pragma once

// The relationship manager started once for the sample user of the stand-in,
// whatever the frame's tests did before.
#include <algorithm>

#include <QWidget>

#include "di/init_di.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/networking_module.h"
#include "shared/framework/snack_bar.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "testing/await.h"

namespace networking_tests {

// Lets the program run for `ms`, as a person waits.
inline void wait(int ms) {
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(ms));
}

// Waits until the press burst of every button in `button` (itself
// included) is over, so that its next tap counts as a tap of its own: a
// burst ends on a timer, which a busy machine fires late.
inline void waitPastBursts(QWidget* button) {
    const auto bursting = [button] {
        QList<shared::BouncingWidget*> all = button->findChildren<shared::BouncingWidget*>();
        if (auto* self = qobject_cast<shared::BouncingWidget*>(button)) all << self;
        return std::any_of(all.begin(), all.end(), [](shared::BouncingWidget* b) { return b->inBurst(); });
    };
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !bursting(); })) << "a press burst that never ends";
}

// The text of the snack bar on show, or nothing.
inline QString snackBarText() {
    auto* bar = shared::TopSnackBar::current();
    return bar ? bar->card()->message() : QString();
}

inline void startForTheSampleUser() {
    using namespace networking;
    using testing_support::await;
    using testing_support::processEventsUntil;
    Frame& frame = Frame::get();
    static bool signedIn = false;
    if (!signedIn) {
        signedIn = true;
        if (RootBinding::registrationOrder().contains(QStringLiteral("ContactsController"))) {
            // The frame's tests ran first and ended with another user: back to the sample user.
            RootBinding::resetControllers();
            await(di::clearRelationshipStore(frame.locator, frame.storeDirectory()));
        }
        const bool started = shared::Controllers::isRegistered<ContactsController>();
        frame.signIn(QStringLiteral("demo@quorvel.test"));
        if (!started) {
            NetworkingAppModule module([&frame] { return frame.storeDirectory(); });
            await(module.init(frame.locator));
        }
    }
    static_cast<networking_tests::WorkspaceUser*>(frame.workspace)
        ->user.set(shared::CurrentUserModel{1, "sso-demo-1", "Ana", "Petrescu", "demo@quorvel.test", {}, {}, {}, {}});
    AppCurrentUserController& user = appUserController();
    if (!user.user.value() || !user.user.value()->coreUser) {
        await(user.syncAppUser());
        user.streamCurrentUser();
        ASSERT_TRUE(processEventsUntil([&] { return user.user.value() && user.user.value()->coreUser; }));
    }
}

// The sample user's network loaded, so that the reminders find their contacts.
inline void loadTheNetwork() {
    networking::ContactsController& contacts = networking::contactsController();
    if (contacts.myNetworkingModels.size() < 60) contacts.getGroups({}, true);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return contacts.myNetworkingModels.size() >= 60; }));
}

}  // namespace networking_tests
