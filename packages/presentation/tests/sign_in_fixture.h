#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "auth_data/api/auth_api_service.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/di/auth_domain_module.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "painter_warnings.h"
#include "presentation/shell/main_included_page.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "standin/standin_services.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "testing/await.h"

namespace sign_in_test {

inline const QString kDemo = QStringLiteral("demo@quorvel.test");
inline const QString kPassword = QStringLiteral("quorvel-demo");

// The stand-in services, the program's data layer wired against them in the
// app-wide locator, and a window with a navigator.
class SignInFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Reveals and fades end at once: the tests need not wait them out.
        shared::motion::setDurationScale(0);
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(services.isListening());
        services.addSampleData();
        services.setQrTimes(1, 120);
        services.setConsole([this](const QString& line) { console << line; });
        // The hosts are set before any dependency is registered, so that nothing is set up against
        // other addresses.
        common::ApiUrl::setHosts(services.hosts());

        auto& locator = common::ServiceLocator::instance();
        // The locator is one for the process and may still hold another test's services.
        locator.reset();
        // The storage is handed in from the fixture, so a test can read what the program has
        // stored.
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(super_data::configureSuperDataDependencies(locator, dir.filePath("store")));
        super_data::registerDeviceManagerDependencies(locator);
        // The factory runs on the first request for the repository, not here, and fetches the
        // services it needs at that moment.
        locator.registerLazySingleton<auth_domain::AuthRepository>([](common::ServiceLocator& l) {
            return std::make_shared<auth_data::AuthRepositoryImpl>(l.get<auth_data::AuthApiService>(),
                                                                   l.get<common::AuthLocalSource>());
        });
        auth_domain::configureAuthDomainDependencies(locator);
        super_domain::configureSuperDomainDependencies(locator);
        super_domain::configureDeviceManagerDomainDependencies(locator);

        shared::Controllers::reset();
        // Comes after the registrations above, so that the root controllers can find their
        // dependencies in the locator.
        testing_support::await(presentation::RootBinding::dependencies());

        shared::ThinScrollBarStyle::install();  // as the program's start-up does
        window = std::make_unique<QWidget>();
        // The window is its Qt parent and deletes it; the fixture keeps only a plain pointer,
        // which is stale once the window is reset.
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
    }

    void TearDown() override {
        // The router lets go of the navigator before the window deletes it. The flush then handles
        // events still queued while the controllers and the locator are there to serve them.
        shared::AppRouter::setNavigator(nullptr);
        window.reset();
        testing_support::flushEvents();
        shared::Controllers::reset();
        common::ServiceLocator::instance().reset();
        shared::motion::setDurationScale(1);
        // Checked last, so that warnings raised while the window is closing count too.
        EXPECT_TRUE(PainterWarnings::messages().isEmpty()) << PainterWarnings::messages().join('\n').toStdString();
    }

    // Shows `page` as the navigator's first page in a window `width` wide.
    template <class Page>
    Page* show(Page* page, int width, int height = 760) {
        window->resize(width, height);
        // The navigator sits in no layout, so its size has to be set by hand each time the window
        // changes.
        navigator->setGeometry(window->rect());
        window->show();
        // Active, so that the keyboard focus and the keys go to it.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        [[maybe_unused]] auto route = navigator->push(shared::AppRouter::pageRoute(page, {}));
        // Visible alone is not enough: until the page has the asked width it may still have the
        // layout for another one.
        EXPECT_TRUE(waitFor([page, width] { return page->isVisible() && page->width() == width; }));
        return page;
    }

    static void type(shared::EditTextRoundedWidget* field, const QString& text) {
        field->lineEdit()->setFocus();
        // Key events go through the line edit's own editing, which setText would bypass. The text
        // goes in at the caret and does not replace what is there.
        QTest::keyClicks(field->lineEdit(), text);
    }

    // A press of a control, once the previous press's burst of its press
    // wrapper (the control itself, or one around or inside it) is over.
    static void tap(QWidget* w) {
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(w, nullptr);
        const shared::BouncingWidget* wrapper = nullptr;
        // Starts at the control itself and goes outwards, so the nearest wrapper wins. Children
        // are searched only when nothing was found on the way up.
        for (QWidget* up = w; up && !wrapper; up = up->parentWidget())
            wrapper = qobject_cast<const shared::BouncingWidget*>(up);
        if (!wrapper) wrapper = w->findChild<shared::BouncingWidget*>();
        if (wrapper) {
            EXPECT_TRUE(testing_support::processEventsUntil([wrapper] { return !wrapper->inBurst(); }))
                << "the press burst did not end";
        }
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Whether the navigator shows the workspace's main page.
    bool workspaceShown() const {
        return navigator && navigator->findChild<presentation::MainIncludedPage*>() != nullptr;
    }

    // Waits until `done` holds (or the time runs out); true when it held.
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

    void screenshot(QWidget* widget, const QString& name) {
        // Pending layout and paint events are handled first, so the picture shows the settled
        // state.
        testing_support::flushEvents();
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(widget->grab().save(folder + "/" + name + ".png"));
    }

    std::optional<QString> accessToken() {
        return testing_support::await(
            common::ServiceLocator::instance().get<common::AuthLocalSource>()->getAccessToken());
    }

    // The first member is destroyed last, so it outlasts the window and everything that paints.
    PainterWarnings painterWarnings;
    standin::StandinServices services;
    QStringList console;
    QTemporaryDir dir;
    // Shared with the locator, so entries written by the program are visible here at once.
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::unique_ptr<QWidget> window;
    shared::Navigator* navigator = nullptr;
};

}  // namespace sign_in_test
