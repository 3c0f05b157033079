/*
 * Feeds byte chunks to the console reader through take() and checks which lines its callback
 * receives. The cuts between reads must not show in the lines, finish() hands over a last line
 * that has no newline, and nothing may arrive after it.
 */
#include <gtest/gtest.h>

#include "standin/console_input.h"

using standin::ConsoleInput;

// Whole lines, however the reads cut them.
TEST(ConsoleInputTest, EveryLineIsTakenOnceWhateverTheReads) {
    const struct {
        const char* name;
        QList<QByteArray> reads;
        QStringList lines;
    } cases[] = {
        {"two lines in one read", {"say a hi\nsay b ho\n"}, {"say a hi", "say b ho"}},
        {"a line across reads", {"say a h", "i\nkn", "ock\n"}, {"say a hi", "knock"}},
        {"an empty line between", {"ring\n\nknock\n"}, {"ring", "", "knock"}},
        {"line ends of a terminal on another system", {"approve\r\nring video\r\n"}, {"approve", "ring video"}},
        {"the last line without its end", {"say a one\nsay a tw", "o"}, {"say a one", "say a two"}},
        {"text beyond ASCII cut inside a letter", {"say a \xc3", "\xa9t\xc3\xa9\n"}, {QStringLiteral("say a été")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList taken;
        ConsoleInput console(-1, [&](const QString& line) { taken << line; });
        for (const QByteArray& read : c.reads) console.take(read);
        // The rest "say a tw" + "o" has no newline, so it can't be known to be a whole line before
        // this call.
        console.finish();
        EXPECT_EQ(taken, c.lines);
        console.take("after the end\n");
        EXPECT_EQ(taken, c.lines);
    }
}

TEST(ConsoleInputTest, ManyLinesInOneReadAreAllTaken) {
    QByteArray reads;
    for (int i = 1; i <= 100000; ++i) reads += "say \"Launch crew\" line " + QByteArray::number(i) + '\n';
    int taken = 0;
    QString last;
    ConsoleInput console(-1, [&](const QString& line) {
        ++taken;
        last = line;
    });
    // All 100000 lines go in with a single take(), and there is no finish(), since the last one
    // ends in a newline.
    console.take(reads);
    EXPECT_EQ(taken, 100000);
    EXPECT_EQ(last, QStringLiteral("say \"Launch crew\" line 100000"));
}
