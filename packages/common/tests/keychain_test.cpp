#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "common/storage/secure_storage.h"
#include "testing/await.h"

using testing_support::await;

// Talks to a real Secret Service; CTest runs it through scripts/with_keyring
// on a private bus (the "common_keychain" test).

// A store still getting ready answers what is asked meanwhile, once it is,
// and a read begun ahead gives what a write after it no longer holds. First
// in the keyring's process: its first store opens the process's session with
// the service.
TEST(Keychain, QuestionsAskedWhileTheStoreGetsReadyAreAnswered) {
    if (qEnvironmentVariableIsEmpty("QUORVEL_KEYCHAIN_TEST"))
        GTEST_SKIP() << "needs the keyring of scripts/with_keyring";
    const auto storage = common::makeKeychainStorage(QStringLiteral("quorvel-test"));
    storage->readAhead({QStringLiteral("early-1"), QStringLiteral("early-2")});
    auto first = storage->write(QStringLiteral("early-1"), QStringLiteral("one"));
    auto second = storage->write(QStringLiteral("early-2"), QStringLiteral("two"));
    storage->readAhead({QStringLiteral("early-1")});
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(await(storage->read(QStringLiteral("early-1"))), QString("one")) << "read ahead after its write";
    EXPECT_EQ(await(storage->read(QStringLiteral("early-2"))), QString("two")) << "its read ahead was dropped";
    await(storage->remove(QStringLiteral("early-1")));
    await(storage->remove(QStringLiteral("early-2")));
}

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

// However many questions are in flight, each gets its own answer.
TEST(Keychain, ManyQuestionsAtOnceEachGetTheirOwnAnswer) {
    if (qEnvironmentVariableIsEmpty("QUORVEL_KEYCHAIN_TEST"))
        GTEST_SKIP() << "needs the keyring of scripts/with_keyring";
    const auto storage = common::makeKeychainStorage(QStringLiteral("quorvel-test"));
    auto writeThenRead = [&](int i) -> QCoro::Task<std::optional<QString>> {
        const QString key = QStringLiteral("key-%1").arg(i);
        co_await storage->write(key, QStringLiteral("value-%1").arg(i));
        co_return co_await storage->read(key);
    };
    std::vector<QCoro::Task<std::optional<QString>>> all;
    for (int i = 0; i < 12; ++i) all.push_back(writeThenRead(i));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(await(std::move(all[i])), QStringLiteral("value-%1").arg(i));
    for (int i = 0; i < 12; ++i) await(storage->remove(QStringLiteral("key-%1").arg(i)));
}

// A token written just before the program ends is there at the next start:
// the end of the event loop lets the write finish. Ends the loop's life.
TEST(Keychain, AWriteInFlightWhenTheEventLoopEndsIsThereAtTheNextStart) {
    if (qEnvironmentVariableIsEmpty("QUORVEL_KEYCHAIN_TEST"))
        GTEST_SKIP() << "needs the keyring of scripts/with_keyring";
    auto storage = common::makeKeychainStorage(QStringLiteral("quorvel-test"));
    await(storage->write(QStringLiteral("refresh"), QStringLiteral("before")));
    bool written = false;
    auto write = [](common::SecureStoragePtr s, bool& done) -> QCoro::Task<> {
        co_await s->write(QStringLiteral("refresh"), QStringLiteral("written-at-the-end"));
        done = true;
    };
    write(storage, written);
    ASSERT_FALSE(written) << "the answer comes through the loop";
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return written; }));

    // The next start: a store of its own reads what was written.
    storage.reset();
    const auto next = common::makeKeychainStorage(QStringLiteral("quorvel-test"));
    EXPECT_EQ(await(next->read(QStringLiteral("refresh"))), QString("written-at-the-end"));
    await(next->remove(QStringLiteral("refresh")));
}

// Once the program's event loop has ended, no answer of the credential store
// could be delivered: what is asked then fails at once instead of waiting
// for ever. Runs last in the keyring's process, as it ends that loop's life.
TEST(Keychain, WhatIsAskedAfterTheEventLoopEndedFailsAtOnce) {
    if (qEnvironmentVariableIsEmpty("QUORVEL_KEYCHAIN_TEST"))
        GTEST_SKIP() << "needs the keyring of scripts/with_keyring";
    const auto storage = common::makeKeychainStorage(QStringLiteral("quorvel-test"));
    await(storage->write(QStringLiteral("access"), QStringLiteral("token-1")));
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));

    auto read = storage->read(QStringLiteral("access"));
    ASSERT_TRUE(read.isReady()) << "nothing is waited for";
    EXPECT_THROW(await(std::move(read)), std::runtime_error);
    EXPECT_THROW(await(storage->write(QStringLiteral("access"), QStringLiteral("token-2"))), std::runtime_error);
    EXPECT_THROW(await(storage->remove(QStringLiteral("access"))), std::runtime_error);
}
