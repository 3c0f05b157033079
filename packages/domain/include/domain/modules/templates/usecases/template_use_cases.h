/*
 * Gives the screens access to message templates through small objects over TemplatesRepository.
 * Reading the whole list is the one operation that needs two repositories and a body of its own;
 * the others hand their argument to one repository method and return its task. The base class
 * shows what a caller has to handle: a Result where the type allows a failure, a bare list, or
 * nothing to read at all for the writes.
 */
#pragma once

#include "common/use_case.h"
#include "domain/modules/templates/repositories/templates_repository.h"
#include "domain/modules/user_settings/repositories/user_settings_repository.h"

namespace domain {

struct GetAllTemplatesUseCaseParams {
    QString userId;  // the signed-in user's id as text; empty for none
};
struct AddTemplateUseCaseParams {
    TemplateEntity templateEntity;
};
struct UpdateTemplateUseCaseParams {
    TemplateEntity templateEntity;
};
struct DeleteTemplateUseCaseParams {
    qint64 id = 0;
};

using TemplateList = QList<TemplateEntity>;

// The stored templates, the built-in ones stored first when none are: a
// template the user changed keeps its change. Never a failure.
class GetAllTemplatesUseCase : public common::UseCase<TemplateList, GetAllTemplatesUseCaseParams> {
public:
    // Holds both repositories itself, because RepositoryHolder, as the classes below use it,
    // carries one. Ownership is shared with whoever else keeps the pointers.
    GetAllTemplatesUseCase(std::shared_ptr<TemplatesRepository> templates,
                           std::shared_ptr<UserSettingsRepository> settings)
        : m_templates(std::move(templates)), m_settings(std::move(settings)) {}
    QCoro::Task<common::Result<TemplateList>> call(GetAllTemplatesUseCaseParams params) override;

private:
    std::shared_ptr<TemplatesRepository> m_templates;
    std::shared_ptr<UserSettingsRepository> m_settings;
};

class GetDefaultTemplatesUseCase : public common::UseCaseNoParams<TemplateList>,
                                   common::RepositoryHolder<TemplatesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // Reads the built-in templates without storing them, and can fail when the asset is missing or
    // unreadable.
    QCoro::Task<common::Result<TemplateList>> call() override { return m_repository->getDefaultTemplates(); }
};

class GetUserTemplatesUseCase : public common::UseCaseNoEitherNoParams<TemplateList>,
                                common::RepositoryHolder<TemplatesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // Gives what is stored at this moment, without filling an empty store first as
    // GetAllTemplatesUseCase does.
    QCoro::Task<TemplateList> call() override { return m_repository->getLocalTemplates(); }
};

class AddTemplateUseCase : public common::UseCaseNoEitherNoReturn<AddTemplateUseCaseParams>,
                           common::RepositoryHolder<TemplatesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call(AddTemplateUseCaseParams params) override {
        // The template is moved out of the parameters, which are this call's own copy.
        return m_repository->addTemplate(std::move(params.templateEntity));
    }
};

class UpdateTemplateUseCase : public common::UseCaseNoEitherNoReturn<UpdateTemplateUseCaseParams>,
                              common::RepositoryHolder<TemplatesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call(UpdateTemplateUseCaseParams params) override {
        // The row to change is found from the template itself, as no separate id is passed.
        return m_repository->updateTemplate(std::move(params.templateEntity));
    }
};

class DeleteTemplateUseCase : public common::UseCaseNoEitherNoReturn<DeleteTemplateUseCaseParams>,
                              common::RepositoryHolder<TemplatesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call(DeleteTemplateUseCaseParams params) override { return m_repository->deleteTemplate(params.id); }
};

}  // namespace domain
