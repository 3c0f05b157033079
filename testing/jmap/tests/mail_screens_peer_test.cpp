// The mail screens over the real use cases and a real JMAP server: the
// sidebar and the list, driven with the mouse and the keyboard, and every
// change read back from the server.
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidgetAction>

#include "jmap_peer_fixture.h"
#include "mail/pages/mail_main_page.h"
#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail/pages/widgets/mail_reader.h"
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

// Puts a mail page in a real window over the use cases of the fixture's device, and lets the tests
// act on it with mouse and keys. A test compares two sides: what the controller and the widgets
// show, and what the server answers through onServer. Both lag behind a click, so effects are
// awaited with waitUntil. The locator, the motion scale and the controllers live outside the
// window, so TearDown has to reset them for the next test.
class MailScreensPeerTest : public JmapPeerTest {
protected:
    void SetUp() override {
        JmapPeerTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the peer is used.
        if (HasFatalFailure()) return;
        // Three unread messages and three read ones, one of them with a word to find.
        for (int i = 0; i < 6; ++i)
            ids << import(mime(QStringLiteral("Sender %1 <s%1@x.test>").arg(i), QStringLiteral("Topic %1").arg(i),
                               i == 4 ? QStringLiteral("The pomegranate report") : QStringLiteral("Plain words"),
                               QStringLiteral("t%1@x.test").arg(i)),
                          "inbox", i % 2 ? QStringList{"$seen"} : QStringList{},
                          QStringLiteral("2024-03-0%1T10:00:00Z").arg(i + 1));
        // Comes after the six imports, so that the search at the end of the first test can find
        // their words.
        peer->indexMail();
        // The controller finds the use cases in the program's locator.
        auto& app = common::ServiceLocator::instance();
        // The locator is emptied and then filled before the page is built, so that its controller
        // meets a complete set of use cases.
        app.reset();
        share<mail_domain::GetMailboxUseCase>();
        share<mail_domain::GetMailMessagesUseCase>();
        share<mail_domain::GetMailThreadUseCase>();
        share<mail_domain::GetMailMessageUseCase>();
        share<mail_domain::UpdateMailMessageUseCase>();
        share<mail_domain::MarkMailFolderReadUseCase>();
        share<mail_domain::SearchMailDirectoryUseCase>();
        share<mail_domain::SendMailUseCase>();
        // The first test compares the English text "1 result", so the locale is fixed.
        shared::Translations::instance().setLocale("en", "en");
        // A scale of 0 takes the time out of the animations, so that clicks aimed at a row's
        // rectangle do not race a moving layout.
        shared::motion::setDurationScale(0);
        window = std::make_unique<QWidget>();
        // The navigator and the page both get the window as parent, so the window owns them and
        // the raw pointers are not deleted by hand.
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
        window->resize(1100, 700);
        page = new mail::MailMainPage({.embedded = true}, window.get());
        page->setGeometry(window->rect());
        navigator->setGeometry(window->rect());
        // The navigator lies over the whole page; without this attribute it would take the mouse
        // events meant for the page beneath.
        navigator->setAttribute(Qt::WA_TransparentForMouseEvents);
        navigator->raise();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The window goes first, and the page and the navigator with it, then the controllers, then
    // the objects still waiting in deleteLater. The locator and the base fixture follow last, so
    // that no widget is left when the use cases go.
    void TearDown() override {
        window.reset();
        shared::Controllers::reset();
        // Processing events outside a running event loop does not carry out deleteLater, so these
        // events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testing_support::flushEvents();
        shared::motion::setDurationScale(1);
        common::ServiceLocator::instance().reset();
        JmapPeerTest::TearDown();
    }
    template <class U>
    void share() {
        // Makes the screens run on the use cases of the fixture's device.
        common::ServiceLocator::instance().registerSingleton<U>(device.locator.get<U>());
    }
    // Runs the event loop until the condition holds, for at most 20 seconds. The condition may ask
    // the server itself, as hasKeyword does, and is evaluated repeatedly. ASSERT_TRUE needs a
    // function returning void, so no result comes back.
    static void waitUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(testing_support::processEventsUntil(condition, std::chrono::seconds(20)));
    }
    // The server's own record of a message.
    Json onServer(const QString& id) {
        // The answer is found under the call id "g". An id the server does not know leaves the
        // list empty and gives a null Json.
        const Json got = await(peer->call(
            kUser,
            Json::array({Json::array({"Email/get",
                                      {{"accountId", kUser}, {"ids", {id}}, {"properties", {"keywords", "mailboxIds"}}},
                                      "g"})})));
        return got["g"]["list"].empty() ? Json() : got["g"]["list"][0];
    }
    // JMAP keeps keywords as an object keyed by name, so presence is enough. A message that was
    // not found counts as having none, which keeps a waitUntil waiting.
    bool hasKeyword(const QString& id, const char* keyword) {
        const Json e = onServer(id);
        return e.is_object() && e["keywords"].contains(keyword);
    }
    // Gives the row's place in viewport coordinates at this moment. Rows shift when messages leave
    // the list, so ask again after such a change.
    QRect rowRect(const QString& id) {
        mail::MailListView* view = page->list()->view();
        return view->visualRect(view->listModel()->index(view->listModel()->rowOf(id)));
    }

