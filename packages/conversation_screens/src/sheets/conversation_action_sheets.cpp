/*
 * Provides the list sheets for conversations: a base sheet with a title and a column of tappable
 * rows, and on top of it a sheet of given actions, one for choosing what to create and one for
 * picking an agent. Each of them turns its items into Row values and passes them to addRow(),
 * which routes a tap through choose(): first the sheet is popped, then the row's action runs.
 * ConversationAgentHooks decides whether agent chats are offered and supplies the agent list and
 * the call that starts a chat. The agent list is awaited, so that sheet shows a spinner until its
 * rows can be built.
 */
#include "conversation_screens/sheets/conversation_action_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "common/detach.h"
#include "common/guard.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace conversation_action_sheets_parts {

constexpr qreal kBadge = 40;
constexpr QColor kViolet = shared::argb(0xFF7C3AED);
constexpr QColor kBlue = shared::argb(0xFF2563EB);
constexpr QColor kChannelGreen = shared::argb(0xFF16A34A);

// The badge, then the title and its grey line; the whole row takes the tap.
class ActionRow : public sheets::TapArea {
public:
    ActionRow(ConversationActionSheet::Row row, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 12), m_badge(std::move(row.badge)) {
        setObjectName(QStringLiteral("actionRow"));
        setMinimumHeight(60);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        if (row.badgeWidget) {
            QWidget* badge = row.badgeWidget(this);
            // Without this the badge widget could take the press itself, and a tap on it would not
            // reach the row.
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(badge);
        } else {
            // Badge width plus gap, 40 + 12 = 52. With the left margin of 12 the text starts at
            // 64, the same as beside a badge widget 40 wide.
            line->addSpacing(int(kBadge) + 12);
        }
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        QLabel* title = sheets::label(row.title, 700, 15, cards::kDark, this);
        title->setObjectName(QStringLiteral("actionTitle"));
        texts->addWidget(title);
        if (!row.subtitle.isEmpty()) {
            // The label starts empty because the cut depends on its width, which resizeEvent()
            // reads later. The minimum width of 1 lets the layout make it narrower than its text;
            // otherwise a long subtitle would hold the row wide.
            QLabel* subtitle = sheets::label(QString(), 400, 13, cards::kGrey, this);
            subtitle->setObjectName(QStringLiteral("actionSubtitle"));
            subtitle->setMinimumWidth(1);
            m_subtitle = subtitle;
            m_subtitleText = row.subtitle;
            texts->addWidget(subtitle);
        }
        line->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        TapArea::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The left edge of 12 must match the layout's left margin. In a row 60 high the badge
        // starts at (60 - 40) / 2 = 10.
        if (m_badge) m_badge(p, QRectF(12, (height() - kBadge) / 2, kBadge, kBadge));
    }
    void resizeEvent(QResizeEvent*) override {
        // One line, cut with an ellipsis.
        if (m_subtitle)
            m_subtitle->setText(
                m_subtitle->fontMetrics().elidedText(m_subtitleText, Qt::ElideRight, std::max(1, m_subtitle->width())));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_badge;
    QLabel* m_subtitle = nullptr;
    // The uncut subtitle. Each resize cuts from this and not from the label, so a row that grows
    // again shows more of the text.
    QString m_subtitleText;
};

// Sizes follow the box: at 40 by 40 the corner radius is 12 and the icon is 18 wide, centred.
// Colour and icon are captured by copy because the function runs at later paints, long after this
// call has returned.
std::function<void(QPainter&, const QRectF&)> squareBadge(QColor color, QString icon) {
    return [color, icon](QPainter& p, const QRectF& box) {
        cards::roundedBox(p, box, box.width() * 0.3, color);
        const qreal side = box.height() * 0.45;
        cards::paintIcon(p, icon, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                         shared::AppColors::white.s1);
    };
}

}  // namespace conversation_action_sheets_parts

// Unlike squareBadge(), the icon keeps the size it is given however large the box is; only the
// circle grows with it.
std::function<void(QPainter&, const QRectF&)> circleBadge(QColor color, QString icon, qreal iconSize) {
    return [color, icon, iconSize](QPainter& p, const QRectF& box) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(box);
        cards::paintIcon(p, icon,
                         QRectF(box.center() - QPointF(iconSize / 2, iconSize / 2), QSizeF(iconSize, iconSize)),
                         shared::AppColors::white.s1);
    };
}

