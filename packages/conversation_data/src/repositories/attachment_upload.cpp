#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include "common/repository_guard.h"
#include "conversation_data/repositories/conversation_repository_impl.h"

namespace conversation_data {

using common::Json;
using namespace conversation_domain;

namespace {

// The MIME type from the file name alone; "application/octet-stream" when
// none is known.
QString mimeTypeOf(const QString& fileName) {
    static const QMimeDatabase database;
    return database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
}

// Whether `address` names the same origin as `base`: scheme, host and port,
// the scheme's default port standing in for none. An address that does not
// parse is another origin.
bool sameOrigin(const QString& address, const QString& base) {
    const QUrl url(address, QUrl::StrictMode);
    const QUrl home(base);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
    const auto defaultPort = [](const QUrl& u) { return u.scheme() == QLatin1String("https") ? 443 : 80; };
    return url.scheme() == home.scheme() && url.host() == home.host() &&
           url.port(defaultPort(url)) == home.port(defaultPort(home));
}

}  // namespace

ConversationRepository::Answer<AttachmentEntity> ConversationRepositoryImpl::uploadAttachment(
    UploadAttachmentUseCaseParams params) {
    return common::guarded<AttachmentEntity>(QString(), [this, params]() -> QCoro::Task<AttachmentEntity> {
        // Throws for a file that cannot be read, before any request.
        const common::FileBody file = common::FileBody::of(params.filePath);
        const QString filename = QFileInfo(params.filePath).fileName();
        const QString contentType = mimeTypeOf(filename);

        Json announce = Json::object();
        announce["filename"] = filename;
        announce["content_type"] = contentType;
        announce["size"] = file.size;
        if (params.isVoice) announce["kind"] = "voice";
        if (params.duration) announce["duration_ms"] = params.duration->count() / 1000;
        const CreateAttachmentApiDto created = co_await m_api->createAttachment(std::move(announce));

        common::HttpRequest put;
        put.method = QStringLiteral("PUT");
        put.path = created.uploadUrl;
        put.headers.set(QStringLiteral("content-type"), contentType);
        put.headers.set(QStringLiteral("content-length"), QString::number(file.size));
        put.body = file;
        const bool home = sameOrigin(created.uploadUrl, m_chatDio->options().baseUrl);
        co_await (home ? m_chatDio : m_uploadDio)->fetch(std::move(put));  // the answer is not read

        co_await m_api->confirmAttachment(created.attachmentId);

        AttachmentEntity attachment;
        attachment.id = created.attachmentId;
        attachment.filename = filename;
        attachment.contentType = contentType;
        attachment.size = file.size;
        if (params.duration)
            attachment.duration = std::chrono::duration_cast<std::chrono::milliseconds>(*params.duration);
        co_return attachment;
    });
}

}  // namespace conversation_data
