// The relationship manager's state that belongs to the service locator's
// wiring, in a program of its own: the package's other tests share one
// wiring for the whole run, and this one resets it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "common/service_locator.h"
#include "networking/pages/contacts/add_contact/select_picture_widget.h"
#include "networking/pages/profile/qr_code_controller.h"
#include "networking/util/timer_source.h"
#include "testing/await.h"

using namespace networking;
using namespace std::chrono_literals;
using testing_support::await;
using testing_support::processEventsUntil;

TEST(NetworkingWiring, AResetLocatorForgetsTheTimersTheCompressorAndTheCardsFolder) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString source = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(source));

    // What the first wiring installs: a timer source that runs at once, and a
    // compressor that writes a file of its own.
    QList<std::chrono::milliseconds> delays;
    SheetTimers::setSource([&](std::chrono::milliseconds delay, QObject*, std::function<void()> action) {
        delays << delay;
        action();
    });
    const QString fake = dir.filePath(QStringLiteral("fake.jpg"));
    SelectPictureWidget::setCompressor([fake](QString) -> QCoro::Task<file_compression_plus::CompressionResult> {
        QFile file(fake);
        file.open(QIODevice::WriteOnly);
        file.write("jpeg");
        co_return file_compression_plus::CompressionResult{fake, 4, 4, false};
    });
    QObject context;
    bool ran = false;
    SheetTimers::start(250ms, &context, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(delays, QList<std::chrono::milliseconds>{250ms});
    EXPECT_EQ(await(SelectPictureWidget::compressFile(source)), fake);
    const QString firstCard = QRCodeController::attachmentPath();
    const QString firstFolder = QFileInfo(firstCard).absolutePath();
    ASSERT_TRUE(QDir(firstFolder).exists());
    EXPECT_EQ(QRCodeController::attachmentPath(), firstCard);

    // The next wiring is back on Qt's timers and the library's compressor,
    // with a card folder of its own; the first one's folder is gone.
    locator.reset();
    EXPECT_FALSE(QDir(firstFolder).exists());
    ran = false;
    SheetTimers::start(0ms, &context, [&] { ran = true; });
    EXPECT_FALSE(ran) << "a Qt timer fires from the event loop";
    EXPECT_TRUE(processEventsUntil([&] { return ran; }));
    EXPECT_EQ(delays.size(), 1);
    const auto compressed = await(SelectPictureWidget::compressFile(source));
    ASSERT_TRUE(compressed);
    EXPECT_NE(*compressed, fake);
    EXPECT_TRUE(QFileInfo::exists(*compressed));
    const QString secondCard = QRCodeController::attachmentPath();
    EXPECT_NE(QFileInfo(secondCard).absolutePath(), firstFolder);
    EXPECT_TRUE(QDir(QFileInfo(secondCard).absolutePath()).exists());
    locator.reset();
}
