/*
 * Checks the two-sided Result by building values and failures through two small helpers and
 * reading them back by folding, mapping, swapping and comparing. The last test turns to the
 * failures themselves, their text form and their kind. Failures are held by shared pointer, so
 * several checks hinge on whether two results hold the same object or merely equal content.
 */
#include <gtest/gtest.h>

#include "common/result.h"

using namespace common;

namespace {
Result<int> value(int v) { return Right<int>{v}; }
Result<int> failed(FailurePtr f) { return Left<FailurePtr>{std::move(f)}; }
}  // namespace

TEST(Result, FoldCallsOnlyTheHandlerOfTheSideHeld) {
    // The counters catch a fold that runs both handlers: one fold of each side must leave both at
    // 1, not 2.
    int failureCalls = 0;
    int valueCalls = 0;
    const auto onFailure = [&](const FailurePtr&) {
        ++failureCalls;
        return QString("f");
    };
    const auto onValue = [&](int v) {
        ++valueCalls;
        return QString::number(v);
    };

    EXPECT_EQ(value(7).fold(onFailure, onValue), "7");
    EXPECT_EQ(failed(makeFailure<ResourcesFailure>()).fold(onFailure, onValue), "f");
    EXPECT_EQ(failureCalls, 1);
    EXPECT_EQ(valueCalls, 1);
}

TEST(Result, SidesDefaultsMapSwapAndForEach) {
    const auto failure = makeFailure<OtherFailure>(QString("boom"));
    const Result<int> ok = value(2);
    const Result<int> bad = failed(failure);

    EXPECT_TRUE(ok.isRight());
    EXPECT_TRUE(bad.isLeft());
    EXPECT_EQ(ok.getOrElse(-1), 2);
    EXPECT_EQ(bad.getOrElse(-1), -1);

    const Result<QString> mapped = ok.map([](int v) { return QString::number(v * 10); });
    EXPECT_EQ(mapped.right(), "20");
    const Result<QString> mappedBad = bad.map([](int v) { return QString::number(v); });
    ASSERT_TRUE(mappedBad.isLeft());
    EXPECT_EQ(mappedBad.left(), failure);  // the very same failure passes through

    // A Result keeps its failure on the left, so swapping reverses the type arguments too and puts
    // the failure on the right.
    const Either<int, FailurePtr> swapped = bad.swap();
    ASSERT_TRUE(swapped.isRight());
    EXPECT_EQ(swapped.right(), failure);
    EXPECT_EQ(ok.swap().left(), 2);

    // The order matters: ok sets seen to 2 first, so a handler wrongly run for bad would overwrite
    // it with -100.
    int seen = 0;
    ok.forEach([&](int v) { seen = v; });
    bad.forEach([&](int) { seen = -100; });
    EXPECT_EQ(seen, 2);
}

TEST(Result, EqualityComparesSideAndContent) {
    EXPECT_EQ(value(1), value(1));
    EXPECT_NE(value(1), value(2));
    // Separately made ServerFailures are equal when body and status both match; 400 against 401
    // with the same body is enough to differ.
    const auto server = makeFailure<ServerFailure>(Json{{"detail", "x"}}, 400);
    EXPECT_EQ(failed(server), failed(makeFailure<ServerFailure>(Json{{"detail", "x"}}, 400)));
    EXPECT_NE(failed(server), failed(makeFailure<ServerFailure>(Json{{"detail", "x"}}, 401)));
    EXPECT_NE(failed(server), value(1));
    // Kinds without equality of their own compare by identity.
    const auto resources = makeFailure<ResourcesFailure>();
    EXPECT_EQ(failed(resources), failed(resources));
    EXPECT_NE(failed(resources), failed(makeFailure<ResourcesFailure>()));
}

TEST(Failure, TextFormsAndKindTests) {
    const auto server = makeFailure<ServerFailure>(Json{{"code", "x"}, {"items", {1, "a"}}}, 404);
    // The text form isn't JSON: keys and strings lose their quotes at every depth, so the list
    // holding 1 and "a" prints as [1, a].
    EXPECT_EQ(server->toString(), "ServerFailure{errorObject: {code: x, items: [1, a]}, statusCode: 404}");
    EXPECT_EQ(makeFailure<ServerFailure>(std::nullopt, -1)->toString(),
              "ServerFailure{errorObject: null, statusCode: -1}");
    // Other kinds show only their name, never their message.
    EXPECT_EQ(makeFailure<OtherFailure>(QString("secret detail"))->toString(), "OtherFailure");
    EXPECT_EQ(makeFailure<ResourcesFailure>()->toString(), "ResourcesFailure");
    EXPECT_TRUE(server->is<ServerFailure>());
    EXPECT_FALSE(server->is<OtherFailure>());
}
