/*
 * Checks the notification logic beneath the page: the rules that turn a record into a row, the
 * controller that loads pages and keeps read marks, and the list model that shows rows by period.
 * The rule tests are mostly tables of inputs and expected results. The controller tests run
 * against the fake server, from JSON reply to items, counts and change notices, while the order
 * tests feed hand-made rows straight to the model. The locale and the rules' clock outlive a
 * single test, so a test that depends on either sets it first.
 */
#include <QSignalSpy>

#include "common/detach.h"
#include "notifications_data/dto/notification_dtos.h"
#include "notifications_data/dto/notification_mappers.h"
#include "notifications_fixture.h"
#include "presentation/notifications/notification_rows.h"
#include "standin/notification_items.h"
#include "testing/layout_checks.h"

using namespace presentation;
using namespace notifications_test;
using tasks_test::TimeZoneScope;
using testing_support::await;

namespace {

// The date and time are read in the local zone, so a caller that needs a certain zone must have
// its TimeZoneScope in place before the call.
common::DateTime localTime(const QDate& date, const QTime& time) {
    return common::DateTime::fromQDateTime(QDateTime(date, time));
}

QStringList idsOf(const QList<NotificationViewItem>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.id;
    return out;
}

// Reads the ids in the order the model shows them, by period, whereas the controller's `items`
// passed to the overload above are in load order.
QStringList idsOf(const NotificationListModel& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) out << model.row(i).id;
    return out;
}

// The changes a controller tells, as "reset", "appended 2+2", "read 3" and "read all".
QStringList told(const QList<NotificationsChange>& changes) {
    QStringList out;
    for (const auto& c : changes) switch (c.kind) {
            case NotificationsChange::Kind::reset: out << QStringLiteral("reset"); break;
            case NotificationsChange::Kind::appended:
                // `from` is the index in load order of the first row added: two rows held and two
                // new ones give "appended 2+2".
                out << QStringLiteral("appended %1+%2").arg(c.from).arg(c.count);
                break;
            case NotificationsChange::Kind::read:
                // A change of kind read with an empty id stands for every row, not for a row
                // without an id.
                out << (c.id.isEmpty() ? QStringLiteral("read all") : QStringLiteral("read ") + c.id);
                break;
        }
    return out;
}

}  // namespace

