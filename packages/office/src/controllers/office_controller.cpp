/*
 * Keeps the lobby of one office loaded and moves the user between rooms. Realtime events, floor
 * and office picks and room changes lead to load(), which runs one request at a time and folds
 * those made meanwhile into one follow-up. The knock methods share `knock`, whose id tells the
 * answer to the user's own knock from other knock events. Room calls go through runRoomCall(), and
 * enteredRoomId decides whether a late result or an ended call still matters. Code that uses
 * members after an await first checks that the controller is still alive.
 */
#include "office/controllers/office_controller.h"

#include <chrono>

#include <qcoro/qcorotimer.h>

#include "call_domain/entities/call_session_entity.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace office {

using call_domain::CallSessionEntity;
using common::FailurePtr;
using common::Result;
using namespace office_domain;

namespace {

constexpr std::chrono::milliseconds kReloadDelay{1000};
constexpr std::chrono::milliseconds kLoadPoll{50};

const QString kOrganizationChanged = QStringLiteral("organizationChanged");
const QString kLogout = QStringLiteral("logout");

// The join step of a room's call: the session to connect to (and `joined`
// is set); a seated answer becomes the refusal {"code": "room_seated"} with
// status 200 (and `seated` is set), so that the call screen stops with the
// seated message.
QCoro::Task<Result<CallSessionEntity>> joinStep(std::shared_ptr<JoinRoomUseCase> join, QString roomId,
                                                std::shared_ptr<bool> seated, std::shared_ptr<bool> joined,
                                                bool video) {
    const Result<OfficeRoomJoinEntity> result = co_await join->call({roomId, video});
    if (result.isLeft()) co_return common::Left<FailurePtr>{result.left()};
    if (result.right().session) {
        *joined = true;
        co_return common::Right<CallSessionEntity>{*result.right().session};
    }
    *seated = true;
    // The code travels back through joinFailure(), which turns it into the office_alone_in_room
    // text. runRoomCall() still reports the user as entered, because it reads `seated` and not
    // this failure.
    co_return common::Left<FailurePtr>{
        common::makeFailure<common::ServerFailure>(common::Json{{"code", "room_seated"}}, 200)};
}

// The pointer leads into the lobby passed in and is valid only until that lobby is replaced. Null
// without a lobby or an office marked as the user's own.
const OfficeEntity* ownOffice(const std::optional<OfficeLobbyEntity>& lobby) {
    if (!lobby) return nullptr;
    for (const OfficeEntity& office : lobby->offices)
        if (office.mine) return &office;
    return nullptr;
}

}  // namespace

OfficeController::OfficeController(QObject* parent) : shared::BaseGetXController(parent) {
    auto& locator = common::ServiceLocator::instance();
    m_getLobby = locator.get<GetOfficeLobbyUseCase>();
    m_knock = locator.get<KnockUseCase>();
    m_cancelKnock = locator.get<CancelKnockUseCase>();
    m_answerKnock = locator.get<AnswerKnockUseCase>();
    m_joinRoom = locator.get<JoinRoomUseCase>();
    m_parseKnockEvent = locator.get<ParseKnockEventUseCase>();
    m_realtimeEvents = locator.get<websocket::StreamRealtimeEventsUseCase>();
    m_subscribeOffice = locator.get<websocket::SubscribeOfficeUseCase>();
    m_unsubscribeOffice = locator.get<websocket::UnsubscribeOfficeUseCase>();
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelay);
    connect(&m_reloadTimer, &QTimer::timeout, this,
            [this] { common::detach(load(), QStringLiteral("office reload")); });
}

OfficeController::~OfficeController() = default;

QList<OfficeSpaceEntity> OfficeController::spaces() const {
    return lobby.value() ? lobby.value()->spaces : QList<OfficeSpaceEntity>();
}

int OfficeController::selectedSpace() const {
    const auto& shown = lobby.value();
    if (!shown) return -1;
    for (qsizetype i = 0; i < shown->spaces.size(); ++i)
        if (shown->spaces[i].id == shown->officeId) return int(i);
    return -1;
}

QString OfficeController::officeTitle() const {
    const QString name = lobby.value() ? lobby.value()->officeName.trimmed() : QString();
    return name.isEmpty() ? shared::tr(QStringLiteral("office")) : name;
}

