// The CRM's screens: the rail's tile (or "openCrm") to the main page's first
// frame (aim 100 ms), with today's meetings and the activity already
// answered, so the frame shows the overview as the person sees it; the chats
// inbox taking in 10,000 conversations and painting its first screen (aim
// 50 ms), and one frame of it while it scrolls (aim 8 ms), laying out only
// the rows it shows; a conversation of 5,000 messages: its first screen (aim
// 50 ms), one frame while it scrolls (aim 8 ms), and 50 older messages put in
// front while the view stays where it was; the pipelines: the rows of 5,000
// deals narrowed and ordered (aim 3 ms), the board of six columns of 2,000
// cards to its first frame (aim 50 ms), a frame of a drag over it and one of
// the list of 5,000 while it scrolls (aim 8 ms each); a record's 300 custom
// fields of every kind in 10 groups built as rows (aim 30 ms), and a saved
// field's new record taken in by those rows in place (aim 8 ms); the
// new-opportunity sheet of a pipeline with 200 custom fields to its first
// frame (aim 50 ms); the company picker taking in a page of 30 (aim 2 ms)
// and one frame while 3,000 companies scroll (aim 8 ms); the opportunity
// page of a deal with 100 custom fields to its first frame, its products tab
// of 50 and its tasks tab of 100 each to their frame (aim 40 ms), and a
// move's answer taken in place (aim 8 ms); the directory's
// people: 10,000 contacts put under their letters (aim 10 ms), a page of 50
// more put in place (aim 2 ms), the list's first screen (aim 50 ms) and a
// frame while it scrolls (aim 8 ms); a contact's page of 200 custom fields
// taking in a saved field's contact in place (aim 8 ms). The inbox's and the conversation's
// memory follow the rows shown (counters of their own).
//
// Figures (medians of three to five, RelWithDebInfo, offscreen, on a 15-core
// machine shared with other builds, load 15-24: wall time, the CPU time in
// brackets where the two part):
//   main page first frame          54 ms (50)
//   inbox of 10,000: first screen  4.1 ms, scroll frame 3.1 ms
//   conversation of 5,000: first screen 2.5 ms, scroll frame 1.7 ms,
//     50 older messages in front 1.2 ms
//   inbox memory, 1,000 and 10,000 conversations: 12 avatars decoded on
//     the first screen and the last, at most 13 (77 KiB) during the walk
//   pipelines: narrowing 5,000 deals 0.8 ms when the filter changes,
//     1.6 ms for new rows (3.96 ms before the values were read without a
//     full number parse and the order keys kept a row); the board's first
//     frame 17-18 ms at load 0.4, 21 ms at load 7 (34-56 ms at load 8-24
//     before its columns placed their cards a batch at a time); a drag
//     frame 1.9-2.3 ms at load 0.4, 2.6 ms at load 7 (5.5-9.7 ms before
//     the batches; 8.4 ms before the tilted card was drawn once and
//     placed); the list's scroll frame 3.2 ms.
//   the task board of eight statuses of 2,000 tasks: first frame 28-35 ms
//     (27-33 CPU at load 17-21; 96 ms before the columns placed their cards
//     a batch of 100 at a time, the first batch for the first frame and the
//     rest on the following turns, and before a column compared the board's
//     shared list through iterators that copied it; 496 ms before a card's
//     height came from its title broken by words measured once), a drag
//     frame 3.4-4.6 ms (2.9-3.1 CPU), a status change's move on this device
//     0.65-0.95 ms.
//   the opportunity page of a deal with 100 custom fields in ten closed
//     groups: first frame 22-27 ms (22-27 CPU at load 5-8; 42-46 ms in the
//     same runs before a closed section made its rows only when it first
//     opens, 71-75 ms at load 17-21 when its rows were made where they
//     stay, 107-125 ms before that, when the content was moved under the
//     page's style sheet twice and the values of rows not on screen were
//     measured and cut), its products tab of 50 shown 27 ms and its tasks
//     tab of 100 shown 20 ms (42 and 285-325 ms before each list became
//     one painted list in its card instead of a card of word-wrapped labels
//     per row); a move's answer taken in with header, stage bar and the
//     shown rows updated in place 5.7-6.1 ms (5.4-5.6 CPU; 7.6-8.7 ms in
//     the same runs when the 100 rows of the closed sections took their new
//     values too, and the tags editor and the stage bar laid themselves out
//     again for tags and a look that had not changed); with every section
//     opened and each of the 100 values changed 9.8 ms (11.1 before; over
//     the 8 ms aim: each row is a widget whose new text lays the column out
//     again).
//   company picker: a page of 30 taken in 1.2 ms (0.9 CPU) over the
//     first 100 pages and 2.1 ms (1.7 CPU) over 1,000 pages, where the
//     list view's own relayout of every row on an insert starts to count
//     (2.6 ms at 100 pages before the rows' texts were laid out once); a
//     frame while 3,000 companies scroll 1.1-1.7 ms.
//   directory of 10,000 people: under their letters 2.7-4.3 ms at load
//     19-20 (12.2 ms at load 30 when a first page went in as inserts in
//     the middle of the rows, 15 ms before the plain initials skipped the
//     grapheme finder), a page of 50 in place 0.07 ms, first screen 7.1 ms,
//     scroll frame 2.3 ms (0.12, 12.8 and 3.3 ms at load 30).
//   contact of 200 custom fields, every section opened, a saved contact
//     taken in: 3.2 ms at load 5 (3.3-5.5 ms at load 19-20), spread over
//     the 200 values' new texts (22.7 ms at load 30
//     when the record, the saving mark and the pending value each refreshed
//     the whole page and the companies card, link lists and tab bars were
//     made anew each time).
#include <functional>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/service_locator.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/conversation/crm_conversation_controller.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/opportunity/crm_opportunity_page.h"
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/records/crm_contact_page.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/pages/tasks/crm_tasks_page.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_message_bubble.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_domain/modules/activity/repositories/crm_activity_repository.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"
#include "crm_domain/modules/custom_fields/repositories/crm_custom_fields_repository.h"
#include "crm_domain/modules/filters/repositories/crm_filter_options_repository.h"
#include "crm_domain/modules/lifecycle/repositories/crm_lifecycle_repository.h"
#include "crm_domain/modules/meetings/repositories/crm_meetings_repository.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"
#include "frame_checks.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/images/network_image_loader.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"
#include "testing/pictures.h"

namespace {

using namespace crm_domain;

// Today's eight meetings and a page of activity, answered at once.
class AnsweringRepositories : public CrmMeetingsRepository, public CrmActivityRepository {
public:
    QCoro::Task<common::Result<CrmMeetingsPageEntity>> getMeetings(common::DateTime from, common::DateTime,
                                                                   std::optional<QString>, std::optional<qint64>,
                                                                   qint64) override {
        CrmMeetingsPageEntity page;
        for (int i = 0; i < 8; ++i) {
            CrmMeetingEntity m;
            m.id = i;
            m.title = QStringLiteral("Client visit %1").arg(i);
            m.location = QStringLiteral("Northwind Studio, room 2");
            m.startsAt = from.addSeconds((8 + i) * 3600);
            m.endsAt = m.startsAt.addSeconds(45 * 60);
            page.meetings << m;
        }
        co_return page;
    }
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getCompanyMeetings(qint64) override {
        co_return QList<CrmMeetingEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getContactMeetings(qint64) override {
        co_return QList<CrmMeetingEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getOpportunityMeetings(qint64) override {
        co_return QList<CrmMeetingEntity>{};
    }
    QCoro::Task<common::Result<CrmActivityPageEntity>> getFeed(QStringList, std::optional<qint64>) override {
        CrmActivityPageEntity page;
        for (int i = 0; i < 20; ++i) {
            CrmActivityEntity e;
            e.id = i;
            e.category = QStringLiteral("note");
            e.description = QStringLiteral("Added a note to the Northwind renewal");
            e.createdAt = common::DateTime::now();
            page.activities << e;
        }
        co_return page;
    }
};

class SignedIn : public shared::Controller, public shared::ICurrentUserProvider {
public:
    SignedIn() {
        shared::CurrentUserModel user;
        user.ssoId = QStringLiteral("sso-demo-1");
        user.firstName = QStringLiteral("Ana");
        user.lastName = QStringLiteral("Petrescu");
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

void BM_MainPageFirstFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(1280, 820));
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto repositories = std::make_shared<AnsweringRepositories>();
    locator.registerSingleton<CrmMeetingsRepository>(repositories);
    locator.registerSingleton<CrmActivityRepository>(repositories);
    configureCrmDomainDependencies(locator);
    shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedIn>());
    QWidget pane;
    pane.resize(1220, 820);
    pane.show();
    QImage frame = blankFrame(pane.size());
    int rows = 0;
    for (auto _ : state) {
        auto* page = new crm::CrmMainPage({.embedded = true}, &pane);
        page->setGeometry(pane.rect());
        page->show();
        // The answers come in on the event loop, as they do from the service.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        pane.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        rows = int(page->findChildren<QWidget*>(QStringLiteral("meetingRow")).size());
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != 8) state.SkipWithError("the first frame shows no meetings");
    state.counters["meeting_rows"] = double(rows);
    shared::Controllers::reset();
    locator.reset();
}
BENCHMARK(BM_MainPageFirstFrame)->Unit(benchmark::kMillisecond);

QList<CrmConversationEntity> inbox(int count) {
    QList<CrmConversationEntity> rows;
    rows.reserve(count);
    const QStringList channels{"whatsapp", "telegram", "widget", "email", "viber"};
    for (int i = 0; i < count; ++i) {
        CrmConversationEntity c;
        c.id = QString::number(i);
        c.title = QStringLiteral("Client %1 of Northwind").arg(i);
        c.channel = channels[i % channels.size()];
        c.channelCode = c.channel;
        c.unreadCount = i % 4;
        c.lastMessageText = QStringLiteral("Could you send the **offer** again? We lost the first one.");
        c.lastMessageAt = common::DateTime::now().addSeconds(-i * 600);
        rows << c;
    }
    return rows;
}

// A list of the inbox as the chats page builds it, without its controller.
struct InboxList {
    InboxList() {
        view.setModel(&model);
        pictures.endFramesWith(view.viewport());
        QObject::connect(&pictures, &shared::ChatPictures::pictureReady, view.viewport(),
                         qOverload<>(&QWidget::update));
        view.setItemDelegate(new crm::CrmChatRowDelegate(&pictures, {}, &view));
        view.setUniformItemSizes(true);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(420, 700);
        view.show();
        QCoreApplication::processEvents();
    }
    shared::ChatPictures pictures;
    crm::CrmChatsModel model;
    QListView view;
};

void BM_InboxOf10000FirstScreen(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<CrmConversationEntity> rows = inbox(10000);
    bool shown = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<InboxList>();
        QImage frame = blankFrame(list->view.viewport()->size());
        state.ResumeTiming();
        list->model.setRows(rows);
        list->view.doItemsLayout();
        list->view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        shown = list->model.rowCount() == 10000 && showsRows(frame);
        list.reset();
        state.ResumeTiming();
    }
    if (!shown) state.SkipWithError("the first screen shows no rows");
}
BENCHMARK(BM_InboxOf10000FirstScreen)->Unit(benchmark::kMillisecond);

void BM_InboxOf10000ScrollFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    InboxList list;
    list.model.setRows(inbox(10000));
    list.view.doItemsLayout();
    QImage frame = blankFrame(list.view.viewport()->size());
    QScrollBar* bar = list.view.verticalScrollBar();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 640) % std::max(1, bar->maximum());
        bar->setValue(offset);
        list.view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (!showsRows(frame)) state.SkipWithError("the frames show no rows");
}
BENCHMARK(BM_InboxOf10000ScrollFrame)->Unit(benchmark::kMillisecond);

