/*
 * Exercises the controller registry, which keeps objects by type and tag and runs their lifecycle
 * hooks. Probes write each hook into one shared journal, so a test can compare the order of calls
 * across several controllers. Closing and deleting are separate steps: remove and reset close at
 * once and leave the deletion to a posted event, while shutdown does both before it returns.
 * Guarded pointers tell when an object is really gone.
 */
#include <gtest/gtest.h>
#include <QPointer>

#include "framework_fixture.h"
#include "shared/framework/controller.h"

using namespace shared;

namespace {

QStringList g_journal;

// The name goes in front of each hook in the journal, which tells apart probes that share one
// type.
class Probe : public Controller {
public:
    explicit Probe(QString name = "probe") : m_name(std::move(name)) {}
    void onInit() override { g_journal << m_name + ".init"; }
    void onReady() override { g_journal << m_name + ".ready"; }
    void onClose() override { g_journal << m_name + ".close"; }
    QString m_name;
};

// Registers another controller when it closes, as a base controller reports
// to the root controller, made anew once it has gone.
QPointer<Probe> g_late;
class Reporter : public Controller {
public:
    void onInit() override {}
    void onClose() override { g_late = Controllers::put(std::make_unique<Probe>("late"), "late"); }
};

// Not a controller itself; Greeter joins it to Controller so that an entry can be stored under the
// interface type.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual QString greet() const = 0;
};
class Greeter : public Controller, public IGreeter {
public:
    QString greet() const override { return "hi"; }
};

}  // namespace

class ControllerRegistry : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The journal is global and outlives a test, so entries of the test before would spoil the
        // comparisons.
        g_journal.clear();
    }
};

TEST_F(ControllerRegistry, PutFindByTypeAndTagWithHooksInOrder) {
    Probe* a = Controllers::put(std::make_unique<Probe>("a"));
    Probe* b = Controllers::put(std::make_unique<Probe>("b"), "second");
    EXPECT_EQ(&Controllers::find<Probe>(), a);
    EXPECT_EQ(&Controllers::find<Probe>("second"), b);
    EXPECT_EQ(g_journal, (QStringList{"a.init", "b.init"}));  // ready waits one tick
    // onInit has already run inside put, while onReady waits for the event loop. Both probes are
    // ready only after this flush, in the order they were put.
    testing_support::flushEvents();
    EXPECT_EQ(g_journal, (QStringList{"a.init", "b.init", "a.ready", "b.ready"}));

    // A second put under the same key keeps the first.
    EXPECT_EQ(Controllers::put(std::make_unique<Probe>("dup"), "second"), b);

    QPointer<Probe> gone = b;
    EXPECT_TRUE(Controllers::remove<Probe>("second"));
    // b can still be read here because remove only closes it; the object lives until the deferred
    // deletion is delivered below. After that only the guarded pointer may be used.
    EXPECT_TRUE(b->isClosed());
    EXPECT_FALSE(Controllers::isRegistered<Probe>("second"));
    EXPECT_THROW(Controllers::find<Probe>("second"), ControllerNotFound);
    // Deferred deletions are sent by name, since no event loop runs here that would carry them out
    // by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(g_journal.contains("b.close"));
    EXPECT_FALSE(g_journal.contains("dup.init"));
}

// The last argument of put makes the entry permanent, and the last one of remove forces it out.
// Without force, remove returns false and leaves the entry registered.
TEST_F(ControllerRegistry, PermanentEntriesNeedForce) {
    Controllers::put(std::make_unique<Probe>("p"), {}, true);
    EXPECT_FALSE(Controllers::remove<Probe>());
    EXPECT_TRUE(Controllers::isRegistered<Probe>());
    EXPECT_TRUE(Controllers::remove<Probe>({}, true));
    EXPECT_FALSE(Controllers::isRegistered<Probe>());
}

