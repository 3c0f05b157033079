/*
 * Exercises reading, scanning and sharing codes from start to finish, with pictures made by
 * libqrencode instead of a camera. The helpers draw a code, place it in a scene and encode it as
 * PNG; an ImageFrameSource then feeds those bytes to the page or widget under test, while the
 * sharing tests pass them to ShareUtils. The fixture gives each page test a new window and
 * navigator. Results arrive through the event loop, so the tests poll for a condition with a time
 * limit instead of expecting it right after a call.
 */
#include <atomic>
#include <future>

#include <gtest/gtest.h>
#include <qrencode.h>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include "code_scanner/code_reader.h"
#include "code_scanner/frame_source.h"
#include "code_scanner/scanner_page_pop_up.h"
#include "code_scanner/scanner_widgets.h"
#include "code_scanner/share_utils.h"
#include "common/service_locator.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/screens/pending_ids_container_widget.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace code_scanner;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// A QR code of `text` on a white picture with a quiet zone, as PNG bytes.
QImage qrPicture(const QString& text, int scale = 8) {
    // Version 0 lets the library pick the smallest symbol that fits. The text goes in as UTF-8 in
    // 8-bit mode, so Cyrillic and symbols survive.
    QRcode* code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    // A failed encoding gives a null image, which reads as no codes, so the comparison in the
    // calling test fails.
    if (!code) return {};
    const int quiet = 4;
    // The quiet zone is added on both sides: a symbol 21 modules wide at scale 8 gives (21 + 8) *
    // 8 = 232 pixels a side.
    QImage image((code->width + 2 * quiet) * scale, (code->width + 2 * quiet) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The symbol is stored row by row, one byte per module, and only the lowest bit tells black
    // from white. Module (0, 0) is painted at pixel (32, 32) with the default scale, since (0 + 4)
    // * 8 = 32.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
    p.end();
    // The symbol belongs to the caller and must be released with the library's own function.
    QRcode_free(code);
    return image;
}

// The code as a camera would see it: smaller, in the middle of a grey scene.
QImage cameraScene(const QImage& code) {
    QImage scene(640, 480, QImage::Format_RGB32);
    scene.fill(QColor(0x55, 0x5b, 0x61));
    QPainter p(&scene);
    // The light square reaches 20 pixels beyond the code on every side (170 - 150), which keeps
    // the code's edge off the grey.
    p.fillRect(QRect(150, 70, 340, 340), QColor(0xE8, 0xE8, 0xE4));
    p.drawImage(QRect(170, 90, 300, 300), code);
    return scene;
}

// PNG is lossless, so the reader gets exactly the pixels that were drawn.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString kLoginCode = QStringLiteral("qr-login:session=5f1c2b7e-11aa-4c1e-9f00-7d3a&nonce=Zx81kQpL0vT");

// Does nothing unless the environment variable names a folder, which is created when needed.
void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

// Controllers are reset both before and after each test, so no state passes from one to the next.
// The locale is fixed because the sharing test compares English messages.
class Scanner : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Controllers::reset();
        shared::Translations::instance().setLocale("en", "en");
        window = std::make_unique<QWidget>();
        window->resize(500, 820);
        navigator = new shared::Navigator(window.get());
        navigator->setGeometry(0, 0, 500, 820);
        window->show();
        shared::AppRouter::setNavigator(navigator);
    }
    void TearDown() override {
        // The snack bar goes first, and the router lets go of the navigator before the window is
        // destroyed. Events are flushed last, to let work queued by the teardown run.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        shared::AppRouter::setNavigator(nullptr);
        window.reset();
        shared::Controllers::reset();
        flushEvents();
    }
    // The page gets a factory holding its own copy of the bytes, so a source can be made after
    // this call returns. The returned pointer is good only until the page closes and is deleted.
    ScannerPagePopUp* openPage(QByteArray bytes, std::function<void(std::optional<QString>)> onResult) {
        auto* page = new ScannerPagePopUp(std::move(onResult), [bytes] { return new ImageFrameSource(bytes); });
        navigator->push(shared::AppRouter::pageRoute(page, {"scanner", {}}));
        return page;
    }

    std::unique_ptr<QWidget> window;
    shared::Navigator* navigator = nullptr;
};

}  // namespace

