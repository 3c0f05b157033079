#pragma once

#include <algorithm>
#include <optional>

#include <QAbstractListModel>
#include <QList>

namespace crm {

// A list model over plain rows that takes new rows in place: rows added at
// the end are inserted, anything else resets, the same rows change nothing.
template <class Row>
class CrmRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    void setRows(QList<Row> rows) {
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
    const QList<Row>& rows() const { return m_rows; }
    const Row& at(int row) const { return m_rows[row]; }

protected:
    QList<Row> m_rows;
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
