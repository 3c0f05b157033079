/*
 * Leads from the list to screens that are supplied as hooks. Each opening method takes its hook
 * from the shared object of of(); an empty hook gives the coming-soon notice and false, a set one
 * is called and gives true.
 */
#include "conversation_screens/list/conversation_list_openers.h"

#include "conversation/services/registered.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"

namespace conversation {

std::shared_ptr<ConversationListOpeners> ConversationListOpeners::of(common::ServiceLocator& locator) {
    return common::wiringState<ConversationListOpeners>(locator);
}

void ConversationListOpeners::notYet(QWidget* context) {
    shared::AppRouter::showSnackBar(context, shared::tr(QStringLiteral("coming_soon")));
}

bool ConversationListOpeners::showMoreActions(QWidget* context, const ConversationViewItem& row) {
    // The hook is copied before the call, so replacing it while it runs does not destroy the
    // running function.
    const auto opener = of()->chatSettings;
    // The comma shows the notice first and then yields false, which tells the caller that nothing
    // opened.
    if (!opener) return notYet(context), false;
    opener(row);
    return true;
}

bool ConversationListOpeners::openNewConversationPage(QWidget* context, NewConversationType type,
                                                      std::function<void(const ConversationViewItem&)> onCreated,
                                                      std::function<void(const QString&)> onOpenChat) {
    // Without a hook, onCreated and onOpenChat are dropped uncalled.
    const auto opener = of()->newConversation;
    if (!opener) return notYet(context), false;
    opener(type, std::move(onCreated), std::move(onOpenChat));
    return true;
}

bool ConversationListOpeners::openSetStatusSheet(QWidget* context) {
    const auto opener = of()->setStatusSheet;
    if (!opener) return notYet(context), false;
    opener(context);
    return true;
}

bool ConversationListOpeners::openConversationFoldersSheet(QWidget* context, QList<ConversationFolder> folders,
                                                           std::function<void(const QStringList&)> onSave) {
    const auto opener = of()->foldersSheet;
    if (!opener) return notYet(context), false;
    opener(std::move(folders), std::move(onSave));
    return true;
}

bool ConversationListOpeners::openCallsPage(QWidget* context) {
    const auto opener = of()->callsPage;
    if (!opener) return notYet(context), false;
    opener();
    return true;
}

}  // namespace conversation
