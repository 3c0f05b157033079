/*
 * Plays a CRM's HTTP API from memory, with one set of records per organization. The addSample
 * methods fill an organization with JSON kept largely in the shape it is answered in, so a change
 * written into a record shows in later reads. A request enters at handle, which picks the caller's
 * organization and offers the path to one route group after another; nullopt means "not my route"
 * and lets the next group try, while any reply, an error included, ends the search. Seeding has an
 * order: domains and fields must be in place before opportunities, which look up their stages and
 * field definitions there.
 */
#include "standin/crm_service.h"

#include <algorithm>

#include <QUrl>
#include <QUrlQuery>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// Page length of the countries and custom-fields routes, which share page(). The 24 sample
// countries therefore come as pages of 10, 10 and 4. The directory and meeting routes take their
// length from the request instead, and the feed has a constant of its own.
constexpr qsizetype kCrmPageSize = 10;

// The code is derived from the name: "Up for renewal" becomes "up_for_renewal". The name is read
// as Latin-1, so an accented UTF-8 name would give a garbled code. Probability and order stay
// texts, which lets the samples hold values such as "25.50" or " 50 " exactly as written.
Json stage(qint64 id, const char* name, const char* kind, const char* probability, const char* order) {
    return {{"id", id},
            {"name", name},
            {"code", QString::fromLatin1(name).toLower().replace(u' ', u'_').toStdString()},
            {"color", "#8899AA"},
            {"kind", kind},
            {"probability", probability},
            {"order", order},
            {"is_default", false}};
}

// The ids given here are referred to by number elsewhere: the sample opportunities name stages 101
// to 105, 111 to 113 and 131 to 134, and the field routes tell pipelines 10 and 11 apart. A stage
// id changed here alone makes stageOf return null, and the sample deals that name it lose their
// status and probability.
Json sampleDomains() {
    // Read as numbers, the stage orders give 101 (1.5), 102 (2), 103 (10), 104 (20), 105 (21).
    // Compared as texts, "10" would come before "2" and put Negotiation ahead of Proposal, so a
    // reader has to parse them.
    const Json newBusiness = {
        {"id", 10},
        {"name", "New business"},
        {"code", "new_business"},
        {"color", "#3366FF"},
        {"order", "1"},
        {"is_default", true},
        {"is_lead_pipeline", false},
        {"handoff_pipeline", nullptr},
        {"handoff_stage", nullptr},
        {"requires_outcome_reason", false},
        // The service's own order is not the stages' order.
        {"stages",
         Json::array({stage(103, "Negotiation", "OPEN", "60", "10"), stage(101, "Qualified", "OPEN", "10", "1.5"),
                      stage(102, "Proposal", "OPEN", "25.50", "2"), stage(104, "Won", "WON", "100", "20"),
                      stage(105, "Lost", "LOST", "0", "21")})}};
    // The outcome reason required here makes a move to stage 113, the lost one, fail unless it
    // brings a reason. The lead and handoff keys are left out altogether, the colour is empty and
    // one probability has blanks around it, so a reader meets absent, empty and padded values
    // besides null.
    const Json renewals = {
        {"id", 11},
        {"name", "Renewals"},
        {"code", "renewals"},
        {"color", ""},
        {"order", "2"},
        {"is_default", false},
        {"requires_outcome_reason", true},
        {"stages", Json::array({stage(111, "Up for renewal", "OPEN", " 50 ", "1"),
                                stage(112, "Renewed", "WON", "100", "2"), stage(113, "Churned", "LOST", "0", "3")})}};
    // There is no colour and no requires_outcome_reason key here. Code that reads such a pipeline
    // needs a fallback, as the move route has when it takes a missing flag for false.
    const Json partnerDeals = {{"id", 12},
                               {"name", "Partner deals"},
                               {"code", "partner_deals"},
                               {"order", "1"},
                               {"is_default", true},
                               {"stages", Json::array({stage(121, "Introduced", "OPEN", "20", "1"),
                                                       stage(122, "Signed", "WON", "100", "2")})}};
    // Without a name, stageOf falls back to the code, so a deal in stage 131 shows its pipeline as
    // "inbound_leads". The handoff pair points at pipeline 10 and its stage 101 and has to follow
    // if those ids change.
    const Json inbound = {
        {"id", 13},
        {"code", "inbound_leads"},  // named by its code
        {"order", "1"},
        {"is_lead_pipeline", true},
        {"handoff_pipeline", 10},
        {"handoff_stage", 101},
        {"stages", Json::array({stage(131, "New", "OPEN", "5", "1"), stage(132, "Contacted", "OPEN", "15", "2"),
                                stage(133, "Converted", "CONVERTED", "100", "3"),
                                stage(134, "Disqualified", "LOST", "0", "4")})}};
    // The array order is not the "position" order: leads has position 0 but stands third. Over the
    // four domains "enabled" is true, null, absent and false, and the archive has no "pipelines"
    // key at all, which is why the loops over domains read it with an empty array as fallback.
    return Json::array({
        {{"id", 1},
         {"key", "sales"},
         {"label", "Sales"},
         {"record_name", "Opportunity"},
         {"record_name_plural", "Opportunities"},
         {"enabled", true},
         {"position", 1},
         {"color", "#3366FF"},
         {"pipelines", Json::array({renewals, newBusiness})},
         {"engagement_types", Json::array({{{"system_kind", "DEAL"}}})}},
        {{"id", 2},
         {"key", "partnerships"},
         {"label", "Partnerships"},
         {"enabled", nullptr},
         {"position", 2},
         {"pipelines", Json::array({partnerDeals})},
         {"engagement_types", Json::array()}},
        {{"id", 3},
         {"key", "leads"},
         {"label", "Leads"},
         {"record_name", "Lead"},
         {"record_name_plural", "Leads"},
         {"position", 0},
         {"color", "#22AA66"},
         {"pipelines", Json::array({inbound})},
         {"engagement_types", Json::array({{{"system_kind", "CONTACT"}}, {{"system_kind", "LEAD"}}})}},
        {{"id", 4}, {"key", "archive"}, {"label", "Old deals"}, {"enabled", false}, {"position", 3}},
    });
}

// The key is passed as JSON so that a list can mix numbers and texts, as the sources do with 1, 2
// and "3".
Json option(const Json& key, const char* label) { return {{"key", key}, {"label", label}}; }

// The map's keys are request paths. handle builds its list of option routes from them, so a list
// added here is served without further code. The extra flags, is_active on products and
// closes_opportunity_as on reasons, feed that route's filters and are left out of its answers.
QMap<QString, Json> sampleOptions() {
    return {
        {"sources/list", Json::array({option(1, "Website"), option(2, "Referral"), option("3", "Trade fair"),
                                      option(4, " Cold call ")})},
        {"tags/list", Json::array({option(1, "VIP"), option(2, "Renewal due"), option(3, "Partner")})},
        {"products/list", Json::array({{{"key", 1}, {"label", "Design retainer"}, {"is_active", true}},
                                       {{"key", 2}, {"label", "Brand workshop"}, {"is_active", true}},
                                       {{"key", 3}, {"label", "Print run (retired)"}, {"is_active", false}}})},
        {"reasons/list",
         Json::array({{{"key", 1}, {"label", "Price too high"}, {"closes_opportunity_as", "LOST"}},
                      {{"key", 2}, {"label", "Went with a competitor"}, {"closes_opportunity_as", "LOST"}},
                      {{"key", 3}, {"label", "No budget this year"}, {"closes_opportunity_as", "LOST"}},
                      {{"key", 4}, {"label", "Signed"}, {"closes_opportunity_as", "WON"}}})},
        {"industries/list", Json::array({option(1, "Retail"), option(2, "Software"), option(3, "Hospitality")})},
        {"company-sizes/list",
         Json::array({option(1, "1-10"), option(2, "11-50"), option(3, "51-200"), option(4, "200+")})},
    };
}

// Romania has to stay first and Moldova second: they get ids 40 and 47, and the sample companies
// refer to those two numbers.
Json sampleCountries() {
    // Out of order, as the service sends them; one name with blanks around it.
    const char* names[] = {"Romania", "Moldova",        "Germany",  "Italy",   "France",   "Spain",
                           "Austria", "Belgium",        "Denmark",  "Finland", "Greece",   " Hungary",
                           "Ireland", "Netherlands",    "Norway",   "Poland",  "Portugal", "Sweden",
                           "Ukraine", "United Kingdom", "Bulgaria", "Croatia", "Czechia",  "Estonia"};
    Json out = Json::array();
    qint64 id = 40;
    for (const char* name : names) {
        // Some ids come as texts.
        out.push_back({{"id", id % 3 == 0 ? Json(std::to_string(id)) : Json(id)}, {"name", name}});
        // A step of 7 moves the remainder by 3 on by one each time, so every third id is a text:
        // 40 and 47 are numbers, 54 is "54", 61 and 68 are numbers, 75 is "75".
        // applyDirectoryChange has to compare country ids in both forms for this reason.
        id += 7;
    }
    return out;
}

// The three assets differ in shape on purpose of variety: the platform is an object with key and
// value, a plain text, or an object with a key alone; the id is a number or a text; the name is
// given, blank or absent. The route answers them all in one page.
Json sampleSourceAssets() {
    return Json::array({
        {{"id", 1},
         {"name", "Northwind Studio"},
         {"handle", "@northwind"},
         {"platform", {{"key", "facebook"}, {"value", "Facebook"}}}},
        {{"id", "ig-2"}, {"name", " "}, {"handle", "@northwind.studio"}, {"platform", "instagram"}},
        {{"id", 3}, {"platform", {{"key", "whatsapp"}}}},
    });
}

// The whole group object is copied into each field that belongs to it. Stored values later keep
// just the group's name, so two groups must not share one.
Json group(qint64 id, const char* name, const char* order) { return {{"id", id}, {"name", name}, {"order", order}}; }

// Gives a field its plain form: active, optional, not deleted, without options or default. Callers
// overwrite single keys afterwards for the special cases. inGroup is either an object made by
// group() or null, and that choice decides whether storeFieldValues files a value under a group or
// among the ungrouped ones.
Json field(qint64 id, const char* entity, const char* code, const char* type, const char* english, const char* romanian,
           const Json& inGroup, double order) {
    return {{"id", id},
            {"entity_type", entity},
            {"code", code},
            {"key_en", english},
            {"key_ro", romanian},
            {"type", type},
            {"group", inGroup},
            {"order", order},
            {"is_required", false},
            {"is_active", true},
            {"deleted_at", nullptr},
            {"options", Json::array()},
            {"default_value", nullptr}};
}

