/*
 * Runs the CRM through the desktop shell in two separate walks, each printing what the screens
 * show. useCrm enters by the rail's tile, visits the overview, the inbox, a conversation and the
 * more tab, and then passes the same main page to the records, pipelines and tasks scenarios in
 * turn. openCrmFromTheLauncher enters by the applications pane and compares which CRM widgets and
 * controllers exist before, during and after use. Each step builds on the screen the one before it
 * left, so a missing page mostly ends the walk with a line saying so. Pages sit in QPointer since
 * any wait may see them destroyed.
 */
#include "crm_scenario.h"

#include "crm_meetings_scenario.h"
#include "crm_pipeline_scenario.h"
#include "crm_records_scenario.h"
#include "crm_tasks_scenario.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QTest>

#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/conversation/crm_conversation_controller.h"
#include "crm/pages/conversation/crm_conversation_page.h"
#include "crm/pages/create/crm_create_sheet.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "crm/pages/overview/crm_overview_controller.h"
#include "crm/pages/overview/crm_overview_page.h"
#include "crm/widgets/crm_conversation_widgets.h"
#include "crm/widgets/crm_message_bubble.h"
#include "presentation/shell/desktop_rail.h"
#include "presentation/shell/desktop_shell.h"
#include "shared/framework/controller.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

