/*
 * Loads the office lobby and sends the knock and join calls. The coroutine calls run their work
 * through guarded, which turns a thrown error into a logged failure inside the Result. loadLobby
 * keeps the own user id, the office list and the chosen office and floor between calls, and has
 * LobbyMapper build the view. The mapper also fills m_knockMap, where answerKnock looks up the
 * knock waiting at a room, so an answer without a knock id depends on an earlier lobby load.
 */
#include "office_data/repositories/office_repository_impl.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

#include "call_data/dto/call_dtos.h"
#include "call_data/dto/call_mappers.h"
#include "common/http/http_types.h"
#include "common/logger.h"
#include "common/repository_guard.h"

namespace office_data {

using common::FailurePtr;
using common::Json;
using common::Result;
using office_domain::OfficeKnockEntity;
using office_domain::OfficeKnockEventEntity;
using office_domain::OfficeLobbyEntity;
using office_domain::OfficeRoomJoinEntity;

namespace office_repository_parts {

// The detail or the presence of the office could not be had: the load as a
// whole failed, whatever the kind of the request's own error.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rethrows the stored exception to sort it by type. An HTTP error becomes a ServerFailure with the
// response body and status, or status 0 when no response came; anything else becomes an
// OtherFailure with its text.
FailurePtr failure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const common::HttpException& e) {
        const common::HttpError& http = e.error();
        const int status = http.response ? http.statusCode() : 0;
        common::consoleLog(QStringLiteral("office api error ") + http.request.path + u' ' + QString::number(status));
        return common::makeFailure<common::ServerFailure>(http.responseBody(), status);
    } catch (...) {
        const QString text = common::exceptionText(error);
        // No stack trace is at hand in a release build: the line ends with its blank.
        common::consoleLog(QStringLiteral("office error ") + text + u' ');
        return common::makeFailure<common::OtherFailure>(text);
    }
}

// The body is taken by value, so the lambda and its captures live in this coroutine's frame until
// the inner task ends. The lambda coroutines below read their captures through that object, which
// must therefore survive their waits.
template <class T>
QCoro::Task<Result<T>> guarded(std::function<QCoro::Task<T>()> body) {
    std::exception_ptr error;
    std::optional<T> value;
    try {
        T result = co_await body();
        value.emplace(std::move(result));
    } catch (...) {
        error = std::current_exception();
    }
    if (value) co_return Result<T>(common::Right<T>{std::move(*value)});
    co_return Result<T>(common::Left<FailurePtr>{failure(error)});
}

// Awaits a task and keeps what it threw instead of throwing it.
template <class T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task, std::exception_ptr& error) {
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}

}  // namespace office_repository_parts

OfficeKnockEntity toEntity(const OfficeKnockApiDto& dto) {
    OfficeKnockEntity knock;
    knock.id = dto.id;
    knock.roomId = dto.roomId;
    // An unknown or missing state counts as waiting, in line with the mapper's treatment of a
    // missing one.
    knock.state =
        office_domain::officeKnockStateFromValue(dto.state).value_or(office_domain::OfficeKnockState::waiting);
    // A knocker without an sso id is left unset even if a name came along. The closing false sits
    // where LobbyMapper::person puts the idle flag, which a knock does not tell.
    if (dto.knocker && dto.knocker->ssoId) {
        const QString name = dto.knocker->name();
        std::optional<QString> photo;
        if (dto.knocker->photo) photo = dto.knocker->photo->url;
        knock.knocker = office_domain::OfficePersonEntity{
            *dto.knocker->ssoId, name.isEmpty() ? QStringLiteral("Someone") : name, std::move(photo), false};
    }
    return knock;
}

// The floor is replaced on every call, so passing none returns to the mapper's own choice. The
// office changes only when one is given; otherwise the last one stays.
QCoro::Task<Result<OfficeLobbyEntity>> OfficeRepositoryImpl::getLobby(std::optional<QString> floorId,
                                                                      std::optional<QString> officeId) {
    m_floorId = std::move(floorId);
    if (officeId) m_officeId = std::move(officeId);
    return office_repository_parts::guarded<OfficeLobbyEntity>([this] { return loadLobby(); });
}

