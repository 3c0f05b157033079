/*
 * Drives the device manager page and the pairing pop-up as real widgets in a window, over a
 * repository kept in memory. A tap travels from the page through the real use cases to the fake.
 * The change comes back through the session stream once a sync has copied the service's list to
 * the stored one. The fixture fills the service locator before a page is opened, and the tests set
 * the fake's fields to force a failure or a delay. Results arrive through the event loop, so
 * checks follow a wait, and the navigator's depth tells whether a page or pop-up is still open.
 */
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include "account_fixture.h"
#include "presentation/account/app_popup.h"
#include "presentation/account/device_manager_page.h"
#include "presentation/account/device_pair_pop_up_widget.h"
#include "presentation/account/main_app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/message_popup_widget.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "testing/layout_checks.h"

using namespace account_test;
using namespace presentation;
using super_domain::AccountSessionEntity;

namespace {

// The account's sessions kept in memory: the store delivers the list when
// watched and after every change, the service revokes and syncs.
class FakeDeviceManagerRepository : public super_domain::DeviceManagerRepository {
public:
    // The revokes edit this list alone. A watcher sees nothing of it until syncActiveSessions
    // copies it to `stored`.
    QList<AccountSessionEntity> service;  // what a sync brings
    // What the stream delivers. It starts empty because SetUp fills `service` only, so the page
    // has no rows before the first sync.
    QList<AccountSessionEntity> stored;
    QStringList revoked;
    int revokedAll = 0;
    // While set, both revokes answer with it and leave the lists and counters as they are.
    std::optional<common::FailurePtr> revokeFailure;
    // Zero skips the sleep altogether. A positive value keeps revokeAllSessions pending, so a test
    // can look at the page in the meantime.
    std::chrono::milliseconds revokeAllDelay{0};
    QStringList accepted, denied;

    QCoro::Task<common::Result<super_domain::ScanQrAuthResultEntity>> scanQrAuth(QString, QString) override {
        super_domain::ScanQrAuthResultEntity result;
        // The device must exist before the two lines below write through it.
        result.webDevice.emplace();
        result.webDevice->deviceName = QStringLiteral("Chrome on Linux");
        result.webDevice->ipAddress = QStringLiteral("10.1.2.3");
        co_return common::Right<super_domain::ScanQrAuthResultEntity>{result};
    }
    QCoro::Task<common::Result<common::Unit>> acceptQrAuth(std::optional<qint64>, QString sid) override {
        accepted.append(sid);
        co_return common::Right<common::Unit>{{}};
    }
    QCoro::Task<common::Result<common::Unit>> denyQrAuth(QString sid) override {
        denied.append(sid);
        co_return common::Right<common::Unit>{{}};
    }
    // The failure is tested before anything is recorded, so `revoked` holds successful calls only.
    // The row leaves the page after a later sync, not through this call.
    QCoro::Task<common::Result<common::Unit>> revokeSession(QString id) override {
        if (revokeFailure) co_return common::Left<common::FailurePtr>{*revokeFailure};
        revoked.append(id);
        // An id that is not in the list removes nothing but has still been recorded above.
        service.removeIf([&](const AccountSessionEntity& s) { return s.id == id; });
        co_return common::Right<common::Unit>{{}};
    }
    QCoro::Task<common::Result<common::Unit>> revokeAllSessions() override {
        // The wait comes before the failure test, so a failure set during the delay still decides
        // the answer.
        if (revokeAllDelay.count() > 0) co_await QCoro::sleepFor(revokeAllDelay);
        if (revokeFailure) co_return common::Left<common::FailurePtr>{*revokeFailure};
        ++revokedAll;
        // Keeps the sessions marked as current: of the four made in SetUp, only s3 is left.
        service.removeIf([](const AccountSessionEntity& s) { return !s.isCurrent; });
        co_return common::Right<common::Unit>{{}};
    }
    QCoro::Task<common::Result<common::Unit>> syncActiveSessions() override {
        // Copy first, then publish: the other way round, watchers would get the list from before
        // the change.
        stored = service;
        m_changes.add(stored);
        co_return common::Right<common::Unit>{{}};
    }
    common::Stream<QList<AccountSessionEntity>> streamAccountSessions() override {
        // The first list is sent from the event loop, after the caller has received the stream. An
        // add made right here would come before the caller could listen. `stored` is read when the
        // timer fires, so a sync made in between is already included.
        QTimer::singleShot(0, [this] { m_changes.add(stored); });
        return m_changes.stream();
    }

private:
    common::StreamController<QList<AccountSessionEntity>> m_changes;
};

AccountSessionEntity session(const QString& id, const QString& name, std::optional<QString> method,
                             std::optional<QString> created = QStringLiteral("2026-03-04T10:20:00Z"),
                             bool current = false) {
    AccountSessionEntity s;
    s.id = id;
    s.deviceName = name;
    s.ipAddress = QStringLiteral("192.168.1.%1").arg(id.right(1));
    s.createdAt = created;
    s.authMethod = method;
    s.isCurrent = current;
    return s;
}

// Puts real use cases over a single fake, so what one use case changes the others see.
// `m_repository` keeps hold of the fake for the tests to steer and inspect.
class DeviceManagerTest : public AccountTest {
protected:
    void SetUp() override {
        // The base class empties the service locator, so it has to run before the registrations
        // below.
        AccountTest::SetUp();
        m_repository = std::make_shared<FakeDeviceManagerRepository>();
        auto& locator = common::ServiceLocator::instance();
        // The interface is named because the argument alone would register the object under the
        // fake's own class.
        locator.registerSingleton<super_domain::DeviceManagerRepository>(m_repository);
        locator.registerSingleton(std::make_shared<super_domain::StreamAccountSessionUseCase>(m_repository));
        locator.registerSingleton(std::make_shared<super_domain::SyncAccountSessionsUseCase>(m_repository));
        locator.registerSingleton(std::make_shared<super_domain::RevokeSessionUseCase>(m_repository));
        locator.registerSingleton(std::make_shared<super_domain::RevokeAllSessionsUseCase>(m_repository));
        locator.registerSingleton(std::make_shared<super_domain::ScanQrAuthUseCase>(m_repository));
        locator.registerSingleton(std::make_shared<super_domain::AcceptQrAuthUseCase>(m_repository));
        locator.registerSingleton(std::make_shared<super_domain::DenyQrAuthUseCase>(m_repository));
        useOrganizations();
        // Four cases for the list: a known method, an unrecognised method with an empty creation
        // time, the current device, and a session with no method. The page shows s1 and s2 as rows
        // and s3 in a place of its own. It leaves s4 out, which is why openPage waits for two rows
        // and not three.
        m_repository->service = {session("s1", "Unknown Browser on Android", "passkey"),
                                 session("s2", "Chrome on Windows", "magic", QString()),
                                 session("s3", "This laptop", "password", std::nullopt, true),
                                 session("s4", "No method", std::nullopt)};
    }

