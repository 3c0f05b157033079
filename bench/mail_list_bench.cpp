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
// the page painted (aim: at most 15 ms, counter "client_ms").
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "auth_domain/usecases/login_use_case.h"
#include "mail/pages/mail_controller.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail_di/mail_di.h"
#include "mail_domain/usecases/get_mail_messages_use_case.h"
#include "mail_domain/usecases/get_mailbox_use_case.h"
#include "shared/fakes/manual_timer.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "standin_fixture.h"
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
QList<MailMessageEntity> messages(int count, const QString& prefix = QStringLiteral("m")) {
    QList<MailMessageEntity> out;
    out.reserve(count);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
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

// The search against the stand-in in this process, with 10,000 more inbox messages.
void BM_SearchInTenThousandMessages(benchmark::State& state) {
    prepare();
    qputenv("QUORVEL_STANDIN_MAIL_BULK", "10000");
    standin::StandinServices services;
    services.addSampleData();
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
    QElapsedTimer applied;
    double client = 0;
    auto sub = controller.messages.listen([&](const QList<MailMessageEntity>&) { applied.start(); });
    int round = 0;
    const QStringList words = {QStringLiteral("roadmap"), QStringLiteral("harbor"), QStringLiteral("invoice")};
    for (auto _ : state) {
        const QString word = words[round++ % words.size()];
        controller.search(word);
        const int generation = controller.loadGeneration();
        timer->end();  // the end of the pause
        testing_support::processEventsUntil(
            [&] { return controller.loadGeneration() > generation && !controller.loading.value(); },
            std::chrono::seconds(30));
        QPainter painter(&target);
        list.view()->viewport()->render(&painter);
        client += double(applied.nsecsElapsed()) / 1e6;
    }
    state.counters["client_ms"] = client / double(state.iterations());
    sub = {};
}
BENCHMARK(BM_SearchInTenThousandMessages)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
