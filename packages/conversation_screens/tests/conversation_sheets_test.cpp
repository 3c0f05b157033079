// The conversation list's action sheets and its folders sheet, shown through
// the router in the phone and the desktop layout and driven by real mouse
// events.
#include <gtest/gtest.h>

#include <QLabel>

#include "common/completer.h"
#include "conversation_screens/routing/list_sheets.h"
#include "conversation_screens/sheets/conversation_action_sheets.h"
#include "conversation_screens/sheets/conversation_folders_sheet.h"
#include "nav_window.h"

using conversation::AgentOption;
using conversation::AgentPickerSheet;
using conversation::ConversationActionSheet;
using conversation::ConversationAgentHooks;
namespace ConversationAppRouter = conversation::ConversationAppRouter;
using conversation::ConversationFolder;
using conversation::ConversationFoldersSheet;
using conversation::ConversationsMoreSheet;
using conversation::CreateConversationSheet;
using conversation::CreateConversationType;
using testing_support::processEventsUntil;

namespace {

// Gives the row titles in the order rows() returns them, so comparing the result checks the
// wording and the order together. Every row must hold a QLabel named actionTitle, since the found
// label is used directly.
QStringList titles(const ConversationActionSheet* sheet) {
    QStringList out;
    for (QWidget* row : sheet->rows()) out << row->findChild<QLabel*>(QStringLiteral("actionTitle"))->text();
    return out;
}

QString sheetTitle(const QWidget* sheet) { return sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(); }

// The agent directory's hooks for one test.
struct AgentHooks {
    // Both lambdas capture this and are stored in the shared hooks object, so this fixture must
    // stay where it was built and outlive any sheet that can call them. Two instances at once
    // would overwrite each other's hooks.
    AgentHooks() {
        ConversationAgentHooks::of()->listAgents = [this]() -> QCoro::Task<QList<AgentOption>> {
            ++listed;
            // The listing suspends here until the test completes `agents`, which holds the picker
            // in its loading state for as long as the test needs to look at it.
            co_return co_await agents.future();
        };
        ConversationAgentHooks::of()->startChat = [this](const QString& id) { started << id; };
    }
    // The hooks object outlives the test. Clearing both functions restores the state without a
    // directory, which the cases that expect no agents start from.
    ~AgentHooks() {
        ConversationAgentHooks::of()->listAgents = nullptr;
        ConversationAgentHooks::of()->startChat = nullptr;
    }
    common::Completer<QList<AgentOption>> agents;
    int listed = 0;
    QStringList started;
};

// The tests treat 900 as the border between the layouts. 600 falls on the phone's side, where the
// handle shows, and 1000 on the dialog's, where it does not.
const QList<int> kWidths{600, 1000};

}  // namespace

TEST(ActionSheets, TheMoreSheetClosesBeforeItRunsTheChosenAction) {
    for (const int width : kWidths) {
        SCOPED_TRACE(width);
        NavWindow w(width);
        QStringList ran;
        // No real depth is negative, so an action that never ran leaves -1 here and cannot pass
        // for one that ran after the sheet closed.
        int depthWhenRun = -1;
        const QList<conversation::ConversationsMoreAction> actions{
            {QColor(Qt::darkGreen), QStringLiteral("chat_action_call.svg"), QStringLiteral("Call"),
             [&] {
                 ran << "call";
                 // Read inside the action, this records the depth at the moment it runs. A value
                 // of 0 means the sheet had already left the navigator; reading the depth after
                 // the click could not tell the two orders apart.
                 depthWhenRun = w.nav->depth();
             }},
            {QColor(Qt::darkBlue), QStringLiteral("message.svg"), QStringLiteral("Write"), [&] { ran << "write"; }},
        };
        common::detach(ConversationAppRouter::openConversationsMoreSheet(actions), QStringLiteral("more"));
        ASSERT_TRUE(w.waitForRoute("conversationsMoreSheet"));
        auto* sheet = w.shown<ConversationsMoreSheet>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheetTitle(sheet), shared::tr(QStringLiteral("more")));
        // The comparison with shared::tr alone would accept whatever text the key yields, so the
        // literal pins the English wording as well.
        EXPECT_EQ(sheetTitle(sheet), QStringLiteral("More"));
        EXPECT_EQ(titles(sheet), (QStringList{"Call", "Write"}));
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900) << "the handle is the phone's";
        w.screenshot(width < 900 ? "more_sheet_phone" : "more_sheet_dialog");
        click(sheet->rows().at(0));
        EXPECT_EQ(ran, QStringList{"call"});
        EXPECT_EQ(depthWhenRun, 0) << "closed first";
        ASSERT_TRUE(w.waitForNoRoute());

        // A given title; the close button runs nothing.
        common::detach(ConversationAppRouter::openConversationsMoreSheet(actions, QStringLiteral("Notes")),
                       QStringLiteral("more"));
        ASSERT_TRUE(w.waitForRoute("conversationsMoreSheet"));
        sheet = w.shown<ConversationsMoreSheet>();
        EXPECT_EQ(sheetTitle(sheet), QStringLiteral("Notes"));
        click(sheet->closeButton());
        ASSERT_TRUE(w.waitForNoRoute());
        EXPECT_EQ(ran, QStringList{"call"});
    }
}

