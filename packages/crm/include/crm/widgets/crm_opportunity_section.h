#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>

#include "common/result.h"
#include "shared/framework/rx.h"

namespace crm {

// One list a record page loads when its tab first shows: its tasks,
// meetings or products. `loaded` tells that a first load was started; it
// never goes back.
template <class T>
struct CrmOpportunitySection {
    shared::RxList<T> items;
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> hasError{false};
    bool loaded = false;

    // The items once a first load has ended and none runs; none otherwise.
    std::optional<int> count() const {
        if (!loaded || isLoading()) return std::nullopt;
        return int(items().size());
    }
};

// (Re)loads a section: the items shown before stay while it runs and when
// it fails; a failure marks the section only while it holds nothing. The
// answer is dropped when `owner` has gone meanwhile.
template <class T>
QCoro::Task<> crmLoadSection(QPointer<QObject> owner, CrmOpportunitySection<T>& section,
                             std::function<QCoro::Task<common::Result<QList<T>>>()> request) {
    section.loaded = true;
    section.isLoading.set(true);
    auto answer = co_await request();
    if (!owner) co_return;
    section.isLoading.set(false);
    if (answer.isLeft()) {
        section.hasError.set(section.items().isEmpty());
        co_return;
    }
    section.hasError.set(false);
    section.items.assignAll(answer.right());
}

}  // namespace crm
