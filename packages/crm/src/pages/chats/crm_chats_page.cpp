/*
 * Shows the inbox as four swipeable lists under a header, a search field and tabs. Every change of
 * the controller ends in refresh(), which writes the tabs, the models and the loading, empty or
 * failed state of all four views. Tabs and swipes both go through show(), which sets the filter,
 * opens its list and refreshes. Rows are painted by a delegate straight from the model's entities,
 * without a widget per row. Pulling a list down or past its end runs a detached coroutine that
 * reports back to the refresher if it still exists.
 */
#include "crm/pages/chats/crm_chats_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_conversation_widgets.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmConversationEntity;
using shared::argb;

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
}  // namespace

QVariant CrmChatsModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the list as well, so an index kept from before a reset with fewer
    // rows gives an empty value.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CrmConversationEntity& c = m_rows[index.row()];
    if (role == Qt::DisplayRole) return crmDisplayTitle(c.title, c.channel);
    if (role == kRowRole) return index.row();
    return {};
}

CrmChatRowDelegate::CrmChatRowDelegate(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                                       QObject* parent)
    : QStyledItemDelegate(parent), m_pictures(pictures), m_now(std::move(now)) {}

QSize CrmChatRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // As wide as the list: the view lays each row over its whole width.
    return {1, qRound(units::h(72))};
}

void CrmChatRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The delegate reads whole entities instead of roles, so it paints only over a CrmChatsModel;
    // a proxy model in between would leave the rows blank.
    const auto* model = qobject_cast<const CrmChatsModel*>(index.model());
    if (!model) return;
    const CrmConversationEntity& c = model->at(index.row());
    const bool unread = c.unreadCount > 0;
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(r, option.state & QStyle::State_MouseOver ? shared::MiniAppColors::page : QColor(Qt::white));
    // QRect::bottom() is the last pixel row inside the rectangle, so the divider stays in its own
    // row: at y 71 for a row of 72 starting at 0.
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shared::MiniAppColors::rowDivider);
    const qreal pad = units::w(16);
    const qreal side = units::h(46);
    const QRectF avatar(r.left() + pad, r.top() + (r.height() - side) / 2, side, side);
    const QString title = crmDisplayTitle(c.title, c.channel);
    shared::mini_app_paint::paintAvatar(
        *p, avatar,
        {.initials = crmInitials(title),
         .color = crmAvatarColor(c.id),
         .font = shared::TextStyles::black.builder(units::h(15) * 0.8, Qt::white).font(),
         .photoUrl = c.avatarUrl.value_or(QString())},
        m_pictures);
    const qreal badge = units::h(19);
    // The badge hangs over the avatar's lower right corner by 18 % of its size, about 3.4 for a
    // badge of 19.
    const QRectF badgeBox(avatar.right() - badge + badge * 0.18, avatar.bottom() - badge + badge * 0.18, badge, badge);
    CrmChannelBadge::paint(*p, badgeBox, CrmChannelBadge::styleOf(c.channel, c.channelCode));

    const qreal left = avatar.right() + units::w(12);
    const qreal right = r.right() - pad;
    const QFont titleFont =
        (unread ? shared::TextStyles::black : shared::TextStyles::medium).builder(units::h(15) * 0.8, {}).font();
    const QFont timeFont =
        (unread ? shared::TextStyles::bold : shared::TextStyles::regular).builder(units::h(12) * 0.8, {}).font();
    const QFont previewFont = [&] {
        QFont f = shared::TextStyles::regular.builder(units::h(13) * 0.8, {}).font();
        f.setItalic(c.lastMessageIsDeleted);
        return f;
    }();
    // The clock can be passed in, which fixes what counts as today; without one the real time is
    // used.
    const QString time = CrmChatsPage::timeOf(c.lastMessageAt, m_now ? m_now() : common::DateTime::now());
    const qreal timeWidth = QFontMetricsF(timeFont).horizontalAdvance(time);
    // Both lines are placed from the row's middle. At scale 1 in a row of 72 the title's box ends
    // at 34 and the preview's runs from 39 to 59.
    const qreal mid = r.top() + r.height() / 2.0;
    p->setFont(timeFont);
    p->setPen(unread ? argb(0xFF115E59) : shared::MiniAppColors::muted);
    p->drawText(QRectF(right - timeWidth, r.top(), timeWidth, mid - r.top() - units::h(2)),
                Qt::AlignRight | Qt::AlignBottom, time);
    p->setFont(titleFont);
    p->setPen(shared::MiniAppColors::ink);
    // The time is measured first and the title gets what is left. At scale 1 in a row 360 wide the
    // texts run from 74 to 343, so a time 30 wide leaves 343 - 30 - 8 - 74 = 231. In a very narrow
    // row the room stops at 0 instead of turning negative.
    const qreal titleRoom = std::max<qreal>(0, right - timeWidth - units::w(8) - left);
    p->drawText(QRectF(left, r.top(), titleRoom, mid - r.top() - units::h(2)), Qt::AlignLeft | Qt::AlignBottom,
                QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, titleRoom));
    qreal previewRight = right;
    if (unread) {
        const QString count = QString::number(c.unreadCount);
        const QFont countFont = shared::TextStyles::bold.builder(units::h(11) * 0.8, Qt::white).font();
        const qreal h = units::h(20);
        // Never narrower than high, so a short count sits in a circle: a digit 6 wide would need
        // 16 and gets 20, while a text 20 wide stretches the pill to 30.
        const qreal w = std::max(h, QFontMetricsF(countFont).horizontalAdvance(count) + units::w(10));
        const QRectF pill(right - w, mid + units::h(3), w, h);
        p->setPen(Qt::NoPen);
        p->setBrush(argb(0xFF0F766E));
        p->drawRoundedRect(pill, h / 2, h / 2);
        p->setFont(countFont);
        p->setPen(Qt::white);
        p->drawText(pill, Qt::AlignCenter, count);
        // The preview ends before the pill, so a long message is cut with an ellipsis instead of
        // running under the count.
        previewRight = pill.left() - units::w(8);
    }
    p->setFont(previewFont);
    p->setPen(unread ? argb(0xFF3D4550) : shared::MiniAppColors::muted);
    const qreal previewRoom = std::max<qreal>(0, previewRight - left);
    p->drawText(QRectF(left, mid + units::h(3), previewRoom, units::h(20)), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(previewFont).elidedText(CrmChatsPage::previewOf(c), Qt::ElideRight, previewRoom));
    p->restore();
}

