#include "common/on_demand_library.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

// A feature whose module is not there fails where it is used, with an error
// that names the module, and stays closed; every later use fails the same way.
TEST(OnDemandLibraryTest, AMissingModuleIsAnErrorThatNamesIt) {
    common::OnDemandLibrary missing(QStringLiteral("no_such_feature"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            missing.function<void()>("quorvel_anything");
            ADD_FAILURE() << "a missing module gave a function";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("the no_such_feature module cannot be opened"));
        }
        EXPECT_FALSE(missing.isLoaded());
    }
}
