// The relationship service's user against a stored user of the test's own,
// which comes when the test says.
#include <gtest/gtest.h>

#include "common/service_locator.h"
#include "domain/modules/app_user/repositories/app_user_repository.h"
#include "domain/modules/app_user/usecases/app_user_use_cases.h"
#include "networking/controllers/app_current_user_controller.h"
#include "testing/await.h"

using namespace networking;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Serves as the repository for the controller under test: the user stream is driven by hand
// through `stored`, while the other calls succeed without suspending and the share link is always
// "qr".
class StoredUser : public domain::AppUserRepository {
public:
    common::Stream<std::optional<domain::AppUserEntity>> streamAppUser() override { return stored.stream(); }
    QCoro::Task<common::Result<common::Unit>> syncAppUser() override { co_return common::Right{common::Unit{}}; }
    QCoro::Task<common::Result<common::Unit>> updateAppUser(domain::AppUserEntity) override {
        co_return common::Right{common::Unit{}};
    }
    QCoro::Task<common::Result<QByteArray>> getShareLink() override { co_return common::Right{QByteArray("qr")}; }

    common::StreamController<std::optional<domain::AppUserEntity>> stored;
};

// Users built here differ only in job title, so the title tells which emission has reached the
// controller.
domain::AppUserEntity user(const char* jobTitle) {
    domain::AppUserEntity u;
    u.id = 7;
    u.email = QStringLiteral("ana@northwind.test");
    u.jobTitle = QString::fromLatin1(jobTitle);
    return u;
}

}  // namespace

TEST(AppCurrentUser, AShareLinkThatComesBeforeTheStoredUserIsKeptForIt) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    // Both use cases share this object, so the test feeds the same repository the controller reads
    // its link from.
    const auto repository = std::make_shared<StoredUser>();
    locator.registerSingleton(std::make_shared<domain::GetShareLinkUseCase>(repository));
    locator.registerSingleton(std::make_shared<domain::StreamAppUserUseCase>(repository));
    {
        // The inner block destroys the controller before the final locator reset.
        AppCurrentUserController controller;
        controller.streamCurrentUser();
        // The link fetch finishes before any user has been added, which sets up the early-arrival
        // case.
        await(controller.getUserShareLink());
        EXPECT_FALSE(controller.user.value()) << "no stored user yet";

        // A missing user and a user without a title both read as nullopt, so polling is valid
        // before the first emission.
        const auto jobTitle = [&] { return controller.user.value() ? controller.user.value()->jobTitle : std::nullopt; };
        repository->stored.add(user("Buyer"));
        ASSERT_TRUE(processEventsUntil([&] { return jobTitle() == QStringLiteral("Buyer"); }));
        EXPECT_EQ(controller.user.value()->shareLink, QByteArray("qr"));
        // The stored user's next change keeps it too.
        repository->stored.add(user("Lead buyer"));
        ASSERT_TRUE(processEventsUntil([&] { return jobTitle() == QStringLiteral("Lead buyer"); }));
        EXPECT_EQ(controller.user.value()->shareLink, QByteArray("qr"));

        // After a reset the next user has none until it is fetched again.
        controller.reset();
        // Only the stream is started again and the link is not fetched, so a link found below
        // could only be one that survived the reset.
        controller.streamCurrentUser();
        repository->stored.add(user("Buyer"));
        ASSERT_TRUE(processEventsUntil([&] { return jobTitle() == QStringLiteral("Buyer"); }));
        EXPECT_EQ(controller.user.value()->shareLink, std::nullopt);
    }
    locator.reset();
}
