#pragma once

#include <functional>

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace networking {

// A list model over records told apart by a key. A new list is taken in
// place: rows whose key went are removed, new ones inserted, moved ones
// moved and the others changed, so a view keeps its scroll position, its
// current row and the layouts of the rows that did not change. Each row
// carries a revision that grows whenever its record is replaced, so that a
// delegate's layout cache knows what to lay out again.
template <class T>
class KeyedListModel : public QAbstractListModel {
public:
    static constexpr int kRecordRole = Qt::UserRole + 1;    // a pointer to the record, as quintptr
    static constexpr int kRevisionRole = Qt::UserRole + 2;  // the row's revision

    using Key = std::function<qint64(const T&)>;
    // Whether two records of one key show the same.
    using Same = std::function<bool(const T&, const T&)>;
    KeyedListModel(Key key, Same same, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_key(std::move(key)), m_same(std::move(same)) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows.size()) return {};
        const Row& row = m_rows.at(index.row());
        if (role == kRecordRole) return QVariant::fromValue(quintptr(&row.record));
        if (role == kRevisionRole) return QVariant::fromValue(row.revision);
        return {};
    }

    const T& at(int row) const { return m_rows.at(row).record; }
    qsizetype size() const { return m_rows.size(); }
    // The record of a view's index, or null.
    static const T* recordOf(const QModelIndex& index) {
        const QVariant value = index.data(kRecordRole);
        return value.isValid() ? reinterpret_cast<const T*>(value.value<quintptr>()) : nullptr;
    }

    void setRecords(const QList<T>& records) {
        // A first list, or none at all: one insertion or one removal.
        if (m_rows.isEmpty() || records.isEmpty()) {
            if (!m_rows.isEmpty()) {
                beginRemoveRows({}, 0, int(m_rows.size()) - 1);
                m_rows.clear();
                endRemoveRows();
            }
            if (records.isEmpty()) return;
            beginInsertRows({}, 0, int(records.size()) - 1);
            m_rows.reserve(records.size());
            for (const T& record : records) m_rows.append(Row{m_key(record), record, ++m_revision});
            endInsertRows();
            return;
        }
        // Rows whose key is no longer there go first, from the end.
        QHash<qint64, int> wanted;
        for (int i = 0; i < records.size(); ++i) wanted.insert(m_key(records.at(i)), i);
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            if (wanted.contains(m_rows.at(i).key)) continue;
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
        for (int i = 0; i < records.size(); ++i) {
            const T& record = records.at(i);
            const qint64 key = m_key(record);
            int at = -1;
            for (int j = i; j < m_rows.size(); ++j)
                if (m_rows.at(j).key == key) {
                    at = j;
                    break;
                }
            if (at < 0) {
                beginInsertRows({}, i, i);
                m_rows.insert(i, Row{key, record, ++m_revision});
                endInsertRows();
                continue;
            }
            if (at != i) {
                beginMoveRows({}, at, at, {}, i);
                m_rows.move(at, i);
                endMoveRows();
            }
            Row& row = m_rows[i];
            if (!m_same(row.record, record)) {
                row.record = record;
                row.revision = ++m_revision;
                emit dataChanged(index(i), index(i));
            }
        }
    }

private:
    struct Row {
        qint64 key = 0;
        T record;
        quint64 revision = 0;
    };
    Key m_key;
    Same m_same;
    QList<Row> m_rows;
    quint64 m_revision = 0;
};

// The layouts of a painted list's rows, each kept for the width and the
// row revision it was made for.
template <class Layout>
class RowLayoutCache {
public:
    // The row's layout, made again by `make` once its width or revision changed.
    template <class Make>
    const Layout& get(qint64 key, int width, quint64 revision, Make&& make) {
        Entry& entry = m_rows[key];
        if (!entry.made || entry.width != width || entry.revision != revision) {
            entry.layout = make();
            entry.width = width;
            entry.revision = revision;
            entry.made = true;
        }
        return entry.layout;
    }
    qsizetype size() const { return m_rows.size(); }

private:
    struct Entry {
        int width = 0;
        quint64 revision = 0;
        bool made = false;
        Layout layout;
    };
    QHash<qint64, Entry> m_rows;
};

}  // namespace networking
