#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "conversation/list/conversation_view_item.h"

class QLineEdit;
class QLabel;

namespace conversation {

namespace sheets {
class SheetFrame;
class IconButton;
class SheetList;
}  // namespace sheets

// Picks one or more conversations and forwards a message to all of them at
// once: a search over the titles, a list whose rows toggle their choice, and
// a send button that hands the chosen ids, in the order chosen, to `onSend`.
// The sheet closes with the result of `onSend`; while it waits, nothing in it
// takes a tap.
class ForwardMessageSheet : public QWidget {
    Q_OBJECT
public:
    ForwardMessageSheet(QList<ConversationViewItem> conversations, std::function<QCoro::Task<bool>(QStringList)> onSend,
                        QWidget* parent = nullptr);

    // The ids listed for the current search, in order.
    QStringList visibleIds() const;
    const QStringList& selected() const { return m_selected; }
    bool sending() const { return m_sending; }
    QString query() const { return m_query; }

    QLineEdit* searchField() const { return m_search; }
    // The painted list of the conversations, and the line of one of them in
    // its viewport (none when the search leaves it out).
    sheets::SheetList* list() const { return m_list; }
    std::optional<QRect> rowRect(const QString& id) const;
    QWidget* sendButton() const { return m_send; }
    QWidget* closeButton() const;
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* handle() const;

    void toggle(const QString& id);
    QCoro::Task<> send();
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QList<ConversationViewItem> m_conversations;
    std::function<QCoro::Task<bool>(QStringList)> m_onSend;
    QStringList m_selected;
    QString m_query;
    bool m_sending = false;

    sheets::SheetFrame* m_frame = nullptr;
    sheets::IconButton* m_close = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_empty = nullptr;
    sheets::SheetList* m_list = nullptr;
    QWidget* m_send = nullptr;
};

}  // namespace conversation
