#include <gtest/gtest.h>

#include "common/storage/secure_storage.h"
#include "testing/await.h"

using testing_support::await;

// Talks to a real Secret Service; CTest runs it through scripts/with_keyring
// on a private bus (the "common_keychain" test).
TEST(Keychain, WritesReadsAndDeletesThroughTheSecretService) {
    if (qEnvironmentVariableIsEmpty("QUORVEL_KEYCHAIN_TEST"))
        GTEST_SKIP() << "needs the keyring of scripts/with_keyring";
    const auto storage = common::makeKeychainStorage(QStringLiteral("quorvel-test"));
    await(storage->write(QStringLiteral("access"), QStringLiteral("token-1")));
    EXPECT_EQ(await(storage->read(QStringLiteral("access"))), QString("token-1"));
    await(storage->write(QStringLiteral("access"), QStringLiteral("token-2")));
    EXPECT_EQ(await(storage->read(QStringLiteral("access"))), QString("token-2"));
    await(storage->remove(QStringLiteral("access")));
    EXPECT_EQ(await(storage->read(QStringLiteral("access"))), std::nullopt);
    await(storage->remove(QStringLiteral("access")));  // removing a missing key is no error
}
