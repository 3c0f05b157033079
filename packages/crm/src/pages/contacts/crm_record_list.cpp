/*
 * Delays typed searches with a single-shot timer, so a load starts only after a pause in typing,
 * while clearing the text reloads at once.
 */
#include "crm/pages/contacts/crm_record_list.h"

#include "common/detach.h"

namespace crm {

CrmRecordListState::CrmRecordListState(QObject* parent) : QObject(parent) {
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] {
        query.set(m_pendingSearch);
        common::detach(load(), QStringLiteral("searching the directory"));
    });
}

crm_domain::CrmRecordsPageUseCaseParams CrmRecordListState::params(std::optional<qint64> page) const {
    return {.search = query.value().isEmpty() ? std::nullopt : std::optional(query.value()),
            .page = page,
            .perPage = kPageSize};
}

void CrmRecordListState::search(const QString& text) {
    // Stopped before the comparison, so typing back to the current query cancels the pending
    // search.
    m_searchTimer.stop();
    const QString trimmed = text.trimmed();
    if (trimmed == query.value()) return;
    if (trimmed.isEmpty()) {
        query.set(QString());
        common::detach(load(), QStringLiteral("reloading the directory"));
        return;
    }
    m_pendingSearch = trimmed;
    m_searchTimer.start();
}

// Does nothing once loaded is set, so reopening keeps the existing records.
void CrmRecordListState::open() {
    if (!loaded) common::detach(load(), QStringLiteral("loading the directory"));
}

// Drops a search still waiting for its delay.
void CrmRecordListState::dispose() { m_searchTimer.stop(); }

}  // namespace crm
