/*
 * Mints room tokens and runs one voice agent process for each room it is asked to serve. The
 * settings hold the room credentials and the agent's command line; an empty command turns agents
 * off while tokens still work. Started processes are kept in a list that is pruned at the next
 * start and shut down one by one in the destructor.
 */
#include "standin/voice_rooms.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "common/logger.h"

namespace standin {

VoiceRooms::Settings VoiceRooms::Settings::fromEnvironment() {
    Settings settings{CallService::Rooms::fromEnvironment(), {}};
    // Only the exact value "off" leaves the command empty; unset or anything else keeps the agent
    // on.
    if (qEnvironmentVariable("QUORVEL_STANDIN_VOICE_AGENT") == QLatin1String("off")) return settings;
    settings.agentCommand = {QStringLiteral("node"), QStringLiteral(QUORVEL_LIVEKIT_DIR "/agent.mjs")};
    return settings;
}

VoiceRooms::VoiceRooms(Settings settings) : m_settings(std::move(settings)) {}

VoiceRooms::~VoiceRooms() {
    for (const auto& agent : m_agents) {
        // Cuts the output handler first, so it does not run while the waits below process the
        // agent's last output. An agent that ignores the request to terminate is killed after five
        // seconds.
        agent->disconnect();
        if (agent->state() == QProcess::NotRunning) continue;
        agent->terminate();
        if (!agent->waitForFinished(5000)) agent->kill();
        agent->waitForFinished(1000);
    }
}

QString VoiceRooms::tokenFor(const QString& identity, const QString& name, const QString& room) const {
    return CallService::mintRoomToken(m_settings.rooms, identity, name, room);
}

void VoiceRooms::startAgent(const QString& room) {
    if (m_settings.agentCommand.isEmpty()) return;
    // The agents that ended by themselves go.
    std::erase_if(m_agents, [](const auto& agent) { return agent->state() == QProcess::NotRunning; });
    auto agent = std::make_unique<QProcess>();
    // Errors go straight to this process's own error stream; standard output stays piped, for the
    // handler below to read.
    agent->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Of what the agent reports, the pre-connect audio it was sent goes to
    // the log, so that a person can see what reached it.
    QProcess* process = agent.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] {
        // Takes whole lines only; a partial one stays buffered until its end arrives. A line that
        // is not a JSON object parses to an empty object and is skipped by the event check.
        while (process->canReadLine()) {
            const auto event = QJsonDocument::fromJson(process->readLine()).object();
            if (event.value(QStringLiteral("event")).toString() != QLatin1String("preconnect")) continue;
            common::consoleLog(QStringLiteral("Stand-in: the voice agent got %1 ms of pre-connect audio, "
                                              "loud for %2 ms, at %3 Hz")
                                   .arg(event.value(QStringLiteral("durationMs")).toInt())
                                   .arg(event.value(QStringLiteral("loudMs")).toInt())
                                   .arg(event.value(QStringLiteral("frequency")).toInt()));
        }
    });
    // The command's first entry is the program, the rest its leading arguments: here the script
    // path, followed by the room's options.
    QStringList arguments = m_settings.agentCommand.mid(1);
    arguments << QStringLiteral("--url") << m_settings.rooms.url << QStringLiteral("--room") << room
              << QStringLiteral("--key") << m_settings.rooms.key;
    // The secret goes by the environment, out of the process list.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEL_LIVEKIT_SECRET"), m_settings.rooms.secret);
    agent->setProcessEnvironment(environment);
    agent->start(m_settings.agentCommand.first(), arguments);
    // Blocks for up to five seconds. On failure the process object is destroyed on return, so the
    // list holds only agents that did start.
    if (!agent->waitForStarted(5000)) {
        common::consoleLog(QStringLiteral("Stand-in: the voice agent did not start: ") + agent->errorString());
        return;
    }
    m_agents.push_back(std::move(agent));
}

}  // namespace standin