    // Opens the page by the app's own route and waits for its list. The result may be null, and
    // the page is returned even when the rows never came, so callers check both.
    DeviceManagerPage* openPage(int width) {
        openWindow(width);
        MainAppRouter::openDeviceManagerPage();
        settle();
        auto* page = m_window->findChild<DeviceManagerPage*>();
        // The list comes through a sync and the stream, which the end of the route animation does
        // not guarantee.
        if (page) testing_support::processEventsUntil([page] { return page->rows().size() == 2; });
        return page;
    }

    std::shared_ptr<FakeDeviceManagerRepository> m_repository;
};

TEST_F(DeviceManagerTest, ListsOtherSessionsInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        auto* page = openPage(width);
        ASSERT_NE(page, nullptr);
        // The layouts part at 900: the phone width of 420 gives a page with the add-device
        // section, the desktop width of 1200 a dialog with a close button.
        EXPECT_EQ(page->isDialog(), width >= 900);
        EXPECT_EQ(page->closeButton() != nullptr, width >= 900);
        EXPECT_EQ(page->addDeviceSection() != nullptr, width < 900);
        const auto rows = page->rows();
        ASSERT_EQ(rows.size(), 2);
        // "passkey" is a known method and gets its own label, while "magic" is not and falls back
        // to "Unknown".
        EXPECT_EQ(rows[0]->chipText(), "Passkey");
        EXPECT_EQ(rows[1]->chipText(), "Unknown");
        // s1 has a creation time, so more text follows the address, of which just the separator is
        // checked. The time of s2 is an empty string, and its line must end at the address with no
        // separator left over.
        EXPECT_TRUE(rows[0]->secondLine().startsWith("192.168.1.1 / "));
        EXPECT_EQ(rows[1]->secondLine(), "192.168.1.2");
        EXPECT_FALSE(page->emptyView()->isVisible());
        // This device stands above the others, tagged and without a revoke action.
        ASSERT_NE(page->thisDeviceRow(), nullptr);
        EXPECT_TRUE(page->thisDeviceRow()->isVisibleTo(page));
        EXPECT_EQ(page->thisDeviceRow()->tapTarget(), nullptr);
        EXPECT_EQ(page->thisDeviceRow()->findChild<QLabel*>("sessionName")->text(), "This laptop");
        EXPECT_EQ(page->thisDeviceRow()->findChild<QLabel*>("thisDeviceTag")->text(), shared::tr("this_device"));
        EXPECT_TRUE(page->revokeAll()->isEnabled());
        settle();
        saveScreenshot(m_window.get(), width < 900 ? "account_device_manager_phone" : "account_device_manager_desktop");
        // The phone layout has no close button, so there the route is popped directly.
        if (width >= 900) {
            click(page->closeButton());
        } else {
            m_navigator->pop();
        }
        EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    }
}

