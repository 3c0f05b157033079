/*
 * Checks how `titleLines` breaks an entry's title into the few lines a block has room for. Lines
 * break between words, and text that does not fit ends in "…" instead of being split inside a word
 * and carried on. Widths are measured with the block's own font at run time, so the cases hold
 * whatever font the machine supplies. `wordsWhole` judges results whose exact cut depends on that
 * font.
 */
#include <gtest/gtest.h>
#include <QFontMetricsF>

#include "shared/calendar/calendar_title_lines.h"
#include "shared/theme/text_styles.h"

using shared::calendar::titleLines;

namespace {

const QString kEllipsis = QStringLiteral("…");

QFont blockFont() { return shared::TextStyles::bold.style({.size = 10}).font(); }

// True when every line is made of whole words of `title`; only a line's last
// word may be cut, and then it ends in "…".
bool wordsWhole(const QStringList& lines, const QString& title) {
    // Blanks are skipped here as `titleLines` collapses them. A line is split without skipping, so
    // a doubled or trailing blank in it gives an empty token and fails.
    const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList tokens = line.split(u' ');
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (words.contains(tokens[i])) continue;
            const bool lastCut = i == tokens.size() - 1 && tokens[i].endsWith(kEllipsis);
            // What stands before the "…" must begin some word of the title: "Des…" passes for
            // "Design review", "sig…" does not.
            const QString stem = tokens[i].chopped(kEllipsis.size());
            if (lastCut &&
                std::any_of(words.begin(), words.end(), [&](const QString& w) { return w.startsWith(stem); }))
                continue;
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(CalendarTitleLines, DesignReviewBreaksBetweenWordsAndElidesTheRest) {
    const QFont font = blockFont();
    const QFontMetricsF metrics(font);
    const qreal design = metrics.horizontalAdvance(QStringLiteral("Design"));
    const qreal review = metrics.horizontalAdvance(QStringLiteral("review"));
    // A block just wide enough for the longer word, too narrow for both on one line.
    const qreal narrow = std::max(design, review) + 1;
    // If both words fitted on one line, the two-line case would test nothing.
    ASSERT_LT(narrow, metrics.horizontalAdvance(QStringLiteral("Design review")));

    struct Case {
        const char* name;
        QString title;
        qreal width;
        int maxLines;
        QStringList expected;
    };
    // The second case adds the width of "…" so that "Design…" fits whole on its single line. A
    // title of blanks alone gives no lines, not one empty line.
    const Case cases[] = {
        {"two lines for two words", "Design review", narrow, 3, {"Design", "review"}},
        {"one line left: the rest elided at a word",
         "Design review",
         narrow + metrics.horizontalAdvance(kEllipsis),
         1,
         {"Design" + kEllipsis}},
        {"wide block: one line", "Design review", 400, 2, {"Design review"}},
        {"blanks collapse", "  Design   review ", 400, 1, {"Design review"}},
        {"nothing to lay out", "   ", 400, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = titleLines(c.title, font, c.width, c.maxLines);
        EXPECT_EQ(lines, c.expected);
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
    }
}

TEST(CalendarTitleLines, AWordWiderThanTheBlockIsCutWithAnEllipsisNotBrokenOntoTheNextLine) {
    const QFont font = blockFont();
    const QFontMetricsF metrics(font);
    // Narrower than "Design": the old wrapping gave "De / sig / n".
    const qreal width = metrics.horizontalAdvance(QStringLiteral("Desig"));
    const QStringList lines = titleLines(QStringLiteral("Design review"), font, width, 3);
    // Three lines are allowed but one is used: after a cut word nothing follows, so "review" is
    // dropped.
    ASSERT_EQ(lines.size(), 1) << "the cut word ends the title: no letters spill onto the next lines";
    EXPECT_TRUE(lines[0].endsWith(kEllipsis)) << lines[0].toStdString();
    EXPECT_TRUE(QStringLiteral("Design").startsWith(lines[0].chopped(kEllipsis.size())));
    EXPECT_TRUE(wordsWhole(lines, QStringLiteral("Design review")));
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
}

TEST(CalendarTitleLines, ManyWordsFillTheLinesThenEndInAnEllipsis) {
    const QFont font = blockFont();
    const QFontMetricsF metrics(font);
    const QString title = QStringLiteral("Quarterly planning with the design and sales teams");
    // Room for the first two words but not for "with", which starts the second line.
    const qreal width = metrics.horizontalAdvance(QStringLiteral("Quarterly planning")) + 2;
    const QStringList lines = titleLines(title, font, width, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Quarterly planning"));
    // Where the second line is cut depends on the font, so only its ending and its whole words are
    // checked.
    EXPECT_TRUE(lines[1].endsWith(kEllipsis)) << lines[1].toStdString();
    EXPECT_TRUE(wordsWhole(lines, title));
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
}
