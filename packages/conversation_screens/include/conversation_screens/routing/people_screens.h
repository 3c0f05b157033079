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

#include "conversation/list/conversation_view_item.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_screens/routing/create_conversation_type.h"

class QWidget;

namespace conversation {
enum class MuteOption;
}  // namespace conversation

// The people screens (the colleague pickers, muting and renaming) and the
// chat's details: its settings and members.
namespace conversation::ConversationAppRouter {

inline constexpr int kPickerDialogWidth = 520;
inline constexpr int kCallPeopleSheetHeight = 640;
// The picker dialog's content box in a window `windowHeight` high:
// 520 x clamp(windowHeight - 80, 360, 680).
QSize pickerDialogSize(int windowHeight);
// Whether a navigator exists and its view has the desktop layout.
bool _isDesktop();
// Shows `screen` in the modal picker dialog (white, corners of 16, over a
// barrier of 0x66000000 that closes it); completes with its result.
QCoro::Task<std::any> _openPickerDialog(QWidget* screen, QString name);
// A direct chat, group or channel; for agentChat the agent picker, which
// is not built yet, says so. `onCreated` gets the new row; `onOpenChat`
// opens it (none: the messages page opens).
QCoro::Task<> openNewConversationPage(std::function<void(const ConversationViewItem&)> onCreated,
                                      std::function<void(const QString&)> onOpenChat, CreateConversationType type);
// The colleagues to add to a conversation, or, with `startsNewGroup`, to
// start a new group with a direct chat's partner.
QCoro::Task<> openInviteMembersPage(QString conversationId, QStringList memberSsoIds, bool startsNewGroup = false);
// The people to add to a running call, in pick order; none when closed
// without adding.
QCoro::Task<std::optional<QStringList>> pickCallPeople(QSet<QString> excludedSsoIds);
QCoro::Task<> openMuteOptionsSheet(std::function<void(MuteOption)> onPick);

// The settings sheet of a conversation: `conversation` when the opener has
// it, `onLeft` after the user left it, `onChangeName` instead of the
// rename sheet.
QCoro::Task<> openChatSettingsSheet(QString conversationId, bool isMuted, conversation_domain::ConversationKind kind,
                                    std::optional<conversation_domain::ConversationEntity> conversation = {},
                                    std::function<void()> onLeft = {}, std::function<void()> onChangeName = {});
// Every member of the conversation: the picker dialog on desktop layouts, else a pushed page.
QCoro::Task<> openMembersPage(QString conversationId, conversation_domain::ConversationKind kind,
                              std::optional<QString> myRole,
                              QList<conversation_domain::ConversationMemberEntity> members);
QCoro::Task<> openChangeGroupNameSheet(QString title, std::function<QCoro::Task<bool>(QString)> onSave);

}  // namespace conversation::ConversationAppRouter
