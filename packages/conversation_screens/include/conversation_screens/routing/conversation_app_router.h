#pragma once

#include <any>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include "conversation/controllers/messages_controller.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/post_editor/new_post_sheet.h"
#include "conversation_screens/routing/create_conversation_type.h"
#include "conversation_screens/sheets/change_group_name_sheet.h"
#include "conversation_screens/sheets/conversation_action_sheets.h"
#include "conversation_screens/sheets/conversation_folders_sheet.h"
#include "conversation_screens/sheets/mute_options_sheet.h"
#include "conversation_screens/widgets/create_poll_sheet.h"
#include "shared/framework/rx.h"

namespace conversation {

// Opens the chat's pages on the app-wide navigator, and their sheets. Every
// sheet is shown with AppRouter::showSheet: a dialog at most 460 wide from
// 900 logical pixels, a bottom sheet below.
class ConversationAppRouter {
public:
    // The conversation's page: the one already open is brought back to the
    // top (pages above it close) and focuses `focusSeq`; otherwise a new
    // page is pushed. Nothing happens without a navigator.
    static void openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq = std::nullopt);
    // The thread of the post `threadSeq`, as a pushed page.
    static void openThreadPage(const QString& conversationId, qint64 threadSeq);
    // A new chat with the agent, as a pushed page.
    static void openNewAgentChat(const QString& agentId);

    // The call history, as a pushed page.
    static void openCallsPage();
    // A short list of actions under `title` (the translated "more" when none).
    static QCoro::Task<> openConversationsMoreSheet(QList<ConversationsMoreAction> actions,
                                                    std::optional<QString> title = std::nullopt);
    // What to create; `onSelect` gets the chosen type after the sheet closed.
    static QCoro::Task<> openCreateConversationSheet(std::function<void(CreateConversationType)> onSelect);
    // The AI agent of a new agent chat.
    static QCoro::Task<> openAgentPickerSheet();
    // The folders' order; `onSave` gets the tab keys in their new order.
    static QCoro::Task<> openConversationFoldersSheet(std::function<void(QStringList)> onSave,
                                                      QList<ConversationFolder> folders);

    // The attachment choice of the phone composer; `onPick` gets the chosen option.
    static QCoro::Task<> openAttachmentSheet(std::function<void(AttachmentOption)> onPick);
    // The poll form; `onCreate` publishes (true: published, the sheet closes).
    static QCoro::Task<> openCreatePollSheet(QString title, CreatePollSheet::OnCreate onCreate);
    // The post editor as a phone sheet (its `inline_` is ignored); completes when it has closed.
    static QCoro::Task<> openNewPostSheet(NewPostSheet::Options post);
    // Who reacted with what; nothing for an empty list.
    static QCoro::Task<> openReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions,
                                            QString initialEmoji, QString mySsoId);
    // Who has read a message: `readers` is asked again whenever `revision` changes.
    static QCoro::Task<> openMessageReadersSheet(std::function<MessageReaders()> readers,
                                                 const shared::Rx<int>* revision);
    // Forwarding: the sheet's result (none when it was dismissed).
    static QCoro::Task<std::optional<bool>> openForwardMessageSheet(
        QList<ConversationViewItem> conversations, std::function<QCoro::Task<bool>(QStringList)> onSend);

    // ---- People screens: the colleague pickers, muting and renaming ----------
    static constexpr int kPickerDialogWidth = 520;
    static constexpr int kCallPeopleSheetHeight = 640;
    // The picker dialog's content box in a window `windowHeight` high:
    // 520 x clamp(windowHeight - 80, 360, 680).
    static QSize pickerDialogSize(int windowHeight);
    // Whether a navigator exists and its view has the desktop layout.
    static bool _isDesktop();
    // Shows `screen` in the modal picker dialog (white, corners of 16, over a
    // barrier of 0x66000000 that closes it); completes with its result.
    static QCoro::Task<std::any> _openPickerDialog(QWidget* screen, QString name);
    // A direct chat, group or channel; for agentChat the agent picker, which
    // is not built yet, says so. `onCreated` gets the new row; `onOpenChat`
    // opens it (none: the messages page opens).
    static QCoro::Task<> openNewConversationPage(std::function<void(const ConversationViewItem&)> onCreated,
                                                 std::function<void(const QString&)> onOpenChat,
                                                 CreateConversationType type);
    // The colleagues to add to a conversation, or, with `startsNewGroup`, to
    // start a new group with a direct chat's partner.
    static QCoro::Task<> openInviteMembersPage(QString conversationId, QStringList memberSsoIds,
                                               bool startsNewGroup = false);
    // The people to add to a running call, in pick order; none when closed
    // without adding.
    static QCoro::Task<std::optional<QStringList>> pickCallPeople(QSet<QString> excludedSsoIds);
    static QCoro::Task<> openMuteOptionsSheet(std::function<void(MuteOption)> onPick);

    // ---- Chat info: details, settings and members ----------------------------
    // The conversation's details, as a pushed page.
    static void openChatInfoPage(const QString& conversationId);
    // The settings sheet of a conversation: `conversation` when the opener has
    // it, `onLeft` after the user left it, `onChangeName` instead of the
    // rename sheet.
    static QCoro::Task<> openChatSettingsSheet(QString conversationId, bool isMuted,
                                               conversation_domain::ConversationKind kind,
                                               std::optional<conversation_domain::ConversationEntity> conversation = {},
                                               std::function<void()> onLeft = {},
                                               std::function<void()> onChangeName = {});
    // Every member of the conversation: the picker dialog on desktop layouts, else a pushed page.
    static QCoro::Task<> openMembersPage(QString conversationId, conversation_domain::ConversationKind kind,
                                         std::optional<QString> myRole,
                                         QList<conversation_domain::ConversationMemberEntity> members);
    static QCoro::Task<> openChangeGroupNameSheet(QString title, ChangeGroupNameSheet::OnSave onSave);
};

}  // namespace conversation
