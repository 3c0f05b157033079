/*
 * Checks the text forms and hashes of activity, meeting and task entities. The first test compares
 * whole texts, so a field that is missing, renamed or out of order makes it fail. The second
 * checks that copies hash alike, that chosen single differences reach the hash, and that a set
 * drops a repeated meeting.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "crm_domain/modules/activity/entities/crm_activity_entities.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"

using common::DateTime;
using namespace crm_domain;

namespace {

// Adding a field to one of these entities means extending the expected text here at the same
// position.
TEST(CrmEntityForms, TextFormsNameEveryFieldInOrder) {
    // The values are given by position, so they follow the declaration order of the entity. One
    // optional is left empty to show that it prints as null.
    const CrmActivityEntity activity{7,
                                     "chat",
                                     "chat",
                                     "created",
                                     "whatsapp",
                                     "Called",
                                     {{"en", "Called"}, {"ro", "A sunat"}},
                                     std::nullopt,
                                     false,
                                     DateTime::utc(2024, 3, 5, 10),
                                     CrmActivityPersonEntity{"12", "Ana", std::nullopt},
                                     CrmActivityRecordEntity{"opportunity", 101, "Northwind renewal"}};
    // Only some fields are set; the rest show how defaults print: empty text as nothing, flags as
    // false, an unset organizer as null and an empty list as [].
    CrmMeetingEntity meeting;
    meeting.id = 3001;
    meeting.title = "Call";
    meeting.startsAt = meeting.endsAt = DateTime::utc(2024, 3, 5, 10);
    // The braces nest as list, participant and user, which covers a record inside a record inside
    // a list.
    meeting.participants = {{{"sso-1", "Ana", "ana@x.test"}, "accepted"}};
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {activity.toString(),
         "CrmActivityEntity(id: 7, category: chat, type: chat, action: created, channel: whatsapp, description: "
         "Called, "
         "descriptions: {en: Called, ro: A sunat}, comment: null, isSystem: false, createdAt: "
         "2024-03-05T10:00:00.000Z, "
         "createdBy: CrmActivityPersonEntity(id: 12, name: Ana, photoUrl: null), "
         "record: CrmActivityRecordEntity(kind: opportunity, id: 101, name: Northwind renewal))"},
        {CrmActivityPageEntity{2, {}}.toString(), "CrmActivityPageEntity(next: 2, activities: [])"},
        {meeting.toString(),
         "CrmMeetingEntity(id: 3001, title: Call, body: , location: , startsAt: 2024-03-05T10:00:00.000Z, "
         "endsAt: 2024-03-05T10:00:00.000Z, isAllDay: false, status: , onlineMeetingUrl: null, attendees: [], "
         "participants: [CrmMeetingParticipantEntity(user: CrmMeetingUserEntity(id: sso-1, name: Ana, "
         "email: ana@x.test), response: accepted)], organizer: null, host: null, cancelComment: , canEdit: false, "
         "canCancel: false)"},
        {CrmMeetingAttendeeEntity{"Mara", "m@x.test", std::nullopt, 501, "declined"}.toString(),
         "CrmMeetingAttendeeEntity(name: Mara, email: m@x.test, photoUrl: null, contactId: 501, response: declined)"},
        {CrmMeetingsPageEntity{3, std::nullopt, 1, {}}.toString(),
         "CrmMeetingsPageEntity(count: 3, next: null, previous: 1, meetings: [])"},
        {TasksPageEntity{1, 2, std::nullopt, {}}.toString(),
         "TasksPageEntity(count: 1, next: 2, previous: null, tasks: [])"},
    };
    // Converting to std::string lets the comparison with the literal go by content and makes a
    // failure print readable text.
    for (const auto& c : cases) EXPECT_EQ(c.text.toStdString(), c.expected);
}

// Unequal values may share a hash in general, so the inequality checks hold for these particular
// values and are not a promise for every pair.
TEST(CrmEntityForms, HashesFollowEquality) {
    const CrmActivityEntity a{.id = 1, .descriptions = {{"en", "a"}, {"ro", "b"}}};
    CrmActivityEntity swapped = a;
    // The same two pairs in the other order: the order of the list has to count in the hash.
    std::swap(swapped.descriptions[0], swapped.descriptions[1]);
    CrmMeetingEntity m;
    m.attendees = {{"Mara", "", std::nullopt, 501, ""}};
    CrmMeetingEntity other = m;
    // The change is made two levels down, in an attendee inside the meeting, to show that nested
    // records reach the outer hash.
    other.attendees[0].contactId = 502;
    EXPECT_EQ(qHash(a), qHash(CrmActivityEntity(a)));
    EXPECT_NE(qHash(a), qHash(swapped));
    EXPECT_EQ(qHash(m), qHash(CrmMeetingEntity(m)));
    EXPECT_NE(qHash(m), qHash(other));
    // Three values go in and two remain: the second m is dropped as a duplicate, while the one
    // with contact 502 stays.
    const QSet<CrmMeetingEntity> meetings{m, other, m};
    EXPECT_EQ(meetings.size(), 2);
    const TaskBoardColumnEntity column{"7", "To do", std::nullopt, std::nullopt, {TaskEntity{.id = 1}}, false};
    TaskBoardColumnEntity more = column;
    // The tasks stay the same, so only the flag can make the hashes differ.
    more.hasMore = true;
    EXPECT_NE(qHash(column), qHash(more));
}

}  // namespace
