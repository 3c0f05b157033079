// The X11 desktop capturer on a private Xvfb: the screen with its thumbnail,
// and a window that opens, is renamed, is redrawn and closes, seen through
// the re-enumeration's notifications.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "desktop/x11_desktop_capturer.h"
#include "screen_source_dialog_host.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/xvfb.h"

// Xlib last: its macros (Bool, Status, None) clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace live_kit;
using live_kit::rtc::X11DesktopCapturer;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

const QList<DesktopSourceKind> kBoth{DesktopSourceKind::Screen, DesktopSourceKind::Window};

// Gives each test a private X server and the test's own connection to it, through which it acts as
// the application whose windows are captured. The capturers are given a display name instead. A
// test must let its capturer finish before it returns, because the server goes away with the
// fixture.
struct DesktopCapturerTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(xvfb.start(800, 600));
        // Xlib wants this call before its others when several threads use it.
        XInitThreads();
        display = XOpenDisplay(xvfb.display().toLocal8Bit().constData());
        ASSERT_TRUE(display);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped at a failed assertion, and the display is then
        // still null.
        if (display) XCloseDisplay(display);
    }

    // A mapped window of the given colour, drawn and named.
    Window openWindow(const char* name, unsigned long pixel, int x, int y) {
        // The colour is the window's background, which the server paints by itself once the window
        // is mapped, so no drawing call is needed.
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 200, 150, 0, 0, pixel);
        XStoreName(display, window, name);
        XMapWindow(display, window);
        // Waits until the server has handled the requests above. Without it they could still sit
        // in this connection's buffer while the capturer looks for the window.
        XSync(display, False);
        return window;
    }

    // Re-enumerates until `done` holds (windows are mapped asynchronously).
    bool updateUntil(X11DesktopCapturer& capturer, const std::function<bool()>& done) {
        // Each poll asks for a new enumeration and then tests the condition, while the event loop
        // between polls lets the capturer's notifications arrive. It gives false after 10 seconds.
        return processEventsUntil(
            [&] {
                capturer.updateSources(kBoth);
                return done();
            },
            10s);
    }

    testing_support::XvfbServer xvfb;
    Display* display = nullptr;
};

}  // namespace

namespace {

// An X display on TCP in front of a local X server, that cuts its
// connections once it has passed on `cutAfter` bytes of the server's
// answers: the X server goes away in the middle of what a client reads.
class CuttingXProxy : public QObject {
public:
    // Turns a display name into the path of its local socket: ":99" gives /tmp/.X11-unix/X99. The
    // loop then takes the first port from 6200 to 6399 that it can listen on; if none is free,
    // m_number stays -1 and the test sees it in the display's name.
    explicit CuttingXProxy(const QString& serverDisplay)
        : m_socketPath(QStringLiteral("/tmp/.X11-unix/X") + serverDisplay.mid(1)) {
        // An X display n listens on port 6000 + n.
        for (int n = 200; n < 400 && !m_server.isListening(); ++n)
            if (m_server.listen(QHostAddress::LocalHost, quint16(6000 + n))) m_number = n;
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection()) forward(client);
        });
    }
    QString display() const { return QStringLiteral("127.0.0.1:%1").arg(m_number); }
    qint64 cutAfter = -1;  // never
    qint64 answered = 0;   // server bytes passed on, over all connections

private:
    void forward(QTcpSocket* client) {
        // The local socket is a child of the client's socket, so deleting the client once it
        // disconnects removes both ends of the pair.
        auto* server = new QLocalSocket(client);
        server->connectToServer(m_socketPath);
        if (!server->waitForConnected(2000)) {
            client->abort();
            return;
        }
        connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
        connect(server, &QLocalSocket::readyRead, client, [this, client, server] {
            QByteArray bytes = server->readAll();
            // With cutAfter at 1000, 900 bytes passed on and 300 new ones, the client gets 100
            // more and is cut off. Reaching the limit exactly does not cut yet; the next bytes
            // from the server do.
            if (cutAfter >= 0 && answered + bytes.size() > cutAfter) {
                client->write(bytes.left(cutAfter - answered));
                answered = cutAfter;
                // abort() throws away what is still waiting to be written, so the last part is
                // pushed out first.
                client->flush();
                client->abort();
                return;
            }
            answered += bytes.size();
            client->write(bytes);
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }

    QString m_socketPath;
    QTcpServer m_server;
    int m_number = -1;
};

}  // namespace

