/*
 * Builds the bar above the conversation list, which shows either a header (title, own status,
 * search, more menu) or a selection page with a count and a mark-as-read button. A QStackedLayout
 * holds both pages, and the controller's isSelecting value picks the visible one. State lives in
 * the controller and in the status and automatic-notes settings: taps change those, and listeners
 * registered in the constructor bring the widgets back in line. The more menu is a snapshot, so a
 * change in what it shows means building a new one. refreshSelection and rebuildMenu first test
 * that the controller still exists.
 */
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/chat_settings.h"
#include "conversation_screens/list/conversations_page.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/controls/focus_ring_overlay.h"
#include "shared/widgets/tap_area.h"

namespace conversation {

using conversation_domain::AutoNotesMode;
using conversation_domain::ConversationKind;
using shared::units::h;

namespace conversations_nav_bar_parts {

const QColor kTeal = shared::AppColors::secondary.s2;
const QColor kGrey = shared::AppColors::foreground.s3;
// QColor built from a plain RGB number ignores the alpha byte, so this is fully opaque although
// the number's top byte is zero.
const QColor kInk(0x0B1420);

// A 44h white square with a hairline border and rounded corners holding an icon.
// A square icon button; Tab reaches it with the focus ring, Enter presses it.
class SquareButton : public shared::TapArea {
public:
    // iconHeight is used as given when painting, so callers pass an already scaled value such as
    // h(20). With Qt::TabFocus a mouse click doesn't give the button focus, so the ring follows
    // keyboard use only.
    SquareButton(shared::VectorIcon icon, qreal iconHeight, std::function<void()> onTap, QWidget* parent)
        : shared::TapArea(std::move(onTap), parent, {.focus = Qt::TabFocus}),
          m_icon(std::move(icon)),
          m_iconHeight(iconHeight) {
        setFixedSize(qRound(h(44)), qRound(h(44)));
    }
    // Swaps the picture in place, which keeps the button's position in the row and in the tab
    // order. Icon and height change together because paintEvent derives the width from both.
    void setIcon(shared::VectorIcon icon, qreal iconHeight) {
        m_icon = std::move(icon);
        m_iconHeight = iconHeight;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xE3E8EE), 1));
        p.setBrush(Qt::white);
        // A pen one unit wide is centred on its path, so the half-unit inset keeps the whole
        // border inside the widget and on full pixels; without it the outer half would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QSizeF natural = m_icon.naturalSize();
        // Scales the width to keep the icon's proportions: a natural size of 30 by 20 drawn 10
        // high becomes 10 * 30 / 20 = 15 wide. A natural height of zero would divide by zero, so
        // the icon then gets a square box.
        const qreal w = natural.height() > 0 ? m_iconHeight * natural.width() / natural.height() : m_iconHeight;
        m_icon.paint(p, QRectF((width() - w) / 2, (height() - m_iconHeight) / 2, w, m_iconHeight));
        // Painted last so the ring lies over the border and the icon.
        if (hasFocus()) shared::paintFocusRing(p, QRectF(rect()), 12);
    }
    void focusInEvent(QFocusEvent* event) override {
        shared::TapArea::focusInEvent(event);
        // The ring is part of this widget's own painting, so each focus change has to ask for a
        // repaint, here and in focusOutEvent.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        shared::TapArea::focusOutEvent(event);
        update();
    }

private:
    shared::VectorIcon m_icon;
    qreal m_iconHeight;
};

// Wraps an icon as a factory for menu rows. The icon is captured by value, so the factory stays
// valid after the caller's copy is gone, and each call asks it for a widget anew.
std::function<QWidget*()> iconOf(shared::VectorIcon icon) {
    return [icon] { return icon.widget(); };
}

QString autoNotesKey(AutoNotesMode mode) {
    switch (mode) {
        case AutoNotesMode::never: return QStringLiteral("auto_notes_never");
        case AutoNotesMode::meetings: return QStringLiteral("auto_notes_meetings");
        // Leaves the switch for the shared return below, which also gives a result for a value
        // outside the listed modes.
        case AutoNotesMode::all: break;
    }
    return QStringLiteral("auto_notes_all");
}