TEST(CodeReader, ReadsTheTextOfCodesMadeByTheEncoder) {
    for (const QString& text :
         {kLoginCode, QStringLiteral("https://example.test/invite?c=42"), QStringLiteral("Привет, QR ✓")}) {
        EXPECT_EQ(readCodes(qrPicture(text)), QStringList{text}) << text.toStdString();
    }
    // A picture without a code and a null picture both give an empty list.
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(readCodes(blank).isEmpty());
    EXPECT_TRUE(readCodes(QImage()).isEmpty());
}

// The reader installed is the service locator's wiring's: a reset locator
// reads the picture's code again.
TEST(CodeReader, AResetLocatorReadsWithTheLibraryAgain) {
    const QString link = QStringLiteral("https://example.test/invite?c=7");
    // The first reset drops whatever an earlier test left in the locator; the second discards the
    // reader installed here.
    common::ServiceLocator::instance().reset();
    ShareUtils::setCodeReader([](const QImage&) { return QStringList{QStringLiteral("installed")}; });
    EXPECT_EQ(testing_support::await(ShareUtils::readLink(png(qrPicture(link)))), "installed");
    common::ServiceLocator::instance().reset();
    EXPECT_EQ(testing_support::await(ShareUtils::readLink(png(qrPicture(link)))), link);
}

TEST_F(Scanner, AQrLoginCodeIsDeliveredAfterTheSweepAndNeverLogged) {
    testing_support::LogCapture log;
    std::optional<QString> delivered;
    int deliveries = 0;
    ScannerPagePopUp* page = openPage(png(cameraScene(qrPicture(kLoginCode))), [&](std::optional<QString> code) {
        delivered = std::move(code);
        ++deliveries;
    });
    // Detection and delivery are separate steps: isScanned() turns true first, and the callback
    // waits for the sweep.
    ASSERT_TRUE(processEventsUntil([&] { return page->scanner()->isScanned(); }));
    QElapsedTimer sweep;
    sweep.start();
    EXPECT_EQ(deliveries, 0);  // not before the sweep ends
    // The page has faded in; the sweep goes on.
    ASSERT_TRUE(processEventsUntil([&] { return page->graphicsEffect() == nullptr; }));
    saveScreenshot(window.get(), "code_scanner_page");
    ASSERT_TRUE(processEventsUntil([&] { return deliveries == 1; }, std::chrono::seconds(5)));
    // The clock starts only once the polling has noticed the detection, so the measured time may
    // fall up to 400 ms short of the sweep.
    EXPECT_GE(sweep.elapsed(), VerticalScanWidget::kSweepMs - 400);
    EXPECT_EQ(delivered, kLoginCode);
    EXPECT_TRUE(page->controller()->validResult.value());
    // Both fragments are part of kLoginCode, so either one in the log would mean the payload was
    // written there. The "get results" check shows that the capture did record the scan.
    EXPECT_FALSE(log.contains("session=")) << log.all().toStdString();
    EXPECT_FALSE(log.contains("nonce")) << log.all().toStdString();
    EXPECT_TRUE(log.contains("get results"));
}

TEST_F(Scanner, AnUnreadablePictureClosesThePageWithTryAgainLater) {
    bool called = false;
    openPage(QByteArray("not a picture at all"), [&](std::optional<QString>) { called = true; });
    ASSERT_EQ(navigator->depth(), 1);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(processEventsUntil([&] { return navigator->depth() == 0; }));
    // The timer starts after the page was opened, hence the 50 ms of slack.
    EXPECT_GE(timer.elapsed(), QrScannerWidget::kErrorCloseMs - 50);
    ASSERT_NE(shared::TopSnackBar::current(), nullptr);
    EXPECT_EQ(shared::TopSnackBar::current()->card()->message(), shared::tr("try_again_later"));
    EXPECT_EQ(shared::TopSnackBar::current()->card()->background(), QColor::fromRgba(0xFFCF2A2A));
    // The callback is not called at all, not even with an empty optional.
    EXPECT_FALSE(called);
}

