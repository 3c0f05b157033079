#include <QAbstractButton>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "common/completer.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/popups/action_popup_widget.h"
#include "shared/popups/app_popup.h"
#include "shared/popups/calendar_pop_up_widget.h"
#include "shared/popups/month_grid_date_picker.h"
#include "shared/popups/time_picker.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "testing/log_capture.h"

using namespace shared;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

template <class T>
T* findShown(QWidget* root, const QString& name = {}) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// Waits until the route animations are over.
void settle() {
    QTest::qWait(260);
}

}  // namespace

class Popups : public FrameworkTest {
protected:
    CalendarPopUpWidget* openCalendar(bool isFuture, std::optional<bool> showTime = std::nullopt) {
        AppPopup::openCalendarWidgetPopUp(isFuture, [this](const QList<common::DateTime>& d) { saved = d; },
                                          {.showTime = showTime});
        settle();
        return findShown<CalendarPopUpWidget>(m_window.get());
    }
    void clickDay(CalendarPopUpWidget* calendar, const QDate& day) {
        MonthGridDatePicker* picker = calendar->picker();
        if (!picker->cellCenterOf(day)) QTest::mouseClick(picker, Qt::LeftButton, {}, picker->previousChevronRect().center());
        ASSERT_TRUE(picker->cellCenterOf(day).has_value());
        QTest::mouseClick(picker, Qt::LeftButton, {}, *picker->cellCenterOf(day));
    }
    void clickSave() {
        auto* sheet = findShown<BaseViewBottomSheetWidget>(m_window.get());
        QTest::mouseClick(sheet->buttonRow()->findChild<QWidget*>("rightButton"), Qt::LeftButton);
    }

    std::optional<QList<common::DateTime>> saved;
};

