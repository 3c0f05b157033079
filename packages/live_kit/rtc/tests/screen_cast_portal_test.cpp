// The desktop portal's screen cast against a fake portal on a private
// dbus-daemon: each step's answers, and a real PipeWire daemon whose video
// node the portal's remote gives to pipewiresrc.
#include <gst/app/gstappsink.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/portal_desktop_capturer.h"
#include "desktop/screen_cast_portal.h"
#include "gst/gst_util.h"
#include "gst/portal_screen_source.h"
#include "gst/webrtc_peer_connection.h"
#include "live_kit/room/room_types.h"
#include "screen_source_dialog_host.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/desktop_portal.h"
#include "testing/session_bus.h"
#include "testing/test_environment.h"

using namespace live_kit;
using live_kit::rtc::ScreenCastSession;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;
using Outcome = ScreenCastSession::Outcome;

namespace {

// One stream of Start's "streams": a(ua{sv}).
struct PortalStream {
    uint node = 0;
    QVariantMap properties;
};

// The structure brackets turn the two fields into one (ua{sv}) element. Without them the node and
// its properties would go out as separate values and no longer match the signature that Start's
// streams have.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalStream& stream) {
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}

// Reads the fields back in the order the other operator writes them. The fake portal only sends
// streams, but qDBusRegisterMetaType takes a type only when both operators exist.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalStream& stream) {
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace closes before it and opens again after it. Both operators stay visible to code below.
Q_DECLARE_METATYPE(PortalStream)

namespace {

// A dbus-daemon of the test's own, stopped with the fixture.
struct PrivateBus {
    // With --fork the started process exits as soon as the real daemon runs in the background, so
    // waiting for it to finish means waiting for the bus to be ready. What is left of the daemon
    // here is its address and pid, read from standard output.
    bool start() {
        QProcess daemon;
        daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--config-file=") + testing_support::privateBusConfig(), QStringLiteral("--fork"),
             QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
        if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) return false;
        const auto lines = daemon.readAllStandardOutput().split('\n');
        // The address is printed on the first line and the pid on the second. Output of
        // "unix:...\n1234\n" splits into three parts, the last one empty, so a complete answer
        // passes and a lone unfinished line does not.
        if (lines.size() < 2) return false;
        address = QString::fromUtf8(lines[0].trimmed());
        pid = lines[1].trimmed().toLongLong();
        return !address.isEmpty() && pid > 0;
    }
    // Qt keeps connections by name for the whole process: a second call with a name still in use
    // returns the existing connection. Whoever connects therefore has to disconnect that name
    // before it can be used for a new connection.
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address, name); }
    ~PrivateBus() {
        // The forked daemon is no child of a QProcess, so nothing else here stops it. The check
        // matters when start failed early and pid is still 0, because kill with 0 signals the
        // test's own process group.
        if (pid > 0) ::kill(pid_t(pid), SIGTERM);
    }

    QString address;
    qint64 pid = 0;
};

// The sessions' objects: Close is all a client calls on them.
class FakeSessions : public QDBusVirtualObject {
public:
    // Keeps the path of each closed session, in the order of arrival, so that a test can count the
    // closings. Returning false for other messages leaves it to Qt to answer them with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.freedesktop.portal.Session") ||
            message.member() != QLatin1String("Close"))
            return false;
        closed.append(message.path());
        connection.send(message.createReply());
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    QStringList closed;
};

// The ScreenCast portal as xdg-desktop-portal answers: each step's Request
// at the path that the caller's name and handle_token make, its Response
// after the call's reply.
class FakeScreenCastPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
    Q_PROPERTY(uint AvailableCursorModes READ availableCursorModes)
    Q_PROPERTY(uint AvailableSourceTypes READ availableSourceTypes)
    Q_PROPERTY(uint version READ version)
