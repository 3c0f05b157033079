/*
 * Reads the detail and the product lines of an opportunity from JSON whose fields may come in
 * several shapes, such as an object or a bare value. An unreadable id makes a whole record
 * unusable and gives none, or skips the row in a list, while other unreadable fields become unset
 * or take a default. The detail method gathers the results of the smaller readers for people,
 * links, tags, phones and custom fields. Nothing is kept between calls.
 */
#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"

#include "crm_data/crm_values.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;
namespace json = common::json;

namespace {

// The name of a person or contact: "name", else "first last" trimmed.
QString personName(const Json& object) {
    if (auto name = lenientString(json::at(object, "name"))) return *name;
    const QString first = lenientString(json::at(object, "first_name")).value_or(QString());
    const QString last = lenientString(json::at(object, "last_name")).value_or(QString());
    return (first + u' ' + last).trimmed();
}

// A real number of a JSON number, or of a text that reads as one.
std::optional<double> realOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_null()) return std::nullopt;
    bool ok = false;
    const double read = trimWhite(crm_data::valueText(value)).toDouble(&ok);
    return ok ? std::optional(read) : std::nullopt;
}

}  // namespace

// Accepts a plain value or an object, where "key" stands in for a null "value": a null value with
// the key "WON" gives "WON".
std::optional<QString> CrmOpportunityDetailParser::enumOf(const Json& value) {
    if (value.is_object()) {
        const Json& inner = json::at(value, "value");
        return lenientString(inner.is_null() ? json::at(value, "key") : inner);
    }
    return lenientString(value);
}

// The id is required; a link with id 12 and no name is shown as "#12".
std::optional<CrmOpportunityLinkRef> CrmOpportunityDetailParser::link(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = lenientInt(json::at(value, "id"));
    if (!id) return std::nullopt;
    return CrmOpportunityLinkRef{*id, lenientString(json::at(value, "name")).value_or(u'#' + QString::number(*id))};
}

// The id is kept as text and need not be a number; only a null id rejects the person.
std::optional<CrmOpportunityPersonRef> CrmOpportunityDetailParser::person(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const Json& id = json::at(value, "id");
    if (id.is_null()) return std::nullopt;
    // Qualified because inside this class valueText means the member that reads a whole custom
    // field.
    const QString idText = crm_data::valueText(id);
    QString name = personName(value);
    if (name.isEmpty()) name = u'#' + idText;
    const Json& photo = json::at(value, "photo");
    // The photo may be an object with a "file" or the value itself.
    return CrmOpportunityPersonRef{idText, name, lenientString(photo.is_object() ? json::at(photo, "file") : photo)};
}

// Tags without a readable id are skipped; a tag without a name stays, with an empty one.
QList<CrmOpportunityTagRef> CrmOpportunityDetailParser::tags(const Json& value) {
    QList<CrmOpportunityTagRef> out;
    if (!value.is_array()) return out;
    for (const Json& tag : value) {
        if (!tag.is_object()) continue;
        const auto id = lenientInt(json::at(tag, "id"));
        if (!id) continue;
        out.append(
            {*id, lenientString(json::at(tag, "name")).value_or(QString()), lenientString(json::at(tag, "color"))});
    }
    return out;
}

// Keeps the digits 0 to 9 and puts one plus sign in front: "+1 (555) 010-00" gives "+155501000".
// The plus is added even when the text had none, and a text without digits gives none.
std::optional<QString> CrmOpportunityDetailParser::phoneOf(const Json& value) {
    const auto text = lenientString(value);
    if (!text) return std::nullopt;
    QString digits;
    for (const QChar c : *text)
        if (c >= u'0' && c <= u'9') digits.append(c);
    if (digits.isEmpty()) return std::nullopt;
    return u'+' + digits;
}

