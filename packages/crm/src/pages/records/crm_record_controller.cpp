/*
 * Holds what a contact or company page needs beside the record itself: custom fields, tasks,
 * meetings and the options for its pickers. Init and reload both start load(). followUp() reads
 * fields and meetings, and tasks too if they were loaded before, while open() loads a section when
 * its tab is first wanted. The record's kind decides which use case or filter is used. Loads are
 * started detached, so the data arrives later through the observable members.
 */
#include "crm/pages/records/crm_record_controller.h"

#include <algorithm>

#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_entity_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"

namespace crm {

using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmMeetingEntity;

// Sorts by start, newest first, by asking whether b starts before a. The stable sort keeps
// meetings with the same start in the order they came.
QList<CrmMeetingEntity> crmLatestFirst(QList<CrmMeetingEntity> meetings) {
    std::stable_sort(meetings.begin(), meetings.end(), [](const CrmMeetingEntity& a, const CrmMeetingEntity& b) {
        return b.startsAt.isBefore(a.startsAt);
    });
    return meetings;
}

// A meeting under way still counts as next, because the end is compared and not the start. At
// 10:00, one from 9:30 to 10:30 wins over one at 11:00, and one that ends at exactly 10:00 is
// passed over.
std::optional<CrmMeetingEntity> crmNextMeeting(const QList<CrmMeetingEntity>& meetings, const common::DateTime& now) {
    std::optional<CrmMeetingEntity> next;
    for (const auto& m : meetings) {
        if (m.isCanceled() || !now.isBefore(m.endsAt)) continue;
        if (!next || m.startsAt.isBefore(next->startsAt)) next = m;
    }
    return next;
}

// Returns the message to show, or nothing when the number is accepted.
std::optional<QString> crmRefusedPhone(const QString& text) {
    if (crm_domain::CrmPhoneDigits::of(text).isLeft()) return QString(crm_domain::CrmPhoneDigits::kMessage);
    return std::nullopt;
}

// Gives the first refusal in a list of phones. A change of another type, or an empty list, passes.
std::optional<QString> crmRefusedPhones(const crm_domain::CrmRecordChangeValue& value) {
    if (const auto* phones = std::get_if<QList<crm_domain::CrmContactPhoneEntity>>(&value))
        for (const auto& p : *phones)
            if (auto refused = crmRefusedPhone(p.number)) return refused;
    return std::nullopt;
}

CrmRecordController::CrmRecordController(qint64 id, Kind kind, QObject* parent)
    : BaseGetXController(parent), recordId(id), kind(kind) {}

void CrmRecordController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading a CRM record"));
}

void CrmRecordController::reloadRecord() { common::detach(load(), QStringLiteral("reloading a CRM record")); }

void CrmRecordController::followUp() {
    common::detach(loadFields(), QStringLiteral("loading a record's fields"));
    common::detach(loadMeetings(), QStringLiteral("loading a record's meetings"));
    // Tasks not loaded yet are left to open(), so a record whose tasks tab was not visited costs
    // no request for them.
    if (tasks.loaded) common::detach(loadTasks(), QStringLiteral("loading a record's tasks"));
}

QCoro::Task<> CrmRecordController::loadFields() {
    QPointer<CrmRecordController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmEntityCustomFieldsUseCase>()->call(
        kind == Kind::contact ? QStringLiteral("contact") : QStringLiteral("company"));
    // The controller may be gone after the wait. A failed answer leaves the earlier fields in
    // place.
    if (!self || answer.isLeft()) co_return;
    fields.assignAll(answer.right());
}

QCoro::Task<> CrmRecordController::loadTasks() {
    auto useCase = getUseCase<crm_domain::GetTasksUseCase>();
    // Just one of the two filters is set, so the tasks are those of this contact or this company.
    crm_domain::GetTasksUseCaseParams params;
    (kind == Kind::contact ? params.contact : params.company) = recordId;
    co_await crmLoadSection<crm_domain::TaskEntity>(
        this, tasks, [useCase, params]() -> QCoro::Task<common::Result<QList<crm_domain::TaskEntity>>> {
            auto page = co_await useCase->call(params);
            co_return page.map([](const crm_domain::TasksPageEntity& p) { return p.tasks; });
        });
}

QCoro::Task<> CrmRecordController::loadMeetings() {
    // The two use cases differ in type, so each is wrapped in the same function type and the
    // loading below is written once.
    std::function<QCoro::Task<common::Result<QList<CrmMeetingEntity>>>()> read;
    if (kind == Kind::contact) {
        auto useCase = getUseCase<crm_domain::GetCrmContactMeetingsUseCase>();
        read = [useCase, id = recordId] { return useCase->call(id); };
    } else {
        auto useCase = getUseCase<crm_domain::GetCrmCompanyMeetingsUseCase>();
        read = [useCase, id = recordId] { return useCase->call(id); };
    }
    co_await crmLoadSection<CrmMeetingEntity>(
        this, meetings, [read]() -> QCoro::Task<common::Result<QList<CrmMeetingEntity>>> {
            auto answer = co_await read();
            co_return answer.map([](QList<CrmMeetingEntity> list) { return crmLatestFirst(std::move(list)); });
        });
}

void CrmRecordController::open(CrmRecordSection section) {
    if (section == CrmRecordSection::tasks && !tasks.loaded)
        common::detach(loadTasks(), QStringLiteral("loading a record's tasks"));
    if (section == CrmRecordSection::meetings && !meetings.loaded)
        common::detach(loadMeetings(), QStringLiteral("loading a record's meetings"));
}

std::optional<CrmMeetingEntity> CrmRecordController::nextMeeting() const {
    return crmNextMeeting(meetings.items(), common::DateTime::now());
}

// The parameter hides the record's own kind here. The request is passed as a function, which
// leaves it to m_options whether to run it.
QCoro::Task<QList<CrmFilterOptionEntity>> CrmRecordController::options(crm_domain::CrmFilterOptionKind kind) {
    auto useCase = getUseCase<crm_domain::GetCrmFilterOptionsUseCase>();
    return m_options.get(kind, [useCase, kind] { return useCase->call(kind); });
}

}  // namespace crm