public:
    // Serves on `bus`, a connection of the portal's own.
    bool publish(QDBusConnection bus) {
        // The steps run from left to right and stop at the first failure, so true means that the
        // name, the portal object and the session tree are all in place. SubPath lets the one
        // virtual object answer for every path below the session folder, so CreateSession can make
        // up handles without registering them.
        m_bus = std::move(bus);
        return m_bus.isConnected() && m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
               m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
               m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop/session"), &sessions,
                                           QDBusConnection::SubPath);
    }
    ~FakeScreenCastPortal() override {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop/session"),
                               QDBusConnection::UnregisterTree);
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        // Dropping the connection's name lets the next portal in the same test call bus.connect
        // with "portal" and get a fresh connection. It also gives up the service name once the
        // last reference, m_bus, is gone.
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    uint availableCursorModes() const { return cursorModes; }
    uint availableSourceTypes() const { return 3; }
    uint version() const { return 4; }

    // Each step's Response code (0 ok, 1 cancelled, 2 other); a step named
    // in `errorIn` answers the call itself with a D-Bus error.
    QMap<QString, uint> answers;
    QString errorIn;
    // A bit mask, 7 by default. The bit with value 2 is the embedded cursor: a test that sets 1 |
    // 4 offers the other modes without it.
    uint cursorModes = 1 | 2 | 4;
    uint node = 42;
    // What OpenPipeWireRemote hands out (a dup is sent).
    int remoteFd = -1;

    // The options each step was last called with, by the step's name. They are stored before the
    // answer is chosen, so a step that fails through errorIn is in here too, while requestPaths
    // has no entry for it.
    QMap<QString, QVariantMap> options;
    QStringList requestPaths;
    FakeSessions sessions;

public slots:
    // Qt fills the trailing QDBusMessage parameter with the incoming call, and it is not part of
    // the D-Bus signature. A caller ":1.7" with the session_handle_token "abc" gets a session
    // handle ending in /session/1_7/abc.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message) {
        const QString session =
            QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                .arg(senderOf(message), options.value(QStringLiteral("session_handle_token")).toString());
        return answer(QStringLiteral("CreateSession"), options, message, {{QStringLiteral("session_handle"), session}});
    }
    QDBusObjectPath SelectSources(const QDBusObjectPath&, const QVariantMap& options, const QDBusMessage& message) {
        return answer(QStringLiteral("SelectSources"), options, message, {});
    }
    QDBusObjectPath Start(const QDBusObjectPath&, const QString&, const QVariantMap& options,
                          const QDBusMessage& message) {
        // One stream whose node id is whatever the test put in `node`. The list travels inside a
        // variant, so both PortalStream and its list have to be registered with Qt before this
        // answer is sent.
        const QList<PortalStream> streams{
            {node, {{QStringLiteral("source_type"), 1u}, {QStringLiteral("id"), QStringLiteral("0")}}}};
        return answer(QStringLiteral("Start"), options, message,
                      {{QStringLiteral("streams"), QVariant::fromValue(streams)}});
    }
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath&, const QVariantMap&,
                                               const QDBusMessage& message) {
        if (errorIn == QLatin1String("OpenPipeWireRemote")) {
            // Marking the reply as delayed keeps Qt from sending the slot's return value, so the
            // error is the one reply the caller sees and the empty descriptor below goes nowhere.
            message.setDelayedReply(true);
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                                QStringLiteral("no remote")));
            return {};
        }
        // The descriptor object duplicates the number it is given, so remoteFd stays open and
        // remains the test's to close, even when several calls hand it out.
        return QDBusUnixFileDescriptor(remoteFd);
    }

private:
    // Turns a unique bus name into a path element: ":1.42" loses its colon and becomes "1_42",
    // since neither a colon nor a dot may stand in an object path.
    static QString senderOf(const QDBusMessage& message) {
        QString sender = message.service().mid(1);
        return sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    // Shared end of the three steps that go through a Request. It sends the method's reply by hand
    // and then the Response signal over the same connection, which keeps the two in that order.
    // The path it returns is never sent, because the reply is marked as delayed.
    QDBusObjectPath answer(const QString& step, const QVariantMap& given, const QDBusMessage& message,
                           const QVariantMap& results) {
        options[step] = given;
        message.setDelayedReply(true);
        // An error reply ends the step before a path is recorded, so a failing Start leaves
        // requestPaths at two: CreateSession and SelectSources.
        if (errorIn == step) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"), step));
            return {};
        }
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(senderOf(message), given.value(QStringLiteral("handle_token")).toString());
        requestPaths.append(path);
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        // A step without an entry in `answers` succeeds with 0, so a test names just the steps
        // that are to go wrong.
        const uint code = answers.value(step, 0);
        QDBusMessage response = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        // The arguments are the code and the results, u and a{sv}. Results go along with code 0
        // alone: a CreateSession answered with 1 carries no session_handle, so the client has no
        // session to close.
        response.setArguments({code, code == 0 ? results : QVariantMap()});
        m_bus.send(response);
        return {};
    }

    // An empty name gives an unconnected placeholder, replaced when publish receives the real
    // connection.
    QDBusConnection m_bus{QString()};
};