    // Even positions are imported unread, odd ones with $seen; ids[4] holds the word to find.
    QStringList ids;  // oldest first
    std::unique_ptr<QWidget> window;
    shared::Navigator* navigator = nullptr;
    mail::MailMainPage* page = nullptr;
};

// The steps build on the state left by the ones before: the counts and list sizes below hold only
// in this order.
TEST_F(MailScreensPeerTest, TheListAndTheSidebarChangeMailOnTheServer) {
    mail::MailController* c = page->controller();
    // The seeded inbox (the welcome delivery and six), newest first, with its unread badge.
    waitUntil([&] { return c->messages.size() == 7 && !c->loading.value(); });
    EXPECT_EQ(c->messages.at(0).subject, "Welcome");
    EXPECT_EQ(c->messages.at(1).id, ids[5]);
    // Unread are ids[0], ids[2], ids[4] and the welcome message, which makes 4.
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
    // The pointer enters the row before it goes to the star, because the button belongs to a bar
    // shown on hover. Its place is computed from the row's rectangle, as there is no separate
    // widget to click.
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
    // The grabbed row is one of the two checked ones, so the drag carries both.
    const QPoint grab = rowRect(ids[0]).center() + QPoint(40, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, grab);
    // A first move of 14 pixels passes Qt's default drag distance of 10, so the press becomes a
    // drag and not a click.
    QTest::mouseMove(view->viewport(), grab + QPoint(0, 14));
    // The widget that got the press keeps receiving the mouse until the release, so the events
    // still go to the list's viewport and the Archive row's center is translated into its
    // coordinates.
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
    // The menu's entries are widgets inside a QWidgetAction, so the click goes to the default
    // widget of the first one.
    QWidget* read = qobject_cast<QWidgetAction*>(page->list()->moreMenu()->menu()->actions().at(0))->defaultWidget();
    QTest::mouseClick(read, Qt::LeftButton, {}, read->rect().center());
    waitUntil([&] {
        // Of the four messages left here only ids[2] was still unread: ids[4] was read by opening
        // it, the other two were imported read.
        for (const QString& id : ids.mid(2))
            if (!hasKeyword(id, "$seen")) return false;
        return true;
    });
    // The badge reaches 0 only if the welcome message was marked too.
    waitUntil([&] { return page->sidebar()->folderRow(c->folderId.value())->look().pill == 0; });

    // A search finds the seeded word.
    QLineEdit* search = page->list()->searchField();
    QTest::mouseClick(search, Qt::LeftButton);
    // The word stands only in the body of ids[4], whose subject is "Topic 4", so a hit shows that
    // the text is searched.
    QTest::keyClicks(search, "pomegranate");
    waitUntil([&] {
        // The results have a heading in row 0 and the hit in row 1, hence two rows for one
        // message.
        const mail::MailListModel* model = view->listModel();
        return !c->loading.value() && model->rowCount() == 2 && model->item(0).text == "1 result" &&
               model->messageAt(1)->id == unreadId;
    });
    saveScreenshot(window.get(), "mail_peer_search");
}

