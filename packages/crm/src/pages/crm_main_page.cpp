/*
 * Runs the CRM's tabs as one page: a header area on top, a pager with one slot per tab, and a
 * bottom bar. The tab changes through select, called by the bottom bar or the module list, or
 * through onPageChanged, called by the pager; both move m_current, make sure the tab's page is
 * built and swap the header. Slots start empty and ensurePage fills them on first need. Headers
 * travel through the holders in m_headers, and showHeader moves the current tab's header into the
 * shared area. The chats controller is created here, shared with the chats tab and removed in the
 * destructor.
 */
#include "crm/pages/crm_main_page.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/create/crm_create_sheet.h"
#include "crm/pages/overview/crm_overview_page.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

// The base class runs its builder before this class has members, so the lambda makes just an
// empty, named body and touches nothing of `this`; the constructor finds it by that name and fills
// it. The tag holds the object's address, so two main pages alive at once register separate chats
// controllers.
CrmMainPage::CrmMainPage(CrmMainPageArgs args, QWidget* parent)
    : BasePage(CrmAppRouter::fullScreenArgs([](QWidget* context) -> QWidget* {
                   // Filled once the page's own members are there.
                   auto* body = new QWidget(context);
                   body->setObjectName(QStringLiteral("crmMainBody"));
                   (new QVBoxLayout(body))->setContentsMargins(0, 0, 0, 0);
                   return body;
               }),
               parent),
      m_args(std::move(args)),
      m_chatsTag(QStringLiteral("crm_chats_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmMainPage"));
    // The inbox starts loading with the page, whichever tab shows: the badge counts its unread.
    m_chats = shared::Controllers::put(std::make_unique<CrmChatsController>(), m_chatsTag);
    QWidget* body = findChild<QWidget*>(QStringLiteral("crmMainBody"));
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    column->setSpacing(0);
    // buildBody has to run before ensurePage and showHeader below, which use the slots, holders
    // and header area it makes.
    column->addWidget(buildBody(body), 1);
    m_nav = new CrmBottomNav(
        {.onSelect = [this](CrmTabItem tab) { select(tab); },
         .onCreate = [] { common::detach(CrmCreateSheet::show(), QStringLiteral("the create sheet")); }},
        body);
    column->addWidget(m_nav);
    m_unread = m_chats->changes.listen([this](const int&) { m_nav->setBadge(int(m_chats->unreadTotal())); }, this);
    // The first page is built without waiting for its slot's Show event, so a header it has
    // already set can go up in the next line.
    ensurePage(CrmTabItem::overview);
    showHeader();
}

CrmMainPage::~CrmMainPage() {
    // The pages hand their headers to the holders: both go before the holders.
    for (auto& page : m_pages) delete page.data();
    // A header on show is a child of the header area and no longer of its page, so it is deleted
    // by itself. The holder's QPointer to it then turns null and the loop below skips it, so no
    // header is deleted twice.
    delete m_shownHeader.data();
    for (auto& holder : m_headers)
        if (holder && holder->value()) delete holder->value().data();
    m_unread.cancel();
    // Comes after the pages, because the chats page was given this controller by pointer.
    shared::Controllers::remove<CrmChatsController>(m_chatsTag);
}

