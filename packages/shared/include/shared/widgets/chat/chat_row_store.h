#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "shared/widgets/chat/chat_row.h"

namespace shared {

// The ordered rows of one open chat, oldest first, held for the chat list,
// which draws them and animates what this store announces: an insertion
// (animated), a row replaced in place, a removal, a reset of the whole list
// (not animated) and a request to scroll to a row. Rows are found by id
// through an index, so updates by id stay cheap in long chats; rows put in
// front or taken from either end move no other row's entry, so paging costs
// what the page holds.
//
//     ChatRowStore store;
//     store.setRows({a, b});
//     store.insertRows({c});              // appended, announced as inserted(2, 1)
//     store.updateRow(b, b2);              // replaced in place, announced as updated(1, true)
class ChatRowStore : public QObject {
    Q_OBJECT
public:
    // What an attached chat list does to scroll a row to the middle of the
    // view over `duration`; `offset` is half the screen height.
    using Scroller = std::function<QCoro::Task<>(QString rowId, std::chrono::milliseconds duration, double offset)>;

    explicit ChatRowStore(QObject* parent = nullptr) : QObject(parent) {}

    const QList<ChatRow>& rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    // The position of the row with that id, or -1.
    qsizetype indexOf(const QString& rowId) const;
    bool contains(const QString& rowId) const { return indexOf(rowId) >= 0; }
    // The row with that id, or none.
    std::optional<ChatRow> row(const QString& rowId) const;

    // Inserts at `index` (clamped to the list), or appends; one announced
    // insertion. Nothing for an empty list.
    void insertRows(const QList<ChatRow>& rows, std::optional<qsizetype> index = std::nullopt);
    // Replaces the row whose id is the old row's id when it is there and differs.
    void updateRow(const ChatRow& oldRow, const ChatRow& newRow);
    // The same for a row whose standing among its neighbours stays: the same
    // id, author, kind and time, only what it shows changed (a text streaming
    // in). The rows around it keep their layouts; a row whose standing did
    // change is announced as updateRow announces it.
    void updateRowContent(const ChatRow& oldRow, const ChatRow& newRow);
    // Removes the row with the same id, when there is one.
    void removeRow(const ChatRow& row);
    // Removes `count` rows from `index` (clamped to the list); one announced removal.
    void removeRows(qsizetype index, qsizetype count);
    // Replaces the whole list.
    void setRows(QList<ChatRow> rows);

    // Asks the attached list to scroll to the row; done at once without one.
    QCoro::Task<> scrollToRow(QString rowId, std::chrono::milliseconds duration, double offset);
    // The chat list attaches itself here; an empty scroller detaches it.
    void attachScroller(Scroller scroller) { m_scroller = std::move(scroller); }
    bool hasList() const { return bool(m_scroller); }

    // Whether newer rows than the last one exist but are not held (a long
    // chat keeps a window of its history): the list then keeps no hold on
    // its foot and asks for them there.
    bool newerBeyond() const { return m_newerBeyond; }
    void setNewerBeyond(bool beyond) { m_newerBeyond = beyond; }

Q_SIGNALS:
    void rowsInserted(qsizetype index, qsizetype count);
    // `neighboursChanged`: the rows around it may look different too (their
    // grouping with it); false when only the row's own content changed.
    void rowUpdated(qsizetype index, bool neighboursChanged);
    void rowRemoved(qsizetype index);
    void rowsRemoved(qsizetype index, qsizetype count);
    void rowsReset();
    void scrollRequested(const QString& rowId, std::chrono::milliseconds duration, double offset);

private:
    // The index is exact up to m_indexedUpTo; later positions are rebuilt on
    // demand. An entry holds the position less m_shift, so that rows put in
    // front (m_shift grows) or taken from the front (it shrinks) leave the
    // other entries as they are.
    void reindexFrom(qsizetype from) const;

    QList<ChatRow> m_rows;
    mutable QHash<QString, qsizetype> m_index;
    mutable qsizetype m_indexedUpTo = 0;
    qsizetype m_shift = 0;
    bool m_newerBeyond = false;
    Scroller m_scroller;
};

}  // namespace shared
