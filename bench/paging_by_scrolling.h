#pragma once

// Paging a list as a person does, for the paging benchmarks of the screens.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>

#include "ui_thread_figures.h"

namespace bench_support {

struct ScrolledPages {
    // The UI thread's CPU time of each scroll to the end, to what it brought
    // in painted, as the time of one page of `rowsPerPage` rows: a list that
    // lays out late can take several pages in as it catches up.
    std::vector<double> pageMs;
    qsizetype rows = 0;    // taken in, in all
    bool complete = true;  // false when a page did not come within 5 s
};

// Scrolls `list` to its end until `rows` are held (`pages` times at most),
// each time until `held` grew (the page its end asked for came) and
// `settled` holds, and the list painted. It keeps at the end while it waits, as a
// person does while a list lays out late.
inline ScrolledPages pageByScrolling(
    QAbstractScrollArea* list, int pages, qsizetype rows, qsizetype rowsPerPage, const std::function<qsizetype()>& held,
    const std::function<bool()>& settled = [] { return true; }) {
    ScrolledPages out;
    QScrollBar* bar = list->verticalScrollBar();
    const qsizetype first = held();
    for (int paged = 0; paged < pages && held() < rows; ++paged) {
        const qsizetype before = held();
        const double start = cpuMs();
        const bool taken = waitUntil(
            [&] {
                if (held() > before) return settled();
                bar->setValue(bar->maximum());
                return held() > before && settled();
            },
            std::chrono::seconds(5));
        // The frames the page asked for, as the event loop paints them: a
        // late layout first, then its paint (a forced repaint would paint
        // again a frame already painted).
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const double spent = cpuMs() - start;
        out.pageMs.push_back(spent * double(rowsPerPage) / double(std::max<qsizetype>(1, held() - before)));
        if (!taken) {
            out.complete = false;
            break;
        }
    }
    out.rows = held() - first;
    return out;
}

}  // namespace bench_support
