#include "conversation_screens/pages/chat_info/chat_settings_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "common/detach.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "conversation_screens/routing/conversation_app_router.h"
#include "pickers/picker_screen.h"
#include "shared/framework/translations.h"
#include "shared/popups/app_popup.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using namespace conversation_domain;

namespace {
constexpr QColor kSettingsSheetGrey = shared::argb(0xFFF4F6F8);
constexpr QRgb kLeaveRed = 0xFFDC2626;

QString settingsIconOf(ChatSettingsOption option, bool muted, bool archived) {
    switch (option) {
        case ChatSettingsOption::members: return QStringLiteral("two_people.svg");
        case ChatSettingsOption::changeGroupName: return QStringLiteral("header_edit.svg");
        case ChatSettingsOption::inviteMembers: return QStringLiteral("profile_add.svg");
        case ChatSettingsOption::mute:
            return muted ? QStringLiteral("chat_action_mute.svg") : QStringLiteral("chat_muted.svg");
        case ChatSettingsOption::archive:
            return archived ? QStringLiteral("task_inbox.svg") : QStringLiteral("box_icon.svg");
        case ChatSettingsOption::leave: return QStringLiteral("logout_icon.svg");
    }
    return {};
}

QColor circleOf(ChatSettingsOption option) {
    switch (option) {
        case ChatSettingsOption::members: return shared::argb(0xFF0F766E);
        case ChatSettingsOption::changeGroupName: return shared::argb(0xFF2563EB);
        case ChatSettingsOption::inviteMembers: return shared::argb(0xFF7C3AED);
        case ChatSettingsOption::mute: return shared::argb(0xFFE5A400);
        case ChatSettingsOption::archive: return shared::argb(0xFF5B6675);
        case ChatSettingsOption::leave: return QColor::fromRgba(kLeaveRed);
    }
    return {};
}

// A settings row: the coloured circle with the white icon, and the label.
class SettingsRow : public sheets::TapArea {
public:
    SettingsRow(ChatSettingsOption option, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 12), m_option(option) {
        setFixedHeight(56);
        setCursor(Qt::PointingHandCursor);
    }
    void setState(const QString& label, const QString& icon) {
        m_label = label;
        m_icon = icon;
        update();
    }
    const QString& label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override {
        TapArea::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(12, (height() - 40) / 2.0, 40, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(circleOf(m_option));
        p.drawEllipse(circle);
        cards::paintIcon(p, m_icon, circle.adjusted(10, 10, -10, -10), Qt::white);
        p.setFont(cards::font(700, 16));
        p.setPen(m_option == ChatSettingsOption::leave ? QColor::fromRgba(kLeaveRed) : cards::kDark);
        p.drawText(QRectF(circle.right() + 14, 0, width() - circle.right() - 26, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

private:
    ChatSettingsOption m_option;
    QString m_label;
    QString m_icon;
};
}  // namespace

// ---- controller ------------------------------------------------------------------

void ChatSettingsController::init(const QString& id, bool muted, ConversationKind conversationKind,
                                  std::optional<ConversationEntity> conversation, std::function<void()> left,
                                  std::function<void()> changeName) {
    conversationId = id;
    kind = conversationKind;
    isMuted.set(muted);
    onLeft = std::move(left);
    onChangeName = std::move(changeName);
    if (conversation) _show(*conversation);
    if (common::ServiceLocator::instance().isRegistered<WatchConversationUseCase>()) {
        QPointer<ChatSettingsController> self(this);
        subscription = getUseCase<WatchConversationUseCase>()->call(id).listen(
            [self](const ConversationEntity& entity) {
                if (self && !self->isClosed() && entity.id == self->conversationId) self->_show(entity);
            },
            this);
    }
    launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
        getUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{id}, {},
        [this](const common::Result<ConversationEntity>& result) {
            if (result.isRight()) {
                if (!current) _show(result.right());
            } else {
                loaded.complete(std::nullopt);
            }
        });
}

QList<ChatSettingsOption> ChatSettingsController::options() const { return ChatSettingsSheet::optionsFor(kind); }

void ChatSettingsController::_show(const ConversationEntity& conversation) {
    current = conversation;
    isArchived.set(conversation.archivedAt.has_value());
    loaded.complete(conversation);
}

QCoro::Task<std::optional<ConversationEntity>> ChatSettingsController::_current() {
    if (current) co_return current;
    co_return co_await loaded.future();
}

void ChatSettingsController::_close() {
    if (isClosed() || !sheet) return;
    closeScreen(sheet);
}

void ChatSettingsController::onSelected(ChatSettingsOption option) {
    switch (option) {
        case ChatSettingsOption::members: common::detach(_openMembers(), QStringLiteral("members page")); break;
        case ChatSettingsOption::changeGroupName: common::detach(_changeName(), QStringLiteral("rename")); break;
        case ChatSettingsOption::inviteMembers: common::detach(_inviteMembers(), QStringLiteral("invite")); break;
        case ChatSettingsOption::mute: toggleMute(); break;
        case ChatSettingsOption::archive: _toggleArchived(); break;
        case ChatSettingsOption::leave: _confirmLeave(); break;
    }
}

QCoro::Task<> ChatSettingsController::_openMembers() {
    QPointer<ChatSettingsController> self(this);
    const auto conversation = co_await _current();
    // The sheet may have closed while the conversation loaded.
    if (!self || self->isClosed()) co_return;
    const QString id = conversationId;
    const ConversationKind k = kind;
    _close();
    co_await ConversationAppRouter::openMembersPage(
        id, k, conversation ? conversation->myRole : std::nullopt,
        conversation ? conversation->membersPreview : QList<ConversationMemberEntity>());
}

QCoro::Task<> ChatSettingsController::_changeName() {
    QPointer<ChatSettingsController> self(this);
    if (onChangeName) {
        const auto handOver = onChangeName;
        _close();
        handOver();
        co_return;
    }
    const auto conversation = co_await _current();
    if (!self || self->isClosed()) co_return;
    auto renamed = std::make_shared<bool>(false);
    co_await ConversationAppRouter::openChangeGroupNameSheet(
        conversation ? conversation->title : QString(), [self, renamed](QString name) -> QCoro::Task<bool> {
            if (!self || self->isClosed()) co_return false;
            const bool ok = co_await self->_rename(std::move(name));
            if (ok) *renamed = true;
            co_return ok;
        });
    if (self && *renamed) self->_close();
}

QCoro::Task<bool> ChatSettingsController::_rename(QString name) {
    common::Completer<bool> done;
    launchUseCase<common::Unit, RenameConversationUseCaseParams>(
        getUseCase<RenameConversationUseCase>(), RenameConversationUseCaseParams{conversationId, name}, {},
        [this, done](const common::Result<common::Unit>& result) mutable {
            if (result.isRight())
                emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), conversationId));
            done.complete(result.isRight());
        });
    co_return co_await done.future();
}

