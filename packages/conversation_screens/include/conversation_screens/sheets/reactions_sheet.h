#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "conversation_domain/entities/message_entity.h"

class QHBoxLayout;

namespace conversation {

namespace sheets {
class SheetFrame;
class SheetList;
}  // namespace sheets

// Who reacted to a message with which emoji: one tab per emoji with its
// count, and the people of the chosen tab, the current user first as
// "you_key".
class ReactionsSheet : public QWidget {
    Q_OBJECT
public:
    ReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions, QString initialEmoji, QString mySsoId,
                   QWidget* parent = nullptr);

    // Shows another list of the same message; the chosen emoji stays while it is listed.
    void setReactions(QList<conversation_domain::MessageReactionEntity> reactions);
    // The reaction whose tab is chosen (none for an empty list).
    std::optional<conversation_domain::MessageReactionEntity> chosen() const;
    // The labels of the listed people, in order.
    QStringList peopleLabels() const;
    QWidget* tab(const QString& emoji) const;
    // The one painted list of the chosen tab's people.
    sheets::SheetList* people() const { return m_people; }
    QWidget* handle() const;
    void choose(const QString& emoji);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    QList<conversation_domain::MessageReactionEntity> m_reactions;
    QString m_emoji;
    QString m_mySsoId;
    sheets::SheetFrame* m_frame = nullptr;
    QWidget* m_tabs = nullptr;
    QHBoxLayout* m_tabRow = nullptr;
    sheets::SheetList* m_people = nullptr;
};

}  // namespace conversation
