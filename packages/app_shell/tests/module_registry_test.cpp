#include <gtest/gtest.h>

#include <stdexcept>

#include "app_shell/module_registry.h"
#include "fake_module.h"
#include "testing/await.h"

using app_shell::ModuleRegistry;
using testing_support::await;

namespace {

struct Registry {
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::shared_ptr<FakeModule> chat = std::make_shared<FakeModule>(QStringLiteral("openConversations"), journal);
    std::shared_ptr<FakeModule> hrm = std::make_shared<FakeModule>(QStringLiteral("openHrm"), journal);
    common::ServiceLocator locator;

    ModuleRegistry make() { return ModuleRegistry({chat, hrm}); }
};

TEST(ModuleRegistry, InitialisesOnceOnFirstRequestAndOpensOnEveryDispatch) {
    Registry r;
    r.chat->initDelayMs = 20;
    ModuleRegistry registry = r.make();
    EXPECT_TRUE(r.journal->isEmpty()) << "nothing starts before it is asked for";

    // Start-up prepares the chat module; a later event waits for the same initialisation.
    await(registry.ensureInit(QStringLiteral("openConversations"), r.locator));
    await(registry.ensureInit(QStringLiteral("openConversations"), r.locator));
    await(registry.dispatch(QStringLiteral("openHrm"), r.locator));
    await(registry.dispatch(QStringLiteral("openHrm"), r.locator));

    EXPECT_EQ(*r.journal, QStringList({"init openConversations", "ready openConversations", "init openHrm",
                                       "ready openHrm", "open openHrm", "open openHrm"}));
}

TEST(ModuleRegistry, OverlappingRequestsShareOneInitialisationAndOpenInArrivalOrder) {
    Registry r;
    r.hrm->initDelayMs = 30;
    ModuleRegistry registry = r.make();

    auto first = registry.dispatch(QStringLiteral("openHrm"), r.locator);
    auto second = registry.dispatch(QStringLiteral("openHrm"), r.locator);
    auto waiting = registry.ensureInit(QStringLiteral("openHrm"), r.locator);
    await(std::move(first));
    await(std::move(second));
    await(std::move(waiting));

    EXPECT_EQ(*r.journal, QStringList({"init openHrm", "ready openHrm", "open openHrm", "open openHrm"}));
}

TEST(ModuleRegistry, FailedInitialisationIsKeptAndTheModuleNeverOpens) {
    Registry r;
    r.hrm->failInit = true;
    ModuleRegistry registry = r.make();

    EXPECT_THROW(await(registry.dispatch(QStringLiteral("openHrm"), r.locator)), std::runtime_error);
    EXPECT_THROW(await(registry.ensureInit(QStringLiteral("openHrm"), r.locator)), std::runtime_error);
    EXPECT_THROW(await(registry.dispatch(QStringLiteral("openHrm"), r.locator)), std::runtime_error);

    EXPECT_EQ(*r.journal, QStringList({"init openHrm"})) << "not retried, never opened";
    // Other modules are not affected.
    await(registry.dispatch(QStringLiteral("openConversations"), r.locator));
    EXPECT_TRUE(r.journal->contains("open openConversations"));
}

TEST(ModuleRegistry, UnknownTagsAreIgnored) {
    Registry r;
    ModuleRegistry registry = r.make();

    EXPECT_TRUE(registry.handles(QStringLiteral("openHrm")));
    EXPECT_FALSE(registry.handles(QStringLiteral("openCalendar")));
    await(registry.dispatch(QStringLiteral("openCalendar"), r.locator));
    await(registry.ensureInit(QStringLiteral("openCalendar"), r.locator));
    EXPECT_TRUE(r.journal->isEmpty());
}

TEST(ModuleRegistry, ALaterModuleWithTheSameTagReplacesTheEarlierOne) {
    Registry r;
    auto failingFirst = std::make_shared<FakeModule>(QStringLiteral("openMail"), r.journal);
    failingFirst->failInit = true;
    auto working = std::make_shared<FakeModule>(QStringLiteral("openMail"), r.journal);
    ModuleRegistry registry({failingFirst, working});

    EXPECT_NO_THROW(await(registry.dispatch(QStringLiteral("openMail"), r.locator)));
    EXPECT_EQ(*r.journal, QStringList({"init openMail", "ready openMail", "open openMail"}));
}

}  // namespace