// Pictures of one colour from a fake server, through the image loader's
// caches in a folder of their own, for as long as it lives.
struct ServedPictures {
    ServedPictures(const QColor& color, QSize size) {
        shared::NetworkImageLoader::instance().setOptions({.retries = 0, .cacheDirectory = cache.path()});
        testing_support::servePictures(server, color, size);
    }
    ~ServedPictures() { shared::NetworkImageLoader::instance().setOptions({}); }
    QTemporaryDir cache;
    testing_support::FakeHttpServer server;
};

// What the inbox keeps for its view grows with the rows shown, not with the
// conversations: each with its own avatar, during and after a walk down the
// whole inbox a screen at a time (each screen's avatars come and are decoded
// before the next), the decoded avatars are those of about one screen. The counters give them for
// 1,000 and 10,000 conversations.
void BM_InboxMemoryFollowsRowsShown(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    ServedPictures served(QColor(0xFF1D4FB8), QSize(96, 96));
    testing_support::FakeHttpServer& server = served.server;
    const int count = int(state.range(0));
    QList<CrmConversationEntity> rows = inbox(count);
    for (CrmConversationEntity& c : rows) c.avatarUrl = server.baseUrl() + QStringLiteral("a/") + c.id;
    qsizetype shown = 0, kept = 0, most = 0, lastShown = 0;
    qint64 mostBytes = 0;
    for (auto _ : state) {
        InboxList list;
        list.model.setRows(rows);
        list.view.doItemsLayout();
        // The screen's avatars come and are decoded; two whole frames then
        // keep those the last one drew.
        const auto decode = [&] {
            QCoreApplication::processEvents();
            testing_support::processEventsUntil([&] { return list.pictures.loadingCount() == 0; },
                                                std::chrono::seconds(2));
            list.view.viewport()->repaint();
            list.view.viewport()->repaint();
        };
        decode();
        shown = list.pictures.decodedCount();
        QScrollBar* bar = list.view.verticalScrollBar();
        // Down a screen at a time, painting as the list does, each screen's
        // avatars coming before the next (as a person reads on).
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + list.view.viewport()->height());
            QCoreApplication::processEvents();
            testing_support::processEventsUntil([&] { return list.pictures.loadingCount() == 0; },
                                                std::chrono::seconds(1));
            most = std::max(most, list.pictures.decodedCount());
            mostBytes = std::max(mostBytes, list.pictures.decodedBytes());
        }
        decode();
        kept = list.pictures.decodedCount();
        lastShown = 0;
        for (int row = list.model.rowCount() - 40; row < list.model.rowCount(); ++row)
            lastShown +=
                list.view.viewport()->rect().intersects(list.view.visualRect(list.model.index(row, 0))) ? 1 : 0;
    }
    state.counters["conversations"] = count;
    state.counters["avatars_first_screen"] = double(shown);
    state.counters["avatars_kept"] = double(kept);
    state.counters["most_avatars"] = double(most);
    state.counters["most_avatar_kib"] = double(mostBytes) / 1024;
    state.counters["rows_last_screen"] = double(lastShown);
    if (shown == 0 || kept != lastShown)
        state.SkipWithError("the first or the last screen decoded other avatars than its own");
    // About a screen's worth whatever the inbox: what is on screen and what the last step passed.
    if (most > 4 * std::max<qsizetype>(shown, 1)) state.SkipWithError("the decoded avatars grow with the inbox");
}
BENCHMARK(BM_InboxMemoryFollowsRowsShown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A conversation's rows: texts, and, with a picture address, every tenth
// message a picture and every tenth a file.
QList<shared::ChatRow> conversationRows(qint64 newest, int count, const QString& picture = {}) {
    QList<shared::ChatRow> rows;
    rows.reserve(count);
    const common::DateTime now = common::DateTime::now();
    for (qint64 id = newest - count + 1; id <= newest; ++id) {
        CrmMessageEntity m;
        m.id = id;
        m.isOutbound = id % 3 == 0;
        m.text = QStringLiteral("Message %1 about the Northwind order, with the delivery dates").arg(id);
        m.createdAt = now.addSeconds((id - newest) * 900);
        if (!picture.isEmpty() && id % 10 == 0)
            m.attachment = crm_domain::CrmMessageAttachmentEntity{.title = "shelf.png",
                                                                  .type = "image",
                                                                  .url = picture + QString::number(id),
                                                                  .width = 640,
                                                                  .height = 480};
        if (!picture.isEmpty() && id % 10 == 5)
            m.attachment = crm_domain::CrmMessageAttachmentEntity{
                .title = "Offer.pdf", .type = "document", .size = 1048576, .url = picture + QStringLiteral("pdf")};
        rows << crm::CrmConversationController::rowOf(m);
    }
    return rows;
}

struct ConversationList {
    ConversationList() {
        shared::ChatWidget::Options o;
        o.rowStore = &store;
        o.currentUserId = crm::CrmConversationController::outboundAuthor();
        o.reversedList = false;
        // The conversation page's bubbles, 0.8 of the window wide.
        o.customRowBuilder = crm::CrmMessageBubble::rowBuilder([] { return 0.8 * 420; }, {});
        list = std::make_unique<shared::ChatWidget>(o);
        list->resize(420, 700);
        list->show();
        QCoreApplication::processEvents();
    }
    shared::ChatRowStore store;
    std::unique_ptr<shared::ChatWidget> list;
};

void BM_ConversationOf5000FirstScreen(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<shared::ChatRow> rows = conversationRows(5000, 5000);
    bool shown = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<ConversationList>();
        QImage frame = blankFrame(c->list->size());
        state.ResumeTiming();
        c->store.setRows(rows);
        c->list->jumpToEnd();
        c->list->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        shown = c->list->visibleRowIds().contains(QStringLiteral("5000")) && showsRows(frame);
        c.reset();
        state.ResumeTiming();
    }
    if (!shown) state.SkipWithError("the first screen does not show the newest message");
}
BENCHMARK(BM_ConversationOf5000FirstScreen)->Unit(benchmark::kMillisecond);

void BM_ConversationOf5000ScrollFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    ConversationList c;
    c.store.setRows(conversationRows(5000, 5000));
    c.list->jumpToEnd();
    QImage frame = blankFrame(c.list->size());
    int step = 0;
    for (auto _ : state) {
        // Up a screen at a time, back to the foot every hundred frames.
        if (++step % 100 == 0)
            c.list->jumpToEnd();
        else
            c.list->scrollBy(-640);
        c.list->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (!showsRows(frame)) state.SkipWithError("the frames show no rows");
}
BENCHMARK(BM_ConversationOf5000ScrollFrame)->Unit(benchmark::kMillisecond);

