#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolTip>
#include <QWidgetAction>

#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_drag.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail_screen_fixture.h"
#include "testing/screenshot.h"

using namespace mail;
using namespace mail_screen;
using namespace mail_samples;

namespace {

QDateTime at(int y, int m, int d, int h = 10) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

class MailListTest : public MailScreenTest {
protected:
    MailList* listOver(MailController* c, bool draggable = true) {
        auto* list = new MailList({.controller = c,
                                   .onOpen = [this](const MailMessageEntity& m) { opened.append(m.id); },
                                   .draggable = draggable});
        show(list, {360, 700});
        return list;
    }
    QList<QString> items(MailList* list) const {
        QList<QString> out;
        const MailListModel* model = list->view()->listModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            const MailListItem& it = model->item(r);
            out << (it.kind == MailListItem::Kind::header    ? QStringLiteral("# ") + it.text
                    : it.kind == MailListItem::Kind::spinner ? QStringLiteral("spinner")
                                                             : model->messageAt(r)->id);
        }
        return out;
    }
    QRect rowRect(MailList* list, const QString& id) const {
        MailListView* view = list->view();
        return view->visualRect(view->listModel()->index(view->listModel()->rowOf(id)));
    }
    void clickRow(MailList* list, const QString& id, QPoint offset = {120, 0}) {
        const QRect r = rowRect(list, id);
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, QPoint(r.left(), r.center().y()) + offset);
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    QList<QString> opened;
};

// Messages dated across the sample week (now is Wednesday 6 March 2024, 09:00).
QList<MailMessageEntity> datedMessages() {
    return {message("next", "Agenda", at(2024, 3, 8)),      message("today", "Standup", at(2024, 3, 6, 8)),
            message("yday", "Notes", at(2024, 3, 5)),       message("mon", "Invoice", at(2024, 3, 4)),
            message("feb", "Old invoice", at(2024, 2, 20)), message("dec", "Year end", at(2023, 12, 1))};
}

TEST_F(MailListTest, RowsFollowTheirDayGroupsAndASearchShowsItsCount) {
    QList<MailMessageEntity> inbox = datedMessages();
    inbox[1] = unread(inbox[1]);
    inbox[1].attachments = {{"budget.xlsx", 22100}, {"notes.txt", 900}, {"a.pdf", 1}, {"b.pdf", 1}, {"c.pdf", 1}};
    inbox[1].threadSize = 3;
    inbox[1].tags = {"nothere", "urgent"};
    inbox[2].attachments = {{".profile", 10}, {"x.tar.gz", 10}, {"x.pdf", 10}};
    inbox[3] = starred(inbox[3]);
    inbox[5].subject.clear();
    repository->folders.insert("inbox", inbox);
    MailController* c = startController();
    MailList* list = listOver(c);
    EXPECT_EQ(items(list), (QList<QString>{"# Upcoming", "next", "# Today", "today", "# Yesterday", "yday",
                                           "# This week", "mon", "# February", "feb", "# December 2023", "dec"}));
    const MailListModel* model = list->view()->listModel();
    EXPECT_EQ(model->itemHeight(model->rowOf("today")), MailListModel::kRowHeight + MailListModel::kFilesLine);
    EXPECT_EQ(model->itemHeight(model->rowOf("next")), MailListModel::kRowHeight);
    EXPECT_EQ(list->searchField()->placeholderText(), "Search in Inbox");
    layout_checks::expectTidy(list);
    saveScreenshot(list, "mail_list_groups");

    // A search: the count heads the list, without day groups.
    click(list->searchField());
    EXPECT_EQ(list->focusGlow(), 1.0);
    QTest::keyClicks(list->searchField(), "invoice");
    EXPECT_EQ(c->query.value(), "invoice");
    EXPECT_FALSE(list->clearSearchButton()->isHidden());
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return items(list) == QList<QString>{"# 2 results", "mon", "feb"}; });
    saveScreenshot(list, "mail_list_search");

    // One message and no more pages reads "1 result"; the clear button empties the search.
    list->searchField()->clear();
    QTest::keyClicks(list->searchField(), "old");
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return items(list) == QList<QString>{"# 1 result", "feb"}; });
    click(list->clearSearchButton());
    EXPECT_TRUE(list->searchField()->text().isEmpty());
    EXPECT_EQ(c->query.value(), "");
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return items(list).size() == 12; });
}