// Ids 201 to 219 belong to contacts, 301 to 303 to companies and 401 to 413 to opportunities.
// Whether an opportunity field is global, of the domain or of one pipeline is not written in its
// record: pipelineFields and the creation of an opportunity both decide it by id, so a new
// pipeline field has to be entered in both places.
Json sampleFields() {
    const Json details = group(1, "Details", "1");
    const Json commercial = group(2, "Commercial", "2");
    const Json files = group(3, "Files and links", "3");
    Json out = Json::array();
    // A contact field of every type the screens know, over two pages.
    out.push_back(field(201, "contact", "nickname", "text", "Nickname", "Poreclă", details, 1));
    out.push_back(field(202, "contact", "notes", "long_text", "Notes", "Note", details, 2));
    out.push_back(field(203, "contact", "children", "number", "Children", "Copii", details, 3));
    out.push_back(field(204, "contact", "budget", "money", "Budget", "Buget", commercial, 1));
    out.push_back(field(205, "contact", "newsletter", "boolean", "Newsletter", "Newsletter", details, 4));
    out.push_back(field(206, "contact", "birthday", "date", "Birthday", "Zi de naștere", details, 5));
    out.push_back(field(207, "contact", "last_visit", "datetime", "Last visit", "Ultima vizită", details, 6));
    // The type is passed empty because the next step replaces it with an object. storeFieldValues
    // takes the "value" out of such an object, so a stored answer to this field has the plain type
    // "select".
    Json size = field(208, "contact", "shirt_size", "", "Shirt size", "Mărime", details, 7);
    size["type"] = {{"value", "select"}, {"key", "SELECT"}};
    size["options"] = Json::array({{{"code", "s"}, {"value", "S"}, {"label", "Small"}},
                                   {{"code", "m"}, {"value", "M"}, {"label", "Medium"}},
                                   {{"code", "xl"}, {"value", "XL"}, {"label", "Extra large"}, {"is_archived", true}}});
    out.push_back(size);
    // One option has a code and a label, the other a code and a value. A reader that shows options
    // needs a fallback between label and value.
    Json interests = field(209, "contact", "interests", "multiselect", "Interests", "Interese", commercial, 2);
    interests["options"] = Json::array({{{"code", "print"}, {"label", "Print"}}, {{"code", "web"}, {"value", "Web"}}});
    out.push_back(interests);
    // The formula refers to another field by its code, "children", so renaming that code breaks
    // the reference.
    Json score = field(210, "contact", "score", "number", "Score", "Scor", commercial, 3);
    score["formula"] = {{"expression", "children * 10"}};
    out.push_back(score);
    out.push_back(field(211, "contact", "account_owner", "user", "Account owner", "Responsabil", commercial, 4));
    out.push_back(field(212, "contact", "employer", "relation", "Employer", "Angajator", commercial, 5));
    out.push_back(field(213, "contact", "contract", "file", "Contract", "Contract", files, 1));
    out.push_back(field(214, "contact", "work_email", "email", "Work e-mail", "E-mail serviciu", files, 2));
    out.push_back(field(215, "contact", "assistant_phone", "phone", "Assistant's phone", "Telefon asistent", files, 3));
    out.push_back(field(216, "contact", "portfolio", "url", "Portfolio", "Portofoliu", files, 4));
    Json inactive = field(217, "contact", "fax", "phone", "Fax", "Fax", files, 5);
    inactive["is_active"] = false;
    out.push_back(inactive);
    Json deleted = field(218, "contact", "pager", "text", "Pager", "Pager", files, 6);
    deleted["deleted_at"] = "2024-02-01T09:00:00Z";
    out.push_back(deleted);
    // Null group, empty Romanian label and required at once: its answers land in the "ungrouped"
    // list, and a reader in Romanian has no label to show.
    Json ungrouped = field(219, "contact", "pronouns", "text", "Pronouns", "", nullptr, 1);
    ungrouped["is_required"] = true;
    out.push_back(ungrouped);
    // The companies'.
    out.push_back(field(301, "company", "vat", "text", "VAT number", "Cod fiscal", details, 1));
    out.push_back(field(302, "company", "founded", "date", "Founded", "Înființată", details, 2));
    out.push_back(field(303, "company", "website", "url", "Website", "Site", files, 1));
    // The opportunities': global ones, those of the sales domain and those of one pipeline.
    out.push_back(
        field(401, "opportunity", "budget_owner", "user", "Budget owner", "Responsabil buget", commercial, 1));
    out.push_back(field(402, "opportunity", "close_reason", "long_text", "Close notes", "Note închidere", details, 2));
    out.push_back(
        field(403, "opportunity", "contract_value", "money", "Contract value", "Valoare contract", commercial, 2));
    out.push_back(field(404, "opportunity", "renewal_date", "date", "Renewal date", "Data reînnoirii", details, 1));
    // "New business" has nine of its own without a group, three of them required.
    const auto own = [&](qint64 id, const char* code, const char* type, const char* english, const char* romanian,
                         bool required) {
        // Orders run from 1 to 9 because these ids run from 405 to 413: 405 gives 1 and 413 gives
        // 9. An id outside that run would break the sequence.
        Json f = field(id, "opportunity", code, type, english, romanian, nullptr, double(id - 404));
        f["is_required"] = required;
        return f;
    };
    out.push_back(own(405, "po_number", "text", "PO number", "Număr comandă", true));
    out.push_back(own(406, "budget_approved", "boolean", "Budget approved", "Buget aprobat", true));
    out.push_back(own(407, "decision_date", "date", "Decision date", "Data deciziei", false));
    Json dealSize = own(408, "deal_size", "select", "Deal size", "Mărime", false);
    dealSize["options"] = Json::array(
        {{{"code", "s"}, {"value", "S"}, {"label", "Small"}}, {{"code", "l"}, {"value", "L"}, {"label", "Large"}}});
    out.push_back(dealSize);
    Json channels = own(409, "channels", "multiselect", "Channels", "Canale", false);
    channels["options"] = Json::array({{{"code", "web"}, {"label", "Web"}}, {{"code", "print"}, {"label", "Print"}}});
    out.push_back(channels);
    out.push_back(own(410, "account_lead", "user", "Account lead", "Responsabil cont", true));
    out.push_back(own(411, "kickoff", "datetime", "Kick-off", "Început", false));
    // The default is a JSON number, while the other fields have null there.
    Json seats = own(412, "seats", "number", "Seats", "Locuri", false);
    seats["default_value"] = 5;
    out.push_back(seats);
    out.push_back(own(413, "landing_page", "url", "Landing page", "Pagină", false));
    return out;
}

// A field without an entity type compares as empty text, so it belongs to no named entity.
bool isFieldOf(const Json& field, const QString& entity) {
    return QString::fromStdString(field.value("entity_type", std::string())) == entity;
}

// The result follows the order of the ids asked for, not the order of the list, and an id that is
// not found is left out without an error. Callers that index into the result have to check its
// size first, as pipelineFields does.
Json byIds(const Json& all, std::initializer_list<qint64> ids) {
    Json out = Json::array();
    for (const qint64 id : ids)
        for (const Json& f : all)
            if (f["id"] == id) out.push_back(f);
    return out;
}

// The stage of `stageId` in the lifecycle tree, with its pipeline, as an
// opportunity names it; null when there is none.
Json stageOf(const Json& domains, qint64 stageId) {
    // The search covers every pipeline of every domain and returns the first match, so stage ids
    // must be unique across all of them. The stage's name, colour and kind are read without a
    // fallback and have to exist, which holds for stages made by stage(); the pipeline's name may
    // be missing and then gives way to its code.
    for (const Json& domain : domains)
        for (const Json& pipeline : domain.value("pipelines", Json::array()))
            for (const Json& stage : pipeline.value("stages", Json::array()))
                if (stage["id"] == stageId)
                    return {{"id", stageId},
                            {"name", stage["name"]},
                            {"color", stage["color"]},
                            {"kind", stage["kind"]},
                            {"pipeline",
                             {{"id", pipeline["id"]}, {"name", pipeline.value("name", pipeline.value("code", ""))}}}};
    return nullptr;
}

// The id given out is the SSO id as text, not the user's numeric id, although changes that set a
// person accept both. Code that compares an owner from a record has to compare SSO ids.
Json personOf(const User& u) {
    return {{"id", wire::text(u.ssoId)},
            {"name", wire::text(u.firstName + u' ' + u.lastName)},
            {"first_name", wire::text(u.firstName)},
            {"last_name", wire::text(u.lastName)},
            {"photo", nullptr}};
}

Json sampleOpportunity(const Json& domains, qint64 id, const QString& name, qint64 stageId, const User& owner,
                       const QDateTime& created) {
    // An unknown stage gives null here, which turns both the status and the probability of the
    // record into null instead of failing.
    const Json stage = stageOf(domains, stageId);
    // Everything that varies is derived from the id, so the same id gives the same figures on each
    // run. Id 201 gives the value "8437.00" (1000 + 7437), no contact (divisible by 3), company
    // 601 as an object (odd), no lead (not divisible by 4), probability 1 and phone 40721000201.
    // An even id has a bare number as its company and no phone.
    return {{"id", id},
            {"name", wire::text(name)},
            {"opportunity_number", "OPP-" + std::to_string(id)},
            {"value", std::to_string(1000 + (id * 37) % 9000) + ".00"},
            {"currency", {{"symbol", "€"}, {"code", "EUR"}, {"name", "Euro"}}},
            {"contact",
             id % 3 ? Json{{"id", 500 + id % 7}, {"first_name", "Mara"}, {"last_name", "Ionescu"}} : Json(nullptr)},
            {"company", id % 2 ? Json{{"id", 600 + id % 5}, {"name", "Northwind Studio"}} : Json(600 + id % 5)},
            {"lead", id % 4 ? Json(nullptr) : Json(700 + id)},
            {"status", stage},
            {"owner", personOf(owner)},
            {"created_by", personOf(owner)},
            {"probability", stage.is_null() ? Json(nullptr) : Json(id % 100)},
            {"state", "open"},
            {"outcome_key", nullptr},
            {"status_since", wire::isoTime(created.addDays(1))},
            {"close_date", nullptr},
            {"created_at", wire::isoTime(created)},
            {"modified_at", wire::isoTime(created)},
            {"source", {{"id", 1}, {"name", "Website"}}},
            {"notes", nullptr},
            {"phone_number", id % 2 ? Json(40721000000 + id) : Json(nullptr)},
            {"reason", nullptr},
            {"close_comment", nullptr},
            {"is_tender", false},
            {"tags", Json::array({{{"id", 1}, {"name", "VIP"}, {"color", "#C9372C"}}})},
            {"custom_field_values",
             {{"groups", Json::array({{{"name", "Commercial"},
                                       {"items", Json::array({{{"field_id", 403},
                                                               {"field_type", "money"},
                                                               {"field_key_en", "Contract value"},
                                                               {"values", Json::array({{{"value", "1200"}}})}}})}}})},
              {"ungrouped",
               Json::array({{{"field_id", 401},
                             {"field_type", "user"},
                             {"field_key_en", "Budget owner"},
                             {"values", Json::array({{{"display_value", "Ana Petrescu"}, {"value", 1}}})}}})}}}};
}

// Stores `values` ([{"field_id", "values"}], as a change sends them) in a
// record's "custom_field_values": each one, with its definition's type and
// labels, in the group of its definition or among the ungrouped ones; an
// empty list of values clears the field.
void storeFieldValues(const Json& definitions, Json& stored, const Json& values) {
    // Brings the target into shape first, so null, a missing value or an empty object can be
    // passed in: after these three lines both "groups" and "ungrouped" are arrays, which the loops
    // below rely on.
    if (!stored.is_object()) stored = Json::object();
    if (!stored.value("groups", Json(nullptr)).is_array()) stored["groups"] = Json::array();
    if (!stored.value("ungrouped", Json(nullptr)).is_array()) stored["ungrouped"] = Json::array();
    for (const Json& value : values) {
        const Json fieldId = value.value("field_id", Json(nullptr));
        // Copies a list of answers without those of the current field. Used on every group and on
        // the ungrouped list, it makes a change replace the old answer instead of adding a second
        // one.
        const auto without = [&](const Json& items) {
            Json kept = Json::array();
            for (const Json& item : items)
                if (item["field_id"] != fieldId) kept.push_back(item);
            return kept;
        };
        // The field is removed everywhere, not just where its definition would file it, because a
        // stored answer can sit elsewhere: sampleOpportunity puts field 401 among the ungrouped
        // ones, while its definition belongs to "Commercial". The next change of 401 thereby moves
        // it into that group.
        for (Json& g : stored["groups"]) g["items"] = without(g["items"]);
        stored["ungrouped"] = without(stored["ungrouped"]);
        const Json items = value.value("values", Json::array());
        // The old answer is already gone at this point, so stopping here is what clears the field.
        if (items.empty()) continue;
        // A field id without a definition is still stored, as type "text", with null labels and
        // among the ungrouped ones, rather than being refused.
        Json definition = nullptr;
        for (const Json& f : definitions)
            if (f["id"] == fieldId) definition = f;
        // The type is a text in most definitions and an object in that of field 208, whose "value"
        // is then used.
        const Json type = definition.is_null() ? Json("text") : definition["type"];
        Json item = {{"field_id", fieldId},
                     {"field_type", type.is_object() ? type.value("value", Json("text")) : type},
                     {"field_key_en", definition.is_null() ? Json(nullptr) : definition["key_en"]},
                     {"field_key_ro", definition.is_null() ? Json(nullptr) : definition["key_ro"]},
                     {"values", items}};
        const Json inGroup = definition.is_null() ? Json(nullptr) : definition["group"];
        if (!inGroup.is_object()) {
            stored["ungrouped"].push_back(std::move(item));
            continue;
        }
        // Groups are matched by name because stored groups hold nothing but a name and their
        // items. The pointer to a new group is taken after push_back, since growing the array can
        // move its elements and would leave an earlier pointer dangling.
        Json* target = nullptr;
        for (Json& g : stored["groups"])
            if (g["name"] == inGroup["name"]) target = &g;
        if (!target) {
            stored["groups"].push_back({{"name", inGroup["name"]}, {"items", Json::array()}});
            target = &stored["groups"].back();
        }
        (*target)["items"].push_back(std::move(item));
    }
    // A group left without values is not answered.
    Json groups = Json::array();
    for (const Json& g : stored["groups"])
        if (!g["items"].empty()) groups.push_back(g);
    stored["groups"] = groups;
}

// The custom-field values a sample contact or company starts with.
Json sampleFieldValues(const Json& definitions, const QString& kind, qint64 id) {
    // Runs the values through storeFieldValues, so types, labels and groups come from the
    // definitions. For a contact, 201 lands in "Details", 204 in "Commercial" and 219 among the
    // ungrouped. The kind is the first part of the request path; a lead matches neither branch and
    // gets the two empty lists.
    Json values = Json::array();
    if (kind == QLatin1String("contacts")) {
        values.push_back({{"field_id", 201}, {"values", Json::array({{{"value", "Nick " + std::to_string(id)}}})}});
        values.push_back({{"field_id", 204}, {"values", Json::array({{{"value", "5000"}, {"currency", "EUR"}}})}});
        values.push_back({{"field_id", 219}, {"values", Json::array({{{"value", "they/them"}}})}});
    } else if (kind == QLatin1String("companies")) {
        values.push_back({{"field_id", 301}, {"values", Json::array({{{"value", "RO" + std::to_string(id)}}})}});
        values.push_back({{"field_id", 303}, {"values", Json::array({{{"value", "https://example.test"}}})}});
    }
    Json stored = Json::object();
    storeFieldValues(definitions, stored, values);
    return stored;
}
}  // namespace