QWidget* CrmMainPage::buildBody(QWidget* context) {
    // ensurePage passes the holders' raw pointers to the tab hosts, so a holder must not be
    // replaced once its tab is built.
    for (auto& holder : m_headers) holder = std::make_unique<shared::MiniAppHeaderHolder>();
    auto* content = new QWidget(context);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerArea = new QWidget(content);
    m_headerArea->setObjectName(QStringLiteral("crmHeaderArea"));
    auto* headerLayout = new QVBoxLayout(m_headerArea);
    headerLayout->setContentsMargins(qRound(units::w(16)), qRound(units::h(4)), qRound(units::w(16)),
                                     qRound(units::h(8)));
    column->addWidget(m_headerArea);
    m_pageController = new shared::MiniAppPageController(1.0, content);
    QList<QWidget*> pages;
    // The enum's number is the index into slots, pages and headers and also the pager's page
    // number, while onPageChanged maps back through kCrmTabs. The list must therefore keep the
    // enum's order, starting at 0.
    for (CrmTabItem tab : kCrmTabs) {
        auto* slot = new QWidget;
        slot->setObjectName(QStringLiteral("crmTabSlot"));
        auto* slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        m_slots[int(tab)] = slot;
        pages << slot;
    }
    m_pager = new shared::MiniAppPagedView(
        m_pageController, pages, false, [this](int index) { onPageChanged(index); }, content);
    column->addWidget(m_pager, 1);
    // A page is built when it first comes into view, a swipe's neighbour too.
    for (CrmTabItem tab : kCrmTabs) m_slots[int(tab)]->installEventFilter(this);

    auto* bar = new shared::MiniAppNavBarWidget(
        {.icon = shared::AppIcons::tileCrm({.color = Qt::white, .width = units::h(16)}).widget(),
         .iconColor = argb(0xFF94A3F8),
         .title = QStringLiteral("CRM"),
         .background = CrmColors::page,
         .onClose = [context] { shared::AppRouter::pop(context); }},
        context);
    bar->setObjectName(QStringLiteral("crmNavBar"));
    // Inside the shell's pane the CRM stays: no close button.
    if (m_args.embedded)
        if (QWidget* close = bar->findChild<QWidget*>(QStringLiteral("miniAppClose"))) close->hide();
    // The bar's holder is as tall as the bar's fixed height, which the scroll-away header reads.
    auto* holder = new QWidget(context);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(bar);
    return new shared::ScrollAwayHeaderWidget(holder, content, context);
}

QWidget* CrmMainPage::tabPage(CrmTabItem tab) const { return m_pages[int(tab)]; }

// Builds a tab's page once; later calls end at the guard, so callers need not check first. The
// page enters its slot through a tab host, which also gets the tab's header holder.
void CrmMainPage::ensurePage(CrmTabItem tab) {
    const int i = int(tab);
    if (m_pages[i] || !m_slots[i]) return;
    QWidget* page = nullptr;
    switch (tab) {
        case CrmTabItem::overview:
            page = new CrmOverviewPage(
                {.onOpenTasks =
                     [] { common::detach(CrmAppRouter::openTasksPage(), QStringLiteral("opening the tasks")); },
                 .onOpenMeetings =
                     [] { common::detach(CrmAppRouter::openMeetingsPage(), QStringLiteral("opening the meetings")); },
                 .now = m_args.now});
            break;
        case CrmTabItem::chats:
            page = new CrmChatsPage({.controller = m_chats,
                                     .onOpen =
                                         [](const crm_domain::CrmConversationEntity& conversation) {
                                             common::detach(CrmAppRouter::openConversationPage(conversation),
                                                            QStringLiteral("opening a conversation"));
                                         },
                                     .now = m_args.now});
            break;
        case CrmTabItem::opportunities: page = new CrmPipelinePage({.asList = true, .now = m_args.now}); break;
        case CrmTabItem::more: page = new CrmMorePage([this](CrmMoreTarget target) { openModule(target); }); break;
    }
    auto* host = new shared::MiniAppTabHost(m_headers[i].get(), page, m_slots[i]);
    m_slots[i]->layout()->addWidget(host);
    m_pages[i] = page;
    // The pager hears presses in a page to follow a swipe.
    page->installEventFilter(m_pager);
    // findChildren searches the whole tree below the page, so presses on nested controls reach the
    // pager's filter as well.
    for (QWidget* w : page->findChildren<QWidget*>()) w->installEventFilter(m_pager);
    m_listening.push_back(m_headers[i]->listen(
        [this, tab](const QPointer<QWidget>&) {
            // A tab out of view may change its header too; that header waits in its holder until
            // the tab becomes current.
            if (tab == m_current) showHeader();
        },
        this));
}

bool CrmMainPage::eventFilter(QObject* watched, QEvent* event) {
    // Show is only observed here, and the event still goes on to the base class.
    if (event->type() == QEvent::Show)
        for (CrmTabItem tab : kCrmTabs)
            if (watched == m_slots[int(tab)]) ensurePage(tab);
    return BasePage::eventFilter(watched, event);
}

