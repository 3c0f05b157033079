/*
 * Starts a direct chat, a group or a channel from the colleagues the user picks. The page stores
 * the type on its controller first and derives the rest from it: the title, the name field, single
 * or multiple selection, and the create button. In a direct chat a tap on a colleague creates at
 * once; otherwise taps toggle the selection, and the button submits it together with the name. A
 * successful result returns through a guarded callback to the page, which reports it, closes the
 * screen and goes on to the messages.
 */
#include "conversation_screens/pages/people/new_conversation_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_screens/pickers/colleague_picker_body.h"
#include "conversation_screens/pickers/picker_frame.h"
#include "conversation_screens/routing/chat_pages.h"
#include "pickers/picker_screen.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "widgets/painted_card.h"

namespace conversation {

using namespace conversation_domain;

namespace {

// The coloured circle of the type beside the name field.
class ConversationTypeIcon : public QWidget {
public:
    ConversationTypeIcon(bool channel, QWidget* parent) : QWidget(parent), m_channel(channel) {
        setObjectName(QStringLiteral("typeIcon"));
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = m_channel ? shared::argb(0xFF7C3AED) : cards::kAccent;
        QColor soft = colour;
        soft.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(soft);
        p.drawEllipse(rect());
        // The 20 px icon starts at 8 so that it sits centred in the 36 px circle: 8 + 20 + 8.
        cards::paintIcon(p, m_channel ? QStringLiteral("channel_megaphone.svg") : QStringLiteral("tile_crm.svg"),
                         QRectF(8, 8, 20, 20), colour);
    }

private:
    bool m_channel;
};

}  // namespace

// A group needs at least one colleague and may go without a name; a channel needs a name that is
// not blank and may have no colleagues yet. A direct chat ends in the default, as it is created by
// a tap and has no button to enable.
bool NewConversationController::canCreate() const {
    switch (type) {
        case CreateConversationType::groupChat: return !selection.value().isEmpty();
        case CreateConversationType::channel: return !name.value().trimmed().isEmpty();
        default: return false;
    }
}

// The title handed to fromEntity() beside the new entity. Two picked colleagues give the first
// words of their names with a comma between; a channel without picks gives an empty string.
QString NewConversationController::_fallbackTitle(const std::optional<ColleagueViewItem>& directWith) const {
    if (type == CreateConversationType::chat) return directWith ? directWith->name : QString();
    QStringList words;
    for (const ColleagueViewItem& item : selected()) words.append(firstWord(item.name));
    return words.join(QStringLiteral(", "));
}

void NewConversationController::create(const std::optional<ColleagueViewItem>& directWith,
                                       std::function<void(const ConversationViewItem&)> onCreated) {
    // A failed result ends here without calling onCreated, so the page stays open with its picks.
    // The fallback title is worked out when the result arrives, from the selection as it is then.
    auto done = [this, directWith, onCreated = std::move(onCreated)](const common::Result<ConversationEntity>& result) {
        if (!result.isRight()) return;
        if (onCreated) onCreated(ConversationViewItem::fromEntity(result.right(), _fallbackTitle(directWith)));
    };
    if (type == CreateConversationType::chat) {
        if (!directWith) return;
        launchUseCase<ConversationEntity, CreateDirectConversationUseCaseParams>(
            getUseCase<CreateDirectConversationUseCase>(), CreateDirectConversationUseCaseParams{directWith->ssoId},
            {kPendingId}, std::move(done));
        return;
    }
    // After this check the type is either a group or a channel, which is why the next choice can
    // treat everything but a channel as a group.
    if (type != CreateConversationType::groupChat && type != CreateConversationType::channel) return;
    CreateConversationUseCaseParams params;
    params.kind = type == CreateConversationType::channel ? ConversationKind::channel : ConversationKind::group;
    // May be empty for a group, since canCreate() asks a group for members only.
    params.name = name.value().trimmed();
    for (const ColleagueViewItem& item : selected()) params.memberSsoIds.append(item.ssoId);
    launchUseCase<ConversationEntity, CreateConversationUseCaseParams>(getUseCase<CreateConversationUseCase>(), params,
                                                                       {kPendingId}, std::move(done));
}

NewConversationPage::NewConversationPage(CreateConversationType type, OnCreated onCreated, OnOpenChat onOpenChat,
                                         bool inDialog, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<NewConversationController>(); }),
      m_onCreated(std::move(onCreated)),
      m_onOpenChat(std::move(onOpenChat)) {
    setObjectName(QStringLiteral("newConversationPage"));
    initState();
    NewConversationController* c = controller();
    // The type goes in before anything below depends on it: _titleKey() and _nameField() both read
    // it back from the controller.
    c->type = type;
    const bool direct = !c->needsName();

    ColleaguePickerBodyArgs args;
    args.controller = c;
    args.multiSelect = !direct;
    if (direct)
        args.onTap = [this](const ColleagueViewItem& item) { _create(item); };
    else
        args.onTap = [c](const ColleagueViewItem& item) { c->toggle(item); };
    if (!direct) {
        // The wrapper adds the 12 px gap between the name card and the search field that follows
        // it in the picker body.
        auto* leading = new QWidget;
        auto* column = new QVBoxLayout(leading);
        column->setContentsMargins(0, 0, 0, 12);
        column->addWidget(_nameField());
        args.leading = {leading};
    }
    // One field takes the focus: the search field in a direct chat, otherwise the name field,
    // which asks for it in _nameField().
    args.autofocus = direct;
    m_body = new ColleaguePickerBody(std::move(args));
    if (!direct) {
        m_button = new PickerActionButton(shared::tr(QStringLiteral("create_action")), false,
                                          [this] { _create(std::nullopt); });
        // The rule reads both values, so the button follows each of them: a pick decides for a
        // group, the typed name for a channel.
        followRule(c->selection, m_button, [c] { return c->canCreate(); });
        followRule(c->name, m_button, [c] { return c->canCreate(); });
    }
    buildPickerScreen(this,
                      {shared::tr(_titleKey()), m_body, m_button, inDialog, {NewConversationController::kPendingId}});
}

