/*
 * Fills the shared MessagesPageSlots table with functions that build or open the parts of a
 * messages page: the message menu, hover toolbar, reactions sheet, pinned bar, call banner and
 * composer accessories. The page asks through these hooks, so the concrete widget classes are
 * named here. Menu and toolbar requests for one page meet in a single MessageActions object, found
 * again by its object name. installMessagesPageViews() has to run before a hook is used, and
 * running it again assigns the same hooks anew.
 */
#include "conversation/pages/messages/messages_page_views.h"

#include "conversation/calls/live_call_views.h"
#include "conversation/calls/live_calls.h"

#include <vector>

#include <QPointer>

#include "common/detach.h"
#include "common/stream.h"
#include "conversation/accessories/composer_accessories.h"
#include "conversation/actions/message_actions.h"
#include "conversation/bars/pinned_messages_bar.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/pages/messages/messages_page.h"
#include "conversation/routing/conversation_app_router.h"

namespace conversation {

namespace {

// The page's one actions component, made on its first use and owned by the page.
MessageActions* actionsOf(QWidget* page, MessagesController& controller) {
    // The object name is the lookup key: the direct child search finds the component made by an
    // earlier menu or toolbar request. A changed name here has to be used for both the search and
    // setObjectName, or each request would add another component.
    const QString name = QStringLiteral("messageActions");
    if (auto* made = page->findChild<MessageActions*>(name, Qt::FindDirectChildrenOnly)) return made;
    MessageActions::Page host;
    host.widget = page;
    // Held weakly, since the callback may run after the page is gone. If the widget is not a
    // MessagesPage the cast gives null and focusing the composer does nothing.
    host.focusComposer = [page = QPointer(qobject_cast<MessagesPage*>(page))] {
        if (page) page->_focusComposer();
    };
    // Forward candidates come from the conversation list, which is not
    // part of the program yet: the sheet then says so.
    host.conversations = [] { return QList<ConversationViewItem>{}; };
    auto* actions = new MessageActions(&controller, std::move(host), page);
    actions->setObjectName(name);
    return actions;
}

// Keeps the bar's subscriptions as long as the bar.
struct PinnedBarSubscriptions : QObject {
    using QObject::QObject;
    std::vector<common::Subscription> subscriptions;
};

// Builds the bar with the pins known now, then refreshes it from the controller. The callbacks
// hold the controller through a QPointer because the bar can outlive it; they then do nothing.
QWidget* pinnedBar(MessagesController& controller) {
    QPointer<MessagesController> c(&controller);
    auto* bar = new PinnedMessagesBar(
        controller.pinnedMessages(),
        [c](const conversation_domain::MessageEntity& message) {
            if (c) c->openPinned(message);
        },
        [c](const conversation_domain::MessageEntity& message) {
            if (c) common::detach(c->setPinned(message, false), QStringLiteral("unpin"));
        });
    // A child of the bar, so Qt deletes it with the bar and the subscriptions end there.
    auto* kept = new PinnedBarSubscriptions(bar);
    const auto refresh = [bar, c](const auto&) {
        if (c) bar->setPinned(c->pinnedMessages());
    };
    // Both sources call the same refresh, which ignores the value delivered and reads
    // pinnedMessages() afresh, so a change to the pins or to the messages themselves shows in the
    // bar.
    kept->subscriptions.push_back(controller.pins.listen(refresh, bar));
    kept->subscriptions.push_back(controller.messages.listen(refresh, bar));
    return bar;
}

}  // namespace

void installMessagesPageViews() {
    MessagesPageSlots& hooks = MessagesPageSlots::instance();
    hooks.onMessageMenu = [](QWidget* page, MessagesController& c, const shared::ChatRow& row, QPoint at) {
        common::detach(actionsOf(page, c)->showMessageMenu(row, at), QStringLiteral("message menu"));
    };
    hooks.hoverToolbar = [](QWidget* page, MessagesController& c, const shared::ChatRow& row) {
        return actionsOf(page, c)->hoverToolbar(row);
    };
    hooks.onReactionTap = [](QWidget*, MessagesController& c, const shared::ChatRow& row,
                             const shared::MessageReaction& reaction) {
        auto reactions = c.reactionsOf(row);
        // A row without reactions opens nothing. Otherwise the sheet gets the whole list, with the
        // tapped emoji as its initial one.
        if (reactions.isEmpty()) return;
        common::detach(ConversationAppRouter::openReactionsSheet(std::move(reactions), reaction.emoji, currentSsoId()),
                       QStringLiteral("reactions sheet"));
    };
    hooks.pinnedBar = [](QWidget*, MessagesController& c) { return pinnedBar(c); };
    // The conversation's live call: its banner over the messages, and no new call while it can be joined.
    hooks.liveCallBanner = [](const QString& conversationId, const QString& title) -> QWidget* {
        return new LiveCallBanner(conversationId, title);
    };
    hooks.hasJoinableCall = [](const QString& conversationId) { return hasJoinableCall(conversationId); };
    hooks.mentionSuggestions = [](const QList<MentionSuggestion>& suggestions,
                                  std::function<void(const MentionSuggestion&)> pick) -> QWidget* {
        // The lambda takes its own copy of the picked suggestion and hands it on as the const
        // reference that pick expects.
        return new MentionSuggestionsWidget(suggestions, [pick](MentionSuggestion picked) { pick(picked); });
    };
    hooks.typingIndicator = [](const QString& text) -> QWidget* {
        return new TypingIndicatorWidget(text, QColor(0x8A95A4));
    };
    hooks.replyPreview = [](const QString& title, const QString& preview, std::function<void()> cancel) -> QWidget* {
        return new ReplyPreviewWidget(title, preview, std::move(cancel));
    };
    hooks.documents = [](const QList<PendingDocument>& documents,
                         std::function<void(const QString&)> remove) -> QWidget* {
        return new ComposerDocumentsWidget(documents, [remove](QString id) { remove(id); });
    };
}

}  // namespace conversation
