/*
 * Builds a query list in the given order, leaving out entries whose value is nullopt.
 */
#include "tms_data/api/tms_query.h"

namespace tms_data {

QList<QPair<QString, QString>> tmsQuery(std::initializer_list<QPair<QString, std::optional<QString>>> entries) {
    QList<QPair<QString, QString>> query;
    // An empty string still counts as a value and is kept.
    for (const auto& [name, value] : entries)
        if (value) query.append({name, *value});
    return query;
}

}  // namespace tms_data