// Gives each test a bus of its own with a client connection on it, and a socket pair that stands
// in for the PipeWire remote. No portal is on the bus until a test publishes one, which lets a
// test begin without any.
struct ScreenCastPortalTest : ::testing::Test {
    void SetUp() override {
        // Registration has to come before the first Start answer. The list needs its own call, as
        // Qt does not derive it from the element type.
        qDBusRegisterMetaType<PortalStream>();
        qDBusRegisterMetaType<QList<PortalStream>>();
        ASSERT_TRUE(bus.start()) << "dbus-daemon does not start";
        client = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected());
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        // The portal hands out ends[1] and the test reads at ends[0]. The list is filled only
        // after both sockets exist, so TearDown closes nothing when an earlier assertion ended
        // SetUp.
        ends = {pair[0], pair[1]};
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(client.name());
        for (int end : ends) ::close(end);
    }

    // Declared before `client` and so destroyed after it, which keeps the daemon running until the
    // client's connection object is gone.
    PrivateBus bus;
    QDBusConnection client{QString()};
    QList<int> ends;
};

}  // namespace

// Every step's answer: ok, cancelled in each step, another answer, a failed
// call. A session the portal made is closed whenever the cast does not go
// on; the cursor is drawn in where the portal offers it.
TEST_F(ScreenCastPortalTest, FollowsThePortalsAnswersThroughEveryStep) {
    // One run through the portal: what it answers, and what the client should make of it. The
    // requests count the steps that were given a Request path, not the calls made.
    struct Case {
        const char* name;
        QMap<QString, uint> answers;
        QString errorIn;
        uint cursorModes;
        Outcome outcome;
        int requests;      // the Requests the client went through
        bool sessionMade;  // and so is closed when the cast ends
    };
    // Two examples of the counts: with Start in errorIn, two steps got a Request and the third
    // call failed, so 2 is expected. With OpenPipeWireRemote in errorIn all three Requests
    // succeeded first, so 3 is expected although the cast fails. In both the session exists and
    // has to be closed.
    const QList<Case> cases{
        {"all ok", {}, {}, 7, Outcome::Started, 3, true},
        {"no embedded cursor", {}, {}, 1 | 4, Outcome::Started, 3, true},
        {"cancelled making the session", {{"CreateSession", 1}}, {}, 7, Outcome::Cancelled, 1, false},
        {"cancelled choosing the sources", {{"SelectSources", 1}}, {}, 7, Outcome::Cancelled, 2, true},
        {"cancelled in the picker", {{"Start", 1}}, {}, 7, Outcome::Cancelled, 3, true},
        {"another answer to Start", {{"Start", 2}}, {}, 7, Outcome::Failed, 3, true},
        {"another answer to SelectSources", {{"SelectSources", 2}}, {}, 7, Outcome::Failed, 2, true},
        {"Start fails", {}, "Start", 7, Outcome::Failed, 2, true},
        {"no PipeWire remote", {}, "OpenPipeWireRemote", 7, Outcome::Failed, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own portal, so recorded options, paths and closings start out empty.
        // Its destructor at the end of the loop body frees the bus name for the next case.
        FakeScreenCastPortal portal;
        portal.answers = c.answers;
        portal.errorIn = c.errorIn;
        portal.cursorModes = c.cursorModes;
        portal.remoteFd = ends[1];
        ASSERT_TRUE(portal.publish(bus.connect(QStringLiteral("portal"))));
        {
            // The inner block ends the client's session while the portal still runs. Otherwise the
            // Close that is awaited after the block would not have been sent yet.
            ScreenCastSession session(client);
            const Outcome outcome = await(session.start(), 10s);
            EXPECT_EQ(outcome, c.outcome);
            // The error text goes with Failed alone. A cancelled cast is the user's choice and
            // leaves it empty, as does a started one.
            EXPECT_EQ(outcome == Outcome::Failed, !session.error().isEmpty()) << session.error().toStdString();
            ASSERT_EQ(portal.requestPaths.size(), c.requests);
            // Each Request sits where its handle_token says.
            for (const auto& [step, given] : portal.options.asKeyValueRange()) {
                // The step that fails with a D-Bus error has recorded options but no Request path,
                // so it is left out of the comparison.
                if (!portal.requestPaths.isEmpty() && step != c.errorIn)
                    EXPECT_TRUE(portal.requestPaths.join(' ').contains(
                        QLatin1Char('/') + given.value(QStringLiteral("handle_token")).toString()))
                        << step.toStdString();
            }
            // With fewer than two requests the client never got as far as SelectSources, and there
            // is no selection to look at.
            if (c.requests >= 2) {
                const QVariantMap selection = portal.options.value(QStringLiteral("SelectSources"));
                EXPECT_EQ(selection.value(QStringLiteral("types")).toUInt(), 1u) << "a monitor";
                // With modes 7 the embedded bit is set and 2 is expected. With 1 | 4 the test
                // yields 0, which is also what a missing cursor_mode reads as, so the client may
                // leave the option out.
                EXPECT_EQ(selection.value(QStringLiteral("cursor_mode")).toUInt(), c.cursorModes & 2 ? 2u : 0u);
            }
            const QString handle = session.sessionHandle();
            if (c.outcome == Outcome::Started) {
                // 42 is the fake portal's default node, so the id has come through Start's
                // streams.
                EXPECT_EQ(session.nodeId(), 42u);
                ASSERT_GE(session.pipeWireFd(), 0);
                // The remote is the portal's socket: what we write comes out at its end.
                ASSERT_EQ(::write(session.pipeWireFd(), "x", 1), 1);
                char byte = 0;
                EXPECT_EQ(::read(ends[0], &byte, 1), 1);
                EXPECT_EQ(byte, 'x');
                EXPECT_TRUE(portal.sessions.closed.isEmpty()) << "a started cast stays open";
                EXPECT_TRUE(handle.startsWith(QStringLiteral("/org/freedesktop/portal/desktop/session/")));
            } else {
                // A cast that did not start shows no handle, even in the cases where the portal
                // had made a session.
                EXPECT_TRUE(handle.isEmpty());
            }
        }
        // The session ends with its object, and only a session that was made.
        ASSERT_TRUE(processEventsUntil([&] { return portal.sessions.closed.size() == (c.sessionMade ? 1 : 0); }, 5s));
    }
}

// Without a portal on the bus the cast fails and says why; the sharing path
// turns a refusal into a media failure that names it.
TEST_F(ScreenCastPortalTest, NoPortalFailsAndARefusalIsAMediaFailure) {
    // Nothing has taken the portal's service name on this private bus yet, so the first call
    // already fails. The fake portal is published only further down.
    ScreenCastSession session(client);
    EXPECT_EQ(await(session.start(), 10s), Outcome::Failed);
    EXPECT_FALSE(session.error().isEmpty());

    ASSERT_TRUE(rtc::gst::ensureInitialised());
    FakeScreenCastPortal portal;
    portal.answers = {{QStringLiteral("Start"), 1}};
    ASSERT_TRUE(portal.publish(bus.connect(QStringLiteral("portal"))));
    // The share reports a refusal by throwing, while ScreenCastSession returns it as an Outcome.
    // Reaching the line after the await is itself a failure.
    try {
        await(rtc::gst::startPortalScreenCast(client), 10s);
        ADD_FAILURE() << "a cancelled picker started a share";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.kind(), RoomError::Kind::Media);
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(QStringLiteral("cancelled"))) << error.what();
    }
    // Start was refused, but CreateSession had succeeded before it, so one session is left for the
    // client to close.
    ASSERT_TRUE(processEventsUntil([&] { return portal.sessions.closed.size() == 1; }, 5s));
}

