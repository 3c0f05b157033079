#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "domain/modules/user_settings/entities/user_settings_entities.h"

namespace domain {

// The home summary (the service's), the tutorial state and the first-run
// flag (the store's).
class UserSettingsRepository {
public:
    virtual ~UserSettingsRepository() = default;
    virtual QCoro::Task<common::Result<SummaryEntity>> getSummary() = 0;
    // True when the user has no settings row.
    virtual QCoro::Task<bool> getShowOnboarding(QString userId) = 0;
    virtual QCoro::Task<std::optional<OnboardingStateEntity>> getTutorialPassed(qint64 userId) = 0;
    virtual QCoro::Task<> setTutorialPassed(OnboardingStateEntity state) = 0;
};

}  // namespace domain
