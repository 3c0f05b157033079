/*
 * Passes a request for one page of the CRM activity feed on to the repository and returns its
 * result unchanged, failures included.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/activity/repositories/crm_activity_repository.h"

namespace crm_domain {

struct GetCrmActivityFeedUseCaseParams {
    QStringList categories;      // "note", "chat", "task", "document", "lifecycle", ...
    std::optional<qint64> page;  // none for the first
};

class GetCrmActivityFeedUseCase : public common::UseCase<CrmActivityPageEntity, GetCrmActivityFeedUseCaseParams>,
                                  public common::RepositoryHolder<CrmActivityRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmActivityPageEntity>> call(GetCrmActivityFeedUseCaseParams p) override {
        // `p` is gone once this plain function returns; getFeed takes both arguments by value, so
        // its task does not refer back to it.
        return m_repository->getFeed(std::move(p.categories), p.page);
    }
};

}  // namespace crm_domain
