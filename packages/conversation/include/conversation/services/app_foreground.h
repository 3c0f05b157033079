#pragma once

#include <functional>

#include <QObject>

namespace conversation {

// The application's lifecycle as the chat services see it: the program is
// in the foreground while its state is Qt::ApplicationActive. `onResume`
// runs on every return to it, until this object goes.
class AppForeground : public QObject {
    Q_OBJECT
public:
    explicit AppForeground(std::function<void()> onResume, QObject* parent = nullptr);

    static bool isForeground();
};

}  // namespace conversation
