#pragma once

#include <optional>

#include <QString>

namespace crm_domain {

// The query of one page of contacts, companies or leads.
struct CrmRecordsPageUseCaseParams {
    std::optional<QString> search;
    std::optional<qint64> page;  // none for the first
    qint64 perPage = 50;
};

}  // namespace crm_domain
