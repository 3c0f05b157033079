#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>

#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/home/home_page.h"
#include "shared/screens/base_page.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"

namespace networking {

// The selected tab of the main page: 0 home, 1 contacts. Setting the index it
// already has tells nobody.
class TabController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int index() const { return m_index; }
    void setIndex(int index);

signals:
    void changed(int index);

private:
    int m_index = 0;
};

// The relationship manager's main page: its bar, the home and contacts tabs
// (each kept alive while the other shows) and the bottom bar with the
// contact search. After its first frame it starts the loads of the global
// controllers: the user, and together the device contacts (with the
// reminders), the templates and the tour state.
class MainPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit MainPage(QWidget* parent = nullptr);

    // Selects tab `index`; the selected one changes nothing.
    void onSelectBottomItem(int index);

    TabController* tabController() const { return m_tabs; }
    QStackedWidget* tabView() const { return m_stack; }
    shared::AppBottomNavWidget* bottomNav() const { return m_bottomNav; }
    HomePage* homePage() const { return m_home; }
    ContactsPage* contactsPage() const { return m_contacts; }
    QWidget* navBar() const { return args().appBar; }
    // Set while the page is covered or the application is in the background.
    bool focusLost() const { return m_focusLost; }
    // Whether startupLoadsFinished has come.
    bool startupLoadsDone() const { return m_startupLoadsDone; }
    void onFocusLost();
    void onFocusGained();

signals:
    // The device contacts (once the permission is answered), the templates
    // and the tour state have all been loaded; once per page.
    void startupLoadsFinished();

private:
    void firstAppearance();
    static QCoro::Task<> startupLoads(QPointer<MainPage> page);
    static QCoro::Task<> deviceContactsLoad(QPointer<MainPage> page);

    TabController* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    shared::AppBottomNavWidget* m_bottomNav = nullptr;
    QPointer<HomePage> m_home;
    QPointer<ContactsPage> m_contacts;
    bool m_focusLost = false;
    bool m_startupLoadsDone = false;
};

}  // namespace networking
