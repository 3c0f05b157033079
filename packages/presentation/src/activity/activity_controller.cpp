/*
 * Holds the state behind the activity list: the items, the active filter, the unread-only switch,
 * the selected id and two id sets that override an item's own unread flag. Queries such as
 * visible() and unreadCount() work out their answer from that state on every call. Once onInit has
 * subscribed, a change to the items or to either set publishes a fresh total to the shared count
 * behind unreadTotal().
 */
#include "presentation/activity/activity_controller.h"

#include <stdexcept>

#include "conversation/services/registered.h"

namespace presentation {

namespace {

struct ActivityUnreadTotal {
    shared::Rx<int> count{0};
};

}  // namespace

shared::Rx<int>& ActivityController::unreadTotal() { return common::wiringState<ActivityUnreadTotal>()->count; }

ActivityController::ActivityController() : items(sampleActivity()) {}

QList<ActivityViewItem> ActivityController::visible() const {
    QList<ActivityViewItem> out;
    for (const auto& item : items.value())
        if (item.matches(filter.value()) && (!unreadOnly.value() || isUnread(item))) out.append(item);
    return out;
}

std::optional<ActivityViewItem> ActivityController::selected() const {
    if (!selectedId.value()) return std::nullopt;
    for (const auto& item : items.value())
        if (item.id == *selectedId.value()) return item;
    return std::nullopt;
}

// unreadIds wins; otherwise the item's own flag counts unless readIds holds the id. An item that
// arrives unread stays so until markRead puts its id in readIds, and toggleRead then moves the id
// over to unreadIds.
bool ActivityController::isUnread(const ActivityViewItem& item) const {
    if (unreadIds.value().contains(item.id)) return true;
    return item.unread && !readIds.value().contains(item.id);
}

int ActivityController::unreadCount(ActivityFilter f) const {
    int count = 0;
    for (const auto& item : items.value())
        if (item.matches(f) && isUnread(item)) ++count;
    return count;
}

void ActivityController::select(const ActivityViewItem& item) {
    selectedId.set(item.id);
    markRead(item.id);
}

void ActivityController::markRead(const QString& id) {
    unreadIds.update([&](QSet<QString>& ids) { ids.remove(id); });
    readIds.update([&](QSet<QString>& ids) { ids.insert(id); });
}

void ActivityController::toggleRead(const ActivityViewItem& item) {
    if (isUnread(item)) {
        markRead(item.id);
        return;
    }
    readIds.update([&](QSet<QString>& ids) { ids.remove(item.id); });
    unreadIds.update([&](QSet<QString>& ids) { ids.insert(item.id); });
}

void ActivityController::markAllAsRead() {
    unreadIds.update([](QSet<QString>& ids) { ids.clear(); });
    readIds.update([&](QSet<QString>& ids) {
        for (const auto& item : items.value()) ids.insert(item.id);
    });
}

void ActivityController::publish() { unreadTotal().set(unreadCount()); }

void ActivityController::onInit() {
    BaseGetXController::onInit();
    // onClose cancels the subscriptions but leaves them in this list, so one controller object can
    // be initialised once.
    if (!m_unreadWorker.empty()) throw std::logic_error("the unread worker is set once");
    m_unreadWorker.push_back(items.listen([this](const auto&) { publish(); }, this));
    m_unreadWorker.push_back(readIds.listen([this](const auto&) { publish(); }, this));
    m_unreadWorker.push_back(unreadIds.listen([this](const auto&) { publish(); }, this));
}

// Gives the shared total a first value without waiting for a change.
void ActivityController::onReady() { publish(); }

void ActivityController::onClose() {
    for (auto& sub : m_unreadWorker) sub.cancel();
    BaseGetXController::onClose();
}

}  // namespace presentation
