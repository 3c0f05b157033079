#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QString>

#include "common/completer.h"
#include "common/service_locator.h"
#include "common/stream.h"
#include "shared/framework/desktop_notifications.h"

namespace shared {

// The toasts of one kind that the service locator's wiring shows: the clicks
// on them, read into actions by `parse`, and the toasts still on their way to
// the notification service, by id, so that a hide waits for its toast's show
// and a toast hidden at once still goes. A reset locator starts anew.
//
//     const auto traffic = shared::ToastTraffic<KnockAction>::of(&KnockAlert::parse);
//     traffic->actions().listen(...);
template <class Action>
class ToastTraffic : public std::enable_shared_from_this<ToastTraffic<Action>> {
public:
    using Parser = std::optional<Action> (*)(const QString& payload);

    // The wiring's traffic, which listens to the clicks from the first ask on.
    static std::shared_ptr<ToastTraffic> of(Parser parse) {
        const auto traffic = common::wiringState<ToastTraffic>();
        if (!traffic->m_clicks.isActive())
            traffic->m_clicks = DesktopNotifications::clicks().listen(
                [actions = traffic->m_actions, parse](const QString& payload) mutable {
                    if (const auto action = parse(payload)) actions.add(*action);
                });
        return traffic;
    }

    common::Stream<Action> actions() const { return m_actions.stream(); }

    // The show of the toast `id` is under way until the mark goes, whatever
    // way the show ends; a newer show of the same toast takes its place.
    class Showing {
    public:
        Showing(std::shared_ptr<ToastTraffic> traffic, QString id)
            : m_traffic(std::move(traffic)), m_id(std::move(id)) {
            m_traffic->m_showsOnTheirWay.insert(m_id, m_shown);
        }
        ~Showing() {
            m_shown.complete();
            auto& shows = m_traffic->m_showsOnTheirWay;
            if (const auto it = shows.find(m_id); it != shows.end() && it->isCompleted()) shows.erase(it);
        }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        std::shared_ptr<ToastTraffic> m_traffic;
        QString m_id;
        common::Completer<> m_shown;
    };
    [[nodiscard]] Showing showStarts(const QString& id) { return Showing(this->shared_from_this(), id); }

    // The show of `id` still under way, if one is.
    std::optional<common::Completer<>> showUnderWay(const QString& id) const {
        if (const auto it = m_showsOnTheirWay.constFind(id); it != m_showsOnTheirWay.constEnd()) return *it;
        return std::nullopt;
    }

private:
    common::StreamController<Action> m_actions;
    QHash<QString, common::Completer<>> m_showsOnTheirWay;
    common::Subscription m_clicks;  // last, so that it ends first
};

}  // namespace shared
