#include "conversation_screens/list/conversation_list_openers.h"

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"

namespace conversation {

void ConversationListOpeners::notYet(QWidget* context) {
    shared::AppRouter::showSnackBar(context, shared::tr(QStringLiteral("coming_soon")));
}

bool ConversationListOpeners::showMoreActions(QWidget* context, const ConversationViewItem& row) {
    if (!chatSettings) return notYet(context), false;
    chatSettings(row);
    return true;
}

bool ConversationListOpeners::openNewConversationPage(QWidget* context, NewConversationType type,
                                                      std::function<void(const ConversationViewItem&)> onCreated,
                                                      std::function<void(const QString&)> onOpenChat) {
    if (!newConversation) return notYet(context), false;
    newConversation(type, std::move(onCreated), std::move(onOpenChat));
    return true;
}

bool ConversationListOpeners::openSetStatusSheet(QWidget* context) {
    if (!setStatusSheet) return notYet(context), false;
    setStatusSheet(context);
    return true;
}

bool ConversationListOpeners::openConversationFoldersSheet(QWidget* context, QList<ConversationFolder> folders,
                                                           std::function<void(const QStringList&)> onSave) {
    if (!foldersSheet) return notYet(context), false;
    foldersSheet(std::move(folders), std::move(onSave));
    return true;
}

bool ConversationListOpeners::openCallsPage(QWidget* context) {
    if (!callsPage) return notYet(context), false;
    callsPage();
    return true;
}

}  // namespace conversation
