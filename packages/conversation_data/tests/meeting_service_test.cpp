#include <functional>

#include <gtest/gtest.h>

#include "chat_clients_fixture.h"
#include "conversation_data/repositories/meeting_repository_impl.h"
#include "conversation_domain/usecases/meeting_use_cases.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::DateTime;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

Json meetingJson(const char* id, std::optional<const char*> startsAt = "2025-03-03T09:00:00Z") {
    Json m{{"id", id}, {"conversation_id", "c-1"}, {"code", "abc-def"}, {"title", "Weekly"}, {"duration_minutes", 30}};
    if (startsAt) m["starts_at"] = *startsAt;
    return m;
}

struct MeetingFixture : ChatClientsFixture {
    MeetingFixture() {
        server.setFallback([](const RecordedRequest& r) {
            if (r.path.endsWith(QLatin1String("/rsvp/"))) return FakeReply::empty(204);
            if (r.method == "GET" && r.path == QLatin1String("/chat/api/meetings/"))
                return FakeReply::json(200, Json::array({meetingJson("m-1")}));
            return FakeReply::json(200, meetingJson("m-1"));
        });
    }
    std::shared_ptr<MeetingRepository> repository =
        std::make_shared<MeetingRepositoryImpl>(std::make_shared<MeetingApiService>(chatDio()));
};

CreateMeetingUseCaseParams newMeeting() {
    CreateMeetingUseCaseParams p;
    p.title = "Plan";
    // 10:00 in a zone two hours ahead of UTC.
    p.startsAt = DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 3), QTime(10, 0), Qt::OffsetFromUTC, 7200));
    p.durationMinutes = 45;
    p.timezone = "Europe/Bucharest";
    p.repeat = "weekly";
    p.reminderMinutes = 10;
    p.remindGuests = true;
    p.memberSsoIds = {"u-2", "u-3"};
    p.guestEmails = {"guest@example.test"};
    return p;
}

TEST(MeetingService, EachOperationSendsItsRequest) {
    struct Case {
        const char* name;
        std::function<void(MeetingRepository&)> call;
        QByteArray method;
        QString encodedPath;
        QList<QPair<QString, QString>> query;  // as the service reads it
        QByteArray body;
    };
    const DateTime from = DateTime::utc(2025, 3, 1);
    const DateTime to = DateTime::utc(2025, 3, 4, 0, 0, 0, 0, 250);
    CreateMeetingUseCaseParams fromConversation = newMeeting();
    fromConversation.conversationId = "c-9";
    fromConversation.startsAt = fromConversation.startsAt.addMicroseconds(250);
    const Case cases[] = {
        {"create without a conversation",
         [](MeetingRepository& r) { await(r.createMeeting(newMeeting())); },
         "POST",
         "/chat/api/meetings/",
         {},
         R"({"title":"Plan","starts_at":"2025-03-03T08:00:00.000Z","duration_minutes":45,"timezone":"Europe/Bucharest",)"
         R"("repeat":"weekly","reminder_minutes":10,"remind_guests":true,"member_sso_ids":["u-2","u-3"],)"
         R"("guest_emails":["guest@example.test"],"conversation_id":null,"source":"quorvel"})"},
        {"create from a conversation, microseconds kept",
         [&](MeetingRepository& r) { await(r.createMeeting(fromConversation)); },
         "POST",
         "/chat/api/meetings/",
         {},
         R"({"title":"Plan","starts_at":"2025-03-03T08:00:00.000250Z","duration_minutes":45,)"
         R"("timezone":"Europe/Bucharest","repeat":"weekly","reminder_minutes":10,"remind_guests":true,)"
         R"("member_sso_ids":["u-2","u-3"],"guest_emails":["guest@example.test"],"conversation_id":"c-9",)"
         R"("source":"quorvel"})"},
        {"list without a range",
         [](MeetingRepository& r) { await(r.getMeetings({}, {}, false)); },
         "GET",
         "/chat/api/meetings/",
         {},
         ""},
        {"unread only",
         [](MeetingRepository& r) { await(r.getMeetings({}, {}, true)); },
         "GET",
         "/chat/api/meetings/",
         {{"unread", "true"}},
         ""},
        {"a range",
         [&](MeetingRepository& r) { await(r.getMeetings(from, to, false)); },
         "GET",
         "/chat/api/meetings/",
         {{"from", "2025-03-01T00:00:00.000Z"}, {"to", "2025-03-04T00:00:00.000250Z"}},
         ""},
        {"one meeting",
         [](MeetingRepository& r) { await(r.getMeeting("m-1")); },
         "GET",
         "/chat/api/meetings/m-1/",
         {},
         ""},
        {"an id that holds a slash and a question mark",
         [](MeetingRepository& r) { await(r.getMeeting("m/1?x")); },
         "GET",
         "/chat/api/meetings/m%2F1%3Fx/",
         {},
         ""},
        {"enter by code",
         [](MeetingRepository& r) { await(r.enterMeeting("abc-def")); },
         "POST",
         "/chat/api/meetings/by-code/abc-def/enter/",
         {},
         ""},
        {"a code that tries another path",
         [](MeetingRepository& r) { await(r.enterMeeting("../x?y=1#z")); },
         "POST",
         "/chat/api/meetings/by-code/..%2Fx%3Fy%3D1%23z/enter/",
         {},
         ""},
        {"answer an invitation",
         [](MeetingRepository& r) { await(r.rsvp("m-1", "tentative")); },
         "POST",
         "/chat/api/meetings/m-1/rsvp/",
         {},
         R"({"response":"tentative"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingFixture f;
        c.call(*f.repository);
        ASSERT_EQ(f.server.requests().size(), 1);
        const RecordedRequest& r = f.server.requests().first();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.encodedPath, c.encodedPath);
        EXPECT_EQ(r.query.queryItems(QUrl::FullyDecoded), c.query);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.header("content-type").has_value(), !c.body.isEmpty());
        EXPECT_EQ(r.header("SAAS-APP-TOKEN"), QByteArray("app-chat"));
        EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer acc-t"));
    }
}

