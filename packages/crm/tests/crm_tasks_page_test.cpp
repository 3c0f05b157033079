/*
 * Drives the CRM tasks board page against a fake server, and checks the due-date wording and card
 * title wrapping it relies on. The text tests call the helpers directly. The page tests go through
 * a fixture that registers a board reply, opens the page with a fixed clock and waits for the load
 * to end. Taps and drags are then sent as real mouse events, and results are read back from the
 * column models, the recorded requests and the lists the fixture's callbacks fill. Delays the page
 * asks for are queued rather than timed, so a test decides when they run.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QListView>

#include "crm/pages/tasks/crm_tasks_page.h"
#include "crm_screen_fixture.h"
#include "crm_tasks_server.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using namespace crm_screens;
using namespace std::chrono_literals;
using common::DateTime;
using common::Json;
using crm_domain::TaskEntity;
using testing_support::FakeReply;

// Deadlines in the sample board are chosen around this moment: 09:00 the same day is already
// overdue, 18:00 is due today and the next morning is neither.
const DateTime kNow = DateTime::local(2026, 3, 5, 10, 0);

// Fills in the optional parts of a task so that cards have something to draw. It returns a fresh
// value, so a caller can change one field, such as a null priority, without touching other cards.
Json card(qint64 id, const char* title, qint64 status) {
    Json t = CrmTasksServer::task(id, title, status);
    t["owner"] = {{"id", "sso-" + std::to_string(id % 3)}, {"name", "  Ana   Maria Pop"}};
    t["priority"] = {{"id", 3}, {"name", "High"}, {"color", "#DC2626"}};
    t["type"] = {{"id", 1}, {"name", "Call"}};
    t["opportunity"] = {{"id", 101}, {"name", "Northwind   renewal "}};
    t["contact"] = {{"id", 501}, {"first_name", "Radu"}, {"last_name", "Ionescu"}};
    t["checklist_progress"] = {{"completed", 1}, {"total", 3}};
    return t;
}

// "To do" (1): two cards, one overdue since 09:00 and one due at 18:00; "Doing" (2, has more): one;
// "Done" (3): none; the column of tasks without a status.
Json sampleBoard() {
    Json overdue = card(11, "Call Radu about the renewal and the new terms of the contract", 1);
    overdue["deadline"] = "2026-03-05T09:00:00";
    Json later = card(12, "Send the offer", 1);
    later["deadline"] = "2026-03-05T18:00:00";
    later["priority"] = nullptr;
    Json doing = card(21, "Write the spring plan", 2);
    doing["deadline"] = "2026-03-06T09:00:00";
    // Array order decides the page index, while the string is the key used for lookup: key "1" is
    // page 0 and key "3" is page 2. The trailing true on "Doing" marks more tasks on the server,
    // which is what puts the plus in "1+" and "3+ tasks".
    Json b = {{"columns", Json::array({CrmTasksServer::column("1", "To do", Json::array({overdue, later})),
                                       CrmTasksServer::column("2", "Doing", Json::array({doing}), nullptr, true),
                                       CrmTasksServer::column("3", "Done", Json::array(), "done"),
                                       CrmTasksServer::column("unspecified", "No status", Json::array())})}};
    // Indexed by position, not by status id, so index 1 is the column with key "2".
    b["columns"][1]["color"] = "#2563EB";
    // A string that is no colour, so the board also has to load with a value it cannot parse.
    b["columns"][3]["color"] = "not a colour";
    return b;
}

// Holds the fake server, the page under test and a record of what the page reported through its
// callbacks. The lists are plain members that SetUp does not clear, so a test that runs a second
// round has to empty those it compares.
class CrmTasksPageTest : public CrmScreenTest {
protected:
    // The fake server is registered in the locator first, and the domain is then configured from
    // that same locator.
    void SetUp() override {
        CrmScreenTest::SetUp();
        api.registerIn(common::ServiceLocator::instance());
        crm_domain::configureCrmDomainDependencies(common::ServiceLocator::instance());
        shared::Haptics::setKindHandler([this](shared::HapticKind kind) { haptics << kind; });
    }
    // The haptics handler is set through a static call and captures this fixture. It is replaced
    // with an empty one first, so no later haptic can reach a fixture that is gone.
    void TearDown() override {
        shared::Haptics::setKindHandler({});
        CrmScreenTest::TearDown();
    }

    // Registers the board reply before the page exists, because the page loads without being asked
    // to. It returns once loading has ended and the layout has settled, so callers can use card
    // positions straight away.
    CrmTasksPage* openPage(Layout layout, const Json& board = sampleBoard()) {
        api.server.on("GET", "/crm/v2/tasks/board", FakeReply::json(200, board));
        signIn();
        openWindow(layout);
        // The clock is fixed and the long press cut to 60 ms, which keeps the due texts stable and
        // the drags quick. These are designated initialisers, so they must stay in the order in
        // which the options are declared.
        m_page = new CrmTasksPage({.onBack = [this] { ++backs; },
                                   .now = [] { return kNow; },
                                   .longPressMs = 60,
                                   .schedule =
                                       [this](int ms, QObject*, std::function<void()> then) {
                                           // Nothing runs here: the delay and the callback are
                                           // only stored. Tests take callbacks out of pending but
                                           // leave scheduled alone, so the size of scheduled is
                                           // the total number of requests so far.
                                           scheduled << ms;
                                           pending << std::move(then);
                                       },
                                   .openTask = [this](CrmTasksController*, qint64 id) { opened << id; }},
                                  m_navigator);
        m_page->setGeometry(m_navigator->rect());
        m_page->show();
        waitUntil([&] { return !m_page->controller()->loading.value(); });
        settle();
        return m_page;
    }
    QWidget* top() const { return m_navigator->window(); }
    // Moves and releases in a drag are sent to the window, so a point inside a column or list must
    // first be put into window coordinates.
    QPoint inTop(QWidget* w, QPoint p) const { return w->mapTo(top(), p); }
    // The result is in the coordinates of the list's viewport. Rows after the cards work too: in
    // "To do", with two cards, row 2 is the add item.
    QPoint cardCentre(CrmTaskColumn* column, int row) const {
        QListView* list = column->list();
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Presses and holds on the card, waits until the page reports a drag, then moves and releases
    // on the window. Without the wait the move would come before the long press had run its time.
    // The caller gives the target in window coordinates.
    void dragCard(CrmTaskColumn* from, int row, QPoint to) {
        QListView* list = from->list();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cardCentre(from, row));
        waitUntil([&] { return m_page->dragged().has_value(); });
        QTest::mouseMove(top(), to);
        QTest::mouseRelease(top(), Qt::LeftButton, {}, to);
    }
    // Reads the tasks of the column's own model rather than the rows of the list, so the closing
    // lines are left out: "Doing" gives one title where its list has three rows.
    QStringList titles(CrmTaskColumn* column) const {
        QStringList out;
        for (const TaskEntity& t : column->model()->rows()) out << t.title;
        return out;
    }

    CrmTasksServer api;
    CrmTasksPage* m_page = nullptr;
    QList<shared::HapticKind> haptics;
    QList<int> scheduled;
    QList<std::function<void()>> pending;
    QList<qint64> opened;
    int backs = 0;
};

// The time zone is pinned because the clock-change rows depend on its dates, and the locale
// because the texts contain English day and month names.
TEST(CrmTaskTexts, DueLabelsCountCalendarDays) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    const QColor red(0xC9, 0x37, 0x2C), amber(0xB5, 0x47, 0x08), dark(0x3D, 0x45, 0x50), grey(0x5B, 0x64, 0x70);
    struct Case {
        const char* name;
        DateTime now;
        std::optional<DateTime> deadline;
        QString text;
        QColor color;
    };
    const DateTime ten = DateTime::local(2026, 6, 10, 10, 0);
    // Days are counted by date, not by elapsed hours: 23:00 yesterday is 11 hours before ten
    // o'clock, yet reads "1 day overdue". From 30 days on the text uses whole blocks of 30: 12 May
    // is 29 days back, 11 May is 30 and gives 1 month, 26 April is 45 and still gives 1, 27 March
    // is 75 and gives 2. Across the short Sunday, 00:20 to 00:10 the next day is 22 hours 50
    // minutes and still counts as one day.
    const Case cases[] = {
        {"none", ten, std::nullopt, QStringLiteral("No due date"), grey},
        {"earlier today", ten, DateTime::local(2026, 6, 10, 9, 0), QStringLiteral("Overdue 09:00"), red},
        {"later today", DateTime::local(2026, 6, 10, 8, 0), DateTime::local(2026, 6, 10, 9, 0),
         QStringLiteral("Today 09:00"), amber},
        {"tomorrow", ten, DateTime::local(2026, 6, 11, 9, 0), QStringLiteral("Tomorrow 09:00"), dark},
        {"yesterday", ten, DateTime::local(2026, 6, 9, 23, 0), QStringLiteral("1 day overdue"), red},
        {"29 days", ten, DateTime::local(2026, 5, 12, 9, 0), QStringLiteral("29 days overdue"), red},
        {"30 days", ten, DateTime::local(2026, 5, 11, 9, 0), QStringLiteral("1 month overdue"), red},
        {"45 days", ten, DateTime::local(2026, 4, 26, 9, 0), QStringLiteral("1 month overdue"), red},
        {"75 days", ten, DateTime::local(2026, 3, 27, 9, 0), QStringLiteral("2 months overdue"), red},
        {"later this year", ten, DateTime::local(2026, 8, 4, 9, 0), QStringLiteral("Tue 4 Aug"), dark},
        {"next year", ten, DateTime::local(2027, 1, 4, 9, 0), QStringLiteral("4 Jan 2027"), dark},
        // The clocks go forward at 03:00 on 29 March 2026: that Sunday has 23 hours.
        {"tomorrow after a short day", DateTime::local(2026, 3, 29, 0, 30), DateTime::local(2026, 3, 30, 0, 15),
         QStringLiteral("Tomorrow 00:15"), dark},
        {"today across the change", DateTime::local(2026, 3, 29, 0, 30), DateTime::local(2026, 3, 29, 23, 45),
         QStringLiteral("Today 23:45"), amber},
        {"a day overdue across the change", DateTime::local(2026, 3, 30, 0, 10), DateTime::local(2026, 3, 29, 0, 20),
         QStringLiteral("1 day overdue"), red},
        // They go back at 04:00 on 25 October 2026: a 25-hour day.
        {"tomorrow after a long day", DateTime::local(2026, 10, 25, 23, 30), DateTime::local(2026, 10, 26, 23, 50),
         QStringLiteral("Tomorrow 23:50"), dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrmTaskDue due = CrmTaskTexts::due(c.deadline, c.now);
        EXPECT_EQ(due.text, c.text);
        EXPECT_EQ(due.color, c.color);
    }
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow. The checks above are EXPECTs, which do not return early, so a failed row still gets
    // here.
    QLocale::setDefault(QLocale::c());
}

TEST(CrmTaskTexts, AColumnLineCountsEarlierTodayAsOverdue) {
    const DateTime now = DateTime::local(2026, 6, 10, 10, 0);
    // Builds a task with nothing but a deadline; nullopt stands for a task without one, which
    // counts neither as overdue nor as due today.
    const auto due = [](std::optional<DateTime> at) {
        TaskEntity t;
        t.deadline = at;
        return t;
    };
    EXPECT_EQ(CrmTaskTexts::columnLine({due(std::nullopt)}, now).text, "Nothing overdue");
    // Of the four tasks, 09:00 today and 1 June are past and make "2 overdue", 18:00 today makes
    // "1 due today", and tomorrow's is not mentioned.
    const CrmTaskDue both =
        CrmTaskTexts::columnLine({due(DateTime::local(2026, 6, 10, 9, 0)), due(DateTime::local(2026, 6, 1, 9, 0)),
                                  due(DateTime::local(2026, 6, 10, 18, 0)), due(DateTime::local(2026, 6, 11, 9, 0))},
                                 now);
    EXPECT_EQ(both.text, "2 overdue \u00B7 1 due today");
    // One overdue task is enough to turn the whole line red.
    EXPECT_EQ(both.color, QColor(0xC9, 0x37, 0x2C));
    const CrmTaskDue today = CrmTaskTexts::columnLine({due(DateTime::local(2026, 6, 10, 18, 0))}, now);
    EXPECT_EQ(today.text, "1 due today");
    // With nothing overdue the line is grey, unlike the label of a single card due today, which is
    // amber.
    EXPECT_EQ(today.color, QColor(0x5B, 0x64, 0x70));
}

TEST(CrmTaskCardDelegate, TitlesBreakIntoAtMostThreeLinesThatFit) {
    CrmTaskCardDelegate delegate(nullptr, {}, nullptr);
    const QFontMetricsF metrics(CrmTaskCardDelegate::titleFont());
    const QString sentence =
        QStringLiteral("Call Radu about the renewal and the new terms of the contract before Friday");
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious-and-then-some");
    struct Case {
        const char* name;
        QString title;
        qreal width;
        int lines;
        QString joined;  // the lines put back together: with spaces, or none where a word was cut
        QString separator;
    };
    // Widths are fractions of the measured text, so the line counts do not hang on the font of the
    // machine. At 0.6 the sentence needs two lines; at 0.3 it would need at least four, so the
    // third line takes all that is left. The long word at 0.45 has no space to break at and is cut
    // into three pieces, hence the empty separator.
    const Case cases[] = {
        {"short", QStringLiteral("Send the offer"), 300, 1, QStringLiteral("Send the offer"), " "},
        {"spaces tidied", QStringLiteral("  Send\n the   offer "), 300, 1, QStringLiteral("Send the offer"), " "},
        {"empty", QString(), 300, 1, QString(), " "},
        {"two lines", sentence, metrics.horizontalAdvance(sentence) * 0.6, 2, sentence, " "},
        {"the rest on the third", sentence, metrics.horizontalAdvance(sentence) * 0.3, 3, sentence, " "},
        {"a word cut", word, metrics.horizontalAdvance(word) * 0.45, 3, word, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = delegate.titleLines(c.title, c.width);
        ASSERT_EQ(lines.size(), c.lines) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.join(c.separator), c.joined);
        // Each line but the third (elided when painted) fits, and none is empty but for an empty title.
        for (int i = 0; i < lines.size() && i < 2; ++i) {
            // The half pixel allows for rounding in the measured widths.
            EXPECT_LE(metrics.horizontalAdvance(lines[i]), c.width + 0.5) << lines[i].toStdString();
            if (!c.title.isEmpty()) EXPECT_FALSE(lines[i].isEmpty());
        }
    }
    // The card grows by a line of the title's font for each line the title takes.
    TaskEntity one;
    one.title = QStringLiteral("Send");
    TaskEntity three;
    // The sentence is doubled so that it still fills three lines at the larger width used for the
    // height below.
    three.title = sentence + u' ' + sentence;
    EXPECT_EQ(delegate.titleLines(three.title, 200).size(), 3);
    // The title area is at least 16 scaled units high, which a single line may not fill. With a
    // line spacing of 15 and a minimum of 16, one line takes 16 and three take 45, so the card
    // grows by 29: two lines less the 1 unit of padding. When the spacing is 16 or more the
    // correction is zero.
    EXPECT_NEAR(delegate.cardHeight(three, 300) - delegate.cardHeight(one, 300),
                2 * metrics.lineSpacing() - std::max<qreal>(0, shared::units::h(16) - metrics.lineSpacing()), 0.01);
}

TEST_F(CrmTasksPageTest, TheBoardShowsEveryStatusWithItsCardsAndCounts) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openPage(layout);
        // Two cards in "To do" and one in "Doing" make 3, and the plus is there because "Doing"
        // has more.
        EXPECT_EQ(m_page->subtitle(), "3+ tasks");
        EXPECT_EQ(m_page->chipTexts(), (QStringList{"Assigned to me", "Due date", "Filters", "Sort"}));
        ASSERT_EQ(m_page->columns().size(), 4);
        CrmTaskColumn* todo = m_page->column(QStringLiteral("1"));
        CrmTaskColumn* doing = m_page->column(QStringLiteral("2"));
        EXPECT_EQ(todo->countBadge()->text(), "2");
        EXPECT_EQ(doing->countBadge()->text(), "1+");
        EXPECT_EQ(todo->dueLine()->text(), "1 overdue \u00B7 1 due today");
        // Its one card is due tomorrow at 09:00, which counts neither as overdue nor as due today.
        EXPECT_EQ(doing->dueLine()->text(), "Nothing overdue");
        EXPECT_EQ(titles(todo).first(), "Call Radu about the renewal and the new terms of the contract");
        // The "has more" line and the add item close the list.
        const QAbstractItemModel* rows = doing->list()->model();
        // One card, the "has more" line and the add item.
        ASSERT_EQ(rows->rowCount(), 3);
        EXPECT_EQ(rows->index(1, 0).data().toString(), "More tasks in Doing on the web");
        EXPECT_EQ(rows->index(2, 0).data().toString(), "Add task");
        EXPECT_EQ(m_page->column(QStringLiteral("3"))->emptyState(),
                  "No tasks in Done / Add one here or drag a card from another status.");
        EXPECT_EQ(m_page->strip()->positionText(), "1/4");
        look(QStringLiteral("tasks_board_") + QString::fromUtf8(layout.name));
        // A tap on a card opens it on the page's controller; the add item says "coming soon".
        QTest::mouseClick(todo->list()->viewport(), Qt::LeftButton, {}, cardCentre(todo, 1));
        EXPECT_EQ(opened, QList<qint64>{12});
        // "To do" has no "has more" line, so the add item follows its two cards directly, at row
        // 2.
        QTest::mouseClick(todo->list()->viewport(), Qt::LeftButton, {}, cardCentre(todo, 2));
        waitUntil([&] { return !snackText().isEmpty(); });
        EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));
        // The strip shows another column.
        m_page->select(2);
        waitUntil([&] { return m_page->pager()->currentPage() == 2; });
        EXPECT_EQ(m_page->strip()->positionText(), "3/4");
        // SetUp does not empty this list. Left as it is, the second layout would find 12 twice and
        // fail the comparison above.
        opened.clear();
        // Each layout gets a fresh fixture. The SetUp after the last round leaves one in place for
        // the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(CrmTasksPageTest, EmptyAndFailedBoards) {
    // The first request fails and the second returns a board without columns. The 200 ms delay
    // keeps the retry in flight long enough to check the page while it loads.
    api.server.onSequence("GET", "/crm/v2/tasks/board",
                          {FakeReply::empty(500), FakeReply::json(200, Json{{"columns", Json::array()}}).after(200ms)});
    signIn();
    openWindow(kNarrow);
    // Created by hand because openPage registers a successful board reply of its own for the same
    // path.
    m_page = new CrmTasksPage({.now = [] { return kNow; }}, m_navigator);
    m_page->setGeometry(m_navigator->rect());
    m_page->show();
    waitUntil([&] { return !m_page->controller()->loading.value(); });
    EXPECT_EQ(m_page->placeholderState(), "Couldn't load the tasks / Check the connection and try again.");
    // Without a loaded board there is no count to show, so the subtitle falls back to a fixed
    // text.
    EXPECT_EQ(m_page->subtitle(), "Tasks by status");
    look(QStringLiteral("tasks_failed"));
    // The card stays while the retry runs, then says there is nothing.
    QTest::mouseClick(m_page->placeholderRetry(), Qt::LeftButton);
    // Checked straight after the click without waiting: the retry has to start loading within the
    // click itself.
    EXPECT_TRUE(m_page->controller()->loading.value());
    EXPECT_EQ(m_page->placeholderState(), "Couldn't load the tasks / Check the connection and try again.");
    waitUntil([&] { return !m_page->controller()->loading.value(); });
    EXPECT_EQ(m_page->placeholderState(), "No tasks yet / Tasks set up in the CRM show here.");
}

TEST_F(CrmTasksPageTest, ALongPressDragsACardToAnotherStatusAndARefusalSaysSo) {
    openPage(kNarrow);
    // Set before any drag, since a drop on another column sends the request on its own.
    api.server.on("PATCH", "/crm/tasks/12", FakeReply::json(200, card(12, "Send the offer", 2)));
    CrmTaskColumn* todo = m_page->column(QStringLiteral("1"));
    CrmTaskColumn* doing = m_page->column(QStringLiteral("2"));
    // Onto its own column: nothing is highlighted, moved or sent.
    SCOPED_TRACE("own column");
    dragCard(todo, 1, inTop(todo->list()->viewport(), cardCentre(todo, 0)));
    EXPECT_FALSE(todo->isHighlighted());
    EXPECT_EQ(titles(todo).size(), 2);
    EXPECT_TRUE(api.patches(12).isEmpty());

    // The next column peeks in at the right: it lights up under the card and takes it.
    const QPoint neighbour = inTop(doing, QPoint(8, doing->height() / 2));
    SCOPED_TRACE("next column");
    // The drag onto its own column has already left entries here, and the comparison below is for
    // the second drag alone.
    haptics.clear();
    // Spelled out instead of using dragCard, so that the highlight and the floating card can be
    // checked before the release.
    QTest::mousePress(todo->list()->viewport(), Qt::LeftButton, {}, cardCentre(todo, 1));
    waitUntil([&] { return m_page->dragged().has_value(); });
    EXPECT_EQ(m_page->dragged()->fromKey, "1");
    EXPECT_NEAR(m_page->draggedRect().width(), todo->width() - shared::units::w(20), 1);
    QTest::mouseMove(top(), neighbour);
    EXPECT_TRUE(doing->isHighlighted());
    look(QStringLiteral("tasks_drag"));
    QTest::mouseRelease(top(), Qt::LeftButton, {}, neighbour);
    EXPECT_EQ(m_page->dragOverlay(), nullptr);
    EXPECT_FALSE(doing->isHighlighted());
    EXPECT_EQ(haptics,
              (QList<shared::HapticKind>{shared::HapticKind::selectionClick, shared::HapticKind::mediumImpact}));
    // Read before waiting for the request: the card moves on the drop, not on the server's answer.
    EXPECT_EQ(titles(doing).first(), "Send the offer");  // at once, on top
    waitUntil([&] { return api.patches(12).size() == 1; });
    // The column's key is the text "2", but the status is sent as a number.
    EXPECT_EQ(api.patches(12)[0].body, R"({"status":2})");

    // Refused: the snack bar names it and it is back, on top of the column it came from.
    api.server.on("PATCH", "/crm/tasks/21", FakeReply::json(400, Json{{"detail", "Locked."}}));
    SCOPED_TRACE("refused");
    m_page->select(1);
    // "Done" has to peek in beside "Doing" before it can be a drop target, and the positions below
    // are taken from the live layout, so the page turn must have finished.
    waitUntil([&] { return m_page->pager()->currentPage() == 1; });
    settle();
    SCOPED_TRACE("shown");
    CrmTaskColumn* done = m_page->column(QStringLiteral("3"));
    // Row 1, because "Send the offer" was placed on top of this column and pushed "Write the
    // spring plan" down.
    dragCard(doing, 1, inTop(done, QPoint(8, done->height() / 2)));
    SCOPED_TRACE("dropped");
    waitUntil([&] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "Couldn't move \u201CWrite the spring plan\u201D");
    // The refused card does not go back to row 1, where it was picked up, but to the top, so the
    // two titles have changed places.
    EXPECT_EQ(titles(doing), (QStringList{"Write the spring plan", "Send the offer"}));
    EXPECT_TRUE(titles(done).isEmpty());
    EXPECT_EQ(api.patches(21)[0].body, R"({"status":3})");
}

TEST_F(CrmTasksPageTest, DraggingAtTheEdgeTurnsOneColumnAtATimeAndNotPastTheLast) {
    openPage(kNarrow);
    const int width = top()->width();
    const QPoint right(width - 5, top()->height() / 2);
    const QPoint left(5, top()->height() / 2);
    CrmTaskColumn* todo = m_page->column(QStringLiteral("1"));
    QTest::mousePress(todo->list()->viewport(), Qt::LeftButton, {}, cardCentre(todo, 0));
    waitUntil([&] { return m_page->dragged().has_value(); });
    QTest::mouseMove(top(), left);  // the first column: nothing before it
    // At the left edge of the first column no turn is started, so no delay is asked for either.
    EXPECT_TRUE(scheduled.isEmpty());
    QTest::mouseMove(top(), right);
    // Still at the edge while the first delay is pending, so this move must not ask for a second
    // turn.
    QTest::mouseMove(top(), right + QPoint(-1, 3));
    EXPECT_EQ(scheduled, QList<int>{770});  // one turn per 320 + 450 ms
    // The page turns although the stored callback has not run: the callback does not make the
    // turn, it allows the next one.
    waitUntil([&] { return m_page->index() == 1; });
    for (int column = 2; column <= 3; ++column) {
        // Running the callback ends the wait, and the next move at the edge turns one more column
        // and stores a new callback. So the index goes from 1 to 2 to 3, with three delays asked
        // for in all.
        pending.takeFirst()();
        QTest::mouseMove(top(), right);
        waitUntil([&] { return m_page->index() == column; });
    }
    pending.takeFirst()();
    QTest::mouseMove(top(), right);
    // The third callback has run and the card is at the edge again, but column 3 is the last: the
    // count of delays stays at 3 and the index does not change.
    EXPECT_EQ(scheduled.size(), 3);
    EXPECT_EQ(m_page->index(), 3);
    // Lets go away from the edges, so the drag is over before the fixture is torn down.
    QTest::mouseRelease(top(), Qt::LeftButton, {}, QPoint(width / 2, top()->height() / 2));
}

}  // namespace
}  // namespace crm

namespace crm {
namespace {

TEST_F(CrmTasksPageTest, ALongColumnPlacedInBatchesEndsWithEveryCardInPlaceAndTheLastOpens) {
    Json cards = Json::array();
    // Ids run from 1000 to 1449, so the row of a card is its id less 1000.
    for (int i = 0; i < 450; ++i) cards.push_back(card(1000 + i, "Call back about the spring offer", 1));
    CrmTasksPage* page =
        openPage(kNarrow, Json{{"columns", Json::array({CrmTasksServer::column("1", "To do", cards),
                                                        CrmTasksServer::column("2", "Doing", Json::array())})}});
    CrmTaskColumn* todo = page->column(QStringLiteral("1"));
    ASSERT_NE(todo, nullptr);
    QListView* list = todo->list();
    const QAbstractItemModel* rows = list->model();
    ASSERT_EQ(rows->rowCount(), 451);  // the cards, then "Add task"
    // Every card is placed in the end, below the one before it, and the list scrolls to the last.
    waitUntil([&] { return list->visualRect(rows->index(450, 0)).isValid(); });
    EXPECT_GT(list->visualRect(rows->index(300, 0)).top(), list->visualRect(rows->index(299, 0)).top());
    list->scrollToBottom();
    testing_support::flushEvents();
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(rows->index(450, 0))));
    // After the scroll row 0 lies above the viewport, so its centre has a negative y; the lookup
    // must still lead back to row 0.
    EXPECT_EQ(list->indexAt(cardCentre(todo, 0)).row(), 0);
    // A tap on the last card opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cardCentre(todo, 449));
    waitUntil([&] { return !opened.isEmpty(); });
    EXPECT_EQ(opened.last(), 1449);
}

}  // namespace
}  // namespace crm
