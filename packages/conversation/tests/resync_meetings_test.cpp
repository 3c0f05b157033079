/*
 * Checks when RealtimeResync runs its refetch callback, and how a meeting turns into calendar
 * entries that can be answered and joined. The resync test counts callback runs against real
 * elapsed time and connections dropped by the fixture's realtime server. The meeting tests start
 * from weekly(), whose occurrences are one ended, one running and one to come, and view it as
 * different users through MeetingCalendarEntries. The last test carries such an entry through
 * CalendarEntryMeeting, the use cases and the repository to faked HTTP routes, and records opened
 * call pages through a router hook.
 */
#include <gtest/gtest.h>

#include "conversation/meetings/meeting_calendar_entries.h"
#include "conversation/services/realtime_resync.h"
#include "conversation_data/api/meeting_api_service.h"
#include "conversation_data/repositories/meeting_repository_impl.h"
#include "conversation_domain/usecases/meeting_use_cases.h"
#include "thread_fixture.h"

using conversation::CalendarEntryMeeting;
using conversation::MeetingCalendarEntries;
using conversation::RealtimeResync;
using conversation_domain::MeetingEntity;
using conversation_domain::MeetingInvitationEntity;
using conversation_domain::MeetingUserEntity;
using shared::CalendarRsvp;

TEST(RealtimeResync, SpacesRefetchesAndWaitsForALongAbsence) {
    ThreadFixture f;
    int runs = 0;
    // A resume refetches once 300 ms have passed without a sync, and runs keep 100 ms apart. The
    // waits below end just past these limits, so a changed timing needs changed waits.
    RealtimeResync::Timings timings{std::chrono::milliseconds(300), std::chrono::milliseconds(100)};
    RealtimeResync resync([&] { ++runs; }, timings);
    resync._onResume();  // before any load: refetches
    EXPECT_EQ(runs, 1);
    resync._resync();  // within the spacing of the last run
    EXPECT_EQ(runs, 1);
    resync.markSynced();
    QElapsedTimer clock;
    // Started right after markSynced, so elapsed() is at most the time since that sync, and
    // waiting for 110 or 310 ms surely passes the limit.
    clock.start();
    resync._onResume();  // a short absence
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return clock.elapsed() >= 110; }));
    resync._resync();  // a reconnection after the spacing
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return clock.elapsed() >= 310; }));
    // The run at about 110 ms did not count as a sync, because the callback does not call
    // markSynced. The absence is still measured from the mark near 0, so 310 exceeds 300; measured
    // from that run it would be about 200 and nothing would refetch.
    resync._onResume();
    EXPECT_EQ(runs, 3);

    // A real reconnection reaches it; after dispose nothing does.
    resync.markSynced();
    // The last mark was made at about 310 ms, so waiting until 420 puts the reconnection outside
    // the 100 ms spacing, which could otherwise swallow the run.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return clock.elapsed() >= 420; }));
    f.realtimeServer.dropConnections();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return runs == 4; }, std::chrono::seconds(15)));
    resync.dispose();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return clock.elapsed() >= 540; }));
    f.realtimeServer.dropConnections();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return f.realtimeServer.connectionCount() == 1; },
                                                    std::chrono::seconds(15)));
    testing_support::flushEvents();
    EXPECT_EQ(runs, 4);
}

namespace {
MeetingUserEntity user(const char* ssoId, const char* display, const char* first = "", const char* last = "") {
    MeetingUserEntity u;
    u.ssoId = ssoId;
    u.displayName = display;
    u.firstName = first;
    u.lastName = last;
    return u;
}
// Without a user the invitation stands for an outside guest, who can be shown by email alone.
MeetingInvitationEntity invitation(std::optional<MeetingUserEntity> who, const char* response, const char* email = "") {
    MeetingInvitationEntity i;
    i.user = std::move(who);
    i.response = response;
    i.email = email;
    return i;
}
// Times are relative to now, so the ended, running and coming occurrences keep those roles
// whenever the test runs. Two calls can give different start times and so different entry ids;
// compare ids only between copies of one result.
MeetingEntity weekly() {
    MeetingEntity m;
    m.id = "mt1";
    m.code = "abc-def";
    m.title = "Weekly";
    m.startsAt = common::DateTime::utc(2020, 1, 1, 9);
    m.durationMinutes = 30;
    m.createdBy = user("org", "Organiser");
    m.invitations = {invitation(user("org", "Organiser"), "accepted"),
                     invitation(user("me", "", "Me", "Too"), "tentative"),
                     invitation(std::nullopt, "none", "guest@x.test")};
    const auto now = common::DateTime::now().toUtc();
    m.occurrences = {{now.addSeconds(-7200), now.addSeconds(-3600)},
                     {now.addSeconds(-600), now.addSeconds(600)},
                     {now.addSeconds(86400), now.addSeconds(90000)}};
    return m;
}
}  // namespace

