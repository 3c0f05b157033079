// The conversation list with 10,000 conversations: turning the cached
// conversations into the rows of the "all" list (aim: at most 20 ms), and
// 1,000 mixed realtime frames applied over those rows (presence, calls,
// statuses, read marks, edits of older messages; aim: at most 0.3 ms a
// frame).
//
// Beside them, the "all" list paged deep: the real controller over the real
// chat data (HTTP client, wire records, repository) against a fake chat
// service of 50,050 conversations on a thread of its own, the painted list
// shown and scrolled to its end before each page. Measured: the UI thread's
// CPU time from asking for a page to the painted frame that shows it, the
// mean of the first ten pages and of the ten up to pages 100, 1,000 and the
// last (aim: flat within 2x), the rows held, the resident memory and the
// heap in use at the end; with the list's window (range 1) and without it (range 0).
// QUORVEL_BENCH_PAGES sets the number of pages (1,000 by default).
#include <benchmark/benchmark.h>

#include <limits>

#include <QApplication>
#include <QScrollBar>

#include "chat_data.h"
#include "common/service_locator.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "conversation_screens/list/conversations_list_widget.h"
#include "service_thread.h"
#include "shared/framework/controller.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "ui_thread_figures.h"

namespace {

using common::Json;
using conversation_domain::ConversationEntity;
using conversation_domain::ConversationKind;

constexpr int kConversations = 10'000;
constexpr int kFrames = 1'000;

QList<ConversationEntity> conversations() {
    QList<ConversationEntity> out;
    out.reserve(kConversations);
    for (int i = 0; i < kConversations; ++i) {
        ConversationEntity c;
        c.id = QStringLiteral("c%1").arg(i);
        c.kind = i % 3 == 0 ? ConversationKind::dm : (i % 3 == 1 ? ConversationKind::group : ConversationKind::channel);
        if (c.kind != ConversationKind::dm) c.title = QStringLiteral("Conversation %1").arg(i);
        c.lastSeq = 100;
        c.unreadCount = i % 7;
        conversation_domain::MessageEntity last;
        last.id = QStringLiteral("m%1").arg(i);
        last.conversationId = c.id;
        last.seq = 100;
        last.text = QStringLiteral("The last message of %1").arg(i);
        c.lastMessage = last;
        for (int m = 0; m < 3; ++m) {
            conversation_domain::ConversationMemberEntity member;
            member.ssoId = QStringLiteral("u%1").arg((i + m) % 5000);
            member.firstName = QStringLiteral("First%1").arg(m);
            member.lastName = QStringLiteral("Last%1").arg(i);
            member.displayName = member.firstName + QLatin1Char(' ') + member.lastName;
            c.membersPreview << member;
        }
        c.memberCount = 3;
        out << c;
    }
    return out;
}

Json frameAt(int i) {
    const std::string peer = "u" + std::to_string((i * 7) % 5000);
    switch (i % 5) {
        case 0:
            return Json{{"event", "presence.changed"},
                        {"data", {{"sso_id", peer}, {"online", i % 2 == 0}, {"version", i + 1}, {"level", "active"}}}};
        case 1: return Json{{"event", "presence.in_call"}, {"data", {{"sso_id", peer}, {"in_call", true}}}};
        case 2: return Json{{"event", "user.status"}, {"data", {{"sso_id", peer}, {"status", {{"text", "Busy"}}}}}};
        case 3:
            return Json{
                {"event", "read.all"},
                {"data",
                 {{"conversations", Json::array({Json{{"conversation_id", "c" + std::to_string(i * 9 % kConversations)},
                                                      {"last_read_seq", 100}}})}}}};
        default:
            return Json{{"event", "message.edited"},
                        {"data",
                         {{"id", "older"},
                          {"conversation_id", "c" + std::to_string(i * 13 % kConversations)},
                          {"seq", 5},
                          {"body", "edited"}}}};
    }
}

void registerParsers() {
    using namespace conversation_domain;
    auto& locator = common::ServiceLocator::instance();
    if (locator.isRegistered<ParsePresenceChangedUseCase>()) return;
    const std::shared_ptr<const ChatEventParsers> parsers = std::make_shared<conversation_data::ChatEventParsersImpl>();
    locator.registerSingleton(std::make_shared<ParseAddedConversationUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParseUnreadChangedUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParseReadAllUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParseDeletedMessageUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParseEditedMessageUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParsePresenceChangedUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParsePresenceInCallUseCase>(parsers));
    locator.registerSingleton(std::make_shared<ParseUserStatusUseCase>(parsers));
}

void BM_CachedConversationsBecomeRows(benchmark::State& state) {
    // An empty list filled from the cache, as when the list first shows.
    const QList<ConversationEntity> cached = conversations();
    qsizetype shown = 0;
    for (auto _ : state) {
        // Each pass reads its own entities, as the cache hands the list a
        // fresh page that it may take apart.
        state.PauseTiming();
        QList<ConversationEntity> page = cached;
        page.detach();
        state.ResumeTiming();
        auto list = std::make_unique<conversation::ConversationListModel>();
        list->assign(conversation::ConversationsController::rowsOf(std::move(page)));
        shown = list->size();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(shown);
}
BENCHMARK(BM_CachedConversationsBecomeRows)->Unit(benchmark::kMillisecond);

void BM_MixedFramesOverTenThousandRows(benchmark::State& state) {
    registerParsers();
    QList<Json> frames;
    for (int i = 0; i < kFrames; ++i) frames << frameAt(i);
    const QList<conversation::ConversationViewItem> rows =
        conversation::ConversationsController::rowsOf(conversations());
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = std::make_unique<conversation::ConversationsController>();
        controller->_listenRealtime();
        controller->conversations.assign(rows);
        conversation::ConversationsController::unreadSummary().set(conversation_domain::UnreadSummaryEntity{});
        state.ResumeTiming();
        for (const Json& frame : frames) controller->_onRealtimeFrame(frame);
        state.PauseTiming();
        controller.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["us_per_frame"] = benchmark::Counter(double(kFrames) * state.iterations() / 1e6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixedFramesOverTenThousandRows)->Unit(benchmark::kMillisecond);

// ---- paging deep

constexpr qint64 kPage = conversation::ConversationsController::kPageSize;

int pagesToRun() {
    const int asked = qEnvironmentVariableIntValue("QUORVEL_BENCH_PAGES");
    return asked > 0 ? asked : 1'000;
}

Json wireConversation(qint64 i) {
    const std::string id = "c" + std::to_string(i);
    Json members = Json::array();
    for (int m = 0; m < 3; ++m)
        members.push_back(
            Json{{"user",
                  {{"sso_id", "u" + std::to_string((i + m) % 5000)}, {"display_name", "Person " + std::to_string(m)}}},
                 {"last_read_seq", 0}});
    return Json{{"id", id},
                {"kind", "group"},
                {"name", "Conversation " + std::to_string(i)},
                {"unread_count", i % 7},
                {"members_preview", members},
                {"member_count", 3},
                {"last_message",
                 {{"id", "m" + std::to_string(i)},
                  {"seq", 100},
                  {"kind", "text"},
                  {"body", "The last message of " + std::to_string(i)},
                  {"sender_sso_id", "u1"},
                  {"created_at", "2026-03-05T09:30:00Z"}}}};
}

// The chat data over a chat service of `pages` pages and one, the
// controller and its painted list in a window.
struct DeepList {
    explicit DeepList(int pages)
        : service([total = qint64(pages + 1) * kPage](testing_support::FakeHttpServer& http) {
              http.on("GET", QStringLiteral("/chat/api/conversations/"),
                      [total](const testing_support::RecordedRequest& r) {
                          const qint64 from = r.query.queryItemValue("cursor").toLongLong();
                          Json list = Json::array();
                          for (qint64 i = from; i < std::min(total, from + kPage); ++i)
                              list.push_back(wireConversation(i));
                          const Json next = from + kPage < total ? Json(std::to_string(from + kPage)) : Json(nullptr);
                          return testing_support::FakeReply::json(200, {{"results", list}, {"next_cursor", next}});
                      });
          }) {
        controller = std::make_unique<conversation::ConversationsController>();
        testing_support::await(controller->loadConversations());
        list = std::make_unique<conversation::ConversationsListWidget>(&controller->conversations,
                                                                       conversation::ConversationsListOptions{});
        list->resize(420, 800);
        list->show();
        QCoreApplication::processEvents();
    }
    ~DeepList() {
        list.reset();
        controller.reset();
    }

    bench_support::ServiceThread service;
    bench_support::ChatData data{service.baseUrl()};
    std::unique_ptr<conversation::ConversationsController> controller;
    std::unique_ptr<conversation::ConversationsListWidget> list;
};

void BM_PagingTheListDeep(benchmark::State& state) {
    const int pages = pagesToRun();
    for (auto _ : state) {
        DeepList deep(pages);
        conversation::ConversationsController& controller = *deep.controller;
        if (state.range(0) == 0) controller.windowRows = std::numeric_limits<qsizetype>::max();
        QScrollBar& bar = *deep.list->verticalScrollBar();
        std::vector<double> cpu;
        for (int paged = 0; paged < pages; ++paged) {
            bar.setValue(bar.maximum());
            deep.list->repaint();
            QCoreApplication::processEvents();
            bool done = false;
            const double start = bench_support::cpuMs();
            auto page = [&]() -> QCoro::Task<> {
                co_await controller.loadMore(std::nullopt);
                done = true;
            };
            auto task = page();
            if (!bench_support::waitUntil([&] { return done; }, std::chrono::seconds(10))) {
                state.SkipWithError("the list stopped paging");
                break;
            }
            deep.list->repaint();
            cpu.push_back(bench_support::cpuMs() - start);
        }
        state.counters["pages"] = double(cpu.size());
        bench_support::reportPageTimes(state, cpu);
        state.counters["rows_held"] = double(controller.conversations.size());
        state.counters["rss_mib_end"] = bench_support::residentMiB();
        state.counters["heap_mib_end"] = bench_support::heapInUseMiB();
    }
}
BENCHMARK(BM_PagingTheListDeep)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
