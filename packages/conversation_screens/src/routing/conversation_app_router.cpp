/*
 * Opens the conversation screens on the shared navigator as pages, sheets or, for some people
 * screens in the desktop layout, dialogs. Functions that return void detach the navigation task,
 * while the coroutines await it and some hand back a result. Message pages all go through
 * pushPage(), which also arranges for a plain conversation to move into the desktop chat pane when
 * the layout changes. The people screens choose between a slide-in page and a desktop presentation
 * by asking _isDesktop() before they build their route.
 */
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/routing/chat_pages.h"
#include "conversation_screens/routing/list_sheets.h"
#include "conversation_screens/routing/message_sheets.h"
#include "conversation_screens/routing/people_screens.h"
#include "conversation_screens/sheets/change_group_name_sheet.h"
#include "conversation_screens/sheets/conversation_action_sheets.h"
#include "conversation_screens/sheets/conversation_folders_sheet.h"
#include "conversation_screens/sheets/mute_options_sheet.h"
#include "conversation_screens/widgets/create_poll_sheet.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/services/registered.h"
#include "conversation_screens/pages/calls/calls_page.h"
#include "conversation_screens/pages/chat_info/chat_info_page.h"
#include "conversation_screens/pages/chat_info/chat_settings_sheet.h"
#include "conversation_screens/pages/members/members_page.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/people/add_call_people_page.h"
#include "conversation_screens/pages/people/invite_members_page.h"
#include "conversation_screens/pages/people/new_conversation_page.h"
#include "conversation_screens/sheets/forward_message_sheet.h"
#include "conversation_screens/sheets/message_readers_sheet.h"
#include "conversation_screens/sheets/reactions_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/desktop_form.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"

namespace conversation {

namespace {
void pushPage(MessagesPageParams params) {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    // Checked before the page is created, so no widget is left without an owner when there is no
    // navigator.
    if (!navigator) return;
    // A conversation (not a thread, not a new agent chat) opened in the
    // phone layout has its place in the desktop layout's chat pane.
    const bool conversation = !params.conversationId.isEmpty() && !params.threadSeq && !params.agentId;
    // Copied before params is moved into the page, because the callback below still needs the id.
    const QString id = params.conversationId;
    auto* page = new MessagesPage(std::move(params));
    if (conversation && !shared::isDesktopLayout(navigator)) {
        // Without a pane to take it, it is a page of the desktop layout again.
        shared::reopenOnDesktop(page, navigator, [id, pane = ConversationAppRouter::DesktopChatPane::of()] {
            // An unset handler and one that returns false are treated alike: the conversation is
            // pushed as a page. Only the id is carried over, not the message that was to be
            // focused.
            if (!pane->showInDesktopLayout || !pane->showInDesktopLayout(id))
                pushPage({id, std::nullopt, std::nullopt, std::nullopt, false});
        });
    }
    // The caller does not wait for the page, so the task is detached and the text labels it.
    common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("messages page"));
}

// Pages carry their name in pageName and sheets carry theirs in settings.name, hence two helpers.
// Both read the name as Latin-1, so it should stay plain ASCII.
shared::PushOptions pageNamed(const char* name) {
    shared::PushOptions options;
    options.pageName = QString::fromLatin1(name);
    return options;
}

shared::SheetOptions named(const char* name) {
    shared::SheetOptions options;
    options.settings.name = QString::fromLatin1(name);
    return options;
}

}  // namespace

std::shared_ptr<ConversationAppRouter::DesktopChatPane> ConversationAppRouter::DesktopChatPane::of(
    common::ServiceLocator& locator) {
    return common::wiringState<DesktopChatPane>(locator);
}

