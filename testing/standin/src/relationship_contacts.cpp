/*
 * Answers the contact requests of a relationship service from its lists in memory: listing,
 * searching, reading, saving and deleting contacts, and showing how they connect to leads and
 * opportunities. contacts() splits the path and hands over to the method that builds the reply,
 * and std::nullopt means that it has no answer for the request. Contacts belong to a user, and
 * requests reach just those of the caller. Stored contacts hold ids of tags, groups, leads and
 * pictures, which contactJson() looks up each time it writes one out. Reading a single contact
 * stamps the time by which the recent list is sorted.
 */
#include <algorithm>
#include <utility>

#include "relationship_fields.h"
#include "relationship_pictures.h"
#include "standin/relationship_service.h"
#include "wire_values.h"

// The contacts of the stand-in's relationship service.
namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace relationship_fields;

namespace {

using wire::fail;
using wire::text;

// Used when the request gives no "per_page".
constexpr qint64 kContactsPage = 20;
// A larger "per_page" is cut down to this, not refused.
constexpr qint64 kLargestContactsPage = 100;

// Keeps a missing value (null) apart from one that is present but empty ("").
Json optionalText(const std::optional<QString>& value) { return value ? text(*value) : Json(nullptr); }

// Reduces differently written phone numbers to one form: "+49 151-234" becomes "49151234". Text
// without digits gives an empty string, which saveContact() uses to recognise a postal code of
// letters alone.
QString digitsOf(const QString& value) {
    QString digits;
    for (QChar c : value)
        if (c.isDigit()) digits += c;
    return digits;
}

// Trimming removes the space left over when one of the names is missing. With both missing the
// result is empty, which is how saveContact() detects a contact without a name.
QString fullNameOf(const QString& first, const QString& last) { return (first + u' ' + last).trimmed(); }

// The parts of "a/b/c/" between its slashes.
QStringList partsOf(const QString& path) {
    QStringList parts = path.split(u'/');
    // The slash at the end leaves one empty part, which is dropped: "contacts/5/" gives "contacts"
    // and "5". Empty parts in the middle stay, so "contacts//" has two parts and fails later as an
    // id.
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    return parts;
}

// Zero, negative numbers, numbers too large for qint64 and anything that is not a number all give
// an empty result.
std::optional<qint64> idText(const QString& value) {
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok && id > 0 ? std::optional(id) : std::nullopt;
}

// The message is wrapped in a list under the name of the field, for example {"photo": ["Unknown
// picture."]}.
FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json(400, Json{{field, Json::array({message})}});
}

}  // namespace

// A contact of another user is treated as missing, so the caller gets the same 404 for both. The
// pointer refers into m_contacts and must not be used once that list has changed.
RelationshipService::Contact* RelationshipService::contactOf(qint64 contactId, qint64 userId) {
    for (Contact& c : m_contacts)
        if (c.id == contactId && c.ownerId == userId) return &c;
    return nullptr;
}