// The X server going away in the middle of a listing (Xlib's default would end
// the program) fails that listing, and the program lives on to list again.
TEST_F(DesktopCapturerTest, AnXServerThatGoesAwayWhileItIsListedFailsTheListingOnly) {
    CuttingXProxy proxy(xvfb.display());
    ASSERT_TRUE(!proxy.display().endsWith(":-1")) << "no free display port";
    X11DesktopCapturer capturer(proxy.display());
    // A first listing without a cut measures how many bytes the server answers, so that the cuts
    // below fall inside a listing whatever its size.
    const auto whole = await(capturer.sources(kBoth, QSize(320, 180)), 10s);
    ASSERT_EQ(whole.size(), 1);
    const qint64 oneListing = proxy.answered;
    ASSERT_GT(oneListing, 100'000) << "the screen's picture is most of it";

    for (const qint64 part : {oneListing / 3, oneListing * 2 / 3}) {
        SCOPED_TRACE(part);
        // The count runs over all connections, so it starts again from zero for each cut.
        // Otherwise the first listing's bytes would already exceed the limit.
        proxy.answered = 0;
        proxy.cutAfter = part;
        EXPECT_ANY_THROW(await(capturer.sources(kBoth, QSize(320, 180)), 10s));
    }
    // The same capturer is used again after both failures, which shows that a lost connection does
    // not spoil later listings.
    proxy.cutAfter = -1;
    EXPECT_EQ(await(capturer.sources(kBoth, QSize(320, 180)), 10s).size(), 1);
}

TEST_F(DesktopCapturerTest, ListsTheScreenWithAThumbnailAndFollowsAWindowThatOpensIsRenamedAndCloses) {
    X11DesktopCapturer capturer(xvfb.display());
    QList<DesktopSource> added, removed, renamed;
    // The listeners are in place before the first listing. The screen that sources() returns is
    // not expected in added, whose first entry below must be the window.
    auto a = capturer.added().listen([&](const DesktopSource& s) { added.append(s); });
    auto r = capturer.removed().listen([&](const DesktopSource& s) { removed.append(s); });
    auto n = capturer.nameChanged().listen([&](const DesktopSource& s) { renamed.append(s); });

    const auto first = await(capturer.sources(kBoth, QSize(320, 180)), 10s);
    ASSERT_EQ(first.size(), 1) << "a bare display has its screen and no window";
    EXPECT_EQ(first[0].id, "screen:0");
    EXPECT_EQ(first[0].kind, DesktopSourceKind::Screen);
    const QImage thumbnail = QImage::fromData(first[0].thumbnail);
    ASSERT_FALSE(thumbnail.isNull());
    // The smaller scale wins and keeps the shape: 320/800 is 0.4 and 180/600 is 0.3, so 800x600
    // becomes 240x180.
    EXPECT_EQ(thumbnail.size(), QSize(240, 180)) << "800x600 fitted into 320x180";

    const Window window = openWindow("Notes", 0xFF0000, 40, 40);
    // A window's id is its X number in decimal, the same for as long as the window exists, so it
    // ties all three notifications together.
    const QString id = QStringLiteral("window:%1").arg(qulonglong(window));
    ASSERT_TRUE(updateUntil(capturer, [&] { return !added.isEmpty(); }));
    EXPECT_EQ(added.first().id, id);
    EXPECT_EQ(added.first().name, "Notes");
    EXPECT_EQ(added.first().kind, DesktopSourceKind::Window);
    const QImage picture = QImage::fromData(added.first().thumbnail);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));

    // XStoreName stores the bytes as they are, here UTF-8, and the dash checks that the capturer
    // reads them as such.
    XStoreName(display, window, "Notes — draft");
    XSync(display, False);
    ASSERT_TRUE(updateUntil(capturer, [&] { return !renamed.isEmpty(); }));
    EXPECT_EQ(renamed.first().id, id);
    EXPECT_EQ(renamed.first().name, "Notes — draft");

    XDestroyWindow(display, window);
    XSync(display, False);
    ASSERT_TRUE(updateUntil(capturer, [&] { return !removed.isEmpty(); }));
    EXPECT_EQ(removed.first().id, id);
    // Neither the new name nor the removal was reported as another window being added.
    EXPECT_EQ(added.size(), 1);
    // No listing may still be reading the display when its server stops.
    EXPECT_TRUE(processEventsUntil([&] { return !capturer.updating(); }, 10s));
}