// Returns to the conversation if it is already open beneath other routes, and otherwise pushes a
// new page. With a chat, its info page and a sheet stacked up, the sheet and the info page are
// popped and the chat stays, with its state intact.
void ConversationAppRouter::openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq) {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    if (!navigator) return;
    MessagesController* open = OpenThread::of().controller;
    QWidget* route = open ? open->pageRoute.data() : nullptr;
    // A thread of the same conversation does not count as its page. The route must also still sit
    // inside this navigator, since popping towards a page held elsewhere would close routes
    // without ever finding it.
    if (open && !open->threadSeq && open->conversationId == conversationId && route && navigator->isAncestorOf(route)) {
        // The open page: close what stands above it.
        bool found = false;
        // The depth at the start limits the number of pops, so the loop ends even if a pop does
        // not shorten the stack.
        for (int guard = navigator->depth(); guard > 0; --guard) {
            const shared::Route* top = navigator->topRoute();
            if (!top) break;
            // The controller's widget may be the route's own widget or lie deeper within it, so
            // both cases count as found.
            if (top->widget() == route || (top->widget() && top->widget()->isAncestorOf(route))) {
                found = true;
                break;
            }
            navigator->pop();
        }
        if (found) {
            // Without a focusSeq the page keeps its present scroll position as far as this
            // function is concerned.
            if (focusSeq) open->focusMessage(*focusSeq);
            return;
        }
    }
    // Reached when no matching page was open or the loop did not find it. The values are
    // positional: conversation, agent, thread, focused message and a flag. The thread and focus
    // values are both optional numbers, so swapping them would still compile.
    pushPage({conversationId, std::nullopt, std::nullopt, focusSeq, false});
}

void ConversationAppRouter::openThreadPage(const QString& conversationId, qint64 threadSeq) {
    pushPage({conversationId, std::nullopt, threadSeq, std::nullopt, false});
}

void ConversationAppRouter::openNewAgentChat(const QString& agentId) {
    // The empty conversation id and the set agent id each keep pushPage() from treating this as a
    // conversation for the desktop pane.
    pushPage({QString(), agentId, std::nullopt, std::nullopt, false});
}

void ConversationAppRouter::openCallsPage() {
    if (!shared::AppRouter::navigator()) return;
    shared::PushOptions options;
    options.pageName = QStringLiteral("CallsPage");
    common::detach(shared::AppRouter::pushSlideRightAny(new CallsPage(), std::move(options)),
                   QStringLiteral("calls page"));
}

// Arguments are taken by value and moved into the sheet. A coroutine stores reference parameters
// as references, which could dangle once it is suspended and the caller has gone on.
QCoro::Task<> ConversationAppRouter::openConversationsMoreSheet(QList<ConversationsMoreAction> actions,
                                                                std::optional<QString> title) {
    co_await shared::AppRouter::showSheetAny(new ConversationsMoreSheet(std::move(actions), std::move(title)),
                                             named("conversationsMoreSheet"));
}

QCoro::Task<> ConversationAppRouter::openCreateConversationSheet(std::function<void(CreateConversationType)> onSelect) {
    co_await shared::AppRouter::showSheetAny(new CreateConversationSheet(std::move(onSelect)),
                                             named("createConversationSheet"));
}

QCoro::Task<> ConversationAppRouter::openAgentPickerSheet() {
    co_await shared::AppRouter::showSheetAny(new AgentPickerSheet(), named("agentPickerSheet"));
}

QCoro::Task<> ConversationAppRouter::openConversationFoldersSheet(std::function<void(QStringList)> onSave,
                                                                  QList<ConversationFolder> folders) {
    shared::SheetOptions options = named("conversationFoldersSheet");
    options.isScrollControlled = false;
    co_await shared::AppRouter::showSheetAny(new ConversationFoldersSheet(std::move(folders), std::move(onSave)),
                                             std::move(options));
}

QCoro::Task<> ConversationAppRouter::openAttachmentSheet(std::function<void(AttachmentOption)> onPick) {
    co_await shared::AppRouter::showSheetAny(new AttachmentSheet(std::move(onPick)), named("attachmentSheet"));
}

QCoro::Task<> ConversationAppRouter::openCreatePollSheet(QString title, CreatePollSheet::OnCreate onCreate) {
    co_await shared::AppRouter::showSheetAny(new CreatePollSheet(std::move(title), std::move(onCreate)),
                                             named("createPollSheet"));
}

QCoro::Task<> ConversationAppRouter::openNewPostSheet(NewPostSheet::Options post) {
    // The same options type serves the inline box of the desktop widget. Here the post stands in a
    // sheet of its own, so the inline mode is switched off and the caller's onClose is dropped,
    // whatever the options held.
    post.inline_ = false;
    post.onClose = nullptr;
    co_await shared::AppRouter::showSheetAny(new NewPostSheet(std::move(post)), named("newPostSheet"));
}

QCoro::Task<> ConversationAppRouter::openReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions,
                                                        QString initialEmoji, QString mySsoId) {
    // With no reactions the task finishes at once and no sheet appears.
    if (reactions.isEmpty()) co_return;
    co_await shared::AppRouter::showSheetAny(
        new ReactionsSheet(std::move(reactions), std::move(initialEmoji), std::move(mySsoId)), named("reactionsSheet"));
}

