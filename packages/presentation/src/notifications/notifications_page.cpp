/*
 * Shows the notifications under one tab for all and one per application, with a header that sums
 * up the unread ones. The page owns the tab selection, and each NotificationTabPage fills its own
 * list model from the shared controller. Data changes arrive as NotificationsChange and are passed
 * to every tab, which updates its model and then decides what is visible. Changes to the loading
 * and error flags only renew that visibility and the counts. Pulls, taps and the read-all button
 * go the other way, to the controller, and come back as changes.
 */
#include "presentation/notifications/notifications_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation_screens/routing/chat_pages.h"
#include "presentation/account/main_app_router.h"
#include "presentation/home/line_glyphs.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/bars/pane_header.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/bars/swipe_pages.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace presentation {

using shared::AppIcons;
using shared::TextStyles;

namespace notifications_page_parts {

const QColor kBackground = QColor::fromRgb(0xF4F6F8);
const QColor kInk = QColor::fromRgb(0x0B1420);
const QColor kGrey = shared::AppColors::foreground.s3;

// A white header button (40 high, light border, radius 12) with a press scale.
shared::BouncingWidget* headerButton(QWidget* content, std::function<void()> onTap, QWidget* parent) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("headerButtonBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#headerButtonBox { background: white; border: 1px solid #E3E8EE; "
                       "border-radius: 12px; }"));
    box->setFixedHeight(40);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    content->setParent(box);
    row->addWidget(content, 0, Qt::AlignCenter);
    auto* button = new shared::BouncingWidget(box, std::move(onTap), true, parent);
    button->setFocusRadius(12);
    return button;
}

// Two check marks, one after the other.
class DoubleCheck : public QWidget {
public:
    explicit DoubleCheck(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawDoubleCheckGlyph(p, QRectF(rect()), kInk);
    }
};

QWidget* messageBlock(QWidget* parent, const QString& title, const QString& text, bool badge) {
    auto* w = new QWidget(parent);
    // The block lies over the list, so presses and wheel turns have to pass through it; without
    // this a pull could not start on the message.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(24, 40, 24, 16);
    column->setSpacing(8);
    if (badge) {
        auto* circle = new QLabel(w);
        circle->setFixedSize(48, 48);
        circle->setStyleSheet(QStringLiteral("background: #BED9D7; border-radius: 24px;"));
        auto* check = AppIcons::simpleCheckMark({.color = QColor::fromRgb(0x115E59), .width = 22}).widget(circle);
        // Centres the mark by hand, as the circle has no layout: a mark 22 wide lands at (48 - 22)
        // / 2 = 13.
        check->move((48 - check->sizeHint().width()) / 2, (48 - check->sizeHint().height()) / 2);
        column->addWidget(circle, 0, Qt::AlignHCenter);
    }
    auto* heading = new QLabel(title, w);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    TextStyles::bold.style({.color = kInk, .size = 16}).applyTo(heading);
    column->addWidget(heading);
    if (!text.isEmpty()) {
        auto* line = new QLabel(text, w);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        TextStyles::regular.style({.color = kGrey, .size = 14}).applyTo(line);
        column->addWidget(line);
    }
    column->addStretch();
    return w;
}

}  // namespace notifications_page_parts

// ---- tab label

