#include "data/modules/media/repositories/media_repository_impl.h"

#include <stdexcept>

#include <QUrl>

#include "core/logged_guard.h"

namespace data {

using domain::AttachmentEntity;

namespace {

// Only an http or https address with a host is sent to: Qt's network access
// would write a PUT to a "file:" address into the local file.
bool isWebAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

}  // namespace

QCoro::Task<common::Result<AttachmentEntity>> MediaRepositoryImpl::uploadPhoto(QString fileName) {
    return guardedLogged<AttachmentEntity>(
        QStringLiteral("uploadPhoto error "), [this, fileName]() -> QCoro::Task<AttachmentEntity> {
            common::Json body = common::Json::object();
            body["file_name"] = fileName;
            const AttachmentApiDto created = co_await m_api->uploadFile(std::move(body));
            co_return ApiAttachmentExtension::apiToEntity(created);
        });
}

QCoro::Task<common::Result<bool>> MediaRepositoryImpl::loadMedia(QString url, QString filePath) {
    return guardedLogged<bool>(QStringLiteral("getPhoto error "), [this, url, filePath]() -> QCoro::Task<bool> {
        if (!isWebAddress(url)) throw std::invalid_argument("the upload address is not an http or https address");
        // Throws for a file that cannot be read, before anything is sent.
        const common::FileBody file = common::FileBody::of(filePath);
        co_await m_unAuthApi->updateAttachment(url, QStringLiteral("application/octet-stream"), file.size, file);
        co_return true;
    });
}

}  // namespace data
