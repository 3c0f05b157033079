/*
 * Checks the plain value types, enum mappings and page loader of the shared framework, and then
 * how the application-wide getters find their controllers. The first group needs no set-up of its
 * own. The getters depend on two pieces of process-wide state, the registered controllers and the
 * bindings held by the service locator, so their tests start from a reset locator and register
 * controllers before asking for them. The language test follows a change from the main controller
 * through to the translated texts.
 */
#include <gtest/gtest.h>
#include <QSet>

#include "common/service_locator.h"
#include "framework_fixture.h"
#include "shared/framework/app_module.h"
#include "shared/framework/infinite_page_loader.h"
#include "shared/framework/setting_type_icons.h"
#include "shared/framework/view_models.h"
#include "testing/log_capture.h"

using namespace shared;

TEST(ViewModels, EqualityHashAndTextForm) {
    CurrentUserModel a{1, "sso", "Ana", "", "a@x.ro", "07", AttachmentModel{5, "f", "u", "n"}, "logo", "CTO"};
    CurrentUserModel b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Changes only a field of the nested photo, so the comparison has to reach into it.
    b.photo.photoId = 6;
    EXPECT_NE(a, b);
    // The second a collapses into the first, which needs hash and equality to agree; b stays
    // separate, giving 2.
    EXPECT_EQ(QSet<CurrentUserModel>({a, b, a}).size(), 2);
    // First and last name are joined with a space that stays even when the last name is empty.
    EXPECT_EQ(a.fullName(), "Ana ");
    EXPECT_EQ(a.toString(),
              "CurrentUserModel(userId: 1, ssoId: sso, firstName: Ana, lastName: , email: a@x.ro, phone: 07, "
              "photo: AttachmentModel(photoId: 5, file: f, uploadUrl: u, fileName: n), logoUrl: logo, jobTitle: CTO)");
    UpdateProfileModel update;
    update.userId = 3;
    // An unset number prints as null, while an empty text prints as nothing after its colon, so
    // the two can be told apart.
    EXPECT_TRUE(update.toString().contains("photoId: null"));
    EXPECT_TRUE(update.toString().endsWith(
        "address: AddressViewModel(id: null, street: , city: , state: , postalCode: , country: ))"));
}

TEST(SharedEnums, WireTextsPositionsAndTextForms) {
    EXPECT_EQ(wireText(NotificationType::remindContact), "upcoming_reminder");
    EXPECT_EQ(static_cast<int>(NotificationType::remindContact), 4);
    EXPECT_EQ(notificationTypeFromWire("qr-login"), NotificationType::qrLogin);
    // An unknown notification text gives no value, whereas an unknown template text, further down,
    // falls back to the custom type.
    EXPECT_EQ(notificationTypeFromWire("nope"), std::nullopt);
    EXPECT_EQ(toString(NotificationType::meetingLink), "NotificationType.meetingLink");
    EXPECT_EQ(toString(SettingType::changeLanguage), "SettingType.changeLanguage");
    // The position is part of the contract: the icon table is looked up by number and its test
    // runs up to 22.
    EXPECT_EQ(static_cast<int>(SettingType::custom), 22);
    EXPECT_EQ(toString(SectionFilterType::jwtLogin), "SectionFilterType.jwtLogin");
    EXPECT_EQ(templateTypeFromWire("gratitude"), TemplateType::grateful);
    EXPECT_EQ(TemplateViewItem::fromTemplate(1, "t", "s", "b", "weekly_digest").type, TemplateType::custom);
    EXPECT_EQ(toString(TemplateType::catchUp), "TemplateType.catchUp");
}

class FilterTitles : public FrameworkTest {};

TEST_F(FilterTitles, ByPositionWithLaterPositionsStandard) {
    EXPECT_EQ(MapFilterType::title(SectionFilterType::contacts), "Contacts");
    EXPECT_EQ(MapFilterType::title(SectionFilterType::biometricLogin), "Biometric sign-in");
    // Positions without a title of their own share the standard one, and a number past the named
    // filters gives it too instead of failing.
    EXPECT_EQ(MapFilterType::titleAt(9), "Standard sign-in");
    EXPECT_EQ(MapFilterType::titleAt(14), "Standard sign-in");
}

TEST(InfinitePageLoaderTest, PagesAdvanceOnlyOnSuccess) {
    using R = RefreshController;
    InfinitePageLoader loader;
    // The first flag says whether more pages follow, the second whether the load failed. Success
    // with more to come moves page from 1 to 2; a failure leaves it at 2.
    loader.onLoadComplete(true, false);
    EXPECT_EQ(loader.page, 2);
    EXPECT_EQ(loader.refreshController.loadState(), R::LoadState::completed);
    loader.onLoadComplete(true, true);
    EXPECT_EQ(loader.page, 2);  // the next load asks for the same page
    EXPECT_EQ(loader.refreshController.loadState(), R::LoadState::failed);
    // A failure marks both directions, so a pull to refresh and a load at the end of the list each
    // show it.
    EXPECT_EQ(loader.refreshController.refreshState(), R::RefreshState::failed);
    loader.onLoadComplete(false, false);
    EXPECT_EQ(loader.refreshController.loadState(), R::LoadState::noMore);
    loader.reset();
    EXPECT_EQ(loader.page, 1);
    EXPECT_EQ(loader.refreshController.loadState(), R::LoadState::idle);
    EXPECT_EQ(DateFormatUtils::formatReminderDateTime(QDate(2026, 3, 7)), "2026-03-07");
    EXPECT_EQ(DateFormatUtils::formatReminderDateTime(std::nullopt), "");
}