TEST(ActionSheets, TheCreateSheetOffersTheAgentChatOnlyWithTheDirectory) {
    // `types` is the full list of expected titles in order. The directory adds its entry at the
    // end and leaves the first three where they are.
    struct Case {
        bool hooks;
        QStringList types;
    };
    const QList<Case> cases{{false, {"Chat", "Group chat", "Channel"}},
                            {true, {"Chat", "Group chat", "Channel", "AI agent chat"}}};
    for (const Case& c : cases) {
        for (const int width : kWidths) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.hooks).arg(width).toStdString());
            // Built before the window and therefore destroyed after it, so the hooks stay valid
            // while the sheet exists. In the plain case the optional stays empty and nothing is
            // installed.
            std::optional<AgentHooks> hooks;
            if (c.hooks) hooks.emplace();
            NavWindow w(width);
            QList<CreateConversationType> chosen;
            common::detach(ConversationAppRouter::openCreateConversationSheet(
                               [&](CreateConversationType type) { chosen << type; }),
                           QStringLiteral("create"));
            ASSERT_TRUE(w.waitForRoute("createConversationSheet"));
            auto* sheet = w.shown<CreateConversationSheet>();
            EXPECT_EQ(sheetTitle(sheet), shared::tr(QStringLiteral("create_conversation_title")));
            EXPECT_EQ(titles(sheet), c.types);
            const auto subtitles = sheet->findChildren<QLabel*>(QStringLiteral("actionSubtitle"));
            EXPECT_EQ(subtitles.size(), c.types.size()) << "each type is described";
            EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
            w.screenshot(QStringLiteral("create_sheet_%1_%2")
                             .arg(c.hooks ? "agents" : "plain", width < 900 ? "phone" : "dialog"));
            // Index 2 is "Channel" both with three rows and with four, because the agent entry
            // comes last. One expected value therefore serves both cases.
            click(sheet->rows().at(2));
            ASSERT_TRUE(w.waitForNoRoute());
            EXPECT_EQ(chosen, QList{CreateConversationType::channel});
        }
    }
}