// Addresses are formed by appending a path such as "contacts" or "meet/..." directly to the base,
// so the base has to end with its own slash.
CrmService::CrmService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

// Replaces the five lists, so a second call restores them, while addSampleDirectory appends and
// would double its rows. It has to run before addSampleOpportunities: without the domains each
// sample deal would be created with a null status.
void CrmService::addSampleData(qint64 organizationId) {
    Organization& org = m_organizations[organizationId];
    org.domains = sampleDomains();
    org.options = sampleOptions();
    org.countries = sampleCountries();
    org.sourceAssets = sampleSourceAssets();
    org.fields = sampleFields();
}

namespace {

// Names over many letters, some accented, in two alphabets' worth of initials.
const char* const kFirstNames[] = {"Mara",     "Radu",        "Ioana",      "Victor", "Elena",     "Andrei",   "Sofia",
                                   "Mihai",    "\u0218tefan", "\u00C9lise", "Ana",    "Bogdan",    "Cristina", "Dan",
                                   "Gabriela", "Tudor",       "Zoe",        "Olga",   "\u00DCmit", "Nadia"};
// Both name lists hold 20 entries, and addSampleDirectory indexes them with a fixed remainder by
// 20. Taking a name out without changing that remainder would read past the end of the array.
const char* const kLastNames[] = {"Ionescu",  "Marin", "Dobre",   "Pop",    "Stan",     "Rusu",        "Lupu",
                                  "Munteanu", "Barbu", "Ciobanu", "Florea", "Gheorghe", "Hagi",        "Jitaru",
                                  "Kovacs",   "Lazar", "Nistor",  "Oprea",  "Preda",    "\u021Aurcanu"};
// Indexed by remainders of 5 here and of 4 for the industries below, so the lengths of both arrays
// are fixed by those uses.
const char* const kJobTitles[] = {"Buyer", "Head of purchasing", "CFO", "Office manager", "Founder"};
const char* const kIndustries[] = {"Software", "Retail", "Logistics", "Healthcare"};

// The phones of a contact, in the shapes the service answers with: with and
// without a primary one, numbers written in groups, one in a text field.
Json phonesOf(qint64 id) {
    // The remainder by 4 chooses the shape. Contact 1 has a primary "+40 721000007" and the
    // landline "+40 (21) 555-1"; contact 2 has one number whose primary flag is the text "true";
    // contact 3 has a first number without a flag and a primary second one; contact 4 has none.
    // Code that takes the first number as the main one goes wrong on the third shape. Phone ids
    // are the contact's number times ten plus 1 or 2, so they do not clash between contacts.
    const std::string base = std::to_string(721000000 + id * 7);
    switch (id % 4) {
        case 0: return Json::array();
        case 1:
            return Json::array({{{"id", id * 10 + 1}, {"number", "+40 " + base}, {"is_primary", true}},
                                {{"id", id * 10 + 2},
                                 {"number", "+40 (21) 555-" + std::to_string(id % 1000)},
                                 {"is_primary", false}}});
        case 2: return Json::array({{{"id", id * 10 + 1}, {"number", "+40" + base}, {"is_primary", "true"}}});
        default:
            return Json::array({{{"id", id * 10 + 1}, {"number", "+373 69 " + std::to_string(100000 + id)}},
                                {{"id", id * 10 + 2}, {"number", "+40" + base}, {"is_primary", true}}});
    }
}

}  // namespace

// Appends companies 601 to 720, contacts 501 to 900 and leads 801 to 880. The ranges overlap, so
// an id identifies a record just within its own kind. The owner is the first user who belongs to
// the organization; without one, the responsible and owner keys become null. Contacts must be
// built before the leads, which copy them.
void CrmService::addSampleDirectory(qint64 organizationId, const QList<User>& users) {
    Organization& org = m_organizations[organizationId];
    const User* owner = nullptr;
    for (const User& u : users)
        if (u.organizations.contains(organizationId) && !owner) owner = &u;
    constexpr qint64 kCompanies = 120;
    constexpr qint64 kContacts = 400;
    constexpr qint64 kLeads = 80;
    // Shared by the companies, the contacts' links and the leads, so that a link shows the same
    // name as the company it points to. One name starts with a digit and one with an accented
    // capital. The blank name of company 64 is added by the callers, in two places that have to
    // agree.
    const auto companyName = [](qint64 i) {
        if (i == 7) return std::string("7 Seas Trading");
        if (i == 11) return std::string("\u00C9toile Bakery");
        return "Company " + std::to_string(i);
    };
    for (qint64 i = 1; i <= kCompanies; ++i) {
        // Remainders decide which values are missing. Company 45 has neither a city (divisible by
        // 9) nor a phone (divisible by 5), and its country is an object because 45 is odd; company
        // 46 has the bare country id 47. The contacts listed here are plain numbers;
        // directoryRecord puts the linked people in their place when a single company is read.
        const std::string city = i % 2 ? "Bucharest" : "Chisinau";
        Json company = {{"id", 600 + i},
                        {"name", i == 64 ? Json("  ") : Json(companyName(i))},
                        {"is_client", i % 3 == 0},
                        {"city", i % 9 == 0 ? Json(nullptr) : Json(city)},
                        {"email", "office" + std::to_string(i) + "@example.test"},
                        {"phone", i % 5 ? Json("+40 21 " + std::to_string(3000000 + i)) : Json(nullptr)},
                        {"website", "https://company" + std::to_string(i) + ".example.test"},
                        {"industry", {{"id", 1 + i % 4}, {"name", kIndustries[i % 4]}}},
                        {"country", i % 2 ? Json({{"id", 40}, {"name", "Romania"}}) : Json(47)},
                        {"responsible", owner ? personOf(*owner) : Json(nullptr)},
                        {"contacts", Json::array({i * 2, i * 2 + 1, i * 2 + 2})}};
        // One extra phone is an object and the other a plain text. Companies 1, 5, 9 and so on get
        // them in their row; for the others directoryRecord fills in a standard list.
        if (i % 4 == 1)
            company["additional_phones"] = Json::array(
                {{{"number", "+40 21 555 0" + std::to_string(100 + i)}}, "+373 22 " + std::to_string(200000 + i)});
        org.companies.push_back(company);
    }
    for (qint64 i = 1; i <= kContacts; ++i) {
        // Keeps the company between 1 and 120, so each link points to an existing company: contact
        // 1 goes to company 602, contact 119 to 720 and contact 120 to 601.
        const qint64 c = (i % kCompanies) + 1;
        const Json company = {{"id", 600 + c}, {"name", c == 64 ? Json("  ") : Json(companyName(c))}};
        // The first name changes with each contact and the last name with every twentieth, so the
        // 400 pairs do not repeat: contact 21 takes entry 1 of both lists. The three lines after
        // this replace the names of the last three contacts.
        Json first = kFirstNames[i % 20];
        Json last = std::string(kLastNames[(i / 20) % 20]);
        // Null instead of an empty text: directoryPage skips values that are not strings when it
        // searches, and its ordering puts a row without a name after the named ones.
        if (i == kContacts) first = last = nullptr;  // no name at all
        if (i == kContacts - 1) first = "24/7 Support", last = "Desk";
        if (i == kContacts - 2) first = "\u00E9lodie", last = "Roux";  // an initial in lower case
        Json contact = {{"id", 500 + i},
                        {"first_name", first},
                        {"last_name", last},
                        {"job_title", i % 3 ? Json(kJobTitles[i % 5]) : Json(nullptr)},
                        {"email", "contact" + std::to_string(i) + "@example.test"},
                        {"avatar_url", nullptr},
                        {"is_client", i % 4 == 0},
                        {"phone_numbers", phonesOf(i)}};
        // A contact's record lists its companies; some also name the main
        // one, as the directory's rows read it.
        if (i % 5 == 0 || i % 11 != 0) contact["companies"] = Json::array({company});
        // The two conditions give three cases. Contact 1 has both "companies" and "company";
        // contact 5 has the list alone, because it is divisible by 5; contact 11 has neither.
        // Contact 55 is divisible by both and has the list alone.
        if (i % 5 != 0 && i % 11 != 0) contact["company"] = company;
        // Blocked by the GDPR; fields that carry no data origin.
        if (i == 13) contact["gdpr_blocked"] = true;
        // The key being present is what counts: directoryRecord fills in sample values just where
        // the key is missing, so this contact keeps its empty object.
        if (i == 17) contact["custom_field_values"] = Json::object();
        org.contacts.push_back(contact);
    }
    // The same ids, names and colours are written out again in applyDirectoryChange, and the ids
    // and names in the lead status route. A status changed here has to be changed there too. There
    // is no id 4, so positions 3 and 4 of the array are ids 5 and 6.
    static const Json kStatuses[] = {
        {{"id", 1}, {"name", "New"}, {"color", "#22AA66"}, {"lead_type", {{"id", 1}, {"name", "Inbound"}}}},
        {{"id", 2}, {"name", "Contacted"}, {"color", "#3366FF"}, {"lead_type", {{"id", 1}, {"name", "Inbound"}}}},
        {{"id", 3}, {"name", "Qualified"}, {"color", "#B54708"}, {"lead_type", {{"id", 1}, {"name", "Inbound"}}}},
        {{"id", 5}, {"name", "Referred"}, {"color", "#5B21B6"}, {"lead_type", {{"id", 2}, {"name", "Partner"}}}},
        {{"id", 6}, {"name", "Converted"}, {"color", "#0E7490"}, {"lead_type", {{"id", 2}, {"name", "Partner"}}}},
    };
    for (qint64 i = 1; i <= kLeads; ++i) {
        // A copy of the contact, so later changes to the contact do not reach the lead. Lead 1
        // takes position 1, which is contact 502. Leads whose number is divisible by 7 drop the
        // copy again and have a null contact.
        const Json contact = org.contacts[size_t(i % 70)];
        // Every fifth lead is of the partner type, alternating between its two statuses: lead 5
        // takes position 4 (Converted) and lead 10 position 3 (Referred). The others go round the
        // first three: lead 1 is New, lead 2 Contacted, lead 3 Qualified.
        const Json& status = kStatuses[i % 5 == 0 ? 3 + (i / 5) % 2 : (i - 1) % 3];
        // The phone is a whole number here, unlike the texts in the company and contact rows, and
        // three leads in four have none. Every third lead has no name. Creation dates count back
        // one day per lead from the clock at seeding time.
        Json lead = {{"id", 800 + i},
                     {"name", i % 3 ? Json("Lead from the fair " + std::to_string(i)) : Json(nullptr)},
                     {"status", status},
                     {"contact", i % 7 ? contact : Json(nullptr)},
                     {"company", {{"id", 601 + i % 5}, {"name", companyName(1 + i % 5)}}},
                     {"email", i % 2 ? Json(nullptr) : Json("lead" + std::to_string(i) + "@example.test")},
                     {"phone_number", i % 4 ? Json(nullptr) : Json(40720000000 + i)},
                     {"owner", owner ? personOf(*owner) : Json(nullptr)},
                     {"source", {{"id", 1 + i % 2}, {"name", i % 2 ? "Website" : "Partner referral"}}},
                     {"created_at", wire::isoTime(QDateTime::currentDateTimeUtc().addDays(-i))}};
        if (status["id"] == 6) lead["is_converted"] = true;
        org.leads.push_back(lead);
    }
}

