#pragma once

#include <algorithm>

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
        if (rows.size() > old && std::equal(m_rows.begin(), m_rows.end(), rows.begin())) {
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

}  // namespace crm
