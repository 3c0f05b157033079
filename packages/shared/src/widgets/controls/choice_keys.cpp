/*
 * Moves through a set of choices with the Up and Down keys and picks one with an activation key,
 * as an event filter on the watched objects. What is current and how to move or choose comes from
 * hooks; forRows supplies hooks based on keyboard focus.
 */
#include "shared/widgets/controls/choice_keys.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "shared/widgets/controls/controls_focus.h"

namespace shared {

ChoiceKeys::ChoiceKeys(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

ChoiceKeys* ChoiceKeys::forRows(QObject* parent, std::function<QList<QWidget*>()> rows,
                                std::function<void(int)> choose) {
    auto focused = [rows] {
        const QList<QWidget*> all = rows();
        // Climbs from the focused widget to its parents, so focus on a child inside a row counts
        // as that row.
        for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget())
            if (const qsizetype i = all.indexOf(at); i >= 0) return int(i);
        return -1;
    };
    auto* keys = new ChoiceKeys({.count = [rows] { return int(rows().size()); },
                                 .current = focused,
                                 .moveTo = [rows](int i) { rows().at(i)->setFocus(Qt::TabFocusReason); },
                                 .choose = std::move(choose)},
                                parent);
    keys->m_watchRows = [keys, rows] {
        for (QWidget* row : rows()) keys->watch(row);
    };
    keys->m_watchRows();
    return keys;
}

void ChoiceKeys::watch(QObject* target) {
    // Installing twice would read each key twice.
    target->removeEventFilter(this);
    target->installEventFilter(this);
}

void ChoiceKeys::moveTo(int index) {
    // Rows may have been replaced since the last key, so the present ones are watched before one
    // gets the focus.
    if (m_watchRows) m_watchRows();
    const int count = m_hooks.count();
    if (count <= 0) return;
    // Stops at the ends without wrapping: with three rows, index 3 becomes 2.
    m_hooks.moveTo(std::clamp(index, 0, count - 1));
}

bool ChoiceKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier)) return QObject::eventFilter(watched, event);
    const int at = m_hooks.current();
    // With nothing current, at is -1: Down goes to 0, while Up is passed on.
    if (key->key() == Qt::Key_Down || (key->key() == Qt::Key_Up && at >= 0)) {
        moveTo(at + (key->key() == Qt::Key_Down ? 1 : -1));
        return true;
    }
    if (at >= 0 && isActivationKey(key)) {
        m_hooks.choose(at);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace shared
