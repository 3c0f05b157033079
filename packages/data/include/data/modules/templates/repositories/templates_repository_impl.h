/*
 * Offers templates from two places: the built-in ones, read through the data service, and the
 * stored ones, kept by the local source. Only the built-in read gives a Result; the calls on
 * stored templates give plain tasks, and the writes among them are forwarded right here.
 */
#pragma once

#include <memory>

#include "data/modules/templates/api/templates_data_service.h"
#include "data/modules/templates/local/templates_local_source.h"
#include "domain/modules/templates/repositories/templates_repository.h"

namespace data {

// A failure to read the built-in templates is logged as "get error on
// getDefaultTemplates " with the error's kind and text.
class TemplatesRepositoryImpl : public domain::TemplatesRepository {
public:
    TemplatesRepositoryImpl(std::shared_ptr<TemplatesDataService> service, std::shared_ptr<TemplatesLocalSource> local)
        : m_service(std::move(service)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<QList<domain::TemplateEntity>>> getDefaultTemplates() override;
    QCoro::Task<QList<domain::TemplateEntity>> getLocalTemplates() override;
    // Hands on the local source's task without awaiting it, so an error in the write reaches the
    // caller as it is.
    QCoro::Task<> setDefaultTemplates(QList<domain::TemplateEntity> templates) override {
        return m_local->setDefaultTemplates(std::move(templates));
    }
    QCoro::Task<> addTemplate(domain::TemplateEntity entity) override {
        return m_local->addTemplate(TemplateBox::fromEntity(entity));
    }
    // Nothing tells the caller that the id was unknown: the task gives no value, whether or not a
    // row was replaced.
    QCoro::Task<> updateTemplate(domain::TemplateEntity entity) override {
        return m_local->updateTemplate(TemplateBox::fromEntity(entity));
    }
    QCoro::Task<> deleteTemplate(qint64 templateId) override { return m_local->deleteTemplate(templateId); }

private:
    std::shared_ptr<TemplatesDataService> m_service;
    std::shared_ptr<TemplatesLocalSource> m_local;
};

}  // namespace data
