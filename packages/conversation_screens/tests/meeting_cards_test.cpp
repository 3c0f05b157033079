/*
 * Builds meeting entities and system messages, paints them as cards in a chat list, and checks
 * texts, tappable areas, colours and the calls that taps set off. The fixture passes recording
 * services to ChatCardStates, which keeps each row's card state between redraws, while the host
 * asks SystemEventWidget for the painted card. A tap travels from the host through the card to a
 * service; two gates hold answers and loads open, so a test can look at the busy state before it
 * sets a result. Messages and states must be in place before the host draws. The when, guestName
 * and viewOf rules are also tested directly, without painting.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "card_view_fixture.h"
#include "conversation/display/message_display.h"
#include "conversation_screens/widgets/meeting_cards.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "shared/framework/translations.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/images/network_image_loader.h"
#include "testing/fake_http_server.h"

using common::Json;
using conversation::ChatCardStates;
using conversation::MeetingCardServices;
using conversation::MeetingInvitationCardWidget;
using conversation::SystemEventWidget;
using conversation_domain::MeetingEntity;
using conversation_domain::MeetingInvitationEntity;
using conversation_domain::MeetingUserEntity;
using conversation_domain::MessageEntity;
using conversation_domain::SystemEventEntity;
using conversation_domain::SystemEventType;
using shared::CalendarEntryViewItem;
using shared::CalendarRsvp;
using shared::ChatRow;
using shared::tr;
using testing_support::processEventsUntil;

namespace {

// Used both as the services' myId and as the id in my invitation; the cards find my answer by that
// match.
const QString kMe = QStringLiteral("sso-me");

MeetingInvitationEntity invitation(const QString& ssoId, const QString& name, const QString& response) {
    MeetingInvitationEntity i;
    i.id = QStringLiteral("inv-") + ssoId;
    MeetingUserEntity user;
    user.ssoId = ssoId;
    user.displayName = name;
    i.user = user;
    i.response = response;
    return i;
}

// A meeting tomorrow at 10:00 for an hour, made by "boss", with my invitation and `others`.
MeetingEntity meeting(const QString& myResponse, QList<MeetingInvitationEntity> others = {}) {
    MeetingEntity m;
    m.id = QStringLiteral("mt1");
    m.title = QStringLiteral("Quarterly planning");
    m.conversationId = QStringLiteral("c1");
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // Counting from the current date keeps the meeting in the future whenever the test runs.
    m.startsAt = common::DateTime::fromQDateTime(QDateTime(tomorrow, QTime(10, 0)));
    m.durationMinutes = 60;
    MeetingUserEntity boss;
    boss.ssoId = QStringLiteral("boss");
    boss.displayName = QStringLiteral("Bea Boss");
    m.createdBy = boss;
    m.invitations << invitation(QStringLiteral("boss"), QStringLiteral("Bea Boss"), QStringLiteral("accepted"));
    // Tests for null, not for empty: QString() leaves my invitation out, while "none" adds one
    // that is still unanswered. The order boss, me, others is fixed, and avatar indexes in the
    // tests rely on it.
    if (!myResponse.isNull()) m.invitations << invitation(kMe, QStringLiteral("Me Myself"), myResponse);
    m.invitations << others;
    return m;
}

MessageEntity systemMessage(const QString& id, SystemEventType type, Json payload = Json::object()) {
    MessageEntity m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    // A fixed time, which the call rows must later show as 14:07.
    m.sentAt = common::DateTime::local(2025, 5, 6, 14, 7);
    m.systemEvent = SystemEventEntity{type, conversation_domain::JsonObject(std::move(payload))};
    return m;
}

// Meeting views over a chat list, with the services recorded.
class MeetingCardsTest : public ::testing::Test {
protected:
    // The callbacks write into this fixture, so work still waiting at a gate should be finished
    // before the test ends.
    MeetingCardServices services() {
        MeetingCardServices s;
        s.myId = kMe;
        // The answer is noted before the gate is waited on, so a test can see what was sent while
        // the request is still open.
        s.rsvp = [this](CalendarEntryViewItem, CalendarRsvp answer) {
            sent << shared::calendarRsvpValue(answer);
            return rsvpGate.wait();
        };
        s.join = [this](CalendarEntryViewItem) -> QCoro::Task<bool> {
            ++joins;
            co_return joinResult;
        };
        // The id is taken by value because the coroutine needs its own copy across the wait.
        // Whatever id is asked for, success gives the mt1 meeting and failure gives nullopt.
        s.loadMeeting = [this](QString id) -> QCoro::Task<std::optional<MeetingEntity>> {
            loaded << id;
            const bool ok = co_await loadGate.wait();
            co_return ok ? std::optional<MeetingEntity>(meeting(QStringLiteral("none"))) : std::nullopt;
        };
        // Opens nothing: it notes the title and keeps the join callback, so a test can press Join
        // by calling sheetJoin.
        s.openSheet = [this](CalendarEntryViewItem entry, std::function<void()> onJoin, shared::CalendarRsvpSender) {
            sheets << entry.title;
            sheetJoin = std::move(onJoin);
        };
        s.closeSheet = [this] { ++closedSheets; };
        s.showError = [this](const QString& key) { errors << key; };
        return s;
    }

    // The parameter hides the member of the same name, hence this->messages. The member is filled
    // first because the card builder looks messages up by row id whenever a row is drawn, also
    // after this call has returned.
    void showMessages(bool desktop, const QList<MessageEntity>& messages) {
        for (const MessageEntity& m : messages) this->messages.insert(m.id, m);
        // Each call starts with new card states, so answers and busy flags from an earlier call
        // are dropped. A state that changes asks the host to redraw just its own row.
        states = std::make_unique<ChatCardStates>(services(), [this](const QString& rowId) { host.redraw(rowId); });
        QList<ChatRow> rows;
        for (const MessageEntity& m : messages)
            rows << ChatRow::systemRow(m.id, QStringLiteral("system"), *m.sentAt, conversation::displayText(m));
        host.show(
            desktop,
            [this](const ChatRow& row, qreal width) -> std::optional<conversation::cards::PaintedCard> {
                // A row without a stored message gets no card.
                if (!this->messages.contains(row.id)) return std::nullopt;
                return SystemEventWidget::card(
                    this->messages[row.id], [this](const MeetingEntity& m) { changed << m; }, *states, width);
            },
            {}, rows);
    }

    // Gives the state object the painted card uses, so a test can watch busy() and answer()
    // directly. The message must carry a meeting, since it is dereferenced here.
    std::shared_ptr<MeetingInvitationCardWidget> invitationCard(const QString& id) {
        return states->invitationCard(id, *messages[id].meeting, {});
    }

    CardViewHost host;
    QHash<QString, MessageEntity> messages;
    // Declared after the host, so it is destroyed before it; its redraw callback uses the host.
    std::unique_ptr<ChatCardStates> states;
    // Left without a result, a gate keeps its request open. Setting result lets the waiting
    // coroutine go on with success or failure.
    Pending rsvpGate;
    Pending loadGate;
    bool joinResult = true;
    QStringList sent;
    QStringList loaded;
    QStringList sheets;
    QStringList errors;
    QList<MeetingEntity> changed;
    std::function<void()> sheetJoin;
    int joins = 0;
    int closedSheets = 0;
};

// The attached meeting makes this row an invitation card; the same event with just a meeting id in
// its payload becomes the scheduled row with a link.
MessageEntity invitationMessage(const QString& id, const MeetingEntity& m) {
    MessageEntity message = systemMessage(id, SystemEventType::meetingScheduled);
    message.meeting = m;
    return message;
}

}  // namespace

TEST(MeetingCardTexts, WhenShowsDayStartAndEnd) {
    const QDateTime start(QDate(2025, 3, 7), QTime(9, 5));
    CalendarEntryViewItem entry;
    entry.startsAt = start;
    entry.endsAt = QDateTime(QDate(2025, 3, 7), QTime(10, 30));
    // The weekday is taken from the app's current locale, so the expected text holds in any
    // language. Date and times are fixed digits: 7 March at 9:05 gives 07.03 and 09:05.
    const QString day = QLocale(shared::Translations::instance().locale().value()).toString(start, "ddd");
    EXPECT_EQ(MeetingInvitationCardWidget::when(entry), day + QStringLiteral(" 07.03 · 09:05-10:30"));
    // Without an end the dash goes as well, leaving the start time alone.
    entry.endsAt.reset();
    EXPECT_EQ(MeetingInvitationCardWidget::when(entry), day + QStringLiteral(" 07.03 · 09:05"));
}

TEST(MeetingCardTexts, GuestNamesFallBackToFullNameThenAddress) {
    MeetingInvitationEntity named = invitation(QStringLiteral("a"), QStringLiteral("Ana Pop"), QStringLiteral("none"));
    MeetingInvitationEntity unnamed = named;
    // An empty display name moves on to the first and last name. The stray spaces check the
    // trimming: " Ion " and "Rus " must give "Ion Rus".
    unnamed.user->displayName.clear();
    unnamed.user->firstName = QStringLiteral(" Ion ");
    unnamed.user->lastName = QStringLiteral("Rus ");
    // A guest with no user at all, so the address is the only name left.
    MeetingInvitationEntity outside;
    outside.email = QStringLiteral("guest@outside.test");
    EXPECT_EQ(MeetingInvitationCardWidget::guestName(named), QStringLiteral("Ana Pop"));
    EXPECT_EQ(MeetingInvitationCardWidget::guestName(unnamed), QStringLiteral("Ion Rus"));
    EXPECT_EQ(MeetingInvitationCardWidget::guestName(outside), QStringLiteral("guest@outside.test"));
}

TEST_F(MeetingCardsTest, CountsAnswersAndShowsThreeAvatarsOfFourGuests) {
    // My tentative counts as maybe and Ana's accepted as going. Bo's "none" and Cy's unknown
    // "maybe-later" both count as no reply, which gives 1, 1 and 2. The creator's own accepted is
    // not counted, or going would be 2.
    const MeetingEntity m =
        meeting(QStringLiteral("tentative"),
                {invitation(QStringLiteral("a"), QStringLiteral("Ana Pop"), QStringLiteral("accepted")),
                 invitation(QStringLiteral("b"), QStringLiteral("Bo Li"), QStringLiteral("none")),
                 invitation(QStringLiteral("c"), QStringLiteral("Cy Ng"), QStringLiteral("maybe-later"))});
    showMessages(false, {invitationMessage(QStringLiteral("m1"), m)});
    const auto& card = host.card(QStringLiteral("m1"));
    // The creator is left out: four guests, three avatars.
    EXPECT_TRUE(card.areaRect(QStringLiteral("avatar:2")));
    // Avatars are numbered from 0, so 2 is the third and last one shown.
    EXPECT_FALSE(card.areaRect(QStringLiteral("avatar:3")));
    const QString counts = tr(QStringLiteral("meeting_going_count"), {QStringLiteral("1")}) + QStringLiteral(" · ") +
                           tr(QStringLiteral("meeting_maybe_count"), {QStringLiteral("1")}) + QStringLiteral(" · ") +
                           tr(QStringLiteral("meeting_no_reply_count"), {QStringLiteral("2")});
    EXPECT_TRUE(card.texts().contains(counts)) << card.texts().join(u'|').toStdString();
    EXPECT_TRUE(card.texts().contains(QStringLiteral("Quarterly planning")));
    EXPECT_TRUE(card.areaRect(QStringLiteral("rsvp:accepted")));
    host.screenshot(QStringLiteral("meeting_invitation_phone"));
}

TEST_F(MeetingCardsTest, GuestsShowTheirPhotosOnceLoadedAndInitialsUntilThenOrWithout) {
    QTemporaryDir cache;
    shared::ImageLoaderOptions options;
    // With no retries the broken address is asked for once, which the request count below relies
    // on.
    options.retries = 0;
    options.timeout = std::chrono::milliseconds(3000);
    // A new folder for this run, so no photo can come from an earlier one.
    options.cacheDirectory = cache.path();
    shared::NetworkImageLoader::instance().setOptions(options);
    // The loader is one shared instance. Clearing its memory makes the photo come from the server
    // and not from an earlier load.
    shared::NetworkImageLoader::instance().clearMemory();
    // A red photo, answered late; a broken address.
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    testing_support::FakeHttpServer server;
    testing_support::FakeReply photo{200, png, "image/png"};
    // The delay of 300 ms leaves time to see the initials before the photo replaces them.
    server.on("GET", QStringLiteral("/ana.png"), photo.after(std::chrono::milliseconds(300)));
    server.on("GET", QStringLiteral("/bo.png"), testing_support::FakeReply::empty(404));

    MeetingInvitationEntity ana =
        invitation(QStringLiteral("a"), QStringLiteral("Ana Pop"), QStringLiteral("accepted"));
    ana.user->photoUrl = server.baseUrl() + QStringLiteral("ana.png");
    MeetingInvitationEntity bo = invitation(QStringLiteral("b"), QStringLiteral("Bo Li"), QStringLiteral("none"));
    bo.user->photoUrl = server.baseUrl() + QStringLiteral("bo.png");
    MeetingInvitationEntity cy = invitation(QStringLiteral("c"), QStringLiteral("Cy Ng"), QStringLiteral("none"));
    showMessages(false, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("none"), {ana, bo, cy}))});

    // Reads one pixel of guest i's face from a grab of the widget. The avatar's place is relative
    // to its card, so the card's own position is added first. If either is not found, the result
    // is an invalid colour, which isRed does not accept.
    const auto centreColour = [&](int i) {
        const auto place = host.card(QStringLiteral("m1")).areaRect(QStringLiteral("avatar:") + QString::number(i));
        const auto element = host.widget->elementRect(QStringLiteral("m1"));
        if (!place || !element) return QColor();
        // Low on the left of the face: clear of the initials and of the next face laid over it.
        const QPointF point =
            element->topLeft() + place->topLeft() + QPointF(place->width() * 0.3, place->height() * 0.75);
        return host.widget->grab().toImage().pixelColor(point.toPoint());
    };
    // Leaves some room around the photo's 220, 0, 0 for scaling and smoothing.
    const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 30 && c.blue() < 30; };
    // The guests come in the order of their invitations: me first, then Ana, Bo and Cy.
    const int anaAt = 1, boAt = 2;
    EXPECT_FALSE(isRed(centreColour(anaAt))) << "initials until the photo has come";
    EXPECT_TRUE(processEventsUntil([&] { return isRed(centreColour(anaAt)); }, std::chrono::seconds(5)));
    // Waits until the broken address has really been asked for; before that, the initials would
    // prove nothing about a failed load.
    EXPECT_TRUE(processEventsUntil([&] { return server.requestsTo(QStringLiteral("/bo.png")).size() == 1; },
                                   std::chrono::seconds(5)));
    // The condition is never true, so this simply runs events for 100 ms and lets the 404 reply
    // reach the card.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    // The circle behind the initials is coloured from the guest's name, so this exact colour means
    // that no photo was drawn.
    EXPECT_EQ(centreColour(boAt).rgb(), shared::ColorUtils::colorForString(QStringLiteral("Bo Li")).rgb())
        << "a photo that cannot be had leaves the initials";
    EXPECT_EQ(server.requestsTo(QStringLiteral("/ana.png")).size(), 1) << "one load however often it is drawn";
    host.screenshot(QStringLiteral("meeting_invitation_photos_phone"));
}

TEST_F(MeetingCardsTest, TheCreatorSeesNoButtonsAndIsNotCounted) {
    // A null answer leaves out my invitation. The creator and the first invitation, both boss
    // until now, are then given my id, which makes me the creator with Ana as the only other
    // guest.
    MeetingEntity m =
        meeting(QString(), {invitation(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("declined"))});
    m.createdBy->ssoId = kMe;
    m.invitations[0].user->ssoId = kMe;
    showMessages(true, {invitationMessage(QStringLiteral("m1"), m)});
    const auto& card = host.card(QStringLiteral("m1"));
    for (const CalendarRsvp answer : shared::kCalendarRsvps)
        EXPECT_FALSE(card.areaRect(QStringLiteral("rsvp:") + shared::calendarRsvpValue(answer)));
    EXPECT_TRUE(card.texts().contains(tr(QStringLiteral("meeting_not_going_count"), {QStringLiteral("1")})));
    // Ana alone is a guest here, so there can be no second avatar.
    EXPECT_FALSE(card.areaRect(QStringLiteral("avatar:1")));
}

TEST_F(MeetingCardsTest, AnsweringSelectsAtOnceIgnoresTapsWhileBusyAndStoresTheAnswer) {
    showMessages(true, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("none")))});
    host.screenshot(QStringLiteral("meeting_invitation_desktop"));
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("rsvp:accepted")));
    // Sent during the tap itself: nothing has run the event loop on purpose between the click and
    // this check.
    ASSERT_EQ(sent, QStringList{QStringLiteral("accepted")});
    auto card = invitationCard(QStringLiteral("m1"));
    EXPECT_TRUE(card->busy());
    EXPECT_EQ(card->answer(), CalendarRsvp::accepted);
    // The counts follow the card's answer before the service has answered.
    EXPECT_TRUE(host.card(QStringLiteral("m1"))
                    .texts()
                    .contains(tr(QStringLiteral("meeting_going_count"), {QStringLiteral("1")})));
    // The click does land on the button, so it is the busy card that drops it. The list of sent
    // answers stays at one.
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("rsvp:declined")));
    EXPECT_EQ(sent.size(), 1);
    rsvpGate.result = true;
    ASSERT_TRUE(processEventsUntil([&] { return !card->busy(); }));
    // The new meeting is handed on once, and only after the service has accepted the answer.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0].invitationOf(kMe)->response, QStringLiteral("accepted"));
    EXPECT_TRUE(changed[0].invitationOf(kMe)->respondedAt);
    // Storing my answer must leave the other invitations as they were; a newly built meeting gives
    // the untouched one to compare with.
    EXPECT_EQ(changed[0].invitationOf(QStringLiteral("boss")), meeting(QStringLiteral("none")).invitationOf("boss"));
    host.screenshot(QStringLiteral("meeting_invitation_answered_desktop"));
    // The selected answer sends nothing.
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("rsvp:accepted")));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MeetingCardsTest, AFailedAnswerRollsBackAndSaysSo) {
    // Starts from declined and not from none, so that going back to the earlier answer can be told
    // apart from merely clearing it.
    showMessages(false, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("declined")))});
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("rsvp:tentative")));
    auto card = invitationCard(QStringLiteral("m1"));
    EXPECT_EQ(card->answer(), CalendarRsvp::tentative);
    rsvpGate.result = false;
    ASSERT_TRUE(processEventsUntil([&] { return !card->busy(); }));
    // The card showed tentative while it waited; the refusal brings declined back, and no changed
    // meeting is handed on.
    EXPECT_EQ(card->answer(), CalendarRsvp::declined);
    EXPECT_EQ(errors, QStringList{QStringLiteral("calendar_rsvp_failed")});
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(MeetingCardsTest, AnAnswerEndingAfterTheCardIsGoneChangesNothing) {
    showMessages(false, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("none")))});
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("rsvp:accepted")));
    // The widget goes first, because its card builder uses the states when it draws. The answer is
    // still waiting at the gate at this point.
    host.widget.reset();
    states.reset();
    rsvpGate.result = true;
    // Waits until every call of the gate has returned, so the resumed coroutine has had its chance
    // to touch the removed card. The extra round of events catches anything it queued.
    ASSERT_TRUE(processEventsUntil([&] { return rsvpGate.returned == rsvpGate.calls; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MeetingCardsTest, ANewMeetingReadsMyAnswerAgainUnlessBusy) {
    showMessages(false, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("none")))});
    auto card = invitationCard(QStringLiteral("m1"));
    // "none" is read as no answer at all, not as a value of its own.
    EXPECT_EQ(card->answer(), std::nullopt);
    // Asking again with the same id feeds the new meeting to the existing state, so the pointer
    // held above sees the change.
    states->invitationCard(QStringLiteral("m1"), meeting(QStringLiteral("declined")), {});
    EXPECT_EQ(card->answer(), CalendarRsvp::declined);
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("rsvp:accepted")));
    // While my accepted is on its way, the tentative in the new meeting must not replace it.
    states->invitationCard(QStringLiteral("m1"), meeting(QStringLiteral("tentative")), {});
    EXPECT_EQ(card->answer(), CalendarRsvp::accepted);
    rsvpGate.result = true;
    // Lets the open request end while the fixture it writes to still exists.
    ASSERT_TRUE(processEventsUntil([&] { return !card->busy(); }));
}

TEST_F(MeetingCardsTest, ATapOnTheCardSpreadsARippleFromWhereItLanded) {
    showMessages(true, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("none")))});
    auto card = invitationCard(QStringLiteral("m1"));
    EXPECT_FALSE(card->rippleProgress());
    const QRectF element = *host.widget->elementRect(QStringLiteral("m1"));
    // Low on the card's left, away from its texts and buttons.
    const QPoint tap = (element.topLeft() + QPointF(element.width() - 12, 12)).toPoint();
    // Samples the very pixel that is tapped, 12 pixels in from the element's right edge and 12
    // below its top. Lightness is enough, since the ink darkens the card.
    const auto shade = [&] { return host.widget->grab().toImage().pixelColor(tap).lightness(); };
    const int white = shade();
    QTest::mouseClick(host.widget.get(), Qt::LeftButton, {}, tap);
    // One tap does both: it opens the sheet and starts the ripple.
    ASSERT_EQ(sheets.size(), 1);
    ASSERT_TRUE(card->rippleProgress());
    // Painted while it runs, the ink shows where the tap landed.
    bool inked = false;
    processEventsUntil(
        [&] {
            // If the ripple ends before any ink was seen, the wait stops early with inked still
            // false, and the check below fails.
            if (!card->rippleProgress()) return true;
            // Asks for a repaint on each round, so the grab shows the ripple's present state.
            host.redraw(QStringLiteral("m1"));
            inked = card->rippleProgress() && shade() < white;
            return inked;
        },
        std::chrono::seconds(1));
    EXPECT_TRUE(inked);
    EXPECT_TRUE(processEventsUntil([&] { return !card->rippleProgress(); }, std::chrono::seconds(2)));
    // The progress ending is not enough: the last repaint must also bring back the shade from
    // before the tap.
    EXPECT_TRUE(processEventsUntil([&] { return shade() == white; }, std::chrono::seconds(1)))
        << "and is gone once it has run";
}

TEST_F(MeetingCardsTest, ATapOnTheCardOpensTheSheetWhoseJoinClosesItAndJoins) {
    showMessages(false, {invitationMessage(QStringLiteral("m1"), meeting(QStringLiteral("none")))});
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("card")));
    ASSERT_EQ(sheets, QStringList{QStringLiteral("Quarterly planning")});
    // The join is made to fail because a failure leaves an error to wait for.
    joinResult = false;
    // Presses Join in the recorded sheet. The sheet is closed and the service asked once each,
    // although the join then fails.
    sheetJoin();
    ASSERT_TRUE(processEventsUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(closedSheets, 1);
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("meeting_join_failed")});
}

TEST_F(MeetingCardsTest, TheSeeLinkLoadsTheMeetingOnceAndOpensItsSheet) {
    // Has a meeting id but no attached meeting, so the row offers a link and must load the meeting
    // before it can open a sheet.
    showMessages(false, {systemMessage(QStringLiteral("m1"), SystemEventType::meetingScheduled,
                                       Json{{"meeting_id", "mt9"}, {"by_sso", "boss"}})});
    host.screenshot(QStringLiteral("meeting_scheduled_phone"));
    // Shows the same message again in the desktop layout with new states; the clicks below go to
    // this one.
    showMessages(true, {systemMessage(QStringLiteral("m1"), SystemEventType::meetingScheduled,
                                      Json{{"meeting_id", "mt9"}, {"by_sso", "boss"}})});
    host.screenshot(QStringLiteral("meeting_scheduled_desktop"));
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("see")));
    // The second tap comes while the first load is still waiting, and must not start another.
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("see")));
    EXPECT_EQ(loaded, QStringList{QStringLiteral("mt9")});
    loadGate.result = true;
    ASSERT_TRUE(processEventsUntil([&] { return !sheets.isEmpty(); }));
    EXPECT_TRUE(errors.isEmpty());
    // A failed load says the meeting cannot be joined.
    ASSERT_TRUE(host.click(QStringLiteral("m1"), QStringLiteral("see")));
    // The tap above started a second load once the first had ended; this lets it return nothing.
    // The sheet count stays at the one from before.
    loadGate.result = false;
    ASSERT_TRUE(processEventsUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors, QStringList{QStringLiteral("meeting_join_failed")});
    EXPECT_EQ(sheets.size(), 1);
}

TEST_F(MeetingCardsTest, SystemRowsPickTheirViewByType) {
    // Carries both the attached meeting and an id in the payload, to show that the attached
    // meeting decides the view.
    MessageEntity both = invitationMessage(QStringLiteral("m7"), meeting(QStringLiteral("none")));
    both.systemEvent->payload = conversation_domain::JsonObject(Json{{"meeting_id", "mt1"}});
    // A deleted message keeps the view of its event type; only its text changes, as the last check
    // of this test shows.
    MessageEntity deleted = systemMessage(QStringLiteral("m8"), SystemEventType::memberLeft);
    deleted.deletedAt = common::DateTime::now();
    MessageEntity withoutEvent = systemMessage(QStringLiteral("m9"), SystemEventType::unknown);
    withoutEvent.systemEvent.reset();
    // A call without a time is still a call row, but has no second text for the time.
    MessageEntity untimedCall = systemMessage(QStringLiteral("m10"), SystemEventType::call);
    untimedCall.sentAt.reset();
    // Each message with the view it must get. For a scheduled meeting without an attached one, the
    // id decides: "mt2" and even the number 42 give the scheduled row, while an empty id falls
    // back to plain text.
    const struct {
        MessageEntity message;
        SystemEventWidget::View view;
    } cases[] = {
        {systemMessage("m1", SystemEventType::memberJoined), SystemEventWidget::View::memberJoined},
        {systemMessage("m2", SystemEventType::memberLeft), SystemEventWidget::View::memberLeft},
        {systemMessage("m3", SystemEventType::memberAdded), SystemEventWidget::View::memberAdded},
        {systemMessage("m4", SystemEventType::memberRemoved), SystemEventWidget::View::memberRemoved},
        {systemMessage("m5", SystemEventType::call, Json{{"status", "missed"}}), SystemEventWidget::View::call},
        {untimedCall, SystemEventWidget::View::call},
        {both, SystemEventWidget::View::invitation},
        {systemMessage("m11", SystemEventType::meetingScheduled, Json{{"meeting_id", "mt2"}}),
         SystemEventWidget::View::scheduled},
        {systemMessage("m12", SystemEventType::meetingScheduled, Json{{"meeting_id", 42}}),
         SystemEventWidget::View::scheduled},
        {systemMessage("m13", SystemEventType::meetingScheduled, Json{{"meeting_id", ""}}),
         SystemEventWidget::View::text},
        {systemMessage("m14", SystemEventType::conversationRenamed, Json{{"new_name", "Ops"}}),
         SystemEventWidget::View::text},
        {systemMessage("m15", SystemEventType::dmConvertedToGroup), SystemEventWidget::View::text},
        {withoutEvent, SystemEventWidget::View::text},
        {deleted, SystemEventWidget::View::memberLeft},
    };
    QList<MessageEntity> all;
    for (const auto& c : cases) {
        // Checked for each case here, as the loop below can look only at rows that were drawn.
        EXPECT_EQ(SystemEventWidget::viewOf(c.message), c.view) << c.message.id.toStdString();
        all << c.message;
    }
    for (const bool desktop : {false, true}) {
        showMessages(desktop, all);
        for (const auto& c : cases) {
            const auto& card = host.cards.find(c.message.id);
            if (card == host.cards.end()) continue;  // not on screen
            const QStringList texts = card->second.texts();
            // The invitation card has its own heading and does not start with the message's
            // display text, so it is left out of the checks that follow.
            if (c.view == SystemEventWidget::View::invitation) {
                EXPECT_TRUE(texts.contains(tr(QStringLiteral("meeting_invitation"))));
                continue;
            }
            // Every other view shows the message's display text first.
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts[0], conversation::displayText(c.message)) << c.message.id.toStdString();
            // Only a call with a time has two texts: m5 shows its display text and 14:07, while
            // m10, whose time was removed, shows one.
            const bool timed = c.view == SystemEventWidget::View::call && c.message.sentAt;
            EXPECT_EQ(texts.size(), timed ? 2 : 1) << c.message.id.toStdString();
            if (timed) EXPECT_EQ(texts[1], QStringLiteral("14:07"));
        }
        host.screenshot(desktop ? QStringLiteral("system_rows_desktop") : QStringLiteral("system_rows_phone"));
    }
    EXPECT_EQ(conversation::displayText(deleted), tr(QStringLiteral("message_deleted")));
}
