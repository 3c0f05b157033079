/*
 * Turns reminder calls of the domain into requests under "reminders/" and the answers back into
 * entities. The service methods do the exchange and parse the answer; the repository methods build
 * the query or JSON body, await the service inside a guarded lambda and map the parsed record to
 * an entity. The lambdas catch nothing themselves: an exception inside them is left to the guard,
 * which yields the Result. No local store takes part here, so a new or changed reminder reaches
 * the caller just as the returned entity.
 */
#include "common/parser.h"
#include "common/repository_guard.h"
#include "core/json_body.h"
#include "core/logged_guard.h"
#include "core/rest_path.h"
#include "data/modules/reminders/api/reminder_api_service.h"
#include "data/modules/reminders/repositories/reminders_repository_impl.h"

namespace data {

using common::Json;
using common::FormatDateTimeExtension::formatToUtcIso;
using domain::ReminderEntity;

QCoro::Task<ResponseReminderApiDto> ReminderApiService::getReminders(QList<QPair<QString, QString>> query) {
    auto response = co_await m_client->get(QStringLiteral("reminders/"), std::move(query));
    co_return ResponseReminderApiDto::fromJson(response.data);
}

QCoro::Task<ReminderApiDto> ReminderApiService::addReminder(Json body) {
    auto response = co_await m_client->post(QStringLiteral("reminders/"), std::move(body));
    co_return ReminderApiDto::fromJson(response.data);
}

QCoro::Task<ReminderApiDto> ReminderApiService::updateReminder(qint64 id, Json body) {
    auto response = co_await m_client->patch(recordPath("reminders/", id), std::move(body));
    co_return ReminderApiDto::fromJson(response.data);
}

// Sends the same PATCH to the same path as updateReminder. The two differ in the body the
// repository builds: a start and maybe a message there, the whole reminder without its top-level
// nulls here.
QCoro::Task<ReminderApiDto> ReminderApiService::updateRecurrence(qint64 id, Json body) {
    auto response = co_await m_client->patch(recordPath("reminders/", id), std::move(body));
    co_return ReminderApiDto::fromJson(response.data);
}

QCoro::Task<> ReminderApiService::dismissReminder(qint64 id) {
    co_await m_client->deleteRequest(recordPath("reminders/", id));
}

namespace {

// An unset filter leaves its parameter out instead of sending an empty value. A filter with
// isRecurring false and nothing else gives is_recurring=false and per_page=100.
QList<QPair<QString, QString>> reminderQuery(const domain::ReminderFilter& filter) {
    QList<QPair<QString, QString>> query;
    if (filter.dateStartBefore) query.append({QStringLiteral("datetime_start_before"), *filter.dateStartBefore});
    if (filter.dateStartAfter) query.append({QStringLiteral("datetime_start_after"), *filter.dateStartAfter});
    if (filter.status) query.append({QStringLiteral("status"), *filter.status});
    // Tests whether the optional holds a value, not the value itself, so an explicit false is
    // still sent and differs from no filter.
    if (filter.isRecurring)
        query.append(
            {QStringLiteral("is_recurring"), *filter.isRecurring ? QStringLiteral("true") : QStringLiteral("false")});
    // Added whatever the filter holds. getReminders asks for one page and follows no further one,
    // so this size bounds what a caller can expect to see.
    query.append({QStringLiteral("per_page"), QStringLiteral("100")});
    return query;
}

Json newReminderBody(const ReminderEntity& reminder) {
    Json body = Json::object();
    body["contact"] = reminder.contact;
    body["datetime_start"] = formatToUtcIso(reminder.dateStart);
    // The end is sent as an explicit null, whatever the reminder holds, while an absent message or
    // rule leaves its key out.
    body["datetime_end"] = nullptr;
    body["name"] = reminder.name;
    // An empty message counts as none when a reminder is created; updateReminder does send an
    // empty one.
    if (reminder.message && !reminder.message->isEmpty()) body["message"] = *reminder.message;
    if (const auto rule = ReminderEntityExtension::repetitionRuleOf(reminder)) body["repetition_rule"] = rule->toJson();
    return body;
}

}  // namespace

QCoro::Task<common::Result<QList<ReminderEntity>>> RemindersRepositoryImpl::getReminders(
    domain::ReminderFilter filter) {
    // The filter is captured by value because this function is not a coroutine: its parameters are
    // gone once it has returned the task, while the lambda may still be waiting.
    return common::guarded<QList<ReminderEntity>>(QString(), [this, filter]() -> QCoro::Task<QList<ReminderEntity>> {
        const ResponseReminderApiDto page = co_await m_api->getReminders(reminderQuery(filter));
        QList<ReminderEntity> reminders;
        // A page without "results" gives an empty list, not a failure.
        if (page.results) {
            reminders.reserve(page.results->size());
            for (const ReminderApiDto& record : *page.results)
                reminders.append(ApiReminderExtension::apiToEntity(record));
        }
        co_return reminders;
    });
}

QCoro::Task<common::Result<ReminderEntity>> RemindersRepositoryImpl::addReminder(ReminderEntity reminder) {
    return guardedLogged<ReminderEntity>(
        QStringLiteral("addReminder impl "), [this, reminder]() -> QCoro::Task<ReminderEntity> {
            const ReminderApiDto stored = co_await m_api->addReminder(newReminderBody(reminder));
            co_return ApiReminderExtension::apiToEntity(stored);
        });
}

QCoro::Task<common::Result<ReminderEntity>> RemindersRepositoryImpl::updateReminder(qint64 reminderId,
                                                                                    common::DateTime start,
                                                                                    std::optional<QString> message) {
    return common::guarded<ReminderEntity>(
        QString(), [this, reminderId, start, message]() -> QCoro::Task<ReminderEntity> {
            Json body = Json::object();
            body["datetime_start"] = formatToUtcIso(start);
            // No message leaves the key out of the PATCH, so the request says nothing about it. An
            // empty string is a value and is sent, which lets a caller blank the text.
            if (message) body["message"] = *message;
            const ReminderApiDto changed = co_await m_api->updateReminder(reminderId, std::move(body));
            co_return ApiReminderExtension::apiToEntity(changed);
        });
}

QCoro::Task<common::Result<ReminderEntity>> RemindersRepositoryImpl::updateRecurrence(qint64 reminderId,
                                                                                      ReminderEntity reminder) {
    return common::guarded<ReminderEntity>(QString(), [this, reminderId, reminder]() -> QCoro::Task<ReminderEntity> {
        // The rule keeps its own nulls ("BYDAY" without days); only the
        // record's top-level nulls go.
        Json body = withoutNulls(ReminderEntityExtension::entityToApi(reminder).toJson());
        const ReminderApiDto changed = co_await m_api->updateRecurrence(reminderId, std::move(body));
        co_return ApiReminderExtension::apiToEntity(changed);
    });
}

QCoro::Task<common::Result<common::Unit>> RemindersRepositoryImpl::dismissReminder(qint64 reminderId) {
    return common::guarded<common::Unit>(QString(), [this, reminderId]() -> QCoro::Task<common::Unit> {
        co_await m_api->dismissReminder(reminderId);
        co_return common::unit;
    });
}

}  // namespace data
