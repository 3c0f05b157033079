/*
 * Checks the meeting notes card at three levels: the text of its clock, the chat row that carries
 * the notes, and the painted card in both layouts. The card tests wrap a notes entity in a row and
 * give the host a builder that unpacks the row and paints a card from it. Whether a card is
 * expanded is kept in a state object keyed by row id, not in the card. A click on the toggle flips
 * that state, which has the host redraw the row, and the builder then reads the new value.
 */
#include <gtest/gtest.h>

#include "card_view_fixture.h"
#include "conversation_screens/widgets/chat_row_builders.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "shared/framework/translations.h"

using conversation::ChatCardStates;
using conversation::MeetingNotesCardWidget;
using conversation::MeetingNotesRow;
using conversation_domain::MeetingActionItemEntity;
using conversation_domain::MeetingNotesEntity;
using conversation_domain::MeetingTopicEntity;
using shared::ChatRow;
using shared::tr;
using namespace std::chrono_literals;

namespace {

// Sample notes whose values the expected texts depend on: 47 min 5 s and 4 people become a meta
// line starting "47:05 · ". With details false the four section lists stay empty, so the length of
// the overview alone decides whether there is something to expand.
MeetingNotesEntity notes(const QString& overview, bool details) {
    MeetingNotesEntity n;
    n.title = QStringLiteral("Weekly sync");
    n.duration = 47min + 5s;
    n.people = 4;
    n.overview = overview;
    if (details) {
        n.decisions << QStringLiteral("Ship the beta on Friday");
        n.actionItems << MeetingActionItemEntity{QStringLiteral("Write the release notes"), QStringLiteral("Ana"),
                                                 QStringLiteral("2025-05-09")}
                      << MeetingActionItemEntity{QStringLiteral("Book the room"), std::nullopt, std::nullopt};
        n.openQuestions << QStringLiteral("Who covers support on Saturday?");
        n.topics << MeetingTopicEntity{QStringLiteral("Release plan"), 65s, QStringLiteral("Dates and owners.")}
                 << MeetingTopicEntity{QStringLiteral("Hiring"), std::nullopt, QString()};
    }
    return n;
}

class MeetingNotesCardTest : public ::testing::Test {
protected:
    // Shows one row per pair, in list order. The pair's id becomes the row id, which is also the
    // key for the expanded state and for host.card().
    void showNotes(bool desktop, const QList<std::pair<QString, MeetingNotesEntity>>& list) {
        QList<ChatRow> rows;
        for (const auto& [id, n] : list) rows << MeetingNotesRow::row(id, n, common::DateTime::now());
        host.show(
            desktop, {},
            [this](const ChatRow& row, qreal width) -> std::optional<conversation::cards::PaintedCard> {
                // A row that holds no notes gives no card instead of dereferencing an empty
                // optional.
                const auto n = MeetingNotesRow::notesOf(row);
                if (!n) return std::nullopt;
                // The id is copied because the click handler keeps it after this call, when the
                // row reference may no longer be valid.
                const QString id = row.id;
                return MeetingNotesCardWidget(*n, states.notesExpanded(id), [this, id] { states.toggleNotes(id); })
                    .card(width);
            },
            rows);
    }

    // Declared before states, whose callback uses it: members are destroyed in reverse order, so
    // the host is still there while states goes.
    CardViewHost host;
    ChatCardStates states{{}, [this](const QString& rowId) { host.redraw(rowId); }};
};

}  // namespace