NotificationTabLabel::NotificationTabLabel(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {
    setMinimumHeight(36);
}

void NotificationTabLabel::set(bool selected, int unread) {
    // Called for each label on each change of the counts, so an unchanged label must cost no
    // layout or repaint.
    if (selected == m_selected && unread == m_unread) return;
    m_selected = selected;
    m_unread = unread;
    // The pill widens or disappears with the count, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

// Measures in bold even when the label is not selected, so that selecting a tab does not shift its
// neighbours. The pill is at least 20 wide and otherwise the number plus 12: for text of 40 and a
// number of 8 the width is 40 + 4 + 6 + 20 = 70.
QSize NotificationTabLabel::sizeHint() const {
    const QFontMetrics text(TextStyles::bold.style({.size = 15}).font());
    int w = text.horizontalAdvance(m_text) + 4;
    if (m_unread > 0)
        w +=
            6 +
            std::max(
                20,
                QFontMetrics(TextStyles::bold.style({.size = 11}).font()).horizontalAdvance(QString::number(m_unread)) +
                    12);
    return {w, 36};
}

void NotificationTabLabel::paintEvent(QPaintEvent*) {
    using namespace notifications_page_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = (m_selected ? TextStyles::bold : TextStyles::medium).style({.size = 15}).font();
    p.setFont(f);
    p.setPen(m_selected ? kInk : kGrey);
    const int textWidth = QFontMetrics(f).horizontalAdvance(m_text);
    p.drawText(QRect(0, 0, textWidth + 4, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    if (m_unread <= 0) return;
    const QFont pf = TextStyles::bold.style({.size = 11}).font();
    const QString count = QString::number(m_unread);
    const qreal w = std::max(20, QFontMetrics(pf).horizontalAdvance(count) + 12);
    // The offset of 10 is the 4 and 6 of sizeHint(), and the width follows the same formula. The
    // two must change together, or the pill is cut off. In the example there it runs from 50 to
    // 70.
    const QRectF pill(textWidth + 10, (height() - 20) / 2.0, w, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? QColor::fromRgb(0xC9372C) : QColor::fromRgb(0xF3D3D0));
    p.drawRoundedRect(pill, 10, 10);
    p.setFont(pf);
    p.setPen(m_selected ? QColor(Qt::white) : QColor::fromRgb(0xA8261D));
    p.drawText(pill, Qt::AlignCenter, count);
}

// ---- tab page

NotificationTabPage::NotificationTabPage(NotificationsController* controller, std::optional<NotificationApp> app,
                                         QWidget* parent)
    : QWidget(parent), m_controller(controller), m_app(app) {
    using namespace notifications_page_parts;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_loading = new shared::LoadingIndicatorWidget(30, std::nullopt, this);
    m_loading->setObjectName(QStringLiteral("notificationsLoading"));
    column->addWidget(m_loading, 0, Qt::AlignCenter);

    m_list = new shared::MeasuredListView;
    m_list->setObjectName(QStringLiteral("notificationsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->viewport()->setAutoFillBackground(false);
    // Leaves the page's own background visible behind the rows.
    m_list->setStyleSheet(QStringLiteral("QAbstractItemView { background: transparent; }"));
    m_model = new NotificationListModel(m_list);
    m_delegate = new NotificationRowDelegate(m_list);
    // Only tells the controller; the row is redrawn when the read change comes back through
    // take().
    m_delegate->onTap = [this](const NotificationViewItem& item) {
        if (m_controller) m_controller->markAsRead(item);
    };
    m_delegate->onAction = [this](const NotificationViewItem& item) {
        // The id is there only if the link matched the conversation pattern, see conversationOf().
        if (item.conversationId) {
            conversation::ConversationAppRouter::openMessagesPage(*item.conversationId);
            return;
        }
        shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon"));
    };
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_refresher = new shared::SmartRefresher(
        m_list,
        {.enablePullUp = true,
         .onRefresh = [this] { common::detach(pullToRefresh(), QStringLiteral("refreshing the notifications")); },
         .onLoading = [this] { common::detach(loadMore(), QStringLiteral("loading more notifications")); }},
        this);
    column->addWidget(m_refresher, 1);

    // The messages and the button are children of the viewport and stand in no layout, so
    // refresh() sets their geometry. They lie inside the refresher, which therefore has to be
    // visible for them to show.
    m_empty = messageBlock(m_list->viewport(), shared::tr(QStringLiteral("notifications_empty_title")),
                           shared::tr(QStringLiteral("notifications_empty_desc")), true);
    m_empty->setObjectName(QStringLiteral("notificationsEmpty"));
    m_error =
        messageBlock(m_list->viewport(), shared::tr(QStringLiteral("notifications_load_error")), QString(), false);
    m_error->setObjectName(QStringLiteral("notificationsError"));
    m_tryAgain = shared::tryAgainButton(
        [this] {
            if (m_controller) common::detach(m_controller->load(), QStringLiteral("loading the notifications"));
        },
        m_list->viewport());
    m_tryAgain->setObjectName(QStringLiteral("notificationsTryAgain"));
    // Treats whatever the controller already holds as a reset, so a page built late starts with
    // the right rows.
    take({.kind = NotificationsChange::Kind::reset});
}

void NotificationTabPage::take(const NotificationsChange& change) {
    if (!m_controller) return;
    const NotificationsController& c = *m_controller;
    const auto isUnread = [&c](const NotificationViewItem& item) { return c.isUnread(item); };
    // Rows without an application pass only when the tab has none either. Filtering keeps the
    // order, so the tab shows its rows as the controller lists them.
    const auto mine = [this](const QList<NotificationViewItem>& rows) {
        if (!m_app) return rows;
        QList<NotificationViewItem> out;
        for (const auto& row : rows)
            if (row.app == m_app) out.append(row);
        return out;
    };
    switch (change.kind) {
        case NotificationsChange::Kind::reset: {
            // New rows may move the scroll bar, so its value is put back afterwards. Qt limits the
            // value to the range if the new list is shorter.
            const int scroll = m_list->verticalScrollBar()->value();
            m_model->setRows(mine(c.items.value()), isUnread);
            m_list->verticalScrollBar()->setValue(scroll);
            break;
        }
        case NotificationsChange::Kind::appended:
            // The position and count refer to the controller's full list, so the stretch is cut
            // first and filtered second. With 5 new rows of which 2 belong to this tab, the model
            // gets 2.
            m_model->appendRows(mine(c.items.value().mid(change.from, change.count)), isUnread);
            break;
        case NotificationsChange::Kind::read: m_model->refreshUnread(change.id, isUnread); break;
    }
    // Needed after each change, as the model may have become empty or stopped being so.
    refresh();
}

void NotificationTabPage::refresh() {
    if (!m_controller) return;
    const NotificationsController& c = *m_controller;
    // Asks about the whole list, not this tab's share. A tab with no rows of its own therefore
    // shows the empty message, not the spinner, while other applications have rows.
    const bool nothing = c.items.isEmpty();
    const bool loading = nothing && c.isLoading.value();
    m_loading->setVisible(loading);
    m_refresher->setVisible(!loading);
    // A failed reload over existing rows shows no error block; the rows stay in view.
    const bool error = nothing && c.hasError.value();
    // Error and empty exclude each other, as both blocks start at the top of the viewport. While
    // loading, this can be true as well, but the refresher around it is hidden.
    const bool empty = !error && m_model->rowCount() == 0;
    const int width = m_list->viewport()->width();
    m_error->setVisible(error);
    m_tryAgain->setVisible(error);
    m_empty->setVisible(empty);
    m_error->setGeometry(0, 0, width, 110);
    m_tryAgain->adjustSize();
    // The error block is 110 high, so the button starts just under it at 112. adjustSize() comes
    // first because the centring needs the final width.
    m_tryAgain->move((width - m_tryAgain->width()) / 2, 112);
    m_empty->setGeometry(0, 0, width, 220);
}

QCoro::Task<> NotificationTabPage::pullToRefresh() {
    // The tab may be closed while the load runs, so the refresher is touched only if the page
    // still exists.
    auto alive = common::guard(this);
    if (m_controller) co_await m_controller->load();
    // Ends the pull however the load went, also when it returned at once because another was
    // running. A failure is shown through hasError instead.
    if (alive) m_refresher->refreshCompleted();
}

QCoro::Task<> NotificationTabPage::loadMore() {
    auto alive = common::guard(this);
    if (!m_controller) co_return;
    // Three outcomes lead to three footers: empty means failed, true means there may be more, and
    // false means the end of the list.
    const std::optional<bool> more = co_await m_controller->loadMore();
    if (!alive) co_return;
    if (!more)
        m_refresher->loadFailed();
    else if (*more)
        m_refresher->loadComplete();
    else
        m_refresher->loadNoData();
}

// ---- page

NotificationsPage::NotificationsPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<NotificationsController>(); }) {
    using namespace notifications_page_parts;
    setObjectName(QStringLiteral("notificationsPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    initState();
    // Taken before the tabs are built, as each tab page is handed the same controller.
    NotificationsController* c = controller();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The nav bar.
    auto* header = new shared::PaneHeader({.height = 64, .margins = {8, 0, 16, 0}}, this);
    QWidget* bar = header->bar();
    // The design system's round back button: its focus ring follows its own circle, not the bar's height.
    m_back = new shared::AppNavBarBackButton([this] { shared::AppRouter::pop(this); }, Qt::white, bar);
    m_back->setObjectName(QStringLiteral("notificationsBack"));
    header->addLead(m_back, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new QLabel(shared::tr(QStringLiteral("notifications")), bar);
    TextStyles::bold.style({.color = kInk, .size = 26}).applyTo(title);
    m_summary = new QLabel(bar);
    m_summary->setObjectName(QStringLiteral("notificationsSummary"));
    TextStyles::regular.style({.color = kGrey, .size = 14}).applyTo(m_summary);
    titles->addWidget(title);
    titles->addWidget(m_summary);
    header->addLead(titles, 1);
    auto* readAll = new QWidget;
    auto* readAllRow = new QHBoxLayout(readAll);
    readAllRow->setContentsMargins(0, 0, 0, 0);
    readAllRow->setSpacing(6);
    readAllRow->addWidget(new DoubleCheck(readAll));
    auto* readAllText = new QLabel(shared::tr(QStringLiteral("read_all")), readAll);
    TextStyles::bold.style({.color = kInk, .size = 14}).applyTo(readAllText);
    readAllRow->addWidget(readAllText);
    // Looks the controller up at the moment of the tap instead of keeping the pointer.
    m_readAll = headerButton(
        readAll, [this] { controller()->markAllAsRead(); }, bar);
    m_readAll->setObjectName(QStringLiteral("notificationsReadAll"));
    header->addAction(m_readAll);
    m_settings = headerButton(
        AppIcons::slidersIcon({.color = kInk, .width = 18}).widget(),
        [] {
            common::detach(MainAppRouter::openNotificationSettingsSheet(),
                           QStringLiteral("open the notification settings"));
        },
        bar);
    m_settings->setObjectName(QStringLiteral("notificationsSettings"));
    header->addAction(m_settings);
    column->addWidget(header);

    // The tabs and their pages.
    m_tabs = new shared::FilterTabController(kTabs, 0, this);
    QList<QWidget*> labels;
    // Labels and pages are made by two loops over the same indexes, so label i and page i stand
    // for the same application. Tab 0 has none and gets the label for all.
    for (int i = 0; i < kTabs; ++i) {
        const auto app = tabApp(i);
        auto* label =
            new NotificationTabLabel(app ? notificationAppLabel(*app) : shared::tr(QStringLiteral("all_key")));
        label->setObjectName(QStringLiteral("notificationsTab%1").arg(i));
        m_labels << label;
        labels << label;
    }
    m_tabBar = new shared::FilterTabBarWidget(m_tabs, labels, this);
    column->addWidget(m_tabBar);
    m_stack = new shared::SwipePages(this);
    for (int i = 0; i < kTabs; ++i) {
        auto* page = new NotificationTabPage(c, tabApp(i), m_stack);
        m_pages << page;
        m_stack->addPage(page, page->list()->viewport());
    }
    column->addWidget(m_stack, 1);
    // A tap on the bar and a swipe of the pages both end in selectTab(), which brings the other
    // one into line.
    connect(m_tabs, &shared::FilterTabController::indexChanged, this, [this](int index) { selectTab(index); });
    connect(m_stack, &shared::SwipePages::swiped, this, [this](int index) { selectTab(index); });

    // A page or a mark goes to each tab as what changed; the counts are the controller's.
    auto* holder = new shared::BindingHolder(this);
    // The listener holds a QPointer and tests it, so a change arriving after the page is gone does
    // nothing.
    holder->keep(c->changes().listen(
        [self = QPointer(this)](const NotificationsChange& change) {
            if (!self) return;
            // Every tab takes the change, not just the visible one, so switching tabs needs no
            // reload of rows.
            for (NotificationTabPage* page : self->m_pages) page->take(change);
            self->refreshCounts();
        },
        this));
    // Serves both flags and ignores the value, since refresh() reads the present state from the
    // controller.
    const auto redraw = [self = QPointer(this)](const bool&) {
        if (self) self->refresh();
    };
    holder->keep(c->isLoading.listen(redraw, this));
    holder->keep(c->hasError.listen(redraw, this));
    // Comes last, because it uses the labels, the tab bar and the pages made above.
    refresh();
}

NotificationsPage::~NotificationsPage() { dispose(); }

// Tabs are shifted by one against the enum: tab 1 is the application numbered 0 and tab 4 the one
// numbered 3. Any index out of range gives the same answer as tab 0, so it reads as all.
std::optional<NotificationApp> NotificationsPage::tabApp(int index) {
    if (index <= 0 || index >= kTabs) return std::nullopt;
    return NotificationApp(index - 1);
}

void NotificationsPage::selectTab(int index) {
    // Also ends the round trip: moving the bar or the pages below may signal the same index again,
    // which then stops here.
    if (index == m_selected || index < 0 || index >= kTabs) return;
    // Stored before the bar and the pages are moved, as their signals may call this method while
    // it is still running.
    m_selected = index;
    if (m_tabs->index() != index) m_tabs->animateTo(index);
    if (m_stack->currentIndex() != index) m_stack->setCurrentIndex(index);
    refresh();
}

void NotificationsPage::refresh() {
    refreshCounts();
    for (NotificationTabPage* page : m_pages) page->refresh();
}

void NotificationsPage::refreshCounts() {
    NotificationsController* c = controller();
    // The total also counts rows without an application, so the summary can be higher than the sum
    // of the application tabs.
    const int unread = c->unreadCount(std::nullopt);
    m_summary->setText(unread < 1
                           ? shared::tr(QStringLiteral("notifications_all_caught_up"))
                           : shared::tr(QStringLiteral("notifications_unread_count"), {QString::number(unread)}));
    for (int i = 0; i < kTabs; ++i) m_labels[i]->set(i == m_selected, c->unreadCount(tabApp(i)));
    // A label may have changed width with its pill, so the bar's own size is asked for again.
    m_tabBar->updateGeometry();
}

}  // namespace presentation
