// The header bars of the messages page (desktop, phone, AI agent) and the
// chat menu behind their "more" button.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "pages/messages/drop_overlay.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/controls/focus_ring_overlay.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/tap_area.h"

namespace conversation {

using conversation_domain::ConversationKind;

namespace {

// One button of the header's pill: an icon centred in its area, at 40%
// opacity and without clicks while it has no action.
class HeaderIconButton : public QWidget {
public:
    // Starts without an action and so looks disabled until setAction gives it one. The fixed area
    // is larger than the icon, and all of it takes clicks.
    HeaderIconButton(QByteArray svg, int iconSize, QSize area, QWidget* parent)
        : QWidget(parent), m_svg(std::move(svg)), m_iconSize(iconSize) {
        setFixedSize(area);
    }
    // The action is the button's only switch: an empty function turns it off, and painting,
    // cursor, focus, keys and clicks all go by it. QWidget's own enabled flag is not used.
    void setAction(std::function<void()> action) {
        m_action = std::move(action);
        setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Without an action the button is disabled and takes no focus.
        setFocusPolicy(m_action ? Qt::TabFocus : Qt::NoFocus);
        update();
    }
    bool hasAction() const { return bool(m_action); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_action ? 1.0 : 0.4);
        if (m_action && (m_hover || m_pressed)) p.fillRect(rect(), QColor(m_pressed ? 0x1F000000 : 0x0F000000));
        // Dividing by 2.0 keeps half pixels: an icon of 21 in an area of 42 by 40 starts at (10.5,
        // 9.5), where whole-number division would shift it to (10, 9).
        const QRectF box(QPointF((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0),
                         QSizeF(m_iconSize, m_iconSize));
        ChatActionIcon::paint(p, m_svg, box, QColor(0x1F2328));
        // The ring is drawn at full strength, whatever opacity the icon had.
        p.setOpacity(1);
        if (hasFocus()) shared::paintFocusRing(p, QRectF(rect()), 10);
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (!m_action || !shared::isActivationKey(event)) {
            // The base class ignores the key, which lets it travel on to the parent widgets;
            // swallowing it here would cut off shortcuts handled further up.
            QWidget::keyPressEvent(event);
            return;
        }
        // Runs a copy, because the action may lead to updateHeader, which gives this button a new
        // action; replacing a function while it is running would destroy what it has captured.
        auto action = m_action;
        action();
    }
    void enterEvent(QEnterEvent*) override {
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        // Drops the press as well, so a button the pointer has left is not still painted as
        // pressed.
        m_hover = m_pressed = false;
        update();
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = event->button() == Qt::LeftButton && m_action;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap needs a left press on this button and a release inside it, so dragging off before
        // letting go cancels it. The press is cleared before the action runs, and nothing of the
        // button is touched after it, since the action may close the page.
        const bool tap = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        update();
        if (tap && m_action) {
            auto action = m_action;
            action();
        }
    }

private:
    QByteArray m_svg;
    int m_iconSize;
    std::function<void()> m_action;
    bool m_hover = false;
    bool m_pressed = false;
};

// The initials of a name on the name's colour, in a rounded square.
class InitialsSquare : public QWidget {
public:
    // Initials and colour are worked out once, from the name. There is no way to rename the
    // square: updateHeader makes a new one when the title changes.
    InitialsSquare(const QString& name, QWidget* parent)
        : QWidget(parent),
          m_initials(MessagesPageTexts::desktopInitials(name)),
          m_color(shared::ColorUtils::colorForString(name)) {
        setFixedSize(40, 40);
        setObjectName(QStringLiteral("initialsAvatar"));
    }
    const QString& initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 11, 11);
        p.fillPath(shape, m_color);
        p.setPen(Qt::white);
        p.setFont(shared::TextStyles::black.builder(13, Qt::white).font());
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
    QColor m_color;
};

// A title block that takes clicks, Tab and Enter only while it has an
// action, drawing the focus ring then.
class ClickableBlock : public shared::TapArea {
public:
    explicit ClickableBlock(QWidget* parent) : TapArea({}, parent) { new shared::FocusRingOverlay(this, 8); }
    // An empty function makes the block plain text again, which is how updateHeader switches the
    // click off.
    void setAction(std::function<void()> action) { setOnTap(std::move(action)); }
};

// Plain text is forced because titles are names people choose: QLabel would otherwise guess the
// format, and a chat called <b>x</b> would show as a bold x. The black passed to the builder has
// no effect on the label, whose colour is set by paintLabel.
QLabel* headerLine(int weight, qreal size, QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(shared::FontFamily(weight).builder(size, Qt::black).font());
    label->setTextFormat(Qt::PlainText);
    return label;
}

void paintLabel(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Sets a text cut with an ellipsis to the label's width.
void setElided(QLabel* label, const QString& text, int width) {
    // The tooltip goes first, so a text that now fits does not keep the tip of an earlier, longer
    // one. Only a cut text gets its full form as a tip. The measuring uses the label's own font,
    // which must be set before; a negative width counts as 0.
    label->setToolTip(QString());
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, width));
    label->setText(shown);
    if (shown != text) label->setToolTip(text);
}