TEST(ActionSheets, TheAgentPickerListsTheDirectoryAndStartsTheChosenChat) {
    for (const int width : kWidths) {
        SCOPED_TRACE(width);
        AgentHooks hooks;
        NavWindow w(width);
        common::detach(ConversationAppRouter::openAgentPickerSheet(), QStringLiteral("agents"));
        ASSERT_TRUE(w.waitForRoute("agentPickerSheet"));
        auto* sheet = w.shown<AgentPickerSheet>();
        EXPECT_EQ(sheetTitle(sheet), shared::tr(QStringLiteral("choose_agent")));
        // Nothing has completed `agents` yet, so the picker must still be waiting. These checks
        // have to come before complete(), which ends the state they look at.
        EXPECT_TRUE(sheet->loading());
        EXPECT_TRUE(w.shown<QWidget>(QStringLiteral("agentsLoading")));
        // The two agents differ in their descriptions: the first has text with spaces around it,
        // the second nothing but spaces. Only the first may get a subtitle.
        hooks.agents.complete({{std::nullopt, QStringLiteral("  Drafts replies  "), "ag-1", "Writer"},
                               {std::nullopt, QStringLiteral("   "), "ag-2", "Scout"}});
        ASSERT_TRUE(processEventsUntil([&] { return !sheet->loading(); }));
        EXPECT_EQ(hooks.listed, 1);
        EXPECT_EQ(titles(sheet), (QStringList{"Writer", "Scout"}));
        // A blank description shows the name alone.
        EXPECT_TRUE(sheet->rows().at(0)->findChild<QLabel*>(QStringLiteral("actionSubtitle")));
        EXPECT_FALSE(sheet->rows().at(1)->findChild<QLabel*>(QStringLiteral("actionSubtitle")));
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
        w.screenshot(width < 900 ? "agent_picker_phone" : "agent_picker_dialog");
        // Row 1 is Scout, so the id handed to startChat must be ag-2. Choosing the second row also
        // tells a picker that uses the clicked index from one that starts the first agent.
        click(sheet->rows().at(1));
        ASSERT_TRUE(w.waitForNoRoute());
        EXPECT_EQ(hooks.started, QStringList{"ag-2"});
    }
}

// No AgentHooks object is built here, so nothing would ever complete a listing. The picker has to
// leave its loading state by itself and show the text in place of rows.
TEST(ActionSheets, WithoutTheDirectoryTheAgentPickerSaysThereAreNone) {
    NavWindow w(600);
    common::detach(ConversationAppRouter::openAgentPickerSheet(), QStringLiteral("agents"));
    ASSERT_TRUE(w.waitForRoute("agentPickerSheet"));
    auto* sheet = w.shown<AgentPickerSheet>();
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->loading(); }));
    auto* none = sheet->findChild<QLabel*>(QStringLiteral("noAgents"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), shared::tr(QStringLiteral("no_agents")));
    EXPECT_TRUE(sheet->rows().isEmpty());
}

