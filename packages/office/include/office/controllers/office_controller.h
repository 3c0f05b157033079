#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QTimer>

#include "common/stream.h"
#include "office_domain/usecases/office_use_cases.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"

namespace websocket {
class StreamRealtimeEventsUseCase;
class SubscribeOfficeUseCase;
class UnsubscribeOfficeUseCase;
struct RealtimeEvent;
}  // namespace websocket

namespace office {

// The controller behind the office page: the lobby of one floor of one
// office, kept fresh from the realtime connection (a reload 1 s after the
// last presence or office event, at once on a knock event), the channel of
// the office shown, switching offices and floors, the user's own knock on a
// colleague's door and its answer, answers to knocks on the user's own
// office, entering shared rooms through their calls and going back.
//
// One load runs at a time. A load asked for while one runs is remembered
// (one, the latest) and runs when the running one ends, so no presence
// change is lost; switching office or floor and a workspace change wait
// (50 ms steps) until no load runs before they load.
//
// The office page registers it under the tag "office" (`kTag`); the knock
// service and the phone bar reach it through `found()`.
class OfficeController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static inline const QString kTag = QStringLiteral("office");

    // Resolves the office use cases and the realtime use cases from the service locator.
    explicit OfficeController(QObject* parent = nullptr);
    ~OfficeController() override;

    shared::Rx<std::optional<office_domain::OfficeLobbyEntity>> lobby;
    shared::Rx<bool> loading{false};
    // The latest load failed while no lobby was shown.
    shared::Rx<bool> failed{false};
    // The floor the user picked; none: the repository's choice.
    shared::Rx<std::optional<QString>> floorId;
    // Rooms are entered with the microphone on and the camera off.
    shared::Rx<bool> micOn{true};
    shared::Rx<bool> cameraOn{false};
    // The shared room entered from this page, set before its call connects.
    shared::Rx<std::optional<QString>> enteredRoomId;
    // The user as the office shows them: the occupant of the own office in
    // the latest lobby that had one.
    std::optional<office_domain::OfficePersonEntity> me;
    // The user's own knock while it waits for an answer.
    shared::Rx<std::optional<office_domain::OfficeKnockEntity>> knock;

    // The spaces of the lobby; empty without one.
    QList<office_domain::OfficeSpaceEntity> spaces() const;
    // The index of the office shown among the spaces; -1 without a lobby or such a space.
    int selectedSpace() const;
    // The office's name trimmed; "Office" without a lobby or a name.
    QString officeTitle() const;
    // The room the user is in: the room entered from here, else the first
    // shared room whose people include `me`; none otherwise.
    std::optional<QString> hereRoomId() const;
    // Private offices whose status is not offline; 0 without a lobby.
    int onlineCount() const;
    // The controller registered under "office", or null.
    static OfficeController* found();

    QCoro::Task<> load(std::optional<QString> officeId = std::nullopt);
    QCoro::Task<> pickSpace(int index);
    QCoro::Task<> showFloor(QString floorId);
    QCoro::Task<> knockOn(office_domain::OfficeEntity office);
    QCoro::Task<> cancelKnock();
    QCoro::Task<> answerKnock(QString roomId, bool admit);
    // Joins the room's call (without waiting) and reloads.
    void enterRoom(const QString& roomId, const QString& name);
    QCoro::Task<> enterSpace(office_domain::OfficeRoomEntity room);
    QCoro::Task<> backToMyOffice();

    void onInit() override;
    void onClose() override;
    void onNewEvent(const shared::EventViewModel& event) override;

    // Opens the room's call without waiting for it.
    static void enterRoomCall(const QString& roomId, const QString& name, bool video = false, bool muted = false);
    // The message for a refused room join, or none (the call screen then uses its own texts).
    static std::optional<QString> joinFailure(const QString& code, const QString& name);
    // The realtime follow-up of the office shown: its id, none before the first lobby.
    const std::optional<QString>& subscribedOfficeId() const { return m_subscribedOfficeId; }

private:
    // Opens the room's call: true when it connected or the user was seated;
    // a call that never connected after the service seated the user takes
    // the seat back to the own office.
    static QCoro::Task<bool> runRoomCall(QString roomId, QString name, bool video, bool muted);
    static void say(const QString& text, bool error = false);

    QCoro::Task<bool> waitForLoad();
    QCoro::Task<> onWorkspaceChanged();
    void onEvent(const websocket::RealtimeEvent& event);
    void onKnockAnswered(const office_domain::OfficeKnockEntity& answered);
    void listenToOffice(const QString& officeId);

    std::shared_ptr<office_domain::GetOfficeLobbyUseCase> m_getLobby;
    std::shared_ptr<office_domain::KnockUseCase> m_knock;
    std::shared_ptr<office_domain::CancelKnockUseCase> m_cancelKnock;
    std::shared_ptr<office_domain::AnswerKnockUseCase> m_answerKnock;
    std::shared_ptr<office_domain::JoinRoomUseCase> m_joinRoom;
    std::shared_ptr<office_domain::ParseKnockEventUseCase> m_parseKnockEvent;
    std::shared_ptr<websocket::StreamRealtimeEventsUseCase> m_realtimeEvents;
    std::shared_ptr<websocket::SubscribeOfficeUseCase> m_subscribeOffice;
    std::shared_ptr<websocket::UnsubscribeOfficeUseCase> m_unsubscribeOffice;

    shared::Worker m_callWatch;
    common::Subscription m_realtimeSubscription;
    QTimer m_reloadTimer;
    std::optional<QString> m_subscribedOfficeId;
    // A load asked for while one ran: runs when it ends, for that office if one was named.
    bool m_reloadPending = false;
    std::optional<QString> m_pendingOfficeId;
};

}  // namespace office
