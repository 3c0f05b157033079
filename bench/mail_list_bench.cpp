// The mail list over 50,000 listed messages: the first screen laid out and
// painted (aim: at most 50 ms), scrolling through all of it one frame at a
// time (aim: the 99th percentile at most 8 ms, counter "p99_ms"), a new first
// page of 30 in place of the 50,000 (aim: at most 16 ms), and the memory the
// list and its model take for 1,000 and for 50,000 rows (counter "MiB"; the
// messages themselves are the controller's and not counted).
//
// A search in a 10,000-message mailbox served by the stand-in in this
// process: from the end of the 300 ms pause to the result page painted (aim:
// at most 100 ms), and the client's own part of it, the reply taken in and
// the page painted (aim: at most 15 ms, counter "client_ms"); the server's
// part, from the end of the pause to its reply taken in, is "server_ms".
// With --peer the same search runs against a Cyrus server of this run
// (testing/jmap) holding 10,000 inbox messages (QUORVEL_BENCH_PEER_MAIL
// other than that), indexed for text search; its part is "peer_ms".
//
// The list paged 1,000 pages deep (30,000 messages), the UI thread's CPU time
// a page to the list painted, medians of three runs each, old and new in
// turn (load 9 to 18, other builds beside it). Before: 6.8 ms over the first
// ten pages, 9.6 ms at page 100 and 41.5 ms at page 1,000 (18.7 s in all):
// every page looked each of its rows up among all the messages listed, the
// list copied the shown messages, compared every row's key, told every row
// changed, and its batched list view laid every row out again. Now 7.9 ms,
// 7.2 ms and 7.9 ms (7.7 s in all): a page is one insertion of its own rows,
// measured alone, and most of it is the frame it paints.
//
// A message unstarred in Starred among 50,000 held, old and new in turn,
// three runs each, on a quiet machine (load under 1): before 34.9, 33.0 and
// 38.9 ms, the list comparing the keys of every row before and after, copying
// its rows for each range it took out and telling every row changed, which
// the measuring list view then measured again; now 12.2, 16.0 and 15.1 ms,
// the rows taken out alone. What is left is linear but light: the
// controller's and the list's passes over the messages to find and close
// the gap, and the frame.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstring>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "auth_domain/usecases/login_use_case.h"
#include "common/service_locator.h"
#include "jmap/cyrus_peer.h"
#include "jmap/smtp_sink.h"
#include "mail/pages/mail_controller.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail_di/mail_di.h"
#include "mail_domain/usecases/get_mail_messages_use_case.h"
#include "mail_domain/usecases/get_mailbox_use_case.h"
#include "mail_domain/usecases/update_mail_message_use_case.h"
#include "paging_by_scrolling.h"
#include "shared/fakes/manual_timer.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "standin/mail_service.h"
#include "standin_fixture.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using mail_domain::MailFolderEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

constexpr int kRows = 50'000;

mail_domain::MailboxEntity mailbox() {
    mail_domain::MailboxEntity box;
    box.address = {QStringLiteral("demo@quorvel.test"), QStringLiteral("Ana Petrescu")};
    box.folders = {{QStringLiteral("inbox"), QStringLiteral("Inbox"), MailFolderKind::inbox, 10000, kRows}};
    box.tags = {{QStringLiteral("urgent"), QStringLiteral("Urgent"), 0xFFE5484D}};
    return box;
}

// Newest first, one every 17 minutes back from now: a few hundred days.
QList<MailMessageEntity> messages(int count, const QString& prefix = QStringLiteral("m"), int from = 0) {
    QList<MailMessageEntity> out;
    out.reserve(count);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = from; i < from + count; ++i) {
        MailMessageEntity m;
        m.id = prefix + QString::number(i);
        m.threadId = QStringLiteral("T") + m.id;
        m.folderId = QStringLiteral("inbox");
        m.from = {QStringLiteral("sender%1@example.com").arg(i % 40), QStringLiteral("Sender %1").arg(i % 40)};
        m.to = {{QStringLiteral("demo@quorvel.test"), QStringLiteral("Ana Petrescu")}};
        m.subject = QStringLiteral("Weekly report %1 about the harbour figures and the budget").arg(i);
        m.serverPreview = QStringLiteral("Notes about the quarter, number %1, long enough to be cut at the end").arg(i);
        m.date = common::DateTime::fromQDateTime(now.addSecs(-qint64(i) * 17 * 60));
        m.isRead = i % 5 != 0;
        m.isStarred = i % 13 == 0;
        if (i % 7 == 0) m.attachments = {{QStringLiteral("report.pdf"), 48213}, {QStringLiteral("figures.xlsx"), 900}};
        if (i % 9 == 0) m.tags = {QStringLiteral("urgent")};
        m.threadSize = i % 4 == 0 ? 3 : 1;
        out << m;
    }
    return out;
}

