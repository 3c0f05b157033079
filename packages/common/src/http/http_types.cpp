#include "common/http/http_types.h"

#include <algorithm>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>

namespace common {

void HttpHeaders::set(const QString& name, const QString& value) {
    remove(name);
    m_entries.append({name, value});
}

void HttpHeaders::remove(const QString& name) {
    m_entries.removeIf([&](const auto& e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QString> HttpHeaders::value(const QString& name) const {
    for (const auto& [key, value] : m_entries)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

qsizetype HttpHeaders::count(const QString& name) const {
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [&](const auto& e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
}

FileBody FileBody::of(const QString& path) {
    QFile file(path);
    // QFile opens a folder too; only a regular file has a size worth announcing.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential() || QFileInfo(file).isDir())
        throw std::runtime_error("cannot read the file " + path.toStdString());
    return {path, file.size()};
}

namespace {
const char* const kSchemes[] = {"http://", "https://", "ws://", "wss://"};
}

QUrl HttpRequest::url() const {
    // Schemes compare without regard to case.
    const bool absolute = std::any_of(std::begin(kSchemes), std::end(kSchemes), [this](const char* scheme) {
        return path.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
    });
    QUrl url(absolute ? path : options.baseUrl + path);
    if (queryParameters.isEmpty()) return url;
    // Every character outside the unreserved set is percent-encoded (UTF-8
    // first), because the services read a bare "+" as a space and "&", "=",
    // "#" or "%" would change the query's structure.
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [key, value] : queryParameters) {
        if (!query.isEmpty()) query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

HttpResponse::~HttpResponse() {
    // Only the document of a long answer is worth a worker.
    if (rawBody.size() >= 64 * 1024) releaseOffThread(std::move(data), 0);
}

std::optional<QString> HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return QString::fromUtf8(value);
    return std::nullopt;
}

QString httpErrorTypeName(HttpErrorType type) {
    switch (type) {
        case HttpErrorType::connectionTimeout: return QStringLiteral("connectionTimeout");
        case HttpErrorType::sendTimeout: return QStringLiteral("sendTimeout");
        case HttpErrorType::receiveTimeout: return QStringLiteral("receiveTimeout");
        case HttpErrorType::badCertificate: return QStringLiteral("badCertificate");
        case HttpErrorType::badResponse: return QStringLiteral("badResponse");
        case HttpErrorType::cancel: return QStringLiteral("cancel");
        case HttpErrorType::connectionError: return QStringLiteral("connectionError");
        case HttpErrorType::unknown: break;
    }
    return QStringLiteral("unknown");
}

std::optional<Json> HttpError::responseBody() const {
    if (!response) return std::nullopt;
    if (response->data.is_null()) return std::nullopt;
    return std::make_optional<Json>(response->data);
}

QString HttpError::toString() const {
    QString text = QStringLiteral("HttpError [") + httpErrorTypeName(type) + QStringLiteral("]: ");
    text += message;
    if (response) text += QStringLiteral(" (status %1)").arg(response->statusCode);
    if (error) text += QStringLiteral(" error: ") + jsonTextForm(*error);
    return text;
}

HttpException::HttpException(HttpError error) : m_error(std::move(error)), m_what(m_error.toString().toStdString()) {}

}  // namespace common
