#pragma once

#include "common/http/http_client.h"
#include "common/http/interceptors.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "super_data/data_module.h"

namespace mail_data {

inline const QString kMailCoreDio = QStringLiteral("mailCoreDio");
inline const QString kMailJmapDio = QStringLiteral("mailJmapDio");

// Sends "X-Organization-Domain": the current organisation's domain, which the
// credential store keeps under "organization"; nothing when it is missing or
// empty.
class OrganizationDomainInterceptor : public common::RequestInterceptor {
public:
    explicit OrganizationDomainInterceptor(common::SecureStoragePtr storage) : m_storage(std::move(storage)) {}
    QCoro::Task<common::InterceptorAction> onRequest(common::HttpRequest request) override;

private:
    common::SecureStoragePtr m_storage;
};

class MailDataModule {
public:
    // The bare client of the JMAP server (every address absolute): the
    // headers interceptor; 30 s / 60 s / 300 s.
    static common::HttpClientPtr getMailJmapDio(std::shared_ptr<common::HeadersInterceptor> headers);
    // The client of the core service's mail routes: headers, the
    // organisation's domain, then the authorisation bound to this client;
    // 30 s / 60 s / 60 s.
    static common::HttpClientPtr getMailCoreDio(const super_data::ClientParts& parts,
                                                common::SecureStoragePtr publicStorage);
};

// Registers the two client factories, MailCoreSource, JmapClient and the
// MailRepository as lazy singletons. Builds nothing and sends nothing; needs
// the shared network pieces and "public_storage" registered first.
void configureMailDataDependencies(common::ServiceLocator& locator);

}  // namespace mail_data
