#pragma once

// Paging a list as a person does, for the paging benchmarks of the screens.
#include <chrono>
#include <functional>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>

#include "ui_thread_figures.h"

namespace bench_support {

struct ScrolledPages {
    std::vector<double> cpuMs;  // the UI thread's CPU time of each page
    bool complete = true;       // false when a page did not come within 5 s
};

// Scrolls `list` to its end `pages` times, each time until `held` grew (the
// page its end asked for came) and `settled` holds, and paints it.
inline ScrolledPages pageByScrolling(
    QAbstractScrollArea* list, int pages, const std::function<qsizetype()>& held,
    const std::function<bool()>& settled = [] { return true; }) {
    ScrolledPages out;
    for (int paged = 0; paged < pages; ++paged) {
        const qsizetype before = held();
        const double start = cpuMs();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        const bool taken = waitUntil([&] { return held() > before && settled(); }, std::chrono::seconds(5));
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        out.cpuMs.push_back(cpuMs() - start);
        if (!taken) {
            out.complete = false;
            break;
        }
    }
    return out;
}

}  // namespace bench_support
