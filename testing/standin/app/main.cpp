// quorvel-standin: the stand-in services on 127.0.0.1, for trying the program
// without the real services.
//
//   quorvel-standin [PORT] [--hosts-file FILE] [--agent-pace MS] [--quiet]
//                   [--seed-messages CONVERSATION=N]...
//
// PORT 0 (the default) takes a free port. With --hosts-file the addresses of
// every service (the outside voice agent with its agent id and signature
// too) are written to FILE (the form QUORVEL_HOSTS_FILE reads) once
// the server listens. --agent-pace sets the time between two steps of an AI
// agent's scripted answer (250 ms by default). --seed-messages gives a
// conversation N older messages before its own at start, a long history to
// page through (it may be given for several conversations). With
// QUORVEL_STANDIN_JMAP_SESSION (a JMAP server's session address) and
// QUORVEL_STANDIN_JMAP_KEY (its token key in Base64) the mail token is for
// that server instead of the stand-in's own.
// Commands on standard input, one a line, act as a signed-in phone:
//   approve [SESSION] [EMAIL]   approve a QR sign-in (default: the newest, the sample user)
//   scan [SESSION]              mark a QR code as scanned
//   deny [SESSION]              refuse a QR sign-in
//   say CONVERSATION TEXT       the second sample user writes TEXT there
//   type CONVERSATION           the second sample user starts typing there
//   presence active|away        the second sample user's presence, at once
//   status TEXT | status clear  the second sample user's status, at once
//   knock                       a colleague knocks on the sample user's office
//   huddle CONVERSATION         the second sample user starts a call there
//   endcall                     the second sample user ends their call
//   ring [video]                the second sample user calls the sample user
//   lobby                       a guest waits in the lobby of the newest meeting call
//   mail 401|busy [N]|error [TYPE]|malformed|noaccount on|off|backdate [S]
//                               the next JMAP requests fail so, or the next mail token is S s old
// Now and then the second sample user writes in one of the sample
// conversations by themselves, starts a short call in one, and a colleague knocks on the sample user's
// office shortly after the office is first opened (--quiet stops both).
// A CONVERSATION is its id or its title; a title with blanks goes in double
// quotes ("Launch crew").
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include "standin/console_input.h"
#include "standin/mail_service.h"
#include "standin/office_service.h"
#include "standin/standin_services.h"
#include "standin/voice_agent_service.h"

namespace {

const char* const kSampleEmail = "demo@quorvel.test";
// Ten times the longest history measured; a message takes about 750 bytes.
constexpr qint64 kMostSeededMessages = 1'000'000;

common::Json hostsJson(const common::ApiHosts& h) {
    auto s = [](const QString& v) { return v.toStdString(); };
    return common::Json{{"relationship", s(h.relationship)},
                        {"core", s(h.core)},
                        {"squad", s(h.squad)},
                        {"crm", s(h.crm)},
                        {"hrm", s(h.hrm)},
                        {"tms", s(h.tms)},
                        {"notification", s(h.notification)},
                        {"chat", s(h.chat)},
                        {"realtime", s(h.realtime)}};
}

// The conversation named at the start of `rest` (a word, or a title in
// double quotes) and what follows it.
std::pair<QString, QString> conversationAndRest(QString rest) {
    rest = rest.trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        if (end < 0) return {rest.mid(1), QString()};
        return {rest.mid(1, end - 1), rest.mid(end + 1).trimmed()};
    }
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0) return {rest, QString()};
    return {rest.left(blank), rest.mid(blank + 1).trimmed()};
}

void say(const char* text) {
    std::fprintf(stdout, "standin: %s\n", text);
    std::fflush(stdout);
}