namespace runner_scenarios {

namespace {

void shootCrm(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

// Collects what a person could read: labels below `root` at any depth with that object name,
// leaving out those hidden themselves or by a parent. A null root gives an empty list.
QStringList labelsNamed(QWidget* root, const QString& name) {
    QStringList texts;
    if (!root) return texts;
    for (auto* label : root->findChildren<QLabel*>(name))
        if (label->isVisible()) texts << label->text();
    return texts;
}

// True when the tab's page exists and is current within five seconds. Callers rely on the first
// half, as they cast tabPage(tab) straight after a success.
QCoro::Task<bool> tapTab(ScenarioSteps& steps, QPointer<crm::CrmMainPage> page, crm::CrmTabItem tab) {
    if (!page) co_return false;
    // The cell is a rectangle within the bar, so the click goes to the bar at the centre of that
    // rectangle.
    QTest::mouseClick(page->bottomNav(), Qt::LeftButton, {}, page->bottomNav()->cellRect(tab).center());
    const bool shown = co_await steps.until([&] { return page && page->tabPage(tab) && page->current() == tab; }, 5000);
    // Runs after a failed switch too; the answer was already fixed in `shown`.
    co_await steps.until(windowsAtRest, 5000);
    co_return shown;
}

}  // namespace

QCoro::Task<> useCrm(ScenarioSteps steps) {
    QPointer<presentation::DesktopShell> shell;
    // The assignment inside the condition leaves `shell` pointing at what the last poll found, so
    // no second lookup is needed.
    if (!co_await steps.until([&] { return (shell = shownWidget<presentation::DesktopShell>()) != nullptr; }, 15000)) {
        steps.say(QStringLiteral("scenario: crm no desktop shell"));
        co_return;
    }
    presentation::RailTile* tile = shell->rail()->tile(presentation::DesktopSection::crm);
    if (!tile) {
        steps.say(QStringLiteral("scenario: crm no tile"));
        co_return;
    }
    QTest::mouseClick(tile, Qt::LeftButton);
    QPointer<crm::CrmMainPage> page;
    QPointer<crm::CrmOverviewPage> overview;
    if (!co_await steps.until(
            [&] {
                // Both pointers are refreshed on each poll, because the main page may show before
                // its overview tab has been made.
                page = shownWidget<crm::CrmMainPage>();
                overview =
                    page ? qobject_cast<crm::CrmOverviewPage*>(page->tabPage(crm::CrmTabItem::overview)) : nullptr;
                // Meetings and activity must have rows, while tasks need only have finished
                // loading. A day without tasks therefore passes this wait and is printed as "tasks
                // 0".
                return overview && !overview->controller()->meetings.items.isEmpty() &&
                       !overview->controller()->activity.items.isEmpty() &&
                       !overview->controller()->tasks.loading.value();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: crm no overview"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // The rows' labels show a turn after the rows come.
    co_await steps.until(
        [&] {
            // The outcome of this wait is not checked: with no meeting or task titles it runs out
            // its five seconds and the counts below come out as 0.
            return overview && !labelsNamed(overview->meetingsCard(), QStringLiteral("meetingTitle")).isEmpty() &&
                   !labelsNamed(overview->tasksCard(), QStringLiteral("taskTitle")).isEmpty();
        },
        5000);
    if (!overview) co_return;
    shootCrm(QStringLiteral("overview"));
    // Taken from the labels on screen and not from the controller, so two meetings shown print
    // like "meetings 2: Standup, Demo".
    const QStringList meetings = labelsNamed(overview->meetingsCard(), QStringLiteral("meetingTitle"));
    steps.say(
        QStringLiteral("scenario: crm meetings %1: %2").arg(meetings.size()).arg(meetings.join(QStringLiteral(", "))));
    // Unlike the titles, these are counted whether or not they are visible.
    const int joins = overview->meetingsCard()->findChildren<QWidget*>(QStringLiteral("meetingJoin")).size();
    steps.say(QStringLiteral("scenario: crm joinable %1").arg(joins));
    const QStringList tasks = labelsNamed(overview->tasksCard(), QStringLiteral("taskTitle"));
    steps.say(QStringLiteral("scenario: crm tasks %1: %2").arg(tasks.size()).arg(tasks.join(QStringLiteral(", "))));
    // This number comes from the controller's items, so it can differ from the number of rows
    // drawn.
    steps.say(QStringLiteral("scenario: crm activity %1").arg(overview->controller()->activity.items.size()));

    // The inbox, on the chats tab: the badge counts what its rows hold unread.
    if (!co_await tapTab(steps, page, crm::CrmTabItem::chats)) {
        steps.say(QStringLiteral("scenario: crm no chats tab"));
        co_return;
    }
    QPointer<crm::CrmChatsPage> chats = qobject_cast<crm::CrmChatsPage*>(page->tabPage(crm::CrmTabItem::chats));
    // A row is needed for more than the count: entry 0 is read below and row 0 is clicked.
    if (!co_await steps.until([&] { return chats && chats->model(crm::CrmChatsFilter::all)->rowCount() > 0; }, 15000)) {
        steps.say(QStringLiteral("scenario: crm no chats"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootCrm(QStringLiteral("chats"));
    steps.say(QStringLiteral("scenario: crm chats %1 rows, badge %2")
                  .arg(chats->model(crm::CrmChatsFilter::all)->rowCount())
                  .arg(page->bottomNav()->badgeText()));
    // A conversation, opened by a click on its row, and back.
    QListView* list = chats->list(crm::CrmChatsFilter::all);
    // Read before the click and printed after the conversation has opened. It names the right one
    // because entry 0 of the model and row 0 of the list are taken to be the same chat.
    const QString title = crm::crmDisplayTitle(chats->model(crm::CrmChatsFilter::all)->at(0).title,
                                               chats->model(crm::CrmChatsFilter::all)->at(0).channel);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QPointer<crm::CrmConversationPage> conversation;
    if (!co_await steps.until(
            [&] {
                // The page alone is not enough; messages must have arrived, since the picture
                // search below goes through them.
                conversation = shownWidget<crm::CrmConversationPage>();
                return conversation && !conversation->controller()->messages.isEmpty();
            },
            15000)) {
        steps.say(QStringLiteral("scenario: crm no conversation"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // The pictures on screen show once they have come.
    const auto pictureOnScreen = [&]() -> std::optional<QRectF> {
        // Gives the picture's rectangle in the chat widget's coordinates, or nothing when the page
        // is gone or no picture is in view. It is worked out afresh on each call, as scrolling or
        // loading may move the messages.
        if (!conversation) return std::nullopt;
        for (const auto& m : conversation->controller()->messages.value()) {
            if (!crm::CrmMessageBubble::showsPicture(m)) continue;
            const auto element = conversation->chat()->elementRect(QString::number(m.id));
            // The whole element has to fit into the chat's area, so a message cut off at an edge
            // is passed over and the click cannot land outside.
            if (!element || !conversation->chat()->rect().contains(element->toRect())) continue;
            // A bubble built here knows its image's place relative to itself, and the element's
            // corner moves that into the chat: an image at (12, 8) of 200 by 100 in an element at
            // (40, 300) lands at (52, 308), with its centre at (152, 358).
            return crm::CrmMessageBubble(m, conversation->bubbleWidth()).imageRect().translated(element->topLeft());
        }
        return std::nullopt;
    };
    co_await steps.until(
        [&] {
            // A loading count of 0 is also true before any loading has begun, so at least one
            // decoded picture is asked for as well.
            return conversation && pictureOnScreen() && conversation->chat()->pictures().loadingCount() == 0 &&
                   conversation->chat()->pictures().decodedCount() > 0;
        },
        10000);
    shootCrm(QStringLiteral("conversation"));
    steps.say(QStringLiteral("scenario: crm conversation %1, %2 messages")
                  .arg(title)
                  .arg(conversation->controller()->messages.size()));
    steps.say(QStringLiteral("scenario: crm pictures shown %1")
                  .arg(conversation ? conversation->chat()->pictures().decodedCount() : 0));
    // A picture opens the conversation's gallery on itself.
    if (const auto picture = pictureOnScreen()) {
        // The centre is used because it stays within the image whatever its size.
        QTest::mouseClick(conversation->chat(), Qt::LeftButton, {}, picture->center().toPoint());
        QPointer<shared::FullscreenChatImagePage> gallery;
        if (co_await steps.until([&] { return (gallery = shownWidget<shared::FullscreenChatImagePage>()) != nullptr; },
                                 5000)) {
            co_await steps.until(windowsAtRest, 5000);
            // Also ends when the gallery has gone, so a closed gallery does not use up the full
            // five seconds.
            co_await steps.until([&] { return !gallery || gallery->pictures().loadingCount() == 0; }, 5000);
            shootCrm(QStringLiteral("gallery"));
            steps.say(QStringLiteral("scenario: crm gallery %1").arg(gallery ? gallery->counterText() : QString()));
            // Its close button takes it away, back to the conversation.
            if (gallery) QTest::mouseClick(gallery, Qt::LeftButton, {}, gallery->closeButtonRect().center().toPoint());
            // A gallery that stays is reported but does not end the walk; the next line then tells
            // whether the conversation is visible.
            if (!co_await steps.until([&] { return !shownWidget<shared::FullscreenChatImagePage>(); }, 5000))
                steps.say(QStringLiteral("scenario: crm gallery stays"));
            co_await steps.until(windowsAtRest, 5000);
            steps.say(
                QStringLiteral("scenario: crm gallery closed, conversation %1")
                    .arg(conversation && conversation->isVisible() ? QStringLiteral("shown") : QStringLiteral("gone")));
        } else {
            steps.say(QStringLiteral("scenario: crm gallery did not open"));
        }
    } else {
        steps.say(QStringLiteral("scenario: crm no picture on screen"));
    }
    // The conversation may have closed during the gallery steps, and its back button is needed
    // next.
    if (!conversation) co_return;
    QWidget* back = conversation->backButton();
    // The click goes to the widget that takes the button's focus, if there is one.
    QTest::mouseClick(back->focusProxy() ? back->focusProxy() : back, Qt::LeftButton);
    // Waits for the conversation to be destroyed and the chats to be visible again, since the next
    // step clicks the chats' tab bar.
    if (!co_await steps.until([&] { return !conversation && chats && chats->isVisible(); }, 10000)) {
        steps.say(QStringLiteral("scenario: crm conversation stays"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm back on the chats"));

    // The unassigned view, by a tap on its tab.
    if (QWidget* tab = chats->tabBar()->tabAt(int(crm::CrmChatsFilter::unassigned)))
        QTest::mouseClick(tab, Qt::LeftButton);
    // The filter changes with the tab while its count may come later, so both are awaited. If the
    // count never comes, the printed value is empty and the walk goes on.
    co_await steps.until(
        [&] {
            return chats && chats->filter() == crm::CrmChatsFilter::unassigned &&
                   chats->countOf(crm::CrmChatsFilter::unassigned).has_value();
        },
        10000);
    co_await steps.until(windowsAtRest, 5000);
    shootCrm(QStringLiteral("chats_unassigned"));
    steps.say(QStringLiteral("scenario: crm unassigned %1")
                  .arg(chats ? chats->countOf(crm::CrmChatsFilter::unassigned).value_or(QString()) : QString()));

    // Who is signed in, on the more tab.
    if (!co_await tapTab(steps, page, crm::CrmTabItem::more)) {
        steps.say(QStringLiteral("scenario: crm no more tab"));
        co_return;
    }
    // Null if the tab page is of another type; the profile line is then printed with an empty
    // name.
    auto* more = qobject_cast<crm::CrmMorePage*>(page->tabPage(crm::CrmTabItem::more));
    shootCrm(QStringLiteral("more"));
    steps.say(QStringLiteral("scenario: crm profile %1")
                  .arg(labelsNamed(more ? more->profileCard() : nullptr, QStringLiteral("crmProfileName")).join(u' ')));

    // The meetings calendar, from the more tab, and back.
    co_await useCrmMeetings(steps, more);
    // The meetings steps had waits of their own, so the page is checked again before its bar is
    // clicked.
    if (!page) co_return;

    // The create sheet opens as a dialog and its close button closes it.
    QTest::mouseClick(page->bottomNav(), Qt::LeftButton, {}, page->bottomNav()->createRect().center());
    QPointer<crm::CrmCreateSheet> sheet;
    // The sheet is searched for among the shown widgets and not within the page.
    if (!co_await steps.until([&] { return (sheet = shownWidget<crm::CrmCreateSheet>()) != nullptr; }, 5000)) {
        steps.say(QStringLiteral("scenario: crm no create sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootCrm(QStringLiteral("create"));
    if (sheet) QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    // Asks whether a create sheet is still shown, so a sheet that is merely hidden counts as
    // closed.
    if (!co_await steps.until([&] { return !shownWidget<crm::CrmCreateSheet>(); }, 5000)) {
        steps.say(QStringLiteral("scenario: crm sheet stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: crm create sheet closed"));

    // Away and back: the tile shows the same page, on the tab it was left on.
    const QPointer<crm::CrmMainPage> first = page;
    if (shell) QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::calendar), Qt::LeftButton);
    // The page has to be seen hidden first. Without this wait the next one could be satisfied at
    // once by the page that had not yet left.
    co_await steps.until([&] { return first && !first->isVisible(); }, 5000);
    if (shell) QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::crm), Qt::LeftButton);
    co_await steps.until([&] { return first && first->isVisible(); }, 5000);
    // Compares the pointer kept from before the visit with the page shown now, so "yes" means the
    // very same object and not a new page that looks alike.
    steps.say(QStringLiteral("scenario: crm page kept %1 on %2")
                  .arg(first && shownWidget<crm::CrmMainPage>() == first ? QStringLiteral("yes") : QStringLiteral("no"))
                  .arg(first ? crm::crmTabLabel(first->current()) : QString()));

    // These three share one main page and run one after another, each awaited to its end, so their
    // clicks do not mix.
    co_await useCrmRecords(steps, first);
    co_await useCrmPipelines(steps, first);
    co_await useCrmTasks(steps, first);
}

namespace {
// The CRM's screens that exist now, by class name: start-up builds none of them.
QStringList crmWidgets() {
    // className includes the namespace, which is what the prefix test relies on. A class without
    // its own Q_OBJECT appears under its nearest base that has one. Five widgets of one class give
    // one name.
    QStringList names;
    for (QWidget* w : QApplication::allWidgets())
        if (QLatin1String(w->metaObject()->className()).startsWith(QLatin1String("crm::")))
            names << QLatin1String(w->metaObject()->className());
    names.removeDuplicates();
    return names;
}

// The CRM's controllers that the registry holds, or "none".
QString crmControllers() {
    // Reads the registry's list of made controllers, so a controller created outside the registry
    // does not appear here.
    QStringList names;
    for (const shared::Controllers::Made& made : shared::Controllers::made())
        if (made.type.startsWith(QLatin1String("crm::"))) names << made.type;
    names.removeDuplicates();
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}
}  // namespace

QCoro::Task<> openCrmFromTheLauncher(ScenarioSteps steps) {
    const QPointer<presentation::DesktopShell> shell = co_await shellWithApplications(steps);
    if (!shell) {
        steps.say(QStringLiteral("scenario: crm launcher no applications tile"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // Must be taken before the applications tile is clicked, since it is the state that the later
    // lists are read against.
    const QStringList early = crmWidgets();
    steps.say(QStringLiteral("scenario: crm launcher built before use: %1")
                  .arg(early.isEmpty() ? QStringLiteral("none") : early.join(QStringLiteral(", "))));
    steps.say(QStringLiteral("scenario: crm launcher controllers before use: %1").arg(crmControllers()));
    QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::apps), Qt::LeftButton);
    QPointer<QWidget> card;
    // Looks the card up afresh and stores it, so each use as a condition also renews the pointer
    // that is clicked later.
    const auto findCard = [&] { return (card = shownAppCard(QStringLiteral("CRM"))) != nullptr; };
    // The card is looked up again once the windows are at rest, because the pane may have replaced
    // it while settling. The order matters: the click below uses the pointer from the last lookup.
    if (!co_await steps.until(findCard, 15000) || !co_await steps.until(windowsAtRest, 5000) ||
        !co_await steps.until(findCard, 5000)) {
        steps.say(QStringLiteral("scenario: crm launcher no card"));
        co_return;
    }
    // Taken between showing the pane and clicking the card, so it tells what the pane built by
    // itself.
    const QStringList shownPane = crmWidgets();
    steps.say(QStringLiteral("scenario: crm launcher built with the pane: %1")
                  .arg(shownPane.isEmpty() ? QStringLiteral("none") : shownPane.join(QStringLiteral(", "))));
    saveScenarioShot(QStringLiteral("crm"), QStringLiteral("applications"));
    QTest::mouseClick(card, Qt::LeftButton);
    QPointer<crm::CrmMainPage> page;
    if (!co_await steps.until([&] { return (page = shownWidget<crm::CrmMainPage>()) != nullptr; }, 20000)) {
        steps.say(QStringLiteral("scenario: crm launcher opened no page"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // Found by its object name, and null if the page has gone or has no such button. The line
    // below prints "missing" for that and also for a hidden button.
    QWidget* close = page ? page->findChild<QWidget*>(QStringLiteral("miniAppClose")) : nullptr;
    steps.say(QStringLiteral("scenario: crm launcher main page on %1, close button %2")
                  .arg(page ? crm::crmTabLabel(page->current()) : QString())
                  .arg(close && close->isVisible() ? QStringLiteral("shown") : QStringLiteral("missing")));
    shootCrm(QStringLiteral("launcher_main"));
    // Read while the page is open, so that the list after closing has something to be compared
    // with.
    steps.say(QStringLiteral("scenario: crm launcher controllers while open: %1").arg(crmControllers()));
    if (!close) co_return;
    QTest::mouseClick(close, Qt::LeftButton);
    // The page has to be destroyed, not just hidden, and the pane's card has to be shown again.
    if (!co_await steps.until([&] { return page == nullptr && findCard(); }, 10000)) {
        steps.say(QStringLiteral("scenario: crm launcher page stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: crm launcher closed, applications shown"));
    // A closed page's controllers go on the next turns of the event loop.
    co_await steps.until([] { return crmControllers() == QLatin1String("none"); }, 5000);
    // Printed whether or not the wait succeeded: after a full release it says "none", otherwise it
    // names what is still held.
    steps.say(QStringLiteral("scenario: crm launcher controllers after close: %1").arg(crmControllers()));
}

}  // namespace runner_scenarios
