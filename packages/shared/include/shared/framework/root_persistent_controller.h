#pragma once

#include <any>

#include <QString>
#include <QStringList>

#include "common/stream.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"

namespace shared {

// One app-wide event: a lower-camel-case name and an optional payload. A
// receiver compares the name and reads the payload as the type it expects.
struct EventViewModel {
    QString name;
    std::any data;

    EventViewModel() = default;
    explicit EventViewModel(QString eventName) : name(std::move(eventName)) {}
    template <class T>
    EventViewModel(QString eventName, T payload) : name(std::move(eventName)), data(std::move(payload)) {}

    // The payload as T, or null when there is none or it has another type.
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data);
    }
};

// The app-wide event bus and the app-wide list of pending ids. Registered
// permanently at its first use through rootPersistentController().
class RootPersistentController : public Controller {
    Q_OBJECT
public:
    // Posts the event; current listeners get it later, in posting order. No replay.
    void addNewEvent(EventViewModel event);
    common::Stream<EventViewModel> events() const { return m_eventController.stream(); }

    // One zero-delay tick later: append the ids / remove every occurrence of them.
    void addPendingIds(const QStringList& ids);
    void removePendingIds(const QStringList& ids);

    RxList<QString> pendingIds;

private:
    common::StreamController<EventViewModel> m_eventController;
};

RootPersistentController& rootPersistentController();

}  // namespace shared
