#pragma once

#include <functional>

#include <QWidget>

class QListView;
class QLabel;

namespace conversation {

class ConversationListModel;

// The signed-in user's conversations as one list (title, last message,
// unread count); a click opens the conversation where its holder says, by
// default in its own "chat:<id>" window (or brings that window to the front).
class ConversationsEntry : public QWidget {
    Q_OBJECT
public:
    // `model` is the conversation list to show (the kept conversations
    // controller's "all" list when none is given).
    explicit ConversationsEntry(ConversationListModel* model = nullptr, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // Opens the conversation of the list's row.
    void openRow(int row);
    // Where a click opens a conversation (its id); none: its own window.
    void setOnOpen(std::function<void(const QString&)> onOpen) { m_onOpen = std::move(onOpen); }

private:
    std::function<void(const QString&)> m_onOpen;
    ConversationListModel* m_model;
    QListView* m_list;
    QLabel* m_empty;
};

}  // namespace conversation
