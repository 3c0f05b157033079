#pragma once

#include <QLabel>

#include "call_controller_fixture.h"
#include "call_views_support.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_page.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"

namespace live_kit::testing {

// The controller's world (fake chat service, realtime, rooms) with the
// desktop's windows: a real main window with its navigator and a real
// window for each one opened.
struct CallScreenFixture : CallControllerFixture {
    CallScreenFixture() {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        windows = openDesktopWindows();
        // The fixture's own controller is not the page's.
        shared::Controllers::reset();
        controller = nullptr;
        testing_support::flushEvents();
    }
    ~CallScreenFixture() {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        if (auto call = ActiveCall::current()) call->end();
        testing_support::flushEvents();
        closeDesktopWindows(windows);
    }

    // The page in the window keyed "call", when one is open.
    CallPage* windowPage() const {
        const auto id = shared::DesktopWindows::windowIdOf(QStringLiteral("call"));
        if (!id) return nullptr;
        auto* window = windows->window(*id);
        return window && window->widget ? window->widget->findChild<CallPage*>() : nullptr;
    }
    CallLiveKitController* current() const {
        const auto call = ActiveCall::current();
        return call ? call->controller() : nullptr;
    }
    static QString snackBar() {
        auto* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }
    // Lets windows and pages that were closed go.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            testing_support::flushEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    bool callWindowOpen() const {
        const auto id = shared::DesktopWindows::windowIdOf(QStringLiteral("call"));
        return id && windows->window(*id);
    }
    int windowCount() const { return int(windows->allWindowViewIds().size()); }

    std::shared_ptr<FakeMultiWindow> windows;
};

}  // namespace live_kit::testing
