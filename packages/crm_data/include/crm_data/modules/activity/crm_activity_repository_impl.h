#pragma once

#include <memory>

#include "crm_data/modules/activity/sources/remote/crm_activity_api_service.h"
#include "crm_domain/modules/activity/repositories/crm_activity_repository.h"

namespace crm_data {

// One request in the CRM guard, logged without the body; the categories go
// as one value, joined by commas.
class CrmActivityRepositoryImpl : public crm_domain::CrmActivityRepository {
public:
    explicit CrmActivityRepositoryImpl(std::shared_ptr<CrmActivityApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<crm_domain::CrmActivityPageEntity>> getFeed(QStringList categories,
                                                                           std::optional<qint64> page) override;

private:
    std::shared_ptr<CrmActivityApiService> m_api;
};

}  // namespace crm_data
