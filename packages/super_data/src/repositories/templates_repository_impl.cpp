#include "super_data/repositories/templates_repository_impl.h"

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include "common/assets.h"
#include "common/logger.h"
#include "common/repository_guard.h"

namespace super_data {

using common::Json;

QCoro::Task<QList<TemplateApiDto>> TemplatesDataServiceImpl::getDefaultTemplates() {
    const QString path = m_assetPath.isEmpty() ? common::assetPath(QLatin1String(kAsset)) : m_assetPath;
    // The file is read off the UI thread.
    const std::optional<QByteArray> bytes = co_await QtConcurrent::run([path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    });
    if (!bytes) throw AssetMissingError("Unable to load asset: " + path.toStdString());
    const Json root = common::parseJson(*bytes);
    const Json& list = common::json::at(root, "support_templates");
    if (!list.is_array()) throw common::TypeError("support_templates is not a list");
    QList<TemplateApiDto> out;
    for (const Json& item : list) out << TemplateApiDto::fromJson(item);
    co_return out;
}

QCoro::Task<common::Result<QList<super_domain::TemplateEntity>>> TemplatesRepositoryImpl::getSupportedTemplates() {
    auto service = m_service;
    std::exception_ptr error;
    try {
        const QList<TemplateApiDto> templates = co_await service->getDefaultTemplates();
        QList<super_domain::TemplateEntity> out;
        for (const auto& t : templates)
            out << super_domain::TemplateEntity{t.idTemplate, t.titleKey, t.templateType, t.subject, t.body};
        co_return out;
    } catch (...) {
        error = std::current_exception();
    }
    QString kind = QStringLiteral("Exception");
    try {
        std::rethrow_exception(error);
    } catch (const AssetMissingError&) {
        kind = QStringLiteral("AssetMissingError");
    } catch (const common::TypeError&) {
        kind = QStringLiteral("TypeError");
    } catch (const std::exception&) {
        kind = QStringLiteral("FormatException");
    } catch (...) {
    }
    common::consoleLog(QStringLiteral("get error on getDefaultTemplates ") + kind + u' ' +
                       common::exceptionText(error));
    try {
        std::rethrow_exception(error);
    } catch (const AssetMissingError&) {
        co_return common::Result<QList<super_domain::TemplateEntity>>(
            common::Left<common::FailurePtr>{common::makeFailure<common::ResourcesFailure>()});
    } catch (...) {
    }
    co_return common::Result<QList<super_domain::TemplateEntity>>(
        common::Left<common::FailurePtr>{common::failureFromException(error)});
}

}  // namespace super_data
