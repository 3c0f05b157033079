/*
 * Gathers what the page of one contact, company or lead shows into a single value: its own fields,
 * the people around it, linked records, tags and custom fields. Linked records are held as small
 * references with an id and a name, not as whole entities, so a page never contains another page.
 * Ids start at 0 and optionals start empty until the code that fills the value sets them. None of
 * these types declares operator==, unlike the phone numbers they hold.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"

// One contact, company or lead as its page shows it, and a contact's GDPR
// permissions. Plain values; texts trimmed and never empty unless a default
// is given.
namespace crm_domain {

struct CrmContactCompanyRef {
    qint64 id = 0;
    QString name;
    bool isClient = false;
};

struct CrmCompanyContactRef {
    qint64 id = 0;
    QString name;
    std::optional<QString> jobTitle;
    std::optional<QString> phone;
    std::optional<QString> email;
    bool isPrimary = false;
    bool isClient = false;
};

struct CrmLeadStatusRef {
    qint64 id = 0;
    // Tells a status whose name is missing from no status at all: the first is a reference with an
    // empty name, the second an empty optional in the lead.
    QString name;  // empty when missing
    std::optional<QString> color;
};

struct CrmContactDetailEntity {
    qint64 id = 0;
    QString firstName;
    std::optional<QString> lastName;
    std::optional<QString> avatarUrl;
    std::optional<QString> email;
    QList<QString> additionalEmails;
    std::optional<QString> landline;
    std::optional<QString> jobTitle;
    std::optional<QString> linkedin;
    QList<CrmContactPhoneEntity> phones;  // primary ones first
    QList<CrmOpportunityTagRef> tags;
    std::optional<CrmOpportunityPersonRef> responsible;
    std::optional<CrmOpportunityPersonRef> createdBy;
    std::optional<CrmOpportunityPersonRef> modifiedBy;
    QList<CrmContactCompanyRef> companies;  // the main company first
    QList<CrmOpportunityLinkRef> opportunities;
    // Has the same link type as `opportunities`, so only the list a link stands in tells which
    // kind of record its id belongs to.
    QList<CrmOpportunityLinkRef> leads;
    bool isClient = false;
    // A number of its own; nothing in this type ties it to the length of `opportunities`.
    qint64 wonDealsCount = 0;
    bool gdprBlocked = false;
    QList<QString> undocumentedFields;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;
    QList<CrmCustomFieldDisplay> customFields;

    QString name() const;  // as the contact row's
};

struct CrmCompanyDetailEntity {
    qint64 id = 0;
    QString name;
    bool isClient = false;
    std::optional<QString> vatCode;
    std::optional<CrmOpportunityPersonRef> responsible;
    std::optional<QString> industryName;
    std::optional<QString> subIndustryName;
    std::optional<QString> sizeName;
    std::optional<QString> countryName;
    // The ids stand beside the names above as separate optionals, so a reader has to allow for one
    // without the other. The sub-industry has a name only.
    std::optional<qint64> industryId;
    std::optional<qint64> sizeId;
    std::optional<qint64> countryId;
    std::optional<QString> city;
    std::optional<QString> address;
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> email;
    // Bare numbers without the primary flag that a contact's phones carry, so the order alone
    // marks the main one; sorting this list would lose it.
    QList<QString> phones;  // the main number first
    std::optional<QString> notes;
    QList<CrmOpportunityTagRef> tags;
    QList<CrmCompanyContactRef> contacts;  // primary ones first
    QList<CrmOpportunityLinkRef> opportunities;
    QList<CrmOpportunityLinkRef> leads;
    qint64 wonDealsCount = 0;
    std::optional<CrmOpportunityPersonRef> createdBy;
    std::optional<CrmOpportunityPersonRef> modifiedBy;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;
    QList<CrmCustomFieldDisplay> customFields;
};

struct CrmLeadDetailEntity {
    qint64 id = 0;
    QString name;
    std::optional<CrmLeadStatusRef> status;
    std::optional<qint64> leadTypeId;
    std::optional<QString> leadTypeName;
    std::optional<qint64> engagementPipelineId;
    std::optional<CrmOpportunityPersonRef> owner;
    std::optional<CrmOpportunityContactRef> contact;
    std::optional<CrmOpportunityLinkRef> company;
    // The lead's own address and number, held apart from those of the linked contact.
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> city;
    std::optional<QString> address;
    std::optional<QString> comment;
    std::optional<qint64> sourceId;
    std::optional<QString> sourceName;
    std::optional<qint64> industryId;
    std::optional<QString> industryName;
    std::optional<QString> subIndustryName;
    std::optional<qint64> sizeId;
    std::optional<QString> sizeName;
    std::optional<qint64> countryId;
    std::optional<QString> countryName;
    std::optional<QString> reasonName;
    std::optional<common::DateTime> demoDate;
    std::optional<common::DateTime> conversionAt;
    QList<CrmOpportunityTagRef> tags;
    std::optional<CrmOpportunityPersonRef> createdBy;
    std::optional<CrmOpportunityPersonRef> modifiedBy;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;
    QList<CrmCustomFieldDisplay> customFields;
};

// The statuses are open texts, so a reader should be ready for a value it does not know. Both
// marketing flags start false: a permission that was not filled in reads as not given.
struct CrmContactPermissionsEntity {
    std::optional<QString> operationalStatus;
    std::optional<QString> marketingStatus;
    bool marketingPersonalizedAllowed = false;
    bool marketingMassAllowed = false;
    // Held in CrmContactDetailEntity as well; the two are separate copies, and nothing here keeps
    // them equal when one is refreshed.
    bool gdprBlocked = false;
    std::optional<common::DateTime> modifiedAt;
};

}  // namespace crm_domain
