/*
 * Supplies the messages page with its concrete widgets, menus, sheets and file pickers by filling
 * the hook slots that the page calls. Hooks receive the page or controller at call time and either
 * return a new widget or start a detached task. Callbacks that outlive the call hold the
 * controller or page through QPointer and do nothing once it is gone. The two picker hooks share
 * one file dialog coroutine and turn the chosen paths into picked items.
 */
#include "conversation_screens/pages/messages/messages_page_views.h"

#include "conversation/calls/live_calls.h"
#include "conversation_screens/calls/live_call_views.h"

#include <vector>

#include <qcoro/qcorosignal.h>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

#include "common/detach.h"
#include "common/stream.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/actions/message_actions.h"
#include "conversation_screens/bars/pinned_messages_bar.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/routing/message_sheets.h"
#include "conversation_screens/widgets/chat_row_builders.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"

namespace conversation {

namespace {

// The page's one actions component, made on its first use and owned by the page.
MessageActions* actionsOf(QWidget* page, MessagesController& controller) {
    // The object name is the key under which later calls find the same component. The search stops
    // at direct children, so one belonging to a page nested deeper is not picked up. The
    // controller given on the first call is the one the component keeps; later calls return it
    // without looking at their controller argument.
    const QString name = QStringLiteral("messageActions");
    if (auto* made = page->findChild<MessageActions*>(name, Qt::FindDirectChildrenOnly)) return made;
    MessageActions::Page host;
    host.widget = page;
    // The cast gives null for a widget that is not a MessagesPage, and the guarded pointer becomes
    // null when the page is destroyed; in both cases the focus request does nothing.
    host.focusComposer = [page = QPointer(qobject_cast<MessagesPage*>(page))] {
        if (page) page->_focusComposer();
    };
    // Forward candidates are the conversations the program's list knows;
    // without the list (nobody signed in to the chat yet) the sheet says there are none.
    host.conversations = [] {
        // The registration is checked on each request, not once when the component is made, so a
        // list registered later is still found.
        if (!shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
            return QList<ConversationViewItem>{};
        return shared::Controllers::find<ConversationsController>(ConversationsController::kTag)
            .conversations.rows()
            .toList();
    };
    auto* actions = new MessageActions(&controller, std::move(host), page);
    actions->setObjectName(name);
    return actions;
}

// Keeps the bar's subscriptions as long as the bar.
struct PinnedBarSubscriptions : QObject {
    using QObject::QObject;
    std::vector<common::Subscription> subscriptions;
};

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
    auto* kept = new PinnedBarSubscriptions(bar);
    // The argument is ignored and the pinned messages are read again from the controller, which
    // lets one generic lambda serve two sources with different value types. Both are needed: one
    // reports changes of the pins, the other changes of the messages.
    const auto refresh = [bar, c](const auto&) {
        if (c) bar->setPinned(c->pinnedMessages());
    };
    kept->subscriptions.push_back(controller.pins.listen(refresh, bar));
    kept->subscriptions.push_back(controller.messages.listen(refresh, bar));
    return bar;
}

// The agent's rows with their neighbours in the list, the chat's agent and
// whether a run works now.
std::optional<shared::ChatElement> agentRow(QWidget* page, MessagesController& controller, ChatCardStates& states,
                                            const shared::ChatRow& row, qreal width) {
    // An empty result tells the caller that this is not an agent row. It comes first so that
    // ordinary rows cost no lookup and no context.
    if (!AgentChatRow::kindOf(row)) return std::nullopt;
    auto* messagesPage = qobject_cast<MessagesPage*>(page);
    const auto& rows = controller.rowStore.rows();
    const qsizetype at = controller.rowStore.indexOf(row.id);
    AgentRowContext context;
    // A page of another type leaves messagesPage null; embedded is then false and focusComposer
    // below does nothing.
    context.embedded = messagesPage && messagesPage->params().embedded;
    context.face = controller.agentFace();
    // Read once for this build of the row, so a row must be built again to reflect the start or
    // end of a run.
    context.enabled = !controller.agentRun.running.value();
    // The neighbours are pointers into rows and hold only while that list is unchanged. With three
    // rows, index 0 has no previous row and index 2 has no next one.
    context.previous = at > 0 ? &rows[at - 1] : nullptr;
    // The test for at >= 0 matters for a row that is not in the store: with -1, at + 1 would be 0
    // and the first row would pass as its neighbour.
    context.next = at >= 0 && at + 1 < rows.size() ? &rows[at + 1] : nullptr;
    context.states = &states;
    QPointer<MessagesController> c(&controller);
    context.answerQuestion = [c](const QString& rowId, const QList<QString>& answers) {
        if (c) common::detach(c->answerQuestion(rowId, answers), QStringLiteral("answer the agent's question"));
    };
    context.answerAction = [c](const QString& rowId, AgentActionAnswer answer) {
        if (c) common::detach(c->answerAction(rowId, answer), QStringLiteral("answer the agent's action"));
    };
    context.focusComposer = [p = QPointer<MessagesPage>(messagesPage)] {
        if (p) p->_focusComposer();
    };
    return agentRowElement(row, context, width);
}

// Files chosen in the program's own file dialog, in the page's window; none when it is dismissed.
QCoro::Task<QStringList> chooseFiles(QString titleKey, QString filter) {
    // The parent window may be destroyed while the coroutine waits and would take the dialog with
    // it, hence the guarded pointer and the check before deleteLater.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), shared::tr(titleKey));
    dialog->setObjectName(QStringLiteral("attachmentFileDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!filter.isEmpty()) dialog->setNameFilter(filter);
    QStringList chosen;
    // The signal comes only when files are accepted, so a dismissed dialog leaves chosen empty.
    // Capturing it by reference works because the variable lives in the coroutine's frame, which
    // stays in place across the wait.
    QObject::connect(dialog.data(), &QFileDialog::filesSelected, dialog.data(),
                     [&chosen](const QStringList& files) { chosen = files; });
    dialog->open();
    // The dialog stays until the wait has ended: the wait ends through it.
    co_await qCoro(static_cast<QDialog*>(dialog.data()), &QDialog::finished);
    // The coroutine can resume from inside the dialog's own finished signal, so deletion is left
    // to the event loop instead of destroying the sender while it is still emitting.
    if (dialog) dialog->deleteLater();
    co_return chosen;
}

QCoro::Task<QList<PickedFile>> pickDocumentFiles() {
    QList<PickedFile> picked;
    for (const QString& path : co_await chooseFiles(QStringLiteral("send_document"), QString())) {
        const QFileInfo info(path);
        // Directories and paths that no longer exist are dropped without a message, so the result
        // can be shorter than the selection. The last field stays empty here.
        if (info.isFile()) picked << PickedFile{QUrl::fromLocalFile(path), info.fileName(), info.size(), {}};
    }
    co_return picked;
}

QCoro::Task<QList<PickedMedia>> pickGalleryMedia() {
    const QMimeDatabase types;
    QStringList patterns;
    // The filter is built from the patterns of the MIME database, so it covers the image and video
    // types known on this system without a fixed list of extensions.
    for (const QMimeType& type : types.allMimeTypes())
        if (type.name().startsWith(QLatin1String("image/")) || type.name().startsWith(QLatin1String("video/")))
            patterns << type.globPatterns();
    // Several MIME types can share a pattern, and each should appear in the filter once.
    patterns.removeDuplicates();
    QList<PickedMedia> picked;
    // QFileDialog reads the patterns between the parentheses, separated by spaces, as in "Media
    // (*.png *.mp4)".
    const QString filter = shared::tr(QStringLiteral("send_media")) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    for (const QString& path : co_await chooseFiles(QStringLiteral("send_media"), filter)) {
        const QFileInfo info(path);
        // The type is determined for each chosen file itself, since the filter only says that some
        // image or video pattern matched.
        if (info.isFile()) picked << PickedMedia{path, types.mimeTypeForFile(info).name(), info.size()};
    }
    co_return picked;
}

}  // namespace

// Must run before the page needs these hooks. None of the installed functions captures anything,
// so running it again merely assigns the same behaviour.
void installMessagesPageViews() {
    MessagesPageSlots& hooks = *MessagesPageSlots::of();
    hooks.agentRow = &agentRow;
    DocumentPicker::of()->pickHook = &pickDocumentFiles;
    GalleryPicker::of()->pickHook = &pickGalleryMedia;
    // The menu and the hover toolbar both go through actionsOf, so for one page they work on the
    // same MessageActions object.
    hooks.onMessageMenu = [](QWidget* page, MessagesController& c, const shared::ChatRow& row, QPoint at) {
        common::detach(actionsOf(page, c)->showMessageMenu(row, at), QStringLiteral("message menu"));
    };
    hooks.hoverToolbar = [](QWidget* page, MessagesController& c, const shared::ChatRow& row) {
        return actionsOf(page, c)->hoverToolbar(row);
    };
    hooks.onReactionTap = [](QWidget*, MessagesController& c, const shared::ChatRow& row,
                             const shared::MessageReaction& reaction) {
        auto reactions = c.reactionsOf(row);
        // With no reactions left on the row there is nothing to list, and no sheet is opened.
        // Otherwise the tapped emoji is passed along with the whole list.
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
        // The wrapper takes the suggestion by value, so pick works on its own copy and not on a
        // reference into the widget's list.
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
