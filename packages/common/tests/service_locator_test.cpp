#include <gtest/gtest.h>

#include "common/service_locator.h"

using common::ServiceLocator;

namespace {
struct Counter {
    static inline int made = 0;
    Counter() { ++made; }
};
}  // namespace

TEST(ServiceLocator, SingletonsLazySingletonsFactoriesAndNames) {
    ServiceLocator locator;
    Counter::made = 0;

    locator.registerLazySingleton<Counter>([](ServiceLocator&) { return std::make_shared<Counter>(); });
    EXPECT_EQ(Counter::made, 0);  // made at its first use only
    const auto a = locator.get<Counter>();
    EXPECT_EQ(locator.get<Counter>(), a);
    EXPECT_EQ(Counter::made, 1);

    locator.registerFactory<Counter>([](ServiceLocator&) { return std::make_shared<Counter>(); }, "fresh");
    const auto b = locator.get<Counter>("fresh");
    const auto c = locator.get<Counter>("fresh");
    EXPECT_NE(b, c);
    EXPECT_NE(b, a);

    auto fixed = std::make_shared<Counter>();
    locator.registerSingleton<Counter>(fixed, "fixed");
    EXPECT_EQ(locator.get<Counter>("fixed"), fixed);

    EXPECT_TRUE(locator.isRegistered<Counter>("fixed"));
    EXPECT_FALSE(locator.isRegistered<Counter>("other"));
    EXPECT_THROW(locator.get<Counter>("other"), std::out_of_range);

    locator.reset();
    EXPECT_FALSE(locator.isRegistered<Counter>());
}

TEST(ServiceLocator, KeepsEveryRegistrationInTheOrderMade) {
    using Lifetime = ServiceLocator::Lifetime;
    using Registration = ServiceLocator::Registration;
    ServiceLocator locator;
    locator.registerFactory<Counter>([](ServiceLocator&) { return std::make_shared<Counter>(); }, "fresh");
    locator.registerSingleton<int>(std::make_shared<int>(4));
    locator.registerLazySingleton<Counter>([](ServiceLocator&) { return std::make_shared<Counter>(); });
    locator.registerSingleton<int>(std::make_shared<int>(5));  // replaced, and both kept in the log
    locator.get<Counter>();                                    // a lookup registers nothing
    const std::vector<Registration> expected = {{typeid(Counter), "fresh", Lifetime::factory},
                                                {typeid(int), {}, Lifetime::instance},
                                                {typeid(Counter), {}, Lifetime::lazySingleton},
                                                {typeid(int), {}, Lifetime::instance}};
    EXPECT_EQ(locator.registrations(), expected);
    EXPECT_EQ(*locator.get<int>(), 5);
    locator.reset();
    EXPECT_TRUE(locator.registrations().empty());
}