// The desktop portal an ordinary desktop installs, without a desktop's
// screen cast backend: the share fails at once as a media failure, as it
// does without a portal, instead of waiting.
TEST_F(ScreenCastPortalTest, TheRealPortalWithoutAScreenCastBackendFailsTheShare) {
    testing_support::RealDesktopPortal portal;
    // The real portal is given the fixture's bus address, so that `client` meets it where the
    // other tests publish the fake.
    ASSERT_TRUE(portal.start(bus.address))
        << "scripts/setup installs " << testing_support::RealDesktopPortal::program().toStdString();
    ScreenCastSession session(client);
    EXPECT_EQ(await(session.start(), 10s), Outcome::Failed);
    EXPECT_FALSE(session.error().isEmpty());
    ASSERT_TRUE(rtc::gst::ensureInitialised());
    try {
        await(rtc::gst::startPortalScreenCast(client), 10s);
        ADD_FAILURE() << "a share started without a screen cast";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.kind(), RoomError::Kind::Media) << error.what();
    }
}

// The desktop's one source: the screen, which the portal's picker narrows
// down; no windows, and a re-enumeration reports nothing.
TEST(PortalDesktopCapturer, OffersOneScreenAndNoWindows) {
    rtc::PortalDesktopCapturer capturer(QStringLiteral("Your screen"));
    // Counts added and removed sources together: a pair of events that cancel out would still show
    // up as 2.
    int changes = 0;
    auto a = capturer.added().listen([&](const DesktopSource&) { ++changes; });
    auto r = capturer.removed().listen([&](const DesktopSource&) { ++changes; });
    const auto both = await(capturer.sources({DesktopSourceKind::Screen, DesktopSourceKind::Window}, {320, 180}));
    ASSERT_EQ(both.size(), 1);
    EXPECT_EQ(both[0].id, "portal:screen");
    EXPECT_EQ(both[0].name, "Your screen");
    EXPECT_EQ(both[0].kind, DesktopSourceKind::Screen);
    EXPECT_TRUE(rtc::gst::isPortalScreen(both[0].id));
    // Another screen id must not be taken for the portal's, since this check tells the two kinds
    // of source apart.
    EXPECT_FALSE(rtc::gst::isPortalScreen(QStringLiteral("screen:0")));
    EXPECT_TRUE(await(capturer.sources({DesktopSourceKind::Window}, {320, 180})).isEmpty());
    capturer.updateSources({DesktopSourceKind::Screen, DesktopSourceKind::Window});
    // Pending events are run before the count is read, so that a notification that was queued and
    // not delivered directly would count as well.
    testing_support::flushEvents();
    EXPECT_EQ(changes, 0);
}

