/*
 * Builds the main page from a home tab and a contacts tab above a bottom bar, and starts the data
 * loads. A tab choice passes from the bar through onSelectBottomItem() to the TabController, whose
 * changed signal moves the stack, wakes the contacts tab and updates the bar. The loads run as
 * coroutines after the event loop first turns and hold the page through a QPointer, since it may
 * be closed while they wait. Losing and regaining focus ends the contacts tour and reloads the
 * contacts tab.
 */
#include "networking/pages/main/main_page.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/routing/networking_app_router.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace units = shared::units;

void TabController::setIndex(int index) {
    // Choosing the current tab again emits nothing, so the contacts tab does not reload. The index
    // is stored before the signal, and slots that read it see the new value.
    if (index == m_index) return;
    m_index = index;
    emit changed(index);
}

namespace {

QWidget* homeIcon(bool active, QWidget* parent) {
    return (active ? shared::AppIcons::homeActive({.width = units::w(24)})
                   : shared::AppIcons::homeInactive({.width = units::w(24)}))
        .widget(parent);
}

QWidget* contactsIcon(bool active, QWidget* parent) {
    return (active ? shared::AppIcons::profile2userActive({.width = units::w(28)})
                   : shared::AppIcons::profile2user({.width = units::w(28)}))
        .widget(parent);
}

// Runs while the arguments for the BasePage constructor are prepared, before any member of
// MainPage exists. The page pointer may therefore only be captured here and used later, inside the
// callbacks.
shared::BasePageArgs mainPageArgs(MainPage* page) {
    shared::BasePageArgs args;
    args.appBar = networkingMainNavBarWidget([page] { shared::AppRouter::pop(page); });
    args.pendingIds = {QStringLiteral("logout")};
    args.roundedTop = true;
    args.backgroundColor = relationship_colors::page;
    args.bodyColor = relationship_colors::page;
    args.resizeToAvoidBottomInset = false;
    // The bar sits under the tabs, not over them.
    auto* bottomBar = new shared::AppBottomNavWidget(
        {.items = {{.iconBuilder = &homeIcon, .labelKey = QStringLiteral("home")},
                   {.iconBuilder = &contactsIcon, .labelKey = QStringLiteral("contacts")}},
         .selectedIndex = 0,
         .onTabChange = [page](int index) { page->onSelectBottomItem(index); },
         .hideOnKeyboard = false,
         .onSearchChanged =
             [](const QString& text) {
                 common::detach(searchContactsController().searchContacts(text), QStringLiteral("search contacts"));
             },
         .onSearchToggled =
             [page](bool searchMode) {
                 // Opening and closing the search both lead to the contacts tab, where the results
                 // are shown. Closing it also resets the filter and the header.
                 page->onSelectBottomItem(1);
                 if (searchMode) return;
                 searchContactsController().resetFiler();
                 contactsController().setHeaderViewItem(false);
             },
         .searchHintKey = QStringLiteral("search_contacts")});
    // The bar is created outside this function and adopted by the body, so the function is meant
    // to run once; a second run would pull the same bar out of the first body.
    args.body = [bottomBar](QWidget* context) -> QWidget* {
        auto* body = new QWidget(context);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* stack = new QStackedWidget(body);
        stack->setObjectName(QStringLiteral("networkingTabView"));
        auto* home = new HomePage(stack);
        // The order matters: home becomes index 0 and contacts index 1, matching the bar's items
        // and the literal 1 used for contacts elsewhere in the page.
        stack->addWidget(home);
        stack->addWidget(new ContactsPage(
            [stack] {
                // The bar is the page's; found through the page that holds the tab view.
                for (QWidget* w = stack; w; w = w->parentWidget())
                    if (auto* main = qobject_cast<MainPage*>(w)) {
                        main->bottomNav()->toggleSearch();
                        return;
                    }
            },
            stack));
        column->addWidget(stack, 1);
        bottomBar->setParent(body);
        column->addWidget(bottomBar);
        return body;
    };
    args.onFocusLost = [page] { page->onFocusLost(); };
    args.onFocusGained = [page] { page->onFocusGained(); };
    return args;
}

}  // namespace

