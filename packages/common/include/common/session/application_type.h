#pragma once

#include <QList>
#include <QString>

namespace common {

// The kinds of application an organisation may give its members.
enum class ApplicationType {
    crm,
    cms,
    squad,
    networking,
    dms,
    crmFinance,
    ecommerce,
    hrm,
    planningDashboard,
    tarvikDesigner,
    tms,
    chat,
    unknown,
};

// Every member in declaration order.
const QList<ApplicationType>& applicationTypes();
// The wire value ("crm_finance" for crmFinance).
QString applicationTypeValue(ApplicationType type);
// The member's name ("crmFinance").
QString applicationTypeName(ApplicationType type);
// "ApplicationType.crmFinance"
QString applicationTypeText(ApplicationType type);
// The member whose name equals `name`, unknown when none does.
ApplicationType applicationTypeFromName(const QString& name);

}  // namespace common
