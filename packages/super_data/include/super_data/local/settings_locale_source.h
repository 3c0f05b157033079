#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "store/box.h"
#include "super_data/local/boxes/settings_box.h"

namespace super_data {

// The rows of SettingsBox: the first row (lowest id) holds the global
// language and accepted terms; a user's row (the first with the user's id)
// holds that user's flags.
class SettingsLocaleSource {
public:
    virtual ~SettingsLocaleSource() = default;
    virtual QCoro::Task<QString> getLanguage() = 0;
    virtual QCoro::Task<> setLanguage(QString code, QString userId) = 0;
    virtual QCoro::Task<bool> getTermsAccepted() = 0;
    virtual QCoro::Task<> setTermsAccepted() = 0;
    virtual QCoro::Task<bool> getBiometricEnabled(QString userId) = 0;
    virtual QCoro::Task<> setBiometricEnabled(bool enabled, QString userId) = 0;
    virtual QCoro::Task<bool> getTutorialPassed(std::optional<QString> userId) = 0;
    virtual QCoro::Task<bool> getPasskeyRegistered(QString userId) = 0;
    virtual QCoro::Task<bool> getPasskeyDismissed(QString userId) = 0;
    virtual QCoro::Task<> setPasskeyRegistered(QString userId) = 0;
    virtual QCoro::Task<> setPasskeyDismissed(QString userId) = 0;
};

// Each operation reads and writes in one transaction.
class SettingsLocaleSourceImpl : public SettingsLocaleSource {
public:
    explicit SettingsLocaleSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<QString> getLanguage() override;
    QCoro::Task<> setLanguage(QString code, QString userId) override;
    QCoro::Task<bool> getTermsAccepted() override;
    QCoro::Task<> setTermsAccepted() override;
    QCoro::Task<bool> getBiometricEnabled(QString userId) override;
    QCoro::Task<> setBiometricEnabled(bool enabled, QString userId) override;
    QCoro::Task<bool> getTutorialPassed(std::optional<QString> userId) override;
    QCoro::Task<bool> getPasskeyRegistered(QString userId) override;
    QCoro::Task<bool> getPasskeyDismissed(QString userId) override;
    QCoro::Task<> setPasskeyRegistered(QString userId) override;
    QCoro::Task<> setPasskeyDismissed(QString userId) override;

    // A new row with the defaults of every writer.
    static SettingsBox newRow(std::optional<QString> userId);

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace super_data
