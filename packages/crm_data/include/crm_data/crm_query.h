#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>

namespace crm_data {

// The query of a CRM request, in the order its entries are added. An entry
// without a value is left out (an empty text, zero and false go); a list
// goes as its key once per item; numbers in decimal, flags as "true" and
// "false".
class CrmQuery {
public:
    CrmQuery& text(const QString& key, const std::optional<QString>& value);
    CrmQuery& number(const QString& key, std::optional<qint64> value);
    CrmQuery& flag(const QString& key, std::optional<bool> value);
    CrmQuery& texts(const QString& key, const QList<QString>& values);
    CrmQuery& numbers(const QString& key, const QList<qint64>& values);

    const QList<QPair<QString, QString>>& items() const { return m_items; }
    operator QList<QPair<QString, QString>>() const { return m_items; }

private:
    QList<QPair<QString, QString>> m_items;
};

}  // namespace crm_data
