/*
 * Shows the members of a conversation and lets an owner or admin remove some of them. The
 * controller keeps the rows in an observable list, filled first from a preview and then from the
 * loaded answer, and the page redraws from that list and the loading flag. A removal passes from
 * the row through a confirmation popup to the controller, which drops the row on success and emits
 * an event. A controller that receives this event for its own conversation loads the list again.
 */
#include "conversation_screens/pages/members/members_page.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "conversation_screens/routing/people_screens.h"
#include "pickers/picker_screen.h"
#include "shared/framework/translations.h"
#include "shared/popups/app_popup.h"
#include "shared/screens/loading_indicator_widget.h"
#include "widgets/painted_card.h"

namespace conversation {

using namespace conversation_domain;

namespace {
// Used both to emit after a removal and to match in onNewEvent(). The event's data is the
// conversation id as a QString, and the two ends must agree on that type.
const QString kMembersUpdated = QStringLiteral("conversationUpdated");
}  // namespace

// The preview is shown at once, so there are rows to look at while loadMembers() fetches the full
// list.
void MembersController::init(const QString& id, const std::optional<QString>& role,
                             const QList<ConversationMemberEntity>& preview) {
    // The first id is kept: a second init() with another id still replaces the role and the rows
    // but goes on loading for the id already set.
    if (conversationId.isEmpty()) conversationId = id;
    myRole = role;
    members.assignAll(sortedMembers(preview));
    loadMembers();
}

// Each call takes the next generation number and its answer is compared with the latest. If loads
// 1 and 2 overlap, answer 1 finds the counter at 2 and returns before touching the loading flag,
// which therefore stays set until answer 2 arrives.
void MembersController::loadMembers() {
    const int generation = ++m_loadGeneration;
    isLoading.set(true);
    launchUseCase<QList<ConversationMemberEntity>, GetConversationMembersUseCaseParams>(
        getUseCase<GetConversationMembersUseCase>(), GetConversationMembersUseCaseParams{conversationId}, {},
        [this, generation](const common::Result<QList<ConversationMemberEntity>>& result) {
            // An answer overtaken by a newer load is dropped.
            if (generation != m_loadGeneration) return;
            isLoading.set(false);
            // A failed load keeps the rows already shown, for example those from the preview.
            if (result.isRight()) members.assignAll(sortedMembers(result.right()));
        },
        false);
}

// A missing role equals neither string, so it grants nothing. The owner and the user's own row
// can't be removed, and a row without an ssoId can't be named in the request. An admin may remove
// another admin.
bool MembersController::canRemove(const MemberViewItem& row) const {
    const bool manages = myRole == QStringLiteral("owner") || myRole == QStringLiteral("admin");
    return manages && !row.isMe && !row.isOwner() && !row.ssoId.isEmpty();
}

void MembersController::remove(const MemberViewItem& row) {
    // Copied because the answer arrives later, when the row behind the reference may no longer
    // exist.
    const QString ssoId = row.ssoId;
    launchUseCase<common::Unit, RemoveConversationMemberUseCaseParams>(
        getUseCase<RemoveConversationMemberUseCase>(), RemoveConversationMemberUseCaseParams{conversationId, ssoId}, {},
        [this, ssoId](const common::Result<common::Unit>& result) {
            // On failure the list stays as it was. On success the row is taken out by ssoId before
            // the event is sent, so this page need not wait for a reload.
            if (!result.isRight()) return;
            members.removeWhere([&](const MemberViewItem& m) { return m.ssoId == ssoId; });
            emitEvent(shared::EventViewModel(kMembersUpdated, conversationId));
        });
}

// The id pointer is tested before it is read, so an event with other data is ignored, as is one
// for another conversation.
void MembersController::onNewEvent(const shared::EventViewModel& event) {
    const QString* id = event.dataAs<QString>();
    if (event.name == kMembersUpdated && id && *id == conversationId) loadMembers();
}

MembersPage::MembersPage(QString conversationId, ConversationKind kind, std::optional<QString> myRole,
                         QList<ConversationMemberEntity> members, bool isDialog, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<MembersController>(); }), m_kind(kind) {
    setObjectName(QStringLiteral("membersPage"));
    initState();
    MembersController* c = controller();

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("membersScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    // The dialog is white, the pushed page light grey.
    QPalette ground = scroll->palette();
    ground.setColor(QPalette::Window, isDialog ? QColor(Qt::white) : cards::kPanel);
    // A palette colour fills a widget only with autoFillBackground on. The scroll area, its
    // viewport and the content each get both, so no part shows a different ground.
    for (QWidget* w : {static_cast<QWidget*>(scroll), scroll->viewport(), content}) {
        w->setPalette(ground);
        w->setAutoFillBackground(true);
    }
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(0);

    // The invite row reuses the member list widget with only its add options set; it is given no
    // members here.
    ChatMembersListWidget::Options invite;
    invite.onAdd = [this] { _invite(); };
    invite.addKey = QStringLiteral("invite_members");
    invite.addIcon = QStringLiteral("profile_add.svg");
    invite.addChevron = true;
    m_invite = new ChatMembersListWidget(std::move(invite), content);
    m_invite->setObjectName(QStringLiteral("inviteRow"));
    column->addWidget(m_invite);
    column->addSpacing(18);
    m_count = new QLabel(content);
    m_count->setObjectName(QStringLiteral("membersCount"));
    m_count->setFont(cards::font(700, 12));
    m_count->setStyleSheet(QStringLiteral("color: #6B7280; padding: 0 4px 8px 4px;"));
    column->addWidget(m_count);
    m_spinner = new shared::LoadingIndicatorWidget(22, cards::kAccent, content);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    ChatMembersListWidget::Options rows;
    // The controller decides for each row whether removal is offered, while the tap itself goes
    // through the page for confirmation.
    rows.canRemove = [c](const MemberViewItem& row) { return c->canRemove(row); };
    rows.onRemove = [this](const MemberViewItem& row) { _confirmRemove(row); };
    rows.removeKey =
        kind == ConversationKind::channel ? QStringLiteral("remove_from_channel") : QStringLiteral("remove_from_group");
    m_list = new ChatMembersListWidget(std::move(rows), content);
    column->addWidget(m_list);
    m_empty = new QLabel(shared::tr(QStringLiteral("no_members_found")), content);
    m_empty->setObjectName(QStringLiteral("noMembers"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(cards::font(400, 15));
    m_empty->setStyleSheet(QStringLiteral("color: #9CA3AF; padding: 24px;"));
    column->addWidget(m_empty);
    column->addStretch(1);
    scroll->setWidget(content);

    buildPickerScreen(this, {shared::tr(QStringLiteral("members_key")), scroll, nullptr, isDialog, {}});

    // Listeners are attached before init(), which fills the list and starts the load. The closing
    // refresh() brings the widgets in line whether or not a listener has already run.
    auto* holder = new shared::BindingHolder(this);
    holder->keep(c->members.listen([this](const auto&) { refresh(); }, this));
    holder->keep(c->isLoading.listen([this](const auto&) { refresh(); }, this));
    c->init(conversationId, myRole, members);
    refresh();
}

MembersPage::~MembersPage() { dispose(); }

// The spinner and the empty text need an empty list and opposite loading states, so they never
// show together. With three preview rows and a load running, the three rows show and neither of
// the two does.
void MembersPage::refresh() {
    const MembersController* c = controller();
    const auto& rows = c->members.value();
    m_count->setText(shared::trCount(QStringLiteral("members_count"), rows.size()));
    m_list->setMembers(rows);
    m_spinner->setVisible(rows.isEmpty() && c->isLoading.value());
    m_empty->setVisible(rows.isEmpty() && !c->isLoading.value());
}

// The popup can outlast the page, so the callback holds a guarded controller pointer and its own
// copy of the row.
void MembersPage::_confirmRemove(const MemberViewItem& row) {
    QPointer<MembersController> c(controller());
    shared::AppPopup::actionPopup(
        QStringLiteral("remove"), QStringLiteral("remove_member_description"),
        [c, row] {
            if (c && !c->isClosed()) c->remove(row);
        },
        QStringLiteral("remove_member_title"));
}

// Passes on the ids of people already listed. Blank ids and repeats are left out, and the order of
// the list is kept.
void MembersPage::_invite() {
    QStringList ids;
    for (const MemberViewItem& row : controller()->members.value())
        if (!row.ssoId.isEmpty() && !ids.contains(row.ssoId)) ids << row.ssoId;
    common::detach(ConversationAppRouter::openInviteMembersPage(controller()->conversationId, ids),
                   QStringLiteral("invite members"));
}

}  // namespace conversation
