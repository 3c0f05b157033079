/*
 * Runs the task screens against a fake HTTP server, with the real repositories and API services in
 * between. SetUp() fills the global places the screens read from (controllers, service locator,
 * API hosts, translations, clock, animation speed), and TearDown() takes the window down before
 * the state behind it. In between, a test registers replies built with the Json helpers, opens a
 * window so that the router has a navigator, and goes to a page through the router. It finds
 * widgets with shown(), acts with click(), and uses waitFor() for whatever depends on a reply. As
 * this state is global, tests that share a process must run one after another.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimeZone>
#include <QWidget>

#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"
#include "testing/time_zone.h"
#include "tms_data/di/tms_data_module.h"
#include "tms_data/repositories/projects_repository_impl.h"
#include "tms_data/repositories/tasks_repository_impl.h"
#include "tms_data/repositories/users_repository_impl.h"
#include "tms_domain/di/tms_domain_module.h"

namespace tasks_test {

using common::Json;
using testing_support::FakeReply;

// The task service's paths as the fake server sees them.
inline const QString kProjects = QStringLiteral("/tms/projects/projects/");
// Requests are matched by path, so the "/tms" prefix must agree with the host set in SetUp(), and
// the final slash belongs to the path.
inline const QString kTasks = QStringLiteral("/tms/tasks/tasks/");
inline const QString kStatuses = QStringLiteral("/tms/tasks/statuses/");
inline const QString kUsers = QStringLiteral("/tms/users/users/");
inline const QString kSummary = QStringLiteral("/tms/tasks/my-tasks/summary/");
// For id 1 this gives "/tms/tasks/tasks/1/".
inline QString taskPath(qint64 id) { return kTasks + QString::number(id) + u'/'; }

// A page of the service: its results and whether a next one follows.
inline Json pageJson(const Json& results, bool more) {
    // "count" is the number of results on this page, not a total over several. "next" is null on
    // the last page and an address otherwise.
    return Json{{"count", results.size()}, {"next", more ? Json("http://next/") : Json(nullptr)}, {"results", results}};
}

// One state fills both "state" and "state_group", and the id doubles as the position, so ids also
// decide the order by position. Leaving out the colour sends null.
inline Json statusJson(qint64 id, const char* name, const char* state, bool closed = false,
                       const char* color = nullptr) {
    return Json{{"id", id},
                {"name", name},
                {"state", state},
                {"state_group", state},
                {"color", color ? Json(color) : Json(nullptr)},
                {"position", id},
                {"is_closed", closed},
                {"is_default", false}};
}

// An empty email is sent as null, not as an empty string.
inline Json userJson(qint64 id, const QString& name, const QString& email = {}) {
    return Json{{"id", id},
                {"sso_id", "sso-" + std::to_string(id)},
                {"full_name", name.toStdString()},
                {"email", email.isEmpty() ? Json(nullptr) : Json(email.toStdString())},
                {"photo", nullptr}};
}

// A task record; `fields` are laid over the defaults.
inline Json taskJson(qint64 id, const QString& subject, const Json& fields = Json::object()) {
    // The defaults describe an open, unassigned task with normal priority and no due date, so a
    // test names only what matters to it.
    Json task{{"id", id},
              {"key", "T-" + std::to_string(id)},
              {"subject", subject.toStdString()},
              {"status", statusJson(1, "To do", "unstarted")},
              {"priority", "normal"},
              {"assignees", Json::array()},
              {"due_date", nullptr},
              {"has_completed", false},
              {"is_blocked", false},
              {"web_url", nullptr}};
    // Replaces whole values and adds keys that are not there yet. A nested object such as "status"
    // is not merged: a test that overrides it has to give all of it.
    for (auto it = fields.begin(); it != fields.end(); ++it) task[it.key()] = it.value();
    return task;
}

inline Json projectJson(qint64 id, const QString& name, const Json& fields = Json::object()) {
    Json project{{"id", id},
                 {"name", name.toStdString()},
                 {"key", "P" + std::to_string(id)},
                 {"tasks_total", 0},
                 {"tasks_done", 0}};
    // Laid over the defaults in the same way as for a task.
    for (auto it = fields.begin(); it != fields.end(); ++it) project[it.key()] = it.value();
    return project;
}

using TimeZoneScope = testing_support::TimeZoneScope;

// The task screens on real "tms_dio" clients pointed at a fake server, a
// signed-in user whose organisation has the task application, English
// texts, and a clock the test sets.
class TasksTest : public ::testing::Test {
protected:
    // Starts by clearing what an earlier test may have left in the global registries, then builds
    // from the bottom up: host, tokens and session, repositories, domain services, and finally the
    // signed-in user.
    void SetUp() override {
        shared::Controllers::reset();
        common::ServiceLocator::instance().reset();
        testing_support::flushEvents();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        // Zero makes animations take no time. The scale is global, so TearDown() sets it back to
        // 1.
        shared::motion::setDurationScale(0);
        common::ApiHosts hosts = common::ApiHosts::defaults();
        // This is where the "/tms" at the start of the path constants comes from. The base address
        // has to end in a slash for the two to join correctly.
        hosts.tms = server.baseUrl() + QStringLiteral("tms/");
        common::ApiUrl::setHosts(hosts);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        // Waits until the tokens are stored, so the first request already finds them.
        testing_support::await(tokens->setTokens("acc-t", "ref-t"));
        // The id "app-tms" is the same one setTaskApplication() gives the application; keep the
        // two equal.
        session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
        const super_data::ClientParts parts{std::make_shared<common::HeadersInterceptor>(),
                                            std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        auto& locator = common::ServiceLocator::instance();
        // Registered under the domain interfaces, as the app's code looks them up. All three
        // clients share the same tokens and session through `parts`.
        locator.registerSingleton<tms_domain::ProjectsRepository>(std::make_shared<tms_data::ProjectsRepositoryImpl>(
            std::make_shared<tms_data::ProjectsApiService>(tms_data::TmsDataModule::getTmsDio(parts))));
        locator.registerSingleton<tms_domain::TasksRepository>(std::make_shared<tms_data::TasksRepositoryImpl>(
            std::make_shared<tms_data::TasksApiService>(tms_data::TmsDataModule::getTmsDio(parts))));
        locator.registerSingleton<tms_domain::UsersRepository>(std::make_shared<tms_data::UsersRepositoryImpl>(
            std::make_shared<tms_data::UsersApiService>(tms_data::TmsDataModule::getTmsDio(parts))));
        tms_domain::configureTmsDomainDependencies(locator);
        // The registry takes ownership and `users` only points into it, so the pointer is good
        // until the controllers are reset. setTaskApplication() uses it and must come after this
        // line.
        users = shared::Controllers::put(std::make_unique<presentation::CurrentUserController>(), {}, true);
        setTaskApplication(true);
        users->currentUser.set(super_domain::CurrentUserEntity{.firstName = QStringLiteral("Ana"),
                                                               .lastName = QStringLiteral("Petrescu")});
        // The summary and the statuses answer empty unless a test says otherwise.
        server.on("GET", kSummary, FakeReply::json(200, Json::object()));
        // A later on() for the same method and path takes the place of this reply, which is how a
        // test brings its own statuses.
        server.on("GET", kStatuses, FakeReply::json(200, pageJson(Json::array(), false)));
        // A Wednesday morning. Expected texts such as "Today" and "Fri 14 Mar" are worked out from
        // this date.
        setNow(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    }
    // The order matters: the router lets go of the navigator before the window that owns it is
    // deleted, and the widgets go before the controllers and services they may still use.
    void TearDown() override {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        shared::AppRouter::setNavigator(nullptr);
        m_window.reset();
        shared::Controllers::reset();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
        // Removes the fixed clock, which would otherwise stay in place after the test.
        presentation::TaskClock::set({});
        shared::motion::setDurationScale(1);
    }

    // The time is captured by value and stands still until the next call, however long the test
    // runs.
    void setNow(QDateTime now) {
        presentation::TaskClock::set([now] { return now; });
    }
    QDate today() const { return presentation::TaskClock::today(); }

    // Replaces the whole list, so false leaves the user with no application at all.
    void setTaskApplication(bool present) {
        QList<super_domain::ApplicationEntity> apps;
        if (present) apps << super_domain::ApplicationEntity{7, "Tasks", "app-tms", common::ApplicationType::tms};
        users->applications.assignAll(apps);
    }

    // Deletes the window of an earlier call together with everything in it. The navigator is a
    // child of the window and must not be deleted by the caller. It gets its size by hand because
    // the window has no layout, so it does not follow a later resize.
    shared::Navigator* openWindow(int width, int height = 820) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, height);
        m_navigator = new shared::Navigator(m_window.get());
        m_navigator->setGeometry(0, 0, width, height);
        m_window->show();
        shared::AppRouter::setNavigator(m_navigator);
        return m_navigator;
    }

    // The requests that reached `path`.
    qsizetype requestsTo(const QString& path) const { return server.requestsTo(path).size(); }

    // Empty while no bar or card is shown, so it can be polled from waitFor() before the message
    // appears.
    static QString snackBarText() {
        auto* bar = shared::TopSnackBar::current();
        return bar && bar->card() ? bar->card()->message() : QString();
    }

    // Google Test creates a new fixture object for each test, so replies and recorded requests
    // start afresh.
    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    presentation::CurrentUserController* users = nullptr;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, and not valid once that is reset.
    shared::Navigator* m_navigator = nullptr;
};

// Runs the event loop until `done` holds (or five seconds pass).
inline bool waitFor(const std::function<bool()>& done) { return testing_support::processEventsUntil(done); }

// `at` is in the widget's own coordinates. A null point means the centre, and as QPoint(0, 0) is
// null too, the top left corner cannot be asked for.
inline void click(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// The first widget of type T shown in any window.
template <class T>
T* shown() {
    // Looks at the descendants of each window, not at the window itself. isVisible() is also true
    // for a widget covered by another one, so a page under a sheet is still found.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    // Tests rely on the null: it shows that a sheet has closed or never opened.
    return nullptr;
}

// Saves a picture of `widget` under $QUORVEL_SCREENSHOTS for a person to look at.
inline void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

// The phone and desktop widths every screen is tried at.
inline constexpr int kPhoneWidth = 420;
// At this width the status sheet opens as a dialog without a drag handle; at the phone width it is
// a bottom sheet that has one.
inline constexpr int kDesktopWidth = 1280;

}  // namespace tasks_test
