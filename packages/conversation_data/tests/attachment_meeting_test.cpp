/*
 * Pins down how JSON for attachments, meetings and shared items becomes DTOs and then entities.
 * The small helpers parse a literal and run both steps, so one expectation covers reading and
 * mapping together. Two kinds of bad input are kept apart: a wrong JSON type or a missing required
 * key throws common::TypeError, while an unreadable date text merely leaves the value out. Round
 * trips through throughText check that a DTO equals itself after being written and read again.
 */
#include <gtest/gtest.h>

#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/meeting_api_dto.h"
#include "conversation_data/models/shared_item_api_dto.h"
#include "fixture.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::DateTime;
using common::Json;

namespace {

AttachmentEntity attachment(const char* json) { return AttachmentApiDto::fromJson(Json::parse(json)).toEntity(); }

// The result is empty when the meeting has no usable start, so tests dereference it only where the
// JSON supplies one.
std::optional<MeetingEntity> meeting(const char* json) { return MeetingApiDto::fromJson(Json::parse(json)).toEntity(); }

// The text has to be a valid date, because the parse result is dereferenced at once. The value is
// turned to local time before it is compared with mapped ones.
DateTime utc(const char* iso) { return DateTime::tryParse(QString::fromLatin1(iso))->toLocal(); }

TEST(Attachments, MappingAndClassification) {
    // The url inside link wins over the attachment's own url. The next case has a link without a
    // url and falls back to "own".
    EXPECT_EQ(attachment(R"({"id":"a","url":"own","link":{"url":"signed","expires_at":"2025-03-01T16:00:00Z"}})").url,
              "signed");
    EXPECT_EQ(attachment(R"({"id":"a","url":"own","link":{"expires_at":"2025-03-01T16:00:00Z"}})").url, "own");
    // A null filename reads as an empty text, and a fractional size is cut, not rounded: 12.7
    // gives 12.
    const AttachmentEntity voice = attachment(R"({"id":"a","filename":null,"size":12.7,"duration_ms":2500})");
    EXPECT_EQ(voice.filename, "");
    EXPECT_EQ(voice.size, 12);
    EXPECT_EQ(voice.duration, std::chrono::milliseconds(2500));

    // The first two rows differ only in letter case, so matching the content type is
    // case-sensitive. The row with kind "video" shows that kind can make isVideo true while type()
    // still says document.
    struct Case {
        std::optional<QString> contentType;
        std::optional<QString> kind;
        bool image;
        bool video;
        AttachmentType type;
    } cases[] = {
        {"IMAGE/PNG", {}, false, false, AttachmentType::document},
        {"image/png", {}, true, false, AttachmentType::media},
        {"audio/mp4", {}, false, false, AttachmentType::voice},
        {"application/octet-stream", "video", false, true, AttachmentType::document},
        {"video/mp4", {}, false, true, AttachmentType::media},
        {{}, {}, false, false, AttachmentType::document},
    };
    for (const Case& c : cases) {
        AttachmentEntity e;
        e.contentType = c.contentType;
        e.kind = c.kind;
        EXPECT_EQ(e.isImage(), c.image) << c.contentType.value_or("none").toStdString();
        EXPECT_EQ(e.isVideo(), c.video) << c.contentType.value_or("none").toStdString();
        EXPECT_EQ(e.type(), c.type) << c.contentType.value_or("none").toStdString();
    }

    AttachmentEntity a;
    a.waveform = {1, 2};
    AttachmentEntity b = a;
    b.waveform = {2, 1};
    EXPECT_NE(a, b) << "waveform samples compare in order";
}

TEST(Attachments, StrictReadingAndRoundTrip) {
    const AttachmentApiDto full = AttachmentApiDto::fromJson(Json::parse(
        R"({"id":"a","link":{"url":"u","expires_at":"2025-03-01T16:00:00Z"},"thumbnail":{"url":"t"},"waveform":[1,2.9]})"));
    EXPECT_EQ(throughText(full), full);
    EXPECT_EQ(full.waveform, (QList<qint64>{1, 2}));
    // In turn: no id, an id that is a number, a text among the samples, a waveform that is no
    // list, a link that is no object, and a size given as text. None of them may be silently
    // replaced by a default.
    for (const char* bad : {R"({})", R"({"id":1})", R"({"id":"a","waveform":[1,"x"]})", R"({"id":"a","waveform":3})",
                            R"({"id":"a","link":"u"})", R"({"id":"a","size":"3"})"})
        EXPECT_THROW(AttachmentApiDto::fromJson(Json::parse(bad)), common::TypeError) << bad;

    const CreateAttachmentApiDto created = CreateAttachmentApiDto::fromJson(
        Json::parse(R"({"attachment_id":"a","upload_url":"https://up.example.test/x","expires_in":60.5})"));
    EXPECT_EQ(created.expiresIn, 60);
    EXPECT_EQ(throughText(created), created);
    EXPECT_THROW(CreateAttachmentApiDto::fromJson(Json::parse(R"({"attachment_id":"a"})")), common::TypeError);
}

TEST(Meetings, StartIsRequiredAndOccurrencesAreSorted) {
    // A missing, null or unreadable start gives no meeting, without an exception.
    for (const char* json : {R"({"id":"m"})", R"({"id":"m","starts_at":null})", R"({"id":"m","starts_at":"soon"})"})
        EXPECT_FALSE(meeting(json)) << json;

    // The occurrences are out of order on purpose and cover each gap. The one with a bad start is
    // dropped although its end is valid. A missing or bad end is filled from the duration, cut
    // from 45.9 to 45 minutes, so 09:00 ends at 09:45, while a valid end of 09:10 is kept.
    const MeetingEntity m = *meeting(R"({"id":"m","starts_at":"2025-03-03T09:00:00Z","next_starts_at":"x",
        "duration_minutes":45.9,"occurrences":[
            {"starts_at":"2025-03-17T09:00:00Z"},
            {"starts_at":"bad","ends_at":"2025-03-01T10:00:00Z"},
            {"starts_at":"2025-03-10T09:00:00Z","ends_at":"2025-03-10T09:10:00Z"},
            {"starts_at":"2025-03-03T09:00:00Z","ends_at":"bad"}]})");
    EXPECT_EQ(m.startsAt, utc("2025-03-03T09:00:00Z"));
    EXPECT_FALSE(m.nextStartsAt);
    EXPECT_EQ(m.durationMinutes, 45);
    EXPECT_EQ(m.repeat, "none");
    EXPECT_FALSE(m.repeats());
    EXPECT_FALSE(m.reminderMinutes);
    EXPECT_FALSE(m.remindGuests || m.guestsAllowed);
    EXPECT_EQ(m.occurrences,
              (QList<MeetingOccurrenceEntity>{{utc("2025-03-03T09:00:00Z"), utc("2025-03-03T09:45:00Z")},
                                              {utc("2025-03-10T09:00:00Z"), utc("2025-03-10T09:10:00Z")},
                                              {utc("2025-03-17T09:00:00Z"), utc("2025-03-17T09:45:00Z")}}));
    EXPECT_EQ(m.times(), m.occurrences);

    // The only occurrence has no start and is dropped, so times() falls back to the meeting's own
    // start.
    const MeetingEntity single = *meeting(R"({"id":"m","starts_at":"2025-03-03T09:00:00Z","repeat":"None",
        "occurrences":[{"ends_at":"2025-03-03T10:00:00Z"}]})");
    EXPECT_TRUE(single.occurrences.isEmpty());
    EXPECT_EQ(single.times(), (QList<MeetingOccurrenceEntity>{{single.startsAt, single.startsAt}}))
        << "no duration: the end equals the start";
    // The comparison with "none" is case-sensitive, so "None" counts as repeating.
    EXPECT_TRUE(single.repeats());
    // The wrong type is reported even though this meeting also lacks a start, which alone would
    // just give an empty result.
    EXPECT_THROW(meeting(R"({"id":"m","duration_minutes":"30"})"), common::TypeError);
}

TEST(Meetings, GuestsAndInvitations) {
    // Both meetings below share this fragment. It holds the creator A, two invitations for B and
    // one without a user, to show who counts as a guest and which duplicate is found.
    const char* invitations = R"("invitations":[{"id":"i-a","user":{"sso_id":"A"}},{"id":"i-b","user":{"sso_id":"B"}},
        {"id":"i-none"},{"id":"i-b2","user":{"sso_id":"B"},"response":"accepted"}])";
    const MeetingEntity withCreator =
        *meeting((std::string(R"({"id":"m","starts_at":"2025-03-03T09:00:00Z","created_by":{"sso_id":"A"},)") +
                  invitations + "}")
                     .c_str());
    auto ids = [](const QList<MeetingInvitationEntity>& list) {
        QList<QString> out;
        for (const auto& i : list) out.append(i.id);
        return out;
    };
    // Only the creator's invitation is left out; the one without a user and both for B stay.
    // Looking up B then finds the first match, "i-b", and not the accepted "i-b2".
    EXPECT_EQ(ids(withCreator.guestInvitations()), (QList<QString>{"i-b", "i-none", "i-b2"}));
    EXPECT_EQ(withCreator.invitationOf("B")->id, "i-b");
    EXPECT_FALSE(withCreator.invitationOf("Z"));
    EXPECT_EQ(withCreator.invitations[0].response, "none");

    const MeetingEntity noCreator =
        *meeting((std::string(R"({"id":"m","starts_at":"2025-03-03T09:00:00Z",)") + invitations + "}").c_str());
    // With no creator to leave out, all four invitations remain, including the one that has no
    // user.
    EXPECT_EQ(noCreator.guestInvitations().size(), 4);
    EXPECT_THROW(meeting(R"({"id":"m","invitations":[{"user":{}}]})"), common::TypeError) << "invitation without id";
}

