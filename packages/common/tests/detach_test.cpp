#include <stdexcept>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QTimer>

#include "common/detach.h"
#include "testing/await.h"
#include "testing/log_capture.h"

namespace {

// Waits a moment, so that the task is still running when its caller lets go.
QCoro::Task<int> later(int value, bool fail, bool* finished) {
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(10);
    co_await pause;
    if (fail) throw std::runtime_error("the page could not be built");
    *finished = true;
    co_return value;
}

TEST(Detach, ATaskLetGoRunsToItsEndAndWhatItThrowsIsLogged) {
    testing_support::LogCapture log;
    bool finished = false;
    common::detach(later(1, false, &finished), QStringLiteral("open the workspace"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return finished; }));
    EXPECT_FALSE(log.contains(QStringLiteral("failed")));

    bool unreachable = false;
    common::detach(later(2, true, &unreachable), QStringLiteral("open the sign-in page"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return log.contains(QStringLiteral("open the sign-in page failed: the page could not be built"));
    })) << log.all().toStdString();
    EXPECT_FALSE(unreachable);
}

}  // namespace
