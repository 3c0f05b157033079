#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace tessival::testing {
namespace {

using ClosePrototolTest = PluginTest;
using Names = std::vector<std::string>;

// One close request as the window system or tsl_close_window makes it.
Names requestClose(int64_t id) {
    events().clear();
    tsl_close_window(id);
    settle();
    Names names;
    for (const auto& e : events()) {
        if (e.name != "hide" && e.name != "blur") names.push_back(e.name);
    }
    return names;
}

TEST_F(ClosePrototolTest, RegularWindowClosesInThreeStepsDrivenByItsFlags) {
    const int64_t id = createWindow("Mail");
    tsl_show(id);
    settle();

    EXPECT_EQ(requestClose(id), Names{"preconfirm-close"});
    EXPECT_EQ(tsl_check_exist(id), 1);
    EXPECT_EQ(tsl_is_visible(id), 1);

    tsl_set_pre_confirm(id, 1);
    EXPECT_EQ(requestClose(id), Names{"confirm-close"});

    tsl_set_prevent_close(id, 1);
    EXPECT_EQ(requestClose(id), Names{"close"});
    EXPECT_EQ(requestClose(id), Names{"close"});  // flags stay as the application set them
    EXPECT_EQ(tsl_check_exist(id), 1);

    tsl_set_prevent_close(id, 0);
    tsl_set_confirm(id, 1);
    QPointer<QWidget> window = Tessival::FindEntry(id)->hwnd;
    EXPECT_EQ(requestClose(id), Names{});
    EXPECT_EQ(tsl_check_exist(id), 0);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(quitRequests(), std::vector<int>{0});
}

TEST_F(ClosePrototolTest, TheLoopEndsWithTheLastRegularWindowOnly) {
    const int64_t first = createWindow();
    const int64_t second = createWindow();
    const int64_t popup = tsl_create_popup(5, first, 200, 100);
    ASSERT_GE(popup, 0);
    for (int64_t id : {first, second}) {
        tsl_set_pre_confirm(id, 1);
        tsl_set_confirm(id, 1);
    }
    requestClose(first);
    EXPECT_TRUE(quitRequests().empty());
    EXPECT_EQ(tsl_check_exist(popup), 1);
    requestClose(second);
    EXPECT_EQ(quitRequests(), std::vector<int>{0});  // although the pop-up remains
}

TEST_F(ClosePrototolTest, PopupsCloseAtOnceAndNeverEndTheLoop) {
    const int64_t owner = createWindow();
    const int64_t popup = tsl_create_popup(5, owner, 200, 100);
    tsl_set_pre_confirm(popup, 0);  // whatever its flags
    EXPECT_EQ(requestClose(popup), Names{"popup-closed"});
    EXPECT_EQ(tsl_check_exist(popup), 0);
    EXPECT_TRUE(quitRequests().empty());
}

TEST_F(ClosePrototolTest, DestroyAndAClearedFlagNeverEndTheLoop) {
    const int64_t id = createWindow();
    tsl_destroy_window(id);
    settle();
    EXPECT_EQ(tsl_check_exist(id), 0);
    EXPECT_TRUE(quitRequests().empty());

    const int64_t last = createWindow();
    tsl_set_terminate_after_last(0);
    tsl_set_pre_confirm(last, 1);
    tsl_set_confirm(last, 1);
    requestClose(last);
    EXPECT_EQ(tsl_check_exist(last), 0);
    EXPECT_TRUE(quitRequests().empty());
}

TEST_F(ClosePrototolTest, ModalDialogsKeepOnlyTheNewestEnabled) {
    const int64_t owner = createWindow("Owner");
    tsl_show(owner);
    const int64_t d1 = tsl_create_modal_dialog(1, owner, 300, 200, 1, 1, 0, 0, 0);
    tsl_complete_modal_dialog(d1);
    const int64_t d2 = tsl_create_modal_dialog(2, owner, 300, 200, 1, 1, 0, 0, 0);
    tsl_complete_modal_dialog(d2);
    settle();
    auto enabled = [](int64_t id) { return Tessival::FindEntry(id)->hwnd->isEnabled(); };
    EXPECT_FALSE(enabled(owner));
    EXPECT_FALSE(enabled(d1));
    EXPECT_TRUE(enabled(d2));

    tsl_destroy_window(d2);
    settle();
    EXPECT_TRUE(enabled(d1));
    EXPECT_FALSE(enabled(owner));
    tsl_destroy_window(d1);
    settle();
    EXPECT_TRUE(enabled(owner));

    // A modal dialog needs its owner; a non-modal one does without.
    EXPECT_EQ(tsl_create_modal_dialog(3, 9999, 300, 200, 1, 1, 0, 0, 0), -1);
    const int64_t loose = tsl_create_modal_dialog(4, 9999, 300, 200, 0, 1, 0, 0, 0);
    EXPECT_GE(loose, 0);
    tsl_complete_modal_dialog(loose);
    EXPECT_EQ(tsl_is_visible(loose), 1);
    EXPECT_TRUE(enabled(owner));
}

}  // namespace
}  // namespace tessival::testing
