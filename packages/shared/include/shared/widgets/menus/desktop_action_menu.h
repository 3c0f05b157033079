#pragma once

#include <any>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QRectF>
#include <QWidget>

#include "shared/framework/app_router.h"
#include "shared/icons/vector_icon.h"

namespace shared {

template <class T>
struct DesktopMenuItem {
    T value;
    VectorIcon icon;
    QString label;                    // already translated
    std::optional<QString> shortcut;  // one letter, either case
    bool destructive = false;         // red icon and label
};

struct DesktopMenuDivider {};

template <class T>
using DesktopMenuEntry = std::variant<DesktopMenuItem<T>, DesktopMenuDivider>;

// One entry with its value type erased.
struct DesktopMenuAnyEntry {
    bool divider = false;
    std::any value;
    VectorIcon icon;
    QString label;
    std::optional<QString> shortcut;
    bool destructive = false;
};

// Where the card of a menu goes: below the anchor (above it when it does not
// fit), its right edge on the anchor's right edge with `alignEnd`, else its
// left edge on the anchor's left edge, always 8 inside the view.
QRect desktopActionMenuGeometry(const QSize& view, const QSize& card, const QRectF& anchor, bool alignEnd);

// Shows the context menu of the desktop layouts next to `anchor` (view
// coordinates; a point is a rectangle of zero size) and completes with the
// chosen value, or none on a click outside or Escape. Typing an item's
// shortcut letter chooses it at once.
QCoro::Task<std::any> showDesktopActionMenuAny(QWidget* context, QRectF anchor, QList<DesktopMenuAnyEntry> items,
                                               bool alignEnd);

template <class T>
QCoro::Task<std::optional<T>> showDesktopActionMenu(QWidget* context, QRectF anchor, QList<DesktopMenuEntry<T>> items,
                                                    bool alignEnd) {
    QList<DesktopMenuAnyEntry> erased;
    for (const auto& entry : items) {
        if (const auto* item = std::get_if<DesktopMenuItem<T>>(&entry))
            erased << DesktopMenuAnyEntry{false,       item->value,    item->icon,
                                          item->label, item->shortcut, item->destructive};
        else
            erased << DesktopMenuAnyEntry{.divider = true};
    }
    co_return AppRouter::valueOf<T>(co_await showDesktopActionMenuAny(context, anchor, std::move(erased), alignEnd));
}

}  // namespace shared
