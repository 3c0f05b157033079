/*
 * Checks how the locator makes, shares, names, logs and drops services. The first two tests
 * register services, look them up and compare pointers or the registration log. The last one
 * watches a service's destructor call back into the locator while that service is being removed,
 * which must work for a reset, an unregistration and a replacement alike.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/service_locator.h"

using common::ServiceLocator;

namespace {
// Counts constructions in a static shared by all tests here, so a test that reads made must set it
// to 0 first.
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

    // A name makes a separate registration of the same type, so the unnamed singleton stays as it
    // was and b differs from a.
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
    // An entry gives type, name and lifetime but not the object, so the two int entries look
    // alike; the lookup below shows that 5 is the one in force.
    const std::vector<Registration> expected = {{typeid(Counter), "fresh", Lifetime::factory},
                                                {typeid(int), {}, Lifetime::instance},
                                                {typeid(Counter), {}, Lifetime::lazySingleton},
                                                {typeid(int), {}, Lifetime::instance}};
    EXPECT_EQ(locator.registrations(), expected);
    EXPECT_EQ(*locator.get<int>(), 5);
    locator.reset();
    EXPECT_TRUE(locator.registrations().empty());
}

namespace {
// Asks the locator, as it goes, whether it is still registered there.
struct Asking {
    ServiceLocator* locator = nullptr;
    // Optional, so that a destructor that never ran (no value) differs from one that found nothing
    // registered (false).
    std::optional<bool>* seen = nullptr;
    ~Asking() {
        // The replacement made in the "replaced" case has no locator set, so its own destruction,
        // when the locator goes, asks nothing.
        if (!locator) return;
        *seen = locator->isRegistered<Asking>();
        // Made in the locator as it is then: kept by what is left.
        common::wiringState<Counter>(*locator);
    }
};
}  // namespace

TEST(ServiceLocator, AServiceThatAsksTheLocatorAsItGoesFindsItGone) {
    const std::vector<std::pair<const char*, std::function<void(ServiceLocator&)>>> endings = {
        {"reset", [](ServiceLocator& l) { l.reset(); }},
        {"unregister", [](ServiceLocator& l) { l.unregister<Asking>(); }},
        {"replaced", [](ServiceLocator& l) { l.registerSingleton(std::make_shared<Asking>()); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        ServiceLocator locator;
        std::optional<bool> seen;
        locator.registerSingleton(std::make_shared<int>(1));
        auto asking = std::make_shared<Asking>();
        asking->locator = &locator;
        asking->seen = &seen;
        // Moved, not copied: a reference kept here would delay the destructor past end(locator)
        // and leave seen without a value.
        locator.registerSingleton(std::move(asking));
        end(locator);
        ASSERT_TRUE(seen.has_value());
        // Replaced, the new one is there; otherwise nothing of it is.
        EXPECT_EQ(*seen, std::string(name) == "replaced");
        // Asking's destructor made this Counter through wiringState while the ending was under
        // way, so even reset must not drop it afterwards.
        EXPECT_TRUE(locator.isRegistered<Counter>());
        EXPECT_EQ(locator.isRegistered<int>(), std::string(name) != "reset");
    }
}