namespace {

// A PipeWire daemon and its session manager (WirePlumber links a stream to
// the node it asks for) in a runtime folder of the test's own.
struct PipeWireDaemon {
    // Starts the daemon, waits for its socket, then starts the session manager, which needs that
    // socket to connect. Returns false when a program is missing or does not start. True means
    // that the manager's process runs, not that it has finished setting up, so callers still have
    // to wait for what they need.
    bool start(const QString& busAddress) {
        if (QStandardPaths::findExecutable(QStringLiteral("pipewire")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("wireplumber")).isEmpty())
            return false;
        environment = QProcessEnvironment::systemEnvironment();
        // The runtime folder decides where the socket is made and looked for, which keeps these
        // processes apart from a PipeWire of the user's. PIPEWIRE_REMOTE is removed below because
        // it would point clients at another daemon.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_STATE_HOME"), runtime.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        for (auto* process : {&daemon, &manager}) process->setProcessEnvironment(environment);
        daemon.start(QStringLiteral("pipewire"), QStringList());
        if (!daemon.waitForStarted() ||
            !processEventsUntil([&] { return QFile::exists(runtime.filePath(QStringLiteral("pipewire-0"))); }, 10s))
            return false;
        manager.start(QStringLiteral("wireplumber"), QStringList());
        return manager.waitForStarted();
    }
    ~PipeWireDaemon() {
        // The manager is a client of the daemon and is stopped first. Each wait is limited to five
        // seconds.
        for (auto* process : {&manager, &daemon}) {
            process->terminate();
            process->waitForFinished(5000);
        }
        for (int fd : fds) ::close(fd);
    }

    // A new connection to the daemon, as the portal's remote is one.
    int connect() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = runtime.filePath(QStringLiteral("pipewire-0")).toLocal8Bit();
        // sun_path is a small fixed array. qstrncpy always ends it with a null, and a runtime path
        // too long for it would be cut and lead to no socket.
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
        // Connections stay owned by this struct and are closed in its destructor, so callers pass
        // the number on without closing it.
        fds.append(fd);
        return fd;
    }

    // The id of the node called `name`, once the daemon lists it.
    std::optional<uint> nodeNamed(const QString& name) {
        QProcess dump;
        dump.setProcessEnvironment(environment);
        dump.start(QStringLiteral("pw-dump"), QStringList());
        if (!dump.waitForFinished(5000)) return std::nullopt;
        for (const auto& object : QJsonDocument::fromJson(dump.readAllStandardOutput()).array()) {
            // Objects without info or props give empty JSON values here, so they simply do not
            // match. Output that cannot be parsed becomes an empty array and ends in nullopt,
            // which lets the caller poll again.
            const auto props = object[QStringLiteral("info")][QStringLiteral("props")].toObject();
            if (props[QStringLiteral("node.name")].toString() == name)
                return uint(object[QStringLiteral("id")].toInt());
        }
        return std::nullopt;
    }

