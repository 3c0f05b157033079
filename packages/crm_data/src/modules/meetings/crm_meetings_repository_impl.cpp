/*
 * Gives the meetings as domain entities, either as a full page for a range of days or as a plain
 * list for one record. The three calls for a record differ only in their operation name and
 * service method, so they share recordMeetings. All requests run inside crmGuarded and return a
 * Result.
 */
#include "crm_data/modules/meetings/crm_meetings_repository_impl.h"

#include "crm_data/crm_guard.h"

namespace crm_data {

using crm_domain::CrmMeetingEntity;
using crm_domain::CrmMeetingsPageEntity;

namespace {

using RecordMeetings = QCoro::Task<CrmMeetingsPageApiDto> (CrmMeetingsApiService::*)(qint64);

// The meetings of the first page of one record's meetings.
QCoro::Task<common::Result<QList<CrmMeetingEntity>>> recordMeetings(QString operation,
                                                                    std::shared_ptr<CrmMeetingsApiService> api,
                                                                    RecordMeetings fetch, qint64 id) {
    // The lambda copies the service pointer, the method pointer and the id, because the parameters
    // of this function are gone once it returns its task.
    return crmGuarded<QList<CrmMeetingEntity>>(std::move(operation), CrmErrorLog::withoutBody,
                                               [api, fetch, id]() -> QCoro::Task<QList<CrmMeetingEntity>> {
                                                   // The shared pointer is dereferenced first because
                                                   // std::shared_ptr has no ->* operator.
                                                   const auto page = co_await ((*api).*fetch)(id);
                                                   // Only the list is kept; whatever else the page
                                                   // entity holds is not passed on.
                                                   co_return page.toEntity().meetings;
                                               });
}

}  // namespace

// Returns the whole page entity, so the caller can go on to ask for other pages through the page
// argument. The arguments are captured by value, since the request may still be running after this
// function has returned.
QCoro::Task<common::Result<CrmMeetingsPageEntity>> CrmMeetingsRepositoryImpl::getMeetings(common::DateTime from,
                                                                                          common::DateTime to,
                                                                                          std::optional<QString> owner,
                                                                                          std::optional<qint64> page,
                                                                                          qint64 perPage) {
    return crmGuarded<CrmMeetingsPageEntity>(
        QStringLiteral("getMeetings"), CrmErrorLog::withoutBody,
        [api = m_api, from, to, owner, page, perPage]() -> QCoro::Task<CrmMeetingsPageEntity> {
            const auto answer = co_await api->getMeetings(from, to, owner, page, perPage);
            co_return answer.toEntity();
        });
}

QCoro::Task<common::Result<QList<CrmMeetingEntity>>> CrmMeetingsRepositoryImpl::getCompanyMeetings(qint64 companyId) {
    return recordMeetings(QStringLiteral("getCompanyMeetings"), m_api, &CrmMeetingsApiService::getCompanyMeetings,
                          companyId);
}

QCoro::Task<common::Result<QList<CrmMeetingEntity>>> CrmMeetingsRepositoryImpl::getContactMeetings(qint64 contactId) {
    return recordMeetings(QStringLiteral("getContactMeetings"), m_api, &CrmMeetingsApiService::getContactMeetings,
                          contactId);
}

QCoro::Task<common::Result<QList<CrmMeetingEntity>>> CrmMeetingsRepositoryImpl::getOpportunityMeetings(
    qint64 opportunityId) {
    return recordMeetings(QStringLiteral("getOpportunityMeetings"), m_api,
                          &CrmMeetingsApiService::getOpportunityMeetings, opportunityId);
}

}  // namespace crm_data