TEST_F(ControllerRegistry, LazyEntriesAreMadeAtFirstFind) {
    int made = 0;
    Controllers::lazyPut<Probe>([&] {
        ++made;
        return std::make_unique<Probe>("lazy");
    });
    EXPECT_TRUE(Controllers::isRegistered<Probe>());
    EXPECT_EQ(made, 0);
    // The first find runs the factory and onInit; the second returns the same object, so made
    // stays at 1.
    Probe& first = Controllers::find<Probe>();
    EXPECT_EQ(&Controllers::find<Probe>(), &first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(g_journal, QStringList{"lazy.init"});
}

TEST_F(ControllerRegistry, RegistersUnderAnInterface) {
    Controllers::putAs<IGreeter>(std::make_unique<Greeter>());
    EXPECT_EQ(Controllers::find<IGreeter>().greet(), "hi");
    // The key is the type named in putAs, so the object is not found under its own class.
    EXPECT_FALSE(Controllers::isRegistered<Greeter>());
}

TEST_F(ControllerRegistry, ShutdownClosesAndDeletesEveryControllerAtOnceNewestFirst) {
    QPointer<Probe> a = Controllers::put(std::make_unique<Probe>("a"), {}, true);
    Controllers::alias<QObject>(a.data(), "a as object", true);  // closed and deleted once
    Controllers::lazyPut<Probe>([] { return std::make_unique<Probe>("b"); }, "lazy", true);
    Controllers::lazyPut<Probe>([] { return std::make_unique<Probe>("never"); }, "never found");
    QPointer<Probe> c = Controllers::put(std::make_unique<Probe>("c"), "c");
    // Making order decides here, not registration: the lazy entry was registered before c but made
    // after it, so the order made is a, c, b and the closing order b, c, a. The factory that was
    // never asked for is dropped without making anything.
    QPointer<Probe> b = &Controllers::find<Probe>("lazy");  // made after c
    g_journal.clear();

    Controllers::shutdown();

    EXPECT_EQ(g_journal, (QStringList{"b.close", "c.close", "a.close"}));
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(c.isNull());
    EXPECT_FALSE(Controllers::isRegistered<Probe>());
    EXPECT_FALSE(Controllers::isRegistered<Probe>("never found"));
    // The probes' onReady calls were still waiting when the registry shut down; a flush would
    // bring them into the journal if they were not dropped.
    testing_support::flushEvents();
    EXPECT_EQ(g_journal.size(), 3);  // no ready after the close
}

TEST_F(ControllerRegistry, ResetAndShutdownAlsoEndWhatClosingRegistered) {
    const struct {
        const char* name;
        void (*end)();
    } cases[] = {{"reset", &Controllers::reset}, {"shutdown", &Controllers::shutdown}};
    for (const auto& c : cases) {
        g_journal.clear();
        Controllers::put(std::make_unique<Reporter>());
        // Ending the registry closes the Reporter, whose onClose puts a new probe while the
        // registry is being emptied. That latecomer must be initialised, closed and deleted too,
        // or it would survive into the next test.
        c.end();
        EXPECT_FALSE(Controllers::isRegistered<Probe>("late")) << c.name;
        EXPECT_EQ(g_journal, (QStringList{"late.init", "late.close"})) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a reset deletes later
        EXPECT_TRUE(g_late.isNull()) << c.name;
    }
}

// A controller owned elsewhere: the registry starts and closes it, and every
// way out of the registry leaves the object alive for its owner.
TEST_F(ControllerRegistry, NotOwnedEntriesAreClosedButNeverDeleted) {
    const struct {
        const char* name;
        void (*end)();
    } cases[] = {{"remove", [] { Controllers::remove<Probe>("kept"); }},
                 {"reset", &Controllers::reset},
                 {"shutdown", &Controllers::shutdown}};
    for (const auto& c : cases) {
        g_journal.clear();
        // A probe on the stack: if the registry deleted it, the program would break. It is
        // destroyed at the end of the loop body, by which time the registry must have let go of
        // it.
        Probe owned("owned");
        EXPECT_EQ(Controllers::putNotOwned(&owned, "kept"), &owned) << c.name;
        Probe other("other");
        EXPECT_EQ(Controllers::putNotOwned(&other, "kept"), &owned) << c.name;  // the first stays
        EXPECT_EQ(&Controllers::find<Probe>("kept"), &owned) << c.name;
        c.end();
        // Carries out any deletion that was posted, so a wrongly scheduled one would strike while
        // owned is still in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Controllers::isRegistered<Probe>("kept")) << c.name;
        EXPECT_TRUE(owned.isClosed()) << c.name;
        // A probe turned away because the key is taken is never started, so it needs no close
        // either.
        EXPECT_FALSE(other.isInitialized()) << c.name;
        EXPECT_EQ(g_journal, (QStringList{"owned.init", "owned.close"})) << c.name;
    }
}

TEST_F(ControllerRegistry, MadeListsTheControllersMadeSoFarInOrder) {
    EXPECT_TRUE(Controllers::made().isEmpty());
    Controllers::lazyPut<Probe>([] { return std::make_unique<Probe>("lazy"); }, "later");
    Controllers::put(std::make_unique<Probe>("a"), "first");
    // The concrete pointer is needed to register the same object a second time, under Greeter.
    Greeter* greeter = static_cast<Greeter*>(Controllers::putAs<IGreeter>(std::make_unique<Greeter>()));
    Controllers::alias<Greeter>(greeter);
    // A factory not asked for yet is not made; an alias is the same controller.
    EXPECT_EQ(Controllers::made(), (QList<Controllers::Made>{{"(anonymous namespace)::Probe", "first"},
                                                             {"(anonymous namespace)::IGreeter", ""}}));
    Controllers::find<Probe>("later");
    Controllers::remove<Probe>("first");
    // The lazy probe was registered first but comes last, since the list follows the order of
    // making.
    EXPECT_EQ(Controllers::made(), (QList<Controllers::Made>{{"(anonymous namespace)::IGreeter", ""},
                                                             {"(anonymous namespace)::Probe", "later"}}));
    Controllers::remove<Greeter>();
    Controllers::remove<IGreeter>();
    Controllers::remove<Probe>("later");
    EXPECT_TRUE(Controllers::made().isEmpty());
}