TEST_F(Scanner, DetectionsWithoutTextAreIgnoredAndEmptyCodesNeverDelivered) {
    QStringList delivered;
    QImage blank(10, 10, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The picture holds no code, so the states checked below come from the direct calls.
    CodeScannerWidget view(
        new ImageFrameSource(png(blank)), [&](const QString& c) { delivered << c; }, window.get());
    view.resize(400, 400);
    view.show();
    view.onDetected(std::nullopt);
    EXPECT_FALSE(view.isScanned());
    // An empty text, unlike a missing one, counts as a detection and starts the scanned state; the
    // end of the sweep then drops it and makes the view ready to scan again.
    view.onDetected(QString());
    EXPECT_TRUE(view.isScanned());
    view.onSweepDone();
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_FALSE(view.isScanned());
}

TEST_F(Scanner, TheCloseIconClosesThePageWithoutDelivering) {
    bool called = false;
    ScannerPagePopUp* page = openPage(png(qrPicture(kLoginCode)), [&](std::optional<QString>) { called = true; });
    flushEvents();
    // Turns null when the page is deleted, which happens later than the navigator's depth dropping
    // to 0.
    QPointer<ScannerPagePopUp> shown(page);
    QTest::mouseClick(page->findChild<QWidget*>("scannerClose"), Qt::LeftButton);
    EXPECT_EQ(navigator->depth(), 0);
    // The page goes once its fade-out is over, without a delivery.
    ASSERT_TRUE(processEventsUntil([&] { return shown.isNull(); }));
    flushEvents();
    EXPECT_FALSE(called);
}

TEST_F(Scanner, ClosingTheCameraViewDoesNotWaitForARunningRead) {
    // A read that runs until the test lets it go (or three seconds pass).
    std::promise<void> letGo;
    // A shared future can be copied into the reader, which a plain future cannot.
    const std::shared_future<void> released = letGo.get_future().share();
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    const CodeReader slowReader = [&, released](const QImage& picture) {
        started = true;
        // The limit keeps a failing test from blocking the worker for good.
        released.wait_for(std::chrono::seconds(3));
        QStringList codes = readCodes(picture);
        finished = true;
        return codes;
    };
    int deliveries = 0;
    auto* camera = new QrScannerWidget(
        new ImageFrameSource(png(cameraScene(qrPicture(kLoginCode)))), [&](std::optional<QString>) { ++deliveries; },
        window.get(), slowReader);
    // The widget must be deleted in the middle of a read, so the test waits until the worker is
    // inside it.
    ASSERT_TRUE(processEventsUntil([&] { return started.load(); }));

    QElapsedTimer closing;
    closing.start();
    delete camera;
    // The read is still held here and would last up to three seconds, so a destructor that waited
    // for it would exceed this bound.
    EXPECT_LT(closing.elapsed(), 1000);

    // The read ends on its worker; what it found reaches no one.
    letGo.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return finished.load(); }));
    // `finished` is set just before the reader returns, so the pool is drained too. The flush then
    // runs any result still queued, which would show up in the count.
    QThreadPool::globalInstance()->waitForDone(5000);
    flushEvents();
    EXPECT_EQ(deliveries, 0);
}

TEST_F(Scanner, ThePageIsBusyWhileTheQrApprovalRuns) {
    ScannerPagePopUp* page = openPage(png(cameraScene(qrPicture(kLoginCode))), {});
    auto* overlay = page->findChild<shared::PendingIdsContainerWidget*>("busyOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    // The overlay follows the pending id: it shows while the id is registered and hides once it is
    // removed.
    shared::rootPersistentController().addPendingIds({ScannerPagePopUp::kPendingId});
    ASSERT_TRUE(processEventsUntil([&] { return overlay->isVisible(); }));
    shared::rootPersistentController().removePendingIds({ScannerPagePopUp::kPendingId});
    ASSERT_TRUE(processEventsUntil([&] { return !overlay->isVisible(); }));
}

TEST_F(Scanner, SharingACodeCopiesItsTextOrSaysThePictureHoldsNone) {
    // No snack bar reads as an empty message, so the polling below can begin before one appears.
    const auto snackBar = [] {
        auto* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    };
    struct Case {
        const char* name;
        QByteArray image;
        QString copied;  // empty: nothing copied
        QString message;
    };
    QImage blank(240, 240, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString link = QStringLiteral("http://127.0.0.1:8080/cards/contacts/7");
    const Case cases[] = {
        {"a code", png(qrPicture(link)), link, QStringLiteral("The QR code's link was copied")},
        {"a picture without a code", png(blank), {}, QStringLiteral("The QR code could not be read")},
        {"bytes that are no picture", QByteArray("not a picture"), {}, QStringLiteral("The QR code could not be read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A known text shows that the failing cases leave the clipboard untouched.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The last two cases expect the same message, so a bar left from the case before would
        // satisfy the check too early.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        testing_support::await(ShareUtils::shareQrCode(c.image, QStringLiteral("Ana Pop"), window.get()));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied.isEmpty() ? QStringLiteral("before") : c.copied);
        EXPECT_TRUE(processEventsUntil([&] { return snackBar() == c.message; })) << snackBar().toStdString();
    }
}
