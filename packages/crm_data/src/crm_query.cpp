/*
 * Collects the key and value pairs of a query in the order of the calls, each method returning the
 * query itself so that calls chain. An absent optional adds no pair at all, while an empty text
 * that is present still goes in.
 */
#include "crm_data/crm_query.h"

namespace crm_data {

CrmQuery& CrmQuery::text(const QString& key, const std::optional<QString>& value) {
    if (value) m_items.append({key, *value});
    return *this;
}

CrmQuery& CrmQuery::number(const QString& key, std::optional<qint64> value) {
    if (value) m_items.append({key, QString::number(*value)});
    return *this;
}

CrmQuery& CrmQuery::flag(const QString& key, std::optional<bool> value) {
    if (value) m_items.append({key, *value ? QStringLiteral("true") : QStringLiteral("false")});
    return *this;
}

CrmQuery& CrmQuery::texts(const QString& key, const QList<QString>& values) {
    // The key is repeated per value: 3 and 7 under "tag" become two "tag" pairs, and an empty list
    // adds none.
    for (const QString& value : values) m_items.append({key, value});
    return *this;
}

CrmQuery& CrmQuery::numbers(const QString& key, const QList<qint64>& values) {
    for (const qint64 value : values) m_items.append({key, QString::number(value)});
    return *this;
}

}  // namespace crm_data
