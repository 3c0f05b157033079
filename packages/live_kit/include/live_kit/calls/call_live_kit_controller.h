#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QSet>

#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "common/failure.h"
#include "common/result.h"
#include "common/stream.h"
#include "live_kit/calls/audio_output.h"
#include "live_kit/calls/native/call_kit_service.h"
#include "live_kit/room/call_room.h"
#include "live_kit/room/media_devices.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"

namespace live_kit {

class RingbackPlayer;

// Runs one call of the signed-in user in its end-to-end encrypted room:
// starts or joins the call through the call service, connects the room that
// the answer names, opens the microphone (and the camera for a video call),
// follows the call from realtime frames, rings back while the other side is
// rung, and leaves. Its public values are what the call page draws.
//
// One controller serves one call: ActiveCall makes it, registers it under the
// call's tag and deletes it when the call ends (onClose hangs a connected
// call up). It sees the room only through ICallRoom and the devices through
// IMediaDevices (CallRooms), and waits by CallClock.
class CallLiveKitController : public shared::Controller {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<CallLiveKitController>()>;
    // An office room's join: takes the effective video flag.
    using JoinStep = std::function<QCoro::Task<common::Result<call_domain::CallSessionEntity>>(bool video)>;
    using ErrorText = std::function<std::optional<QString>(const QString& code)>;

    // How long a room connect, the microphone and the camera may take.
    static constexpr std::chrono::milliseconds kTimeout{20000};
    // How long a transcription switch is believed before the room agrees.
    static constexpr std::chrono::milliseconds kTranscriptionWish{20000};

    CallLiveKitController();
    ~CallLiveKitController() override;

    // ---- the call ----
    shared::Rx<std::optional<call_domain::CallEntity>> call;
    shared::Rx<bool> connecting{false};
    shared::Rx<bool> connected{false};
    shared::Rx<std::optional<QString>> errorCode;
    // Set only by connectTo: the office's message for a failure code.
    ErrorText errorText;
    bool companion = false;

    // ---- local media and devices ----
    // The local microphone is on.
    shared::Rx<bool> micOn{true};
    shared::Rx<bool>& micEnabled = micOn;
    shared::Rx<bool> cameraEnabled{false};
    shared::Rx<bool> speakerOn{false};
    shared::Rx<bool> screenSharing{false};
    shared::Rx<QList<AudioOutput>> audioOutputs;
    shared::Rx<std::optional<AudioOutput>> audioOutput;
    shared::Rx<QList<MediaDevice>> microphones;
    shared::Rx<QList<MediaDevice>> speakers;
    shared::Rx<std::optional<QString>> selectedMicrophoneId;
    shared::Rx<std::optional<QString>> selectedSpeakerId;

    // ---- people ----
    shared::Rx<QList<RoomParticipant>> participants;
    shared::Rx<bool> transcribing{false};
    shared::Rx<bool> transcriptionBusy{false};
    shared::Rx<QList<call_domain::LobbyGuestEntity>> lobbyGuests;

    // Starts the conversation's call (or joins the one running in it) and
    // connects; true once connected.
    QCoro::Task<bool> start(QString conversationId, QString title, bool video);
    // Joins a known call; a companion asks no permission and publishes nothing.
    QCoro::Task<bool> join(QString callId, std::optional<QString> appToken, QString title, bool video,
                           bool companion = false);
    // Joins through the caller's join step (an office room).
    QCoro::Task<bool> connectTo(JoinStep join, ErrorText errorText, QString title, bool video);
    // Leaves the room and tells the service that the user left.
    virtual QCoro::Task<> hangUp();
    // Gives the call up (its page went away): a connect under way stops at
    // its next check point and hangs up.
    QCoro::Task<> abandon();
    void onCallUpdated(const call_domain::CallEntity& entity);
    bool isRinging() const;

    virtual QCoro::Task<> toggleMicrophone();
    QCoro::Task<> toggleCamera();
    QCoro::Task<> toggleScreenShare(std::optional<QString> desktopSourceId = std::nullopt);
    QCoro::Task<> toggleSpeaker();
    QCoro::Task<> selectMicrophone(MediaDevice device);
    QCoro::Task<> selectSpeaker(MediaDevice device);
    // Fires when the camera failed to switch on.
    common::Stream<common::Unit> cameraUnavailable() { return m_cameraUnavailable.stream(); }
    // Fires when the microphone could not open as the call connected: the
    // call goes on, muted.
    common::Stream<common::Unit> microphoneUnavailable() { return m_microphoneUnavailable.stream(); }