TEST(NotificationRulesTest, CategoriesGiveApplicationKindAndTitle) {
    // The title of an empty category is a translated word, here "Notifications", so the language
    // has to be fixed before the table is compared.
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    struct Case {
        const char* category;
        bool hasChange;
        std::optional<NotificationApp> app;
        NotificationKind kind;
        QString title;
    };
    // The first word picks the application whatever its case, and is dropped from the title only
    // when it is known and something follows: "crm" stays "Crm" and "billing_invoice" keeps both
    // words. A change in the body turns only the plain info kind into move: "tasks_comment"
    // becomes move, while "crm_opportunity_won" stays won. Words are found inside others too, so
    // "recall" counts as a call.
    const Case cases[] = {
        {"task_assigned", false, NotificationApp::tms, NotificationKind::info, "Assigned"},
        {"chat_mention", false, NotificationApp::chat, NotificationKind::mention, "Mention"},
        {"crm_lead_status_changed", false, NotificationApp::crm, NotificationKind::move, "Lead status changed"},
        {"system", false, std::nullopt, NotificationKind::info, "System"},
        {"CRM_DEAL_STAGE_CHANGED", false, NotificationApp::crm, NotificationKind::move, "Deal stage changed"},
        {"crm", false, NotificationApp::crm, NotificationKind::info, "Crm"},
        {"crm_opportunity_won", true, NotificationApp::crm, NotificationKind::won, "Opportunity won"},
        {"hrm_recall_scheduled", false, NotificationApp::hrm, NotificationKind::call, "Recall scheduled"},
        {"tasks_comment", true, NotificationApp::tms, NotificationKind::move, "Comment"},
        {"conversations__message_updated", false, NotificationApp::chat, NotificationKind::move, "Message updated"},
        {"MESSAGES_call_missed", false, NotificationApp::chat, NotificationKind::call, "Call missed"},
        {"billing_invoice", false, std::nullopt, NotificationKind::info, "Billing invoice"},
        {"", false, std::nullopt, NotificationKind::info, "Notifications"},
        {"", true, std::nullopt, NotificationKind::move, "Notifications"},
        {"___", false, std::nullopt, NotificationKind::info, "Notifications"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const QString category = QString::fromUtf8(c.category);
        EXPECT_EQ(NotificationRules::appOf(category), c.app);
        EXPECT_EQ(NotificationRules::kindOf(category, c.hasChange), c.kind);
        EXPECT_EQ(NotificationRules::titleOf(category), c.title);
    }
}

TEST(NotificationRulesTest, RedirectAddressesGiveActions) {
    // An object's action needs both its path segment and an id after it: ".../opportunities/42"
    // opens the opportunity, ".../opportunities" is a plain open. The query takes no part, so
    // "?tab=1" does no harm and "?next=/leads/3" does not make a lead. No address gives no action
    // at all, which differs from open.
    const std::pair<std::optional<QString>, std::optional<NotificationAction>> cases[] = {
        {QStringLiteral("/crm/opportunities/42/"), NotificationAction::openOpportunity},
        {QStringLiteral("https://app.example.test/crm/opportunities/42"), NotificationAction::openOpportunity},
        {QStringLiteral("https://app.example.test/crm/opportunities"), NotificationAction::open},
        {QStringLiteral("/app/leads/7"), NotificationAction::openLead},
        {QStringLiteral("https://app.example.test/tms/tasks/9?tab=1"), NotificationAction::openTask},
        {QStringLiteral("crm/tasks"), NotificationAction::open},
        {QStringLiteral("https://app.example.test/?next=/leads/3"), NotificationAction::open},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [address, action] : cases) {
        SCOPED_TRACE(address.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(NotificationRules::actionOf(address), action);
    }
}

TEST(NotificationRulesTest, BodiesBecomePlainTextWithTheChangeTakenOut) {
    struct Case {
        const char* name;
        QString html;
        QString body;
        std::optional<QString> from;
        std::optional<QString> to;
    };
    // Only the first change line is taken out, and its sides are trimmed: "- Amount:  100 -> 250 "
    // gives "100" and "250". If no change is left, the heading loses its "with changes:" and ends
    // in a full stop; if a second one is left, the heading stays to introduce it. A dash is a
    // bullet only with a space after it, so "-5 degrees" is untouched. &amp; is decoded last, or
    // "&amp;lt;" would end as "<" instead of "&lt;".
    const Case cases[] = {
        {"the change line", QStringLiteral("Stage changed.\n• Stage: Lead → Won"), QStringLiteral("Stage changed."),
         QStringLiteral("Lead"), QStringLiteral("Won")},
        {"markup and a heading",
         QStringLiteral("<p>Deal updated with changes:</p><ul><li>- Amount:  100 -> 250 </li></ul>"),
         QStringLiteral("Deal updated."), QStringLiteral("100"), QStringLiteral("250")},
        {"a second change keeps the heading, bulleted, with an arrow every font has",
         QStringLiteral("Task changes:<br>* Status: Open => Done<br/>* Owner: Ana ⮕ Ion"),
         QStringLiteral("Task changes:\n\n• Owner: Ana → Ion"), QStringLiteral("Open"), QStringLiteral("Done")},
        {"markdown bullets", QStringLiteral("Agenda:\n* slides\n- demo\n-5 degrees"),
         QStringLiteral("Agenda:\n• slides\n• demo\n-5 degrees"), std::nullopt, std::nullopt},
        {"named and numeric entities", QStringLiteral("3 days off&nbsp;(12&ndash;14 June) &#8594; &rarr;"),
         QStringLiteral("3 days off (12\u201314 June) \u2192 \u2192"), std::nullopt, std::nullopt},
        {"entities, escaped last", QStringLiteral("a&nbsp;&lt;b&gt; &quot;c&quot; &#39;d&#39; &amp;lt;"),
         QStringLiteral("a <b> \"c\" 'd' &lt;"), std::nullopt, std::nullopt},
        {"blank lines and trailing blanks", QStringLiteral("<div>one  </div><br><br><br><br>two\t<BR />"),
         QStringLiteral("one\n\ntwo"), std::nullopt, std::nullopt},
        {"a colon without an arrow", QStringLiteral("• Note: nothing moved"), QStringLiteral("• Note: nothing moved"),
         std::nullopt, std::nullopt},
        {"only markup", QStringLiteral("<p><br/></p>"), QString(), std::nullopt, std::nullopt},
        {"empty", QString(), QString(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedNotificationBody parsed = NotificationRules::parseBody(c.html);
        EXPECT_EQ(parsed.body, c.body);
        // The two sides are both set or both none in every case; "• Note: nothing moved" has the
        // colon but no arrow, so it stays in the body.
        EXPECT_EQ(parsed.changeFrom, c.from);
        EXPECT_EQ(parsed.changeTo, c.to);
    }
}

TEST(NotificationRulesTest, ChatAddressesNameTheirConversation) {
    // The id must be the last segment, with or without a closing slash. A missing id, a ".."
    // segment or a deeper path such as "c-1/messages/4/" gives none rather than a shortened or
    // wrong id.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral("/chat/conversations/c-launch/"), QStringLiteral("c-launch")},
        {QStringLiteral("https://app.example.test/chat/conversations/c_9"), QStringLiteral("c_9")},
        {QStringLiteral("/chat/conversations/"), std::nullopt},
        {QStringLiteral("/chat/conversations/../../crm/"), std::nullopt},
        {QStringLiteral("/chat/conversations/c-1/messages/4/"), std::nullopt},
        {QStringLiteral("/crm/leads/7/"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [address, conversation] : cases) {
        SCOPED_TRACE(address.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(NotificationRules::conversationOf(address), conversation);
    }
}

// Every notification of the sample user, in each language: no entity, key,
// markdown bullet, glyph box or half sentence, and no row without words.
TEST(NotificationRulesTest, TheSampleNotificationsReadAsWords) {
    // The font matters to the check: unreadableIn() is asked about each text together with the
    // font it would be drawn in.
    const QFont font(QStringLiteral("Inter"));
    for (const QString& language : shared::LocalizationLoader::languageCodes()) {
        SCOPED_TRACE(language.toStdString());
        shared::Translations::instance().setLocale(language, language);
        for (const int page : {1, 2}) {
            const Json records = standin::notificationItemsPage(page, QDateTime::currentDateTime()).at("results");
            for (const Json& record : records) {
                // Each record takes the whole path from JSON to DTO to entity to row, so a failure
                // here can come from the mappers as well as from the rules.
                const NotificationViewItem row = NotificationRules::viewItem(
                    notifications_data::toEntity(notifications_data::NotificationApiDto::fromJson(record)), language);
                SCOPED_TRACE(record.at("message_category").get<std::string>());
                EXPECT_FALSE(row.body.isEmpty());
                // Missing optional parts are checked as empty strings, so one loop covers rows
                // with and without a change or an application. Only the body is required to have
                // words.
                for (const QString& text :
                     {row.subject, row.body, row.changeFrom.value_or(QString()), row.changeTo.value_or(QString()),
                      row.app ? notificationAppLabel(*row.app) : QString()}) {
                    EXPECT_EQ(layout_checks::unreadableIn(text, font), QString()) << text.toStdString();
                    // " with." is what would be left of "updated with changes:" if only its last
                    // word were cut, and "* " is a bullet that was not converted.
                    EXPECT_FALSE(text.contains(QLatin1String(" with.")) || text.contains(QLatin1String("* ")) ||
                                 text == QLatin1String("TMS"))
                        << text.toStdString();
                }
                // The mention rows must also keep a usable conversation id, since an address that
                // fails to parse would show no fault in the texts above.
                if (record.at("message_category") == "chat_mention")
                    EXPECT_EQ(row.conversationId, QStringLiteral("c-launch"));
            }
        }
    }
    // The loop leaves the last language set, so English is put back for the tests that follow.
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

TEST(NotificationRulesTest, EnumsHaveTheirTextForms) {
    EXPECT_EQ(toString(NotificationPeriod::thisWeek), "NotificationPeriod.thisWeek");
    EXPECT_EQ(toString(NotificationApp::hrm), "NotificationApp.hrm");
    EXPECT_EQ(toString(NotificationKind::won), "NotificationKind.won");
    EXPECT_EQ(toString(NotificationAction::openLead), "NotificationAction.openLead");
}

// Periods and time labels, counted in calendar days of the local zone.
TEST(NotificationRulesTest, PeriodsAndTimeLabelsFollowTheLocalCalendar) {
    // The scope comes before the table because the QDateTime values in it are local times, and the
    // daylight saving cases need a zone that changes its clocks on 30 March 2025.
    TimeZoneScope zone("Europe/Bucharest");
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime sent;
        NotificationPeriod period;
        const char* en;
        const char* ro;
        const char* ru;
        const char* de;
    };
    const QDateTime wednesday(QDate(2025, 3, 12), QTime(10, 0));
    // Clocks go forward at 03:00 on Sunday 30 March 2025 in Bucharest.
    const QDateTime mondayAfterChange(QDate(2025, 3, 31), QTime(1, 0));
    // Days are differences between dates, not spans of 24 hours: 23:50 seen at 00:10 is twenty
    // minutes old but already yesterday. From 29 March 23:00 to 5 April 00:30 only six days and
    // half an hour pass, yet seven dates lie between, so it is earlier. A time after now counts as
    // today. Today and yesterday show the bare time, two to six days add the weekday, older rows
    // show day and month, and the year appears there only when it is not the current one.
    const Case cases[] = {
        {"earlier today", wednesday, QDateTime(QDate(2025, 3, 12), QTime(9, 5)), NotificationPeriod::today, "09:05",
         "09:05", "09:05", "09:05"},
        {"later than now", wednesday, QDateTime(QDate(2025, 3, 13), QTime(8, 0)), NotificationPeriod::today, "08:00",
         "08:00", "08:00", "08:00"},
        {"23:50 seen at 00:10", QDateTime(QDate(2025, 3, 13), QTime(0, 10)),
         QDateTime(QDate(2025, 3, 12), QTime(23, 50)), NotificationPeriod::yesterday, "23:50", "23:50", "23:50",
         "23:50"},
        {"yesterday across the clock change", mondayAfterChange, QDateTime(QDate(2025, 3, 30), QTime(0, 30)),
         NotificationPeriod::yesterday, "00:30", "00:30", "00:30", "00:30"},
        {"three days ago", wednesday, QDateTime(QDate(2025, 3, 9), QTime(9, 5)), NotificationPeriod::thisWeek,
         "Sun 09:05", "dum. 09:05", "вс 09:05", "So. 09:05"},
        {"six days ago across the clock change", QDateTime(QDate(2025, 4, 5), QTime(0, 30)),
         QDateTime(QDate(2025, 3, 30), QTime(23, 0)), NotificationPeriod::thisWeek, "Sun 23:00", "dum. 23:00",
         "вс 23:00", "So. 23:00"},
        {"seven days ago across the clock change", QDateTime(QDate(2025, 4, 5), QTime(0, 30)),
         QDateTime(QDate(2025, 3, 29), QTime(23, 0)), NotificationPeriod::earlier, "29 Mar", "29 mar.", "29 мар.",
         "29 März"},
        {"eight days ago this year", wednesday, QDateTime(QDate(2025, 3, 4), QTime(12, 0)), NotificationPeriod::earlier,
         "4 Mar", "4 mar.", "4 мар.", "4 März"},
        {"last year", QDateTime(QDate(2025, 1, 3), QTime(10, 0)), QDateTime(QDate(2024, 12, 30), QTime(12, 0)),
         NotificationPeriod::thisWeek, "Mon 12:00", "lun. 12:00", "пн 12:00", "Mo. 12:00"},
        {"an earlier year", wednesday, QDateTime(QDate(2024, 3, 3), QTime(12, 0)), NotificationPeriod::earlier,
         "3 Mar 2024", "3 mar. 2024", "3 мар. 2024", "3 März 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `now` is copied into the lambda, so the clock does not depend on the loop variable after
        // the case ends.
        NotificationRules::setClock([now = c.now] { return now; });
        const auto sent = common::DateTime::fromQDateTime(c.sent);
        // The day count is worked out once and handed to both functions, so a row's period and its
        // time label cannot disagree about the day.
        const auto days = NotificationRules::daysAgo(sent);
        EXPECT_EQ(NotificationRules::periodOf(days), c.period);
        EXPECT_EQ(NotificationRules::timeOf(sent, days, QStringLiteral("en")), QString::fromUtf8(c.en));
        EXPECT_EQ(NotificationRules::timeOf(sent, days, QStringLiteral("ro")), QString::fromUtf8(c.ro));
        EXPECT_EQ(NotificationRules::timeOf(sent, days, QStringLiteral("ru")), QString::fromUtf8(c.ru));
        EXPECT_EQ(NotificationRules::timeOf(sent, days, QStringLiteral("de")), QString::fromUtf8(c.de));
    }
    // An empty function takes the fixed clock away; without this the last case's date would stay
    // in force for later tests.
    NotificationRules::setClock({});
    // A notification without a date is not an error: it falls into the last period and has an
    // empty time label.
    EXPECT_EQ(NotificationRules::periodOf(NotificationRules::daysAgo(std::nullopt)), NotificationPeriod::earlier);
    EXPECT_EQ(NotificationRules::timeOf(std::nullopt, std::nullopt, QStringLiteral("en")), QString());
}

TEST(NotificationRulesTest, ANotificationBecomesItsRow) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    TimeZoneScope zone("Europe/Bucharest");
    NotificationRules::setClock([] { return QDateTime(QDate(2025, 3, 12), QTime(10, 0)); });
    // The subject is empty on purpose, so the row takes its title from the category: "crm_deal"
    // gives "Deal". Sent on 11 March at 17:42 and seen on 12 March at 10:00, it is some sixteen
    // hours old but belongs to yesterday and shows only "17:42".
    notifications_domain::NotificationEntity n{.id = 1207,
                                               .sentAt = localTime(QDate(2025, 3, 11), QTime(17, 42)),
                                               .isRead = false,
                                               .category = QStringLiteral("crm_deal"),
                                               .subject = QString(),
                                               .body = QStringLiteral("Moved.<br>• Stage: Lead → Won"),
                                               .redirectUrl = QStringLiteral("/crm/opportunities/42/")};
    const NotificationViewItem row = NotificationRules::viewItem(n, QStringLiteral("en"));
    // The row already holds its period and time as values, so the clock can go back before the
    // comparison.
    NotificationRules::setClock({});
    EXPECT_EQ(row, (NotificationViewItem{.id = QStringLiteral("1207"),
                                         .app = NotificationApp::crm,
                                         .kind = NotificationKind::move,
                                         .period = NotificationPeriod::yesterday,
                                         .subject = QStringLiteral("Deal"),
                                         .body = QStringLiteral("Moved."),
                                         .time = QStringLiteral("17:42"),
                                         .action = NotificationAction::openOpportunity,
                                         .changeFrom = QStringLiteral("Lead"),
                                         .changeTo = QStringLiteral("Won"),
                                         .unread = true}));
}

class NotificationsControllerTest : public NotificationsTest {
protected:
    // Opening the controller starts its first load without a call to load(), so the server's
    // replies must be set up before this. Controllers takes the unique_ptr; the raw pointer
    // returned does not own the controller.
    NotificationsController* open() {
        return shared::Controllers::put(std::make_unique<NotificationsController>(), QStringLiteral("n"));
    }
    // An ASSERT ends only this helper, not the test that called it: after a timeout the test goes
    // on with its next line and may fail there again.
    void waitLoaded(NotificationsController* c) {
        ASSERT_TRUE(tasks_test::waitFor([&] { return !c->isLoading.value(); }));
    }
    // The rows differ only in id and read flag; {2, 1} is id 2, already read. They share one
    // category and one time, so tests built on them see load order without any effect of period.
    Json page(std::initializer_list<std::pair<qint64, bool>> rows) {
        Json out = Json::array();
        for (const auto& [id, read] : rows)
            out.push_back(notificationJson(id, QStringLiteral("crm_lead"), m_now.addSecs(-60), read));
        return out;
    }
};

// loadMore() answers true when another page remains, false when the list has ended and none when
// it could not load. The test walks through all three and checks that the stored next page agrees
// each time.
TEST_F(NotificationsControllerTest, PagesAppendOnlyNewIdsAndTheFooterFollowsTheResult) {
    // Page 1 names page 2 as next and page 2 names page 3, which fails until the handler is
    // replaced further down.
    server.on("GET", kItems, [this](const testing_support::RecordedRequest& r) {
        const QString pageNo = r.query.queryItemValue(QStringLiteral("page"));
        if (pageNo == QLatin1String("1")) return FakeReply::json(200, notificationsPage(page({{1, 0}, {2, 0}}), 2));
        if (pageNo == QLatin1String("2"))
            return FakeReply::json(200, notificationsPage(page({{2, 1}, {3, 0}, {3, 0}, {1, 0}}), 3));
        return FakeReply::json(500, Json{{"detail", "down"}});
    });
    NotificationsController* c = open();
    // Waiting for the rows alone is not enough: a loadMore() made while isLoading is still true
    // returns without asking for a page.
    ASSERT_TRUE(tasks_test::waitFor([&] { return c->items.size() == 2 && !c->isLoading.value(); }));
    const auto first = server.requestsTo(kItems).first();
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("user")), "sso-me");
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("status")), "distributed");
    EXPECT_EQ(c->nextPage.value(), 2);

    // Page 2 repeats 1 and 2 and holds 3 twice: the known ids are dropped, the repeated new one is kept twice.
    EXPECT_EQ(await(c->loadMore()), std::optional<bool>(true));
    // New rows are compared with the ids held before the page came, not with each other: from 2,
    // 3, 3, 1 against 1 and 2, both rows with id 3 remain.
    EXPECT_EQ(idsOf(c->items.value()), (QStringList{"1", "2", "3", "3"}));
    EXPECT_EQ(c->nextPage.value(), 3);
    EXPECT_FALSE(c->hasError.value());

    // Page 3 fails: none, the rows and the next page stay, the error is noted.
    EXPECT_EQ(await(c->loadMore()), std::nullopt);
    EXPECT_EQ(c->items.size(), 4);
    EXPECT_EQ(c->nextPage.value(), 3);
    EXPECT_TRUE(c->hasError.value());

    // The failed page can be asked for again because nextPage stayed at 3. The success clears the
    // error, and a null next makes the answer false.
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(page({{4, 0}}), std::nullopt)));
    EXPECT_EQ(await(c->loadMore()), std::optional<bool>(false));
    EXPECT_EQ(c->nextPage.value(), std::nullopt);
    EXPECT_FALSE(c->hasError.value());
    // Once there is no next page, loadMore() answers false from what it holds; the unchanged
    // request count shows that the server was not asked.
    const qsizetype asked = server.requestsTo(kItems).size();
    EXPECT_EQ(await(c->loadMore()), std::optional<bool>(false));
    EXPECT_EQ(server.requestsTo(kItems).size(), asked);
}

