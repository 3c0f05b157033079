#pragma once

#include <initializer_list>

namespace testing_support {

// True when Qt runs on a real X server (a test main's Xvfb) and every one of
// `tools` (xclip, xdotool, ...) is installed. Without them: a test failure
// when the test script requires the display (QUORVEL_REQUIRE_DISPLAY), and
// false, for the caller to skip, when it does not.
bool haveDisplayTools(std::initializer_list<const char*> tools, bool onXServer = true);

}  // namespace testing_support