// The white pill that holds the header's buttons, with a line between two.
QWidget* makePill(int height, QWidget* parent) {
    // The radius is half the height, giving round ends: 20 for the desktop's 40, 22 for the
    // phone's 44. The #headerPill selector keeps the background and border off the buttons inside.
    // Both header builders cast this widget's layout to QHBoxLayout, so it has to stay one.
    auto* pill = new QWidget(parent);
    pill->setObjectName(QStringLiteral("headerPill"));
    pill->setAttribute(Qt::WA_StyledBackground, true);
    pill->setStyleSheet(
        QStringLiteral("#headerPill { background: white; border: 1px solid #E3E7EC; border-radius: %1px; }")
            .arg(height / 2));
    pill->setFixedHeight(height);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    return pill;
}

}  // namespace

// The name serves three ends: object name, translation key of the tooltip, and key in m_buttons,
// by which the other methods find the button. It has to be unique within the header, as a second
// insert under the same key would replace the first.
QWidget* MessagesPage::makeHeaderButton(const QString& name, const QString& svg, int iconSize, QWidget* parent) {
    const QSize area = m_params.embedded ? QSize(42, 40) : QSize(40, 42);
    auto* button = new HeaderIconButton(svg.toUtf8(), iconSize, area, parent);
    button->setObjectName(name);
    button->setToolTip(shared::tr(name));
    m_buttons.insert(name, button);
    return button;
}

void MessagesPage::setButtonAction(const QString& name, std::function<void()> action) {
    // The cast relies on m_buttons holding nothing but what makeHeaderButton puts there. A name
    // that was not added yields null and is passed over.
    if (auto* button = static_cast<HeaderIconButton*>(m_buttons.value(name))) button->setAction(std::move(action));
}

QWidget* MessagesPage::headerButton(const QString& name) const {
    QWidget* button = m_buttons.value(name);
    // isHidden() looks at the button's own flag, not at its parents, so the answer is already
    // right while the page is not yet on the screen; isVisible() would say no until then.
    return button && !button->isHidden() ? button : nullptr;
}