// Filters, sorts and cuts, in that order, so the count and the links describe the rows that match
// the search and pages follow the requested ordering. The path is needed just for building the
// links.
FakeReply CrmService::directoryPage(const Json& rows, const QString& path, const RecordedRequest& request,
                                    std::initializer_list<const char*> keys) const {
    const QString search = RequestFields::query(request, "search").trimmed();
    // A missing, unreadable, zero or negative number falls back to 50 rows and to page 1. The
    // countries and custom-fields routes are stricter and answer a bad page with 404.
    qint64 perPage = RequestFields::query(request, "per_page").toLongLong();
    if (perPage <= 0) perPage = 50;
    qint64 number = RequestFields::query(request, "page").toLongLong();
    if (number <= 0) number = 1;
    Json matching = Json::array();
    for (const Json& row : rows) {
        // An empty search keeps all rows; otherwise one key containing the text is enough, in any
        // letter case. Each key is searched on its own, so a first and last name typed together
        // match nothing unless one key holds both. Values that are null or numbers are skipped.
        bool found = search.isEmpty();
        for (const char* key : keys)
            if (row.contains(key) && row[key].is_string() &&
                QString::fromStdString(row[key].get<std::string>()).contains(search, Qt::CaseInsensitive))
                found = true;
        if (found) matching.push_back(row);
    }
    // The order asked for: keys by "," and "-" before a key for the other way;
    // a missing name goes last.
    const QStringList ordering = RequestFields::query(request, "ordering").split(u',', Qt::SkipEmptyParts);
    if (!ordering.isEmpty()) {
        // Missing, null and non-text values all read as empty, and blanks around a name are cut,
        // so a company named with two blanks is ordered like one without a name.
        const auto textOf = [](const Json& row, const std::string& key) {
            return row.contains(key) && row[key].is_string()
                       ? QString::fromStdString(row[key].get<std::string>()).trimmed()
                       : QString();
        };
        // Keys are tried from left to right until one differs; rows equal in all of them keep
        // their stored order because the sort is stable. The check for an empty value stands
        // before the direction is applied, so empty names go last for "name" and for "-name"
        // alike. Texts that differ just in letter case count as equal here and leave the decision
        // to the next key.
        std::stable_sort(matching.begin(), matching.end(), [&](const Json& a, const Json& b) {
            for (const QString& order : ordering) {
                const bool down = order.startsWith(u'-');
                const std::string key = (down ? order.mid(1) : order).toStdString();
                const QString x = textOf(a, key), y = textOf(b, key);
                if (x == y) continue;
                if (x.isEmpty() || y.isEmpty()) return y.isEmpty();
                const int c = QString::localeAwareCompare(x.toLower(), y.toLower());
                if (c != 0) return down ? c > 0 : c < 0;
            }
            return false;
        });
    }
    const qint64 count = qint64(matching.size());
    Json results = Json::array();
    // Page 3 with 50 rows covers positions 100 to 149. A page past the end gives an empty list
    // with status 200, not an error.
    for (qint64 i = (number - 1) * perPage; i < count && i < number * perPage; ++i)
        results.push_back(matching[size_t(i)]);
    // Keeps the rest of the query and exchanges the page number, so following the link carries the
    // search, the ordering and the page length along. The old page item is removed first, since
    // adding alone would leave two.
    const auto link = [&](qint64 to) {
        QUrlQuery query = request.query;
        query.removeAllQueryItems(QStringLiteral("page"));
        query.addQueryItem(QStringLiteral("page"), QString::number(to));
        return wire::text(m_baseUrl + path + u'?' + query.toString(QUrl::FullyEncoded));
    };
    return FakeReply::json(200, Json{{"count", count},
                                     {"next", number * perPage < count ? link(number + 1) : Json(nullptr)},
                                     {"previous", number > 1 ? link(number - 1) : Json(nullptr)},
                                     {"results", results}});
}

std::optional<FakeReply> CrmService::directoryRecord(const Organization& org, const QString& path) const {
    // Knows two shapes of path: "gdpr/contacts/<id>/permissions" and "<kind>/<id>". It does not
    // check the method itself; handle calls it after everything but GET has been turned away.
    const QStringList parts = path.split(u'/');
    bool ok = false;
    if (parts.size() == 4 && parts[0] == QLatin1String("gdpr") && parts[1] == QLatin1String("contacts") &&
        parts[3] == QLatin1String("permissions")) {
        // The marketing answers follow from the id: contact 513 is odd, so it is "opted_in" and
        // allows personalized messages, while 514 is "unknown" and does not. The block is read
        // from the row, where the sample sets it for 513. An id that is no number ends in the same
        // 404 as an unknown one.
        const qint64 id = parts[2].toLongLong(&ok);
        for (const Json& c : org.contacts)
            if (ok && c["id"] == id)
                return FakeReply::json(200, Json{{"operational_status", {{"key", "allowed"}, {"value", "allowed"}}},
                                                 {"marketing_status", {{"key", id % 2 ? "opted_in" : "unknown"}}},
                                                 {"marketing_personalized_allowed", id % 2 == 1},
                                                 {"marketing_mass_allowed", false},
                                                 {"gdpr_blocked", c.value("gdpr_blocked", false)},
                                                 {"modified_at", "2024-03-05T10:00:00Z"}});
        return wire::fail(404, "Not found.");
    }
    if (parts.size() != 2) return std::nullopt;
    const qint64 id = parts[1].toLongLong(&ok);
    // Option lists such as "tags/list" have two parts as well and are looked up after this method,
    // so a second part that is not a number must give nullopt. A 404 here would hide all those
    // routes.
    if (!ok) return std::nullopt;
    const Json* rows = parts[0] == QLatin1String("contacts")    ? &org.contacts
                       : parts[0] == QLatin1String("companies") ? &org.companies
                       : parts[0] == QLatin1String("leads")     ? &org.leads
                                                                : nullptr;
    if (!rows) return std::nullopt;
    for (const Json& row : *rows) {
        if (row["id"] != id) continue;
        // Works on a copy, so what is filled in below appears in the answer without being stored
        // on the row.
        Json record = row;
        // A whole record says more than its row.
        // A change stores its keys on the row, where they win over these.
        const auto otherwise = [&](const char* key, Json value) {
            if (!record.contains(key)) record[key] = std::move(value);
        };
        otherwise("tags", Json::array({{{"id", 1}, {"name", "VIP"}, {"color", "#C9372C"}}}));
        otherwise("created_at", "2024-01-10T08:00:00Z");
        otherwise("custom_field_values", sampleFieldValues(org.fields, parts[0], id));
        if (parts[0] == QLatin1String("companies")) {
            // Its contacts: the people whose record links this company.
            Json contacts = Json::array();
            // Built from the contacts' side on each read, so a change of a contact's companies
            // shows up here at once. Before any change, company 602 lists contacts 501, 741 and
            // 861; contact 621 falls on the same company but was given no list. The first one
            // found is marked primary, because the list is still empty when its flag is worked
            // out.
            for (const Json& c : org.contacts)
                for (const Json& linked : c.value("companies", Json::array()))
                    if (linked.is_object() && linked.value("id", Json(nullptr)) == id)
                        contacts.push_back({{"id", c["id"]},
                                            {"first_name", c["first_name"]},
                                            {"last_name", c["last_name"]},
                                            {"job_title", c["job_title"]},
                                            {"email", c["email"]},
                                            {"phone_numbers", c["phone_numbers"]},
                                            {"is_primary", contacts.empty()}});
            record["contacts"] = contacts;
            otherwise("additional_phones", Json::array({{{"number", "+40 21 555 0100"}}, "+40 21 555 0101", "n/a"}));
            otherwise("vat_code", "RO" + std::to_string(1000000 + id));
        }
        if (parts[0] == QLatin1String("leads") && record["status"].is_object() &&
            !record["status"].contains("lead_type"))
            record["status"]["lead_type"] = {{"id", 1}, {"name", "Inbound"}};
        return FakeReply::json(200, record);
    }
    return wire::fail(404, "Not found.");
}

namespace {

// The stored rows of `kind`; none for another kind.
template <class Org>
auto* rowsOf(Org& org, const QString& kind) {
    // A template so that a constant organization gives pointers to constant rows and a changeable
    // one gives pointers that can be written through.
    return kind == QLatin1String("contacts")    ? &org.contacts
           : kind == QLatin1String("companies") ? &org.companies
           : kind == QLatin1String("leads")     ? &org.leads
                                                : nullptr;
}

// The pointer leads into the stored array, so a write through it changes the record itself. It
// holds until the array grows.
Json* rowOf(Json& rows, qint64 id) {
    for (Json& row : rows)
        if (row["id"] == id) return &row;
    return nullptr;
}

// The option of `key` in an option list, as a record names it; null when
// there is none.
Json namedOption(const Json& options, const Json& key) {
    // Keys are compared with their JSON type: the source "Trade fair" has the text key "3", so the
    // text "3" finds it and the number 3 does not. Null means not found, which callers have to
    // tell apart from a null that was sent to clear the value.
    for (const Json& o : options)
        if (o["key"] == key) return {{"id", key}, {"name", o["label"]}};
    return nullptr;
}

// Puts the reason in a list under the name of the refused key, as in {"email": ["Not a valid
// string."]}.
FakeReply refused(const std::string& key, const char* why) {
    return FakeReply::json(400, Json{{key, Json::array({why})}});
}

}  // namespace

std::optional<FakeReply> CrmService::directoryChange(Organization& org, const QString& path,
                                                     const RecordedRequest& request, const QList<User>& users) const {
    const QStringList parts = path.split(u'/');
    const QByteArray& m = request.method;
    // Other methods and path lengths get nullopt, so a GET on the same path travels on to
    // directoryRecord.
    if (parts.size() < 2 || parts.size() > 3 || (m != "PATCH" && m != "POST")) return std::nullopt;
    Json* rows = rowsOf(org, parts[0]);
    bool ok = false;
    const qint64 id = parts[1].toLongLong(&ok);
    if (!rows || !ok) return std::nullopt;
    // A path of two parts has no third one; value() then gives an empty text where an index would
    // be out of range. The empty action is what marks a plain change of the record.
    const QString action = parts.value(2);
    const bool change = m == "PATCH" && action.isEmpty();
    const bool fieldValues = m == "PATCH" && action == QLatin1String("custom-field-values");
    const bool detach = m == "POST" && parts[0] == QLatin1String("leads") && action == QLatin1String("detach-contact");
    if (!change && !fieldValues && !detach) return std::nullopt;
    Json* row = rowOf(*rows, id);
    // The 404 comes after the route has been recognized, so an unknown id is reported here and an
    // unknown action is left to the other route groups.
    if (!row) return wire::fail(404, "Not found.");
    const Json body = request.json();
    if (change) {
        if (auto refusal = applyDirectoryChange(org, parts[0], *row, body, users)) return refusal;
        return FakeReply::json(200, *row);
    }
    if (fieldValues) {
        if (!body.is_object() || !body.value("custom_field_values", Json(nullptr)).is_array())
            return refused("custom_field_values", "Expected a list of items.");
        // The first change of a field starts from the same sample values that directoryRecord
        // shows. Starting from nothing would make the other sample answers vanish, since a stored
        // key takes the place of the filled-in one from then on.
        Json stored = row->contains("custom_field_values") ? (*row)["custom_field_values"]
                                                           : sampleFieldValues(org.fields, parts[0], id);
        storeFieldValues(org.fields, stored, body["custom_field_values"]);
        (*row)["custom_field_values"] = stored;
        return FakeReply::json(200, Json{{"detail", "Saved."}});
    }
    // The detach names the contact it takes off; another one is refused.
    const Json contactId = body.is_object() ? body.value("contact_id", Json(nullptr)) : Json(nullptr);
    // The id has to be a JSON integer; the text "501" is refused.
    if (!contactId.is_number_integer()) return refused("contact_id", "A valid integer is required.");
    const Json& contact = (*row)["contact"];
    // A lead without a contact is refused as well, so sending the same detach twice gives 200 and
    // then 400.
    if (!contact.is_object() || contact["id"] != contactId) return refused("contact_id", "Not the lead's contact.");
    (*row)["contact"] = nullptr;
    (*row)["modified_at"] = wire::isoTime(QDateTime::currentDateTimeUtc());
    return FakeReply::json(200, Json{{"detail", "Contact detached."}});
}

