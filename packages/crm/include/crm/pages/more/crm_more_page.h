#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

// What a row of the more page opens.
enum class CrmMoreTarget { tasks, meetings, leads, opportunities, contacts, companies, none };

struct CrmModule {
    QString label;
    shared::MiniAppTint tint;
    CrmMoreTarget target = CrmMoreTarget::none;
};

struct CrmModuleSection {
    QString title;
    QList<CrmModule> modules;
};

// The more tab: the signed-in person's card (name, initials, job title or
// else e-mail) and the CRM's modules by section, without counts: the page
// has none it could stand by. A row hands its target to `onOpen`.
class CrmMorePage : public QWidget {
    Q_OBJECT
public:
    explicit CrmMorePage(std::function<void(CrmMoreTarget)> onOpen, QWidget* parent = nullptr);
    static QList<CrmModuleSection> sections();
    // The row of a module by its label.
    QWidget* row(const QString& label) const;
    QWidget* profileCard() const { return m_profile; }

private:
    std::function<void(CrmMoreTarget)> m_onOpen;
    QWidget* m_profile = nullptr;
};

}  // namespace crm