TEST_F(Popups, ActionPopupShowsARedConfirmAndCancelClosesBeforeCallingBack) {
    Navigator* nav = openWindow(500, 800);
    bool confirmed = false;
    AppPopup::actionPopup("confirm", "select_date", [&] { confirmed = true; }, "save");
    settle();
    auto* popup = findShown<ActionPopupWidget>(m_window.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->confirmButton()->text(), "Confirm");
    const QImage button = popup->confirmButton()->grab().toImage();
    const QColor fill = button.pixelColor(int(12 * button.devicePixelRatio()), button.height() / 2);
    EXPECT_GT(fill.red(), 150);
    EXPECT_LT(fill.green(), 110);
    EXPECT_LT(fill.blue(), 110);
    // A phone layout shows a bottom sheet at the window's bottom edge.
    QWidget* frame = findShown<QWidget>(m_window.get(), "bottomSheetFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry().bottom(), nav->height() - 1);
    saveScreenshot(m_window.get(), "action_popup_phone");

    QTest::mouseClick(popup->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(nav->depth(), 0);

    int cancels = 0;
    int depthAtCancel = -1;
    AppRouter::showSheetAny(new ActionPopupWidget({.title = "save", .text = "cancel", .onCancelSync = [&] {
                                                       ++cancels;
                                                       depthAtCancel = nav->depth();
                                                   }}));
    settle();
    QTest::mouseClick(findShown<ActionPopupWidget>(m_window.get())->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(depthAtCancel, 0);

    // The desktop form: a centred dialog at most 460 wide.
    TearDown();
    SetUp();
    nav = openWindow(1200, 800);
    AppPopup::actionPopup("confirm", "You will no longer see the messages of %{Design team%}.", {}, "Leave the group?");
    settle();
    QWidget* dialog = findShown<QWidget>(m_window.get(), "desktopSheetFrame");
    ASSERT_NE(dialog, nullptr);
    EXPECT_LE(dialog->width(), AppRouter::kDesktopSheetMaxWidth);
    EXPECT_NEAR(dialog->geometry().center().x(), nav->width() / 2, 2);
    EXPECT_NEAR(dialog->geometry().center().y(), nav->height() / 2, 2);
    saveScreenshot(m_window.get(), "action_popup_desktop");
}

TEST_F(Popups, AnAsyncConfirmKeepsTheSheetOpenUntilItCompletesAndAFailureKeepsItOpen) {
    Navigator* nav = openWindow();
    common::Completer<> done;
    bool fail = false;
    auto* popup = new ActionPopupWidget({.title = "save", .text = "cancel", .onConfirm = [&]() -> QCoro::Task<> {
                                             auto future = done.future();
                                             co_await std::move(future);
                                             if (fail) throw std::runtime_error("refused");
                                         }});
    AppRouter::showSheetAny(popup);
    settle();
    QTest::mouseClick(popup->confirmButton(), Qt::LeftButton);
    flushEvents();
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_TRUE(popup->isRunning());
    done.complete();
    ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));

    common::Completer<> second;
    fail = true;
    auto* again = new ActionPopupWidget({.title = "save", .text = "cancel", .onConfirm = [&]() -> QCoro::Task<> {
                                             auto future = second.future();
                                             co_await std::move(future);
                                             throw std::runtime_error("refused");
                                         }});
    AppRouter::showSheetAny(again);
    settle();
    QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    second.complete();
    ASSERT_TRUE(processEventsUntil([&] { return !again->isRunning(); }));
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(Popups, DialogsCloseOnEscapeAndOutsidePressesOnlyWhenDismissible) {
    Navigator* nav = openWindow();
    for (bool dismissible : {false, true}) {
        auto* card = new QLabel("card");
        card->setMinimumSize(300, 200);
        AppPopup::showDialog(card, dismissible, QStringLiteral("sessionExpired"));
        settle();
        ASSERT_EQ(nav->depth(), 1);
        EXPECT_EQ(nav->routeNames().last(), "sessionExpired");
        // Centred in the window.
        const QRect placed = card->geometry();
        EXPECT_NEAR(placed.center().x(), nav->width() / 2, 2);
        EXPECT_NEAR(placed.center().y(), nav->height() / 2, 2);

        QWidget* barrier = findShown<QWidget>(nav, "dialogBarrier");
        QTest::keyClick(barrier, Qt::Key_Escape);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(nav->depth(), dismissible ? 0 : 1) << dismissible;
        if (!dismissible) nav->pop();
        settle();
    }
    AppPopup::showDialog(new QLabel("named"));
    settle();
    EXPECT_TRUE(nav->routeNames().last().startsWith("route"));
    QTest::keyClick(findShown<QWidget>(nav, "dialogBarrier"), Qt::Key_Escape);
    EXPECT_EQ(nav->depth(), 0);
}

TEST_F(Popups, WeekdayLabelsStandOverTheirOwnColumnsWhenWeeksStartOnMonday) {
    MonthGridDatePicker picker({.currentDate = QDate(2024, 2, 14)});
    picker.resize(picker.sizeHint());
    const QStringList expected{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(picker.columnLabel(c), expected[c]);
        // Every day drawn in the column is that weekday.
        for (int r = 0; r < MonthGridDatePicker::kRows; ++r)
            if (picker.dateAt(r, c).isValid()) EXPECT_EQ(picker.dateAt(r, c).dayOfWeek(), c + 1);
    }
    EXPECT_EQ(picker.dateAt(0, 3), QDate(2024, 2, 1));  // a Thursday
    EXPECT_EQ(picker.headerText(), "February   2024");
}

TEST_F(Popups, FutureCalendarSavesThePickedDayWithTheTimeFiveMinutesAhead) {
    openWindow();
    testing_support::LogCapture log;
    const QDateTime opened = QDateTime::currentDateTime();
    CalendarPopUpWidget* calendar = openCalendar(true);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(log.contains("get init date null"));
    EXPECT_EQ(calendar->timeChip(), nullptr);
    saveScreenshot(m_window.get(), "calendar_popup_desktop");

    const QDate today = QDate::currentDate();
    // Yesterday cannot be picked, today can.
    if (today.day() > 1) {
        clickDay(calendar, today.addDays(-1));
        EXPECT_TRUE(calendar->selectedDates().isEmpty());
    }
    clickDay(calendar, today);
    ASSERT_EQ(calendar->selectedDates().size(), 1);
    EXPECT_TRUE(log.contains("select dates ["));
    clickSave();
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 1);
    const common::DateTime got = saved->first().toLocal();
    EXPECT_EQ(got.date(), today);
    const QTime expected = opened.addSecs(CalendarPopUpWidget::kTimeAheadSeconds).time();
    EXPECT_EQ(got.hour() * 60 + got.minute(), expected.hour() * 60 + expected.minute());
    EXPECT_EQ(AppRouter::navigator()->depth(), 0);
}

TEST_F(Popups, PastCalendarRefusesTodayAndSavesLocalMidnight) {
    openWindow(500, 900);
    CalendarPopUpWidget* calendar = openCalendar(false);
    ASSERT_NE(calendar, nullptr);
    saveScreenshot(m_window.get(), "calendar_popup_phone");
    const QDate today = QDate::currentDate();
    clickDay(calendar, today);
    EXPECT_TRUE(calendar->selectedDates().isEmpty());
    clickDay(calendar, today.addDays(-1));
    clickSave();
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->first(), common::DateTime::local(today.addDays(-1).year(), today.addDays(-1).month(),
                                                      today.addDays(-1).day()));
}

