/*
 * Keeps the conversation rows in display order, finds them by id without a scan, and grows or
 * shrinks at both ends. Each row has a key, and keys rise from top to bottom: new ones are taken
 * below m_top or above m_bottom, so the rows already held keep theirs. m_rows, m_order and
 * m_pageOf run in parallel and must change together, between the begin and end calls of the Qt
 * model. Page numbers run from m_firstPage to m_lastPage, which lets a whole page be released at
 * either end.
 */
#include "conversation/list/conversation_list_model.h"

#include <algorithm>

#include <QSet>

namespace conversation {

// A negative count means all rows, and a count beyond the end is cut to the size.
QList<ConversationViewItem> ConversationListModel::Rows::toList(qsizetype count) const {
    const qsizetype n = count < 0 ? size() : qMin(count, size());
    QList<ConversationViewItem> out;
    out.reserve(n);
    for (qsizetype at = 0; at < n; ++at) out << *(*m_rows)[size_t(at)];
    return out;
}

int ConversationListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= size()) return {};
    const ConversationViewItem& row = at(index.row());
    switch (role) {
        case Qt::DisplayRole: return row.title;
        case IdRole: return row.id;
        case RowRole: return QVariant::fromValue(row);
        default: return {};
    }
}

QStringList ConversationListModel::ids() const {
    QStringList out;
    out.reserve(m_rows.size());
    for (const auto& row : m_rows) out << row->id;
    return out;
}

qsizetype ConversationListModel::indexOf(const QString& id) const {
    const auto key = m_keys.constFind(id);
    if (key == m_keys.cend()) return -1;
    // Removed rows leave gaps in the keys, which do no harm because only their order counts: with
    // m_order -1, 1, 2 the key 1 is found at index 1.
    const auto at = std::lower_bound(m_order.cbegin(), m_order.cend(), *key);
    return at - m_order.cbegin();
}

// Each record has its own allocation, so the pointer stays good while other rows come, go or move.
// It ends when its own row is removed or assign() runs.
const ConversationViewItem* ConversationListModel::find(const QString& id) const {
    const qsizetype at = indexOf(id);
    return at < 0 ? nullptr : m_rows[size_t(at)].get();
}

void ConversationListModel::indexRow(const ConversationViewItem& row, qint64 key) {
    m_keys.insert(row.id, key);
    if (row.peerSsoId) m_byPeer.insert(*row.peerSsoId, row.id);
}

// Needs the row as it was indexed. Once peerSsoId has been overwritten, the old peer entry could
// no longer be found, so callers unindex first and change the row afterwards.
void ConversationListModel::unindexRow(const ConversationViewItem& row) {
    m_keys.remove(row.id);
    if (row.peerSsoId) m_byPeer.remove(*row.peerSsoId, row.id);
}

void ConversationListModel::assign(QList<ConversationViewItem> rows) {
    beginResetModel();
    m_rows.clear();
    m_order.clear();
    m_pageOf.clear();
    m_keys.clear();
    m_byPeer.clear();
    m_top = 0;
    m_bottom = -1;
    m_firstPage = m_lastPage = 0;
    m_releasedAbove = false;
    m_rows.reserve(size_t(rows.size()));
    m_order.reserve(rows.size());
    m_keys.reserve(rows.size());
    // The rows keep their order, without repeated ids; a list held only here
    // gives its rows up instead of copying them.
    const bool own = rows.isDetached();
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const ConversationViewItem& row = std::as_const(rows)[at];
        // One look-up per row: a new id grows the index, a repeated one not.
        const qsizetype known = m_keys.size();
        qint64& key = m_keys[row.id];
        // A repeated id is skipped, so its first occurrence wins.
        if (m_keys.size() == known) continue;
        key = ++m_bottom;
        // The peer is indexed before the row may be moved from below.
        if (row.peerSsoId) m_byPeer.insert(*row.peerSsoId, row.id);
        m_order.append(m_bottom);
        m_rows.push_back(own ? std::make_unique<ConversationViewItem>(std::move(rows[at]))
                             : std::make_unique<ConversationViewItem>(row));
    }
    // The assigned rows together form page 0.
    m_pageOf.fill(0, qsizetype(m_rows.size()));
    endResetModel();
}

void ConversationListModel::append(const ConversationViewItem& row) {
    if (m_keys.contains(row.id)) return;
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows({}, at, at);
    indexRow(row, ++m_bottom);
    m_order.append(m_bottom);
    m_pageOf.append(m_lastPage);
    m_rows.push_back(std::make_unique<ConversationViewItem>(row));
    endInsertRows();
}

void ConversationListModel::putOnTop(const ConversationViewItem& row) {
    // With pages released above, the first held row is not the top of the whole list. The row
    // would look misplaced there, so it leaves the model instead.
    if (m_releasedAbove) {
        remove(row.id);
        return;
    }
    const qsizetype from = indexOf(row.id);
    if (from > 0) {
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, 0);
        // The record is overwritten where it lives and its pointer rotates to the front.
        ConversationViewItem& moved = *m_rows[size_t(from)];
        unindexRow(moved);
        moved = row;
        // With from 2, A B C D becomes C A B D; only pointers move.
        std::rotate(m_rows.begin(), m_rows.begin() + from, m_rows.begin() + from + 1);
        m_order.removeAt(from);
        m_pageOf.removeAt(from);
        indexRow(moved, --m_top);
        m_order.prepend(m_top);
        m_pageOf.prepend(m_firstPage);
        endMoveRows();
        // The move tells views about the new place only, and the content has changed as well.
        Q_EMIT dataChanged(index(0), index(0));
        return;
    }
    // Qt does not accept a move of a row onto its own place, so a row already on top is just
    // replaced.
    if (from == 0) {
        replace(row);
        return;
    }
    beginInsertRows({}, 0, 0);
    indexRow(row, --m_top);
    m_rows.insert(m_rows.begin(), std::make_unique<ConversationViewItem>(row));
    m_order.prepend(m_top);
    m_pageOf.prepend(m_firstPage);
    endInsertRows();
}

