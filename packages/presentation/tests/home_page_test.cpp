// The phone home page: the meeting and message rows' rules, the cards built
// from the chat service's meetings, the applications strip, the ask bar with
// and without a default agent, the loop under reduced motion and what
// repaints on its ticks.
#include <QLayout>
#include <QPointer>
#include <QScrollArea>

#include "calendar_fixture.h"
#include "presentation/home/home_page.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "squad_domain/usecases/agent_use_cases.h"

using namespace presentation;
using namespace calendar_test;
using conversation::ConversationViewItem;
using conversation_domain::MeetingEntity;

namespace {

// The default agent as the agent service would give it, or a failure.
class FakeDefaultAgent : public squad_domain::GetDefaultAgentUseCase {
public:
    // The base is handed a null dependency. That is fine here because call() is overridden and
    // uses only this object's own members.
    FakeDefaultAgent() : GetDefaultAgentUseCase(nullptr) {}
    // Read anew on every call, so a test can flip it between two loads of the same page.
    bool fail = false;
    int calls = 0;
    // There is no co_await in the body, so the task never suspends halfway: it counts the call,
    // then finishes with either a failure or an agent.
    QCoro::Task<common::Result<std::optional<squad_domain::DefaultAgentEntity>>> call() override {
        ++calls;
        if (fail)
            co_return common::Result<std::optional<squad_domain::DefaultAgentEntity>>(
                common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(QStringLiteral("down"))});
        squad_domain::DefaultAgentEntity agent;
        // The id is the one field set. The tests here check whether the page holds an agent, not
        // what the agent contains.
        agent.agent.agentId = QStringLiteral("ag-1");
        co_return common::Result<std::optional<squad_domain::DefaultAgentEntity>>(
            common::Right<std::optional<squad_domain::DefaultAgentEntity>>{agent});
    }
};

// The title doubles as the id and, prefixed with "c-", as the conversation id, so titles must
// differ within one list. The default creator is someone other than "sso-me", the user the row
// tests pass in, so a meeting counts as another person's unless a case names the creator.
MeetingEntity meeting(const QString& title, const QDateTime& start, int minutes, int guests = 0,
                      const QString& creator = QStringLiteral("sso-lee")) {
    MeetingEntity m;
    m.id = title;
    m.title = title;
    m.conversationId = QStringLiteral("c-") + title;
    m.startsAt = common::DateTime::fromQDateTime(start);
    m.durationMinutes = minutes;
    m.createdBy = conversation_domain::MeetingUserEntity{.ssoId = creator};
    for (int i = 0; i < guests; ++i) {
        conversation_domain::MeetingInvitationEntity inv;
        inv.id = QStringLiteral("g%1").arg(i);
        inv.user = conversation_domain::MeetingUserEntity{.ssoId = QStringLiteral("sso-g%1").arg(i)};
        m.invitations << inv;
    }
    return m;
}