// An older page comes in while the person reads: the rows on screen stay put.
void BM_FiftyOlderMessagesInFront(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    ConversationList c;
    qint64 oldest = 5000 - 5000 + 1;
    c.store.setRows(conversationRows(5000, 5000));
    c.list->jumpToEnd();
    c.list->scrollBy(-2000);
    QImage frame = blankFrame(c.list->size());
    c.list->render(&frame);
    bool still = true;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList before = c.list->visibleRowIds();
        const std::optional<QRectF> at = before.isEmpty() ? std::nullopt : c.list->rowRect(before.first());
        const QList<shared::ChatRow> older = conversationRows(oldest - 1, 50);
        state.ResumeTiming();
        c.store.insertRows(older, 0);
        c.list->render(&frame);
        state.PauseTiming();
        oldest -= 50;
        const std::optional<QRectF> after = before.isEmpty() ? std::nullopt : c.list->rowRect(before.first());
        if (!at || !after || std::abs(at->top() - after->top()) > 0.5) still = false;
        state.ResumeTiming();
    }
    if (!still) state.SkipWithError("the view moved when older messages came in");
}
BENCHMARK(BM_FiftyOlderMessagesInFront)->Unit(benchmark::kMillisecond)->Iterations(20);

// What the conversation keeps for its view grows with the rows shown, not
// with the history: after the newest screen and a walk through every message
// (a screen at a time, pictures loading as they come on screen), the laid-out
// rows and the decoded pictures are those of a few screens. The counters give
// them for 500, 5,000 and 20,000 messages (the walk does not wait for the
// pictures it passes; the first and the last screen do).
void BM_ConversationMemoryFollowsRowsShown(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    ServedPictures served(QColor(0xFF1F7A63), QSize(640, 480));
    testing_support::FakeHttpServer& server = served.server;
    const int count = int(state.range(0));
    const QList<shared::ChatRow> rows = conversationRows(count, count, server.baseUrl() + QStringLiteral("p/"));
    qsizetype layouts = 0, pictures = 0, firstPictures = 0, shown = 0, mostLayouts = 0;
    qint64 mostPictureBytes = 0;
    for (auto _ : state) {
        ConversationList c;
        QImage frame = blankFrame(c.list->size());
        c.store.setRows(rows);
        // The newest screen with its pictures come and decoded.
        const auto withPictures = [&] {
            c.list->render(&frame);
            testing_support::processEventsUntil([&] { return c.list->pictures().loadingCount() == 0; },
                                                std::chrono::seconds(2));
            c.list->render(&frame);
        };
        c.list->jumpToEnd();
        withPictures();
        shown = c.list->visibleRowIds().size();
        firstPictures = c.list->pictures().decodedCount();
        // Up through the whole history, a screen at a time, and back down.
        for (int pass = 0; pass < 2; ++pass) {
            for (int step = 0; step < count; ++step) {
                const QString top = c.list->visibleRowIds().value(0);
                c.list->scrollBy(pass == 0 ? -600 : 600);
                c.list->render(&frame);
                QCoreApplication::processEvents();
                mostLayouts = std::max(mostLayouts, c.list->cachedLayouts());
                mostPictureBytes = std::max(mostPictureBytes, c.list->pictures().decodedBytes());
                if (c.list->visibleRowIds().value(0) == top) break;  // at the end
            }
        }
        withPictures();
        layouts = c.list->cachedLayouts();
        pictures = c.list->pictures().decodedCount();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["messages"] = count;
    state.counters["rows_shown"] = double(shown);
    state.counters["layouts_kept"] = double(layouts);
    state.counters["most_layouts"] = double(mostLayouts);
    state.counters["pictures_first_screen"] = double(firstPictures);
    state.counters["pictures_kept"] = double(pictures);
    state.counters["most_picture_kib"] = double(mostPictureBytes) / 1024;
    // A few screens' worth whatever the history: the spare rows on each side and what one walk step adds.
    if (mostLayouts > 200) state.SkipWithError("the laid-out rows grow with the history");
    if (mostPictureBytes > 16 * 1024 * 1024) state.SkipWithError("the decoded pictures grow with the history");
}
BENCHMARK(BM_ConversationMemoryFollowsRowsShown)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Turns the loop until `done` holds, at most a second; false when it did not.
bool turnUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// ---- The pipelines ----

// A deal of stage `stage` (one of six), with the fields the filters and
// the cards read.
CrmOpportunityEntity pipelineDeal(int i, qint64 stage) {
    CrmOpportunityEntity o;
    o.id = i + 1;
    o.name = QStringLiteral("Website relaunch %1").arg(i);
    o.number = QStringLiteral("OPP-%1").arg(i);
    o.value = i % 9 ? std::optional(QString::number(500 + (i * 37) % 9000) + QStringLiteral(".00")) : std::nullopt;
    o.currency = QStringLiteral("\u20AC");
    o.contactName = QStringLiteral("Mara Ionescu");
    o.companyName = QStringLiteral("Northwind Studio");
    o.stageId = stage;
    o.pipelineId = 10;
    o.owner = CrmOpportunityPersonEntity{QString::number(i % 7), QStringLiteral("Ana Petrescu"), std::nullopt};
    o.stageEnteredAt = common::DateTime::now().addSeconds(-qint64(i % 400) * 86400);
    o.createdAt = common::DateTime::now().addSeconds(-qint64(i % 500) * 86400);
    return o;
}

// One pipeline of six stages whose first page holds `perStage` deals of each.
class PipelineRepositories : public CrmLifecycleRepository, public CrmOpportunitiesRepository {
public:
    explicit PipelineRepositories(int perStage) {
        for (int s = 0; s < 6; ++s) {
            CrmStageEntity stage;
            stage.id = 101 + s;
            stage.name = QStringLiteral("Stage %1").arg(s + 1);
            stage.order = s;
            stage.color = QStringLiteral("#3366FF");
            pipeline.stages << stage;
            for (int i = 0; i < perStage; ++i) rows << pipelineDeal(s * perStage + i, stage.id);
        }
        pipeline.id = 10;
        pipeline.name = QStringLiteral("New business");
        pipeline.isDefault = true;
    }
    QCoro::Task<common::Result<QList<CrmLifecycleDomainEntity>>> getDomains() override {
        CrmLifecycleDomainEntity sales;
        sales.id = 1;
        sales.label = QStringLiteral("Sales");
        sales.recordName = QStringLiteral("Opportunity");
        sales.recordNamePlural = QStringLiteral("Opportunities");
        sales.pipelines = {pipeline};
        co_return QList<CrmLifecycleDomainEntity>{sales};
    }
    QCoro::Task<common::Result<CrmOpportunitiesPageEntity>> getOpportunities(CrmOpportunityFilters,
                                                                             std::optional<QString>,
                                                                             std::optional<qint64>, qint64, qint64,
                                                                             std::optional<QString>) override {
        co_return CrmOpportunitiesPageEntity{.count = rows.size(), .opportunities = rows};
    }
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> getOpportunity(qint64) override {
        co_return CrmOpportunityDetailEntity{};
    }
    QCoro::Task<common::Result<CrmOpportunityEntity>> createOpportunity(CrmNewOpportunity) override {
        co_return CrmOpportunityEntity{};
    }
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> updateOpportunity(qint64, CrmOpportunityChange) override {
        co_return CrmOpportunityDetailEntity{};
    }
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> updateCustomFields(qint64,
                                                                               QList<CrmCustomFieldValue>) override {
        co_return CrmOpportunityDetailEntity{};
    }
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> moveOpportunity(qint64, qint64,
                                                                            std::optional<qint64>) override {
        co_return CrmOpportunityDetailEntity{};
    }
    QCoro::Task<common::Result<QList<CrmOpportunityProductEntity>>> getProducts(qint64) override {
        co_return QList<CrmOpportunityProductEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmStageEntity>>> getStatuses(qint64) override { co_return pipeline.stages; }

    CrmPipelineEntity pipeline;
    QList<CrmOpportunityEntity> rows;
};

void usePipelines(int perStage) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto repositories = std::make_shared<PipelineRepositories>(perStage);
    locator.registerSingleton<CrmLifecycleRepository>(repositories);
    locator.registerSingleton<CrmOpportunitiesRepository>(repositories);
    configureCrmDomainDependencies(locator);
}

// The list's narrowing of 5,000 loaded deals through a stage, owner and
// value filter, a search and the title order (aim 3 ms), each frame after
// `change` made anew what it works from.
void narrowDeals(benchmark::State& state,
                 const std::function<void(crm::CrmPipelinesController&, const QList<CrmOpportunityEntity>&)>& change) {
    crm::CrmPipelinesController controller(false);
    controller.pipelineId.set(10);
    controller.query.set(QStringLiteral("relaunch"));
    QList<CrmOpportunityEntity> rows;
    for (int i = 0; i < 5000; ++i) rows << pipelineDeal(i, 101 + i % 6);
    controller.sortBy(crm::CrmOpportunitySort::title, false);
    controller.recordsOf(10).items.assignAll(rows);
    controller.filter.set(crm::CrmOpportunityFilter::make(
        {.stageIds = {101, 102, 103, 104}, .responsibleIds = {0, 1, 2, 3, 4}, .valueMin = 800, .valueMax = 8000}));
    qsizetype shown = 0;
    for (auto _ : state) {
        change(controller, rows);
        shown = controller.visible(10).size();
        benchmark::DoNotOptimize(shown);
    }
    if (shown == 0 || shown == 5000) state.SkipWithError("the filter kept nothing or everything");
    state.counters["shown"] = double(shown);
}

// A new filter object: the rows are worked out again.
void BM_PipelineVisibleOf5000(benchmark::State& state) {
    narrowDeals(state, [](crm::CrmPipelinesController& c, const QList<CrmOpportunityEntity>&) {
        c.filter.set(c.filter.value()->copyWith({}));
    });
}
BENCHMARK(BM_PipelineVisibleOf5000)->Unit(benchmark::kMillisecond);

// New rows themselves (a page came in, a card moved): their order keys are
// worked out again too.
void BM_PipelineVisibleOfNew5000(benchmark::State& state) {
    narrowDeals(state, [&state](crm::CrmPipelinesController& c, const QList<CrmOpportunityEntity>& rows) {
        state.PauseTiming();
        QList<CrmOpportunityEntity> fresh = rows;
        fresh.detach();
        c.recordsOf(10).items.assignAll(std::move(fresh));
        state.ResumeTiming();
    });
}
BENCHMARK(BM_PipelineVisibleOfNew5000)->Unit(benchmark::kMillisecond);

// The board of six columns of 2,000 cards: from the page's making to its
// first painted frame, the answers coming in on the event loop (aim 50 ms).
void BM_PipelineBoardFirstFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    usePipelines(2000);
    QWidget window;
    window.resize(420, 820);
    window.show();
    QImage frame = blankFrame(window.size());
    int cards = 0;
    for (auto _ : state) {
        auto* page = new crm::CrmPipelinePage({.now = [] { return common::DateTime::now(); }}, &window);
        page->setGeometry(window.rect());
        page->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        cards = page->columns().isEmpty() ? 0 : int(page->columns().first()->cards()->model()->rows().size());
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (cards != 2000 || !showsRows(frame)) state.SkipWithError("the first frame shows no cards");
    shared::Controllers::reset();
    common::ServiceLocator::instance().reset();
}
BENCHMARK(BM_PipelineBoardFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of a drag over that board: the card under the pointer, the
// column it hovers framed, and a page turned at the edge (aim 8 ms).
void BM_PipelineDragFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    usePipelines(2000);
    QWidget window;
    window.resize(420, 820);
    window.show();
    // The edge's pause ends at once: every frame at the edge may turn a page.
    auto* page = new crm::CrmPipelinePage(
        {.longPressMs = 0, .schedule = [](int, QObject*, std::function<void()> then) { then(); }}, &window);
    page->setGeometry(window.rect());
    page->show();
    for (int i = 0; i < 5 && page->columns().isEmpty(); ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (page->columns().isEmpty()) {
        state.SkipWithError("no board");
        return;
    }
    // The press lands on the first card once the column has placed it.
    QListView* list = page->columns().first()->cards()->list();
    const QModelIndex first = list->model()->index(0, 0);
    turnUntil([list, first] { return list->indexAt(list->visualRect(first).center()) == first; });
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    turnUntil([page] { return bool(page->dragged()); });
    QImage frame = blankFrame(window.size());
    const QList<QPoint> path{{200, 300}, {380, 320}, {415, 340}, {200, 360}, {5, 380}, {120, 400}};
    int step = 0;
    for (auto _ : state) {
        // The move, then the repaint of what it changed, as the window's next frame.
        QTest::mouseMove(&window, path[step++ % path.size()]);
        QCoreApplication::processEvents();
    }
    window.render(&frame);
    if (!page->dragged() || !showsRows(frame)) state.SkipWithError("no drag under way");
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(200, 300));
    delete page;
    shared::Controllers::reset();
    common::ServiceLocator::instance().reset();
}
BENCHMARK(BM_PipelineDragFrame)->Unit(benchmark::kMillisecond);

// One frame of the list form of 5,000 deals while it scrolls (aim 8 ms).
// Frames of a list scrolled 640 px at a time, up to `shortOfEnd` before its end; the last frame.
QImage scrollFrames(benchmark::State& state, QListView* view, int shortOfEnd) {
    // A list that places its rows a batch at a time is scrolled once the last one is placed.
    view->doItemsLayout();
    const QAbstractItemModel* rows = view->model();
    turnUntil([view, rows] { return view->visualRect(rows->index(rows->rowCount() - 1, 0)).isValid(); });
    QImage frame = blankFrame(view->viewport()->size());
    QScrollBar* bar = view->verticalScrollBar();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 640) % std::max(1, bar->maximum() - shortOfEnd);
        bar->setValue(offset);
        view->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    return frame;
}