// The devices sheet in Romanian, in both layouts, and the confirmation of a
// revoke: nothing cut off or overlapping, every text a word of the language.
TEST_F(DeviceManagerTest, TheDevicesInRomanianAreTidyInBothLayouts) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // Translations are shared by the whole process. The guard restores English even when an ASSERT
    // leaves the test early.
    const auto english =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        SCOPED_TRACE(width);
        auto* page = openPage(width);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->rows().size(), 2);
        settle();
        layout_checks::expectTidy(page);
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_device_manager_ro_phone" : "account_device_manager_ro_desktop");
        click(page->rows()[1]->tapTarget());
        settle();
        auto* popup = m_window->findChild<shared::MessagePopupWidget*>();
        ASSERT_NE(popup, nullptr);
        layout_checks::expectTidy(popup);
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_revoke_session_ro_phone" : "account_revoke_session_ro_desktop");
        QTest::keyClick(popup, Qt::Key_Escape);
        settle();
        // Pops whatever Escape has left open, so the next width starts from an empty navigator.
        while (m_navigator->depth() > 0) {
            m_navigator->pop();
            settle();
        }
    }
}

TEST_F(DeviceManagerTest, RevokeOneAfterConfirmation) {
    auto* page = openPage(kPhoneWidth);
    ASSERT_NE(page, nullptr);
    // The second row is s2, the id expected in `revoked` below.
    click(page->rows()[1]->tapTarget());
    settle();
    auto* popup = m_window->findChild<shared::MessagePopupWidget*>();
    ASSERT_NE(popup, nullptr);
    saveScreenshot(m_window.get(), "account_revoke_session_phone");

    // A failure keeps the confirmation open.
    m_repository->revokeFailure = failure("Session busy");
    press(popup->button());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return snackBarText() == "Session busy"; }));
    // Two routes: the devices page and the confirmation above it.
    EXPECT_EQ(m_navigator->depth(), 2);

    m_repository->revokeFailure.reset();
    // The same button again, which works because press() first waits for the burst of the failed
    // press to end.
    press(popup->button());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->rows().size() == 1; }));
    // One entry for two presses, since the failed call recorded nothing.
    EXPECT_EQ(m_repository->revoked, QStringList{"s2"});
    EXPECT_EQ(m_navigator->depth(), 1);
    EXPECT_EQ(snackBarText(), "The device was signed out");
}

TEST_F(DeviceManagerTest, RevokeAllShowsProgressThenTheEmptyList) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        // Each width needs a new fake with its sessions back, because the first round revokes
        // them. The TearDown at the end of the round has also emptied the locator.
        SetUp();
        auto* page = openPage(width);
        ASSERT_NE(page, nullptr);
        // Holds the call open long enough to see the busy state and to click a second time while
        // it runs.
        m_repository->revokeAllDelay = std::chrono::milliseconds(400);
        click(page->revokeAll());
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->revokeAll()->property("busy").toBool(); }));
        click(page->revokeAll());  // the progress circle does not react
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->rows().isEmpty(); }));
        // Still one call, so the click made while busy started nothing.
        EXPECT_EQ(m_repository->revokedAll, 1);
        // This device is still signed in: it stays listed, and there is nothing left to revoke.
        EXPECT_FALSE(page->emptyView()->isVisible());
        ASSERT_NE(page->thisDeviceRow(), nullptr);
        EXPECT_TRUE(page->thisDeviceRow()->isVisibleTo(page));
        EXPECT_FALSE(page->revokeAll()->property("busy").toBool());
        EXPECT_FALSE(page->revokeAll()->isEnabled());
        EXPECT_EQ(snackBarText(), "All other devices were signed out");
        // The button is disabled now, and the counter must stay at one.
        click(page->revokeAll());
        settle();
        EXPECT_EQ(m_repository->revokedAll, 1);
        settle();
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_device_manager_empty_phone" : "account_device_manager_empty_desktop");
        TearDown();
    }
}