// Both hooks have to be set: one lists agents, the other starts a chat with one, and the menu row
// needs the pair. The answer is read when the menu is built, so hooks installed later show up at
// the next rebuild.
bool agentDirectoryInstalled() {
    const auto hooks = ConversationAgentHooks::of();
    return bool(hooks->listAgents) && bool(hooks->startChat);
}

}  // namespace conversations_nav_bar_parts

// Tab reaches it with the ring; a click leaves none.
TapLabel::TapLabel(std::function<void()> onTap, QWidget* parent)
    : shared::TapArea(std::move(onTap), parent, {.focus = Qt::TabFocus}), m_label(new QLabel(this)) {
    auto* fill = new QVBoxLayout(this);
    // Without margins the tappable area is exactly as large as the text label.
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_label);
    new shared::FocusRingOverlay(this, 6);
}

// Turns the controller's tab order into rows for the folder sheet, keeping that order. Each row
// carries a description key, the tab's own key and a label key; the texts are still untranslated
// here.
QList<ConversationFolder> ConversationsNavBar::folders(const ConversationsController& controller) {
    QList<ConversationFolder> out;
    for (const QString& key : controller.tabOrder.value()) {
        // Host tabs are looked up first, so a key registered there uses the host's labels even if
        // it also names a conversation kind.
        if (const auto host = controller.hostTabs.constFind(key); host != controller.hostTabs.constEnd()) {
            out << ConversationFolder{host->descriptionKey, key, host->labelKey};
            continue;
        }
        const auto kind = conversation_domain::conversationKindFromValue(key);
        // A key that is neither a host tab nor a known kind is left out of the list.
        if (!kind) continue;
        switch (*kind) {
            case ConversationKind::channel:
                out << ConversationFolder{QStringLiteral("folder_channels_description"), key,
                                          QStringLiteral("channels")};
                break;
            case ConversationKind::group:
                out << ConversationFolder{QStringLiteral("folder_groups_description"), key, QStringLiteral("groups")};
                break;
            case ConversationKind::agent:
                out << ConversationFolder{QStringLiteral("folder_agents_description"), key,
                                          QStringLiteral("ai_agents")};
                break;
            // Every remaining kind is described as chats but keeps its own key, so saving the
            // order still refers to the right tab.
            default:
                out << ConversationFolder{QStringLiteral("folder_chats_description"), key, QStringLiteral("chats_key")};
                break;
        }
    }
    return out;
}