void BM_PipelineListOf5000ScrollFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    crm::CrmPipelineCardList list(
        new shared::ChatPictures, {}, [] {}, [] {}, [] {});
    QList<CrmOpportunityEntity> rows;
    for (int i = 0; i < 5000; ++i) rows << pipelineDeal(i, 101 + i % 6);
    list.resize(420, 700);
    list.show();
    list.showRows(rows, false, false, {}, {});
    QCoreApplication::processEvents();
    const QImage frame = scrollFrames(state, list.list(), 0);
    if (!showsRows(frame)) state.SkipWithError("the frames show no cards");
}
BENCHMARK(BM_PipelineListOf5000ScrollFrame)->Unit(benchmark::kMillisecond);

// A record's custom fields: 300 of every kind in 10 groups, each group a
// section of rows (aim 30 ms to rows laid out), and a saved field's new
// record taken in by those rows in place, making no row (aim 8 ms).
class BenchFieldSaving : public crm::CrmFieldSaving {
protected:
    void reloadRecord() override {}
};

const QStringList kFieldKinds{"text", "long_text", "number", "money",       "email",   "phone", "url",      "boolean",
                              "date", "datetime",  "select", "multiselect", "formula", "user",  "relation", "file"};

QList<CrmCustomFieldEntity> benchFieldDefinitions(int count = 300) {
    QList<CrmCustomFieldEntity> fields;
    for (int i = 0; i < count; ++i) {
        CrmCustomFieldEntity field;
        field.id = i + 1;
        field.code = QStringLiteral("field_%1").arg(i);
        field.labels = {{QStringLiteral("en"), QStringLiteral("Field %1 of the deal").arg(i)}};
        field.type = kFieldKinds[i % kFieldKinds.size()];
        field.group = CrmCustomFieldGroupEntity{i % 10, QStringLiteral("Group %1").arg(i % 10), double(i % 10)};
        field.options = {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("Alpha")},
                         {QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("Beta")}};
        fields << field;
    }
    return fields;
}

QList<CrmCustomFieldDisplay> benchFieldValues(int round, int count = 300) {
    QList<CrmCustomFieldDisplay> values;
    for (int i = 0; i < count; ++i) {
        const QString& type = kFieldKinds[i % kFieldKinds.size()];
        QString raw = QStringLiteral("Value %1 of %2").arg(round).arg(i);
        if (type == QLatin1String("boolean")) raw = round % 2 ? QStringLiteral("true") : QStringLiteral("false");
        if (type == QLatin1String("date"))
            raw = QStringLiteral("2024-05-%1").arg(1 + round % 28, 2, 10, QLatin1Char('0'));
        if (type == QLatin1String("datetime"))
            raw = QStringLiteral("2024-05-%1T07:30:00.000Z").arg(1 + round % 28, 2, 10, QLatin1Char('0'));
        CrmCustomFieldDisplay value;
        value.fieldId = i + 1;
        value.type = type;
        value.valueText = raw;
        value.values = {common::Json{{"value", raw.toStdString()}}};
        values << value;
    }
    return values;
}

// The sections of the fields in `parent`, one per group: open, as a record
// page first shows them (15 rows each), or with every row shown.
QList<crm::CrmFieldSection*> buildFieldSections(crm::CrmFieldEditor& editor, QWidget* parent,
                                                const QList<CrmCustomFieldEntity>& fields,
                                                const QList<CrmCustomFieldDisplay>& values, bool showAll) {
    auto* column = static_cast<QVBoxLayout*>(parent->layout());
    QList<QList<QWidget*>> groups(10);
    for (int i = 0; i < fields.size(); ++i)
        groups[int(fields[i].group->id)] << editor.customField(
            fields[i], values[i],
            [](QList<CrmCustomFieldValueItem>, crm::CrmPendingValue) -> QCoro::Task<std::optional<QString>> {
                co_return std::nullopt;
            });
    QList<crm::CrmFieldSection*> sections;
    for (int g = 0; g < groups.size(); ++g) {
        auto* section = new crm::CrmFieldSection(
            {.title = QStringLiteral("Group %1").arg(g), .rows = groups[g], .showAll = showAll}, parent);
        column->addWidget(section);
        sections << section;
    }
    return sections;
}

