/*
 * Checks how consoleLog splits a message into lines and when consoleLogOn reports that a category
 * is worth writing to. A LogCapture listens for as long as it lives, so its scope decides both
 * what is collected and whether logging counts as on.
 */
#include <gtest/gtest.h>

#include "common/logger.h"
#include "testing/log_capture.h"

TEST(ConsoleLog, CutsLongLinesAndDropsTerminators) {
    // The limit of 800 characters starts afresh after each line break: 1700 characters give 800,
    // 800 and 100, and exactly 800 leave no empty rest. Empty lines are dropped, so "" writes
    // nothing at all.
    const struct {
        QString message;
        QStringList lines;
    } cases[] = {
        {QString(1700, u'x'), {QString(800, u'x'), QString(800, u'x'), QString(100, u'x')}},
        {"a\n\nb", {"a", "b"}},
        {"", {}},
        {"one\r\ntwo", {"one", "two"}},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c", {"a", "b", "c"}},
        {QString(800, u'y') + "\n" + QString(801, u'z'), {QString(800, u'y'), QString(800, u'z'), "z"}},
        {"--> GET http://127.0.0.1/users/{id}/", {"--> GET http://127.0.0.1/users/{id}/"}},
        {QString(800, u'w'), {QString(800, u'w')}},
        {QString(801, u'v'), {QString(800, u'v'), "v"}},
        {"last\n", {"last"}},
    };
    for (const auto& c : cases) {
        // A capture for each row keeps the lines of one message apart from the next.
        testing_support::LogCapture capture;
        common::consoleLog(c.message);
        EXPECT_EQ(capture.lines(), c.lines) << c.message.left(20).toStdString();
    }
}

// Lines that cost something to build (the request log rewrites every address)
// are built only while they go somewhere.
TEST(ConsoleLog, IsOnWhileItsCategoryIsOnOrASinkListens) {
    EXPECT_FALSE(common::consoleLogOn(common::httpLog()));
    {
        testing_support::LogCapture capture;
        EXPECT_TRUE(common::consoleLogOn(common::httpLog()));
    }
    EXPECT_FALSE(common::consoleLogOn(common::httpLog()));
    QLoggingCategory::setFilterRules(QStringLiteral("quorvel.http.info=true"));
    EXPECT_TRUE(common::consoleLogOn(common::httpLog()));
    EXPECT_FALSE(common::consoleLogOn(common::programLog()));
    // Filter rules hold for the whole process, so they are cleared again before the test ends.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(common::consoleLogOn(common::httpLog()));
}