namespace {
// Being a Controller lets it be registered, and the interface is the type under which it is looked
// up. The user starts out empty, which stands for nobody signed in.
class SignedInUser : public Controller, public ICurrentUserProvider {
public:
    const Rx<std::optional<CurrentUserModel>>& coreUserModel() const override { return m_user; }
    Rx<std::optional<CurrentUserModel>> m_user;
};
}  // namespace

// Each test binds the getters in a wiring of its own.
class AppWide : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Bindings left by an earlier test would still lead to that test's controllers, so they
        // are dropped before any getter is used.
        common::ServiceLocator::instance().reset();
    }
};

TEST_F(AppWide, GettersBindToTheRegisteredControllers) {
    // The failed lookup must not be remembered: the same getter has to work as soon as a provider
    // is registered.
    EXPECT_THROW(currentUserProvider(), ControllerNotFound);
    auto* user = Controllers::putAs<ICurrentUserProvider>(std::make_unique<SignedInUser>());
    EXPECT_EQ(&currentUserProvider(), user);
    EXPECT_FALSE(currentUserProvider().coreUserModel()().has_value());

    initShared(QString("ro"));
    MainSuperAppController& main = mainSuperAppController();
    // The code given at start-up sets the controller's language and also loads the table behind
    // tr.
    EXPECT_EQ(main.currentLanguage, "ro");
    EXPECT_EQ(tr("save"), "Salvează");
    EXPECT_FALSE(main.isDarkMode());
}

// The getters' bindings belong to the service locator's wiring: a fresh
// locator binds to the controllers registered then, even while the ones
// bound before still live.
TEST_F(AppWide, AFreshWiringBindsTheGettersToTheControllersThenRegistered) {
    auto* first = Controllers::putAs<ICurrentUserProvider>(std::make_unique<SignedInUser>());
    RootBinding::dependencies();
    // A QPointer turns null when its object is deleted, so the later check proves that the old
    // controller is still alive when the getters bind again.
    QPointer<MainSuperAppController> firstMain = &mainSuperAppController();
    ASSERT_EQ(&currentUserProvider(), first);

    Controllers::reset();  // the closed ones are deleted on the next turn of the loop
    auto* second = Controllers::putAs<ICurrentUserProvider>(std::make_unique<SignedInUser>());
    RootBinding::dependencies();
    // Comes after the new controllers are registered. Until this reset the locator may still hold
    // the first bindings, and the getters bind anew on their next use.
    common::ServiceLocator::instance().reset();
    ASSERT_TRUE(firstMain);
    EXPECT_EQ(&currentUserProvider(), second);
    EXPECT_EQ(&mainSuperAppController(), &Controllers::find<MainSuperAppController>());
    // Both objects live at this moment and so cannot share an address, which makes the comparison
    // reliable.
    EXPECT_NE(&mainSuperAppController(), firstMain.data());
}

TEST_F(AppWide, ChangingTheLanguageReloadsTheTexts) {
    initShared();
    auto& main = mainSuperAppController();
    EXPECT_EQ(tr("save"), "Save");
    int rebuilds = 0;
    auto sub = Translations::instance().locale().listen([&](const QString&) { ++rebuilds; });
    QString stored;
    testing_support::LogCapture log;
    // The code arrives in capitals: the callback runs as part of the change, while the controller
    // keeps the language in lower case.
    testing_support::await(main.changeLanguageApp("RU", [&] { stored = "RU"; }));
    EXPECT_EQ(stored, "RU");
    EXPECT_EQ(main.currentLanguage, "ru");
    EXPECT_EQ(tr("save"), "Сохранить");
    EXPECT_TRUE(log.contains("initCountries from shared"));
    EXPECT_TRUE(main.countries.isEmpty());
    // The same language again still reloads (through the detour).
    const int before = rebuilds;
    testing_support::await(main.changeLanguageApp("ru", {}));
    // Two announcements, one for the detour and one for the return to "ru". Without the detour the
    // locale value would not change and nothing bound to it would be rebuilt.
    EXPECT_EQ(rebuilds, before + 2);
    EXPECT_EQ(Translations::instance().locale()(), "ru");
}

TEST(SettingTypeIcons, ByPositionWithTintsAndSizes) {
    const auto lock = MapSettingTypeIconExtension::icon(SettingType::security);
    ASSERT_TRUE(lock.has_value());
    EXPECT_TRUE(lock->relativePath().contains("lock"));
    EXPECT_EQ(lock->color(), QColor::fromRgba(0xFF99A5B3));
    EXPECT_FALSE(MapSettingTypeIconExtension::icon(SettingType::none).has_value());
    // Some positions have no icon at all, so callers must be ready for an empty result.
    EXPECT_FALSE(MapSettingTypeIconExtension::iconAt(13).has_value());
    // A position past the end of the enum takes the icon of the custom type.
    const auto custom = MapSettingTypeIconExtension::iconAt(40);
    ASSERT_TRUE(custom.has_value());
    EXPECT_EQ(custom->relativePath(), MapSettingTypeIconExtension::icon(SettingType::custom)->relativePath());
    // Runs from the first position up to custom at 22. Positions without an icon are allowed, but
    // one that is given must be valid.
    for (int position = 0; position <= 22; ++position) {
        const auto icon = MapSettingTypeIconExtension::iconAt(position);
        if (icon) EXPECT_TRUE(icon->isValid()) << position;
    }
}