TEST(MeetingEntries, OneEntryPerOccurrenceWithTheUsersAnswer) {
    const MeetingEntity meeting = weekly();
    const auto entries = MeetingCalendarEntries::calendarEntries(meeting, QStringLiteral("me"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].id, "meeting:mt1:" + meeting.occurrences[0].startsAt.toIso8601String());
    EXPECT_NE(entries[0].id, entries[1].id);
    // Three people are invited, but the organiser is not counted as a guest. "Me Too" is joined
    // from first and last name because the display name is empty.
    EXPECT_EQ(entries[0].guestCount, 2);
    EXPECT_EQ(entries[0].guests,
              (QList<shared::CalendarGuest>{{"Me Too", std::nullopt}, {"guest@x.test", std::nullopt}}));
    EXPECT_EQ(entries[0].response, CalendarRsvp::tentative);
    // A tentative answer counts as a reply, so needsReply is off while the answer can still be
    // changed.
    EXPECT_TRUE(entries[0].canRespond && entries[0].isMember && !entries[0].needsReply && !entries[0].isOrganizer);
    EXPECT_TRUE(entries[0].canJoin);

    const auto organiser = MeetingCalendarEntries::calendarEntries(meeting, QStringLiteral("org"))[0];
    EXPECT_TRUE(organiser.isOrganizer && organiser.isMember && !organiser.canRespond && !organiser.needsReply);
    const auto stranger = MeetingCalendarEntries::calendarEntries(meeting, std::nullopt)[0];
    EXPECT_FALSE(stranger.isMember || stranger.response);

    // The running occurrence is next; once all ended, the last one.
    EXPECT_EQ(MeetingCalendarEntries::nextCalendarEntry(meeting, QStringLiteral("me"))->id, entries[1].id);
    MeetingEntity past = meeting;
    // Dropping the last two leaves just the occurrence that ended an hour ago, which is then the
    // fallback.
    past.occurrences.removeLast();
    past.occurrences.removeLast();
    EXPECT_EQ(MeetingCalendarEntries::nextCalendarEntry(past, QStringLiteral("me"))->id, entries[0].id);
    MeetingEntity single = meeting;
    single.occurrences.clear();
    // A meeting without occurrences still gives one entry instead of vanishing from the calendar.
    EXPECT_EQ(MeetingCalendarEntries::calendarEntries(single, QStringLiteral("me")).size(), 1);
    MeetingEntity odd = meeting;
    // Index 1 is the invitation of "me". An answer outside the known ones is read as no answer.
    odd.invitations[1].response = "maybe";
    EXPECT_FALSE(MeetingCalendarEntries::calendarEntries(odd, QStringLiteral("me"))[0].response);
}

TEST(MeetingEntries, AnswersAndJoinsThroughTheChatService) {
    ThreadFixture f;
    const auto parts = super_data::clientParts(f.locator);
    auto meetings = std::make_shared<conversation_data::MeetingRepositoryImpl>(
        std::make_shared<conversation_data::MeetingApiService>(
            conversation_data::ConversationDataModule::getSquadDio(parts)));
    f.locator.registerSingleton(std::make_shared<conversation_domain::RsvpMeetingUseCase>(meetings));
    f.locator.registerSingleton(std::make_shared<conversation_domain::EnterMeetingUseCase>(meetings));
    QStringList calls;
    conversation::CallsAppRouter::of()->openCallPageHook = [&](const QString& id, const QString& title, bool video) {
        calls << QStringLiteral("%1/%2/%3").arg(id, title).arg(video);
    };
    f.http.on("POST", "/chat/api/meetings/mt1/rsvp/", FakeReply::json(200, Json::object()));
    // The first entry succeeds and names conversation c9; the second gets the 404, which drives
    // the failing join at the end.
    f.http.onSequence("POST", "/chat/api/meetings/by-code/abc-def/enter/",
                      {FakeReply::json(200, {{"id", "mt1"},
                                             {"title", "Weekly"},
                                             {"code", "abc-def"},
                                             {"conversation_id", "c9"},
                                             {"starts_at", "2025-01-01T09:00:00Z"}}),
                       FakeReply::json(404, {{"detail", "no"}})});

    const auto entry = MeetingCalendarEntries::calendarEntries(weekly(), QStringLiteral("me"))[0];
    EXPECT_TRUE(testing_support::await(CalendarEntryMeeting::rsvpCallback(entry)(CalendarRsvp::accepted)));
    EXPECT_EQ(f.http.requestsTo("/chat/api/meetings/mt1/rsvp/").last().json().dump(), R"({"response":"accepted"})");
    shared::CalendarEntryViewItem notAMeeting = entry;
    // The payload is what marks an entry as a meeting. With another one, rsvp gives false and
    // sends nothing, so the request count stays at 1.
    notAMeeting.payload = QStringLiteral("other");
    EXPECT_FALSE(testing_support::await(CalendarEntryMeeting::rsvp(notAMeeting, CalendarRsvp::declined)));
    EXPECT_EQ(f.http.requestsTo("/chat/api/meetings/mt1/rsvp/").size(), 1);

    // A member without a conversation enters by code and joins the answered one.
    EXPECT_TRUE(testing_support::await(CalendarEntryMeeting::joinMeeting(entry)));
    EXPECT_EQ(calls, QStringList({"c9/Weekly/1"}));
    EXPECT_FALSE(testing_support::await(CalendarEntryMeeting::joinMeeting(entry)));
    EXPECT_EQ(calls.size(), 1);
    // The hook captures the local list by reference and the router outlives this statement, so it
    // must be cleared before the list goes out of scope.
    conversation::CallsAppRouter::of()->openCallPageHook = nullptr;
}
