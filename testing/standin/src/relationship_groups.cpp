/*
 * Answers the group routes from two in-memory lists, m_groups and m_contacts. Membership is kept
 * on the contact's side, in its groupIds, so a group's members are found by scanning the contacts
 * and a deletion has to clear both lists. groups() routes a request, looks the group up among the
 * caller's own and hands creations and changes to saveGroup(), which checks a copy before it
 * stores anything. Groups nest one level deep: saveGroup() refuses a deeper parent, and
 * groupJson() and the deletion count on that.
 */
#include <algorithm>

#include "relationship_fields.h"
#include "standin/relationship_service.h"
#include "wire_values.h"

// The groups of the stand-in's relationship service.
namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace relationship_fields;

namespace {

using wire::fail;
using wire::text;

// Used for the records embedded in a group and for the contacts route alike, so a client that has
// the embedded records can go on at offset 5.
constexpr qint64 kGroupContactsPage = 5;
constexpr qint64 kGroupsPage = 20;
// A larger per_page is cut down to this, not refused: 500 lists at most 100 groups.
constexpr qint64 kLargestGroupsPage = 100;

}  // namespace

// The title must match exactly, and sub-groups are searched too. 0 means no such group; with equal
// titles the first stored one wins.
qint64 RelationshipService::groupId(qint64 userId, const QString& title) const {
    for (const Group& g : m_groups)
        if (g.ownerId == userId && g.title == title) return g.id;
    return 0;
}

// The search is keyed by its trimmed text; a zero or negative delay takes the entry out again.
void RelationshipService::slowSearch(const QString& search, std::chrono::milliseconds delay) {
    if (delay.count() > 0)
        m_slowSearches.insert(search.trimmed(), delay);
    else
        m_slowSearches.remove(search.trimmed());
}

// Each call queues one failure, which groups() uses up: two calls for the same group make its next
// two contact pages fail.
void RelationshipService::failNextGroupPage(qint64 groupId) { m_failingGroupPages.append(groupId); }

// Another user's group gives null just like an unknown id, so both are answered with the same 404.
// The pointer leads into m_groups and must not be kept across an append or a removal there.
const RelationshipService::Group* RelationshipService::groupOf(qint64 groupId, qint64 userId) const {
    for (const Group& g : m_groups)
        if (g.id == groupId && g.ownerId == userId) return &g;
    return nullptr;
}

// Members come in the order of m_contacts, which keeps offsets steady between page requests. The
// pointers lead into that list, so use them before it changes.
QList<const RelationshipService::Contact*> RelationshipService::membersOf(qint64 groupId) const {
    QList<const Contact*> members;
    for (const Contact& c : m_contacts)
        if (c.groupIds.contains(groupId)) members << &c;
    return members;
}

Json RelationshipService::groupJson(const Group& g, bool contactRecords, bool withSubgroups) const {
    const QList<const Contact*> members = membersOf(g.id);
    // As records, only the first page of them: the rest come page by page.
    Json contacts = Json::array();
    for (const Contact* c : members) {
        // The limit holds for records only; plain ids are listed in full. With 12 members, records
        // stop at 5 while "contacts_count" still says 12.
        if (contactRecords && qint64(contacts.size()) == kGroupContactsPage) break;
        contacts.push_back(contactRecords ? contactJson(*c) : Json(c->id));
    }
    Json out{{"id", g.id},
             {"title", text(g.title)},
             {"description", g.description ? text(*g.description) : Json(nullptr)},
             {"parent", g.parent},
             {"is_public", g.isPublic},
             {"user", text(QString::number(g.ownerId))},
             {"contacts_count", members.size()},
             {"contacts", contacts}};
    if (withSubgroups) {
        Json subgroups = Json::array();
        // Passing false ends the recursion after one level, which is enough because a sub-group
        // cannot be a parent.
        for (const Group& sub : m_groups)
            if (sub.parent == g.id) subgroups.push_back(groupJson(sub, contactRecords, false));
        out["subgroups"] = subgroups;
    }
    return out;
}