void BM_FieldRowsOf300Built(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<CrmCustomFieldEntity> fields = benchFieldDefinitions();
    const QList<CrmCustomFieldDisplay> values = benchFieldValues(0);
    BenchFieldSaving saving;
    QWidget window;
    window.resize(420, 820);
    window.show();
    int rows = 0;
    for (auto _ : state) {
        auto* body = new QWidget(&window);
        new QVBoxLayout(body);
        auto* editor = new crm::CrmFieldEditor(body, saving, body);
        buildFieldSections(*editor, body, fields, values, false);
        body->setFixedWidth(420);
        body->show();
        body->layout()->activate();
        body->adjustSize();
        state.PauseTiming();
        rows = int(body->findChildren<crm::CrmFieldRow*>().size());
        delete body;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != 300) state.SkipWithError("the sections do not hold 300 rows");
}
BENCHMARK(BM_FieldRowsOf300Built)->Unit(benchmark::kMillisecond);

void BM_SavedRecordUpdatesFieldRowsInPlace(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<CrmCustomFieldEntity> fields = benchFieldDefinitions();
    BenchFieldSaving saving;
    QWidget window;
    window.resize(420, 820);
    auto* body = new QWidget(&window);
    new QVBoxLayout(body);
    auto* editor = new crm::CrmFieldEditor(body, saving, body);
    buildFieldSections(*editor, body, fields, benchFieldValues(0), true);
    body->setFixedWidth(420);
    window.show();
    body->show();
    body->adjustSize();
    QCoreApplication::processEvents();
    const QList<crm::CrmFieldRow*> before = body->findChildren<crm::CrmFieldRow*>();
    // The saved records, made beforehand: only taking them in is timed.
    QList<QList<CrmCustomFieldDisplay>> records;
    for (int round = 1; round <= 8; ++round) records << benchFieldValues(round);
    int round = 0;
    for (auto _ : state) {
        const crm::CrmFieldKey key = crm::crmCustomFieldKey(1 + round % 300);
        // One field's save ends: its mark goes and the re-read record comes in.
        saving.markSaving(key);
        editor->setCustomValues(records[round % records.size()]);
        saving.unmarkSaving(key);
        body->layout()->activate();
        ++round;
    }
    const QList<crm::CrmFieldRow*> after = body->findChildren<crm::CrmFieldRow*>();
    if (after != before) state.SkipWithError("a row was made again");
    const auto* text = qobject_cast<crm::CrmInlineText*>(editor->rowOf(crm::crmCustomFieldKey(1))->valueView());
    if (!text || !text->shownText().startsWith(QStringLiteral("Value "))) state.SkipWithError("the rows show no value");
}
BENCHMARK(BM_SavedRecordUpdatesFieldRowsInPlace)->Unit(benchmark::kMillisecond);

// ---- The new-opportunity sheet ----

// A pipeline's 200 custom fields of every kind, 20 without a group and the
// others in nine groups, and the sheet's option lists, answered at once.
class SheetRepositories : public CrmCustomFieldsRepository, public CrmFilterOptionsRepository {
public:
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getEntityFields(QString) override {
        co_return QList<CrmCustomFieldEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getPipelineFields(qint64) override {
        static const char* kinds[] = {"text",     "long_text", "number",      "money",   "boolean", "date",
                                      "datetime", "select",    "multiselect", "formula", "user",    "relation",
                                      "file",     "email",     "phone",       "url"};
        QList<CrmCustomFieldEntity> fields;
        for (int i = 0; i < 200; ++i) {
            CrmCustomFieldEntity f;
            f.id = 1000 + i;
            f.code = QStringLiteral("field_%1").arg(i);
            f.labels = {{QStringLiteral("en"), QStringLiteral("Field number %1").arg(i)}};
            f.type = QString::fromLatin1(kinds[i % 16]);
            if (i >= 20)
                f.group =
                    CrmCustomFieldGroupEntity{i % 9 + 1, QStringLiteral("Group %1").arg(i % 9 + 1), double(i % 9)};
            f.isRequired = i % 5 == 0;
            f.options = {{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("First")},
                         {QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("Second")}};
            f.defaultValue = nullptr;
            fields << f;
        }
        co_return fields;
    }
    QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> getOptions(CrmFilterOptionKind) override {
        co_return QList<CrmFilterOptionEntity>{{1, QStringLiteral("Website")}, {2, QStringLiteral("Referral")}};
    }
    QCoro::Task<common::Result<QList<CrmSourceAssetEntity>>> getSourceAssets() override {
        co_return QList<CrmSourceAssetEntity>{};
    }
};

// A contact's page with 200 custom fields in 10 groups: the saved record of
// one field's save taken in by the whole page (header, phones, field rows,
// companies, lists) in place, its mark going after it (aim 8 ms).
class ContactRepositories : public CrmContactsRepository, public CrmCustomFieldsRepository {
public:
    static CrmContactDetailEntity contact(int round) {
        CrmContactDetailEntity c;
        c.id = 1;
        c.firstName = QStringLiteral("Ana");
        c.lastName = QStringLiteral("Pop");
        c.email = QStringLiteral("ana@example.test");
        c.jobTitle = QStringLiteral("Buyer %1").arg(round);
        c.phones = {{1, QStringLiteral("+40721555014"), true}, {2, QStringLiteral("+40721555015"), false}};
        c.companies = {{601, QStringLiteral("Northwind"), true}, {602, QStringLiteral("Contoso"), false}};
        c.opportunities = {{901, QStringLiteral("Renewal")}, {902, QStringLiteral("Upsell")}};
        c.createdAt = common::DateTime::local(2026, 3, 2, 9, 30);
        c.customFields = benchFieldValues(round, 200);
        return c;
    }
    using Page = CrmRecordsPageEntity<CrmContactListItemEntity>;
    QCoro::Task<common::Result<CrmRecordsPageEntity<CrmCompanyListItemEntity>>> getCompanies(std::optional<QString>,
                                                                                             std::optional<qint64>,
                                                                                             qint64) override {
        co_return CrmRecordsPageEntity<CrmCompanyListItemEntity>{};
    }
    QCoro::Task<common::Result<Page>> getContacts(std::optional<QString>, std::optional<qint64>, qint64) override {
        co_return Page{};
    }
    QCoro::Task<common::Result<CrmRecordsPageEntity<CrmLeadListItemEntity>>> getLeads(std::optional<QString>,
                                                                                      std::optional<qint64>,
                                                                                      qint64) override {
        co_return CrmRecordsPageEntity<CrmLeadListItemEntity>{};
    }
    QCoro::Task<common::Result<CrmCompanyDetailEntity>> getCompany(qint64) override {
        co_return refused<CrmCompanyDetailEntity>();
    }
    QCoro::Task<common::Result<CrmContactDetailEntity>> getContact(qint64) override { co_return contact(0); }
    QCoro::Task<common::Result<CrmLeadDetailEntity>> getLead(qint64) override {
        co_return refused<CrmLeadDetailEntity>();
    }
    QCoro::Task<common::Result<CrmContactPermissionsEntity>> getPermissions(qint64) override {
        co_return CrmContactPermissionsEntity{};
    }
    QCoro::Task<common::Result<CrmCompanyDetailEntity>> updateCompany(qint64, CrmCompanyChange) override {
        co_return refused<CrmCompanyDetailEntity>();
    }
    QCoro::Task<common::Result<CrmContactDetailEntity>> updateContact(qint64, CrmContactChange) override {
        co_return refused<CrmContactDetailEntity>();
    }
    QCoro::Task<common::Result<CrmLeadDetailEntity>> updateLead(qint64, CrmLeadChange) override {
        co_return refused<CrmLeadDetailEntity>();
    }
    QCoro::Task<common::Result<CrmCompanyDetailEntity>> updateCompanyCustomFields(qint64,
                                                                                  QList<CrmCustomFieldValue>) override {
        co_return refused<CrmCompanyDetailEntity>();
    }
    QCoro::Task<common::Result<CrmContactDetailEntity>> updateContactCustomFields(qint64,
                                                                                  QList<CrmCustomFieldValue>) override {
        co_return refused<CrmContactDetailEntity>();
    }
    QCoro::Task<common::Result<CrmLeadDetailEntity>> updateLeadCustomFields(qint64,
                                                                            QList<CrmCustomFieldValue>) override {
        co_return refused<CrmLeadDetailEntity>();
    }
    QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> getLeadStatuses(qint64) override {
        co_return refused<QList<CrmFilterOptionEntity>>();
    }
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getEntityFields(QString) override {
        co_return benchFieldDefinitions(200);
    }
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getPipelineFields(qint64) override {
        co_return refused<QList<CrmCustomFieldEntity>>();
    }

private:
    template <class T>
    static common::Result<T> refused() {
        return common::Result<T>(
            common::Left{common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), 500)});
    }
};

