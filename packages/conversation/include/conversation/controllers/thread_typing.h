#pragma once

#include <chrono>
#include <optional>

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/realtime_event_entities.h"
#include "shared/framework/rx.h"

class QTimer;

namespace conversation {

// Typing in one open chat: who else is typing (each shown for `shownFor`
// after their last typing frame, or until their stop frame or their message
// comes) and when the user's own typing is told to the others (at the first
// change with text, then at most once every `signalEvery`).
class ThreadTyping : public QObject {
    Q_OBJECT
public:
    ThreadTyping(std::chrono::milliseconds shownFor, std::chrono::microseconds signalEvery, QObject* parent = nullptr);

    shared::Rx<QMap<QString, QString>> users;  // SSO id to name

    // A typing frame; the user's own (another device of theirs) shows nothing.
    void onEvent(const conversation_domain::TypingEventEntity& event, const QString& mySsoId);
    void stop(const QString& ssoId);
    void clear();

    // The user's text changed at `now` and is not blank: true when the
    // others are to be told.
    bool signalDue(const common::DateTime& now);
    // The next change with text tells the others again (the text was
    // emptied or sent).
    void resetSignal() { m_signalledAt.reset(); }

private:
    std::chrono::milliseconds m_shownFor;
    std::chrono::microseconds m_signalEvery;
    QHash<QString, QTimer*> m_timers;
    std::optional<common::DateTime> m_signalledAt;
};

}  // namespace conversation