std::optional<QString> OfficeController::hereRoomId() const {
    // The entered room wins over the lobby: it is set before the call connects, when the lobby may
    // not list the user there yet.
    if (enteredRoomId.value()) return enteredRoomId.value();
    if (!me || !lobby.value()) return std::nullopt;
    for (const OfficeRoomEntity& room : lobby.value()->rooms)
        for (const OfficePersonEntity& person : room.present)
            if (person.id == me->id) return room.id;
    return std::nullopt;
}

int OfficeController::onlineCount() const {
    if (!lobby.value()) return 0;
    int count = 0;
    for (const OfficeEntity& office : lobby.value()->offices)
        if (office.status != OfficeStatus::offline) ++count;
    return count;
}

OfficeController* OfficeController::found() {
    if (!shared::Controllers::isRegistered<OfficeController>(kTag)) return nullptr;
    return &shared::Controllers::find<OfficeController>(kTag);
}

QCoro::Task<> OfficeController::load(std::optional<QString> officeId) {
    if (loading.value()) {
        // Remembered, not dropped: the running load may predate the change
        // that asked for this one.
        m_reloadPending = true;
        // A later request without an office keeps the id already waiting: load("B") and then
        // load() during a running load lead to one follow-up, for B.
        if (officeId) m_pendingOfficeId = officeId;
        co_return;
    }
    auto alive = common::guard(this);
    // Set before the first await, so a second call made while the request is out takes the branch
    // above.
    loading.set(true);
    failed.set(false);
    const Result<OfficeLobbyEntity> result =
        officeId ? co_await m_getLobby->ofOffice(*officeId) : co_await m_getLobby->call(floorId.value());
    if (!alive) co_return;
    if (result.isRight()) {
        const OfficeLobbyEntity& fresh = result.right();
        for (const OfficeEntity& office : fresh.offices)
            if (office.mine) {
                // An own office without an occupant leaves the earlier `me` in place, so the user
                // stays known across such a lobby.
                if (office.occupant) me = office.occupant;
                break;
            }
        // `me` is a plain field that notifies nobody, so it is updated first: whatever reacts to
        // the new lobby then reads the matching user, for example in hereRoomId().
        lobby.set(fresh);
        listenToOffice(fresh.officeId);
    } else {
        // A failed reload leaves the lobby on show as it is; the failure is flagged only when
        // there is nothing to show.
        failed.set(!lobby.value().has_value());
    }
    // Must be cleared before the follow-up: with it still set, the nested load() would merely mark
    // itself as pending and return.
    loading.set(false);
    if (m_reloadPending) {
        m_reloadPending = false;
        // The exchange empties the waiting id as it is read, so a later follow-up that names no
        // office does not load this one again.
        co_await load(std::exchange(m_pendingOfficeId, std::nullopt));
    }
}

// False means that the controller was destroyed during the wait, and the caller must return
// without touching members. True reserves nothing: if another load starts first, the caller's own
// load() is remembered like any other.
QCoro::Task<bool> OfficeController::waitForLoad() {
    auto alive = common::guard(this);
    while (loading.value()) {
        co_await QCoro::sleepFor(kLoadPoll);
        if (!alive) co_return false;
    }
    co_return true;
}

void OfficeController::listenToOffice(const QString& officeId) {
    // Reloads of the same office come through here too; the check keeps them from leaving and
    // rejoining its channel each time.
    if (officeId.isEmpty() || officeId == m_subscribedOfficeId) return;
    if (m_subscribedOfficeId)
        common::detach(m_unsubscribeOffice->call(*m_subscribedOfficeId), QStringLiteral("office channel unsubscribe"));
    m_subscribedOfficeId = officeId;
    m_subscribeOffice->call(officeId);
}

QCoro::Task<> OfficeController::pickSpace(int index) {
    const QList<OfficeSpaceEntity> all = spaces();
    if (index < 0 || index >= all.size()) co_return;
    const QString id = all[index].id;
    if (lobby.value() && lobby.value()->officeId == id) co_return;
    // The picked floor belongs to the office being left. If it stayed, the next load() without an
    // office id would ask for it.
    floorId.set(std::nullopt);
    if (!co_await waitForLoad()) co_return;
    co_await load(id);
}

QCoro::Task<> OfficeController::showFloor(QString id) {
    if (floorId.value() == id) co_return;
    // Set before the wait, so the load reads the latest pick: choosing floor 2 and then floor 3
    // during a running load makes the loads that follow ask for 3.
    floorId.set(id);
    if (!co_await waitForLoad()) co_return;
    co_await load();
}

