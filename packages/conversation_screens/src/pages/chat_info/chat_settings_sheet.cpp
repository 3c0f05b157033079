/*
 * Builds the settings sheet of a conversation as a column of painted rows, one for each option
 * that the controller offers for the conversation's kind. A tap goes from the row to the
 * controller's onSelected(). Rows are created blank, and a refresh step then fills in their labels
 * and icons from the controller's muted and archived flags. It runs again when either flag
 * notifies, so the flags are the one source of what the rows show. The row map, keyed by the
 * option's integer value, links construction, refresh and label lookup.
 */
#include "conversation_screens/pages/chat_info/chat_settings_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "pickers/picker_screen.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using namespace conversation_domain;

namespace chat_settings_sheet_parts {
constexpr QColor kSheetGrey = shared::argb(0xFFF4F6F8);
// Shared by the circle and the label of the leave row, so the two stay the same red. The leading
// FF is the alpha, which QColor::fromRgba() reads.
constexpr QRgb kLeaveRed = 0xFFDC2626;

// Only mute and archive depend on the flags: with muted true the mute row gets
// chat_action_mute.svg, with muted false chat_muted.svg. The other options ignore both flags.
QString iconOf(ChatSettingsOption option, bool muted, bool archived) {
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
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when an option is added. Until then such an option gets an empty icon name.
    return {};
}

QColor circleOf(ChatSettingsOption option) {
    switch (option) {
        case ChatSettingsOption::members: return shared::AppColors::secondary.s2;
        case ChatSettingsOption::changeGroupName: return shared::argb(0xFF2563EB);
        case ChatSettingsOption::inviteMembers: return shared::argb(0xFF7C3AED);
        case ChatSettingsOption::mute: return shared::argb(0xFFE5A400);
        case ChatSettingsOption::archive: return shared::AppColors::foreground.s3;
        case ChatSettingsOption::leave: return QColor::fromRgba(kLeaveRed);
    }
    return {};
}

// A settings row: the coloured circle with the white icon, and the label.
class SettingsRow : public sheets::TapArea {
public:
    // The row starts without text or icon and stays blank until setState() is called. The option
    // is kept because painting picks the colours from it.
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
    // The base class paints first and this painter is opened only after it returns, so whatever
    // TapArea draws lies beneath the circle and the text.
    void paintEvent(QPaintEvent* event) override {
        TapArea::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With the fixed height of 56 the circle starts at y = (56 - 40) / 2 = 8 and covers x from
        // 12 to 52. The icon is inset by 10 on each side, which leaves it 20 x 20.
        const QRectF circle(12, (height() - 40) / 2.0, 40, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(circleOf(m_option));
        p.drawEllipse(circle);
        cards::paintIcon(p, m_icon, circle.adjusted(10, 10, -10, -10), Qt::white);
        p.setFont(cards::font(700, 16));
        p.setPen(m_option == ChatSettingsOption::leave ? QColor::fromRgba(kLeaveRed) : cards::kDark);
        // The text starts at 52 + 14 = 66. Subtracting 26 more from the width ends it 12 before
        // the right edge, equal to the left margin: a row 300 wide gives 300 - 52 - 26 = 222, so
        // the text runs from 66 to 288.
        p.drawText(QRectF(circle.right() + 14, 0, width() - circle.right() - 26, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

private:
    ChatSettingsOption m_option;
    QString m_label;
    QString m_icon;
};
}  // namespace chat_settings_sheet_parts

// Returns a translation key, not a text; the caller passes it to tr(). Mute and archive name what
// a tap would do, so a muted conversation gives "unmute". A kind other than channel gets the group
// wording for leave.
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

// The controller comes from the factory given to BaseState, and initState() runs before
// controller() is first asked for it.
ChatSettingsSheet::ChatSettingsSheet(Args args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<ChatSettingsController>(); }) {
    using namespace chat_settings_sheet_parts;
    setObjectName(QStringLiteral("chatSettingsSheet"));
    initState();
    ChatSettingsController* c = controller();
    c->sheet = this;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kSheetGrey, QMargins(16, 8, 16, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(4);
    m_close = m_frame->addHeader(QStringLiteral("chat_settings"), [this] { closeScreen(this); });
    m_frame->column()->addSpacing(4);
    // Copied out because the refresh lambda below keeps the kind after args is gone.
    const ConversationKind kind = args.kind;
    for (const ChatSettingsOption option : ChatSettingsController::optionsFor(kind)) {
        auto* row = new SettingsRow(
            option,
            [c, option] {
                // A tap that arrives after the controller has closed is dropped.
                if (!c->isClosed()) c->onSelected(option);
            },
            m_frame);
        // The name carries the enum's integer, so an option with value 3 becomes "chatSettings:3".
        // Reordering the enum changes these names.
        row->setObjectName(QStringLiteral("chatSettings:") + QString::number(int(option)));
        m_frame->column()->addWidget(row);
        m_frame->column()->addSpacing(2);
        // Only SettingsRow objects may go into this map: refresh and rowLabel() cast the values
        // back with static_cast, which checks nothing at run time.
        m_rows.insert(int(option), row);
    }
    auto* holder = new shared::BindingHolder(this);
    // The argument is ignored and both flags are read afresh, so one lambda serves both listeners
    // and the direct call at the end.
    auto refresh = [this, c, kind](const bool&) {
        for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
            const auto option = ChatSettingsOption(it.key());
            static_cast<SettingsRow*>(it.value())
                ->setState(shared::tr(labelKey(option, c->isMuted.value(), c->isArchived.value(), kind)),
                           iconOf(option, c->isMuted.value(), c->isArchived.value()));
        }
    };
    holder->keep(c->isMuted.listen(refresh, this));
    holder->keep(c->isArchived.listen(refresh, this));
    // The listeners are in place before init() runs, so flag changes it makes reach the rows. The
    // conversation and the callbacks are moved out of args here and must not be read from it
    // afterwards.
    c->init(args.conversationId, args.isMuted, kind, std::move(args.conversation), std::move(args.onLeft),
            std::move(args.onChangeName));
    // Called directly so that the rows get their first texts even if init() caused no
    // notification.
    refresh(true);
}

// dispose() runs in the destructor body, while this object and its child widgets still exist;
// QWidget deletes the children later.
ChatSettingsSheet::~ChatSettingsSheet() { dispose(); }

// An option that this kind does not offer has no row, so the lookup yields a null pointer and the
// result is an empty string.
QString ChatSettingsSheet::rowLabel(ChatSettingsOption option) const {
    using namespace chat_settings_sheet_parts;
    auto* row = static_cast<SettingsRow*>(m_rows.value(int(option)));
    return row ? row->label() : QString();
}

QWidget* ChatSettingsSheet::handle() const { return m_frame->handle(); }

}  // namespace conversation