TEST_F(MailListTest, TheResultHeaderCountsPagesAndEmptyStatesTellASearchFromAFolder) {
    repository->folders.insert("inbox", messages(31));
    MailController* c = startController();
    MailList* list = listOver(c);
    c->search("Subject");
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return !items(list).isEmpty() && items(list).first() == "# 30+ results"; });
    EXPECT_EQ(items(list).last(), "spinner");

    // Nothing found: "No results" and the trimmed text; a filter alone: the folder's empty state.
    c->search("  zebra ");
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return list->shownArea() == list->emptyState(); });
    EXPECT_EQ(list->emptyTitle()->text(), "No results");
    EXPECT_EQ(list->emptyText()->text(), "No message matches \"zebra\".");
    c->search("");
    c->setFilter(mail_domain::MailFilter{}.copyWith(std::nullopt, std::nullopt, true));
    waitUntil([&] { return list->emptyTitle()->text() == "Nothing here"; });
    EXPECT_EQ(list->emptyText()->text(), "This folder is empty.");
    EXPECT_TRUE(list->filterButton()->hasDot());
    layout_checks::expectTidy(list);

    // A failed first load: the unavailable view with "Try again".
    c->failed.set(true);
    EXPECT_EQ(list->shownArea(), list->unavailableView());
    EXPECT_EQ(list->unavailableView()->title(), "Mail couldn't be loaded");
    EXPECT_TRUE(list->unavailableView()->retryButton()->isVisibleTo(list));
}

TEST_F(MailListTest, ChecksTheBulkBarAndCheckAllFollowTheSelection) {
    repository->folders.insert("inbox", messages(3));
    repository->folders.insert("trash", messages(2, "t"));
    MailController* c = startController();
    MailList* list = listOver(c);
    EXPECT_EQ(list->checkAll()->state(), false);
    // A tap on an avatar starts a selection.
    clickRow(list, "m1", {MailRowDelegate::kAvatarLeft + 10, -10});
    EXPECT_EQ(c->checkedIds.value(), QList<QString>{"m1"});
    EXPECT_EQ(list->bulkBar(), list->findChild<QStackedWidget*>("mailListTop")->currentWidget());
    EXPECT_EQ(list->selectedLabel()->text(), "1 selected");
    EXPECT_EQ(list->bulkCheckAll()->state(), std::nullopt);  // partly checked
    layout_checks::expectTidy(list);
    saveScreenshot(list, "mail_list_bulk_bar");
    // Check all, then again: none, and the search bar is back.
    click(list->bulkCheckAll());
    EXPECT_EQ(c->checkedIds.value(), (QList<QString>{"m0", "m1", "m2"}));
    EXPECT_EQ(list->bulkCheckAll()->state(), true);
    click(list->bulkCheckAll());
    EXPECT_TRUE(c->checkedIds.value().isEmpty());
    EXPECT_FALSE(list->searchBar()->isHidden());
    // Clear selection and the read toggle.
    clickRow(list, "m0", {MailRowDelegate::kAvatarLeft + 10, -10});
    clickRow(list, "m2", {MailRowDelegate::kAvatarLeft + 10, -10});  // while selecting the slot is a check box
    EXPECT_EQ(c->checkedIds.value(), (QList<QString>{"m0", "m2"}));
    EXPECT_EQ(list->bulkButton(2)->hint(), "Mark read / unread");
    click(list->bulkButton(2));
    waitUntil([&] { return c->checkedIds.value().isEmpty(); });
    EXPECT_EQ(repository->updates.size(), 2);
    EXPECT_EQ(repository->updates[0].isRead, false);  // both were read
    clickRow(list, "m1", {MailRowDelegate::kAvatarLeft + 10, -10});
    click(list->bulkButton(3));
    EXPECT_TRUE(c->checkedIds.value().isEmpty());

    // In the trash the bulk bar offers "Move to Inbox".
    c->selectFolder("trash");
    waitUntil([&] { return c->messages.size() == 2; });
    clickRow(list, "t0", {MailRowDelegate::kAvatarLeft + 10, -10});
    EXPECT_EQ(list->bulkButton(1)->hint(), "Move to Inbox");
    click(list->bulkButton(1));
    waitUntil([&] { return repository->folders.value("inbox").size() == 4; });
    EXPECT_EQ(repository->updates.last().folderId, "inbox");
}

