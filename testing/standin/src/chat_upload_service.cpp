#include "standin/chat_upload_service.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

FakeReply fail(int status, const char* detail) { return FakeReply::json(status, Json{{"detail", detail}}); }

// The id of "<prefix><id><suffix>", or none when `path` is not of that form.
std::optional<QString> idIn(const QString& path, const QString& prefix, const QString& suffix = {}) {
    if (!path.startsWith(prefix) || !path.endsWith(suffix) || path.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    const QString id = path.mid(prefix.size(), path.size() - prefix.size() - suffix.size());
    if (id.contains(u'/')) return std::nullopt;
    return id;
}

}  // namespace

ChatUploadService::ChatUploadService(QString chatBase) : m_chatBase(std::move(chatBase)) {
    m_secret.resize(32);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_secret.data()), 8);
}

std::optional<FakeReply> ChatUploadService::handle(const QString& path, const RecordedRequest& request,
                                                   const Caller& caller) {
    const QByteArray& m = request.method;
    if (m == "POST" && path == QLatin1String("api/attachments/")) return create(request, caller);
    if (m == "POST")
        if (auto id = idIn(path, QStringLiteral("api/attachments/"), QStringLiteral("/confirm/")))
            return confirm(*id, caller);
    if (m == "PUT")
        if (auto id = idIn(path, QStringLiteral("uploads/"))) return put(*id, request, caller);
    return std::nullopt;
}

FakeReply ChatUploadService::create(const RecordedRequest& request, const Caller& caller) {
    const RequestFields body(request);
    const auto filename = body.text("filename");
    const auto size = body.integer("size");
    if (!filename || filename->isEmpty() || !size || *size < 0)
        return FakeReply::json(400, Json{{"filename", Json::array({"A file name and a size are required."})}});

    Attachment a;
    a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.owner = caller;
    a.filename = *filename;
    a.contentType = body.text("content_type", QStringLiteral("application/octet-stream"));
    a.size = *size;
    a.kind = body.text("kind");
    a.durationMs = body.integer("duration_ms");
    a.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    m_attachments.insert(a.id, a);
    return FakeReply::json(201, Json{{"attachment_id", a.id.toStdString()},
                                     {"upload_url", (m_chatBase + QStringLiteral("uploads/") + a.id).toStdString()},
                                     {"object_key", ("attachments/" + a.id).toStdString()},
                                     {"expires_in", 900}});
}

FakeReply ChatUploadService::put(const QString& id, const RecordedRequest& request, const Caller& caller) {
    const auto it = m_attachments.find(id);
    if (it == m_attachments.end() || it->owner.userId != caller.userId) return fail(404, "Not found.");
    if (it->confirmed) return fail(409, "The attachment is already confirmed.");
    if (request.body.size() != it->size) return fail(400, "The body does not have the announced size.");
    // A file so named is refused, so that a person can see a failed send.
    if (it->filename.contains(QStringLiteral("fail-upload"))) return fail(403, "The upload was refused.");
    it->bytes = request.body;
    it->uploaded = true;
    return FakeReply::empty(200);
}

FakeReply ChatUploadService::confirm(const QString& id, const Caller& caller) {
    const auto it = m_attachments.find(id);
    if (it == m_attachments.end() || it->owner.userId != caller.userId) return fail(404, "Not found.");
    if (!it->uploaded) return fail(409, "The file has not been uploaded.");
    it->confirmed = true;
    return FakeReply::empty(204);
}

bool ChatUploadService::isConfirmed(const QString& id, const Caller& caller) const {
    const auto it = m_attachments.find(id);
    return it != m_attachments.end() && it->confirmed && it->owner.userId == caller.userId &&
           it->owner.organizationId == caller.organizationId;
}

QString ChatUploadService::signature(const QString& id, qint64 expires) const {
    return QString::fromLatin1(QMessageAuthenticationCode::hash((id + u':' + QString::number(expires)).toUtf8(),
                                                                m_secret, QCryptographicHash::Sha256)
                                   .toHex());
}

Json ChatUploadService::attachmentJson(const QString& id, qint64 validSeconds) const {
    const Attachment& a = m_attachments[id];
    const QDateTime until = QDateTime::currentDateTimeUtc().addSecs(validSeconds);
    const qint64 expires = until.toSecsSinceEpoch();
    QUrl url(m_chatBase + QStringLiteral("files/") + a.id);
    url.setQuery(QStringLiteral("expires=%1&signature=%2").arg(expires).arg(signature(a.id, expires)));
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    return Json{{"id", a.id.toStdString()},
                {"filename", a.filename.toStdString()},
                {"url", address},
                {"link", {{"url", address}, {"expires_at", until.toString(Qt::ISODate).toStdString()}}},
                {"content_type", a.contentType.toStdString()},
                {"size", a.size},
                {"status", "ready"},
                {"created_at", a.createdAt.toStdString()},
                {"kind", a.kind ? Json(a.kind->toStdString()) : Json(nullptr)},
                {"thumbnail", nullptr},
                {"width", nullptr},
                {"height", nullptr},
                {"duration_ms", a.durationMs ? Json(*a.durationMs) : Json(nullptr)},
                {"waveform", nullptr}};
}

std::optional<FakeReply> ChatUploadService::download(const QString& path, const RecordedRequest& request) const {
    if (request.method != "GET") return std::nullopt;
    const auto id = idIn(path, QStringLiteral("files/"));
    if (!id) return std::nullopt;
    const auto it = m_attachments.find(*id);
    const QString expiresText = request.query.queryItemValue(QStringLiteral("expires"));
    bool number = false;
    const qint64 expires = expiresText.toLongLong(&number);
    if (it == m_attachments.end() || !it->confirmed || !number ||
        request.query.queryItemValue(QStringLiteral("signature")) != signature(*id, expires))
        return fail(403, "The address is not valid.");
    if (expires < QDateTime::currentSecsSinceEpoch()) return fail(403, "The address has expired.");
    FakeReply reply;
    reply.status = 200;
    reply.body = it->bytes;
    reply.contentType = it->contentType.toUtf8();
    return reply;
}

QByteArray ChatUploadService::bytes(const QString& id) const { return m_attachments.value(id).bytes; }

}  // namespace standin
