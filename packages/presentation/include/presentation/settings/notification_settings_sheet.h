#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "notifications_domain/entities/disabled_categories.h"
#include "notifications_domain/entities/notification_template_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/screens/base_state.h"

class QVBoxLayout;

namespace shared {
class AnimatedSwitch;
}

namespace presentation {

// The chat application's notification templates as switches. The service
// keeps one setting per category, so a switch sets every template of its
// category; an off category sends the channels of all its templates.
class NotificationSettingsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::RxList<notifications_domain::NotificationTemplateEntity> templates;
    shared::Rx<bool> isLoading{true};
    std::optional<QString> appToken;

    void onInit() override;
    // Switches the template, and the others of its category, and saves the
    // whole map; a failed save puts them back.
    void setEnabled(qint64 id, bool enabled);
    // The map sent: per category of the listed templates, none off or the
    // union of their channels, in list order.
    static notifications_domain::DisabledCategories disabledCategories(
        const QList<notifications_domain::NotificationTemplateEntity>& templates);
    QCoro::Task<> load();

private:
    bool m_loaded = false;
};

// The sheet of notification switches, opened from the settings page.
class NotificationSettingsSheet : public QWidget, public shared::BaseState<NotificationSettingsController> {
    Q_OBJECT
public:
    explicit NotificationSettingsSheet(QWidget* parent = nullptr);
    ~NotificationSettingsSheet() override;

    // The switch of the template, or null.
    shared::AnimatedSwitch* switchOf(qint64 id) const;
    QWidget* closeButton() const { return m_close; }

private:
    void showTemplates();

    QWidget* m_close = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QPair<qint64, shared::AnimatedSwitch*>> m_switches;
};

}  // namespace presentation
