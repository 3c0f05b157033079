#include "mail_scenario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "mail/pages/mail_controller.h"
#include "mail/pages/mail_main_page.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "presentation/shell/desktop_shell.h"

namespace runner_scenarios {

namespace {

template <class T>
T* shownMail() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    return nullptr;
}

void shootMail(const QString& what) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (!window || top->width() > window->width())) window = top;
    if (window) window->grab().save(folder + QStringLiteral("/sign_in_e2e_mail_") + what + QStringLiteral(".png"));
}

QRect rowRect(mail::MailListView* view, const QString& id) {
    return view->visualRect(view->listModel()->index(view->listModel()->rowOf(id)));
}

}  // namespace

QCoro::Task<> useMail(ScenarioSteps steps) {
    QPointer<presentation::DesktopShell> shell;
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
    steps.say(QStringLiteral("scenario: mail inbox %1 rows, %2 unread")
                  .arg(controller()->messages.size())
                  .arg(inboxRow ? inboxRow->look().pill : -1));

    // A star from the first row's hover bar.
    mail::MailListView* view = page->list()->view();
    const mail_domain::MailMessageEntity first = controller()->messages.at(0);
    const QRect firstRow = rowRect(view, first.id);
    QTest::mouseMove(view->viewport(), firstRow.center());
    const QPoint star =
        mail::MailRowDelegate::hoverButtonRect(firstRow, mail::MailRowDelegate::HoverAction::star).center().toPoint();
    QTest::mouseMove(view->viewport(), star);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, star);
    if (!co_await steps.until([&] { return page && controller()->messages.at(0).isStarred != first.isStarred; },
                              10000)) {
        steps.say(QStringLiteral("scenario: mail no star"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: mail starred %1").arg(controller()->messages.at(0).subject));

    // Two unread rows checked by their avatars, dragged onto Archive.
    QStringList picked;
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
    const int before = archive->look().count;
    for (const QString& id : picked) {
        view->scrollTo(view->listModel()->index(view->listModel()->rowOf(id)));
        const QRect r = rowRect(view, id);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          mail::MailRowDelegate::avatarRect(r).center().toPoint());
    }
    const QRect from = rowRect(view, picked.first());
    const QPoint grab = from.center() + QPoint(40, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(view->viewport(), grab + QPoint(0, 14));
    const QPoint target = view->viewport()->mapFromGlobal(archive->mapToGlobal(archive->rect().center()));
    QTest::mouseMove(view->viewport(), target);
    co_await steps.until([&] { return page && controller()->dropHint.value().has_value(); }, 5000);
    shootMail(QStringLiteral("drag"));
    steps.say(QStringLiteral("scenario: mail drop hint %1").arg(controller()->dropHint.value().value_or("none")));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, target);
    const auto gone = [&] {
        if (!page) return false;
        for (const auto& m : controller()->messages.value())
            if (picked.contains(m.id)) return false;
        return true;
    };
    const bool left = gone();  // at once, before the server answers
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

}  // namespace runner_scenarios