class HomePageTest : public CalendarTest {
protected:
    // The fake agent is registered after the base set-up and before a test calls open(), so it is
    // in place when the page is built. Passing false forces animations on, whatever the machine's
    // own setting, which the loop test depends on.
    void SetUp() override {
        CalendarTest::SetUp();
        agent = std::make_shared<FakeDefaultAgent>();
        common::ServiceLocator::instance().registerSingleton<squad_domain::GetDefaultAgentUseCase>(agent);
        shared::motion::setAnimationsDisabled(false);
    }
    void TearDown() override {
        // The page goes first because it holds a pointer to `active` and callbacks that capture
        // the fixture. In a test that never called open() the pointer is null and the delete does
        // nothing.
        delete m_page;
        // An empty value removes the override, so the choice made in SetUp or in a test does not
        // leak into later tests.
        shared::motion::setAnimationsDisabled(std::nullopt);
        CalendarTest::TearDown();
    }
    // Replaces the whole application list, so a second call during a test acts as the user losing
    // or gaining applications. The crm entry is added in every case, which keeps the list from
    // being empty even with both flags off.
    void setApps(bool chat, bool squad) {
        QList<super_domain::ApplicationEntity> apps;
        if (chat) apps << super_domain::ApplicationEntity{8, "Chat", "app-chat", common::ApplicationType::chat};
        if (squad) apps << super_domain::ApplicationEntity{9, "Agents", "app-squad", common::ApplicationType::squad};
        apps << super_domain::ApplicationEntity{10, "Sales", "app-crm", common::ApplicationType::crm};
        users->applications.assignAll(apps);
    }
    // Builds the window, then the page, then its bar. The window comes before the page because the
    // page is created with m_navigator as its parent. The returned page still belongs to the
    // fixture, which deletes it in TearDown.
    HomePage* open(int width = tasks_test::kPhoneWidth) {
        shared::ThinScrollBarStyle::install();  // as the program's start-up does
        openWindow(width, 860);
        // The callbacks write a word to `opened` instead of navigating. The clock reads m_now at
        // each call, so the page sees the fixed time of the fixture and not the real one.
        m_page = new HomePage({.openConversations = [this] { opened << "chat"; },
                               .openAgents = [this] { opened << "agents"; },
                               .openMeetings = [this] { opened << "meetings"; },
                               .homeActive = &active,
                               .clock = [this] { return m_now; }},
                              m_navigator);
        auto* bar = HomePage::navBar(m_page, [this] { return m_now; });
        bar->setGeometry(0, 0, width, 64);
        // The page fills the whole navigator, underneath the bar. The top margin of 64 equals the
        // bar's height and pushes the content below it, so the two numbers must change together.
        m_page->setGeometry(m_navigator->rect());
        m_page->layout()->setContentsMargins(0, 64, 0, 0);
        m_page->show();
        return m_page;
    }
    // The chat service's conversation list and unread summary, so the kept
    // conversation controller loads as in the program.
    void serveConversations() {
        // Times from the real clock: the rows' relative times read it.
        const QDateTime now = QDateTime::currentDateTime();
        // Builds one conversation as the service would send it. The age is in minutes: 35 gives a
        // last message 2100 seconds before now. `now` is captured by copy, so the rows share one
        // reference time.
        const auto conversation = [now](const char* id, const char* kind, const char* name, int minutesAgo, int unread,
                                        const char* sender, const char* text, bool muted = false) {
            // One string serves both as the conversation's last message time and as the message's
            // own creation time, so the two cannot disagree.
            const std::string at = iso(now.addSecs(-60 * minutesAgo)).toStdString();
            Json c{{"id", id},
                   {"kind", kind},
                   {"name", name},
                   {"created_at", iso(now.addDays(-30)).toStdString()},
                   {"last_message_at", at},
                   {"last_seq", 10},
                   {"last_message",
                    {{"id", std::string(id) + "-m"},
                     {"seq", 10},
                     {"kind", "text"},
                     {"body", text},
                     {"sender_sso_id", std::string("sso-") + sender},
                     {"sender_name", sender},
                     {"created_at", at}}},
                   {"unread_count", unread},
                   {"my_muted", muted},
                   {"members_preview", Json::array()},
                   {"member_count", 2}};
            // Presence is added to direct conversations only; groups and channels are sent without
            // the key.
            if (QLatin1String(kind) == QLatin1String("dm"))
                c["presence"] = Json{{"online", true}, {"level", "active"}, {"in_call", false}, {"version", 1}};
            return c;
        };
        // Four conversations for a card that shows three. The last one is 26 hours old, so it is
        // the one to drop out when the latest three are taken.
        const Json list = Json::array(
            {conversation("c-lee", "dm", "Lee Moran", 4, 2, "Lee", "Can you join at 10?"),
             conversation("c-launch", "group", "Launch crew", 35, 0, "Mira", "Slides are in"),
             conversation("c-news", "channel", "announcements", 90, 120, "Teo", "Office closed on Friday", true),
             conversation("c-old", "dm", "Paul Weiss", 60 * 26, 0, "Paul", "Thanks!")});
        // A null cursor marks this as the last page, so the four rows are the complete list.
        server.on("GET", QStringLiteral("/chat/api/conversations/"),
                  FakeReply::json(200, Json{{"results", list}, {"next_cursor", nullptr}}));
        // The totals agree with the list above: 2 unread from Lee and 120 in the muted channel
        // make 122, spread over two conversations.
        const Json counts{{"unread_conversations", 2}, {"total_unread", 122}, {"total_unread_mentions", 0}};
        Json summary = counts;
        summary["by_kind"] = Json::object();
        summary["meetings"] = Json{{"unread_conversations", 0}, {"total_unread", 0}, {"total_unread_mentions", 0}};
        server.on("GET", QStringLiteral("/chat/api/conversations/unread-summary/"), FakeReply::json(200, summary));
    }
    // Five meetings around m_now, which is 10:00. The first began at 09:55 and runs until 10:25,
    // the second starts at 10:15, the third at 15:00, and the others follow in one and two days.
    // None has ended, so none is dropped for being over.
    Json meetingsNow() const {
        const QDateTime now = m_now;
        return Json::array({meetingJson("m1", "Stand-up", now.addSecs(-300), 30),
                            meetingJson("m2", "Pricing review", now.addSecs(900), 45),
                            meetingJson("m3", "Vendor call", now.addSecs(3600 * 5), 60),
                            meetingJson("m4", "Board prep", now.addDays(1), 60),
                            meetingJson("m5", "Retro", now.addDays(2), 30)});
    }