struct Screen {
    std::unique_ptr<mail::MailController> controller = std::make_unique<mail::MailController>(
        std::make_unique<shared_fakes::ManualTimer>(std::make_shared<shared_fakes::ManualTimer::State>()));
    std::unique_ptr<mail::MailList> list;
    QImage target{360, 720, QImage::Format_ARGB32_Premultiplied};

    Screen() {
        controller->mailbox.set(mailbox());
        controller->folderId.set(QStringLiteral("inbox"));
    }
    void build() {
        list = std::make_unique<mail::MailList>(mail::MailList::Args{.controller = controller.get()});
        list->resize(360, 764);
        list->show();
        QCoreApplication::processEvents();
    }
    void paint() {
        QPainter painter(&target);
        list->view()->viewport()->render(&painter);
    }
};

void prepare() {
    shared::motion::setDurationScale(0);
    shared::Translations::instance().setLocale("en", "en");
}

void BM_FirstScreenOf50000Messages(benchmark::State& state) {
    prepare();
    const QList<MailMessageEntity> all = messages(kRows);
    for (auto _ : state) {
        // The messages are the controller's before the list is made: only
        // the list's own work is timed.
        state.PauseTiming();
        auto screen = std::make_unique<Screen>();
        screen->controller->messages.assignAll(all);
        state.ResumeTiming();
        screen->build();
        screen->paint();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstScreenOf50000Messages)->Unit(benchmark::kMillisecond);

void BM_ScrollThroughAll(benchmark::State& state) {
    prepare();
    Screen screen;
    screen.controller->messages.assignAll(messages(kRows));
    screen.build();
    // The batched layout of the rest of the list, before the frames are timed.
    while (screen.list->view()->verticalScrollBar()->maximum() < kRows * (mail::MailListModel::kRowHeight - 10))
        QCoreApplication::processEvents();
    QScrollBar* bar = screen.list->view()->verticalScrollBar();
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        for (int value = 0; value <= bar->maximum(); value += 720) {
            QElapsedTimer frame;
            frame.start();
            bar->setValue(value);
            screen.paint();
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["p99_ms"] = frames[size_t(double(frames.size() - 1) * 0.99)];
    state.counters["max_ms"] = frames.back();
}
BENCHMARK(BM_ScrollThroughAll)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NewFirstPageReplacesTheRows(benchmark::State& state) {
    prepare();
    Screen screen;
    screen.controller->messages.assignAll(messages(kRows));
    screen.build();
    const QList<MailMessageEntity> first = messages(30, QStringLiteral("n"));
    const QList<MailMessageEntity> all = messages(kRows);
    for (auto _ : state) {
        screen.controller->messages.assignAll(first);
        screen.paint();
        state.PauseTiming();
        screen.controller->messages.assignAll(all);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewFirstPageReplacesTheRows)->Unit(benchmark::kMillisecond);

// The server's answer to a star taken off: at once, the message unstarred.
class Unstars : public mail_domain::UpdateMailMessageUseCase {
public:
    Unstars() : mail_domain::UpdateMailMessageUseCase(nullptr) {}
    QCoro::Task<common::Result<MailMessageEntity>> call(mail_domain::UpdateMailMessageParams params) override {
        MailMessageEntity m;
        m.id = params.id;
        m.isRead = true;
        co_return m;
    }
};
// A page more: the same 30 at any position.
class OnePageMore : public mail_domain::GetMailMessagesUseCase {
public:
    explicit OnePageMore(QList<MailMessageEntity> page)
        : mail_domain::GetMailMessagesUseCase(nullptr), m_page(std::move(page)) {}
    QCoro::Task<common::Result<QList<MailMessageEntity>>> call(mail_domain::GetMailMessagesParams) override {
        co_return QList<MailMessageEntity>(m_page);  // a copy: co_return would move the member out
    }

private:
    QList<MailMessageEntity> m_page;
};

// A message in the middle of 50,000 in Starred unstarred: from the tap to
// its row gone and the list painted (aim: at most 16 ms, as a new first
// page). The list is as paging makes it: a page taken in after the rows were
// built, so that the controller and the list hold their messages apart and
// the controller's ids follow them. The mailbox's counts read again after
// the star fail at once here (no service), which leaves the mailbox shown.
void BM_AMessageLeavesStarred(benchmark::State& state) {
    prepare();
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    locator.registerSingleton<mail_domain::UpdateMailMessageUseCase>(std::make_shared<Unstars>());
    QList<MailMessageEntity> all = messages(kRows);
    QList<MailMessageEntity> more = messages(mail::MailController::kPageSize, QStringLiteral("p"), kRows);
    for (MailMessageEntity& m : all) m.isStarred = true;
    for (MailMessageEntity& m : more) m.isStarred = true;
    locator.registerSingleton<mail_domain::GetMailMessagesUseCase>(std::make_shared<OnePageMore>(more));
    Screen screen;
    mail::MailController& c = *screen.controller;
    c.folderId.set(mail_domain::kStarredFolderId);
    screen.build();
    const auto paged = [&] {
        c.messages.assignAll(all);
        c.hasMore.set(true);
        testing_support::await(c.loadMore());
        QScrollBar* bar = screen.list->view()->verticalScrollBar();
        while (bar->maximum() < kRows * (mail::MailListModel::kRowHeight - 10)) QCoreApplication::processEvents();
        screen.paint();
    };
    paged();
    for (auto _ : state) {
        testing_support::await(c.toggleStar(all[kRows / 2]));
        screen.paint();
        state.PauseTiming();
        if (c.messages.size() != kRows + more.size() - 1) {
            state.SkipWithError("the message stayed");
            break;
        }
        paged();
        state.ResumeTiming();
    }
    locator.unregister<mail_domain::UpdateMailMessageUseCase>();
    locator.unregister<mail_domain::GetMailMessagesUseCase>();
}
BENCHMARK(BM_AMessageLeavesStarred)->Unit(benchmark::kMillisecond);

void BM_MemoryOfTheList(benchmark::State& state) {
    prepare();
    const QList<MailMessageEntity> all = messages(int(state.range(0)));
    double mib = 0;
    for (auto _ : state) {
        Screen screen;
        screen.controller->messages.assignAll(all);  // the messages are there before the list
        const size_t before = mallinfo2().uordblks;
        screen.build();
        screen.paint();
        mib = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    }
    state.counters["MiB"] = mib;
}
BENCHMARK(BM_MemoryOfTheList)->Arg(1000)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kPages = 1'000;

// The folder's service: page after page of 30 from a position, newest first,
// answered at once; the last page is the 1,000th.
class PagedMessages : public mail_domain::GetMailMessagesUseCase {
public:
    PagedMessages() : mail_domain::GetMailMessagesUseCase(nullptr) {}
    QCoro::Task<common::Result<QList<MailMessageEntity>>> call(mail_domain::GetMailMessagesParams params) override {
        const int size = mail::MailController::kPageSize;
        const int count = params.position >= kPages * size ? 0 : size;
        co_return messages(count, QStringLiteral("m"), params.position);
    }
};

// The mail list paged deep: the real controller, list pane, model and view
// over a service that answers at once. The UI thread's CPU time from the
// list scrolled to its end (which asks for the next page) to the page taken
// in and the list painted: the mean of the first ten pages and of the ten up
// to pages 100 and 1,000 (aim: flat within 2x).
void BM_PagingTheMailDeep(benchmark::State& state) {
    prepare();
    common::ServiceLocator::instance().registerSingleton<mail_domain::GetMailMessagesUseCase>(
        std::make_shared<PagedMessages>());
    for (auto _ : state) {
        Screen screen;
        screen.build();
        mail::MailController& c = *screen.controller;
        testing_support::await(c.loadMessages());
        QCoreApplication::processEvents();
        mail::MailListView* view = screen.list->view();
        const int size = mail::MailController::kPageSize;
        const bench_support::ScrolledPages paged = bench_support::pageByScrolling(
            view, kPages - 1, qsizetype(kPages) * size, size, [&] { return c.messages.size(); },
            [&] { return !c.loadingMore.value(); });
        if (!paged.complete) state.SkipWithError("a page did not arrive");
        const std::vector<double>& cpu = paged.pageMs;
        state.counters["page_ms_first_10"] = bench_support::meanBefore(cpu, 10);
        state.counters["page_ms_at_100"] = bench_support::meanBefore(cpu, 100);
        state.counters["page_ms_at_1000"] = bench_support::meanBefore(cpu, cpu.size());
        state.counters["rows_held"] = double(view->listModel()->rowCount());
    }
    common::ServiceLocator::instance().unregister<mail_domain::GetMailMessagesUseCase>();
}
BENCHMARK(BM_PagingTheMailDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kSearchedMessages = 10'000;
const QStringList kSearchWords = {QStringLiteral("roadmap"), QStringLiteral("harbor"), QStringLiteral("invoice")};

// "--peer": the search against a Cyrus server instead of the stand-in's own mail.
bool g_peer = false;

// The peer's mailbox: `count` plain messages, one in ten naming each of the
// searched words, the rest other words of the same kind.
QList<QByteArray> peerMail(int count) {
    static const char* const words[] = {"roadmap", "harbor", "invoice", "quarter",  "figures",
                                        "meeting", "draft",  "launch",  "contract", "office"};
    QList<QByteArray> out;
    out.reserve(count);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        const QString word = QLatin1String(words[i % std::size(words)]);
        out << QStringLiteral(
                   "From: Sender %1 <sender%1@example.com>\r\nTo: Ana Petrescu <demo@quorvel.test>\r\n"
                   "Subject: Notes %2 on the %3\r\nMessage-ID: <bulk%2@peer.quorvel.test>\r\n"
                   "Date: %4\r\nContent-Type: text/plain\r\n\r\n"
                   "Notes about the %3 and the %5, number %2.\r\n")
                   .arg(i % 40)
                   .arg(i + 1)
                   .arg(word, now.addSecs(-3600 - qint64(i) * 1000).toString(Qt::RFC2822Date),
                        QLatin1String(words[(i / 10) % std::size(words)]))
                   .toUtf8();
    }
    return out;
}

// The search in a 10,000-message mailbox: the stand-in's in this process,
// or with --peer a Cyrus server's.
void searchInTenThousandMessages(benchmark::State& state) {
    prepare();
    qputenv("QUORVEL_STANDIN_MAIL_BULK", QByteArray::number(kSearchedMessages));
    standin::StandinServices services;
    services.addSampleData();
    std::unique_ptr<jmap_peer::SmtpSink> sink;
    std::unique_ptr<jmap_peer::CyrusPeer> peer;
    if (g_peer) {
        try {
            sink = std::make_unique<jmap_peer::SmtpSink>();
            peer = std::make_unique<jmap_peer::CyrusPeer>(sink->port());
            QElapsedTimer seeding;
            seeding.start();
            // Cyrus indexes slowly (10,000 messages took over 15 minutes on a loaded machine):
            // QUORVEL_BENCH_PEER_MAIL seeds fewer.
            const int count = qEnvironmentVariableIsSet("QUORVEL_BENCH_PEER_MAIL")
                                  ? qEnvironmentVariableIntValue("QUORVEL_BENCH_PEER_MAIL")
                                  : kSearchedMessages;
            state.counters["messages"] = count;
            peer->deliverAll(QStringLiteral("demo@quorvel.test"), peerMail(count));
            state.counters["delivered_s"] = double(seeding.restart()) / 1000;
            peer->indexMail(1800);
            state.counters["indexed_s"] = double(seeding.elapsed()) / 1000;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            for (auto _ : state) {
            }
            return;
        }
        services.mail().usePeer(standin::MailService::Peer{peer->sessionUrl(), peer->key()});
    }
    common::ApiUrl::setHosts(services.hosts());
    Device device;
    device.signIn(kDemo, QStringLiteral("northwind"));
    mail_di::initMailDi(device.locator);
    auto& app = common::ServiceLocator::instance();
    app.registerSingleton(device.locator.get<mail_domain::GetMailboxUseCase>());
    app.registerSingleton(device.locator.get<mail_domain::GetMailMessagesUseCase>());
    auto timer = std::make_shared<shared_fakes::ManualTimer::State>();
    mail::MailController controller(std::make_unique<shared_fakes::ManualTimer>(timer));
    testing_support::await(controller.loadMailbox());
    testing_support::processEventsUntil([&] { return !controller.loading.value(); }, std::chrono::seconds(30));
    mail::MailList list({.controller = &controller});
    list.resize(360, 764);
    list.show();
    QCoreApplication::processEvents();
    QImage target(360, 720, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer pause;
    QElapsedTimer applied;
    double server = 0;
    double client = 0;
    qint64 answered = 0;
    auto sub = controller.messages.listen([&](const QList<MailMessageEntity>&) {
        answered = pause.nsecsElapsed();
        applied.start();
    });
    int round = 0;
    for (auto _ : state) {
        const QString word = kSearchWords[round++ % kSearchWords.size()];
        controller.search(word);
        const int generation = controller.loadGeneration();
        pause.start();
        timer->end();  // the end of the pause
        testing_support::processEventsUntil(
            [&] { return controller.loadGeneration() > generation && !controller.loading.value(); },
            std::chrono::seconds(30));
        QPainter painter(&target);
        list.view()->viewport()->render(&painter);
        server += double(answered) / 1e6;
        client += double(applied.nsecsElapsed()) / 1e6;
    }
    state.counters["client_ms"] = client / double(state.iterations());
    state.counters[g_peer ? "peer_ms" : "server_ms"] = server / double(state.iterations());
    state.counters["results"] = double(controller.messages.size());
    sub = {};
}

}  // namespace

int main(int argc, char** argv) {
    // "--peer" is this program's own; the rest goes to Qt and the benchmark library.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peer") == 0)
            g_peer = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::RegisterBenchmark(g_peer ? "BM_SearchInTenThousandMessages/peer" : "BM_SearchInTenThousandMessages",
                                 searchInTenThousandMessages)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    return testing_support::runBenchmarks<QApplication>(count, args.data());
}
