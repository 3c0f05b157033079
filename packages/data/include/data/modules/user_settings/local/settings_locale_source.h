#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "data/models/box/relationship_boxes.h"
#include "store/store.h"

namespace data {

// The stored per-user state: the first-run flag and the tutorial state.
class SettingsLocaleSource {
public:
    virtual ~SettingsLocaleSource() = default;
    // The flag of the user's settings row; true when there is none.
    virtual QCoro::Task<bool> getOnboarding(QString userId) = 0;
    // The row whose user id is `userId` in decimal, or none.
    virtual QCoro::Task<std::optional<OnboardingStateBox>> getTutorialPassed(qint64 userId) = 0;
    // Sets the four flags of the user's row, or stores a new row.
    virtual QCoro::Task<> setTutorialPassed(domain::OnboardingStateEntity state) = 0;
};

class SettingsLocaleSourceImpl : public SettingsLocaleSource {
public:
    explicit SettingsLocaleSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<bool> getOnboarding(QString userId) override;
    QCoro::Task<std::optional<OnboardingStateBox>> getTutorialPassed(qint64 userId) override;
    QCoro::Task<> setTutorialPassed(domain::OnboardingStateEntity state) override;

private:
    std::shared_ptr<store::Store> m_store;
};

namespace OnboardingStateExtension {
// A new row (id 0): the user id and the four flags.
OnboardingStateBox entityToBox(const domain::OnboardingStateEntity& state);
}  // namespace OnboardingStateExtension

}  // namespace data