    // A fixed Wednesday morning. Day labels and the order of meetings follow from it, so the
    // results do not depend on the day the tests run.
    QDateTime m_now{QDate(2025, 3, 12), QTime(10, 0)};
    // Starts false so that setting it to true later is a real change, which the page can react to.
    shared::Rx<bool> active{false};
    std::shared_ptr<FakeDefaultAgent> agent;
    QStringList opened;
    HomePage* m_page = nullptr;
};

// The locale is set first because the expected labels are translated texts, and "FRI 14" is
// written out in English.
TEST(HomeRowsTest, MeetingRowsByTimeOfTheBuild) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const QDateTime now(QDate(2025, 3, 12), QTime(10, 0));
    struct Case {
        const char* name;
        QDateTime start;
        int guests;
        QString creator;
        QString day;
        QRgb color;
        bool button;
        QString label;
    };
    // The cases pin three separate rules. Colour and day label follow the time: running now, later
    // today, or another day. The button is on for a running meeting and 9 minutes ahead, but off
    // at 15 minutes, so the limit lies between those two. The label is Start for the user's own
    // meeting and Join for another's.
    const Case cases[] = {
        {"started 5 minutes ago", now.addSecs(-300), 0, "sso-lee", shared::tr("home_meeting_now").toUpper(), 0xFFC9372C,
         true, shared::tr("home_join")},
        {"in 15 minutes", now.addSecs(900), 1, "sso-me", shared::tr("today").toUpper(), 0xFFB54708, false,
         shared::tr("home_start")},
        {"in 9 minutes", now.addSecs(540), 0, "sso-me", shared::tr("today").toUpper(), 0xFFB54708, true,
         shared::tr("home_start")},
        {"tomorrow", now.addDays(1), 2, "sso-lee", shared::tr("tomorrow").toUpper(), 0xFF5B6675, false,
         shared::tr("home_join")},
        {"in two days", now.addDays(2), 0, "sso-lee", "FRI 14", 0xFF5B6675, false, shared::tr("home_join")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is passed beside the meeting because for a repeating one it can differ from
        // the meeting's own. The last argument is the current user, compared with the creator to
        // choose the label.
        const MeetingRowView v = HomePage::meetingRow({meeting("M", c.start, 30, c.guests, c.creator), c.start}, now,
                                                      QStringLiteral("sso-me"));
        EXPECT_EQ(v.dayLabel, c.day);
        EXPECT_EQ(v.dayColor.rgba(), c.color);
        EXPECT_EQ(v.callButton, c.button);
        EXPECT_EQ(v.callLabel, c.label);
        // The 1800 seconds match the 30 minutes given to meeting() above. For the first case this
        // gives "09:55 – 10:25".
        const QString range =
            c.start.toString("HH:mm") + QStringLiteral(" – ") + c.start.addSecs(1800).toString("HH:mm");
        // With no guests the detail is the bare time range, without a trailing separator.
        EXPECT_EQ(v.detail,
                  c.guests ? range + QStringLiteral(" · ") + shared::trCount("calendar_guests", c.guests) : range);
    }
    // No conversation: no call button even when it runs.
    MeetingEntity lone = meeting("Lone", now.addSecs(-60), 30);
    // It began a minute ago and lasts 30, so by time alone it would get a button. The empty
    // conversation id is what takes it away.
    lone.conversationId = QString();
    EXPECT_FALSE(HomePage::meetingRow({lone, now.addSecs(-60)}, now, "sso-me").callButton);
}

