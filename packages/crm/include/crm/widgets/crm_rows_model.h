#pragma once

#include <algorithm>
#include <optional>

#include <QAbstractListModel>
#include <QList>

namespace crm {

// A list model over plain rows that takes new rows in place: rows added at
// the end are inserted, anything else resets, the same rows change nothing.
// A model that follows a held list finds the added rows by the list's stamp
// instead of comparing the rows it holds.
template <class Row>
class CrmRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    void setRows(QList<Row> rows) {
        m_stamp.reset();
        if (rows == m_rows) return;
        const qsizetype old = m_rows.size();
        // Read through const iterators: a list shared with its source must not be copied to be compared.
        if (rows.size() > old && std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin())) {
            beginInsertRows({}, int(old), int(rows.size()) - 1);
            m_rows = std::move(rows);
            endInsertRows();
            return;
        }
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // Follows a held list by its stamp (see shared::HeldIds): while the
    // stamp stays, only the rows after those shown are copied in. The model
    // keeps rows of its own, so that neither list is copied whole when the
    // other grows.
    void follow(const QList<Row>& rows, quint64 stamp) {
        if (m_stamp && stamp == *m_stamp && rows.size() >= m_rows.size()) {
            append(rows.sliced(m_rows.size()));
            return;
        }
        setRows(QList<Row>(rows.cbegin(), rows.cend()));
        m_stamp = stamp;
    }
    // Rows after those shown.
    void append(const QList<Row>& more) {
        if (more.isEmpty()) return;
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size()) - 1);
        m_rows.append(more);
        endInsertRows();
    }
    const QList<Row>& rows() const { return m_rows; }
    const Row& at(int row) const { return m_rows[row]; }

protected:
    QList<Row> m_rows;

private:
    std::optional<quint64> m_stamp;  // of the held list followed
};

// The cards of a board's column, by their ids: the one being dragged away
// is drawn faint in its place.
template <class Row>
class CrmCardsModel : public CrmRowsModel<Row> {
public:
    using CrmRowsModel<Row>::CrmRowsModel;
    int rowOfId(qint64 id) const {
        for (qsizetype i = 0; i < this->m_rows.size(); ++i)
            if (this->m_rows[i].id == id) return int(i);
        return -1;
    }
    void setDragging(std::optional<qint64> id) {
        if (id == m_dragging) return;
        const int before = m_dragging ? rowOfId(*m_dragging) : -1;
        m_dragging = id;
        const int after = id ? rowOfId(*id) : -1;
        for (int row : {before, after})
            if (row >= 0) emit this->dataChanged(this->index(row), this->index(row));
    }
    std::optional<qint64> dragging() const { return m_dragging; }

private:
    std::optional<qint64> m_dragging;
};

}  // namespace crm
