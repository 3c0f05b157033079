/*
 * Tests the poll card on two levels: the static rules of PollCardWidget (shares, choices, which
 * rows are polls) as plain calls, and painted cards in a CardViewHost that are clicked by the
 * names of their areas. For the second, poll() builds the entity, pollRow() wraps it in a chat row
 * and showPolls() gives the host a builder that turns each such row into a card. Clicks only
 * record votes and closes; the card keeps its old poll until replace() puts a new one into the
 * store. Animated values live in the fixture's states, outside the cards, because a card is built
 * anew for a drawing.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolTip>

#include "card_view_fixture.h"
#include "conversation_screens/widgets/poll_card_widget.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "shared/framework/translations.h"

// Lets a PollEntity be stored in a QVariant, as pollRow does. The macro has to stand outside any
// namespace and before the first such use.
Q_DECLARE_METATYPE(conversation_domain::PollEntity)

using conversation::PollCardWidget;
using conversation_domain::PollEntity;
using conversation_domain::PollOptionEntity;
using shared::ChatRow;
using shared::tr;
using testing_support::processEventsUntil;

namespace {

// Builds an open poll with one option per entry in votes, at most four because there are four
// names. The options get the ids 10, 11, 12 and 13, which the tests use in area names such as
// "option:11". The user's own votes are taken as given and are not added to the counts.
PollEntity poll(QList<qint64> votes, bool multiple = false, QList<qint64> mine = {}) {
    PollEntity p;
    p.question = QStringLiteral("Where do we meet for the offsite?");
    p.multiple = multiple;
    p.myVotes = mine;
    const QStringList names = {QStringLiteral("Lisbon"), QStringLiteral("Cluj, in the old town by the river"),
                               QStringLiteral("Berlin"), QStringLiteral("Online")};
    for (int i = 0; i < votes.size(); ++i) {
        PollOptionEntity o;
        o.id = 10 + i;
        o.text = names[i];
        o.votes = votes[i];
        // Voters are named by option and position, so the second voter of the first option is
        // "Voter 0.1".
        for (int v = 0; v < votes[i]; ++v) o.voterNames << QStringLiteral("Voter %1.%2").arg(i).arg(v);
        p.options << o;
    }
    // The number of voters is the largest count, not the sum: {2, 1} has three votes but two
    // voters. That difference lets a test tell the footer's number from the total the shares are
    // based on.
    p.totalVoters = 0;
    for (qint64 v : votes) p.totalVoters = qMax(p.totalVoters, v);
    return p;
}

// Stores the poll under the key "poll", where PollCardWidget::pollOf looks for it. The fixed time
// keeps the drawn card the same from run to run.
ChatRow pollRow(const QString& id, const PollEntity& p) {
    ChatRow row = ChatRow::customRow(id, QStringLiteral("me"), common::DateTime::local(2025, 4, 2, 9, 41),
                                     {{QStringLiteral("poll"), QVariant::fromValue(p)}});
    row.status = shared::ChatRowStatus::seen;
    return row;
}

// Rebuilds the text expected beside an option, with a wording of its own for exactly one vote. For
// 2 votes and a share of 67 it ends in " · 67%".
QString countText(qint64 votes, int share) {
    return (votes == 1 ? tr(QStringLiteral("poll_votes_one"))
                       : tr(QStringLiteral("poll_votes"), {QString::number(votes)})) +
           QStringLiteral(" · ") + QString::number(share) + u'%';
}

// Poll cards over a chat list; the votes and closes are recorded.
class PollCardTest : public ::testing::Test {
protected:
    void showPolls(bool desktop, QList<std::pair<QString, PollEntity>> polls, bool canClose = true) {
        QList<ChatRow> rows;
        for (const auto& [id, p] : polls) rows << pollRow(id, p);
        host.show(
            desktop, {},
            [this, canClose](const ChatRow& row, qreal width) -> std::optional<conversation::cards::PaintedCard> {
                // A row without a poll gets no card from this builder, and the check also protects
                // the dereference below.
                const auto p = PollCardWidget::pollOf(row);
                if (!p) return std::nullopt;
                PollCardWidget::Inputs inputs{row, *p, canClose, [this](const QList<qint64>& ids) { votes << ids; },
                                              [this] { ++closes; }};
                // The row's id becomes part of the animation's identity, since two cards can both
                // have a "fill:10". It is captured by value because the row is only a reference
                // passed to the builder.
                inputs.animate = [this, id = row.id](const QString& key, qreal target, int ms) {
                    return states.animated(id, key, target, ms);
                };
                return PollCardWidget(inputs).card(width);
            },
            rows);
    }

    // The poll of a row replaced, as the thread controller does after a vote.
    void replace(const QString& id, const PollEntity& p) {
        // The row must already be in the store, as the old one is dereferenced to be exchanged for
        // the new one.
        host.store.updateRow(*host.store.row(id), pollRow(id, p));
        host.redraw();
    }

    // The host is declared before the states because their callback redraws rows through it;
    // destruction runs in reverse, so the states are gone first.
    CardViewHost host;
    conversation::ChatCardStates states{{}, [this](const QString& id) { host.redraw(id); }};
    // One entry per vote, each being the complete new choice. An empty inner list is a vote taken
    // back, not a missing one. Entries pile up across showPolls calls until a test clears them.
    QList<QList<qint64>> votes;
    int closes = 0;
};

}  // namespace

// Halves are the interesting cases: 1 of 8 is 12.5 and becomes 13, -1 of 8 becomes -13, 1 of 200
// is 0.5 and becomes 1, while 1 of 201 falls just short and gives 0. A total of 0 gives 0 instead
// of a division. Rounding each share alone means they need not add up to 100: three thirds make
// 99.
TEST(PollCardRules, SharesAreWholePercentsWithHalvesAwayFromZero) {
    const struct {
        qint64 votes, total;
        int percent;
    } cases[] = {{0, 0, 0},   {1, 3, 33},  {2, 3, 67},  {1, 8, 13},   {3, 8, 38},
                 {1, 200, 1}, {1, 201, 0}, {5, 5, 100}, {-1, 8, -13}, {1, 2, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(PollCardWidget::percent(c.votes, c.total), c.percent) << c.votes << "/" << c.total;
}

// With a single choice a tap replaces the old vote, and tapping the own vote clears it. With
// several choices a tap adds or removes one id and keeps the others in place; a new id goes to the
// end, so {10, 12} and a tap on 11 give {10, 12, 11}, unsorted.
TEST(PollCardRules, TapsMakeTheCompleteNewChoice) {
    using Ids = QList<qint64>;
    const struct {
        bool multiple;
        Ids mine;
        qint64 tapped;
        Ids choice;
    } cases[] = {
        {false, {}, 11, {11}},
        {false, {11}, 11, {}},
        {false, {11}, 12, {12}},
        {true, {}, 10, {10}},
        {true, {10}, 12, {10, 12}},
        {true, {10, 12}, 11, {10, 12, 11}},
        {true, {10, 12, 11}, 12, {10, 11}},
    };
    for (const auto& c : cases) {
        const auto choice = PollCardWidget::choiceAfterTap(poll({1, 1, 1}, c.multiple, c.mine), c.tapped);
        ASSERT_TRUE(choice);
        EXPECT_EQ(*choice, c.choice);
    }
    PollEntity closed = poll({1, 1});
    closed.closedAt = common::DateTime::now();
    // A closed poll yields no value, which is different from the empty choice that takes a vote
    // back.
    EXPECT_FALSE(PollCardWidget::choiceAfterTap(closed, 10));
}

// What counts is the type of the value under the "poll" key. A text under that key, a custom row
// without it and a text message that merely says "poll" are all refused.
TEST(PollCardRules, OnlyPollEntitiesMakeACard) {
    EXPECT_TRUE(PollCardWidget::pollOf(pollRow(QStringLiteral("p"), poll({1}))));
    EXPECT_FALSE(
        PollCardWidget::pollOf(ChatRow::customRow(QStringLiteral("p"), QStringLiteral("me"), common::DateTime::now(),
                                                  {{QStringLiteral("poll"), QStringLiteral("text")}})));
    EXPECT_FALSE(PollCardWidget::pollOf(
        ChatRow::customRow(QStringLiteral("p"), QStringLiteral("me"), common::DateTime::now(), {})));
    EXPECT_FALSE(PollCardWidget::pollOf(
        ChatRow::textRow(QStringLiteral("p"), QStringLiteral("me"), common::DateTime::now(), QStringLiteral("poll"))));
}

TEST_F(PollCardTest, ShowsVotesAndSharesOfEachOption) {
    for (const bool desktop : {false, true}) {
        showPolls(desktop, {{QStringLiteral("none"), poll({0, 0, 0})},
                            {QStringLiteral("thirds"), poll({1, 1, 1}, false, {11})},
                            {QStringLiteral("two"), poll({2, 1}, true, {10, 11})}});
        const QStringList none = host.card(QStringLiteral("none")).texts();
        // Counting to three proves that each option shows its own line, which a mere contains
        // could not when the lines are equal.
        EXPECT_EQ(none.count(countText(0, 0)), 3);
        EXPECT_TRUE(none.contains(tr(QStringLiteral("poll_voted"), {QStringLiteral("0")})));
        EXPECT_EQ(host.card(QStringLiteral("thirds")).texts().count(countText(1, 33)), 3);
        // Here three votes come from two voters: the shares are 2 of 3 and 1 of 3, so 67 and 33.
        const QStringList two = host.card(QStringLiteral("two")).texts();
        EXPECT_TRUE(two.contains(countText(2, 67)));
        EXPECT_TRUE(two.contains(countText(1, 33)));
        // Shares of the votes; the footer counts voters.
        EXPECT_TRUE(two.contains(tr(QStringLiteral("poll_voted"), {QStringLiteral("2")})));
        EXPECT_TRUE(two.contains(tr(QStringLiteral("poll_multiple_hint"))));
        EXPECT_FALSE(none.contains(tr(QStringLiteral("poll_multiple_hint"))));
        host.screenshot(desktop ? QStringLiteral("poll_cards_desktop") : QStringLiteral("poll_cards_phone"));
    }
}

TEST_F(PollCardTest, ClicksVoteWithTheWholeChoice) {
    showPolls(false, {{QStringLiteral("one"), poll({1, 0, 0}, false, {10})}});
    // The row is not replaced between these clicks, so both start from the own vote for 10.
    // Tapping 10 takes it back and gives the empty list; tapping 12 moves it and gives {12}.
    ASSERT_TRUE(host.click(QStringLiteral("one"), QStringLiteral("option:10")));
    ASSERT_TRUE(host.click(QStringLiteral("one"), QStringLiteral("option:12")));
    EXPECT_EQ(votes, (QList<QList<qint64>>{{}, {12}}));

    // The votes of the first part would otherwise be counted in with those of the second.
    votes.clear();
    showPolls(true, {{QStringLiteral("many"), poll({0, 0, 0}, true)}});
    // Each vote comes back as the new poll, as the thread controller sends it.
    for (const qint64 id : {10, 11, 12, 11}) {
        ASSERT_TRUE(host.click(QStringLiteral("many"), QStringLiteral("option:%1").arg(id)));
        // Without this step each click would start from the empty choice and send a single id.
        // With it the choice grows to 10, 11, 12, and the last tap on 11 removes it again, leaving
        // {10, 12}.
        replace(QStringLiteral("many"), PollCardWidget::pollOf(*host.store.row("many"))->withMyVotes(votes.last()));
    }
    EXPECT_EQ(votes, (QList<QList<qint64>>{{10}, {10, 11}, {10, 11, 12}, {10, 12}}));
}

TEST_F(PollCardTest, APassedClosingTimeDrawsThePollClosed) {
    PollEntity passed = poll({2, 1}, true, {10});
    // Only the closing time lies in the past; closedAt is not set, so the time alone has to close
    // the card.
    passed.closesAt = common::DateTime::now().addSeconds(-1);
    for (const bool desktop : {false, true}) {
        showPolls(desktop, {{QStringLiteral("closed"), passed}});
        const auto& card = host.card(QStringLiteral("closed"));
        EXPECT_TRUE(card.texts().contains(tr(QStringLiteral("poll_closed"))));
        EXPECT_FALSE(card.texts().contains(tr(QStringLiteral("poll_multiple_hint"))));
        // The close button is missing although canClose is true here by default: a closed poll
        // cannot be closed again.
        EXPECT_FALSE(card.areaRect(QStringLiteral("close")));
        EXPECT_TRUE(card.texts().contains(countText(2, 67)));
        // The option's area still exists, so the click finds its target, but it must not lead to a
        // vote. The results stay readable.
        ASSERT_TRUE(host.click(QStringLiteral("closed"), QStringLiteral("option:11")));
        EXPECT_TRUE(votes.isEmpty());
        host.screenshot(QStringLiteral("poll_card_closed_") + (desktop ? "desktop" : "phone"));
    }
}

TEST_F(PollCardTest, TheCloseButtonIsTheAuthorsWhileOpen) {
    PollEntity anonymous = poll({1, 2});
    anonymous.anonymous = true;
    showPolls(true, {{QStringLiteral("p"), poll({1, 2})}, {QStringLiteral("a"), anonymous}});
    EXPECT_TRUE(host.card(QStringLiteral("a")).texts().contains(tr(QStringLiteral("poll_anonymous"))));
    EXPECT_TRUE(host.card(QStringLiteral("p")).texts().contains(tr(QStringLiteral("poll"))));
    ASSERT_TRUE(host.click(QStringLiteral("p"), QStringLiteral("close")));
    EXPECT_EQ(closes, 1);
    // The same open poll without the permission has no close area at all, rather than one that
    // ignores clicks.
    showPolls(true, {{QStringLiteral("p"), poll({1, 2})}}, false);
    EXPECT_FALSE(host.card(QStringLiteral("p")).areaRect(QStringLiteral("close")));
}

TEST_F(PollCardTest, VoterNamesShowAsToolTipsUnlessAnonymous) {
    PollEntity anonymous = poll({2, 1});
    anonymous.anonymous = true;
    PollEntity unnamed = poll({2, 1});
    // This poll has votes but no names, a case apart from the anonymous one, whose names are
    // present and must be held back.
    for (auto& o : unnamed.options) o.voterNames.clear();
    showPolls(true, {{QStringLiteral("named"), poll({2, 1})},
                     {QStringLiteral("anonymous"), anonymous},
                     {QStringLiteral("unnamed"), unnamed}});
    // The mouse rests on the first option of a card; the list shows the card's tip there.
    const auto hover = [this](const QString& row) {
        // The option's area is measured from the card's corner and the row's rectangle from the
        // widget's, so their sum is the point in the widget where the mouse should rest.
        const QRectF place = *host.card(row).areaRect(QStringLiteral("option:10"));
        const auto element = host.widget->elementRect(row);
        if (!element) return false;
        const QPointF at = element->topLeft() + place.center();
        // No button is held, which makes this a hover. It is sent straight to the widget, so the
        // real pointer plays no part.
        QMouseEvent move(QEvent::MouseMove, at, host.widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(host.widget.get(), &move);
        return true;
    };
    ASSERT_TRUE(hover(QStringLiteral("named")));
    ASSERT_TRUE(processEventsUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Voter 0.0, Voter 0.1"));
    // The tip of the named card is visible when each pass begins, so its vanishing shows that the
    // other card has none. Hovering the named card again at the end restores that start; without
    // it the second pass would succeed with nothing to hide.
    for (const QString row : {QStringLiteral("anonymous"), QStringLiteral("unnamed")}) {
        ASSERT_TRUE(hover(row));
        ASSERT_TRUE(processEventsUntil([] { return !QToolTip::isVisible(); })) << row.toStdString();
        ASSERT_TRUE(hover(QStringLiteral("named")));
        ASSERT_TRUE(processEventsUntil([] { return QToolTip::isVisible(); }));
    }
}

TEST_F(PollCardTest, BarsAndMarksMoveToTheNewVotes) {
    showPolls(false, {{QStringLiteral("p1"), poll({1, 0})}});
    const QString row = QStringLiteral("p1");
    // Values run from 0 to 1, with one key per option for the bar ("fill:10") and for the mark
    // ("mark:11"). With votes {1, 0} the first bar is full and the second empty.
    EXPECT_EQ(states.animatedValue(row, QStringLiteral("fill:10")), 1.0) << "the first drawing stands at once";
    EXPECT_EQ(states.animatedValue(row, QStringLiteral("fill:11")), 0.0);
    EXPECT_EQ(states.animatedValue(row, QStringLiteral("mark:11")), 0.0);

    // My vote for the second option comes back: its bar grows to half, the first shrinks, my mark fills.
    QElapsedTimer clock;
    // The clock starts before the change, so the time it shows is never shorter than the time the
    // motion has had.
    clock.start();
    replace(row, poll({1, 1}, false, {11}));
    const qreal grown = *states.animatedValue(row, QStringLiteral("fill:11"));
    const qreal filled = *states.animatedValue(row, QStringLiteral("mark:11"));
    EXPECT_GE(grown, 0.0);
    // Read well within the motion (a loaded machine may take longer), the values are on their way.
    if (clock.elapsed() < PollCardWidget::markMs / 2) {
        EXPECT_LT(grown, 0.5) << "the bar moves, it does not jump";
        EXPECT_LT(filled, 1.0);
    }
    struct Settled {
        const char* key;
        qreal value;
    };
    // Comparing for equality works because 0.5 and 1.0 are exact as floating point numbers, and it
    // demands that the motion ends on its target and not merely near it. One vote each makes both
    // bars half full.
    for (const Settled& s : {Settled{"fill:10", 0.5}, Settled{"fill:11", 0.5}, Settled{"mark:11", 1.0}}) {
        EXPECT_TRUE(processEventsUntil([&] { return states.animatedValue(row, QString::fromLatin1(s.key)) == s.value; },
                                       std::chrono::seconds(2)))
            << s.key;
    }
    // The frames painted the row while it moved and stop once it stands.
    EXPECT_TRUE(processEventsUntil([&] { return !host.widget->animating(); }, std::chrono::seconds(2)));
    host.screenshot(QStringLiteral("poll_card_after_vote_phone"));
}