// The fixed words "recent" and "crm" are tested before the second part is read as an id, since
// they would otherwise end in a 404. An unknown contact is 404, while a method that is not handled
// for a known one gives std::nullopt.
std::optional<FakeReply> RelationshipService::contacts(const QString& path, const RecordedRequest& request,
                                                       const Json& body, const Caller& caller) {
    const QByteArray& m = request.method;
    const QStringList parts = partsOf(path);
    // Paths without a slash at the end are not answered here. The test for empty parts protects
    // parts[0] below, as an empty path has none.
    if (parts.isEmpty() || !path.endsWith(u'/')) return std::nullopt;
    if ((parts[0] == QLatin1String("leads") || parts[0] == QLatin1String("opportunities")) && parts.size() == 3 &&
        parts[2] == QLatin1String("contacts") && m == "GET") {
        const auto id = idText(parts[1]);
        if (!id) return fail(404, "Not found.");
        return peopleOf(parts[0] == QLatin1String("leads"), *id, caller);
    }
    if (parts[0] != QLatin1String("contacts")) return std::nullopt;
    if (parts.size() == 1) {
        if (m == "GET") {
            // Searches can be slowed one by one, with the trimmed search text as the key. The list
            // is built before the delay is added, so it shows the contacts as they were when the
            // request came.
            const auto slow = m_slowSearches.constFind(RequestFields::query(request, "search").trimmed());
            FakeReply reply = contactList(request, caller, false);
            return slow == m_slowSearches.cend() ? reply : reply.after(*slow);
        }
        if (m == "POST") {
            Contact created;
            // The owner comes from the caller and is not read from the body, so a contact cannot
            // be created for somebody else.
            created.ownerId = caller.userId;
            return saveContact(created, body, caller, true);
        }
        return std::nullopt;
    }
    if (parts.size() == 2 && parts[1] == QLatin1String("recent") && m == "GET")
        return contactList(request, caller, true);
    if (parts.size() == 2 && parts[1] == QLatin1String("crm") && m == "GET") return crmContactList(caller);
    if (parts.size() == 3 && parts[1] == QLatin1String("crm") && m == "GET") {
        // Both this id and the one in the contact are optional, and two empty optionals compare
        // equal. The test of crmId in the loops keeps an unreadable id from matching contacts
        // without a CRM link.
        const auto crmId = idText(parts[2]);
        for (Contact& c : m_contacts)
            if (crmId && c.crmId == crmId && c.ownerId == caller.userId) {
                // Opening a contact by its CRM id counts as opening it, just as reading it by its
                // own id does, and moves it up in the recent list.
                c.lastOpened = QDateTime::currentDateTimeUtc();
                return FakeReply::json(200, contactJson(c));
            }
        // A CRM person outside the network: as the CRM has them, without an id.
        for (const Contact& c : m_crmPeople)
            if (crmId && c.crmId == crmId && c.ownerId == caller.userId) {
                Json person = contactJson(c);
                person["id"] = nullptr;
                return FakeReply::json(200, person);
            }
        return fail(404, "No contact is linked to this CRM contact.");
    }
    const auto id = idText(parts[1]);
    Contact* contact = id ? contactOf(*id, caller.userId) : nullptr;
    if (!contact) return fail(404, "Not found.");
    if (parts.size() == 2) {
        if (m == "GET") {
            // Any successful read counts as opening, and this is what brings a contact into the
            // recent list at all.
            contact->lastOpened = QDateTime::currentDateTimeUtc();
            const FakeReply reply = FakeReply::json(200, contactJson(*contact));
            const auto slow = m_slowContacts.constFind(*id);
            return slow == m_slowContacts.cend() ? reply : reply.after(*slow);
        }
        if (m == "PATCH") {
            // saveContact() works on a copy, so a refused update leaves the stored contact as it
            // was. The delay below applies to refusals as well.
            const FakeReply reply = saveContact(*contact, body, caller, false);
            return m_slowUpdates.count() > 0 ? reply.after(m_slowUpdates) : reply;
        }
        if (m == "DELETE") {
            // The id comes from the path and not through contact, which points into the list being
            // changed here and is not used after this line. Reminders and interactions go too, so
            // that none remain for a contact that is gone.
            m_contacts.removeIf([&](const Contact& c) { return c.id == *id; });
            m_reminders.removeIf([&](const Reminder& r) { return r.contact == *id; });
            m_interactions.removeIf([&](const Interaction& i) { return i.contact == *id; });
            return FakeReply::empty(204);
        }
        return std::nullopt;
    }
    if (parts.size() == 3 && parts[2] == QLatin1String("connections") && m == "GET") return connections(*contact);
    if (parts.size() == 3 && parts[2] == QLatin1String("qr-code-link") && m == "GET") {
        FakeReply reply;
        // The path is joined directly to m_base, so the slash between them has to come from
        // m_base.
        reply.body = pictures::qrPng((m_base + QStringLiteral("cards/contacts/%1").arg(contact->id)).toUtf8());
        reply.contentType = "image/png";
        return reply;
    }
    return std::nullopt;
}

