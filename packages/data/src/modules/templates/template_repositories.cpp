/*
 * Supplies message templates from two sources: a bundled asset, read and parsed as the default
 * set, and a local store of TemplateBox rows. Nothing here copies the first into the second by
 * itself; a caller passes the entities to setDefaultTemplates. Errors also travel in two ways:
 * reading the asset ends in a Result, while the store calls let their exceptions through.
 */
#include "common/assets.h"
#include "common/logger.h"
#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"
#include "data/modules/templates/repositories/templates_repository_impl.h"
#include "super_data/repositories/templates_repository_impl.h"

namespace data {

using common::Json;
using domain::TemplateEntity;
using store::Transaction;
namespace json = common::json;

TemplateApiDto TemplateApiDto::fromJson(const Json& j) {
    json::expectObject(j, "template");
    return {json::optInt(j, "id"), json::optString(j, "title"), json::optString(j, "type"),
            json::optString(j, "subject"), json::optString(j, "body")};
}

TemplatesResponseApiDto TemplatesResponseApiDto::fromJson(const Json& j) {
    json::expectObject(j, "templates");
    return {json::recordList<TemplateApiDto>(json::at(j, "default_templates"), "default_templates"),
            json::recordList<TemplateApiDto>(json::at(j, "support_templates"), "support_templates")};
}

template <class Out>
void fieldsOf(const TemplateApiDto& r, Out& out) {
    // The text name and the JSON key differ for the first three fields. The key has to match the
    // one fromJson reads, here "id".
    out.field("idTemplate", "id", r.idTemplate);
    out.field("titleKey", "title", r.titleKey);
    out.field("templateType", "type", r.templateType);
    out.field("subject", "subject", r.subject);
    out.field("body", "body", r.body);
}

template <class Out>
void fieldsOf(const TemplatesResponseApiDto& r, Out& out) {
    out.field("defaultTemplates", "default_templates", r.defaultTemplates);
    out.field("supportTemplates", "support_templates", r.supportTemplates);
}

RECORD_JSON_AND_TEXT(TemplateApiDto)
RECORD_JSON_AND_TEXT(TemplatesResponseApiDto)

QCoro::Task<TemplatesResponseApiDto> TemplatesDataServiceImpl::getDefaultTemplates() {
    const Json root = co_await super_data::readTemplatesAsset(common::assetPath(QLatin1String(kAsset)));
    co_return TemplatesResponseApiDto::fromJson(root);
}

QCoro::Task<QList<TemplateBox>> TemplatesLocalSourceImpl::getLocalTemplates() {
    return m_store->read([](Transaction& tx) { return tx.getAll(templateBoxSchema()); });
}

// Maps the entities to rows first, then puts them in a single transaction. It removes nothing, so
// stored rows outside the given list stay.
QCoro::Task<> TemplatesLocalSourceImpl::setDefaultTemplates(QList<TemplateEntity> templates) {
    QList<TemplateBox> rows;
    rows.reserve(templates.size());
    for (const TemplateEntity& entity : templates) rows << TemplateBox::fromEntity(entity);
    co_await m_store->write(
        [rows = std::move(rows)](Transaction& tx) mutable { tx.putMany(templateBoxSchema(), rows); });
}

QCoro::Task<> TemplatesLocalSourceImpl::addTemplate(TemplateBox row) {
    co_await m_store->write([row = std::move(row)](Transaction& tx) mutable { tx.put(templateBoxSchema(), row); });
}

QCoro::Task<> TemplatesLocalSourceImpl::updateTemplate(TemplateBox row) {
    common::consoleLog(QStringLiteral("get item to update ") + QString::number(row.templateId));
    // An id of 0 counts as no template: the call ends quietly after the log line, without opening
    // a transaction or telling the caller.
    if (row.templateId == 0) co_return;
    // The look-up and the write are one transaction: a template removed in
    // between is not brought back.
    co_await m_store->write([row = std::move(row)](Transaction& tx) mutable {
        // Writes over an existing row and never creates one; adding is left to addTemplate. A
        // missing row is no error, so the caller cannot tell it from a finished update.
        if (tx.getRow(templateBoxSchema().spec(), row.templateId)) tx.put(templateBoxSchema(), row);
    });
}

QCoro::Task<> TemplatesLocalSourceImpl::deleteTemplate(qint64 templateId) {
    co_await m_store->write([templateId](Transaction& tx) { tx.remove(templateBoxSchema().spec(), templateId); });
}

QCoro::Task<common::Result<QList<TemplateEntity>>> TemplatesRepositoryImpl::getDefaultTemplates() {
    // Holds the exception past the handler, so that the failure is built below, outside the catch
    // block. That return is reached just when the try block has thrown.
    std::exception_ptr error;
    try {
        const TemplatesResponseApiDto asset = co_await m_service->getDefaultTemplates();
        QList<TemplateEntity> templates;
        templates.reserve(asset.defaultTemplates.size());
        // Maps the default templates alone. The support templates are parsed with the same asset
        // but do not appear in the result.
        for (const TemplateApiDto& t : asset.defaultTemplates)
            templates << TemplateEntity{t.idTemplate, t.titleKey, t.templateType, t.subject, t.body};
        co_return templates;
    } catch (...) {
        error = std::current_exception();
    }
    co_return common::Result<QList<TemplateEntity>>(
        common::Left<common::FailurePtr>{super_data::templatesAssetFailure(error)});
}

// Returns a plain list, not a Result, so an exception from the store reaches whoever awaits this.
// An empty store gives an empty list.
QCoro::Task<QList<TemplateEntity>> TemplatesRepositoryImpl::getLocalTemplates() {
    const QList<TemplateBox> rows = co_await m_local->getLocalTemplates();
    QList<TemplateEntity> templates;
    templates.reserve(rows.size());
    for (const TemplateBox& row : rows) templates << row.toEntity();
    co_return templates;
}

}  // namespace data
