// The mail screens over the real use cases and a real JMAP server: the
// sidebar and the list, driven with the mouse and the keyboard, and every
// change read back from the server.
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>

#include "jmap_peer_fixture.h"
#include "mail/pages/mail_main_page.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "mail_domain/usecases/get_mail_message_use_case.h"
#include "mail_domain/usecases/get_mail_messages_use_case.h"
#include "mail_domain/usecases/get_mail_thread_use_case.h"
#include "mail_domain/usecases/get_mailbox_use_case.h"
#include "mail_domain/usecases/mark_mail_folder_read_use_case.h"
#include "mail_domain/usecases/search_mail_directory_use_case.h"
#include "mail_domain/usecases/send_mail_use_case.h"
#include "mail_domain/usecases/update_mail_message_use_case.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/screenshot.h"

namespace {

using namespace jmap_peer_tests;
using common::Json;

class MailScreensPeerTest : public JmapPeerTest {
protected:
    void SetUp() override {
        JmapPeerTest::SetUp();
        if (HasFatalFailure()) return;
        // Three unread messages and three read ones, one of them with a word to find.
        for (int i = 0; i < 6; ++i)
            ids << import(mime(QStringLiteral("Sender %1 <s%1@x.test>").arg(i), QStringLiteral("Topic %1").arg(i),
                               i == 4 ? QStringLiteral("The pomegranate report") : QStringLiteral("Plain words"),
                               QStringLiteral("t%1@x.test").arg(i)),
                          "inbox", i % 2 ? QStringList{"$seen"} : QStringList{},
                          QStringLiteral("2024-03-0%1T10:00:00Z").arg(i + 1));
        peer->indexMail();
        // The controller finds the use cases in the program's locator.
        auto& app = common::ServiceLocator::instance();
        app.reset();
        share<mail_domain::GetMailboxUseCase>();
        share<mail_domain::GetMailMessagesUseCase>();
        share<mail_domain::GetMailThreadUseCase>();
        share<mail_domain::GetMailMessageUseCase>();
        share<mail_domain::UpdateMailMessageUseCase>();
        share<mail_domain::MarkMailFolderReadUseCase>();
        share<mail_domain::SearchMailDirectoryUseCase>();
        share<mail_domain::SendMailUseCase>();
        shared::Translations::instance().setLocale("en", "en");
        shared::motion::setDurationScale(0);
        window = std::make_unique<QWidget>();
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
        window->resize(1100, 700);
        page = new mail::MailMainPage({.embedded = true}, window.get());
        page->setGeometry(window->rect());
        navigator->setGeometry(window->rect());
        navigator->setAttribute(Qt::WA_TransparentForMouseEvents);
        navigator->raise();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        shared::Controllers::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testing_support::flushEvents();
        shared::motion::setDurationScale(1);
        common::ServiceLocator::instance().reset();
        JmapPeerTest::TearDown();
    }
    template <class U>
    void share() {
        common::ServiceLocator::instance().registerSingleton<U>(device.locator.get<U>());
    }
    static void waitUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(testing_support::processEventsUntil(condition, std::chrono::seconds(20)));
    }
    // The server's own record of a message.
    Json onServer(const QString& id) {
        const Json got = await(peer->call(
            kUser,
            Json::array({Json::array({"Email/get",
                                      {{"accountId", kUser}, {"ids", {id}}, {"properties", {"keywords", "mailboxIds"}}},
                                      "g"})})));
        return got["g"]["list"].empty() ? Json() : got["g"]["list"][0];
    }
    bool hasKeyword(const QString& id, const char* keyword) {
        const Json e = onServer(id);
        return e.is_object() && e["keywords"].contains(keyword);
    }
    QRect rowRect(const QString& id) {
        mail::MailListView* view = page->list()->view();
        return view->visualRect(view->listModel()->index(view->listModel()->rowOf(id)));
    }

    QStringList ids;  // oldest first
    std::unique_ptr<QWidget> window;
    shared::Navigator* navigator = nullptr;
    mail::MailMainPage* page = nullptr;
};

TEST_F(MailScreensPeerTest, TheListAndTheSidebarChangeMailOnTheServer) {
    mail::MailController* c = page->controller();
    // The seeded inbox (the welcome delivery and six), newest first, with its unread badge.
    waitUntil([&] { return c->messages.size() == 7 && !c->loading.value(); });
    EXPECT_EQ(c->messages.at(0).subject, "Welcome");
    EXPECT_EQ(c->messages.at(1).id, ids[5]);
    EXPECT_EQ(page->sidebar()->folderRow(c->folderId.value())->look().pill, 4);
    mail::MailListView* view = page->list()->view();
    saveScreenshot(window.get(), "mail_peer_inbox");

    // Opening an unread message reads it on the server.
    const QString unreadId = ids[4];
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect(unreadId).center());
    waitUntil([&] { return c->openMessage.value() && c->openMessage.value()->id == unreadId; });
    waitUntil([&] { return hasKeyword(unreadId, "$seen"); });

    // Its star from the hover bar.
    const QRect row = rowRect(unreadId);
    QTest::mouseMove(view->viewport(), row.center());
    const QPoint star =
        mail::MailRowDelegate::hoverButtonRect(row, mail::MailRowDelegate::HoverAction::star).center().toPoint();
    QTest::mouseMove(view->viewport(), star);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, star);
    waitUntil([&] { return hasKeyword(unreadId, "$flagged"); });

    // Two checked rows dragged onto Archive.
    for (const QString& id : {ids[0], ids[1]})
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          mail::MailRowDelegate::avatarRect(rowRect(id)).center().toPoint());
    const QString archive = *c->idOf(mail_domain::MailFolderKind::archive);
    mail::MailSidebarRow* archiveRow = page->sidebar()->folderRow(archive);
    const QPoint grab = rowRect(ids[0]).center() + QPoint(40, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(view->viewport(), grab + QPoint(0, 14));
    const QPoint over = view->viewport()->mapFromGlobal(archiveRow->mapToGlobal(archiveRow->rect().center()));
    QTest::mouseMove(view->viewport(), over);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, over);
    EXPECT_EQ(c->messages.size(), 5);  // gone from the list at once
    // Then moved on the server, one after the other.
    waitUntil([&] {
        for (const QString& id : {ids[0], ids[1]})
            if (!onServer(id)["mailboxIds"].contains(archive.toStdString())) return false;
        return true;
    });
    waitUntil([&] { return archiveRow->look().count == 1; });  // one of the two was unread

    // "Mark all as read" from the list's menu.
    QTest::mouseClick(page->list()->moreButton(), Qt::LeftButton);
    waitUntil([&] { return page->list()->moreMenu()->menu()->isVisible(); });
    QWidget* read = qobject_cast<QWidgetAction*>(page->list()->moreMenu()->menu()->actions().at(0))->defaultWidget();
    QTest::mouseClick(read, Qt::LeftButton, {}, read->rect().center());
    waitUntil([&] {
        for (const QString& id : ids.mid(2))
            if (!hasKeyword(id, "$seen")) return false;
        return true;
    });
    waitUntil([&] { return page->sidebar()->folderRow(c->folderId.value())->look().pill == 0; });

    // A search finds the seeded word.
    QLineEdit* search = page->list()->searchField();
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, "pomegranate");
    waitUntil([&] {
        const mail::MailListModel* model = view->listModel();
        return !c->loading.value() && model->rowCount() == 2 && model->item(0).text == "1 result" &&
               model->messageAt(1)->id == unreadId;
    });
    saveScreenshot(window.get(), "mail_peer_search");
}

}  // namespace