// Builds the shown text of one custom field, where each element adds at most one part: its display
// value, else its label, else a text made from its raw value. Two elements labelled "Red" and
// "Blue" give "Red, Blue". None means there is nothing to show, and customFields then drops the
// field.
std::optional<QString> CrmOpportunityDetailParser::valueText(const Json& item) {
    const Json& values = json::at(item, "values");
    if (!values.is_array() || values.empty()) return std::nullopt;
    const auto type = lenientString(json::at(item, "field_type"));
    QStringList texts;
    for (const Json& element : values) {
        if (!element.is_object()) continue;
        if (auto shown = lenientString(json::at(element, "display_value"))) {
            texts << *shown;
            continue;
        }
        if (auto label = lenientString(json::at(element, "label"))) {
            texts << *label;
            continue;
        }
        const Json& value = json::at(element, "value");
        if (value.is_null()) continue;
        // Only a JSON true or the text "true" in any letter case is shown as Yes; other values
        // that are not null are shown as No.
        if (type == QLatin1String("boolean")) {
            const bool yes = (value.is_boolean() && value.get<bool>()) ||
                             crm_data::valueText(value).toLower() == QLatin1String("true");
            texts << (yes ? QStringLiteral("Yes") : QStringLiteral("No"));
            continue;
        }
        const Json& file = json::at(element, "file");
        if (file.is_object()) {
            texts << lenientString(json::at(file, "name")).value_or(QStringLiteral("File"));
            continue;
        }
        if (auto text = lenientString(value)) texts << *text;
    }
    if (texts.isEmpty()) return std::nullopt;
    return texts.join(QStringLiteral(", "));
}

// Lists the grouped fields first, group by group, and the ungrouped ones after them, each in the
// order of the answer.
QList<CrmCustomFieldDisplay> CrmOpportunityDetailParser::customFields(const Json& value) {
    QList<CrmCustomFieldDisplay> out;
    if (!value.is_object()) return out;
    // Shared by both loops so that grouped and ungrouped items follow the same rules. An item
    // needs a readable field id and some text to show.
    const auto add = [&](const Json& item, const std::optional<QString>& groupName) {
        if (!item.is_object()) return;
        const auto fieldId = lenientInt(json::at(item, "field_id"));
        if (!fieldId) return;
        auto shown = valueText(item);
        if (!shown) return;
        CrmCustomFieldDisplay display;
        display.fieldId = *fieldId;
        // Each language has its own key, such as "field_key_en". Labels are added in this fixed
        // order, and languages without one are left out.
        for (const char* language : {"en", "ro", "ru", "it"})
            if (auto label = lenientString(json::at(item, (std::string("field_key_") + language).c_str())))
                display.labels.append({QLatin1String(language), *label});
        display.type = lenientString(json::at(item, "field_type")).value_or(QStringLiteral("text"));
        display.groupName = groupName;
        display.valueText = *shown;
        // The values are known to be an array here, since valueText gives a text only for an array
        // that is not empty. The raw elements are kept beside the joined text.
        for (const Json& element : json::at(item, "values"))
            if (element.is_object()) display.values.append(element);
        out.append(std::move(display));
    };
    const Json& groups = json::at(value, "groups");
    if (groups.is_array()) {
        for (const Json& group : groups) {
            if (!group.is_object()) continue;
            const Json& items = json::at(group, "items");
            if (!items.is_array()) continue;
            const auto name = lenientString(json::at(group, "name"));
            for (const Json& item : items) add(item, name);
        }
    }
    const Json& ungrouped = json::at(value, "ungrouped");
    if (ungrouped.is_array())
        for (const Json& item : ungrouped) add(item, std::nullopt);
    return out;
}