std::optional<FakeReply> CrmService::applyDirectoryChange(Organization& org, const QString& kind, Json& row,
                                                          const Json& body, const QList<User>& users) const {
    // Goes through the body key by key and returns a refusal at the first one that does not fit,
    // or nullopt when the row has been changed. Links are looked up and stored as small objects,
    // the way the records show them, not as the bare ids that were sent.
    if (!body.is_object()) return FakeReply::json(400, Json{{"detail", "Expected an object."}});
    // The keys each kind accepts. One that no branch below handles by name ends in the last branch
    // and is stored as text or null, as happens with "email" or "website". A key of another type
    // needs its own branch before it is added here.
    static const QMap<QString, QStringList> kKeys = {
        {QStringLiteral("contacts"),
         {"responsible", "email", "landline_number", "job_title", "linkedin", "company_ids", "phone_numbers", "tags"}},
        {QStringLiteral("companies"),
         {"responsible", "email", "website", "address", "city", "country", "industry", "size", "vat_code", "linkedin",
          "notes", "phone", "additional_phones", "tags"}},
        {QStringLiteral("leads"),
         {"owner", "status", "email", "phone_number", "website", "linkedin", "city", "address", "comment", "source",
          "industry", "size", "country", "company", "contact", "tags"}},
    };
    // Maps a record's key to the path of its option list. The map also decides which keys take the
    // option branch, so the two cannot drift apart.
    static const QMap<QString, QString> kOptionLists = {{QStringLiteral("industry"), QStringLiteral("industries/list")},
                                                        {QStringLiteral("size"), QStringLiteral("company-sizes/list")},
                                                        {QStringLiteral("source"), QStringLiteral("sources/list")}};
    // Applied to a copy, so a refused key changes nothing.
    Json changed = row;
    for (const auto& [key, value] : body.items()) {
        const QString name = QString::fromStdString(key);
        if (!kKeys.value(kind).contains(name)) return refused(key, "Unknown field.");
        if (name == QLatin1String("phone") || name == QLatin1String("phone_number") ||
            name == QLatin1String("landline_number")) {
            // Kept as the whole number it came as.
            if (!value.is_null() && !value.is_number_integer()) return refused(key, "A valid integer is required.");
            changed[key] = value;
        } else if (name == QLatin1String("additional_phones") || name == QLatin1String("phone_numbers")) {
            if (!value.is_array()) return refused(key, "Expected a list of items.");
            Json phones = Json::array();
            // Each phone is taken as a copy, because an id and a flag may be added. A number has
            // to be a JSON integer, so the written forms of the sample phones are refused when
            // they are sent back unchanged.
            for (Json phone : value) {
                if (!phone.is_object() || !phone.value("number", Json(nullptr)).is_number_integer())
                    return refused(key, "A valid integer is required.");
                if (name == QLatin1String("phone_numbers")) {
                    // The counter belongs to the organization and not to the copied row, so a
                    // change refused at a later key leaves a gap in the ids. A phone that brings
                    // its id keeps it. Company phones pass through here without getting an id.
                    if (!phone.contains("id")) phone["id"] = org.nextPhoneId++;
                    phone["is_primary"] = phone.value("is_primary", false);
                }
                phones.push_back(phone);
            }
            changed[key] = phones;
        } else if (name == QLatin1String("responsible") || name == QLatin1String("owner")) {
            // Null clears the person, while a value that matches nobody is refused. For a user
            // with id 12, the number 12, the text "12" and the SSO id all lead to the same person.
            Json person = nullptr;
            for (const User& u : users)
                // An SSO id, or the user's id as a number or as its decimal text.
                if ((value.is_string() && (u.ssoId.toStdString() == value.get<std::string>() ||
                                           std::to_string(u.id) == value.get<std::string>())) ||
                    (value.is_number_integer() && u.id == value.get<qint64>()))
                    person = personOf(u);
            if (!value.is_null() && person.is_null()) return refused(key, "No such user.");
            changed[key] = person;
        } else if (name == QLatin1String("tags")) {
            if (!value.is_array()) return refused(key, "Expected a list.");
            // A tag that is not in the list is passed over without a refusal: [2, 99] stores just
            // "Renewal due". The order is the one sent, and the colour becomes null because the
            // option list has none.
            Json tags = Json::array();
            for (const Json& tagId : value)
                for (const Json& t : org.options.value(QStringLiteral("tags/list"), Json::array()))
                    if (t["key"] == tagId) tags.push_back({{"id", tagId}, {"name", t["label"]}, {"color", nullptr}});
            changed[key] = tags;
        } else if (kOptionLists.contains(name) || name == QLatin1String("country") || name == QLatin1String("status") ||
                   name == QLatin1String("company")) {
            // Stays null when nothing matches. The check after the branches compares it with what
            // was sent: a sent null is stored and clears the key, any other value without a match
            // is refused.
            Json named = nullptr;
            if (kOptionLists.contains(name))
                named = namedOption(org.options.value(kOptionLists[name], Json::array()), value);
            else if (name == QLatin1String("country"))
                for (const Json& c : org.countries) {
                    // Some countries have their id as text, so a whole number is also compared in
                    // its decimal form: 54 finds the country stored as "54". The record keeps the
                    // id in the form it was sent in.
                    if (c["id"] == value || (c["id"].is_string() && value.is_number_integer() &&
                                             c["id"].get<std::string>() == std::to_string(value.get<qint64>())))
                        named = {{"id", value}, {"name", c["name"]}};
                }
            else if (name == QLatin1String("status") && value.is_number_integer()) {
                static const QMap<qint64, std::pair<const char*, const char*>> kStatuses{{1, {"New", "#22AA66"}},
                                                                                         {2, {"Contacted", "#3366FF"}},
                                                                                         {3, {"Qualified", "#B54708"}},
                                                                                         {5, {"Referred", "#5B21B6"}},
                                                                                         {6, {"Converted", "#0E7490"}}};
                // Ids 1 to 3 belong to the inbound type, 5 and 6 to the partner type. 4 has no
                // entry, so it leaves the result null and is refused below.
                const qint64 key = value.get<qint64>();
                if (kStatuses.contains(key))
                    named = {{"id", value},
                             {"name", kStatuses[key].first},
                             {"color", kStatuses[key].second},
                             {"lead_type",
                              key <= 3 ? Json{{"id", 1}, {"name", "Inbound"}} : Json{{"id", 2}, {"name", "Partner"}}}};
            } else if (name == QLatin1String("company") && value.is_number_integer()) {
                for (const Json& c : org.companies)
                    if (c["id"] == value) named = {{"id", value}, {"name", c["name"]}};
            }
            // One check serves all the lookups above, so a new lookup added to this branch has to
            // leave its result null when it finds nothing.
            if (!value.is_null() && named.is_null()) return refused(key, "Invalid pk - object does not exist.");
            changed[key] = named;
        } else if (name == QLatin1String("company_ids")) {
            if (!value.is_array()) return refused(key, "Expected a list.");
            // Unlike the tags, one unknown company refuses the whole change.
            Json companies = Json::array();
            for (const Json& companyId : value) {
                Json found = nullptr;
                for (const Json& c : org.companies)
                    if (c["id"] == companyId)
                        found = {{"id", companyId}, {"name", c["name"]}, {"is_client", c.value("is_client", false)}};
                if (found.is_null()) return refused(key, "Invalid pk - object does not exist.");
                companies.push_back(found);
            }
            // The sent key is not stored under its own name. It sets the full list and the main
            // company, which is the first one sent, together; an empty list makes the main company
            // null. directoryRecord finds a company's people through the list.
            changed["companies"] = companies;
            changed["company"] = companies.empty() ? Json(nullptr) : companies[0];
        } else if (name == QLatin1String("contact")) {
            // A link to another contact; the detach has a route of its own.
            Json found = nullptr;
            // Expects an object with an id, such as {"id": 501}, and stores a copy of the whole
            // contact row. A null finds nothing and is refused, so this key cannot be used to take
            // a contact off.
            for (const Json& c : org.contacts)
                if (value.is_object() && c["id"] == value.value("id", Json(nullptr))) found = c;
            if (found.is_null()) return refused(key, "Invalid pk - object does not exist.");
            changed[key] = found;
        } else {
            if (!value.is_null() && !value.is_string()) return refused(key, "Not a valid string.");
            changed[key] = value;
        }
    }
    changed["modified_at"] = wire::isoTime(QDateTime::currentDateTimeUtc());
    // Reached when every key has been accepted; until here the stored row has not been touched.
    row = std::move(changed);
    return std::nullopt;
}

void CrmService::addSampleViews(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    Organization& org = m_organizations[organizationId];
    const QList<const User*> members = sampleOwners(organizationId, users);
    // sampleOwners gives two members or none, so past this check both members[0] and members[1]
    // exist.
    if (members.isEmpty()) return;
    // Yesterday's, so that a view saved today, at whatever hour, is the newest.
    const QDate day = now.toUTC().date().addDays(-1);
    // Times of day are taken in UTC: at(10) is yesterday at 10:00 UTC, whatever the local time
    // zone.
    const auto at = [&](int hour) { return wire::isoTime(QDateTime(day, QTime(hour, 0), Qt::UTC)); };
    // A null creation time leaves the key out instead of storing null, which gives the third view
    // no date at all.
    const auto view = [](const char* name, Json filters, qint64 owner, Json created) {
        Json record = {{"name", name},           {"filters", std::move(filters)},
                       {"view", Json::object()}, {"layout", "kanban"},
                       {"owner_id", owner},      {"scope", "domain:2"}};
        if (!created.is_null()) record["created_at"] = std::move(created);
        return record;
    };
    // Views are stored by user id, then by entity, then by the view's own key, the same path that
    // views() follows. The assignment replaces whatever the user had.
    org.views[members[0]->id] = {
        {"opportunity",
         {{"view:3f0c2a9e-8d51-4b7a-9c1e-2a6f0b7d4e11",
           view("Mine in New business", {{"pipeline", 10}, {"owner", Json::array({members[0]->id})}}, members[0]->id,
                at(10))},
          {"view:9b1d7c44-0e2f-4a83-b5d6-7e8f9a0b1c22",
           view("Renewals due", {{"pipeline", 11}, {"status", Json::array({111, 112})}}, members[0]->id, at(11))},
          {"view:c5e6f7a8-1b2c-4d3e-8f40-5a6b7c8d9e33", view("Old list", Json::object(), members[0]->id, nullptr)}}}};
    org.views[members[1]->id] = {
        {"opportunity",
         {{"view:0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c44",
           view("Lee's deals", {{"owner", Json::array({members[1]->id})}}, members[1]->id, at(9))}}}};
}

std::optional<FakeReply> CrmService::views(Organization& org, const QString& path, const RecordedRequest& request,
                                           const Caller& caller, const QList<User>& users) const {
    const QByteArray& m = request.method;
    // Answers for the caller, found by user id among all users, and gives 404 when the caller is
    // not one of them.
    if (path == QLatin1String("users/profile") && m == "GET") {
        for (const User& u : users)
            if (u.id == caller.userId)
                return FakeReply::json(200, Json{{"id", u.id},
                                                 {"sso_id", wire::text(u.ssoId)},
                                                 {"email", wire::text(u.email)},
                                                 {"first_name", wire::text(u.firstName)},
                                                 {"last_name", wire::text(u.lastName)}});
        return wire::fail(404, "Not found.");
    }
    const bool resolved = path == QLatin1String("view-settings/resolved") && m == "GET";
    const bool save = path == QLatin1String("view-settings/save") && m == "POST";
    if (!resolved && !save) return std::nullopt;
    // Indexing creates an entry for a caller without saved views. It starts as null and has to
    // become an object before value() can be called on it.
    Json& mine = org.views[caller.userId];
    if (!mine.is_object()) mine = Json::object();
    if (resolved) {
        // Any other surface is answered with an empty config and status 200, not with an error.
        if (RequestFields::query(request, "surface") != QLatin1String("filters"))
            return FakeReply::json(200, Json{{"config", Json::object()}});
        const std::string entity = RequestFields::query(request, "entity").toStdString();
        return FakeReply::json(200, Json{{"config", mine.value(entity, Json::object())}});
    }
    const Json body = request.json();
    if (!body.is_object() || body.value("surface", Json(nullptr)) != "filters" ||
        !body.value("entity", Json(nullptr)).is_string() || !body.value("config", Json(nullptr)).is_object())
        return FakeReply::json(400, Json{{"detail", "A surface, an entity and a config are required."}});
    // The sent views are merged by key: one with a known key replaces the old one, a new key is
    // added, and a view missing from the request stays stored. The answer holds the merged result,
    // so the sender sees the views it did not send as well.
    Json& config = mine[body["entity"].get<std::string>()];
    if (!config.is_object()) config = Json::object();
    // Each view is kept as it came, with its owner, for the calling user only.
    for (const auto& [key, record] : body["config"].items()) config[key] = record;
    return FakeReply::json(200, Json{{"config", config}});
}

