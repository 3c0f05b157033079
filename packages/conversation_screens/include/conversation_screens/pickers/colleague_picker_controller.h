#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QSet>
#include <QTimer>

#include "common/stream.h"
#include "conversation_screens/pickers/colleague_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace conversation {

// The shared state of the people pickers: the organisation's colleagues page
// by page (the signed-in user, inactive and archived users and users without
// an SSO id left out), a search debounced by 350 ms, and a selection in pick
// order that outlives searches. Each picker screen extends it.
class ColleaguePickerController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{350};

    explicit ColleaguePickerController(QObject* parent = nullptr);

    shared::RxList<ColleagueViewItem> users;  // in the server's order
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> isLoadingMore{false};
    std::optional<qint64> nextPage;
    shared::Rx<QString> search;  // as typed
    shared::Rx<ColleagueSelection> selection;

    // The rows of `users` for the painted list.
    ColleagueListModel* model() { return &m_model; }

    QList<ColleagueViewItem> selected() const { return selection.value().items; }
    QSet<QString> selectedIds() const { return selection.value().ids(); }

    void onInit() override;
    void onClose() override;

    // A fresh list for the current search text.
    void loadUsers();
    // The next page, when there is one and nothing is loading.
    void loadMore();
    void toggle(const ColleagueViewItem& item);

    // Shows the rows of a page: a first page replaces the list, a further
    // page is appended to it.
    void _showPage(const QList<ColleagueViewItem>& rows, bool first);

    // The signed-in user's SSO id, when a user is signed in.
    static std::optional<QString> currentSsoId();

protected:
    void _fetch(std::function<void(const QList<ColleagueViewItem>&)> onPage, std::optional<qint64> page);

private:
    ColleagueListModel m_model;
    QTimer m_debounce;
    common::Subscription m_searchSubscription;
};

}  // namespace conversation
