#pragma once

namespace live_kit {

// The call page. It is not part of the program yet, so no call page is ever
// showing; the call navigation asks before it opens one.
class CallPage {
public:
    static bool isShowing() { return s_showing; }

private:
    static inline bool s_showing = false;
};

}  // namespace live_kit
