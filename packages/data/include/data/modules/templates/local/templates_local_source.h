#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "data/models/box/relationship_boxes.h"
#include "store/store.h"

namespace data {

// The stored templates, each under its own id.
class TemplatesLocalSource {
public:
    virtual ~TemplatesLocalSource() = default;
    virtual QCoro::Task<QList<TemplateBox>> getLocalTemplates() = 0;
    // All in one write, each replacing the row with its id.
    virtual QCoro::Task<> setDefaultTemplates(QList<domain::TemplateEntity> templates) = 0;
    virtual QCoro::Task<> addTemplate(TemplateBox row) = 0;
    // Writes the row only over a stored one with its id; else nothing.
    virtual QCoro::Task<> updateTemplate(TemplateBox row) = 0;
    virtual QCoro::Task<> deleteTemplate(qint64 templateId) = 0;
};

class TemplatesLocalSourceImpl : public TemplatesLocalSource {
public:
    explicit TemplatesLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<QList<TemplateBox>> getLocalTemplates() override;
    QCoro::Task<> setDefaultTemplates(QList<domain::TemplateEntity> templates) override;
    QCoro::Task<> addTemplate(TemplateBox row) override;
    QCoro::Task<> updateTemplate(TemplateBox row) override;
    QCoro::Task<> deleteTemplate(qint64 templateId) override;

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace data
