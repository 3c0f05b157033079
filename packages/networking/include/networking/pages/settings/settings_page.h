#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "networking/view_items/form_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/screens/base_page.h"
#include "shared/widgets/controls/toggles/option_list_widget.h"
#include "shared/widgets/controls/toggles/option_toggle_widget.h"
#include "shared/widgets/rows/support_row_widget.h"

class QVBoxLayout;

namespace networking {

class SectionHeaderWidget;

// One item of the settings page, in the order it is shown.
struct SettingsPageItem {
    enum class Kind { header, currentUser, options };
    Kind kind = Kind::options;
    SectionHeaderViewItem header;
    shared::CurrentUserRowViewItem user;
    shared::OptionListViewItem options;
};

// The settings page's items: the header with "logout", the signed-in user
// and the two option groups. Rebuilt whenever the relationship user changes.
class SettingsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<SettingsPageItem> items;

    void onInit() override;
    void onClose() override;

    // Replaces the items, all at once.
    void initItems();
    // The signed-in user's photo, name and e-mail; empty texts while the
    // relationship user is not known.
    shared::Rx<shared::CurrentUserRowViewItem> currentUser() const;

    // The rows of the two option groups.
    static QList<shared::SettingViewItem> accountSettings();
    static QList<shared::SettingViewItem> appSettings();

private:
    common::Subscription m_userSubscription;
};

// What a settings row runs, by its kind.
struct MapOptionTypeAction {
    static std::function<void()> function(shared::SettingType type);
};

// The web pages of the support, learning and resources rows: settings beside
// the service addresses, from the environment (QUORVEL_SUPPORT_URL,
// QUORVEL_LEARN_URL, QUORVEL_RESOURCES_URL) or the hosts file ("supportPage",
// "learnPage", "resourcesPage"), else the published pages.
struct RelationshipWebPages {
    static QString support();
    static QString learn();
    static QString resources();
};

// The in-app review of the platform: the desktop has none, so asking for a
// review shows nothing.
struct SettingsMethodUtils {
    static QCoro::Task<> submitAppReview();
};

// The relationship manager's settings: the header with "logout", the user and
// the option groups, on the mini-app's dark page.
class SettingsPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    SettingsController& controller() { return *m_controller; }
    SectionHeaderWidget* header() const { return m_header; }
    QList<shared::OptionsListWidget*> optionLists() const { return m_lists; }
    QWidget* userRow() const { return m_userRow; }

private:
    void show(const QList<SettingsPageItem>& items);

    std::unique_ptr<SettingsController> m_controller;
    QVBoxLayout* m_column = nullptr;
    SectionHeaderWidget* m_header = nullptr;
    QWidget* m_userRow = nullptr;
    QList<shared::OptionsListWidget*> m_lists;
    // The option groups the lists show and write to.
    QList<std::shared_ptr<shared::OptionListViewItem>> m_options;
    common::Subscription m_itemsSubscription;
};

// The device permissions: one switch for notifications, one for contacts,
// each on while its permission is granted or limited.
class PermissionsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::Rx<std::shared_ptr<shared::ListTogglesViewItem>> toggles{std::make_shared<shared::ListTogglesViewItem>()};

    // Reads both statuses and replaces the switches.
    QCoro::Task<> initItems();
};

// The permissions sheet: back button, "privacy \ permission_agreement", its
// description, and the two switches. A switch that is on has nothing to
// open on this desktop; one that is off asks for its permission, and the
// switches show the statuses read again after every answer.
class PermissionPage : public QWidget {
    Q_OBJECT
public:
    explicit PermissionPage(QWidget* parent = nullptr);
    ~PermissionPage() override;

    PermissionsController& controller() { return *m_controller; }
    shared::ListTogglesWidget* toggles() const { return m_toggles; }

private:
    QCoro::Task<> _handlePermissions(std::shared_ptr<shared::FilterToggleViewItem> item);
    void showToggles();

    std::unique_ptr<PermissionsController> m_controller;
    QVBoxLayout* m_togglesColumn = nullptr;
    shared::ListTogglesWidget* m_toggles = nullptr;
    common::Subscription m_togglesSubscription;
};

}  // namespace networking