// Parts of a second are cut off, not rounded (1999 ms gives 0:01), a negative duration gives 0:00,
// and hours run on past a day (25 h 1 s gives 25:00:01). Minutes get a leading zero once there is
// an hour in front: 1:02:09 against 7:05.
TEST(MeetingNotesClock, MinutesBelowAnHourHoursFromOne) {
    const struct {
        std::chrono::milliseconds duration;
        const char* text;
    } cases[] = {{0s, "0:00"},           {65s, "1:05"},    {7min + 5s, "7:05"},
                 {59min + 59s, "59:59"}, {1h, "1:00:00"},  {1h + 2min + 9s, "1:02:09"},
                 {25h + 1s, "25:00:01"}, {1999ms, "0:01"}, {-5s, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(MeetingNotesCardWidget::clock(c.duration), QLatin1String(c.text));
}

TEST(MeetingNotesRows, TheRowCarriesTheNotesCentred) {
    const ChatRow row = MeetingNotesRow::row(QStringLiteral("m1"), notes(QStringLiteral("x"), false),
                                             common::DateTime::utc(2025, 1, 2));
    EXPECT_EQ(row.authorId, QStringLiteral("meeting_notes"));
    EXPECT_EQ(row.meta(QStringLiteral("centered_row")), QVariant(true));
    EXPECT_EQ(MeetingNotesRow::notesOf(row), notes(QStringLiteral("x"), false));
    // A row of the same type whose payload is plain text is refused, so a reader of the row gets
    // no value rather than an empty entity.
    EXPECT_FALSE(MeetingNotesRow::notesOf(
        ChatRow::customRow(QStringLiteral("m1"), QStringLiteral("meeting_notes"), common::DateTime::now(),
                           {{QStringLiteral("meeting_notes"), QStringLiteral("text")}})));
}

TEST_F(MeetingNotesCardTest, TheToggleAppearsFromTheHundredAndSixtyFirstCharacter) {
    // The long overview and the filled sections would both earn a toggle; the status alone has to
    // suppress it.
    MeetingNotesEntity preparing = notes(QString(300, u'p'), true);
    preparing.status = QStringLiteral("transcribing");
    MeetingNotesEntity bare = notes(QString(), false);
    // Without a duration and with zero people the meta line has nothing to show, so just the two
    // title lines remain.
    bare.duration.reset();
    bare.people = 0;
    const struct {
        const char* id;
        MeetingNotesEntity notes;
        bool toggle;
    } cases[] = {
        {"n160", notes(QString(160, u'a'), false), false},
        {"n161", notes(QString(161, u'b'), false), true},
        {"details", notes(QString(), true), true},
        {"preparing", preparing, false},
        {"bare", bare, false},
    };
    for (const auto& c : cases) {
        showNotes(false, {{QLatin1String(c.id), c.notes}});
        const auto& card = host.card(QLatin1String(c.id));
        EXPECT_EQ(card.areaRect(QStringLiteral("toggle")).has_value(), c.toggle) << c.id;
    }
    // Being prepared: the preparing line, no overview; no meta line without duration and people.
    for (const bool desktop : {false, true}) {
        showNotes(desktop, {{QStringLiteral("preparing"), preparing}, {QStringLiteral("bare"), bare}});
        const QStringList prep = host.card(QStringLiteral("preparing")).texts();
        EXPECT_TRUE(prep.contains(tr(QStringLiteral("meeting_notes_preparing"))));
        EXPECT_FALSE(prep.contains(QString(300, u'p')));
        EXPECT_TRUE(prep.contains(QStringLiteral("47:05 · ") +
                                  tr(QStringLiteral("meeting_notes_people_other"), {QStringLiteral("4")})));
        EXPECT_EQ(host.card(QStringLiteral("bare")).texts(),
                  (QStringList{tr(QStringLiteral("meeting_notes")), QStringLiteral("Weekly sync")}));
        host.screenshot(QStringLiteral("meeting_notes_preparing_") + (desktop ? "desktop" : "phone"));
    }
}

TEST_F(MeetingNotesCardTest, AClickExpandsTheSectionsAndAnotherCollapsesThem) {
    for (const bool desktop : {false, true}) {
        // The expanded state is kept per row id and outlives one pass of the loop, so the desktop
        // pass takes an id of its own and starts collapsed.
        const QString id = desktop ? QStringLiteral("d") : QStringLiteral("p");
        showNotes(desktop,
                  {{id, notes(QStringLiteral("We agreed on the beta date and split the work. ").repeated(5), true)}});
        const qreal collapsed = host.card(id).size.height();
        EXPECT_FALSE(host.card(id).texts().contains(tr(QStringLiteral("meeting_notes_decisions"))));
        host.screenshot(QStringLiteral("meeting_notes_collapsed_") + (desktop ? "desktop" : "phone"));
        ASSERT_TRUE(host.click(id, QStringLiteral("toggle")));
        const QStringList texts = host.card(id).texts();
        EXPECT_GT(host.card(id).size.height(), collapsed);
        for (const char* key : {"meeting_notes_decisions", "meeting_notes_action_items", "meeting_notes_open_questions",
                                "meeting_notes_topics", "meeting_notes_show_less"})
            EXPECT_TRUE(texts.contains(tr(QLatin1String(key)))) << key;
        // The action item with owner and date has its trailing text; the other stands alone.
        EXPECT_TRUE(texts.contains(QStringLiteral("Write the release notes — Ana · 2025-05-09")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Book the room")));
        // Exactly one text has the dash, so the item without owner and date is painted without a
        // dangling separator.
        EXPECT_EQ(texts.filter(QStringLiteral(" — ")).size(), 1);
        // A topic with a start shows its clock; one without shows its title alone.
        EXPECT_TRUE(texts.contains(QStringLiteral("1:05  ")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Hiring")));
        host.widget->jumpToEnd();
        host.screenshot(QStringLiteral("meeting_notes_expanded_") + (desktop ? "desktop" : "phone"));
        ASSERT_TRUE(host.click(id, QStringLiteral("toggle")));
        EXPECT_DOUBLE_EQ(host.card(id).size.height(), collapsed);
    }
}