void ConversationListModel::replace(const ConversationViewItem& row) {
    const qsizetype at = indexOf(row.id);
    if (at < 0) return;
    // The same key is indexed again below, so the row keeps its place.
    const qint64 key = m_order.at(at);
    unindexRow(*m_rows[size_t(at)]);
    *m_rows[size_t(at)] = row;
    indexRow(row, key);
    Q_EMIT dataChanged(index(static_cast<int>(at)), index(static_cast<int>(at)));
}

void ConversationListModel::remove(const QString& id) {
    const qsizetype at = indexOf(id);
    if (at < 0) return;
    removeSpan(at, 1);
}

void ConversationListModel::removeSpan(qsizetype from, qsizetype count) {
    if (count <= 0) return;
    // Qt wants the last row inclusive: from 3 with count 2 gives 3 to 4.
    beginRemoveRows({}, static_cast<int>(from), static_cast<int>(from + count - 1));
    // Runs before the erase, since the ids and peers are read from the rows themselves.
    for (qsizetype at = from; at < from + count; ++at) unindexRow(*m_rows[size_t(at)]);
    m_rows.erase(m_rows.begin() + from, m_rows.begin() + from + count);
    m_order.remove(from, count);
    m_pageOf.remove(from, count);
    endRemoveRows();
}

QList<ConversationViewItem> ConversationListModel::newRows(QList<ConversationViewItem>&& rows) const {
    QSet<QString> seen;
    seen.reserve(rows.size());
    // Drops rows already held and repeats within the page; the first of the repeats stays.
    rows.removeIf([&](const ConversationViewItem& row) {
        if (m_keys.contains(row.id) || seen.contains(row.id)) return true;
        seen.insert(row.id);
        return false;
    });
    return std::move(rows);
}

int ConversationListModel::appendPage(QList<ConversationViewItem> page) {
    const QList<ConversationViewItem> rows = newRows(std::move(page));
    // The number advances even if the page brings nothing new, so it can later be released as a
    // page without rows.
    ++m_lastPage;
    if (rows.isEmpty()) return m_lastPage;
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + size_t(rows.size()));
    for (const ConversationViewItem& row : rows) {
        indexRow(row, ++m_bottom);
        m_order.append(m_bottom);
        m_rows.push_back(std::make_unique<ConversationViewItem>(row));
    }
    m_pageOf.insert(m_pageOf.size(), rows.size(), m_lastPage);
    endInsertRows();
    return m_lastPage;
}

int ConversationListModel::prependPage(QList<ConversationViewItem> page, bool reachesTop) {
    const QList<ConversationViewItem> rows = newRows(std::move(page));
    --m_firstPage;
    // The first row is the real top again, so putOnTop() may insert there once more.
    if (reachesTop) m_releasedAbove = false;
    if (rows.isEmpty()) return m_firstPage;
    const qsizetype n = rows.size();
    m_prepending = true;
    beginInsertRows({}, 0, static_cast<int>(n) - 1);
    // In front without moving what is held: the lists keep room at their start.
    m_order.insert(0, n, 0);
    m_pageOf.insert(0, n, m_firstPage);
    std::vector<std::unique_ptr<ConversationViewItem>> front;
    front.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) front.push_back(std::make_unique<ConversationViewItem>(rows[i]));
    m_rows.insert(m_rows.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
    // The zeros put into m_order above get their real keys here: m_top 0 and three rows give -3,
    // -2, -1. This has to be done before endInsertRows(), because indexOf() relies on sorted keys.
    m_top -= n;
    for (qsizetype i = 0; i < n; ++i) {
        m_order[i] = m_top + i;
        indexRow(rows[i], m_top + i);
    }
    endInsertRows();
    m_prepending = false;
    Q_EMIT shiftedAtTop(static_cast<int>(n));
    return m_firstPage;
}

qsizetype ConversationListModel::releaseFirstPage() {
    // The last page left is never released.
    if (m_firstPage >= m_lastPage) return 0;
    qsizetype count = 0;
    while (count < m_pageOf.size() && m_pageOf[count] == m_firstPage) ++count;
    ++m_firstPage;
    // From now on putOnTop() removes rows instead of inserting them, until a prepended page
    // reaches the top.
    m_releasedAbove = true;
    removeSpan(0, count);
    // A negative shift: the remaining rows moved up by that many places.
    if (count > 0) Q_EMIT shiftedAtTop(-static_cast<int>(count));
    return count;
}

qsizetype ConversationListModel::releaseLastPage() {
    if (m_firstPage >= m_lastPage) return 0;
    qsizetype count = 0;
    while (count < m_pageOf.size() && m_pageOf[m_pageOf.size() - 1 - count] == m_lastPage) ++count;
    // Rows leaving at the end do not move the others, so no shift is signalled.
    --m_lastPage;
    removeSpan(m_pageOf.size() - count, count);
    return count;
}

// The edit must leave id and peerSsoId alone, because the indexes are not updated here; replace()
// does that.
void ConversationListModel::change(const QString& id, const std::function<void(ConversationViewItem&)>& edit) {
    const qsizetype at = indexOf(id);
    if (at < 0) return;
    edit(*m_rows[size_t(at)]);
    Q_EMIT dataChanged(index(static_cast<int>(at)), index(static_cast<int>(at)));
}

void ConversationListModel::refresh() {
    // Without rows the last index would be -1, which is no valid index.
    if (m_rows.empty()) return;
    Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
}

}  // namespace conversation
