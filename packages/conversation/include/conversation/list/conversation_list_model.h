#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMultiHash>

#include "conversation/list/conversation_view_item.h"

namespace conversation {

// One list of conversation rows for one painted list. Rows are found by id
// and by DM peer through indexes; a change inserts, moves, removes or
// changes rows and tells the view exactly that, and only a whole new page
// resets the model. Each id stands at most once.
//
// Positions are kept as ordering keys: a row put at the top takes a key below
// every other, a row put at the bottom one above, so a row's position is a
// binary search over the keys and no index needs rebuilding when rows move.
// Each row lives in its own allocation and the list holds pointers, so a row
// that moves shifts pointers, not records.
class ConversationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    using Storage = std::vector<std::unique_ptr<ConversationViewItem>>;
    // The rows in order, read-only, without copying them.
    class Rows {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = ConversationViewItem;
            using difference_type = std::ptrdiff_t;
            using pointer = const ConversationViewItem*;
            using reference = const ConversationViewItem&;

            const_iterator() = default;
            explicit const_iterator(Storage::const_iterator at) : m_at(at) {}
            reference operator*() const { return **m_at; }
            pointer operator->() const { return m_at->get(); }
            const_iterator& operator++() {
                ++m_at;
                return *this;
            }
            const_iterator operator++(int) { return const_iterator(m_at++); }
            bool operator==(const const_iterator&) const = default;

        private:
            Storage::const_iterator m_at;
        };

        explicit Rows(const Storage& rows) : m_rows(&rows) {}
        const_iterator begin() const { return const_iterator(m_rows->cbegin()); }
        const_iterator end() const { return const_iterator(m_rows->cend()); }
        qsizetype size() const { return qsizetype(m_rows->size()); }
        bool isEmpty() const { return m_rows->empty(); }
        // Copies of the first `count` rows (all when negative).
        QList<ConversationViewItem> toList(qsizetype count = -1) const;

    private:
        const Storage* m_rows;
    };

    explicit ConversationListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const ConversationViewItem& at(qsizetype position) const { return *m_rows[size_t(position)]; }
    Rows rows() const { return Rows(m_rows); }
    QStringList ids() const;

    bool contains(const QString& id) const { return m_keys.contains(id); }
    // The row's position; -1 when absent.
    qsizetype indexOf(const QString& id) const;
    const ConversationViewItem* find(const QString& id) const;
    // The ids of the rows whose DM peer is `ssoId`.
    QList<QString> idsOfPeer(const QString& ssoId) const { return m_byPeer.values(ssoId); }

    // A whole new content (a page): the only reset.
    void assign(QList<ConversationViewItem> rows);
    void clear() { assign({}); }
    void append(const ConversationViewItem& row);
    // Puts the row at the top; a row with its id moves there and is replaced.
    void putOnTop(const ConversationViewItem& row);
    // Replaces the row of the same id where it stands.
    void replace(const ConversationViewItem& row);
    void remove(const QString& id);
    // Changes the row in place (the fields no index depends on).
    void change(const QString& id, const std::function<void(ConversationViewItem&)>& edit);
    // Tells the views that every row may have changed.
    void refresh();

private:
    void indexRow(const ConversationViewItem& row, qint64 key);
    void unindexRow(const ConversationViewItem& row);

    Storage m_rows;
    QList<qint64> m_order;  // ascending, one key per row
    QHash<QString, qint64> m_keys;
    QMultiHash<QString, QString> m_byPeer;
    qint64 m_top = 0;
    qint64 m_bottom = -1;
};

}  // namespace conversation

Q_DECLARE_METATYPE(conversation::ConversationViewItem)