TEST(Meetings, UserPhotoAndRoundTrip) {
    // Only an object with a non-empty url gives a photo. A number or a text in its place is
    // tolerated here, unlike an attachment's link, where a text throws.
    struct Case {
        const char* photo;
        std::optional<QString> url;
    } cases[] = {
        {R"({"url":"P"})", "P"}, {R"({"url":""})", std::nullopt}, {"5", std::nullopt}, {R"("")", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(MeetingUserApiDto::fromJson(Json{{"photo", Json::parse(c.photo)}}).toEntity().photoUrl, c.url);

    const MeetingApiDto dto = MeetingApiDto::fromJson(Json::parse(R"({"id":"m","starts_at":"2025-03-03T09:00:00Z",
        "created_by":{"sso_id":"A","photo":{"url":"P"}},"invitations":[{"id":"i","user":{"sso_id":"B"}}],
        "occurrences":[{"starts_at":"2025-03-03T09:00:00Z"}],"reminder_minutes":10})"));
    EXPECT_EQ(throughText(dto), dto);
    // The input has six keys but twenty are written, so unset fields appear in the output too. A
    // field added to or removed from toJson changes this count.
    EXPECT_EQ(dto.toJson().size(), 20u);
}

TEST(SharedItems, PagesAndFallbacks) {
    // The first item has an unreadable date and loses only its time. The second has no sender,
    // which gives an empty id but no name at all.
    const SharedItemsPageApiDto dto = SharedItemsPageApiDto::fromJson(Json::parse(R"({"results":[
        {"message_id":"m1","seq":4.2,"sender":{"sso_id":"A","display_name":"Ann"},"created_at":"bad","url":"https://x"},
        {"message_id":"m2","attachment":{"id":"a","content_type":"image/png"}}],"next_cursor":""})"));
    const SharedItemsPageEntity page = dto.toEntity();
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0].seq, 4);
    EXPECT_EQ(page.items[0].senderName, "Ann");
    EXPECT_FALSE(page.items[0].sentAt);
    EXPECT_EQ(page.items[1].senderId, "");
    EXPECT_FALSE(page.items[1].senderName);
    EXPECT_EQ(page.items[1].attachment->type(), AttachmentType::media);
    EXPECT_FALSE(page.nextCursor) << "an empty cursor ends the paging";
    EXPECT_EQ(throughText(dto), dto);

    // A page without results is an empty page, not an error.
    EXPECT_TRUE(SharedItemsPageApiDto::fromJson(Json::object()).toEntity().items.isEmpty());
    EXPECT_EQ(SharedItemsPageApiDto::fromJson(Json{{"next_cursor", "n"}}).toEntity().nextCursor, "n");
    // One item without a message_id fails the whole page, even though the item before it is valid.
    EXPECT_THROW(SharedItemsPageApiDto::fromJson(Json::parse(R"({"results":[{"message_id":"m"},{"seq":1}]})")),
                 common::TypeError);
    EXPECT_EQ(wireValue(SharedItemsTab::links), "links");
}

}  // namespace

namespace {

TEST(Attachments, HugeWaveformSamplesStayAtTheEndsOfTheRange) {
    // The second number is the largest unsigned 64-bit value, which a plain conversion to qint64
    // would turn into -1. It and 1e30 must end at the maximum, and -1e30 at the minimum.
    const AttachmentApiDto dto =
        AttachmentApiDto::fromJson(Json::parse(R"({"id":"a","waveform":[1e30,18446744073709551615,-1e30]})"));
    EXPECT_EQ(dto.waveform, (QList<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
                                           std::numeric_limits<qint64>::min()}));
}

}  // namespace
