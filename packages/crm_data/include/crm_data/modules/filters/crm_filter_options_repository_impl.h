#pragma once

#include <memory>

#include "crm_data/modules/filters/sources/remote/crm_filter_options_api_service.h"
#include "crm_domain/modules/filters/repositories/crm_filter_options_repository.h"

namespace crm_data {

// Every list but the countries is the first page of its route, in the
// answer's order ("next" is not followed). The countries come from up to
// five pages, one after another, sorted by label code unit by code unit; a
// failing page fails them all.
class CrmFilterOptionsRepositoryImpl : public crm_domain::CrmFilterOptionsRepository {
public:
    static constexpr int kMaxCountryPages = 5;

    explicit CrmFilterOptionsRepositoryImpl(std::shared_ptr<CrmFilterOptionsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<QList<crm_domain::CrmFilterOptionEntity>>> getOptions(
        crm_domain::CrmFilterOptionKind kind) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmSourceAssetEntity>>> getSourceAssets() override;

private:
    static QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> options(
        std::shared_ptr<CrmFilterOptionsApiService> api, crm_domain::CrmFilterOptionKind kind);
    static QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> countries(
        std::shared_ptr<CrmFilterOptionsApiService> api);

    std::shared_ptr<CrmFilterOptionsApiService> m_api;
};

}  // namespace crm_data
