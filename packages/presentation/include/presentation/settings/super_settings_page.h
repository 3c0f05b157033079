#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "presentation/account/organizations_controller.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/shared_enums.h"
#include "shared/screens/base_state.h"
#include "super_domain/entities/organization_entity.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class ButtonWidget;
}

namespace presentation {

class OrganizationDropdown;
class SelectableVerticalListWidget;

// One row of the settings page.
struct SettingsRow {
    QString titleKey;
    shared::SettingType type = shared::SettingType::none;
    std::optional<QString> subtitle;

    bool operator==(const SettingsRow&) const = default;
};

// The settings page's rows and the state of the CRM calls integration,
// checked when the page opens and after each change of the applications.
class SuperSettingsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static inline const QString kValidatePendingId = QStringLiteral("validateIntegrationPendingId");

    shared::Rx<std::optional<super_domain::CrmIntegrationEntity>> crmIntegration;

    void onInit() override;
    void onClose() override;
    QList<QList<SettingsRow>> sections() const;
    QString languageName() const;
    void syncCrmIntegration();

private:
    common::Subscription m_applications;
};

// The row of the workspace in the settings dialog: tapping it opens the
// organisations in place; picking one switches to it at once.
class WorkspaceDropdownRow : public QWidget, public shared::BaseState<OrganizationsController> {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget*(std::function<void()> onTap, QWidget* trailing)>;

    explicit WorkspaceDropdownRow(RowBuilder builder, QWidget* parent = nullptr);
    ~WorkspaceDropdownRow() override;

    OrganizationDropdown* dropdown() const { return m_dropdown; }
    bool isSwitching() const { return m_switching.value(); }

private:
    void rebuild();
    QCoro::Task<> switchTo(OrganizationSelectableItemPtr entry);

    RowBuilder m_builder;
    OrganizationDropdown* m_dropdown = nullptr;
    shared::Rx<bool> m_switching{false};
};

// The organisations of an e-mail address, one to choose, and a continue
// button that switches to it and closes the sheet.
class OrganizationsSheet : public QWidget, public shared::BaseState<OrganizationsController> {
    Q_OBJECT
public:
    explicit OrganizationsSheet(QString email, QWidget* parent = nullptr);
    ~OrganizationsSheet() override;

    shared::ButtonWidget* continueButton() const { return m_continue; }
    SelectableVerticalListWidget* list() const { return m_list; }
    bool isSwitching() const { return m_switching.value(); }

private:
    void refresh();
    QCoro::Task<> onContinue();

    QString m_email;
    QWidget* m_loading = nullptr;
    SelectableVerticalListWidget* m_list = nullptr;
    shared::ButtonWidget* m_continue = nullptr;
    shared::Rx<bool> m_switching{false};
};

// The user's settings: a card with the user, and the rows of workspace,
// notifications, devices, voice and language and sign out, each opening
// where that setting changes. A dialog on the desktop, a page on the phone.
class SuperSettingsPage : public QWidget, public shared::BaseState<SuperSettingsController> {
    Q_OBJECT
public:
    explicit SuperSettingsPage(bool asDialog, QWidget* parent = nullptr);
    ~SuperSettingsPage() override;

    bool asDialog() const { return m_asDialog; }
    // The row of the setting, or null.
    QWidget* row(shared::SettingType type) const;
    QString subtitleOf(shared::SettingType type) const;
    QString shownName() const;
    QString shownInitials() const;
    WorkspaceDropdownRow* workspaceRow() const { return m_workspaceRow; }
    QWidget* closeButton() const { return m_close; }

private:
    void refresh();
    QWidget* buildRow(const SettingsRow& row, bool last, std::function<void()> onTap, QWidget* trailing);
    void onSettingTapped(shared::SettingType type);

    bool m_asDialog;
    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_jobTitle = nullptr;
    QLabel* m_initials = nullptr;
    QWidget* m_photo = nullptr;
    QWidget* m_close = nullptr;
    QVBoxLayout* m_sections = nullptr;
    WorkspaceDropdownRow* m_workspaceRow = nullptr;
    // The shown rows; the drop-down rebuilds its anchor, so entries may go.
    QList<QPair<shared::SettingType, QPointer<QWidget>>> m_rows;
    QList<QPair<shared::SettingType, QPointer<QLabel>>> m_subtitles;
};

}  // namespace presentation
