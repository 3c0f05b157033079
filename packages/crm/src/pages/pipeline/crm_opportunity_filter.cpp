/*
 * Holds one immutable set of opportunity criteria and converts it between the edited form, the
 * query's filter object and the stored view form, and tests single rows against it. Instances come
 * from make() or copyWith() as shared pointers to const, so an edit yields a new object and the
 * old one stays valid for its holders. toView() and fromView() write and read the same text keys.
 * The sort functions turn a row into a key and compare keys, and crmSortOrdering() has to name the
 * same order that crmCompareKeys() produces.
 */
#include "crm/pages/pipeline/crm_opportunity_filter.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QStringList>

namespace crm {

using crm_domain::CrmOpportunityEntity;

namespace {

template <class T>
QList<T> distinct(const QList<T>& items) {
    QList<T> out;
    for (const T& item : items) crm_domain::CrmOpportunityFilters::addOnce(out, item);
    return out;
}

QString dayText(const QDateTime& time) { return time.date().toString(QStringLiteral("yyyy-MM-dd")); }

// A whole number without a fraction, any other in its shortest form.
QString numberText(double value) {
    // The range test comes before the cast because converting a double outside the range of qint64
    // is undefined. 12500.0 gives "12500", while 12500.5 goes on to the shortest form.
    if (value == std::trunc(value) && std::abs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

template <class T>
void putIds(QList<std::pair<QString, QVariant>>& out, const char* key, const QList<T>& ids) {
    // An empty list writes no key at all, and fromView() reads a missing key back as an empty
    // list, so the round trip holds.
    if (ids.isEmpty()) return;
    // Even a single id goes out as a QStringList, since jsonOf() on the page writes an array for
    // that type only.
    QStringList texts;
    for (const T& id : ids) {
        if constexpr (std::is_same_v<T, QString>)
            texts << id;
        else
            texts << QString::number(id);
    }
    out.emplace_back(QString::fromLatin1(key), texts);
}

// A view value as texts: a list gives its present members, a single value its text.
QStringList textsOf(const QVariantMap& filters, const char* key) {
    const auto it = filters.constFind(QString::fromLatin1(key));
    // A missing key, an invalid value and a null all read as no texts, which the callers turn into
    // an empty list or nullopt.
    if (it == filters.constEnd() || !it->isValid() || it->isNull()) return {};
    if (it->metaType().id() == QMetaType::QVariantList || it->metaType().id() == QMetaType::QStringList) {
        QStringList out;
        for (const QVariant& v : it->toList())
            if (v.isValid() && !v.isNull()) out << v.toString();
        return out;
    }
    return {it->toString()};
}

// Text that is not a whole number is dropped without failing the rest: "3", "x", " 5 " gives 3 and
// 5.
QList<qint64> idsOf(const QVariantMap& filters, const char* key) {
    QList<qint64> out;
    for (const QString& text : textsOf(filters, key)) {
        bool ok = false;
        const qint64 id = text.trimmed().toLongLong(&ok);
        if (ok) crm_domain::CrmOpportunityFilters::addOnce(out, id);
    }
    return out;
}

std::optional<QDateTime> dateOf(const QVariantMap& filters, const char* key) {
    const QStringList texts = textsOf(filters, key);
    if (texts.isEmpty()) return std::nullopt;
    const QString text = texts.first().trimmed();
    // A bare day is local midnight; a longer text is a date-time.
    const QDate day = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (day.isValid()) return QDateTime(day, QTime(0, 0));
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid()) return std::nullopt;
    // Later code takes the day with date(), so the time must be local first: at an offset of
    // +02:00, 23:00 UTC on the 5th is 01:00 on the 6th.
    return time.toLocalTime();
}

// Unreadable text gives nullopt, which means no limit, and not a limit of 0.
std::optional<double> numberOf(const QVariantMap& filters, const char* key) {
    const QStringList texts = textsOf(filters, key);
    if (texts.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = texts.first().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

// Duplicates are removed here because make(), copyWith() and fromView() all end in this
// constructor. fromView() passes the source asset ids as they were stored, so it relies on this
// step.
CrmOpportunityFilter::CrmOpportunityFilter(Fields fields) : m_fields(std::move(fields)) {
    m_fields.stageIds = distinct(m_fields.stageIds);
    m_fields.sourceIds = distinct(m_fields.sourceIds);
    m_fields.sourceAssetIds = distinct(m_fields.sourceAssetIds);
    m_fields.responsibleIds = distinct(m_fields.responsibleIds);
    m_fields.lostReasonIds = distinct(m_fields.lostReasonIds);
    m_fields.tagIds = distinct(m_fields.tagIds);
    m_fields.productIds = distinct(m_fields.productIds);
}

CrmOpportunityFilterPtr CrmOpportunityFilter::make(Fields fields) {
    return std::make_shared<const CrmOpportunityFilter>(std::move(fields));
}

// One shared instance serves all callers. The page compares filters by pointer, so clearing a page
// that was opened with this instance counts as no change.
const CrmOpportunityFilterPtr& CrmOpportunityFilter::empty() {
    static const CrmOpportunityFilterPtr none = make();
    return none;
}

// Counts kinds of criteria and not the chosen values, and each range is one kind: three stages
// with a start day and an end day give 2.
int CrmOpportunityFilter::count() const {
    const Fields& f = m_fields;
    return int(!f.stageIds.isEmpty()) + int(!f.sourceIds.isEmpty()) + int(!f.sourceAssetIds.isEmpty()) +
           int(!f.responsibleIds.isEmpty()) + int(!f.lostReasonIds.isEmpty()) + int(!f.tagIds.isEmpty()) +
           int(!f.productIds.isEmpty()) + int(f.createdFrom || f.createdTo) + int(f.valueMin || f.valueMax);
}

// A list in the change is optional, so an empty list that is present clears the field. Dates and
// limits are functions instead: an unset function leaves the field alone, and one that returns
// nullopt clears it.
CrmOpportunityFilterPtr CrmOpportunityFilter::copyWith(const CrmOpportunityFilterChange& change) const {
    Fields f = m_fields;
    if (change.stageIds) f.stageIds = *change.stageIds;
    if (change.sourceIds) f.sourceIds = *change.sourceIds;
    if (change.sourceAssetIds) f.sourceAssetIds = *change.sourceAssetIds;
    if (change.responsibleIds) f.responsibleIds = *change.responsibleIds;
    if (change.lostReasonIds) f.lostReasonIds = *change.lostReasonIds;
    if (change.tagIds) f.tagIds = *change.tagIds;
    if (change.productIds) f.productIds = *change.productIds;
    if (change.createdFrom) f.createdFrom = change.createdFrom();
    if (change.createdTo) f.createdTo = change.createdTo();
    if (change.valueMin) f.valueMin = change.valueMin();
    if (change.valueMax) f.valueMax = change.valueMax();
    return make(std::move(f));
}

crm_domain::CrmOpportunityFilters CrmOpportunityFilter::toApi() const {
    const Fields& f = m_fields;
    crm_domain::CrmOpportunityFilters api;
    api.stageIds = f.stageIds;
    api.sourceIds = f.sourceIds;
    api.sourceAssetIds = f.sourceAssetIds;
    api.responsibleIds = f.responsibleIds;
    api.lostReasonIds = f.lostReasonIds;
    api.tagIds = f.tagIds;
    api.productIds = f.productIds;
    if (f.createdFrom) api.createdFrom = f.createdFrom->date();
    if (f.createdTo) api.createdTo = f.createdTo->date();
    api.valueMin = f.valueMin;
    api.valueMax = f.valueMax;
    return api;
}

namespace {

// The service's plain decimals ("12500.50", "-3", ".5"): its digits as one
// whole number over a power of ten, which rounds as a full parse does while
// both are exact in a double. Anything else (exponents, "inf", long digit
// runs) is none, and the caller parses it in full.
std::optional<double> plainDecimal(QStringView text) {
    // Powers of ten up to 1e22 are exact in a double, so the division further down rounds only
    // once.
    static constexpr double kTens[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    quint64 digits = 0;
    int count = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // Leading zeros count towards the 15 digits too. The cap keeps the whole number below 2^53
        // and thus exact as a double; a second point also ends here.
        if (c < u'0' || c > u'9' || ++count > 15) return std::nullopt;
        digits = digits * 10 + (c - u'0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0) return std::nullopt;
    // "-12.50" arrives as digits 1250 with 2 decimals, so 1250 / 100 gives 12.5 and the sign is
    // put back last. Without a point decimals is still -1, and max() turns that into a division by
    // 1.
    const double value = double(digits) / kTens[std::max(decimals, 0)];
    return negative ? -value : value;
}

}  // namespace

// A missing value and an unreadable one both give nullopt. matches() then counts the row as 0,
// while crmSortKey() marks it as absent.
std::optional<double> CrmOpportunityFilter::valueOf(const CrmOpportunityEntity& row) {
    if (!row.value) return std::nullopt;
    const QStringView text = QStringView(*row.value).trimmed();
    if (const auto plain = plainDecimal(text)) return plain;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Tests stages, responsible, creation range and value; the other criteria are not looked at here,
// so true says nothing about them. An empty criterion lets each row through, and a row that lacks
// a stage, owner or creation time fails an active criterion on it.
bool CrmOpportunityFilter::matches(const CrmOpportunityEntity& row) const {
    const Fields& f = m_fields;
    if (!f.stageIds.isEmpty() && (!row.stageId || !f.stageIds.contains(*row.stageId))) return false;
    if (!f.responsibleIds.isEmpty()) {
        if (!row.owner) return false;
        bool ok = false;
        const qint64 owner = QStringView(row.owner->id).trimmed().toLongLong(&ok);
        if (!ok || !f.responsibleIds.contains(owner)) return false;
    }
    if (f.createdFrom) {
        if (!row.createdAt) return false;
        if (row.createdAt->isBefore(common::DateTime::fromQDateTime(*f.createdFrom))) return false;
    }
    if (f.createdTo) {
        if (!row.createdAt) return false;
        // The end day is included whole: an end of 5 March accepts times before 6 March 00:00.
        // Adding a day to the date, and not 24 hours to the time, stays right when the clocks
        // change.
        const QDateTime end(f.createdTo->date().addDays(1), QTime(0, 0));
        if (!row.createdAt->isBefore(common::DateTime::fromQDateTime(end))) return false;
    }
    const double value = valueOf(row).value_or(0);
    if (f.valueMin && value < *f.valueMin) return false;
    if (f.valueMax && value > *f.valueMax) return false;
    return true;
}

// The keys here are the ones fromView() looks up, so a renamed key must change in both and views
// already stored would lose that criterion.
QList<std::pair<QString, QVariant>> CrmOpportunityFilter::toView(qint64 pipelineId) const {
    const Fields& f = m_fields;
    QList<std::pair<QString, QVariant>> out;
    out.emplace_back(QStringLiteral("pipeline"), QStringList{QString::number(pipelineId)});
    putIds(out, "status", f.stageIds);
    putIds(out, "source", f.sourceIds);
    putIds(out, "source_asset", f.sourceAssetIds);
    putIds(out, "owner", f.responsibleIds);
    putIds(out, "lost_reason", f.lostReasonIds);
    putIds(out, "tags", f.tagIds);
    putIds(out, "products", f.productIds);
    if (f.createdFrom) out.emplace_back(QStringLiteral("created_at_gte"), dayText(*f.createdFrom));
    if (f.createdTo) out.emplace_back(QStringLiteral("created_at_lte"), dayText(*f.createdTo));
    if (f.valueMin) out.emplace_back(QStringLiteral("value_over"), numberText(*f.valueMin));
    if (f.valueMax) out.emplace_back(QStringLiteral("value_under"), numberText(*f.valueMax));
    return out;
}

std::pair<CrmOpportunityFilterPtr, std::optional<qint64>> CrmOpportunityFilter::fromView(const QVariantMap& filters) {
    const QList<qint64> pipelines = idsOf(filters, "pipeline");
    Fields f;
    f.stageIds = idsOf(filters, "status");
    f.sourceIds = idsOf(filters, "source");
    f.sourceAssetIds = textsOf(filters, "source_asset");
    f.responsibleIds = idsOf(filters, "owner");
    f.lostReasonIds = idsOf(filters, "lost_reason");
    f.tagIds = idsOf(filters, "tags");
    f.productIds = idsOf(filters, "products");
    f.createdFrom = dateOf(filters, "created_at_gte");
    f.createdTo = dateOf(filters, "created_at_lte");
    f.valueMin = numberOf(filters, "value_over");
    f.valueMax = numberOf(filters, "value_under");
    // The pipeline is returned beside the filter because Fields does not hold it. Only a single
    // distinct id counts: "5", "5" gives 5, while "5", "6" or no id gives nullopt.
    return {make(std::move(f)), pipelines.size() == 1 ? std::optional(pipelines.first()) : std::nullopt};
}

QString crmSortLabel(CrmOpportunitySort sort) {
    switch (sort) {
        case CrmOpportunitySort::value: return QStringLiteral("Value");
        case CrmOpportunitySort::title: return QStringLiteral("Title");
        case CrmOpportunitySort::responsible: return QStringLiteral("Responsible");
        case CrmOpportunitySort::inStage: return QStringLiteral("In stage");
        case CrmOpportunitySort::createdAt: return QStringLiteral("Created At");
        case CrmOpportunitySort::modifiedAt: return QStringLiteral("Modified At");
    }
    return {};
}

QString crmSortOrderingKey(CrmOpportunitySort sort) {
    switch (sort) {
        case CrmOpportunitySort::value: return QStringLiteral("value");
        case CrmOpportunitySort::title: return QStringLiteral("name");
        case CrmOpportunitySort::responsible: return QStringLiteral("owner");
        case CrmOpportunitySort::inStage: return QStringLiteral("status_since");
        case CrmOpportunitySort::createdAt: return QStringLiteral("created_at");
        case CrmOpportunitySort::modifiedAt: return QStringLiteral("modified_at");
    }
    return {};
}

// Time in stage is ordered by the moment of entry, and the longest stay has the earliest entry. So
// inStage descending gives "status_since" and ascending gives "-status_since", the reverse of the
// other sorts.
QString crmSortOrdering(CrmOpportunitySort sort, bool descending) {
    const bool inverted = sort == CrmOpportunitySort::inStage;
    const bool minus = inverted ? !descending : descending;
    return (minus ? QStringLiteral("-") : QString()) + crmSortOrderingKey(sort);
}

// Leaves present false where the row has nothing to sort by. Texts are lowered here so that the
// case-sensitive comparison later ignores case.
CrmSortKey crmSortKey(CrmOpportunitySort sort, const CrmOpportunityEntity& row) {
    CrmSortKey key;
    const auto time = [&key](const std::optional<common::DateTime>& t) {
        key.present = t.has_value();
        if (t) key.time = t->microsecondsSinceEpoch();
    };
    switch (sort) {
        case CrmOpportunitySort::value:
            if (const auto v = CrmOpportunityFilter::valueOf(row)) {
                key.present = true;
                key.number = *v;
            }
            break;
        case CrmOpportunitySort::title:
            key.present = true;
            key.text = row.name.toLower();
            break;
        case CrmOpportunitySort::responsible:
            if (row.owner) {
                key.present = true;
                key.text = row.owner->name.toLower();
            }
            break;
        case CrmOpportunitySort::inStage: time(row.stageEnteredAt); break;
        case CrmOpportunitySort::createdAt: time(row.createdAt); break;
        case CrmOpportunitySort::modifiedAt: time(row.modifiedAt); break;
    }
    return key;
}

int crmCompareKeys(CrmOpportunitySort sort, const CrmSortKey& a, const CrmSortKey& b, bool descending) {
    // Absent keys are settled before the direction is applied, so these rows stay last both
    // ascending and descending.
    if (!a.present && !b.present) return 0;
    if (!a.present) return 1;
    if (!b.present) return -1;
    int c = 0;
    switch (sort) {
        case CrmOpportunitySort::value: c = a.number < b.number ? -1 : b.number < a.number ? 1 : 0; break;
        case CrmOpportunitySort::title:
        case CrmOpportunitySort::responsible: c = QString::compare(a.text, b.text, Qt::CaseSensitive); break;
        default: c = a.time < b.time ? -1 : b.time < a.time ? 1 : 0; break;
    }
    // QString::compare promises only a sign, so the result is reduced to -1, 0 or 1.
    c = (c > 0) - (c < 0);
    // Plain keys ascend unless descending; the time in stage the other way round.
    const bool flip = descending != (sort == CrmOpportunitySort::inStage);
    return flip ? -c : c;
}

// Builds both keys on each call, which parses the value text again. For a long list, make the keys
// once and use crmCompareKeys().
int crmSortCompare(CrmOpportunitySort sort, const CrmOpportunityEntity& a, const CrmOpportunityEntity& b,
                   bool descending) {
    return crmCompareKeys(sort, crmSortKey(sort, a), crmSortKey(sort, b), descending);
}

}  // namespace crm