void CrmService::addSampleMeetings(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    Organization& org = m_organizations[organizationId];
    const QList<const User*> members = sampleOwners(organizationId, users);
    if (members.isEmpty()) return;
    const auto userOf = [](const User& u) {
        return Json{{"id", wire::text(u.ssoId)},
                    {"name", wire::text(u.firstName + u' ' + u.lastName)},
                    {"email", wire::text(u.email)}};
    };
    // Raised before each use, so the first meeting has id 3001.
    qint64 id = 3000;
    // The returned reference points into the array and may dangle after the next add, so each
    // meeting has to be completed before another is added. The three keys with an underscore link
    // the meeting to its owner, opportunity and company for the filters in meetings(), which
    // removes them from the answers.
    const auto add = [&](const char* title, const QDateTime& start, const QDateTime& end, const User& owner) -> Json& {
        org.meetings.push_back({{"id", ++id},
                                {"title", title},
                                {"body", ""},
                                {"location", "Northwind Studio, room 2"},
                                {"starts_at", wire::isoTime(start)},
                                {"ends_at", wire::isoTime(end)},
                                {"is_all_day", false},
                                {"status", "scheduled"},
                                {"is_online_meeting", false},
                                {"online_meeting_url", nullptr},
                                {"attendees", Json::array()},
                                {"participants", Json::array({{{"user", userOf(owner)}, {"response", "accepted"}}})},
                                {"organizer", userOf(owner)},
                                {"host", nullptr},
                                {"cancel_comment", nullptr},
                                {"can_edit", true},
                                {"can_cancel", true},
                                {"_owner", wire::text(owner.ssoId)},
                                {"_opportunity", nullptr},
                                {"_company", nullptr}});
        return org.meetings.back();
    };
    const User& ana = *members[0];
    const User& lee = *members[1];
    // Days are counted in UTC here, and the meetings route compares UTC days too, so the samples
    // of today are found under today's UTC date.
    const QDateTime utcNow = now.toUTC();
    const QDate today = utcNow.date();
    // Kept within today, whenever in the day the stand-in starts.
    const QDateTime dayStart(today, QTime(0, 0), Qt::UTC);
    // At 14:00 the call starts at 14:05 and ends at 15:00. At 23:50 it starts at 23:20, the latest
    // start allowed, and ends at 23:59:59, so it is still running.
    const QDateTime soon = std::min(utcNow.addSecs(5 * 60), dayStart.addSecs(23 * 3600 + 20 * 60));
    // At 01:00 three hours back would fall on the day before, so the start is held at midnight.
    // The end of that meeting is likewise capped at the present moment, which keeps it in the
    // past.
    const QDateTime earlier = std::max(utcNow.addSecs(-3 * 3600), dayStart);
    // Late in the evening it runs to the day's end, so that it is still joinable when looked at.
    const QDateTime soonEnd = std::max(soon.addSecs(30 * 60), std::min(utcNow.addSecs(3600), dayStart.addSecs(86399)));
    // Online meetings are held on small pages of the stand-in itself.
    const auto meetAt = [this](Json& m, const QString& slug) {
        // openMeeting finds the page by comparing this whole address, so both have to be put
        // together in the same way from the base, "meet/" and the slug.
        m["is_online_meeting"] = true;
        m["online_meeting_url"] = wire::text(m_baseUrl + QStringLiteral("meet/") + slug);
    };
    Json& online = add("Northwind renewal call", soon, soonEnd, ana);
    meetAt(online, QStringLiteral("northwind-renewal"));
    // The first attendee's link makes the meeting appear under contact 501; the second has no
    // contact record.
    online["attendees"] =
        Json::array({{{"name", "Radu Ionescu"}, {"email", "contact1@example.test"}, {"contact", 501}},
                     {{"name", "Mara Enache"}, {"email", "mara.enache@northwind.test"}, {"contact", nullptr}}});
    online["participants"].push_back({{"user", userOf(lee)}, {"response", "tentative"}});
    online["_opportunity"] = 101;
    Json& canceled =
        add("Print run review", QDateTime(today, QTime(9, 0), Qt::UTC), QDateTime(today, QTime(9, 30), Qt::UTC), ana);
    canceled["status"] = "canceled";
    canceled["cancel_comment"] = "Moved to next week";
    meetAt(canceled, QStringLiteral("print-run-review"));
    Json& allDay =
        add("Trade fair", QDateTime(today, QTime(0, 0), Qt::UTC), QDateTime(today, QTime(23, 59), Qt::UTC), ana);
    allDay["is_all_day"] = true;
    // Linked to company 601 directly on the returned reference, which is not kept beyond this
    // statement.
    add("Morning stand-up", earlier, std::min(earlier.addSecs(3600), utcNow), ana)["_company"] = 601;
    // A month of the organisation's meetings, more than one page of 200.
    const QDate first(today.year(), today.month(), 1);
    // Remainders spread the meetings over days and hours. In a month of 30 days, number 45 falls
    // on the 16th at 08:30, is a "Pipeline review" of the second owner and is held online as
    // "visit-45". With the four above, the month holds 244 meetings, or 200 and 44 at that page
    // length.
    for (int i = 0; i < 240; ++i) {
        const QDateTime start(first.addDays(i % first.daysInMonth()), QTime(8 + i % 9, (i % 2) * 30), Qt::UTC);
        Json& m = add(i % 3 ? "Client visit" : "Pipeline review", start, start.addSecs(45 * 60), i % 2 ? lee : ana);
        if (i % 7 == 0)
            m["attendees"] = Json::array({{{"name", ""}, {"email", "contact1@example.test"}, {"contact", 501}}});
        // Some of the second owner's visits are held online.
        if (i % 4 == 1) meetAt(m, QStringLiteral("visit-%1").arg(i));
        if (i % 11 == 0) m["_company"] = 601;
        if (i % 13 == 0) m["_opportunity"] = 101;
    }
}

std::optional<FakeReply> CrmService::openMeeting(const QString& path, const RecordedRequest& request) const {
    if (request.method != "GET" || !path.startsWith(QLatin1String("meet/"))) return std::nullopt;
    // The request comes without a caller, so all organizations are searched and the first meeting
    // with exactly this address answers. Meetings without an address hold null there, which is why
    // the type is checked before the comparison.
    const std::string address = (m_baseUrl + path).toStdString();
    for (const Organization& org : m_organizations) {
        for (const Json& m : org.meetings) {
            if (!m["online_meeting_url"].is_string() || m["online_meeting_url"].get<std::string>() != address) continue;
            // The title goes into the page twice as markup, so characters such as "<" and "&" have
            // to be escaped first.
            const QString title = QString::fromStdString(m["title"].get<std::string>()).toHtmlEscaped();
            FakeReply reply = FakeReply::text(
                200, QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                    "<body><h1>%1</h1><p>The meeting room of the CRM stand-in.</p></body></html>\n")
                         .arg(title)
                         .toUtf8());
            reply.contentType = "text/html; charset=utf-8";
            return reply;
        }
    }
    return wire::fail(404, "No such meeting.");
}

std::optional<FakeReply> CrmService::meetings(const Organization& org, const QString& path,
                                              const RecordedRequest& request) const {
    if (request.method != "GET") return std::nullopt;
    const QStringList parts = path.split(u'/');
    bool ok = false;
    // Takes the meeting by value: the internal link keys are removed from the copy, while the
    // stored meeting keeps them for later filtering.
    const auto answered = [](Json m) {
        m.erase("_owner");
        m.erase("_opportunity");
        m.erase("_company");
        return m;
    };
    Json matching = Json::array();
    // Serves "companies/<id>/meetings" and "contacts/<id>/meetings". A company is matched by the
    // meeting's internal link, a contact by being among the attendees.
    if (parts.size() == 3 && parts[2] == QLatin1String("meetings") &&
        (parts[0] == QLatin1String("companies") || parts[0] == QLatin1String("contacts"))) {
        const qint64 id = parts[1].toLongLong(&ok);
        if (!ok) return std::nullopt;
        for (const Json& m : org.meetings) {
            bool linked = parts[0] == QLatin1String("companies") && m["_company"] == id;
            for (const Json& a : m["attendees"])
                if (parts[0] == QLatin1String("contacts") && a.value("contact", Json(nullptr)) == id) linked = true;
            if (linked) matching.push_back(answered(m));
        }
    } else if (path == QLatin1String("meetings")) {
        const QString opportunity = RequestFields::query(request, "opportunity");
        const QDate from = QDate::fromString(RequestFields::query(request, "date_from"), Qt::ISODate);
        const QDate to = QDate::fromString(RequestFields::query(request, "date_to"), Qt::ISODate);
        const QString owner = RequestFields::query(request, "owner");
        // Both dates are needed unless an opportunity is given. With an opportunity, the dates and
        // the owner are not looked at.
        if (opportunity.isEmpty() && (!from.isValid() || !to.isValid()))
            return FakeReply::json(400, Json{{"date_from", Json::array({"Enter a valid date."})}});
        for (const Json& m : org.meetings) {
            if (!opportunity.isEmpty()) {
                // An opportunity that is not a number reads as 0. Meetings without a link hold
                // null, which does not equal 0, so they are not matched by accident.
                if (m["_opportunity"] == opportunity.toLongLong()) matching.push_back(answered(m));
                continue;
            }
            const QDate day =
                QDateTime::fromString(QString::fromStdString(m["starts_at"].get<std::string>()), Qt::ISODateWithMs)
                    .toUTC()
                    .date();
            // Both ends of the range are included, and the start alone decides: a meeting that
            // began the day before the range is left out even if it runs into it.
            if (day < from || day > to) continue;
            // The owner is compared as an SSO id, not as a numeric user id.
            if (!owner.isEmpty() && m["_owner"] != owner.toStdString()) continue;
            matching.push_back(answered(m));
        }
    } else {
        return std::nullopt;
    }
    qint64 perPage = RequestFields::query(request, "per_page").toLongLong();
    if (perPage <= 0) perPage = 50;
    qint64 number = RequestFields::query(request, "page").toLongLong();
    if (number <= 0) number = 1;
    const qint64 count = qint64(matching.size());
    Json results = Json::array();
    for (qint64 i = (number - 1) * perPage; i < count && i < number * perPage; ++i)
        results.push_back(matching[size_t(i)]);
    // Next and previous are plain page numbers here, while the directory, countries and
    // custom-fields routes give whole links.
    return FakeReply::json(200, Json{{"count", count},
                                     {"next", number * perPage < count ? Json(number + 1) : Json(nullptr)},
                                     {"previous", number > 1 ? Json(number - 1) : Json(nullptr)},
                                     {"results", results}});
}

void CrmService::addSampleFeed(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    Organization& org = m_organizations[organizationId];
    const QList<const User*> members = sampleOwners(organizationId, users);
    if (members.isEmpty()) return;
    // The categories must match the texts the feed route is asked for, since entries are picked by
    // comparing them.
    const struct {
        const char* category;
        const char* en;
        const char* ro;
        const char* ru;
        const char* it;
    } kinds[] = {
        {"note", "Added a note", "A adăugat o notă", "Добавил заметку", "Ha aggiunto una nota"},
        {"chat", "Answered on WhatsApp", "A răspuns pe WhatsApp", "Ответил в WhatsApp", "Ha risposto su WhatsApp"},
        {"task", "Completed a task", "A finalizat o sarcină", "Завершил задачу", "Ha completato un'attività"},
        {"document", "Signed the offer", "A semnat oferta", "Подписал предложение", "Ha firmato l'offerta"},
        {"lifecycle", "Moved to Proposal", "Mutat în Ofertă", "Перемещено в Предложение", "Spostato in Proposta"},
    };
    // Newest first: entry 0 is one hour old and entry 29 thirty hours. Kinds repeat every five
    // entries, giving six of each, and the two members take turns as author. Even entries belong
    // to opportunity 102 and odd ones to 101.
    for (int i = 0; i < 30; ++i) {
        const auto& kind = kinds[i % 5];
        const User& author = *members[i % 2];
        Json entry = {{"id", 9000 + i},
                      {"category", kind.category},
                      {"type", kind.category},
                      {"action", "created"},
                      {"channel", i % 5 == 1 ? Json("whatsapp") : Json(nullptr)},
                      {"description", kind.en},
                      {"description_en", kind.en},
                      {"description_ro", kind.ro},
                      {"description_ru", i % 4 ? Json(kind.ru) : Json("")},
                      {"description_it", kind.it},
                      {"comment", i % 3 ? Json(nullptr) : Json("Follow up next week")},
                      {"is_system", i % 5 == 4},
                      {"is_hidden", false},
                      {"deleted_at", nullptr},
                      {"created_at", wire::isoTime(now.addSecs(-3600 * (i + 1)))},
                      {"created_by",
                       {{"id", wire::text(author.ssoId)},
                        {"name", wire::text(author.firstName + u' ' + author.lastName)},
                        {"photo", i % 2 ? Json(nullptr) : Json{{"file", nullptr}}}}},
                      {"record", {{"kind", "opportunity"}, {"id", i % 2 ? 101 : 102}, {"name", "Northwind renewal"}}}};
        // The hidden, the deleted and the undated entry are served like the rest, because the feed
        // route filters by category alone. Leaving them out is up to the reader.
        if (i == 3) entry["is_hidden"] = true;
        if (i == 7) entry["deleted_at"] = wire::isoTime(now.addDays(-1));
        if (i == 11) entry["created_at"] = nullptr;
        org.feed.push_back(entry);
    }
}

void CrmService::addSampleOpportunities(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    Organization& org = m_organizations[organizationId];
    const User* ana = nullptr;
    const User* lee = nullptr;
    for (const User& u : users) {
        if (u.organizations.contains(organizationId) && !ana)
            ana = &u;
        else if (u.organizations.contains(organizationId) && !lee)
            lee = &u;
    }
    // The samples need two members as owners. With fewer, no opportunity is created at all.
    if (!ana || !lee) return;
    // Three pages of 50 in "New business" over its stages, a few in "Renewals";
    // 101 answers through its agent and 102 is the one the sample user paused.
    const qint64 stages[] = {101, 102, 103, 104, 105};
    // Ids run from 201 to 350, with 30 deals per stage. The eighth one, for instance, is 208,
    // stands in stage 103, belongs to the second member and was created seven days ago.
    for (qint64 i = 0; i < 150; ++i) {
        const qint64 id = 201 + i;
        org.opportunities.insert(
            id, sampleOpportunity(org.domains, id, QStringLiteral("Website relaunch %1").arg(i + 1), stages[i % 5],
                                  i % 2 ? *lee : *ana, now.addDays(-i)));
    }
    const struct {
        qint64 id;
        const char* name;
        qint64 stage;
    } renewals[] = {{101, "Northwind renewal", 111},
                    {102, "Harbor print contract", 111},
                    {103, "Studio retainer", 112},
                    {104, "Old signage deal", 113}};
    for (const auto& r : renewals)
        org.opportunities.insert(
            r.id, sampleOpportunity(org.domains, r.id, QString::fromLatin1(r.name), r.stage, *ana, now.addDays(-30)));
    // More renewals over every stage, one of them locked against moves, and
    // the lead pipeline's deals, each of its lead.
    const struct {
        qint64 id;
        const char* name;
        qint64 stage;
    } more[] = {{110, "Locked renewal", 111},
                {111, "Atlas support plan", 111},
                {112, "Bluefin hosting", 112},
                {113, "Kiosk maintenance", 113},
                {114, "Print partner renewal", 112}};
    // The name of 110 is more than a label: the move route refuses a deal called "Locked renewal",
    // so renaming it here lifts the lock.
    for (const auto& r : more)
        org.opportunities.insert(
            r.id, sampleOpportunity(org.domains, r.id, QString::fromLatin1(r.name), r.stage, *lee, now.addDays(-60)));
    const qint64 leadStages[] = {131, 132, 133, 134};
    for (qint64 i = 0; i < 12; ++i) {
        const qint64 id = 401 + i;
        Json deal = sampleOpportunity(org.domains, id, QStringLiteral("Inbound lead %1").arg(i + 1), leadStages[i % 4],
                                      i % 2 ? *ana : *lee, now.addDays(-3 * i));
        // Replaces the lead that sampleOpportunity worked out from the id, so deals 401 to 412
        // point to leads 801 to 812 of the sample directory.
        deal["lead"] = 801 + i;  // the sample's leads
        org.opportunities.insert(id, deal);
    }
    // Comes before the writes to 101 below, so that those have the last word on any key both of
    // them touch.
    varySampleDeals(org.opportunities, sampleOwners(organizationId, users), users, organizationId, now);
    // The first renewal holds a value of each kind its pipeline has, and every detail field.
    Json& first = org.opportunities[101];
    // Both fields belong to "Details". Going through storeFieldValues leaves the answers to other
    // fields in place, which assigning the key anew would wipe out.
    storeFieldValues(org.fields, first["custom_field_values"],
                     Json::array({{{"field_id", 402}, {"values", Json::array({{{"value", "Wants a two-year term"}}})}},
                                  {{"field_id", 404}, {"values", Json::array({{{"value", "2026-09-30"}}})}}}));
    first["notes"] = "Renewal talks after the spring fair";
    first["close_date"] = "2026-09-30";
    first["tags"].push_back({{"id", 3}, {"name", "Partner"}, {"color", "#1D4FB8"}});
}