TEST_F(NotificationsControllerTest, LoadMoreWhileTheFirstPageLoadsAsksNothing) {
    server.on("GET", kItems,
              FakeReply::json(200, notificationsPage(page({{1, 0}}), 2)).after(std::chrono::milliseconds(150)));
    NotificationsController* c = open();
    // The first load has to end before the refresh, so that page 2 is already known when
    // loadMore() is called and only the running refresh can hold it back.
    waitLoaded(c);
    // The refresh is started without waiting for it. It sets isLoading before control returns, as
    // the next line requires, and the 150 ms delay keeps it running through the calls below.
    common::detach(c->load(), QStringLiteral("refresh"));
    ASSERT_TRUE(c->isLoading.value());
    // The answer is true although nothing was fetched: being turned away is neither the end of the
    // list nor a failure.
    EXPECT_EQ(await(c->loadMore()), std::optional<bool>(true));
    // A second refresh while one runs is ignored too.
    common::detach(c->load(), QStringLiteral("refresh again"));
    waitLoaded(c);
    // Two requests are the first load and one refresh; a loadMore() or second refresh that got
    // through would make it three or more.
    EXPECT_EQ(server.requestsTo(kItems).size(), 2);
}

TEST_F(NotificationsControllerTest, MarksCountPerApplicationAndARefreshClearsThem) {
    Json rows =
        Json::array({notificationJson(1, "crm_lead", m_now, false), notificationJson(2, "crm_won", m_now, false),
                     notificationJson(3, "chat_mention", m_now, false), notificationJson(4, "system", m_now, true)});
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(rows, std::nullopt)));
    NotificationsController* c = open();
    ASSERT_TRUE(tasks_test::waitFor([&] { return c->items.size() == 4; }));
    // Rows 1 to 3 are unread and row 4 came read. The "system" category has no application, so its
    // row is listed under nullopt, which stands for all, and under no single application.
    EXPECT_EQ(c->unreadCount(std::nullopt), 3);
    EXPECT_EQ(c->unreadCount(NotificationApp::crm), 2);
    EXPECT_EQ(c->unreadCount(NotificationApp::tms), 0);
    EXPECT_EQ(idsOf(c->itemsFor(NotificationApp::chat)), QStringList{"3"});
    EXPECT_EQ(c->itemsFor(std::nullopt).size(), 4);

    c->markAsRead(c->items.at(0));
    EXPECT_EQ(c->unreadCount(std::nullopt), 2);
    // A row the server reports read takes no mark.
    c->markAsRead(c->items.at(3));
    // readIds holds only marks made here, not rows the server already reports as read, so row 4 is
    // missing from it.
    EXPECT_EQ(c->readIds.value(), QSet<QString>{"1"});
    c->markAllAsRead();
    EXPECT_EQ(c->unreadCount(std::nullopt), 0);

    // The same call opens and closes a row: the first adds its id to expandedIds, the second
    // removes it.
    c->toggleCalls(c->items.at(1));
    EXPECT_TRUE(c->expandedIds.value().contains("2"));
    c->toggleCalls(c->items.at(1));
    EXPECT_TRUE(c->expandedIds.value().isEmpty());

    await(c->load());
    // A successful first page drops the local marks and trusts the server's flags. The fake server
    // still sends rows 1 to 3 as unread, so the count goes from 0 back to 3.
    EXPECT_TRUE(c->readIds.value().isEmpty());
    EXPECT_EQ(c->unreadCount(std::nullopt), 3);
}