MainPage::MainPage(QWidget* parent) : BasePage(mainPageArgs(this), parent) {
    setObjectName(QStringLiteral("networkingMainPage"));
    m_tabs = new TabController(this);
    // These lookups rely on the base constructor having built the body already. The stack is found
    // by its object name, the others by their type.
    m_stack = findChild<QStackedWidget*>(QStringLiteral("networkingTabView"));
    m_bottomNav = findChild<shared::AppBottomNavWidget*>();
    m_home = findChild<HomePage*>();
    m_contacts = findChild<ContactsPage*>();
    connect(m_tabs, &TabController::changed, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        if (index == 1 && m_contacts) m_contacts->onVisibilityGained();
        // The arguments are copied, changed and handed back, so the bar also marks the right item
        // when the change came from the search and not from a tap on a tab.
        auto navArgs = m_bottomNav->args();
        navArgs.selectedIndex = index;
        m_bottomNav->setArgs(std::move(navArgs));
    });
    // The loads start after the first frame.
    QTimer::singleShot(0, this, [this] { firstAppearance(); });
}

void MainPage::onSelectBottomItem(int index) { m_tabs->setIndex(index); }

void MainPage::firstAppearance() {
    AppCurrentUserController& user = appUserController();
    // The synchronisation is not waited for: the user stream and the start-up loads begin while it
    // may still be running.
    common::detach(user.syncAppUser(), QStringLiteral("sync the relationship user"));
    user.streamCurrentUser();
    common::detach(startupLoads(QPointer<MainPage>(this)), QStringLiteral("the start-up loads"));
    onSelectBottomItem(0);
}

QCoro::Task<> MainPage::startupLoads(QPointer<MainPage> page) {
    // All three start at once and answer through their controllers as they
    // come; the tour state reads nothing while the user is not known yet.
    NomenclatureNetworkingController& shared = nomenclatureController();
    QCoro::Task<> templates = common::logFailure(shared.getTemplates(), QStringLiteral("the templates"));
    QCoro::Task<> tour = common::logFailure(shared.getTutorialState(), QStringLiteral("the tour state"));
    QCoro::Task<> contacts = common::logFailure(deviceContactsLoad(page), QStringLiteral("the device contacts"));
    // QCoro tasks start when they are called, so the order of these waits delays none of the
    // loads; together they take about as long as the slowest.
    co_await contacts;
    co_await templates;
    co_await tour;
    if (!page) co_return;
    // Once all three are in, the tour state is read again, now for the user
    // that the start-up synchronised, without starting the home tour.
    if (page->m_home) page->m_home->initOnboarding(true);
    // The flag is set before the signal, so a listener that checks it finds the loads done.
    page->m_startupLoadsDone = true;
    emit page->startupLoadsFinished();
}

// Permission is asked for only if it is not already granted, and only an explicit denial ends the
// load. The page is checked after the waits because it may have been closed in the meantime.
QCoro::Task<> MainPage::deviceContactsLoad(QPointer<MainPage> page) {
    ContactsController& contacts = contactsController();
    // The desktop's permission is always granted; a refused one loads nothing.
    if (co_await contacts.getContactsPermission() != ContactsPermission::granted &&
        co_await contacts.deviceContacts().requestPermission() == ContactsPermission::denied)
        co_return;
    if (!page) co_return;
    common::detach(contacts.syncContacts(), QStringLiteral("sync the device contacts"));
    contacts.streamContacts();
    // The reminder categories and the recent contacts.
    remindersController().getReminders();
    // Forgets a loss of focus that came before this point, so the next onFocusGained() does not
    // reload what has just been requested.
    page->m_focusLost = false;
}

void MainPage::onFocusLost() {
    m_focusLost = true;
    // Leaving the main page ends the contacts tab's tour.
    if (m_contacts) m_contacts->finishTutorial();
}

void MainPage::onFocusGained() {
    // A gain without an earlier loss, such as the first one, is ignored. The flag is cleared
    // whichever tab is shown, so one loss leads to at most one reload.
    if (!m_focusLost) return;
    m_focusLost = false;
    // Back on the main page: the contacts tab, when shown, reloads once.
    if (m_tabs->index() == 1 && m_contacts) m_contacts->onVisibilityGained();
}

}  // namespace networking