TEST(HomeRowsTest, UpcomingTakesTheCurrentOccurrenceAndSortsByStart) {
    const QDateTime now(QDate(2025, 3, 12), QTime(10, 0));
    // The meeting's own start is 10 March, two days before now. Sorting by that date instead of
    // the chosen occurrence would put it first, which the order checked below rules out.
    MeetingEntity daily = meeting("Daily", QDateTime(QDate(2025, 3, 10), QTime(9, 0)), 15);
    daily.repeat = QStringLiteral("daily");
    // The service lists a repeating meeting's occurrences.
    for (int day = 10; day <= 14; ++day) {
        // Five occurrences from the 10th to the 14th, each 09:00 to 09:15. At 10:00 on the 12th
        // that day's one is already over, so the 13th is the next.
        const QDateTime start(QDate(2025, 3, day), QTime(9, 0));
        daily.occurrences << conversation_domain::MeetingOccurrenceEntity{
            common::DateTime::fromQDateTime(start), common::DateTime::fromQDateTime(start.addSecs(15 * 60))};
    }
    // Given out of order on purpose of the sort: "Late" starts at 12:00 today, ahead of tomorrow's
    // 09:00 occurrence of "Daily". "Over" ran from 08:00 to 08:30 and has to disappear.
    const QList<MeetingEntity> list{meeting("Late", now.addSecs(7200), 30), daily,
                                    meeting("Over", now.addSecs(-7200), 30)};
    const QList<UpcomingMeeting> up = HomePage::upcoming(list, now);
    ASSERT_EQ(up.size(), 2) << "the ended one is skipped";
    EXPECT_EQ(up[0].meeting.title, "Late");
    EXPECT_EQ(up[1].meeting.title, "Daily");
    EXPECT_EQ(up[1].start, QDateTime(QDate(2025, 3, 13), QTime(9, 0))) << "the next occurrence not yet ended";
}

