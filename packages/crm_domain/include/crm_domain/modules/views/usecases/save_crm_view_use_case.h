#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/views/repositories/crm_views_repository.h"

namespace crm_domain {

struct SaveCrmViewUseCaseParams {
    QString entity;                // "opportunity" from the CRM screens
    QString name;                  // as typed, sent unchanged
    common::Json filters;          // stored as it is
    QString layout;                // "kanban" from the CRM screens
    std::optional<QString> scope;  // "domain:" and a lifecycle domain's id
};

class SaveCrmViewUseCase : public common::UseCase<CrmSavedViewEntity, SaveCrmViewUseCaseParams>,
                           public common::RepositoryHolder<CrmViewsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmSavedViewEntity>> call(SaveCrmViewUseCaseParams p) override {
        return m_repository->saveView(std::move(p.entity), std::move(p.filters), std::move(p.layout), std::move(p.name),
                                      std::move(p.scope));
    }
};

}  // namespace crm_domain
