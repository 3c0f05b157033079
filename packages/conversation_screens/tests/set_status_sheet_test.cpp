// The set-status sheet against the stand-in's chat service: what a save
// sends, the presets and chips, clearing, one request per tap, a failure
// that keeps the sheet, and when its status ends.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimeZone>

#include "conversation/list/chat_settings.h"
#include "conversation_screens/sheets/set_status_sheet.h"
#include "list_fixture.h"
#include "nav_window.h"

using conversation::MyStatusSetting;
using conversation::SetStatusSheet;
using conversation::StatusClearAfter;
using conversation::StatusClearAfters;
using conversation_domain::MemberStatusEntity;
using testing_support::processEventsUntil;
using Json = common::Json;

namespace {

// Each test gets its own ListFixture. The status itself is reached through static functions of
// MyStatusSetting and is not held here, so a test that needs a known start has to set or reset it.
class StatusSheet : public ::testing::Test {
protected:
    // Showing the sheet is detached, not awaited, because the test has to go on while the sheet is
    // up; waiting for the route takes its place. The returned pointer is good while that route is
    // open.
    SetStatusSheet* open(NavWindow& w) {
        shared::SheetOptions options;
        // The route name is what waitForRoute and topRoute compare.
        options.settings.name = QStringLiteral("setStatusSheet");
        common::detach(shared::AppRouter::showSheetAny(new SetStatusSheet(), options), QStringLiteral("status"));
        EXPECT_TRUE(w.waitForRoute("setStatusSheet"));
        return w.shown<SetStatusSheet>();
    }
    // Reads the whole request log anew on each call and keeps its order, so the last element is
    // the latest save.
    QList<Json> puts() {
        QList<Json> out;
        for (const auto& r : f.services.server().requests())
            if (r.method == "PUT" && r.path == QLatin1String("/chat/api/me/status/")) out << r.json();
        return out;
    }
    int deletes() { return f.requests("DELETE", QStringLiteral("/chat/api/me/status/")); }

    ListFixture f;
};

// The chat service's wire form of a status's three fields.
std::string text(const Json& body, const char* key) {
    // Takes the fields either from a nested "status" object or straight from the body. A field
    // that is missing or not a string reads as an empty string.
    const Json& status = body.contains("status") && body["status"].is_object() ? body["status"] : body;
    return status.contains(key) && status[key].is_string() ? status[key].get<std::string>() : std::string();
}

}  // namespace

// Runs every edit at a phone width and a desktop width, with a new window and sheet each time.
// Typed blanks are trimmed, so "  Lunch  " goes out as "Lunch", and a text without an emoji gets
// the speech bubble.
TEST_F(StatusSheet, WhatASaveSends) {
    struct Case {
        const char* name;
        std::function<void(SetStatusSheet*)> edit;
        std::string emoji;
        std::string text;
    };
    const QList<Case> cases{
        {"a text alone gets the speech bubble", [](SetStatusSheet* s) { QTest::keyClicks(s->field(), "  Lunch  "); },
         "💬", "Lunch"},
        {"an emoji alone saves an empty text", [](SetStatusSheet* s) { s->setEmoji(QStringLiteral("🎉")); }, "🎉", ""},
        {"a preset then an edited text keeps the preset's emoji",
         [](SetStatusSheet* s) {
             click(s->presetRows().at(1));
             // Typing over the selection replaces the preset's text and must leave its emoji
             // alone.
             s->field()->selectAll();
             QTest::keyClicks(s->field(), "Bus 42");
         },
         "🚌", "Bus 42"},
    };
    for (const int width : {600, 1000}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(width).toStdString());
            // The pass before has saved a status; left in force, it would bring up the clear
            // button and prefill the sheet.
            MyStatusSetting::reset();
            NavWindow w(width);
            SetStatusSheet* sheet = open(w);
            ASSERT_TRUE(sheet);
            // The drag handle belongs to the narrow layout: shown at 600, hidden at 1000.
            EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
            EXPECT_FALSE(sheet->clearButton()) << "nothing to clear without a status";
            EXPECT_FALSE(sheet->saveButton()->isEnabled());
            c.edit(sheet);
            ASSERT_TRUE(sheet->saveButton()->isEnabled());
            // The log runs on through all passes, so the check is for one request more than
            // before, not for a total of one.
            const int before = int(puts().size());
            click(sheet->saveButton());
            ASSERT_TRUE(w.waitForNoRoute());
            ASSERT_EQ(puts().size(), before + 1);
            EXPECT_EQ(text(puts().constLast(), "emoji"), c.emoji);
            EXPECT_EQ(text(puts().constLast(), "text"), c.text);
            // The save has to change the local status too, not just reach the service.
            ASSERT_TRUE(MyStatusSetting::status().value());
            EXPECT_EQ(MyStatusSetting::status().value()->emoji.toStdString(), c.emoji);
        }
    }
}

