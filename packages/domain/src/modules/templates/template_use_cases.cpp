#include "domain/modules/templates/usecases/template_use_cases.h"

#include "common/record_form.h"

namespace domain {

template <class Out>
void fieldsOf(const TemplateEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("titleKey", r.titleKey);
    out.field("templateType", r.templateType);
    out.field("subject", r.subject);
    out.field("body", r.body);
}

RECORD_TEXT_AND_HASH(TemplateEntity)

QCoro::Task<common::Result<TemplateList>> GetAllTemplatesUseCase::call(GetAllTemplatesUseCaseParams params) {
    // The flag is read as before; nothing clears it, so the built-in
    // templates are stored only while none is, and a user's change to one
    // of them stays.
    co_await m_settings->getShowOnboarding(std::move(params.userId));
    const TemplateList stored = co_await m_templates->getLocalTemplates();
    if (stored.isEmpty()) {
        const auto defaults = co_await m_templates->getDefaultTemplates();
        if (defaults.isRight()) co_await m_templates->setDefaultTemplates(defaults.right());
    }
    TemplateList templates = co_await m_templates->getLocalTemplates();
    co_return common::Result<TemplateList>(std::move(templates));
}

}  // namespace domain
