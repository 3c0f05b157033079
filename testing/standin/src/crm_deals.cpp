// The CRM stand-in's deals as the pipeline lists read them: the spread of
// the sample deals, and the list's filters, search, orderings and pages.
#include <algorithm>

#include <QUrlQuery>

#include "standin/crm_service.h"
#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::RecordedRequest;

namespace {

constexpr qint64 kDealsPage = 50;

std::string textOf(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

QString nameOfLink(const Json& link) {
    if (!link.is_object()) return {};
    if (link.contains("name")) return QString::fromStdString(textOf(link["name"]));
    return QString::fromStdString(textOf(link.value("first_name", Json(""))) + ' ' +
                                  textOf(link.value("last_name", Json(""))))
        .trimmed();
}

std::optional<double> valueOf(const Json& deal) {
    const Json& v = deal.value("value", Json(nullptr));
    if (!v.is_string()) return std::nullopt;
    bool ok = false;
    const double n = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString dayOf(const Json& time) { return QString::fromStdString(textOf(time)).left(10); }

// The ids of a query key, each value read as a number or kept as text.
QStringList valuesOf(const RecordedRequest& request, const char* key) {
    return request.query.allQueryItemValues(QString::fromLatin1(key), QUrl::FullyDecoded);
}

bool anyIdIn(const Json& items, const QStringList& wanted) {
    if (!items.is_array()) return false;
    for (const Json& item : items)
        if (item.is_object() && item.contains("id") && wanted.contains(QString::number(item["id"].get<qint64>())))
            return true;
    return false;
}

// The key a deal sorts by, as a text that orders as the key does; empty: none.
QString sortKey(const Json& deal, const QString& key) {
    if (key == QLatin1String("value")) {
        const auto v = valueOf(deal);
        return v ? QStringLiteral("%1").arg(*v + 1e12, 20, 'f', 2, u'0') : QString();
    }
    if (key == QLatin1String("name"))
        return QString::fromStdString(textOf(deal.value("name", Json(nullptr)))).toLower();
    if (key == QLatin1String("owner")) return nameOfLink(deal.value("owner", Json(nullptr))).toLower();
    return QString::fromStdString(textOf(deal.value(key.toStdString(), Json(nullptr))));
}

}  // namespace

void CrmService::varySampleDeals(QMap<qint64, Json>& deals, const QList<const User*>& owners, const QList<User>& users,
                                 qint64 organizationId, const QDateTime& now) {
    QList<const User*> people = owners;
    for (const User& u : users)
        if (u.organizations.contains(organizationId) && u.active && !u.archived && !u.ssoId.isEmpty() &&
            !people.contains(&u))
            people << &u;
    if (people.isEmpty()) return;
    static const char* const contacts[][2] = {
        {"Mara", "Ionescu"}, {"Tom", "Becker"}, {"Ines", "Duarte"}, {"Kenji", "Sato"}, {"Olga", "Petrova"}};
    static const char* const companies[] = {"Northwind Studio", "Harbor Print", "Bluefin Labs", "Atlas Foods"};
    for (auto it = deals.begin(); it != deals.end(); ++it) {
        Json& deal = it.value();
        const qint64 id = it.key();
        // Deals 101 to 104 stay as they are: the meetings, chats and tasks point at them.
        if (id < 110) continue;
        {
            if (id % 9 == 4) {
                deal["owner"] = nullptr;
            } else {
                const User& owner = *people[int(id % people.size())];
                deal["owner"] = {{"id", wire::text(owner.ssoId)},
                                 {"name", wire::text(owner.firstName + u' ' + owner.lastName)},
                                 {"first_name", wire::text(owner.firstName)},
                                 {"last_name", wire::text(owner.lastName)},
                                 {"photo", nullptr}};
            }
        }
        if (id % 3 == 0) deal["currency"] = {{"symbol", "$"}, {"code", "USD"}, {"name", "US dollar"}};
        if (id % 11 == 5) deal["value"] = nullptr;
        if (deal["contact"].is_object()) {
            const auto& c = contacts[id % 5];
            deal["contact"]["first_name"] = c[0];
            deal["contact"]["last_name"] = c[1];
        }
        if (deal["company"].is_object()) deal["company"]["name"] = companies[(id / 2) % 4];
        // In their stages for up to three years; created a little before.
        const qint64 daysIn = (id * 23) % 1095;
        deal["status_since"] = wire::isoTime(now.addDays(-daysIn));
        deal["created_at"] = wire::isoTime(now.addDays(-daysIn - 5 - id % 7));
        deal["modified_at"] = wire::isoTime(now.addDays(-(daysIn / 2)));
    }
}

Json CrmService::opportunityList(const Organization& org, const RecordedRequest& request,
                                 const QList<User>& users) const {
    bool ok = false;
    const qint64 pipeline = RequestFields::query(request, "pipeline").toLongLong(&ok);
    const QString search = RequestFields::query(request, "search").trimmed();
    const QStringList stages = valuesOf(request, "status");
    const QStringList sources = valuesOf(request, "source");
    const QStringList assets = valuesOf(request, "source_asset");
    const QStringList reasons = valuesOf(request, "lost_reason");
    const QStringList tags = valuesOf(request, "tags");
    const QStringList products = valuesOf(request, "products");
    // Owners come as user ids of the "users" list: their SSO ids are what a deal names.
    QStringList owners;
    for (const QString& key : valuesOf(request, "owner"))
        for (const User& u : users)
            if (QString::number(u.id) == key || u.ssoId == key) owners << u.ssoId;
    const bool byOwner = !valuesOf(request, "owner").isEmpty();
    const QString from = RequestFields::query(request, "created_at_gte");
    const QString to = RequestFields::query(request, "created_at_lte");
    const QString over = RequestFields::query(request, "value_over");
    const QString under = RequestFields::query(request, "value_under");
    qint64 perPage = RequestFields::query(request, "per_page").toLongLong();
    if (perPage <= 0) perPage = kDealsPage;
    qint64 page = RequestFields::query(request, "page").toLongLong();
    if (page <= 0) page = 1;

    QList<const Json*> matching;
    // Newest first, as the service lists them.
    for (auto it = org.opportunities.constEnd(); it != org.opportunities.constBegin();) {
        --it;
        const Json& o = it.value();
        if (!ok || o["status"].is_null() || o["status"]["pipeline"]["id"] != pipeline) continue;
        if (!search.isEmpty()) {
            const QStringList fields = {QString::fromStdString(textOf(o.value("name", Json(nullptr)))),
                                        QString::fromStdString(textOf(o.value("opportunity_number", Json(nullptr)))),
                                        nameOfLink(o.value("contact", Json(nullptr))),
                                        nameOfLink(o.value("company", Json(nullptr)))};
            if (std::none_of(fields.begin(), fields.end(),
                             [&](const QString& f) { return f.contains(search, Qt::CaseInsensitive); }))
                continue;
        }
        if (!stages.isEmpty() && !stages.contains(QString::number(o["status"]["id"].get<qint64>()))) continue;
        if (!sources.isEmpty() && !anyIdIn(Json::array({o.value("source", Json(nullptr))}), sources)) continue;
        if (!assets.isEmpty() &&
            !assets.contains(QString::fromStdString(textOf(o.value("source_asset", Json(nullptr))))))
            continue;
        if (byOwner && !(o["owner"].is_object() && owners.contains(QString::fromStdString(textOf(o["owner"]["id"])))))
            continue;
        if (!reasons.isEmpty() && !anyIdIn(Json::array({o.value("reason", Json(nullptr))}), reasons)) continue;
        if (!tags.isEmpty() && !anyIdIn(o.value("tags", Json::array()), tags)) continue;
        // Every deal holds the products 1 and 2.
        if (!products.isEmpty() && !products.contains(QStringLiteral("1")) && !products.contains(QStringLiteral("2")))
            continue;
        const QString created = dayOf(o.value("created_at", Json(nullptr)));
        if (!from.isEmpty() && (created.isEmpty() || created < from)) continue;
        if (!to.isEmpty() && (created.isEmpty() || created > to)) continue;
        const auto value = valueOf(o);
        if (!over.isEmpty() && (!value || *value < over.toDouble())) continue;
        if (!under.isEmpty() && (!value || *value > under.toDouble())) continue;
        matching << &o;
    }
    QString ordering = RequestFields::query(request, "ordering").trimmed();
    if (!ordering.isEmpty()) {
        const bool descending = ordering.startsWith(u'-');
        if (descending) ordering.remove(0, 1);
        static const QStringList known = {QStringLiteral("value"),      QStringLiteral("name"),
                                          QStringLiteral("owner"),      QStringLiteral("status_since"),
                                          QStringLiteral("created_at"), QStringLiteral("modified_at")};
        if (known.contains(ordering))
            std::stable_sort(matching.begin(), matching.end(), [&](const Json* a, const Json* b) {
                const QString ka = sortKey(*a, ordering);
                const QString kb = sortKey(*b, ordering);
                // Deals without the key come last either way.
                if (ka.isEmpty() || kb.isEmpty()) return !ka.isEmpty() && kb.isEmpty();
                return descending ? kb < ka : ka < kb;
            });
    }
    const qint64 count = qint64(matching.size());
    Json results = Json::array();
    for (qint64 i = (page - 1) * perPage; i < count && i < page * perPage; ++i) results.push_back(*matching[i]);
    return {{"count", count},
            {"next", page * perPage < count ? Json(page + 1) : Json(nullptr)},
            {"previous", page > 1 ? Json(page - 1) : Json(nullptr)},
            {"results", results}};
}

}  // namespace standin
