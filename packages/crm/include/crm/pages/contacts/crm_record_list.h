#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "common/result.h"
#include "crm/pages/chats/crm_chats_controller.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/contacts/usecases/crm_records_page_use_case_params.h"
#include "shared/framework/held_ids.h"
#include "shared/framework/rx.h"

namespace crm {

// What one directory list shows besides its rows: the paging, the search in
// force and the load flags. The rows themselves are `CrmRecordList<T>`'s.
class CrmRecordListState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr int kSearchDelayMs = 350;

    explicit CrmRecordListState(QObject* parent = nullptr);

    shared::Rx<std::optional<qint64>> total;  // of the last first page applied
    shared::Rx<std::optional<qint64>> nextPage;
    shared::Rx<QString> query;
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> isLoadingMore{false};
    shared::Rx<bool> hasError{false};
    bool loaded = false;
    int generation = 0;
    // Raised each time a first page replaces the rows; rows that come while
    // it stays the same were added at the end.
    int resets = 0;

    virtual qsizetype itemCount() const = 0;
    // From the first page again, with the query in force; completes when the
    // answer has been applied or dropped.
    virtual QCoro::Task<> load() = 0;
    virtual QCoro::Task<CrmLoadMore> loadMore() = 0;

    // The search field's text, on every change: a new text is asked for
    // 350 ms after the last change, an empty one at once; blanks around it
    // count for nothing.
    void search(const QString& text);
    // The first load, when the list is first shown.
    void open();
    // Stops a search still waiting.
    void dispose();
    bool searchPending() const { return m_searchTimer.isActive(); }

protected:
    crm_domain::CrmRecordsPageUseCaseParams params(std::optional<qint64> page) const;

private:
    QTimer m_searchTimer;
    QString m_pendingSearch;
};

// One server-paged, searchable list of the directory: a newer first page
// wins over an older one still on its way and over a next page asked
// before it; rows a later page repeats are shown once.
template <class T>
class CrmRecordList : public CrmRecordListState {
public:
    using Page = crm_domain::CrmRecordsPageEntity<T>;
    using Fetch = std::function<QCoro::Task<common::Result<Page>>(crm_domain::CrmRecordsPageUseCaseParams)>;

    CrmRecordList(Fetch fetch, std::function<qint64(const T&)> idOf, QObject* parent = nullptr)
        : CrmRecordListState(parent), m_fetch(std::move(fetch)), m_idOf(std::move(idOf)) {}

    shared::RxList<T> items;

    qsizetype itemCount() const override { return items.size(); }

    QCoro::Task<> load() override {
        QPointer<CrmRecordListState> self(this);
        loaded = true;
        const int mine = ++generation;
        isLoading.set(true);
        const common::Result<Page> answer = co_await m_fetch(params(std::nullopt));
        // Gone, or overtaken by a newer load: that one clears the flag.
        if (!self || generation != mine) co_return;
        isLoading.set(false);
        if (answer.isLeft()) {
            hasError.set(items.isEmpty());
            co_return;
        }
        const Page& page = answer.right();
        hasError.set(false);
        total.set(page.count);
        nextPage.set(page.nextPage);
        ++resets;
        m_held.assign(page.items);
    }

    QCoro::Task<CrmLoadMore> loadMore() override {
        QPointer<CrmRecordListState> self(this);
        const std::optional<qint64> next = nextPage.value();
        if (!next) co_return CrmLoadMore::noMore;
        if (isLoading.value() || isLoadingMore.value()) co_return CrmLoadMore::success;
        const int mine = generation;
        isLoadingMore.set(true);
        const common::Result<Page> answer = co_await m_fetch(params(next));
        if (!self) co_return CrmLoadMore::success;
        isLoadingMore.set(false);
        if (generation != mine) co_return CrmLoadMore::success;
        if (answer.isLeft()) co_return CrmLoadMore::failed;
        nextPage.set(answer.right().nextPage);
        m_held.addNew(answer.right().items);
        co_return nextPage.value() ? CrmLoadMore::success : CrmLoadMore::noMore;
    }

private:
    Fetch m_fetch;
    std::function<qint64(const T&)> m_idOf;
    // The ids of `items`, kept as pages come, so that a page looks up only its own rows.
    shared::HeldIds<T, qint64> m_held{items, m_idOf};
};

}  // namespace crm