TEST(HomeRowsTest, MessageRowsAndTheirOrder) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    ConversationViewItem muted;
    muted.id = "muted";
    muted.unreadCount = 120;
    muted.isMuted = true;
    muted.lastMessageAt = common::DateTime::now().addSeconds(-60);
    const MessageRowView m = HomePage::messageRow(muted, "sso-me");
    EXPECT_TRUE(m.unread);
    // 120 is above what the badge spells out, so it is capped. Muting does not hide the badge or
    // the unread state; it shows in the badge's colour, checked next.
    EXPECT_EQ(m.badge, "99+");
    EXPECT_EQ(m.badgeColor.rgba(), 0xFFD7DCE2u);
    EXPECT_EQ(m.preview, shared::tr("no_messages"));
    EXPECT_FALSE(m.presence) << "not a direct conversation";

    ConversationViewItem dm;
    dm.kind = conversation_domain::ConversationKind::dm;
    dm.isOnline = true;
    dm.inCall = true;
    // Being in a call wins over being online. The steps below change one field at a time on the
    // same item, so each colour can be traced to that field.
    EXPECT_EQ(HomePage::messageRow(dm, "sso-me").presence->rgba(), 0xFFEF4444u);
    dm.inCall = false;
    dm.presenceLevel = conversation_domain::PresenceLevel::idle;
    EXPECT_EQ(HomePage::messageRow(dm, "sso-me").presence->rgba(), 0xFFF5A524u);
    // The level is still idle from the step above, yet the colour changes: being offline takes
    // precedence over the level.
    dm.isOnline = false;
    EXPECT_EQ(HomePage::messageRow(dm, "sso-me").presence->rgba(), 0xFF9AA3AFu);
    EXPECT_TRUE(HomePage::messageRow(dm, "sso-me").time.isEmpty()) << "no time at all";

    QList<ConversationViewItem> rows;
    for (int i = 0; i < 10; ++i) {
        ConversationViewItem c;
        c.id = QString::number(i);
        // Odd rows get a last message at 101 to 109 seconds, even rows only a creation time at 200
        // to 208. Rows without a message must therefore be placed by their creation time, and the
        // newest are 8, 6 and 4 at 208, 206 and 204. If creation times were ignored, the odd rows
        // would lead.
        if (i % 2)
            c.lastMessageAt = common::DateTime::fromMillisecondsSinceEpoch(1000LL * (100 + i));
        else
            c.createdAt = common::DateTime::fromMillisecondsSinceEpoch(1000LL * (200 + i));
        rows << c;
    }
    QStringList order;
    for (const auto& c : HomePage::latest(rows).mid(0, 3)) order << c.id;
    EXPECT_EQ(order, (QStringList{"8", "6", "4"}));
}

