#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

#include "common/storage/secure_storage.h"

namespace conversation_data {

// The chat's small values in the credential store "public_storage". No
// operation fails: a failed read answers nothing, a failed write is dropped;
// both leave a console line ("read <key> error ..." or "write <key> error ...").
class ConversationPreferencesSource {
public:
    virtual ~ConversationPreferencesSource() = default;

    // "conversation_tab_order": the conversation list's tab ids in display order.
    virtual QCoro::Task<QStringList> getTabOrder() = 0;
    virtual QCoro::Task<> saveTabOrder(QStringList order) = 0;
    // "conversation_recent_searches".
    virtual QCoro::Task<QStringList> getRecentSearches() = 0;

    // "conversation_activity_client_id": the id this desktop reports its
    // activity under.
    virtual QCoro::Task<std::optional<QString>> getActivityClientId() = 0;
    virtual QCoro::Task<> setActivityClientId(QString id) = 0;
};

// Every call goes to the store; nothing is kept here. Lists are kept as
// compact JSON lists of texts; a kept value that is not a JSON list reads as
// an empty list, and its elements read as their text forms.
class ConversationPreferencesSourceImpl : public ConversationPreferencesSource {
public:
    static constexpr const char* kTabOrder = "conversation_tab_order";
    static constexpr const char* kRecentSearches = "conversation_recent_searches";
    static constexpr const char* kActivityClientId = "conversation_activity_client_id";

    explicit ConversationPreferencesSourceImpl(common::SecureStoragePtr publicStorage)
        : m_storage(std::move(publicStorage)) {}

    QCoro::Task<QStringList> getTabOrder() override;
    QCoro::Task<> saveTabOrder(QStringList order) override;
    QCoro::Task<QStringList> getRecentSearches() override;
    QCoro::Task<std::optional<QString>> getActivityClientId() override;
    QCoro::Task<> setActivityClientId(QString id) override;

private:
    QCoro::Task<QStringList> readList(QString key);
    QCoro::Task<> write(QString key, QString value);

    common::SecureStoragePtr m_storage;
};

}  // namespace conversation_data
