#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"

// One opportunity as its page shows it, and the references and custom-field
// values that the contact, company and lead records share. Plain values.
namespace crm_domain {

struct CrmOpportunityStageRef {
    qint64 id = 0;
    QString name;
    std::optional<QString> color;
    QString kind;  // as the service writes it, "OPEN" when it names none
};

struct CrmOpportunityLinkRef {
    qint64 id = 0;
    QString name;
};

struct CrmOpportunityTagRef {
    qint64 id = 0;
    QString name;
    std::optional<QString> color;

    bool operator==(const CrmOpportunityTagRef&) const = default;
};

struct CrmOpportunityPersonRef {
    QString id;
    QString name;
    std::optional<QString> photoUrl;
};

struct CrmOpportunityContactRef {
    qint64 id = 0;
    QString name;  // may be empty
    std::optional<QString> phone;
    std::optional<QString> email;
};

// One custom-field value of a record, ready to show.
struct CrmCustomFieldDisplay {
    qint64 fieldId = 0;
    // Language code and label, in the order "en", "ro", "ru", "it"; only
    // non-blank labels.
    QList<QPair<QString, QString>> labels;
    QString type;  // "text" when the answer names none
    std::optional<QString> groupName;
    QString valueText;           // the value as shown
    QList<common::Json> values;  // the raw value items, each an object

    // The label in `language`; else the English one; else, without any
    // label, "#" and the field id; else the first of "ro", "ru", "it".
    QString labelIn(const QString& language) const;

    bool operator==(const CrmCustomFieldDisplay&) const = default;
};

struct CrmOpportunityDetailEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> number;
    std::optional<QString> value;
    std::optional<QString> currency;
    std::optional<CrmOpportunityStageRef> stage;
    std::optional<qint64> pipelineId;
    std::optional<QString> pipelineName;
    std::optional<CrmOpportunityPersonRef> owner;
    std::optional<CrmOpportunityPersonRef> createdBy;
    std::optional<qint64> sourceId;
    std::optional<QString> sourceName;
    std::optional<QString> notes;
    std::optional<QString> phone;  // "+" and its digits
    std::optional<CrmOpportunityLinkRef> reason;
    std::optional<QString> closeComment;
    std::optional<common::DateTime> closeDate;
    bool isTender = false;
    QList<CrmOpportunityTagRef> tags;
    std::optional<CrmOpportunityContactRef> contact;
    std::optional<CrmOpportunityLinkRef> company;
    std::optional<CrmOpportunityLinkRef> lead;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> stageEnteredAt;
    std::optional<double> probability;
    QList<CrmCustomFieldDisplay> customFields;
};

// One product line of an opportunity.
struct CrmOpportunityProductEntity {
    qint64 id = 0;
    QString productName;  // "Product" when the answer names none
    double quantity = 1;
    double price = 0;
    std::optional<QString> currency;
};

}  // namespace crm_domain
