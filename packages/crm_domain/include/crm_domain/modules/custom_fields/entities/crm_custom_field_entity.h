#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPair>
#include <QString>

#include "common/json.h"

// The custom-field definitions of the CRM's records. Plain immutable values
// without equality of their own.
namespace crm_domain {

struct CrmCustomFieldGroupEntity {
    qint64 id = 0;
    QString name;
    double order = 0;
};

struct CrmCustomFieldOptionEntity {
    QString code;  // what a record's value names
    QString value;
    QString label;  // what is shown
};

struct CrmCustomFieldEntity {
    qint64 id = 0;
    QString code;
    // Language code and label, in the order "en", "ro", "ru", "it"; only
    // non-empty labels.
    QList<QPair<QString, QString>> labels;
    // The wire text as it came ("formula" for a computed field, "text" when
    // none came); the screens know sixteen and show any other like "text".
    QString type;
    std::optional<CrmCustomFieldGroupEntity> group;
    double order = 0;  // within the group
    bool isRequired = false;
    QList<CrmCustomFieldOptionEntity> options;  // in wire order
    common::Json defaultValue;                  // as it came; null for none

    // The label in `language`; else the English one; else, without any
    // label, the code; else the first of "ro", "ru", "it".
    QString labelIn(const QString& language) const;
    // The label in `language`, none when the field has none in it.
    std::optional<QString> label(const QString& language) const;
};

}  // namespace crm_domain
