#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace standin {

// An organisation of the stand-in services. `authMethods` are the server's
// method names ("email_otp", "password", "google", "entraid", "apple",
// "passkey").
struct Organization {
    qint64 id = 0;
    QString name;
    QString domainName;
    QStringList authMethods;
};

struct User {
    qint64 id = 0;
    QString ssoId;
    QString firstName;
    QString lastName;
    QString email;
    QString password;
    QString position;
    QList<qint64> organizations;  // ids, the first is the default
    bool active = true;
    bool archived = false;
    QString phone;  // as written, empty for none
};

// The sample organisation's colleagues beyond the two sample users: people
// with positions, and one inactive, one archived and one without an SSO id,
// which no colleague list may show. None of them can sign in.
QList<User> sampleColleagues(qint64 organizationId, qint64 firstId);

}  // namespace standin