QCoro::Task<> ChatSettingsController::_inviteMembers() {
    QPointer<ChatSettingsController> self(this);
    const auto conversation = co_await _current();
    if (!self || self->isClosed()) co_return;
    _close();
    QStringList ids;
    if (conversation)
        for (const auto& member : conversation->membersPreview)
            if (!ids.contains(member.ssoId)) ids << member.ssoId;
    co_await ConversationAppRouter::openInviteMembersPage(conversationId, ids);
}

void ChatSettingsController::_toggleArchived() {
    const bool archived = !isArchived.value();
    launchUseCase<common::Unit, ArchiveConversationUseCaseParams>(
        getUseCase<ArchiveConversationUseCase>(), ArchiveConversationUseCaseParams{conversationId, archived}, {},
        [this, archived](const common::Result<common::Unit>& result) {
            if (!result.isRight()) return;
            isArchived.set(archived);
            emitEvent(shared::EventViewModel(
                archived ? QStringLiteral("conversationArchived") : QStringLiteral("conversationUpdated"),
                conversationId));
            _close();
        });
}

void ChatSettingsController::_confirmLeave() {
    const bool channel = kind == ConversationKind::channel;
    QPointer<ChatSettingsController> self(this);
    shared::AppPopup::actionPopup(
        QStringLiteral("leave_action"), QStringLiteral("leave_conversation_description"),
        [self] {
            if (self && !self->isClosed()) self->_leave();
        },
        channel ? QStringLiteral("leave_channel_title") : QStringLiteral("leave_group_title"));
}

