#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QDir>
#include <QTest>
#include <QWidget>

#include "common/failure.h"
#include "common/service_locator.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "super_domain/repositories/organizations_repository.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/animations.h"
#include "testing/await.h"

namespace account_test {

// A failure whose message the error snack bar shows.
inline common::FailurePtr failure(const QString& message = QStringLiteral("Service unavailable")) {
    return common::makeFailure<common::OtherFailure>(message);
}

// The organisations service kept in memory.
class FakeOrganizationsRepository : public super_domain::OrganizationsRepository {
public:
    QList<super_domain::OrganizationEntity> organizations;
    super_domain::CurrentOrganization current;
    bool failList = false;
    QList<QString> askedEmails;

    QCoro::Task<common::Result<QList<super_domain::OrganizationEntity>>> getAllOrganizations(QString email) override {
        askedEmails.append(email);
        if (failList) co_return common::Left<common::FailurePtr>{failure()};
        co_return organizations;
    }
    QCoro::Task<common::Result<QList<super_domain::AuthMethodEntity>>> getAuthMethods(QString) override {
        co_return QList<super_domain::AuthMethodEntity>{};
    }
    QCoro::Task<common::Result<super_domain::CrmIntegrationEntity>> validateCrmIntegration(
        std::optional<QString>) override {
        co_return super_domain::CrmIntegrationEntity{};
    }
    QCoro::Task<super_domain::CurrentOrganization> getCurrentOrganization() override {
        co_return super_domain::CurrentOrganization(current);
    }
    QCoro::Task<> setCurrentOrganization(QString domainName, std::optional<qint64> organizationId) override {
        current = {domainName, organizationId};
        co_return;
    }
};

// A use case of the locator answered by the test: it records each call's
// parameters and gives `answer` (a success until set otherwise).
template <class Base, class T, class P>
class ScriptedUseCase : public Base {
public:
    ScriptedUseCase() : Base(nullptr) {}
    QList<P> calls;
    std::optional<common::FailurePtr> failWith;
    T value{};

    QCoro::Task<common::Result<T>> call(P params) override {
        calls.append(params);
        if (failWith) co_return common::Left<common::FailurePtr>{*failWith};
        co_return common::Right<T>{value};
    }
};

template <class Base, class T, class P>
std::shared_ptr<ScriptedUseCase<Base, T, P>> scripted() {
    auto useCase = std::make_shared<ScriptedUseCase<Base, T, P>>();
    common::ServiceLocator::instance().registerSingleton<Base>(useCase);
    return useCase;
}

// A clean registry and locator, English texts, and a shown window of the
// asked size whose navigator is the app-wide one.
class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Controllers::reset();
        common::ServiceLocator::instance().reset();
        testing_support::flushEvents();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    }
    void TearDown() override {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        shared::AppRouter::setNavigator(nullptr);
        m_window.reset();
        shared::Controllers::reset();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    shared::Navigator* openWindow(int width, int height = 800) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, height);
        m_navigator = new shared::Navigator(m_window.get());
        m_navigator->setGeometry(0, 0, width, height);
        m_window->show();
        shared::AppRouter::setNavigator(m_navigator);
        return m_navigator;
    }

    std::shared_ptr<FakeOrganizationsRepository> useOrganizations() {
        auto repository = std::make_shared<FakeOrganizationsRepository>();
        auto& locator = common::ServiceLocator::instance();
        locator.registerSingleton<super_domain::OrganizationsRepository>(repository);
        locator.registerSingleton(std::make_shared<super_domain::GetOrganizationsUseCase>(repository));
        locator.registerSingleton(std::make_shared<super_domain::GetCurrentOrganizationUseCase>(repository));
        locator.registerSingleton(std::make_shared<super_domain::SetOrganizationUseCase>(repository));
        return repository;
    }

    // The text of the snack bar shown now, or empty.
    static QString snackBarText() {
        auto* bar = shared::TopSnackBar::current();
        return bar && bar->card() ? bar->card()->message() : QString();
    }

    std::unique_ptr<QWidget> m_window;
    shared::Navigator* m_navigator = nullptr;
};

// Saves a picture of `widget` under $QUORVEL_SCREENSHOTS for a person to look at.
inline void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

inline void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Runs the event loop until `done` holds (or five seconds pass); gives `done()`.
inline bool waitFor(const std::function<bool()>& done) { return testing_support::processEventsUntil(done); }

// Runs the event loop until the route and widget animations are over.
inline void settle() { EXPECT_TRUE(testing_support::settleAnimations()) << "an animation still runs"; }

// Waits until a press of `target` (a press wrapper, or a widget holding one)
// calls again: its previous burst is over.
inline void waitForBurstEnd(const QWidget* target) {
    const auto* tap = qobject_cast<const shared::BouncingWidget*>(target);
    if (!tap) tap = target->findChild<shared::BouncingWidget*>();
    ASSERT_NE(tap, nullptr) << "no press wrapper";
    EXPECT_TRUE(waitFor([tap] { return !tap->inBurst(); })) << "the press burst did not end";
}

// Presses a design-system button as a person would, once the previous
// press's burst is over.
inline void press(shared::ButtonWidget* button) {
    waitForBurstEnd(button->bouncing());
    click(button->bouncing());
    testing_support::flushEvents();
}

// The phone and desktop widths every screen is tried at.
inline constexpr int kPhoneWidth = 420;
inline constexpr int kDesktopWidth = 1200;

}  // namespace account_test
