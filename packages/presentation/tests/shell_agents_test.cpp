// The agent directory the chat borrows and the agent details page, over an
// agent store kept in memory: the slots and their defaults, listing with
// the service down, the options, and the details page's states and actions
// in both forms, with real clicks.
#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "account_fixture.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "live_kit/ai_agent/room_page.h"
#include "presentation/shell/agent_details_page.h"
#include "presentation/shell/agent_directory.h"
#include "squad_domain/repositories/agents_repository.h"
#include "squad_domain/usecases/agent_use_cases.h"
#include "testing/log_capture.h"

namespace presentation_tests {
namespace {

using account_test::click;
using account_test::settle;
using account_test::waitFor;
using conversation::ConversationAgentHooks;
using presentation::AgentDetailsPage;
using squad_domain::AgentEntity;

// The agent service and its stored copy, in memory: a sync copies the
// service's agents into the store, unless the service is down.
class MemoryAgents : public squad_domain::AgentsRepository {
public:
    // The two lists are set apart so that a test can tell where an answer came from: getAgent and
    // syncAgents read the service, streamAgents gives out the stored copy.
    QList<AgentEntity> service;
    QList<AgentEntity> stored;
    bool down = false;
    int syncs = 0;
    // Counts the failed reads too, since it goes up before the check of down. The details test
    // compares it around a click on retry to prove that one click makes one request.
    int gets = 0;

    // Looks in the service's list and not in the stored one, so an agent that is only stored fails
    // just as it does with the service down: both cases fall through to the same failure.
    QCoro::Task<common::Result<AgentEntity>> getAgent(QString agentId) override {
        ++gets;
        if (!down)
            for (const AgentEntity& a : service)
                if (a.agentId == agentId) co_return a;
        co_return common::Left<common::FailurePtr>{account_test::failure()};
    }
    // A failed sync returns before the assignment, so the earlier stored copy survives it. The
    // listing falls back on that copy.
    QCoro::Task<common::Result<common::Unit>> syncAgents() override {
        ++syncs;
        if (down) co_return common::Left<common::FailurePtr>{account_test::failure()};
        stored = service;
        co_return common::Unit{};
    }
    // The list is copied when the stream is asked for, so a later change to stored needs a new
    // call to be seen. The zero timer delivers it from the event loop, after the caller has had
    // time to subscribe, and the captured pointer keeps the controller alive until then.
    common::Stream<QList<AgentEntity>> streamAgents() override {
        auto controller = std::make_shared<common::StreamController<QList<AgentEntity>>>();
        QTimer::singleShot(0, [controller, list = stored] { controller->add(list); });
        return controller->stream();
    }
    // Having no default agent is a success with an empty optional, not a failure.
    QCoro::Task<common::Result<std::optional<squad_domain::DefaultAgentEntity>>> getDefaultAgent() override {
        co_return std::optional<squad_domain::DefaultAgentEntity>{};
    }
};

// Without a kind the optional stays unset, which the tests tell apart from a kind holding some
// other text.
AgentEntity agent(const QString& id, const QString& title, std::optional<QString> kind = std::nullopt) {
    AgentEntity a;
    a.agentId = id;
    a.title = title;
    a.kind = kind;
    return a;
}

class AgentsTest : public account_test::AccountTest {
protected:
    // The three use cases share one repository, so a test steers what the directory reads by
    // changing the lists or the down flag, even after it has connected.
    void SetUp() override {
        AccountTest::SetUp();
        auto& locator = common::ServiceLocator::instance();
        locator.registerSingleton(std::make_shared<squad_domain::GetAgentUseCase>(repository));
        locator.registerSingleton(std::make_shared<squad_domain::SyncAgentsUseCase>(repository));
        locator.registerSingleton(std::make_shared<squad_domain::StreamAgentsUseCase>(repository));
    }
    std::shared_ptr<MemoryAgents> repository = std::make_shared<MemoryAgents>();
};

// The directory and the chat's slots belong to the wiring that filled them:
// a fresh locator has neither, and filling it again reads the stored agents.
TEST_F(AgentsTest, AFreshWiringStartsWithAnEmptyDirectoryAndNoSlots) {
    repository->stored = {agent("a1", "Lead scout", "voice")};
    int owner = 0;
    presentation::connectAgentDirectory([](const QString&) {}, &owner);
    presentation::installAgentPanel([](const QString&, std::function<void()>) { return nullptr; }, &owner);
    // The stored agents arrive through a timer, so they show after the event loop has run. The
    // wait also proves that the directory was filled once, without which the empty check after the
    // reset would mean little.
    ASSERT_TRUE(waitFor([] { return presentation::agent_directory::entries().size() == 1; }));

    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    const auto fresh = ConversationAgentHooks::of();
    // Each slot converts to true when it holds a callable. This list has the panel slot as well,
    // because the test filled it through installAgentPanel; the next test, which only connects,
    // expects that slot empty.
    for (bool filled :
         {bool(fresh->listAgents), bool(fresh->startChat), bool(fresh->agentOption), bool(fresh->loadAgent),
          bool(fresh->isVoiceAgent), bool(fresh->callAgent), bool(fresh->openAgentDetails), bool(fresh->agentPanel)})
        EXPECT_FALSE(filled);
    EXPECT_TRUE(presentation::agent_directory::entries().isEmpty());

    // Putting back the stream use case is enough here: reading the stored copy needs neither a
    // sync nor the read of a single agent.
    locator.registerSingleton(std::make_shared<squad_domain::StreamAgentsUseCase>(repository));
    presentation::connectAgentDirectory();
    EXPECT_TRUE(waitFor([] { return presentation::agent_directory::entries().size() == 1; }))
        << "an empty directory reads the stored agents again";
}

TEST_F(AgentsTest, TheDirectoryFillsTheChatsSlotsOnceAndListsTheStoredAgentsWhenTheServiceIsDown) {
    repository->stored = {agent("a1", "Lead scout", "voice"), agent("a2", "Reactivation")};
    // The second agent gets an empty picture address, the case for which the option below must
    // carry no address.
    repository->stored[1].avatarUrl = QString();
    presentation::connectAgentDirectory();
    for (bool filled : {bool(ConversationAgentHooks::of()->listAgents), bool(ConversationAgentHooks::of()->startChat),
                        bool(ConversationAgentHooks::of()->agentOption), bool(ConversationAgentHooks::of()->loadAgent),
                        bool(ConversationAgentHooks::of()->isVoiceAgent), bool(ConversationAgentHooks::of()->callAgent),
                        bool(ConversationAgentHooks::of()->openAgentDetails)})
        EXPECT_TRUE(filled);
    EXPECT_FALSE(ConversationAgentHooks::of()->agentPanel) << "only the desktop shell builds panels";
    // The stored copy fills the empty directory.
    ASSERT_TRUE(waitFor([] { return presentation::agent_directory::entries().size() == 2; }));
    // Three answers are told apart: a known agent of kind "voice" is one, a known agent without a
    // kind is not, and an unknown id gives false instead of failing.
    EXPECT_TRUE(ConversationAgentHooks::of()->isVoiceAgent("a1"));
    EXPECT_FALSE(ConversationAgentHooks::of()->isVoiceAgent("a2"));
    EXPECT_FALSE(ConversationAgentHooks::of()->isVoiceAgent("nobody"));
    const auto option = ConversationAgentHooks::of()->agentOption("a2");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->name, "Reactivation");
    EXPECT_FALSE(option->avatarUrl) << "an empty picture address is none";