TEST_F(NotificationsControllerTest, AFailedFirstPageKeepsTheRowsAndNoUserAsksNothing) {
    // The replies are used in order: the first load succeeds and the refresh gets the 502.
    server.onSequence(
        "GET", kItems,
        {FakeReply::json(200, notificationsPage(page({{1, 0}}), 2)), FakeReply::json(502, Json{{"detail", "down"}})});
    NotificationsController* c = open();
    ASSERT_TRUE(tasks_test::waitFor([&] { return c->items.size() == 1; }));
    // The mark is made before the failing refresh, because it is the loss or survival of this mark
    // that tells a failed load from a successful one.
    c->markAllAsRead();
    await(c->load());
    EXPECT_TRUE(c->hasError.value());
    EXPECT_EQ(c->items.size(), 1);
    EXPECT_EQ(c->readIds.value().size(), 1);

    // An empty SSO id counts as no user. Both calls then return without a request, loadMore()
    // answers none even though page 2 is known, and the earlier error flag stays as it was.
    users->currentUser.set(super_domain::CurrentUserEntity{.ssoId = QString()});
    const qsizetype asked = server.requestsTo(kItems).size();
    await(c->load());
    EXPECT_EQ(await(c->loadMore()), std::nullopt);
    EXPECT_EQ(server.requestsTo(kItems).size(), asked);
    EXPECT_TRUE(c->hasError.value());
}

