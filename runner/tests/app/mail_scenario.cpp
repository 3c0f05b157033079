/*
 * Works the mail pages by mouse and keyboard and reads the controller, the list model and the
 * shown widgets to learn when a step has taken effect. Each scenario is a coroutine that finds its
 * widgets among the top-level windows, acts, and polls with steps.until, so the page can load and
 * answer in between. Expected values are mostly taken from the state just before an action, not
 * from fixed counts. Outcomes are printed as "scenario: mail ..." lines, and a step that fails
 * usually prints its own line and ends the run, since the later steps build on it.
 */
#include "mail_scenario.h"

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "mail/pages/mail_controller.h"
#include "mail/pages/mail_main_page.h"
#include "mail/pages/widgets/mail_body_view.h"
#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail/pages/widgets/mail_reader.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "presentation/home/home_page.h"
#include "presentation/home/super_home_page.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/main_included_page.h"
#include "presentation/shell/main_included_state.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"
#include "web_view/web_address_policy.h"

namespace runner_scenarios {

namespace {

// Returns the first visible T below any top-level widget; a T that is itself a window is not
// found, since findChildren looks at descendants only. The raw pointer should not be kept over a
// co_await, so callers that need it longer put it in a QPointer.
template <class T>
T* shownMail() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// The shown mail page of its own (not the shell's) once its inbox is loaded; null before.
mail::MailMainPage* pushedMailPage() {
    // An inbox without messages never counts as loaded here, so callers waiting for this page need
    // at least one message in it.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* p : top->findChildren<mail::MailMainPage*>())
            if (!p->embedded() && p->isVisible() && !p->controller()->loading.value() &&
                p->controller()->mailbox.value() && p->controller()->messages.size() > 0)
                return p;
    return nullptr;
}

// Does nothing unless the environment names a folder, so the scenarios run the same without
// pictures. The widest visible window is taken, which passes over smaller popups; of two equally
// wide ones the first found stays.
void shootMail(const QString& what) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (!window || top->width() > window->width())) window = top;
    if (window) window->grab().save(folder + QStringLiteral("/sign_in_e2e_mail_") + what + QStringLiteral(".png"));
}

// The rectangle is in viewport coordinates and holds only until the list scrolls or is laid out
// anew. Callers therefore ask for it right before they send an event.
QRect rowRect(mail::MailListView* view, const QString& id) {
    return view->visualRect(view->listModel()->index(view->listModel()->rowOf(id)));
}

// Clicks the rail's tile of `section` once the shell shows it; false when it does not come.
QCoro::Task<bool> clickRailTile(ScenarioSteps& steps, presentation::DesktopSection section) {
    // The shell is looked up afresh at each poll, and the tile must be visible too, since it may
    // appear later than the shell. steps is a reference, so the caller has to keep it alive until
    // this task is done.
    QPointer<presentation::DesktopShell> shell;
    if (!co_await steps.until(
            [&] {
                return (shell = shownMail<presentation::DesktopShell>()) != nullptr &&
                       shell->rail()->tile(section)->isVisible();
            },
            15000))
        co_return false;
    QTest::mouseClick(shell->rail()->tile(section), Qt::LeftButton);
    co_return true;
}

// Opens the mail pane from the rail and waits for the inbox; null when it does not come.
QCoro::Task<QPointer<mail::MailMainPage>> openMailPane(ScenarioSteps& steps) {
    if (!co_await clickRailTile(steps, presentation::DesktopSection::mail)) co_return QPointer<mail::MailMainPage>();
    QPointer<mail::MailMainPage> page;
    co_await steps.until(
        [&] {
            return (page = shownMail<mail::MailMainPage>()) != nullptr && page->controller()->messages.size() > 0 &&
                   !page->controller()->loading.value();
        },
        20000);
    co_return page;
}

// With no bar on screen the text is empty, so a comparison with an expected message is simply
// false and can be polled.
QString snackText() {
    const shared::TopSnackBar* bar = shared::TopSnackBar::current();
    return bar ? bar->card()->message() : QString();
}

}  // namespace

