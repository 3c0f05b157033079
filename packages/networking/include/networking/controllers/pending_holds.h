#pragma once

#include <QHash>
#include <QString>

#include "shared/framework/base_getx_controller.h"

namespace networking {

// A pending id that overlapping operations of one controller share: each
// operation holds it while it runs, and the id leaves the controller's
// pending ids only when the last holder lets go, so that the quicker of two
// loads no longer clears the busy mark of the slower one.
class PendingHolds {
public:
    explicit PendingHolds(shared::BaseGetXController& owner) : m_owner(owner) {}

    void hold(const QString& id) {
        if (m_count[id]++ == 0) m_owner.addPendingIds({id});
    }
    void release(const QString& id) {
        const auto it = m_count.find(id);
        if (it == m_count.end()) return;  // let go already, as at a reset
        if (--*it > 0) return;
        m_count.erase(it);
        m_owner.removePendingIds({id});
    }
    // Every id let go at once, for a controller put back to its start.
    void clear() {
        for (auto it = m_count.cbegin(); it != m_count.cend(); ++it) m_owner.removePendingIds({it.key()});
        m_count.clear();
    }

private:
    shared::BaseGetXController& m_owner;
    QHash<QString, int> m_count;
};

}  // namespace networking
