/*
 * Hosts the main screen in two layouts, a desktop shell and a phone shell with a bottom bar, and
 * picks one by the page's width. A layout is built when first needed and then kept, so a resize
 * only switches between them. MainIncludedState holds the current tab and the chat, tasks and
 * agents flags; the page feeds it application and organization changes. A tap goes from the bar to
 * the state, whose bound values then call refreshPhone() and refreshBar(). The state must exist
 * before those bindings are made and must outlive the widgets that use it.
 */
#include "presentation/shell/main_included_page.h"
#include "presentation/home/home_page.h"

#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "conversation/list/conversations_controller.h"
#include "conversation_screens/routing/chat_pages.h"
#include "office/pages/office_page.h"
#include "presentation/calendar/mobile_calendar_page.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/empty_state.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/task_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"

namespace presentation {

using namespace shared;
using conversation::ConversationsController;

namespace {

// Without a registered controller the list is empty, which leaves a phone bar of just office and
// home.
QList<super_domain::ApplicationEntity> currentApplications() {
    if (!Controllers::isRegistered<CurrentUserController>()) return {};
    return Controllers::find<CurrentUserController>().applications.value();
}

VectorIcon tabIcon(int index, QColor color) {
    const qreal w = units::h(22);
    switch (MainTab(index)) {
        case MainTab::conversations: return AppIcons::navConversations({.color = color, .width = w});
        case MainTab::tasks: return AppIcons::navTasks({.color = color, .width = w});
        case MainTab::office: return AppIcons::navOffice({.color = color, .width = w});
        case MainTab::calendar: return AppIcons::calendarIcon({.color = color, .width = w});
        case MainTab::home: return AppIcons::navHome({.color = color, .width = w});
    }
    return {};
}

// The same place in the other layout: a phone tab's section and a section's
// phone tab (the activity, mail and CRM have none).
DesktopSection desktopSectionOf(int tab) {
    switch (MainTab(tab)) {
        case MainTab::conversations: return DesktopSection::chat;
        case MainTab::tasks: return DesktopSection::tasks;
        case MainTab::office: return DesktopSection::office;
        case MainTab::calendar: return DesktopSection::calendar;
        case MainTab::home: return DesktopSection::apps;
    }
    // Reached only by a number that matches no tab.
    return DesktopSection::office;
}

std::optional<int> phoneTabOf(DesktopSection section) {
    switch (section) {
        case DesktopSection::chat: return int(MainTab::conversations);
        case DesktopSection::tasks: return int(MainTab::tasks);
        case DesktopSection::office: return int(MainTab::office);
        case DesktopSection::calendar: return int(MainTab::calendar);
        case DesktopSection::apps: return int(MainTab::home);
        // For these sections chooseLayout() gets no tab and leaves the phone on the one it had.
        case DesktopSection::activity:
        case DesktopSection::mail:
        case DesktopSection::crm: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Both constructors end in start(): this one with the live services, the other with the caller's
// hooks and timings.
MainIncludedPage::MainIncludedPage(QWidget* parent) : QWidget(parent) {
    start(ChatServiceHooks::live(this), MainIncludedState::Timings{});
}

MainIncludedPage::MainIncludedPage(ChatServiceHooks hooks, MainIncludedState::Timings timings, QWidget* parent)
    : QWidget(parent) {
    start(std::move(hooks), timings);
}

void MainIncludedPage::start(ChatServiceHooks hooks, MainIncludedState::Timings timings) {
    m_slots = workspaceSlots();
    // Sign-out sends the last "away" report through this workspace's heartbeat.
    if (hooks.sendAwayAndStop && Controllers::isRegistered<CurrentUserController>())
        Controllers::find<CurrentUserController>().sendAwayAndStop = hooks.sendAwayAndStop;
    // The hooks are moved away here, so the sign-out hook has to be copied before this line.
    // bindLayouts() reads this state's values and so has to come after it.
    m_state = new MainIncludedState(std::move(hooks), timings, this);
    setObjectName(QStringLiteral("mainIncludedPage"));
    bindLayouts();
    // A conversation's page pushed in the phone layout moves to the chat
    // pane when the window grows past the breakpoint.
    conversation::ConversationAppRouter::DesktopChatPane::of()->showInDesktopLayout =
        [self = QPointer(this)](const QString& id) {
            // The callback can be called after the page is gone; the QPointer is null then and the
            // answer is false, as it is for a narrow page or with chat off. Asking for
            // desktopLayout() may itself switch a wide page to the desktop shell.
            DesktopShell* shell = self ? self->desktopLayout() : nullptr;
            if (!shell || !self->m_state->chat.value()) return false;
            shell->openChat(id);
            return true;
        };
    // Comes after bindLayouts(), so the bindings are in place when the state sets its first flags
    // and tab. This call handles the list as it is now; the listener below handles later ones.
    m_state->start(currentApplications());
    if (Controllers::isRegistered<CurrentUserController>())
        m_apps = Controllers::find<CurrentUserController>().applications.listen(
            [this](const QList<super_domain::ApplicationEntity>& apps) { m_state->onAppsChanged(apps); }, this);
    m_events = rootPersistentController().events().listen(
        [this](const EventViewModel& event) {
            if (event.name == QLatin1String("organizationChanged")) m_state->onOrganizationChanged();
        },
        this);
}

MainIncludedPage::~MainIncludedPage() {
    // The listeners go first, so that no event reaches the page while its widgets are being
    // deleted.
    m_apps = {};
    m_events = {};
    m_summary = {};
    // The pages go before the state that runs the services.
    delete m_layouts;
    // These widgets were all descendants of the deleted stack. With the pointers cleared,
    // showsDesktop(), refreshPhone() and refreshBar() return early should they still be called
    // while the state goes.
    m_layouts = nullptr;
    m_desktop = nullptr;
    m_phone = nullptr;
    m_pages = nullptr;
    m_topBars = nullptr;
    m_bar = nullptr;
    delete m_state;
    m_state = nullptr;
}

// Testing m_desktop first also keeps m_layouts from being used once the destructor has cleared
// both.
bool MainIncludedPage::showsDesktop() const { return m_desktop && m_layouts->currentWidget() == m_desktop; }

// Returns the shell only if the page is wide enough now, building it or switching to it when
// needed. Below kDesktopWidth the result is null even if a shell was built earlier, so callers
// have to check it.
DesktopShell* MainIncludedPage::desktopLayout() {
    if (width() < kDesktopWidth) return nullptr;
    if (!showsDesktop()) chooseLayout(width());
    return m_desktop;
}

// Looks the page up among the navigator's descendants; null when there is no navigator or no such
// page under it.
MainIncludedPage* MainIncludedPage::shown() {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    return navigator ? navigator->findChild<MainIncludedPage*>() : nullptr;
}

void MainIncludedPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseLayout(event->size().width());
}

// The layouts are built once the page has its real width, never for a
// width it will not have.
void MainIncludedPage::bindLayouts() {
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_layouts = new QStackedWidget(this);
        layout->addWidget(m_layouts);
        // Bound to the layouts, which go first when the page goes.
        shared::bind<bool>(m_state->chat, m_layouts, [this](const bool& chat) {
            // The shell may not be built yet. It loses nothing by that, because chooseLayout()
            // passes the current chat flag to its constructor.
            if (m_desktop) m_desktop->setChatEnabled(chat);
            refreshPhone();
        });
        shared::bind<bool>(m_state->tasks, m_layouts, [this](const bool&) { refreshPhone(); });
        shared::bind<bool>(m_state->agents, m_layouts, [this](const bool&) { refreshPhone(); });
        shared::bind<int>(m_state->currentTab, m_layouts, [this](const int&) { refreshPhone(); });
        m_summary = ConversationsController::unreadSummary().listen([this](const auto&) { refreshBar(); }, m_layouts);
    }
}

// Builds the layout for this width if it is missing, carries the user's place over from the other
// one, and shows it. Repeated calls on the same side of the breakpoint change nothing.
void MainIncludedPage::chooseLayout(int width) {
    // A width of exactly kDesktopWidth counts as desktop. The crossing test has to run before a
    // layout is added: on the first call the stack is empty, so there is no earlier place to carry
    // over.
    const bool desktop = width >= kDesktopWidth;
    // Crossing the breakpoint keeps the place the user was in.
    const bool crossing = m_layouts->count() > 0 && desktop != showsDesktop();
    if (desktop) {
        if (!m_desktop) {
            m_desktop = new DesktopShell(m_state->chat.value(), m_slots, m_layouts);
            m_layouts->addWidget(m_desktop);
        }
        if (crossing) m_desktop->select(desktopSectionOf(m_state->index()));
        m_layouts->setCurrentWidget(m_desktop);
    } else {
        buildPhone();
        if (crossing && m_desktop) {
            // From the tasks section the phone opens on its tasks tab. From mail there is no tab
            // to go to, so the phone keeps its last one. A tab whose application is off is not in
            // shownTabs() and is not selected either.
            const std::optional<int> tab = phoneTabOf(m_desktop->effectiveSection());
            if (tab && m_state->shownTabs().contains(*tab)) m_state->onSelectBottomItem(*tab);
        }
        m_layouts->setCurrentWidget(m_phone);
    }
}

// Creates the phone frame once: top bars, pages and bottom bar in a column. The pages themselves
// are left to refreshPhone().
void MainIncludedPage::buildPhone() {
    if (m_phone) return;
    m_phone = new QWidget(m_layouts);
    m_phone->setObjectName(QStringLiteral("phoneShell"));
    m_phone->setAttribute(Qt::WA_StyledBackground);
    m_phone->setStyleSheet(QStringLiteral("#phoneShell{background:%1;}").arg(cssColor(AppColors::surface.s2)));
    auto* column = new QVBoxLayout(m_phone);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBars = new QStackedWidget(m_phone);
    m_pages = new QStackedWidget(m_phone);
    // Both stacks get an empty box per tab, in index order, so that a MainTab number is also the
    // index into either stack. The count has to agree with the loop in refreshPhone(), and a new
    // tab needs a box here.
    for (int i = 0; i < 5; ++i) {
        for (QStackedWidget* stack : {m_topBars, m_pages}) {
            auto* box = new QWidget(stack);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            stack->addWidget(box);
        }
    }
    column->addWidget(m_topBars);
    column->addWidget(m_pages, 1);
    // The single empty item is a filler until refreshBar() sets the real ones. The bar reports a
    // position among the shown items, not a MainTab number; tapBar() translates it.
    m_bar = new AppBottomNavWidget(
        {.items = {AppBottomNavItem{}}, .onTabChange = [this](int position) { m_state->tapBar(position); }}, m_phone);
    column->addWidget(m_bar);
    m_layouts->addWidget(m_phone);
    // Has to stay last: refreshPhone() checks only m_phone before it uses both stacks.
    refreshPhone();
}

// Gives the page inside a tab's box, or null while the box is empty. The index must be one of the
// boxes made in buildPhone(), since the result of widget() is used unchecked.
QWidget* MainIncludedPage::phonePage(int index) const {
    if (!m_pages) return nullptr;
    QLayout* l = m_pages->widget(index)->layout();
    return l->count() ? l->itemAt(0)->widget() : nullptr;
}

// Null while the current tab has no top bar, as on conversations, for which refreshPhone() makes
// none.
QWidget* MainIncludedPage::phoneTopBar() const {
    if (!m_topBars) return nullptr;
    QLayout* l = m_topBars->currentWidget()->layout();
    return l->count() ? l->itemAt(0)->widget() : nullptr;
}

// Makes the page for a tab, with the box as its parent. Null means that the tab's application is
// off; the caller then adds nothing. Workspace slots can replace the conversation list and the
// office page, and each has a fallback here.
QWidget* MainIncludedPage::phoneTab(int index, QWidget* parent) {
    switch (MainTab(index)) {
        case MainTab::conversations:
            if (!m_state->chat.value()) return nullptr;
            return m_slots->conversationList ? m_slots->conversationList(parent, {}) : comingSoonPane(parent);
        case MainTab::tasks: return m_state->tasks.value() ? new TaskPage(parent) : nullptr;
        case MainTab::office:
            return m_slots->officePane ? m_slots->officePane(parent)
                                       : new office::OfficePage(false, qRound(AppBottomNavWidget::height()), parent);
        case MainTab::calendar: return m_state->chat.value() ? new MobileCalendarPage(parent) : nullptr;
        // The page receives a pointer to homeActive inside the state, so the state must not be
        // deleted before this page.
        case MainTab::home:
            return new HomePage({.openConversations = [this] { m_state->tapBar(int(MainTab::conversations)); },
                                 .openAgents = [this] { m_state->openAgents(); },
                                 .openMeetings = [this] { m_state->openMeetings(); },
                                 .homeActive = &m_state->homeActive},
                                parent);
    }
    return nullptr;
}

// Brings the phone layout in line with the state. It runs on every change of a flag or of the
// current tab, so it has to be repeatable: what is already built is left as it is.
void MainIncludedPage::refreshPhone() {
    if (!m_phone) return;
    const int index = m_state->index();
    // Pages that lost their application go; the current one is built; built ones stay alive.
    for (int i = 0; i < 5; ++i) {
        QWidget* box = m_pages->widget(i);
        // Conversations and calendar both depend on the chat flag, tasks on its own; office and
        // home are always present.
        const bool present = (i == int(MainTab::conversations) || i == int(MainTab::calendar)) ? m_state->chat.value()
                             : i == int(MainTab::tasks)                                        ? m_state->tasks.value()
                                                                                               : true;
        QWidget* page = phonePage(i);
        // Deleting a widget also takes it out of its box's layout, so phonePage(i) gives null from
        // then on and the tab can be built anew if the application returns.
        if (!present && page) {
            delete page;
            page = nullptr;
        }
        // Tabs other than the current one wait until they are selected, which spares building five
        // pages at startup.
        if (present && !page && i == index) {
            if (QWidget* made = phoneTab(i, box)) box->layout()->addWidget(made);
        }
    }
    // The top bar of the current tab, built on its first showing.
    QWidget* barBox = m_topBars->widget(index);
    if (barBox->layout()->count() == 0) {
        QWidget* bar = nullptr;
        if (index == int(MainTab::tasks) && m_state->tasks.value()) bar = TaskPage::navBar();
        if (index == int(MainTab::office)) bar = office::OfficePage::navBar();
        if (index == int(MainTab::calendar) && m_state->chat.value()) bar = MobileCalendarPage::navBar();
        if (index == int(MainTab::home)) bar = HomePage::navBar();
        if (bar) barBox->layout()->addWidget(bar);
    }
    m_topBars->setCurrentIndex(index);
    // Hiding the whole stack keeps a tab without a top bar from showing an empty strip above its
    // page.
    m_topBars->setVisible(barBox->layout()->count() > 0);
    m_pages->setCurrentIndex(index);
    refreshBar();
}

// Rebuilds the items from the shown tabs and the unread summary. It is called both from
// refreshPhone() and straight from the summary listener, which can fire before the phone layout
// exists.
void MainIncludedPage::refreshBar() {
    if (!m_bar) return;
    const auto& summary = ConversationsController::unreadSummary().value();
    QList<AppBottomNavItem> items;
    const QList<int> shown = m_state->shownTabs();
    for (int index : shown) {
        AppBottomNavItem item;
        item.labelKey = main_tabs::labelKey(index);
        item.iconBuilder = [index](bool active, QWidget* parent) {
            return tabIcon(index, QColor::fromRgba(active ? 0xFF0F766E : 0xFF5B6675)).widget(parent);
        };
        // Without a summary the item keeps its default badge. With 3 unread conversations in the
        // total and 2 in meetings, the conversations badge is 5 and the calendar badge is 2.
        if (index == int(MainTab::conversations) && summary) {
            item.badge = int(summary->total.unreadConversations + summary->meetings.unreadConversations);
            item.badgeSignature = QVariant(QStringLiteral("%1/%2")
                                               .arg(ConversationsController::unreadWithMeetings().value_or(0))
                                               .arg(summary->total.totalUnread));
        }
        if (index == int(MainTab::calendar) && summary) {
            item.badge = int(summary->meetings.unreadConversations);
            // With 2 unread meeting conversations holding 7 unread messages in totalUnread, the
            // signature is "2/7"; it changes with the second number even when the badge stays at
            // 2.
            item.badgeSignature = QVariant(
                QStringLiteral("%1/%2").arg(summary->meetings.unreadConversations).arg(summary->meetings.totalUnread));
        }
        items << item;
    }
    // Starting from the bar's present arguments keeps the onTabChange callback set in
    // buildPhone().
    AppBottomNavArgs args = m_bar->args();
    args.items = items;
    // A position in the shown list, not a tab number: with chat off and tasks on, the list is
    // office, tasks, home, so tasks is at 1.
    args.selectedIndex = m_state->barPosition();
    m_bar->setArgs(args);
}

}  // namespace presentation