ConversationsNavBar::ConversationsNavBar(ConversationsController& controller, bool desktop,
                                         std::function<void(const QString&)> onOpenChat, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_controllerAlive(&controller),
      m_desktop(desktop),
      m_onOpenChat(std::move(onOpenChat)) {
    using namespace conversations_nav_bar_parts;
    setObjectName(QStringLiteral("conversationsNavBar"));
    setFixedHeight(qRound(h(64)));
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute makes it
    // do so. The object name in the selector keeps the colour from spreading to child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(desktop ? QStringLiteral("#conversationsNavBar{background:white;}")
                          : QStringLiteral("#conversationsNavBar{background:#F5F7F9;}"));
    auto* stack = new QStackedLayout(this);

    // The header: title and status, search, more.
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    // This stretch and the one after the status row centre the two lines vertically.
    column->addStretch();
    auto* title = new QLabel(m_header);
    title->setObjectName(QStringLiteral("conversationsTitle"));
    QFont titleFont = shared::TextStyles::bold.builder(26, kInk).font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    title->setFont(titleFont);
    // The title gets its text only here, so the callback covers both the first text and later
    // language changes.
    shared::onLanguage(title, [title] { title->setText(shared::tr(QStringLiteral("conversations"))); });
    column->addWidget(title);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(2);
    m_status = new TapLabel([this] { ConversationListOpeners::openSetStatusSheet(this); }, m_header);
    m_status->setObjectName(QStringLiteral("myStatus"));
    m_status->label()->setFont(shared::TextStyles::regular.builder(14, kGrey).font());
    // A QFont carries no colour, so the grey has to be set separately through the style sheet.
    m_status->label()->setStyleSheet(QStringLiteral("color:%1;").arg(shared::AppColors::foreground.s3.name()));
    statusRow->addWidget(m_status);
    auto* chevron = shared::AppIcons::chevronDown({.color = kGrey, .width = 18}).widget(m_header);
    statusRow->addWidget(chevron);
    statusRow->addStretch();
    column->addLayout(statusRow);
    column->addStretch();
    // The stretch factor gives the text column all spare width, which pushes the buttons to the
    // right edge.
    row->addLayout(column, 1);
    row->addSpacing(12);
    // Has to stay a SquareButton: the search listener below casts this pointer back with
    // static_cast, which doesn't check the type.
    m_searchButton = new SquareButton(
        shared::AppIcons::headerSearch(), h(20), [this] { toggleSearch(); }, m_header);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    row->addWidget(m_searchButton);
    row->addSpacing(8);
    // A fixed slot in the row for the more menu. rebuildMenu replaces the menu inside it without
    // touching the row's layout.
    m_menuHolder = new QWidget(m_header);
    auto* holder = new QHBoxLayout(m_menuHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_menuHolder);
    stack->addWidget(m_header);

    // The selection header.
    m_selection = new QWidget(this);
    auto* selectRow = new QHBoxLayout(m_selection);
    selectRow->setContentsMargins(16, 0, qRound(h(16)), 0);
    // This page is shown while selecting is on, so the toggle here means leaving selection.
    m_cancel = new TapLabel([this] { m_controller.toggleSelect(); }, m_selection);
    m_cancel->setObjectName(QStringLiteral("cancelSelection"));
    m_cancel->label()->setFont(shared::TextStyles::medium.builder(18, kTeal).font());
    m_cancel->label()->setStyleSheet(QStringLiteral("color:%1;").arg(shared::AppColors::secondary.s2.name()));
    shared::onLanguage(m_cancel, [this] { m_cancel->label()->setText(shared::tr(QStringLiteral("cancel"))); });
    selectRow->addWidget(m_cancel);
    selectRow->addSpacing(12);
    m_selectedCount = new QLabel(m_selection);
    m_selectedCount->setObjectName(QStringLiteral("selectedCount"));
    m_selectedCount->setFont(shared::TextStyles::regular.builder(16, kInk).font());
    selectRow->addWidget(m_selectedCount);
    selectRow->addStretch();
    m_markAsRead = new shared::ButtonWidget({.onPressed = [this] { m_controller.readChats(); },
                                             .text = QStringLiteral("mark_as_read"),
                                             .height = h(36),
                                             .fontSize = 14,
                                             .contentSize = shared::ContentSize::min},
                                            m_selection);
    m_markAsRead->setObjectName(QStringLiteral("markAsRead"));
    selectRow->addWidget(m_markAsRead);
    stack->addWidget(m_selection);

    // Shows the status label, or the translated prompt when none is set. It runs on status changes
    // and on language changes, since the prompt depends on the language. Text wider than h(220) is
    // cut at the end with an ellipsis, measured with the label's font, which is why the font is
    // set earlier.
    const auto showStatus = [this] {
        const auto& status = MyStatusSetting::status().value();
        const QString text = status ? status->label() : shared::tr(QStringLiteral("status_set"));
        QLabel* line = m_status->label();
        line->setText(line->fontMetrics().elidedText(text, Qt::ElideRight, qRound(h(220))));
    };
    m_subscriptions.push_back(MyStatusSetting::status().listen([showStatus](const auto&) { showStatus(); }, this));
    shared::onLanguage(m_status, showStatus);
    m_subscriptions.push_back(m_controller.isSelecting.listen(
        [this, stack](bool selecting) {
            // Switches the page and then refreshes the count, so the selection page doesn't open
            // with figures from the last time.
            stack->setCurrentWidget(selecting ? m_selection : m_header);
            refreshSelection();
        },
        this));
    m_subscriptions.push_back(m_controller.isSearchOpen.listen(
        [this](bool open) {
            static_cast<SquareButton*>(m_searchButton)
                ->setIcon(open ? shared::AppIcons::closeThin({.color = kInk}) : shared::AppIcons::headerSearch(),
                          open ? h(22) : h(20));
        },
        this));
    // The select and read-all rows depend on whether the agents tab is open, and the check mark on
    // the notes mode, so either change builds a new menu.
    m_subscriptions.push_back(m_controller.agentsTabOpen.listen([this](bool) { rebuildMenu(); }, this));
    m_subscriptions.push_back(AutoNotesSetting::mode().listen([this](const auto&) { rebuildMenu(); }, this));
    // Applies the current state directly, for a bar created while selecting is already on.
    stack->setCurrentWidget(m_controller.isSelecting.value() ? m_selection : m_header);
    rebuildMenu();
    refreshSelection();
}