    // A second connect keeps every slot; a given start action replaces only that one.
    auto list = ConversationAgentHooks::of()->listAgents.target<QCoro::Task<QList<conversation::AgentOption>> (*)()>();
    QStringList started;
    // The action notes ids in a local list. The connect after it passes no action and must leave
    // this one in place, so starting "a1" adds exactly one entry.
    presentation::connectAgentDirectory([&](const QString& id) { started << id; });
    presentation::connectAgentDirectory();
    EXPECT_EQ(ConversationAgentHooks::of()->listAgents.target<QCoro::Task<QList<conversation::AgentOption>> (*)()>() !=
                  nullptr,
              list != nullptr);
    ConversationAgentHooks::of()->startChat("a1");
    EXPECT_EQ(started, QStringList{"a1"});

    // The service is down: the stored agents, the sync line once.
    repository->service = {agent("a3", "Fresh")};
    repository->down = true;
    // The capture has to exist before the listing runs, or the line about the failed sync would be
    // missed.
    testing_support::LogCapture log;
    const auto options = testing_support::await(ConversationAgentHooks::of()->listAgents());
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].id, "a1");
    EXPECT_EQ(log.lines().filter(QStringLiteral("[AgentMessages] agents sync failed; the local copy shows")).size(), 1);
    // Up again: the directory is the service's list.
    repository->down = false;
    // The sync succeeds this time and copies the service's single agent over the two stored ones,
    // so the count drops from 2 to 1.
    const auto fresh = testing_support::await(ConversationAgentHooks::of()->listAgents());
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_FALSE(ConversationAgentHooks::of()->agentOption("a1")) << "the listing replaced the directory";

    // Loading one agent remembers it; a call to a voice agent opens its voice room.
    repository->service << agent("a4", "Caller", "voice");
    testing_support::await(ConversationAgentHooks::of()->loadAgent("a4"));
    EXPECT_TRUE(ConversationAgentHooks::of()->isVoiceAgent("a4"));
    openWindow(1280);
    ConversationAgentHooks::of()->callAgent("a4");
    // The test holds no pointer to the room page, so it searches the application's widgets until
    // one turns out to be of that type.
    EXPECT_TRUE(waitFor([&] {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::any_of(widgets.begin(), widgets.end(),
                           [](QWidget* w) { return qobject_cast<live_kit::RoomPage*>(w) != nullptr; });
    }));
}