void BM_ContactOf200FieldsTakesASavedRecordInPlace(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto repositories = std::make_shared<ContactRepositories>();
    auto meetings = std::make_shared<AnsweringRepositories>();
    locator.registerSingleton<CrmContactsRepository>(repositories);
    locator.registerSingleton<CrmCustomFieldsRepository>(repositories);
    locator.registerSingleton<CrmMeetingsRepository>(meetings);
    locator.registerSingleton<CrmActivityRepository>(meetings);
    configureCrmDomainDependencies(locator);
    {
        QWidget window;
        window.resize(420, 820);
        new QVBoxLayout(&window);
        auto* page = new crm::CrmContactPage({.contactId = 1}, &window);
        window.layout()->addWidget(page);
        window.show();
        crm::CrmContactController* c = page->controller();
        testing_support::processEventsUntil(
            [&] { return c->record() && c->fields().size() == 200 && c->meetings.loaded && !c->meetings.isLoading(); });
        QCoreApplication::processEvents();
        // Every group's section opened by its header, so that all 200 rows are made.
        for (crm::CrmFieldSection* section : page->fields()->sections())
            if (!section->isExpanded()) QTest::mouseClick(section->header(), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QList<crm::CrmFieldRow*> before = page->findChildren<crm::CrmFieldRow*>();
        // The saved records, made beforehand: only taking them in is timed.
        QList<CrmContactDetailEntity> records;
        for (int round = 1; round <= 8; ++round) records << ContactRepositories::contact(round);
        int round = 0;
        const int refreshes = page->refreshes();
        for (auto _ : state) {
            const crm::CrmFieldKey key = crm::crmCustomFieldKey(1 + round % 200);
            state.PauseTiming();
            c->markSaving(key);
            state.ResumeTiming();
            // The save ends as the controller ends it: the re-read contact
            // comes in and its mark goes, one change to the page.
            {
                const crm::CrmFieldSaving::ChangeSet change(*c);
                c->record.set(records[round % records.size()]);
                c->unmarkSaving(key);
            }
            page->layout()->activate();
            ++round;
        }
        const QList<crm::CrmFieldRow*> after = page->findChildren<crm::CrmFieldRow*>();
        if (after.size() < 200 || after != before || page->fields()->layouts() != 1)
            state.SkipWithError("the field rows were made again");
        // One refresh when the mark comes, one when the save ends.
        if (page->refreshes() != refreshes + 2 * round) state.SkipWithError("a save refreshed the page more than once");
    }
    shared::Controllers::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    locator.reset();
}
BENCHMARK(BM_ContactOf200FieldsTakesASavedRecordInPlace)->Unit(benchmark::kMillisecond);

// The sheet made, its loads taken in and its first frame painted (aim 50 ms).
void BM_NewOpportunitySheetOf200Fields(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto repositories = std::make_shared<SheetRepositories>();
    locator.registerSingleton<CrmCustomFieldsRepository>(repositories);
    locator.registerSingleton<CrmFilterOptionsRepository>(repositories);
    configureCrmDomainDependencies(locator);
    CrmPipelineEntity pipeline{.id = 10, .name = QStringLiteral("New business")};
    for (int i = 0; i < 6; ++i)
        pipeline.stages << CrmStageEntity{.id = 101 + i, .name = QStringLiteral("Stage %1").arg(i)};
    const shared::RxList<CrmLifecycleDomainEntity> domains(
        QList<CrmLifecycleDomainEntity>{{.id = 1,
                                         .label = QStringLiteral("Sales"),
                                         .recordName = QStringLiteral("Opportunity"),
                                         .pipelines = {pipeline}}});
    QWidget window;
    window.resize(420, 820);
    window.show();
    QImage frame = blankFrame(window.size());
    qsizetype fields = 0;
    for (auto _ : state) {
        auto* sheet = new crm::CrmNewOpportunitySheet(domains, pipeline, std::nullopt, &window);
        sheet->setGeometry(window.rect());
        sheet->QWidget::show();
        QCoreApplication::processEvents();
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        fields = sheet->controller()->fields.size();
        delete sheet;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (fields != 200) state.SkipWithError("the fields did not come in");
    shared::Controllers::reset();
    locator.reset();
}
BENCHMARK(BM_NewOpportunitySheetOf200Fields)->Unit(benchmark::kMillisecond);

// ---- the company picker ----

// The company picker's own form, reading pages of 30 that are answered at once.
crm::CrmRecordPickerSheet::Setup instantCompanies() {
    auto config = crm::CrmRecordPickerSheet::companyConfig(605);
    config.load = [](std::optional<QString>,
                     qint64 page) -> QCoro::Task<common::Result<CrmRecordsPageEntity<CrmCompanyListItemEntity>>> {
        CrmRecordsPageEntity<CrmCompanyListItemEntity> read;
        for (qint64 i = 0; i < crm::CrmRecordPickerSheet::kPageSize; ++i) {
            const qint64 id = (page - 1) * crm::CrmRecordPickerSheet::kPageSize + i;
            read.items << CrmCompanyListItemEntity{
                .id = 600 + id,
                .name = QStringLiteral("Company %1").arg(id),
                .industry = QStringLiteral("Retail"),
                .city = id % 3 ? std::optional(QStringLiteral("Cluj")) : std::nullopt,
                .country = QStringLiteral("Romania")};
        }
        read.count = 1'000'000;
        read.nextPage = page + 1;
        co_return read;
    };
    return crm::CrmRecordPickerSheet::setupOf(std::move(config));
}

// A page of 30 taken in by a picker that already holds many: 1,000 pages deep.
void BM_CompanyPickerAppendsAPage(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    crm::CrmRecordPickerSheet sheet(instantCompanies());
    sheet.resize(420, 700);
    sheet.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        common::detach(sheet.load(), QStringLiteral("a page"));
        QCoreApplication::processEvents();
    }
    if (sheet.model()->rows().size() != state.iterations() * crm::CrmRecordPickerSheet::kPageSize)
        state.SkipWithError("the pages were not taken in");
}
BENCHMARK(BM_CompanyPickerAppendsAPage)->Unit(benchmark::kMillisecond)->Iterations(1000);

// One frame of the picker while 3,000 companies scroll.
void BM_CompanyPickerOf3000ScrollFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    crm::CrmRecordPickerSheet sheet(instantCompanies());
    sheet.resize(420, 700);
    sheet.show();
    while (sheet.model()->rows().size() < 3000) common::detach(sheet.load(), QStringLiteral("a page"));
    QCoreApplication::processEvents();
    // Short of the end, so that no further page is asked for.
    const QImage frame = scrollFrames(state, sheet.list(), 2 * crm::CrmRecordPickerSheet::kPagingDistance);
    if (sheet.model()->rows().size() != 3000 || !showsRows(frame)) state.SkipWithError("the frames show no rows");
}
BENCHMARK(BM_CompanyPickerOf3000ScrollFrame)->Unit(benchmark::kMillisecond);

// ---- The task board ----

// Eight statuses of 2,000 tasks each, with a type, a priority, an owner, a
// record, subtasks and deadlines around today; a status change is taken at once.
class BoardTasks : public TasksRepository {
public:
    explicit BoardTasks(int perStatus = 2000) {
        const common::DateTime now = common::DateTime::now();
        for (int s = 0; s < 8; ++s) {
            TaskBoardColumnEntity column;
            column.key = QString::number(s + 1);
            column.label = QStringLiteral("Status %1").arg(s + 1);
            column.color = QStringLiteral("#2563EB");
            column.code = s == 7 ? std::optional(QStringLiteral("done")) : std::nullopt;
            for (int i = 0; i < perStatus; ++i) {
                TaskEntity t;
                t.id = s * 2000 + i + 1;
                t.title = QStringLiteral("Follow up on the website relaunch offer number %1").arg(t.id);
                t.type = TaskTypeEntity{1, QStringLiteral("Call"), std::nullopt, std::nullopt};
                t.priority =
                    TaskLabelEntity{1 + i % 3, QStringLiteral("Normal"), std::nullopt, QStringLiteral("#DC2626")};
                t.status = TaskLabelEntity{s + 1, column.label, std::nullopt, column.color};
                t.owner = TaskPersonEntity{QString::number(i % 7), QStringLiteral("Ana Petrescu"), std::nullopt,
                                           std::nullopt};
                t.opportunity =
                    TaskOpportunityEntity{i, QStringLiteral("Website relaunch"), std::nullopt, std::nullopt};
                t.deadline = now.addSeconds(qint64(i % 40 - 20) * 86400);
                t.checklistTotal = i % 4;
                t.checklistDone = i % 2;
                column.tasks << t;
            }
            board << column;
        }
    }
    QCoro::Task<common::Result<TasksPageEntity>> getTasks(std::optional<qint64>, std::optional<QString>,
                                                          std::optional<qint64>, std::optional<qint64>,
                                                          std::optional<qint64>, std::optional<qint64>) override {
        co_return TasksPageEntity{.count = listed.size(), .tasks = listed};
    }
    QCoro::Task<common::Result<TaskEntity>> getTask(qint64) override { co_return TaskEntity{}; }
    QCoro::Task<common::Result<QList<TaskBoardColumnEntity>>> getBoard() override {
        // A copy: what is answered is the caller's to move from.
        QList<TaskBoardColumnEntity> answer = board;
        co_return answer;
    }
    QCoro::Task<common::Result<std::optional<TaskEntity>>> createTask(CrmNewTask) override {
        co_return std::optional<TaskEntity>();
    }
    QCoro::Task<common::Result<std::optional<TaskChecklistItemEntity>>> addChecklistItem(qint64, QString,
                                                                                         qint64) override {
        co_return std::optional<TaskChecklistItemEntity>();
    }
    QCoro::Task<common::Result<std::optional<TaskEntity>>> updateOwner(qint64, std::optional<QString>) override {
        co_return std::optional<TaskEntity>();
    }
    QCoro::Task<common::Result<std::optional<TaskEntity>>> updatePriority(qint64, qint64) override {
        co_return std::optional<TaskEntity>();
    }
    QCoro::Task<common::Result<std::optional<TaskEntity>>> updateStatus(qint64, std::optional<qint64>) override {
        co_return std::optional<TaskEntity>();
    }

