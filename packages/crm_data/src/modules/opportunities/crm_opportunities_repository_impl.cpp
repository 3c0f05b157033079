/*
 * Builds the queries and JSON bodies for opportunities, sends them through the API service and
 * turns the answers into entities. Reads and creation run under crmGuarded. Changes go through
 * changeThenReload, which pairs the change with a new fetch of the same opportunity, so callers
 * get the stored detail and not a local guess. The body builders work only on their arguments; the
 * service pointer is the state the calls share, and each lambda holds its own copy.
 */
#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"

#include <stdexcept>

#include "common/number_text.h"
#include "crm_data/crm_change_values.h"
#include "crm_data/crm_guard.h"
#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"
#include "crm_data/modules/opportunities/crm_opportunity_status_parser.h"

namespace crm_data {

using common::Json;
using common::Result;
using namespace crm_domain;

namespace {

// A set in the order of its members, each once.
template <class T>
QList<T> onceEach(const QList<T>& members) {
    // The first occurrence decides the place: 3, 1, 3 gives 3, 1. Each member is searched for in
    // the output, which suits short filter lists but grows with the square of the length.
    QList<T> out;
    for (const T& member : members)
        if (!out.contains(member)) out.append(member);
    return out;
}

// An unset date stays unset, so an open end of a range does not turn into a date in the query.
std::optional<QString> dayOf(const std::optional<QDate>& date) {
    if (!date) return std::nullopt;
    return CrmOpportunitiesRepositoryImpl::day(*date);
}

// An unset bound stays unset and is not sent as 0, which would be a real limit on the value.
std::optional<QString> realText(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return common::numberText(*value);
}

}  // namespace

// Writes year, month and day padded with zeros, so 5 March 2024 gives "2024-03-05" whatever the
// locale. The meetings service uses it too, so both kinds of request depend on this format.
QString CrmOpportunitiesRepositoryImpl::day(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Turns the filters into query parameters. Repeated ids are sent once, dates go as days and value
// limits as number text. Source asset ids are texts and therefore use texts, while the other id
// lists use numbers.
CrmQuery CrmOpportunitiesRepositoryImpl::listQuery(const CrmOpportunityFilters& filters,
                                                   const std::optional<QString>& ordering, std::optional<qint64> page,
                                                   qint64 perPage, qint64 pipelineId,
                                                   const std::optional<QString>& search) {
    CrmQuery query;
    query.number(QStringLiteral("pipeline"), pipelineId)
        .text(QStringLiteral("search"), search)
        .text(QStringLiteral("ordering"), ordering)
        .numbers(QStringLiteral("status"), onceEach(filters.stageIds))
        .numbers(QStringLiteral("source"), onceEach(filters.sourceIds))
        .texts(QStringLiteral("source_asset"), onceEach(filters.sourceAssetIds))
        .numbers(QStringLiteral("owner"), onceEach(filters.responsibleIds))
        .numbers(QStringLiteral("lost_reason"), onceEach(filters.lostReasonIds))
        .numbers(QStringLiteral("tags"), onceEach(filters.tagIds))
        .numbers(QStringLiteral("products"), onceEach(filters.productIds))
        .text(QStringLiteral("created_at_gte"), dayOf(filters.createdFrom))
        .text(QStringLiteral("created_at_lte"), dayOf(filters.createdTo))
        .text(QStringLiteral("value_over"), realText(filters.valueMin))
        .text(QStringLiteral("value_under"), realText(filters.valueMax))
        .number(QStringLiteral("page"), page)
        .number(QStringLiteral("per_page"), perPage);
    return query;
}

// The pipeline and the tender flag are always written; the other keys appear only when they have a
// value. An opportunity with just pipeline 4 gives {"pipeline": 4, "is_tender": false} when it is
// not a tender.
Json CrmOpportunitiesRepositoryImpl::newOpportunityBody(const CrmNewOpportunity& o) {
    Json body = Json::object();
    body["pipeline"] = o.pipelineId;
    if (o.stageId) body["status"] = *o.stageId;
    if (o.sourceId) body["source"] = *o.sourceId;
    // Notes are trimmed first, so notes made only of spaces are left out.
    if (const QString notes = o.notes.trimmed(); !notes.isEmpty()) body["notes"] = notes;
    if (o.closeDate) body["close_date"] = day(*o.closeDate);
    body["is_tender"] = o.isTender;
    if (!o.tagIds.isEmpty()) body["tags"] = onceEach(o.tagIds);
    if (!o.customFieldValues.isEmpty()) body["custom_field_values"] = customFieldValuesJson(o.customFieldValues);
    return body;
}

// Builds an object with one key, so a change touches a single field.
Json CrmOpportunitiesRepositoryImpl::changeBody(const CrmOpportunityChange& change) {
    // Null when the value holds another type than text. A phone change goes through phoneJson only
    // when it holds text; otherwise it is converted like the other fields.
    const auto* text = std::get_if<QString>(&change.value);
    const Json value =
        change.field == CrmOpportunityField::phone && text ? phoneJson(*text) : changeValueJson(change.value);
    return Json{{keyOf(change.field).toStdString(), value}};
}

Json CrmOpportunitiesRepositoryImpl::customFieldValuesBody(const QList<CrmCustomFieldValue>& values) {
    return Json{{"custom_field_values", customFieldValuesJson(values)}};
}

// The reason key is left out when there is none: stage 5 with reason 9 gives {"status": 5,
// "reason": 9}, and without a reason {"status": 5}.
Json CrmOpportunitiesRepositoryImpl::moveBody(qint64 stageId, std::optional<qint64> reasonId) {
    Json body{{"status", stageId}};
    if (reasonId) body["reason"] = *reasonId;
    return body;
}

// The parser reports an unreadable answer as an empty optional, and here that becomes an
// exception, so callers always get a real detail. Call it inside guarded work, as getOpportunity
// and changeThenReload do.
CrmOpportunityDetailEntity CrmOpportunitiesRepositoryImpl::detailOf(const Json& answer) {
    auto detail = CrmOpportunityDetailParser::detail(answer);
    if (!detail) throw CrmFormatError("Not an opportunity");
    return *std::move(detail);
}

QCoro::Task<Result<CrmOpportunitiesPageEntity>> CrmOpportunitiesRepositoryImpl::getOpportunities(
    CrmOpportunityFilters filters, std::optional<QString> ordering, std::optional<qint64> page, qint64 perPage,
    qint64 pipelineId, std::optional<QString> search) {
    // The query is built in the capture list, before the request starts, so the lambda needs
    // neither the filters nor the other arguments.
    return crmGuarded<CrmOpportunitiesPageEntity>(
        QStringLiteral("getOpportunities"), CrmErrorLog::withBody,
        [api = m_api, query = listQuery(filters, ordering, page, perPage, pipelineId,
                                        search)]() -> QCoro::Task<CrmOpportunitiesPageEntity> {
            const CrmOpportunitiesPageApiDto answer = co_await api->getOpportunities(query);
            co_return answer.toEntity();
        });
}

QCoro::Task<Result<CrmOpportunityDetailEntity>> CrmOpportunitiesRepositoryImpl::getOpportunity(qint64 id) {
    return crmGuarded<CrmOpportunityDetailEntity>(QStringLiteral("getOpportunity"), CrmErrorLog::withBody,
                                                  [api = m_api, id]() -> QCoro::Task<CrmOpportunityDetailEntity> {
                                                      const Json answer = co_await api->getOpportunity(id);
                                                      co_return detailOf(answer);
                                                  });
}

namespace {

// Hands crmChangeThenReload two steps, the change and the fetch that supplies the result. The
// change returns common::Unit because its own answer is not used. Both steps must concern the same
// id, or the caller would get the detail of another opportunity.
QCoro::Task<Result<CrmOpportunityDetailEntity>> changeThenReload(QString operation,
                                                                 std::shared_ptr<CrmOpportunitiesApiService> api,
                                                                 qint64 id,
                                                                 std::function<QCoro::Task<common::Unit>()> change) {
    return crmChangeThenReload<CrmOpportunityDetailEntity>(
        std::move(operation), std::move(change), [api, id]() -> QCoro::Task<CrmOpportunityDetailEntity> {
            const Json answer = co_await api->getOpportunity(id);
            co_return CrmOpportunitiesRepositoryImpl::detailOf(answer);
        });
}

}  // namespace

// The new opportunity is read from the answer to the creation itself, so no second request is
// made.
QCoro::Task<Result<CrmOpportunityEntity>> CrmOpportunitiesRepositoryImpl::createOpportunity(
    CrmNewOpportunity opportunity) {
    return crmGuarded<CrmOpportunityEntity>(
        QStringLiteral("createOpportunity"), CrmErrorLog::withBody,
        [api = m_api, body = newOpportunityBody(opportunity)]() -> QCoro::Task<CrmOpportunityEntity> {
            const CrmOpportunityApiDto row = co_await api->createOpportunity(body);
            co_return row.toEntity();
        });
}

// The body is built inside the coroutine and not in the capture list as in the two methods below.
// A capture is evaluated while this function runs, so a phone refused there would throw straight
// out of it instead of failing as part of the change.
QCoro::Task<Result<CrmOpportunityDetailEntity>> CrmOpportunitiesRepositoryImpl::updateOpportunity(
    qint64 id, CrmOpportunityChange change) {
    return changeThenReload(QStringLiteral("updateOpportunity"), m_api, id,
                            [api = m_api, id, change]() -> QCoro::Task<common::Unit> {
                                // A refused phone throws here, before anything is sent.
                                const Json body = changeBody(change);
                                co_await api->update(id, body);
                                co_return common::unit;
                            });
}

QCoro::Task<Result<CrmOpportunityDetailEntity>> CrmOpportunitiesRepositoryImpl::updateCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
    return changeThenReload(QStringLiteral("updateCustomFields"), m_api, id,
                            [api = m_api, id, body = customFieldValuesBody(values)]() -> QCoro::Task<common::Unit> {
                                co_await api->updateCustomFieldValues(id, body);
                                co_return common::unit;
                            });
}

// The stage and the optional reason travel in one body, so both reach the service in a single
// request.
QCoro::Task<Result<CrmOpportunityDetailEntity>> CrmOpportunitiesRepositoryImpl::moveOpportunity(
    qint64 id, qint64 stageId, std::optional<qint64> reasonId) {
    return changeThenReload(QStringLiteral("moveOpportunity"), m_api, id,
                            [api = m_api, id, body = moveBody(stageId, reasonId)]() -> QCoro::Task<common::Unit> {
                                co_await api->move(id, body);
                                co_return common::unit;
                            });
}

QCoro::Task<Result<QList<CrmOpportunityProductEntity>>> CrmOpportunitiesRepositoryImpl::getProducts(
    qint64 opportunityId) {
    return crmGuarded<QList<CrmOpportunityProductEntity>>(
        QStringLiteral("getProducts"), CrmErrorLog::withBody,
        [api = m_api, opportunityId]() -> QCoro::Task<QList<CrmOpportunityProductEntity>> {
            // Asks for one page of kProductsPerPage lines; further pages are not requested.
            const Json answer = co_await api->getProducts(opportunityId, CrmOpportunitiesApiService::kProductsPerPage);
            co_return CrmOpportunityDetailParser::products(answer);
        });
}

// The pipeline id is used twice, to select the statuses in the request and again by the parser
// when it reads them.
QCoro::Task<Result<QList<CrmStageEntity>>> CrmOpportunitiesRepositoryImpl::getStatuses(qint64 pipelineId) {
    return crmGuarded<QList<CrmStageEntity>>(QStringLiteral("getStatuses"), CrmErrorLog::withBody,
                                             [api = m_api, pipelineId]() -> QCoro::Task<QList<CrmStageEntity>> {
                                                 const Json answer = co_await api->getStatuses(pipelineId);
                                                 co_return CrmOpportunityStatusParser::statuses(answer, pipelineId);
                                             });
}

}  // namespace crm_data
