#pragma once

#include <gtest/gtest.h>

#include "sample_user.h"
#include "shared/theme/motion.h"
#include "sheet_helpers.h"

namespace networking_tests {

// The sample user signed in, no sheet or snack bar left, animations off.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        startForTheSampleUser();
        shared::motion::setAnimationsDisabled(true);
        popAll();
        dropSnackBar();
    }
    void TearDown() override {
        popAll();
        dropSnackBar();
        shared::motion::setAnimationsDisabled(false);
    }
};

}  // namespace networking_tests