TEST_F(DeviceManagerTest, PairingPopUpAnswers) {
    struct Case {
        const char* name;
        std::function<void(DevicePairPopUpWidget*)> act;
        QStringList allowed, denied;
    };
    openWindow(kPhoneWidth);
    for (const bool sameSubnet : {true, false}) {
        // The callbacks capture these by reference, so the pop-up has to be gone before the round
        // ends.
        QStringList allowed, denied;
        SessionDeviceViewItem item{"sid-1", QStringLiteral("Chrome on Linux"), QStringLiteral("10.1.2.3"), sameSubnet};
        AppPopup::openDeviceParingPopupWidget(
            shared::AppIcons::pairDevicesIcon(), [&] { allowed << "allow"; }, [&] { denied << "deny"; },
            {.item = item});
        settle();
        auto* popup = m_window->findChild<DevicePairPopUpWidget*>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->description()->text().contains("Chrome on Linux"));
        ASSERT_NE(popup->deviceRow(), nullptr);
        EXPECT_EQ(popup->nearbyBadge() != nullptr, sameSubnet);
        if (sameSubnet) saveScreenshot(m_window.get(), "account_device_pair_phone");
        click(popup->closeButton());
        ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
        // The next round looks the pop-up up again: this one must be gone.
        ASSERT_TRUE(waitFor([&] {
            // Deferred deletions can stay queued while a test pumps events by hand, so they are
            // sent explicitly. The null receiver means those of all objects.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return m_window->findChild<DevicePairPopUpWidget*>() == nullptr;
        }));
        EXPECT_EQ(denied, QStringList{"deny"}) << "closing by the icon refuses";
        EXPECT_TRUE(allowed.isEmpty());
        EXPECT_EQ(m_navigator->depth(), 0);
    }

    // By name only, then dismissed by a tap outside: nothing is answered.
    openWindow(kDesktopWidth);
    // Both callbacks raise this one counter, so zero shows that neither has run.
    int answers = 0;
    AppPopup::openDeviceParingPopupWidget(
        shared::AppIcons::pairDevicesIcon(), [&] { ++answers; }, [&] { ++answers; },
        {.deviceName = QStringLiteral("Pellomar")});
    settle();
    auto* popup = m_window->findChild<DevicePairPopUpWidget*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->description()->text().contains("Pellomar"));
    EXPECT_EQ(popup->deviceRow(), nullptr);
    saveScreenshot(m_window.get(), "account_device_pair_desktop");
    // A point near the top left corner of the route, away from the pop-up's card.
    QTest::mouseClick(m_navigator->topRoute()->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    settle();
    EXPECT_EQ(answers, 0);

    // "allow" reports and closes.
    AppPopup::openDeviceParingPopupWidget(
        shared::AppIcons::pairDevicesIcon(), [&] { answers += 10; }, [&] { ++answers; });
    settle();
    popup = m_window->findChild<DevicePairPopUpWidget*>();
    // With neither an item nor a name the sentence is still complete enough to hold its verb.
    EXPECT_TRUE(popup->description()->text().contains(" wants"));
    click(popup->buttons()->confirmButton()->bouncing());
    ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    settle();
    // "allow" adds 10 and "deny" adds 1, so 10 means one "allow" and no "deny". Both together
    // would give 11, and a doubled "allow" 20.
    EXPECT_EQ(answers, 10);
}

TEST(SessionAuthMethodTypeTest, WireTextsAndLabels) {
    EXPECT_EQ(SessionAuthMethodTypes::fromString("qr_login"), SessionAuthMethodType::qrLogin);
    EXPECT_EQ(SessionAuthMethodTypes::fromString("passkey"), SessionAuthMethodType::passkey);
    // Matching is case-sensitive: a capital letter is enough to make the method unknown.
    EXPECT_EQ(SessionAuthMethodTypes::fromString("Passkey"), SessionAuthMethodType::unknown);
    EXPECT_EQ(SessionAuthMethodTypes::fromString("unknown"), SessionAuthMethodType::unknown);
    // toString gives the qualified enum name and not the wire text, so its result is not the
    // "qr_login" that fromString reads above.
    EXPECT_EQ(SessionAuthMethodTypes::toString(SessionAuthMethodType::qrLogin), "SessionAuthMethodType.qrLogin");
}

}  // namespace