TEST_F(StatusSheet, PresetsAndChipsChooseWhenItEnds) {
    NavWindow w(600);
    SetStatusSheet* sheet = open(w);
    ASSERT_EQ(sheet->presetRows().size(), 5);
    ASSERT_EQ(sheet->chips().size(), 6);
    EXPECT_EQ(sheet->clearAfter(), StatusClearAfter::today) << "today is chosen first";
    // Ties a preset's position to the emoji, the translation key of its text and the end it
    // selects.
    struct Row {
        int preset;
        QString emoji;
        QString textKey;
        StatusClearAfter clearAfter;
    };
    const QList<Row> rows{{0, "📅", "status_in_meeting", StatusClearAfter::oneHour},
                          {1, "🚌", "status_commuting", StatusClearAfter::thirtyMinutes},
                          {2, "🤒", "status_sick", StatusClearAfter::today},
                          {3, "🌴", "status_vacation", StatusClearAfter::never},
                          {4, "🏠", "status_remote", StatusClearAfter::today}};
    for (const Row& r : rows) {
        // All presets are clicked on the same sheet, so each has to replace everything the one
        // before set: after the bus row's thirty minutes, the sick row must switch back to today.
        click(sheet->presetRows().at(r.preset));
        EXPECT_EQ(sheet->emoji(), r.emoji);
        EXPECT_EQ(sheet->field()->text(), shared::tr(r.textKey));
        EXPECT_EQ(sheet->clearAfter(), r.clearAfter);
    }
    const auto all = StatusClearAfters::all();
    // Chips are expected in the order of StatusClearAfters::all(), as position i is compared with
    // value i.
    for (int i = 0; i < all.size(); ++i) {
        click(sheet->chips().at(i));
        EXPECT_EQ(sheet->clearAfter(), all.at(i));
    }
    click(sheet->chips().at(1));
    w.screenshot("set_status_sheet_phone");
    // The clear-field button empties the field and the emoji, not the status.
    ASSERT_TRUE(sheet->clearFieldButton()->isVisible());
    click(sheet->clearFieldButton());
    EXPECT_TRUE(sheet->field()->text().isEmpty());
    EXPECT_TRUE(sheet->emoji().isEmpty());
    // With the field and the emoji both empty there is nothing left to clear or save, so this
    // button hides and saving is disabled.
    EXPECT_FALSE(sheet->clearFieldButton()->isVisible());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // Picking presets and chips and clearing the field stay local; the service hears nothing until
    // a save.
    EXPECT_TRUE(puts().isEmpty());
    EXPECT_EQ(deletes(), 0);
}

TEST_F(StatusSheet, SpacesAloneSaveNothingAndFastTapsSendOneRequest) {
    NavWindow w(1000);
    SetStatusSheet* sheet = open(w);
    QTest::keyClicks(sheet->field(), "   ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // Return is a second way to save and must respect the same rule as the disabled button.
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    click(sheet->saveButton());
    // Gives a request started by mistake the chance to show up before the log is checked.
    testing_support::flushEvents();
    EXPECT_TRUE(puts().isEmpty());
    EXPECT_EQ(w.topRoute(), QStringLiteral("setStatusSheet"));

    // A slow answer: three taps and a return while it is on its way.
    f.delayChat("PUT", QStringLiteral("/chat/api/me/status/"), std::chrono::milliseconds(400));
    // Typed into the field that still holds three blanks; the first letter is what makes saving
    // possible.
    QTest::keyClicks(sheet->field(), "Focus");
    click(sheet->saveButton());
    // Checked straight after the click: the sheet has to be busy before the event loop runs again,
    // or a fast second tap would get through.
    EXPECT_TRUE(sheet->busy());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_TRUE(sheet->saveButton()->findChild<QWidget*>(QStringLiteral("statusSaving"))->isVisible());
    w.screenshot("set_status_sheet_saving_dialog");
    click(sheet->saveButton());
    click(sheet->saveButton());
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    // The sheet closes once the delayed answer is in, so by then all the extra taps have had their
    // chance to send.
    ASSERT_TRUE(w.waitForNoRoute());
    EXPECT_EQ(puts().size(), 1);
}

TEST_F(StatusSheet, AStatusInForceCanBeClearedAndAFailureKeepsTheSheet) {
    // Puts a status in force without any request, before the sheet opens, so that the sheet starts
    // from it.
    MyStatusSetting::apply(MemberStatusEntity{QString(), QStringLiteral("Heads down"), std::nullopt});
    NavWindow w(600);
    SetStatusSheet* sheet = open(w);
    EXPECT_TRUE(sheet->emoji().isEmpty()) << "an empty emoji keeps the add icon";
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Heads down"));
    // Present because a status is in force; without one the sheet has no such button.
    ASSERT_TRUE(sheet->clearButton());
    w.screenshot("set_status_sheet_with_status_phone");

    // The service refuses: the sheet stays with its content, the old status is back.
    f.services.server().on("DELETE", QStringLiteral("/chat/api/me/status/"),
                           testing_support::FakeReply::json(500, Json{{"detail", "down"}}));
    click(sheet->clearButton());
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->busy(); }));
    EXPECT_EQ(w.topRoute(), QStringLiteral("setStatusSheet"));
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Heads down"));
    ASSERT_TRUE(MyStatusSetting::status().value());
    EXPECT_EQ(MyStatusSetting::status().value()->text, QStringLiteral("Heads down"));
    EXPECT_EQ(w.snack(), shared::tr(QStringLiteral("status_save_failed")));

    // The new reply takes the place of the 500, and the same open sheet is used again, so a
    // failure must leave it ready for another try.
    f.services.server().on("DELETE", QStringLiteral("/chat/api/me/status/"), testing_support::FakeReply::empty(204));
    click(sheet->clearButton());
    ASSERT_TRUE(w.waitForNoRoute());
    EXPECT_FALSE(MyStatusSetting::status().value());
}

