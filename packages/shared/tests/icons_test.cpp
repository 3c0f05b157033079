/*
 * Checks the generated AppIcons class from several sides: its member lists, the defaults its
 * builders apply, the pixels its icons draw, and the naming rule of the CMake script that writes
 * it. Most tests ask AppIcons for a VectorIcon and look at its path, size, colour or rendered
 * image. The last one instead runs the generator on a temporary folder and searches the header
 * text it produces. Pixmaps are created here, so Qt needs a QGuiApplication to exist before these
 * tests run. Tests that depend on screen scaling also share the ScreenScale instance and must set
 * its view size first.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

using namespace shared;

namespace {

// One row of a hand-kept list that is compared with the generated one. The list is written out
// rather than computed, so a change in the naming rule or a moved file shows up as a mismatch
// instead of changing both sides together.
struct ExpectedMember {
    // Member name with its exact letter case. Case matters because "whatsApp" and "whatsapp" are
    // two different rows that draw two different files.
    const char* name;
    // Path including the subfolder, although the subfolder adds nothing to the name:
    // "options/call.svg" belongs to "call", and "nav_bar_images/home_active.svg" to "homeActive".
    const char* file;
};

// Every vector member with the file it draws.
const ExpectedMember kExpectedMembers[] = {{"addIcon", "add_icon.svg"},
                                           {"apple", "apple.svg"},
                                           {"appNetworkingIcon", "app_networking_icon.svg"},
                                           {"arrowBack", "arrow-back.svg"},
                                           {"arrowRightIcon", "arrow_right_icon.svg"},
                                           {"attachCamera", "attach_camera.svg"},
                                           {"attachDocument", "attach_document.svg"},
                                           {"attachMedia", "attach_media.svg"},
                                           {"attachPoll", "attach_poll.svg"},
                                           {"bellRing", "bell_ring.svg"},
                                           {"bin", "bin.svg"},
                                           {"book", "book.svg"},
                                           {"bookMarkIcon", "book_mark_icon.svg"},
                                           {"boxIcon", "box_icon.svg"},
                                           {"briefcase", "options/briefcase.svg"},
                                           {"briefcaseInteraction", "briefcase_interaction.svg"},
                                           {"building4", "building-4.svg"},
                                           {"calendar", "calendar.svg"},
                                           {"calendar2", "calendar-2.svg"},
                                           {"calendarArrowDown", "calendar_arrow_down.svg"},
                                           {"calendarArrowUp", "calendar_arrow_up.svg"},
                                           {"calendarBroken", "calendar_broken.svg"},
                                           {"calendarIcon", "calendar_icon.svg"},
                                           {"calendarOption", "options/calendar_option.svg"},
                                           {"calendarPlace", "calendar_place.svg"},
                                           {"calendarRefresh", "calendar_refresh.svg"},
                                           {"calendarTick", "calendar-tick.svg"},
                                           {"calendarVideo", "calendar_video.svg"},
                                           {"call", "options/call.svg"},
                                           {"cardCheck", "card_check.svg"},
                                           {"cardChecklist", "card_checklist.svg"},
                                           {"cardCircleCheck", "card_circle_check.svg"},
                                           {"cardCircleX", "card_circle_x.svg"},
                                           {"cardClose", "card_close.svg"},
                                           {"cardHelp", "card_help.svg"},
                                           {"cardPencil", "card_pencil.svg"},
                                           {"cardShield", "card_shield.svg"},
                                           {"cardShieldCheck", "card_shield_check.svg"},
                                           {"cardSparkles", "card_sparkles.svg"},
                                           {"cardWaveform", "card_waveform.svg"},
                                           {"category", "options/category.svg"},
                                           {"channelMegaphone", "channel_megaphone.svg"},
                                           {"chatActionCall", "chat_action_call.svg"},
                                           {"chatActionMute", "chat_action_mute.svg"},
                                           {"chatActionVideo", "chat_action_video.svg"},
                                           {"chatBlob", "chat_blob.svg"},
                                           {"chatMuted", "chat_muted.svg"},
                                           {"chatSimpleIcon", "options/chat_simple_icon.svg"},
                                           {"chevronDown", "chevron_down.svg"},
                                           {"chevronLeftThin", "chevron_left_thin.svg"},
                                           {"chevronPrev", "chevron_prev.svg"},
                                           {"chevronRightThin", "chevron_right_thin.svg"},
                                           {"chevronUp", "chevron_up.svg"},
                                           {"circleChecked", "circle_checked.svg"},
                                           {"circleCheckedBlue", "circle_checked_blue.svg"},
                                           {"circleUnchecked", "circle_unchecked.svg"},
                                           {"circleUncheckedIcon", "circle_unchecked_icon.svg"},
                                           {"clockAvailability", "clock_availability.svg"},
                                           {"clockIcon", "clock_icon.svg"},
                                           {"closeCircle", "options/close-circle.svg"},
                                           {"closeCircleFilled", "close_circle_filled.svg"},
                                           {"closeCircleThin", "options/close-circle-thin.svg"},
                                           {"closeSquare", "close-square.svg"},
                                           {"closeSquareIcon", "close_square_icon.svg"},
                                           {"closeSquareOption", "close-square-option.svg"},
                                           {"closeThin", "close_thin.svg"},
                                           {"composerMic", "composer_mic.svg"},
                                           {"composerSend", "composer_send.svg"},
                                           {"composerTrash", "composer_trash.svg"},
                                           {"connection", "options/connection.svg"},
                                           {"connectionIcon", "connection_icon.svg"},
                                           {"copy", "copy.svg"},
                                           {"crmContactsIcon", "crm_contacts_icon.svg"},
                                           {"desktopDeviceIcon", "desktop_device_icon.svg"},
                                           {"deviceShareIcon", "device_share_icon.svg"},
                                           {"dialogIcon", "dialog_icon.svg"},
                                           {"documentText", "options/document-text.svg"},
                                           {"dotsIcon", "dots_icon.svg"},
                                           {"dragGrip", "drag_grip.svg"},
                                           {"edit2", "edit-2.svg"},
                                           {"editSmsIcon", "edit_sms_icon.svg"},
                                           {"en", "en.svg"},
                                           {"expandedCheckmark", "expanded_checkmark.svg"},
                                           {"eyeHiddenIcon", "eye_hidden_icon.svg"},
                                           {"eyeShownIcon", "eye_shown_icon.svg"},
                                           {"fileArchive", "file_archive.svg"},
                                           {"fileAudio", "file_audio.svg"},
                                           {"fileDocument", "file_document.svg"},
                                           {"fileOther", "file_other.svg"},
                                           {"filePicture", "file_picture.svg"},
                                           {"fileText", "file_text.svg"},
                                           {"fileVideo", "file_video.svg"},
                                           {"fingerprintIcon", "fingerprint_icon.svg"},
                                           {"gallery", "gallery.svg"},
                                           {"global", "global.svg"},
                                           {"globeIcon", "globe_icon.svg"},
                                           {"google", "google.svg"},
                                           {"headerEdit", "header_edit.svg"},
                                           {"headerMore", "header_more.svg"},
                                           {"headerPlus", "header_plus.svg"},
                                           {"headerSearch", "header_search.svg"},
                                           {"homeActive", "nav_bar_images/home_active.svg"},
                                           {"homeInactive", "nav_bar_images/home_inactive.svg"},
                                           {"infoCircle", "info-circle.svg"},
                                           {"languageSquare", "options/language-square.svg"},
                                           {"link", "link.svg"},
                                           {"linkedin", "linkedin.svg"},
                                           {"lock", "lock.svg"},
                                           {"lockOption", "options/lock_option.svg"},
                                           {"logoMark", "logo_mark.svg"},
                                           {"logoPlaceholder", "logo_placeholder.svg"},
                                           {"logoutIcon", "logout_icon.svg"},
                                           {"logoutMainIcon", "logout_main_icon.svg"},
                                           {"logoutSettings", "options/logout_settings.svg"},
                                           {"magicStar", "magic_star.svg"},
                                           {"mailIcon", "mail_icon.svg"},
                                           {"meetIcon", "meet_icon.svg"},
                                           {"message", "options/message.svg"},
                                           {"messageAddReaction", "message_add_reaction.svg"},
                                           {"messageCopyFile", "message_copy_file.svg"},
                                           {"messageCopyImage", "message_copy_image.svg"},
                                           {"messageEdit", "message_edit.svg"},
                                           {"messageEmoji", "message_emoji.svg"},
                                           {"messageForward", "message_forward.svg"},
                                           {"messageIcon", "message_icon.svg"},
                                           {"messagePin", "message_pin.svg"},
                                           {"messagePinFilled", "message_pin_filled.svg"},
                                           {"messageQuestion", "options/message-question.svg"},
                                           {"messageReaders", "message_readers.svg"},
                                           {"messageReply", "message_reply.svg"},
                                           {"microsoftIcon", "microsoft_icon.svg"},
                                           {"mobileDeviceIcon", "mobile_device_icon.svg"},
                                           {"moon", "moon.svg"},
                                           {"moreSquare", "more-square.svg"},
                                           {"navConversations", "nav_conversations.svg"},
                                           {"navHome", "nav_home.svg"},
                                           {"navOffice", "nav_office.svg"},
                                           {"navTasks", "nav_tasks.svg"},
                                           {"nextIcon", "next_icon.svg"},
                                           {"notification", "options/notification.svg"},
                                           {"pairDevicesIcon", "pair_devices_icon.svg"},
                                           {"penIcon", "pen_icon.svg"},
                                           {"penUnderline", "pen_underline.svg"},
                                           {"people", "people.svg"},
                                           {"person", "person.svg"},
                                           {"phoneIcon", "phone_icon.svg"},
                                           {"placeholderImageIcon", "placeholder_image_icon.svg"},
                                           {"playRecordIcon", "options/play_record_icon.svg"},
                                           {"plusIcon", "plus_icon.svg"},
                                           {"plusRoundedIcon", "plus-rounded-icon.svg"},
                                           {"postArrowUp", "post_arrow_up.svg"},
                                           {"postBold", "post_bold.svg"},
                                           {"postItalic", "post_italic.svg"},
                                           {"postPlay", "post_play.svg"},
                                           {"postStrike", "post_strike.svg"},
                                           {"postUnderline", "post_underline.svg"},
                                           {"profile2user", "options/profile-2user.svg"},
                                           {"profile2userActive", "nav_bar_images/profile-2user-active.svg"},
                                           {"profileAdd", "profile_add.svg"},
                                           {"profileAddIcon", "profile-add_icon.svg"},
                                           {"profileInactive", "nav_bar_images/profile_inactive.svg"},
                                           {"profilePicPlaceholder", "profile_pic_placeholder.svg"},
                                           {"profileTick", "profile-tick.svg"},
                                           {"questionIcon", "question_icon.svg"},
                                           {"repeat", "repeat.svg"},
                                           {"robot", "options/robot.svg"},
                                           {"scanIcon", "scan_icon.svg"},
                                           {"searchIcon", "search_icon.svg"},
                                           {"searchNormal", "search-normal.svg"},
                                           {"seenAllIcon", "seen_all_icon.svg"},
                                           {"selectAllIcon", "select_all_icon.svg"},
                                           {"selectCircle", "select_circle.svg"},
                                           {"sendIcon", "send_icon.svg"},
                                           {"settingsDevices", "settings_devices.svg"},
                                           {"settingsLanguage", "settings_language.svg"},
                                           {"settingsLearn", "settings_learn.svg"},
                                           {"settingsLogout", "settings_logout.svg"},
                                           {"settingsNotifications", "settings_notifications.svg"},
                                           {"settingsOutline", "settings_outline.svg"},
                                           {"settingsPrivacy", "settings_privacy.svg"},
                                           {"settingsRecorder", "settings_recorder.svg"},
                                           {"settingsResources", "settings_resources.svg"},
                                           {"settingsSecurity", "settings_security.svg"},
                                           {"settingsSupport", "settings_support.svg"},
                                           {"settingsWorkspace", "settings_workspace.svg"},
                                           {"shareIcon", "share_icon.svg"},
                                           {"sheetBack", "sheet_back.svg"},
                                           {"simpleCheckMark", "simple_check_mark.svg"},
                                           {"slidersIcon", "sliders_icon.svg"},
                                           {"smsFilled", "sms_filled.svg"},
                                           {"smsIcon", "sms_icon.svg"},
                                           {"smsIconBold", "sms_icon_bold.svg"},
                                           {"smsInteraction", "sms_interaction.svg"},
                                           {"smsPosition", "sms_position.svg"},
                                           {"smsTracking", "sms_tracking.svg"},
                                           {"sound", "sound.svg"},
                                           {"squareBrandCheckedIcon", "square_brand_checked_icon.svg"},
                                           {"squareCheckedIcon", "square_checked_icon.svg"},
                                           {"squareUncheckedIcon", "square_unchecked_icon.svg"},
                                           {"star", "options/star.svg"},
                                           {"sync", "options/sync.svg"},
                                           {"syncTime", "sync_time.svg"},
                                           {"tagPrice", "options/tag_price.svg"},
                                           {"tagPriceBold", "options/tag_price_bold.svg"},
                                           {"taskAlarm", "task_alarm.svg"},
                                           {"taskArrowNorthEast", "task_arrow_north_east.svg"},
                                           {"taskArrowRight", "task_arrow_right.svg"},
                                           {"taskBed", "task_bed.svg"},
                                           {"taskBriefcase", "task_briefcase.svg"},
                                           {"taskCalendar", "task_calendar.svg"},
                                           {"taskCalendarMonth", "task_calendar_month.svg"},
                                           {"taskCart", "task_cart.svg"},
                                           {"taskCategory", "task_category.svg"},
                                           {"taskCheck", "task_check.svg"},
                                           {"taskCheckCircle", "task_check_circle.svg"},
                                           {"taskChevronDown", "task_chevron_down.svg"},
                                           {"taskCircle", "task_circle.svg"},
                                           {"taskClock", "task_clock.svg"},
                                           {"taskClose", "task_close.svg"},
                                           {"taskCode", "task_code.svg"},
                                           {"taskComment", "task_comment.svg"},
                                           {"taskDoneAll", "task_done_all.svg"},
                                           {"taskEventBusy", "task_event_busy.svg"},
                                           {"taskFlag", "task_flag.svg"},
                                           {"taskFlagFilled", "task_flag_filled.svg"},
                                           {"taskFolder", "task_folder.svg"},
                                           {"taskGlobe", "task_globe.svg"},
                                           {"taskGroup", "task_group.svg"},
                                           {"taskHash", "task_hash.svg"},
                                           {"taskHeartMonitor", "task_heart_monitor.svg"},
                                           {"taskInbox", "task_inbox.svg"},
                                           {"taskLaunch", "task_launch.svg"},
                                           {"taskLock", "task_lock.svg"},
                                           {"taskOpenInNew", "task_open_in_new.svg"},
                                           {"taskPencil", "task_pencil.svg"},
                                           {"taskPerson", "task_person.svg"},
                                           {"taskPlus", "task_plus.svg"},
                                           {"taskRadio", "task_radio.svg"},
                                           {"taskRefresh", "task_refresh.svg"},
                                           {"taskRestaurant", "task_restaurant.svg"},
                                           {"taskSearch", "task_search.svg"},
                                           {"taskStar", "task_star.svg"},
                                           {"taskTag", "task_tag.svg"},
                                           {"taskTimer", "task_timer.svg"},
                                           {"taskToday", "task_today.svg"},
                                           {"taskTree", "task_tree.svg"},
                                           {"taskTwoPeople", "task_two_people.svg"},
                                           {"taskWallet", "task_wallet.svg"},
                                           {"taskWrench", "task_wrench.svg"},
                                           {"teacher", "options/teacher.svg"},
                                           {"telegram", "telegram.svg"},
                                           {"tickCircle", "tick-circle.svg"},
                                           {"tileAiFactory", "tile_ai_factory.svg"},
                                           {"tileCalendar", "tile_calendar.svg"},
                                           {"tileChat", "tile_chat.svg"},
                                           {"tileCms", "tile_cms.svg"},
                                           {"tileCrm", "tile_crm.svg"},
                                           {"tileDefault", "tile_default.svg"},
                                           {"tileDms", "tile_dms.svg"},
                                           {"tileHrm", "tile_hrm.svg"},
                                           {"tileNetworking", "tile_networking.svg"},
                                           {"tileSquad", "tile_squad.svg"},
                                           {"timerIcon", "timer_icon.svg"},
                                           {"toolIcon", "tool_icon.svg"},
                                           {"touchIcon", "touch_icon.svg"},
                                           {"twoPeople", "two_people.svg"},
                                           {"unplugIcon", "unplug_icon.svg"},
                                           {"unselectCircle", "unselect_circle.svg"},
                                           {"user", "options/user.svg"},
                                           {"userFilled", "user_filled.svg"},
                                           {"viber", "viber.svg"},
                                           {"voicePause", "voice_pause.svg"},
                                           {"voicePlay", "voice_play.svg"},
                                           {"warning", "warning.svg"},
                                           {"whatsApp", "whats_app.svg"},
                                           {"whatsapp", "options/whatsapp.svg"},
                                           {"whatsAppIcon", "whats_app_icon.svg"},
                                           {"widgetIcon", "widget_icon.svg"},
                                           {"xSocialIcon", "options/x_social_icon.svg"}};

// Linear search by name. The result points at an element inside the member list and is not a copy,
// so it is good only as long as that list lives. An unknown name gives nullptr, which callers must
// check before reading the member.
const AppIcons::VectorMember* findMember(const QString& name) {
    for (const auto& member : AppIcons::vectorMembers()) {
        // This comparison is case-sensitive, which keeps "whatsApp" and "whatsapp" apart. Ignoring
        // case would return whichever came first for both names, and the file check would then
        // fail for one of them.
        if (QLatin1String(member.name) == name) return &member;
    }
    // Reached only when the whole list has been walked without a match, including the case of an
    // empty list.
    return nullptr;
}

// Draws an icon at ratio 1.0, so an icon 24 wide and 24 high becomes an image of 24 by 24 pixels
// and the tests can address pixels by icon coordinates. The fixed ARGB32 format stores colour that
// is not multiplied by alpha, so a half-transparent red pixel still reads as red. It also gives
// the images one format, which matters because QImage equality compares the format as well as the
// pixels.
QImage render(const VectorIcon& icon) { return icon.pixmap(1.0).toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

// Proves that the two lists match one to one. Equal sizes alone would miss a renamed member, and
// the name lookup alone would miss an extra one. With 279 distinct names expected, 279 members
// present and each expected name found, nothing is left over on either side.
TEST(AppIconsTest, EveryMemberDrawsAnExistingSvg) {
    // Guards the table itself, so a row dropped by accident is noticed. A new icon needs a new row
    // and a change to both numbers. The u suffix matches the unsigned result of std::size and
    // avoids a signed and unsigned comparison inside the macro.
    EXPECT_EQ(std::size(kExpectedMembers), 279u);
    EXPECT_EQ(AppIcons::vectorMembers().size(), 279);
    for (const auto& expected : kExpectedMembers) {
        const auto* member = findMember(QLatin1String(expected.name));
        // Must be an ASSERT, because the following lines read through the pointer. It ends the
        // test at the first missing name, so later rows are not looked at until that one is found.
        ASSERT_NE(member, nullptr) << expected.name;
        // Compares the characters. EXPECT_EQ on two C strings would compare their addresses, which
        // may differ even when the text is equal.
        EXPECT_STREQ(member->file, expected.file) << expected.name;
        // Empty options leave the choice of colour and size to the builder, so this exercises the
        // defaults of each icon in the table.
        const VectorIcon icon = member->builder({});
        // A path in the list does not prove that the file can be loaded, so the built icon is
        // asked as well. The message includes the full path, since the name alone does not tell
        // where the icon looked.
        EXPECT_TRUE(icon.isValid()) << expected.name << " " << icon.filePath().toStdString();
        EXPECT_FALSE(icon.size().isEmpty()) << expected.name;
    }
}

// Pictures in raster form come back by reference to one stored QPixmap. Returning by value would
// not even compile here, because the address of a temporary cannot be taken, and a reference to a
// fresh pixmap per call would give two addresses.
TEST(AppIconsTest, RasterPicturesAreSharedAndLoaded) {
    ASSERT_EQ(AppIcons::rasterMembers().size(), 5);
    for (const auto& member : AppIcons::rasterMembers()) {
        // A QPixmap whose file could not be loaded is null rather than an error, so a wrong path
        // would go unnoticed without this check.
        EXPECT_FALSE(member.picture().isNull()) << member.name;
        EXPECT_EQ(&member.picture(), &member.picture()) << member.name;
    }
    EXPECT_EQ(&AppIcons::promoBanner(), &AppIcons::promoBanner());
    // Pins the pixel size of the picture. Replacing the file with one of another size fails here,
    // and layouts that count on 343 by 120 should be looked at before the number is changed.
    EXPECT_EQ(AppIcons::promoBanner().size(), QSize(343, 120));
}

// Goes through the combinations a builder has to handle: a default colour with nothing given, a
// default replaced by the caller, no default at all, and a width given without a height.
TEST(AppIconsTest, DefaultsApplyOnlyWhenTheCallerGivesNone) {
    const VectorIcon pen = AppIcons::penUnderline();
    // The colour is an optional, so comparing it with a plain colour checks two things at once:
    // that a default was set and that it is this one. An empty optional is unequal to any colour.
    EXPECT_EQ(pen.color(), AppColors::white.s1);
    EXPECT_DOUBLE_EQ(pen.size().width(), 32);

    EXPECT_EQ(AppIcons::telegram().color(), argb(0xFF229ED9));
    EXPECT_EQ(AppIcons::copy().color(), AppColors::grey.s4);
    EXPECT_EQ(AppIcons::profile2userActive().color(), AppColors::secondary.s8);
    // The same member as two lines above, where no options gave grey.s4. A colour from the caller
    // must win over that default and not be mixed with it.
    EXPECT_EQ(AppIcons::copy({.color = AppColors::red.s1}).color(), AppColors::red.s1);

    // A member without a default colour. No colour means no tint, so a picture with several
    // colours of its own keeps them. Giving such a member a default would paint it in one flat
    // colour.
    const VectorIcon plain = AppIcons::google();
    EXPECT_FALSE(plain.color().has_value());
    // With neither a width from the caller nor a default one, the size falls back to what the file
    // itself states.
    EXPECT_EQ(plain.size(), plain.naturalSize());

    // Only the width is given, so the height has to follow from the proportions of the file. For a
    // file of 24 by 12 units, the expected height would be 48 * 12 / 24 = 24. Comparing with the
    // natural size keeps the test valid if the drawing is replaced by one of another shape.
    const VectorIcon wide = AppIcons::searchIcon({.width = 48});
    EXPECT_DOUBLE_EQ(wide.size().width(), 48);
    EXPECT_DOUBLE_EQ(wide.size().height(), 48 * wide.naturalSize().height() / wide.naturalSize().width());
}

// Tinting must replace the colour of painted pixels and leave their alpha alone. The test reads
// the rendered pixels, because the colour reported by the icon says nothing about what was drawn.
TEST(AppIconsTest, TintKeepsTheShapeAndItsSoftEdges) {
    const QColor tint = AppColors::red.s1;
    // The fields are named in the order color, then width, since C++20 designated initializers
    // must follow the order of declaration. Fields left out keep their default values.
    const QImage image = render(AppIcons::circleCheckedBlue({.color = tint, .width = 48}));
    // The first counts pixels with any alpha above 0, the second those among them with alpha below
    // 255, which are the smoothed edge pixels.
    int painted = 0, soft = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A fully transparent pixel carries no meaningful colour, so it is left out of both
            // the counts and the colour check.
            if (pixel.alpha() == 0) continue;
            ++painted;
            if (pixel.alpha() < 255) ++soft;
            // Faint pixels are counted but not compared by colour. Pixmaps usually hold colour
            // multiplied by alpha in 8 bits, and dividing it back magnifies the rounding. At alpha
            // 10 one stored step is about 25 levels of colour, while at alpha 65 it is about 4, so
            // rounding to the nearest step is off by about 2 and fits the tolerance of 3.
            if (pixel.alpha() > 64) {
                EXPECT_NEAR(pixel.red(), tint.red(), 3);
                EXPECT_NEAR(pixel.green(), tint.green(), 3);
                EXPECT_NEAR(pixel.blue(), tint.blue(), 3);
            }
        }
    }
    // An empty image would pass the loop above without a single comparison. This demands more than
    // 768 of the 2304 pixels, which a thin outline or a blank picture would not reach.
    EXPECT_GT(painted, 48 * 48 / 3);
    // A tint that turned partly covered pixels fully opaque or dropped them would leave this at 0
    // and give the icon jagged edges.
    EXPECT_GT(soft, 0);

    // Untinted, the same file keeps its own colour.
    const QImage own = render(AppIcons::circleCheckedBlue({.width = 48}));
    // The point lies on the vertical middle line near the top, where the shape is painted.
    // QColor::rgb() reports alpha as opaque, so only the colour is compared. A redrawn file that
    // leaves this point empty would need another point here and in the green check below.
    EXPECT_EQ(own.pixelColor(24, 10).rgb(), AppColors::info.s1.rgb());

    // Tinted layers are kept per colour and size: another colour or size of
    // the same file is its own picture, and the first comes back unchanged.
    const QImage green = render(AppIcons::circleCheckedBlue({.color = AppColors::green.s1, .width = 48}));
    EXPECT_EQ(green.pixelColor(24, 10).rgb(), AppColors::green.s1.rgb());
    // Half the size, so the point to read is halved too: (24, 10) in the large image becomes (12,
    // 5) here. The size check catches a 48 pixel layer being handed back for a request of 24.
    const QImage small = render(AppIcons::circleCheckedBlue({.color = tint, .width = 24}));
    EXPECT_EQ(small.size(), QSize(24, 24));
    EXPECT_EQ(small.pixelColor(12, 5).rgb(), tint.rgb());
    // Must come after the green and the small renders, since its purpose is to show that they did
    // not overwrite the first layer. The comparison covers the whole image and not one sample
    // point.
    EXPECT_EQ(render(AppIcons::circleCheckedBlue({.color = tint, .width = 48})), image);
}

// Upper, lower and mixed case must lead to one file. The path is compared in lower case because Qt
// resources and many file systems tell "RO.svg" and "ro.svg" apart.
TEST(AppIconsTest, FlagsAreFoundByCodeInAnyLetterCase) {
    // Has to run before getFlag, because the flag width is scaled to the view. The value stays in
    // the shared instance after this test, so another test that depends on scaling should set its
    // own view size rather than count on the order of tests.
    ScreenScale::instance().setViewSize({1280, 800});
    for (const QString& code : {QStringLiteral("ro"), QStringLiteral("RO"), QStringLiteral("Ro")}) {
        const VectorIcon flag = AppIcons::getFlag(code);
        EXPECT_EQ(flag.relativePath(), QStringLiteral("images/flags/ro.svg"));
        EXPECT_TRUE(flag.isValid());
        // Flags differ in proportions. Cover fills the box and cuts off what sticks out, so a flag
        // leaves no empty stripes at the sides.
        EXPECT_EQ(flag.fit(), IconFit::Cover);
        // 80 scaled units come out as 68 at this view size, a factor of 0.85. Changing the view
        // size above changes this number as well.
        EXPECT_DOUBLE_EQ(*flag.width(), 68);  // 80h
    }
    EXPECT_TRUE(AppIcons::getFlag(QStringLiteral("RU")).isValid());
    // An unknown code still returns an icon object. Callers find out through isValid() and do not
    // have to handle a null or an exception.
    EXPECT_FALSE(AppIcons::getFlag(QStringLiteral("zz")).isValid());
}

// A missing picture must not break the layout around it: the icon keeps the requested width, has a
// usable size and renders as fully transparent pixels.
TEST(AppIconsTest, MissingFileDrawsNothingInsteadOfFailing) {
    // Built directly, since the members of AppIcons name files that exist. The colour is given on
    // purpose, because a tint laid over an empty layer could otherwise fill the whole square with
    // red.
    const VectorIcon missing(QStringLiteral("icons/no_such_icon.svg"), AppColors::red.s1, 24.0);
    EXPECT_FALSE(missing.isValid());
    const QImage image = render(missing);
    // No file means no natural proportions, so a width of 24 gives a square. This is an ASSERT
    // because the loop below reads up to pixel (23, 23), which would lie outside a smaller image.
    ASSERT_EQ(image.size(), QSize(24, 24));
    // Stops at the first painted pixel. With EXPECT, a filled square would report 576 failures.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(image.pixelColor(x, y).alpha(), 0);
}

// Runs the real generator script in a separate CMake process on a small set of files. The rule
// shows in the results: the folder and the extension are dropped, hyphens and underscores separate
// words, and each later word gets a capital. "profile-2user-active" splits into profile, 2user and
// active and gives profile2userActive, where the digit leaves "2user" as it is.
TEST(AppIconsTest, GeneratorNamesMembersByTheRule) {
    // Both folders and their contents are removed when these objects go out of scope, also when an
    // ASSERT leaves the test early.
    QTemporaryDir icons;
    QTemporaryDir out;
    ASSERT_TRUE(icons.isValid() && out.isValid());
    // Opening a QFile for writing does not create missing folders, so the subfolder must exist
    // before the loop reaches the file inside it.
    QDir(icons.path()).mkpath(QStringLiteral("nav_bar_images"));
    // Each name covers one case: a hyphen before a digit, a subfolder together with a word that
    // starts with a digit, hyphen and underscore mixed, several underscores, and a PNG, which
    // becomes a pixmap accessor instead of a vector builder.
    for (const char* file : {"building-4.svg", "nav_bar_images/profile-2user-active.svg", "profile-add_icon.svg",
                             "chat_action_call.svg", "promo_banner.png"}) {
        // Opening for writing is enough to create the file, which stays empty, so the result here
        // rests on names and not on contents. The object closes the file at the end of each round,
        // before the generator starts.
        QFile f(icons.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Waits for the process to end and returns its exit code, or a negative number if it could not
    // start or crashed, so comparing with 0 covers those cases too. The -D settings must stand
    // before -P, because CMake defines them for the script only in that order.
    const int exitCode =
        QProcess::execute(QStringLiteral(QUORVEL_CMAKE_COMMAND),
                          {QStringLiteral("-DICON_DIR=") + icons.path(), QStringLiteral("-DOUT_DIR=") + out.path(),
                           QStringLiteral("-P"), QStringLiteral(QUORVEL_ICON_GENERATOR)});
    ASSERT_EQ(exitCode, 0);
    // The output keeps the include path below OUT_DIR, so OUT_DIR can serve as an include folder
    // for "shared/icons/app_icons.h".
    QFile header(out.filePath(QStringLiteral("shared/icons/app_icons.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    // The opening bracket is part of the search text, so a longer name that merely begins with
    // building4 does not count as a match.
    EXPECT_TRUE(text.contains(QStringLiteral("static VectorIcon building4(")));
    EXPECT_TRUE(text.contains(QStringLiteral("static VectorIcon profile2userActive(")));
    EXPECT_TRUE(text.contains(QStringLiteral("static VectorIcon profileAddIcon(")));
    EXPECT_TRUE(text.contains(QStringLiteral("static VectorIcon chatActionCall(")));
    // Takes no options and returns a reference, unlike the vector builders, since a raster picture
    // is shared and not built anew for each call.
    EXPECT_TRUE(text.contains(QStringLiteral("static const QPixmap& promoBanner()")));

    // Two files that give one name are refused.
    QFile clash(icons.filePath(QStringLiteral("building_4.svg")));
    // The underscore here and the hyphen in "building-4.svg" both vanish, so the two files would
    // declare building4 twice. The other inputs are the same as in the run that returned 0, which
    // leaves this file as the reason for the refusal.
    ASSERT_TRUE(clash.open(QIODevice::WriteOnly));
    clash.close();
    // A QProcess object collects the output of the process, while QProcess::execute passes it on
    // to the console. The error message expected from this run therefore stays out of the test
    // log.
    QProcess again;
    again.start(QStringLiteral(QUORVEL_CMAKE_COMMAND),
                {QStringLiteral("-DICON_DIR=") + icons.path(), QStringLiteral("-DOUT_DIR=") + out.path(),
                 QStringLiteral("-P"), QStringLiteral(QUORVEL_ICON_GENERATOR)});
    // Returns false if the process did not start or did not end within the default 30 seconds.
    // Checking it first matters, because the exit code has a meaning only once the process has
    // finished.
    ASSERT_TRUE(again.waitForFinished());
    EXPECT_NE(again.exitCode(), 0);
}
