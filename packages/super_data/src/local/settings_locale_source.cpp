/*
 * Stores language, terms, biometric, tutorial and passkey settings in rows of one table. Language
 * and terms are global and live in the first row; the other flags belong to the row with the
 * matching userId. Setters read the row, change one field and put it back within one write
 * transaction, so the remaining fields are kept and concurrent writes don't get lost. Where the
 * row is missing, setters start from newRow and getters fall back to a default.
 */
#include "super_data/local/settings_locale_source.h"

#include "common/logger.h"

namespace super_data {

using store::Condition;
using store::Query;
using store::Transaction;

namespace {

const store::EntitySchema<SettingsBox>& schema() { return SettingsBox::schema(); }

std::optional<SettingsBox> firstRow(Transaction& tx) { return tx.findFirst(schema()); }

std::optional<SettingsBox> lastRow(Transaction& tx) {
    return tx.findFirst(schema(), Query().orderBy(QStringLiteral("id"), true));
}

std::optional<SettingsBox> userRow(Transaction& tx, const QString& userId) {
    return tx.findFirst(schema(), Query().where(Condition::equal(QStringLiteral("userId"), userId)));
}

QString text(const std::optional<bool>& v) {
    if (!v) return QStringLiteral("null");
    return *v ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

// The starting point for each setter that finds no row. It already has English and accepted terms,
// so when the table is empty, saving any setting through a setter also makes getTermsAccepted
// return true. The id is left untouched, which makes put insert a new row.
SettingsBox SettingsLocaleSourceImpl::newRow(std::optional<QString> userId) {
    SettingsBox row;
    row.userId = std::move(userId);
    row.isoCode = QStringLiteral("en");
    row.termsAccepted = true;
    return row;
}

QCoro::Task<QString> SettingsLocaleSourceImpl::getLanguage() {
    return m_store->read([](Transaction& tx) {
        const auto row = firstRow(tx);
        return row ? row->isoCode : QStringLiteral("en");
    });
}

// The user id matters only when the table is empty: it then goes into the new first row. Otherwise
// the first row keeps its owner.
QCoro::Task<> SettingsLocaleSourceImpl::setLanguage(QString code, QString userId) {
    // The language is global: only the first row's value changes; the other
    // rows (and with them other users' flags) stay.
    return m_store->write([code, userId](Transaction& tx) {
        SettingsBox row = firstRow(tx).value_or(newRow(userId));
        row.isoCode = code;
        tx.put(schema(), row);
    });
}

QCoro::Task<bool> SettingsLocaleSourceImpl::getTermsAccepted() {
    return m_store->read([](Transaction& tx) {
        const auto row = firstRow(tx);
        // With no row at all the terms count as not accepted.
        return row && row->termsAccepted;
    });
}

QCoro::Task<> SettingsLocaleSourceImpl::setTermsAccepted() {
    return m_store->write([](Transaction& tx) {
        SettingsBox row = firstRow(tx).value_or(newRow(std::nullopt));
        // The id check is needed because newRow already has termsAccepted set. Without it, an
        // empty table would return here and the acceptance would never be saved; with it, only a
        // stored and accepted row skips the write.
        if (row.id != 0 && row.termsAccepted) return;
        row.termsAccepted = true;
        tx.put(schema(), row);
    });
}

QCoro::Task<bool> SettingsLocaleSourceImpl::getBiometricEnabled(QString userId) {
    auto db = m_store;
    const auto row = co_await db->read([userId](Transaction& tx) { return userRow(tx, userId); });
    // The logs of this source say which setting was read or saved, never whose.
    common::consoleLog(QStringLiteral("biometric setting read: ") +
                       text(row ? std::optional<bool>(row->biometricEnabled) : std::nullopt));
    // A missing row reads as disabled for the caller, while the log above tells it apart as null.
    co_return row && row->biometricEnabled;
}

QCoro::Task<> SettingsLocaleSourceImpl::setBiometricEnabled(bool enabled, QString userId) {
    auto db = m_store;
    common::consoleLog(QStringLiteral("setBiometricEnabled ") + text(enabled));
    const bool updated = co_await db->write([enabled, userId](Transaction& tx) {
        SettingsBox row = userRow(tx, userId).value_or(newRow(userId));
        row.biometricEnabled = enabled;
        tx.put(schema(), row);
        // Read back within the same transaction, so the log shows what the store holds, not what
        // was asked for. The row must exist, as it was just put with this userId.
        return userRow(tx, userId)->biometricEnabled;
    });
    common::consoleLog(QStringLiteral("updatedSettings ") + text(updated));
}

QCoro::Task<bool> SettingsLocaleSourceImpl::getTutorialPassed(std::optional<QString> userId) {
    return m_store->read([userId](Transaction& tx) {
        // Before sign-in there may be no user id; the answer then comes from the row that lastRow
        // picks.
        const auto row = userId ? userRow(tx, *userId) : lastRow(tx);
        return row && row->tutorialPassed;
    });
}

QCoro::Task<bool> SettingsLocaleSourceImpl::getPasskeyRegistered(QString userId) {
    return m_store->read([userId](Transaction& tx) {
        const auto row = userRow(tx, userId);
        return row && row->passkeyRegistered;
    });
}

QCoro::Task<bool> SettingsLocaleSourceImpl::getPasskeyDismissed(QString userId) {
    auto db = m_store;
    const auto row = co_await db->read([userId](Transaction& tx) { return userRow(tx, userId); });
    // This flag has three states: true, false and never set. The caller sees false for the last
    // one, but the log keeps it visible as null.
    const std::optional<bool> value = row ? row->passkeyDismissed : std::nullopt;
    common::consoleLog(QStringLiteral("passkey prompt setting read: ") + text(value));
    co_return value.value_or(false);
}

QCoro::Task<> SettingsLocaleSourceImpl::setPasskeyRegistered(QString userId) {
    return m_store->write([userId](Transaction& tx) {
        // An existing row is reused, so the user's other flags survive; only a first-time user
        // gets the newRow values.
        SettingsBox row = userRow(tx, userId).value_or(newRow(userId));
        row.passkeyRegistered = true;
        tx.put(schema(), row);
    });
}

QCoro::Task<> SettingsLocaleSourceImpl::setPasskeyDismissed(QString userId) {
    auto db = m_store;
    const std::optional<bool> before = co_await db->write([userId](Transaction& tx) -> std::optional<bool> {
        const auto existing = userRow(tx, userId);
        // A copy is changed, so existing still holds the earlier state when it is returned for the
        // log. For a new user that is null, and for a repeated dismissal it is true.
        SettingsBox row = existing.value_or(newRow(userId));
        row.passkeyDismissed = true;
        tx.put(schema(), row);
        return existing ? existing->passkeyDismissed : std::nullopt;
    });
    common::consoleLog(QStringLiteral("passkey prompt dismissal saved, before: ") + text(before));
}

}  // namespace super_data
