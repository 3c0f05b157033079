/*
 * Checks the agent's rows in a chat: how a row's kind, text and joins are read, and how the
 * typing, reasoning, question and action rows look and respond. The reader tests call static
 * functions on hand-built rows. The AgentViewsTest ones put rows into a real chat list through
 * show(), click named areas of the cards and read the answers from the vectors the callbacks fill.
 * State such as picked options or an open reasoning text lives in ChatCardStates and not in the
 * rows, so it outlasts a change of rows until resetStates() replaces it.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>

#include "card_view_fixture.h"
#include "conversation_screens/widgets/agent_cards.h"
#include "conversation_screens/widgets/chat_row_builders.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "shared/framework/translations.h"
#include "shared/utils/color_utils.h"

using conversation::AgentActionAnswer;
using conversation::AgentActionCardWidget;
using conversation::AgentChatRow;
using conversation::AgentQuestionCardWidget;
using conversation::AgentRowContext;
using conversation::AgentRowKind;
using conversation::AgentTypingRowWidget;
using shared::ChatRow;
using shared::tr;
using squad_domain::ApprovalsEntity;
using squad_domain::ApprovalSeverityType;
using testing_support::processEventsUntil;

namespace {

// A fixed time keeps rows and pictures independent of the clock.
const common::DateTime kAgentViewTime = common::DateTime::local(2025, 4, 2, 9, 41);

// Without an answer the row is still open; passing one makes it an answered row.
ChatRow agentViewRow(const QString& id, AgentRowKind kind, const QString& text,
                     std::optional<ApprovalsEntity> approval = {}, std::optional<QList<QString>> answer = {}) {
    return AgentChatRow::row(id, kind, kAgentViewTime, text, approval, answer);
}

// The question here differs from the text the tests give the row, so a check can tell which of the
// two was read.
ApprovalsEntity agentQuestion(QList<QString> options, bool multiple) {
    ApprovalsEntity a;
    a.approvalId = QStringLiteral("ap-q");
    a.question = QStringLiteral("Which report should I prepare?");
    a.options = options;
    a.allowMultiple = multiple;
    return a;
}

// The three descriptions are one with blanks around it, one empty and one plain, so a test can see
// both trimming and dropping.
ApprovalsEntity agentAction(std::optional<ApprovalSeverityType> severity, double confidence) {
    ApprovalsEntity a;
    a.approvalId = QStringLiteral("ap-a");
    a.actionRequires = QStringLiteral("Send the invoice to the client");
    a.severity = severity;
    a.actionDescription = QList<QString>{QStringLiteral("  Email invoice 2025-041 to ana@example.test "), QString(),
                                         QStringLiteral("Mark it as sent in the ledger")};
    a.confidence = confidence;
    return a;
}

// Agent rows over a chat list, drawn by the screen's builders; answers and focus requests are recorded.
class AgentViewsTest : public ::testing::Test {
protected:
    void show(bool desktop, const QList<ChatRow>& rows, bool enabled = true) {
        context.embedded = desktop;
        context.face = {std::nullopt, QStringLiteral("Orbit Planner")};
        context.enabled = enabled;
        // This is a plain pointer to what owned holds. Call resetStates() before show(), never
        // between show() and a click, or the context would point to deleted states.
        context.states = owned.get();
        context.answerQuestion = [this](const QString& id, const QList<QString>& answers) {
            questionAnswers.push_back({id, answers});
        };
        context.answerAction = [this](const QString& id, AgentActionAnswer a) { actionAnswers.push_back({id, a}); };
        context.focusComposer = [this] { ++focusRequests; };
        // Works on a copy of the context and looks the neighbours up by id at each draw, because
        // setRows() can replace the rows that earlier pointers referred to.
        const auto withNeighbours = [this](const ChatRow& row) {
            AgentRowContext c = context;
            const auto& all = host.store.rows();
            for (qsizetype i = 0; i < all.size(); ++i)
                if (all[i].id == row.id) {
                    // The first row has no previous and the last has no next; a single row has
                    // neither.
                    c.previous = i > 0 ? &all[i - 1] : nullptr;
                    c.next = i + 1 < all.size() ? &all[i + 1] : nullptr;
                }
            return c;
        };
        // Both builders get the same context, so the cards whose areas a test clicks and the
        // elements the list draws agree on state and neighbours.
        host.show(
            desktop, {},
            [withNeighbours](const ChatRow& row, qreal width) {
                return conversation::agentRowCard(row, withNeighbours(row), width);
            },
            rows,
            [withNeighbours](const ChatRow& row, qreal width) {
                return conversation::agentRowElement(row, withNeighbours(row), width);
            });
    }

    // Fresh per-row states, as a newly opened chat has.
    void resetStates() {
        owned = std::make_unique<conversation::ChatCardStates>(conversation::MeetingCardServices{},
                                                               [this](const QString& id) { host.redraw(id); });
    }

    // The callback uses host, which is declared further down and so built later. It may only run
    // once the fixture is complete.
    std::unique_ptr<conversation::ChatCardStates> owned = std::make_unique<conversation::ChatCardStates>(
        conversation::MeetingCardServices{}, [this](const QString& id) { host.redraw(id); });
    conversation::ChatCardStates& states() { return *owned; }
    AgentRowContext context;
    CardViewHost host;
    std::vector<std::pair<QString, QList<QString>>> questionAnswers;
    std::vector<std::pair<QString, AgentActionAnswer>> actionAnswers;
    int focusRequests = 0;
};

}  // namespace

TEST(AgentRowReaders, KindTextBubbleAndJoins) {
    // The kind comes only from a text naming a kind on a custom row.
    ChatRow unknown = ChatRow::customRow(QStringLiteral("u"), QStringLiteral("agent"), kAgentViewTime,
                                         {{QStringLiteral("agent_row"), QStringLiteral("summary")}});
    ChatRow notText = ChatRow::customRow(QStringLiteral("n"), QStringLiteral("agent"), kAgentViewTime,
                                         {{QStringLiteral("agent_row"), 3}});
    ChatRow bare = ChatRow::customRow(QStringLiteral("b"), QStringLiteral("agent"), kAgentViewTime, {});
    ChatRow text = ChatRow::textRow(QStringLiteral("t"), QStringLiteral("me"), kAgentViewTime, QStringLiteral("hi"));
    ChatRow text2 = ChatRow::textRow(QStringLiteral("t2"), QStringLiteral("me"), kAgentViewTime, QStringLiteral("yo"));
    // A plain text row from the agent: it has no agent kind but shares its sender with the
    // answers, which the join cases below rely on.
    ChatRow textAgent =
        ChatRow::textRow(QStringLiteral("t3"), QStringLiteral("agent"), kAgentViewTime, QStringLiteral("hey"));
    const ChatRow answer = agentViewRow(QStringLiteral("a"), AgentRowKind::answer, QStringLiteral("Done."));
    const ChatRow answer2 = agentViewRow(QStringLiteral("a2"), AgentRowKind::answer, QStringLiteral("More."));
    const ChatRow typing = agentViewRow(QStringLiteral("ty"), AgentRowKind::typing, QString());
    const ChatRow reasoning = agentViewRow(QStringLiteral("r"), AgentRowKind::reasoning, QStringLiteral("Hmm"));
    const ChatRow question =
        agentViewRow(QStringLiteral("q"), AgentRowKind::question, QStringLiteral("Which?"), agentQuestion({}, false));
    const ChatRow action = agentViewRow(QStringLiteral("ac"), AgentRowKind::action, QString());

    // An expected reading for one row: its kind, if it has one, and whether it is drawn as a
    // bubble.
    struct Case {
        const ChatRow* row;
        std::optional<AgentRowKind> kind;
        bool bubble;
    };
    // Kind and bubble are separate matters. A plain text row is a bubble without a kind, while
    // reasoning, question and action have a kind and are no bubbles.
    const Case cases[] = {{&unknown, std::nullopt, false},
                          {&notText, std::nullopt, false},
                          {&bare, std::nullopt, false},
                          {&text, std::nullopt, true},
                          {&answer, AgentRowKind::answer, true},
                          {&typing, AgentRowKind::typing, true},
                          {&reasoning, AgentRowKind::reasoning, false},
                          {&question, AgentRowKind::question, false},
                          {&action, AgentRowKind::action, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->id.toStdString());
        EXPECT_EQ(AgentChatRow::kindOf(*c.row), c.kind);
        EXPECT_EQ(AgentChatRow::isBubble(*c.row), c.bubble);
    }
    // A row without text reads as an empty string, not as an error.
    EXPECT_EQ(AgentChatRow::textOf(bare), QString());
    EXPECT_EQ(AgentChatRow::textOf(answer), QStringLiteral("Done."));
    // The question is the one in the approval, not the row's own text, which is "Which?".
    EXPECT_EQ(AgentChatRow::approvalOf(question)->question, QStringLiteral("Which report should I prepare?"));
    EXPECT_FALSE(AgentChatRow::answerOf(question));
    EXPECT_FALSE(AgentChatRow::approvalOf(action));

    // Two rows, upper and lower, and whether they are drawn as joined. Either may be null, as at
    // the ends of the list.
    struct Pair {
        const ChatRow* a;
        const ChatRow* b;
        bool joins;
    };
    // Bubbles of one sender join, including the agent's plain text with its answer and the typing
    // row with the answer. A change of sender breaks the run, and so does a row that is no bubble,
    // even from the same agent. A missing neighbour never joins.
    const Pair pairs[] = {{&text, &text2, true},     {&text, &answer, false},      {&answer, &answer2, true},
                          {&typing, &answer, true},  {&answer, &reasoning, false}, {&textAgent, &answer, true},
                          {nullptr, &answer, false}, {&answer, nullptr, false}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE((p.a ? p.a->id : QStringLiteral("none")).toStdString() + " / " +
                     (p.b ? p.b->id : QStringLiteral("none")).toStdString());
        EXPECT_EQ(AgentChatRow::joins(p.a, p.b), p.joins);
    }
}

TEST(AgentRowReaders, GradientIsStableAndFollowsTheRule) {
    for (const QString& name : {QStringLiteral("Orbit Planner"), QStringLiteral("Lex"), QStringLiteral("Zed Ops")}) {
        SCOPED_TRACE(name.toStdString());
        const auto colours = conversation::agentGradient(name);
        EXPECT_EQ(colours, conversation::agentGradient(name));
        // Names with the same base colour share both colours.
        EXPECT_EQ(colours, conversation::agentGradient(QStringLiteral("  ") + name.toUpper()));
        const QColor start = colours.start.toHsl(), end = colours.end.toHsl();
        const QColor base = shared::ColorUtils::colorForString(name).toHsl();
        // Saturation is the base colour's raised by a tenth and then kept within 0.45 and 0.85:
        // 0.5 becomes 0.55, while 0.9 would be 0.99 and stops at 0.85.
        EXPECT_NEAR(start.hslSaturationF(), std::clamp(base.hslSaturationF() * 1.1, 0.45, 0.85), 0.01);
        EXPECT_NEAR(start.lightnessF(), 0.5, 0.01);
        EXPECT_NEAR(end.lightnessF(), 0.32, 0.01);
        // The end colour lies 40 degrees further round the colour circle, wrapping at 360, so a
        // start of 350 ends at 30. The tolerance of one degree leaves room for the rounding of
        // colour channels.
        EXPECT_NEAR(std::fmod(start.hslHueF() * 360 + 40, 360), end.hslHueF() * 360, 1.0);
    }
}

TEST(AgentRowReaders, TypingStatusIsTheLastNonBlankLine) {
    // Blank lines at the end are skipped and the line found is trimmed; a text of nothing but
    // blanks has no status at all.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QString(), std::nullopt},
        {QStringLiteral(" \n  \n"), std::nullopt},
        {QStringLiteral("Reading the calendar"), QStringLiteral("Reading the calendar")},
        {QStringLiteral("Reading the calendar\n  Drafting the reply  \n   \n"), QStringLiteral("Drafting the reply")},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(AgentTypingRowWidget::statusLine(text), line) << text.toStdString();

    // Dot 0 is highest a fifth into the cycle; dot 1 follows 0.18 later; past 0.4 a dot rests.
    const auto top = AgentTypingRowWidget::dot(0.2, 0);
    EXPECT_NEAR(top.lift, 4, 1e-6);
    // Comparing rgb() leaves the alpha out, so only the colour itself is checked.
    EXPECT_EQ(top.color.rgb(), QColor(0xFF5B6675).rgb());
    // Dot 1 runs 0.18 behind, so 0.38 puts it at 0.2, the peak that dot 0 has above.
    EXPECT_NEAR(AgentTypingRowWidget::dot(0.38, 1).lift, 4, 1e-6);
    const auto rest = AgentTypingRowWidget::dot(0.7, 0);
    EXPECT_EQ(rest.lift, 0);
    EXPECT_EQ(rest.color.rgb(), QColor(0xFFB5BCC5).rgb());
    // Dot 2 at v = 0 wraps to t = 0.64: resting.
    EXPECT_EQ(AgentTypingRowWidget::dot(0, 2).lift, 0);
}

TEST_F(AgentViewsTest, TypingRowKeepsTheListAnimatingWhileShown) {
    const ChatRow typing =
        agentViewRow(QStringLiteral("typing"), AgentRowKind::typing, QStringLiteral("Looking\nChecking the inbox"));
    show(false, {typing});
    // The list starts animating only after it has gone through some events, so this waits up to
    // two seconds instead of checking at once.
    EXPECT_TRUE(processEventsUntil([&] { return host.widget->animating(); }, std::chrono::seconds(2)));
    // Gone from the store: the frames stop.
    host.store.setRows({agentViewRow(QStringLiteral("a"), AgentRowKind::answer, QStringLiteral("Done"))});
    EXPECT_TRUE(processEventsUntil([&] { return !host.widget->animating(); }, std::chrono::seconds(2)));
}

TEST_F(AgentViewsTest, ReasoningTogglesFromItsHeaderAndKeepsDesktopTextOpen) {
    // Long enough to be cut when closed at either width, so opening it makes a difference in
    // height that can be measured.
    const QString reasoning = QStringLiteral(
        "First I look at the open invoices of the quarter and the payments that came in since Monday. Then I "
        "compare them with the ledger, line by line, to find the ones that were paid twice or not at all. Last, I "
        "write down what the team should do about each of them. For the ones paid twice I draft a note to the "
        "client, and for the unpaid ones a friendly reminder with the invoice attached and the due date.");
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        // Both rounds use the row id "r", and the states are kept by id. Fresh ones stop the
        // second round from depending on how the first ended.
        resetStates();
        show(desktop, {agentViewRow(QStringLiteral("r"), AgentRowKind::reasoning, reasoning)});
        // The closed height is kept as the measure for both directions: the card must grow past it
        // and later come back to exactly this value.
        const qreal closed = host.card(QStringLiteral("r")).size.height();
        ASSERT_TRUE(host.click(QStringLiteral("r"), QStringLiteral("header")));
        EXPECT_TRUE(states().reasoningExpanded(QStringLiteral("r")));
        // The height grows over its animation to the whole text.
        EXPECT_TRUE(processEventsUntil([&] { return states().reasoningOpenness(QStringLiteral("r")) >= 1; },
                                       std::chrono::seconds(2)));
        // Openness comes from the states and the height from the card built out of them, so the
        // card is waited for separately.
        EXPECT_TRUE(processEventsUntil([&] { return host.card(QStringLiteral("r")).size.height() > closed + 20; },
                                       std::chrono::seconds(2)));
        host.screenshot(desktop ? QStringLiteral("agent_reasoning_open_desktop")
                                : QStringLiteral("agent_reasoning_open_phone"));
        // A tap on the open text: the phone closes it, the desktop keeps it for selecting.
        const bool tapped = host.click(QStringLiteral("r"), QStringLiteral("text"));
        // A click returns whether something took it. On the desktop the open text must leave it
        // alone, so false is the expected result there.
        EXPECT_EQ(tapped, !desktop);
        EXPECT_EQ(states().reasoningExpanded(QStringLiteral("r")), desktop);
        // The desktop text is still open at this point, so the header closes it. Both rounds then
        // check the same way back.
        if (desktop) {
            ASSERT_TRUE(host.click(QStringLiteral("r"), QStringLiteral("header")));
            EXPECT_FALSE(states().reasoningExpanded(QStringLiteral("r")));
        }
        EXPECT_TRUE(processEventsUntil([&] { return states().reasoningOpenness(QStringLiteral("r")) <= 0; },
                                       std::chrono::seconds(2)));
        EXPECT_TRUE(processEventsUntil([&] { return host.card(QStringLiteral("r")).size.height() == closed; },
                                       std::chrono::seconds(2)));
    }
}

TEST_F(AgentViewsTest, SingleChoiceSubmitsOneTapAndOtherFocusesTheComposer) {
    // The last option is written with blanks and capitals on purpose: it must still be recognised
    // as the "other" choice.
    const ApprovalsEntity approval =
        agentQuestion({QStringLiteral("Sales"), QStringLiteral("Hiring"), QStringLiteral("  OTHERS ")}, false);
    show(false, {agentViewRow(QStringLiteral("q"), AgentRowKind::question, QStringLiteral("Which report?"), approval)});
    ASSERT_TRUE(host.click(QStringLiteral("q"), QStringLiteral("option:2")));
    // Choosing "other" sends no answer; it only asks for the composer, where the user can type
    // one.
    EXPECT_EQ(focusRequests, 1);
    EXPECT_TRUE(questionAnswers.empty());
    ASSERT_TRUE(host.click(QStringLiteral("q"), QStringLiteral("option:1")));
    ASSERT_EQ(questionAnswers.size(), 1u);
    // The answer carries the row's id "q", not the approval's id "ap-q".
    EXPECT_EQ(questionAnswers[0], std::make_pair(QStringLiteral("q"), QList<QString>{QStringLiteral("Hiring")}));
    // With a single choice the tap itself sends, so there is no Send button.
    EXPECT_FALSE(host.card(QStringLiteral("q")).areaRect(QStringLiteral("send")));

    // Answered: the chosen chip selected, the rest dimmed, nothing takes a tap.
    host.store.setRows({agentViewRow(QStringLiteral("q"), AgentRowKind::question, QStringLiteral("Which report?"),
                                     approval, QList<QString>{QStringLiteral("Hiring")})});
    host.redraw(QStringLiteral("q"));
    // The chips are computed straight from inputs here, which lets the test look at flags the
    // drawn card doesn't expose by name.
    AgentQuestionCardWidget::Inputs in;
    in.approval = approval;
    in.answers = QList<QString>{QStringLiteral("Hiring")};
    const auto chips = AgentQuestionCardWidget::chips(in);
    ASSERT_EQ(chips.size(), 3);
    EXPECT_TRUE(chips[1].selected);
    EXPECT_FALSE(chips[1].dimmed);
    EXPECT_TRUE(chips[0].dimmed && chips[2].dimmed);
    // The "other" chip shows the translated label and a pencil icon in place of the option's raw
    // text.
    EXPECT_EQ(chips[2].label, tr(QStringLiteral("agent_question_other")));
    EXPECT_EQ(chips[2].icon, QStringLiteral("card_pencil.svg"));
    // The clicks' return values are ignored on purpose. What counts is that neither counter below
    // has moved.
    for (const QString& place : {QStringLiteral("option:0"), QStringLiteral("option:2")})
        host.click(QStringLiteral("q"), place);
    EXPECT_EQ(questionAnswers.size(), 1u);
    EXPECT_EQ(focusRequests, 1);
}

TEST_F(AgentViewsTest, MultipleChoiceSendsThePickedOptionsInTapOrder) {
    const ApprovalsEntity approval = agentQuestion(
        {QStringLiteral("Sales"), QStringLiteral("Hiring"), QStringLiteral("Support"), QStringLiteral("Other")}, true);
    show(true, {agentViewRow(QStringLiteral("q"), AgentRowKind::question, QString(), approval)});
    // Nothing picked: Send does nothing.
    host.click(QStringLiteral("q"), QStringLiteral("send"));
    EXPECT_TRUE(questionAnswers.empty());
    // Picks Support, Sales and Hiring, takes Sales back with a second tap, then taps "Other". That
    // leaves Support and Hiring, in the order they were tapped and not the order in which they are
    // offered.
    for (const QString& place : {QStringLiteral("option:2"), QStringLiteral("option:0"), QStringLiteral("option:1"),
                                 QStringLiteral("option:0"), QStringLiteral("option:3")})
        ASSERT_TRUE(host.click(QStringLiteral("q"), place));
    EXPECT_EQ(states().agentSelection(QStringLiteral("q")),
              (QList<QString>{QStringLiteral("Support"), QStringLiteral("Hiring")}));
    // The picked chips and the Send button take their looks over 200 and 180 ms; the last one taken moves out.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return states().animatedValue(QStringLiteral("q"), QStringLiteral("chip:2")) == 1.0 &&
                   states().animatedValue(QStringLiteral("q"), QStringLiteral("chip:1")) == 1.0 &&
                   states().animatedValue(QStringLiteral("q"), QStringLiteral("chip:0")) == 0.0 &&
                   states().animatedValue(QStringLiteral("q"), QStringLiteral("send")) == 1.0;
        },
        std::chrono::seconds(2)));
    // The one request came from "Other", which didn't enter the selection and didn't clear it
    // either.
    EXPECT_EQ(focusRequests, 1);
    host.screenshot(QStringLiteral("agent_question_multiple_desktop"));
    // The very button that did nothing with an empty selection now sends the picked options.
    ASSERT_TRUE(host.click(QStringLiteral("q"), QStringLiteral("send")));
    ASSERT_EQ(questionAnswers.size(), 1u);
    EXPECT_EQ(questionAnswers[0].second, (QList<QString>{QStringLiteral("Support"), QStringLiteral("Hiring")}));

    // Answered: no pick-many row.
    host.store.setRows({agentViewRow(QStringLiteral("q"), AgentRowKind::question, QString(), approval,
                                     QList<QString>{QStringLiteral("Support")})});
    // An answered question no longer offers Send, although the earlier selection was never reset
    // by the test.
    EXPECT_FALSE(host.card(QStringLiteral("q")).areaRect(QStringLiteral("send")));
}

TEST_F(AgentViewsTest, WhileARunWorksNothingCanBePickedOrApproved) {
    // The last argument turns the context's enabled flag off. Both rows are unanswered, so that
    // flag is the only thing that can keep the taps from being sent.
    show(false,
         {agentViewRow(QStringLiteral("q"), AgentRowKind::question, QStringLiteral("Which?"),
                       agentQuestion({QStringLiteral("A"), QStringLiteral("B")}, false)),
          agentViewRow(QStringLiteral("a"), AgentRowKind::action, QString(),
                       agentAction(ApprovalSeverityType::low, 0.5))},
         false);
    host.click(QStringLiteral("q"), QStringLiteral("option:0"));
    host.click(QStringLiteral("a"), QStringLiteral("answer:accept"));
    EXPECT_TRUE(questionAnswers.empty());
    EXPECT_TRUE(actionAnswers.empty());
}

TEST_F(AgentViewsTest, ActionButtonsSendTheirAnswers) {
    show(false, {agentViewRow(QStringLiteral("a"), AgentRowKind::action, QString(),
                              agentAction(ApprovalSeverityType::high, 0.87))});
    const auto& card = host.card(QStringLiteral("a"));
    EXPECT_TRUE(card.texts().contains(QStringLiteral("Send the invoice to the client")));
    // The description was given with blanks around it and is drawn without them.
    EXPECT_TRUE(card.texts().contains(QStringLiteral("Email invoice 2025-041 to ana@example.test")));
    // The area's name contains the percentage shown, so finding it checks the number too: 0.87
    // becomes 87%.
    EXPECT_TRUE(card.areaRect(QStringLiteral("confidence:87%")));
    host.screenshot(QStringLiteral("agent_action_open_phone"));
    // Only the callback records an answer and the row itself is never marked as answered, so the
    // buttons stay and can be tried one after another.
    for (const auto& [place, answer] :
         {std::pair{QStringLiteral("answer:reject"), AgentActionAnswer::reject},
          std::pair{QStringLiteral("answer:accept_always"), AgentActionAnswer::alwaysApprove},
          std::pair{QStringLiteral("answer:accept"), AgentActionAnswer::approve}}) {
        // Cleared for each button, so the single entry expected below belongs to this click.
        actionAnswers.clear();
        ASSERT_TRUE(host.click(QStringLiteral("a"), place));
        ASSERT_EQ(actionAnswers.size(), 1u);
        EXPECT_EQ(actionAnswers[0], std::make_pair(QStringLiteral("a"), answer));
    }
}

TEST(AgentActionCard, ConfidenceHeadlineBulletsAndAnsweredChip) {
    // A value up to 1 is read as a fraction and a larger one as a percentage, so 0.87 and 87 both
    // give 87 and 1 gives 100. The result is kept within 0 and 100: -3 gives 0 and 250 gives 100.
    const std::pair<double, qreal> confidences[] = {{0.87, 87}, {87, 87}, {1, 100}, {0, 0}, {-3, 0}, {250, 100}};
    for (const auto& [value, shown] : confidences) EXPECT_NEAR(AgentActionCardWidget::confidence(value), shown, 1e-9);

    ApprovalsEntity a = agentAction(std::nullopt, 0);
    // A row text of blanks counts as none, so the headline falls back to the approval's own
    // wording. A real text wins and is trimmed, and with neither the headline is empty.
    EXPECT_EQ(AgentActionCardWidget::headline(QStringLiteral("  "), a),
              QStringLiteral("Send the invoice to the client"));
    EXPECT_EQ(AgentActionCardWidget::headline(QStringLiteral(" Pay "), a), QStringLiteral("Pay"));
    a.actionRequires.reset();
    EXPECT_EQ(AgentActionCardWidget::headline(QString(), a), QString());
    // Of the three descriptions the empty one is dropped and the padded one trimmed, which leaves
    // two bullets.
    EXPECT_EQ(AgentActionCardWidget::bullets(agentAction(std::nullopt, 0)),
              (QStringList{QStringLiteral("Email invoice 2025-041 to ana@example.test"),
                           QStringLiteral("Mark it as sent in the ledger")}));
    a.actionDescription.reset();
    EXPECT_TRUE(AgentActionCardWidget::bullets(a).isEmpty());

    // The match is on the exact stored word: "accept" is known but "approve" isn't, so that one
    // gets the general "answered" text, just like an empty list of answers.
    const std::pair<QList<QString>, QString> answered[] = {
        {{QStringLiteral("accept")}, QStringLiteral("agent_action_approved")},
        {{QStringLiteral("accept_always")}, QStringLiteral("agent_action_always_approved")},
        {{QStringLiteral("reject")}, QStringLiteral("agent_action_rejected")},
        {{QStringLiteral("approve")}, QStringLiteral("agent_action_answered")},
        {{}, QStringLiteral("agent_action_answered")}};
    for (const auto& [answers, key] : answered) EXPECT_EQ(AgentActionCardWidget::answeredKey(answers), key);

    // Drawn: a confidence of zero hides its row; the answered chip replaces the buttons.
    AgentActionCardWidget::Inputs in;
    in.approval = agentAction(std::nullopt, 0);
    in.answers = QList<QString>{QStringLiteral("accept")};
    in.accent = Qt::darkCyan;
    const auto card = AgentActionCardWidget::card(in, 400);
    EXPECT_TRUE(card.areaRect(QStringLiteral("answered:agent_action_approved")));
    EXPECT_FALSE(card.areaRect(QStringLiteral("answer:accept")));
    // The percentage is part of the area's name, so the check goes by prefix to catch any
    // confidence row.
    for (const auto& area : card.areas()) EXPECT_FALSE(area.name.startsWith(QStringLiteral("confidence:")));
    // An action without a severity still has a colour of its own.
    EXPECT_EQ(AgentActionCardWidget::severityColor(std::nullopt).rgb(), QColor(0xFF5B6675).rgb());
    EXPECT_EQ(AgentActionCardWidget::severityColor(ApprovalSeverityType::high).rgb(), QColor(0xFFB91C1C).rgb());
}

TEST(AgentIntro, ShowsDescriptionAndTalkButtonOnlyWhenGiven) {
    int talks = 0;
    // A description of blanks counts as missing, and an empty callback means there is nothing to
    // start, so neither label nor button is created.
    conversation::AgentIntroWidget bare({QStringLiteral("Orbit Planner"), QString(), QStringLiteral("   "), 80, {}});
    bare.resize(420, 700);
    bare.show();
    EXPECT_EQ(bare.descriptionLabel(), nullptr);
    EXPECT_EQ(bare.talkButton(), nullptr);
    conversation::AgentIntroWidget full({QStringLiteral("Orbit Planner"), std::nullopt,
                                         QStringLiteral("Plans your week, books rooms and keeps the team's "
                                                        "calendar tidy."),
                                         80, [&] { ++talks; }});
    full.resize(420, 700);
    full.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    ASSERT_NE(full.descriptionLabel(), nullptr);
    ASSERT_NE(full.talkButton(), nullptr);
    QWidget* button = full.talkButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Allows for the tap being reported after the click has returned. Waiting for exactly 1 also
    // keeps a double report from going unnoticed if both come at once.
    EXPECT_TRUE(processEventsUntil([&] { return talks == 1; }, std::chrono::seconds(2)));
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    // Pictures are only taken when the variable names a directory, which is created if needed.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        full.grab().save(QDir(dir).filePath(QStringLiteral("agent_intro_phone.png")));
        full.resize(1000, 700);
        full.grab().save(QDir(dir).filePath(QStringLiteral("agent_intro_desktop.png")));
    }
}

TEST_F(AgentViewsTest, ScreenshotsOfEveryAgentRow) {
    // One answer with a heading, bold text, a link, a table, a code block, a quote and a list, so
    // a single picture shows how each of them is drawn.
    const QString answer = QStringLiteral(
        "## Your week\n\nHere is **what I found** in the calendar, with a [link](https://example.test) that "
        "leads nowhere:\n\n| Day | Meetings |\n|---|---|\n| Monday | 3 |\n| Tuesday | 1 |\n\n"
        "```\nbook(room: \"Atlas\", at: \"10:00\")\n```\n\n> Keep Friday free.\n\n- `plan` the review\n- "
        "send the notes");
    for (const bool desktop : {false, true}) {
        // The row ids are the same in both rounds, so the desktop picture starts without any state
        // left from the phone.
        resetStates();
        // The user's message comes first, so the agent's first row follows a row from another
        // sender, as it would in a chat.
        ChatRow mine = ChatRow::textRow(QStringLiteral("m"), QStringLiteral("me"), kAgentViewTime,
                                        QStringLiteral("Plan my week please"));
        show(desktop,
             {mine,
              agentViewRow(QStringLiteral("r"), AgentRowKind::reasoning,
                           QStringLiteral("I read the calendar "
                                          "and the open tasks, "
                                          "then look for free "
                                          "slots for the "
                                          "reviews and the "
                                          "one-to-ones.")),
              agentViewRow(QStringLiteral("a1"), AgentRowKind::answer, answer),
              agentViewRow(
                  QStringLiteral("q"), AgentRowKind::question, QStringLiteral("Which report?"),
                  agentQuestion({QStringLiteral("Sales"), QStringLiteral("Hiring"), QStringLiteral("Other")}, false)),
              agentViewRow(QStringLiteral("ac"), AgentRowKind::action, QString(),
                           agentAction(ApprovalSeverityType::medium, 0.87), QList<QString>{QStringLiteral("accept")}),
              agentViewRow(QStringLiteral("ty"), AgentRowKind::typing,
                           QStringLiteral("Reading the calendar\nLooking for free slots on Thursday"))});
        // Tall enough to hold all the rows at once, since the picture is meant to show them
        // together. The widths stand for a phone and a desktop window.
        host.widget->resize(desktop ? 1100 : 420, 1900);
        host.redraw();
        // A row without a rectangle has no place in the list, so this catches a missing agent row
        // before the picture is taken.
        for (const QString& id : {QStringLiteral("r"), QStringLiteral("a1"), QStringLiteral("q"), QStringLiteral("ac"),
                                  QStringLiteral("ty")})
            EXPECT_TRUE(host.widget->rowRect(id)) << id.toStdString();
        host.screenshot(desktop ? QStringLiteral("agent_rows_desktop") : QStringLiteral("agent_rows_phone"));
    }
}