namespace {

// The second value of each entry is the id that ids() collects. The expected orders of the drag
// cases are written against this starting order: dm, meetings, channel, group.
QList<ConversationFolder> fourFolders() {
    return {{"folder_dm_description", "dm", "chats"},
            {"folder_meetings_description", "meetings", "meetings"},
            {"folder_channel_description", "channel", "channels"},
            {"folder_group_description", "group", "groups"}};
}

QStringList ids(const QList<ConversationFolder>& folders) {
    QStringList out;
    for (const auto& f : folders) out << f.id;
    return out;
}

// Presses the grip of card `from` and lets go with the card's centre over the
// centre of card `to`'s place, in steps, as a hand would.
void drag(conversation::FolderCardList* list, int from, int to) {
    const QPoint start = list->gripRect(from).center();
    // The distance runs from centre to centre and is negative when the target lies higher. The
    // press happens on the grip, but a card that follows the pointer by this distance ends with
    // its own centre on the target's.
    const int dy = list->cardRect(to).center().y() - list->cardRect(from).center().y();
    QTest::mousePress(list, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the last step land exactly on dy: for 120 the offsets
        // are 30, 60, 90 and 120. The event names no changed button but carries the left one as
        // held, which is how Qt describes a move during a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy * step / 4)),
                         list->mapToGlobal(QPointF(start)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
    }
    QTest::mouseRelease(list, Qt::LeftButton, {}, start + QPoint(0, dy));
}

}  // namespace

TEST(FoldersSheet, CardsMoveByTheirGripsAndSaveFollowsTheOrder) {
    struct Case {
        const char* name;
        QList<std::pair<int, int>> drags;
        QStringList order;
    };
    // Each pair is applied to the order left by the one before. In the last case {0, 2} gives
    // meetings, channel, dm, group, so dm now sits at 2 and {2, 0} takes it back to the top.
    const QList<Case> cases{
        {"the first down by one", {{0, 1}}, {"meetings", "dm", "channel", "group"}},
        {"the first to the end", {{0, 3}}, {"meetings", "channel", "group", "dm"}},
        {"the last to the top", {{3, 0}}, {"group", "dm", "meetings", "channel"}},
        {"dropped where it was", {{2, 2}}, {"dm", "meetings", "channel", "group"}},
        {"moved and moved back", {{0, 2}, {2, 0}}, {"dm", "meetings", "channel", "group"}},
    };
    for (const Case& c : cases) {
        for (const int width : kWidths) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(width).toStdString());
            NavWindow w(width, 720);
            QList<QStringList> saved;
            common::detach(ConversationAppRouter::openConversationFoldersSheet(
                               [&](QStringList order) { saved << order; }, fourFolders()),
                           QStringLiteral("folders"));
            ASSERT_TRUE(w.waitForRoute("conversationFoldersSheet"));
            auto* sheet = w.shown<ConversationFoldersSheet>();
            EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
            EXPECT_FALSE(sheet->dirty());
            for (const auto& [from, to] : c.drags) drag(sheet->list(), from, to);
            EXPECT_EQ(ids(sheet->order()), c.order);
            // Derived from the resulting order and not from the number of drags. A card dropped in
            // its own place, or moved away and back, counts as unchanged and must leave the sheet
            // clean.
            const bool moved = c.order != ids(fourFolders());
            EXPECT_EQ(sheet->dirty(), moved);
            if (std::string(c.name) == "the first down by one")
                w.screenshot(width < 900 ? "folders_sheet_phone" : "folders_sheet_dialog");
            click(sheet->saveButton());
            if (moved) {
                ASSERT_TRUE(w.waitForNoRoute());
                EXPECT_EQ(saved, QList<QStringList>{c.order});
            } else {
                // A sheet about to close would need the event loop to do so. Running the pending
                // events first gives the check that it is still open some meaning.
                testing_support::flushEvents();
                EXPECT_EQ(w.topRoute(), QStringLiteral("conversationFoldersSheet")) << "Save is off";
                EXPECT_TRUE(saved.isEmpty());
            }
        }
    }
}

TEST(FoldersSheet, OnlyTheGripLiftsACardAndTheBackArrowSavesNothing) {
    NavWindow w(600);
    QList<QStringList> saved;
    common::detach(
        ConversationAppRouter::openConversationFoldersSheet([&](QStringList order) { saved << order; }, fourFolders()),
        QStringLiteral("folders"));
    ASSERT_TRUE(w.waitForRoute("conversationFoldersSheet"));
    auto* sheet = w.shown<ConversationFoldersSheet>();
    auto* list = sheet->list();
    // A press on the card's text moves nothing.
    const QPoint text = list->cardRect(0).center();
    QTest::mousePress(list, Qt::LeftButton, {}, text);
    EXPECT_EQ(list->draggedIndex(), -1);
    // Three card heights would carry the first card to the last place if the press had lifted it,
    // so an unchanged order shows that the press took no hold.
    QTest::mouseMove(list, text + QPoint(0, 3 * conversation::FolderCardList::kCardHeight));
    QTest::mouseRelease(list, Qt::LeftButton, {}, text + QPoint(0, 3 * conversation::FolderCardList::kCardHeight));
    EXPECT_EQ(ids(sheet->order()), ids(fourFolders()));
    // The grip lifts it at once.
    QTest::mousePress(list, Qt::LeftButton, {}, list->gripRect(1).center());
    EXPECT_EQ(list->draggedIndex(), 1);
    // Released where it was pressed, the card returns to its place, so the drag that follows still
    // starts from the original order.
    QTest::mouseRelease(list, Qt::LeftButton, {}, list->gripRect(1).center());
    drag(list, 0, 3);
    // The sheet must hold a real change before the back button is clicked; otherwise an empty
    // `saved` would prove nothing about discarding it.
    EXPECT_TRUE(sheet->dirty());
    click(sheet->backButton());
    ASSERT_TRUE(w.waitForNoRoute());
    EXPECT_TRUE(saved.isEmpty());
}
