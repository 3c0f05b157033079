/*
 * Runs the task operations of the API service inside crmGuarded and turns their answers into
 * domain entities wrapped in a Result. Reads must parse, whereas writes yield an optional entity:
 * a success holding none means the write was answered but the answer held no readable record.
 * Request bodies are built before the guarded coroutine starts and are owned by its lambda. The
 * three field updates all go through _update, which differs between them just in body and
 * operation name.
 */
#include "crm_data/modules/tasks/tasks_repository_impl.h"

#include "crm_data/crm_guard.h"
#include "crm_data/crm_values.h"

namespace crm_data {

using common::Json;
using crm_domain::CrmNewTask;
using crm_domain::TaskBoardColumnEntity;
using crm_domain::TaskChecklistItemEntity;
using crm_domain::TaskEntity;
using crm_domain::TasksPageEntity;

namespace {

// The record a write answered with: only an object whose "id" is an
// integer is read, and one that then does not read is none as well, for
// the write itself went through.
template <class Dto>
auto answeredRecord(const Json& answer) -> std::optional<decltype(Dto{}.toEntity())> {
    if (!answer.is_object()) return std::nullopt;
    const auto id = answer.find("id");
    if (id == answer.end() || !id->is_number_integer()) return std::nullopt;
    try {
        // Both the parse and the conversion stand inside the try, so a TypeError from either gives
        // none.
        return Dto::fromJson(answer).toEntity();
    } catch (const common::TypeError&) {
        // Other exception types are not caught and still fail the operation.
        return std::nullopt;
    }
}

// Text of nothing but white space becomes none, which lets newTaskBody leave the key out instead
// of sending an empty value.
std::optional<QString> trimmedText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = trimWhite(*text).toString();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

// Absent optional fields are left out of the body rather than sent as null. The title is the
// exception: its key is there even if trimming leaves nothing.
Json TasksRepositoryImpl::newTaskBody(const CrmNewTask& task) {
    Json body = Json::object();
    body["title"] = trimWhite(task.title).toString().toStdString();
    if (const auto description = trimmedText(task.description)) body["description"] = description->toStdString();
    // The deadline is converted to UTC before it is written, so 12:00 in a zone two hours ahead
    // goes out as 10:00 UTC.
    if (task.deadline) body["deadline"] = task.deadline->toUtc().toIso8601String().toStdString();
    // Unlike the title and description, the owner goes out untrimmed.
    if (task.owner) body["owner"] = task.owner->toStdString();
    if (task.lead) body["lead"] = *task.lead;
    if (task.opportunity) body["opportunity"] = *task.opportunity;
    if (task.contact) body["contact"] = *task.contact;
    if (task.company) body["company"] = *task.company;
    return body;
}

// The name is sent exactly as given, and a new item starts out not completed.
Json TasksRepositoryImpl::checklistItemBody(const QString& name, qint64 order) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["is_completed"] = false;
    // The order goes as decimal text with 20 places, not as a JSON number: 3 becomes
    // "3.00000000000000000000". The detour over double is exact for whole numbers up to 2^53;
    // larger ones may be rounded.
    body["order"] = QString::number(double(order), 'f', 20).toStdString();
    return body;
}

QCoro::Task<common::Result<TasksPageEntity>> TasksRepositoryImpl::getTasks(
    std::optional<qint64> page, std::optional<QString> owner, std::optional<qint64> opportunity,
    std::optional<qint64> contact, std::optional<qint64> company, std::optional<qint64> lead) {
    return crmGuarded<TasksPageEntity>(
        QStringLiteral("getTasks"), CrmErrorLog::withoutBody,
        [api = m_api, page, owner, opportunity, contact, company, lead]() -> QCoro::Task<TasksPageEntity> {
            const auto answer = co_await api->getTasks(page, owner, opportunity, contact, company, lead);
            co_return answer.toEntity();
        });
}

QCoro::Task<common::Result<TaskEntity>> TasksRepositoryImpl::getTask(qint64 taskId) {
    return crmGuarded<TaskEntity>(QStringLiteral("getTask"), CrmErrorLog::withoutBody,
                                  [api = m_api, taskId]() -> QCoro::Task<TaskEntity> {
                                      const auto answer = co_await api->getTask(taskId);
                                      co_return answer.toEntity();
                                  });
}

QCoro::Task<common::Result<QList<TaskBoardColumnEntity>>> TasksRepositoryImpl::getBoard() {
    return crmGuarded<QList<TaskBoardColumnEntity>>(QStringLiteral("getBoard"), CrmErrorLog::withoutBody,
                                                    [api = m_api]() -> QCoro::Task<QList<TaskBoardColumnEntity>> {
                                                        const auto answer = co_await api->getBoard();
                                                        co_return answer.toEntity();
                                                    });
}

QCoro::Task<common::Result<std::optional<TaskEntity>>> TasksRepositoryImpl::createTask(CrmNewTask task) {
    return crmGuarded<std::optional<TaskEntity>>(
        QStringLiteral("createTask"), CrmErrorLog::withBody,
        [api = m_api, body = newTaskBody(task)]() -> QCoro::Task<std::optional<TaskEntity>> {
            const Json answer = co_await api->createTask(body);
            // A none here is still a success; callers have to tell it apart from a failed Result.
            co_return answeredRecord<TaskApiDto>(answer);
        });
}

QCoro::Task<common::Result<std::optional<TaskChecklistItemEntity>>> TasksRepositoryImpl::addChecklistItem(
    qint64 taskId, QString name, qint64 order) {
    return crmGuarded<std::optional<TaskChecklistItemEntity>>(
        QStringLiteral("addChecklistItem"), CrmErrorLog::withoutBody,
        [api = m_api, taskId,
         body = checklistItemBody(name, order)]() -> QCoro::Task<std::optional<TaskChecklistItemEntity>> {
            const Json answer = co_await api->addChecklistItem(taskId, body);
            co_return answeredRecord<TaskChecklistItemApiDto>(answer);
        });
}

// The operation name is passed in so that a failure is reported under the public method that was
// called, not under this helper.
QCoro::Task<common::Result<std::optional<TaskEntity>>> TasksRepositoryImpl::_update(qint64 taskId, Json body,
                                                                                    QString operation) {
    return crmGuarded<std::optional<TaskEntity>>(
        std::move(operation), CrmErrorLog::withoutBody,
        [api = m_api, taskId, body = std::move(body)]() -> QCoro::Task<std::optional<TaskEntity>> {
            // The captured body is const inside the lambda, so the service receives a copy of it.
            const Json answer = co_await api->updateTask(taskId, body);
            co_return answeredRecord<TaskApiDto>(answer);
        });
}

// A none in these bodies goes as null: it takes the owner or status away.
QCoro::Task<common::Result<std::optional<TaskEntity>>> TasksRepositoryImpl::updateOwner(qint64 taskId,
                                                                                        std::optional<QString> owner) {
    // The nested braces make an object with one key, and null has to be written out, since a
    // missing key would not say that the owner is to be cleared.
    return _update(taskId, Json{{"owner", owner ? Json(owner->toStdString()) : Json(nullptr)}},
                   QStringLiteral("updateOwner"));
}

QCoro::Task<common::Result<std::optional<TaskEntity>>> TasksRepositoryImpl::updatePriority(qint64 taskId,
                                                                                           qint64 priority) {
    // Priority has no none case, so it can be changed here but not cleared.
    return _update(taskId, Json{{"priority", priority}}, QStringLiteral("updatePriority"));
}

QCoro::Task<common::Result<std::optional<TaskEntity>>> TasksRepositoryImpl::updateStatus(qint64 taskId,
                                                                                         std::optional<qint64> status) {
    return _update(taskId, Json{{"status", status ? Json(*status) : Json(nullptr)}}, QStringLiteral("updateStatus"));
}

}  // namespace crm_data