std::optional<FakeReply> CrmService::opportunities(Organization& org, const QString& path,
                                                   const RecordedRequest& request, const Caller& caller,
                                                   const QList<User>& users) {
    const QByteArray& m = request.method;
    // The fixed paths are tested before the general "opportunities/<id>" form below.
    // "opportunities/products" would otherwise be taken for a record, fail to parse as an id and
    // end as an unknown route.
    if (path == QLatin1String("opportunities") && m == "GET")
        return FakeReply::json(200, opportunityList(org, request, users));
    if (path == QLatin1String("opportunities-statuses/list") && m == "GET") {
        bool ok = false;
        // A missing or unreadable pipeline gives an empty list, not an error. Each stage is copied
        // before its pipeline id is added, so the stored domains keep their shape.
        const qint64 pipeline = RequestFields::query(request, "pipeline").toLongLong(&ok);
        Json results = Json::array();
        for (const Json& domain : org.domains)
            for (const Json& p : domain.value("pipelines", Json::array()))
                if (ok && p["id"] == pipeline)
                    for (Json stage : p.value("stages", Json::array())) {
                        stage["pipeline"] = pipeline;
                        results.push_back(stage);
                    }
        return FakeReply::json(200, Json{{"results", results}});
    }
    if (path == QLatin1String("opportunities/products") && m == "GET") {
        bool ok = false;
        const qint64 id = RequestFields::query(request, "opportunity").toLongLong(&ok);
        Json results = Json::array();
        // Prices and quantities come in several forms: quantities as "2.00" or 1, and on the
        // ordinary deals a null unit price with the amount in custom_price. An opportunity that
        // does not exist gets an empty list with status 200.
        if (ok && id == 101)
            // One deal sells in two currencies.
            results = Json::array({{{"id", 1011},
                                    {"product", {{"id", 1}, {"name", "Design retainer"}}},
                                    {"quantity", "2.00"},
                                    {"unit_price", "10.50"},
                                    {"currency", {{"symbol", "EUR"}}}},
                                   {{"id", 1012},
                                    {"product", {{"id", 2}, {"name", "Hosting"}}},
                                    {"quantity", 1},
                                    {"unit_price", "3"},
                                    {"currency", {{"symbol", "USD"}}}}});
        else if (ok && org.opportunities.contains(id))
            results = Json::array({{{"id", id * 10 + 1},
                                    {"product", {{"id", 1}, {"name", "Design retainer"}}},
                                    {"quantity", "2.00"},
                                    {"unit_price", "450.00"},
                                    {"currency", {{"symbol", "€"}}}},
                                   {{"id", id * 10 + 2},
                                    {"product", {{"id", 2}, {"name", "Brand workshop"}}},
                                    {"quantity", 1},
                                    {"unit_price", nullptr},
                                    {"custom_price", "900"},
                                    {"currency", {{"symbol", "€"}}}}});
        return FakeReply::json(200, Json{{"count", results.size()}, {"next", nullptr}, {"results", results}});
    }
    if (path == QLatin1String("opportunities") && m == "POST") {
        const Json body = request.json();
        if (!body.is_object() || !body.contains("pipeline"))
            return FakeReply::json(400, Json{{"pipeline", Json::array({"This field is required."})}});
        // The caller becomes the owner of the new deal, and a caller who is not among the users is
        // refused. An owner in the body takes over later, when the body is applied.
        const User* owner = nullptr;
        for (const User& u : users)
            if (u.id == caller.userId) owner = &u;
        if (!owner) return wire::fail(403, "You do not have access to this application.");
        // A required text field of the pipeline's own that came without a value is refused by its code.
        const Json sent = body.value("custom_field_values", Json::array());
        // The ids repeat the split in pipelineFields and have to follow it. Just required fields
        // of type "text" are checked, so in pipeline 10 field 405 can refuse, while the required
        // boolean 406 and user 410 are let through. In pipeline 11 nothing refuses, since 404 is
        // optional. A value of blanks counts as missing.
        for (const Json& f : org.fields) {
            const bool own = (body["pipeline"] == 10 && f["id"] >= 405 && f["id"] <= 413) ||
                             (body["pipeline"] == 11 && f["id"] == 404);
            if (!own || !f.value("is_required", false) || f["type"] != "text") continue;
            bool filled = false;
            for (const Json& v : sent.is_array() ? sent : Json::array())
                if (v.value("field_id", Json(nullptr)) == f["id"])
                    for (const Json& item : v.value("values", Json::array()))
                        if (item.is_object() &&
                            !QString::fromStdString(item.value("value", std::string())).trimmed().isEmpty())
                            filled = true;
            if (!filled)
                return FakeReply::json(400,
                                       Json{{f["code"].get<std::string>(), Json::array({"This field is required."})}});
        }
        // Taken before the body is checked, so a refused creation leaves a gap in the numbers.
        const qint64 id = org.nextOpportunityId++;
        qint64 stageId = body.value("status", Json(nullptr)).is_number() ? body["status"].get<qint64>() : 0;
        // Zero means that no status was sent. The first stage is the first in the stored array,
        // not the one with the lowest order: pipeline 10 gives 103. A pipeline that is not found
        // leaves zero, and the deal then has a null status.
        if (!stageId)  // the pipeline's first stage
            for (const Json& domain : org.domains)
                for (const Json& p : domain.value("pipelines", Json::array()))
                    if (p["id"] == body["pipeline"] && !p.value("stages", Json::array()).empty())
                        stageId = p["stages"][0]["id"].get<qint64>();
        Json created = sampleOpportunity(org.domains, id, QStringLiteral("New opportunity"), stageId, *owner,
                                         QDateTime::currentDateTimeUtc());
        // Named by the two letters of its domain's record name and the next number.
        QString recordName = QStringLiteral("Opportunity");
        // Domains without a record name keep the default: a deal in the partner pipeline 12 is
        // named "OP-" and its number, one in the lead pipeline 13 "LE-" and its number.
        for (const Json& domain : org.domains)
            for (const Json& p : domain.value("pipelines", Json::array()))
                if (p["id"] == body["pipeline"] && domain.value("record_name", Json(nullptr)).is_string())
                    recordName = QString::fromStdString(domain["record_name"].get<std::string>());
        QString letters;
        // Keeps the unaccented letters and drops blanks, digits and signs. With fewer than two
        // letters left, the prefix falls back to "OP".
        for (const QChar c : recordName)
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) letters += c;
        const QString prefix = letters.size() < 2 ? QStringLiteral("OP") : letters.left(2).toUpper();
        created["name"] = QStringLiteral("%1-%2").arg(prefix).arg(id).toStdString();
        created["opportunity_number"] = created["name"];
        // The phone, tags and field values that sampleOpportunity fills in are emptied before the
        // body is applied, so these keys show what was sent and nothing else.
        created["phone_number"] = nullptr;
        created["tags"] = Json::array();
        created["custom_field_values"] = {{"groups", Json::array()}, {"ungrouped", Json::array()}};
        Json change = body;
        // applyChange refuses keys it does not know, and neither of these two is among them. Both
        // have already been used for choosing the stage.
        change.erase("pipeline");
        change.erase("status");
        // The deal is still a local value here, so a refused body stores nothing.
        if (auto refused = applyChange(org, created, change, users)) return refused;
        org.opportunities.insert(id, created);
        return FakeReply::json(201, created);
    }
    if (!path.startsWith(QLatin1String("opportunities/"))) return std::nullopt;
    // 14 is the length of "opportunities/", so "opportunities/101/move" leaves the parts "101" and
    // "move".
    const QStringList parts = path.mid(14).split(u'/');
    bool ok = false;
    const qint64 id = parts.value(0).toLongLong(&ok);
    if (!ok) return std::nullopt;
    // Has to come before the indexing below, which would otherwise insert an empty record for an
    // unknown id.
    if (!org.opportunities.contains(id)) return wire::fail(404, "No Opportunity matches the given query.");
    Json& opportunity = org.opportunities[id];
    if (parts.size() == 1 && m == "GET") return FakeReply::json(200, opportunity);
    if (parts.size() == 1 && m == "PATCH") {
        if (auto refused = applyChange(org, opportunity, request.json(), users)) return refused;
        return FakeReply::json(200, opportunity);
    }
    if (parts.size() == 2 && parts[1] == QLatin1String("move") && m == "POST") {
        const Json body = request.json();
        // The stage is looked up in all pipelines, so a move can also carry a deal into another
        // pipeline; the status then names the new one.
        const Json stage = body.is_object() && body.value("status", Json(nullptr)).is_number()
                               ? stageOf(org.domains, body["status"].get<qint64>())
                               : Json(nullptr);
        if (stage.is_null()) return FakeReply::json(400, Json{{"status", Json::array({"Invalid stage."})}});
        if (opportunity.value("name", Json(nullptr)) == "Locked renewal")
            return FakeReply::json(400, Json{{"detail", "This renewal is locked until its contract ends."}});
        // A lost stage of a pipeline that asks for an outcome reason needs one.
        bool needsReason = false;
        // Pipeline 11 asks for a reason, so a move to its lost stage 113 needs one, while stage
        // 105 of pipeline 10 does not. A pipeline without the key counts as not asking.
        for (const Json& domain : org.domains)
            for (const Json& p : domain.value("pipelines", Json::array()))
                if (p["id"] == stage["pipeline"]["id"]) needsReason = p.value("requires_outcome_reason", false);
        const Json reason = body.value("reason", Json(nullptr));
        if (needsReason && stage["kind"] == "LOST" && !reason.is_number())
            return FakeReply::json(400, Json{{"reason", Json::array({"This stage needs a reason."})}});
        opportunity["status"] = stage;
        opportunity["status_since"] = wire::isoTime(QDateTime::currentDateTimeUtc());
        // Cleared first, so a move without a reason removes the one left by an earlier move. A
        // number that matches no option leaves it null.
        opportunity["reason"] = nullptr;
        if (reason.is_number())
            for (const Json& r : org.options.value(QStringLiteral("reasons/list"), Json::array()))
                if (r["key"] == reason) opportunity["reason"] = {{"id", r["key"]}, {"name", r["label"]}};
        // Won and lost stages set the state; all other kinds count as open, the "CONVERTED" stage
        // 133 among them.
        opportunity["state"] = stage["kind"] == "WON" ? "won" : stage["kind"] == "LOST" ? "lost" : "open";
        return FakeReply::json(200, Json{{"detail", "Moved."}});
    }
    if (parts.size() == 2 && parts[1] == QLatin1String("custom-field-values") && m == "PATCH") {
        const Json body = request.json();
        if (!body.is_object() || !body.value("custom_field_values", Json(nullptr)).is_array())
            return FakeReply::json(400, Json{{"custom_field_values", Json::array({"Expected a list of items."})}});
        storeFieldValues(org.fields, opportunity["custom_field_values"], body["custom_field_values"]);
        return FakeReply::json(200, Json{{"detail", "Saved."}});
    }
    return std::nullopt;
}

