/*
 * Fetches the supported templates by returning TemplatesRepository's task as it is; nothing is
 * cached, filtered or sorted here, and a failure arrives in the Result.
 */
#pragma once

#include <memory>

#include "common/use_case.h"
#include "super_domain/repositories/templates_repository.h"

namespace super_domain {

class GetSupportedTemplatesUseCase : public common::UseCaseNoParams<QList<TemplateEntity>> {
public:
    explicit GetSupportedTemplatesUseCase(std::shared_ptr<TemplatesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<TemplateEntity>>> call() override { return m_repository->getSupportedTemplates(); }

private:
    std::shared_ptr<TemplatesRepository> m_repository;
};

}  // namespace super_domain
