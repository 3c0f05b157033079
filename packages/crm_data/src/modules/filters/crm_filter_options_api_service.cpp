#include "crm_data/modules/filters/sources/remote/crm_filter_options_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

namespace {
constexpr qint64 kPerPage = 200;

CrmQuery perPage() { return std::move(CrmQuery().number(QStringLiteral("per_page"), kPerPage)); }
}  // namespace

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::optionsPage(QString path,
                                                                                QList<QPair<QString, QString>> query) {
    const auto response = co_await m_client->get(path, std::move(query));
    co_return CrmFilterOptionsPageApiDto::fromJson(response.data);
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getSources() {
    return optionsPage(QStringLiteral("sources/list"), perPage());
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getTags() {
    return optionsPage(QStringLiteral("tags/list"), perPage());
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getProducts() {
    return optionsPage(QStringLiteral("products/list"), perPage().flag(QStringLiteral("is_active"), true));
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getUsers() {
    return optionsPage(QStringLiteral("users/list"), perPage().flag(QStringLiteral("archived"), false));
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getReasons() {
    return optionsPage(QStringLiteral("reasons/list"),
                       perPage().text(QStringLiteral("closes_opportunity_as"), QStringLiteral("LOST")));
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getIndustries() {
    return optionsPage(QStringLiteral("industries/list"), perPage());
}

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getCompanySizes() {
    return optionsPage(QStringLiteral("company-sizes/list"), perPage());
}

QCoro::Task<common::Json> CrmFilterOptionsApiService::getCountries(qint64 page) {
    const auto response = co_await m_client->get(
        QStringLiteral("countries"),
        CrmQuery().number(QStringLiteral("page"), page).number(QStringLiteral("per_page"), kPerPage));
    co_return response.data;
}

QCoro::Task<CrmSourceAssetsPageApiDto> CrmFilterOptionsApiService::getSourceAssets() {
    const auto response = co_await m_client->get(QStringLiteral("integrations/source-assets"), perPage());
    co_return CrmSourceAssetsPageApiDto::fromJson(response.data);
}

}  // namespace crm_data