TEST_F(HomePageTest, CardsFollowTheMeetingsAndTheApplications) {
    server.on("GET", kMeetings, FakeReply::json(200, meetingsNow()));
    serveConversations();
    setApps(true, true);
    HomePage* page = open();
    ASSERT_TRUE(tasks_test::waitFor([&] { return page->meetings.size() == 5; }));
    // The latest three of the kept controller's conversations.
    ASSERT_TRUE(tasks_test::waitFor([&] { return page->messagesCard()->property("rows").toInt() == 3; }));
    EXPECT_EQ(snackBarText(), QString()) << "nothing failed, nothing to say";
    // A new unread count repaints the chat tile where it is.
    QPointer<QWidget> chatTile = page->appsStrip()->findChild<QWidget*>("homeTile_Chat");
    ASSERT_TRUE(chatTile);
    conversation::ConversationsController::unreadSummary().set(
        conversation_domain::UnreadSummaryEntity{.total = {.unreadConversations = 7}});
    testing_support::flushEvents();
    EXPECT_TRUE(chatTile) << "not built again";
    ASSERT_TRUE(tasks_test::waitFor([&] { return page->defaultAgent.value().has_value(); }));
    // Five meetings are loaded but the card lists at most four here, while the total still reports
    // the full number.
    EXPECT_EQ(page->meetingsCard()->property("rows").toInt(), 4);
    EXPECT_EQ(page->meetingsCard()->property("total").toInt(), 5);
    // isVisibleTo asks whether the widget would show if the page did, so the answer does not
    // depend on the state of the window.
    EXPECT_TRUE(page->askBar()->isVisibleTo(page));
    EXPECT_TRUE(page->appsStrip()->isVisibleTo(page));
    const auto request = rangeRequests().first();
    // The value is percent-decoded first, since the date parser needs plain colons and signs.
    const auto from =
        QDateTime::fromString(request.query.queryItemValue("from", QUrl::FullyDecoded), Qt::ISODateWithMs);
    const auto to = QDateTime::fromString(request.query.queryItemValue("to", QUrl::FullyDecoded), Qt::ISODateWithMs);
    // 259200 seconds are 3 × 86400, so the page asks for a span of three days.
    EXPECT_EQ(from.secsTo(to), 259200);
    EXPECT_FALSE(request.query.hasQueryItem("unread"));
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("home_page_phone"));

    // The user button: the initials of the name, read out as the settings; a
    // photo once the user has one.
    QWidget* bar = m_window->findChild<QWidget*>("homeNavBar");
    ASSERT_TRUE(bar);
    auto* avatar = bar->findChild<shared::UserAvatarWidget*>("homeUserAvatar");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->accessibleName(), shared::tr("settings"));
    EXPECT_FALSE(avatar->photo());
    // A copy of the current user is changed and set back as a whole, so that the observers of the
    // value are told.
    super_domain::CurrentUserEntity me = *users->currentUser.value();
    me.photo.file = QStringLiteral("file:///nowhere/me.png");
    users->currentUser.set(me);
    // Looked up again and not reused, so the check holds whether the bar updates its avatar or
    // puts a new one in its place.
    avatar = bar->findChild<shared::UserAvatarWidget*>("homeUserAvatar");
    ASSERT_TRUE(avatar);
    EXPECT_TRUE(avatar->photo()) << "the photo's address, not the initials";

    // Becoming the current tab reloads the meetings; a pull reloads meetings and agent.
    const qsizetype before = rangeRequests().size();
    active.set(true);
    ASSERT_TRUE(tasks_test::waitFor([&] { return rangeRequests().size() == before + 1; }));
    // Taken after the tab change, so that only a call made by the pull can raise it.
    const int agentCalls = agent->calls;
    QWidget* viewport = page->refresher()->list()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 20));
    for (int step = 1; step <= 4; ++step) {
        const QPointF at(100, 20 + 40 * step);
        // The move is built by hand to carry the left button as held down, which makes it a drag.
        // The button argument itself is NoButton, as Qt has it for move events. The four steps go
        // from y = 60 to 180, a pull of 160 pixels from the press at 20.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 180));
    ASSERT_TRUE(tasks_test::waitFor([&] { return rangeRequests().size() == before + 2 && agent->calls > agentCalls; }));

    // A failed load keeps what was there.
    server.on("GET", kMeetings, FakeReply::json(500, Json{{"detail", "down"}}));
    agent->fail = true;
    common::detach(page->loadMeetings(), "reload");
    common::detach(page->loadDefaultAgent(), "reload");
    testing_support::flushEvents();
    ASSERT_TRUE(tasks_test::waitFor([&] { return rangeRequests().size() == before + 3; }));
    EXPECT_EQ(page->meetings.size(), 5);
    EXPECT_TRUE(page->defaultAgent.value().has_value());

    // Without the agents application the ask bar goes; without chat the cards go and the list empties.
    agent->fail = false;
    setApps(false, false);
    ASSERT_TRUE(tasks_test::waitFor([&] { return page->meetings.isEmpty() && !page->defaultAgent.value(); }));
    EXPECT_FALSE(page->askBar()->isVisibleTo(page));
    EXPECT_FALSE(page->meetingsCard()->isVisibleTo(page));
    EXPECT_FALSE(page->messagesCard()->isVisibleTo(page));
}

