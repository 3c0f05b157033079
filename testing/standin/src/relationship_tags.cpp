/*
 * Serves a user's tags from m_tags, a list held in memory in which a tag carries the id of its
 * owner. The handler tags() lists, creates, renames and deletes, and filters by the caller's user
 * id before it reads or changes a tag. Contacts refer to tags by id, so a deletion has to reach
 * m_contacts as well. An empty optional means that the path or method was not answered here, which
 * is different from a 404 reply.
 */
#include "relationship_fields.h"
#include "standin/relationship_service.h"
#include "wire_values.h"

// The tags of the stand-in's relationship service.
namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace relationship_fields;

namespace {

using wire::fail;
using wire::text;

// The page size when the request gives none; kLargestTagsPage caps what it may ask for.
constexpr qint64 kTagsPage = 20;
constexpr qint64 kLargestTagsPage = 100;

}  // namespace

Json RelationshipService::tagJson(const Tag& tag) const { return Json{{"id", tag.id}, {"name", text(tag.name)}}; }

// The pointer leads into m_tags, so use it before a tag is added or removed. A tag of another user
// gives nullptr, just as a missing one does.
const RelationshipService::Tag* RelationshipService::tagOf(qint64 tagId, qint64 userId) const {
    for (const Tag& t : m_tags)
        if (t.id == tagId && t.ownerId == userId) return &t;
    return nullptr;
}

// Returns the new ids by name so that other samples can refer to them. If a name is repeated, both
// tags are stored but the hash keeps the later id.
QHash<QString, qint64> RelationshipService::addSampleTags(qint64 ownerId, const QStringList& names) {
    QHash<QString, qint64> ids;
    for (const QString& name : names) {
        m_tags.append({m_nextTag, ownerId, name});
        ids.insert(name, m_nextTag++);
    }
    return ids;
}

std::optional<FakeReply> RelationshipService::tags(const QString& path, const RecordedRequest& request,
                                                   const Json& json, const Caller& caller) {
    const QByteArray& m = request.method;
    if (path == QLatin1String("tags/") && m == "GET") {
        const auto value = [&](const char* name) { return RequestFields::query(request, name); };
        bool pageOk = true;
        bool sizeOk = true;
        // An absent or empty parameter falls back to its default; text that is not a number clears
        // the flag and ends in the 400 below.
        const qint64 page = value("page").isEmpty() ? 1 : value("page").toLongLong(&pageOk);
        const qint64 perPage = value("per_page").isEmpty() ? kTagsPage : value("per_page").toLongLong(&sizeOk);
        if (!pageOk || !sizeOk || page < 1 || perPage < 1) return fail(400, "Invalid page.");
        QList<const Tag*> mine;
        for (const Tag& t : m_tags)
            if (t.ownerId == caller.userId) mine << &t;
        // An oversized per_page is cut, not refused: 500 gives pages of 100.
        const qint64 size = std::min(perPage, kLargestTagsPage);
        // With 45 tags, page 3 and size 20, first is 40 and the loop gives rows 40 to 44; 60 is
        // not below 45, so next is null. A page past the end gives an empty list with status 200.
        const qint64 first = (page - 1) * size;
        Json results = Json::array();
        for (qint64 i = first; i < std::min<qint64>(mine.size(), first + size); ++i)
            results.push_back(tagJson(*mine[i]));
        return FakeReply::json(200, Json{{"id", nullptr},
                                         {"count", mine.size()},
                                         {"next", first + size < mine.size() ? Json(page + 1) : Json(nullptr)},
                                         {"previous", page > 1 ? Json(page - 1) : Json(nullptr)},
                                         {"results", results}});
    }
    const bool list = path == QLatin1String("tags/");
    const auto id = recordId(path, QStringLiteral("tags/"));
    if (!list && !id) return std::nullopt;
    const auto nameOf = [&]() -> std::optional<QString> {
        const auto name = RequestFields(json, "the body").text("name");
        if (!name || name->trimmed().isEmpty()) return std::nullopt;
        return name->trimmed();
    };
    const auto noName = [] { return FakeReply::json(400, Json{{"name", Json::array({"A name is required."})}}); };
    if (list && m == "POST") {
        const auto name = nameOf();
        if (!name) return noName();
        m_tags.append({m_nextTag++, caller.userId, *name});
        return FakeReply::json(201, tagJson(m_tags.last()));
    }
    if (!id) return std::nullopt;
    Tag* tag = nullptr;
    for (Tag& t : m_tags)
        if (t.id == *id && t.ownerId == caller.userId) tag = &t;
    // Someone else's tag gets the same answer as one that does not exist.
    if (!tag) return fail(404, "Not found.");
    if (m == "PATCH") {
        const auto name = nameOf();
        if (!name) return noName();
        tag->name = *name;
        return FakeReply::json(200, tagJson(*tag));
    }
    if (m == "DELETE") {
        m_tags.removeIf([&](const Tag& t) { return t.id == *id; });
        // Without this, contacts would keep the id of a tag that is gone. The pointer tag is stale
        // after the removal above and must not be used here.
        for (Contact& c : m_contacts) c.tagIds.removeAll(*id);
        return FakeReply::empty(204);
    }
    return std::nullopt;
}

}  // namespace standin