// nullopt means the request is not one of these routes; an error within them is a reply of its
// own.
std::optional<FakeReply> RelationshipService::groups(const QString& path, const RecordedRequest& request,
                                                     const Json& body, const Caller& caller) {
    const QByteArray& m = request.method;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Splitting drops the empty last part, so the trailing slash has to be checked on the path
    // itself.
    if (parts.isEmpty() || parts[0] != QLatin1String("groups") || !path.endsWith(u'/')) return std::nullopt;
    const auto value = [&](const char* name) { return RequestFields::query(request, name); };
    if (parts.size() == 1 && m == "GET") {
        bool ok = true;
        const qint64 perPage = value("per_page").isEmpty() ? kGroupsPage : value("per_page").toLongLong(&ok);
        if (!ok || perPage < 1) return fail(400, "Invalid page.");
        const bool records = value("include") == QLatin1String("contacts");
        Json results = Json::array();
        qint64 count = 0;
        for (const Group& g : m_groups) {
            if (g.ownerId != caller.userId || g.parent != 0) continue;
            // Counting goes on past the page limit, so "count" is the full total: 25 groups at the
            // default size give 20 results, count 25 and a "next".
            if (count++ < std::min(perPage, kLargestGroupsPage)) results.push_back(groupJson(g, records, true));
        }
        FakeReply reply = FakeReply::json(200, Json{{"id", nullptr},
                                                    {"count", count},
                                                    {"next", count > qint64(results.size()) ? Json(2) : Json(nullptr)},
                                                    {"previous", nullptr},
                                                    {"results", results}});
        return m_slowGroupLists.count() > 0 ? reply.after(m_slowGroupLists) : reply;
    }
    if (parts.size() == 1 && m == "POST") {
        Group created;
        created.ownerId = caller.userId;
        return saveGroup(created, body, caller, true);
    }
    // Other methods on "groups/" also arrive here; ok stays false for them and they end in the
    // 404.
    bool ok = false;
    const qint64 id = parts.size() >= 2 ? parts[1].toLongLong(&ok) : 0;
    const Group* group = ok ? groupOf(id, caller.userId) : nullptr;
    if (!group) return fail(404, "Not found.");
    if (parts.size() == 2) {
        if (m == "GET") return FakeReply::json(200, groupJson(*group, false, group->parent == 0));
        if (m == "PATCH") return saveGroup(*group, body, caller, false);
        if (m == "DELETE") {
            // The sub-groups' ids are collected before anything is removed, since `group` no
            // longer points at its entry afterwards. Deleting group 3 with sub-groups 7 and 8
            // removes all three and their ids from the contacts, which themselves stay.
            QList<qint64> gone{id};
            for (const Group& g : m_groups)
                if (g.parent == id) gone << g.id;
            m_groups.removeIf([&](const Group& g) { return gone.contains(g.id); });
            for (Contact& c : m_contacts) c.groupIds.removeIf([&](qint64 g) { return gone.contains(g); });
            return FakeReply::empty(204);
        }
    }
    if (parts.size() == 3 && parts[2] == QLatin1String("contacts") && m == "GET") {
        // Comes after the ownership check, so a request answered with 404 does not use up a queued
        // failure.
        if (m_failingGroupPages.removeOne(id)) return fail(500, "The page could not be read.");
        bool offsetOk = true;
        const qint64 offset = value("offset").isEmpty() ? 0 : value("offset").toLongLong(&offsetOk);
        if (!offsetOk || offset < 0) return fail(400, "The offset is a whole number.");
        const QList<const Contact*> members = membersOf(id);
        Json results = Json::array();
        // With 12 members, offset 5 gives members 5 to 9 and "next" 10; offset 10 gives the last
        // two and a null "next". An offset past the end gives an empty page, not an error.
        for (qint64 i = offset; i < std::min<qint64>(members.size(), offset + kGroupContactsPage); ++i)
            results.push_back(contactJson(*members[i]));
        const bool more = offset + kGroupContactsPage < members.size();
        return FakeReply::json(200, Json{{"id", nullptr},
                                         {"count", members.size()},
                                         {"next", more ? Json(offset + kGroupContactsPage) : Json(nullptr)},
                                         {"results", results}});
    }
    return std::nullopt;
}

// `g` is a copy, so a change refused halfway leaves the stored group as it was.
FakeReply RelationshipService::saveGroup(Group g, const Json& json, const Caller& caller, bool created) {
    const RequestFields body(json, "the body");
    if (given(body, "title")) g.title = body.text("title").value_or(QString()).trimmed();
    if (given(body, "description")) g.description = body.text("description");
    if (given(body, "is_public")) {
        const auto flag = body.flag("is_public");
        if (!flag) return FakeReply::json(400, Json{{"is_public", {"A flag is expected."}}});
        g.isPublic = *flag;
    }
    // The parent is read on creation only; a PATCH that names one leaves the group where it is.
    if (created && given(body, "parent")) {
        const Json& parent = body.value("parent");
        // "" (or null) makes a top-level group; a sub-group's parent is a
        // top-level group of the caller's.
        if (parent.is_number_integer()) {
            const Group* top = groupOf(parent.get<qint64>(), caller.userId);
            if (!top || top->parent != 0) return FakeReply::json(400, Json{{"parent", {"Unknown group."}}});
            g.parent = top->id;
        } else if (!parent.is_null() && !(parent.is_string() && parent.get<std::string>().empty())) {
            return FakeReply::json(400, Json{{"parent", {"A group id or \"\" is expected."}}});
        }
    }
    // Checked after the merge, so it catches a creation without a title as well as a change that
    // blanks it.
    if (g.title.isEmpty()) return FakeReply::json(400, Json{{"title", {"A title is required."}}});
    if (created) {
        // The id is taken once all checks have passed, so a refused creation uses none up.
        g.id = m_nextGroup++;
        m_groups.append(g);
        return FakeReply::json(201, groupJson(g, false, g.parent == 0));
    }
    for (Group& stored : m_groups)
        if (stored.id == g.id) stored = g;
    return FakeReply::json(200, groupJson(g, false, g.parent == 0));
}

// Makes none of saveGroup()'s checks. The contacts must already be in m_contacts, as ids not found
// there are passed over, and a parent has to be added first to have an id.
qint64 RelationshipService::addSampleGroup(qint64 ownerId, const char* title, qint64 parent, bool isPublic,
                                           QList<qint64> members) {
    Group g;
    g.id = m_nextGroup++;
    g.ownerId = ownerId;
    g.title = QString::fromUtf8(title);
    g.parent = parent;
    g.isPublic = isPublic;
    m_groups.append(g);
    for (Contact& c : m_contacts)
        if (members.contains(c.id)) c.groupIds << g.id;
    return g.id;
}

}  // namespace standin
