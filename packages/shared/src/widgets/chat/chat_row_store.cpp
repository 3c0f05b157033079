/*
 * Keeps chat rows in a list and finds them by id through a hash that is repaired lazily. The hash
 * stores each position minus a running shift, so adding or removing at the front needn't rewrite
 * the entries behind. Entries below the indexed mark are current; a lookup first reindexes
 * whatever lies past it. Mutators change the list and the index before they emit, so a slot that
 * looks up a row sees the new state.
 */
#include "shared/widgets/chat/chat_row_store.h"

#include <algorithm>

namespace shared {

void ChatRowStore::reindexFrom(qsizetype from) const {
    for (qsizetype i = from; i < m_rows.size(); ++i) m_index.insert(m_rows[i].id, i - m_shift);
    m_indexedUpTo = m_rows.size();
}

qsizetype ChatRowStore::indexOf(const QString& rowId) const {
    if (m_indexedUpTo < m_rows.size()) reindexFrom(m_indexedUpTo);
    const auto it = m_index.constFind(rowId);
    if (it == m_index.cend()) return -1;
    // Entries of removed rows may linger; a stale one points at another id.
    const qsizetype at = it.value() + m_shift;
    // The range check must come first, since a stale position can lie outside the list.
    if (at >= 0 && at < m_rows.size() && m_rows[at].id == rowId) return at;
    return -1;
}

std::optional<ChatRow> ChatRowStore::row(const QString& rowId) const {
    const qsizetype at = indexOf(rowId);
    if (at < 0) return std::nullopt;
    return m_rows[at];
}

void ChatRowStore::insertRows(const QList<ChatRow>& rows, std::optional<qsizetype> index) {
    if (rows.isEmpty()) return;
    const qsizetype at = index ? std::clamp<qsizetype>(*index, 0, m_rows.size()) : m_rows.size();
    if (at == m_rows.size()) {
        const qsizetype first = m_rows.size();
        m_rows.append(rows);
        // With an unindexed gap before the new rows, indexing just these would move the mark to
        // the end and hide the gap.
        if (m_indexedUpTo == first) reindexFrom(first);
    } else {
        m_rows.insert(at, rows.size(), ChatRow());
        std::copy(rows.cbegin(), rows.cend(), m_rows.begin() + at);
        if (at == 0) {
            // In front: the entries behind keep their values under the new shift.
            m_shift += rows.size();
            // With shift 0, a row at 0 is stored as 0; after two rows go in front, 0 + 2 finds it
            // at 2.
            m_indexedUpTo += rows.size();
            for (qsizetype i = 0; i < rows.size(); ++i) m_index.insert(m_rows[i].id, i - m_shift);
        } else {
            // Inserting 2 rows at 3 into 10 indexed ones lowers the mark to 3; the next lookup
            // rewrites 3 to 11.
            m_indexedUpTo = std::min(m_indexedUpTo, at);
        }
    }
    Q_EMIT rowsInserted(at, rows.size());
}

void ChatRowStore::updateRow(const ChatRow& oldRow, const ChatRow& newRow) {
    const qsizetype at = indexOf(oldRow.id);
    if (at < 0 || m_rows[at] == newRow) return;
    m_rows[at] = newRow;
    if (newRow.id != oldRow.id) {
        m_index.remove(oldRow.id);
        m_index.insert(newRow.id, at - m_shift);
    }
    Q_EMIT rowUpdated(at, true);
}

void ChatRowStore::updateRowContent(const ChatRow& oldRow, const ChatRow& newRow) {
    const qsizetype at = indexOf(oldRow.id);
    if (at < 0) return;
    const ChatRow& shown = m_rows[at];
    // Compares with the stored row, as `oldRow` only supplies the id. A change in any of these
    // four fields is emitted with true instead of false.
    if (newRow.id != shown.id || newRow.authorId != shown.authorId || newRow.kind != shown.kind ||
        newRow.createdAt != shown.createdAt) {
        updateRow(oldRow, newRow);
        return;
    }
    if (shown == newRow) return;
    m_rows[at] = newRow;
    Q_EMIT rowUpdated(at, false);
}

void ChatRowStore::removeRow(const ChatRow& row) {
    const qsizetype at = indexOf(row.id);
    if (at < 0) return;
    m_rows.removeAt(at);
    m_index.remove(row.id);
    m_indexedUpTo = std::min(m_indexedUpTo, at);
    Q_EMIT rowRemoved(at);
}

void ChatRowStore::removeRows(qsizetype index, qsizetype count) {
    const qsizetype at = std::clamp<qsizetype>(index, 0, m_rows.size());
    const qsizetype n = std::min(count, m_rows.size() - at);
    if (n <= 0) return;
    // The ids must be read before the rows go.
    for (qsizetype i = at; i < at + n; ++i) m_index.remove(m_rows[i].id);
    m_rows.remove(at, n);
    if (at == 0) {
        m_shift -= n;
        // Stops at 0 when more rows are removed than were indexed.
        m_indexedUpTo = std::max<qsizetype>(0, m_indexedUpTo - n);
    } else {
        m_indexedUpTo = std::min(m_indexedUpTo, at);
    }
    Q_EMIT rowsRemoved(at, n);
}

void ChatRowStore::setRows(QList<ChatRow> rows) {
    m_rows = std::move(rows);
    m_shift = 0;
    m_index.clear();
    m_index.reserve(m_rows.size());
    reindexFrom(0);
    Q_EMIT rowsReset();
}

QCoro::Task<> ChatRowStore::scrollToRow(QString rowId, std::chrono::milliseconds duration, double offset) {
    Q_EMIT scrollRequested(rowId, duration, offset);
    if (!m_scroller) co_return;
    // A copy: the list may detach itself while it scrolls.
    Scroller scroller = m_scroller;
    co_await scroller(std::move(rowId), duration, offset);
}

}  // namespace shared