// Only an object with a readable id gives a detail; everything after that check is optional.
std::optional<CrmOpportunityDetailEntity> CrmOpportunityDetailParser::detail(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto id = lenientInt(json::at(answer, "id"));
    if (!id) return std::nullopt;
    CrmOpportunityDetailEntity d;
    d.id = *id;
    d.number = lenientString(json::at(answer, "opportunity_number"));
    // Falls back from the name to the opportunity number and then to the id: without a name,
    // number "A-12" gives "A-12", and without both, id 7 gives "#7".
    d.name = lenientString(json::at(answer, "name")).value_or(d.number.value_or(u'#' + QString::number(*id)));
    d.value = lenientString(json::at(answer, "value"));
    const Json& currency = json::at(answer, "currency");
    if (currency.is_object()) {
        d.currency = lenientString(json::at(currency, "symbol"));
        if (!d.currency) d.currency = lenientString(json::at(currency, "name"));
    }
    const Json& status = json::at(answer, "status");
    if (status.is_object()) {
        // A stage needs a readable id. A missing kind is taken as "OPEN".
        if (const auto stageId = lenientInt(json::at(status, "id")))
            d.stage = CrmOpportunityStageRef{*stageId, lenientString(json::at(status, "name")).value_or(QString()),
                                             lenientString(json::at(status, "color")),
                                             enumOf(json::at(status, "kind")).value_or(QStringLiteral("OPEN"))};
        // Read outside the check of the stage id, so the pipeline is kept even when the stage
        // itself can't be read.
        const Json& pipeline = json::at(status, "pipeline");
        if (pipeline.is_object()) {
            d.pipelineId = lenientInt(json::at(pipeline, "id"));
            d.pipelineName = lenientString(json::at(pipeline, "name"));
        }
    }
    d.owner = person(json::at(answer, "owner"));
    d.createdBy = person(json::at(answer, "created_by"));
    const Json& source = json::at(answer, "source");
    if (source.is_object()) {
        d.sourceId = lenientInt(json::at(source, "id"));
        d.sourceName = lenientString(json::at(source, "name"));
    } else {
        // A source that is not an object is read as a bare id, which leaves the name unset.
        d.sourceId = lenientInt(source);
    }
    d.notes = lenientString(json::at(answer, "notes"));
    d.phone = phoneOf(json::at(answer, "phone_number"));
    d.reason = link(json::at(answer, "reason"));
    d.closeComment = lenientString(json::at(answer, "close_comment"));
    d.closeDate = lenientDate(json::at(answer, "close_date"));
    const Json& tender = json::at(answer, "is_tender");
    // Only a JSON true counts; a text or a number leaves the flag false.
    d.isTender = tender.is_boolean() && tender.get<bool>();
    d.tags = tags(json::at(answer, "tags"));
    const Json& contact = json::at(answer, "contact");
    if (contact.is_object()) {
        if (const auto contactId = lenientInt(json::at(contact, "id"))) {
            CrmOpportunityContactRef ref{*contactId, personName(contact), std::nullopt,
                                         lenientString(json::at(contact, "email"))};
            // Only the first phone is used, given as an object or a plain text. It is kept as
            // written and does not go through phoneOf like the opportunity's own phone.
            const Json& phones = json::at(contact, "phone_numbers");
            if (phones.is_array() && !phones.empty()) {
                const Json& first = phones.front();
                if (first.is_object()) {
                    const Json& number = json::at(first, "number");
                    ref.phone = lenientString(number.is_null() ? json::at(first, "phone") : number);
                } else {
                    ref.phone = lenientString(first);
                }
            }
            d.contact = ref;
        }
    }
    d.company = link(json::at(answer, "company"));
    d.lead = link(json::at(answer, "lead"));
    d.createdAt = lenientDate(json::at(answer, "created_at"));
    // "status_since" is preferred, and "stage_entered_at" is read only when that is null.
    const Json& since = json::at(answer, "status_since");
    d.stageEnteredAt = lenientDate(since.is_null() ? json::at(answer, "stage_entered_at") : since);
    const Json& probability = json::at(answer, "probability");
    // A probability given as text stays unset, unlike quantities and prices, which realOf also
    // reads from text.
    if (probability.is_number()) d.probability = probability.get<double>();
    d.customFields = customFields(json::at(answer, "custom_field_values"));
    return d;
}

// Accepts an object with "results" or a bare array; rows without a readable id are skipped.
QList<CrmOpportunityProductEntity> CrmOpportunityDetailParser::products(const Json& answer) {
    QList<CrmOpportunityProductEntity> out;
    const Json& rows = answer.is_object() ? json::at(answer, "results") : answer;
    if (!rows.is_array()) return out;
    for (const Json& row : rows) {
        if (!row.is_object()) continue;
        const auto id = lenientInt(json::at(row, "id"));
        if (!id) continue;
        CrmOpportunityProductEntity line;
        line.id = *id;
        const Json& product = json::at(row, "product");
        line.productName = (product.is_object() ? lenientString(json::at(product, "name")) : std::nullopt)
                               .value_or(QStringLiteral("Product"));
        // An unreadable quantity counts as 1 and an unreadable price as 0, so the line is still
        // listed.
        line.quantity = realOf(json::at(row, "quantity")).value_or(1);
        // "custom_price" is used only when "unit_price" is null: null with a custom price of "9.5"
        // gives 9.5, while a unit price of 0 stays 0.
        const Json& unit = json::at(row, "unit_price");
        line.price = realOf(unit.is_null() ? json::at(row, "custom_price") : unit).value_or(0);
        const Json& currency = json::at(row, "currency");
        if (currency.is_object()) {
            line.currency = lenientString(json::at(currency, "symbol"));
            if (!line.currency) line.currency = lenientString(json::at(currency, "name"));
        }
        out.append(std::move(line));
    }
    return out;
}

}  // namespace crm_data