TEST_F(MailListTest, TheHoverBarActsOnItsRowAndARowTapOpens) {
    QList<MailMessageEntity> inbox = messages(3);
    inbox[0] = unread(inbox[0]);
    repository->folders.insert("inbox", inbox);
    repository->folders.insert("trash", messages(1, "t"));
    MailController* c = startController();
    MailList* list = listOver(c);
    QWidget* viewport = list->view()->viewport();
    const QRect row = rowRect(list, "m0");
    QTest::mouseMove(viewport, row.center());
    EXPECT_EQ(list->view()->rowDelegate()->hovered(), list->view()->listModel()->rowOf("m0"));
    using A = MailRowDelegate::HoverAction;
    EXPECT_EQ(MailRowDelegate::hoverTooltip(A::star, inbox[0], false), "Star");
    EXPECT_EQ(MailRowDelegate::hoverTooltip(A::star, starred(inbox[0]), false), "Unstar");
    EXPECT_EQ(MailRowDelegate::hoverTooltip(A::read, inbox[0], false), "Mark as read");
    EXPECT_EQ(MailRowDelegate::hoverTooltip(A::read, inbox[1], false), "Mark as unread");
    EXPECT_EQ(MailRowDelegate::hoverTooltip(A::remove, inbox[1], true), "Move to Inbox");
    saveScreenshot(list, "mail_list_hover");
    // The star button of the hover bar.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, MailRowDelegate::hoverButtonRect(row, A::star).center().toPoint());
    waitUntil([&] { return c->messages.at(0).isStarred; });
    QTest::mouseMove(viewport, MailRowDelegate::hoverButtonRect(row, A::read).center().toPoint());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, MailRowDelegate::hoverButtonRect(row, A::read).center().toPoint());
    waitUntil([&] { return c->messages.at(0).isRead; });
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      MailRowDelegate::hoverButtonRect(row, A::archive).center().toPoint());
    waitUntil([&] { return repository->folders.value("archive").size() == 1; });
    waitUntil([&] { return c->messages.size() == 2; });
    // A tap elsewhere on a row opens it; Enter opens the current one.
    clickRow(list, "m2");
    EXPECT_EQ(opened, QList<QString>{"m2"});
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(opened, (QList<QString>{"m2", "m2"}));
}

TEST_F(MailListTest, RowsUpdateInPlaceAndTheNextPageComesNearTheEnd) {
    repository->folders.insert("inbox", messages(45));
    repository->folders.insert("archive", messages(3, "a"));
    MailController* c = startController();
    MailList* list = listOver(c);
    MailListView* view = list->view();
    const int resets = view->listModel()->resets();
    view->setFocus();
    view->verticalScrollBar()->setValue(300);
    // A star changes its row and keeps the focus and the scroll position.
    common::detach(c->toggleStar(c->messages.at(5)), "star");
    waitUntil([&] { return c->messages.at(5).isStarred; });
    EXPECT_EQ(view->listModel()->resets(), resets);
    EXPECT_EQ(view->verticalScrollBar()->value(), 300);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(c->messages.size(), 30);
    // Near the end the next page comes, added below without a reset.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 100);
    waitUntil([&] { return c->messages.size() == 45 && !c->loadingMore.value(); });
    EXPECT_EQ(view->listModel()->resets(), resets);
    EXPECT_EQ(items(list).last(), "m44");  // no spinner without more
    EXPECT_EQ(repository->queries.size(), 2);
    // A folder change is a new first page: one reset.
    c->selectFolder("archive");
    waitUntil([&] { return c->messages.size() == 3 && !c->loading.value(); });
    EXPECT_EQ(view->listModel()->resets(), resets + 1);
}

