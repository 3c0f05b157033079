/*
 * Keeps small chat preferences as texts in m_storage and shields callers from its failures: an
 * error is logged, and a failed read then looks like a value that was never stored. Lists are
 * saved as JSON arrays and come back through readList, while the client id is kept as plain text.
 * Writers do not report whether the value was saved.
 */
#include "conversation_data/local/conversation_preferences_source.h"

#include "common/json.h"
#include "common/repository_guard.h"

namespace conversation_data {

namespace {

// Call it from inside a catch block: elsewhere std::current_exception returns null and the cause
// is lost.
void logFailure(const char* action, const QString& key) {
    common::logRepositoryError(QLatin1String(action) + u' ' + key, std::current_exception());
}

}  // namespace

QCoro::Task<QStringList> ConversationPreferencesSourceImpl::readList(QString key) {
    try {
        const std::optional<QString> stored = co_await m_storage->read(key);
        if (!stored || stored->isEmpty()) co_return QStringList();
        const common::Json list = common::parseJson(stored->toUtf8());
        QStringList texts;
        // Text that parses but is not an array counts as an empty list, without a log entry.
        if (!list.is_array()) co_return texts;
        for (const common::Json& element : list) texts << common::jsonTextForm(element);
        co_return texts;
    } catch (...) {
        logFailure("read", key);
    }
    // Reached after a logged failure, whether the read or the parsing threw.
    co_return QStringList();
}

QCoro::Task<> ConversationPreferencesSourceImpl::write(QString key, QString value) {
    try {
        co_await m_storage->write(key, value);
    } catch (...) {
        logFailure("write", key);
    }
}

QCoro::Task<QStringList> ConversationPreferencesSourceImpl::getTabOrder() { return readList(QLatin1String(kTabOrder)); }

QCoro::Task<> ConversationPreferencesSourceImpl::saveTabOrder(QStringList order) {
    // The order a, b is stored as ["a","b"], the form readList expects.
    return write(QLatin1String(kTabOrder), QString::fromStdString(common::Json(order).dump()));
}

QCoro::Task<QStringList> ConversationPreferencesSourceImpl::getRecentSearches() {
    return readList(QLatin1String(kRecentSearches));
}

QCoro::Task<std::optional<QString>> ConversationPreferencesSourceImpl::getActivityClientId() {
    const QString key = QLatin1String(kActivityClientId);
    try {
        const std::optional<QString> stored = co_await m_storage->read(key);
        co_return stored;
    } catch (...) {
        logFailure("read", key);
    }
    co_return std::nullopt;
}

QCoro::Task<> ConversationPreferencesSourceImpl::setActivityClientId(QString id) {
    return write(QLatin1String(kActivityClientId), std::move(id));
}

}  // namespace conversation_data