TEST_F(Popups, SavingWithNothingPickedHandsOnAnEmptyList) {
    openWindow();
    openCalendar(true);
    clickSave();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->isEmpty());
}

TEST_F(Popups, TheTimeChipTakesThePickedTimeAndACancelledPickerKeepsTheOldOne) {
    openWindow();
    CalendarPopUpWidget* calendar = openCalendar(true, true);
    ASSERT_NE(calendar->timeChip(), nullptr);
    const QTime before = calendar->chosenTime();
    EXPECT_EQ(calendar->timeChip()->text(), CalendarPopUpWidget::timeText(before));
    saveScreenshot(m_window.get(), "calendar_popup_with_time");

    QTest::mouseClick(calendar->timeChip(), Qt::LeftButton);
    settle();
    TimePicker* picker = findShown<TimePicker>(m_window.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->time(), before);
    saveScreenshot(m_window.get(), "time_picker");
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    flushEvents();
    EXPECT_EQ(calendar->chosenTime(), before);

    QTest::mouseClick(calendar->timeChip(), Qt::LeftButton);
    settle();
    picker = findShown<TimePicker>(m_window.get());
    picker->hourField()->selectAll();
    QTest::keyClicks(picker->hourField(), "7");
    picker->minuteField()->selectAll();
    QTest::keyClicks(picker->minuteField(), "45");
    QTest::mouseClick(picker->pmButton(), Qt::LeftButton);
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return calendar->chosenTime() == QTime(19, 45); }));
    EXPECT_EQ(calendar->timeChip()->text(), CalendarPopUpWidget::timeText(QTime(19, 45)));
}

TEST_F(Popups, TheMonthGridWorksFromTheKeyboardAndItsChevrons) {
    MonthGridDatePicker picker({.firstDate = QDate(2024, 1, 1),
                                .lastDate = QDate(2024, 12, 31),
                                .currentDate = QDate(2024, 2, 14),
                                .selectableDayPredicate = [](const QDate& d) { return d.dayOfWeek() != 7; }});
    picker.resize(picker.sizeHint());
    picker.show();
    QList<QDate> picked;
    QObject::connect(&picker, &MonthGridDatePicker::selectionChanged, &picker,
                     [&](const QList<QDate>& dates) { picked = dates; });
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::keyClick(&picker, Qt::Key_Down);
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picked, QList<QDate>{QDate(2024, 2, 22)});
    QTest::keyClick(&picker, Qt::Key_Left);
    QTest::keyClick(&picker, Qt::Key_Left);
    QTest::keyClick(&picker, Qt::Key_Left);
    QTest::keyClick(&picker, Qt::Key_Left);
    QTest::keyClick(&picker, Qt::Key_Space);  // 18 February is a Sunday: refused
    EXPECT_EQ(picked, QList<QDate>{QDate(2024, 2, 22)});
    QTest::keyClick(&picker, Qt::Key_PageDown);
    EXPECT_EQ(picker.displayedMonth(), QDate(2024, 3, 1));

    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.previousChevronRect().center());
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.previousChevronRect().center());
    EXPECT_EQ(picker.displayedMonth(), QDate(2024, 1, 1));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.previousChevronRect().center());
    EXPECT_EQ(picker.displayedMonth(), QDate(2024, 1, 1));  // the first month ends it
    QTest::mouseClick(&picker, Qt::LeftButton, {}, *picker.cellCenterOf(QDate(2024, 1, 9)));
    EXPECT_EQ(picked, QList<QDate>{QDate(2024, 1, 9)});
}