TEST(NotificationsOrderTest, RowsAreShownByPeriodInLoadOrder) {
    using P = NotificationPeriod;
    QList<NotificationViewItem> rows;
    const std::pair<const char*, P> given[] = {{"a", P::thisWeek}, {"b", P::yesterday}, {"c", P::earlier},
                                               {"d", P::today},    {"e", P::yesterday}, {"f", P::today}};
    for (const auto& [id, period] : given) rows << NotificationViewItem{.id = id, .period = period};
    // The sort has to be stable: d and f are both today and keep the order they were loaded in, as
    // do b and e of yesterday.
    EXPECT_EQ(idsOf(NotificationsController::displayOrder(rows)), (QStringList{"d", "f", "b", "e", "a", "c"}));
}

namespace {

// "a0": the row "a" of period 0 (today) … 3 (earlier).
QList<NotificationViewItem> rowsNamed(const QStringList& names) {
    // The first character is the id and the rest is cast to the enum, so ids are limited to one
    // character and the tests rely on the enum running from today at 0 to earlier at 3. Every row
    // starts unread.
    QList<NotificationViewItem> out;
    for (const QString& n : names)
        out << NotificationViewItem{.id = n.left(1), .period = NotificationPeriod(n.mid(1).toInt()), .unread = true};
    return out;
}

}  // namespace