// Builds the frame once and leaves the contents to updateHeader: texts, avatar, which buttons show
// and what they do. m_statusLabel is not made here, which is why updateHeader tests it.
QWidget* MessagesPage::buildDesktopHeader() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("desktopHeader"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#desktopHeader { background: white; border-bottom: 1px solid #E3E7EC; }"));
    bar->setFixedHeight(64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    auto* block = new ClickableBlock(bar);
    block->setObjectName(QStringLiteral("titleBlock"));
    auto* blockRow = new QHBoxLayout(block);
    blockRow->setContentsMargins(0, 0, 0, 0);
    blockRow->setSpacing(14);
    // An empty holder of fixed size. updateHeader swaps the face inside it, so the row does not
    // move when the avatar changes.
    m_avatar = new QWidget(block);
    m_avatar->setFixedSize(40, 40);
    blockRow->addWidget(m_avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_titleLabel = headerLine(700, 18, block, QStringLiteral("title"));
    m_subtitleLabel = headerLine(400, 12, block, QStringLiteral("subtitle"));
    // The same 280 is the width updateHeader cuts the texts to in the desktop header; change both
    // together.
    m_titleLabel->setMaximumWidth(280);
    m_subtitleLabel->setMaximumWidth(280);
    paintLabel(m_titleLabel, QColor(0x1F2328));
    // The stretches above and below keep the lines centred, also when the subtitle is hidden and
    // the title stands alone.
    texts->addStretch(1);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_subtitleLabel);
    texts->addStretch(1);
    blockRow->addLayout(texts);
    row->addWidget(block);
    row->addStretch(1);
    m_pill = makePill(40, bar);
    auto* pillRow = static_cast<QHBoxLayout*>(m_pill->layout());
    // The order here is the order on the screen, and updateHeader walks the same four names when
    // it places dividers. Each button but the first is preceded by a divider named after it, so
    // this list makes divider_call, divider_new_chat and divider_more.
    const QList<std::tuple<QString, const char*, int>> buttons{
        {QStringLiteral("video_call"), ChatActionIcon::kVideoCall, 21},
        {QStringLiteral("call"), ChatActionIcon::kCall, 19},
        {QStringLiteral("new_chat"), ChatActionIcon::kNewChat, 19},
        {QStringLiteral("more"), ChatActionIcon::kMore, 19}};
    for (const auto& [name, svg, size] : buttons) {
        if (pillRow->count() > 0) {
            auto* divider = new QWidget(m_pill);
            divider->setObjectName(QStringLiteral("divider_") + name);
            divider->setFixedSize(1, 20);
            divider->setStyleSheet(QStringLiteral("background: #E3E7EC;"));
            pillRow->addWidget(divider, 0, Qt::AlignVCenter);
        }
        pillRow->addWidget(makeHeaderButton(name, QString::fromLatin1(svg), size, m_pill));
    }
    row->addWidget(m_pill);
    return bar;
}

// Unlike the desktop header it has a back button and a third text line, but neither an avatar nor
// dividers. It makes the same four buttons under the same names, which lets updateHeader treat
// both headers alike.
QWidget* MessagesPage::buildPhoneHeader() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("phoneHeader"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#phoneHeader { background: white; border-bottom: 1px solid #E3E7EC; }"));
    // A minimum and not a fixed height, since title, subtitle and status can be shown together and
    // may need more.
    bar->setMinimumHeight(64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(0);
    auto* back = new QPushButton(QStringLiteral("‹"), bar);
    back->setObjectName(QStringLiteral("back"));
    back->setFlat(true);
    back->setFixedSize(36, 40);
    back->setFont(shared::TextStyles::regular.builder(28, Qt::black).font());
    back->setFocusPolicy(Qt::TabFocus);
    new shared::FocusRingOverlay(back, 10);
    connect(back, &QPushButton::clicked, this, [this] { shared::AppRouter::pop(this); });
    row->addWidget(back);
    row->addSpacing(12);
    auto* block = new ClickableBlock(bar);
    block->setObjectName(QStringLiteral("titleBlock"));
    auto* texts = new QVBoxLayout(block);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_titleLabel = headerLine(600, 18, block, QStringLiteral("title"));
    m_subtitleLabel = headerLine(400, 13, block, QStringLiteral("subtitle"));
    m_statusLabel = headerLine(400, 12, block, QStringLiteral("status"));
    paintLabel(m_titleLabel, QColor(0x1F2328));
    paintLabel(m_statusLabel, shared::AppColors::foreground.s3);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_subtitleLabel);
    texts->addWidget(m_statusLabel);
    row->addWidget(block, 1);
    row->addSpacing(8);
    m_pill = makePill(44, bar);
    auto* pillRow = static_cast<QHBoxLayout*>(m_pill->layout());
    pillRow->addWidget(
        makeHeaderButton(QStringLiteral("video_call"), QString::fromLatin1(ChatActionIcon::kVideoCall), 21, m_pill));
    pillRow->addWidget(
        makeHeaderButton(QStringLiteral("call"), QString::fromLatin1(ChatActionIcon::kCall), 19, m_pill));
    pillRow->addWidget(
        makeHeaderButton(QStringLiteral("new_chat"), QString::fromLatin1(ChatActionIcon::kNewChat), 19, m_pill));
    pillRow->addWidget(
        makeHeaderButton(QStringLiteral("more"), QString::fromLatin1(ChatActionIcon::kMore), 19, m_pill));
    row->addWidget(m_pill);
    return bar;
}

// Brings the whole header in line with the controller's state and can be called at any time:
// before a header exists it does nothing, and each call sets texts, clicks, avatar and buttons
// afresh instead of relying on what the last one left. Three cases run through it: an agent chat,
// a thread, and an ordinary chat.
void MessagesPage::updateHeader() {
    if (!m_header) return;
    MessagesController& c = *controller();
    const auto& conversation = c.conversation.value();
    // A thread counts before the agent: one opened inside an agent chat gets the thread header.
    const bool agentHeader = !threadMode() && isAgentChat();
    const bool support = c.isSupportChat();
    auto* block = m_header->findChild<ClickableBlock*>(QStringLiteral("titleBlock"));
    QPointer<MessagesPage> self(this);
    // On the phone 200 pixels are held back for what stands beside the texts, but at least 120 are
    // left: a page 390 wide gives 190, one 300 wide gives 120. The texts are cut to this width
    // now, so a change of width shows in them after the next call.
    const int textWidth = m_params.embedded ? 280 : qMax(120, width() - 200);

    QString title, subtitle;
    QColor subtitleColor;
    std::optional<QString> status;
    if (agentHeader) {
        const auto [name, line] = _agentTitles();
        title = name;
        subtitle = line;
        subtitleColor = c.agentRun.running.value() ? QColor(0x7C3AED) : QColor(m_params.embedded ? 0x5B6470 : 0x8A95A4);
        // An agent's title takes no clicks. It is cleared here because the click section below is
        // skipped for this header.
        block->setAction({});
    } else if (threadMode()) {
        title = c.threadTitle().value_or(shared::tr("thread"));
        subtitle = _title();
        subtitleColor = QColor(m_params.embedded ? 0x5B6470 : 0x8A95A4);
    } else {
        title = _title();
        const bool inCall = MessagesPageTexts::isInCall(conversation);
        const MessagesPageTexts::Line line = m_params.embedded ? MessagesPageTexts::subtitle(conversation)
                                                               : MessagesPageTexts::presenceSubtitle(conversation);
        subtitle = line.text.value_or(QString());
        subtitleColor = m_params.embedded ? MessagesPageTexts::desktopSubtitleColor(inCall, line.level)
                                          : MessagesPageTexts::phoneSubtitleColor(inCall, line.level);
        if (!m_params.embedded) status = MessagesPageTexts::statusOf(conversation);
    }
    setElided(m_titleLabel, title, textWidth);
    setElided(m_subtitleLabel, subtitle, textWidth);
    // A hidden label gives its space back to the layout, where an empty one would keep a blank
    // line.
    m_subtitleLabel->setVisible(!subtitle.isEmpty());
    paintLabel(m_subtitleLabel, subtitleColor);
    if (m_statusLabel) {
        setElided(m_statusLabel, status.value_or(QString()), textWidth);
        m_statusLabel->setVisible(status.has_value());
    }

    // The title block's click.
    if (!agentHeader) {
        if (m_params.embedded) {
            // In the desktop layout neither a thread nor a support chat opens the profile. On the
            // phone just the support chat is left out, so a thread's title still leads to the
            // chat's details.
            block->setAction(threadMode() || support ? std::function<void()>() : [self] {
                if (self) self->_toggleProfile();
            });
        } else {
            block->setAction(support ? std::function<void()>() : [self] {
                if (!self) return;
                if (const auto& open = self->m_slots->openChatInfoPage) open(self, self->m_params.conversationId);
            });
        }
    }

    // The avatar of the desktop header.
    if (m_params.embedded && m_avatar) {
        const auto kind = conversation ? conversation->kind : std::nullopt;
        QString photo;
        // Without a conversation `kind` is empty and cannot equal dm, so personAvatar also
        // guarantees that `conversation` may be dereferenced below.
        const bool personAvatar = !agentHeader && !threadMode() && kind == ConversationKind::dm;
        if (personAvatar && !conversation->membersPreview.isEmpty())
            photo = conversation->membersPreview.first().photoUrl.value_or(QString());
        // Sums up all that the face depends on, for example 1|Ann| for a person without a photo.
        // While it stays the same the face is kept, and an unrelated update does not build the
        // avatar again. Title and photo go in with one arg() call, so a %3 within a title is not
        // taken for a placeholder.
        const QString key = QStringLiteral("%1|%2|%3").arg(personAvatar).arg(title, photo);
        if (key != m_avatarKey) {
            m_avatarKey = key;
            // Direct children only: deleting a face deletes what is inside it, and a list that
            // also held those inner widgets would delete them twice.
            qDeleteAll(m_avatar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
            QWidget* face = personAvatar
                                ? static_cast<QWidget*>(new shared::UserAvatarWidget(title, photo, 40, 13, m_avatar))
                                : new InitialsSquare(title, m_avatar);
            face->setGeometry(0, 0, 40, 40);
            // A child added to a parent that is already visible stays hidden until it is shown.
            face->show();
        }
    }

    // The buttons.
    const auto kind = conversation ? conversation->kind : std::nullopt;
    const bool channel = c.isChannel();
    // All are hidden first, then those of the present case are shown, so no button of an earlier
    // state is left over.
    for (QWidget* button : std::as_const(m_buttons)) button->hide();
    auto show = [this](const QString& name, std::function<void()> action) {
        // There is no null check, so the name must be one of the four that both header builders
        // make.
        m_buttons.value(name)->show();
        setButtonAction(name, std::move(action));
    };
    // Comes down to this: an agent header has the pill, and any other header has it unless the
    // chat is a support chat or a thread.
    const bool pillShown = agentHeader || !(support || (threadMode() && m_params.embedded) || threadMode());
    if (agentHeader) {
        if (c.canCallAgent())
            show(QStringLiteral("call"), [self] {
                if (self) self->_callAgent();
            });
        show(QStringLiteral("new_chat"), [self] {
            if (self) self->_startNewAgentChat();
        });
    } else if (pillShown) {
        if (!channel && kind != ConversationKind::agent) {
            // Calls that are not allowed leave the two buttons in place but dimmed, through an
            // empty action. Channels and chats of kind agent do not show them at all.
            const bool allowed = callsAllowed();
            show(QStringLiteral("video_call"), allowed ? std::function<void()>([self] {
                     if (self) self->_call(true);
                 })
                                                       : std::function<void()>());
            show(QStringLiteral("call"), allowed ? std::function<void()>([self] {
                     if (self) self->_call(false);
                 })
                                                 : std::function<void()>());
        }
        show(QStringLiteral("more"), [self] {
            if (self) self->_showChatMenu();
        });
    }
    // Dividers stand only between two shown buttons.
    for (QWidget* divider : m_pill->findChildren<QWidget*>()) {
        if (!divider->objectName().startsWith(QStringLiteral("divider_"))) continue;
        const QString name = divider->objectName().mid(8);
        // A divider shows when its own button is shown and some button before it is too. With
        // video_call, call and more shown, divider_call and divider_more appear and
        // divider_new_chat does not; with call and new_chat, divider_new_chat alone. The phone
        // header has no dividers, so there the loop changes nothing.
        bool before = false;
        for (const QString& other : {QStringLiteral("video_call"), QStringLiteral("call"), QStringLiteral("new_chat"),
                                     QStringLiteral("more")}) {
            if (other == name) break;
            if (!m_buttons.value(other)->isHidden()) before = true;
        }
        divider->setVisible(before && !m_buttons.value(name)->isHidden());
    }
    m_pill->setVisible(pillShown);
    Q_UNUSED(kind);
}

// Each value is both the dispatch key for runMenuValue and, apart from "profile", the translation
// key of the label. An item added here needs a branch there, or choosing it does nothing.
QList<MessagesPage::MenuItem> MessagesPage::chatMenuItems() const {
    const auto& conversation = controller()->conversation.value();
    const auto kind = conversation ? conversation->kind : std::nullopt;
    QList<MenuItem> items;
    if (m_params.embedded) {
        if (!threadMode()) items << MenuItem{QStringLiteral("profile_info"), true};
        // While the conversation is not known, `kind` is empty: this test then lets the item be
        // chosen, whereas the phone's test below, which asks for one of three kinds, keeps it
        // disabled.
        items << MenuItem{QStringLiteral("add_member"), kind != ConversationKind::external};
        if (_canScheduleMeeting()) items << MenuItem{QStringLiteral("schedule_meeting"), true};
        if (!shared::DesktopWindows::isChatWindow(this)) items << MenuItem{QStringLiteral("open_in_new_window"), true};
    } else {
        items << MenuItem{QStringLiteral("profile"), true};
        items << MenuItem{QStringLiteral("add_member"), kind == ConversationKind::dm ||
                                                            kind == ConversationKind::group ||
                                                            kind == ConversationKind::channel};
        if (_canScheduleMeeting()) items << MenuItem{QStringLiteral("schedule_meeting"), true};
    }
    return items;
}

// Builds a new menu at each call, so the items match the chat's current state. popup() does not
// wait for a choice: the method returns with the menu open, and the choice comes later through the
// triggered signal.
QMenu* MessagesPage::_showChatMenu() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    if (m_menu) m_menu->close();
    auto* menu = new QMenu(this);
    m_menu = menu;
    menu->setObjectName(QStringLiteral("chatMenu"));
    // Closing is what ends a menu's life, so closing the previous one above also gets rid of it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int fontSize = m_params.embedded ? 14 : 16;
    menu->setFont(shared::TextStyles::medium.builder(fontSize, QColor(0x1F2328)).font());
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: white; border: 1px solid #E3E7EC; border-radius: 12px; padding: 6px; }"
                       "QMenu::item { padding: 0 16px; min-height: %1px; color: #1F2328; }"
                       "QMenu::item:disabled { color: #5B6470; }"
                       "QMenu::item:selected { background: #F2F4F7; border-radius: 8px; }")
            .arg(m_params.embedded ? 40 : 44));
    for (const MenuItem& item : chatMenuItems()) {
        // The phone's "profile" item has a value of its own but shares the label of
        // "profile_info".
        const QString label =
            item.value == QLatin1String("profile") ? shared::tr("profile_info") : shared::tr(item.value);
        QAction* action = menu->addAction(label);
        action->setObjectName(item.value);
        // The label is translated and cannot tell the items apart, so the value travels with the
        // action and is read back when it is triggered.
        action->setData(item.value);
        action->setEnabled(item.enabled);
    }
    QPointer<MessagesPage> self(this);
    connect(menu, &QMenu::triggered, this, [self](QAction* action) {
        const QString value = action->data().toString();
        // The chosen action runs once the menu has gone.
        QTimer::singleShot(0, self, [self, value] {
            if (self) self->runMenuValue(value);
        });
    });
    // The menu hangs under the button, its right edge on the button's, and stays inside the window.
    QWidget* more = m_buttons.value(QStringLiteral("more"));
    // Asked for after the font, style and items are set, since all of them change the size.
    const QSize size = menu->sizeHint();
    // The right end of the button's lower edge, plus a small gap. Without a button the page's
    // right edge serves, 64 down, which is the header's height.
    const QPoint under = more ? more->mapToGlobal(QPoint(more->width(), more->height() + (m_params.embedded ? 6 : 4)))
                              : mapToGlobal(QPoint(width(), 64));
    const QRect inside = window()->geometry();
    // The menu's left edge is the button's right edge minus the menu's width. In a window from 0
    // to 399, a menu 220 wide under a button ending at 388 starts at 168, within 0 to 180.
    // QRect::right() is the last pixel inside, hence the + 1. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp does not allow; a menu wider than the window
    // then starts at its left edge.
    const QPoint anchor(
        std::clamp(under.x() - size.width(), inside.left(), std::max(inside.left(), inside.right() + 1 - size.width())),
        std::clamp(under.y(), inside.top(), std::max(inside.top(), inside.bottom() + 1 - size.height())));
    menu->popup(anchor);
    return menu;
}

