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
//
// Rows belong to pages, numbered down the list: a whole new content is page
// 0, a page appended takes the number after the last, one put in front the
// number before the first, and a row put on top joins the first page held.
// So the numbers never fall down the list, and the first or the last page
// held goes in one removal when the list lets it go. While the rows above
// the first page held are let go, a row put on top belongs up there: it
// leaves the list instead.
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
    // While the rows above are let go it leaves the list instead.
    void putOnTop(const ConversationViewItem& row);

    // ---- pages
    int firstPage() const { return m_firstPage; }
    int lastPage() const { return m_lastPage; }
    // Whether rows above the first page held were let go.
    bool releasedAbove() const { return m_releasedAbove; }
    // Appends the page's rows of ids not listed, in one insertion; returns the page's number.
    int appendPage(QList<ConversationViewItem> rows);
    // Puts the page's rows of ids not listed in front, in one insertion;
    // `reachesTop`: nothing stands above it. Returns the page's number.
    int prependPage(QList<ConversationViewItem> rows, bool reachesTop);
    // Lets the first or the last page held go in one removal (never the
    // only one); returns how many rows went.
    qsizetype releaseFirstPage();
    qsizetype releaseLastPage();
    // While a page is put in front.
    bool isPrependingPage() const { return m_prepending; }
    // Replaces the row of the same id where it stands.
    void replace(const ConversationViewItem& row);
    void remove(const QString& id);
    // Changes the row in place (the fields no index depends on).
    void change(const QString& id, const std::function<void(ConversationViewItem&)>& edit);
    // Tells the views that every row may have changed.
    void refresh();

Q_SIGNALS:
    // Rows were put in front of (positive) or taken from (negative) the top
    // as a page; a view keeps what it shows where it is.
    void shiftedAtTop(int rows);

private:
    QList<ConversationViewItem> newRows(QList<ConversationViewItem>&& rows) const;
    void removeSpan(qsizetype from, qsizetype count);
    void indexRow(const ConversationViewItem& row, qint64 key);
    void unindexRow(const ConversationViewItem& row);

    Storage m_rows;
    QList<qint64> m_order;  // ascending, one key per row
    QList<int> m_pageOf;    // never falling, one page number per row
    QHash<QString, qint64> m_keys;
    QMultiHash<QString, QString> m_byPeer;
    qint64 m_top = 0;
    qint64 m_bottom = -1;
    int m_firstPage = 0;
    int m_lastPage = 0;
    bool m_releasedAbove = false;
    bool m_prepending = false;
};

}  // namespace conversation

Q_DECLARE_METATYPE(conversation::ConversationViewItem)