void crmTellFooter(shared::SmartRefresher* refresher, CrmLoadMore answer) {
    // The refresher may have gone with its view while the page was loading.
    if (!refresher) return;
    if (answer == CrmLoadMore::failed)
        refresher->loadFailed();
    else if (answer == CrmLoadMore::noMore)
        refresher->loadNoData();
    else
        refresher->loadComplete();
}

QString CrmChatsPage::timeOf(const std::optional<common::DateTime>& time, const common::DateTime& now) {
    if (!time) return {};
    const QDateTime local = time->toLocal().toQDateTime();
    const QDate today = now.toLocal().date();
    // Counts calendar days in local time, not spans of 24 hours: a message from 23:50 read at
    // 00:10 is one day old and shows as yesterday.
    const qint64 days = local.date().daysTo(today);
    // A date after today, as clocks that differ can give, falls in here too and shows its time.
    if (days <= 0) return local.toString(QStringLiteral("HH:mm"));
    if (days == 1) return shared::tr(QStringLiteral("yesterday"));
    const QLocale locale;
    // Stops at six days back, since the seventh would bear the same weekday name as today. This
    // comes before the year is looked at: 30 December seen on 3 January shows the weekday, seen on
    // 10 January the date with its year.
    if (days < 7) return locale.toString(local.date(), QStringLiteral("ddd"));
    return locale.toString(
        local.date(), local.date().year() == today.year() ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy"));
}

QString CrmChatsPage::previewOf(const CrmConversationEntity& c) {
    // Comes first, so neither the text nor the attachments of a deleted message are shown.
    if (c.lastMessageIsDeleted) return shared::tr(QStringLiteral("message_deleted"));
    // Drops the bold marks and joins lines, as the row has room for one: "**Offer**", a line break
    // and "sent" become "Offer sent". Text made only of marks and blanks counts as empty below.
    const QString text = QString(c.lastMessageText).remove(QStringLiteral("**")).simplified();
    if (text.isEmpty() && c.lastMessageAttachmentsCount >= 1)
        return shared::Translations::instance().translateCount(QStringLiteral("crm_chat_attachments"),
                                                               c.lastMessageAttachmentsCount);
    return text;
}

CrmChatsPage::CrmChatsPage(CrmChatsPageArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_controller(m_args.controller) {
    setObjectName(QStringLiteral("crmChatsPage"));
    // The header's lambdas hold this plain pointer, so the controller has to live as long as the
    // header.
    CrmChatsController* controller = m_controller;
    m_searchButton = new shared::MiniAppSquareButton(shared::AppIcons::searchIcon, [this] { toggleSearch(); });
    m_searchButton->setObjectName(QStringLiteral("crmChatsSearchButton"));
    auto* header = new shared::MiniAppPageHeader(
        {.title = shared::tr(QStringLiteral("crm_chats_title")),
         .subtitleOf =
             [controller] {
                 return shared::tr(QStringLiteral("crm_chats_subtitle"), {QString::number(controller->unreadTotal())});
             },
         .watchSubtitle =
             [controller](std::function<void()> onChange) {
                 return controller->changes.listen([onChange](const int&) { onChange(); });
             },
         .actions = {m_searchButton}});
    header->setObjectName(QStringLiteral("crmChatsHeader"));
    m_search = new shared::MiniAppSearchReveal(
        false, shared::tr(QStringLiteral("crm_chats_search")),
        [this](const QString& text) { m_controller->search(text, [this] { return m_filter; }); });
    // Made without tabs; the first refresh() fills them in with their counts.
    m_tabs = new shared::MiniAppTabBar({.onSelect = [this](int index) { selectTab(index); }});
    m_tabs->setObjectName(QStringLiteral("crmChatsTabs"));
    // All four views are built before the first refresh(), which writes to every one of them.
    for (CrmChatsFilter filter : kCrmChatsFilters) buildView(filter);
    m_pageController = new shared::MiniAppPageController(1.0, this);
    QList<QWidget*> pages;
    for (const View& view : m_views) pages << view.page;
    m_pager = new shared::MiniAppPagedView(m_pageController, pages, false, [this](int i) { onPageChanged(i); });
    // The header goes up to the tab host, like every kit page's.
    auto* top = new shared::MiniAppScrollPage({header, m_search, m_tabs}, 8, 3);
    // The lists scroll by themselves, so the scroll area of this page is not needed.
    top->scrollArea()->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top, 0);
    column->addWidget(m_pager, 1);
    m_changes = controller->changes.listen([this](const int&) { refresh(); }, this);
    // Needed besides open(): the controller may have loaded this list before the page was made,
    // and then open() does nothing and raises no change.
    refresh();
    controller->open(m_filter);
}

CrmChatsPage::~CrmChatsPage() = default;

void CrmChatsPage::buildView(CrmChatsFilter filter) {
    View& view = m_views[int(filter)];
    view.page = new QWidget;
    view.page->setObjectName(QStringLiteral("crmChatsView"));
    auto* stack = new QVBoxLayout(view.page);
    stack->setContentsMargins(0, 0, 0, 0);
    view.list = new QListView(view.page);
    view.list->setObjectName(QStringLiteral("crmChatsList"));
    view.list->setFrameShape(QFrame::NoFrame);
    // Holds because the delegate gives every row the same height; the view can then place rows
    // without asking for each one's size.
    view.list->setUniformItemSizes(true);
    view.list->setMouseTracking(true);
    view.list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.model = new CrmChatsModel(view.list);
    view.list->setModel(view.model);
    // Each list its own pictures: a list keeps decoded the avatars of the rows it shows.
    view.pictures = new shared::ChatPictures(view.list);
    view.pictures->endFramesWith(view.list->viewport());
    view.list->setItemDelegate(new CrmChatRowDelegate(view.pictures, m_args.now, view.list));
    // The delegate paints a row without waiting for its avatar, so the visible rows are painted
    // again when a picture arrives.
    connect(view.pictures, &shared::ChatPictures::pictureReady, view.list->viewport(), qOverload<>(&QWidget::update));
    connect(view.list, &QListView::clicked, this, [this, filter](const QModelIndex& index) {
        // Takes the conversation from the model, so the one opened is the one shown at that row,
        // also while a search narrows the list.
        if (m_args.onOpen && index.isValid()) m_args.onOpen(m_views[int(filter)].model->at(index.row()));
    });
    view.refresher = new shared::SmartRefresher(
        view.list,
        {.enablePullUp = true,
         .onRefresh =
             [this, filter] {
                 // Looked up when the pull happens: at the time this lambda is made,
                 // view.refresher has not been assigned yet.
                 QPointer<shared::SmartRefresher> refresher = m_views[int(filter)].refresher;
                 common::detach(
                     [](CrmChatsController* c, CrmChatsFilter f, QPointer<shared::SmartRefresher> r) -> QCoro::Task<> {
                         // The coroutine lambda captures nothing and gets all it needs as
                         // parameters, which are copied into its frame; captures would die with
                         // the temporary lambda at the first wait. load() also returns when the
                         // controller has gone, hence the pointer checked after it.
                         QPointer<CrmChatsController> alive(c);
                         co_await c->load(f);
                         if (!r || !alive) co_return;
                         if (alive->listOf(f).failed.value())
                             r->refreshFailed();
                         else
                             r->refreshCompleted();
                     }(m_controller, filter, refresher),
                     QStringLiteral("reloading the inbox"));
             },
         .onLoading =
             [this, filter] {
                 QPointer<shared::SmartRefresher> refresher = m_views[int(filter)].refresher;
                 common::detach(
                     [](CrmChatsController* c, CrmChatsFilter f, QPointer<shared::SmartRefresher> r) -> QCoro::Task<> {
                         // loadMore() watches over the controller itself and answers success when
                         // it has gone, so only the refresher is left to check, which
                         // crmTellFooter() does.
                         const CrmLoadMore answer = co_await c->loadMore(f);
                         crmTellFooter(r, answer);
                     }(m_controller, filter, refresher),
                     QStringLiteral("paging the inbox"));
             }},
        view.page);
    stack->addWidget(view.refresher, 1);
    view.state = new QWidget(view.page);
    view.state->setObjectName(QStringLiteral("crmChatsState"));
    auto* state = new QVBoxLayout(view.state);
    state->addStretch();
    view.spinner = new shared::LoadingIndicatorWidget(24, CrmColors::accent, view.state);
    state->addWidget(view.spinner, 0, Qt::AlignHCenter);
    view.text = new QLabel(view.state);
    view.text->setObjectName(QStringLiteral("crmChatsStateText"));
    view.text->setAlignment(Qt::AlignCenter);
    view.text->setWordWrap(true);
    shared::MiniAppText::body().applyTo(view.text);
    state->addWidget(view.text);
    view.retry = shared::makeMiniAppTextButton(
        shared::tr(QStringLiteral("try_again")),
        [this, filter] { common::detach(m_controller->load(filter), QStringLiteral("reloading the inbox")); },
        view.state);
    view.retry->setObjectName(QStringLiteral("crmChatsRetry"));
    state->addWidget(view.retry, 0, Qt::AlignHCenter);
    state->addStretch(2);
    stack->addWidget(view.state, 1);
}

// The count beside a tab's label: the rows shown, with a plus while the server has more, so 20
// rows and a next page give "20+". During a search it counts the narrowed rows.
std::optional<QString> CrmChatsPage::countOf(CrmChatsFilter filter) {
    CrmChatsList& list = m_controller->listOf(filter);
    const QList<CrmConversationEntity> shown = m_controller->visible(filter);
    // No count, rather than a 0, until something is known. A reload over rows already shown keeps
    // their count.
    if (!list.requested || (list.loading.value() && shown.isEmpty())) return std::nullopt;
    return QString::number(shown.size()) + (list.hasMore() ? QStringLiteral("+") : QString());
}

QString CrmChatsPage::emptyState(CrmChatsFilter filter) const {
    const View& view = m_views[int(filter)];
    // Asks for the widgets' own hidden flags, so the answer is also right for a view that is
    // swiped out of sight.
    if (view.state->isHidden()) return {};
    if (!view.spinner->isHidden()) return QStringLiteral("loading");
    return view.text->text();
}

// Runs for every change the controller raises, so it may be called many times over the same data
// and has to give the same result each time.
void CrmChatsPage::refresh() {
    QList<shared::MiniAppTab> tabs;
    for (CrmChatsFilter filter : kCrmChatsFilters) {
        tabs << shared::MiniAppTab{shared::tr(crmChatsLabel(filter)), countOf(filter)};
        View& view = m_views[int(filter)];
        CrmChatsList& list = m_controller->listOf(filter);
        // While searching, setRows() drops the model's stamp, so the first follow() afterwards
        // compares the rows in full instead of taking them for a continuation.
        const QList<CrmConversationEntity> rows = m_controller->visible(filter);
        // Without a search the view shows the held list as it is, and takes a page more alone.
        if (m_controller->query.value().isEmpty())
            view.model->follow(rows, list.held.stamp());
        else
            view.model->setRows(rows);
        // A list not requested yet counts as loading and shows the spinner. So does one fetching a
        // further page while no row is shown, which a search narrowed down to nothing can be.
        const bool settled = list.requested && !list.loading.value() && !list.loadingMore.value();
        const bool empty = rows.isEmpty();
        view.refresher->setVisible(!empty);
        view.state->setVisible(empty);
        // The spinner, text and button keep their last state here, as their parent has just been
        // hidden.
        if (!empty) continue;
        view.spinner->setVisible(!settled);
        view.text->setVisible(settled);
        view.retry->setVisible(settled && list.failed.value());
        const QString q = m_controller->query.value();
        // The failure is tested first, because a failed list is empty as well and would otherwise
        // claim that there are no conversations.
        view.text->setText(list.failed.value() ? shared::tr(QStringLiteral("crm_chats_load_failed"))
                           : q.isEmpty()       ? shared::tr(QStringLiteral("crm_chats_empty"))
                                               : shared::tr(QStringLiteral("crm_chats_no_match"), {q}));
    }
    // The arguments are replaced as a whole, so the tap handler has to be passed again each time.
    m_tabs->setArgs({.tabs = tabs, .selected = int(m_filter), .onSelect = [this](int index) { selectTab(index); }});
}

void CrmChatsPage::show(CrmChatsFilter filter) {
    m_filter = filter;
    // Opened before the refresh, so a list loading for the first time already counts as loading.
    // The refresh is still needed for a list loaded earlier, where open() changes nothing but the
    // selected tab has to move.
    m_controller->open(filter);
    refresh();
}

void CrmChatsPage::selectTab(int index) {
    if (index < 0 || index >= 4 || index == int(m_filter)) return;
    show(kCrmChatsFilters[index]);
    // Set before the slide starts: going from the first tab to the last passes the two between,
    // and onPageChanged() would otherwise select and load them on the way.
    m_animating = true;
    const int select = ++m_selects;
    m_pageController->animateToPage(index);
    QTimer::singleShot(shared::motion::duration(280), this, [this, select] {
        // Only the latest tap may end the slide. With a second tap within the delay the count is
        // 2, so the first timer, holding 1, leaves the flag on for the second slide.
        if (select == m_selects) m_animating = false;
    });
}

// The way in for swipes. The pager is already on the new page, so only the filter follows and no
// animation is started.
void CrmChatsPage::onPageChanged(int index) {
    if (m_animating || index == int(m_filter) || index < 0 || index >= 4) return;
    show(kCrmChatsFilters[index]);
}

void CrmChatsPage::toggleSearch() {
    m_searching = !m_searching;
    m_search->setRevealed(m_searching);
    // The member is held under a base type; the cast is right because the constructor puts a
    // MiniAppSquareButton there.
    static_cast<shared::MiniAppSquareButton*>(m_searchButton)
        ->setIcon(m_searching ? shared::AppIcons::closeThin : shared::AppIcons::searchIcon);
    if (m_searching) return;
    m_search->field()->input()->clear();
    // Ends the search at once and stops a delayed one still waiting, so it cannot come back after
    // the field has closed.
    m_controller->search(QString(), [this] { return m_filter; });
    m_search->field()->input()->clearFocus();
}

}  // namespace crm