void ChatSettingsController::_leave() {
    const std::optional<QString> me = MemberIdentity::current().ssoId;
    if (!me || me->isEmpty()) return;
    launchUseCase<common::Unit, RemoveConversationMemberUseCaseParams>(
        getUseCase<RemoveConversationMemberUseCase>(), RemoveConversationMemberUseCaseParams{conversationId, *me}, {},
        [this](const common::Result<common::Unit>& result) {
            if (!result.isRight()) return;
            emitEvent(shared::EventViewModel(QStringLiteral("conversationLeft"), conversationId));
            const auto left = onLeft;
            _close();
            if (left) left();
        });
}

void ChatSettingsController::applyMuteChange(bool muted, const std::optional<common::DateTime>&) {
    isMuted.set(muted);
    // The mixin posts its event after this returns: the sheet closes one tick later.
    QPointer<ChatSettingsController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->_close();
    });
}

void ChatSettingsController::onClose() {
    subscription.cancel();
    BaseGetXController::onClose();
}

// ---- sheet -----------------------------------------------------------------------

QList<ChatSettingsOption> ChatSettingsSheet::optionsFor(ConversationKind kind) {
    using O = ChatSettingsOption;
    switch (kind) {
        case ConversationKind::group:
            return {O::members, O::changeGroupName, O::inviteMembers, O::mute, O::archive, O::leave};
        case ConversationKind::channel: return {O::members, O::inviteMembers, O::mute, O::archive, O::leave};
        case ConversationKind::dm:
        case ConversationKind::external: return {O::mute, O::archive};
        case ConversationKind::agent:
        case ConversationKind::room: return {};
    }
    return {};
}

QString ChatSettingsSheet::labelKey(ChatSettingsOption option, bool muted, bool archived, ConversationKind kind) {
    switch (option) {
        case ChatSettingsOption::members: return QStringLiteral("members_key");
        case ChatSettingsOption::changeGroupName: return QStringLiteral("change_group_name");
        case ChatSettingsOption::inviteMembers: return QStringLiteral("invite_members");
        case ChatSettingsOption::mute: return muted ? QStringLiteral("unmute") : QStringLiteral("mute");
        case ChatSettingsOption::archive: return archived ? QStringLiteral("unarchive") : QStringLiteral("archive");
        case ChatSettingsOption::leave:
            return kind == ConversationKind::channel ? QStringLiteral("leave_channel") : QStringLiteral("leave_group");
    }
    return {};
}

ChatSettingsSheet::ChatSettingsSheet(Args args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<ChatSettingsController>(); }) {
    setObjectName(QStringLiteral("chatSettingsSheet"));
    initState();
    ChatSettingsController* c = controller();
    c->sheet = this;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kSettingsSheetGrey, QMargins(16, 8, 16, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(4);
    m_close = m_frame->addHeader(QStringLiteral("chat_settings"), [this] { closeScreen(this); });
    m_frame->column()->addSpacing(4);
    const ConversationKind kind = args.kind;
    for (const ChatSettingsOption option : optionsFor(kind)) {
        auto* row = new SettingsRow(
            option,
            [c, option] {
                if (!c->isClosed()) c->onSelected(option);
            },
            m_frame);
        row->setObjectName(QStringLiteral("chatSettings:") + QString::number(int(option)));
        m_frame->column()->addWidget(row);
        m_frame->column()->addSpacing(2);
        m_rows.insert(int(option), row);
    }
    auto* holder = new shared::BindingHolder(this);
    auto refresh = [this, c, kind](const bool&) {
        for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
            const auto option = ChatSettingsOption(it.key());
            static_cast<SettingsRow*>(it.value())
                ->setState(shared::tr(labelKey(option, c->isMuted.value(), c->isArchived.value(), kind)),
                           settingsIconOf(option, c->isMuted.value(), c->isArchived.value()));
        }
    };
    holder->keep(c->isMuted.listen(refresh, this));
    holder->keep(c->isArchived.listen(refresh, this));
    c->init(args.conversationId, args.isMuted, kind, std::move(args.conversation), std::move(args.onLeft),
            std::move(args.onChangeName));
    refresh(true);
}

ChatSettingsSheet::~ChatSettingsSheet() { dispose(); }

QString ChatSettingsSheet::rowLabel(ChatSettingsOption option) const {
    auto* row = static_cast<SettingsRow*>(m_rows.value(int(option)));
    return row ? row->label() : QString();
}

QWidget* ChatSettingsSheet::handle() const { return m_frame->handle(); }

}  // namespace conversation
