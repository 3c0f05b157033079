#include <gtest/gtest.h>
#include <QSignalSpy>

#include "code_scanner/frame_source.h"
#include "testing/await.h"

using code_scanner::CameraFrameSource;
using code_scanner::FrameSource;

// The camera comes from the camera module, opened on the first start. On a
// machine without a camera (as the tests run) the module's answer arrives:
// there is none. A module that could not be opened would say so instead.
TEST(CameraFrameSourceTest, OpensTheCameraModuleOnStartAndReportsAMissingCamera) {
    CameraFrameSource source;
    QSignalSpy failed(&source, &FrameSource::failed);
    QSignalSpy frames(&source, &FrameSource::frameReady);
    source.start();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !failed.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("no camera"));
    EXPECT_TRUE(frames.isEmpty());
    source.stop();
}