std::optional<FakeReply> CrmService::applyChange(const Organization& org, Json& opportunity, const Json& body,
                                                 const QList<User>& users) const {
    // Shared by the change route and by the creation of a deal. Each key is checked and then
    // written to the given opportunity, and the first one that does not fit ends the call with a
    // 400.
    if (!body.is_object()) return FakeReply::json(400, Json{{"detail", "Expected an object."}});
    for (const auto& [key, value] : body.items()) {
        if (key == "phone_number") {
            // Kept as the whole number it came as.
            if (!value.is_null() && !value.is_number_integer())
                return FakeReply::json(400, Json{{"phone_number", Json::array({"A valid integer is required."})}});
            opportunity["phone_number"] = value;
        } else if (key == "owner") {
            // The id has to be a text here, either the SSO id or the decimal user id. Null takes
            // the owner off.
            Json owner = nullptr;
            // By SSO id, or by the id the users list gives.
            for (const User& u : users)
                if (value.is_string() && (u.ssoId.toStdString() == value.get<std::string>() ||
                                          std::to_string(u.id) == value.get<std::string>()))
                    owner = personOf(u);
            if (!value.is_null() && owner.is_null())
                return FakeReply::json(400, Json{{"owner", Json::array({"No such user."})}});
            opportunity["owner"] = owner;
        } else if (key == "tags") {
            if (!value.is_array()) return FakeReply::json(400, Json{{"tags", Json::array({"Expected a list."})}});
            // Works like the directory's tags: unknown ids are passed over, and a tag that was set
            // before and is not sent again is gone.
            Json tags = Json::array();
            for (const Json& tagId : value)
                for (const Json& t : org.options.value(QStringLiteral("tags/list"), Json::array()))
                    if (t["key"] == tagId) tags.push_back({{"id", tagId}, {"name", t["label"]}, {"color", nullptr}});
            opportunity["tags"] = tags;
        } else if (key == "custom_field_values") {
            if (!value.is_array()) return FakeReply::json(400, Json{{key, Json::array({"Expected a list."})}});
            // Merges with the stored answers: fields that are not mentioned keep theirs, and one
            // sent with an empty list of values is cleared.
            storeFieldValues(org.fields, opportunity["custom_field_values"], value);
        } else if (key == "source" || key == "reason") {
            // Stored as the record names them: the option's id and label.
            const Json named = namedOption(
                org.options.value(key == "source" ? QStringLiteral("sources/list") : QStringLiteral("reasons/list"),
                                  Json::array()),
                value);
            if (!value.is_null() && named.is_null())
                return FakeReply::json(400, Json{{key, Json::array({"Invalid pk - object does not exist."})}});
            opportunity[key] = named;
        } else if (key == "company" || key == "contact") {
            Json linked = nullptr;
            // A company is cut down to id and name, while a contact is stored as a copy of its
            // whole row. Neither follows later changes to the record it came from.
            for (const Json& row : key == "company" ? org.companies : org.contacts)
                if (row["id"] == value) linked = key == "company" ? Json{{"id", value}, {"name", row["name"]}} : row;
            if (!value.is_null() && linked.is_null())
                return FakeReply::json(400, Json{{key, Json::array({"Invalid pk - object does not exist."})}});
            opportunity[key] = linked;
        } else if (key == "notes" || key == "close_date" || key == "close_comment" || key == "is_tender") {
            // Stored as sent, without a check of the type.
            opportunity[key] = value;
        } else {
            return FakeReply::json(400, Json{{key, Json::array({"Unknown field."})}});
        }
    }
    opportunity["modified_at"] = wire::isoTime(QDateTime::currentDateTimeUtc());
    return std::nullopt;
}

std::optional<FakeReply> CrmService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                                            const QList<User>& users) {
    // An organization seen for the first time is created empty by the indexing, so its lists
    // answer with no rows and its single records with 404.
    Organization& org = m_organizations[caller.organizationId];
    // These groups test the method themselves, because some of them accept POST or PATCH. They
    // have to stand before the check that turns away everything but GET.
    if (auto answer = opportunities(org, path, request, caller, users)) return answer;
    if (auto answer = directoryChange(org, path, request, users)) return answer;
    if (auto answer = views(org, path, request, caller, users)) return answer;
    if (auto answer = meetings(org, path, request)) return answer;
    if (auto answer = inbox(org, path, request, caller, users)) return answer;
    if (auto answer = tasks(org, path, request, caller, users)) return answer;
    if (path == QLatin1String("logs/inbox/feed") && request.method == "GET") {
        // Twenty to a page, of the categories asked for (one value, joined by commas).
        const QStringList categories = RequestFields::query(request, "category").split(u',', Qt::SkipEmptyParts);
        // A request without categories matches nothing. "note,chat" finds 12 of the 30 sample
        // entries, which fit on one page; all five categories give pages of 20 and 10.
        Json matching = Json::array();
        for (const Json& entry : org.feed)
            if (categories.contains(QString::fromStdString(entry["category"].get<std::string>())))
                matching.push_back(entry);
        qint64 number = RequestFields::query(request, "page").toLongLong();
        if (number <= 0) number = 1;
        constexpr qint64 kFeedPage = 20;
        Json results = Json::array();
        for (qint64 i = (number - 1) * kFeedPage; i < qint64(matching.size()) && i < number * kFeedPage; ++i)
            results.push_back(matching[size_t(i)]);
        return FakeReply::json(
            200, Json{{"next", number * kFeedPage < qint64(matching.size()) ? Json(number + 1) : Json(nullptr)},
                      {"results", results}});
    }
    // From here on there are just reading routes, so the methods called below need no check of
    // their own.
    if (request.method != "GET") return std::nullopt;
    if (path == QLatin1String("lifecycle/domains")) return FakeReply::json(200, org.domains);
    if (path == QLatin1String("users/list")) return usersList(request, caller, users);
    if (path == QLatin1String("countries")) return countries(org, request);
    if (path == QLatin1String("integrations/source-assets"))
        return FakeReply::json(200, Json{{"next", nullptr}, {"results", org.sourceAssets}});
    if (path == QLatin1String("custom-fields/")) return fields(org, request);
    if (auto record = directoryRecord(org, path)) return record;
    if (path == QLatin1String("leads-statuses/list")) {
        const QString type = RequestFields::query(request, "lead_type");
        Json results = Json::array();
        // The keys vary in form: whole numbers, 3.0 as a floating-point number and "4" as a text,
        // which lets a reader be tried on each. Any other lead type gets an empty list.
        if (type == QLatin1String("1"))
            results = Json::array({{{"key", 1}, {"label", "New"}, {"color", "#22AA66"}},
                                   {{"key", 2}, {"label", "Contacted"}, {"color", "#3366FF"}},
                                   {{"key", 3.0}, {"label", "Qualified"}},
                                   {{"key", "4"}, {"label", "Left out: its key is a text"}}});
        if (type == QLatin1String("2"))
            results = Json::array({{{"key", 5}, {"label", "Referred"}, {"color", "#5B21B6"}},
                                   {{"key", 6}, {"label", "Converted"}, {"color", "#0E7490"}}});
        return FakeReply::json(200, Json{{"count", results.size()}, {"next", nullptr}, {"results", results}});
    }
    if (path == QLatin1String("contacts"))
        return directoryPage(org.contacts, path, request, {"first_name", "last_name", "email"});
    if (path == QLatin1String("companies")) return directoryPage(org.companies, path, request, {"name", "email"});
    if (path == QLatin1String("leads")) return directoryPage(org.leads, path, request, {"name", "email"});
    if (path == QLatin1String("custom-fields/by-pipeline/")) return pipelineFields(org, request);
    // Taken from the sample lists and not from the organization, so one without data still knows
    // these routes and answers them with an empty list instead of nullopt.
    static const QStringList kOptionRoutes = sampleOptions().keys();
    if (!kOptionRoutes.contains(path)) return std::nullopt;  // not a route of this service
    Json results = Json::array();
    const Json rows = org.options.value(path, Json::array());
    const bool activeOnly = RequestFields::query(request, "is_active") == QLatin1String("true");
    const QString closesAs = RequestFields::query(request, "closes_opportunity_as");
    for (const Json& row : rows) {
        // Both filters pass over rows that lack the key, so they have no effect on lists without
        // it. With is_active=true the third product drops out, and closes_opportunity_as=LOST
        // leaves reasons 1 to 3.
        if (activeOnly && row.contains("is_active") && !row["is_active"].get<bool>()) continue;
        if (!closesAs.isEmpty() && row.contains("closes_opportunity_as") &&
            row["closes_opportunity_as"] != closesAs.toStdString())
            continue;
        results.push_back({{"key", row["key"]}, {"label", row["label"]}});
    }
    return FakeReply::json(200, Json{{"next", nullptr}, {"results", results}});
}

// Returns the first two members in the order of the list, or nothing when there are fewer, so
// callers need one check for emptiness. The pointers lead into the list that was passed in and are
// valid as long as it stays unchanged.
QList<const User*> CrmService::sampleOwners(qint64 organizationId, const QList<User>& users) {
    QList<const User*> members;
    for (const User& u : users)
        if (u.organizations.contains(organizationId) && members.size() < 2) members.append(&u);
    if (members.size() < 2) return {};
    return members;
}

FakeReply CrmService::usersList(const RecordedRequest& request, const Caller& caller, const QList<User>& users) const {
    // Archived users are included unless the request says archived=false; a missing or different
    // value keeps them.
    const bool withArchived = RequestFields::query(request, "archived") != QLatin1String("false");
    Json results = Json::array();
    if (m_organizations.contains(caller.organizationId)) {
        for (const User& u : users) {
            if (!u.organizations.contains(caller.organizationId) || (u.archived && !withArchived)) continue;
            // The label is trimmed so that a user with just one of the two names has no stray
            // blank. The key is the numeric id, and a missing SSO id is sent as null, not as empty
            // text.
            results.push_back({{"key", u.id},
                               {"label", (u.firstName + u' ' + u.lastName).trimmed().toStdString()},
                               {"sso_id", u.ssoId.isEmpty() ? Json(nullptr) : wire::text(u.ssoId)},
                               {"email", wire::text(u.email)}});
        }
    }
    return FakeReply::json(200, Json{{"next", nullptr}, {"results", results}});
}

Json CrmService::page(const Json& items, qint64 number, const QString& path, const RecordedRequest& request) const {
    const qsizetype count = qsizetype(items.size());
    // Expects a page number of at least 1, which both callers check. For the 24 countries, page 3
    // starts at 20 and holds four rows, with no next link. A page past the end has no results but
    // still a previous link.
    const qsizetype first = qsizetype(number - 1) * kCrmPageSize;
    Json results = Json::array();
    for (qsizetype i = first; i >= 0 && i < count && i < first + kCrmPageSize; ++i) results.push_back(items[size_t(i)]);
    const auto link = [&](qint64 to) {
        QUrlQuery query = request.query;
        query.removeAllQueryItems(QStringLiteral("page"));
        query.addQueryItem(QStringLiteral("page"), QString::number(to));
        return wire::text(m_baseUrl + path + u'?' + query.toString(QUrl::FullyEncoded));
    };
    return {{"count", count},
            {"next", first + kCrmPageSize < count ? link(number + 1) : Json(nullptr)},
            {"previous", number > 1 ? link(number - 1) : Json(nullptr)},
            {"results", results}};
}

FakeReply CrmService::countries(const Organization& org, const RecordedRequest& request) const {
    bool ok = false;
    const qint64 number = RequestFields::query(request, "page").toLongLong(&ok);
    // The page has to be given: without it the number cannot be read, and the answer is the same
    // 404 as for page 0.
    if (!ok || number < 1) return wire::fail(404, "Invalid page.");
    return FakeReply::json(200, page(org.countries, number, QStringLiteral("countries"), request));
}

FakeReply CrmService::fields(const Organization& org, const RecordedRequest& request) const {
    bool ok = false;
    const qint64 number = RequestFields::query(request, "page").toLongLong(&ok);
    if (!ok || number < 1) return wire::fail(404, "Invalid page.");
    const QString entity = RequestFields::query(request, "entity_type");
    // Filtered before paging, so the count is that of the one entity: 19 fields for contacts, on
    // pages of 10 and 9. The path passed on keeps its final slash, because the route is matched
    // with it and the links have to lead back here.
    Json matching = Json::array();
    for (const Json& f : org.fields)
        if (isFieldOf(f, entity)) matching.push_back(f);
    // The inactive and the deleted field come along all the same: the
    // program leaves them out itself.
    return FakeReply::json(200, page(matching, number, QStringLiteral("custom-fields/"), request));
}

FakeReply CrmService::pipelineFields(const Organization& org, const RecordedRequest& request) const {
    bool ok = false;
    const qint64 pipeline = RequestFields::query(request, "pipeline").toLongLong(&ok);
    if (!ok) return FakeReply::json(400, Json{{"pipeline", Json::array({"A valid integer is required."})}});
    // Without any fields the answer holds an empty object, not three empty lists, so a reader must
    // cope with the missing keys.
    if (org.fields.empty()) return FakeReply::json(200, Json{{"fields", Json::object()}});
    // "Close notes" is both a field of the sales domain and a global one,
    // where it has another label.
    Json global = byIds(org.fields, {401, 402});
    // Position 1 is field 402, because byIds follows the order asked for. The size check covers a
    // missing field. The new label goes on a copy, so the domain list below still shows 402 as
    // "Close notes".
    if (global.size() == 2) global[1]["key_en"] = "Notes";
    const Json domain = byIds(org.fields, {402, 403});
    // Other pipelines have no fields of their own, but still get the domain and global lists.
    const Json own = pipeline == 11   ? byIds(org.fields, {404})
                     : pipeline == 10 ? byIds(org.fields, {405, 406, 407, 408, 409, 410, 411, 412, 413})
                                      : Json::array();
    return FakeReply::json(200, Json{{"fields", {{"pipeline", own}, {"domain", domain}, {"global", global}}}});
}

}  // namespace standin