TEST_F(HomePageTest, TheLoopRepaintsOnlyItsOwnAreaAndRestsUnderReducedMotion) {
    server.on("GET", kMeetings, FakeReply::json(200, meetingsNow()));
    serveConversations();
    setApps(true, true);
    HomePage* page = open();
    ASSERT_TRUE(tasks_test::waitFor([&] { return page->askBar()->isVisible(); }));
    // Counting starts once the meetings, the conversations and the unread
    // summary are in: their arrival rebuilds the cards.
    ASSERT_TRUE(tasks_test::waitFor([&] {
        return page->meetings.size() == 5 && page->messagesCard()->property("rows").toInt() == 3 &&
               conversation::ConversationsController::unreadWithMeetings().has_value();
    }));
    ASSERT_TRUE(page->loop()->running());
    int askPaints = 0, cardPaints = 0;
    // Counts paint events sent to one widget. It is a child of that widget, so it is deleted with
    // it, and it returns false so that the event still reaches the widget.
    struct Counter : QObject {
        int* count;
        Counter(QObject* w, int* c) : QObject(w), count(c) { w->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*count;
            return false;
        }
    };
    // Lets paints already waiting go through before the counters are attached.
    testing_support::flushEvents();
    new Counter(page->askBar(), &askPaints);
    new Counter(page->meetingsCard(), &cardPaints);
    // A card laid out late by a slow run paints once more with the loop's
    // first ticks; from then on only the loop's area is painted.
    ASSERT_TRUE(tasks_test::waitFor([&] { return askPaints >= 2; }));
    askPaints = cardPaints = 0;
    // Waiting for five paints of the ask bar proves that the loop is ticking; without that, a card
    // count of zero would show nothing.
    ASSERT_TRUE(tasks_test::waitFor([&] { return askPaints >= 5; }));
    EXPECT_EQ(cardPaints, 0);

    shared::motion::setAnimationsDisabled(true);
    // The signal is sent by hand so that the page looks at the setting again. The checks follow at
    // once, with no wait, so the page has to stop the loop while handling the signal.
    emit shared::motion::PlatformMotion::instance().changed();
    EXPECT_FALSE(page->loop()->running());
    EXPECT_DOUBLE_EQ(page->loop()->value(), NudgeLoop::kResting);
    // Resting: no trace, an upright star, still chips with grey borders.
    EXPECT_DOUBLE_EQ(page->loop()->progress(0, 0.3), 1.0);
    EXPECT_DOUBLE_EQ(NudgeLoop::wiggle(page->loop()->progress(0, 0.3)), 0.0);
    // The three chips start 0.07 of a cycle apart, at 0.32, 0.39 and 0.46, and each must rest at
    // full progress and natural size.
    for (int i = 0; i < 3; ++i) {
        const double p = page->loop()->progress(0.32 + 0.07 * i, 0.2);
        EXPECT_DOUBLE_EQ(p, 1.0);
        EXPECT_DOUBLE_EQ(NudgeLoop::scale(p), 1.0);
    }
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("home_page_reduced_motion"));
}

TEST(NudgeLoopTest, ProgressWrapsAndTheCurvesMeetTheirPoints) {
    // Progress is the distance from the start, wrapped into one cycle, divided by the length: 0.15
    // / 0.3 is 0.5.
    EXPECT_DOUBLE_EQ(NudgeLoop::progressAt(0.15, 0, 0.3), 0.5);
    // 0.78 divided by the length of 0.2 is 3.9, which is capped at 1: the part has finished for
    // this cycle.
    EXPECT_DOUBLE_EQ(NudgeLoop::progressAt(0.1, 0.32, 0.2), 1.0) << "(0.1 - 0.32) mod 1 is 0.78";
    EXPECT_DOUBLE_EQ(NudgeLoop::progressAt(0.42, 0.32, 0.2), 0.5);
    // The swing changes side and shrinks, from 0.35 to -0.3 to 0.15. The loop test above checks
    // that it ends at 0 for a progress of 1.
    EXPECT_NEAR(NudgeLoop::wiggle(0.2), 0.35, 1e-9);
    EXPECT_NEAR(NudgeLoop::wiggle(0.45), -0.3, 1e-9);
    EXPECT_NEAR(NudgeLoop::wiggle(0.7), 0.15, 1e-9);
    // The scale overshoots to 1.05, dips just under its natural size and ends at exactly 1, so a
    // finished chip and a resting one look the same.
    EXPECT_NEAR(NudgeLoop::scale(0.3), 1.05, 1e-9);
    EXPECT_NEAR(NudgeLoop::scale(0.6), 0.985, 1e-9);
    EXPECT_NEAR(NudgeLoop::scale(1.0), 1.0, 1e-9);
}

TEST_F(HomePageTest, ShowsFrom900Wide) {
    server.on("GET", kMeetings, FakeReply::json(200, meetingsNow()));
    serveConversations();
    setApps(true, true);
    // The same data as on the phone, in a wider window. The test asks only that the meetings load
    // and then takes a picture.
    HomePage* page = open(900);
    ASSERT_TRUE(tasks_test::waitFor([&] { return page->meetings.size() == 5; }));
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("home_page_900"));
}

}  // namespace