QList<CreateConversationType> CreateConversationTypes::available() {
    QList<CreateConversationType> types{CreateConversationType::chat, CreateConversationType::groupChat,
                                        CreateConversationType::channel};
    const auto hooks = ConversationAgentHooks::of();
    // An agent chat needs both hooks, one to list the agents and one to act on the choice. If
    // either is unset, only the first three types are offered.
    if (hooks->listAgents && hooks->startChat) types << CreateConversationType::agentChat;
    return types;
}

// Gives a translation key, not text to show; callers pass it through shared::tr(). A value outside
// the listed cases gives an empty string. A new type needs a case here, in descriptionKey() and in
// the badge switch of CreateConversationSheet.
QString CreateConversationTypes::titleKey(CreateConversationType type) {
    switch (type) {
        case CreateConversationType::chat: return QStringLiteral("chat");
        case CreateConversationType::groupChat: return QStringLiteral("group_chat");
        case CreateConversationType::channel: return QStringLiteral("channel");
        case CreateConversationType::agentChat: return QStringLiteral("ai_agent_chat");
    }
    return {};
}

QString CreateConversationTypes::descriptionKey(CreateConversationType type) {
    switch (type) {
        case CreateConversationType::chat: return QStringLiteral("create_chat_description");
        case CreateConversationType::groupChat: return QStringLiteral("create_group_chat_description");
        case CreateConversationType::channel: return QStringLiteral("create_channel_description");
        case CreateConversationType::agentChat: return QStringLiteral("create_agent_chat_description");
    }
    return {};
}

