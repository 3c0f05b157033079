/*
 * Supplies wire messages, stream frames and a ready fixture for tests of an agent conversation.
 * The builders return JSON that a test puts into page or sends as a frame, and AgentFixture serves
 * page as the history of "c1" next to a fake agent service. Set up conversationJson, page and
 * hooks first, then call openAgentChat, and only then send texts or push frames. The fixture also
 * sets the global API hosts and the router's navigator, and its destructor clears the navigator.
 */
#pragma once

#include "common/detach.h"
#include "conversation/agent/agent_chat_row.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "squad_data/di/squad_data_module.h"
#include "thread_fixture.h"

// An agent message of "c1" in the chat service's wire form.
inline Json agentMessage(const QString& id, qint64 seq, const QString& body, const QString& runId,
                         const QString& status, const Json& extraPayload = Json::object()) {
    Json payload{{"run_id", runId.toStdString()}, {"status", status.toStdString()}};
    // Runs after the defaults are set, so an extra "status" or "run_id" replaces the one passed as
    // an argument.
    for (auto it = extraPayload.begin(); it != extraPayload.end(); ++it) payload[it.key()] = it.value();
    return wireMessage(id, seq, QStringLiteral("agt-1"), body, Json{{"kind", "agent"}, {"payload", payload}});
}

// An approval message of "c1": a question with options, or an action.
inline Json approvalMessage(const QString& id, qint64 seq, const QString& approvalId, const QString& runId, bool action,
                            const QString& question = QStringLiteral("Which region?"),
                            const QStringList& options = {QStringLiteral("North"), QStringLiteral("South")}) {
    // The two shapes differ: an action describes its effect directly in the value, while a
    // question nests its text and options under "preview". For an action the question and options
    // arguments are ignored.
    Json value =
        action ? Json{{"type", "action_required"},
                      {"requires", "Send the offer"},
                      {"severity", "high"},
                      {"what_will_happen", Json::array({"The client gets the offer"})},
                      {"self_assessment", {{"confidence", 0.8}}}}
               : Json{{"type", "ask_user_question"},
                      {"preview",
                       {{"question", question.toStdString()}, {"allow_multiple", true}, {"options", Json::array()}}}};
    // Guarded because an action has no "preview", and indexing it here would add one to the value.
    if (!action)
        for (const QString& option : options) value["preview"]["options"].push_back(option.toStdString());
    Json payload{{"approval_id", approvalId.toStdString()},
                 {"tool", action ? "action_required" : "ask_user_question"},
                 {"value", value},
                 {"run_id", runId.toStdString()},
                 {"thread_id", "c1"}};
    return wireMessage(id, seq, QStringLiteral("agt-1"), QString(), Json{{"kind", "approval"}, {"payload", payload}});
}

// A delta frame of a run of "c1".
inline Json deltaFrame(const QString& runId, qint64 seq, const Json& events,
                       const QString& conversation = QStringLiteral("c1")) {
    // The conversation defaults to "c1"; passing another id gives a frame that belongs to a
    // different chat.
    return Json{{"event", "agent.delta"},
                {"data",
                 {{"conversation_id", conversation.toStdString()},
                  {"run_id", runId.toStdString()},
                  {"seq", seq},
                  {"events", events}}}};
}

inline Json event(const char* type, const QString& text) { return Json{{"type", type}, {"text", text.toStdString()}}; }

