// The conversation list with 10,000 conversations: turning the cached
// conversations into the rows of the "all" list (aim: at most 20 ms), and
// 1,000 mixed realtime frames applied over those rows (presence, calls,
// statuses, read marks, edits of older messages; aim: at most 0.3 ms a
// frame).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/service_locator.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "shared/framework/controller.h"
#include "testing/benchmark_main.h"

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

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
