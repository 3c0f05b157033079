/*
 * Picks colleagues and either adds them to an existing conversation or creates a new group from
 * its members plus the picked ones. The controller gathers the known member ids, first from the
 * caller and then from a query, so the list can mark people who already belong. The invite button
 * leads to one of two commands, chosen by startsNewGroup; success closes the page and, for a new
 * group, opens its messages. Failure runs neither callback, so the page stays open.
 */
#include "conversation_screens/pages/people/invite_members_page.h"

#include <QPointer>

#include "conversation/list/conversations_controller.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_screens/pickers/colleague_picker_body.h"
#include "conversation_screens/pickers/picker_frame.h"
#include "conversation_screens/routing/chat_pages.h"
#include "pickers/picker_screen.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"

namespace conversation {

using namespace conversation_domain;

void InviteMembersController::init(const QString& id, const QStringList& memberSsoIds, bool newGroup) {
    conversationId = id;
    startsNewGroup = newGroup;
    // The ids from the caller are entered first, so members can be recognised before the query
    // answers. The query then adds any others and supplies the display names.
    for (const QString& ssoId : memberSsoIds) learnMember(ssoId);
    launchUseCase<QList<ConversationMemberEntity>, GetConversationMembersUseCaseParams>(
        getUseCase<GetConversationMembersUseCase>(), GetConversationMembersUseCaseParams{conversationId}, {},
        [this](const common::Result<QList<ConversationMemberEntity>>& result) {
            // A failed query leaves the ids from the caller in use; only the names and further
            // members are lacking.
            if (!result.isRight()) return;
            for (const ConversationMemberEntity& member : result.right()) {
                if (member.ssoId.isEmpty()) continue;
                learnMember(member.ssoId);
                memberNames.insert(member.ssoId, member.displayName);
            }
        },
        false);
}

void InviteMembersController::learnMember(const QString& ssoId) {
    // Keeps the list free of duplicates, and a known id returns before update, leaving the
    // observed value untouched.
    if (memberIds.value().contains(ssoId)) return;
    memberIds.update([&](QStringList& ids) { ids.append(ssoId); });
}

void InviteMembersController::invite(std::function<void(const ConversationViewItem&)> onCreated,
                                     std::function<void()> onDone) {
    // Only one callback is used per call: onCreated for a new group, onDone for added members.
    if (startsNewGroup) {
        _createGroup(std::move(onCreated));
        return;
    }
    AddConversationMembersUseCaseParams params;
    params.conversationId = conversationId;
    for (const ColleagueViewItem& item : selected()) params.ssoIds.append(item.ssoId);
    launchUseCase<common::Unit, AddConversationMembersUseCaseParams>(
        getUseCase<AddConversationMembersUseCase>(), params, {kPendingId},
        [this, onDone = std::move(onDone)](const common::Result<common::Unit>& result) {
            if (!result.isRight()) return;
            // Emitted before onDone, because that callback may close the page that owns this
            // controller.
            emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), conversationId));
            if (onDone) onDone();
        });
}

void InviteMembersController::_createGroup(std::function<void(const ConversationViewItem&)> onCreated) {
    const std::optional<QString> me = currentSsoId();
    QStringList others;
    // The signed-in user is left out of the member list sent with the command. If no own id is
    // known, all members are kept.
    for (const QString& id : memberIds.value())
        if (!me || id != *me) others.append(id);
    const QList<ColleagueViewItem> picked = selected();
    CreateConversationUseCaseParams params;
    params.kind = ConversationKind::group;
    // Both loops skip ids already present and keep the order of first appearance: others a, b and
    // picked b, c give a, b, c.
    for (const QString& id : others)
        if (!params.memberSsoIds.contains(id)) params.memberSsoIds.append(id);
    for (const ColleagueViewItem& item : picked)
        if (!params.memberSsoIds.contains(item.ssoId)) params.memberSsoIds.append(item.ssoId);
    // The answer arrives after this method has returned, so the lists are captured as copies. They
    // also record the choice as it was sent, even if the selection changes meanwhile.
    launchUseCase<ConversationEntity, CreateConversationUseCaseParams>(
        getUseCase<CreateConversationUseCase>(), params, {kPendingId},
        [this, others, picked, onCreated = std::move(onCreated)](const common::Result<ConversationEntity>& result) {
            if (!result.isRight()) return;
            QStringList names;
            // A member whose name was never loaded yields an empty string here, which the next
            // loop leaves out of the title.
            for (const QString& id : others) names.append(memberNames.value(id));
            for (const ColleagueViewItem& item : picked) names.append(item.name);
            QStringList words;
            for (const QString& name : names)
                if (!name.isEmpty()) words.append(firstWord(name));
            if (onCreated)
                onCreated(ConversationViewItem::fromEntity(result.right(), words.join(QStringLiteral(", "))));
        });
}

InviteMembersPage::InviteMembersPage(QString conversationId, QStringList memberSsoIds, bool startsNewGroup,
                                     bool inDialog, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<InviteMembersController>(); }) {
    setObjectName(QStringLiteral("inviteMembersPage"));
    initState();
    InviteMembersController* c = controller();
    // Runs before the body is built, so the first rows already know the members passed in.
    c->init(conversationId, memberSsoIds, startsNewGroup);

    m_body = new ColleaguePickerBody(pickSeveralArgs(
        c, [c](const ColleagueViewItem& item) { return c->isMember(item); }, QStringLiteral("member_label")));
    m_button = new PickerActionButton(shared::tr(QStringLiteral("invite_action")), false, [this] { _invite(); });
    followRule(c->selection, m_button, [c] { return !c->selection.value().isEmpty(); });
    // Members learnt later turn their rows to member rows.
    auto* holder = new shared::BindingHolder(m_body);
    // The rows do not watch memberIds themselves, so the list is repainted on each change. The
    // holder is a child of the body and goes with it.
    holder->keep(c->memberIds.listen([this](const QStringList&) { m_body->list()->update(); }, m_body));
    // The pending id is the one both invite commands are launched under; the members query passes
    // none.
    buildPickerScreen(this, {shared::tr(QStringLiteral("invite_members")),
                             m_body,
                             m_button,
                             inDialog,
                             {InviteMembersController::kPendingId}});
}

InviteMembersPage::~InviteMembersPage() { dispose(); }

void InviteMembersPage::_invite() {
    shared::hideKeyboard(this);
    // The command can finish after the page is gone, so both callbacks check a guarded pointer
    // before touching it.
    QPointer<InviteMembersPage> self(this);
    controller()->invite(
        [self](const ConversationViewItem& row) {
            if (self) self->onGroupCreated(row);
        },
        [self] {
            if (self) closeScreen(self);
        });
}

void InviteMembersPage::onGroupCreated(const ConversationViewItem& row) {
    // The new group is put into the conversation list at once if that list exists; without it, the
    // messages page is opened all the same.
    if (shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
        shared::Controllers::find<ConversationsController>(ConversationsController::kTag).addConversation(row);
    // Copied before closing, so opening the messages page depends on neither this page nor the
    // row.
    const QString id = row.id;
    closeScreen(this);
    ConversationAppRouter::openMessagesPage(id);
}

}  // namespace conversation