TEST_F(AgentsTest, TheDetailsShowTheAgentsFeaturesAndActionsInBothForms) {
    struct Case {
        const char* name;
        std::optional<QString> kind;
        qint64 skills;
        QString model;
        std::optional<QString> description;
        QStringList pills;
        bool call;
        QString shownDescription;
    };
    // The first case trims " Calls leads " to "Calls leads". The second shows that the kind is
    // compared with its case, so "Voice" gives no call button, and that 0 skills, an empty model
    // and a blank description show nothing. The third checks the singular: 1 gives "1 skill",
    // where 3 gives "3 skills".
    const QList<Case> cases = {
        {"a voice agent",
         QStringLiteral("voice"),
         3,
         "gpt-4o",
         QStringLiteral(" Calls leads "),
         {"Voice", "3 skills", "gpt-4o"},
         true,
         "Calls leads"},
        {"almost voice", QStringLiteral("Voice"), 0, "", QStringLiteral("   "), {}, false, ""},
        {"no kind", std::nullopt, 1, "", std::nullopt, {"1 skill"}, false, ""},
    };
    openWindow(1280);
    for (const Case& c : cases) {
        AgentEntity a = agent("a1", "Lead scout", c.kind);
        a.skillCount = c.skills;
        a.model = c.model;
        a.description = c.description;
        repository->service = {a};
        QStringList chats;
        // With a close action and a parent the page takes its panel form; the one pushed through
        // the router further down has neither and must report that it is no panel.
        auto* panel = new AgentDetailsPage(
            {.agentId = "a1", .onClose = [] {}, .onStartChat = [&] { chats << "started"; }}, m_window.get());
        panel->setGeometry(0, 0, 360, 700);
        panel->show();
        // The title stays empty until the agent has loaded, so it serves as the sign that the
        // checks below see loaded data.
        ASSERT_TRUE(waitFor([&] { return !panel->shownTitle().isEmpty(); })) << c.name;
        EXPECT_TRUE(panel->isPanel());
        EXPECT_EQ(panel->shownTitle(), "Lead scout") << c.name;
        EXPECT_EQ(panel->shownPills(), c.pills) << c.name;
        EXPECT_EQ(panel->callButton()->isVisible(), c.call) << c.name;
        EXPECT_TRUE(panel->chatButton()->isVisible()) << c.name;
        // A point 21 pixels inside the button must lie within the 360 by 700 panel, so a button
        // pushed over the edge fails even though it still counts as visible.
        EXPECT_TRUE(panel->rect().contains(panel->chatButton()->mapTo(panel, QPoint(21, 21))))
            << c.name << ": " << panel->chatButton()->mapTo(panel, QPoint(0, 0)).x();
        EXPECT_EQ(panel->shownDescription(), c.shownDescription) << c.name;
        testing_support::flushEvents();
        if (c.call) account_test::saveScreenshot(panel, QStringLiteral("agent_details_panel"));
        click(panel->chatButton());
        EXPECT_EQ(chats, QStringList{"started"}) << c.name;
        // This test doesn't connect the directory, so the entry must come from the page's own
        // work.
        EXPECT_TRUE(presentation::agentOption("a1")) << c.name << ": the started chat finds the agent";
        // The window would keep the panel past this round, while its start action refers to the
        // list of this round.
        delete panel;
    }

    // The service fails: the placeholder with a retry; a retry that succeeds shows the agent.
    repository->down = true;
    shared::AppRouter::pushSlideRightAny(new AgentDetailsPage({.agentId = "a1"}), {});
    AgentDetailsPage* page = nullptr;
    // The page is looked up again on every poll; the first half of the condition guards the second
    // while there is no page yet.
    ASSERT_TRUE(
        waitFor([&] { return (page = m_window->findChild<AgentDetailsPage*>()) && page->retryButton()->isVisible(); }));
    EXPECT_FALSE(page->isPanel());
    EXPECT_TRUE(page->shownTitle().isEmpty());
    // Taken after the failed first load, so the successful retry must raise it by exactly one.
    const int before = repository->gets;
    repository->down = false;
    settle();
    click(page->retryButton());
    ASSERT_TRUE(waitFor([&] { return page->shownTitle() == "Lead scout"; }));
    EXPECT_EQ(repository->gets, before + 1);
    account_test::saveScreenshot(m_window.get(), QStringLiteral("agent_details_page"));
    // A page closed while it loads changes nothing after.
    repository->down = false;
    // No events run between creating and deleting the page, so whatever its load has queued gets
    // its turn in the flush, when the page is gone. The check is that this passes without a crash.
    auto* closing = new AgentDetailsPage({.agentId = "a1", .onClose = [] {}});
    delete closing;
    testing_support::flushEvents();
}

}  // namespace
}  // namespace presentation_tests
