/*
 * Lays out the details of one chat as a scrolling column and keeps it in step with a
 * ChatInfoController. The constructor builds the widgets, subscribes to the controller and then
 * starts it; from there taps and typing go to the controller, and its changes come back through
 * refresh(), which reads the current state anew. The shared items are the exception, as
 * followGroups feeds their list directly. The tab row is not part of the column: it floats over
 * the viewport, and placeTabs() sets its position after scrolling, resizing or a layout change.
 */
#include "conversation_screens/pages/chat_info/chat_info_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/calls/live_calls.h"
#include "conversation_screens/calls/live_call_views.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "conversation_screens/routing/people_screens.h"
#include "pages/chat_info/chat_info_parts.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "widgets/painted_card.h"

namespace conversation {

using chat_info::ActionCard;
using conversation_domain::ConversationKind;

namespace {
// The app bar's more button: a 44 x 44 white circle, at 40 % until the kind is known.
class CircleButton : public chat_info::Tappable {
public:
    CircleButton(QString icon, std::function<void()> onTap, QWidget* parent)
        : Tappable(std::move(onTap), parent), m_icon(std::move(icon)) {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) p.setOpacity(0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(rect()));
        // The icon is centred: 12 + 20 + 12 = 44.
        cards::paintIcon(p, m_icon, QRectF(12, 12, 20, 20), cards::kDark);
    }

private:
    QString m_icon;
};

}  // namespace