    QList<TaskBoardColumnEntity> board;
    QList<TaskEntity> listed;  // what a list of tasks answers
};

void useBoardTasks() {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    locator.registerSingleton<TasksRepository>(std::make_shared<BoardTasks>());
    configureCrmDomainDependencies(locator);
}

// The board of eight statuses of 2,000 tasks: from the page's making to its
// first painted frame, the board's answer coming in on the event loop (aim 50 ms).
void BM_TaskBoardFirstFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    useBoardTasks();
    QWidget window;
    window.resize(420, 820);
    window.show();
    QImage frame = blankFrame(window.size());
    int cards = 0;
    for (auto _ : state) {
        auto* page = new crm::CrmTasksPage({}, &window);
        page->setGeometry(window.rect());
        page->show();
        // The board's answer resumes the load a few turns of the loop later.
        turnUntil([page] { return !page->columns().isEmpty(); });
        QCoreApplication::processEvents();
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        cards = page->columns().isEmpty() ? 0 : int(page->columns().first()->model()->rows().size());
        delete page;
        // The controller it registered goes with it before the next page comes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (cards != 2000 || !showsRows(frame)) state.SkipWithError("the first frame shows no cards");
    shared::Controllers::reset();
    common::ServiceLocator::instance().reset();
}
BENCHMARK(BM_TaskBoardFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of a drag over that board: the card under the pointer, the
// column it hovers framed, and a column turned at the edge (aim 8 ms).
void BM_TaskBoardDragFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    useBoardTasks();
    QWidget window;
    window.resize(420, 820);
    window.show();
    // The edge's pause ends at once: every frame at the edge may turn a column.
    auto* page = new crm::CrmTasksPage(
        {.longPressMs = 0, .schedule = [](int, QObject*, std::function<void()> then) { then(); }}, &window);
    page->setGeometry(window.rect());
    page->show();
    for (int i = 0; i < 5 && page->columns().isEmpty(); ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (page->columns().isEmpty()) {
        state.SkipWithError("no board");
        return;
    }
    // The columns place their cards a batch at a time: the drag begins once every shown one is placed.
    turnUntil([page] {
        for (crm::CrmTaskColumn* c : page->columns()) {
            const QAbstractItemModel* cards = c->list()->model();
            if (c->list()->isVisible() && !c->list()->visualRect(cards->index(cards->rowCount() - 1, 0)).isValid())
                return false;
        }
        return true;
    });
    QListView* list = page->columns().first()->list();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    turnUntil([page] { return bool(page->dragged()); });
    QImage frame = blankFrame(window.size());
    const QList<QPoint> path{{200, 300}, {380, 320}, {415, 340}, {200, 360}, {5, 380}, {120, 400}};
    int step = 0;
    for (auto _ : state) {
        QTest::mouseMove(&window, path[step++ % path.size()]);
        QCoreApplication::processEvents();
    }
    window.render(&frame);
    if (!page->dragged() || !showsRows(frame)) state.SkipWithError("no drag under way");
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(200, 300));
    delete page;
    shared::Controllers::reset();
    common::ServiceLocator::instance().reset();
}
BENCHMARK(BM_TaskBoardDragFrame)->Unit(benchmark::kMillisecond);

// A status change's move on this device over that board: the card leaves a
// column of 2,000 for the top of another (aim 1 ms).
void BM_TaskStatusLocalMove(benchmark::State& state) {
    useBoardTasks();
    crm::CrmTasksController controller;
    testing_support::await(controller.load());
    if (controller.loadedCount() != 16000) {
        state.SkipWithError("no board");
        return;
    }
    bool there = false;
    for (auto _ : state) {
        // Back and forth between the first two statuses; the answer needs no reload.
        common::detach(controller.setStatus(1000, there ? QStringLiteral("1") : QStringLiteral("2")),
                       QStringLiteral("moving a task"));
        there = !there;
    }
    QCoreApplication::processEvents();
    if (!controller.find(1000) ||
        controller.columns.value()[0].tasks.size() + controller.columns.value()[1].tasks.size() != 4000)
        state.SkipWithError("the task got lost");
    common::ServiceLocator::instance().reset();
}
BENCHMARK(BM_TaskStatusLocalMove)->Unit(benchmark::kMillisecond);

// ---- The opportunity page ----

// One deal of the pipeline of six stages: every detail field, two tags, a
// contact and a company, 100 custom values of every kind in ten groups; its
// 50 products and 100 tasks; a move answered at once with the deal in its
// new stage and its values changed.
class OpportunityRepositories : public PipelineRepositories,
                                public CrmCustomFieldsRepository,
                                public CrmFilterOptionsRepository {
public:
    OpportunityRepositories() : PipelineRepositories(0) {}
    static CrmOpportunityDetailEntity deal(qint64 stageId, int round) {
        CrmOpportunityDetailEntity d;
        d.id = 7;
        d.name = QStringLiteral("Website relaunch for Northwind");
        d.number = QStringLiteral("OPP-0007");
        d.value = QStringLiteral("12500.00");
        d.currency = QStringLiteral("EUR");
        d.stage = CrmOpportunityStageRef{stageId, QStringLiteral("Stage %1").arg(stageId - 100),
                                         QStringLiteral("#3366FF"), QStringLiteral("OPEN")};
        d.pipelineId = 10;
        d.pipelineName = QStringLiteral("New business");
        d.owner = CrmOpportunityPersonRef{QStringLiteral("3"), QStringLiteral("Ana Petrescu"), std::nullopt};
        d.createdBy = d.owner;
        d.sourceId = 1;
        d.sourceName = QStringLiteral("Website");
        d.notes = QStringLiteral("Wants the new shop live before the summer sales.");
        d.phone = QStringLiteral("+40721550123");
        d.tags = {{1, QStringLiteral("VIP"), QStringLiteral("#DC2626")}, {2, QStringLiteral("Partner"), std::nullopt}};
        d.contact = CrmOpportunityContactRef{501, QStringLiteral("Mara Ionescu"), QStringLiteral("+40721550124"),
                                             QStringLiteral("mara@northwind.test")};
        d.company = CrmOpportunityLinkRef{601, QStringLiteral("Northwind Studio")};
        d.createdAt = common::DateTime::now().addSeconds(-40 * 86400);
        d.stageEnteredAt = common::DateTime::now().addSeconds(-(3 + round % 5) * 86400);
        d.probability = 37.5 + round % 3;
        d.customFields = benchFieldValues(round).mid(0, 100);
        return d;
    }
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> getOpportunity(qint64) override {
        co_return deal(stageId, round);
    }
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> moveOpportunity(qint64, qint64 stage,
                                                                            std::optional<qint64>) override {
        stageId = stage;
        ++round;
        co_return deal(stageId, round);
    }
    QCoro::Task<common::Result<QList<CrmOpportunityProductEntity>>> getProducts(qint64) override {
        QList<CrmOpportunityProductEntity> products;
        for (int i = 0; i < 50; ++i)
            products << CrmOpportunityProductEntity{.id = i + 1,
                                                    .productName = QStringLiteral("Shop module %1").arg(i + 1),
                                                    .quantity = double(1 + i % 4),
                                                    .price = 120.5 + i,
                                                    .currency = QStringLiteral("EUR")};
        co_return products;
    }
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getEntityFields(QString) override {
        co_return QList<CrmCustomFieldEntity>{};
    }
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getPipelineFields(qint64) override {
        co_return benchFieldDefinitions().mid(0, 100);
    }
    QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> getOptions(CrmFilterOptionKind) override {
        co_return QList<CrmFilterOptionEntity>{{1, QStringLiteral("Website")}, {2, QStringLiteral("Referral")}};
    }
    QCoro::Task<common::Result<QList<CrmSourceAssetEntity>>> getSourceAssets() override {
        co_return QList<CrmSourceAssetEntity>{};
    }

    qint64 stageId = 102;
    int round = 0;
};

