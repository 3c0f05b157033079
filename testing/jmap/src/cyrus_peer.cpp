/*
 * Runs a private Cyrus as a child process and talks to it as a client. start() writes the folders,
 * the key and both configuration files, launches master and returns once the HTTP port and the
 * LMTP socket take connections. Mail then goes in over LMTP or by JMAP upload and import, and
 * requests carry tokens signed with the m_key that the server reads from its key file. Starting,
 * delivering and indexing block the calling thread, while call(), mailboxId() and import() are
 * coroutines that need a running event loop.
 */
#include "jmap/cyrus_peer.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <stdexcept>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include "jmap/hs256_token.h"

namespace jmap_peer {

using common::Json;

namespace {

const QString kCyrusBin = QStringLiteral("/usr/lib/cyrus/bin/");

[[noreturn]] void fail(const QString& why) { throw std::runtime_error(("the Cyrus peer: " + why).toStdString()); }

quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) fail(QStringLiteral("no free port"));
    return probe.serverPort();
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) fail("cannot write " + path);
}

// The reply to one LMTP command, all its lines.
QByteArray lmtpReply(QLocalSocket& socket) {
    QByteArray reply;
    QDeadlineTimer deadline(10'000);
    for (;;) {
        while (!socket.canReadLine())
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
                fail("LMTP gave no answer after " + QString::fromUtf8(reply));
        const QByteArray line = socket.readLine();
        reply += line;
        // A hyphen after the code means that more lines follow: "250-SIZE" goes on, "250 ok" ends
        // the reply. The length test comes first, so that line[3] exists.
        if (line.size() < 4 || line[3] == ' ') return reply;
    }
}

// Waits for the reply before it returns, so commands and answers stay in step. `expected` is the
// first digit of the reply code: '2' for done, '3' for the go-ahead after DATA.
void lmtp(QLocalSocket& socket, const QByteArray& command, char expected) {
    socket.write(command + "\r\n");
    socket.flush();
    const QByteArray reply = lmtpReply(socket);
    if (reply.isEmpty() || reply[0] != expected) fail("LMTP refused " + command + ": " + QString::fromUtf8(reply));
}

}  // namespace

CyrusPeer::CyrusPeer(quint16 smtpPort, int maxAgeSeconds) {
    if (!m_dir.isValid()) fail(QStringLiteral("no private folder"));
    if (!QFileInfo::exists(kCyrusBin + "master") || !QFileInfo::exists(kCyrusBin + "httpd"))
        fail(QStringLiteral("Cyrus is not installed (scripts/setup installs cyrus-caldav, cyrus-imapd and sasl2-bin)"));
    start(smtpPort, maxAgeSeconds);
    m_http = common::HttpClient::create({});
}

// Master has to end before the members go: m_dir is declared first and so destroyed last, which
// removes the folder the server works in.
CyrusPeer::~CyrusPeer() { stop(); }