// Collects all matches first and cuts out the page afterwards, so that the count covers every
// page. With "ids" in the query the search text and the recent flag have no effect.
FakeReply RelationshipService::contactList(const RecordedRequest& request, const Caller& caller, bool recent) const {
    const auto value = [&](const char* name) { return RequestFields::query(request, name); };
    // Both flags start as true because a parameter that is left out is not parsed and its default
    // is valid. Text that is not a number, zero and negative values are refused.
    bool pageOk = true;
    bool sizeOk = true;
    const qint64 page = value("page").isEmpty() ? 1 : value("page").toLongLong(&pageOk);
    const qint64 perPage = value("per_page").isEmpty() ? kContactsPage : value("per_page").toLongLong(&sizeOk);
    if (!pageOk || !sizeOk || page < 1 || perPage < 1) return fail(400, "Invalid page.");

    QList<const Contact*> matching;
    if (request.query.hasQueryItem(QStringLiteral("ids"))) {
        // Results follow the order of the ids asked for, and an id given twice appears twice. Ids
        // of unknown contacts or of other users are passed over, but one that is not a positive
        // number refuses the whole request.
        for (const QString& part : value("ids").split(u',', Qt::SkipEmptyParts)) {
            const auto id = idText(part.trimmed());
            if (!id) return fieldError("ids", "Ids are whole numbers joined by commas.");
            for (const Contact& c : m_contacts)
                if (c.id == *id && c.ownerId == caller.userId) matching << &c;
        }
    } else {
        const QString search = value("search").trimmed();
        const QString digits = digitsOf(search);
        for (const Contact& c : m_contacts) {
            // The recent list takes in just contacts that have been opened. The sort below relies
            // on this, as it reads lastOpened without testing it.
            if (c.ownerId != caller.userId || (recent && !c.lastOpened)) continue;
            if (!search.isEmpty()) {
                const bool byName = fullNameOf(c.firstName, c.lastName).contains(search, Qt::CaseInsensitive);
                const bool byEmail = c.email && c.email->contains(search, Qt::CaseInsensitive);
                // A phone matches from three digits on, so short numbers in a search do not hit
                // nearly everything. A leading 0 may stand for the country code: "0151234" is not
                // part of "49151234", but "151234" is.
                const QString phone = digitsOf(c.phone.value_or(QString()));
                const bool byPhone =
                    digits.size() >= 3 && !phone.isEmpty() &&
                    (phone.contains(digits) || (digits.startsWith(u'0') && phone.contains(digits.mid(1))));
                if (!byName && !byEmail && !byPhone) continue;
            }
            matching << &c;
        }
        if (recent)
            std::stable_sort(matching.begin(), matching.end(),
                             [](const Contact* a, const Contact* b) { return *a->lastOpened > *b->lastOpened; });
    }
    // With 45 matches and the default of 20, page 3 starts at 40 and holds the last 5, and "next"
    // is null because 60 is not below 45. "next" is a page number, and a page past the end is an
    // empty list.
    const qint64 size = std::min(perPage, kLargestContactsPage);
    const qint64 first = (page - 1) * size;
    Json results = Json::array();
    for (qint64 i = first; i < std::min<qint64>(matching.size(), first + size); ++i)
        results.push_back(contactJson(*matching[i]));
    return FakeReply::json(200, Json{{"id", nullptr},
                                     {"count", matching.size()},
                                     {"next", first + size < matching.size() ? Json(page + 1) : Json(nullptr)},
                                     {"results", results}});
}

FakeReply RelationshipService::crmContactList(const Caller& caller) {
    // The failure is used up by the request that meets it, so the next one gets the list again.
    if (std::exchange(m_failNextCrmContacts, false)) return fail(500, "The CRM is not available.");
    Json results = Json::array();
    for (const Contact& c : m_contacts)
        if (c.ownerId == caller.userId && c.crmId) results.push_back(contactJson(c));
    // People known to the CRM alone follow the linked contacts. Their id is null, so a client
    // cannot open or change them as contacts.
    for (const Contact& c : m_crmPeople) {
        if (c.ownerId != caller.userId) continue;
        Json person = contactJson(c);
        person["id"] = nullptr;
        results.push_back(std::move(person));
    }
    const qsizetype count = qsizetype(results.size());
    return FakeReply::json(200, Json{{"id", nullptr}, {"count", count}, {"next", nullptr}, {"results", results}});
}