ConversationActionSheet::ConversationActionSheet(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(shared::AppColors::white.s1, QMargins(12, 8, 12, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(8);
    m_close = m_frame->addHeader(QString(), [this] { shared::AppRouter::pop(this); });
    // The header is made with an empty title and its label is then found by object name. If no
    // label has that name, the title is silently left out.
    if (auto* label = m_frame->findChild<QLabel*>(QStringLiteral("sheetTitle"))) label->setText(title);
    auto* body = new QWidget(m_frame);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 4, 0, 0);
    m_body->setSpacing(4);
    m_frame->column()->addWidget(body, 1);
}

QWidget* ConversationActionSheet::handle() const { return m_frame->handle(); }

// Rows are recognised by the object name that ActionRow sets, so other children, such as the
// spinner or the text for an empty list, are not returned.
QList<QWidget*> ConversationActionSheet::rows() const {
    QList<QWidget*> rows;
    for (auto* row : findChildren<QWidget*>(QStringLiteral("actionRow"))) rows << row;
    return rows;
}

// Rows appear in the order of the calls. The action is taken out before the row is moved on,
// because the tap must go through choose() and not straight to the action.
void ConversationActionSheet::addRow(Row row) {
    using namespace conversation_action_sheets_parts;
    auto action = std::move(row.action);
    m_body->addWidget(new ActionRow(
        std::move(row), [this, action] { choose(action); }, m_body->parentWidget()));
}

// The action is taken by value so that it stays callable even if closing the sheet destroys the
// row whose closure held it. An empty action just closes the sheet.
void ConversationActionSheet::choose(std::function<void()> action) {
    // Closed first: what the action opens comes on top of the list, not under the sheet.
    shared::AppRouter::pop(this);
    if (action) action();
}

ConversationsMoreSheet::ConversationsMoreSheet(QList<ConversationsMoreAction> actions, std::optional<QString> title,
                                               QWidget* parent)
    : ConversationActionSheet(title.value_or(shared::tr(QStringLiteral("more"))), parent) {
    setObjectName(QStringLiteral("conversationsMoreSheet"));
    // The empty subtitle leaves these rows with a title only, and the null badge widget makes them
    // use the painted circle.
    for (auto& action : actions)
        addRow({action.label, QString(), circleBadge(action.color, action.icon), std::move(action.onTap), nullptr});
}

CreateConversationSheet::CreateConversationSheet(std::function<void(CreateConversationType)> onSelect, QWidget* parent)
    : ConversationActionSheet(shared::tr(QStringLiteral("create_conversation_title")), parent) {
    using namespace conversation_action_sheets_parts;
    setObjectName(QStringLiteral("createConversationSheet"));
    // Row order follows available(). The type is copied into each closure, so onSelect gets the
    // type of the tapped row, after the sheet has been popped.
    for (const CreateConversationType type : CreateConversationTypes::available()) {
        std::function<void(QPainter&, const QRectF&)> badge;
        switch (type) {
            case CreateConversationType::chat:
                badge = circleBadge(cards::kAccent, QStringLiteral("nav_conversations.svg"));
                break;
            case CreateConversationType::groupChat: badge = circleBadge(kViolet, QStringLiteral("tile_crm.svg")); break;
            case CreateConversationType::channel:
                badge = squareBadge(kChannelGreen, QStringLiteral("channel_megaphone.svg"));
                break;
            case CreateConversationType::agentChat:
                badge = circleBadge(kBlue, QStringLiteral("options/robot.svg"));
                break;
        }
        addRow({shared::tr(CreateConversationTypes::titleKey(type)),
                shared::tr(CreateConversationTypes::descriptionKey(type)), std::move(badge),
                [onSelect, type] {
                    if (onSelect) onSelect(type);
                },
                nullptr});
    }
}

AgentPickerSheet::AgentPickerSheet(QWidget* parent)
    : ConversationActionSheet(shared::tr(QStringLiteral("choose_agent")), parent) {
    setObjectName(QStringLiteral("agentPickerSheet"));
    m_spinner = new shared::LoadingIndicatorWidget(30, std::nullopt, this);
    m_spinner->setObjectName(QStringLiteral("agentsLoading"));
    body()->addWidget(m_spinner, 0, Qt::AlignCenter);
    // This comes last because a QCoro task starts running at once. With no listAgents hook there
    // is nothing to wait for, and showAgents() runs before the constructor returns, so the spinner
    // must already be in place.
    common::detach(load(), QStringLiteral("listing the agents"));
}

QCoro::Task<> AgentPickerSheet::load() {
    // Taken before the await, so that the check after it can tell whether the sheet still exists;
    // showAgents() would otherwise work on a destroyed object.
    auto alive = common::guard(this);
    QList<AgentOption> agents;
    // A missing hook leaves the list empty, which shows the same text as a hook that finds no
    // agents.
    if (const auto list = ConversationAgentHooks::of()->listAgents) agents = co_await list();
    if (!alive) co_return;
    showAgents(agents);
}

void AgentPickerSheet::showAgents(const QList<AgentOption>& agents) {
    using namespace conversation_action_sheets_parts;
    m_loading = false;
    // Deleting the widget also takes it out of the layout. The pointer is cleared next, so another
    // call would delete null, which does nothing.
    delete m_spinner;
    m_spinner = nullptr;
    if (agents.isEmpty()) {
        QLabel* none = sheets::label(shared::tr(QStringLiteral("no_agents")), 400, 14, cards::kGrey, this);
        none->setObjectName(QStringLiteral("noAgents"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(80);
        body()->addWidget(none);
        return;
    }
    const auto hooks = ConversationAgentHooks::of();
    for (const AgentOption& agent : agents) {
        const QString name = agent.name;
        const QString photo = agent.avatarUrl.value_or(QString());
        const QString id = agent.id;
        // A description of spaces only trims to an empty string, and ActionRow then adds no
        // subtitle line.
        addRow({name, agent.description.value_or(QString()).trimmed(), nullptr,
                [hooks, id] {
                    // The hook is looked up at the tap, not when the row is built; if it is unset
                    // by then, the tap only closes the sheet.
                    if (const auto start = hooks->startChat) start(id);
                },
                [name, photo](QWidget* row) -> QWidget* {
                    return new shared::UserAvatarWidget(name, photo, kBadge, 16, row);
                }});
    }
    // Takes up spare height below the rows, which keeps them together at the top.
    body()->addStretch();
}

void AgentPickerSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Caps the sheet at three quarters of the root view, so 600 in a view 800 high; a short list
    // can stay lower. The cap is worked out on showing and does not follow a later resize of the
    // view.
    if (QWidget* view = shared::Navigator::rootOf(this)) setMaximumHeight(int(view->height() * 0.75));
}

}  // namespace conversation
