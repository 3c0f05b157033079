#include <gtest/gtest.h>

#include "squad_fixture.h"
#include "store/box.h"

using namespace squad_data;
using namespace squad_domain;
using testing_support::await;
using testing_support::processEventsUntil;

// The threads module and the streamed chat resumption are wired but not used
// by the program: their reading operations say so instead of sending.
TEST(SquadThreads, TheUnusedOperationsFailWithoutSendingAndTheLocalListCanBeWatched) {
    SquadFixture f;
    ThreadsRepositoryImpl threads(std::make_shared<ThreadsApiService>(SquadDataModule::getSquadDio(f.parts)),
                                  std::make_shared<ThreadsLocalSourceImpl>(f.store));
    EXPECT_TRUE(otherMessage(failureOf(await(threads.getThreadMessages({"th-1"})))));
    EXPECT_TRUE(otherMessage(failureOf(await(threads.getThreadOptions({"th-1"})))));
    EXPECT_TRUE(otherMessage(failureOf(await(threads.syncRecentChats({1})))));
    EXPECT_TRUE(f.server.requests().isEmpty());

    await(f.store->write([](store::Transaction& tx) {
        for (const auto& [page, order, title] : {std::tuple{1, 2, "second"}, {2, 1, "other page"}, {1, 1, "first"}}) {
            ThreadBox thread{.title = title};
            ThreadsListBox entry{0, page, order, {tx.put(threadBoxSchema(), thread), std::nullopt}};
            tx.put(threadsListBoxSchema(), entry);
        }
    }));
    Recorder recorder(threads.streamRecentChats({1}));
    ASSERT_TRUE(processEventsUntil([&] { return !recorder.values.isEmpty(); }));
    QStringList titles;
    for (const ThreadEntity& thread : recorder.values[0]) titles << thread.title.value_or("?");
    EXPECT_EQ(titles, (QStringList{"first", "second"}));

    Recorder resumed(f.chat->resumeChat({"ap-1"}));
    ASSERT_TRUE(processEventsUntil([&] { return !resumed.values.isEmpty(); }));
    EXPECT_TRUE(otherMessage(failureOf(resumed.values[0])));
}