// Takes the contact by value and writes it back at the very end. Each check on the way can
// therefore return an error without leaving half a change behind. Creating and updating share the
// code: for an update c starts as the stored contact, for a new one it is blank.
FakeReply RelationshipService::saveContact(Contact c, const Json& json, const Caller& caller, bool created) {
    const RequestFields body(json, "the body");
    // A key that is not given leaves the field alone, which makes a partial PATCH possible. A
    // given key overwrites it, even with an empty value.
    const auto textField = [&](const char* key, std::optional<QString>& field) {
        if (given(body, key)) field = body.text(key);
    };
    // The names are plain strings, so a given key without a value becomes an empty name. Whether
    // enough of the name is left is checked further down.
    if (given(body, "first_name")) c.firstName = body.text("first_name").value_or(QString());
    if (given(body, "last_name")) c.lastName = body.text("last_name").value_or(QString());
    textField("phone", c.phone);
    textField("email", c.email);
    textField("job_title", c.jobTitle);
    textField("organization", c.organization);
    textField("website", c.website);
    textField("linkedin", c.linkedin);
    textField("birthday", c.birthday);
    textField("general_notes", c.generalNotes);
    textField("family_notes", c.familyNotes);
    // "photo" left out keeps the photo; null removes it.
    if (given(body, "photo")) {
        c.photo = body.integer("photo");
        if (c.photo) {
            // The picture must have been stored before and belong to the caller. A foreign one
            // gets the same message as an unknown one.
            const auto it = m_attachments.constFind(*c.photo);
            if (it == m_attachments.cend() || it->ownerId != caller.userId)
                return fieldError("photo", "Unknown picture.");
        }
    }
    // The list sent replaces the old one and is not merged with it: a contact with tags 1 and 2
    // that is sent [2, 3] ends up with 2 and 3. Both null and [] remove all of them.
    for (const auto& [key, list] : {std::pair{"tags", &c.tagIds}, std::pair{"groups", &c.groupIds}}) {
        if (!given(body, key)) continue;
        const Json& values = body.value(key);
        if (values.is_null()) {
            list->clear();
            continue;
        }
        if (!values.is_array()) return fieldError(key, "A list of ids is expected.");
        list->clear();
        for (const Json& id : values) {
            if (!id.is_number_integer()) return fieldError(key, "A list of ids is expected.");
            *list << id.get<qint64>();
        }
    }
    if (given(body, "addresses")) {
        const Json& addresses = body.value("addresses");
        // Unlike tags and groups, null is refused here. An empty list is the way to remove the
        // address.
        if (!addresses.is_array()) return fieldError("addresses", "A list of addresses is expected.");
        if (addresses.empty()) c.address.reset();
        if (!addresses.empty()) {
            // A contact keeps one address, so entries after the first are not read. The address is
            // built anew: a part left out becomes empty and does not keep its earlier value.
            const RequestFields fields(addresses[0], "an address");
            Address a;
            a.type = fields.text("address_type").value_or(QStringLiteral("home"));
            a.street = fields.text("street").value_or(QString());
            a.country = fields.text("country").value_or(QString());
            a.state = fields.text("state").value_or(QString());
            a.city = fields.text("city").value_or(QString());
            a.zipCode = fields.text("zip_code").value_or(QString());
            // A postal code has digits; one of letters alone is refused under the form's key.
            if (!a.zipCode.trimmed().isEmpty() && digitsOf(a.zipCode).isEmpty())
                return fieldError("POSTAL_CODE", "Enter a valid postal code.");
            const auto id = fields.integer("id");
            // The old id is kept if the request names the address this contact already has. With
            // address 5 stored, sending id 5 keeps it, while id 9 or no id takes the next free
            // number.
            a.id = id && c.address && c.address->id == *id ? *id : m_nextAddress++;
            c.address = a;
        }
    }
    // Checked on the finished contact, so the groups and tags it already had are tested too, even
    // if the request did not mention them.
    for (qint64 id : c.groupIds)
        if (!groupOf(id, caller.userId)) return fieldError("groups", "Unknown group.");
    for (qint64 id : c.tagIds)
        if (!tagOf(id, caller.userId)) return fieldError("tags", "Unknown tag.");
    // One of the two names is enough. Names made of spaces count as missing because the full name
    // is trimmed.
    if (fullNameOf(c.firstName, c.lastName).isEmpty()) return fieldError("first_name", "A name is required.");
    if (created) {
        // The reply is made from the stored contact, found by the id it was just given. The lookup
        // needs the contact to belong to the caller, which contacts() ensures before it calls this
        // method.
        const qint64 id = addContact(c);
        return FakeReply::json(201, contactJson(*contactOf(id, caller.userId)));
    }
    *contactOf(c.id, caller.userId) = c;
    // Nothing above changes the id or the owner of c, so the lookup that stores it finds the
    // contact the update began with.
    return FakeReply::json(200, contactJson(c));
}

// Returns 0 if no contact is linked to this CRM id. Contacts without a link are not matched, since
// an empty optional does not equal a number.
qint64 RelationshipService::contactIdOfCrm(qint64 crmId) const {
    for (const Contact& c : m_contacts)
        if (c.crmId == crmId) return c.id;
    return 0;
}

