#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "conversation/list/conversation_view_item.h"
#include "conversation_screens/routing/create_conversation_type.h"
#include "conversation_screens/sheets/conversation_folders_sheet.h"

class QWidget;

namespace conversation {

// The kinds of conversation the new-conversation entry starts.
using NewConversationType = CreateConversationType;

// The pages and sheets the conversation list opens that belong to other
// screens (chat settings, new conversations, the status and folders sheets,
// the call history). Each is empty until its screen installs it; the list
// then tells the user that the screen is not there yet (`open…` gives false)
// instead of pretending it opened.
struct ConversationListOpeners {
    static inline std::function<void(const ConversationViewItem&)> chatSettings;
    static inline std::function<void(NewConversationType, std::function<void(const ConversationViewItem&)> onCreated,
                                     std::function<void(const QString&)> onOpenChat)>
        newConversation;
    static inline std::function<void(QWidget* context)> setStatusSheet;
    static inline std::function<void(QList<ConversationFolder>, std::function<void(const QStringList&)> onSave)>
        foldersSheet;
    static inline std::function<void()> callsPage;

    // The row's chat settings sheet (the swipe's "More").
    static bool showMoreActions(QWidget* context, const ConversationViewItem& row);
    static bool openNewConversationPage(QWidget* context, NewConversationType type,
                                        std::function<void(const ConversationViewItem&)> onCreated,
                                        std::function<void(const QString&)> onOpenChat);
    static bool openSetStatusSheet(QWidget* context);
    static bool openConversationFoldersSheet(QWidget* context, QList<ConversationFolder> folders,
                                             std::function<void(const QStringList&)> onSave);
    static bool openCallsPage(QWidget* context);
    // Says on `context` that the screen is not there yet ("coming_soon").
    static void notYet(QWidget* context);
};

}  // namespace conversation
