#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>

namespace crm_domain {

// A field's labels: language code and label, in the order "en", "ro", "ru",
// "it", only the non-empty ones.
using CrmFieldLabels = QList<QPair<QString, QString>>;

// The label in `language`, none when there is none in it.
std::optional<QString> fieldLabel(const CrmFieldLabels& labels, const QString& language);

// The label in `language`; else the English one; else `withoutLabels` when
// there is no label at all; else the first of "ro", "ru", "it".
QString fieldLabelIn(const CrmFieldLabels& labels, const QString& language, const QString& withoutLabels);

}  // namespace crm_domain
