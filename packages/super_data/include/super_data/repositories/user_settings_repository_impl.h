/*
 * Puts the settings source behind the domain's repository interface. The methods are ordinary
 * functions, not coroutines: each returns the very task it got from the source, so results and
 * exceptions reach the caller unchanged. Nothing is cached here.
 */
#pragma once

#include <memory>

#include "super_data/local/settings_locale_source.h"
#include "super_domain/repositories/user_settings_repository.h"

namespace super_data {

// Forwards every operation to the settings source.
class UserSettingsRepositoryImpl : public super_domain::UserSettingsRepository {
public:
    explicit UserSettingsRepositoryImpl(std::shared_ptr<SettingsLocaleSource> source) : m_source(std::move(source)) {}

    QCoro::Task<QString> getLanguage() override { return m_source->getLanguage(); }
    // The strings are copied into the source's by-value parameters, so the returned task does not
    // depend on this function's arguments once it has returned.
    QCoro::Task<> setLanguage(QString code, QString userId) override { return m_source->setLanguage(code, userId); }
    // The names differ between the layers: accepted terms here are getTermsAccepted and
    // setTermsAccepted in the source.
    QCoro::Task<bool> getAcceptedTerms() override { return m_source->getTermsAccepted(); }
    QCoro::Task<> setAcceptedTerms() override { return m_source->setTermsAccepted(); }
    QCoro::Task<bool> getBiometricEnabled(QString userId) override { return m_source->getBiometricEnabled(userId); }
    QCoro::Task<> setBiometricEnabled(bool enabled, QString userId) override {
        return m_source->setBiometricEnabled(enabled, userId);
    }
    // The one lookup whose user id may be none; it is passed on as it is, so the source decides
    // what none means.
    QCoro::Task<bool> getTutorialPassed(std::optional<QString> userId) override {
        return m_source->getTutorialPassed(userId);
    }
    QCoro::Task<bool> getPasskeyRegistered(QString userId) override { return m_source->getPasskeyRegistered(userId); }
    QCoro::Task<bool> getPasskeyDismissed(QString userId) override { return m_source->getPasskeyDismissed(userId); }
    QCoro::Task<> setPasskeyRegistered(QString userId) override { return m_source->setPasskeyRegistered(userId); }
    QCoro::Task<> setPasskeyDismissed(QString userId) override { return m_source->setPasskeyDismissed(userId); }

private:
    std::shared_ptr<SettingsLocaleSource> m_source;
};

}  // namespace super_data
