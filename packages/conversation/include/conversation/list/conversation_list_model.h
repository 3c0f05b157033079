#pragma once

#include <functional>
#include <optional>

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
class ConversationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    explicit ConversationListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const ConversationViewItem& at(qsizetype position) const { return m_rows.at(position); }
    const QList<ConversationViewItem>& rows() const { return m_rows; }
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

    QList<ConversationViewItem> m_rows;
    QList<qint64> m_order;  // ascending, one key per row
    QHash<QString, qint64> m_keys;
    QMultiHash<QString, QString> m_byPeer;
    qint64 m_top = 0;
    qint64 m_bottom = -1;
};

}  // namespace conversation

Q_DECLARE_METATYPE(conversation::ConversationViewItem)