NewConversationPage::~NewConversationPage() { dispose(); }

QString NewConversationPage::_titleKey() const {
    switch (controller()->type) {
        case CreateConversationType::groupChat: return QStringLiteral("new_group");
        case CreateConversationType::channel: return QStringLiteral("new_channel");
        default: return QStringLiteral("new_chat");
    }
}

QWidget* NewConversationPage::_nameField() {
    const bool channel = controller()->type == CreateConversationType::channel;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(new ConversationTypeIcon(channel, inner));
    m_name = new QLineEdit(inner);
    m_name->setObjectName(QStringLiteral("conversationNameField"));
    m_name->setPlaceholderText(shared::tr(channel ? QStringLiteral("channel_name") : QStringLiteral("group_name")));
    m_name->setFrame(false);
    m_name->setFont(cards::font(500, 16));
    m_name->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    row->addWidget(m_name, 1);
    NewConversationController* c = controller();
    // The text is stored as typed, spaces included. canCreate() and create() trim it themselves,
    // so a channel name of three spaces does not count as a name.
    connect(m_name, &QLineEdit::textChanged, this, [c](const QString& text) { c->name.set(text); });
    // The focus is asked for from the event loop, because at this point the field is not yet part
    // of the finished screen. The QPointer turns the call into nothing if the field has gone by
    // then.
    QMetaObject::invokeMethod(
        m_name,
        [field = QPointer<QLineEdit>(m_name)] {
            if (field) field->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    return new PickerCard(inner);
}

void NewConversationPage::_create(const std::optional<ColleagueViewItem>& directWith) {
    shared::hideKeyboard(this);
    // The answer can arrive after the user has left the page; the guarded pointer then drops it
    // instead of calling into a destroyed widget.
    QPointer<NewConversationPage> self(this);
    controller()->create(directWith, [self](const ConversationViewItem& row) {
        if (self) self->onSuccess(row);
    });
}

void NewConversationPage::onSuccess(const ConversationViewItem& row) {
    if (m_onCreated) m_onCreated(row);
    // The id and the callback are copied before closeScreen(), since the page and its members may
    // not outlast that call. From there on the code uses the copies and no member.
    const QString id = row.id;
    const OnOpenChat openChat = m_onOpenChat;
    closeScreen(this);
    if (openChat)
        openChat(id);
    else
        ConversationAppRouter::openMessagesPage(id);
}

}  // namespace conversation