TEST(StatusClearAfter, EndsOfTheClearAfterChoices) {
    // The ends of a day and a week are local times, so inputs and expectations share one zone.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // A fixed time keeps the cases independent of the day they run on. Weeks end on Sunday: from
    // Wednesday 18 March that is the 22nd, and from Monday the 23rd it is the 29th.
    const QDateTime wednesday(QDate(2026, 3, 18), QTime(10, 15, 0), zone);
    struct Case {
        const char* name;
        StatusClearAfter value;
        QDateTime now;
        std::optional<QDateTime> end;
    };
    const QList<Case> cases{
        {"never", StatusClearAfter::never, wednesday, std::nullopt},
        {"thirty minutes", StatusClearAfter::thirtyMinutes, wednesday, wednesday.addSecs(1800)},
        {"an hour", StatusClearAfter::oneHour, wednesday, wednesday.addSecs(3600)},
        {"four hours", StatusClearAfter::fourHours, wednesday, wednesday.addSecs(14400)},
        {"today", StatusClearAfter::today, wednesday, QDateTime(QDate(2026, 3, 18), QTime(23, 59, 59), zone)},
        {"this week from a Wednesday", StatusClearAfter::thisWeek, wednesday,
         QDateTime(QDate(2026, 3, 22), QTime(23, 59, 59), zone)},
        {"this week on a Sunday is that day", StatusClearAfter::thisWeek,
         QDateTime(QDate(2026, 3, 22), QTime(8, 0), zone), QDateTime(QDate(2026, 3, 22), QTime(23, 59, 59), zone)},
        {"this week on a Monday is six days on", StatusClearAfter::thisWeek,
         QDateTime(QDate(2026, 3, 23), QTime(0, 30), zone), QDateTime(QDate(2026, 3, 29), QTime(23, 59, 59), zone)},
    };
    for (const Case& c : cases) {
        const auto end = StatusClearAfters::expiresAt(c.value, c.now);
        // Stops here on a mismatch, so that below a present end always has an expected one to
        // compare with.
        ASSERT_EQ(end.has_value(), c.end.has_value()) << c.name;
        // Compares instants in milliseconds, so the zone in which the result is expressed does not
        // matter.
        if (end) EXPECT_EQ(end->toQDateTime().toMSecsSinceEpoch(), c.end->toMSecsSinceEpoch()) << c.name;
    }
}

TEST(StatusClearAfter, AWeekAcrossAClockChangeEndsAtMidnightLess1SecondLocal) {
    // Berlin moves its clocks forward on Sunday 29 March 2026: a week's end
    // counted in 24-hour steps would land at 00:59:59 on the Monday.
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime monday(QDate(2026, 3, 23), QTime(9, 0), berlin);
    // The zone comes with the given time, so the expected end is Berlin's whatever zone the
    // machine is set to.
    const auto end = StatusClearAfters::expiresAt(StatusClearAfter::thisWeek, monday);
    ASSERT_TRUE(end);
    // Brought back to Berlin before reading date and time, as the result may be expressed in
    // another zone.
    const QDateTime local = end->toQDateTime().toTimeZone(berlin);
    EXPECT_EQ(local.date(), QDate(2026, 3, 29));
    // From Monday 09:00 the wall clock advances 6 days and 14:59:59, but one hour less really
    // passes.
    EXPECT_EQ(local.time(), QTime(23, 59, 59));
}
