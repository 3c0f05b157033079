#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace conversation {

// One entry of a pop-up menu: builds its widget inside the menu's card.
// The widget closes the menu with a value through `close`.
struct PopupMenuEntry {
    std::function<QWidget*(QWidget* parent, std::function<void(QString)> close)> build;
};

struct PopupMenuOptions {
    qreal radius = 12;
    int elevation = 8;
    int width = 0;  // exact width; 0: the entries' own width (at least `minWidth`)
    int minWidth = 0;
    int padding = 8;  // above the first and below the last entry
};

// Where a pop-up card of `card` size goes in a view of `view` size: its
// top-left corner at the position's top-left corner, moved inside the view
// with 8 to spare on every side when it would not fit.
QRect popupMenuGeometry(const QSize& view, const QSize& card, const QRect& position);

// Shows the entries in a white card at `position` (navigator coordinates)
// on the navigator holding `context`, and completes with the value an entry
// closed it with, or none when it was dismissed (a press outside, Escape).
// None at once without a navigator.
QCoro::Task<std::optional<QString>> showPopupMenu(QWidget* context, QRect position, QList<PopupMenuEntry> entries,
                                                  PopupMenuOptions options = {});

}  // namespace conversation