// Describes a graph as a flat list of nodes, where "links" holds the ids of the neighbours. The
// contact itself comes first, then each lead followed by its opportunities, and last the other
// people who share a lead with the contact.
FakeReply RelationshipService::connections(const Contact& contact) const {
    Json nodes = Json::array();
    Json leadIds = Json::array();
    for (qint64 id : contact.leadIds) leadIds.push_back(id);
    nodes.push_back(Json{{"id", contact.id},
                         {"name", text(fullNameOf(contact.firstName, contact.lastName))},
                         {"phone", optionalText(contact.phone)},
                         {"type", "contact"},
                         {"links", leadIds}});
    // Collected over all leads and written at the end, so that somebody who shares two leads with
    // the contact gets one node and not two.
    QList<qint64> others;
    for (qint64 leadId : contact.leadIds) {
        // A lead id that m_leads does not know gets no node of its own.
        const auto lead = m_leads.constFind(leadId);
        if (lead == m_leads.cend()) continue;
        Json links = Json::array({contact.id});
        for (qint64 o : lead->opportunityIds) links.push_back(o);
        for (const Contact& c : m_contacts)
            if (c.id != contact.id && c.ownerId == contact.ownerId && c.leadIds.contains(leadId)) {
                links.push_back(c.id);
                if (!others.contains(c.id)) others << c.id;
            }
        // The phone of a lead is stored as a number, so the plus sign is added here. leadJson()
        // sends the bare number instead.
        nodes.push_back(Json{{"id", lead->id},
                             {"name", text(lead->name)},
                             {"phone", lead->phone ? text(u'+' + QString::number(*lead->phone)) : Json(nullptr)},
                             {"type", "lead"},
                             {"links", links}});
        for (qint64 o : lead->opportunityIds)
            if (const auto opportunity = m_opportunities.constFind(o); opportunity != m_opportunities.cend())
                nodes.push_back(Json{{"id", opportunity->id},
                                     {"name", opportunity->name.isEmpty() ? Json(nullptr) : text(opportunity->name)},
                                     {"phone", nullptr},
                                     {"type", "opportunity"},
                                     {"links", Json::array({lead->id})}});
    }
    // Links go just to the leads shared with the contact at the centre: if that one has leads 1
    // and 2 and the other person has 2 and 3, the link is 2. Lead 3 has no node here.
    for (const Contact& c : m_contacts) {
        if (!others.contains(c.id)) continue;
        Json links = Json::array();
        for (qint64 id : c.leadIds)
            if (contact.leadIds.contains(id)) links.push_back(id);
        nodes.push_back(Json{{"id", c.id},
                             {"name", text(fullNameOf(c.firstName, c.lastName))},
                             {"phone", optionalText(c.phone)},
                             {"type", "contact"},
                             {"links", links}});
    }
    return FakeReply::json(200, nodes);
}

// For an opportunity, the people linked to it directly are preferred, and those of its leads are
// used when there are none. No people at all means 404, even if the lead or opportunity itself
// exists.
FakeReply RelationshipService::peopleOf(bool lead, qint64 id, const Caller& caller) const {
    Json people = Json::array();
    for (const Contact& c : m_contacts)
        if (c.ownerId == caller.userId && (lead ? c.leadIds : c.opportunityIds).contains(id))
            people.push_back(smallContactJson(c));
    // Through a lead, an opportunity's people are the lead's.
    if (!lead && people.empty())
        for (const Lead& l : m_leads)
            if (l.opportunityIds.contains(id))
                for (const Contact& c : m_contacts)
                    if (c.ownerId == caller.userId && c.leadIds.contains(l.id)) people.push_back(smallContactJson(c));
    if (people.empty()) return fail(404, "Not found.");
    return FakeReply::json(200, people);
}

// Opportunities that m_opportunities does not know are left out, so the list can be shorter than
// the ids stored in the lead.
Json RelationshipService::leadJson(const Lead& lead) const {
    Json opportunities = Json::array();
    for (qint64 id : lead.opportunityIds)
        if (const auto o = m_opportunities.constFind(id); o != m_opportunities.cend())
            opportunities.push_back(Json{{"id", o->id},
                                         {"name", text(o->name)},
                                         {"owner", o->owner.isEmpty() ? Json(nullptr) : text(o->owner)},
                                         {"product", text(o->product)},
                                         {"price", text(o->price)}});
    return Json{{"id", lead.id},
                {"name", lead.name.isEmpty() ? Json(nullptr) : text(lead.name)},
                {"owner", text(lead.owner)},
                {"phone", lead.phone ? Json(*lead.phone) : Json(nullptr)},
                {"opportunities", opportunities}};
}