QCoro::Task<> OfficeController::onWorkspaceChanged() {
    // A load still running would put the old workspace's lobby back after it has been cleared
    // below.
    if (!co_await waitForLoad()) co_return;
    m_getLobby->reset();
    floorId.set(std::nullopt);
    lobby.set(std::nullopt);
    // Forgotten here only: no cancel goes to the old workspace.
    if (knock.value()) knock.set(std::nullopt);
    co_await load();
}

void OfficeController::onNewEvent(const shared::EventViewModel& event) {
    if (event.name == kOrganizationChanged)
        common::detach(onWorkspaceChanged(), QStringLiteral("office workspace change"));
    else if (event.name == kLogout)
        m_getLobby->reset();
}

void OfficeController::onEvent(const websocket::RealtimeEvent& event) {
    const auto parsed = m_parseKnockEvent->call(event.payload);
    if (!parsed) {
        // A payload that is not an object gives a null value here, which fails the string test
        // below and ends the handling.
        const common::Json& name =
            event.payload.is_object() ? common::json::at(event.payload, "event") : common::Json::value_type();
        if (!name.is_string()) return;
        const std::string& text = name.get_ref<const std::string&>();
        // rfind at position 0 is a prefix test, so "office.x" matches and "my.office.x" does not.
        // start() restarts a running timer, which folds a burst into one reload: events at 0, 400
        // and 900 ms cause a single load at 1900 ms.
        if (text == "presence.changed" || text.rfind("office.", 0) == 0) m_reloadTimer.start();
        return;
    }
    // A knock other than the user's own, or any knock while none is waiting, may have changed the
    // lobby, so it is reloaded without the delay.
    if (!knock.value() || parsed->knock.id != knock.value()->id) {
        common::detach(load(), QStringLiteral("office reload on a knock"));
        return;
    }
    // The user's own knock is still open, so it must stay in `knock` until a final state arrives.
    if (parsed->knock.state == OfficeKnockState::waiting) return;
    onKnockAnswered(parsed->knock);
}

void OfficeController::onKnockAnswered(const OfficeKnockEntity& answered) {
    // Cleared first, so a repeated event for this knock no longer matches in onEvent() and leads
    // to a plain reload instead of a second entry or message.
    knock.set(std::nullopt);
    // Stays in use when no office of the lobby has the knock's roomId. Office ids and room ids are
    // compared directly, as a private office is entered as a room under its own id.
    QString name = QStringLiteral("the room");
    if (lobby.value())
        for (const OfficeEntity& office : lobby.value()->offices)
            if (office.id == answered.roomId) {
                name = office.title;
                break;
            }
    switch (answered.state) {
        case OfficeKnockState::admitted: enterRoom(answered.roomId, name); break;
        case OfficeKnockState::declined: say(shared::tr(QStringLiteral("office_cant_let_in"), {name})); break;
        case OfficeKnockState::cancelled: say(shared::tr(QStringLiteral("office_door_closed_on_you"))); break;
        case OfficeKnockState::expired: say(shared::tr(QStringLiteral("office_no_answer"))); break;
        // onEvent() returns before this call for a waiting knock; the case completes the switch.
        case OfficeKnockState::waiting: break;
    }
}

QCoro::Task<> OfficeController::knockOn(OfficeEntity office) {
    auto alive = common::guard(this);
    if (knock.value()) {
        // Knocking again on the same door leaves the waiting knock alone. A knock on another door
        // withdraws the first one, so that at most one is tracked.
        if (knock.value()->roomId == office.id) co_return;
        co_await cancelKnock();
        if (!alive) co_return;
    }
    const Result<OfficeKnockEntity> result = co_await m_knock->call(office.id);
    if (!alive) co_return;
    if (result.isRight()) {
        // Kept for its id, by which onEvent() recognises the answer.
        knock.set(result.right());
        co_return;
    }
    // A failure without a code becomes an empty string, matches none of the cases and ends in the
    // general message.
    const QString code = call_domain::callFailureCode(result.left()).value_or(QString());
    if (code == QLatin1String("door_open"))
        enterRoom(office.id, office.title);
    else if (code == QLatin1String("nobody_online"))
        say(shared::tr(QStringLiteral("office_not_around"), {office.title}), true);
    else if (code == QLatin1String("door_dnd"))
        say(shared::tr(QStringLiteral("office_do_not_disturb"), {office.title}), true);
    else if (code == QLatin1String("already_knocking"))
        say(shared::tr(QStringLiteral("office_already_knocking"), {office.title}));
    else if (code == QLatin1String("knock_cooldown"))
        say(shared::tr(QStringLiteral("office_knock_wait")), true);
    else
        say(shared::tr(QStringLiteral("office_knock_failed")), true);
}