// Pages of an inbox whose messages lie five hours apart, the service
// listing the last row of the first page again at the start of the second.
TEST_F(MailListTest, APageIsOneInsertionOfItsOwnRowsAndAStarChangesItsRowAlone) {
    QList<MailMessageEntity> inbox;
    for (int i = 0; i < 80; ++i)
        inbox << message(QStringLiteral("m%1").arg(i), {}, at(2024, 3, 6, 8).addSecs(-qint64(i) * 5 * 3600));
    inbox.insert(30, inbox[29]);
    repository->folders.insert("inbox", inbox);
    MailController* c = startController();
    MailList* list = listOver(c);
    MailListView* view = list->view();
    const MailListModel* model = view->listModel();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    const int spinner = model->rowCount() - 1;
    ASSERT_EQ(items(list).last(), "spinner");

    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    waitUntil([&] { return c->messages.size() == 59 && !c->loadingMore.value(); });
    // One insertion before the spinner: the page's new rows and the day headers they start.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), spinner);
    EXPECT_EQ(removed.size() + resets.size() + changed.size(), 0);
    // The same items a list made afresh over the same messages shows, the repeat once.
    MailList* fresh = listOver(c);
    EXPECT_EQ(items(list), items(fresh));
    EXPECT_EQ(items(list).count("m29"), 1);
    EXPECT_EQ(items(list).last(), "spinner");

    // A star changes its own row, told alone and in place.
    changed.clear();
    const QString id = c->messages.at(40).id;
    const QRect before = rowRect(list, id);
    common::detach(c->toggleStar(c->messages.at(40)), "star");
    waitUntil([&] { return c->messages.at(40).isStarred && model->messageAt(model->rowOf(id))->isStarred; });
    QList<int> rowsTold;
    for (const QList<QVariant>& args : changed)
        if (args[2].value<QList<int>>().isEmpty())
            rowsTold << args[0].toModelIndex().row() << args[1].toModelIndex().row();
    EXPECT_EQ(rowsTold, (QList<int>{model->rowOf(id), model->rowOf(id)}));
    EXPECT_EQ(rowRect(list, id), before);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size() + resets.size(), 0);

    // The last page ends the list without the spinner.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    waitUntil([&] { return c->messages.size() == 80 && !c->loadingMore.value(); });
    EXPECT_EQ(items(list), items(listOver(c)));
    EXPECT_EQ(items(list).last(), "m79");
    view->verticalScrollBar()->setValue(rowRect(list, "m44").top() + view->verticalScrollBar()->value() - 60);
    settle();
    saveScreenshot(list, "mail_list_paged");
}

// Messages moved away leave the list at once as the removal of their rows
// alone: a day header goes with the last of its messages, nothing else is
// told changed, the rows above stay where they were, and the list reads as
// one made afresh over what is left.
TEST_F(MailListTest, MessagesTakenOutRemoveTheirRowsAloneAndAHeaderLeftWithNone) {
    QList<MailMessageEntity> inbox = datedMessages();
    inbox.insert(3, message("yday2", "More notes", at(2024, 3, 5, 9)));
    repository->folders.insert("inbox", inbox);
    MailController* c = startController();
    MailList* list = listOver(c);
    const MailListModel* model = list->view()->listModel();
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    // The server holds the moves: what the list shows meanwhile is its own.
    repository->hold.emplace();
    const auto drop = [&](const QList<QString>& ids) {
        QList<MailMessageEntity> dropped;
        for (const QString& id : ids) dropped << *model->messageAt(model->rowOf(id));
        common::detach(c->moveMessages(dropped, "archive"), "move");
    };
    const struct {
        QList<QString> ids;
        QString above;  // a row above the removed ones, which stays in place
        QList<QString> items;
        int ranges;
    } cases[] = {
        {{"yday2"},
         "today",
         {"# Upcoming", "next", "# Today", "today", "# Yesterday", "yday", "# This week", "mon", "# February", "feb",
          "# December 2023", "dec"},
         1},
        // The only message of its day: its header goes with it, in one range.
        {{"today"},
         "next",
         {"# Upcoming", "next", "# Yesterday", "yday", "# This week", "mon", "# February", "feb", "# December 2023",
          "dec"},
         1},
        // Two apart, the last group's among them.
        {{"mon", "dec"}, "yday", {"# Upcoming", "next", "# Yesterday", "yday", "# February", "feb"}, 2},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.ids.join(',').toStdString());
        removed.clear();
        changed.clear();
        // Its top and height: the list's width follows whether a scroll bar is needed.
        const QRect above = rowRect(list, step.above);
        drop(step.ids);
        EXPECT_EQ(items(list), step.items);
        EXPECT_EQ(removed.size(), step.ranges);
        // A change of looks alone (the checks) names its roles; no row is told changed.
        for (const QList<QVariant>& args : changed) EXPECT_FALSE(args[2].value<QList<int>>().isEmpty());
        EXPECT_EQ(resets.size() + inserted.size(), 0);
        settle();
        EXPECT_EQ(rowRect(list, step.above).top(), above.top());
        EXPECT_EQ(rowRect(list, step.above).height(), above.height());
        EXPECT_EQ(items(list), items(listOver(c)));
        for (const QString& id : step.ids) EXPECT_EQ(model->rowOf(id), -1);
        EXPECT_EQ(model->messageAt(model->rowOf("feb"))->subject, "Old invoice");
    }
    saveScreenshot(list, "mail_list_moved_away");
    // The server takes the moves and the folder is read again: the same rows.
    repository->hold->complete();
    waitUntil([&] { return repository->folders.value("archive").size() == 4 && !c->loading.value(); });
    settle();
    EXPECT_EQ(items(list), (QList<QString>{"# Upcoming", "next", "# Yesterday", "yday", "# February", "feb"}));
}

