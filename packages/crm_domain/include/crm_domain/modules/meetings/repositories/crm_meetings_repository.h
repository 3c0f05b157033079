#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/result.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"

namespace crm_domain {

// The meetings of the CRM service, read only. Failures come back as values.
class CrmMeetingsRepository {
public:
    virtual ~CrmMeetingsRepository() = default;

    // One page of the meetings from the day of `from` to the day of `to`,
    // of one owner (an SSO id) or of everyone.
    virtual QCoro::Task<common::Result<CrmMeetingsPageEntity>> getMeetings(common::DateTime from, common::DateTime to,
                                                                           std::optional<QString> owner,
                                                                           std::optional<qint64> page,
                                                                           qint64 perPage) = 0;
    // The first page (100) of the meetings of a company, a contact or an opportunity.
    virtual QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getCompanyMeetings(qint64 companyId) = 0;
    virtual QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getContactMeetings(qint64 contactId) = 0;
    virtual QCoro::Task<common::Result<QList<CrmMeetingEntity>>> getOpportunityMeetings(qint64 opportunityId) = 0;
};

}  // namespace crm_domain
