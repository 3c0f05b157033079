#pragma once

#include <QList>
#include <QRectF>
#include <QTime>

#include "shared/calendar/calendar_entry_view_item.h"

namespace shared::calendar {

// Heights of one hour of the time grid in design units (scaled by the height factor).
inline constexpr qreal kWeekHourUnits = 88;
inline constexpr qreal kDayHourUnits = 112;
// Every block covers at least this many minutes and is at least this many pixels high.
inline constexpr int kShortestEventMinutes = 15;
inline constexpr qreal kShortestBlockPixels = 18;
inline constexpr int kMinutesPerDay = 24 * 60;

// How a block sits in its share of a day column: `inset` pixels in from
// either side (and 1 down from its start), at least `minHeight` high.
struct BlockGeometry {
    qreal inset = 1;
    qreal minHeight = kShortestBlockPixels;
};

// One timed entry after layout: minutes since the day's midnight and the
// column it takes in its cluster of overlapping entries.
struct CalendarPlaced {
    int index = 0;  // position of the entry in the list given to layOutColumn
    qreal start = 0;
    qreal end = 0;
    qreal hourHeight = 0;
    int col = 0;
    int cols = 1;

    // The block inside a day column `columnWidth` pixels wide.
    QRectF rect(qreal columnWidth, const BlockGeometry& geometry = {}) const;

    bool operator==(const CalendarPlaced&) const = default;
};

// Lays out the timed entries of one day column side by side where they
// overlap. Entries are sorted by start (equal starts: the later end first);
// each lasts at least 15 minutes and one that ends on another day runs to
// midnight. Transitively overlapping entries form a cluster whose entries
// take the first free column; all of a cluster share its column count.
// The result is in layout order.
QList<CalendarPlaced> layOutColumn(const QList<CalendarEntryViewItem>& timed, qreal hourHeight);

// The scroll offset a grid opens at: one hour before `now`, at least 00:00
// and at most 07:00.
qreal initialScrollOffset(const QTime& now, qreal hourHeight);
// The top of the now line.
qreal nowLineTop(const QTime& now, qreal hourHeight);

}  // namespace shared::calendar