// Pages taken in one after another list what the whole load order sorted by
// period lists, each as one insertion per period it touches and none a reset.
TEST(NotificationsOrderTest, PagesGoToTheEndOfTheirPeriods) {
    struct Case {
        const char* name;
        QList<QStringList> pages;
        QStringList insertions;  // "first-last" of each insertion after the first page
    };
    // Positions are those in the list at the moment of each insertion, periods taken from newest
    // to oldest. In the third case a, b stand first; c goes in at 1 giving a, c, b, then e at 2
    // giving a, c, e, b, and d at 4. The last case shows that an empty first page needs no special
    // treatment: b goes to 0 and a to 1.
    const Case cases[] = {
        {"each page older than the last", {{"a0", "b1"}, {"c2", "d2"}, {"e3"}}, {"2-3", "4-4"}},
        {"a page within the last period", {{"a3", "b3"}, {"c3", "d3", "e3"}}, {"2-4"}},
        {"a page reaching back into earlier periods", {{"a0", "b3"}, {"c0", "d3", "e1"}}, {"1-1", "2-2", "4-4"}},
        {"a page onto nothing", {{}, {"a2", "b0"}}, {"0-0", "1-1"}},
    };
    for (const Case& c : cases) {
        NotificationListModel model;
        QStringList insertions;
        int resets = 0;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
            insertions << QStringLiteral("%1-%2").arg(first).arg(last);
        });
        const auto unread = [](const NotificationViewItem& r) { return r.unread; };
        QList<NotificationViewItem> all = rowsNamed(c.pages.first());
        // The reset counter is connected only after this call, since filling the model this way
        // may reset it; only resets during the appends count as failures.
        model.setRows(all, unread);
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
        for (qsizetype p = 1; p < c.pages.size(); ++p) {
            const QList<NotificationViewItem> page = rowsNamed(c.pages.at(p));
            model.appendRows(page, unread);
            // `all` stays in plain load order, so sorting it afresh gives a result that does not
            // depend on the model's own insertions.
            all << page;
        }
        EXPECT_EQ(idsOf(model), idsOf(NotificationsController::displayOrder(all))) << c.name;
        EXPECT_EQ(insertions, c.insertions) << c.name;
        EXPECT_EQ(resets, 0) << c.name;
        for (int i = 0; i < model.rowCount(); ++i) EXPECT_TRUE(model.unread(i)) << c.name;
    }
}

