#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

namespace super_domain {

// Device-side settings: the language and accepted terms are global, the other
// flags belong to one user (the user's id as decimal text).
class UserSettingsRepository {
public:
    virtual ~UserSettingsRepository() = default;
    virtual QCoro::Task<QString> getLanguage() = 0;
    virtual QCoro::Task<> setLanguage(QString code, QString userId) = 0;
    virtual QCoro::Task<bool> getAcceptedTerms() = 0;
    virtual QCoro::Task<> setAcceptedTerms() = 0;
    virtual QCoro::Task<bool> getBiometricEnabled(QString userId) = 0;
    virtual QCoro::Task<> setBiometricEnabled(bool enabled, QString userId) = 0;
    virtual QCoro::Task<bool> getTutorialPassed(std::optional<QString> userId) = 0;
    virtual QCoro::Task<bool> getPasskeyRegistered(QString userId) = 0;
    virtual QCoro::Task<bool> getPasskeyDismissed(QString userId) = 0;
    virtual QCoro::Task<> setPasskeyRegistered(QString userId) = 0;
    virtual QCoro::Task<> setPasskeyDismissed(QString userId) = 0;
};

}  // namespace super_domain
