// Incoming calls. The floating call panel while it is dragged: each step is
// one mouse move over the panel's live video and the frame the window then
// shows, the workspace (1280 × 800) with the panel over it, painted
// offscreen; target at most 8 ms a frame. A "call.ringing" frame from the
// realtime server to the notification service's Notify (a fake one on a
// private session bus), the caller without a photo; target within 100 ms.
// Measured on the shared 8-core machine (load about 7, tests running beside
// it): a drag frame 0.94 ms; a ringing frame to the toast 1.3 ms.
#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "call_data/di/call_data_module.h"
#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/incoming/desktop_incoming_call.h"
#include "live_kit/calls/incoming/incoming_call_listener.h"
#include "live_kit/calls/widgets/call_floating_panel.h"
#include "live_kit/fakes/fake_call_clock.h"
#include "live_kit/fakes/fake_video_track.h"
#include "shared/framework/desktop_notifications.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_notification_service.h"
#include "testing/fake_realtime_server.h"
#include "testing/test_environment.h"
#include "websocket/repositories/realtime_repository.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace {

using namespace live_kit;

QImage cameraFrame() {
    QImage frame(1280, 720, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 1280, 720);
    gradient.setColorAt(0, QColor(0x1e, 0x3a, 0x5f));
    gradient.setColorAt(1, QColor(0x0f, 0x76, 0x6e));
    QPainter p(&frame);
    p.fillRect(frame.rect(), gradient);
    p.setBrush(QColor(0xf5, 0xd0, 0xa9));
    p.drawEllipse(QPoint(640, 300), 140, 160);
    return frame;
}

void BM_PanelDragFrame(benchmark::State& state) {
    auto* controller = static_cast<CallLiveKitController*>(nullptr);
    CallLiveKitController::installFactory([&controller] {
        auto made = std::make_unique<CallLiveKitController>();
        controller = made.get();
        return made;
    });
    auto* workspace = new QLabel(QStringLiteral("workspace"));
    workspace->setAutoFillBackground(true);
    CallPanelHost host(workspace);
    host.resize(1280, 800);
    const auto call = ActiveCall::begin(QStringLiteral("Design review"));
    ActiveCall::setMinimized(true);
    QCoreApplication::processEvents();
    auto camera = std::make_shared<fakes::FakeVideoTrack>();
    camera->push(cameraFrame());
    RoomParticipant me;
    me.sid = QStringLiteral("PA_me");
    me.identity = QStringLiteral("me");
    me.isLocal = true;
    RoomParticipant lee;
    lee.sid = QStringLiteral("PA_lee");
    lee.identity = QStringLiteral("lee");
    lee.name = QStringLiteral("Lee Moran");
    lee.videoPublications.append({QStringLiteral("TR_cam"), VideoSource::Camera, false, camera});
    controller->participants.set({me, lee});
    QCoreApplication::processEvents();
    CallFloatingPanel* panel = host.panel();
    if (!panel) {
        state.SkipWithError("no panel");
        return;
    }
    QWidget* video = panel->videoArea();
    const QPoint from = video->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, from, video->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(video, &press);
    QImage window(host.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 600 pixels.
        const int x = (step / 300) % 2 == 0 ? step % 300 : 300 - step % 300;
        ++step;
        const QPoint at = from - QPoint(2 * x, x);
        QMouseEvent move(QEvent::MouseMove, at, video->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(video, &move);
        QPainter painter(&window);
        host.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    QMouseEvent release(QEvent::MouseButtonRelease, from, video->mapToGlobal(from), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(video, &release);
    call->end();
    CallLiveKitController::installFactory(nullptr);
}
BENCHMARK(BM_PanelDragFrame)->Unit(benchmark::kMillisecond);

// A ring that makes no sound.
class SilentRing : public RingbackPlayer {
public:
    QCoro::Task<> load(QString) override { co_return; }
    void playLooping() override {}
    void stop() override {}
};

void BM_RingingFrameToToast(benchmark::State& state) {
    if (!QDBusConnection::sessionBus().isConnected()) {
        state.SkipWithError("no session bus");
        return;
    }
    FakeNotificationService notifications;
    if (!notifications.start()) {
        state.SkipWithError("the fake notification service did not start");
        return;
    }
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    auto storage = std::make_shared<common::InMemorySecureStorage>();
    super_data::registerNetworkDependencies(locator, storage);
    call_data::initCallDi(locator);
    testing_support::FakeRealtimeServer server;
    server.acceptToken(QStringLiteral("rt-1"));
    auto realtime = std::make_shared<websocket::RealtimeRepository>(
        server.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-1"); });
    locator.registerSingleton(std::make_shared<websocket::StreamRealtimeEventsUseCase>(realtime));
    testing_support::await(realtime->connect(QStringLiteral("me")));
    testing_support::processEventsUntil(
        [&] { return server.subscribedChannels().contains(QStringLiteral("user:me")); });
    auto clock = std::make_shared<fakes::FakeCallClock>();
    CallClock::install(clock);
    IncomingRing::installFactory([] { return std::make_unique<SilentRing>(); });
    testing_support::await(shared::DesktopNotifications::initialize());
    IncomingCallListener listener;
    listener.start(QStringLiteral("me"));
    int n = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("bench-") + QString::number(n++);
        const common::Json frame{
            {"event", "call.ringing"},
            {"data",
             {{"call",
               {{"id", id.toStdString()}, {"conversation_id", "conv-1"}, {"status", "ringing"}, {"mode", "ring"}}},
              {"conversation", {{"id", "conv-1"}, {"kind", "dm"}}},
              {"caller", {{"sso_id", "lee"}, {"display_name", "Lee Moran"}}}}}};
        const qsizetype before = notifications.shown.size();
        QElapsedTimer timer;
        timer.start();
        server.publish(QStringLiteral("user:me"), QByteArray::fromStdString(frame.dump()));
        testing_support::processEventsUntil([&] { return notifications.shown.size() > before; });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // The call is missed: its toast goes before the next one rings.
        clock->advance(DesktopIncomingCall::kRingTime);
        QCoreApplication::processEvents();
    }
    listener.stop();
    IncomingRing::installFactory(nullptr);
    CallClock::install(nullptr);
    testing_support::await(realtime->disconnect());
    locator.reset();
}
BENCHMARK(BM_RingingFrameToToast)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    // The toasts go to a fake notification service on a bus of this run's own.
    testing_support::startPrivateSessionBus();
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