// A mark tells only the rows whose flag changed, where they are shown; a
// mark of everything tells one range from the first changed row to the last.
TEST(NotificationsOrderTest, AMarkChangesItsRowsInPlace) {
    NotificationListModel model;
    QSet<QString> read;
    // The set is captured by reference, so adding an id changes the answer of this same function.
    // The model keeps the flags it was last given and notices a difference only when
    // refreshUnread() asks again.
    const auto unread = [&read](const NotificationViewItem& r) { return r.unread && !read.contains(r.id); };
    QList<NotificationViewItem> first = rowsNamed({"a3", "b0", "c1"});
    // Row a is read from the start, so that marking it later can be shown to change nothing.
    first[0].unread = false;
    model.setRows(first, unread);
    model.appendRows(rowsNamed({"b3", "d3"}), unread);  // b listed twice, in two periods
    ASSERT_EQ(idsOf(model), (QStringList{"b", "c", "a", "b", "d"}));
    // A persistent index follows its row through insertions and moves and becomes invalid on a
    // reset, so finding it still at 4 in the end shows that the marks left the rows in place.
    const QPersistentModelIndex kept = model.index(4);
    QStringList changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        changed << QStringLiteral("%1-%2").arg(from.row()).arg(to.row());
    });

    read << "b";
    model.refreshUnread(QStringLiteral("b"), unread);
    // The two rows of b are told one by one. A single range 0-3 would also make the view read c
    // and a again, which did not change.
    EXPECT_EQ(changed, (QStringList{"0-0", "3-3"}));
    EXPECT_FALSE(model.unread(0));
    EXPECT_FALSE(model.unread(3));
    EXPECT_TRUE(model.unread(1));
    // Marking it again, or a row already read, tells nothing.
    changed.clear();
    model.refreshUnread(QStringLiteral("b"), unread);
    read << "a";
    model.refreshUnread(QStringLiteral("a"), unread);
    EXPECT_TRUE(changed.isEmpty());

    // With an empty id every row is looked at again. Only c at 1 and d at 4 change, yet the one
    // range 1-4 also covers a and b between them, which were read before.
    read << "c"
         << "d";
    model.refreshUnread(QString(), unread);
    EXPECT_EQ(changed, (QStringList{"1-4"}));
    for (int i = 0; i < model.rowCount(); ++i) EXPECT_FALSE(model.unread(i)) << i;
    EXPECT_EQ(kept.row(), 4);
    EXPECT_EQ(model.row(4).id, "d");
}

