#pragma once

#include <functional>
#include <vector>

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "crm/pages/lead/crm_lead_controller.h"
#include "crm/pages/records/crm_option_rows.h"
#include "crm/widgets/crm_labels.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace shared {
class MiniAppTabBar;
}

namespace crm {

class CrmFieldEditor;
class CrmPhonesCard;
class CrmRecordFields;

struct CrmLeadPageArgs {
    qint64 leadId = 0;
    std::function<void()> onBack;
};

// One lead: its name and status (a tap on the status picks another), then
// the details (its phone, its contact and company, and its field sections:
// "General" with its standard fields, its custom fields and when it was
// made and changed, then a section per custom-field group) and its tasks. Each field saves on its
// own and shows the value being saved meanwhile. The page owns its
// controller ("crm_lead_" and the page's identity).
class CrmLeadPage : public QWidget {
    Q_OBJECT
public:
    explicit CrmLeadPage(CrmLeadPageArgs args, QWidget* parent = nullptr);
    ~CrmLeadPage() override;

    CrmLeadController* controller() const { return m_controller; }
    CrmLeadTab tab() const { return m_tab; }
    void select(CrmLeadTab tab);

    // The status chip's label and tint, as `_statusChip` draws them.
    struct StatusChip {
        QString label;
        shared::MiniAppTint tint;
        bool busy = false;
    };
    static StatusChip statusChipOf(const std::optional<crm_domain::CrmLeadStatusRef>& status,
                                   const std::optional<QString>& pending, bool busy);

    QWidget* statusChip() const { return m_statusChip; }
    QLabel* statusLabel() const { return m_statusLabel; }
    CrmClampedLabel* nameLabel() const { return m_name; }
    CrmPhonesCard* phonesCard() const { return m_phones; }
    QWidget* contactRow() const { return m_contactRow; }
    QWidget* companyRow() const { return m_companyRow; }
    // The field sections, once the lead came.
    CrmRecordFields* fields() const { return m_fields; }
    shared::MiniAppTabBar* tabBar() const { return m_tabs; }
    QWidget* tasksBox() const { return m_tasks; }
    QWidget* retryButton() const { return m_retry; }
    // "loading", "failed" or "" once the lead shows.
    QString state() const;

private:
    void build();
    void refresh();
    void refreshHeader();
    void refreshLinks();
    void refreshFields();
    QList<QWidget*> standardRows(CrmFieldEditor& editor);
    void refreshStandard(CrmFieldEditor& editor);
    void refreshTasks();
    void pickStatus();
    QWidget* linkRow(bool contact);
    void pickLink(bool contact, std::optional<qint64> current);

    CrmLeadPageArgs m_args;
    QString m_tag;
    CrmLeadController* m_controller = nullptr;
    CrmFieldEditor* m_editor = nullptr;
    CrmLeadTab m_tab = CrmLeadTab::details;
    shared::Rx<QSet<QString>> m_openSections{QSet<QString>{QStringLiteral("general")}};
    shared::Rx<QSet<QString>> m_fullSections;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_retry = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_avatar = nullptr;
    CrmClampedLabel* m_name = nullptr;
    QWidget* m_statusChip = nullptr;
    QLabel* m_statusLabel = nullptr;
    QWidget* m_statusBusy = nullptr;
    QWidget* m_statusArrow = nullptr;
    shared::MiniAppTabBar* m_tabs = nullptr;
    QWidget* m_details = nullptr;
    CrmPhonesCard* m_phones = nullptr;
    QVBoxLayout* m_linkColumn = nullptr;
    QWidget* m_contactRow = nullptr;
    QWidget* m_companyRow = nullptr;
    QVBoxLayout* m_detailsColumn = nullptr;
    CrmRecordFields* m_fields = nullptr;
    CrmOptionRows m_picked;
    // The read-only rows of the last layout, by label.
    QMap<QString, QPointer<QLabel>> m_readOnly;
    QWidget* m_tasks = nullptr;
    QVBoxLayout* m_taskColumn = nullptr;
    QWidget* m_taskContent = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace crm