// The order matters: the configuration needs the port and the key folder, the change of owner must
// come after the last file is written, and master reads it all when it starts.
void CyrusPeer::start(quint16 smtpPort, int maxAgeSeconds) {
    const QString d = m_dir.path();
    for (const char* sub : {"conf/db", "conf/lock", "conf/user", "conf/quota", "conf/sieve", "conf/socket", "conf/proc",
                            "conf/log", "conf/jwt", "spool", "search"})
        if (!QDir().mkpath(path(QString::fromLatin1(sub)))) fail(QStringLiteral("cannot make its folders"));
    m_port = freePort();
    QByteArray raw(32, Qt::Uninitialized);
    for (char& c : raw) c = char(QRandomGenerator::global()->bounded(256));
    m_key = raw;
    // The file holds the key in Base64 between PEM lines, while m_key keeps the 32 raw bytes,
    // which are what token() signs with.
    writeFile(path("conf/jwt/quorvel.pem"),
              "-----BEGIN HMAC KEY-----\n" + m_key.toBase64() + "\n-----END HMAC KEY-----\n");

    // As root, `owner` stays empty and setpriv switches to cyrus:mail. Otherwise the configuration
    // names the current user and group; the lookups give null for an id without an entry.
    const bool root = ::geteuid() == 0;
    QByteArray owner;
    if (!root) {
        const passwd* user = ::getpwuid(::geteuid());
        const group* grp = ::getgrgid(::getegid());
        if (!user || !grp) fail(QStringLiteral("cannot name the user it runs as"));
        owner = QByteArray("cyrus_user: ") + user->pw_name + "\ncyrus_group: " + grp->gr_name + "\n";
    }
    const QByteArray D = d.toUtf8();
    // autocreate_post makes the first delivery create the user with the five folders listed, and
    // the xlist lines give those folders the roles that mailboxId() looks for. The maximum age
    // carries its unit, so 900 becomes "900s".
    QByteArray conf = "configdirectory: " + D + "/conf\npartition-default: " + D +
                      "/spool\ndefaultpartition: default\nservername: localhost\nadmins: cyrus\n"
                      "virtdomains: userid\ndefaultdomain: localhost\nhttpmodules: jmap\nconversations: yes\n"
                      "conversations_db: twoskip\nautocreate_post: 1\nautocreate_quota: 0\n"
                      "autocreate_inbox_folders: Drafts | Sent | Trash | Junk | Archive\nxlist-drafts: Drafts\n"
                      "xlist-sent: Sent\nxlist-trash: Trash\nxlist-junk: Junk\nxlist-archive: Archive\n"
                      "smtp_backend: host\nsmtp_host: 127.0.0.1:" +
                      QByteArray::number(smtpPort) + "\nlmtpsocket: " + D +
                      "/conf/socket/lmtp\nsearch_engine: xapian\nsearch_index_headers: yes\ndefaultsearchtier: t1\n"
                      "t1searchpartition-default: " +
                      D + "/search\nsync_log: 1\nsync_log_channels: squatter\nhttp_jwt_key_dir: " + D +
                      "/conf/jwt\nhttp_jwt_max_age: " + QByteArray::number(maxAgeSeconds) + "s\n" + owner;
    writeFile(path("imapd.conf"), conf);
    const QByteArray C = "-C " + D + "/imapd.conf";
    writeFile(path("cyrus.conf"),
              "START {\n  recover cmd=\"ctl_cyrusdb -r " + C + "\"\n}\nSERVICES {\n  http cmd=\"httpd " + C +
                  "\" listen=\"127.0.0.1:" + QByteArray::number(m_port) + "\"\n  lmtpunix cmd=\"lmtpd " + C +
                  "\" listen=\"" + D + "/conf/socket/lmtp\"\n}\nEVENTS {\n  checkpoint cmd=\"ctl_cyrusdb -c " + C +
                  "\" period=30\n}\n");
    if (root) {
        // The private folder is Cyrus's: it runs as its own user.
        QProcess chown;
        chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("cyrus:mail"), d});
        if (!chown.waitForFinished(10'000) || chown.exitCode() != 0)
            fail(QStringLiteral("cannot hand its folder over"));
        ::chmod(d.toLocal8Bit().constData(), 0755);
    }
    const QStringList master = {kCyrusBin + "master",   QStringLiteral("-C"), path("imapd.conf"),
                                QStringLiteral("-M"),   path("cyrus.conf"),   QStringLiteral("-p"),
                                path("conf/master.pid")};
    m_master.setProcessChannelMode(QProcess::MergedChannels);
    if (root) {
        // setpriv runs master in its own place, so that its PID is master's.
        m_master.start(QStringLiteral("setpriv"),
                       QStringList{QStringLiteral("--reuid=cyrus"), QStringLiteral("--regid=mail"),
                                   QStringLiteral("--init-groups"), QStringLiteral("--")} +
                           master);
    } else {
        m_master.start(master.first(), master.mid(1));
    }
    if (!m_master.waitForStarted(10'000)) fail("master did not start: " + m_master.errorString());

    // Ready once both services answer.
    QDeadlineTimer deadline(30'000);
    for (;;) {
        // Checked first in each round, so that an early end is reported with master's own output
        // and not after 30 seconds of trying.
        if (m_master.state() == QProcess::NotRunning)
            fail("master ended at once: " + QString::fromUtf8(m_master.readAll()));
        QTcpSocket http;
        http.connectToHost(QHostAddress::LocalHost, m_port);
        QLocalSocket lmtpSocket;
        lmtpSocket.connectToServer(path("conf/socket/lmtp"));
        if (http.waitForConnected(500) && lmtpSocket.waitForConnected(500)) break;
        if (deadline.hasExpired()) fail("its services did not come up: " + log());
        m_master.waitForFinished(100);  // a short look whether it ended meanwhile
    }
}

void CyrusPeer::stop() {
    // Without this, a process that is not running would have the id 0, and kill(0, ...) signals
    // the caller's whole process group.
    if (m_master.state() == QProcess::NotRunning) return;
    ::kill(pid_t(m_master.processId()), SIGTERM);
    if (!m_master.waitForFinished(15'000)) {
        ::kill(pid_t(m_master.processId()), SIGKILL);
        m_master.waitForFinished(5'000);
    }
}

// readAll() takes the text out of the buffer, so a second call gives only what came since. It is
// not const, hence the cast.
QString CyrusPeer::log() const { return QString::fromUtf8(const_cast<QProcess&>(m_master).readAll()); }

QString CyrusPeer::sessionUrl() const { return QStringLiteral("http://127.0.0.1:%1/jmap/").arg(m_port); }

QString CyrusPeer::token(const QString& user, qint64 ageSeconds) const {
    return signHs256(m_key, mailTokenClaims(user, ageSeconds));
}

void CyrusPeer::deliver(const QString& to, const QByteArray& message) { deliverAll(to, {message}); }

void CyrusPeer::deliverAll(const QString& to, const QList<QByteArray>& messages) {
    QLocalSocket socket;
    socket.connectToServer(path("conf/socket/lmtp"));
    if (!socket.waitForConnected(10'000)) fail("no LMTP: " + socket.errorString());
    // The server speaks first. Its greeting must be read here, or LHLO would be matched with it
    // and each later reply would be one behind.
    lmtpReply(socket);
    lmtp(socket, "LHLO quorvel", '2');
    for (const QByteArray& message : messages) {
        lmtp(socket, "MAIL FROM:<seed@quorvel.test>", '2');
        lmtp(socket, "RCPT TO:<" + to.toUtf8() + ">", '2');
        lmtp(socket, "DATA", '3');
        QByteArray text = message;
        // Going through a bare \n keeps an existing \r\n from turning into \r\r\n: "a\r\nb\nc"
        // becomes "a\r\nb\r\nc".
        text.replace("\r\n", "\n").replace("\n", "\r\n");
        // A line of one dot ends the message, so a dot after a line break is doubled and the
        // server takes one off again: "\r\n.x" goes out as "\r\n..x".
        text.replace("\r\n.", "\r\n..");
        // The closing dot must stand on its own line. Without this, "bye" would go out as "bye."
        // and the server would wait for more.
        if (!text.endsWith("\r\n")) text += "\r\n";
        lmtp(socket, text + ".", '2');
    }
    lmtp(socket, "QUIT", '2');
}

void CyrusPeer::indexMail(int seconds) {
    QProcess squatter;
    squatter.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments = {kCyrusBin + "squatter", QStringLiteral("-C"), path("imapd.conf")};
    if (::geteuid() == 0)
        squatter.start(QStringLiteral("setpriv"),
                       QStringList{QStringLiteral("--reuid=cyrus"), QStringLiteral("--regid=mail"),
                                   QStringLiteral("--init-groups"), QStringLiteral("--")} +
                           arguments);
    else
        squatter.start(arguments.first(), arguments.mid(1));
    squatter.closeWriteChannel();
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    while (squatter.state() != QProcess::NotRunning && !deadline.hasExpired()) squatter.waitForFinished(200);
    if (squatter.state() != QProcess::NotRunning || squatter.exitStatus() != QProcess::NormalExit ||
        squatter.exitCode() != 0)
        fail(QStringLiteral("squatter failed (%1): ").arg(squatter.exitCode()) + QString::fromUtf8(squatter.readAll()));
}

// The parameters are taken by value because the coroutine may resume after the caller's arguments
// are gone.
QCoro::Task<Json> CyrusPeer::call(QString user, Json methodCalls) {
    common::HttpRequest request;
    request.method = QStringLiteral("POST");
    request.path = sessionUrl();
    request.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token(user));
    request.body =
        Json{{"using", {"urn:ietf:params:jmap:core", "urn:ietf:params:jmap:mail", "urn:ietf:params:jmap:submission"}},
             {"methodCalls", std::move(methodCalls)}};
    const common::HttpResponse reply = co_await m_http->fetch(std::move(request));
    Json out = Json::object();
    // A method response is [name, arguments, call id], so ["Mailbox/get", {...}, "m"] is stored as
    // out["m"]. Of two responses with one id the later stays. Only a method-level error throws; an
    // object refused inside a /set result is left for the caller to find.
    for (const Json& response : reply.data["methodResponses"]) {
        if (response[0] == "error") fail(QString::fromStdString("JMAP error: " + response.dump()));
        out[response[2].get<std::string>()] = response[1];
    }
    co_return out;
}

QCoro::Task<QString> CyrusPeer::mailboxId(QString user, QString role) {
    const Json found =
        co_await call(user, Json::array({Json::array({"Mailbox/get", {{"accountId", user}, {"ids", nullptr}}, "m"})}));
    for (const Json& box : found["m"]["list"])
        if (box["role"] == role.toStdString()) co_return QString::fromStdString(box["id"].get<std::string>());
    fail("no mailbox with the role " + role);
}

// Takes three requests: the upload gives a blob id, mailboxId() turns the role into a mailbox id,
// and Email/import makes the message from both.
QCoro::Task<QString> CyrusPeer::import(QString user, QByteArray message, QString role, QStringList keywords,
                                       QString receivedAt) {
    common::HttpRequest upload;
    upload.method = QStringLiteral("POST");
    upload.path = QStringLiteral("http://127.0.0.1:%1/jmap/upload/%2/")
                      .arg(m_port)
                      .arg(QString::fromLatin1(QUrl::toPercentEncoding(user)));
    upload.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token(user));
    upload.headers.set(QStringLiteral("Content-Type"), QStringLiteral("message/rfc822"));
    message.replace("\r\n", "\n").replace("\n", "\r\n");
    upload.body = message;
    const common::HttpResponse uploaded = co_await m_http->fetch(std::move(upload));
    const QString mailbox = co_await mailboxId(user, role);
    // Starts as an object, so that an empty list is sent as {} and not as null; "$seen" becomes
    // {"$seen": true}.
    Json keywordSet = Json::object();
    for (const QString& keyword : keywords) keywordSet[keyword.toStdString()] = true;
    Json email = {
        {"blobId", uploaded.data["blobId"]}, {"mailboxIds", {{mailbox.toStdString(), true}}}, {"keywords", keywordSet}};
    // Left out when empty, and the server then sets the time itself.
    if (!receivedAt.isEmpty()) email["receivedAt"] = receivedAt.toStdString();
    const Json imported = co_await call(
        user, Json::array({Json::array({"Email/import", {{"accountId", user}, {"emails", {{"e", email}}}}, "i"})}));
    const Json& created = imported["i"]["created"]["e"];
    if (!created.is_object()) fail(QString::fromStdString("the import was refused: " + imported.dump()));
    co_return QString::fromStdString(created["id"].get<std::string>());
}

}  // namespace jmap_peer