// Short form for lists of people, without the lookups in other lists that contactJson() makes.
Json RelationshipService::smallContactJson(const Contact& c) const {
    return Json{{"id", c.id},
                {"phone", optionalText(c.phone)},
                {"first_name", text(c.firstName)},
                {"last_name", text(c.lastName)},
                {"full_name", text(fullNameOf(c.firstName, c.lastName))}};
}

// Writes the full form used for lists, single reads and saves alike. What other lists hold is read
// afresh on each call, so a changed tag or reminder shows without touching the contact.
Json RelationshipService::contactJson(const Contact& c) const {
    Json photo = nullptr;
    // A photo id without a stored attachment is sent as null, as if there were no photo.
    if (c.photo)
        if (const auto it = m_attachments.constFind(*c.photo); it != m_attachments.cend()) photo = attachmentJson(*it);
    // Sent as a list although a contact has one address at most. This matches what saveContact()
    // accepts.
    Json addresses = Json::array();
    if (c.address)
        addresses.push_back(Json{{"id", c.address->id},
                                 {"address_type", text(c.address->type)},
                                 {"street", text(c.address->street)},
                                 {"country", text(c.address->country)},
                                 {"state", text(c.address->state)},
                                 {"city", text(c.address->city)},
                                 {"zip_code", text(c.address->zipCode)},
                                 {"contact", c.id}});
    Json reminders = Json::array();
    // Both the contact and the owner must match, so entries that another user made on the same
    // contact stay out.
    for (const Reminder& r : m_reminders)
        if (r.contact == c.id && r.ownerId == c.ownerId) reminders.push_back(reminderJson(r));
    Json interactions = Json::array();
    for (const Interaction& i : m_interactions)
        if (i.contact == c.id && i.ownerId == c.ownerId) interactions.push_back(interactionJson(i));
    Json leads = Json::array();
    Json leadIds = Json::array();
    // "lead_ids" carries every stored id, "leads" just those found in m_leads, so the two lists
    // need not have the same length or line up by position.
    for (qint64 id : c.leadIds) {
        leadIds.push_back(id);
        if (const auto lead = m_leads.constFind(id); lead != m_leads.cend()) leads.push_back(leadJson(*lead));
    }
    Json opportunityIds = Json::array();
    for (qint64 id : c.opportunityIds) opportunityIds.push_back(id);
    Json tags = Json::array();
    // Tags and groups are looked up for the owner of the contact, and ids that no longer resolve
    // are left out.
    for (qint64 id : c.tagIds)
        if (const Tag* tag = tagOf(id, c.ownerId)) tags.push_back(tagJson(*tag));
    Json groupsJson = Json::array();
    for (qint64 id : c.groupIds)
        if (const Group* g = groupOf(id, c.ownerId))
            groupsJson.push_back(Json{{"id", g->id},
                                      {"title", text(g->title)},
                                      {"parent", g->parent},
                                      {"is_public", g->isPublic},
                                      {"user", text(QString::number(g->ownerId))},
                                      {"contacts_count", membersOf(g->id).size()}});
    // The user is written as text while the contact's own id is a number. "lead" repeats the first
    // of the lead ids, or null without any.
    return Json{{"id", c.id},
                {"user", text(QString::number(c.ownerId))},
                {"photo", photo},
                {"family_notes", optionalText(c.familyNotes)},
                {"general_notes", optionalText(c.generalNotes)},
                {"birthday", optionalText(c.birthday)},
                {"linkedin", optionalText(c.linkedin)},
                {"website", optionalText(c.website)},
                {"organization", optionalText(c.organization)},
                {"job_title", optionalText(c.jobTitle)},
                {"email", optionalText(c.email)},
                {"phone", optionalText(c.phone)},
                {"first_name", text(c.firstName)},
                {"last_name", text(c.lastName)},
                {"full_name", text(fullNameOf(c.firstName, c.lastName))},
                {"addresses", addresses},
                {"reminders", reminders},
                {"interactions", interactions},
                {"tags", tags},
                {"groups", groupsJson},
                {"created_at", text(isoUtc(c.createdAt))},
                {"crm_contact_id", c.crmId ? Json(*c.crmId) : Json(nullptr)},
                {"lead_ids", leadIds},
                {"leads", leads},
                {"opportunity_ids", opportunityIds},
                {"last_synced_at", c.lastSyncedAt ? text(isoUtc(*c.lastSyncedAt)) : Json(nullptr)},
                {"lead", c.leadIds.isEmpty() ? Json(nullptr) : Json(c.leadIds.first())}};
}

}  // namespace standin
