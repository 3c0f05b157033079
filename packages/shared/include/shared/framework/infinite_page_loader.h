#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "shared/framework/rx.h"

namespace shared {

// The state of a pull-to-refresh list that its caller, not the list, finishes.
class RefreshController {
public:
    enum class RefreshState { idle, refreshing, completed, failed };
    enum class LoadState { idle, loading, completed, failed, noMore };

    Rx<RefreshState> refreshState{RefreshState::idle};
    Rx<LoadState> loadState{LoadState::idle};

    void refreshCompleted() { refreshState.set(RefreshState::completed); }
    void refreshFailed() { refreshState.set(RefreshState::failed); }
    void loadComplete() { loadState.set(LoadState::completed); }
    void loadFailed() { loadState.set(LoadState::failed); }
    void loadNoData() { loadState.set(LoadState::noMore); }
    void resetHeader() { refreshState.set(RefreshState::idle); }
    void resetFooter() { loadState.set(LoadState::idle); }
};

// Paging of a pull-to-refresh list: the next page to ask for and the list's
// refresh controller.
class InfinitePageLoader {
public:
    int page = 1;
    RefreshController refreshController;

    void onLoadComplete(bool hasMore, bool failed) {
        if (failed) {
            refreshController.loadFailed();
            refreshController.refreshFailed();
            return;
        }
        ++page;
        refreshController.refreshCompleted();
        if (hasMore)
            refreshController.loadComplete();
        else
            refreshController.loadNoData();
    }

    void reset() {
        page = 1;
        refreshController.resetFooter();
        refreshController.resetHeader();
    }
};

struct DateFormatUtils {
    // "yyyy-MM-dd", or the empty text for none.
    static QString formatReminderDateTime(const std::optional<QDate>& date) {
        return date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
};

}  // namespace shared
