/*
 * Drives the chat info page, the desktop profile panel, the settings sheet, the members page and
 * the shared items list as a user would, with mouse, wheel and keys, and checks what they show,
 * request and announce. Most tests build a ChatInfoFixture, open a screen through the router, wait
 * by running the event loop until a controller holds its data, then act on the widgets. Server
 * answers are replaced per path where a test needs pages, delays or refusals. The list tests work
 * without a server and compare layouts directly. Language, time zone, launcher and live calls are
 * process-wide, so tests that change them set them before use and several put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include "chat_info_fixture.h"
#include "common/detach.h"
#include "conversation/calls/live_calls.h"
#include "conversation_screens/calls/live_call_views.h"
#include "conversation_screens/list/conversation_list_openers.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "conversation_screens/pages/chat_info/chat_info_page.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "conversation_screens/pages/chat_info/chat_profile_panel.h"
#include "conversation_screens/pages/chat_info/chat_settings_sheet.h"
#include "conversation_screens/pages/members/members_page.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/routing/chat_pages.h"
#include "conversation_screens/routing/people_screens.h"
#include "live_calls_fixture.h"
#include "pages/chat_info/chat_info_parts.h"
#include "shared/framework/translations.h"
#include "shared/popups/action_popup_widget.h"
#include "testing/layout_checks.h"
#include "testing/time_zone.h"
#include "widgets/painted_card.h"

using conversation::ChatInfoController;
using conversation::ChatInfoPage;
using conversation::ChatInfoTab;
using conversation::ChatMembersListWidget;
using conversation::ChatProfilePanel;
using conversation::ChatSettingsOption;
using conversation::ChatSettingsSheet;
namespace ConversationAppRouter = conversation::ConversationAppRouter;
using conversation::MembersPage;
using conversation_domain::ConversationKind;

namespace {

// Clicks the middle of the widget unless a point is given. A null QPoint is (0, 0), so the exact
// top-left corner can't be asked for: it becomes the centre. On a null widget the assertion leaves
// this helper alone; the calling test goes on.
void click(QWidget* w, QPoint at = {}) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// Pushes the chat info page of `id` and waits for its conversation.
ChatInfoPage* openPage(ChatInfoFixture& f, const QString& id) {
    // The checks here are EXPECTs because an ASSERT of gtest can't be used in a function that
    // returns a value. A caller has to ASSERT the returned pointer itself, as it is null when no
    // page came up.
    ConversationAppRouter::openChatInfoPage(id);
    EXPECT_TRUE(f.waitForRoute("chatInfoPage"));
    auto* page = f.shown<ChatInfoPage>();
    EXPECT_TRUE(page);
    if (!page) return nullptr;
    // Both conditions matter: the conversation and the first tab's items are loaded separately,
    // and a test that clicks or counts requests before both are in would race with them. On a
    // timeout the failure is noted and the page is still returned.
    EXPECT_TRUE(testing_support::processEventsUntil([&] {
        return page->controller_().conversation.value().has_value() && !page->controller_().isLoadingSelectedTab();
    }));
    return page;
}

// Pushes the desktop panel of `id` at the right of a page and waits for its
// conversation and first shared items; null when they do not come.
ChatProfilePanel* showPanel(const QString& id, std::function<void()> onClose, const QString& subtitle) {
    // The panel is put into a host with a stretch before it, so it keeps to the right edge as it
    // does beside a chat. Adding it to the layout makes the host its parent.
    auto* panel = new ChatProfilePanel(id, std::move(onClose), subtitle);
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(panel);
    // The push is detached instead of awaited, so that this function can go on to run the event
    // loop until the panel is filled.
    common::detach(shared::AppRouter::pushSlideRightAny(host), "host");
    // The panel and its shared items view have a controller each, so the wait asks both: the
    // panel's for the conversation, the view's for its first tab. The view can be null, hence the
    // check before it is used.
    const bool shown = testing_support::processEventsUntil([&] {
        return panel->isVisible() && panel->controller_().conversation.value().has_value() && panel->sharedItems() &&
               !panel->sharedItems()->controller_().isLoadingSelectedTab();
    });
    return shown ? panel : nullptr;
}

// False both when the page has no card under that key and when the card is there but hidden, so a
// kind of chat may do either.
bool visibleAction(ChatInfoPage* page, const char* key) {
    auto* card = page->action(QString::fromLatin1(key));
    return card && card->isVisible();
}

// The row's remove button of the member named `name`.
std::optional<QRect> removeOf(ChatMembersListWidget* list, const QString& name) {
    // The index in members() is also the row index that removeRect() takes. With equal names the
    // first one wins. An empty result without a noted failure means that the member is there but
    // its row has no remove button; a missing member notes a failure as well.
    for (int i = 0; i < list->members().size(); ++i)
        if (list->members()[i].name == name) return list->removeRect(i);
    ADD_FAILURE() << "no member " << name.toStdString();
    return std::nullopt;
}

}  // namespace

// Takes a direct chat through its loading state first, then a group, a channel and a meeting
// through what differs between them: call and video, renaming, the status pill and the contact
// details.
TEST(ChatInfoPage, WhatEachKindShowsAndTheLoadingState) {
    ChatInfoFixture f;
    const QString dm = f.idOf("Lee Moran");
    // Loading: the conversation is held back.
    f.delayChat("GET", QStringLiteral("/chat/api/conversations/%1/").arg(dm), std::chrono::milliseconds(800));
    ConversationAppRouter::openChatInfoPage(dm);
    ASSERT_TRUE(f.waitForRoute("chatInfoPage"));
    auto* loading = f.shown<ChatInfoPage>();
    ASSERT_TRUE(loading);
    // The loading checks run only while the held-back answer is still out. If it has come in
    // already, they would test the wrong state, so they are passed over and the test goes on with
    // the loaded page.
    if (!loading->controller_().conversation.value()) {
        EXPECT_FALSE(loading->moreButton()->isEnabled());
        EXPECT_FALSE(loading->action("call")->isActive());
        EXPECT_FALSE(loading->action("video")->isActive());
        EXPECT_FALSE(loading->action("mute")->isActive());
        // Search is active before the conversation is known, unlike call, video and mute, which
        // stay inactive until it arrives.
        EXPECT_TRUE(loading->action("search")->isActive());
        EXPECT_EQ(loading->tabsBar()->tabs().size(), 5);
        EXPECT_EQ(loading->nameLabel()->text(), "");
    }
    // The phone number is what the test waits for, as the contact details may come after the
    // conversation itself.
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return loading->contactDetails()->phoneRect().has_value(); }));
    EXPECT_TRUE(loading->moreButton()->isEnabled());
    EXPECT_EQ(loading->tabsBar()->tabs(), conversation::kSharedChatInfoTabs);
    EXPECT_TRUE(loading->statusPill()->isVisible());
    EXPECT_EQ(loading->nameLabel()->text(), "Lee Moran");
    EXPECT_TRUE(loading->action("call")->isActive());
    f.screenshot("chat_info_page_dm");
    f.nav->pop();

    // The pen column says whether the chat can be renamed. The channel is the one case without
    // calls and without renaming; the group and the meeting differ from each other in isMeeting()
    // alone.
    const struct {
        const char* title;
        bool calls;
        bool pen;
        qsizetype tabs;
        const char* shot;
    } cases[] = {
        {"Design crit", true, true, 5, "chat_info_page_group"},
        {"Studio community", false, false, 5, "chat_info_page_channel"},
        {"Design sync", true, true, 5, "chat_info_page_meeting"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        ChatInfoPage* page = openPage(f, f.idOf(QString::fromLatin1(k.title)));
        ASSERT_TRUE(page);
        EXPECT_EQ(visibleAction(page, "call"), k.calls);
        EXPECT_EQ(visibleAction(page, "video"), k.calls);
        EXPECT_TRUE(visibleAction(page, "mute"));
        EXPECT_TRUE(visibleAction(page, "search"));
        // The pen counts as present when the name row holds more than the name's own label and the
        // controller allows renaming. For the channel it is enough that one of the two is false.
        EXPECT_EQ(page->nameRow()->findChildren<QLabel*>().size() > 1 && page->controller_().canRename(), k.pen);
        EXPECT_EQ(page->tabsBar()->tabs().size(), k.tabs);
        EXPECT_FALSE(page->statusPill()->isVisible());
        EXPECT_FALSE(page->contactDetails()->isVisible());
        EXPECT_EQ(page->controller_().isMeeting(), QString::fromLatin1(k.title) == "Design sync");
        f.screenshot(QString::fromLatin1(k.shot));
        // Each case removes its page and lets pending events run before the next one is pushed, so
        // the pages don't pile up on the navigator.
        f.nav->pop();
        testing_support::flushEvents();
    }
}

// Walks through every tab of a group, then checks that the search belongs to the page and not to
// one tab.
TEST(ChatInfoPage, TabsShowItemsMembersAndTheirEmptyTexts) {
    ChatInfoFixture f;
    ChatInfoPage* page = openPage(f, f.idOf("Design crit"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->itemsList()->isVisible());
    EXPECT_EQ(page->itemsList()->tab(), ChatInfoTab::media);
    for (const ChatInfoTab tab : {ChatInfoTab::files, ChatInfoTab::links, ChatInfoTab::voice, ChatInfoTab::members}) {
        click(page->tabsBar(), page->tabsBar()->tabRect(tab).center());
        // A tab that isn't loading may simply not have begun yet, so the flag alone proves
        // nothing. The entry in nextCursors shows that an answer for this tab has been taken in;
        // together they mean that it is loaded and idle.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return page->controller_().nextCursors.contains(tab) && !page->controller_().isLoading(tab); }));
        EXPECT_EQ(page->tabsBar()->selected(), tab);
        if (tab == ChatInfoTab::members) {
            EXPECT_EQ(page->membersList()->members().size(), 8);
            EXPECT_TRUE(page->membersList()->hasAddRow());
        } else {
            EXPECT_TRUE(page->itemsList()->isVisible());
            EXPECT_EQ(page->itemsList()->tab(), tab);
        }
    }
    // Files were loaded in the loop above, so their groups are there as soon as the tab is
    // selected and no wait is needed.
    click(page->tabsBar(), page->tabsBar()->tabRect(ChatInfoTab::files).center());
    const auto files = page->itemsList()->groups();
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(page->itemsList()->rowTexts(files[0].items[0].id).value(0), "FILE");
    click(page->action("search")->tapTarget());
    ASSERT_TRUE(page->searchField()->isVisible());
    EXPECT_EQ(page->searchField()->placeholderText(), shared::tr("search_in", {"files"}));
    // The empty text is expected right after the keys, without running the event loop: the query
    // filters the items already loaded. The text names both the query and the tab.
    QTest::keyClicks(page->searchField(), "nothing like it");
    EXPECT_TRUE(page->emptyLabel()->isVisible());
    EXPECT_EQ(page->emptyLabel()->text(), shared::tr("chat_details_no_match", {"nothing like it", "files"}));
    click(page->tabsBar(), page->tabsBar()->tabRect(ChatInfoTab::links).center());
    EXPECT_EQ(page->controller_().query.value(), "nothing like it") << "the query stays with a new tab";
    EXPECT_EQ(page->searchField()->placeholderText(), shared::tr("search_in", {"links"}));
    // Cancelling hides the field and also empties it, so the next search doesn't start with the
    // old query.
    click(page->searchCancel());
    EXPECT_FALSE(page->searchField()->isVisible());
    EXPECT_EQ(page->searchField()->text(), "");
    f.screenshot("chat_info_page_links");
}

// The panel's tab row: every label whole in its cell (bold, as when selected),
// the cells side by side inside the row, in the four languages.
TEST(ChatProfilePanel, TheTabRowKeepsEveryLabelWholeInEveryLanguage) {
    const QList<ChatInfoTab> all{ChatInfoTab::media, ChatInfoTab::files, ChatInfoTab::links, ChatInfoTab::voice,
                                 ChatInfoTab::members};
    for (const char* language : {"en", "ro", "ru", "de"}) {
        SCOPED_TRACE(language);
        shared::Translations::instance().setLocale(QString::fromLatin1(language), QString::fromLatin1(language));
        // Tried with all five tabs, the tightest case, and with media and files alone, where the
        // labels have room for their full size.
        for (const QList<ChatInfoTab>& tabs : {all, all.mid(0, 2)}) {
            conversation::ChatInfoTabsBar bar(true, {});
            bar.resize(ChatProfilePanel::kWidth, conversation::ChatInfoTabsBar::kHeight);
            bar.setTabs(tabs, ChatInfoTab::members);
            int right = 0;
            for (const ChatInfoTab tab : tabs) {
                const QRect cell = bar.tabRect(tab);
                const QString label = shared::tr(conversation::labelKey(tab));
                // The label is painted 4 px in from each side of its cell.
                EXPECT_GE(cell.width() - 8,
                          QFontMetrics(conversation::cards::font(700, bar.labelSize())).horizontalAdvance(label))
                    << label.toStdString() << " is cut";
                // QRect::right() is the last pixel inside the rectangle, so the next free one is
                // right() + 1. A cell from 0 that is 60 wide has right() 59, and the next cell may
                // begin at 60 but not before.
                EXPECT_GE(cell.left(), right);
                right = cell.right() + 1;
            }
            EXPECT_LE(right, bar.width());
            // The bar may shrink its labels to make them fit, but not below 12; with two tabs it
            // must stay at 15.
            EXPECT_GE(bar.labelSize(), 12);
            if (tabs.size() == 2) {
                EXPECT_EQ(bar.labelSize(), 15) << "room enough for the full size";
                EXPECT_EQ(bar.tabRect(tabs[0]).width(), bar.tabRect(tabs[1]).width()) << "equal cells";
            }
        }
    }
    // The translations are one instance for the whole process, so English is put back for the
    // tests that run after this one.
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

// The chat's details in Romanian: the phone page of a direct chat and of a
// group, and the desktop panel with its media and members, pass the layout
// checks.
TEST(ChatInfoScreens, TheDetailsInRomanianAreTidyInBothLayouts) {
    // After each fixture: signing in sets the stored language.
    const auto romanian = [] {
        shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    };
    // Runs on each way out, including the return of a failed ASSERT. It is declared before the
    // fixtures, so it is destroyed after them and English is the last language set.
    const auto english =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    {
        // The phone-sized fixture lives in a block of its own, so its window and services are gone
        // before the desktop-sized one is built.
        ChatInfoFixture f;
        romanian();
        for (const char* title : {"Lee Moran", "Design crit"}) {
            SCOPED_TRACE(title);
            ChatInfoPage* page = openPage(f, f.idOf(QString::fromLatin1(title)));
            ASSERT_TRUE(page);
            // Only the direct chat has contact details to wait for; waiting for a phone number on
            // the group would run into the timeout.
            if (QString::fromLatin1(title) == "Lee Moran")
                ASSERT_TRUE(testing_support::processEventsUntil(
                    [&] { return page->contactDetails()->phoneRect().has_value(); }));
            testing_support::flushEvents();
            layout_checks::expectTidy(page);
            // The first word of the title names the picture: "Lee Moran" gives
            // chat_info_page_ro_Lee and "Design crit" gives chat_info_page_ro_Design.
            f.screenshot(QStringLiteral("chat_info_page_ro_%1").arg(QString::fromLatin1(title).split(u' ').first()));
            f.nav->pop();
            testing_support::flushEvents();
        }
    }
    ChatInfoFixture f(1100, 800);
    romanian();
    // The subtitle is handed over ready-made by whoever opens the panel, so it is passed here in
    // Romanian already.
    ChatProfilePanel* panel = showPanel(
        f.idOf("Design crit"), [] {}, QStringLiteral("8 membri"));
    ASSERT_TRUE(panel);
    testing_support::flushEvents();
    layout_checks::expectTidy(panel);
    // The action cards draw their labels whole, on two lines where one is too short.
    for (const char* key : {"call", "video", "mute", "add_member"}) {
        const auto* card = panel->action(QString::fromLatin1(key));
        ASSERT_TRUE(card) << key;
        // shownLabel() gives the lines as drawn. Joined by a space they must equal the
        // translation, so a word that was cut, shortened or dropped fails here.
        EXPECT_EQ(card->shownLabel().join(u' '), shared::tr(QString::fromLatin1(key)));
    }
    f.screenshot("chat_profile_panel_ro");
    click(panel->tabsBar(), panel->tabsBar()->tabRect(ChatInfoTab::members).center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return panel->membersList()->members().size() == 8; }));
    testing_support::flushEvents();
    layout_checks::expectTidy(panel);
    f.screenshot("chat_profile_panel_members_ro");
}

TEST(ChatInfoPage, WheelScrollingAsksTheNextPageWithin400OfTheEnd) {
    ChatInfoFixture f;
    const QString crit = f.idOf("Design crit");
    const QString path = QStringLiteral("/chat/api/conversations/%1/shared/").arg(crit);
    // Thirty links a page, three pages.
    f.services.server().on("GET", path, [&f, path](const testing_support::RecordedRequest& r) {
        if (r.query.queryItemValue("tab") != "links") return f.standinReply(path, r);
        // The first read carries no cursor and gets page 0. Later reads bring back the number
        // handed out as next_cursor.
        const int page = r.query.queryItemValue("cursor").isEmpty() ? 0 : r.query.queryItemValue("cursor").toInt();
        // Ids and seq run on across the pages, so no two items collide: page 1 begins with lm-1-0
        // and seq 1 * 30 + 0 + 1 = 31.
        Json results = Json::array();
        for (int i = 0; i < 30; ++i)
            results.push_back(
                Json{{"message_id", QStringLiteral("lm-%1-%2").arg(page).arg(i).toStdString()},
                     {"seq", page * 30 + i + 1},
                     {"sender", Json{{"sso_id", "sso-demo-2"}, {"display_name", "Lee Moran"}}},
                     {"created_at", "2026-11-02T10:00:00Z"},
                     {"attachment", nullptr},
                     {"url", QStringLiteral("https://quorvel.test/l/%1/%2").arg(page).arg(i).toStdString()}});
        // Page 0 hands out cursor "1", page 1 hands out "2" and page 2 hands out null, which ends
        // the paging.
        return FakeReply::json(200, Json{{"results", results},
                                         {"next_cursor", page < 2 ? Json(std::to_string(page + 1)) : Json(nullptr)}});
    });
    ChatInfoPage* page = openPage(f, crit);
    ASSERT_TRUE(page);
    click(page->tabsBar(), page->tabsBar()->tabRect(ChatInfoTab::links).center());
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return page->controller_().items.value().value(ChatInfoTab::links).size() == 30; }));
    testing_support::flushEvents();
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    // The test makes sense only if the first thirty links reach further than the paging distance
    // below the view. In a shorter list the next page would be asked for before any scrolling.
    ASSERT_GE(bar->maximum() - bar->value(), ChatInfoPage::kPagingDistance);
    EXPECT_EQ(f.sharedReads(crit, "links"), 1) << "far from the end nothing more is asked";
    QWidget* viewport = page->scrollArea()->viewport();
    // A read counts as asked for once the controller marks the tab as loading or the server has
    // recorded it. The server sees it later, so the loading flag catches the very wheel step that
    // caused it.
    auto asked = [&] { return page->controller_().isLoading(ChatInfoTab::links) || f.sharedReads(crit, "links") > 1; };
    // At most 60 wheel steps, so a page that never asks ends the loop and fails at the wait below
    // instead of hanging.
    for (int i = 0; i < 60 && !asked(); ++i) {
        const int before = bar->maximum() - bar->value();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // One notch down is an angle of -120. The pixel delta is left empty, and the position is
        // the middle of the viewport in both local and global coordinates.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // sendEvent() returns after the event is handled, so each step can be judged at once, and
        // in both directions: asked means within the distance, not asked means still outside it.
        if (asked())
            EXPECT_LT(bar->maximum() - bar->value(), ChatInfoPage::kPagingDistance) << "asked at " << before;
        else
            EXPECT_GE(bar->maximum() - bar->value(), ChatInfoPage::kPagingDistance);
    }
    // Exactly two reads: one arrival near the end brings one page, and the list grows from 30 to
    // 60 items.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.sharedReads(crit, "links") == 2; }));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return page->controller_().items.value().value(ChatInfoTab::links).size() == 60; }));
}

namespace {

// The places of every item of the list, by id.
QHash<QString, QRect> placesOf(const conversation::ChatSharedItemsList& list) {
    // An item the list has no place for is entered with an empty rectangle, so it shows up as a
    // difference when two results are compared. Ids must be unique, since a second item with the
    // same id would replace the first.
    QHash<QString, QRect> places;
    for (const auto& group : list.groups())
        for (const auto& item : group.items) places.insert(item.id, list.itemRect(item.id).value_or(QRect()));
    return places;
}

conversation::ChatAttachmentViewItem sharedItem(const QString& id, const common::DateTime& sentAt) {
    conversation::ChatAttachmentViewItem item;
    item.id = id;
    item.title = id + QStringLiteral(".pdf");
    item.sentAt = sentAt;
    return item;
}

}  // namespace

// A page taken in places its own items (and the groups below them, which it
// moves) where a layout of everything puts them, in the grid of media (a
// page that goes on in a row begun before) as in the cards of rows.
TEST(ChatSharedItemsList, APageIsPlacedAloneWhereALayoutOfEverythingPutsIt) {
    // The dates below are local times and the groups are months, so the zone is fixed before any
    // date is made; otherwise an item near a month's edge could land in another group.
    testing_support::TimeZoneScope zone("UTC0");
    using common::DateTime;
    auto march = [](int day) { return DateTime::local(2026, 3, day, 10, 0); };
    auto february = [](int day) { return DateTime::local(2026, 2, day, 10, 0); };
    // Items run from new to old, and placed is the number each page should lay out. The first
    // three pages lay out just their own 4, 3 and 2. The last adds a7 to March, above the February
    // group, so b1, b2 and b3 move too: 1 + 3 = 4.
    const struct {
        QList<conversation::ChatAttachmentViewItem> page;
        int placed;
    } pages[] = {
        {{sharedItem("a1", march(30)), sharedItem("a2", march(28)), sharedItem("a3", march(20)),
          sharedItem("a4", march(18))},
         4},
        {{sharedItem("a5", march(10)), sharedItem("a6", march(2)), sharedItem("b1", february(27))}, 3},
        {{sharedItem("b2", february(20)), sharedItem("b3", february(2))}, 2},
        // A late item of March: the February group below moves with it.
        {{sharedItem("a7", march(1))}, 1 + 3},
    };
    for (const ChatInfoTab tab : {ChatInfoTab::media, ChatInfoTab::files, ChatInfoTab::voice}) {
        SCOPED_TRACE(int(tab));
        conversation::ChatSharedItemsList list(nullptr, {});
        // Only the width is a real input here. The height of 10 is a mere start, since the list
        // takes the height its layout needs, which the check against heightAt(360) confirms.
        list.resize(360, 10);
        conversation::ChatAttachmentGrouper grouper;
        QList<conversation::ChatAttachmentViewItem> all;
        for (const auto& p : pages) {
            const qsizetype from = all.size();
            all += p.page;
            // The grouper gets the whole list and the index at which the new items begin, which is
            // 4 for the second page. Its result describes what changed and is what extendGroups()
            // needs to leave the rest alone.
            const auto changed = grouper.add(all, from);
            ASSERT_TRUE(changed);
            // The first page has to go through setGroups(), which also tells the list its tab and
            // so the kind of layout. Later pages extend that layout.
            if (from == 0)
                list.setGroups(tab, grouper.groups());
            else
                list.extendGroups(grouper.groups(), *changed);
            EXPECT_EQ(list.lastPlacedItems(), p.placed) << p.page.first().id.toStdString();
            // The yardstick is a fresh list that gets all groups at once. Groups, places and
            // height must agree with the list that grew page by page, or the shortcut has drifted
            // from the full layout.
            conversation::ChatSharedItemsList whole(nullptr, {});
            whole.resize(360, 10);
            whole.setGroups(tab, grouper.groups());
            EXPECT_EQ(list.groups(), whole.groups());
            EXPECT_EQ(placesOf(list), placesOf(whole)) << p.page.first().id.toStdString();
            EXPECT_EQ(list.height(), whole.height());
            EXPECT_EQ(list.height(), list.heightAt(360));
        }
    }
}

// Hundreds of rows: a frame paints the rows in view, and a click finds its row.
TEST(ChatSharedItemsList, AFramePaintsWhatIsInViewAndAClickOpensItsRow) {
    testing_support::TimeZoneScope zone("UTC0");
    QStringList opened;
    auto* list = new conversation::ChatSharedItemsList(
        nullptr, [&](const conversation::ChatAttachmentViewItem& item) { opened << item.id; });
    QScrollArea scroll;
    // The scroll area must not resize the list, which determines its own height; setWidget() also
    // hands the list over to the scroll area.
    scroll.setWidgetResizable(false);
    scroll.setWidget(list);
    scroll.resize(380, 600);
    list->resize(360, 10);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    conversation::ChatAttachmentGrouper grouper;
    QList<conversation::ChatAttachmentViewItem> all;
    const common::DateTime newest = common::DateTime::local(2026, 11, 30, 12, 0);
    for (int page = 0; page < 12; ++page) {
        const qsizetype from = all.size();
        // One file every 6 hours. The 600 files go back about 150 days, from the end of November
        // into July, so pages both continue a month and open new ones. As each page joins at the
        // very end, it places its own 50 items and moves nothing.
        for (int i = 0; i < 50; ++i)
            all << sharedItem(QStringLiteral("f%1").arg(from + i), newest.addSeconds(-(from + i) * 6 * 3600));
        const auto changed = grouper.add(all, from);
        ASSERT_TRUE(changed);
        if (from == 0)
            list->setGroups(ChatInfoTab::files, grouper.groups());
        else
            list->extendGroups(grouper.groups(), *changed);
        EXPECT_EQ(list->lastPlacedItems(), 50);
    }
    ASSERT_GT(list->height(), 600 * 50);
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    // repaint() paints before it returns, so the count read next belongs to this frame at the
    // bottom of the list.
    scroll.viewport()->repaint();
    EXPECT_GT(list->lastPaintedItems(), 0);
    // Counted at 60 px a row, a 600 px view holds 10 rows, plus one cut at the top and one at the
    // bottom: at most 12 of the 600.
    EXPECT_LE(list->lastPaintedItems(), 600 / 60 + 2);
    // f599 is the last of 12 * 50 files. The clicks go to the list in its own coordinates, so the
    // row has to be found deep down in it and not just near its top.
    const QRect last = list->itemRect(QStringLiteral("f599")).value_or(QRect());
    ASSERT_FALSE(last.isEmpty());
    QTest::mouseClick(list, Qt::LeftButton, {}, last.center());
    const QRect earlier = list->itemRect(QStringLiteral("f597")).value_or(QRect());
    QTest::mouseClick(list, Qt::LeftButton, {}, earlier.center());
    EXPECT_EQ(opened, QStringList({"f599", "f597"}));
}

// The chat info page pages its files: each page is placed alone and every
// row already shown stays where it was; a change of the members or of the
// loading moves nothing, and a search regroups.
TEST(ChatInfoPage, PagedFilesArePlacedOnceAndOtherValuesMoveNothing) {
    testing_support::TimeZoneScope zone("UTC0");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ChatInfoFixture f;
    const QString crit = f.idOf("Design crit");
    // Six pages of 30 files, one every 20 hours: most pages open a month.
    QList<QList<ChatInfoFixture::SharedFile>> pages;
    const QDateTime newest(QDate(2026, 11, 30), QTime(12, 0), Qt::UTC);
    for (int page = 0; page < 6; ++page) {
        pages.append(QList<ChatInfoFixture::SharedFile>());
        for (int i = 0; i < 30; ++i) {
            // The number counts through all pages and is padded to three digits, so file 7 is
            // "Report 007.pdf". The padding lets the later search for "report 17" match 170 to 179
            // and not 17 itself, which is "Report 017.pdf".
            const int n = page * 30 + i;
            pages.last().append({QStringLiteral("Report %1.pdf").arg(n, 3, 10, QLatin1Char('0')),
                                 newest.addSecs(-qint64(n) * 20 * 3600).toString(Qt::ISODate)});
        }
    }
    // The pages must be in place before the screen opens, so that the first read of the files
    // already gets them.
    f.serveFiles(crit, pages);
    ChatInfoPage* page = openPage(f, crit);
    ASSERT_TRUE(page);
    ChatInfoController& c = page->controller_();
    click(page->tabsBar(), page->tabsBar()->tabRect(ChatInfoTab::files).center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.nextCursors.contains(ChatInfoTab::files); }));
    testing_support::flushEvents();
    auto* list = page->itemsList();
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    for (int next = 1; next < 6; ++next) {
        SCOPED_TRACE(next);
        const QHash<QString, QRect> before = placesOf(*list);
        ASSERT_EQ(before.size(), next * 30);
        bar->setValue(bar->maximum());
        // Besides the new items, the loading mark has to be gone before the next round jumps to
        // the end, so that each round asks for a page of its own.
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            return c.items.value().value(ChatInfoTab::files).size() == (next + 1) * 30 && !c.isLoadingSelectedTab();
        }));
        testing_support::flushEvents();
        // The 30 rows already shown, and all later ones, are left alone: only the new page is laid
        // out, whether it continues a month or opens one.
        EXPECT_EQ(list->lastPlacedItems(), 30);
        const QHash<QString, QRect> after = placesOf(*list);
        EXPECT_EQ(after.size(), (next + 1) * 30);
        for (auto at = before.cbegin(); at != before.cend(); ++at)
            EXPECT_EQ(after.value(at.key()), at.value()) << at.key().toStdString();
        // The groups built up page by page must equal those made from all the loaded files in one
        // go.
        EXPECT_EQ(list->groups(), conversation::groupAttachments(c.items.value().value(ChatInfoTab::files), QString()));
    }
    // The last file, number 179, was sent 179 * 20 = 3580 hours, a little over 149 days, before 30
    // November noon, which is 4 July. That makes five months.
    EXPECT_EQ(list->groups().size(), 5) << "November back to July";
    EXPECT_EQ(list->groups().first().items.first().title, "Report 000.pdf");
    EXPECT_EQ(list->groups().last().items.last().title, "Report 179.pdf");

    // A month's start in the middle of the view, for a person to look at.
    const QString octoberFirst = list->groups()[1].items.first().id;
    // The row's place is turned into coordinates of the scrolled widget; scrolling to 300 px less
    // leaves the first October row 300 px below the top edge of the view.
    bar->setValue(list->mapTo(page->scrollArea()->widget(), list->itemRect(octoberFirst)->topLeft()).y() - 300);
    page->scrollArea()->viewport()->repaint();
    EXPECT_GT(list->lastPaintedItems(), 0);
    EXPECT_LE(list->lastPaintedItems(), page->scrollArea()->viewport()->height() / 60 + 2);
    f.screenshot("chat_info_page_files_paged");

    const QHash<QString, QRect> shown = placesOf(*list);
    // The count still stands at the 30 of the last page. If clearing the members or changing the
    // loading tabs caused a new layout, it would become 180, and the comparison below would show
    // it.
    const int placed = list->lastPlacedItems();
    c.members.assignAll({});
    c.loadingTabs.set({ChatInfoTab::members});
    c.loadingTabs.set({});
    testing_support::flushEvents();
    EXPECT_EQ(placesOf(*list), shown);
    EXPECT_EQ(list->lastPlacedItems(), placed) << "nothing placed again";
    EXPECT_TRUE(list->isVisible());

    click(page->action("search")->tapTarget());
    QTest::keyClicks(page->searchField(), "report 17");
    EXPECT_EQ(list->groups(), conversation::groupAttachments(c.items.value().value(ChatInfoTab::files), "report 17"));
    EXPECT_EQ(list->lastPlacedItems(), 10) << "Report 170 to 179";
    click(page->searchCancel());
    // Ending the search lays out all 180 files again, and each returns to exactly the place it had
    // before the search.
    EXPECT_EQ(list->lastPlacedItems(), 180);
    EXPECT_EQ(placesOf(*list), shown);
}

TEST(ChatInfoPage, ThePhoneOpensItsTelAddressAndALongPressCopiesIt) {
    ChatInfoFixture f;
    // The launcher is shared by the whole program, so the recording one is set before the page can
    // open anything and the desktop one is put back at the end.
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    ChatInfoPage* page = openPage(f, f.idOf("Lee Moran"));
    ASSERT_TRUE(page);
    auto* contact = page->contactDetails();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return contact->phoneRect().has_value(); }));
    page->scrollArea()->ensureWidgetVisible(contact);
    click(contact, contact->phoneRect()->center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !launcher->opened.isEmpty(); }));
    // The number is shown as "+40 (721) 555-014"; the address keeps the plus and the digits and
    // drops spaces, brackets and hyphen.
    EXPECT_EQ(launcher->opened, QStringList({"tel:+40721555014"}));
    // Cleared first, so that a text left over from earlier can't satisfy the wait below.
    QApplication::clipboard()->clear();
    // The button stays down while the event loop runs, because the copy happens during the hold.
    // The release that follows must not count as a tap, which would open the address a second
    // time.
    QTest::mousePress(contact, Qt::LeftButton, {}, contact->phoneRect()->center());
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return QApplication::clipboard()->text() == "+40 (721) 555-014"; }));
    QTest::mouseRelease(contact, Qt::LeftButton, {}, contact->phoneRect()->center());
    EXPECT_EQ(launcher->opened.size(), 1) << "the long press opens nothing";
    EXPECT_TRUE(f.snacks.shown.contains(shared::tr("agent_chat_copied")));
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

TEST(ChatInfoPage, EnterRenamesTheGroupInPlace) {
    ChatInfoFixture f;
    const QString crit = f.idOf("Design crit");
    ChatInfoPage* page = openPage(f, crit);
    ASSERT_TRUE(page);
    click(page->nameRow());
    ASSERT_TRUE(page->nameEditor()->isVisible());
    QLineEdit* field = page->nameEditor()->field();
    // The editor takes the focus through the event loop, so the test waits for it before it types.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return field->hasFocus(); }));
    // The old name is selected so that the typed text replaces it instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, "crit room");
    EXPECT_EQ(field->text(), "Crit room") << "sentences start upper-case";
    f.screenshot("chat_info_page_rename");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !page->nameEditor()->isVisible(); }));
    EXPECT_EQ(page->nameLabel()->text(), "Crit room");
    // The request carries the name and nothing else, so renaming can't overwrite other settings of
    // the conversation.
    EXPECT_EQ(f.sentBody("PATCH", QStringLiteral("/chat/api/conversations/%1/").arg(crit)),
              Json({{"name", "Crit room"}}));
}

TEST(ChatProfilePanel, EscapeCancelsRenamingAndTabsKeepOrRenewTheSharedView) {
    ChatInfoFixture f(1100, 800);
    const QString crit = f.idOf("Design crit");
    bool closed = false;
    ChatProfilePanel* panel = showPanel(
        crit, [&closed] { closed = true; }, QStringLiteral("8 members"));
    ASSERT_TRUE(panel);
    // Both tags begin with a prefix and the conversation's id and go on after the last colon. The
    // panel and its shared view are registered under different tags and so have different
    // controllers.
    EXPECT_TRUE(panel->tag().startsWith("profile:" + crit + ":"));
    EXPECT_TRUE(panel->sharedItems()->tag().startsWith("shared:" + crit + ":"));
    EXPECT_NE(&panel->sharedItems()->controller_(), &panel->controller_());
    EXPECT_TRUE(panel->editButton()->isVisible());
    EXPECT_TRUE(panel->action("add_member")->isVisible());
    EXPECT_TRUE(panel->subtitleLabel()->isVisible());
    f.screenshot("chat_profile_panel");

    click(panel->editButton());
    ASSERT_TRUE(panel->nameEditor()->isVisible());
    QTest::keyClick(panel->nameEditor()->field(), Qt::Key_Escape);
    EXPECT_FALSE(panel->nameEditor()->isVisible());
    EXPECT_TRUE(panel->nameLabel()->isVisible());

    // Kept to compare addresses later: switching between media, files, links and voice is meant to
    // reuse this view, while a visit to the members ends it.
    auto* view = panel->sharedItems();
    click(panel->tabsBar(), panel->tabsBar()->tabRect(ChatInfoTab::links).center());
    EXPECT_EQ(panel->sharedItems(), view) << "the same view switches its tab";
    EXPECT_EQ(view->controller_().selectedTab.value(), ChatInfoTab::links);
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return view->controller_().nextCursors.contains(ChatInfoTab::links); }));
    EXPECT_TRUE(view->controller_().nextCursors.contains(ChatInfoTab::media)) << "it keeps what it loaded";
    click(panel->tabsBar(), panel->tabsBar()->tabRect(ChatInfoTab::members).center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return panel->membersList()->members().size() == 8; }));
    // The members aren't shared items, so while their tab is selected the panel has no shared view
    // at all.
    EXPECT_EQ(panel->sharedItems(), nullptr);
    // The count is taken after the members have come in; going to links and back must leave it
    // unchanged, as the panel keeps the members itself and not in the view that is replaced.
    const int reads = f.requests("GET", QStringLiteral("/chat/api/conversations/%1/members/").arg(crit));
    click(panel->tabsBar(), panel->tabsBar()->tabRect(ChatInfoTab::links).center());
    ASSERT_TRUE(panel->sharedItems());
    EXPECT_NE(panel->sharedItems(), view) << "a new view after the members";
    click(panel->tabsBar(), panel->tabsBar()->tabRect(ChatInfoTab::members).center());
    testing_support::flushEvents();
    EXPECT_EQ(f.requests("GET", QStringLiteral("/chat/api/conversations/%1/members/").arg(crit)), reads)
        << "the members load once";
    click(panel->closeButton());
    EXPECT_TRUE(closed);
}

TEST(ChatSettingsSheet, RowsFollowTheKindAndTheOpenersMuteFlag) {
    const struct {
        ConversationKind kind;
        QList<ChatSettingsOption> rows;
        const char* leave;
    } cases[] = {
        {ConversationKind::group,
         {ChatSettingsOption::members, ChatSettingsOption::changeGroupName, ChatSettingsOption::inviteMembers,
          ChatSettingsOption::mute, ChatSettingsOption::archive, ChatSettingsOption::leave},
         "leave_group"},
        {ConversationKind::channel,
         {ChatSettingsOption::members, ChatSettingsOption::inviteMembers, ChatSettingsOption::mute,
          ChatSettingsOption::archive, ChatSettingsOption::leave},
         "leave_channel"},
        {ConversationKind::dm, {ChatSettingsOption::mute, ChatSettingsOption::archive}, nullptr},
        {ConversationKind::external, {ChatSettingsOption::mute, ChatSettingsOption::archive}, nullptr},
        {ConversationKind::agent, {}, nullptr},
        {ConversationKind::room, {}, nullptr},
    };
    // optionsFor() and labelKey() are static and need no window, so the kinds are checked before
    // the fixture is built. Order counts as well as content, and agents and rooms have no rows at
    // all.
    for (const auto& k : cases) {
        EXPECT_EQ(ChatSettingsSheet::optionsFor(k.kind), k.rows);
        if (k.leave) EXPECT_EQ(ChatSettingsSheet::labelKey(ChatSettingsOption::leave, false, false, k.kind), k.leave);
    }
    // "Bot noise" is muted; the opener says not: the row follows the opener.
    ChatInfoFixture f(1100, 800);
    const QString muted = f.idOf("Bot noise");
    common::detach(ConversationAppRouter::openChatSettingsSheet(muted, false, ConversationKind::channel), "sheet");
    ASSERT_TRUE(f.waitForRoute("chatSettingsSheet"));
    auto* sheet = f.shown<ChatSettingsSheet>();
    ASSERT_TRUE(sheet);
    // Waiting for the loaded conversation is the point of this step: the sheet then knows that the
    // chat is muted, and its row must still say what the opener passed in.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return sheet->controller()->current.has_value(); }));
    EXPECT_EQ(sheet->rowLabel(ChatSettingsOption::mute), shared::tr("mute"));
    EXPECT_FALSE(sheet->handle()->isVisible()) << "no handle in the desktop dialog";
    f.screenshot("chat_settings_sheet_desktop");
}

TEST(ChatSettingsSheet, ArchiveThenUnarchivePostTheirEventsAndCloseTheSheet) {
    ChatInfoFixture f(600, 900);
    const QString crit = f.idOf("Design crit");
    common::detach(ConversationAppRouter::openChatSettingsSheet(crit, false, ConversationKind::group), "sheet");
    ASSERT_TRUE(f.waitForRoute("chatSettingsSheet"));
    auto* sheet = f.shown<ChatSettingsSheet>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return sheet->controller()->current.has_value(); }));
    EXPECT_EQ(sheet->rowLabel(ChatSettingsOption::archive), shared::tr("archive"));
    EXPECT_TRUE(sheet->handle()->isVisible());
    f.screenshot("chat_settings_sheet_phone");
    click(sheet->row(ChatSettingsOption::archive));
    // The closing of the sheet and the event are waited for one after the other, so the test
    // doesn't depend on which comes first.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.topRoute() != "chatSettingsSheet"; }));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.posted.isEmpty(); }));
    EXPECT_EQ(f.posted, QStringList({"conversationArchived:" + crit}));
    // Emptied so that the second half can compare the whole list and sees its own event alone.
    f.posted.clear();
    common::detach(ConversationAppRouter::openChatSettingsSheet(crit, false, ConversationKind::group), "sheet");
    ASSERT_TRUE(f.waitForRoute("chatSettingsSheet"));
    sheet = f.shown<ChatSettingsSheet>();
    // The opener passes the mute flag but nothing about archiving, so the row turns to "unarchive"
    // only when the sheet has loaded the conversation. A click before that would archive again.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return sheet->rowLabel(ChatSettingsOption::archive) == shared::tr("unarchive"); }));
    click(sheet->row(ChatSettingsOption::archive));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.posted.isEmpty(); }));
    // Unarchiving is announced as an ordinary update, while archiving has an event of its own.
    EXPECT_EQ(f.posted, QStringList({"conversationUpdated:" + crit}));
}

TEST(ChatSettingsSheet, LeavingFromTheInfoPagePopsExactlyTwoRoutes) {
    ChatInfoFixture f;
    const QString crit = f.idOf("Design crit");
    // Two plain named routes stand in for the chat and for whatever lies under it, so the test can
    // tell how far leaving goes back.
    common::detach(shared::AppRouter::pushSlideRightAny(new QWidget, {QStringLiteral("below"), {}, false}), "below");
    common::detach(shared::AppRouter::pushSlideRightAny(new QWidget, {QStringLiteral("chat"), {}, false}), "chat");
    ChatInfoPage* page = openPage(f, crit);
    ASSERT_TRUE(page);
    // Taken with the info page on top and before the sheet opens. Leaving closes the sheet and
    // then removes the info page and the chat, so "below" is on top and the depth is two less than
    // here.
    const int depth = f.nav->depth();
    click(page->moreButton());
    ASSERT_TRUE(f.waitForRoute("chatSettingsSheet"));
    auto* sheet = f.shown<ChatSettingsSheet>();
    click(sheet->row(ChatSettingsOption::leave));
    shared::ActionPopupWidget* popup = nullptr;
    // The lambda assigns as well as tests: it stores the popup on each try and ends the wait with
    // the first one that isn't null.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return (popup = f.shown<shared::ActionPopupWidget>()); }));
    EXPECT_EQ(popup->findChild<QLabel*>("actionTitle")->text(), shared::tr("leave_group_title"));
    click(popup->confirmButton());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.topRoute() == "below"; }));
    testing_support::flushEvents();
    EXPECT_EQ(f.nav->depth(), depth - 2);
    EXPECT_TRUE(f.posted.contains("conversationLeft:" + crit));
    // The user leaves by one request to their own entry among the members; a second one would mean
    // that the confirmation ran twice.
    EXPECT_EQ(f.services.server()
                  .requestsTo(QStringLiteral("/chat/api/conversations/%1/members/%2/").arg(crit, kDemoSso))
                  .size(),
              1);
}

TEST(MembersPage, RemoveButtonsFollowTheRoleAndARefusedRemovalKeepsTheRows) {
    ChatInfoFixture f(1100, 800);
    const QString crit = f.idOf("Design crit");
    // An ordinary member removes nobody.
    common::detach(ConversationAppRouter::openMembersPage(crit, ConversationKind::group, QStringLiteral("member"), {}),
                   "members");
    ASSERT_TRUE(f.waitForRoute("membersPage"));
    auto* page = f.shown<MembersPage>();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->list()->members().size() == 8; }));
    // The page goes by the role its opener passes in. As "member" no row offers a button, while
    // the same chat opened as "admin" below offers six of eight.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(page->list()->removeRect(i).has_value());
    f.nav->pop();
    testing_support::flushEvents();

    common::detach(ConversationAppRouter::openMembersPage(crit, ConversationKind::group, QStringLiteral("admin"), {}),
                   "members");
    ASSERT_TRUE(f.waitForRoute("membersPage"));
    page = f.shown<MembersPage>();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->list()->members().size() == 8; }));
    auto* list = page->list();
    EXPECT_EQ(list->members()[0].ssoId, kDemoSso);
    EXPECT_FALSE(list->removeRect(0)) << "not on the user's own row";
    EXPECT_EQ(list->members()[1].role, "owner");
    EXPECT_FALSE(list->removeRect(1)) << "not on the owner";
    EXPECT_EQ(list->members()[2].role, "admin");
    EXPECT_TRUE(list->removeRect(2)) << "an admin may remove another admin";
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(list->removeRect(i));
    EXPECT_EQ(list->removeLabel(), shared::tr("remove_from_group"));
    EXPECT_EQ(page->countLabel()->text(), shared::tr("members_count", {"8"}));
    f.screenshot("members_page_desktop");

    const QString lee = QStringLiteral("/chat/api/conversations/%1/members/%2/").arg(crit, kLeeSso);
    // The refusal's detail text is expected in the snack bar, which also tells the test that the
    // answer has been handled before it counts the rows.
    f.services.server().on("DELETE", lee, FakeReply::json(403, Json{{"detail", "Lee stays for the crit"}}));
    click(list, removeOf(list, "Lee Moran")->center());
    shared::ActionPopupWidget* popup = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return (popup = f.shown<shared::ActionPopupWidget>()); }));
    click(popup->confirmButton());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snacks.shown.contains("Lee stays for the crit"); }));
    // The row goes away after the server agrees and not before, so a refusal leaves all eight
    // members in place.
    EXPECT_EQ(list->members().size(), 8);

    f.services.server().on("DELETE", lee,
                           [&f, lee](const testing_support::RecordedRequest& r) { return f.standinReply(lee, r); });
    click(list, removeOf(list, "Lee Moran")->center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return (popup = f.shown<shared::ActionPopupWidget>()); }));
    click(popup->confirmButton());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return list->members().size() == 7; }));
    EXPECT_EQ(page->countLabel()->text(), shared::tr("members_count", {"7"}));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.posted.contains("conversationUpdated:" + crit); }));
}

// The member reads as the pages make them, counted once answered.
class CountedGetMembers : public conversation_domain::GetConversationMembersUseCase {
public:
    using GetConversationMembersUseCase::GetConversationMembersUseCase;
    QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> call(
        conversation_domain::GetConversationMembersUseCaseParams params) override {
        // The real use case does the work, so the page gets the same answers as without the
        // counter.
        auto result = co_await GetConversationMembersUseCase::call(std::move(params));
        // Counted when the answer is in but before the caller has it. Whoever waits for this
        // number must still run the events once more to let the caller act on the result.
        ++answered;
        co_return result;
    }
    int answered = 0;
};

TEST(MembersPage, AnOlderAnswerNeverBringsBackARemovedMember) {
    ChatInfoFixture f(600, 900);
    // Registered before the page opens, so that the page's reads pass through the counter. It
    // wraps the same repository that the fixture set up.
    auto counted = std::make_shared<CountedGetMembers>(f.locator.get<conversation_domain::ConversationRepository>());
    f.locator.registerSingleton<conversation_domain::GetConversationMembersUseCase>(counted);
    const QString crit = f.idOf("Design crit");
    const QString path = QStringLiteral("/chat/api/conversations/%1/members/").arg(crit);
    // The first read is slow; the read after the removal is quick.
    auto reads = std::make_shared<int>(0);
    f.services.server().on("GET", path, [&f, path, reads](const testing_support::RecordedRequest& r) {
        // The reply is made when the request arrives and only its delivery is held back. The first
        // answer therefore still lists all eight members, although Lee is gone by the time it
        // lands.
        const auto reply = f.standinReply(path, r);
        return (*reads)++ == 0 ? reply.after(std::chrono::milliseconds(1200)) : reply;
    });
    common::detach(ConversationAppRouter::openMembersPage(crit, ConversationKind::group, QStringLiteral("admin"), {}),
                   "members");
    ASSERT_TRUE(f.waitForRoute("membersPage"));
    auto* page = f.shown<MembersPage>();
    EXPECT_TRUE(page->spinner()->isVisible()) << "an empty preview waits for the list";
    auto* c = page->controller();
    // The removal has to wait until the first read is at the server; otherwise that read could
    // come after the removal and its answer wouldn't be out of date.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return *reads == 1; }));
    // Lee is removed meanwhile; the page hears of it and reads again.
    ASSERT_TRUE(testing_support::await(
                    f.locator.get<conversation_domain::RemoveConversationMemberUseCase>()->call({crit, kLeeSso}))
                    .isRight());
    // The use case was called directly, past the page, so the event is what tells the page to read
    // again.
    c->emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), crit));
    // The second, quick read alone must end the loading state, although the first one is still
    // under way.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c->members.size() == 7 && !c->isLoading.value(); }));
    // The slow first answer (eight members) arrives and is dropped.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return counted->answered == 2; }, std::chrono::seconds(5)));
    testing_support::flushEvents();
    // Seven members here means that the page took the result of its latest read and ignored the
    // one that was started earlier but finished later.
    EXPECT_EQ(c->members.size(), 7);
    EXPECT_FALSE(c->isLoading.value());
    EXPECT_EQ(page->countLabel()->text(), shared::tr("members_count", {"7"}));
    f.screenshot("members_page_phone");
}

TEST(ChatInfoScreens, TheChatAndTheListReachTheDetailsAndTheSettings) {
    {
        // Phone: the header's title pushes the page.
        ChatInfoFixture f(600, 900);
        // Installed into the fixture's fresh wiring, as the program's wiring does.
        conversation::installChatInfoScreens();
        const QString crit = f.idOf("Design crit");
        ConversationAppRouter::openMessagesPage(crit);
        conversation::MessagesPage* chat = nullptr;
        // The page is looked up again on each try, as it may not be on screen yet; the title is
        // clicked only after the conversation is known.
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            chat = f.shown<conversation::MessagesPage>();
            return chat && chat->controller()->conversation.value().has_value();
        }));
        click(chat->titleLabel());
        ASSERT_TRUE(f.waitForRoute("chatInfoPage"));
        f.nav->pop();
        testing_support::flushEvents();
        // A list row's "More": the settings sheet with the row's kind and mute flag.
        conversation::ConversationViewItem row;
        row.id = crit;
        row.kind = ConversationKind::group;
        row.isMuted = true;
        // The row is handed straight to the opener, so the labels checked below come from the
        // row's kind and mute flag and need no wait for the server.
        EXPECT_TRUE(conversation::ConversationListOpeners::showMoreActions(f.nav.get(), row));
        ASSERT_TRUE(f.waitForRoute("chatSettingsSheet"));
        auto* sheet = f.shown<ChatSettingsSheet>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->rowLabel(ChatSettingsOption::mute), shared::tr("unmute"));
        EXPECT_EQ(sheet->rowLabel(ChatSettingsOption::leave), shared::tr("leave_group"));
    }
    {
        // Desktop: the title toggles the panel beside the embedded chat.
        ChatInfoFixture f(1200, 800);
        // Each fixture brings new wiring, so the screens have to be installed again for this one.
        conversation::installChatInfoScreens();
        const QString crit = f.idOf("Design crit");
        auto* chat = new conversation::MessagesPage({crit, std::nullopt, std::nullopt, std::nullopt, true});
        common::detach(shared::AppRouter::pushSlideRightAny(chat), "chat");
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return chat->isVisible() && chat->controller()->conversation.value().has_value(); }));
        click(chat->titleLabel());
        ChatProfilePanel* panel = nullptr;
        // At this width the same click on the title opens the panel within the chat instead of
        // pushing a page, so the wait looks for the panel and its conversation, not for a route.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return (panel = f.shown<ChatProfilePanel>()) && panel->controller_().conversation.value(); }));
        EXPECT_EQ(panel->width(), ChatProfilePanel::kWidth);
        EXPECT_TRUE(chat->showsProfile());
        // Here the panel's close button reaches the chat, which then no longer shows the profile.
        click(panel->closeButton());
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !chat->showsProfile(); }));
    }
}

TEST(ChatInfoPage, AJoinableCallShowsThePillInPlaceOfCallAndVideo) {
    using namespace calls_support;
    ChatInfoFixture f;
    const QString crit = f.idOf("Design crit");
    ChatInfoPage* page = openPage(f, crit);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->action("call")->isActive());
    // Puts a call of this conversation, with a colleague already in it, straight into the live
    // calls, without a server message. The page has to notice the change by itself.
    conversation::LiveCalls::_put(call("c-crit", crit, CallStatus::active,
                                       {member(QStringLiteral("sso-colleague-3"), CallParticipantState::joined)}));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !page->action("call")->isActive(); }));
    EXPECT_FALSE(page->action("video")->isActive());
    // The join button is found whether or not it shows anything, so its call and the visibility of
    // its pill are checked separately.
    auto* pill = page->findChild<conversation::LiveCallJoinButton*>();
    ASSERT_TRUE(pill);
    EXPECT_TRUE(
        testing_support::processEventsUntil([&] { return pill->call().has_value() && pill->pill()->isVisible(); }));
    f.screenshot("chat_info_page_live_call");
    // The same call id again, now ended, updates the call instead of adding another. Call and
    // video become active again and the pill disappears.
    conversation::LiveCalls::_put(call("c-crit", crit, CallStatus::ended));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->action("call")->isActive(); }));
    EXPECT_TRUE(page->action("video")->isActive());
    EXPECT_FALSE(pill->pill()->isVisible());
    // The live calls are reached through static functions and don't belong to the fixture, so they
    // are stopped here to leave nothing for a later test.
    conversation::LiveCalls::stop();
}