// The own id and the office list are requested once and then kept until a reset, while detail,
// presence and knocks are fetched on every load.
QCoro::Task<OfficeLobbyEntity> OfficeRepositoryImpl::loadLobby() {
    // A reset while the load waits for the service (a sign-out) makes its
    // answers the old session's: the load fails rather than keep them or
    // read what the reset cleared.
    const quint64 session = m_session;
    // Must run after a wait and before its answer is stored or a member is read, as a reset can
    // happen during the wait.
    const auto stillCurrent = [this, session] {
        if (m_session != session) throw office_repository_parts::LoadError("the office was reset while it loaded");
    };
    if (!m_ownSsoId) {
        const OfficeMeApiDto me = co_await m_service->getMe();
        stillCurrent();
        m_ownSsoId = me.user && me.user->ssoId ? *me.user->ssoId : QString();
    }
    if (!m_offices) {
        const OfficeListApiDto list = co_await m_service->getOffices();
        stillCurrent();
        QList<OfficeApiDto> offices = list.results.value_or(QList<OfficeApiDto>());
        std::stable_sort(offices.begin(), offices.end(), [](const OfficeApiDto& a, const OfficeApiDto& b) {
            return a.position.value_or(0) < b.position.value_or(0);
        });
        // An empty list is not kept: the next load asks again, so an office
        // created meanwhile (or "Try again") is seen.
        if (offices.isEmpty()) throw std::logic_error("No office in the workspace");
        m_offices = std::move(offices);
    }
    // The first office marked main wins, else the first by position: with A at 1 and B at 2 marked
    // main, B is chosen.
    if (!m_officeId) {
        const auto main = std::find_if(m_offices->begin(), m_offices->end(),
                                       [](const OfficeApiDto& o) { return o.isMain.value_or(false); });
        m_officeId = main != m_offices->end() ? main->id : m_offices->first().id;
    }

    // A local copy outlasts the waits below, whatever a later getLobby or reset does to
    // m_officeId.
    const QString officeId = *m_officeId;
    std::exception_ptr detailError;
    std::exception_ptr presenceError;
    std::exception_ptr knocksError;
    // The three requests go out together; each is awaited to its end.
    auto detailTask = office_repository_parts::settled(m_service->getOffice(officeId), detailError);
    auto presenceTask = office_repository_parts::settled(m_service->getPresence(officeId), presenceError);
    auto knocksTask = office_repository_parts::settled(m_service->getKnocks(officeId), knocksError);
    const std::optional<OfficeDetailApiDto> detail = co_await std::move(detailTask);
    const std::optional<OfficePresenceApiDto> presence = co_await std::move(presenceTask);
    const std::optional<OfficeKnockListApiDto> knocks = co_await std::move(knocksTask);
    stillCurrent();
    // The error is wrapped, so failure() reports an OtherFailure here even if the request failed
    // with an HTTP status. If both failed, the detail's error is the one reported.
    for (const std::exception_ptr& error : {detailError, presenceError})
        if (error)
            throw office_repository_parts::LoadError("the office could not be loaded: " +
                                                     common::exceptionText(error).toStdString());

    // A failed knocks request does not fail the load; the lobby is then built as if nobody were
    // knocking.
    const QList<OfficeKnockApiDto> knockList =
        knocks ? knocks->results.value_or(QList<OfficeKnockApiDto>()) : QList<OfficeKnockApiDto>();
    // There is no wait from here to the end, so the session check above still holds, and the DTOs
    // the mapper points into live on in this frame.
    LobbyMapper mapper(m_knockMap, knockList, *m_ownSsoId, *detail, *presence);
    OfficeLobbyEntity lobby = mapper.lobby(m_floorId);
    lobby.spaces.clear();
    for (const OfficeApiDto& office : *m_offices) {
        const QString name = office.name.value_or(QString()).trimmed();
        lobby.spaces.append({office.id, name.isEmpty() ? QStringLiteral("Office") : name});
    }
    co_return lobby;
}

// Raising the session number makes a load that is still waiting fail at its next check, before it
// can store an old answer in the members cleared here.
void OfficeRepositoryImpl::reset() {
    ++m_session;
    m_ownSsoId.reset();
    m_officeId.reset();
    m_floorId.reset();
    m_offices.reset();
    m_knockMap.clear();
}