// Writing from the screens to the real server: a new message with a blind
// copy from the sidebar's compose button, a reply and a reply to all from
// the reader; the SMTP sink sees each, the blind copy in the envelope only,
// and the reply joins the answered message's thread on the server.
TEST_F(MailScreensPeerTest, TheComposerAndTheReaderSendThroughTheServer) {
    mail::MailController* c = page->controller();
    waitUntil([&] { return c->messages.size() == 7 && !c->loading.value(); });
    const auto typeInto = [](QWidget* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
    };
    // The number is the total the sink has seen, not the count for this message: the three sends
    // wait for 1, 2 and 3.
    const auto waitSent = [&](mail::MailCompose* compose, int deliveries) {
        QTest::mouseClick(compose->sendButton(), Qt::LeftButton);
        waitUntil([&] { return int(sink.deliveries().size()) == deliveries; });
    };

    QTest::mouseClick(page->sidebar()->composeButton(), Qt::LeftButton);
    waitUntil([&] { return page->reader()->compose() != nullptr; });
    mail::MailCompose* compose = page->reader()->compose();
    // The comma closes the address. The blind copy below is typed without one and must still end
    // up among the recipients.
    typeInto(compose->toField()->input(), "lee@x.test,");
    QTest::mouseClick(compose->bccButton(), Qt::LeftButton);
    typeInto(compose->bccField()->input(), "boss@x.test");
    typeInto(compose->subjectEdit(), "Hello from the composer");
    typeInto(compose->bodyEdit(), "A first line.");
    waitSent(compose, 1);
    const jmap_peer::SmtpDelivery first = sink.deliveries().at(0);
    EXPECT_TRUE(first.rcptTo.contains("lee@x.test")) << first.rcptTo.join(' ').toStdString();
    EXPECT_TRUE(first.rcptTo.contains("boss@x.test")) << first.rcptTo.join(' ').toStdString();
    // A blind recipient may stand in the envelope only; in the text the other recipients would see
    // the address.
    EXPECT_FALSE(first.text.contains("boss@x.test")) << first.text.constData();
    EXPECT_TRUE(first.text.contains("A first line.")) << first.text.constData();

    // A reply from the reader's buttons joins the answered thread.
    const QString answered = ids[5];
    QTest::mouseClick(page->list()->view()->viewport(), Qt::LeftButton, {}, rowRect(answered).center());
    // The thread must be loaded as well, because the reply quotes the message's text.
    waitUntil([&] { return !page->reader()->replyButtons().isEmpty() && !c->threadLoading.value(); });
    QTest::mouseClick(page->reader()->replyButtons().first(), Qt::LeftButton);
    waitUntil([&] { return page->reader()->inlineCompose() != nullptr; });
    mail::MailCompose* reply = page->reader()->inlineCompose();
    typeInto(reply->bodyEdit(), "Agreed.");
    waitSent(reply, 2);
    const jmap_peer::SmtpDelivery second = sink.deliveries().at(1);
    EXPECT_TRUE(second.rcptTo.contains("s5@x.test")) << second.rcptTo.join(' ').toStdString();
    EXPECT_TRUE(second.text.contains("In-Reply-To: <t5@x.test>")) << second.text.constData();
    EXPECT_TRUE(second.text.contains("> Plain words")) << second.text.constData();
    // Three calls in one request: "q" lists the Sent folder, "g" takes those ids by back reference
    // and asks for their threads, "o" asks for the thread of the answered message. collapseThreads
    // is false so that no message is left out for sharing a thread with another.
    const Json sent = await(peer->call(
        kUser, Json::array({Json::array({"Email/query",
                                         {{"accountId", kUser},
                                          {"filter", {{"inMailbox", folder(MailFolderKind::sent).toStdString()}}},
                                          {"collapseThreads", false}},
                                         "q"}),
                            Json::array({"Email/get",
                                         {{"accountId", kUser},
                                          {"#ids", {{"resultOf", "q"}, {"name", "Email/query"}, {"path", "/ids"}}},
                                          {"properties", {"threadId"}}},
                                         "g"}),
                            Json::array({"Email/get",
                                         {{"accountId", kUser}, {"ids", {answered}}, {"properties", {"threadId"}}},
                                         "o"})})));
    // Sent also holds the first message, which belongs to another conversation, so one match is
    // enough.
    bool joined = false;
    for (const Json& e : sent["g"]["list"]) joined = joined || e["threadId"] == sent["o"]["list"][0]["threadId"];
    EXPECT_TRUE(joined) << sent.dump();

    // A reply to all from the card's head.
    waitUntil(
        [&] { return page->reader()->cardOf(answered) != nullptr && page->reader()->inlineCompose() == nullptr; });
    // The button is found by its object name inside the card of this message, so a thread with
    // several cards cannot lead the click to another one.
    QTest::mouseClick(page->reader()->cardOf(answered)->findChild<QWidget*>("mailCardReplyAll"), Qt::LeftButton);
    waitUntil([&] { return page->reader()->inlineCompose() != nullptr; });
    mail::MailCompose* all = page->reader()->inlineCompose();
    typeInto(all->bodyEdit(), "To everyone.");
    waitSent(all, 3);
    EXPECT_TRUE(sink.deliveries().at(2).rcptTo.contains("s5@x.test"));
    EXPECT_TRUE(sink.deliveries().at(2).text.contains("In-Reply-To: <t5@x.test>"));
    saveScreenshot(window.get(), "mail_peer_replied");
}

}  // namespace
