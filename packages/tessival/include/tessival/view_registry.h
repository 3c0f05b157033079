#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QList>

#include "tessival/app_shell.h"

class QWidget;

namespace tessival {

// What is needed to draw one view: its content builder (given the public id)
// and the observable overrides of its shell.
struct ViewEntry {
    using Builder = std::function<QWidget*(qint64 publicId)>;

    ViewEntry() = default;
    ViewEntry(Builder b, std::optional<shared::ViewShellOverrides> overrides, std::optional<qint64> parent = {},
              bool modal = false)
        : builder(std::move(b)),
          shellOverrides(std::make_shared<ShellOverridesNotifier>(std::move(overrides))),
          parentId(parent),
          isModal(modal) {}

    Builder builder;
    ShellOverridesRef shellOverrides;
    std::optional<qint64> parentId;  // windows of this program have none
    bool isModal = false;            // dialogs only
};

// Every view the application side knows, by real id, in three kinds. The
// program registers windows only; dialogs and pop-ups come only from the
// native side and take part in closing.
class ViewRegistry {
public:
    enum class Kind { window, dialog, popup };

    void add(Kind kind, qint64 id, ViewEntry entry);
    // Removes the entry of any kind; false when there was none.
    bool remove(qint64 id);
    const ViewEntry* find(qint64 id) const;

    bool isWindow(qint64 id) const { return m_windows.entries.count(id) != 0; }
    bool isDialog(qint64 id) const { return m_dialogs.entries.count(id) != 0; }
    bool isPopup(qint64 id) const { return m_popups.entries.count(id) != 0; }
    bool isModalDialog(qint64 id) const;

    // In registration order.
    QList<qint64> windowViewIds() const { return m_windows.order; }
    QList<qint64> dialogViewIds() const { return m_dialogs.order; }
    QList<qint64> popupViewIds() const { return m_popups.order; }
    std::optional<qint64> windowParentId(qint64 id) const;
    QList<qint64> directChildWindowIds(qint64 id) const { return childrenOf(m_windows, id); }
    QList<qint64> directDialogChildIds(qint64 id) const { return childrenOf(m_dialogs, id); }
    QList<qint64> directPopupChildIds(qint64 id) const { return childrenOf(m_popups, id); }
    QList<qint64> parentWindowChain(qint64 id) const;
    QList<qint64> parentDialogChain(qint64 id) const;
    // Every window below `root`, each after its own descendants.
    QList<qint64> descendantWindowIdsDeepestFirst(qint64 root) const;

private:
    struct Map {
        std::map<qint64, ViewEntry> entries;
        QList<qint64> order;
    };
    static QList<qint64> childrenOf(const Map& map, qint64 parent);
    Map& mapOf(Kind kind);

    Map m_windows, m_dialogs, m_popups;
};

}  // namespace tessival