// The revision is passed on as a plain pointer and nothing here keeps it alive, so the caller must
// make it outlast the sheet's use of it.
QCoro::Task<> ConversationAppRouter::openMessageReadersSheet(std::function<MessageReaders()> readers,
                                                             const shared::Rx<int>* revision) {
    co_await shared::AppRouter::showSheetAny(new MessageReadersSheet(std::move(readers), revision),
                                             named("messageReadersSheet"));
}

// Unlike the sheets above, this one yields a typed result. The caller has to handle an empty
// optional as well as true and false.
QCoro::Task<std::optional<bool>> ConversationAppRouter::openForwardMessageSheet(
    QList<ConversationViewItem> conversations, std::function<QCoro::Task<bool>(QStringList)> onSend) {
    co_return co_await shared::AppRouter::showSheet<bool>(
        new ForwardMessageSheet(std::move(conversations), std::move(onSend)), named("forwardMessageSheet"));
}

// ---- People screens -------------------------------------------------------------

namespace {

// The picker dialog's white card with corners of 16 around its screen.
class PickerDialogCard : public QWidget {
public:
    // Setting the parent makes the card the owner of the screen, so deleting the card deletes
    // both. Without margins the screen covers the whole card, corners included, which is why
    // resizeEvent() sets a mask.
    explicit PickerDialogCard(QWidget* screen) {
        setObjectName(QStringLiteral("pickerDialog"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        screen->setParent(this);
        column->addWidget(screen);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        // The mask cuts the child's square corners, which the rounded painting underneath cannot
        // do. It is in widget coordinates and has to be rebuilt for each new size.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    static constexpr qreal kRadius = 16;
};

// The call people picker in the desktop sheet: 640 high, less where the
// window is lower.
class CallPeopleSheetBox : public QWidget {
public:
    explicit CallPeopleSheetBox(QWidget* page) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        page->setParent(this);
        column->addWidget(page);
    }
    // A hint rather than a fixed size, so the surrounding layout is free to give less height in a
    // low window.
    QSize sizeHint() const override {
        return {ConversationAppRouter::kPickerDialogWidth, ConversationAppRouter::kCallPeopleSheetHeight};
    }
};

}  // namespace

QSize ConversationAppRouter::pickerDialogSize(int windowHeight) {
    // Leaves 80 of the window's height free within limits of 360 and 680. A window of 900 gives
    // 680, one of 600 gives 520, and one of 400 gives 360 because 320 is under the floor.
    return {kPickerDialogWidth, std::clamp(windowHeight - 80, 360, 680)};
}

// Without a navigator the answer is false, so callers then take the page branch.
bool ConversationAppRouter::_isDesktop() {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    return navigator && shared::isDesktopLayout(navigator);
}

// Takes over the screen: it ends up in the card, or is deleted here when there is no navigator to
// show it. In that case the result is an empty std::any.
QCoro::Task<std::any> ConversationAppRouter::_openPickerDialog(QWidget* screen, QString name) {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    if (!navigator) {
        delete screen;
        co_return std::any();
    }
    shared::ModalRoute::Options options;
    options.kind = shared::ModalRoute::Kind::Dialog;
    options.barrierColor = QColor::fromRgba(shared::AppRouter::kDesktopSheetBarrier);
    options.barrierDismissible = true;
    // The height is worked out once, from the window as it is at opening. A later resize does not
    // pass through this calculation.
    options.fixedSize = pickerDialogSize(navigator->window()->height());
    co_return co_await navigator->push(
        std::make_unique<shared::ModalRoute>(new PickerDialogCard(screen), options, shared::RouteSettings{name, {}}));
}

QCoro::Task<> ConversationAppRouter::openNewConversationPage(std::function<void(const ConversationViewItem&)> onCreated,
                                                             std::function<void(const QString&)> onOpenChat,
                                                             CreateConversationType type) {
    // Ends before a page is built, so neither callback is used for this type.
    if (type == CreateConversationType::agentChat) {
        // The agent picker of new agent chats is not part of the program yet.
        shared::AppRouter::showSnackBar(shared::AppRouter::navigator(), QStringLiteral("coming_soon"));
        co_return;
    }
    if (!shared::AppRouter::navigator()) co_return;
    // Read once, before any suspension, so the flag given to the page and the kind of route chosen
    // below cannot disagree.
    const bool desktop = _isDesktop();
    auto* page = new NewConversationPage(type, std::move(onCreated), std::move(onOpenChat), desktop);
    if (desktop)
        co_await _openPickerDialog(page, QStringLiteral("newConversationPage"));
    else
        co_await shared::AppRouter::pushSlideRightAny(page, pageNamed("newConversationPage"));
}

// Follows the same pattern as openNewConversationPage(): the page is told whether it stands in a
// dialog. The route's result is discarded, so the caller learns only that the task has finished.
QCoro::Task<> ConversationAppRouter::openInviteMembersPage(QString conversationId, QStringList memberSsoIds,
                                                           bool startsNewGroup) {
    if (!shared::AppRouter::navigator()) co_return;
    const bool desktop = _isDesktop();
    auto* page = new InviteMembersPage(std::move(conversationId), std::move(memberSsoIds), startsNewGroup, desktop);
    if (desktop)
        co_await _openPickerDialog(page, QStringLiteral("inviteMembersPage"));
    else
        co_await shared::AppRouter::pushSlideRightAny(page, pageNamed("inviteMembersPage"));
}

QCoro::Task<std::optional<QStringList>> ConversationAppRouter::pickCallPeople(QSet<QString> excludedSsoIds) {
    auto* page = new AddCallPeoplePage(std::move(excludedSsoIds));
    std::any result;
    if (_isDesktop()) {
        // The desktop layout uses a sheet here and not the picker dialog, so the page goes into a
        // box that supplies the preferred size. The page itself is not told which layout it is in.
        result = co_await shared::AppRouter::showSheetAny(new CallPeopleSheetBox(page), named("addCallPeoplePage"));
    } else {
        result = co_await shared::AppRouter::pushSlideRightAny(page, pageNamed("addCallPeoplePage"));
    }
    // Both branches deliver a std::any, so one conversion to the optional list serves the sheet
    // and the page.
    co_return shared::AppRouter::valueOf<QStringList>(result);
}

QCoro::Task<> ConversationAppRouter::openMuteOptionsSheet(std::function<void(MuteOption)> onPick) {
    co_await shared::AppRouter::showSheetAny(new MuteOptionsSheet(std::move(onPick)), named("muteOptionsSheet"));
}

QCoro::Task<> ConversationAppRouter::openChangeGroupNameSheet(QString title, ChangeGroupNameSheet::OnSave onSave) {
    co_await shared::AppRouter::showSheetAny(new ChangeGroupNameSheet(std::move(title), std::move(onSave)),
                                             named("changeGroupNameSheet"));
}

// ---- Chat info ------------------------------------------------------------------

void ConversationAppRouter::openChatInfoPage(const QString& conversationId) {
    // Checked before the argument below creates the page, which would otherwise have no route to
    // own it.
    if (!shared::AppRouter::navigator()) return;
    common::detach(shared::AppRouter::pushSlideRightAny(new ChatInfoPage(conversationId), pageNamed("chatInfoPage")),
                   QStringLiteral("chat info page"));
}

QCoro::Task<> ConversationAppRouter::openChatSettingsSheet(
    QString conversationId, bool isMuted, conversation_domain::ConversationKind kind,
    std::optional<conversation_domain::ConversationEntity> conversation, std::function<void()> onLeft,
    std::function<void()> onChangeName) {
    co_await shared::AppRouter::showSheetAny(
        new ChatSettingsSheet({std::move(conversationId), isMuted, kind, std::move(conversation), std::move(onLeft),
                               std::move(onChangeName)}),
        named("chatSettingsSheet"));
}

// The members arrive as a list by value, so the page starts from the caller's state at the time of
// the call and does not share the caller's variable.
QCoro::Task<> ConversationAppRouter::openMembersPage(QString conversationId, conversation_domain::ConversationKind kind,
                                                     std::optional<QString> myRole,
                                                     QList<conversation_domain::ConversationMemberEntity> members) {
    if (!shared::AppRouter::navigator()) co_return;
    const bool desktop = _isDesktop();
    auto* page = new MembersPage(std::move(conversationId), kind, std::move(myRole), std::move(members), desktop);
    if (desktop)
        co_await _openPickerDialog(page, QStringLiteral("membersPage"));
    else
        co_await shared::AppRouter::pushSlideRightAny(page, pageNamed("membersPage"));
}

}  // namespace conversation