void command(standin::StandinServices& services, const QString& line) {
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    if (words[0] == QLatin1String("say") || words[0] == QLatin1String("type")) {
        const auto [conversation, text] = conversationAndRest(line.trimmed().mid(words[0].size()));
        const bool done = words[0] == QLatin1String("say") ? services.sayAsSecondUser(conversation, text)
                                                           : services.typeAsSecondUser(conversation);
        if (!done) say("no such conversation of the second user, or nothing to say");
        return;
    }
    if (words[0] == QLatin1String("mail")) {
        say(qPrintable(services.mail().command(words)));
        return;
    }
    if (words[0] == QLatin1String("presence")) {
        if (words.size() != 2 || !services.setSecondUserPresence(words[1])) say("presence is active or away");
        return;
    }
    if (words[0] == QLatin1String("knock")) {
        // A colleague knocks on the sample user's office.
        if (services.users().isEmpty() || !services.office().knockOnOfficeOf(services.users().first().ssoId))
            say("the sample user has no office");
        return;
    }
    if (words[0] == QLatin1String("huddle")) {
        const auto [conversation, rest] = conversationAndRest(line.trimmed().mid(words[0].size()));
        Q_UNUSED(rest);
        if (!services.huddleAsSecondUser(conversation))
            say("no such conversation of the second user, or it has a call already");
        return;
    }
    if (words[0] == QLatin1String("endcall")) {
        if (!services.endSecondUserCall()) say("the second user has no call going");
        return;
    }
    if (words[0] == QLatin1String("ring")) {
        // The second sample user calls the sample user; a decline is answered.
        if (!services.ringFromSecondUser(words.size() > 1 && words[1] == QLatin1String("video")))
            say("the sample users have no direct conversation");
        return;
    }
    if (words[0] == QLatin1String("lobby")) {
        if (const auto guest = services.knockInLobby())
            say(qPrintable(*guest + QStringLiteral(" waits in the lobby")));
        else
            say("no meeting's call runs");
        return;
    }
    if (words[0] == QLatin1String("status")) {
        const QString text = line.trimmed().mid(words[0].size()).trimmed();
        const bool done = text == QLatin1String("clear") ? services.setSecondUserStatus(std::nullopt)
                                                         : !text.isEmpty() && services.setSecondUserStatus(text);
        if (!done) say("status needs a text, or clear");
        return;
    }
    const auto latest = services.latestQrSession();
    const QString session = words.size() > 1 ? words[1] : (latest ? latest->id : QString());
    bool ok = false;
    if (words[0] == QLatin1String("approve"))
        ok = services.approveQr(session, words.size() > 2 ? words[2] : QString::fromLatin1(kSampleEmail), std::nullopt);
    else if (words[0] == QLatin1String("scan"))
        ok = services.scanQr(session);
    else if (words[0] == QLatin1String("deny"))
        ok = services.denyQr(session);
    else {
        std::fprintf(stdout,
                     "standin: commands are approve, scan, deny, say, type, presence, status, knock, huddle, endcall, "
                     "ring, lobby and mail\n");
        std::fflush(stdout);
        return;
    }
    if (!ok) {
        std::fprintf(stdout, "standin: no open QR session %s\n", qPrintable(session));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-standin"));
    // The stand-in's console shows its own log unless QT_LOGGING_RULES says otherwise.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("quorvel.info=true"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("In-memory stand-ins of the Quorvel services on 127.0.0.1."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free port)."));
    const QCommandLineOption hostsFile(QStringLiteral("hosts-file"),
                                       QStringLiteral("Write the service addresses to this file."),
                                       QStringLiteral("file"));
    parser.addOption(hostsFile);
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("The second sample user writes only when told to (say)."));
    parser.addOption(quiet);
    const QCommandLineOption agentPace(QStringLiteral("agent-pace"),
                                       QStringLiteral("Milliseconds between two steps of an agent's answer."),
                                       QStringLiteral("ms"), QStringLiteral("250"));
    parser.addOption(agentPace);
    const QCommandLineOption seedMessages(
        QStringLiteral("seed-messages"),
        QStringLiteral("Gives a conversation (its id or title, as the sample user sees it) N older messages."),
        QStringLiteral("conversation=n"));
    parser.addOption(seedMessages);
    parser.process(app);

    bool ok = true;
    const QStringList args = parser.positionalArguments();
    const uint port = args.isEmpty() ? 0 : args.first().toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "quorvel-standin: the port must be a number from 0 to 65535\n");
        return 2;
    }

    standin::StandinServices services{quint16(port)};
    if (!services.isListening()) {
        std::fprintf(stderr, "quorvel-standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    services.addSampleData();
    const uint pace = parser.value(agentPace).toUInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "quorvel-standin: the agent pace must be a number of milliseconds\n");
        return 2;
    }
    services.setAgentPace(std::chrono::milliseconds(pace));
    for (const QString& seed : parser.values(seedMessages)) {
        const qsizetype equals = seed.lastIndexOf(u'=');
        const qint64 count = equals > 0 ? seed.mid(equals + 1).toLongLong(&ok) : 0;
        if (equals <= 0 || !ok || count < 1 || count > kMostSeededMessages) {
            std::fprintf(stderr, "quorvel-standin: --seed-messages takes CONVERSATION=N, N from 1 to %lld\n",
                         static_cast<long long>(kMostSeededMessages));
            return 2;
        }
        if (!services.seedHistory(seed.left(equals), count)) {
            std::fprintf(stderr, "quorvel-standin: the sample user has no conversation %s\n",
                         qPrintable(seed.left(equals)));
            return 2;
        }
    }

    // The outside voice agent, with an agent id and a signature of this run.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    standin::VoiceAgentService voiceAgent(QStringLiteral("standin") + token.left(13), token.right(20));
    if (!voiceAgent.listen()) {
        std::fprintf(stderr, "quorvel-standin: cannot listen for the voice agent\n");
        return 1;
    }

    if (parser.isSet(hostsFile)) {
        common::Json hosts = hostsJson(services.hosts());
        hosts["voiceAgent"] = voiceAgent.address().toStdString();
        hosts["voiceAgentId"] = voiceAgent.agentId().toStdString();
        hosts["voiceAgentSignature"] = voiceAgent.signature().toStdString();
        QSaveFile file(parser.value(hostsFile));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(hosts.dump(2))) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "quorvel-standin: cannot write %s\n", qPrintable(parser.value(hostsFile)));
            return 1;
        }
    }
    std::fprintf(stdout, "standin: listening on %s (sign in as %s, password quorvel-demo)\n",
                 qPrintable(services.baseUrl()), kSampleEmail);
    std::fflush(stdout);

    // The colleague who writes now and then, and knocks once the sample user opens the office.
    QTimer colleague;
    if (!parser.isSet(quiet)) {
        services.office().setSampleKnock(5000);
        static const char* const places[] = {"Launch crew", "Brand refresh", "Q3 planning", "General", "Mobile beta"};
        static const char* const notes[] = {"Quick update: the draft is in.", "Anyone free for a call later?",
                                            "Pushed the fix, please check.", "Lunch order closes in 10 minutes.",
                                            "Thanks for the review!"};
        int next = 0;
        QObject::connect(&colleague, &QTimer::timeout, &services, [&services, next]() mutable {
            services.sayAsSecondUser(QString::fromUtf8(places[next % 5]), QString::fromUtf8(notes[(next * 3) % 5]));
            ++next;
        });
        colleague.start(std::chrono::seconds(75));
        // Every fourth minute a short call of 45 s in one of the groups.
        static const char* const rooms[] = {"Brand refresh", "Q3 planning", "Mobile beta"};
        auto* calls = new QTimer(&services);
        int room = 0;
        QObject::connect(calls, &QTimer::timeout, &services, [&services, room]() mutable {
            if (!services.huddleAsSecondUser(QString::fromUtf8(rooms[room++ % 3]))) return;
            QTimer::singleShot(std::chrono::seconds(45), &services, [&services] { services.endSecondUserCall(); });
        });
        calls->start(std::chrono::minutes(4));
    }

    // Every line typed, however many arrive at once; at the end of the input
    // the console stops and the services go on.
    standin::ConsoleInput console(0, [&services](const QString& line) { command(services, line); });
    return app.exec();
}