// The order of the first two tests matters: in the desktop layout "profile_info" toggles the
// profile in place, and what is left of the two profile values opens the details page. An unknown
// value does nothing.
void MessagesPage::runMenuValue(const QString& value) {
    if (value == QLatin1String("profile_info") && m_params.embedded) {
        _toggleProfile();
    } else if (value == QLatin1String("profile") || value == QLatin1String("profile_info")) {
        // On phones the details are a page of their own.
        if (const auto& open = m_slots->openChatInfoPage) open(this, m_params.conversationId);
    } else if (value == QLatin1String("add_member")) {
        _addMember();
    } else if (value == QLatin1String("schedule_meeting")) {
        _scheduleMeeting();
    } else if (value == QLatin1String("open_in_new_window")) {
        _openInNewWindow();
    }
}

void MessagesPage::_openInNewWindow() { openChatWindow(m_params.conversationId, _title()); }

void MessagesPage::openChatWindow(const QString& conversationId, const QString& title) {
    // The function that makes the page may run after this call has returned, when the reference
    // could be dead, so it holds a copy of the id. It does not capture this page either, so the
    // new window does not depend on it.
    const QString id = conversationId;
    common::detach(shared::DesktopWindows::openChat(
                       [id]() -> QWidget* {
                           return new MessagesPage(MessagesPageParams{id, {}, {}, {}, true});
                       },
                       id, title),
                   QStringLiteral("open the chat window"));
}

}  // namespace conversation
