/*
 * Checks how the module registry turns an event tag into one initialisation and any number of
 * opens, first with fakes and then with the program's modules. The fakes write into one shared
 * journal, whose entries show what ran, how often and in what order. The page tests put an
 * app-wide navigator with a home page in place before they dispatch, then run events until its
 * depth shows the page. Where initialisations of a real module are counted, a subclass adds to a
 * counter and passes the call on, inside a registry built for that test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app_shell/module_registry.h"
#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "crm/pages/crm_main_page.h"
#include "eleven_agent/pages/eleven_agent_page.h"
#include "fake_module.h"
#include "hrm/pages/hrm_main_page.h"
#include "hrm/routing/hrm_app_router.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/networking_module.h"
#include "networking/pages/main/main_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "super_data/data_module.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using app_shell::ModuleRegistry;
using testing_support::await;

namespace {

// The journal must stay the first member: members are initialised in declaration order, and chat
// and hrm copy its pointer as they are made. Below them, it would be read before it exists.
struct Registry {
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::shared_ptr<FakeModule> chat = std::make_shared<FakeModule>(QStringLiteral("openConversations"), journal);
    std::shared_ptr<FakeModule> hrm = std::make_shared<FakeModule>(QStringLiteral("openHrm"), journal);
    // The fakes never read the locator; the registry's calls need one to pass on.
    common::ServiceLocator locator;

    // The registry receives pointers to these same modules, so a delay or failure set on chat or
    // hrm takes effect when the registry initialises them.
    ModuleRegistry make() { return ModuleRegistry({chat, hrm}); }
};

TEST(ModuleRegistry, InitialisesOnceOnFirstRequestAndOpensOnEveryDispatch) {
    Registry r;
    // The wait suspends init between its two entries, so "ready openConversations" standing before
    // "init openHrm" shows that ensureInit is awaited to its end.
    r.chat->initDelayMs = 20;
    ModuleRegistry registry = r.make();
    EXPECT_TRUE(r.journal->isEmpty()) << "nothing starts before it is asked for";

    // Start-up prepares the chat module; a later event waits for the same initialisation.
    await(registry.ensureInit(QStringLiteral("openConversations"), r.locator));
    await(registry.ensureInit(QStringLiteral("openConversations"), r.locator));
    // Nothing prepared this module, so the first dispatch gives init, ready and open, and the
    // second adds only open.
    await(registry.dispatch(QStringLiteral("openHrm"), r.locator));
    await(registry.dispatch(QStringLiteral("openHrm"), r.locator));

    // There is no "open openConversations" here: ensureInit prepares a module without opening it.
    EXPECT_EQ(*r.journal, QStringList({"init openConversations", "ready openConversations", "init openHrm",
                                       "ready openHrm", "open openHrm", "open openHrm"}));
}

TEST(ModuleRegistry, OverlappingRequestsShareOneInitialisationAndOpenInArrivalOrder) {
    Registry r;
    // The delay keeps init unfinished while the other requests arrive. At 0 the fake would run to
    // its end without suspending, and nothing would overlap.
    r.hrm->initDelayMs = 30;
    ModuleRegistry registry = r.make();

    // The tasks are stored instead of awaited one by one, because the first await would run the
    // event loop and let init finish before the others are made.
    auto first = registry.dispatch(QStringLiteral("openHrm"), r.locator);
    auto second = registry.dispatch(QStringLiteral("openHrm"), r.locator);
    auto waiting = registry.ensureInit(QStringLiteral("openHrm"), r.locator);
    await(std::move(first));
    await(std::move(second));
    await(std::move(waiting));

    EXPECT_EQ(*r.journal, QStringList({"init openHrm", "ready openHrm", "open openHrm", "open openHrm"}));
}

TEST(ModuleRegistry, FailedInitialisationIsKeptAndTheModuleNeverOpens) {
    Registry r;
    // Without a delay the fake throws straight after its init entry, so "ready openHrm" is never
    // written.
    r.hrm->failInit = true;
    ModuleRegistry registry = r.make();

    EXPECT_THROW(await(registry.dispatch(QStringLiteral("openHrm"), r.locator)), std::runtime_error);
    // The failure reaches later callers too, through ensureInit as well as dispatch, though init
    // itself does not run again.
    EXPECT_THROW(await(registry.ensureInit(QStringLiteral("openHrm"), r.locator)), std::runtime_error);
    EXPECT_THROW(await(registry.dispatch(QStringLiteral("openHrm"), r.locator)), std::runtime_error);

    EXPECT_EQ(*r.journal, QStringList({"init openHrm"})) << "not retried, never opened";
    // Other modules are not affected.
    await(registry.dispatch(QStringLiteral("openConversations"), r.locator));
    EXPECT_TRUE(r.journal->contains("open openConversations"));
}

TEST(ModuleRegistry, UnknownTagsAreIgnored) {
    Registry r;
    ModuleRegistry registry = r.make();

    EXPECT_TRUE(registry.handles(QStringLiteral("openHrm")));
    EXPECT_FALSE(registry.handles(QStringLiteral("openCalendar")));
    // Both calls must end normally for a tag that no module has; an exception would come out of
    // await and fail the test.
    await(registry.dispatch(QStringLiteral("openCalendar"), r.locator));
    await(registry.ensureInit(QStringLiteral("openCalendar"), r.locator));
    EXPECT_TRUE(r.journal->isEmpty());
}

TEST(ModuleRegistry, ALaterModuleWithTheSameTagReplacesTheEarlierOne) {
    Registry r;
    // The earlier module is made to fail so that the choice shows: if it still held the tag,
    // dispatch would throw.
    auto failingFirst = std::make_shared<FakeModule>(QStringLiteral("openMail"), r.journal);
    failingFirst->failInit = true;
    auto working = std::make_shared<FakeModule>(QStringLiteral("openMail"), r.journal);
    ModuleRegistry registry({failingFirst, working});

    EXPECT_NO_THROW(await(registry.dispatch(QStringLiteral("openMail"), r.locator)));
    // The single init entry also shows that the replaced module was never started, since it would
    // have journalled "init openMail" before throwing.
    EXPECT_EQ(*r.journal, QStringList({"init openMail", "ready openMail", "open openMail"}));
}

// The program's navigator, shown with its home page, as the app-wide one
// for as long as it lives.
struct ProgramNavigator {
    ProgramNavigator() {
        navigator.resize(420, 780);
        navigator.show();
        shared::AppRouter::setNavigator(&navigator);
        // The home page counts as depth 1, so the tests expect 2 after one opened page and 3 after
        // two.
        navigator.push(shared::AppRouter::pageRoute(new QLabel(QStringLiteral("home")), {QStringLiteral("/"), {}}));
    }
    // The order matters: the opened pages go, their animations end, and the app-wide pointer is
    // cleared while the navigator member still exists. A pointer left set would dangle once the
    // members are destroyed.
    ~ProgramNavigator() {
        while (navigator.depth() > 1) navigator.pop();
        testing_support::settleAnimations();
        shared::AppRouter::setNavigator(nullptr);
    }
    shared::Navigator navigator;
    common::ServiceLocator locator;
};

// The program's own registry: "openElevenAgent" opens the outside voice
// agent's page on the program's navigator.
TEST(ModuleRegistry, TheProgramOpensTheVoiceAgentPage) {
    ProgramNavigator program;
    shared::Navigator& navigator = program.navigator;
    common::ServiceLocator& locator = program.locator;

    // Dispatch ignores unknown tags, so without this stop a missing module would show up only as a
    // page that never comes.
    ASSERT_TRUE(app_shell::moduleRegistry().handles(QStringLiteral("openElevenAgent")));
    await(app_shell::moduleRegistry().dispatch(QStringLiteral("openElevenAgent"), locator));
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 2; }));
    ASSERT_NE(navigator.topRoute(), nullptr);
    EXPECT_EQ(navigator.topRoute()->settings().name, QStringLiteral("ElevenAgentPage"));
    // The route name is only text; the cast checks the widget itself and gives null for another
    // type.
    EXPECT_NE(qobject_cast<eleven_agent::ElevenAgentPage*>(navigator.topRoute()->widget()), nullptr);

    // A second event opens it again, without a second initialisation.
    await(app_shell::moduleRegistry().dispatch(QStringLiteral("openElevenAgent"), locator));
    // Home and two agent pages make 3: an open page is not reused.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 3; }));
}

// The HR module, counting its initialisations.
struct CountedHrmModule : hrm::HrmAppModule {
    int inits = 0;
    QCoro::Task<> init(common::ServiceLocator& locator) override {
        // Counted before the base call is awaited, so an initialisation that fails or is still
        // waiting counts as well.
        ++inits;
        co_await HrmAppModule::init(locator);
    }
};

// "openHrm" opens the HR main page on the program's navigator, once per
// event, after one initialisation; its back action returns.
TEST(ModuleRegistry, TheProgramOpensTheHrMainPage) {
    ProgramNavigator program;
    shared::Navigator& navigator = program.navigator;
    common::ServiceLocator& locator = program.locator;

    ASSERT_TRUE(app_shell::moduleRegistry().handles(QStringLiteral("openHrm")));
    // The count needs a module the test can reach, so a separate registry holds it; the program's
    // registry is only asked whether it knows the tag.
    auto counted = std::make_shared<CountedHrmModule>();
    ModuleRegistry registry({counted});
    await(registry.dispatch(QStringLiteral("openHrm"), locator));
    await(registry.dispatch(QStringLiteral("openHrm"), locator));
    EXPECT_EQ(counted->inits, 1);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 3; }));
    EXPECT_EQ(navigator.routeNames(), (QStringList{"/", "HrmMainPage", "HrmMainPage"}));
    EXPECT_NE(qobject_cast<hrm::HrmMainPage*>(navigator.topRoute()->widget()), nullptr);
    testing_support::settleAnimations();
    auto* back = navigator.topRoute()->widget()->findChild<shared::AppNavBarBackButton*>();
    ASSERT_NE(back, nullptr);
    // The mouse event goes to the button's focus proxy, not to the button widget itself.
    QTest::mouseClick(back->focusProxy(), Qt::LeftButton);
    // Back removes one page, from 3 to 2, and leaves the first HR page on top.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 2; }));
}

// The launcher's CRM card posts "openCrm": the program's registry takes it
// and opens the CRM main page, with its close button, on the navigator.
TEST(ModuleRegistry, TheProgramOpensTheCrmMainPage) {
    ProgramNavigator program;
    shared::Navigator& navigator = program.navigator;
    ASSERT_TRUE(app_shell::moduleRegistry().handles(QStringLiteral("openCrm")));
    await(app_shell::moduleRegistry().dispatch(QStringLiteral("openCrm"), program.locator));
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 2; }));
    EXPECT_EQ(navigator.routeNames(), (QStringList{"/", "CrmMainPage"}));
    auto* page = qobject_cast<crm::CrmMainPage*>(navigator.topRoute()->widget());
    ASSERT_NE(page, nullptr);
    testing_support::settleAnimations();
    QWidget* close = page->findChild<QWidget*>(QStringLiteral("miniAppClose"));
    ASSERT_NE(close, nullptr);
    // A widget counts as visible only when its ancestors are shown too, so this covers the page as
    // well as the button.
    EXPECT_TRUE(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 1; }));
}

// The relationship manager, counting its initialisations.
struct CountedNetworkingModule : networking::NetworkingAppModule {
    using NetworkingAppModule::NetworkingAppModule;
    int inits = 0;
    QCoro::Task<> init(common::ServiceLocator& locator) override {
        ++inits;
        co_await NetworkingAppModule::init(locator);
    }
};

// Two "openNetworking" at once wire the relationship manager once, in the
// store folder given, and push a main page each.
TEST(ModuleRegistry, TwoRelationshipEventsStartItOnceAndPushTwoMainPages) {
    ProgramNavigator program;
    shared::Navigator& navigator = program.navigator;
    // The relationship controllers find their use cases in the program's locator.
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    testing_support::FakeHttpServer server;
    common::ApiHosts hosts = common::ApiHosts::defaults();
    // Both hosts lead to the local server, so a request to either is recorded there and can be
    // counted at the end. They are set before the network dependencies are registered.
    hosts.relationship = server.baseUrl() + QStringLiteral("relationship/");
    hosts.core = server.baseUrl() + QStringLiteral("core/");
    common::ApiUrl::setHosts(hosts);
    // The new in-memory storage holds no session, whatever the machine has stored.
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    QTemporaryDir dir;
    // This only builds a path. The folder is not created here, so finding it later shows that the
    // module made its store in the place it was given.
    const QString folder = dir.filePath(QStringLiteral("obx-networking_app2"));

    ASSERT_TRUE(app_shell::moduleRegistry().handles(QStringLiteral("openNetworking")));
    auto counted = std::make_shared<CountedNetworkingModule>([folder] { return folder; });
    ModuleRegistry registry({counted});
    // Both events are dispatched before either is awaited, so the second can arrive during the
    // first one's wiring.
    auto first = registry.dispatch(QStringLiteral("openNetworking"), locator);
    auto second = registry.dispatch(QStringLiteral("openNetworking"), locator);
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(counted->inits, 1);
    EXPECT_EQ(
        networking::RootBinding::registrationOrder(),
        (QStringList{"AppCurrentUserController", "GroupController", "ContactsController", "SearchContactsController",
                     "RemindersController", "NomenclatureNetworkingController", "CrmController"}));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return navigator.depth() == 3; }));
    EXPECT_EQ(navigator.routeNames(), (QStringList{"/", "MainPage", "MainPage"}));
    EXPECT_NE(qobject_cast<networking::MainPage*>(navigator.topRoute()->widget()), nullptr);
    // Without a session nothing went to the service.
    testing_support::settleAnimations();
    EXPECT_TRUE(server.requests().isEmpty());
    // The controllers and this locator are shared by the whole process, so they are emptied for
    // the tests that follow.
    shared::Controllers::reset();
    locator.reset();
}

}  // namespace
