// The outside voice agent's two real-time duties: the orb paints a frame of
// the speaking page within 4 ms, and the player is fed every 80 ms (± 10 ms)
// while the UI thread paints the orb. The feeding run reports its widest and
// narrowest intervals as the counters "worst_ms" and "narrowest_ms".
//
// Measured on the shared 8-core machine under heavy load (`uptime` load
// average 11 to 14, other builds running), RelWithDebInfo:
// - feeding, now from the player's own thread: every 77 to 82 ms over five
//   runs (72 to 87 ms at load 14); on the UI thread it was up to 123 ms.
// - the orb's frame: 0.96 to 0.99 ms of the UI thread's CPU and of wall time
//   over five runs (load average 8.5), from 5.8 to 7.7 ms CPU and about 23 ms
//   wall at load 25 before: the glow is one cached image and the sphere, its
//   blobs and the ring are worked out in one pass over a layer that goes down
//   as one image, where each gradient filled over an antialiased path took a
//   pass of its own spread over Qt's thread pool.
// - the feeding run's CPU time is now its whole wall time: the UI thread no
//   longer waits on the thread pool while it paints, it spins in the loop.
//   Its widest interval over five runs at load 8.5 was 82 to 160 ms; three
//   runs again at load 5 to 9, a build running: 75 to 86 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "eleven_agent/connection/voice_agent_settings.h"
#include "eleven_agent/connection/websocket_connect.h"
#include "eleven_agent/widgets/eleven_agent_orb.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

void BM_SpeakingOrbFrame(benchmark::State& state) {
    eleven_agent::ElevenAgentOrb orb(true, true, 260);
    orb.resize(300, 300);
    QImage target(orb.size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        orb.feedOrb(std::fmod(t / 1.6, 1.0));
        orb.orb()->tickAt(t);
        QPainter painter(&target);
        orb.orb()->render(&painter);
    }
}
BENCHMARK(BM_SpeakingOrbFrame)->Unit(benchmark::kMillisecond);

// Records when it is fed (on the feeding thread).
struct Stamps {
    QMutex mutex;
    QList<qint64> list;
    qsizetype size() {
        QMutexLocker lock(&mutex);
        return list.size();
    }
};

class StampingPlayer : public eleven_agent::IPcmPlayer {
public:
    explicit StampingPlayer(Stamps* stamps) : m_stamps(stamps) { m_clock.start(); }
    void open() override {}
    void start() override {}
    void feed(const QByteArray&) override {
        QMutexLocker lock(&m_stamps->mutex);
        m_stamps->list.append(m_clock.elapsed());
    }
    void stop() override {}
    void close() override {}

private:
    Stamps* m_stamps;
    QElapsedTimer m_clock;
};

void BM_FeedingWhileTheOrbPaints(benchmark::State& state) {
    Stamps stamps;
    eleven_agent::PcmAudio::install([&stamps] { return std::make_unique<StampingPlayer>(&stamps); }, nullptr, nullptr);
    QWebSocketServer server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    QPointer<QWebSocket> client;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] { client = server.nextPendingConnection(); });
    eleven_agent::VoiceAgentSettings::setCurrent(
        {QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()), QStringLiteral("agent"), QStringLiteral("sig")});
    eleven_agent::ElevenAgentOrb orb(true, true, 260);
    orb.resize(300, 300);
    orb.show();
    double worst = 0;
    double narrowest = 1e9;
    for (auto _ : state) {
        eleven_agent::WebsocketConnect connection;
        {
            QMutexLocker lock(&stamps.mutex);
            stamps.list.clear();
        }
        testing_support::await(connection.connect());
        testing_support::processEventsUntil([&] { return !client.isNull(); });
        // Two seconds of answer, sent at once.
        const QString chunk = QString::fromLatin1(QByteArray(2560, 1).toBase64());
        for (int i = 0; i < 25; ++i)
            client->sendTextMessage(QStringLiteral(R"({"audio_event": {"audio_base_64": "%1"}})").arg(chunk));
        QTimer paint;
        QObject::connect(&paint, &QTimer::timeout, &orb, [&orb] { orb.repaint(); });
        paint.start(16);
        testing_support::processEventsUntil([&] { return stamps.size() >= 25; }, std::chrono::seconds(5));
        paint.stop();
        {
            QMutexLocker lock(&stamps.mutex);
            for (qsizetype i = 1; i < stamps.list.size(); ++i) {
                const double interval = double(stamps.list[i] - stamps.list[i - 1]);
                worst = std::max(worst, interval);
                narrowest = std::min(narrowest, interval);
            }
        }
        testing_support::await(connection.stop());
        client = nullptr;
    }
    state.counters["worst_ms"] = worst;
    state.counters["narrowest_ms"] = narrowest;
    eleven_agent::PcmAudio::install(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_FeedingWhileTheOrbPaints)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