QCoro::Task<> OfficeController::cancelKnock() {
    if (!knock.value()) co_return;
    // Copied and cleared before the await, so a second cancel finds nothing to withdraw, and an
    // answer that arrives meanwhile is not taken as one to act on.
    const OfficeKnockEntity withdrawn = *knock.value();
    knock.set(std::nullopt);
    // What the server says is not looked at: the knock is gone here either way.
    co_await m_cancelKnock->call(withdrawn);
}

QCoro::Task<> OfficeController::answerKnock(QString roomId, bool admit) {
    auto alive = common::guard(this);
    const Result<OfficeLobbyEntity> result = co_await m_answerKnock->call({roomId, admit, std::nullopt});
    if (!alive) co_return;
    if (result.isLeft()) {
        say(shared::tr(QStringLiteral("office_answer_failed")), true);
        co_return;
    }
    // The reply brings a fresh lobby, shown without a load. `me` and the channel subscription are
    // left alone here; load() is what updates them.
    lobby.set(result.right());
    if (admit) enterRoom(roomId, shared::tr(QStringLiteral("office_yours")));
}

// Unlike enterSpace(), this neither sets enteredRoomId nor watches the call, so hereRoomId() finds
// the room through the lobby's people unless an entered room is already set.
void OfficeController::enterRoom(const QString& roomId, const QString& name) {
    enterRoomCall(roomId, name, cameraOn.value(), !micOn.value());
    common::detach(load(), QStringLiteral("office reload after entering a room"));
}

void OfficeController::enterRoomCall(const QString& roomId, const QString& name, bool video, bool muted) {
    common::detach(runRoomCall(roomId, name, video, muted), QStringLiteral("office room call"));
}

QCoro::Task<bool> OfficeController::runRoomCall(QString roomId, QString name, bool video, bool muted) {
    // joinStep() sets these two flags while the router runs the join, and they are read here
    // afterwards. Shared ownership keeps them valid for whichever side finishes last.
    auto seated = std::make_shared<bool>(false);
    auto joined = std::make_shared<bool>(false);
    auto join = common::ServiceLocator::instance().get<JoinRoomUseCase>();
    const bool opened = co_await live_kit::CallsAppRouter::openRoomCall(
        [name](const QString& code) { return joinFailure(code, name); },
        [join, roomId, seated, joined](bool withVideo) { return joinStep(join, roomId, seated, joined, withVideo); },
        name, video);
    // Nothing was opened (no call room in this build): nothing joined either.
    if (!opened) co_return false;
    const auto call = live_kit::ActiveCall::current();
    bool connected = false;
    // A missing call or connect result counts as not connected.
    if (call && call->connectResult) connected = co_await call->connectResult->future();
    if (!connected && *joined) {
        // The service seated the user for a call that never connected: no
        // seat stays behind in the room.
        if (OfficeController* office = found()) co_await office->backToMyOffice();
        co_return false;
    }
    // Muting waits for the connection because it works through a toggle; the check of micOn keeps
    // the toggle from switching on a microphone that is already off.
    if (connected && muted && call->controller() && call->controller()->micOn.value())
        co_await call->controller()->toggleMicrophone();
    // A user seated without a call counts as entered: connected false and seated true give true. A
    // refused join leaves both false.
    co_return connected || *seated;
}

std::optional<QString> OfficeController::joinFailure(const QString& code, const QString& name) {
    if (code == QLatin1String("knock_first")) return name + QStringLiteral("'s door is closed. Knock to enter.");
    if (code == QLatin1String("door_dnd")) return shared::tr(QStringLiteral("office_do_not_disturb"), {name});
    if (code == QLatin1String("room_full")) return shared::tr(QStringLiteral("office_room_full"), {name});
    if (code == QLatin1String("call_full")) return shared::tr(QStringLiteral("office_call_full"), {name});
    if (code == QLatin1String("room_seated")) return shared::tr(QStringLiteral("office_alone_in_room"), {name});
    return std::nullopt;
}

