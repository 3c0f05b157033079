#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/stream.h"

namespace conversation {

// The desktop toasts of chat messages: one per conversation (a newer one
// replaces it), titled with the conversation, the message preview as body,
// and "chat:" with the conversation id as payload. Every failure is logged
// and swallowed.
class DesktopMessageNotifications {
public:
    static QCoro::Task<> show(QString body, QString conversationId, QString title);
    static QCoro::Task<> clear(QString conversationId);
    // The conversation ids of clicked chat toasts; other toasts never show here.
    static common::Stream<QString> taps();
};

}  // namespace conversation