ChatInfoPage::ChatInfoPage(QString conversationId, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<ChatInfoController>(); }) {
    setObjectName(QStringLiteral("chatInfoPage"));
    // Has to run before controller() is asked for on the next line; the callbacks below capture
    // the pointer taken there.
    initState();
    ChatInfoController* c = controller();
    const QPalette palette = chat_info::greyGround(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Created without a parent: adding it to moreRow gives it to moreHolder, which in turn goes to
    // the bar as its right widget.
    m_more = new CircleButton(
        QStringLiteral("header_more.svg"), [this] { openSettings(); }, nullptr);
    m_more->setObjectName(QStringLiteral("chatInfoMore"));
    shared::SimpleNavBarArgs bar;
    bar.titleKey = QStringLiteral("about_chat");
    // Inset from the window's edge as the back button is.
    auto* moreHolder = new QWidget;
    auto* moreRow = new QHBoxLayout(moreHolder);
    moreRow->setContentsMargins(0, 0, 10, 0);
    moreRow->addWidget(m_more);
    bar.rightWidget = moreHolder;
    bar.backgroundColorNavBar = cards::kPanel;
    outer->addWidget(new shared::SimpleNavBarWidget(std::move(bar), this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chatInfoScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so long names wrap instead of running out sideways,
    // where no scroll bar is offered.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(m_scroll, 1);
    auto* content = new QWidget;
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(0);

    // The head.
    m_head = new QWidget(content);
    auto* head = new QVBoxLayout(m_head);
    head->setContentsMargins(0, 8, 0, 12);
    head->setSpacing(10);
    m_avatar = new chat_info::HeadAvatar(88, 30, m_head);
    head->addWidget(m_avatar, 0, Qt::AlignHCenter);
    auto* nameRow = new chat_info::Tappable([c] { c->startEditingName(); }, m_head);
    m_nameRow = nameRow;
    m_nameRow->setObjectName(QStringLiteral("nameRow"));
    auto* nameLine = new QHBoxLayout(m_nameRow);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(6);
    nameLine->addStretch(1);
    m_name = chat_info::textLabel(QString(), 700, 20, cards::kDark, m_nameRow);
    m_name->setObjectName(QStringLiteral("chatInfoName"));
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignCenter);
    nameLine->addWidget(m_name);
    auto* pen = new QLabel(m_nameRow);
    pen->setPixmap(
        shared::VectorIcon(QStringLiteral("icons/pen_icon.svg"), std::nullopt, 16).pixmap(devicePixelRatioF()));
    m_pen = pen;
    nameLine->addWidget(m_pen);
    nameLine->addStretch(1);
    head->addWidget(m_nameRow);
    // With false, Escape does not cancel the edit here, and the field gets a leading space that
    // balances the icons on its right.
    m_nameEditor = new chat_info::NameEditor(c, false, m_head);
    head->addWidget(m_nameEditor);
    m_status = chat_info::textLabel(QString(), 500, 13, cards::kGrey, m_head);
    m_status->setObjectName(QStringLiteral("statusPill"));
    m_status->setStyleSheet(QStringLiteral("background: #E5E8EC; border-radius: 12px; padding: 4px 12px;"));
    head->addWidget(m_status, 0, Qt::AlignHCenter);
    // The join pill comes once the title is known: a joined call takes it as its name.
    m_joinSlot = new QVBoxLayout;
    m_joinSlot->setContentsMargins(0, 0, 0, 0);
    head->addLayout(m_joinSlot);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(8);
    // refresh() addresses these cards by position, 0 for call, 1 for video, 2 for mute and 3 for
    // search, so a change of order here needs the same change there.
    const struct {
        const char* key;
        const char* icon;
    } cardsShown[] = {{"call", "chat_action_call.svg"},
                      {"video", "chat_action_video.svg"},
                      {"mute", "chat_muted.svg"},
                      {"search", "header_search.svg"}};
    for (const auto& card : cardsShown) {
        auto* action = new ActionCard(QString::fromLatin1(card.icon), 21, 64, false, m_head);
        // The empty action leaves the card dimmed and without a tap until refresh() supplies a
        // real one.
        action->setState(QString::fromLatin1(card.key), QString::fromLatin1(card.icon), {});
        actionRow->addWidget(action, 1);
        m_actions << action;
    }
    head->addLayout(actionRow);
    m_contact = new ChatContactDetailsWidget([c](const QUrl& url) { c->openContact(url); }, m_head);
    head->addWidget(m_contact);
    column->addWidget(m_head);

    // The search bar in place of the head.
    m_searchBar = new QWidget(content);
    m_searchBar->setObjectName(QStringLiteral("chatInfoSearchBar"));
    auto* searchLine = new QHBoxLayout(m_searchBar);
    searchLine->setContentsMargins(0, 8, 0, 12);
    m_searchField = new QLineEdit(m_searchBar);
    m_searchField->setObjectName(QStringLiteral("chatInfoSearch"));
    m_searchField->addAction(shared::VectorIcon(QStringLiteral("icons/search_icon.svg"), cards::kGrey, 18).icon(),
                             QLineEdit::LeadingPosition);
    m_searchField->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; border: 1px solid #E5E7EB; border-radius: 20px; padding: 8px 12px; }"));
    m_searchField->setFont(cards::font(400, 15));
    searchLine->addWidget(m_searchField, 1);
    auto* cancel = new chat_info::Tappable([this] { onCancelSearch(); }, m_searchBar);
    m_searchCancel = cancel;
    m_searchCancel->setObjectName(QStringLiteral("chatInfoSearchCancel"));
    auto* cancelLine = new QHBoxLayout(cancel);
    cancelLine->setContentsMargins(8, 0, 0, 0);
    cancelLine->addWidget(chat_info::textLabel(shared::tr(QStringLiteral("cancel")), 600, 15, cards::kAccent, cancel));
    cancel->setCursor(Qt::PointingHandCursor);
    searchLine->addWidget(cancel);
    // textChanged also fires when the program alters the text, so the clear() in onCancelSearch()
    // resets the query as well.
    connect(m_searchField, &QLineEdit::textChanged, this, [c](const QString& text) { c->onQueryChanged(text); });
    column->addWidget(m_searchBar);

    // The tab row's place; the row itself floats so that it stays under the top.
    m_tabsSlot = new QWidget(content);
    // Reserves exactly the height of the floating row, so the list below starts clear of it.
    m_tabsSlot->setFixedHeight(ChatInfoTabsBar::kHeight);
    // The row follows its place as the head above it grows or shrinks.
    m_tabsSlot->installEventFilter(this);
    column->addWidget(m_tabsSlot);
    column->addSpacing(12);
    // A child of the viewport rather than of the content, so scrolling does not carry it away;
    // placeTabs() has to move it instead.
    m_tabs = new ChatInfoTabsBar(
        false, [c](ChatInfoTab tab) { c->selectTab(tab); }, m_scroll->viewport());

    m_items = new ChatSharedItemsList(
        c->voicePlayer,
        [c](const ChatAttachmentViewItem& item) { common::detach(c->open(item), QStringLiteral("open shared item")); },
        content);
    column->addWidget(m_items);
    // Fills the list once and then listens for group changes, which is why refresh() never hands
    // it any rows.
    chat_info::followGroups(c, m_items);
    m_membersBox = new QWidget(content);
    auto* membersColumn = new QVBoxLayout(m_membersBox);
    membersColumn->setContentsMargins(0, 0, 0, 0);
    // Left at its defaults: refresh() adds or removes the add row as canAddMember() changes.
    ChatMembersListWidget::Options members;
    m_members = new ChatMembersListWidget(std::move(members), m_membersBox);
    membersColumn->addWidget(m_members);
    column->addWidget(m_membersBox);
    m_loading = new shared::LoadingIndicatorWidget(24, cards::kAccent, content);
    m_loading->setObjectName(QStringLiteral("chatInfoLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_empty = chat_info::textLabel(QString(), 400, 15, cards::kGrey, content);
    m_empty->setObjectName(QStringLiteral("chatInfoEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, 24, 0, 24);
    column->addWidget(m_empty);
    // Takes up the spare height, so short content stays at the top.
    column->addStretch(1);
    m_scroll->setWidget(content);

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeTabs();
        checkPaging();
    });
    // Content can grow or shrink while the scroll value stays the same, for instance when a first
    // page is too short to scroll. Listening to the range as well lets paging go on in that case.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        placeTabs();
        checkPaging();
    });

    // Subscribed before init(), so that changes made while it starts are not missed. The refresh()
    // after it draws the first state even if nothing has changed yet.
    chat_info::followController(c, this, [this] { refresh(); });
    c->init(conversationId);
    refresh();
}

// Called in the destructor's body, while the page's members and child widgets still exist.
ChatInfoPage::~ChatInfoPage() { dispose(); }

ActionCard* ChatInfoPage::action(const QString& labelKey) const { return chat_info::findAction(m_actions, labelKey); }

QList<ActionCard*> ChatInfoPage::actions() const { return m_actions; }

// Rereads everything from the controller and may run several times for one user action, so each
// step has to be harmless when repeated. Work that must not be repeated is guarded, as with the
// join button, the focus and the add row.
void ChatInfoPage::refresh() {
    ChatInfoController* c = controller();
    const bool loaded = c->conversation.value().has_value();
    const QString title = c->title();
    m_more->setEnabled(loaded);
    m_avatar->setState(title, c->photoUrl(), c->isMeeting());
    // The flag keeps later runs from adding a second button. The title is handed over only at this
    // moment, so a later rename does not pass through here again.
    if (!m_joinAdded && loaded) {
        m_joinAdded = true;
        m_joinSlot->addWidget(new LiveCallJoinButton(c->conversationId, title, {}, m_head), 0, Qt::AlignHCenter);
    }
    m_name->setText(title);
    m_pen->setVisible(c->canRename());
    m_nameRow->setCursor(c->canRename() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The name row and its editor take turns: exactly one of them is set visible.
    m_nameRow->setVisible(!c->isEditingName.value());
    m_nameEditor->setVisible(c->isEditingName.value());
    const auto status = c->contactStatus();
    m_status->setVisible(status.has_value());
    if (status) m_status->setText(status->label());

    chat_info::setCallAndMuteActions(c, m_actions[0], m_actions[1], m_actions[2], QStringLiteral("chat_muted.svg"));
    // The card keeps its callback for as long as it likes, so the callback holds a QPointer, which
    // turns null once the controller is deleted.
    QPointer<ChatInfoController> self(c);
    m_actions[3]->setState(QStringLiteral("search"), QStringLiteral("header_search.svg"), [self] {
        if (self) self->startSearch();
    });
    m_contact->setValues(c->contactEmail(), c->contactPhone.value());

    const bool searching = c->isSearching.value();
    m_head->setVisible(!searching);
    m_searchBar->setVisible(searching);
    const QString tabLabel = shared::tr(labelKey(c->selectedTab.value())).toLower();
    m_searchField->setPlaceholderText(shared::tr(QStringLiteral("search_in"), {tabLabel}));
    // Typing changes the query, which brings another refresh(), so a field that already has the
    // focus is left alone.
    if (searching && !m_searchField->hasFocus()) m_searchField->setFocus(Qt::OtherFocusReason);

    QList<ChatInfoTab> tabs = c->tabs();
    // The selected tab can drop out of the list, and the page then falls back to media. Since this
    // changes the selection, the value is read again below rather than kept from before.
    if (!tabs.contains(c->selectedTab.value())) c->selectTab(ChatInfoTab::media);
    m_tabs->setTabs(tabs, c->selectedTab.value());

    const ChatInfoTab tab = c->selectedTab.value();
    const bool membersTab = tab == ChatInfoTab::members;
    // The list follows its groups by itself (chat_info::followGroups): here it only shows or hides.
    m_items->setVisible(!membersTab && !c->groups().isEmpty());
    m_membersBox->setVisible(membersTab);
    if (membersTab) {
        // Compared with what the list shows now, so the callback is replaced only when the
        // permission really changes and not on every refresh.
        if (c->canAddMember() != m_members->hasAddRow())
            m_members->setOnAdd(c->canAddMember() ? std::function<void()>([self] {
                if (self) self->addMember();
            })
                                                  : std::function<void()>());
        const auto rows = c->filteredMembers();
        m_members->setMembers(rows);
        // The spinner and the empty text both need an empty list, and loading decides between
        // them. Rows already shown therefore stay in view without a spinner while more are
        // fetched.
        m_loading->setVisible(rows.isEmpty() && c->isLoading(ChatInfoTab::members));
        m_empty->setVisible(rows.isEmpty() && !c->isLoading(ChatInfoTab::members));
    } else {
        const bool none = c->groups().isEmpty();
        m_loading->setVisible(none && c->isLoadingSelectedTab());
        m_empty->setVisible(none && !c->isLoadingSelectedTab());
    }
    if (m_empty->isVisible()) m_empty->setText(c->emptyText());
    // Showing or hiding widgets above moves the slot, but the layout may settle only later; the
    // event filter on m_tabsSlot then places the row again.
    placeTabs();
}

// Works out where the slot lies in the viewport and stops at the top edge. With the slot at 300 in
// the content, a scroll of 120 puts the row at 180, while a scroll of 400 would give -100 and so
// pins it at 0. It is raised each time to stay above the content.
void ChatInfoPage::placeTabs() {
    // The filter is installed on the slot before m_tabs is created, so an early event could arrive
    // without a row to place.
    if (!m_tabs || !m_tabsSlot) return;
    const int y = m_tabsSlot->mapTo(m_scroll->widget(), QPoint(0, 0)).y() - m_scroll->verticalScrollBar()->value();
    m_tabs->setGeometry(0, std::max(0, y), m_scroll->viewport()->width(), ChatInfoTabsBar::kHeight);
    m_tabs->raise();
}

// Asks for more once less than kPagingDistance remains below the view. Content that fits has a
// maximum of 0, so it counts as being at the end. Near the bottom this calls loadMore() on every
// scroll step.
void ChatInfoPage::checkPaging() {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int left = std::max(0, bar->maximum() - bar->value());
    if (left < kPagingDistance) controller()->loadMore();
}

bool ChatInfoPage::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the event is still passed on, so the slot handles its own move or resize as
    // usual.
    if (watched == m_tabsSlot && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) placeTabs();
    return QWidget::eventFilter(watched, event);
}

// The row's width is set by hand from the viewport, so no layout adjusts it when the page is
// resized.
void ChatInfoPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTabs();
}

void ChatInfoPage::openSettings() {
    ChatInfoController* c = controller();
    const auto& conversation = c->conversation.value();
    // The sheet needs the kind, so a tap does nothing until both the conversation and its kind are
    // known.
    if (!conversation || !conversation->kind) return;
    // The sheet may outlast the page, so its callbacks check that the controller still exists.
    QPointer<ChatInfoController> self(c);
    common::detach(ConversationAppRouter::openChatSettingsSheet(
                       c->conversationId, c->isMuted(), *conversation->kind, conversation,
                       [self] {
                           if (self) self->onLeft();
                       },
                       [self] {
                           if (self) self->startEditingName();
                       }),
                   QStringLiteral("chat settings"));
}

void ChatInfoPage::onCancelSearch() {
    // Clearing first sends an empty query through textChanged, so the filter is already gone when
    // cancelSearch() runs.
    m_searchField->clear();
    controller()->cancelSearch();
    shared::hideKeyboard(this);
}

}  // namespace conversation
