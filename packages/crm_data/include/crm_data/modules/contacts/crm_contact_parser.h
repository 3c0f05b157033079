#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "common/json.h"
#include "crm_data/crm_values.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/contacts/entities/crm_record_entities.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"

namespace crm_data {

// The hand reading of the contacts, companies and leads. It never throws:
// an element that is no map with a whole-number "id" is skipped, and every
// other odd value reads as none (false for a flag that is not true).
class CrmContactParser {
public:
    // A page: the rows of "results" of a map (else of the body itself, when
    // it is a list), its "count" (else the rows kept) and its next page.
    template <class T>
    static crm_domain::CrmRecordsPageEntity<T> page(const common::Json& body,
                                                    const std::function<std::optional<T>(const common::Json&)>& row);

    static std::optional<crm_domain::CrmContactListItemEntity> listItem(const common::Json& element);
    static std::optional<crm_domain::CrmCompanyListItemEntity> company(const common::Json& element);
    static std::optional<crm_domain::CrmLeadListItemEntity> lead(const common::Json& element);

    // Whole records: none for what is no map with a whole-number "id".
    static std::optional<crm_domain::CrmContactDetailEntity> detail(const common::Json& body);
    static std::optional<crm_domain::CrmCompanyDetailEntity> companyDetail(const common::Json& body);
    static std::optional<crm_domain::CrmLeadDetailEntity> leadDetail(const common::Json& body);
    // None only for a body that is no map.
    static std::optional<crm_domain::CrmContactPermissionsEntity> permissions(const common::Json& body);
    // The statuses of one page: elements whose "key" is a number.
    static QList<crm_domain::CrmFilterOptionEntity> leadStatuses(const common::Json& body);

    // A page number, or the "page" of an address's query.
    static std::optional<qint64> nextPage(const common::Json& value);
    // The "+" and the digits of a phone text ("+" put in front when missing).
    static std::optional<QString> phone(const common::Json& value);
    // One phone item of a list; none without a usable number.
    static std::optional<crm_domain::CrmContactPhoneEntity> phoneOf(const common::Json& item);
    static QList<crm_domain::CrmContactPhoneEntity> phonesOf(const common::Json& list);
    // The first primary phone, else the first one.
    static std::optional<crm_domain::CrmContactPhoneEntity> primaryOf(
        const QList<crm_domain::CrmContactPhoneEntity>& phones);
    // A map's "name", else its first and last name.
    static std::optional<QString> personName(const common::Json& value);
    // A map's "name"; none for a bare id.
    static std::optional<QString> nameOf(const common::Json& value);

private:
    static std::optional<qint64> idOf(const common::Json& element);
    // A reference's id: a map's "id", else the value itself.
    static std::optional<qint64> referenceId(const common::Json& value);
};

template <class T>
crm_domain::CrmRecordsPageEntity<T> CrmContactParser::page(
    const common::Json& body, const std::function<std::optional<T>(const common::Json&)>& row) {
    crm_domain::CrmRecordsPageEntity<T> out;
    const common::Json& rows = body.is_object() ? common::json::at(body, "results") : body;
    if (rows.is_array()) {
        out.items.reserve(qsizetype(rows.size()));
        for (const common::Json& element : rows)
            if (auto read = row(element)) out.items.append(std::move(*read));
    }
    out.count = out.items.size();
    if (body.is_object()) {
        out.count = lenientInt(common::json::at(body, "count")).value_or(out.items.size());
        out.nextPage = nextPage(common::json::at(body, "next"));
    }
    return out;
}

}  // namespace crm_data
