#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include "conversation_domain/entities/user_entity.h"

namespace conversation {

// One colleague of the people pickers.
struct ColleagueViewItem {
    QString id;     // the user's numeric id in decimal: the key of a selection
    QString ssoId;  // empty when the user has none
    QString name;
    QString subtitle;
    std::optional<QString> photoUrl;

    bool operator==(const ColleagueViewItem&) const = default;

    // The name is the full name, else the e-mail; the subtitle the position
    // when there is one, else the e-mail.
    static ColleagueViewItem fromEntity(const conversation_domain::UserEntity& user);
};

// The text before the first blank (the whole text when it has none).
QString firstWord(const QString& text);

// The colleagues picked so far, in the order they were picked.
struct ColleagueSelection {
    QList<ColleagueViewItem> items;

    bool contains(const QString& id) const;
    QSet<QString> ids() const;
    bool isEmpty() const { return items.isEmpty(); }
    bool operator==(const ColleagueSelection&) const = default;
};

// The loaded colleagues of one picker for its painted list. A first page
// replaces the rows and a further page appends them, each as row removals
// and insertions: the model is never reset.
class ColleagueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit ColleagueListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    qsizetype size() const { return m_rows.size(); }
    const ColleagueViewItem& at(qsizetype row) const { return m_rows.at(row); }
    const QList<ColleagueViewItem>& rows() const { return m_rows; }

    void replaceAll(const QList<ColleagueViewItem>& rows);
    void append(const QList<ColleagueViewItem>& rows);

private:
    QList<ColleagueViewItem> m_rows;
};

}  // namespace conversation

Q_DECLARE_METATYPE(conversation::ColleagueViewItem)