// A page after the last day's messages were taken out starts that day with
// its header again; a search's count follows what is taken out of it; an
// unstarred message leaves Starred as the removal of its row.
TEST_F(MailListTest, AfterARemovalAPageStartsItsDayAgainAndASearchCountsWhatIsLeft) {
    // Twenty-nine of today, then yesterday's, the first page ending on one of them.
    QList<MailMessageEntity> inbox;
    for (int i = 0; i < 29; ++i) inbox << message(QStringLiteral("t%1").arg(i), {}, at(2024, 3, 6, 8));
    for (int i = 0; i < 5; ++i) inbox << message(QStringLiteral("y%1").arg(i), {}, at(2024, 3, 5, 20 - i));
    repository->folders.insert("inbox", inbox);
    MailController* c = startController();
    MailList* list = listOver(c);
    MailListView* view = list->view();
    ASSERT_EQ(items(list).mid(29), (QList<QString>{"t28", "# Yesterday", "y0", "spinner"}));
    const int resets = view->listModel()->resets();
    // Moved while the server holds the move: the day's header goes with its only row.
    repository->hold.emplace();
    common::detach(c->moveMessages({c->messages.at(29)}, "archive"), "move");
    EXPECT_EQ(items(list).mid(29), (QList<QString>{"t28", "spinner"}));
    // The next page, from a server that has moved it, begins yesterday again.
    repository->folders["inbox"].removeAt(29);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    waitUntil([&] { return c->messages.size() == 33 && !c->loadingMore.value(); });
    EXPECT_EQ(items(list).mid(29), (QList<QString>{"t28", "# Yesterday", "y1", "y2", "y3", "y4"}));
    EXPECT_EQ(items(list), items(listOver(c)));
    EXPECT_EQ(view->listModel()->resets(), resets);
    const int pages = repository->pageCalls;
    repository->hold->complete();
    repository->hold.reset();
    waitUntil([&] { return repository->pageCalls > pages && !c->loading.value(); });

    // A search's count.
    c->search("Subject t2");
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return !items(list).isEmpty() && items(list).first() == "# 10 results"; });
    repository->hold.emplace();
    common::detach(c->moveMessages({c->messages.at(0), c->messages.at(1)}, "archive"), "move");
    EXPECT_EQ(items(list).first(), "# 8 results");
    EXPECT_EQ(items(list), items(listOver(c)));
    repository->hold->complete();
    repository->hold.reset();
    waitUntil([&] { return repository->folders.value("archive").size() == 2 && !c->loading.value(); });

    // Unstarred in Starred.
    repository->folders.insert("starred", {starred(message("s0")), starred(message("s1"))});
    c->search("");
    ASSERT_TRUE(timer->end());
    c->selectFolder("starred");
    waitUntil([&] { return items(list) == QList<QString>{"# Yesterday", "s0", "s1"}; });
    QSignalSpy removed(view->listModel(), &QAbstractItemModel::rowsRemoved);
    const int starredResets = view->listModel()->resets();
    common::detach(c->toggleStar(c->messages.at(0)), "unstar");
    waitUntil([&] { return items(list) == QList<QString>{"# Yesterday", "s1"}; });
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(view->listModel()->resets(), starredResets);
}