TEST_F(DesktopCapturerTest, AWindowThatIsRedrawnGetsANewThumbnailAndOneThatIsNotGetsNone) {
    X11DesktopCapturer capturer(xvfb.display());
    QList<DesktopSource> added, thumbnails;
    auto a = capturer.added().listen([&](const DesktopSource& s) { added.append(s); });
    auto t = capturer.thumbnailChanged().listen([&](const DesktopSource& s) { thumbnails.append(s); });
    const Window window = openWindow("Notes", 0xFF0000, 40, 40);
    const QString id = QStringLiteral("window:%1").arg(qulonglong(window));
    // Notifications may concern the screen too, whose picture changes with the window on it, so
    // the checks look at this window's entries alone.
    const auto ofWindow = [&](const QList<DesktopSource>& sources) {
        QList<DesktopSource> result;
        for (const auto& source : sources)
            if (source.id == id) result.append(source);
        return result;
    };
    ASSERT_TRUE(updateUntil(capturer, [&] { return !ofWindow(added).isEmpty(); }));
    // The listing still under way must end first, so that the next one is a separate look at an
    // unchanged window.
    ASSERT_TRUE(processEventsUntil([&] { return !capturer.updating(); }, 10s));

    capturer.updateSources(kBoth);
    ASSERT_TRUE(processEventsUntil([&] { return !capturer.updating(); }, 10s));
    EXPECT_TRUE(ofWindow(thumbnails).isEmpty()) << "the same picture is no change";

    // A new background colour does not repaint by itself; clearing the window fills it with that
    // colour.
    XSetWindowBackground(display, window, 0x0000FF);
    XClearWindow(display, window);
    XSync(display, False);
    ASSERT_TRUE(updateUntil(capturer, [&] { return !ofWindow(thumbnails).isEmpty(); }));
    const QImage picture = QImage::fromData(ofWindow(thumbnails).first().thumbnail);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(ofWindow(thumbnails).first().name, "Notes");
    EXPECT_EQ(ofWindow(added).size(), 1);
    EXPECT_TRUE(processEventsUntil([&] { return !capturer.updating(); }, 10s));
}

TEST_F(DesktopCapturerTest, AClosedDisplayFailsTheListing) {
    // The capturer is made outside the expected throw: an unreachable display must show up as a
    // failed listing and not as a failed construction.
    X11DesktopCapturer capturer(QStringLiteral(":99999"));
    EXPECT_THROW(await(capturer.sources(kBoth, QSize(320, 180)), 10s), std::exception);
}

TEST_F(DesktopCapturerTest, TheScreenSourceDialogShowsTheDisplaysWindowsScreenshot) {
    // Fixes the language, so that the texts in the screenshot do not depend on the machine's
    // locale.
    shared::Translations::instance().setLocale("en", "en");
    const Window notes = openWindow("Notes", 0x2E7D32, 30, 30);
    const Window mail = openWindow("Mail — Inbox", 0x1565C0, 260, 80);
    const Window board = openWindow("Sprint board", 0xEF6C00, 480, 300);
    XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);  // never mapped
    XSync(display, False);
    X11DesktopCapturer capturer(xvfb.display());
    ScreenSourceDialogHost shown;
    ASSERT_TRUE(shown.open(capturer));
    auto* dialog = shown.dialog;
    EXPECT_EQ(dialog->ofType(DesktopSourceKind::Screen).size(), 1);
    QTest::mouseClick(dialog->findChild<QWidget*>("screenSourceWindowsTab"), Qt::LeftButton);
    for (Window window : {notes, mail, board}) {
        const QString id = QStringLiteral("window:%1").arg(qulonglong(window));
        // A tile can exist before its picture does, so both are awaited; a screenshot taken
        // earlier could show empty tiles.
        ASSERT_TRUE(
            processEventsUntil([&] { return dialog->tileOf(id) && !dialog->tileOf(id)->picture().isNull(); }, 10s))
            << id.toStdString();
    }
    ASSERT_TRUE(shown.saveScreenshot("screen_source_dialog_xvfb.png"));
    // Finishing without a source stands for a cancelled dialog, and the result must then be empty.
    dialog->finish(std::nullopt);
    EXPECT_EQ(shown.result(), std::nullopt);
    EXPECT_TRUE(processEventsUntil([&] { return !capturer.updating(); }, 10s));
}