// Null when there is no menu. Each rebuild brings a new button, so fetch it again rather than
// storing the pointer.
QWidget* ConversationsNavBar::moreButton() const { return m_menu ? m_menu->anchor() : nullptr; }

void ConversationsNavBar::toggleSearch() {
    if (m_controller.isSearchOpen.value()) {
        // Whichever widget in the window has focus loses it before the search closes, while the
        // search is still open.
        if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
        m_controller.closeSearch();
    } else {
        m_controller.openSearch();
    }
}

// Brings the count and the mark-as-read button in line with the ticked conversations. If the
// controller is gone it returns and leaves the old text.
void ConversationsNavBar::refreshSelection() {
    if (!m_controllerAlive) return;
    const auto ticked = m_controller.selectedConversations().size();
    m_selectedCount->setText(shared::tr(QStringLiteral("selected_count"), {QString::number(ticked)}));
    auto args = m_markAsRead->args();
    // The button is updated only when its enabled state flips: going from 0 to 1 ticked enables
    // it, going from 1 to 2 changes the count text alone.
    if (args.enabled != (ticked > 0)) {
        args.enabled = ticked > 0;
        m_markAsRead->setArgs(args);
    }
}

// Builds the rows from the current state and language. A row has either an action or a submenu:
// where the third field is empty, the fourth holds the children. Check marks and optional rows are
// fixed at this point, so they change only through rebuildMenu.
QList<shared::DesktopPopupMenuItem> ConversationsNavBar::menuEntries() {
    using namespace conversations_nav_bar_parts;
    const QColor dark(0x3F4A5A);
    const auto icon = [dark](shared::IconBuilder builder) { return iconOf(builder({.color = dark, .width = h(20)})); };
    // Makes the action for one conversation type. The callback handed to the page holds the
    // controller's address instead of the bar, so adding the new row doesn't need the bar to
    // exist, but does need the controller.
    const auto newConversation = [this](NewConversationType type) {
        return [this, type] {
            ConversationsController* controller = &m_controller;
            ConversationListOpeners::openNewConversationPage(
                this, type, [controller](const ConversationViewItem& row) { controller->addConversation(row); },
                m_onOpenChat);
        };
    };
    const auto sub = [](shared::IconBuilder builder) {
        return iconOf(builder({.color = QColor(0x3F4A5A), .width = h(18)}));
    };
    QList<shared::DesktopPopupMenuItem> kinds{
        {sub(&shared::AppIcons::navConversations),
         shared::tr(QStringLiteral("chat")),
         newConversation(NewConversationType::chat),
         {}},
        {sub(&shared::AppIcons::tileCrm),
         shared::tr(QStringLiteral("group_chat")),
         newConversation(NewConversationType::groupChat),
         {}},
        {sub(&shared::AppIcons::channelMegaphone),
         shared::tr(QStringLiteral("channel")),
         newConversation(NewConversationType::channel),
         {}},
    };
    // Appended last, so the first three rows keep their places whether or not agents are
    // available.
    if (agentDirectoryInstalled())
        kinds << shared::DesktopPopupMenuItem{sub(&shared::AppIcons::robot),
                                              shared::tr(QStringLiteral("ai_agent_chat")),
                                              newConversation(NewConversationType::agentChat),
                                              {}};
    QList<shared::DesktopPopupMenuItem> notes;
    const auto current = AutoNotesSetting::mode().value();
    for (AutoNotesMode mode : {AutoNotesMode::never, AutoNotesMode::meetings, AutoNotesMode::all}) {
        // Exactly the row matching the current mode is ticked: with meetings stored, the second
        // row gets the mark, and the other two get an empty widget of the same width so that the
        // labels line up.
        const bool checked = current == mode;
        notes << shared::DesktopPopupMenuItem{
            [checked]() -> QWidget* {
                if (checked) return shared::AppIcons::simpleCheckMark({.color = kTeal, .width = h(18)}).widget();
                auto* space = new QWidget;
                space->setFixedSize(qRound(h(18)), qRound(h(18)));
                space->setObjectName(QStringLiteral("uncheckedSpace"));
                return space;
            },
            shared::tr(autoNotesKey(mode)),
            [mode] { common::detach(AutoNotesSetting::pick(mode), QStringLiteral("pick the automatic notes")); },
            {}};
    }
    QList<shared::DesktopPopupMenuItem> items;
    items << shared::DesktopPopupMenuItem{
        icon(&shared::AppIcons::headerEdit), shared::tr(QStringLiteral("new_conversation")), {}, kinds};
    // With the agents tab open, selecting and reading all are left out of the menu.
    if (!m_controller.agentsTabOpen.value()) {
        items << shared::DesktopPopupMenuItem{icon(&shared::AppIcons::selectAllIcon),
                                              shared::tr(QStringLiteral("select_chats")),
                                              [this] {
                                                  // toggleSelect would switch selection off if it were
                                                  // already on, so the check makes this row only ever
                                                  // enter it.
                                                  if (!m_controller.isSelecting.value()) m_controller.toggleSelect();
                                              },
                                              {}};
        items << shared::DesktopPopupMenuItem{icon(&shared::AppIcons::seenAllIcon),
                                              shared::tr(QStringLiteral("read_all")),
                                              [this] { m_controller.readChats(true); },
                                              {}};
    }
    items << shared::DesktopPopupMenuItem{
        icon(&shared::AppIcons::slidersIcon),
        shared::tr(QStringLiteral("customize_folders")),
        [this] {
            ConversationsController* controller = &m_controller;
            // The folder list is read when the row is clicked, not when the menu was built, so the
            // sheet starts from the latest tab order.
            ConversationListOpeners::openConversationFoldersSheet(
                this, folders(m_controller), [controller](const QStringList& keys) { controller->saveTabOrder(keys); });
        },
        {}};
    items << shared::DesktopPopupMenuItem{icon(&shared::AppIcons::chatActionCall),
                                          shared::tr(QStringLiteral("calls_key")),
                                          [this] { ConversationListOpeners::openCallsPage(this); },
                                          {}};
    items << shared::DesktopPopupMenuItem{iconOf(shared::AppIcons::taskPencil({.color = dark, .width = h(20)})),
                                          shared::tr(QStringLiteral("auto_notes_title")),
                                          {},
                                          notes};
    return items;
}