void CrmMainPage::select(CrmTabItem tab) {
    if (tab == m_current) return;
    // showHeader reads m_current and takes the header the tab's page supplies, so the tab is set
    // and the page built before it is called.
    m_current = tab;
    m_nav->setCurrent(tab);
    ensurePage(tab);
    showHeader();
    // The pager passes the pages between; they must not take the tab over.
    m_animating = true;
    const int select = ++m_selects;
    m_pageController->animateToPage(int(tab));
    // The latest selection alone may lift the flag. Two quick taps get numbers 1 and 2: the first
    // timer finds m_selects at 2 and leaves the flag on, the second finds its own number and
    // clears it.
    QTimer::singleShot(shared::motion::duration(280), this, [this, select] {
        if (select == m_selects) m_animating = false;
    });
}

void CrmMainPage::onPageChanged(int index) {
    // The range test must stand before kCrmTabs is indexed below.
    if (m_animating || index == int(m_current) || index < 0 || index >= 4) return;
    m_current = kCrmTabs[index];
    m_nav->setCurrent(m_current);
    ensurePage(m_current);
    showHeader();
}

// Opportunities is a tab of this page and is switched to in place; the other modules open through
// the router.
void CrmMainPage::openModule(CrmMoreTarget target) {
    switch (target) {
        case CrmMoreTarget::tasks:
            common::detach(CrmAppRouter::openTasksPage(), QStringLiteral("opening the tasks"));
            break;
        case CrmMoreTarget::meetings:
            common::detach(CrmAppRouter::openMeetingsPage(), QStringLiteral("opening the meetings"));
            break;
        case CrmMoreTarget::leads:
            common::detach(CrmAppRouter::openPipelinePage(true, true), QStringLiteral("opening the leads"));
            break;
        case CrmMoreTarget::opportunities: select(CrmTabItem::opportunities); break;
        case CrmMoreTarget::contacts:
            common::detach(CrmAppRouter::openContactsPage(), QStringLiteral("opening the contacts"));
            break;
        case CrmMoreTarget::companies:
            common::detach(CrmAppRouter::openContactsPage(CrmRecordType::companies),
                           QStringLiteral("opening the companies"));
            break;
        case CrmMoreTarget::none: break;
    }
}

namespace {
// Fades `widget` from `from` to `to` over 180 ms, then drops the effect and calls `done`.
void fadeHeader(QWidget* widget, qreal from, qreal to, std::function<void()> done) {
    // setGraphicsEffect deletes the effect a widget had, and the animation is a child of its
    // effect. A new fade on the same widget thus ends the earlier one without its finished signal,
    // and the earlier `done` is not called.
    auto* fade = new QGraphicsOpacityEffect(widget);
    fade->setOpacity(from);
    widget->setGraphicsEffect(fade);
    auto* animation = new QVariantAnimation(fade);
    animation->setDuration(shared::motion::duration(180));
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, fade,
                     [fade](const QVariant& v) { fade->setOpacity(v.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, widget, [widget = QPointer(widget), done] {
        if (!widget) return;
        widget->setGraphicsEffect(nullptr);
        if (done) done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
}  // namespace

void CrmMainPage::showHeader() {
    if (!m_headerArea || !m_headers[int(m_current)]) return;
    // A tab without a header gives null here: the old header leaves and nothing takes its place.
    QWidget* next = m_headers[int(m_current)]->value();
    if (next == m_shownHeader) return;
    const bool still = shared::motion::animationsDisabled();
    if (QWidget* old = m_shownHeader) {
        // The old header leaves the layout and fades out where it stood, over the new one.
        const QRect at = old->geometry();
        m_headerArea->layout()->removeWidget(old);
        if (still || !old->isVisible()) {
            old->setGraphicsEffect(nullptr);
            old->hide();
        } else {
            old->setGeometry(at);
            old->raise();
            fadeHeader(old, 1.0, 0.0, [this, old = QPointer(old)] {
                // The tab may have been chosen again during the fade, and a header that is on show
                // once more must stay visible.
                if (old && old != m_shownHeader) old->hide();
            });
        }
    }
    m_shownHeader = next;
    if (!next) return;
    // Changing the parent hides a widget in Qt, hence the show() below. Clearing the effect ends a
    // fade-out still running on a header that comes back, along with its pending hide.
    next->setParent(m_headerArea);
    m_headerArea->layout()->addWidget(next);
    next->setGraphicsEffect(nullptr);
    next->show();
    // The new header fades in as the old one fades out; at once when animations are disabled.
    if (!still) fadeHeader(next, 0.0, 1.0, {});
}

}  // namespace crm
