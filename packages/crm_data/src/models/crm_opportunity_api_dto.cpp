/*
 * Reads sales opportunities and flattens them into entities. Contact, company, lead and currency
 * may arrive in several shapes, so they stay raw JSON in the record and are sorted out by the
 * helpers at the top when toEntity runs. Status and owner are proper nested records. Reading one
 * opportunity adds a type check of its own after the common field reading, and a page converts its
 * rows in order without dropping one.
 */
#include "crm_data/models/crm_opportunity_api_dto.h"

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;
namespace json = common::json;

namespace {

// A text that is not empty, as it is.
std::optional<QString> nonEmptyText(const Json& value) {
    // The type test must come first: get_ref throws on a value that is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    return valueText(value);
}

// A currency is a plain text or an object. From an object the symbol wins over the code:
// {"symbol": "€", "code": "EUR"} gives "€", and an empty symbol gives "EUR".
std::optional<QString> currencyOf(const Json& value) {
    if (auto text = nonEmptyText(value)) return text;
    if (!value.is_object()) return std::nullopt;
    if (auto symbol = nonEmptyText(json::at(value, "symbol"))) return symbol;
    return nonEmptyText(json::at(value, "code"));
}

// "first last", an absent part empty, trimmed.
QString joined(const Json& object) {
    const Json& first = json::at(object, "first_name");
    const Json& last = json::at(object, "last_name");
    // The trim also removes the joining blank when a part is absent: "Ana" without a last name is
    // first "Ana " and then "Ana". Parts that are not texts count as absent.
    return ((first.is_string() ? valueText(first) : QString()) + u' ' +
            (last.is_string() ? valueText(last) : QString()))
        .trimmed();
}

// Prefers a "name" that is more than blanks, else builds one from first and last name. None comes
// back when both are empty or the value is no object, such as a bare id.
std::optional<QString> linkedName(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const Json& name = json::at(value, "name");
    if (name.is_string()) {
        const QString trimmed = valueText(name).trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    const QString both = joined(value);
    if (both.isEmpty()) return std::nullopt;
    return both;
}

std::optional<qint64> leadIdOf(const Json& lead) {
    // The bare number is wrapped as {"id": lead}, so that 7 and {"id": 7} pass through the same
    // optInt reading.
    if (lead.is_number()) return json::optInt(Json{{"id", lead}}, "id");
    if (lead.is_object()) return json::optInt(lead, "id");  // an id of another kind fails the read
    return std::nullopt;
}

}  // namespace

CrmOpportunityPersonEntity CrmOpportunityPersonApiDto::toEntity() const {
    const QString own = name.value_or(QString()).trimmed();
    QString shown = own;
    // The parts are used when the name is missing or just blanks, and the result can still be
    // empty.
    if (shown.isEmpty()) shown = (firstName.value_or(QString()) + u' ' + lastName.value_or(QString())).trimmed();
    return {id, shown, photo ? photo->file : std::nullopt};
}

CrmOpportunityEntity CrmOpportunityApiDto::toEntity() const {
    CrmOpportunityEntity e;
    e.id = id;
    // The number replaces a missing name but not an empty one.
    e.name = name.value_or(number.value_or(QString()));
    e.number = number;
    e.value = value;
    e.currency = currencyOf(currency);
    e.contactName = linkedName(contact);
    e.companyName = linkedName(company);
    e.leadId = leadIdOf(lead);
    // The stage is the status itself, and the pipeline hangs below it. A status without a pipeline
    // sets the stage alone.
    if (status) {
        e.stageId = status->id;
        if (status->pipeline) e.pipelineId = status->pipeline->id;
    }
    if (owner) e.owner = owner->toEntity();
    // Probability is raw JSON. fromJson lets a number or null through, and null becomes 0 here.
    e.probability = probability.is_number() ? probability.get<double>() : 0;
    e.state = state;
    e.outcomeKey = outcomeKey;
    // The choice depends on which value is present, not on which can be read: if stageEnteredAt
    // came but holds no usable date, statusSince is not tried.
    e.stageEnteredAt = taskDate(stageEnteredAt ? stageEnteredAt : statusSince);
    e.closeDate = taskDate(closeDate);
    e.createdAt = taskDate(createdAt);
    e.modifiedAt = taskDate(modifiedAt);
    return e;
}

CrmOpportunitiesPageEntity CrmOpportunitiesPageApiDto::toEntity() const {
    CrmOpportunitiesPageEntity page;
    if (results) {
        page.opportunities.reserve(results->size());
        for (const CrmOpportunityApiDto& row : *results) page.opportunities.append(row.toEntity());
    }
    // Must stay below the loop, since the number of converted rows stands in for a missing count:
    // three rows without a count give 3.
    page.count = count.value_or(page.opportunities.size());
    page.next = next;
    page.previous = previous;
    return page;
}

template <class Out>
void fieldsOf(const CrmOpportunityPipelineApiDto& r, Out& out) {
    out.field("id", "id", r.id);
}

template <class Out>
void fieldsOf(const CrmOpportunityStatusApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("pipeline", "pipeline", r.pipeline);
}

template <class Out>
void fieldsOf(const CrmOpportunityPersonApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("photo", "photo", r.photo);
}

template <class Out>
void fieldsOf(const CrmOpportunityApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    // The wire key is "opportunity_number", while the member is plain "number".
    out.field("number", "opportunity_number", r.number);
    out.field("value", "value", r.value);
    out.field("currency", "currency", r.currency);
    out.field("contact", "contact", r.contact);
    out.field("company", "company", r.company);
    out.field("lead", "lead", r.lead);
    out.field("status", "status", r.status);
    out.field("owner", "owner", r.owner);
    out.field("probability", "probability", r.probability);
    out.field("state", "state", r.state);
    out.field("outcomeKey", "outcome_key", r.outcomeKey);
    out.field("stageEnteredAt", "stage_entered_at", r.stageEnteredAt);
    out.field("statusSince", "status_since", r.statusSince);
    out.field("closeDate", "close_date", r.closeDate);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("modifiedAt", "modified_at", r.modifiedAt);
}

template <class Out>
void fieldsOf(const CrmOpportunitiesPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

// The opportunity takes just the writer and text macros, because its fromJson below does more than
// the common reading.
CRM_WIRE_RECORD(CrmOpportunityPipelineApiDto, "pipeline")
CRM_WIRE_RECORD(CrmOpportunityStatusApiDto, "status")
CRM_WIRE_RECORD(CrmOpportunityPersonApiDto, "person")
CRM_WIRE_RECORD(CrmOpportunitiesPageApiDto, "opportunities page")
RECORD_JSON_WRITER(CrmOpportunityApiDto)
RECORD_JSON_TEXT_WRITER(CrmOpportunityApiDto)
RECORD_TEXT_AND_HASH(CrmOpportunityApiDto)

CrmOpportunityApiDto CrmOpportunityApiDto::fromJson(const Json& j) {
    // The common reading comes first and fills the row. Probability is held as raw JSON, so its
    // type is checked separately: 40 and null pass, while a quoted "40" throws.
    auto row = readRecord<CrmOpportunityApiDto>(j, "opportunity");
    // "probability" holds a number when it holds anything.
    if (!row.probability.is_null() && !row.probability.is_number())
        throw common::TypeError("type error: \"probability\" should be a number");
    return row;
}

}  // namespace crm_data
