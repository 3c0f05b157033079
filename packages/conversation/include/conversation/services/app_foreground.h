#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "common/stream.h"

namespace conversation {

// The foreground as the chat services see it (shared::AppLifecycle): `onResume`
// runs on every return to it, until this object goes.
class AppForeground : public QObject {
    Q_OBJECT
public:
    explicit AppForeground(std::function<void()> onResume, QObject* parent = nullptr);

    static bool isForeground();

    // Puts the program in `state` as far as the chat services see it and
    // announces it as the application would; none returns to the real state.
    // For platforms whose windows never lose the focus (the offscreen one).
    static void overrideState(std::optional<Qt::ApplicationState> state);

private:
    common::Subscription m_changes;
};

}  // namespace conversation