TEST(MeetingService, AnswersBecomeMeetingsOrFailures) {
    struct Case {
        const char* name;
        FakeReply reply;
        std::function<std::string(MeetingRepository&)> call;
        std::string expected;
    };
    const auto titles = [](const common::Result<QList<MeetingEntity>>& r) {
        if (r.isLeft()) return failureOf(r);
        std::string out;
        for (const MeetingEntity& m : r.right()) out += m.id.toStdString() + ";";
        return out;
    };
    const auto list = [&](MeetingRepository& r) { return titles(await(r.getMeetings({}, {}, false))); };
    const auto one = [](MeetingRepository& r) {
        const auto result = await(r.getMeeting("m-1"));
        return result.isRight() ? result.right().id.toStdString() + " at " +
                                      result.right().startsAt.toUtc().toIso8601String().toStdString()
                                : failureOf(result);
    };
    const auto created = [](MeetingRepository& r) {
        const auto result = await(r.createMeeting(newMeeting()));
        return result.isRight() ? result.right().id.toStdString() : failureOf(result);
    };
    const auto entered = [](MeetingRepository& r) {
        const auto result = await(r.enterMeeting("abc-def"));
        return result.isRight() ? result.right().conversationId.value_or("").toStdString() : failureOf(result);
    };
    const auto answered = [](MeetingRepository& r) { return failureOf(await(r.rsvp("m-1", "accepted"))); };
    const Case cases[] = {
        {"three meetings, one without a start",
         FakeReply::json(200, Json::array({meetingJson("a"), meetingJson("b", std::nullopt), meetingJson("c")})), list,
         "a;c;"},
        {"an empty list", FakeReply::json(200, Json::array()), list, ""},
        {"an element that is a text fails the whole list", FakeReply::json(200, Json::array({meetingJson("a"), "b"})),
         list, "OtherFailure: type error: meeting should be a map but is text"},
        {"a list answered as an object", FakeReply::json(200, meetingJson("a")), list,
         "OtherFailure: type error: the meetings answer should be a list"},
        {"one meeting in local time", FakeReply::json(200, meetingJson("m-1", "2025-03-03T11:00:00+02:00")), one,
         "m-1 at 2025-03-03T09:00:00.000Z"},
        {"one meeting without a start", FakeReply::json(200, meetingJson("m-1", "soon")), one,
         "OtherFailure: The meeting has no start"},
        {"one meeting without an id", FakeReply::json(200, Json{{"starts_at", "2025-03-03T09:00:00Z"}}), one,
         "OtherFailure: type error: \"id\" should be a text but is none"},
        {"an empty answer where a meeting is expected", FakeReply::empty(204), one,
         "OtherFailure: type error: meeting should be a map but is none"},
        {"not found", FakeReply::json(404, Json{{"detail", "Not found."}}), one,
         "ServerFailure 404 {detail: Not found.}"},
        {"no connection", FakeReply::dropped(), one, "ServerFailure -1 null"},
        {"a created meeting without a start", FakeReply::json(201, meetingJson("new", std::nullopt)), created,
         "OtherFailure: The created meeting has no start"},
        {"a created meeting", FakeReply::json(201, meetingJson("new")), created, "new"},
        {"an entered meeting names its conversation", FakeReply::json(200, meetingJson("m-1")), entered, "c-1"},
        {"an answer without a body", FakeReply::empty(204), answered, "no failure"},
        {"an answer with any body", FakeReply::text(200, "ok"), answered, "no failure"},
        {"an answer refused", FakeReply::json(403, Json{{"detail", "No."}}), answered,
         "ServerFailure 403 {detail: No.}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingFixture f;
        f.server.setFallback([&](const RecordedRequest&) { return c.reply; });
        EXPECT_EQ(c.call(*f.repository), c.expected);
    }
}

TEST(MeetingService, PathValuesThatNameAnotherResourceSendNothing) {
    for (const char* id : {".", "..", ""}) {
        SCOPED_TRACE(id);
        MeetingFixture f;
        EXPECT_EQ(failureOf(await(f.repository->getMeeting(id))).rfind("OtherFailure: ", 0), 0u);
        EXPECT_EQ(failureOf(await(f.repository->enterMeeting(id))).rfind("OtherFailure: ", 0), 0u);
        EXPECT_EQ(failureOf(await(f.repository->rsvp(id, "declined"))).rfind("OtherFailure: ", 0), 0u);
        EXPECT_TRUE(f.server.requests().isEmpty());
    }
}

TEST(MeetingService, UseCasesHandTheirParametersOn) {
    MeetingFixture f;
    CreateMeetingUseCaseParams created = newMeeting();
    created.conversationId = "c-4";
    EXPECT_TRUE(await(CreateMeetingUseCase(f.repository).call(created)).isRight());
    EXPECT_EQ(f.server.requests().last().json().at("conversation_id"), "c-4");

    const auto list = await(GetMeetingsUseCase(f.repository).call({DateTime::utc(2025, 1, 1), std::nullopt, true}));
    ASSERT_TRUE(list.isRight());
    EXPECT_EQ(list.right().size(), 1);
    EXPECT_EQ(f.server.requests().last().query.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{{"from", "2025-01-01T00:00:00.000Z"}, {"unread", "true"}}));

    EXPECT_EQ(await(GetMeetingUseCase(f.repository).call("m-7")).right().id, "m-1");
    EXPECT_EQ(f.server.requests().last().encodedPath, "/chat/api/meetings/m-7/");
    EXPECT_TRUE(await(EnterMeetingUseCase(f.repository).call("x-y")).isRight());
    EXPECT_EQ(f.server.requests().last().encodedPath, "/chat/api/meetings/by-code/x-y/enter/");
    EXPECT_TRUE(await(RsvpMeetingUseCase(f.repository).call({"m-8", "declined"})).isRight());
    EXPECT_EQ(f.server.requests().last().encodedPath, "/chat/api/meetings/m-8/rsvp/");
    EXPECT_EQ(f.server.requests().last().json(), (Json{{"response", "declined"}}));
}

}  // namespace
