#pragma once

#include <QString>

// The option lists of the CRM's filters and pickers.
namespace crm_domain {

// The lists, in the service's order.
enum class CrmFilterOptionKind { sources, tags, products, users, lostReasons, industries, companySizes, countries };
QString toString(CrmFilterOptionKind kind);  // "CrmFilterOptionKind.sources", ...

// One option: its id on the service (a user's id for users) and what it shows.
struct CrmFilterOptionEntity {
    qint64 id = 0;
    QString label;  // never empty
};

// An acquisition page: a page or account of an integration.
struct CrmSourceAssetEntity {
    QString id;        // never empty
    QString name;      // its name, else its handle, else its id
    QString platform;  // empty when the answer names none
};

}  // namespace crm_domain