void useOpportunity() {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto deals = std::make_shared<OpportunityRepositories>();
    locator.registerSingleton<CrmLifecycleRepository>(deals);
    locator.registerSingleton<CrmOpportunitiesRepository>(deals);
    locator.registerSingleton<CrmCustomFieldsRepository>(deals);
    locator.registerSingleton<CrmFilterOptionsRepository>(deals);
    auto tasks = std::make_shared<BoardTasks>(0);
    for (int i = 0; i < 100; ++i) {
        TaskEntity t;
        t.id = 9000 + i;
        t.title = QStringLiteral("Send the relaunch offer, version %1").arg(i + 1);
        t.deadline = common::DateTime::now().addSeconds(qint64(i % 20 - 10) * 86400);
        t.status = TaskLabelEntity{1, QStringLiteral("To do"), std::nullopt, QStringLiteral("#2563EB")};
        t.owner = TaskPersonEntity{QStringLiteral("3"), QStringLiteral("Ana Petrescu"), std::nullopt, std::nullopt};
        tasks->listed << t;
    }
    locator.registerSingleton<TasksRepository>(tasks);
    auto meetings = std::make_shared<AnsweringRepositories>();
    locator.registerSingleton<CrmMeetingsRepository>(meetings);
    locator.registerSingleton<CrmActivityRepository>(meetings);
    configureCrmDomainDependencies(locator);
}

// The deal's page from its making to the first painted frame once the
// record, the pipelines and the 100 fields' definitions have come in (the
// details tab), then its products tab of 50 and its tasks tab of 100, each
// from the tap to its painted frame (aim 40 ms each).
void opportunityFrames(benchmark::State& state, std::optional<crm::CrmOpportunityTab> tab) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    useOpportunity();
    QWidget window;
    window.resize(420, 820);
    window.show();
    QImage frame = blankFrame(window.size());
    bool shown = true;
    for (auto _ : state) {
        if (tab) state.PauseTiming();
        auto* page = new crm::CrmOpportunityPage({.opportunityId = 7}, &window);
        page->setGeometry(window.rect());
        page->show();
        crm::CrmOpportunityController* c = page->controller();
        shown = turnUntil([&] { return c->opportunity() && !c->stages().isEmpty() && !c->fields().isEmpty(); });
        QCoreApplication::processEvents();
        if (tab) {
            window.render(&frame);
            state.ResumeTiming();
            page->select(*tab);
            shown = shown && turnUntil([&] {
                        return *tab == crm::CrmOpportunityTab::products ? c->products.items().size() == 50
                                                                        : c->tasks.items().size() == 100;
                    });
            QCoreApplication::processEvents();
        }
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!shown || !showsRows(frame)) state.SkipWithError("the page did not fill");
    shared::Controllers::reset();
    common::ServiceLocator::instance().reset();
}

void BM_OpportunityFirstFrame(benchmark::State& state) { opportunityFrames(state, std::nullopt); }
BENCHMARK(BM_OpportunityFirstFrame)->Unit(benchmark::kMillisecond);

void BM_OpportunityProductsOf50Shown(benchmark::State& state) {
    opportunityFrames(state, crm::CrmOpportunityTab::products);
}
BENCHMARK(BM_OpportunityProductsOf50Shown)->Unit(benchmark::kMillisecond);

void BM_OpportunityTasksOf100Shown(benchmark::State& state) { opportunityFrames(state, crm::CrmOpportunityTab::tasks); }
BENCHMARK(BM_OpportunityTasksOf100Shown)->Unit(benchmark::kMillisecond);

// A move's answer taken in: the deal steps between two stages and the
// answer, with its 100 values changed, updates the header, the stage bar
// and the field rows in place, making no row (aim 8 ms). As the page first
// shows it (the groups' sections closed, their rows not made), and with
// every section opened, all 100 rows made and each taking its new value.
void opportunityMove(benchmark::State& state, bool everySectionOpen) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    useOpportunity();
    QWidget window;
    window.resize(420, 820);
    window.show();
    auto* page = new crm::CrmOpportunityPage({.opportunityId = 7}, &window);
    page->setGeometry(window.rect());
    page->show();
    crm::CrmOpportunityController* c = page->controller();
    if (!turnUntil([&] { return c->opportunity() && !c->stages().isEmpty() && !c->fields().isEmpty(); })) {
        state.SkipWithError("no deal");
        delete page;
        return;
    }
    if (everySectionOpen)
        c->openSections.update([](QSet<QString>& open) {
            for (int group = 0; group < 10; ++group) open.insert(QString::number(group));
        });
    QCoreApplication::processEvents();
    const QList<crm::CrmFieldRow*> before = page->findChildren<crm::CrmFieldRow*>();
    if (int(before.size()) < (everySectionOpen ? 100 : 1)) state.SkipWithError("the rows were not made");
    const int updates = page->headerUpdates();
    QImage frame = blankFrame(window.size());
    bool forward = true;
    for (auto _ : state) {
        const CrmStageEntity stage = c->stages()[forward ? 2 : 1];
        common::detach(c->move(stage, std::nullopt), QStringLiteral("a move"));
        QCoreApplication::processEvents();
        window.render(&frame);
        forward = !forward;
    }
    if (page->findChildren<crm::CrmFieldRow*>() != before) state.SkipWithError("a row was made again");
    if (page->headerUpdates() <= updates || c->moving()) state.SkipWithError("the header did not follow");
    delete page;
    shared::Controllers::reset();
    common::ServiceLocator::instance().reset();
}

void BM_OpportunityMoveUpdatesInPlace(benchmark::State& state) { opportunityMove(state, false); }
BENCHMARK(BM_OpportunityMoveUpdatesInPlace)->Unit(benchmark::kMillisecond);

void BM_OpportunityMoveWithEverySectionOpen(benchmark::State& state) { opportunityMove(state, true); }
BENCHMARK(BM_OpportunityMoveWithEverySectionOpen)->Unit(benchmark::kMillisecond);

// The directory's people: names over many letters, as pages of 50 bring them.
QList<crm::CrmDirectoryEntry> directoryPeople(int count, int from = 0) {
    static const char* const kFirst[] = {"Ana",   "Bogdan",      "\u00C9lise", "Ioana", "mara",   "Radu",
                                         "Sofia", "\u0218tefan", "Tudor",      "Zoe",   "7 Seas", ""};
    QList<crm::CrmDirectoryEntry> rows;
    rows.reserve(count);
    for (int i = from; i < from + count; ++i) {
        crm_domain::CrmContactListItemEntity c;
        c.id = i + 1;
        c.firstName = QString::fromUtf8(kFirst[(i / 50) % 12]);
        c.lastName = QStringLiteral("Pop %1").arg(i);
        c.jobTitle = QStringLiteral("Buyer");
        c.companyName = QStringLiteral("Northwind");
        if (i % 3) c.phone = QStringLiteral("+4072155%1").arg(i, 4, 10, QLatin1Char('0'));
        c.isClient = i % 4 == 0;
        rows << crm::CrmDirectoryRows::person(c);
    }
    return rows;
}

void BM_DirectoryGroupingOf10000(benchmark::State& state) {
    const QList<crm::CrmDirectoryEntry> rows = directoryPeople(10000);
    int shown = 0;
    for (auto _ : state) {
        crm::CrmDirectoryModel model(true);
        model.setEntries(rows);
        shown = model.rowCount();
        benchmark::DoNotOptimize(shown);
    }
    if (shown != 10000 + 12) state.SkipWithError("the letters did not come out");
}
BENCHMARK(BM_DirectoryGroupingOf10000)->Unit(benchmark::kMillisecond);

// A page of 50 taken in after 10,000 rows, 1,000 pages deep: each in place.
void BM_DirectoryPageAppended(benchmark::State& state) {
    crm::CrmDirectoryModel model(true);
    model.setEntries(directoryPeople(10000));
    QList<QList<crm::CrmDirectoryEntry>> pages;
    for (int p = 0; p < 1000; ++p) pages << directoryPeople(50, 10000 + p * 50);
    int page = 0;
    for (auto _ : state) {
        model.append(pages[page]);
        page = (page + 1) % int(pages.size());
        if (page == 0) {
            state.PauseTiming();
            model.setEntries(directoryPeople(10000));
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(model.rowCount());
}
BENCHMARK(BM_DirectoryPageAppended)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_DirectoryOf10000FirstScreen(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<crm::CrmDirectoryEntry> rows = directoryPeople(10000);
    bool shown = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<crm::CrmDirectoryList>(true, nullptr);
        list->resize(420, 700);
        list->show();
        QCoreApplication::processEvents();
        QImage frame = blankFrame(list->viewport()->size());
        state.ResumeTiming();
        list->directory()->setEntries(rows);
        list->doItemsLayout();
        list->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        shown = list->directory()->entryCount() == 10000 && showsRows(frame);
        list.reset();
        state.ResumeTiming();
    }
    if (!shown) state.SkipWithError("the first screen shows no rows");
}
BENCHMARK(BM_DirectoryOf10000FirstScreen)->Unit(benchmark::kMillisecond);

void BM_DirectoryOf10000ScrollFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    crm::CrmDirectoryList list(true, nullptr);
    list.resize(420, 700);
    list.show();
    list.directory()->setEntries(directoryPeople(10000));
    list.doItemsLayout();
    QCoreApplication::processEvents();
    QImage frame = blankFrame(list.viewport()->size());
    QScrollBar* bar = list.verticalScrollBar();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 640) % std::max(1, bar->maximum());
        bar->setValue(offset);
        list.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (!showsRows(frame)) state.SkipWithError("the frames show no rows");
}
BENCHMARK(BM_DirectoryOf10000ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
