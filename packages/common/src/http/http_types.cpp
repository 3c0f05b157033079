#include "common/http/http_types.h"

#include <QUrlQuery>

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

QUrl HttpRequest::url() const {
    const bool absolute = path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")) ||
                          path.startsWith(QLatin1String("ws://")) || path.startsWith(QLatin1String("wss://"));
    QUrl url(absolute ? path : options.baseUrl + path);
    if (!queryParameters.isEmpty()) {
        QUrlQuery query(url);
        for (const auto& [key, value] : queryParameters) query.addQueryItem(key, value);
        url.setQuery(query);
    }
    return url;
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
