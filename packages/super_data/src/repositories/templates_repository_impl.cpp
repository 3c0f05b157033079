/*
 * Loads the default support templates from a JSON asset and hands them out as domain entities. The
 * reader fetches and parses the file, the data service picks the list and converts its items, and
 * the repository turns any exception from those steps into a failure. Errors therefore travel as
 * exceptions up to getSupportedTemplates and as a Result from there on.
 */
#include "super_data/repositories/templates_repository_impl.h"

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include "common/assets.h"
#include "common/logger.h"
#include "common/repository_guard.h"

namespace super_data {

using common::Json;

QCoro::Task<Json> readTemplatesAsset(QString path) {
    // The file is read off the UI thread.
    const std::optional<QByteArray> bytes = co_await QtConcurrent::run([path]() -> std::optional<QByteArray> {
        QFile file(path);
        // A file that can't be opened gives no value, while an empty file gives empty bytes. So
        // just the first is reported as a missing asset, and the second goes on to the parser.
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    });
    if (!bytes) throw AssetMissingError("Unable to load asset: " + path.toStdString());
    co_return common::parseJson(*bytes);
}

// Rethrows the stored exception to find out its type. The name in kind is used for the log alone;
// the returned failure depends on whether the asset was missing.
common::FailurePtr templatesAssetFailure(const std::exception_ptr& error) {
    QString kind = QStringLiteral("Exception");
    bool missing = false;
    try {
        std::rethrow_exception(error);
    } catch (const AssetMissingError&) {
        kind = QStringLiteral("AssetMissingError");
        missing = true;
    } catch (const common::TypeError&) {
        kind = QStringLiteral("TypeError");
    } catch (const std::exception&) {
        kind = QStringLiteral("FormatException");
    } catch (...) {
    }
    common::consoleLog(QStringLiteral("get error on getDefaultTemplates ") + kind + u' ' +
                       common::exceptionText(error));
    if (missing) return common::makeFailure<common::ResourcesFailure>();
    return common::failureFromException(error);
}

QCoro::Task<QList<TemplateApiDto>> TemplatesDataServiceImpl::getDefaultTemplates() {
    // A path given to the service takes precedence over the bundled asset.
    const QString path = m_assetPath.isEmpty() ? common::assetPath(QLatin1String(kAsset)) : m_assetPath;
    const Json root = co_await readTemplatesAsset(path);
    const Json& list = common::json::at(root, "support_templates");
    if (!list.is_array()) throw common::TypeError("support_templates is not a list");
    QList<TemplateApiDto> out;
    // One item that fails to convert ends the whole load, so callers never get a partial list.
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
        // The exception is just kept here and turned into a failure after the handler, which
        // returns it as the left side of the Result.
        error = std::current_exception();
    }
    co_return common::Result<QList<super_domain::TemplateEntity>>(
        common::Left<common::FailurePtr>{templatesAssetFailure(error)});
}

}  // namespace super_data
