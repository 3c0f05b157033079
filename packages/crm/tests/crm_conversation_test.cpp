/*
 * Covers the conversation page from its opening to its closing: message paging, attachments, text
 * selection, day separators and the change between the AI agent and a person. Message requests
 * wait in conversations->messages, pause requests in FakePauses and user requests in
 * options->calls, and each list is answered by index in the order the page asked. The controller
 * holds the messages and turns them into chat rows, oldest first. Bubbles are painted by the chat
 * widget and are not widgets themselves, so tests work out where to click by building the same
 * CrmMessageBubble again.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/detach.h"
#include "crm/desktop/crm_desktop_widgets.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/conversation/crm_conversation_controller.h"
#include "crm/pages/conversation/crm_conversation_page.h"
#include "crm/pages/crm_main_page.h"
#include "crm/routing/crm_router.h"
#include "crm/widgets/crm_message_bubble.h"
#include "crm/widgets/crm_responsible_sheet.h"
#include "crm_screen_fixture.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "squad_domain/repositories/card_pause_repository.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"
#include "testing/fake_http_server.h"
#include "testing/pictures.h"

namespace crm {
namespace {

using crm_domain::CrmConversationEntity;
using crm_domain::CrmMessageEntity;
using squad_domain::CardPauseEntity;
using testing_support::FakeReply;
using namespace crm_screens;

using PauseCall = AnsweredCallPtr<CardPauseEntity, qint64>;
// Takes the place of the pause repository beneath the real use case, so the page's own path to it
// is exercised. A request is parked until the test answers it.
class FakePauses : public squad_domain::CardPauseRepository {
public:
    QList<PauseCall> calls;
    QCoro::Task<common::Result<CardPauseEntity>> getCardPause(qint64 id) override {
        return testing_support::waitForAnswer(calls, id);
    }
};

// The opportunity decides much of the page: with an id it has a banner and asks for the pause
// state, without one it does neither. The assignee is someone other than the signed-in user.
CrmConversationEntity conversation(std::optional<qint64> opportunity) {
    CrmConversationEntity c;
    c.id = QStringLiteral("c-17");
    c.title = QStringLiteral("Radu Ionescu");
    c.channel = QStringLiteral("whatsapp");
    c.channelCode = QStringLiteral("whatsapp");
    c.opportunityId = opportunity;
    c.isUnassigned = false;
    c.assignee = crm_domain::CrmConversationPersonEntity{.id = "3", .name = "Ana Petrescu", .isMe = false};
    return c;
}

// Newest first, as the server is taken to send them: messages(40, 20) holds ids 40 down to 21.
// Times grow by a minute per id and even ids are outbound.
QList<CrmMessageEntity> messages(qint64 from, int count) {
    QList<CrmMessageEntity> out;
    for (qint64 id = from; id > from - count; --id) {
        CrmMessageEntity m;
        m.id = id;
        m.isOutbound = id % 2 == 0;
        m.text = QStringLiteral("Message %1").arg(id);
        m.createdAt = common::DateTime::local(2026, 3, 5, 9, 0).addSeconds(id * 60);
        out << m;
    }
    return out;
}

class CrmConversationTest : public CrmScreenTest {
protected:
    void SetUp() override {
        CrmScreenTest::SetUp();
        // Registered after the base set-up and before any page is opened, as the page's request
        // has to end up in this fake.
        common::ServiceLocator::instance().registerSingleton<squad_domain::GetCardPauseUseCase>(
            std::make_shared<squad_domain::GetCardPauseUseCase>(pauses));
    }
    void TearDown() override {
        // Requests the test left open are failed before the fixture is taken down, so no coroutine
        // of the page goes on waiting for them.
        testing_support::failUnanswered(pauses->calls);
        CrmScreenTest::TearDown();
    }
    // Opens the page through the router, as the app does. The task is detached and the page is
    // found by polling; its first message request is then messages[0].
    CrmConversationPage* open(std::optional<qint64> opportunity) {
        openWindow(kNarrow);
        common::detach(CrmAppRouter::openConversationPage(conversation(opportunity)), QStringLiteral("open"));
        CrmConversationPage* page = nullptr;
        waitUntil([&] { return (page = findShown<CrmConversationPage>()) != nullptr; });
        settle();
        return page;
    }
    // Shared between the registered use case, which asks it, and the test, which reads and answers
    // its calls.
    std::shared_ptr<FakePauses> pauses = std::make_shared<FakePauses>();
};

// Goes the whole way from a row of the inbox to the open conversation and back. The conversation
// has no opportunity, so this is also the plain form of the page.
TEST_F(CrmConversationTest, AnInboxRowOpensItsConversationAndTheBackButtonLeavesIt) {
    signIn();
    openWindow(kNarrow);
    // The main page is opened by a route here, so that the conversation lies above it and leaving
    // has a page to come back to.
    common::detach(CrmAppRouter::openFullScreen(
                       [](QWidget* context) -> QWidget* { return new CrmMainPage({.embedded = false}, context); }),
                   QStringLiteral("main"));
    CrmMainPage* main = nullptr;
    waitUntil([&] { return (main = findShown<CrmMainPage>()) != nullptr; });
    settle();
    // The inbox is asked for when the main page opens, so it can be answered before its tab is
    // shown.
    conversations->inbox[0]->succeed({.conversations = {conversation(std::nullopt)}});
    click(main->bottomNav(), main->bottomNav()->cellRect(CrmTabItem::chats).center());
    settle();
    auto* chats = qobject_cast<CrmChatsPage*>(main->tabPage(CrmTabItem::chats));
    ASSERT_NE(chats, nullptr);
    QListView* list = chats->list(CrmChatsFilter::all);
    waitUntil([&] { return list->model()->rowCount() == 1; });
    click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    CrmConversationPage* page = nullptr;
    waitUntil([&] { return (page = findShown<CrmConversationPage>()) != nullptr; });
    settle();
    ASSERT_EQ(conversations->messages.size(), 1);
    EXPECT_EQ(conversations->messages[0]->asked.channel, QStringLiteral("whatsapp"));
    EXPECT_EQ(conversations->messages[0]->asked.conversationId, QStringLiteral("c-17"));
    EXPECT_EQ(conversations->messages[0]->asked.page, std::nullopt);
    // No opportunity: no banner, no AI request, the composer.
    EXPECT_EQ(page->opportunityBanner(), nullptr);
    // The pause state belongs to the opportunity, so without one nothing may be asked.
    EXPECT_TRUE(pauses->calls.isEmpty());
    EXPECT_FALSE(page->aiSwitch()->isVisible());
    EXPECT_TRUE(page->composer()->isVisible());
    EXPECT_EQ(page->ownerLabel(), QStringLiteral("Ana Petrescu"));
    EXPECT_EQ(page->messagesState(), QStringLiteral("loading"));
    conversations->messages[0]->succeed({.next = 2, .messages = messages(40, 20)});
    waitUntil([&] { return page->controller()->rows()->size() == 20; });
    EXPECT_EQ(page->messagesState(), QString());
    // It opens on the newest message, at the foot.
    waitUntil([&] { return page->chat()->visibleRowIds().contains(QStringLiteral("40")); });
    // Row 21 is the oldest of the twenty loaded. That it is out of view shows that the list opened
    // at its foot and does not simply fit on the screen.
    EXPECT_FALSE(page->chat()->visibleRowIds().contains(QStringLiteral("21")));
    look(QStringLiteral("conversation_narrow"));
    // Read before leaving, as the page can't be asked for it afterwards.
    const QString tag = page->tag();
    // When the button hands its focus to an inner widget, that inner widget is the one to click.
    click(page->backButton()->focusProxy() ? page->backButton()->focusProxy() : page->backButton());
    settle();
    EXPECT_EQ(findShown<CrmConversationPage>(), nullptr);
    EXPECT_FALSE(shared::Controllers::isRegistered<CrmConversationController>(tag));
    EXPECT_TRUE(main->isVisible());
}

// Follows the paging rules on the controller: one older page at a time, merging by id, and a
// reload that outranks an older page still on its way.
TEST_F(CrmConversationTest, OlderPagesAddOnlyNewMessagesAndAReloadDropsThem) {
    CrmConversationPage* page = open(std::nullopt);
    CrmConversationController* controller = page->controller();
    conversations->messages[0]->succeed({.next = 2, .messages = messages(40, 20)});
    waitUntil([&] { return controller->messages.size() == 20; });
    common::detach(controller->loadMore(), QStringLiteral("older"));
    ASSERT_EQ(conversations->messages.size(), 2);
    EXPECT_EQ(conversations->messages[1]->asked.page, 2);
    // Only one older page at a time.
    common::detach(controller->loadMore(), QStringLiteral("older again"));
    // The second call found the first still running and returned without a request.
    EXPECT_EQ(conversations->messages.size(), 2);
    // Ids 22 down to 13 arrive, of which 22 and 21 are held already: 20 + 10 - 2 = 28.
    conversations->messages[1]->succeed({.next = 3, .messages = messages(22, 10)});
    waitUntil([&] { return controller->messages.size() == 28; });
    EXPECT_EQ(controller->rows()->size(), 28);
    // Oldest first in the list: the older page stands before the rows held.
    EXPECT_EQ(controller->rows()->rows().first().id, QStringLiteral("13"));
    EXPECT_EQ(controller->rows()->rows().last().id, QStringLiteral("40"));
    // A reload while an older page is on its way: that page is dropped.
    common::detach(controller->loadMore(), QStringLiteral("older"));
    // Started after the older page and before its answer, so messages[2] is the older page and
    // messages[3] the reload.
    common::detach(controller->load(), QStringLiteral("reload"));
    ASSERT_EQ(conversations->messages.size(), 4);
    // These five ids are new, so accepting them would give 33 messages. The flush lets that show
    // before the count is read.
    conversations->messages[2]->succeed({.messages = messages(12, 5)});
    testing_support::flushEvents();
    EXPECT_EQ(controller->messages.size(), 28);
    // The reload replaces what was held: ids 41, 40 and 39 remain, although 40 and 39 were among
    // the old 28.
    conversations->messages[3]->succeed({.messages = messages(41, 3)});
    waitUntil([&] { return controller->messages.size() == 3; });
    // The last answer named no next page, so the earlier value must not survive the reload.
    EXPECT_EQ(controller->nextPage.value(), std::nullopt);
}

// A file's address goes to the desktop; one the desktop may not open is
// neither shown nor handed on.
TEST_F(CrmConversationTest, AFileOpensOnTheDesktopOnlyFromAnAddressItMayOpen) {
    // The launcher is shared by the whole process. The recording one notes addresses instead of
    // opening them, and the desktop one is put back at the end.
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    CrmConversationPage* page = open(std::nullopt);
    // Index 0 is message 3 and index 1 is message 2.
    QList<CrmMessageEntity> page1 = messages(3, 3);
    page1[0].type = QStringLiteral("file");
    // Both addresses are set, and the check at the end shows that the download address is the one
    // used.
    page1[0].attachment =
        crm_domain::CrmMessageAttachmentEntity{.title = "offer.pdf",
                                               .type = "file",
                                               .contentType = "application/pdf",
                                               .size = 2048,
                                               .url = "https://files.quorvel.test/offer.pdf",
                                               .downloadUrl = "https://files.quorvel.test/offer.pdf/download"};
    page1[1].type = QStringLiteral("file");
    // No download address here, so the local path is all the bubble could offer.
    page1[1].attachment =
        crm_domain::CrmMessageAttachmentEntity{.title = "run.sh", .type = "file", .url = "file:///tmp/run.sh"};
    conversations->messages[0]->succeed({.messages = page1});
    waitUntil([&] { return page->chat()->visibleRowIds().contains(QStringLiteral("3")); });
    settle();
    // The file row of a message, where it stands in the list.
    const auto fileRow = [&](int index) -> std::optional<QRectF> {
        // The bubble built here has the same message and width as the one painted, so its inner
        // rectangles agree. They count from the bubble's own corner and are moved to where the
        // list has it. There is no place to give while the row isn't laid out.
        const auto element = page->chat()->elementRect(QString::number(page1[index].id));
        if (!element) return std::nullopt;
        const CrmMessageBubble bubble(page1[index], page->bubbleWidth());
        return bubble.fileRect().translated(element->topLeft());
    };
    // The local file's row hands nothing on.
    EXPECT_EQ(CrmMessageBubble(page1[1], page->bubbleWidth()).fileAddress(), std::nullopt);
    // The row is still drawn and can be clicked; what is missing is an address to hand on.
    const auto local = fileRow(1);
    ASSERT_TRUE(local.has_value());
    click(page->chat(), local->center().toPoint());
    // Gives a wrongly started launch time to be recorded before the list is checked.
    testing_support::flushEvents();
    EXPECT_TRUE(launcher->opened.isEmpty());
    const auto box = fileRow(0);
    ASSERT_TRUE(box.has_value());
    click(page->chat(), box->center().toPoint());
    waitUntil([&] { return !launcher->opened.isEmpty(); });
    // Exactly one address, so the earlier click on the local file added nothing late either.
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("https://files.quorvel.test/offer.pdf/download")});
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

// The stand-in's pictures show in their bubbles (never an empty frame), and
// a tap on one opens the conversation's gallery: all its pictures, oldest
// first, on the one tapped.
TEST_F(CrmConversationTest, APictureShowsAndOpensTheConversationsGalleryOnItself) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Kept so the shared loader gets back just what it had, whatever an earlier test left there.
    const shared::ImageLoaderOptions before = shared::NetworkImageLoader::instance().options();
    shared::NetworkImageLoader::instance().setOptions({.retries = 0, .cacheDirectory = cache.path()});
    testing_support::FakeHttpServer server;
    // One plain colour for each picture, so a single pixel tells which of them was drawn.
    const QList<std::pair<QString, QColor>> colours{
        {"a.png", QColor(0xFFCC2200)}, {"b.png", QColor(0xFF0044CC)}, {"c.png", QColor(0xFF00AA44)}};
    for (const auto& [name, colour] : colours)
        server.on("GET", QLatin1Char('/') + name, testing_support::pngReply(colour, QSize(80, 60)));
    CrmConversationPage* page = open(std::nullopt);
    QList<CrmMessageEntity> page1 = messages(5, 5);
    // Makes an image message out of a plain one. The stated size of 800 x 600 has the same
    // proportions as the 80 x 60 picture that is served. Only b.png has a caption, whose bold
    // markers pass through the bubble as well.
    const auto picture = [&](CrmMessageEntity& m, const QString& name) {
        m.type = QStringLiteral("image");
        m.text = name == QLatin1String("b.png") ? QStringLiteral("The **second** shelf") : QString();
        m.attachment = crm_domain::CrmMessageAttachmentEntity{
            .title = name, .type = "image", .url = server.baseUrl() + name, .width = 800, .height = 600};
    };
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    // Indexes 0, 2 and 4 are messages 5, 3 and 1. Oldest first, the gallery is a.png, b.png,
    // c.png, and the messages between them have no part in it.
    picture(page1[0], QStringLiteral("c.png"));  // the newest
    picture(page1[2], QStringLiteral("b.png"));
    picture(page1[4], QStringLiteral("a.png"));  // the oldest
    // Only this picture has a separate download address; c.png shows later what happens without
    // one.
    page1[2].attachment->downloadUrl = server.baseUrl() + QStringLiteral("b/download");
    conversations->messages[0]->succeed({.messages = page1});
    waitUntil([&] { return page->chat()->visibleRowIds().contains(QStringLiteral("3")); });
    // The counterpart of fileRow in the test before: the picture's place inside its bubble, moved
    // to the bubble's place in the list.
    const auto pictureAt = [&](int index) -> std::optional<QRectF> {
        const auto element = page->chat()->elementRect(QString::number(page1[index].id));
        if (!element) return std::nullopt;
        return CrmMessageBubble(page1[index], page->bubbleWidth()).imageRect().translated(element->topLeft());
    };
    ASSERT_TRUE(pictureAt(2).has_value());
    // The picture loads on its own time, so the middle pixel is polled until it has b.png's blue.
    // The place is worked out afresh in each round, as the rows may still move.
    waitUntil([&] {
        const QImage shot = page->chat()->grab().toImage();
        const auto at = pictureAt(2);
        return at && shot.pixelColor(at->center().toPoint()) == QColor(0xFF0044CC);
    });
    look(QStringLiteral("conversation_pictures"));
    click(page->chat(), pictureAt(2)->center().toPoint());
    shared::FullscreenChatImagePage* gallery = nullptr;
    waitUntil([&] { return (gallery = findShown<shared::FullscreenChatImagePage>()) != nullptr; });
    // b.png is the second of the three, so its index counted from 0 is 1.
    EXPECT_EQ(gallery->index(), 1);
    EXPECT_EQ(gallery->counterText(), QStringLiteral("2 / 3"));
    // It zooms in from the picture that was tapped.
    ASSERT_TRUE(gallery->openedFrom().has_value());
    // The gallery reports its starting rectangle in screen coordinates, so the tapped one is
    // mapped to them too. The tolerance allows for rounding.
    const QRectF tapped(page->chat()->mapToGlobal(pictureAt(2)->topLeft()), pictureAt(2)->size());
    EXPECT_LT(QLineF(gallery->openedFrom()->center(), tapped.center()).length(), 1.5);
    EXPECT_NEAR(gallery->openedFrom()->width(), tapped.width(), 1.5);
    // Its title and its download button, which hands the download address to the desktop.
    EXPECT_EQ(gallery->barText(), QStringLiteral("b.png  2 / 3"));
    ASSERT_TRUE(gallery->downloadButtonRect().has_value());
    click(gallery, gallery->downloadButtonRect()->center().toPoint());
    waitUntil([&] { return !launcher->opened.isEmpty(); });
    EXPECT_EQ(launcher->opened, QStringList{server.baseUrl() + QStringLiteral("b/download")});
    // The arrow key turns to the newest picture, the last of the gallery.
    QTest::keyClick(gallery, Qt::Key_Right);
    waitUntil([&] { return gallery->index() == 2; });
    EXPECT_EQ(gallery->counterText(), QStringLiteral("3 / 3"));
    // Without a download address of its own, the picture's plain address serves for the download.
    EXPECT_EQ(gallery->images()[2].downloadUrl, server.baseUrl() + QStringLiteral("c.png"));
    QTest::keyClick(gallery, Qt::Key_Escape);
    settle();
    EXPECT_EQ(findShown<shared::FullscreenChatImagePage>(), nullptr);
    // Back on the conversation, whose back button leaves it.
    EXPECT_EQ(findShown<CrmConversationPage>(), page);
    // The gallery closed without taking the conversation with it.
    EXPECT_EQ(m_navigator->depth(), 1);
    // The shared loader and launcher are set back while the fake server and the cache directory
    // still exist, as both go when the test ends.
    shared::NetworkImageLoader::instance().setOptions(before);
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

// Three days of messages, newest first: a separator above the first message
// of each day; the oldest day's only once no older page is left; never above
// a message without a time.
// A message's text is selectable in the phone layout as on the desktop: a
// mouse drag selects, the keys move the selection's end or take all of it,
// and the copy keys put it on the clipboard.
TEST_F(CrmConversationTest, AMessagesTextSelectsByDragAndKeysAndCopies) {
    // Both layouts run inside one test, so each lap ends with TearDown() and SetUp() called by
    // hand. GoogleTest's own TearDown() then pairs with the last of those SetUp() calls.
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout);
        // Counted before the page opens, so the wait below is for this lap's request and not for
        // an older one.
        const qsizetype asked = conversations->messages.size();
        common::detach(CrmAppRouter::openConversationPage(conversation(std::nullopt)), QStringLiteral("open"));
        CrmConversationPage* page = nullptr;
        waitUntil([&] { return (page = findShown<CrmConversationPage>()) != nullptr; });
        settle();
        QList<CrmMessageEntity> page1 = messages(3, 3);
        // Index 1 is message 2. The bold markers are there to show that neither the selection nor
        // the clipboard contains them.
        page1[1].text = QStringLiteral("Please send the **revised** offer by Friday");
        waitUntil([&] { return conversations->messages.size() > asked; });
        conversations->messages.last()->succeed({.messages = page1});
        const QString id = QString::number(page1[1].id);
        waitUntil([&] { return page->chat()->elementRect(id).has_value(); });
        shared::ChatWidget* chat = page->chat();
        // Rebuilt as the list builds it, to learn where the text lies inside the bubble; the
        // position is then moved to the element's place in the chat.
        const shared::ChatElement element = CrmMessageBubble(page1[1], page->bubbleWidth()).element({});
        ASSERT_EQ(element.texts.size(), 1u);
        const QRectF text =
            QRectF(element.texts[0].at, element.texts[0].text->size()).translated(chat->elementRect(id)->topLeft());
        // From the text's start across a third of its first line.
        const QPoint from = (text.topLeft() + QPointF(1, 8)).toPoint();
        // A distance in pixels, a third of the text's width. It need not end at the edge of a
        // word.
        const qreal word = text.width() / 3;
        QTest::mousePress(chat, Qt::LeftButton, {}, from);
        // The pointer moves in four steps, as a hand would. For a text 300 wide these are 25, 50,
        // 75 and 100 from the start.
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(chat, from + QPoint(qRound(word * step / 4), 0));
        QTest::mouseRelease(chat, Qt::LeftButton, {}, from + QPoint(qRound(word), 0));
        const QString whole = QStringLiteral("Please send the revised offer by Friday");
        const QString dragged = chat->selectedText();
        // How many characters fit the distance depends on the font, so the selection is checked by
        // its start and by bounds: at least 4 characters, and fewer than 35 of the 39.
        EXPECT_TRUE(whole.startsWith(dragged)) << dragged.toStdString();
        EXPECT_GE(dragged.size(), 4);
        EXPECT_LT(dragged.size(), whole.size() - 4);
        look(QStringLiteral("conversation_selected_") + QString::fromUtf8(layout.name));
        // Emptied first, so that old contents can't pass for the copy.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(chat, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), dragged);
        // Shift+Left takes a character back; Ctrl+A takes the whole text, without the bold markers.
        QTest::keyClick(chat, Qt::Key_Left, Qt::ShiftModifier);
        // The drag ran to the right, so its moving end is the right one and Shift+Left shortens
        // the selection there.
        EXPECT_EQ(chat->selectedText(), dragged.chopped(1));
        QTest::keyClick(chat, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(chat->selectedText(), QStringLiteral("Please send the revised offer by Friday"));
        QTest::keyClick(chat, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Please send the revised offer by Friday"));
        // Escape lets it go; a click elsewhere selects nothing.
        QTest::keyClick(chat, Qt::Key_Escape);
        EXPECT_EQ(chat->selectedText(), QString());
        // The next layout needs a new window and new fakes, which the fixture gives only through
        // this pair.
        TearDown();
        SetUp();
    }
}

TEST_F(CrmConversationTest, DaySeparatorsStandAboveEachDaysFirstMessage) {
    CrmConversationPage* page = open(std::nullopt);
    CrmConversationController* controller = page->controller();
    QList<CrmMessageEntity> page1;
    const auto at = [](qint64 id, int day, int hour) {
        // Takes the day and hour directly, unlike messages(), whose short lists all fall on the
        // same morning.
        CrmMessageEntity m;
        m.id = id;
        m.text = QStringLiteral("Message %1").arg(id);
        m.createdAt = common::DateTime::local(2026, 3, day, hour, 0);
        return m;
    };
    // Newest first: messages 6 and 5 on the 5th, 4 and 3 on the 4th, and 2 on the 3rd.
    page1 << at(6, 5, 10) << at(5, 5, 9) << at(4, 4, 18) << at(3, 4, 8) << at(2, 3, 12);
    CrmMessageEntity undated = at(7, 5, 11);
    // The newest message has no time, so it can't be said to begin a day.
    undated.createdAt.reset();
    page1.prepend(undated);
    conversations->messages[0]->succeed({.next = 2, .messages = page1});
    waitUntil([&] { return controller->rows()->size() == 6; });
    const auto separated = [&] {
        // Asks the controller about each row together with the one above it, as the decision needs
        // both. The first row has none above, which is passed as null.
        QStringList ids;
        const QList<shared::ChatRow>& rows = controller->rows()->rows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (controller->separatorAbove(rows[i], i ? &rows[i - 1] : nullptr)) ids << rows[i].id;
        return ids;
    };
    // The rows run 2, 3, 4, 5, 6, 7. Message 3 begins the 4th and message 5 the 5th. Message 2
    // gets nothing yet, because the page still to come may hold earlier messages of its day.
    EXPECT_EQ(separated(), (QStringList{"3", "5"}));
    common::detach(controller->loadMore(), QStringLiteral("older"));
    ASSERT_EQ(conversations->messages.size(), 2);
    // The answer has no "next", so the oldest day is now complete. Message 1 is from the same day
    // as 2 and stands above it, so the separator goes to 1.
    conversations->messages[1]->succeed({.messages = {at(1, 3, 9)}});
    waitUntil([&] { return controller->rows()->size() == 7; });
    EXPECT_EQ(separated(), (QStringList{"1", "3", "5"}));

    QLocale::setDefault(QLocale(QStringLiteral("en")));
    // One minute past midnight, so a message two minutes old already belongs to yesterday.
    const common::DateTime now = common::DateTime::local(2026, 3, 5, 0, 1);
    EXPECT_EQ(CrmConversationController::dayOf(common::DateTime::local(2026, 3, 5, 0, 0), now),
              shared::tr(QStringLiteral("today")));
    EXPECT_EQ(CrmConversationController::dayOf(common::DateTime::local(2026, 3, 4, 23, 59), now),
              shared::tr(QStringLiteral("yesterday")));
    // Within the current year the date is written without it; the case below, from the year
    // before, has it added.
    EXPECT_EQ(CrmConversationController::dayOf(common::DateTime::local(2026, 3, 1, 12, 0), now),
              QStringLiteral("1 March"));
    EXPECT_EQ(CrmConversationController::dayOf(common::DateTime::local(2025, 12, 30, 12, 0), now),
              QStringLiteral("30 December 2025"));
}

TEST_F(CrmConversationTest, AFailedFirstPageOffersTryAgain) {
    CrmConversationPage* page = open(std::nullopt);
    conversations->messages[0]->fail(500);
    waitUntil([&] { return page->messagesState() == shared::tr(QStringLiteral("crm_conversation_load_failed")); });
    QWidget* retry = nullptr;
    // The button is found by its visible text. Hidden ones are passed over, since the page may
    // keep a button that is not on show.
    for (auto* button : page->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == shared::tr(QStringLiteral("try_again"))) retry = button;
    ASSERT_NE(retry, nullptr);
    click(retry);
    // The click asks for the first page again at once, so there is nothing to wait for here.
    ASSERT_EQ(conversations->messages.size(), 2);
    conversations->messages[1]->succeed({.messages = messages(3, 3)});
    waitUntil([&] { return page->messagesState().isEmpty(); });
}

// The agent answers until the switch or the take-over says otherwise; a
// responsible picked by name takes the take-over back. Nothing is sent.
TEST_F(CrmConversationTest, TheAiSwitchTakeOverAndResponsibleChangeOnlyThePage) {
    // With an opportunity the pause state is asked for while the page opens, by the opportunity's
    // id and not the conversation's.
    CrmConversationPage* page = open(101);
    ASSERT_EQ(pauses->calls.size(), 1);
    EXPECT_EQ(pauses->calls[0]->asked, 101);
    ASSERT_NE(page->opportunityBanner(), nullptr);
    // The switch stays hidden until the answer says there is an agent to switch.
    EXPECT_FALSE(page->aiSwitch()->isVisible());
    pauses->calls[0]->succeed({.isPaused = false, .hasAgent = true});
    waitUntil([&] { return page->aiSwitch()->isVisible(); });
    conversations->messages[0]->succeed({.messages = messages(10, 5)});
    // While the agent answers, a view-only bar takes the composer's place, so a person can't write
    // at the same time.
    EXPECT_TRUE(page->aiAnswering());
    EXPECT_TRUE(page->viewOnlyBar()->isVisible());
    EXPECT_FALSE(page->composer()->isVisible());
    look(QStringLiteral("conversation_ai"));
    click(page->aiSwitch());
    EXPECT_FALSE(page->aiAnswering());
    EXPECT_TRUE(page->composer()->isVisible());
    click(page->aiSwitch());
    EXPECT_TRUE(page->aiAnswering());
    // Taking over stops the agent and makes the signed-in user the owner in one step, and adds a
    // chip to the chat.
    click(page->takeOverButton());
    EXPECT_FALSE(page->aiAnswering());
    EXPECT_EQ(page->ownerLabel(), shared::tr(QStringLiteral("crm_chat_you")));
    // The chip stands under the newest message, the last row of the list.
    const QString taken = QString::fromLatin1(CrmConversationController::kTakenRow);
    ASSERT_EQ(page->controller()->rows()->rows().last().id, taken);
    // The row is in the controller's list before the chat has laid it out, and until then it has
    // no rectangle.
    waitUntil([&] { return page->chat()->rowRect(taken).has_value(); });
    const auto chip = page->chat()->rowRect(taken), newest = page->chat()->rowRect(QStringLiteral("10"));
    ASSERT_TRUE(chip && newest);
    // The one pixel allows for rounding between two neighbouring rows.
    EXPECT_GE(chip->top(), newest->bottom() - 1);
    // The insertion is animated, so the picture is taken when the row has arrived and nothing
    // moves any more.
    waitUntil([&] { return page->chat()->insertProgress(taken).value_or(0) >= 1 && !page->chat()->animating(); });
    look(QStringLiteral("conversation_taken"));
    // The tap changes nothing while the take-over holds, but it is not lost: it decides what the
    // switch reads at the end of the test.
    click(page->aiSwitch());
    EXPECT_FALSE(page->aiAnswering());  // taken over: paused whatever is tapped
    // The picker marks the current person by name; "unassigned" empties the pill.
    click(page->ownerPill());
    CrmResponsibleSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<CrmResponsibleSheet>()) != nullptr && !options->calls.isEmpty(); });
    options->calls[0]->succeed({{3, QStringLiteral("Ana Petrescu")}, {9, QStringLiteral("Lee Moran")}});
    // Two users and the "unassigned" row.
    waitUntil([&] { return sheet->list()->count() == 3; });
    EXPECT_EQ(sheet->marked(), QStringLiteral("Ana Petrescu"));
    QListWidget* list = sheet->list();
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(shared::tr("unassigned")))).center());
    waitUntil([&] { return page->ownerLabel() == shared::tr(QStringLiteral("unassigned")); });
    auto* avatar = page->ownerPill()->findChild<CrmDeskAvatar*>();
    // The avatar is looked up after the pill has changed, and with no person it shows a question
    // mark on grey.
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->initials(), QStringLiteral("?"));
    EXPECT_EQ(avatar->color(), shared::argb(0xFF8A94A0));
    // A person picked: no longer taken over, the chip goes.
    EXPECT_FALSE(page->controller()->rows()->row(taken).has_value());
    // The switch was tapped since the take-over: it reads its own value again.
    EXPECT_TRUE(page->aiAnswering());
    EXPECT_EQ(m_navigator->depth(), 1);
}

// From 900 px on: the inbox and a conversation, as a person checks them.
TEST_F(CrmConversationTest, TheInboxAndAConversationAtDesktopWidth) {
    signIn();
    openWindow(kWide);
    // The inbox is placed by hand to fill the wide window, and the conversation is later opened
    // above it by the router.
    auto* main = new CrmMainPage({.embedded = true}, m_navigator);
    main->setGeometry(m_navigator->rect());
    main->show();
    settle();
    CrmConversationEntity unread = conversation(101);
    unread.unreadCount = 4;
    unread.lastMessageText = QStringLiteral("Can we move the delivery to **Thursday**?");
    // This page gets no fixed clock, so the message is stamped with the present time and its row
    // shows an hour and not a date.
    unread.lastMessageAt = common::DateTime::now();
    CrmConversationEntity closed = conversation(std::nullopt);
    closed.id = QStringLiteral("c-18");
    closed.title.clear();
    // The channel code stays "whatsapp" from conversation(), so the "Web chat" expected below can
    // only come from this field.
    closed.channel = QStringLiteral("widget");
    closed.state = QStringLiteral("done");
    conversations->inbox[0]->succeed({.next = 2, .conversations = {unread, closed}});
    click(main->bottomNav(), main->bottomNav()->cellRect(CrmTabItem::chats).center());
    settle();
    auto* chats = qobject_cast<CrmChatsPage*>(main->tabPage(CrmTabItem::chats));
    ASSERT_NE(chats, nullptr);
    waitUntil([&] { return chats->model(CrmChatsFilter::all)->rowCount() == 2; });
    look(QStringLiteral("chats_wide"));
    common::detach(CrmAppRouter::openConversationPage(closed), QStringLiteral("open"));
    CrmConversationPage* page = nullptr;
    waitUntil([&] { return (page = findShown<CrmConversationPage>()) != nullptr; });
    // The newest message request belongs to the conversation just opened, as the inbox itself asks
    // for no messages.
    conversations->messages.last()->succeed({.messages = messages(6, 6)});
    waitUntil([&] { return page->messagesState().isEmpty(); });
    // A closed web chat without a title is named after its channel.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("crmConversationTitle"))->text(), QStringLiteral("Web chat"));
    // The line below the title joins the channel's name with a word for the state, which is "done"
    // here.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("crmConversationChannel"))->text(),
              QStringLiteral("Web chat · ") + shared::tr(QStringLiteral("crm_chat_closed")));
    look(QStringLiteral("conversation_wide"));
}

}  // namespace
}  // namespace crm
