#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "common/service_locator.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation_screens/routing/create_conversation_type.h"
#include "conversation_screens/sheets/conversation_folders_sheet.h"

class QWidget;

namespace conversation {

// The kinds of conversation the new-conversation entry starts.
using NewConversationType = CreateConversationType;

// The pages and sheets the conversation list opens that belong to other
// screens (chat settings, new conversations, the status and folders sheets,
// the call history). Each is empty until its screen installs it in the
// openers of the service locator's wiring (`of`); the list then tells the
// user that the screen is not there yet (`open…` gives false) instead of
// pretending it opened.
struct ConversationListOpeners {
    std::function<void(const ConversationViewItem&)> chatSettings;
    std::function<void(NewConversationType, std::function<void(const ConversationViewItem&)> onCreated,
                       std::function<void(const QString&)> onOpenChat)>
        newConversation;
    std::function<void(QWidget* context)> setStatusSheet;
    std::function<void(QList<ConversationFolder>, std::function<void(const QStringList&)> onSave)> foldersSheet;
    std::function<void()> callsPage;

    // The openers of `locator`'s wiring, made empty at the first ask.
    static std::shared_ptr<ConversationListOpeners> of(
        common::ServiceLocator& locator = common::ServiceLocator::instance());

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
