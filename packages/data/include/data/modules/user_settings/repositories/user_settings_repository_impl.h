/*
 * Brings together the home summary, which comes from the API service, and the per-user state kept
 * in the store. Only the summary is wrapped in a Result; the others give plain values.
 */
#pragma once

#include <memory>

#include "data/modules/user_settings/api/user_setting_api_service.h"
#include "data/modules/user_settings/local/settings_locale_source.h"
#include "domain/modules/user_settings/repositories/user_settings_repository.h"

namespace data {

// The summary's failures are not logged; the stored state's errors are not
// turned into failures.
class UserSettingsRepositoryImpl : public domain::UserSettingsRepository {
public:
    UserSettingsRepositoryImpl(std::shared_ptr<UserSettingApiService> api, std::shared_ptr<SettingsLocaleSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<domain::SummaryEntity>> getSummary() override;
    // A user without a settings row gets true, so onboarding counts as still to be shown.
    QCoro::Task<bool> getShowOnboarding(QString userId) override { return m_local->getOnboarding(std::move(userId)); }
    // The id is a number here but text in getShowOnboarding; 42 finds the row whose user id is
    // "42".
    QCoro::Task<std::optional<domain::OnboardingStateEntity>> getTutorialPassed(qint64 userId) override;
    QCoro::Task<> setTutorialPassed(domain::OnboardingStateEntity state) override {
        return m_local->setTutorialPassed(std::move(state));
    }

private:
    std::shared_ptr<UserSettingApiService> m_api;
    std::shared_ptr<SettingsLocaleSource> m_local;
};

}  // namespace data