// Needs a mailbox with an Archive folder in the sidebar and two unread messages besides the first
// row. The search comes last because it replaces the inbox rows that the star and the drag work
// on.
QCoro::Task<> useMail(ScenarioSteps steps) {
    QPointer<presentation::DesktopShell> shell;
    // The shell and its mail tile are awaited separately, so the printed line tells which of the
    // two did not come.
    if (!co_await steps.until([&] { return (shell = shownMail<presentation::DesktopShell>()) != nullptr; }, 15000)) {
        steps.say(QStringLiteral("scenario: mail no shell"));
        co_return;
    }
    if (!co_await steps.until(
            [&] { return shell && shell->rail()->tile(presentation::DesktopSection::mail)->isVisible(); }, 15000)) {
        steps.say(QStringLiteral("scenario: mail no tile"));
        co_return;
    }
    QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::mail), Qt::LeftButton);
    QPointer<mail::MailMainPage> page;
    // Asks the page each time, because the page may go during a wait. The condition below assigns
    // page before it calls this, so the order of its tests keeps the null result from being used.
    const auto controller = [&] { return page ? page->controller() : nullptr; };
    if (!co_await steps.until(
            [&] {
                return (page = shownMail<mail::MailMainPage>()) != nullptr && controller()->messages.size() > 0 &&
                       !controller()->loading.value();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: mail no inbox"));
        co_return;
    }
    shootMail(QStringLiteral("inbox"));
    mail::MailSidebarRow* inboxRow = page->sidebar()->folderRow(controller()->folderId.value());
    // A count of -1 means that the sidebar has no row for the current folder, as distinct from 0
    // unread.
    steps.say(QStringLiteral("scenario: mail inbox %1 rows, %2 unread")
                  .arg(controller()->messages.size())
                  .arg(inboxRow ? inboxRow->look().pill : -1));

    // A star from the first row's hover bar.
    QPointer<mail::MailListView> view = page->list()->view();
    // A copy, not a reference: it keeps the star as it was before the click, to be compared with
    // the list afterwards.
    const mail_domain::MailMessageEntity first = controller()->messages.at(0);
    // Worked out again at each call, so the point follows the row when the list is laid out anew
    // between hovering and clicking.
    const auto starOfFirst = [&] {
        return mail::MailRowDelegate::hoverButtonRect(rowRect(view, first.id), mail::MailRowDelegate::HoverAction::star)
            .center()
            .toPoint();
    };
    // As a person does: the pointer rests on the row until its hover bar shows
    // (a late answer may lay the list out anew), then the star is clicked.
    if (!co_await steps.until(
            [&] {
                // The move is repeated at each poll, and the hovered row is compared with the row
                // that the message has now, not with the one it had when the wait began.
                if (!view) return false;
                QTest::mouseMove(view->viewport(), starOfFirst());
                return view->rowDelegate()->hovered() == view->listModel()->rowOf(first.id);
            },
            10000)) {
        steps.say(QStringLiteral("scenario: mail no hover bar"));
        co_return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, starOfFirst());
    // Any change from the copied value counts, so it does not matter whether the message was
    // starred before.
    if (!co_await steps.until([&] { return page && controller()->messages.at(0).isStarred != first.isStarred; },
                              10000)) {
        steps.say(QStringLiteral("scenario: mail no star"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: mail starred %1").arg(controller()->messages.at(0).subject));

    // Two unread rows checked by their avatars, dragged onto Archive.
    QStringList picked;
    // Takes the first two unread messages and passes over the one just starred. With rows A
    // (starred, unread), B read, C, D and E unread, it picks C and D.
    for (const auto& m : controller()->messages.value())
        if (!m.isRead && m.id != first.id && picked.size() < 2) picked << m.id;
    mail::MailSidebarRow* archive = nullptr;
    QString archiveId;
    if (const auto id = controller()->idOf(mail_domain::MailFolderKind::archive)) {
        archiveId = *id;
        archive = page->sidebar()->folderRow(archiveId);
    }
    if (picked.size() < 2 || !archive) {
        steps.say(QStringLiteral("scenario: mail nothing to archive"));
        co_return;
    }
    // The count before the drag is the base for the later test: from 5 it has to reach at least 7.
    const int before = archive->look().count;
    for (const QString& id : picked) {
        // Scrolling comes before the rectangle is asked for, as it moves the rows. The click must
        // hit the avatar: one in the middle of a row opens the message, as readAndReplyMail does.
        view->scrollTo(view->listModel()->index(view->listModel()->rowOf(id)));
        const QRect r = rowRect(view, id);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          mail::MailRowDelegate::avatarRect(r).center().toPoint());
    }
    // Asked for again after the loop, because scrolling to the second row may have moved the
    // first. The drag starts on one checked row and is expected to carry both.
    const QRect from = rowRect(view, picked.first());
    const QPoint grab = from.center() + QPoint(40, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
    // A short first move of 14 pixels, more than Qt's default start distance of 10, lets the press
    // become a drag before the pointer jumps to the folder.
    QTest::mouseMove(view->viewport(), grab + QPoint(0, 14));
    // The moves and the release go to the viewport that took the press, as they would under a
    // mouse grab. The folder's centre is therefore mapped through global coordinates into the
    // viewport's own, where it lies outside the viewport's rectangle.
    const QPoint target = view->viewport()->mapFromGlobal(archive->mapToGlobal(archive->rect().center()));
    QTest::mouseMove(view->viewport(), target);
    // The result is not tested: if no hint came, the line below prints "none" and the drop is
    // still tried.
    co_await steps.until([&] { return page && controller()->dropHint.value().has_value(); }, 5000);
    shootMail(QStringLiteral("drag"));
    steps.say(QStringLiteral("scenario: mail drop hint %1").arg(controller()->dropHint.value().value_or("none")));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, target);
    // True only when none of the picked messages is left in the list. A page that has gone gives
    // false, so it cannot pass for a finished move.
    const auto gone = [&] {
        if (!page) return false;
        for (const auto& m : controller()->messages.value())
            if (picked.contains(m.id)) return false;
        return true;
    };
    // No co_await stands between the release and this call, so it is true only if the rows left
    // the list while the release was being handled.
    const bool left = gone();  // at once, before the server answers
    // Both signs are needed: the rows have left the list and the folder's count has risen by at
    // least two. More than two is accepted, since other mail may be filed meanwhile.
    if (!co_await steps.until([&] { return page && archive && archive->look().count >= before + 2 && gone(); },
                              15000)) {
        steps.say(QStringLiteral("scenario: mail not archived"));
        co_return;
    }
    shootMail(QStringLiteral("archived"));
    steps.say(QStringLiteral("scenario: mail archived 2 %1, archive %2 -> %3")
                  .arg(left ? QStringLiteral("at once") : QStringLiteral("later"))
                  .arg(before)
                  .arg(archive->look().count));

    // A search with the result count at the head of the list.
    QLineEdit* search = page->list()->searchField();
    // Noted before typing: a different number later shows that a new load has begun, so the rows
    // of the inbox are not taken for the search result.
    const int generation = controller()->loadGeneration();
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("welcome"));
    QString header;
    if (!co_await steps.until(
            [&] {
                // The result of the search itself, once the pause is over.
                if (!page || controller()->loadGeneration() == generation || controller()->loading.value() ||
                    view->listModel()->rowCount() == 0)
                    return false;
                // Row 0 exists here, as an empty list was turned away above. Both endings are
                // tested because "1 result" and "3 results" end differently; a message in row 0
                // gives an empty header and the wait goes on.
                const mail::MailListItem& it = view->listModel()->item(0);
                header = it.kind == mail::MailListItem::Kind::header ? it.text : QString();
                return header.endsWith(QStringLiteral("result")) || header.endsWith(QStringLiteral("results"));
            },
            15000)) {
        steps.say(QStringLiteral("scenario: mail no search"));
        co_return;
    }
    shootMail(QStringLiteral("search"));
    steps.say(QStringLiteral("scenario: mail search welcome %1").arg(header));
}

// Expects the rail to offer the mail tile even without a mailbox, and the page to show its
// unavailable view. openMailPane would not do here, since it waits for messages.
QCoro::Task<> openMailWithoutMailbox(ScenarioSteps steps) {
    if (!co_await clickRailTile(steps, presentation::DesktopSection::mail)) {
        steps.say(QStringLiteral("scenario: mail no tile"));
        co_return;
    }
    QPointer<mail::MailMainPage> page;
    if (!co_await steps.until(
            [&] {
                return (page = shownMail<mail::MailMainPage>()) != nullptr &&
                       page->layoutShown() == QStringLiteral("unavailable") && page->unavailableView()->isVisible();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: mail shown without a mailbox"));
        co_return;
    }
    shootMail(QStringLiteral("no_mailbox"));
    steps.say(QStringLiteral("scenario: mail unavailable %1").arg(page->unavailableView()->title()));
}

// The order matters: the reply and the pictures need the newsletter open in the inbox, so the
// change to Sent comes after them. The page pushed at the end must leave the pane on Sent, which
// the last line reports by folder name.
QCoro::Task<> readAndReplyMail(ScenarioSteps steps) {
    // The stand-in serves its pictures over loopback http, which only tests allow.
    web_view::WebAddressPolicy::setAllowLoopbackHttp(true);
    QPointer<mail::MailMainPage> page = co_await openMailPane(steps);
    if (!page) {
        steps.say(QStringLiteral("scenario: mail no inbox"));
        co_return;
    }
    mail::MailController* c = page->controller();
    const QString subject = QStringLiteral("Northwind monthly: spring edition");
    // Holds a copy of the message, so its id stays usable after the controller's list has changed.
    // If several messages carry the subject, the last one in the list is used.
    std::optional<mail_domain::MailMessageEntity> newsletter;
    for (const auto& m : c->messages.value())
        if (m.subject == subject) newsletter = m;
    if (!newsletter) {
        steps.say(QStringLiteral("scenario: mail no newsletter"));
        co_return;
    }
    // A click on its row opens it in the reader.
    mail::MailListView* view = page->list()->view();
    // Brings the row into the viewport first; a click at the rectangle of a row scrolled out of
    // view would miss it.
    view->scrollTo(view->listModel()->index(view->listModel()->rowOf(newsletter->id)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect(view, newsletter->id).center());
    QPointer<mail::MailReader> reader = page->reader();
    QPointer<mail::MailBodyView> body;
    if (!co_await steps.until(
            [&] {
                // Card and body are looked up at each poll, because the reader may not have made
                // them yet. The visible pictures bar is the sign that the pictures are still held
                // back, which the line printed below relies on.
                mail::MailMessageCard* card = reader ? reader->cardOf(newsletter->id) : nullptr;
                body = card ? card->body() : nullptr;
                return body && body->visiblePart()->isLaidOut() && body->picturesBar()->isVisible();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: mail newsletter not shown"));
        co_return;
    }
    shootMail(QStringLiteral("newsletter"));
    steps.say(QStringLiteral("scenario: mail newsletter shown, pictures held back"));

    // A reply from the reader's buttons.
    const QList<mail::MailOutlinedButton*> replies = reader->replyButtons();
    if (replies.isEmpty()) {
        steps.say(QStringLiteral("scenario: mail no reply button"));
        co_return;
    }
    QTest::mouseClick(replies.first(), Qt::LeftButton);
    if (!co_await steps.until([&] { return reader && reader->inlineCompose() && reader->inlineCompose()->isVisible(); },
                              5000)) {
        steps.say(QStringLiteral("scenario: mail no reply composer"));
        co_return;
    }
    // Held in a QPointer because the composer may go once the message is sent; its error text is
    // read only while it still exists.
    QPointer<mail::MailCompose> compose = reader->inlineCompose();
    // The click puts the focus and the cursor in the editor, as a person would before typing. It
    // goes to the viewport, which is where a text edit receives its mouse events.
    QTest::mouseClick(compose->bodyEdit()->viewport(), Qt::LeftButton);
    QTest::keyClicks(compose->bodyEdit(), QStringLiteral("Thanks for the spring news!"));
    shootMail(QStringLiteral("reply"));
    QTest::mouseClick(compose->sendButton(), Qt::LeftButton);
    if (!co_await steps.until([&] { return snackText() == QStringLiteral("Message sent"); }, 20000)) {
        steps.say(QStringLiteral("scenario: mail reply not sent %1").arg(compose ? compose->errorText() : QString()));
        co_return;
    }
    steps.say(QStringLiteral("scenario: mail reply %1").arg(snackText()));

    // Now the pictures, on the reader's bar.
    // The newsletter's body as the reader shows it now.
    mail::MailMessageCard* card = reader ? reader->cardOf(newsletter->id) : nullptr;
    // Asked for again instead of using body from above, since the reader may have rebuilt its
    // cards after the reply.
    QPointer<mail::MailBodyView> shown = card ? card->body() : nullptr;
    QWidget* showButton =
        shown ? shown->picturesBar()->findChild<QWidget*>(QStringLiteral("mailShowPictures")) : nullptr;
    if (!showButton) {
        steps.say(QStringLiteral("scenario: mail newsletter gone"));
        co_return;
    }
    bool laidOut = false;
    // Connected before the click, so the signal is not missed even if it is sent while the click
    // is being handled. With shown as the context object, the connection ends when the view is
    // deleted.
    QObject::connect(shown, &mail::MailBodyView::picturesLaidOut, shown, [&laidOut] { laidOut = true; });
    QTest::mouseClick(showButton, Qt::LeftButton);
    if (!co_await steps.until([&] { return laidOut; }, 20000)) {
        steps.say(QStringLiteral("scenario: mail pictures not shown"));
        co_return;
    }
    shootMail(QStringLiteral("pictures"));
    steps.say(QStringLiteral("scenario: mail pictures shown"));

    // The reply lists in Sent.
    const auto sentId = c->idOf(mail_domain::MailFolderKind::sent);
    // Null both when the mailbox has no Sent folder and when the sidebar shows no row for it.
    mail::MailSidebarRow* sentRow = sentId ? page->sidebar()->folderRow(*sentId) : nullptr;
    if (!sentRow) {
        steps.say(QStringLiteral("scenario: mail no sent folder"));
        co_return;
    }
    QTest::mouseClick(sentRow, Qt::LeftButton);
    const QString answered = QStringLiteral("Re: ") + subject;
    if (!co_await steps.until(
            [&] {
                // page is tested first because c was taken from it. The folder test keeps the
                // inbox, still listed until the switch is done, from being searched for the
                // reply's subject.
                if (!page || c->loading.value() || c->folderId.value() != *sentId) return false;
                for (const auto& m : c->messages.value())
                    if (m.subject == answered) return true;
                return false;
            },
            20000)) {
        steps.say(QStringLiteral("scenario: mail reply not in sent"));
        co_return;
    }
    shootMail(QStringLiteral("sent"));
    steps.say(QStringLiteral("scenario: mail in sent %1").arg(answered));

    // The app-wide "openMail", as the launcher's mail tile posts it, pushes a
    // page of its own; its back button closes it and the pane keeps working.
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("openMail"));
    QPointer<mail::MailMainPage> pushed;
    // The pane's own page is embedded and so is skipped by pushedMailPage, although it shows mail
    // as well.
    if (!co_await steps.until([&] { return (pushed = pushedMailPage()) != nullptr; }, 20000)) {
        steps.say(QStringLiteral("scenario: mail no pushed page"));
        co_return;
    }
    shootMail(QStringLiteral("pushed"));
    steps.say(QStringLiteral("scenario: mail pushed page %1").arg(pushed->layoutShown()));
    // The page has a separate back button for its narrow layout, so the name of the layout decides
    // which one to click.
    QWidget* back = pushed->layoutShown() == QStringLiteral("narrow") ? pushed->backButton() : pushed->wideBackButton();
    if (!back || !back->isVisible()) {
        steps.say(QStringLiteral("scenario: mail pushed page has no back button"));
        co_return;
    }
    // QTest sends the event to the very widget it is given and does not look for a child under the
    // point, so the child at the centre is found first.
    QTest::mouseClick(back->childAt(back->rect().center()), Qt::LeftButton);  // its press area
    // The pushed page has to be deleted, not just hidden, for its QPointer to become null, and the
    // pane must be visible again.
    if (!co_await steps.until([&] { return pushed == nullptr && page && page->isVisible(); }, 10000)) {
        steps.say(QStringLiteral("scenario: mail pushed page stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: mail pushed page closed, pane on %1").arg(c->folder()->name));
}

namespace {

// The child named `name` of the shown `Page` once it is visible; null when it does not come.
template <class Page>
QCoro::Task<QPointer<QWidget>> shownChild(ScenarioSteps& steps, QString name) {
    QPointer<QWidget> child;
    co_await steps.until(
        [&] {
            Page* page = shownMail<Page>();
            // The template keyword is required because Page is a template parameter; without it
            // the compiler would read the angle bracket as a comparison.
            child = page ? page->template findChild<QWidget*>(name) : nullptr;
            return child && child->isVisible();
        },
        15000);
    co_return child;
}

// Clicks a launcher's mail tile, waits for the mail page it pushes on the
// inbox ("scenario: mail launcher page <layout>, <n> rows") and closes it by
// its back button ("scenario: mail launcher page closed"); false when a step
// did not come. `findTile` gives the shown tile: the launcher may lay its
// tiles out anew while the page is open (a reload that changed them).
QCoro::Task<bool> openAndCloseFromTile(ScenarioSteps& steps, std::function<QWidget*()> findTile) {
    QWidget* tile = findTile();
    if (!tile) {
        steps.say(QStringLiteral("scenario: mail launcher tile went"));
        co_return false;
    }
    QTest::mouseClick(tile, Qt::LeftButton);
    QPointer<mail::MailMainPage> pushed;
    if (!co_await steps.until([&] { return (pushed = pushedMailPage()) != nullptr; }, 20000)) {
        steps.say(QStringLiteral("scenario: mail launcher opened no page"));
        co_return false;
    }
    // Kept as a copy because the last line names the layout after the page itself is gone.
    const QString layout = pushed->layoutShown();
    shootMail(QStringLiteral("launcher_page_") + layout);
    steps.say(QStringLiteral("scenario: mail launcher page %1, %2 rows")
                  .arg(layout)
                  .arg(pushed->controller()->messages.size()));
    // A person clicks back once the page has come to rest, not while it slides in.
    QPoint at(-1, -1);
    // Each new position restarts the timer, so the wait ends after 300 ms without movement. A page
    // seen at x 800, 400 and then 0 restarts it three times and is clicked 300 ms after reaching
    // 0. After 10 seconds the click is made even if the page still moves.
    QElapsedTimer resting;
    resting.start();
    co_await steps.until(
        [&] {
            const QPoint now = pushed ? pushed->mapTo(pushed->window(), QPoint()) : QPoint();
            if (now != at) {
                at = now;
                resting.restart();
            }
            return !pushed || resting.elapsed() > 300;
        },
        10000);
    if (!pushed) {
        steps.say(QStringLiteral("scenario: mail launcher page went by itself"));
        co_return false;
    }
    QWidget* back = layout == QStringLiteral("wide") ? pushed->wideBackButton() : pushed->backButton();
    if (!back || !back->isVisible()) {
        steps.say(QStringLiteral("scenario: mail launcher page has no back button"));
        co_return false;
    }
    QTest::mouseClick(back->childAt(back->rect().center()), Qt::LeftButton);  // its press area
    if (!co_await steps.until(
            [&] {
                // The tile is looked for only once the page is deleted, and a visible one shows
                // that the launcher is back in view.
                QWidget* shown = pushed ? nullptr : findTile();
                return shown && shown->isVisible();
            },
            10000)) {
        steps.say(QStringLiteral("scenario: mail launcher page stays"));
        co_return false;
    }
    steps.say(QStringLiteral("scenario: mail launcher page closed, %1 applications shown").arg(layout));
    co_return true;
}

}  // namespace

// The wide layout is tried first, at the width the window already has; the window is then narrowed
// and stays so to the end.
QCoro::Task<> openMailFromTheLauncher(ScenarioSteps steps) {
    // At the window's own width (900 at least): the rail's applications pane.
    if (!co_await clickRailTile(steps, presentation::DesktopSection::apps)) {
        steps.say(QStringLiteral("scenario: mail no applications tile"));
        co_return;
    }
    const QString cardName = QStringLiteral("appCard_mail");
    if (!co_await shownChild<presentation::SuperHomePage>(steps, cardName)) {
        steps.say(QStringLiteral("scenario: mail no launcher card"));
        co_return;
    }
    shootMail(QStringLiteral("launcher_wide"));
    // Looks the card up by name at each call, so a rebuilt card is found too. Waiting for it to be
    // visible is left to shownChild before the first click and to openAndCloseFromTile after the
    // page closes.
    const auto findCard = [cardName]() -> QWidget* {
        presentation::SuperHomePage* apps = shownMail<presentation::SuperHomePage>();
        return apps ? apps->findChild<QWidget*>(cardName) : nullptr;
    };
    if (!co_await openAndCloseFromTile(steps, findCard)) co_return;

    // Below 900: the phone layout. The program's window keeps to 900 at
    // least, so the scenario lifts that bound as a smaller screen would.
    QPointer<presentation::MainIncludedPage> workspace = shownMail<presentation::MainIncludedPage>();
    if (!workspace) {
        steps.say(QStringLiteral("scenario: mail no workspace"));
        co_return;
    }
    QWidget* window = workspace->window();
    // The minimum must be lifted before the resize, because Qt does not let a resize go below it.
    window->setMinimumWidth(0);
    window->resize(800, window->height());
    if (!co_await steps.until(
            [&] { return workspace && workspace->bottomBar() && workspace->bottomBar()->isVisible(); }, 10000)) {
        steps.say(QStringLiteral("scenario: mail no narrow layout %1").arg(window->width()));
        co_return;
    }
    // The place of a tab in the bar depends on which tabs are shown, so it is worked out from
    // shownTabs and not taken from the enum value.
    const int home =
        presentation::main_tabs::barPosition(int(presentation::MainTab::home), workspace->state()->shownTabs());
    QTest::mouseClick(workspace->bottomBar()->tabs().value(home), Qt::LeftButton);
    QPointer<QWidget> allApps = co_await shownChild<presentation::HomePage>(steps, QStringLiteral("homeAllApps"));
    if (!allApps) {
        steps.say(QStringLiteral("scenario: mail no home tab"));
        co_return;
    }
    QTest::mouseClick(allApps, Qt::LeftButton);
    // Here the mail entry is found by the application its row stands for, not by object name.
    // Hidden rows are passed over, so one function serves both the wait below and the clicks in
    // openAndCloseFromTile.
    const auto findRow = []() -> QWidget* {
        presentation::SuperHomePage* apps = shownMail<presentation::SuperHomePage>();
        if (!apps) return nullptr;
        for (presentation::AppItemWidget* row : apps->findChildren<presentation::AppItemWidget*>())
            if (row->isVisible() && row->item().app == presentation::IncludedAppType::mail) return row;
        return nullptr;
    };
    if (!co_await steps.until([&] { return findRow() != nullptr; }, 15000)) {
        steps.say(QStringLiteral("scenario: mail no launcher tile"));
        co_return;
    }
    shootMail(QStringLiteral("launcher_narrow"));
    (void)co_await openAndCloseFromTile(steps, findRow);
}

}  // namespace runner_scenarios
