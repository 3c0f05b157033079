/*
 * Checks the rules behind the chat widgets as plain values: how rows group and are spaced, how
 * text becomes runs, which mark a status shows, and how animations and gestures move. Many tests
 * walk a table of cases and name the failing one. The chip, swipe and scroll classes get the time
 * from their caller in milliseconds, so a test steps through an animation by changing the state at
 * a chosen instant and asking for the value at others. These classes keep state between calls, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimeZone>

#include "shared/framework/translations.h"
#include "shared/widgets/chat/agent_answer.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/chat/message_text_widget.h"

using namespace shared;

namespace {
// The kind is replaced on a finished text row, so an image or system row made here still carries
// the text "hello".
ChatRow at(const QString& id, const QString& author, common::DateTime time, ChatRowKind kind = ChatRowKind::text) {
    ChatRow row = ChatRow::textRow(id, author, time, QStringLiteral("hello"));
    row.kind = kind;
    return row;
}
common::DateTime local(int h, int m, int s = 0, int day = 10) { return common::DateTime::local(2025, 6, day, h, m, s); }
}  // namespace

TEST(ChatListRules, GroupsRowsOfOneAuthorWithinFiveMinutesOfOneDay) {
    // One minute from the row it is compared with and by the same author, so the threadPost entry
    // alone keeps it apart.
    const ChatRow post = at("p", "u1", local(10, 1)).withMetadata({{"threadPost", true}});
    struct Case {
        const char* name;
        ChatRow a, b;
        bool joins;
    } cases[] = {
        {"4:59 apart", at("a", "u1", local(10, 0)), at("b", "u1", local(10, 4, 59)), true},
        {"5:00 apart", at("a", "u1", local(10, 0)), at("b", "u1", local(10, 5, 0)), false},
        {"other author", at("a", "u1", local(10, 0)), at("b", "u2", local(10, 1)), false},
        {"across midnight", at("a", "u1", local(23, 59, 0, 10)), at("b", "u1", local(0, 1, 0, 11)), false},
        {"a system row", at("a", "u1", local(10, 0)), at("b", "u1", local(10, 1), ChatRowKind::system), false},
        {"a thread post", at("a", "u1", local(10, 0)), post, false},
        {"pictures group too", at("a", "u1", local(10, 0), ChatRowKind::image), at("b", "u1", local(10, 1)), true},
    };
    for (const Case& c : cases) EXPECT_EQ(ChatListRules::joins(&c.a, &c.b), c.joins) << c.name;
    // A missing first row, as above the top of a list, joins nothing and must not be dereferenced.
    EXPECT_FALSE(ChatListRules::joins(nullptr, &cases[0].b));
}

TEST(ChatListRules, DaySeparatorsCountCalendarDays) {
    // The current day is an argument, so the results do not depend on the day the test runs. From
    // two days back the date is written as day/month/year without leading zeros: 5/12/2024 is the
    // 5th of December.
    const QDate today(2025, 3, 15);
    EXPECT_EQ(ChatListRules::formatDateSeparator(QDateTime(today, QTime(0, 1)), today), tr("today"));
    EXPECT_EQ(ChatListRules::formatDateSeparator(QDateTime(today.addDays(-1), QTime(23, 59)), today), tr("yesterday"));
    EXPECT_EQ(ChatListRules::formatDateSeparator(QDateTime(today.addDays(-2), QTime(12, 0)), today), "13/3/2025");
    EXPECT_EQ(ChatListRules::formatDateSeparator(QDateTime(QDate(2024, 12, 5), QTime(8, 0)), today), "5/12/2024");
    // The night the clocks go forward has 23 hours; the day before is still "yesterday".
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime beforeChange(QDate(2025, 3, 30), QTime(0, 30), berlin);
    // From 00:30 on the 30th to the next midnight there are 22.5 hours, so counting spans of 24
    // hours would give 0 days. Comparing calendar dates gives 1.
    EXPECT_EQ(ChatListRules::formatDateSeparator(beforeChange, QDate(2025, 3, 31)), tr("yesterday"));
}

TEST(ChatListRules, InsetsAndSpacingFollowTheLayout) {
    // Margins run left, top, right, bottom, and the two sides mirror each other: {80, 0, 24, 0}
    // against {24, 0, 80, 0}. With the first style flag off, the second changes nothing, and the
    // spacing is 4 whether rows are joined or not.
    struct Case {
        ChatListStyle style;
        QMarginsF mine, others;
        qreal joined, apart;
    } cases[] = {
        {{true, true}, {80, 0, 24, 0}, {24, 0, 80, 0}, 2.5, 6},
        {{true, false}, {52, 0, 8, 0}, {8, 0, 52, 0}, 1.5, 5},
        {{false, true}, {72, 0, 32, 0}, {32, 0, 72, 0}, 4, 4},
        {{false, false}, {72, 0, 32, 0}, {32, 0, 72, 0}, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatListRules::sideInsets(c.style, true), c.mine);
        EXPECT_EQ(ChatListRules::sideInsets(c.style, false), c.others);
        EXPECT_EQ(ChatListRules::verticalSpacing(c.style, true), c.joined);
        EXPECT_EQ(ChatListRules::verticalSpacing(c.style, false), c.apart);
    }
}

TEST(ChatListRules, HighlightsEveryRowOfOneMessage) {
    // An id matches when it equals the message id or continues it with a colon. A bare prefix test
    // would also highlight "m10" for "m1".
    const std::optional<QString> m1 = QStringLiteral("m1");
    for (const char* id : {"m1", "m1:comment", "m1:a7"}) EXPECT_TRUE(ChatListRules::isHighlighted(id, m1)) << id;
    for (const char* id : {"m10", "m2", "xm1"}) EXPECT_FALSE(ChatListRules::isHighlighted(id, m1)) << id;
    EXPECT_FALSE(ChatListRules::isHighlighted("m1", std::nullopt));
}

TEST(ChatListRules, LinksOpenWithAWebSchemeAndKeepTheirLetters) {
    // An address without a scheme gets https. The assertion below stops the test before an empty
    // result is dereferenced.
    const auto www = ChatListRules::linkAddress("WWW.Example.com/A");
    ASSERT_TRUE(www);
    EXPECT_EQ(www->scheme().toStdString(), "https");
    EXPECT_EQ(www->host().toStdString(), "www.example.com");  // host names carry no letter case
    EXPECT_EQ(www->path().toStdString(), "/A");
    EXPECT_EQ(ChatListRules::linkAddress("http://example.com/x")->toString().toStdString(), "http://example.com/x");
    EXPECT_FALSE(ChatListRules::linkAddress("not an address"));
}

TEST(JumboEmoji, SizesOneToThreeEmojiOnly) {
    // What counts is the emoji as seen, not its code points: a flag or a joined family is one and
    // gets 56, two get 46 and three get 38. Spaces around and between them are ignored, but a
    // letter or digit rules the large size out, and blank text has no size either.
    struct Case {
        QString text;
        std::optional<qreal> size;
    } cases[] = {
        {"👍", 56},
        {" 👍👍 ", 46},
        {"👍 👍 👍", 38},
        {"👍👍👍👍", std::nullopt},
        {"🇷🇴", 56},                  // a flag: two regional indicators
        {"👨‍👩‍👧", 56},  // one family joined by zero-width joiners
        {"1️⃣", std::nullopt},   // a keycap
        {"123", std::nullopt},
        {"👍 ok", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(jumboEmojiSize(c.text), c.size) << c.text.toStdString();
}

TEST(ChatBubbleBorder, CornersAndTailByPlaceInAGroup) {
    // The flags stand for own bubble, tail, joined to the bubble above and joined to the one
    // below. A free end has radius 18, a joined end 6, and a tail makes the bottom 0.
    struct Case {
        const char* name;
        ChatBubbleBorder border;
        qreal top, bottom;
    } cases[] = {
        {"alone on a phone", {false, true, false, false}, 18, 0},
        {"first of a group", {false, false, false, true}, 18, 6},
        {"middle of a group", {false, false, true, true}, 6, 6},
        {"last on a phone", {true, true, true, false}, 6, 0},
        {"last on a desktop", {true, false, true, false}, 6, 18},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.border.innerTopRadius(), c.top) << c.name;
        EXPECT_EQ(c.border.innerBottomRadius(), c.bottom) << c.name;
    }
    // The tail sticks out 7 beyond the bubble's own edge, left for others and right for own bubbles.
    const QRectF box(100, 0, 200, 60);
    EXPECT_NEAR((ChatBubbleBorder{false, true}.path(box)).boundingRect().left(), 93, 0.01);
    EXPECT_NEAR((ChatBubbleBorder{true, true}.path(box)).boundingRect().right(), 307, 0.01);
    EXPECT_EQ((ChatBubbleBorder{true, false}.path(box).boundingRect()), box);
    // A tailed corner is square: the bottom corner point on the bubble's side lies inside.
    EXPECT_TRUE((ChatBubbleBorder{false, true}.path(box).contains(QPointF(100.5, 59.5))));
    // Without a tail the corner is an arc of radius 18 around (118, 42). The point lies 17.5 *
    // 1.414 = 24.7 from there, so it falls outside.
    EXPECT_FALSE((ChatBubbleBorder{false, false}.path(box).contains(QPointF(100.5, 59.5))));
}

TEST(MessageMeta, TicksFollowTheResolvedStatus) {
    const QColor white(Qt::white), meta = MessageMetaWidget::defaultColor();
    ChatRow row = ChatRow::textRow("m", "me", common::DateTime::utc(2025, 1, 1), "x");
    // A row's own status gives the mark directly. Without one, the sending entry gives the clock,
    // a failure time the exclamation mark, and neither of them the single tick. A colour from the
    // caller replaces the seen tick's own colour but not the red of an error.
    struct Case {
        std::optional<ChatRowStatus> status;
        bool sendingFlag;
        bool failed;
        StatusMark mark;
        std::optional<QColor> color;
        QColor expected;
    } cases[] = {
        {ChatRowStatus::sending, false, false, StatusMark::clock, std::nullopt, meta},
        {ChatRowStatus::sent, false, false, StatusMark::singleTick, std::nullopt, meta},
        {ChatRowStatus::delivered, false, false, StatusMark::singleTick, white, white},
        {ChatRowStatus::seen, false, false, StatusMark::doubleTick, std::nullopt, QColor(0xFF0F766E)},
        {ChatRowStatus::seen, false, false, StatusMark::doubleTick, white, white},
        {ChatRowStatus::error, false, false, StatusMark::exclamation, white, QColor(0xFFCF2A2A)},
        {std::nullopt, true, false, StatusMark::clock, std::nullopt, meta},
        {std::nullopt, false, true, StatusMark::exclamation, std::nullopt, QColor(0xFFCF2A2A)},
        {std::nullopt, false, false, StatusMark::singleTick, std::nullopt, meta},
    };
    for (const Case& c : cases) {
        // Works on a copy, so a flag or failure time set for one case does not reach the next.
        ChatRow r = row;
        r.status = c.status;
        if (c.sendingFlag) r = r.withMetadata({{"sending", true}});
        if (c.failed) r.failedAt = common::DateTime::utc(2025, 1, 1);
        const ResolvedStatus status = MessageMetaWidget::resolvedStatus(r);
        EXPECT_EQ(MessageMetaWidget::mark(status), c.mark);
        EXPECT_EQ(MessageMetaWidget::markColor(status, c.color, c.color.value_or(meta)), c.expected);
    }
}

TEST(MessageMeta, TimesAreLocalTwentyFourHour) {
    // The times are built as local ones, so the expected text does not hang on the machine's time
    // zone. Hours are padded to two digits and midnight is 00:00.
    const auto t = common::DateTime::local(2025, 1, 1, 9, 5);
    EXPECT_EQ(MessageMetaWidget::formatTime(t), "09:05");
    EXPECT_EQ(MessageMetaWidget::formatTime(common::DateTime::local(2025, 1, 1, 0, 0)), "00:00");
    EXPECT_EQ(MessageMetaWidget::formatTime(common::DateTime::local(2025, 1, 1, 23, 7)), "23:07");
}

namespace {
// A compact picture of runs: text with marks "b" bold, "i" italic, "u"
// underline, "s" strike, "L<address>" link, "M<id>" tappable mention, "m" mention style.
std::string describe(const QList<TextRun>& runs) {
    QStringList out;
    for (const TextRun& r : runs) {
        QString marks;
        if (r.bold) marks += 'b';
        if (r.italic) marks += 'i';
        if (r.underline) marks += 'u';
        if (r.strike) marks += 's';
        if (r.mentionStyle) marks += 'm';
        if (r.link) marks += "L<" + *r.link + ">";
        if (r.mentionId) marks += "M<" + *r.mentionId + ">";
        out << (marks.isEmpty() ? r.text : r.text + "[" + marks + "]");
    }
    return out.join('|').toStdString();
}
}  // namespace

TEST(MessageText, MarkupAndTokensBecomeRuns) {
    // Gives the display name for an id; a token whose id is missing here stays as typed. With
    // tappable off, the name keeps its mention style but carries no id.
    const QHash<QString, QString> mentions{{"sso7", "Ana Pop"}};
    struct Case {
        QString text;
        bool tappable;
        QString runs;
    } cases[] = {
        {"see http://a.io/x). ok", true, "see |http://a.io/x[L<http://a.io/x>]|).| ok"},
        {"HTTPS://A.IO and www.b.io, www c", true,
         "HTTPS://A.IO[L<HTTPS://A.IO>]| and |www.b.io[L<www.b.io>]|,| www c"},
        {"**bold _both_**", true, "bold [b]|both[bi]"},
        {"__under__ ~~gone~~", true, "under[u]| |gone[s]"},
        {"snake_case_name and _it_", true, "snake_case_name and |it[i]"},
        {"_ not italic_", true, "_ not italic_"},
        {"[**go** there](https://x.io)", true, "go[bL<https://x.io>]| there[L<https://x.io>]"},
        {"[label](ftp://x.io)", true, "[label](ftp://x.io)"},
        {"[www.a.io <@sso7>](https://x.io)", true, "www.a.io <@sso7>[L<https://x.io>]"},
        {"hi <@sso7>!", true, "hi |@Ana Pop[mM<sso7>]|!"},
        {"hi <@sso7>", false, "hi |@Ana Pop[m]"},
        {"hi <@nobody>", true, "hi |<@nobody>"},
        {"<!ALL> look", true, "@" + tr("all_key") + "[m]| look"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(MessageTextWidget::runs(c.text, mentions, c.tappable)), c.runs.toStdString())
            << c.text.toStdString();
}

TEST(MessageText, PlainDropsMarkupOnly) {
    // No mention names are passed in, so tokens come through as typed, as do bare addresses.
    // Nested marks are removed at both levels.
    EXPECT_EQ(MessageTextWidget::plain("**bold** [the label](https://x.io) ~~gone~~"), "bold the label gone");
    EXPECT_EQ(MessageTextWidget::plain("**a _b_**"), "a b");
    EXPECT_EQ(MessageTextWidget::plain("no marks <@u1> www.a.io"), "no marks <@u1> www.a.io");
}

TEST(AgentAnswer, RendersMarkdownOrHtmlAndLoadsNothing) {
    // This is looser than looking for a tag: "a < b" already counts as HTML, while an empty "<>"
    // and a lone ">" do not.
    EXPECT_TRUE(AgentAnswer::isHtml("a < b"));
    EXPECT_TRUE(AgentAnswer::isHtml("<p>hi</p>"));
    EXPECT_FALSE(AgentAnswer::isHtml("a <> b, 3 > 2"));

    // One answer mixes inline markup, a table and raw HTML. The script tag has to come out
    // escaped, so that it shows as text and is not an element.
    const QString html = AgentAnswer::markdownToHtml("**bold** | a |\n|---|\n| 1 |\n\n<script>alert(1)</script>");
    EXPECT_TRUE(html.contains("<strong>bold</strong>"));
    EXPECT_TRUE(html.contains("<table "));
    EXPECT_TRUE(html.contains("<td>1</td>"));
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;"));

    // Pictures named by an answer are never fetched, neither remote nor local.
    QTemporaryDir dir;
    // The height of 40 is the yardstick: a document that showed this picture would be at least
    // that tall, so a smaller one shows that nothing was loaded.
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath("p.png");
    // Without the file on disk the local checks below would pass merely because there is nothing
    // to load.
    ASSERT_TRUE(picture.save(path));
    for (const QString& text : {QString("<img src=\"%1\">").arg(QUrl::fromLocalFile(path).toString()),
                                QString("![x](%1)").arg(QUrl::fromLocalFile(path).toString()),
                                QString("<img src=\"http://127.0.0.1:9/p.png\">")}) {
        const auto document = AgentAnswer::document(text, 300);
        // QTextDocument::resource() tries to load what it does not hold yet, so an invalid result
        // also rules out loading on demand.
        EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isValid())
            << text.toStdString();
        EXPECT_LT(document->size().height(), 40) << text.toStdString();
    }
}

TEST(ReactionChips, FirstListStillLaterChipsGrowInAndBump) {
    ReactionChipsState chips;
    // An entry is the emoji, its count and whether the user is among those who reacted. The first
    // list is the starting state, so its chips stand at full size at once.
    chips.update({{"👍", 1, false}, {"🎉", 2, false}, {"❤", 1, false}}, 0);
    for (const char* e : {"👍", "🎉", "❤"}) EXPECT_EQ(chips.scale(e, 10), 1) << e;
    EXPECT_FALSE(chips.animating(10));

    // One kind of change for each chip: 👍 rises from 1 to 2, 🎉 falls from 2 to 1, ❤ becomes the
    // user's own at an unchanged count, and 🔥 is new.
    chips.update({{"👍", 2, false}, {"🎉", 1, false}, {"❤", 1, true}, {"🔥", 1, false}}, 1000);
    // Grows in from nothing through 1.25 back to 1 over 450 ms.
    EXPECT_EQ(chips.scale("🔥", 1000), 0);
    qreal peak = 0;
    // Samples the curve in steps of 5 ms, which checks the height of the overshoot without fixing
    // the moment it happens.
    for (int t = 1000; t <= 1450; t += 5) peak = qMax(peak, chips.scale("🔥", t));
    EXPECT_NEAR(peak, 1.25, 0.01);
    EXPECT_EQ(chips.scale("🔥", 1450), 1);
    // A rising count and becoming one's own bump to 1.3; a falling count does nothing.
    EXPECT_NEAR(chips.scale("👍", 1000 + 180), 1.3, 0.01);
    EXPECT_NEAR(chips.scale("❤", 1000 + 180), 1.3, 0.01);
    EXPECT_EQ(chips.scale("🎉", 1000 + 180), 1);
    EXPECT_TRUE(chips.animating(1200));
    // The end is exclusive: exactly 450 ms after the change nothing is left to play, and a caller
    // can stop repainting.
    EXPECT_FALSE(chips.animating(1450));

    // An emoji that left and comes back grows in again.
    chips.update({{"👍", 2, false}}, 2000);
    chips.update({{"👍", 2, false}, {"🎉", 1, false}}, 3000);
    EXPECT_EQ(chips.scale("🎉", 3000), 0);
    EXPECT_EQ(chips.scale("👍", 3000), 1);
}

TEST(ReactionChips, AChipTurnsToOrFromTheUsersOwnLookOver200Ms) {
    ReactionChipsState chips;
    chips.update({{"👍", 1, false}, {"🎉", 2, true}}, 0);
    EXPECT_EQ(chips.selected("👍", false, 10), 0);
    EXPECT_EQ(chips.selected("🎉", true, 10), 1);
    chips.update({{"👍", 2, true}, {"🎉", 1, false}, {"🔥", 1, true}}, 1000);
    struct Case {
        qint64 at;
        qreal joined, left;
    } cases[] = {{1000, 0, 1}, {1050, 0.25, 0.75}, {1100, 0.5, 0.5}, {1200, 1, 0}, {1500, 1, 0}};
    // The look changes linearly: 50 of 200 ms gives 0.25 for the chip being joined and 1 - 0.25 =
    // 0.75 for the one being left.
    for (const Case& c : cases) {
        EXPECT_NEAR(chips.selected("👍", true, c.at), c.joined, 1e-9) << c.at;
        EXPECT_NEAR(chips.selected("🎉", false, c.at), c.left, 1e-9) << c.at;
        // A new chip stands in its look from the start.
        EXPECT_EQ(chips.selected("🔥", true, c.at), 1) << c.at;
    }
    EXPECT_TRUE(chips.animating(1190));
    // Turned back half way, it goes back from where it stood.
    chips.update({{"👍", 1, false}, {"🎉", 1, false}, {"🔥", 1, true}}, 1100);
    EXPECT_NEAR(chips.selected("👍", false, 1100), 0.5, 1e-9);
    // The way back starts at 0.5 and again takes the full 200 ms: after 100 ms it stands at 0.5 *
    // (1 - 0.5) = 0.25, and it reaches 0 at 1300.
    EXPECT_NEAR(chips.selected("👍", false, 1200), 0.25, 1e-9);
    EXPECT_EQ(chips.selected("👍", false, 1300), 0);
    EXPECT_FALSE(chips.animating(1500));
}

TEST(ReactionChips, WhatAChangePlaysCanWaitForTheFrameThatPaintsIt) {
    ReactionChipsState chips;
    chips.update({{"👍", 1, false}}, 0);
    // The last argument holds the animations until begin() supplies their start. Counted from 1000
    // they would be over by 5000, before a late frame had shown them.
    chips.update({{"👍", 2, true}, {"🔥", 1, false}}, 1000, true);
    // Held at their first step however late it is, and still to play.
    for (const qint64 at : {1000, 1300, 5000}) {
        EXPECT_EQ(chips.scale("🔥", at), 0) << at;
        EXPECT_EQ(chips.scale("👍", at), 1) << at;
        EXPECT_EQ(chips.selected("👍", true, at), 0) << at;
        EXPECT_TRUE(chips.animating(at)) << at;
    }
    chips.begin(6000);
    EXPECT_NEAR(chips.scale("👍", 6000 + 180), 1.3, 0.01);
    EXPECT_NEAR(chips.selected("👍", true, 6100), 0.5, 1e-9);
    EXPECT_EQ(chips.scale("🔥", 6450), 1);
    EXPECT_FALSE(chips.animating(6450));
    // A later begin() moves nothing that has started.
    chips.begin(6200);
    EXPECT_EQ(chips.scale("🔥", 6450), 1);
}

TEST(ChipRowResize, EasesFromTheOldSizeToTheNewOverItsTime) {
    const ChipRowResize resize(QSizeF(40, 23), QSizeF(80, 50), 1000);
    EXPECT_EQ(resize.size(1000), QSizeF(40, 23));
    // Ease out: past the middle of the way at the middle of the time.
    const QSizeF half = *resize.size(1100);
    EXPECT_NEAR(half.width(), 40 + 40 * 0.875, 1e-6);
    EXPECT_NEAR(half.height(), 23 + 27 * 0.875, 1e-6);
    // From 200 ms on there is no size to return, which tells the caller that the resize is over.
    // One that shrinks to an empty size ends the same way.
    EXPECT_FALSE(resize.size(1200));
    EXPECT_FALSE(ChipRowResize(QSizeF(80, 50), QSizeF(0, 0), 0).size(250));
}

TEST(SwipeToReply, RepliesFromTheThresholdAndSpringsBack) {
    // A move counts in full while the offset is below 64 and by 0.35 from there on. {64, 40} gives
    // 64 + 14 = 78, and {64, 100, 100} would pass 99 but is held at 88. In {70, -20} the first
    // move is taken whole, then 70 - 7 = 63 falls short of a reply.
    struct Case {
        const char* name;
        QList<qreal> moves;
        int haptics;
        bool replies;
        qreal offset;
    } cases[] = {
        {"60 springs back", {30, 30}, 0, false, 60},
        {"64 replies", {40, 24}, 1, true, 64},
        {"resists beyond 64", {64, 40}, 1, true, 64 + 40 * 0.35},
        {"stops at 88", {64, 100, 100}, 1, true, 88},
        {"back below 64 does not reply", {70, -20}, 1, false, 70 - 20 * 0.35},
        {"to the left stays", {-30}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SwipeToReply swipe;
        int haptics = 0;
        // update() yields true for the move that reaches the threshold, so the sum counts haptic
        // pulses. Pulling back afterwards neither adds one nor takes it away.
        for (qreal m : c.moves) haptics += swipe.update(m);
        EXPECT_NEAR(swipe.offset(0), c.offset, 0.01) << c.name;
        EXPECT_EQ(haptics, c.haptics) << c.name;
        // The reply is decided by where the offset stands at release, not by the furthest point
        // reached. The spring starts from that same offset, so nothing jumps at 1000.
        EXPECT_EQ(swipe.end(1000), c.replies) << c.name;
        EXPECT_NEAR(swipe.offset(1000), c.offset, 0.01) << c.name;
        EXPECT_EQ(swipe.offset(1000 + SwipeToReply::springBackMs), 0) << c.name;
    }
}

TEST(MiddleClickAutoScroll, SpeedGrowsBeyondTheDeadZone) {
    EXPECT_EQ(MiddleClickAutoScroll::speed(12), 0);
    EXPECT_EQ(MiddleClickAutoScroll::speed(-12), 0);
    // The speed is 2 * (distance - 12)^1.4, here 2 * 100^1.4 = 1261.9, up to a limit of 12000. It
    // has no sign; the direction is added by tick().
    EXPECT_NEAR(MiddleClickAutoScroll::speed(112), 1261.9, 0.5);
    EXPECT_NEAR(MiddleClickAutoScroll::speed(-112), 1261.9, 0.5);
    EXPECT_EQ(MiddleClickAutoScroll::speed(100000), 12000);

    MiddleClickAutoScroll scroll;
    EXPECT_FALSE(scroll.press({10, 10}, false));
    ASSERT_TRUE(scroll.press({10, 100}, true));
    scroll.move({10, 212});
    // The first tick sets the starting time, and later ones return the distance for the time since
    // the previous tick. The pointer is 112 below the press, so 500 ms give half of 1261.9.
    scroll.tick(0);
    EXPECT_NEAR(scroll.tick(500), 1261.9 / 2, 0.5);
    scroll.move({10, 0});
    // The pointer is now 100 above the press, 88 beyond the dead zone, so the distance for this
    // half second is negative.
    EXPECT_NEAR(scroll.tick(1000), -2 * std::pow(88, 1.4) / 2, 0.5);
    // Moved while held: the release stops it.
    scroll.release();
    EXPECT_FALSE(scroll.active());

    // A click without moving keeps it running until the next press.
    ASSERT_TRUE(scroll.press({10, 100}, true));
    // A shift of 2 and 3 still counts as a click, so the release leaves the scroll running.
    scroll.move({12, 103});
    scroll.release();
    EXPECT_TRUE(scroll.active());
    // While the scroll runs, a press ends it and is reported as taken, although the same false
    // argument starts nothing at rest.
    EXPECT_TRUE(scroll.press({50, 50}, false));
    EXPECT_FALSE(scroll.active());
}

TEST(ThinkingDots, RiseInAWave) {
    // The four values fit 6 * sin(pi * (t - 0.15 * dot)). Dot 2 starts 0.3 late and so peaks at
    // 0.8, where 0.8 - 0.3 = 0.5.
    EXPECT_NEAR(thinkingDotLift(0.5, 0), 6, 1e-9);
    EXPECT_NEAR(thinkingDotLift(0.15, 1), 0, 1e-9);
    EXPECT_NEAR(thinkingDotLift(0.8, 2), 6, 1e-9);
    EXPECT_NEAR(thinkingDotLift(1.0, 2), 6 * std::sin(M_PI * 0.7), 1e-9);
}