TEST_F(MailListTest, ADragCarriesTheRowOrTheCheckedOnesAndItsCardFollows) {
    repository->folders.insert("inbox", messages(4));
    MailController* c = startController();
    MailList* list = listOver(c);
    MailListView* view = list->view();
    c->checkedIds.set({"m3", "m1"});
    // An unchecked row drags alone; a checked one all the checked, in list order.
    EXPECT_EQ(view->dragPayload(view->listModel()->rowOf("m0")), (MailDragData{{c->messages.at(0)}, "inbox"}));
    EXPECT_EQ(view->dragPayload(view->listModel()->rowOf("m3")),
              (MailDragData{{c->messages.at(1), c->messages.at(3)}, "inbox"}));

    QWidget* viewport = view->viewport();
    const QPoint from = rowRect(list, "m1").center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(30, 20));
    ASSERT_TRUE(view->dragging());
    EXPECT_EQ(c->dragData.value()->messages.size(), 2);
    MailDragCard* card = view->dragCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->count(), 2);
    EXPECT_EQ(card->footerText(), "Drag onto a folder");
    const QPoint cursor = viewport->mapToGlobal(from + QPoint(30, 20));
    EXPECT_EQ(card->mapToGlobal(QPoint(12, 12)), cursor + MailDragCard::kOffset);
    saveScreenshot(card, "mail_drag_card");
    c->dropHint.set(QStringLiteral("Move to Archive"));
    EXPECT_EQ(card->footerText(), "Move to Archive");
    saveScreenshot(card, "mail_drag_card_hint");
    // Letting go anywhere but a folder ends the drag and leaves the list as it was.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(30, 20));
    EXPECT_FALSE(c->dragData.value());
    EXPECT_FALSE(c->dropHint.value());
    EXPECT_EQ(c->messages.size(), 4);

    // The narrow list's rows do not drag.
    delete list;
    MailList* narrow = listOver(c, false);
    const QPoint start = rowRect(narrow, "m0").center();
    QTest::mousePress(narrow->view()->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(narrow->view()->viewport(), start + QPoint(30, 20));
    EXPECT_FALSE(narrow->view()->dragging());
    QTest::mouseRelease(narrow->view()->viewport(), Qt::LeftButton, {}, start + QPoint(30, 20));
}

TEST_F(MailListTest, TheFilterPanelAndTheMoreMenuCallTheController) {
    repository->folders.insert("inbox", messages(3));
    MailController* c = startController();
    MailList* list = listOver(c);
    click(list->filterButton());
    waitUntil([&] { return list->filterMenu()->menu()->isVisible(); });
    QWidget* panel = list->filterPanel();
    click(panel->findChild<QWidget*>("mailFilterUnread"));
    EXPECT_TRUE(c->filter.value().unread);
    click(panel->findChild<QWidget*>("mailFilterAttachments"));
    EXPECT_TRUE(c->filter.value().withAttachments);
    EXPECT_TRUE(list->filterButton()->hasDot());
    saveScreenshot(list->filterMenu()->menu(), "mail_filter_panel");
    click(panel->findChild<QWidget*>("mailClearFilters"));
    EXPECT_EQ(c->filter.value(), mail_domain::MailFilter{});
    list->filterMenu()->menu()->hide();

    click(list->moreButton());
    waitUntil([&] { return list->moreMenu()->menu()->isVisible(); });
    EXPECT_EQ(list->moreMenu()->values(), (QStringList{"read", "refresh"}));
    QMenu* menu = list->moreMenu()->menu();
    QWidget* first = qobject_cast<QWidgetAction*>(menu->actions().at(0))->defaultWidget();
    click(first);
    waitUntil([&] { return repository->folderReads == 1; });
    EXPECT_FALSE(menu->isVisible());
}

}  // namespace