    // Declared before the processes, so the folder is removed after they have been stopped.
    QTemporaryDir runtime;
    QProcessEnvironment environment;
    QProcess daemon;
    QProcess manager;
    QList<int> fds;
};

struct PipelineDeleter {
    // GStreamer wants an element in the NULL state before its last reference goes. The state
    // change also stops the streaming threads.
    void operator()(GstElement* pipeline) const {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
};
using Pipeline = std::unique_ptr<GstElement, PipelineDeleter>;

}  // namespace

// A desktop's screen for the portal to hand out: a 320x240 test picture
// offered as a video node on a PipeWire daemon of the test's own.
struct PipeWireScreenTest : ScreenCastPortalTest {
    void SetUp() override {
        ScreenCastPortalTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base SetUp returns here
        // normally and its failure has to be looked up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(rtc::gst::ensureInitialised());
        if (!pipewire.start(bus.address)) {
            // With the variable set, a missing PipeWire fails the test. Without it, the test is
            // skipped on machines that lack the programs.
            if (qEnvironmentVariableIsSet("QUORVEL_REQUIRE_DBUS")) FAIL() << "pipewire or wireplumber does not start";
            GTEST_SKIP() << "pipewire and wireplumber are not installed: scripts/setup installs them";
        }
        ASSERT_TRUE(gst_element_factory_find("pipewiresrc")) << "scripts/setup installs gstreamer1.0-pipewire";
        const int producerFd = pipewire.connect();
        ASSERT_GE(producerFd, 0);
        const QString description =
            QStringLiteral(
                "videotestsrc is-live=true ! video/x-raw,format=BGRx,width=320,height=240,framerate=15/1 ! "
                "pipewiresink mode=provide fd=%1 "
                "stream-properties=\"props,media.class=Video/Source,node.name=quorvel-test-screen\"")
                .arg(producerFd);
        GError* error = nullptr;
        producer.reset(gst_parse_launch(description.toUtf8().constData(), &error));
        ASSERT_TRUE(producer) << (error ? error->message : "");
        gst_element_set_state(producer.get(), GST_STATE_PLAYING);
        std::optional<uint> found;
        // The node shows up some time after the pipeline is set to PLAYING, so pw-dump is repeated
        // until it lists the name given in the stream properties.
        ASSERT_TRUE(processEventsUntil(
            [&] { return (found = pipewire.nodeNamed(QStringLiteral("quorvel-test-screen"))).has_value(); }, 10s));
        portal.node = *found;
        // The portal's remote is a second connection, apart from the producer's, so the capturing
        // side reaches the picture through the daemon alone.
        portal.remoteFd = pipewire.connect();
        ASSERT_GE(portal.remoteFd, 0);
    }

    // Declared first, gone last: the daemon outlives what talks to it.
    PipeWireDaemon pipewire;
    Pipeline producer;
    FakeScreenCastPortal portal;
};

// The portal's remote and node id in the source that the share builds: it
// captures frames of the node's size.
TEST_F(PipeWireScreenTest, TheScreenSourceReadsThePortalsStream) {
    ASSERT_TRUE(portal.publish(bus.connect(QStringLiteral("portal"))));
    auto session = await(rtc::gst::startPortalScreenCast(client), 10s);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->nodeId(), portal.node);

    Pipeline share(gst_pipeline_new(nullptr));
    GstElement* source = rtc::gst::makePortalScreenSource(*session);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // Without sync the sink hands over frames as they arrive and does not hold them back for the
    // clock. The property keeps its own reference to the caps, so the local one is released next.
    g_object_set(sink, "caps", caps, "sync", FALSE, nullptr);
    gst_caps_unref(caps);
    // The bin takes ownership of the three elements. `sink` stays usable as a plain pointer for as
    // long as `share` lives.
    gst_bin_add_many(GST_BIN(share.get()), source, convert, sink, nullptr);
    ASSERT_TRUE(gst_element_link_many(source, convert, sink, nullptr));
    gst_element_set_state(share.get(), GST_STATE_PLAYING);

    QSize frameSize;
    int frames = 0;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // A timeout of 0 returns at once when no frame is waiting, so the loop drains what is
            // there and gives control back to the event loop. Each sample pulled is the caller's
            // to release.
            while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0)) {
                GstVideoInfo info;
                if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
                    frameSize = QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
                ++frames;
                gst_sample_unref(sample);
            }
            return frames >= 3;
        },
        15s))
        << "no frames from the portal's stream";
    EXPECT_EQ(frameSize, QSize(320, 240));

    // The pipeline stops before the session it reads from is dropped. Dropping the session is what
    // sends the Close awaited below.
    share.reset();
    session.reset();
    ASSERT_TRUE(processEventsUntil([&] { return portal.sessions.closed.size() == 1; }, 5s))
        << "the session ends with the share";
}

