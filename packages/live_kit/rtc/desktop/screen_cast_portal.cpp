/*
 * Runs a screen cast's D-Bus conversation with the desktop portal as one coroutine. start() sends
 * the steps in order and carries the session handle from the first into the later ones; request()
 * subscribes to a step's answer, makes the call and sleeps until onResponse() has stored that
 * answer. A refusal or an error passes through ended() or fail(), which close the session. There
 * is a single slot for the awaited path and its response, so requests must not overlap. The object
 * may be destroyed during a wait, hence the QPointer checks before members are touched again.
 */
#include "desktop/screen_cast_portal.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QRandomGenerator>

namespace live_kit::rtc {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// SelectSources' "types": a monitor. Its "cursor_mode": drawn into the picture.
constexpr uint kMonitor = 1;
constexpr uint kCursorEmbedded = 2;

// The token becomes the last element of an object path, where only letters, digits and underscores
// are allowed. The number is padded to 16 hex digits: 255 gives "quorvel_00000000000000ff".
QString newToken() {
    return QStringLiteral("quorvel_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

// The first stream's node of Start's "streams" (a(ua{sv})).
std::optional<quint32> firstNode(const QVariant& streams) {
    // A missing "streams" entry arrives as an invalid QVariant and ends here; start() reports it
    // as a failure.
    if (!streams.canConvert<QDBusArgument>()) return std::nullopt;
    const auto argument = streams.value<QDBusArgument>();
    std::optional<quint32> node;
    argument.beginArray();
    // The array is read to its end even though the first id wins: nodes 42 and 57 give 42, an
    // empty array gives none.
    while (!argument.atEnd()) {
        quint32 id = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> id >> properties;
        argument.endStructure();
        if (!node) node = id;
    }
    argument.endArray();
    return node;
}

}  // namespace

ScreenCastSession::ScreenCastSession(QDBusConnection bus) : m_bus(std::move(bus)) {}

ScreenCastSession::~ScreenCastSession() { close(); }

void ScreenCastSession::close() {
    // An empty handle makes a repeated close() harmless, as when the destructor follows a fail().
    if (m_session.isEmpty()) return;
    // Nobody waits for the answer: the session is gone for us either way.
    m_bus.send(QDBusMessage::createMethodCall(kService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")));
    m_session.clear();
    m_remote = {};
}

ScreenCastSession::Outcome ScreenCastSession::fail(const QString& why) {
    m_error = why;
    close();
    return Outcome::Failed;
}

// Translates a step's answer for start(): code 0 lets it go on, 1 closes the session as Cancelled
// without an error text, and another code, such as 2, fails with `failure`.
std::optional<ScreenCastSession::Outcome> ScreenCastSession::ended(const std::optional<Response>& answer,
                                                                   const QString& failure) {
    // No answer: the call failed, and said why already.
    if (!answer) return Outcome::Failed;
    if (answer->code == 0) return std::nullopt;
    if (answer->code != 1) return fail(failure);
    close();
    return Outcome::Cancelled;
}

QCoro::Task<ScreenCastSession::Outcome> ScreenCastSession::start() {
    if (m_started) co_return fail(QStringLiteral("the screen cast was started once already"));
    // Never reset, so an object serves one attempt; trying again after a cancel takes a new one.
    m_started = true;
    QPointer<ScreenCastSession> self(this);
    if (!m_bus.isConnected()) co_return fail(QStringLiteral("no session bus"));

    auto created = co_await request(QStringLiteral("CreateSession"),
                                    {QVariantMap{{QStringLiteral("session_handle_token"), newToken()}}});
    if (!self) co_return Outcome::Failed;
    if (const auto end = ended(created, QStringLiteral("the portal made no session"))) co_return *end;
    // The handle is a string in the results, an object path in some portals.
    const QVariant handle = created->results.value(QStringLiteral("session_handle"));
    m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                            : handle.toString();
    if (m_session.isEmpty()) co_return fail(QStringLiteral("the portal gave no session handle"));

    QVariantMap selection{{QStringLiteral("types"), kMonitor}, {QStringLiteral("multiple"), false}};
    // The modes are a bit mask: 3 & 2 is non-zero and asks for the embedded cursor, while 1 & 2 is
    // 0 and leaves the option out.
    const uint cursors = co_await cursorModes();
    if (!self) co_return Outcome::Failed;
    if (cursors & kCursorEmbedded) selection.insert(QStringLiteral("cursor_mode"), kCursorEmbedded);
    // The portal's methods take the session as a D-Bus object path; a plain QString would be sent
    // with the string type and not match their signature.
    const QDBusObjectPath session(m_session);
    auto selected = co_await request(QStringLiteral("SelectSources"), {QVariant::fromValue(session), selection});
    if (!self) co_return Outcome::Failed;
    if (const auto end = ended(selected, QStringLiteral("the portal took no source selection"))) co_return *end;

    auto started = co_await request(QStringLiteral("Start"), {QVariant::fromValue(session), QString(), QVariantMap()});
    if (!self) co_return Outcome::Failed;
    if (const auto end = ended(started, QStringLiteral("the portal did not start the screen cast"))) co_return *end;
    const auto node = firstNode(started->results.value(QStringLiteral("streams")));
    if (!node) co_return fail(QStringLiteral("the portal gave no stream"));

    QDBusMessage open =
        QDBusMessage::createMethodCall(kService, kPath, kScreenCast, QStringLiteral("OpenPipeWireRemote"));
    open.setArguments({QVariant::fromValue(session), QVariantMap()});
    // This method returns the descriptor in its direct reply, with no Request object, so it
    // bypasses request().
    QDBusPendingReply<QDBusUnixFileDescriptor> remote = co_await m_bus.asyncCall(open);
    if (!self) co_return Outcome::Failed;
    if (remote.isError()) co_return fail(QStringLiteral("no PipeWire remote: ") + remote.error().message());
    if (!remote.value().isValid()) co_return fail(QStringLiteral("the portal gave no PipeWire remote"));
    // The descriptor and node are stored only once all steps have succeeded, so they are
    // meaningful only after Started.
    m_remote = remote.value();
    m_nodeId = *node;
    co_return Outcome::Started;
}

QCoro::Task<uint> ScreenCastSession::cursorModes() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kScreenCast, QStringLiteral("AvailableCursorModes")});
    // Only the local reply is used after this wait, so no check for a destroyed object is needed
    // here.
    QDBusPendingReply<QDBusVariant> reply = co_await m_bus.asyncCall(get);
    // An older portal has no such property: the default cursor then.
    co_return reply.isError() ? 0u : reply.value().variant().toUInt();
}

QCoro::Task<std::optional<ScreenCastSession::Response>> ScreenCastSession::request(QString method,
                                                                                   QVariantList arguments) {
    QPointer<ScreenCastSession> self(this);
    // The portal's Request object path follows from our name and the token:
    // we listen there before calling, so that no answer comes unheard.
    const QString token = newToken();
    // `arguments` must not be empty: its last entry is taken out as the options map and put back
    // with the token added.
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    // A unique bus name such as ":1.42" becomes "1_42": the colon is cut off and dots, which a
    // path element cannot hold, turn into underscores.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_awaited = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    // The previous step's answer must go first, or the wait below would end at once with it and
    // onResponse() would ignore the new one.
    m_response.reset();
    const auto listen = [this](const QString& path, bool on) {
        const char* slot = SLOT(onResponse(uint, QVariantMap, QDBusMessage));
        const QString signal = QStringLiteral("Response");
        return on ? m_bus.connect(kService, path, kRequest, signal, this, slot)
                  : m_bus.disconnect(kService, path, kRequest, signal, this, slot);
    };
    if (!listen(m_awaited, true)) {
        fail(QStringLiteral("cannot listen for the portal's answer"));
        co_return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenCast, method);
    call.setArguments(arguments);
    QDBusPendingReply<QDBusObjectPath> reply = co_await m_bus.asyncCall(call);
    if (!self) co_return std::nullopt;
    if (reply.isError()) {
        listen(m_awaited, false);
        fail(QStringLiteral("%1: %2").arg(method, reply.error().message()));
        co_return std::nullopt;
    }
    // A portal older than handle_token answers on a path of its own.
    if (const QString path = reply.value().path(); path != m_awaited) {
        listen(m_awaited, false);
        m_awaited = path;
        listen(m_awaited, true);
    }
    // The response may already have come in while the call's own reply was awaited. Its signal has
    // then passed, so m_response is tested before waiting for another.
    while (!m_response) {
        co_await qCoro(this, &ScreenCastSession::responded);
        if (!self) co_return std::nullopt;
    }
    listen(m_awaited, false);
    co_return *m_response;
}

void ScreenCastSession::onResponse(uint response, const QVariantMap& results, const QDBusMessage& message) {
    // Signals for another request's path, and a second answer to this one, are ignored.
    if (message.path() != m_awaited || m_response) return;
    m_response = Response{response, results};
    // Emitted after the store, since it wakes request(), which reads m_response.
    emit responded();
}

}  // namespace live_kit::rtc
