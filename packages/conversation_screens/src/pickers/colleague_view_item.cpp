/*
 * Turns user entities into the rows a picker shows, and holds those rows in a flat list model that
 * announces its insertions and removals to the views.
 */
#include "conversation_screens/pickers/colleague_view_item.h"

namespace conversation {

ColleagueViewItem ColleagueViewItem::fromEntity(const conversation_domain::UserEntity& user) {
    ColleagueViewItem item;
    item.id = QString::number(user.id);
    item.ssoId = user.ssoId.value_or(QString());
    const QString fullName = user.fullName();
    // Someone with neither a full name nor a position shows the email in both lines.
    item.name = fullName.isEmpty() ? user.email : fullName;
    item.subtitle = user.position && !user.position->isEmpty() ? *user.position : user.email;
    item.photoUrl = user.photoUrl;
    return item;
}

QString firstWord(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    // "Ann Lee" gives "Ann"; a text that starts with a blank gives an empty string.
    return blank < 0 ? text : text.left(blank);
}

bool ColleagueSelection::contains(const QString& id) const {
    for (const ColleagueViewItem& item : items)
        if (item.id == id) return true;
    return false;
}

QSet<QString> ColleagueSelection::ids() const {
    QSet<QString> out;
    for (const ColleagueViewItem& item : items) out.insert(item.id);
    return out;
}

int ColleagueListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ColleagueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const ColleagueViewItem& item = m_rows.at(index.row());
    if (role == Qt::DisplayRole) return item.name;
    if (role == ItemRole) return QVariant::fromValue(item);
    return {};
}

void ColleagueListModel::replaceAll(const QList<ColleagueViewItem>& rows) {
    // The last row passed is inclusive, so an empty list would announce the invalid range 0 to -1.
    if (!m_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    append(rows);
}

void ColleagueListModel::append(const QList<ColleagueViewItem>& rows) {
    if (rows.isEmpty()) return;
    // With 20 rows held and 5 new ones, rows 20 to 24 are announced before the list grows.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

}  // namespace conversation
