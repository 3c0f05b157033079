/*
 * Runs a private PulseAudio server with a silent output and a microphone that hears a steady tone,
 * so audio code can be tested without sound hardware. Starting writes the server's script into a
 * temporary folder, launches it and polls until it answers. Queries and changes go through pactl,
 * pointed at the socket in that folder. The folder therefore has to outlive the process, and
 * stopping removes them in that order.
 */
#include "testing/sound_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace testing_support {

SoundServer::~SoundServer() { stop(); }

// Empty while there is no folder, that is before start and after stop.
QString SoundServer::address() const {
    return m_folder ? QStringLiteral("unix:") + m_folder->filePath(QStringLiteral("native")) : QString();
}

bool SoundServer::start() {
    // Makes a repeated start begin with a new folder and no earlier server.
    stop();
    m_folder = std::make_unique<QTemporaryDir>();
    const QString socket = m_folder->filePath(QStringLiteral("native"));
    // A null output whose monitor is remapped into an ordinary input (the
    // platform's media layer lists no monitors as inputs), with a tone played
    // into the output.
    QFile script(m_folder->filePath(QStringLiteral("server.pa")));
    if (!script.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the server's script");
        return false;
    }
    script.write(QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                "load-module module-null-sink sink_name=speakers\n"
                                "load-module module-sine sink=speakers frequency=440\n"
                                "load-module module-remap-source master=speakers.monitor source_name=microphone\n"
                                "set-default-source microphone\n"
                                "set-default-sink speakers\n")
                     .arg(socket)
                     .toUtf8());
    script.close();

    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its state (cookie, runtime files) stays in the private folder.
    environment.insert(QStringLiteral("HOME"), m_folder->path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder->filePath(QStringLiteral("config")));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The server stays in the foreground so that QProcess controls the server itself, and it does
    // not exit when idle. Its log goes to standard error, which the merged channels make readable
    // for the error text below.
    process->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr")});
    if (!process->waitForStarted(5000)) {
        m_error = QStringLiteral("pulseaudio does not start: ") + process->errorString();
        return false;
    }
    m_process = std::move(process);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000 && m_process->state() == QProcess::Running) {
        // The socket file alone is not enough: the server counts as up only when it answers a
        // request.
        if (QFileInfo::exists(socket) && control({QStringLiteral("info")})) return true;
        // Serves as the pause between two tries, and returns early if the server exits.
        m_process->waitForFinished(100);
    }
    // The log has to be read before stop destroys the process object.
    m_error = QStringLiteral("pulseaudio did not come up: ") + QString::fromLocal8Bit(m_process->readAll());
    stop();
    return false;
}

void SoundServer::stop() {
    if (m_process) {
        m_process->terminate();
        // Asks first and kills after 3 seconds without an exit.
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
        m_process.reset();
    }
    m_folder.reset();
}

bool SoundServer::setMicrophoneMuted(bool muted) {
    return control({QStringLiteral("set-source-mute"), QStringLiteral("microphone"),
                    muted ? QStringLiteral("1") : QStringLiteral("0")});
}

// Counts the client streams that are not paused, or gives -1 when the server cannot be asked,
// which keeps a failure apart from silence. With the tone, one playing client and one corked
// client the result is 1.
int SoundServer::playingStreams() {
    QString listing;
    if (!control({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &listing)) return -1;
    // One block per stream, from "Sink Input #<n>"; the tone is the server's
    // own module's, the clients' come through the native protocol.
    int playing = 0;
    // Text before the first heading would form a block too, but it holds neither of the two marks.
    for (const QString& block : listing.split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (block.contains(QStringLiteral("Driver: protocol-native.c")) && block.contains(QStringLiteral("Corked: no")))
            ++playing;
    }
    return playing;
}

// Runs one pactl command against this server and blocks for at most about 5 seconds. True means
// that pactl ended normally with exit code 0.
bool SoundServer::control(const QStringList& arguments, QString* output) {
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), address());
    // Field names in English, whatever the machine's language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), arguments);
    const bool done =
        pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    // Filled on failure too, so callers check the result before they use the text.
    if (output) *output = QString::fromUtf8(pactl.readAllStandardOutput());
    return done;
}

}  // namespace testing_support
