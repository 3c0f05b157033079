#include <gtest/gtest.h>

#include "squad_data/dto/squad_mappers.h"
#include "squad_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using namespace squad_data;
using squad_domain::CardPauseEntity;
using squad_domain::VoiceSessionEntity;
using testing_support::await;
using testing_support::FakeReply;

namespace {

const char* const kToken = "lk-token-6f1d2c";

Json sessionAnswer() {
    return Json{
        {"livekit_url", "wss://voice.quorvel.test"}, {"token", kToken}, {"room", "agent-room-1"}, {"run_id", "r-5"}};
}

Json sessionWith(const char* key, Json value) {
    Json j = sessionAnswer();
    if (value.is_discarded())
        j.erase(key);
    else
        j[key] = std::move(value);
    return j;
}

class SquadVoiceTest : public ::testing::Test, protected SquadFixture {};
class SquadCardPauseTest : public ::testing::Test, protected SquadFixture {};

}  // namespace

TEST_F(SquadVoiceTest, ASessionIsAskedForWithExactlyThreeKeys) {
    for (const QString& timezone : {QStringLiteral("Europe/Bucharest"), QString()}) {
        server.clearRequests();
        server.on("POST", "/squad/api/voice/sessions/", FakeReply::json(201, sessionAnswer()));
        const auto opened = await(chat->openVoiceSession({"ag-1", "en", timezone}));
        ASSERT_TRUE(opened.isRight());
        EXPECT_EQ(opened.right(), (VoiceSessionEntity{"wss://voice.quorvel.test", kToken, "agent-room-1", "r-5"}));
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].body,
                  QByteArray(R"({"agent_id":"ag-1","language":"en","timezone":")") + timezone.toUtf8() + "\"}");
    }
}

TEST_F(SquadVoiceTest, FailuresKeepTheServicesReasonAndNoLineCarriesTheToken) {
    const struct {
        const char* name;
        FakeReply reply;
        int status;  // 0: an OtherFailure
        std::optional<Json> body;
    } cases[] = {
        {"no run id, though the answer is a success",
         FakeReply::json(200, sessionWith("run_id", Json(Json::value_t::discarded))),
         0,
         {}},
        {"a quota", FakeReply::json(429, {{"code", "voice_quota_exceeded"}, {"token", kToken}}), 429,
         Json{{"code", "voice_quota_exceeded"}, {"token", kToken}}},
        {"an agent without voice", FakeReply::json(400, {{"code", "voice_agent_required"}}), 400,
         Json{{"code", "voice_agent_required"}}},
        {"a number for the room", FakeReply::json(200, sessionWith("room", 5)), 0, {}},
        {"a text answer holding the token", FakeReply::text(200, QByteArray("token=") + kToken), 0, {}},
        {"no body", FakeReply::empty(200), 0, {}},
        {"no answer", FakeReply::dropped(), -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", "/squad/api/voice/sessions/", c.reply);
        testing_support::LogCapture log;
        const auto failure = failureOf(await(chat->openVoiceSession({"ag-1", "en", "UTC"})));
        ASSERT_TRUE(failure);
        if (c.status == 0) {
            EXPECT_TRUE(otherMessage(failure));
            EXPECT_FALSE(otherMessage(failure)->contains(QLatin1String(kToken)));
        } else {
            EXPECT_EQ(serverFailure(failure)->statusCode(), c.status);
            EXPECT_EQ(serverFailure(failure)->errorObject(), c.body);
        }
        EXPECT_EQ(log.lines().filter("error on openVoiceSession ").size(), 1);
        EXPECT_FALSE(log.contains(QLatin1String(kToken))) << log.all().toStdString();
    }
}

TEST_F(SquadVoiceTest, TheTextFormsHideTheToken) {
    const VoiceSessionApiDto dto = VoiceSessionApiDto::fromJson(sessionAnswer());
    EXPECT_EQ(
        dto.toString(),
        "VoiceSessionApiDto(livekitUrl: wss://voice.quorvel.test, token: <hidden>, room: agent-room-1, runId: r-5)");
    EXPECT_FALSE(toEntity(dto).toString().contains(QLatin1String(kToken)));
    EXPECT_EQ(VoiceSessionApiDto::fromJson(dto.toJson()), dto);
    // Equality and the hash still see the token.
    VoiceSessionApiDto other = dto;
    other.token = "another";
    EXPECT_NE(other, dto);
    EXPECT_NE(qHash(other), qHash(dto));
}

TEST_F(SquadCardPauseTest, TheOpportunityIsTheOnlyQueryEntry) {
    server.on("GET", "/squad/api/card-pause/",
              FakeReply::json(200, {{"paused", true},
                                    {"source", "manual"},
                                    {"paused_by_sso_id", "sso-1"},
                                    {"reason", "Talking myself"},
                                    {"paused_at", "2026-03-05T10:00:00Z"},
                                    {"has_agent", true}}));
    const auto pause = await(cardPause->getCardPause(9007199254740993));
    ASSERT_TRUE(pause.isRight());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].query.toString(QUrl::FullyEncoded), "opportunity_id=9007199254740993");
    EXPECT_EQ(pause.right(), (CardPauseEntity{true, "manual", "sso-1", "Talking myself",
                                              common::DateTime::utc(2026, 3, 5, 10).toLocal(), true}));
    EXPECT_FALSE(pause.right().pausedAt->isUtc());
}

TEST_F(SquadCardPauseTest, AnswersMapToThePause) {
    const struct {
        const char* name;
        Json answer;
        CardPauseEntity expected;
    } cases[] = {
        {"an empty object", Json::object(), CardPauseEntity{}},
        {"nulls", Json{{"paused", nullptr}, {"reason", nullptr}, {"paused_at", nullptr}}, CardPauseEntity{}},
        {"an unreadable time is no time", Json{{"paused", true}, {"paused_at", "yesterday"}},
         CardPauseEntity{.isPaused = true}},
        {"a time without a zone is local", Json{{"paused_at", "2026-03-05T10:00:00"}},
         CardPauseEntity{.pausedAt = common::DateTime::local(2026, 3, 5, 10)}},
        {"an offset becomes local", Json{{"paused_at", "2026-03-05T12:00:00+02:00"}},
         CardPauseEntity{.pausedAt = common::DateTime::utc(2026, 3, 5, 10).toLocal()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/squad/api/card-pause/", FakeReply::json(200, c.answer));
        const auto pause = await(cardPause->getCardPause(3));
        ASSERT_TRUE(pause.isRight());
        EXPECT_EQ(pause.right(), c.expected);
    }
}

TEST_F(SquadCardPauseTest, FailuresAreLoggedAndReturned) {
    const struct {
        const char* name;
        FakeReply reply;
        int status;  // 0: an OtherFailure
    } cases[] = {
        {"a text flag", FakeReply::json(200, {{"paused", "true"}}), 0},
        {"no body", FakeReply::empty(200), 0},
        {"not found", FakeReply::json(404, {{"detail", "Not found."}}), 404},
        {"no answer", FakeReply::dropped(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/squad/api/card-pause/", c.reply);
        testing_support::LogCapture log;
        const auto failure = failureOf(await(cardPause->getCardPause(3)));
        ASSERT_TRUE(failure);
        if (c.status == 0)
            EXPECT_TRUE(failure->is<common::OtherFailure>());
        else
            EXPECT_EQ(serverFailure(failure)->statusCode(), c.status);
        EXPECT_EQ(log.lines().filter("error on getCardPause ").size(), 1);
    }
}
