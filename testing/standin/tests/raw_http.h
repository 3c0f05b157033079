#pragma once

// Requests to the stand-in as they come over the wire, bodies of any shape
// included, for the tests of what the server answers to what.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "common/json.h"
#include "testing/await.h"

struct RawAnswer {
    int status = 0;  // 0: no answer
    QByteArray body;
    common::Json json() const { return body.isEmpty() ? common::Json() : common::parseJson(body); }
};

// A caller of the services at `base` ("http://127.0.0.1:<port>/"), with the
// bearer and the application token it was given.
class RawClient {
public:
    explicit RawClient(QString base) : m_base(std::move(base)) {}

    // Signs in with a password to an organisation; false when refused.
    bool signIn(const QString& email, const QString& password, const QString& domain) {
        const RawAnswer answer = send("POST", QStringLiteral("core/authorization/token/"),
                                      QByteArray::fromStdString(common::Json{
                                          {"username", email.toStdString()},
                                          {"password", password.toStdString()},
                                          {"domain_name",
                                           domain.toStdString()}}.dump()));
        if (answer.status != 200) return false;
        m_bearer = QByteArray::fromStdString(answer.json().value("access", ""));
        return !m_bearer.isEmpty();
    }
    void setBearer(QByteArray bearer) { m_bearer = std::move(bearer); }
    void setAppToken(QString token) { m_appToken = std::move(token); }

    RawAnswer send(const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        QNetworkRequest request(QUrl(m_base + path));
        if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!m_bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + m_bearer);
        if (!m_appToken.isEmpty()) request.setRawHeader("SAAS-APP-TOKEN", m_appToken.toLatin1());
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        // A stand-in busy with a burst of console lines answers late.
        testing_support::processEventsUntil([&] { return reply->isFinished(); }, std::chrono::seconds(60));
        RawAnswer answer;
        if (reply->isFinished()) {
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer.body = reply->readAll();
        }
        reply->deleteLater();
        return answer;
    }

private:
    QString m_base;
    QByteArray m_bearer;
    QString m_appToken;
    QNetworkAccessManager m_network;
};
