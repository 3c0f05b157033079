/*
 * Turns the timed entries of one day into blocks that stand side by side where they overlap, and
 * computes the scroll offset and now line on the same hour scale. layOutColumn converts entries to
 * minutes since midnight, sorts them and gathers overlapping ones into clusters; closeCluster
 * spreads a cluster over columns, and rect turns the result into pixels. Blocks come back in
 * sorted order, so each carries the index of its entry in the input.
 */
#include "shared/calendar/calendar_time_grid_layout.h"

#include <algorithm>

namespace shared::calendar {

QRectF CalendarPlaced::rect(qreal columnWidth, const BlockGeometry& geometry) const {
    const qreal slot = columnWidth / cols;
    // At 60 pixels an hour, 9:00 to 10:00 covers 541 to 599 and the next block starts at 601, a
    // gap of 2.
    const qreal height = std::max(geometry.minHeight, (end - start) / 60.0 * hourHeight - 2);
    return QRectF(col * slot + geometry.inset, start / 60.0 * hourHeight + 1, slot - 2 * geometry.inset, height);
}

namespace {

struct Timed {
    int index;
    qreal start;
    qreal end;
};

// Gives each entry of a cluster the first column that is free at its start.
void closeCluster(QList<CalendarPlaced>& placed, qsizetype from, std::vector<qreal>& columnEnds) {
    columnEnds.clear();
    for (qsizetype i = from; i < placed.size(); ++i) {
        CalendarPlaced& p = placed[i];
        auto free = std::find_if(columnEnds.begin(), columnEnds.end(), [&](qreal end) { return end <= p.start; });
        if (free == columnEnds.end()) {
            columnEnds.push_back(p.end);
            p.col = int(columnEnds.size()) - 1;
        } else {
            *free = p.end;
            p.col = int(free - columnEnds.begin());
        }
    }
    // The column count is known only once the whole cluster is placed; sharing it gives its blocks
    // equal widths.
    for (qsizetype i = from; i < placed.size(); ++i) placed[i].cols = int(columnEnds.size());
}

}  // namespace

QList<CalendarPlaced> layOutColumn(const QList<CalendarEntryViewItem>& timed, qreal hourHeight) {
    std::vector<Timed> items;
    items.reserve(timed.size());
    for (int i = 0; i < timed.size(); ++i) {
        // Each local-time conversion asks the time zone, so every field is read once.
        const CalendarEntryViewItem& e = timed[i];
        const QDateTime startsAt = e.startsAt;
        const QDateTime endsAt = e.endsAt.value_or(startsAt);
        const QDate startDay = startsAt.date();
        const QTime s = startsAt.time();
        const QDate endDay = endsAt.date();
        const QTime t = endsAt.time();
        const qreal start = s.hour() * 60 + s.minute();
        // An entry that ends on another day runs to the bottom of the column.
        qreal end = kMinutesPerDay;
        if (endDay == startDay) end = std::max(start + kShortestEventMinutes, qreal(t.hour() * 60 + t.minute()));
        items.push_back({i, start, end});
    }
    // The entries of a column start on its day: minutes order them as their starts do.
    std::stable_sort(items.begin(), items.end(), [](const Timed& a, const Timed& b) {
        if (a.start != b.start) return a.start < b.start;
        // Of two entries with the same start the longer goes first and so gets the column further
        // left.
        return a.end > b.end;
    });

    QList<CalendarPlaced> placed;
    placed.reserve(qsizetype(items.size()));
    std::vector<qreal> columnEnds;
    qsizetype clusterFrom = 0;
    qreal clusterEnd = -1;
    for (const Timed& t : items) {
        // Compares with the latest end so far. 9:00 to 10:00, 9:30 to 11:00 and 10:00 to 12:00
        // form one cluster of two columns, the third reusing the first column.
        if (t.start >= clusterEnd && clusterFrom < placed.size()) {
            closeCluster(placed, clusterFrom, columnEnds);
            clusterFrom = placed.size();
            clusterEnd = -1;
        }
        placed.append(CalendarPlaced{t.index, t.start, t.end, hourHeight, 0, 1});
        clusterEnd = std::max(clusterEnd, t.end);
    }
    if (clusterFrom < placed.size()) closeCluster(placed, clusterFrom, columnEnds);
    return placed;
}

// Opens one hour above now, but no lower than 7:00: 5:20 gives 4:00 and 14:00 gives 7:00.
qreal initialScrollOffset(const QTime& now, qreal hourHeight) { return qBound(0, now.hour() - 1, 7) * hourHeight; }

qreal nowLineTop(const QTime& now, qreal hourHeight) {
    return (now.hour() * 60 + now.minute()) / 60.0 * hourHeight - 1;
}

}  // namespace shared::calendar