// Replaces the whole menu, since its rows are fixed once built. It does nothing while the menu is
// open, so rows don't change under the user's pointer. The constructor calls it after creating the
// holder, the search button and the status label, all of which it uses.
void ConversationsNavBar::rebuildMenu() {
    using namespace conversations_nav_bar_parts;
    if (!m_controllerAlive || (m_menu && m_menu->isOpen())) return;
    // The old menu may be running the pick that changed what it shows.
    if (m_menu) {
        // deleteLater keeps the old menu alive until control returns to the event loop. Hiding it
        // takes it off the screen at once, and a hidden widget takes no room in the holder beside
        // its replacement.
        m_menu->hide();
        m_menu->deleteLater();
    }
    m_menu = new shared::DesktopPopupMenu(
        menuEntries(),
        [](QWidget* parent, bool, std::function<void()> toggle) -> QWidget* {
            // The toggle is copied into the button's action because the button outlives this call.
            auto* button = new SquareButton(
                shared::AppIcons::headerMore(), h(20),
                [toggle] {
                    // The stored mode may move the check mark once it arrives.
                    common::detach(AutoNotesSetting::load(), QStringLiteral("load the automatic notes"));
                    toggle();
                },
                parent);
            button->setObjectName(QStringLiteral("moreButton"));
            return button;
        },
        240, m_menuHolder);
    m_menuHolder->layout()->addWidget(m_menu);
    // Tab goes along the title's line, search then more, then to the status under it.
    if (auto* more = m_menu->findChild<QWidget*>(QStringLiteral("moreButton"))) {
        QWidget::setTabOrder(m_searchButton, more);
        QWidget::setTabOrder(more, m_status);
    }
}

}  // namespace conversation