// The controller tells each page as the rows it added and each mark as its
// id, with its counts up to date when it tells; a row listed twice goes read
// with its twin.
TEST_F(NotificationsControllerTest, ChangesTellWhatAPageAddedAndAMarkChanged) {
    // Page 1 holds row 2 as read, and page 2 repeats it as unread and brings 3 twice, so the test
    // can see that a dropped duplicate does not touch the row already held.
    server.on("GET", kItems, [this](const testing_support::RecordedRequest& r) {
        if (r.query.queryItemValue(QStringLiteral("page")) == QLatin1String("1"))
            return FakeReply::json(200,
                                   notificationsPage(Json::array({notificationJson(1, "crm_lead", m_now, false),
                                                                  notificationJson(2, "chat_mention", m_now, true)}),
                                                     2));
        return FakeReply::json(200, notificationsPage(Json::array({notificationJson(2, "chat_mention", m_now, false),
                                                                   notificationJson(3, "chat_mention", m_now, false),
                                                                   notificationJson(3, "chat_mention", m_now, false)}),
                                                      std::nullopt));
    });
    NotificationsController* c = open();
    QList<NotificationsChange> changes;
    QList<int> unreadWhenTold;
    // Listening begins after open() but still catches the first reset, because the reply is
    // handled only once the test waits. The count is taken inside the callback, so one updated
    // after the notice would show up as a stale number.
    const common::Subscription sub = c->changes().listen([&](const NotificationsChange& change) {
        changes << change;
        unreadWhenTold << c->unreadCount(std::nullopt);
    });
    waitLoaded(c);
    EXPECT_EQ(told(changes), QStringList{"reset"});

    EXPECT_EQ(await(c->loadMore()), std::optional<bool>(false));
    // The count covers the rows really added: page 2 held three, the repeated 2 was dropped, and
    // two went in at index 2.
    EXPECT_EQ(told(changes), (QStringList{"reset", "appended 2+2"}));
    EXPECT_EQ(idsOf(c->items.value()), (QStringList{"1", "2", "3", "3"}));
    // Both rows with id 3 count, while row 2 keeps its read flag even though page 2 sent it as
    // unread.
    EXPECT_EQ(c->unreadCount(NotificationApp::chat), 2);

    c->markAsRead(c->items.at(2));
    // One mark goes by id and so covers both rows with id 3: the chat count falls by two, from 2
    // to 0, and the total from 3 to 1.
    EXPECT_EQ(c->unreadCount(NotificationApp::chat), 0);
    EXPECT_EQ(c->unreadCount(std::nullopt), 1);
    // A row already read is no change.
    c->markAsRead(c->items.at(3));
    c->markAsRead(c->items.at(1));
    c->markAllAsRead();
    EXPECT_EQ(told(changes), (QStringList{"reset", "appended 2+2", "read 3", "read all"}));
    // The counts in step with the notices: 1 after the first page, 3 with the two new rows, 1 once
    // id 3 is read, and 0 after the mark of everything.
    EXPECT_EQ(unreadWhenTold, (QList<int>{1, 3, 1, 0}));

    // A first page again starts the counts over.
    server.on("GET", kItems,
              FakeReply::json(200, notificationsPage(Json::array({notificationJson(3, "chat_mention", m_now, false)}),
                                                     std::nullopt)));
    // Id 3 was marked read above, but the new first page drops the marks and replaces the rows, so
    // it counts as unread again, and the CRM count is 0 because row 1 is no longer listed.
    await(c->load());
    EXPECT_EQ(told(changes).last(), "reset");
    EXPECT_EQ(c->unreadCount(NotificationApp::chat), 1);
    EXPECT_EQ(c->unreadCount(NotificationApp::crm), 0);
}
