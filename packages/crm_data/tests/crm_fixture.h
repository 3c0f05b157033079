#pragma once

#include <memory>

#include <QUrlQuery>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "crm_data/data_module.h"
#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"
#include "crm_data/modules/custom_fields/crm_custom_fields_repository_impl.h"
#include "crm_data/modules/filters/crm_filter_options_repository_impl.h"
#include "crm_data/modules/lifecycle/crm_lifecycle_repository_impl.h"
#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

// The CRM repositories on real "crm_dio" clients pointed at a fake server,
// with stored tokens and a session holding the "crm" application.
struct CrmFixture {
    CrmFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.crm = server.baseUrl() + QStringLiteral("crm/");
        common::ApiUrl::setHosts(hosts);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        testing_support::await(tokens->setTokens("acc-c", "ref-c"));
        session->setApps(
            {{QStringLiteral("tms"), QStringLiteral("app-tms")}, {QStringLiteral("crm"), QStringLiteral("app-crm")}});
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        lifecycle = std::make_shared<crm_data::CrmLifecycleRepositoryImpl>(
            std::make_shared<crm_data::CrmLifecycleApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
        options = std::make_shared<crm_data::CrmFilterOptionsRepositoryImpl>(
            std::make_shared<crm_data::CrmFilterOptionsApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
        fields = std::make_shared<crm_data::CrmCustomFieldsRepositoryImpl>(
            std::make_shared<crm_data::CrmCustomFieldsApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
    }

    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    std::shared_ptr<common::AuthLocalSource> tokens;
    super_data::ClientParts parts;
    std::shared_ptr<crm_domain::CrmLifecycleRepository> lifecycle;
    std::shared_ptr<crm_domain::CrmFilterOptionsRepository> options;
    std::shared_ptr<crm_domain::CrmCustomFieldsRepository> fields;
};

// The opportunities' and the contacts' repositories on clients of their own.
struct OpportunitiesFixture : CrmFixture {
    crm_data::CrmOpportunitiesRepositoryImpl repository{
        std::make_shared<crm_data::CrmOpportunitiesApiService>(crm_data::CrmDataModule::getCrmDio(parts))};
};

struct ContactsFixture : CrmFixture {
    crm_data::CrmContactsRepositoryImpl repository{
        std::make_shared<crm_data::CrmContactsApiService>(crm_data::CrmDataModule::getCrmDio(parts))};
};

inline QList<QPair<QString, QString>> queryOf(const testing_support::RecordedRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}

template <class T>
common::FailurePtr failureOf(const common::Result<T>& result) {
    return result.isLeft() ? result.left() : nullptr;
}
