#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

namespace conversation_data {

// The chat's small values in the credential store "public_storage". No
// operation fails: a failed read answers nothing, a failed write is dropped.
class ConversationPreferencesSource {
public:
    virtual ~ConversationPreferencesSource() = default;

    // "conversation_activity_client_id": the id this desktop reports its
    // activity under.
    virtual QCoro::Task<std::optional<QString>> getActivityClientId() = 0;
    virtual QCoro::Task<> setActivityClientId(QString id) = 0;
};

}  // namespace conversation_data
