/*
 * Builds a real locator the way an application would and checks what mail registers in it. The
 * network pieces are registered first, then initMailDi runs, and the test only looks things up and
 * sends no request. Comparing the pointers of two lookups shows whether a registration is a
 * factory or a shared instance.
 */
#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "mail_data/di/mail_data_module.h"
#include "mail_data/repositories/mail_repository_impl.h"
#include "mail_di/mail_di.h"
#include "mail_domain/usecases/get_mail_message_use_case.h"
#include "mail_domain/usecases/get_mail_messages_use_case.h"
#include "mail_domain/usecases/get_mail_thread_use_case.h"
#include "mail_domain/usecases/get_mailbox_use_case.h"
#include "mail_domain/usecases/mark_mail_folder_read_use_case.h"
#include "mail_domain/usecases/search_mail_directory_use_case.h"
#include "mail_domain/usecases/send_mail_use_case.h"
#include "mail_domain/usecases/update_mail_message_use_case.h"
#include "super_data/data_module.h"

namespace {

using std::chrono::milliseconds;

TEST(MailDiTest, WiresTheClientsTheSourcesTheRepositoryAndEveryUseCase) {
    common::ApiHosts hosts = common::ApiHosts::defaults();
    // A loopback host that differs from the defaults, so the base address check below proves that
    // the configured host is used. It is set before the clients are built.
    hosts.core = QStringLiteral("http://127.0.0.1:1/core/");
    common::ApiUrl::setHosts(hosts);
    common::ServiceLocator locator;
    // initMailDi relies on these registrations; storage is kept in memory.
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    mail_di::initMailDi(locator);

    const auto core = locator.get<common::HttpClient>(mail_data::kMailCoreDio);
    EXPECT_NE(core, locator.get<common::HttpClient>(mail_data::kMailCoreDio));  // a factory
    EXPECT_EQ(core->options().baseUrl, hosts.core);
    EXPECT_EQ(core->options().connectTimeout, milliseconds(30'000));
    EXPECT_EQ(core->options().receiveTimeout, milliseconds(60'000));
    EXPECT_EQ(core->options().sendTimeout, milliseconds(60'000));
    // Stops the test before the indexing below could run past the end. The order is checked too:
    // headers, organization, authorization, then logging.
    ASSERT_EQ(core->interceptors().size(), 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<common::HeadersInterceptor>(core->interceptors()[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<mail_data::OrganizationDomainInterceptor>(core->interceptors()[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<common::AuthInterceptor>(core->interceptors()[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<common::LoggingInterceptor>(core->interceptors()[3]));

    const auto jmap = locator.get<common::HttpClient>(mail_data::kMailJmapDio);
    EXPECT_TRUE(jmap->options().baseUrl.isEmpty());
    // Sending may take 300,000 ms, five minutes, against one minute for the core client; receiving
    // has the same limit in both.
    EXPECT_EQ(jmap->options().sendTimeout, milliseconds(300'000));
    EXPECT_EQ(jmap->options().receiveTimeout, milliseconds(60'000));
    ASSERT_EQ(jmap->interceptors().size(), 2);
    // Compares pointers, so an equal but separate interceptor would fail.
    EXPECT_EQ(jmap->interceptors()[0], locator.get<common::HeadersInterceptor>());  // the shared one

    // The client, the repository and, at the end, the send use case must be the same object on
    // each lookup. The other use cases are only checked to resolve.
    EXPECT_EQ(locator.get<mail_data::JmapClient>(), locator.get<mail_data::JmapClient>());
    const auto repository = locator.get<mail_domain::MailRepository>();
    EXPECT_TRUE(std::dynamic_pointer_cast<mail_data::MailRepositoryImpl>(repository));
    EXPECT_EQ(repository, locator.get<mail_domain::MailRepository>());
    EXPECT_TRUE(locator.get<mail_domain::GetMailboxUseCase>());
    EXPECT_TRUE(locator.get<mail_domain::GetMailMessagesUseCase>());
    EXPECT_TRUE(locator.get<mail_domain::GetMailThreadUseCase>());
    EXPECT_TRUE(locator.get<mail_domain::GetMailMessageUseCase>());
    EXPECT_TRUE(locator.get<mail_domain::UpdateMailMessageUseCase>());
    EXPECT_TRUE(locator.get<mail_domain::MarkMailFolderReadUseCase>());
    EXPECT_TRUE(locator.get<mail_domain::SearchMailDirectoryUseCase>());
    EXPECT_EQ(locator.get<mail_domain::SendMailUseCase>(), locator.get<mail_domain::SendMailUseCase>());
}

}  // namespace
