/*
 * Reads the choices for the filter lists and the source assets through the API service and turns
 * them into domain entities. The public calls wrap their work in crmGuarded under an operation
 * name and share the service pointer m_api by copying it into a lambda. Most kinds take a single
 * page that optionsOf converts; countries are gathered page by page and sorted here.
 */
#include "crm_data/modules/filters/crm_filter_options_repository_impl.h"

#include <algorithm>

#include "crm_data/crm_guard.h"
#include "crm_data/modules/filters/crm_option_readers.h"

namespace crm_data {

using common::Json;
using common::Result;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmSourceAssetEntity;

// Collects the countries until the answer has no further page or kMaxCountryPages is reached; at
// that limit the rows read so far are returned. Countries with equal labels keep the order in
// which the pages gave them.
QCoro::Task<QList<CrmFilterOptionEntity>> CrmFilterOptionsRepositoryImpl::countries(
    std::shared_ptr<CrmFilterOptionsApiService> api) {
    QList<CrmFilterOptionEntity> all;
    for (qint64 page = 1; page <= kMaxCountryPages; ++page) {
        const Json answer = co_await api->getCountries(page);
        all += countriesOf(answer);
        // An answer that is a bare array carries no "next", so it counts as the last page.
        if (!answer.is_object() || common::json::at(answer, "next").is_null()) break;
    }
    // QString's operator< compares code units: capitals before small letters.
    std::stable_sort(all.begin(), all.end(),
                     [](const CrmFilterOptionEntity& a, const CrmFilterOptionEntity& b) { return a.label < b.label; });
    co_return all;
}

QCoro::Task<QList<CrmFilterOptionEntity>> CrmFilterOptionsRepositoryImpl::options(
    std::shared_ptr<CrmFilterOptionsApiService> api, CrmFilterOptionKind kind) {
    CrmFilterOptionsPageApiDto page;
    switch (kind) {
        case CrmFilterOptionKind::sources: page = co_await api->getSources(); break;
        case CrmFilterOptionKind::tags: page = co_await api->getTags(); break;
        case CrmFilterOptionKind::products: page = co_await api->getProducts(); break;
        case CrmFilterOptionKind::users: page = co_await api->getUsers(); break;
        case CrmFilterOptionKind::lostReasons: page = co_await api->getReasons(); break;
        case CrmFilterOptionKind::industries: page = co_await api->getIndustries(); break;
        case CrmFilterOptionKind::companySizes: page = co_await api->getCompanySizes(); break;
        // Countries are already entities once read, so this case returns directly and skips
        // optionsOf below.
        case CrmFilterOptionKind::countries: {
            QList<CrmFilterOptionEntity> read = co_await countries(api);
            co_return read;
        }
    }
    co_return optionsOf(page);
}

// The lambda is not a coroutine itself: options takes the service and the kind by value, so its
// coroutine holds its own copies.
QCoro::Task<Result<QList<CrmFilterOptionEntity>>> CrmFilterOptionsRepositoryImpl::getOptions(CrmFilterOptionKind kind) {
    return crmGuarded<QList<CrmFilterOptionEntity>>(QStringLiteral("getOptions ") + crm_domain::toString(kind),
                                                    CrmErrorLog::withoutBody,
                                                    [api = m_api, kind]() { return options(api, kind); });
}

QCoro::Task<Result<QList<CrmSourceAssetEntity>>> CrmFilterOptionsRepositoryImpl::getSourceAssets() {
    return crmGuarded<QList<CrmSourceAssetEntity>>(QStringLiteral("getSourceAssets"), CrmErrorLog::withoutBody,
                                                   [api = m_api]() -> QCoro::Task<QList<CrmSourceAssetEntity>> {
                                                       const CrmSourceAssetsPageApiDto page =
                                                           co_await api->getSourceAssets();
                                                       co_return sourceAssetsOf(page);
                                                   });
}

}  // namespace crm_data