QCoro::Task<Result<OfficeKnockEntity>> OfficeRepositoryImpl::knock(QString roomId) {
    return office_repository_parts::guarded<OfficeKnockEntity>([this, roomId]() -> QCoro::Task<OfficeKnockEntity> {
        const OfficeKnockApiDto dto = co_await m_service->knock(roomId, Json::object());
        co_return toEntity(dto);
    });
}

QCoro::Task<Result<common::Unit>> OfficeRepositoryImpl::cancelKnock(QString knockId, QString roomId) {
    return office_repository_parts::guarded<common::Unit>([this, knockId, roomId]() -> QCoro::Task<common::Unit> {
        // The service takes the room first and the knock second, the reverse of this method. Both
        // are QString, so a swap would compile unnoticed.
        co_await m_service->cancelKnock(roomId, knockId);
        co_return common::unit;
    });
}

// An explicit knock id wins over the one remembered for the room. If neither exists nothing is
// sent, and the lobby is just loaded again. The Result covers the reload as well, so it can be a
// failure although the answer already reached the service.
QCoro::Task<Result<OfficeLobbyEntity>> OfficeRepositoryImpl::answerKnock(QString roomId, bool admit,
                                                                         std::optional<QString> knockId) {
    return office_repository_parts::guarded<OfficeLobbyEntity>(
        [this, roomId, admit, knockId]() -> QCoro::Task<OfficeLobbyEntity> {
            std::optional<KnockRef> target;
            if (knockId)
                target = KnockRef{*knockId, roomId};
            else if (const auto found = m_knockMap.constFind(roomId); found != m_knockMap.constEnd())
                target = *found;
            if (target) {
                if (admit)
                    co_await m_service->admitKnock(target->roomId, target->knockId);
                else
                    co_await m_service->declineKnock(target->roomId, target->knockId);
            }
            OfficeLobbyEntity lobby = co_await loadLobby();
            co_return lobby;
        });
}

QCoro::Task<Result<OfficeRoomJoinEntity>> OfficeRepositoryImpl::joinRoom(QString roomId, bool video) {
    return office_repository_parts::guarded<OfficeRoomJoinEntity>([this, roomId,
                                                                   video]() -> QCoro::Task<OfficeRoomJoinEntity> {
        const Json answer = co_await m_service->joinRoom(roomId, Json{{"video", video}, {"client_type", "desktop"}});
        common::json::expectObject(answer, "join answer");
        const Json& state = common::json::at(answer, "state");
        // The state "seated" means there is no call to enter, so the result is left empty. Any
        // other answer is read whole as a call session, and a mismatch there becomes a failure
        // through guarded.
        if (state.is_string() && state.get_ref<const std::string&>() == "seated") co_return OfficeRoomJoinEntity{};
        co_return OfficeRoomJoinEntity{call_data::toEntity(call_data::CallSessionApiDto::fromJson(answer))};
    });
}

// Returns nothing for frames that are not knock events, so it can be given any frame. The checks
// up to the ids reject quietly; an error while reading the knock is logged as well.
std::optional<OfficeKnockEventEntity> OfficeRepositoryImpl::parseKnockEvent(const Json& frame) const {
    if (!frame.is_object()) return std::nullopt;
    const Json& event = common::json::at(frame, "event");
    if (!event.is_string()) return std::nullopt;
    const std::string& name = event.get_ref<const std::string&>();
    if (name != "room.knock" && name != "room.knock.updated") return std::nullopt;
    const Json& data = common::json::at(frame, "data");
    if (!data.is_object()) return std::nullopt;
    const Json& nestedKnock = common::json::at(data, "knock");
    // The knock may sit under "knock" or be the data object itself.
    const Json& knock = nestedKnock.is_object() ? nestedKnock : data;
    if (common::json::at(knock, "id").is_null() || common::json::at(knock, "room_id").is_null()) return std::nullopt;
    try {
        // The flag is true for "room.knock" and false for "room.knock.updated", which tells a new
        // knock from a change to an earlier one.
        return OfficeKnockEventEntity{toEntity(OfficeKnockApiDto::fromJson(knock)), name == "room.knock"};
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("office knock event unreadable ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

}  // namespace office_data
