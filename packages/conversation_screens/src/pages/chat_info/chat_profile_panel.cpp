/*
 * Builds the side panel with a chat's profile, actions, members and shared items, and the paged
 * view of shared items nested in it. The panel and the nested view each have their own
 * ChatInfoController and follow the same path: the constructor builds the widgets, registers
 * listeners and calls init(), and refresh() then copies controller state into the widgets. The
 * members tab runs on the panel's controller, while the other tabs go to the nested view, which is
 * created on demand and deleted when members is chosen. Taps go to the controller or the router,
 * and changed state comes back through refresh().
 */
#include "conversation_screens/pages/chat_info/chat_profile_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/calls/live_calls.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "conversation_screens/routing/people_screens.h"
#include "pages/chat_info/chat_info_parts.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "widgets/painted_card.h"

namespace conversation {

using chat_info::ActionCard;
using conversation_domain::ConversationKind;

namespace {

// A compact icon button of the panel with a tool tip.
class PanelButton : public chat_info::Tappable {
public:
    PanelButton(QString icon, const QString& toolTipKey, std::function<void()> onTap, QWidget* parent, int size = 36)
        : Tappable(std::move(onTap), parent), m_icon(std::move(icon)) {
        setFixedSize(size, size);
        setToolTip(shared::tr(toolTipKey));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled button keeps its place in the row and is only drawn fainter.
        if (!isEnabled()) p.setOpacity(0.4);
        // The icon takes half of the shorter side and is centred: a 36 pixel button draws an 18
        // pixel icon at (9, 9), and the 28 pixel rename button a 14 pixel icon at (7, 7).
        const qreal icon = std::min(width(), height()) * 0.5;
        cards::paintIcon(p, m_icon, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), cards::kDark);
    }

private:
    QString m_icon;
};

QScrollArea* makeScroll(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the content follows the viewport's width, so only vertical scrolling
    // is needed and the horizontal bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}
}  // namespace

// ---- shared items view ---------------------------------------------------------

ChatSharedItemsView::ChatSharedItemsView(QString conversationId, ChatInfoTab tab, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<ChatInfoController>(); }),
      m_conversationId(std::move(conversationId)),
      m_tab(tab) {
    setObjectName(QStringLiteral("chatSharedItemsView"));
    // initState() runs before controller() is first used, and dispose() in the destructor is its
    // counterpart.
    initState();
    ChatInfoController* c = controller();
    const QPalette palette = chat_info::greyGround(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = makeScroll(this);
    m_scroll->setObjectName(QStringLiteral("sharedItemsScroll"));
    outer->addWidget(m_scroll);
    auto* content = new QWidget;
    content->setPalette(palette);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    m_list = new ChatSharedItemsList(
        c->voicePlayer,
        [c](const ChatAttachmentViewItem& item) { common::detach(c->open(item), QStringLiteral("open shared item")); },
        content);
    m_list->setMaximumWidth(kMaxWidth);
    column->addWidget(m_list, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The groups reach the list through this link, so refresh() only has to decide which widget is
    // visible.
    chat_info::followGroups(c, m_list);
    m_loading = new shared::LoadingIndicatorWidget(24, cards::kAccent, content);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_empty = chat_info::textLabel(QString(), 400, 14, cards::kGrey, content);
    m_empty->setObjectName(QStringLiteral("sharedItemsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty, 1);
    column->addStretch(1);
    m_scroll->setWidget(content);
    // Both signals are needed. Scrolling reports a new value, but content shorter than the
    // viewport can't be scrolled, so a changed range is the cue there. A page that makes the
    // content longer also changes the range, so paging goes on until enough content lies below the
    // visible part.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkPaging(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkPaging(); });
    // The list has a fixed width, so it doesn't follow the viewport by itself; the filter catches
    // each viewport resize and sets the width again.
    m_scroll->viewport()->installEventFilter(this);

    // The holder is a child of this view and keeps the three subscriptions for as long as the view
    // needs them.
    auto* holder = new shared::BindingHolder(this);
    auto again = [this](const auto&) { refresh(); };
    holder->keep(c->items.listen(again, this));
    holder->keep(c->loadingTabs.listen(again, this));
    holder->keep(c->selectedTab.listen(again, this));
    // The view's tab is the first one loaded.
    c->selectedTab.set(tab);
    c->init(m_conversationId);
    // Sets the first visible state directly instead of relying on a listener having fired during
    // init().
    refresh();
}

ChatSharedItemsView::~ChatSharedItemsView() { dispose(); }

// The object's address is part of the tag, so two views of the same conversation that exist at
// once get different tags.
QString ChatSharedItemsView::getTag() const {
    return QStringLiteral("shared:") + m_conversationId + u':' + QString::number(quintptr(this), 16);
}

bool ChatSharedItemsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) fitWidth();
    // The resize is only observed, not consumed, so the scroll area still handles it.
    return QWidget::eventFilter(watched, event);
}

void ChatSharedItemsView::fitWidth() {
    // The 28 is the 14 pixel margin on both sides. A 400 pixel viewport leaves 372, capped at
    // kMaxWidth, and a 20 pixel one would give -8, which is raised to 1 so that the width stays
    // positive.
    m_list->setFixedWidth(std::min(kMaxWidth, std::max(1, m_scroll->viewport()->width() - 28)));
}

void ChatSharedItemsView::setTab(ChatInfoTab tab) {
    // Choosing the current tab again must not start another selection in the controller.
    if (tab == m_tab) return;
    m_tab = tab;
    controller()->selectTab(tab);
}

// Shows exactly one of three widgets: the list when there are groups, the spinner when there are
// none and the tab is loading, and the empty text when there are none and loading is over. Loading
// a further page below existing groups therefore leaves the list in place and shows no spinner.
void ChatSharedItemsView::refresh() {
    ChatInfoController* c = controller();
    // The list follows its groups by itself (chat_info::followGroups).
    const bool none = c->groups().isEmpty();
    fitWidth();
    m_list->setVisible(!none);
    m_loading->setVisible(none && c->isLoadingSelectedTab());
    m_empty->setVisible(none && !c->isLoadingSelectedTab());
    m_empty->setText(c->emptyText());
}

// Asks for more items when the distance left to the bottom is below kPagingDistance. With a
// maximum of 1000 and a value of 900 that distance is 100; when everything fits, both are 0 and so
// is the distance. One scroll near the end can call loadMore() many times.
void ChatSharedItemsView::checkPaging() {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (std::max(0, bar->maximum() - bar->value()) < kPagingDistance) controller()->loadMore();
}

// ---- panel ---------------------------------------------------------------------

ChatProfilePanel::ChatProfilePanel(QString conversationId, std::function<void()> onClose,
                                   std::optional<QString> subtitle, std::optional<QColor> statusColor, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<ChatInfoController>(); }),
      m_conversationId(std::move(conversationId)),
      m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("chatProfilePanel"));
    setFixedWidth(kWidth);
    initState();
    ChatInfoController* c = controller();
    auto* column = new QVBoxLayout(this);
    // The single pixel on the left stays free of child widgets for the border that paintEvent()
    // draws there.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(64);
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(18, 0, 10, 0);
    headerLine->addWidget(chat_info::textLabel(shared::tr(QStringLiteral("about_chat")), 700, 17, cards::kDark, header),
                          1);
    m_settings = new PanelButton(
        QStringLiteral("dots_icon.svg"), QStringLiteral("chat_settings"), [this] { openSettings(); }, header);
    m_settings->setObjectName(QStringLiteral("panelSettings"));
    headerLine->addWidget(m_settings);
    m_close = new PanelButton(
        QStringLiteral("close_thin.svg"), QStringLiteral("close"),
        [this] {
            // The close callback is optional, so an empty one must be checked before the call.
            if (m_onClose) m_onClose();
        },
        header);
    m_close->setObjectName(QStringLiteral("panelClose"));
    headerLine->addWidget(m_close);
    column->addWidget(header);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E7EB;"));
    column->addWidget(line);

    // The profile.
    auto* profile = new QWidget(this);
    auto* profileColumn = new QVBoxLayout(profile);
    profileColumn->setContentsMargins(16, 16, 16, 12);
    profileColumn->setSpacing(8);
    m_avatar = new chat_info::HeadAvatar(96, 30, profile);
    profileColumn->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_nameRow = new QWidget(profile);
    auto* nameLine = new QHBoxLayout(m_nameRow);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->addStretch(1);
    m_name = chat_info::textLabel(QString(), 700, 18, cards::kDark, m_nameRow);
    m_name->setObjectName(QStringLiteral("panelName"));
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignCenter);
    nameLine->addWidget(m_name);
    m_edit = new PanelButton(
        QStringLiteral("pen_icon.svg"), QStringLiteral("change_group_name"), [c] { c->startEditingName(); }, m_nameRow,
        28);
    m_edit->setObjectName(QStringLiteral("panelEditName"));
    nameLine->addWidget(m_edit);
    nameLine->addStretch(1);
    profileColumn->addWidget(m_nameRow);
    // The editor and the name row share one place in the column; refresh() shows one and hides the
    // other according to isEditingName.
    m_nameEditor = new chat_info::NameEditor(c, true, profile);
    profileColumn->addWidget(m_nameEditor);
    // Subtitle and colour are taken once from the constructor's arguments, and refresh() doesn't
    // touch them. A null or empty subtitle hides the label, so it takes no space.
    m_subtitle =
        chat_info::textLabel(subtitle.value_or(QString()), 500, 13, statusColor.value_or(cards::kGrey), profile);
    m_subtitle->setObjectName(QStringLiteral("panelSubtitle"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setVisible(subtitle && !subtitle->isEmpty());
    profileColumn->addWidget(m_subtitle);
    m_topic = chat_info::textLabel(QString(), 400, 13.5, cards::kGrey, profile);
    m_topic->setObjectName(QStringLiteral("panelTopic"));
    m_topic->setAlignment(Qt::AlignCenter);
    m_topic->setWordWrap(true);
    m_topic->setTextInteractionFlags(Qt::TextSelectableByMouse);
    profileColumn->addWidget(m_topic);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(7);
    // This order fixes the indexes that refresh() uses: 0 is call, 1 video, 2 mute and 3
    // add_member. Reordering the keys here means changing the indexes there.
    for (const char* key : {"call", "video", "mute", "add_member"}) {
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        auto* action = new ActionCard(QString(), key == std::string_view("video") ? 19 : 17, 53, true, profile);
        // The key is set at once, while the icon and the tap handler stay empty until refresh()
        // fills them in.
        action->setState(QString::fromLatin1(key), QString(), {});
        actionRow->addWidget(action, 1);
        m_actions << action;
    }
    profileColumn->addLayout(actionRow);
    m_contact = new ChatContactDetailsWidget([c](const QUrl& url) { c->openContact(url); }, profile);
    profileColumn->addWidget(m_contact);
    column->addWidget(profile);

    m_tabs = new ChatInfoTabsBar(
        true,
        [this](ChatInfoTab tab) {
            if (tab != m_selectedTab) _selectTab(tab);
        },
        this);
    m_tabs->setFixedHeight(44);
    column->addWidget(m_tabs);

    // The members page is the permanent first page of the stack. The shared items view joins it as
    // a second page only while one of its tabs is selected.
    m_lower = new QStackedLayout;
    m_membersScroll = makeScroll(this);
    m_membersScroll->setObjectName(QStringLiteral("panelMembersScroll"));
    auto* membersContent = new QWidget;
    auto* membersColumn = new QVBoxLayout(membersContent);
    membersColumn->setContentsMargins(14, 14, 14, 14);
    m_members = new ChatMembersListWidget({}, membersContent);
    membersColumn->addWidget(m_members);
    m_membersLoading = new shared::LoadingIndicatorWidget(24, cards::kAccent, membersContent);
    membersColumn->addWidget(m_membersLoading, 0, Qt::AlignHCenter);
    membersColumn->addStretch(1);
    m_membersScroll->setWidget(membersContent);
    m_lower->addWidget(m_membersScroll);
    column->addLayout(m_lower, 1);

    // These steps come last because refresh() touches nearly all the widgets built above.
    // Listening starts before init(), so that changes made during loading aren't missed, and
    // selecting media then creates the shared items view and runs refresh().
    chat_info::followController(c, this, [this] { refresh(); });
    c->init(m_conversationId);
    _selectTab(ChatInfoTab::media);
}

ChatProfilePanel::~ChatProfilePanel() { dispose(); }

QString ChatProfilePanel::getTag() const {
    return QStringLiteral("profile:") + m_conversationId + u':' + QString::number(quintptr(this), 16);
}

// Switches the lower half between the two pages. Choosing members deletes the shared items view
// together with its scroll position, so a later return to media builds a new one that loads from
// the start. Moving between two shared tabs keeps the view and only changes its tab.
void ChatProfilePanel::_selectTab(ChatInfoTab tab) {
    m_selectedTab = tab;
    if (tab == ChatInfoTab::members) {
        controller()->selectTab(ChatInfoTab::members);
        if (m_shared) {
            m_lower->removeWidget(m_shared);
            // deleteLater() postpones the deletion to the event loop, and clearing the pointer at
            // once makes the next shared tab create a new view.
            m_shared->deleteLater();
            m_shared = nullptr;
        }
        m_lower->setCurrentWidget(m_membersScroll);
    } else if (m_shared) {
        // No page switch is needed: while m_shared is set, its view is already the current page.
        m_shared->setTab(tab);
    } else {
        m_shared = new ChatSharedItemsView(m_conversationId, tab, this);
        m_lower->addWidget(m_shared);
        m_lower->setCurrentWidget(m_shared);
    }
    // Passes the new selection on to the tab bar.
    refresh();
}

ActionCard* ChatProfilePanel::action(const QString& labelKey) const {
    return chat_info::findAction(m_actions, labelKey);
}

// Copies the whole controller state into the widgets on each change. It must work before the
// conversation has loaded, so values read from the conversation itself are guarded by loaded.
void ChatProfilePanel::refresh() {
    ChatInfoController* c = controller();
    const auto& conversation = c->conversation.value();
    const bool loaded = conversation.has_value();
    const QString title = c->title();
    // Matches the check in openSettings(): the settings sheet needs a known kind.
    m_settings->setEnabled(loaded && conversation->kind.has_value());
    m_avatar->setState(title, c->photoUrl(), c->isMeeting());
    m_name->setText(title);
    m_edit->setVisible(c->canRename());
    m_nameRow->setVisible(!c->isEditingName.value());
    m_nameEditor->setVisible(c->isEditingName.value());
    // A topic made only of spaces becomes empty after trimming and hides the label.
    const QString topic = loaded ? conversation->topic.value_or(QString()).trimmed() : QString();
    m_topic->setText(topic);
    m_topic->setVisible(!topic.isEmpty());

    chat_info::setCallAndMuteActions(c, m_actions[0], m_actions[1], m_actions[2], QStringLiteral("bell_ring.svg"));
    // The callbacks below are stored in widgets and run later, so they hold a guarded pointer that
    // turns null once the controller is destroyed.
    QPointer<ChatInfoController> self(c);
    // An unknown kind is an empty optional, which equals neither value, so the add action stays
    // hidden.
    const bool groupLike =
        loaded && (conversation->kind == ConversationKind::group || conversation->kind == ConversationKind::channel);
    m_actions[3]->setVisible(groupLike);
    m_actions[3]->setState(QStringLiteral("add_member"), QStringLiteral("profile_add.svg"), [self] {
        // The conversation is read again at the time of the tap, so the ids reflect the current
        // preview and not the one from this refresh.
        if (!self || !self->conversation.value()) return;
        QStringList ids;
        for (const auto& member : self->conversation.value()->membersPreview)
            if (!ids.contains(member.ssoId)) ids << member.ssoId;
        common::detach(ConversationAppRouter::openInviteMembersPage(self->conversationId, ids),
                       QStringLiteral("invite members"));
    });
    m_contact->setValues(c->contactEmail(), c->contactPhone.value());

    const QList<ChatInfoTab> tabs = c->tabs();
    // The available tabs can change with the loaded data. If the selected one has gone, media is
    // selected, and since _selectTab() calls refresh() itself, this pass stops here. This relies
    // on tabs() containing media; otherwise the two methods would keep calling each other.
    if (!tabs.contains(m_selectedTab)) {
        _selectTab(ChatInfoTab::media);
        return;
    }
    m_tabs->setTabs(tabs, m_selectedTab);
    // The callback is replaced only when the permission and the visible add row disagree, so
    // ordinary refreshes leave the row alone.
    if (c->canAddMember() != m_members->hasAddRow())
        m_members->setOnAdd(c->canAddMember() ? std::function<void()>([self] {
            if (self) self->addMember();
        })
                                              : std::function<void()>());
    m_members->setMembers(c->members.value());
    // The spinner is for the first load only; members already listed stay visible without it.
    m_membersLoading->setVisible(c->members.value().isEmpty() && c->isLoading(ChatInfoTab::members));
}

// Opens the settings sheet with the conversation already at hand. Of the two callbacks, one closes
// this panel and the other starts editing the name in place. The sheet can outlive the panel, so
// both go through guarded pointers and do nothing once their target is gone.
void ChatProfilePanel::openSettings() {
    ChatInfoController* c = controller();
    const auto& conversation = c->conversation.value();
    if (!conversation || !conversation->kind) return;
    QPointer<ChatInfoController> self(c);
    QPointer<ChatProfilePanel> panel(this);
    common::detach(ConversationAppRouter::openChatSettingsSheet(
                       c->conversationId, c->isMuted(), *conversation->kind, conversation,
                       [panel] {
                           if (panel && panel->m_onClose) panel->m_onClose();
                       },
                       [self] {
                           if (self) self->startEditingName();
                       }),
                   QStringLiteral("chat settings"));
}

void ChatProfilePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, 1, height()), cards::kBorder);
}

}  // namespace conversation