    double voiceLevel() const;
    int peopleCount() const;
    QList<call_domain::CallParticipantEntity> ringingParticipants() const;
    QSet<QString> inCallSsoIds() const;
    bool transcriptionOn() const;
    bool canToggleTranscription() const;
    QString nameOf(const RoomParticipant& participant) const;
    QCoro::Task<bool> toggleTranscription();
    QCoro::Task<bool> answerLobbyGuest(call_domain::LobbyGuestEntity guest, bool admit);
    QCoro::Task<std::optional<call_domain::CallInviteEntity>> invite(QList<QString> ssoIds);

    static bool isScribe(const RoomParticipant& participant);
    static QString ssoIdOf(const QString& identity);

    // The room of the call while one exists (tests and the stage read it).
    ICallRoom* room() const { return m_room.get(); }

    void onInit() override;
    void onClose() override;

    // Installs the maker of call controllers into the service locator's
    // wiring; an empty one (or a reset locator) brings back the real controller.
    static void installFactory(Factory factory);
    static bool hasFactory();
    static std::unique_ptr<CallLiveKitController> create();

private:
    struct Abandoned {};

    QCoro::Task<std::optional<bool>> requestMedia(bool video);
    QCoro::Task<bool> joinCall(QString callId, bool video, std::optional<QString> appToken, bool companion);
    QCoro::Task<bool> connectSession(call_domain::CallSessionEntity session, bool video);
    QCoro::Task<bool> connectRoom(call_domain::CallSessionEntity session, bool video);
    bool fail(const common::FailurePtr& failure);
    QCoro::Task<> disconnectRoom();
    void onRoomEvent(const RoomEvent& event);
    void onCallKitEvent(const CallKitEvent& event);
    void markConnected();
    QCoro::Task<> onAnswered(QString callId);
    void updateRingback();
    QCoro::Task<> startRingback();
    QCoro::Task<> loadLobby();
    void refreshParticipants();
    // A companion takes the video of everyone, one publication at a time.
    void subscribeIfVideo(const RoomParticipant& participant);

    QCoro::Task<bool> setCamera(bool on);
    // Opens the microphone of a connecting call; false, and the call goes on
    // muted, when it cannot.
    QCoro::Task<bool> openMicrophone(std::shared_ptr<ICallRoom> room);
    QCoro::Task<> setSpeaker(bool on, bool force = false);
    QCoro::Task<> refreshAudioRoute();
    QCoro::Task<> preferHeadset();
    QCoro::Task<> refreshDesktopDevices(std::optional<QList<MediaDevice>> devices = std::nullopt);
    static std::optional<QString> pick(const QList<MediaDevice>& devices, const std::optional<QString>& id);
    static QList<MediaDevice> distinctByName(const QList<MediaDevice>& devices,
                                             const std::optional<QString>& selectedId);

    // Awaits `task`, giving up with a RoomError time-out after `timeout` on
    // the call clock.
    static QCoro::Task<> withTimeout(QCoro::Task<> task, std::chrono::milliseconds timeout, QString what);

    QString m_title;
    bool m_abandoned = false;
    bool m_answered = false;
    bool m_outputPicked = false;
    bool m_speakerWanted = false;
    bool m_speakerForced = false;
    std::optional<bool> m_transcriptionWish;
    bool m_transcriptionMine = false;
    std::shared_ptr<void> m_transcriptionTimer;
    bool m_ringbackOn = false;
    std::unique_ptr<RingbackPlayer> m_ringbackPlayer;
    std::shared_ptr<ICallRoom> m_room;
    QSet<QString> m_videoAsked;
    common::Subscription m_roomListener;
    common::Subscription m_realtimeSubscription;
    common::Subscription m_callKitSubscription;
    common::Subscription m_deviceSubscription;
    common::StreamController<common::Unit> m_cameraUnavailable;
    common::StreamController<common::Unit> m_microphoneUnavailable;
    shared::Worker m_ringbackWorkerCall, m_ringbackWorkerConnected;
    shared::Worker m_connectedWorkerCall, m_connectedWorkerConnected;
};

}  // namespace live_kit