// The publisher's screen share of the portal's source, as a call starts it:
// the portal on the program's session bus is asked, the screen's video is
// encoded and reaches the peer connection (the next offer sends it), and
// the session ends when the connection closes.
TEST_F(PipeWireScreenTest, APublisherSharesThePortalsScreenAndEndsTheSessionWithTheConnection) {
    if (!testing_support::haveBus())
        GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    // The publisher is given no bus connection, so the portal has to sit on the program's session
    // bus here and not on the fixture's private one.
    ASSERT_TRUE(portal.publish(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"))));
    QStringList log;
    rtc::gst::WebrtcPeerConnection publisher(rtc::MediaEngine::Role::Publisher, {}, rtc::gst::MediaSettings{},
                                             [&](const QString& line) { log.append(line); });
    await(publisher.addScreenShare(QStringLiteral("TR_screen"), QStringLiteral("portal:screen")), 20s);
    EXPECT_TRUE(log.contains(QStringLiteral("LiveKit: screen share on"))) << log.join('\n').toStdString();
    // CreateSession, SelectSources and Start, each once: the share asked the portal a single time.
    EXPECT_EQ(portal.requestPaths.size(), 3);
    const QString offer = await(publisher.createOffer(), 10s);
    EXPECT_TRUE(offer.contains(QStringLiteral("m=video"))) << offer.toStdString();
    EXPECT_TRUE(portal.sessions.closed.isEmpty()) << "the share is on";

    // The publisher object is still alive during the wait, so the Close has to come from close()
    // and not from its destructor.
    publisher.close();
    ASSERT_TRUE(processEventsUntil([&] { return portal.sessions.closed.size() == 1; }, 5s));
}

// Off X11 the dialog shows the portal's one screen under its translated
// name, no windows, and sharing it gives the portal's source.
TEST(PortalDesktopCapturer, TheDialogOffersThePortalsScreenScreenshot) {
    // The locale is set before the capturer is made, because the translated name is passed to its
    // constructor as a finished string.
    shared::Translations::instance().setLocale("en", "en");
    rtc::PortalDesktopCapturer capturer(shared::tr(QStringLiteral("call_share_portal_screen")));
    ScreenSourceDialogHost shown;
    ASSERT_TRUE(shown.open(capturer));
    auto* dialog = shown.dialog;
    const QString id = QStringLiteral("portal:screen");
    ASSERT_TRUE(dialog->tileOf(id));
    EXPECT_EQ(dialog->tileOf(id)->toolTip(), "Your screen");
    EXPECT_EQ(dialog->selectedId(), id) << "the one screen is preselected";

    QTest::mouseClick(dialog->findChild<QWidget*>("screenSourceWindowsTab"), Qt::LeftButton);
    EXPECT_TRUE(dialog->ofType(DesktopSourceKind::Window).isEmpty());
    EXPECT_TRUE(processEventsUntil([&] { return dialog->findChild<QWidget*>("screenSourceEmpty")->isVisible(); }, 5s));
    QTest::mouseClick(dialog->findChild<QWidget*>("screenSourceScreensTab"), Qt::LeftButton);
    // The tile is looked up anew after the tab change, and the null check comes first, as there
    // may be no tile yet while the tab is being filled.
    ASSERT_TRUE(processEventsUntil([&] { return dialog->tileOf(id) && dialog->tileOf(id)->isVisible(); }, 5s));

    ASSERT_TRUE(shown.saveScreenshot("screen_source_dialog_portal.png"));
    QTest::mouseClick(dialog->findChild<QWidget*>("screenSourceShare"), Qt::LeftButton);
    EXPECT_EQ(shown.result(), std::optional<QString>(id));
}

#include "screen_cast_portal_test.moc"