// "c1" is a conversation with the agent "agt-1"; its messages are `page`
// (oldest first). The agent service answers on the fake server under
// "squad/": starts and resumes give the run "run-1" of "c1" unless a test
// says otherwise. A navigator hosts the page, so that snack bars show.
struct AgentFixture : ThreadFixture {
    AgentFixture() {
        // Works on a copy of the current hosts, so the other addresses set by the base fixture are
        // kept.
        common::ApiHosts hosts = common::ApiUrl::hosts();
        hosts.squad = http.baseUrl() + QStringLiteral("squad/");
        common::ApiUrl::setHosts(hosts);
        locator.get<common::AuthSession>()->setApps({{QStringLiteral("chat"), QStringLiteral("app-chat")},
                                                     {QStringLiteral("squad"), QStringLiteral("app-squad")}});
        // Awaited so that the squad setup is finished before a test body runs; the host and the
        // app ids are in place by then.
        testing_support::await(squad_data::initSquadDi(locator, squadDir.path()));

        // Only prepared here. A test may still change it, for example its "agent", before
        // openAgentChat loads the conversation.
        conversationJson = Json{{"id", "c1"},
                                {"kind", "agent"},
                                {"name", ""},
                                {"agent_id", "agt-1"},
                                {"agent", {{"id", "agt-1"}, {"name", "Aria"}, {"avatar_url", nullptr}}},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("me", 0)})}};
        // Reads page when the request arrives, so messages added after construction are still
        // served.
        http.on("GET", "/chat/api/conversations/c1/messages/", [this](const testing_support::RecordedRequest&) {
            Json newestFirst = Json::array();
            // Inserting each at the front reverses the order: a page of m1, m2, m3 is sent as m3,
            // m2, m1.
            for (const Json& m : page) newestFirst.insert(newestFirst.begin(), m);
            return FakeReply::json(200, {{"results", newestFirst}, {"has_more", false}});
        });
        answerStart(FakeReply::json(200, {{"run_id", "run-1"}, {"thread_id", "c1"}}));
        http.on("POST", "/squad/api/chat/resume/", FakeReply::json(200, {{"run_id", "run-2"}, {"thread_id", "c1"}}));
        http.setFallback([](const testing_support::RecordedRequest& r) {
            // Any POST below runs/ is answered as cancelled, whatever the run id; cancels counts
            // such requests per run.
            if (r.method == "POST" && r.path.startsWith(QLatin1String("/squad/api/runs/")))
                return FakeReply::json(200, {{"status", "cancelled"}});
            return FakeReply::json(404, {{"detail", "Not found."}});
        });

        window->resize(480, 720);
        navigator = new shared::Navigator(window.get());
        navigator->setGeometry(0, 0, 480, 720);
        navigator->show();
        shared::AppRouter::setNavigator(navigator);
    }
    // The body runs before the base fixture is torn down, so the snack bar and the router let go
    // while the window still exists.
    ~AgentFixture() {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        shared::AppRouter::setNavigator(nullptr);
    }

    void answerStart(FakeReply reply) { http.on("POST", "/squad/api/chat/", std::move(reply)); }

    // Opens "c1" with the page shown and the chat page's route set.
    conversation::MessagesController& openAgentChat() {
        start().initMessages(QStringLiteral("c1"));
        // Waits for the channel subscription as well as the loaded conversation, since a frame
        // pushed before the subscription would not reach the controller.
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return !controller->isLoading.value() && controller->conversation.value() &&
                   realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1")) && queries->inFlight == 0;
        }));
        controller->pageRoute = window.get();
        return *controller;
    }

    // Sends a text and waits until the start request's answer was applied.
    void sendAndStart(const QString& text) {
        // Counted first because earlier sends may have left requests to the same path; only a
        // further one ends the wait.
        const int before = requests("POST", QStringLiteral("/squad/api/chat/"));
        // Detached rather than awaited, so the events run below can carry the send forward while
        // the run id is watched.
        common::detach(controller->sendMessage(text), QStringLiteral("send"));
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return requests("POST", QStringLiteral("/squad/api/chat/")) > before &&
                   controller->agentRun.runId.has_value();
        }));
    }

    std::optional<shared::ChatRow> row(const QString& id) const { return controller->rowStore.row(id); }
    // Empty both for a missing row and for a row without text; use row to tell them apart.
    QString textOf(const QString& id) const {
        const auto found = row(id);
        return found ? found->meta(QStringLiteral("agent_text")).toString() : QString();
    }
    // An empty string means that no snack bar is shown, or that its message is empty.
    QString snackText() const {
        auto* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }
    QList<common::Json> bodiesTo(const QString& path) const {
        QList<common::Json> out;
        for (const auto& r : http.requestsTo(path)) out << r.json();
        return out;
    }
    // Counts the cancel requests received for this run, not whether the run ended.
    int cancels(const QString& runId) const {
        return requests("POST", QStringLiteral("/squad/api/runs/%1/cancel/").arg(runId));
    }

    // The folder is removed together with the fixture, so each test starts with empty squad
    // storage.
    QTemporaryDir squadDir;
    shared::Navigator* navigator = nullptr;
    // The start answer of a run that stays requested for a while.
    FakeReply heldStart =
        FakeReply::json(200, {{"run_id", "run-1"}, {"thread_id", "c1"}}).after(std::chrono::milliseconds(1500));
    // Kept oldest first; the history route turns it round when it answers.
    QList<Json> page;
};
