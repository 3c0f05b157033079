/*
 * Drives the colleague pickers (inviting to a conversation, starting one, adding people to a call)
 * with synthetic clicks and key presses, then checks the widgets as well as the requests the test
 * server received. A test usually opens a screen through ConversationAppRouter, waits for its
 * route and only then looks up the page and its ColleaguePickerBody, since neither can be found
 * before the route is up. Work that finishes later is awaited by polling a condition with
 * processEventsUntil. The window width given to PeopleFixture decides the layout: 1100 shows the
 * conversation pickers as dialogs, 700 as pages with a header. Picks are compared as ordered
 * lists, because the order of tapping is part of what the pickers promise.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "common/detach.h"
#include "conversation_screens/pages/people/add_call_people_page.h"
#include "conversation_screens/pages/people/invite_members_page.h"
#include "conversation_screens/pages/people/new_conversation_page.h"
#include "conversation_screens/pickers/picker_frame.h"
#include "conversation_screens/routing/people_screens.h"
#include "live_kit/calls/call_page.h"
#include "people_fixture.h"

using conversation::ColleaguePickerBody;
using conversation::ColleagueRowDelegate;
namespace ConversationAppRouter = conversation::ConversationAppRouter;
using conversation::ConversationViewItem;
using conversation::CreateConversationType;
using conversation::PickerActionButton;
using Trailing = conversation::ColleagueRowDelegate::Trailing;

namespace {

// A null widget records a fatal failure and leaves this helper only; the calling test runs on, so
// a later check there may fail as a consequence. The press lands in the centre of the widget's own
// rectangle.
void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Finds the first row whose name matches exactly among the rows listed at the moment. The answer
// is -1 when a search has filtered the row out, and some tests use that to prove that somebody is
// not listed.
int rowOfName(ColleaguePickerBody* body, const QString& name) {
    for (int row = 0; row < body->list()->rowCount(); ++row)
        if (body->list()->itemAt(row).name == name) return row;
    return -1;
}

// Reads the mark at the end of a colleague's row. A missing row records a failure and yields
// chevron, which keeps lookOf from being asked for row -1. Inside a polling loop each pass without
// the row records such a failure, so the row has to be listed before the polling starts.
Trailing trailingOf(ColleaguePickerBody* body, const QString& name) {
    const int row = rowOfName(body, name);
    EXPECT_GE(row, 0) << name.toStdString();
    return row < 0 ? Trailing::chevron : body->list()->lookOf(row).trailing;
}

// Gives the chip texts in the order of the strip. A strip that is hidden within the body counts as
// having no chips, whatever it still holds; isVisibleTo asks about the strip relative to the body,
// not about the whole window being on screen.
QStringList chipTexts(ColleaguePickerBody* body) {
    QStringList out;
    if (!body->chips()->isVisibleTo(body)) return out;
    for (const auto& chip : body->chips()->chips()) out << conversation::SelectedChipsView::chipText(chip.second);
    return out;
}

// Chips are areas inside one view, not widgets of their own, so the click goes to the view at the
// centre of the chip's rectangle.
void clickChip(ColleaguePickerBody* body, const QString& text) {
    for (const auto& chip : body->chips()->chips())
        if (conversation::SelectedChipsView::chipText(chip.second) == text) {
            // The click may change the selection, and with it the chips, so the loop is left right
            // after it.
            QTest::mouseClick(body->chips(), Qt::LeftButton, {}, chip.first.center());
            return;
        }
    ADD_FAILURE() << "no chip " << text.toStdString();
}

// Types `text` into the body's search field and waits for its answer.
void search(PeopleFixture& f, ColleaguePickerBody* body, const QString& text) {
    // Selecting the old text first makes the typed text replace it instead of being appended.
    body->searchField()->selectAll();
    QTest::keyClicks(body->searchField(), text);
    // An empty text types nothing and would leave the old text selected; the backspace deletes
    // that selection and so brings about the empty search.
    if (text.isEmpty()) QTest::keyClick(body->searchField(), Qt::Key_Backspace);
    // The fixture notes answers under the trimmed text, so blanks around the typed text must not
    // take part in the comparison.
    const QString asked = text.trimmed();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.noted->answered.contains(asked); }));
    // Forgetting the answers makes the next search wait for its own, even when it repeats an
    // earlier text. The pending events are then run before the caller reads the rows.
    f.noted->answered.clear();
    testing_support::flushEvents();
}

// Collects the app-wide events as "name:data" strings, for example "conversationUpdated:" followed
// by a conversation id. The listener captures this, so the log has to stay where it was built, and
// it must exist before the action whose events are wanted. Members are destroyed in reverse order,
// so the subscription goes before the context object it was made with.
struct EventLog {
    EventLog() {
        sub = shared::rootPersistentController().events().listen(
            [this](const shared::EventViewModel& e) {
                // Data of another type than QString comes back as null and is logged as an empty
                // text after the colon.
                const QString* data = e.dataAs<QString>();
                names << e.name + u':' + (data ? *data : QString());
            },
            &context);
    }
    QObject context;
    common::Subscription sub;
    QStringList names;
};

}  // namespace

// The size rule is checked as plain numbers first and then on a real dialog. A window 720 high
// gives 640, while 1000 stops at the upper limit of 680 and 400 at the lower limit of 360. The
// lower limit holds even for a window of 300, where the dialog is taller than the window.
TEST(PickerDialog, Is520WideAndItsHeightFollowsTheWindowWithinLimits) {
    const struct {
        int height;
        int expected;
    } cases[] = {{1000, 680}, {720, 640}, {400, 360}, {300, 360}};
    for (const auto& k : cases) EXPECT_EQ(ConversationAppRouter::pickerDialogSize(k.height), QSize(520, k.expected));
    for (const int height : {1000, 400}) {
        SCOPED_TRACE(height);
        PeopleFixture f(1100, height);
        // The opening call is detached so that the test can go on and work the dialog while that
        // call is still pending.
        common::detach(ConversationAppRouter::openNewConversationPage({}, {}, CreateConversationType::groupChat),
                       QStringLiteral("open"));
        ASSERT_TRUE(f.waitForRoute("newConversationPage"));
        QWidget* dialog = f.shown<QWidget>(QStringLiteral("pickerDialog"));
        ASSERT_TRUE(dialog);
        // Size and position are read only after the opening animation has settled; during it they
        // could be values from along the way.
        ASSERT_TRUE(testing_support::settleAnimations());
        EXPECT_EQ(dialog->size(), QSize(520, height == 1000 ? 680 : 360));
        EXPECT_EQ(dialog->geometry().center(), f.nav->rect().center());
        // Its close button and its "cancel" both close it.
        auto* layout = f.shown<conversation::PickerDialogLayout>();
        ASSERT_TRUE(layout);
        // Each window height tries another way out: the close button at 1000, "cancel" at 400.
        // Both have to bring the navigator back to depth 0.
        click(height == 1000 ? layout->closeButton() : layout->cancelButton());
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.nav->depth() == 0; }));
    }
}

// Follows one selection through rows and chips. After each tap the chips, the section label, the
// invite button and the row marks must all tell the same story, as they are different views of the
// controller's selection.
TEST(PickerScreens, ChipsCountAndMarksFollowTogglesAndMembersStayInert) {
    PeopleFixture f(1100, 900);
    const QString group = f.idOf(QStringLiteral("Launch crew"));
    // The messages page's "add_member" opens it through its slot.
    conversation::MessagesPageSlots{}.openInviteMembersPage(nullptr, group, {}, false);
    ASSERT_TRUE(f.waitForRoute("inviteMembersPage"));
    ColleaguePickerBody* body = f.pickerBody();
    ASSERT_TRUE(body);
    auto* page = f.shown<conversation::InviteMembersPage>();
    PickerActionButton* invite = page->inviteButton();
    EXPECT_EQ(f.shown<conversation::PickerDialogLayout>()->titleLabel()->text(), shared::tr("invite_members"));
    EXPECT_EQ(invite->label(), shared::tr("invite_action"));
    EXPECT_TRUE(body->searchField()->hasFocus());
    // Lee, a member the member list reveals, is dimmed and cannot be picked.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return trailingOf(body, "Lee Moran") == Trailing::status; }));
    EXPECT_EQ(body->list()->lookOf(rowOfName(body, "Lee Moran")).status, shared::tr("member_label"));
    // The tap on a member must reach neither the selection nor the button, which stays disabled as
    // long as nobody is picked.
    clickColleague(body, "Lee Moran");
    EXPECT_TRUE(page->controller()->selected().isEmpty());
    EXPECT_FALSE(invite->isEnabled());
    EXPECT_EQ(body->sectionLabel()->text(), shared::tr("colleagues"));

    // The steps build on each other, so their order matters. Three row taps give Mara, Kai, Tomas;
    // tapping Mara's chip leaves Kai, Tomas; tapping Kai's row again leaves Tomas; tapping the
    // last chip empties the selection and disables the button.
    const struct {
        const char* tap;  // a row's name, or "chip:" and a chip's text
        QStringList chips;
        bool enabled;
    } steps[] = {
        {"Mara Ionescu", {"Mara"}, true},
        {"Kai", {"Mara", "Kai"}, true},
        {"Tomas Berg", {"Mara", "Kai", "Tomas"}, true},
        {"chip:Mara", {"Kai", "Tomas"}, true},
        {"Kai", {"Tomas"}, true},
        {"chip:Tomas", {}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tap);
        // The prefix decides where the tap goes: "chip:Mara" loses its first five characters and
        // "Mara" is clicked in the chip strip, while a text without the prefix is the name of a
        // row.
        const QString tap = QString::fromUtf8(s.tap);
        if (tap.startsWith("chip:"))
            clickChip(body, tap.mid(5));
        else
            clickColleague(body, tap);
        EXPECT_EQ(chipTexts(body), s.chips);
        // The section label doubles as a counter: it names the colleagues while nothing is picked
        // and otherwise gives the number of picks, which must equal the number of chips.
        EXPECT_EQ(body->sectionLabel()->text(), s.chips.isEmpty()
                                                    ? shared::tr("colleagues")
                                                    : shared::tr("selected_count", {QString::number(s.chips.size())}));
        EXPECT_EQ(invite->isEnabled(), s.enabled);
        // Chips show only the first word, so a row's name is cut down before the comparison: "Mara
        // Ionescu" is looked up as "Mara", "Kai" stays as it is. Checking all three rows after
        // each step also catches a tap that changes the mark of somebody else.
        for (const char* name : {"Mara Ionescu", "Kai", "Tomas Berg"})
            EXPECT_EQ(trailingOf(body, name),
                      s.chips.contains(conversation::firstWord(name)) ? Trailing::selected : Trailing::unselected)
                << name;
    }
    // A member row stays inert even when it is in the selection.
    page->controller()->toggle(body->list()->itemAt(rowOfName(body, "Lee Moran")));
    // The toggle went straight to the controller, past the inert row. Being a member outranks
    // being selected when the mark is chosen, so the row keeps its status while Lee does get a
    // chip.
    EXPECT_EQ(trailingOf(body, "Lee Moran"), Trailing::status);
    clickColleague(body, "Lee Moran");
    EXPECT_EQ(page->controller()->selected().size(), 1) << "the tap did not toggle it off";
    EXPECT_EQ(chipTexts(body), QStringList({"Lee"}));
    f.screenshot("invite_members_dialog");
}

// Holding back the answer by 400 ms opens a gap between the request arriving and its being
// accepted. The page has to be still open in that gap and gone after it.
TEST(PickerScreens, AddingMembersSendsThePicksInOrderAndClosesOnlyWhenAccepted) {
    PeopleFixture f(1100, 900);
    // The log starts listening before anything is sent, so the update event cannot slip by unseen.
    EventLog events;
    const QString group = f.idOf(QStringLiteral("Launch crew"));
    const QString path = QStringLiteral("/chat/api/conversations/%1/members/").arg(group);
    f.delayChat("POST", path, std::chrono::milliseconds(400));
    common::detach(ConversationAppRouter::openInviteMembersPage(group, {kDemoSso, kLeeSso}), QStringLiteral("open"));
    ASSERT_TRUE(f.waitForRoute("inviteMembersPage"));
    ColleaguePickerBody* body = f.pickerBody();
    clickColleague(body, "Tomas Berg");
    // The search is run between the two picks, so the first one has to survive a change of the
    // listed rows.
    search(f, body, "mara");
    clickColleague(body, "Mara Ionescu");
    click(f.shown<conversation::InviteMembersPage>()->inviteButton());
    // Waiting for the request to arrive, not for its answer, places the next check inside the
    // delay.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.requests("POST", path) == 1; }));
    EXPECT_EQ(f.topRoute(), "inviteMembersPage") << "open until the service has accepted";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.nav->depth() == 0; }));
    // Tomas is sso-colleague-4 and Mara sso-colleague-3, so 4 before 3 proves the order of
    // picking; sorting by id would turn it round.
    EXPECT_EQ(f.sentBody("POST", path).at("sso_ids"), Json::array({"sso-colleague-4", "sso-colleague-3"}));
    // The app-wide events reach their listeners on a later turn of the event loop.
    EXPECT_TRUE(
        testing_support::processEventsUntil([&] { return events.names.contains("conversationUpdated:" + group); }));
}

// Inviting from a direct chat creates a new group instead of changing the chat. The partner
// belongs to it without being picked, and the two cases differ in whether he was also picked
// before the member list marked him. The ids sent are the same in both; the title is put together
// from first words of partner and picks, so the picked partner shows up there a second time.
TEST(PickerScreens, ANewGroupFromADirectChatTakesThePartnerOnceAndNamesItselfFromFirstWords) {
    const struct {
        bool partnerPicked;  // picked before the member list revealed him, and kept
        const char* title;
    } cases[] = {{false, "Lee, Mara, Kai"}, {true, "Lee, Lee, Mara, Kai"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.partnerPicked);
        PeopleFixture f(700, 900);
        const QString dm = f.idOf(QStringLiteral("Lee Moran"));
        ASSERT_FALSE(dm.isEmpty());
        // The partner's display name has three words; the new group comes back without a name or members.
        const QString members = QStringLiteral("/chat/api/conversations/%1/members/").arg(dm);
        f.services.server().on("GET", members, [&](const testing_support::RecordedRequest& r) {
            const FakeReply reply = f.standinReply(members, r);
            Json body = Json::parse(reply.body.toStdString());
            // The reply may be a bare array or an object with the entries under "results". Taking
            // a reference makes the new name land in the body that is sent back.
            Json& list = body.is_array() ? body : body["results"];
            for (Json& m : list)
                if (m.value("sso_id", "") == kLeeSso.toStdString()) m["display_name"] = "Lee Anne Moran";
            // The delay leaves time to pick Lee while his row is still an ordinary one; the check
            // before that tap confirms that the list has not arrived yet.
            return FakeReply::json(200, body).after(std::chrono::milliseconds(400));
        });
        // With no name in the answer to the create request, the row's title has to be composed on
        // this side, which is what the expected titles test.
        f.answerCreatedWithoutTitle();
        auto& list = f.start();
        common::detach(ConversationAppRouter::openInviteMembersPage(dm, {kDemoSso}, true), QStringLiteral("open"));
        ASSERT_TRUE(f.waitForRoute("inviteMembersPage"));
        auto* page = f.shown<conversation::InviteMembersPage>();
        ASSERT_TRUE(f.shown<conversation::PickerHeader>()) << "a page on the phone layout";
        ColleaguePickerBody* body = f.pickerBody();
        if (k.partnerPicked) {
            ASSERT_NE(trailingOf(body, "Lee Moran"), Trailing::status) << "the member list is still on its way";
            clickColleague(body, "Lee Moran");
        }
        // Both cases wait here for the member list, so that the remaining picks and the invite
        // happen with the partner known.
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return trailingOf(body, "Lee Moran") == Trailing::status; }));
        EXPECT_EQ(chipTexts(body), k.partnerPicked ? QStringList({"Lee"}) : QStringList()) << "a picked chip stays";
        clickColleague(body, "Mara Ionescu");
        clickColleague(body, "Kai");
        if (!k.partnerPicked) f.screenshot("invite_members_page");
        click(page->inviteButton());
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return f.requests("POST", "/chat/api/conversations/") == 1; }));
        const Json sent = f.sentBody("POST", QStringLiteral("/chat/api/conversations/"));
        EXPECT_EQ(sent.at("kind"), "group");
        // The name goes out empty: the composed title is for display and is not sent to the
        // service.
        EXPECT_EQ(sent.at("name"), "");
        EXPECT_EQ(sent.at("member_sso_ids"), Json::array({kLeeSso.toStdString(), "sso-colleague-3", "sso-colleague-5"}))
            << "the partner once, the user never";
        // The new group leads the list and its chat opens.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.openChat().has_value(); }));
        ASSERT_FALSE(list.conversations.isEmpty());
        EXPECT_EQ(list.conversations.at(0).title, k.title);
        // The chat that opened must be the very row at the head of the list, compared by id
        // because titles may repeat.
        EXPECT_EQ(*f.openChat(), list.conversations.at(0).id);
        EXPECT_FALSE(f.nav->routeNames().contains("inviteMembersPage"));
    }
}

// Runs one sequence of inputs for both kinds and compares the create button at each point. A group
// depends on having a pick, a channel on having a name, so the two kinds disagree in the middle
// and agree at the start and the end.
TEST(PickerScreens, GroupsNeedAColleagueChannelsANameAndBothSendTheTrimmedName) {
    const struct {
        CreateConversationType type;
        const char* title;
        const char* kind;
    } cases[] = {{CreateConversationType::groupChat, "new_group", "group"},
                 {CreateConversationType::channel, "new_channel", "channel"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        PeopleFixture f(1100, 900);
        f.answerCreatedWithoutTitle();
        // Both callbacks only record here: the created row and the id handed to the opener, which
        // takes the place of the router's own way of opening a chat.
        QList<ConversationViewItem> created;
        QStringList opened;
        common::detach(
            ConversationAppRouter::openNewConversationPage([&](const ConversationViewItem& row) { created << row; },
                                                           [&](const QString& id) { opened << id; }, k.type),
            QStringLiteral("open"));
        ASSERT_TRUE(f.waitForRoute("newConversationPage"));
        auto* page = f.shown<conversation::NewConversationPage>();
        ColleaguePickerBody* body = f.pickerBody();
        EXPECT_EQ(f.shown<conversation::PickerDialogLayout>()->titleLabel()->text(), shared::tr(k.title));
        PickerActionButton* create = page->createButton();
        // The button and the name field can be null, as they are for a direct chat, so they are
        // checked before use.
        ASSERT_TRUE(create && page->nameField());
        EXPECT_TRUE(page->nameField()->hasFocus());
        EXPECT_EQ(page->nameField()->placeholderText(),
                  shared::tr(k.type == CreateConversationType::channel ? "channel_name" : "group_name"));
        EXPECT_FALSE(create->isEnabled());
        EXPECT_EQ(create->fill(), QColor::fromRgba(PickerActionButton::kDisabledFill));
        // Blanks are no name.
        QTest::keyClicks(page->nameField(), "   ");
        EXPECT_FALSE(create->isEnabled());
        // A click on the disabled button must create nothing. If it did, the check for exactly one
        // created row at the end would fail.
        click(create);
        clickColleague(body, "Tomas Berg");
        const bool isGroup = k.type == CreateConversationType::groupChat;
        EXPECT_EQ(create->isEnabled(), isGroup) << "a group needs a colleague, a channel a name";
        // A second tap takes Tomas back, so neither kind has what it needs: nobody is picked and
        // the field still holds only blanks.
        clickColleague(body, "Tomas Berg");
        EXPECT_FALSE(create->isEnabled());
        // The field now has blanks on both sides of the name. That is enough for a channel, while
        // a group without a pick stays disabled.
        QTest::keyClicks(page->nameField(), "Studio news  ");
        EXPECT_EQ(create->isEnabled(), !isGroup);
        clickColleague(body, "Mara Ionescu");
        clickColleague(body, "Kai");
        EXPECT_TRUE(create->isEnabled());
        EXPECT_EQ(create->fill(), QColor::fromRgba(PickerActionButton::kEnabledFill));
        f.screenshot(isGroup ? "new_group_dialog" : "new_channel_dialog");
        click(create);
        // The opener is the callback waited for, and the created row is expected to be there
        // already, so the row has to be reported before its chat is opened.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !opened.isEmpty(); }));
        const Json sent = f.sentBody("POST", QStringLiteral("/chat/api/conversations/"));
        EXPECT_EQ(sent.at("kind"), k.kind);
        EXPECT_EQ(sent.at("name"), "Studio news");
        // Tomas was picked and taken back, so his id must be missing; Mara and Kai follow in the
        // order of their taps.
        EXPECT_EQ(sent.at("member_sso_ids"), Json::array({"sso-colleague-3", "sso-colleague-5"}));
        ASSERT_EQ(created.size(), 1);
        EXPECT_EQ(opened, QStringList({created[0].id}));
        EXPECT_EQ(created[0].title, "Mara, Kai") << "the first words of the picks name a row without a title";
        EXPECT_EQ(f.nav->depth(), 0) << "the dialog closed and the given opener was used";
    }
}

// A direct chat needs no selection: one tap on a row sends the request and opens the chat. No
// opener is passed, so the router opens it, and the first callback puts the new row into the list.
TEST(PickerScreens, ADirectChatStartsWithOneTapAndOpensThroughTheRouter) {
    PeopleFixture f(700, 900);
    auto& list = f.start();
    common::detach(
        ConversationAppRouter::openNewConversationPage(
            [&](const ConversationViewItem& row) { list.addConversation(row); }, {}, CreateConversationType::chat),
        QStringLiteral("open"));
    ASSERT_TRUE(f.waitForRoute("newConversationPage"));
    auto* page = f.shown<conversation::NewConversationPage>();
    ColleaguePickerBody* body = f.pickerBody();
    EXPECT_EQ(f.shown<conversation::PickerHeader>()->titleLabel()->text(), shared::tr("new_chat"));
    // With one tap doing all the work there is neither a create button nor a name field; both are
    // null, and the search field takes the focus instead.
    EXPECT_FALSE(page->createButton());
    EXPECT_FALSE(page->nameField());
    EXPECT_TRUE(body->searchField()->hasFocus());
    EXPECT_EQ(trailingOf(body, "Mara Ionescu"), Trailing::chevron);
    f.screenshot("new_chat_page");
    clickColleague(body, "Mara Ionescu");
    // The tap must not leave a pick behind, so there are no chips and the label does not turn into
    // a counter.
    EXPECT_TRUE(chipTexts(body).isEmpty());
    EXPECT_EQ(body->sectionLabel()->text(), shared::tr("colleagues"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.openChat().has_value(); }));
    // Direct chats have an endpoint of their own that takes a single sso_id. Exactly one request
    // may arrive for the one tap.
    const auto sent = f.services.server().requestsTo(QStringLiteral("/chat/api/conversations/dm/"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json(), Json({{"sso_id", "sso-colleague-3"}}));
    EXPECT_EQ(list.conversations.at(0).title, "Mara Ionescu");
    EXPECT_EQ(*f.openChat(), list.conversations.at(0).id);
}

// When the service refuses, its "detail" text is shown to the user, the callback is not run and
// the screen stays. Pick and button remain usable, so the user can try again without choosing
// anew.
TEST(PickerScreens, AFailedCreateLeavesTheScreenWithItsChoice) {
    PeopleFixture f(1100, 900);
    f.services.server().on("POST", "/chat/api/conversations/",
                           FakeReply::json(400, Json{{"detail", "Groups are paused."}}));
    int created = 0;
    common::detach(ConversationAppRouter::openNewConversationPage([&](const ConversationViewItem&) { ++created; }, {},
                                                                  CreateConversationType::groupChat),
                   QStringLiteral("open"));
    ASSERT_TRUE(f.waitForRoute("newConversationPage"));
    auto* page = f.shown<conversation::NewConversationPage>();
    ColleaguePickerBody* body = f.pickerBody();
    clickColleague(body, "Tomas Berg");
    click(page->createButton());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snack() == "Groups are paused."; }));
    EXPECT_EQ(created, 0);
    EXPECT_EQ(f.topRoute(), "newConversationPage");
    EXPECT_EQ(chipTexts(body), QStringList({"Tomas"}));
    EXPECT_TRUE(page->createButton()->isEnabled());
}

TEST(PickerScreens, AgentChatsAreNotOfferedYet) {
    PeopleFixture f(1100, 900);
    common::detach(ConversationAppRouter::openNewConversationPage({}, {}, CreateConversationType::agentChat),
                   QStringLiteral("open"));
    // The refusal is a short message and not a page, so the test waits for the message; there is
    // no route to wait for.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snack() == shared::tr("coming_soon"); }));
    EXPECT_EQ(f.nav->depth(), 0);
}

// The chat module gives the call page's "add people" this picker: what is
// picked there by clicks is whom the call page invites.
TEST(CallPeople, TheCallPagesAddPeopleAsksThisPicker) {
    PeopleFixture f(1100, 900);
    auto& picker = live_kit::CallPage::callPeoplePicker();
    ASSERT_TRUE(picker);
    // The pending answer is kept while the page is worked and awaited only after the add button
    // was clicked. Awaiting it here would wait for a choice nobody has made yet.
    auto result = picker({kLeeSso});
    ASSERT_TRUE(f.waitForRoute("addCallPeoplePage"));
    ColleaguePickerBody* body = f.pickerBody();
    EXPECT_EQ(trailingOf(body, "Lee Moran"), Trailing::status) << "who is in the call is not offered";
    clickColleague(body, "Mara Ionescu");
    clickColleague(body, "Tomas Berg");
    click(f.shown<conversation::AddCallPeoplePage>()->addButton());
    EXPECT_EQ(testing_support::await(std::move(result)),
              std::optional<QList<QString>>({"sso-colleague-3", "sso-colleague-4"}));
}

// The picker must act alike on the narrow and the wide window. One round adds two people, with a
// search in between; a second round leaves by the back button.
TEST(CallPeople, AnswersThePicksInOrderAcrossSearchesAndNothingWhenClosed) {
    for (const int width : {700, 1100}) {
        SCOPED_TRACE(width);
        PeopleFixture f(width, 900);
        auto result = ConversationAppRouter::pickCallPeople({kLeeSso});
        ASSERT_TRUE(f.waitForRoute("addCallPeoplePage"));
        auto* page = f.shown<conversation::AddCallPeoplePage>();
        ColleaguePickerBody* body = f.pickerBody();
        // This picker has a PickerHeader at both widths, unlike the conversation pickers, which
        // use PickerDialogLayout on the wide window.
        EXPECT_EQ(f.shown<conversation::PickerHeader>()->titleLabel()->text(), shared::tr("call_add_people"));
        EXPECT_EQ(rowOfName(body, "Ana Petrescu"), -1) << "the user is not listed";
        EXPECT_EQ(trailingOf(body, "Lee Moran"), Trailing::status);
        EXPECT_EQ(body->list()->lookOf(rowOfName(body, "Lee Moran")).status, shared::tr("call_in_call_label"));
        // The person already in the call cannot be picked, so the add button stays disabled; it
        // follows Kai being picked and taken back.
        clickColleague(body, "Lee Moran");
        EXPECT_FALSE(page->addButton()->isEnabled());
        clickColleague(body, "Kai");
        EXPECT_TRUE(page->addButton()->isEnabled());
        clickColleague(body, "Kai");
        EXPECT_FALSE(page->addButton()->isEnabled()) << "off again with the last one gone";
        clickColleague(body, "Tomas Berg");
        search(f, body, "mara");
        // The search drops Tomas's row but not his pick; his mark is checked again once the full
        // list is back.
        EXPECT_EQ(rowOfName(body, "Tomas Berg"), -1);
        clickColleague(body, "Mara Ionescu");
        search(f, body, "");
        EXPECT_EQ(trailingOf(body, "Tomas Berg"), Trailing::selected) << "the mark is back with the row";
        // Only the run at 1100 shows a sheet with a fixed height, 640 in a window 900 high.
        if (width > 900) {
            QWidget* sheet = f.shown<QWidget>(QStringLiteral("addCallPeoplePage"));
            EXPECT_EQ(sheet->height(), 640);
        }
        f.screenshot(width < 900 ? "call_people_page" : "call_people_sheet");
        ASSERT_TRUE(page->addButton()->isVisible());
        click(page->addButton());
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.topRoute() != "addCallPeoplePage"; }))
            << "the add button closes the picker";
        // Tomas (4) was picked before the search and Mara (3) during it, so the answer keeps the
        // order of the taps across both lists.
        EXPECT_EQ(testing_support::await(std::move(result)),
                  std::optional<QStringList>({"sso-colleague-4", "sso-colleague-3"}));

        // Closed by its back button or dismissed: none.
        auto again = ConversationAppRouter::pickCallPeople({});
        ASSERT_TRUE(f.waitForRoute("addCallPeoplePage"));
        ColleaguePickerBody* second = f.pickerBody();
        // A pick is made before leaving, so that the missing answer proves that going back
        // discards it.
        clickColleague(second, "Kai");
        // The round back button takes taps in its press area.
        QWidget* back = f.shown<conversation::PickerHeader>()->backButton();
        // A synthetic click goes straight to the widget it is given and is not passed down to a
        // child, so the child under the centre is looked up first. childAt gives null when there
        // is none, and then the button itself is clicked.
        QWidget* press = back->childAt(back->rect().center());
        click(press ? press : back);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.nav->depth() == 0; }))
            << "the back button closes the picker";
        // Leaving gives no value at all, which a caller can tell apart from an empty list.
        EXPECT_EQ(testing_support::await(std::move(again)), std::nullopt);
    }
}