void OfficeController::say(const QString& text, bool error) {
    QWidget* context = shared::AppRouter::currentContext();
    // With no screen to show it on, the message is dropped.
    if (!context) return;
    shared::AppRouter::showSnackBar(context, text, error);
}

QCoro::Task<> OfficeController::enterSpace(OfficeRoomEntity room) {
    if (hereRoomId() == room.id) co_return;
    auto alive = common::guard(this);
    // Set before the call opens, so the page shows the room at once and the check after the await
    // can tell whether the user has moved on.
    enteredRoomId.set(room.id);
    // This watch belongs to the call of the room being left, whose end must not send the user back
    // to the own office now.
    m_callWatch.dispose();
    const bool entered = co_await runRoomCall(room.id, room.name, cameraOn.value(), !micOn.value());
    if (!alive) co_return;
    // The user went elsewhere meanwhile: that move wins.
    if (enteredRoomId.value() != room.id) co_return;
    if (!entered) {
        // With the entered room cleared, hereRoomId() falls back to what the lobby says.
        enteredRoomId.set(std::nullopt);
        co_return;
    }
    common::detach(load(), QStringLiteral("office reload after entering a room"));
    const auto call = live_kit::ActiveCall::current();
    // A user seated without a call has no connection to watch.
    if (!call || !call->controller()) co_return;
    const QString roomId = room.id;
    // When the call drops while the user still counts as being in this room, they are taken back
    // to their own office. The room id is captured by value because `room` ends with this
    // coroutine.
    m_callWatch = shared::ever<bool>(
        call->controller()->connected,
        [this, roomId](const bool& connected) {
            if (connected || enteredRoomId.value() != roomId) return;
            // Not from inside the notification that the watch itself is part of.
            QTimer::singleShot(0, this, [this, roomId] {
                // Checked again, since the user may have entered another room before this later
                // turn of the event loop.
                if (enteredRoomId.value() == roomId)
                    common::detach(backToMyOffice(), QStringLiteral("office back after the call ended"));
            });
        },
        this);
}

QCoro::Task<> OfficeController::backToMyOffice() {
    auto alive = common::guard(this);
    // The watch goes and the entered room is cleared before hangUp(); otherwise the disconnect it
    // causes would start this method a second time.
    m_callWatch.dispose();
    enteredRoomId.set(std::nullopt);
    const OfficeEntity* own = ownOffice(lobby.value());
    // The id is copied because `own` points into the lobby, which a load may replace during the
    // hang-up.
    const std::optional<QString> ownId = own ? std::optional<QString>(own->id) : std::nullopt;
    if (const auto call = live_kit::ActiveCall::current(); call && call->controller()) {
        co_await call->controller()->hangUp();
        if (!alive) co_return;
    }
    if (ownId) {
        // Only the server's seat moves: no call is opened, whatever the answer.
        const Result<OfficeRoomJoinEntity> result = co_await m_joinRoom->call({*ownId, false});
        if (!alive) co_return;
        if (result.isLeft())
            common::consoleLog(QStringLiteral("Office: back to my office failed ") + result.left()->toString());
    }
    // Runs after a refused seat change as well, so the page shows where the server has the user.
    co_await load();
}

void OfficeController::onInit() {
    shared::BaseGetXController::onInit();
    // Listening starts before the first load, so a knock event that arrives during that load is
    // remembered by load() and followed up.
    m_realtimeSubscription =
        m_realtimeEvents->call().listen([this](const websocket::RealtimeEvent& event) { onEvent(event); }, this);
    common::detach(load(), QStringLiteral("office load"));
}

void OfficeController::onClose() {
    // Events and the reload timer are stopped first, so neither starts a new load during the rest
    // of the closing.
    m_realtimeSubscription.cancel();
    m_reloadTimer.stop();
    if (m_subscribedOfficeId)
        common::detach(m_unsubscribeOffice->call(*m_subscribedOfficeId), QStringLiteral("office channel unsubscribe"));
    m_callWatch.dispose();
    // Unlike on a workspace change, a waiting knock is withdrawn on the server, as this controller
    // will no longer hear the answer. It is detached because closing cannot wait for the reply.
    if (knock.value()) common::detach(m_cancelKnock->call(*knock.value()), QStringLiteral("office knock withdrawal"));
    shared::BaseGetXController::onClose();
}

}  // namespace office
