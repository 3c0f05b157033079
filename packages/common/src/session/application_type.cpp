/*
 * Ties each application type to a name and a value text through one table, which also supplies the
 * list of types. Lookups by type index the table; the lookup by name searches it.
 */
#include "common/session/application_type.h"

namespace common {

namespace {
struct Names {
    ApplicationType type;
    const char* name;
    const char* value;
};
// Rows must stand in the order of the enumeration, without gaps, because int(type) is used as the
// index. A row out of place would give another type's texts.
constexpr Names kNames[] = {
    {ApplicationType::crm, "crm", "crm"},
    {ApplicationType::cms, "cms", "cms"},
    {ApplicationType::squad, "squad", "squad"},
    {ApplicationType::networking, "networking", "networking"},
    {ApplicationType::dms, "dms", "dms"},
    {ApplicationType::crmFinance, "crmFinance", "crm_finance"},
    {ApplicationType::ecommerce, "ecommerce", "ecommerce"},
    {ApplicationType::hrm, "hrm", "hrm"},
    {ApplicationType::planningDashboard, "planningDashboard", "planning-dashboard"},
    {ApplicationType::tarvikDesigner, "tarvikDesigner", "tarvik-designer"},
    {ApplicationType::tms, "tms", "tms"},
    {ApplicationType::chat, "chat", "chat"},
    {ApplicationType::unknown, "unknown", "unknown"},
};
}  // namespace

const QList<ApplicationType>& applicationTypes() {
    static const QList<ApplicationType> all = [] {
        QList<ApplicationType> list;
        for (const auto& n : kNames) list.append(n.type);
        return list;
    }();
    return all;
}

QString applicationTypeValue(ApplicationType type) { return QString::fromLatin1(kNames[int(type)].value); }

QString applicationTypeName(ApplicationType type) { return QString::fromLatin1(kNames[int(type)].name); }

QString applicationTypeText(ApplicationType type) {
    return QStringLiteral("ApplicationType.") + applicationTypeName(type);
}

// Compares with the name, case included, and not with the value: crmFinance is found, while
// crm_finance gives unknown.
ApplicationType applicationTypeFromName(const QString& name) {
    for (const auto& n : kNames)
        if (name == QLatin1String(n.name)) return n.type;
    return ApplicationType::unknown;
}

}  // namespace common
