// The new-meeting sheet on both layouts, driven with keys and clicks: its
// defaults, the colleague search per keystroke, guests, the kinds, a failed
// and a successful create; and the phone tasks tab with its smart lists.
#include <gtest/gtest.h>
#include <QScopeGuard>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "calendar_fixture.h"
#include "presentation/calendar/new_meeting_sheet.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_list_view.h"
#include "presentation/tasks/task_page.h"
#include "presentation/tasks/task_row_delegate.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace calendar_test {
namespace {

using namespace presentation;
using namespace std::chrono_literals;
using tasks_test::click;
using tasks_test::saveScreenshot;
using testing_support::await;

// Pairs a calendar controller that has finished its first load with a sheet opened on it, so that
// the tests start from a settled state.
class NewMeetingSheetTest : public CalendarTest {
protected:
    CalendarController* registerController() {
        // The registry takes ownership and hands back a plain pointer, which is valid only as long
        // as the controller stays registered under this tag.
        auto* c = shared::Controllers::put(std::make_unique<CalendarController>(), QStringLiteral("sheet"));
        // Waiting for the first load keeps its requests from mixing with those a test counts.
        // EXPECT is used because ASSERT cannot return from a function that has a value to return.
        EXPECT_TRUE(waitFor([&] { return !c->loading(); }));
        return c;
    }
    // Shows the sheet as the app does, and returns it once it is on screen.
    NewMeetingSheet* show(int width, CalendarController* c, std::optional<QDateTime> start = std::nullopt,
                          std::optional<QString> title = std::nullopt,
                          std::optional<QString> conversation = std::nullopt) {
        openWindow(width, 820);
        // Detached instead of awaited, so that the test can go on to drive the sheet; the sheet
        // itself is then found by polling.
        common::detach(NewMeetingSheet::open(c, start, title, conversation), QStringLiteral("sheet"));
        NewMeetingSheet* sheet = nullptr;
        // The assignment inside the condition keeps the pointer that was found; on a timeout it
        // stays null and show returns null.
        EXPECT_TRUE(waitFor([&] { return (sheet = tasks_test::shown<NewMeetingSheet>()) != nullptr; }));
        testing_support::flushEvents();
        return sheet;
    }
};

TEST_F(NewMeetingSheetTest, OpensWithItsDefaultsOnBothLayouts) {
    CalendarController* c = registerController();
    const struct {
        const char* name;
        int width;
        bool desktop;
    } cases[] = {{"desktop", tasks_test::kDesktopWidth, true}, {"phone", tasks_test::kPhoneWidth, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The clock is set before goToday so that the calendar's cursor and the sheet agree on the
        // day. 14:20 gives a start at 15:00, and the default half hour an end at 15:30.
        setNow(QDateTime(QDate::currentDate(), QTime(14, 20)));
        c->goToday();
        NewMeetingSheet* sheet = show(k.width, c);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->isDesktop(), k.desktop);
        EXPECT_EQ(sheet->start(), QDateTime(QDate::currentDate(), QTime(15, 0)));
        EXPECT_EQ(sheet->endsLine()->text(), "Ends at 15:30");
        EXPECT_EQ(sheet->reminderField()->text(), "10 minutes before");
        EXPECT_EQ(sheet->repeatField()->text(), "Does not repeat");
        EXPECT_FALSE(sheet->createButton()->isEnabled());
        // The cancel button is not merely hidden on the phone: it does not exist there, so callers
        // have to check for null.
        EXPECT_EQ(sheet->cancelButton() != nullptr, k.desktop);
        QTest::keyClicks(sheet->titleField(), "   ");
        EXPECT_FALSE(sheet->createButton()->isEnabled()) << "a title of blanks";
        QTest::keyClicks(sheet->titleField(), "Roadmap");
        EXPECT_TRUE(sheet->createButton()->isEnabled());
        saveScreenshot(m_window.get(), QStringLiteral("new_meeting_sheet_%1").arg(k.name));
        // Closes this sheet before the next case, as shown looks a sheet up by type and could find
        // the old one.
        shared::AppRouter::pop(sheet);
        testing_support::flushEvents();
    }
    // Another day of the calendar starts at 10:00; a tapped time is kept as it is.
    c->moveTo(QDate::currentDate().addDays(3));
    NewMeetingSheet* other = show(tasks_test::kDesktopWidth, c);
    EXPECT_EQ(other->start(), QDateTime(QDate::currentDate().addDays(3), QTime(10, 0)));
    shared::AppRouter::pop(other);
    testing_support::flushEvents();
    // The calendar still stands three days ahead here, which shows that a start passed in wins
    // over the cursor's day.
    NewMeetingSheet* tapped = show(tasks_test::kPhoneWidth, c, QDateTime(QDate::currentDate(), QTime(9, 30)));
    EXPECT_EQ(tapped->start(), QDateTime(QDate::currentDate(), QTime(9, 30)));
}

// Three people cover the outcomes: a photo that loads, one that answers 404, and none at all. The
// last two keep their initials.
TEST_F(NewMeetingSheetTest, ColleaguePhotosReplaceTheInitialsOnceLoaded) {
    QTemporaryDir cache;
    shared::NetworkImageLoader& loader = shared::NetworkImageLoader::instance();
    // The loader is shared by the whole process, so its options are remembered here and put back
    // at the end.
    const shared::ImageLoaderOptions before = loader.options();
    // Without retries the 404 is final at once, and a fresh cache folder together with the emptied
    // memory makes the first load go to the server.
    loader.setOptions({.retries = 0, .retryDelay = std::chrono::milliseconds(0), .cacheDirectory = cache.path()});
    loader.clearMemory();

    // A single flat colour makes the sampled pixel independent of how the photo is scaled or
    // cropped, and PNG keeps the colour exact.
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(QColor(0x1E, 0x40, 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    FakeReply photo = FakeReply::text(200, png);
    photo.contentType = "image/png";
    // The delay leaves time to look at the initials before the photo replaces them.
    server.on("GET", "/media/bea.png", photo.after(100ms));
    server.on("GET", "/media/cai.png", FakeReply::text(404, "gone"));

    CalendarController* c = registerController();
    const struct {
        const char* name;
        Json photo;
        bool shown;
    } people[] = {
        {"Bea", Json{{"id", 1}, {"file", (server.baseUrl() + "media/bea.png").toStdString()}}, true},
        {"Cai", Json{{"id", 2}, {"file", (server.baseUrl() + "media/cai.png").toStdString()}}, false},
        {"Dan", nullptr, false},
    };
    Json results = Json::array();
    int id = 0;
    for (const auto& person : people)
        results.push_back(Json{{"id", ++id},
                               {"sso_id", std::string("sso-") + person.name},
                               {"first_name", person.name},
                               {"last_name", ""},
                               {"email", std::string(person.name) + "@example.test"},
                               {"photo", person.photo},
                               {"is_active", true}});
    server.on("GET", kUsers,
              FakeReply::json(200, Json{{"count", 3}, {"next", nullptr}, {"previous", nullptr}, {"results", results}}));
    NewMeetingSheet* sheet = show(tasks_test::kDesktopWidth, c);
    click(sheet->addPeopleChip());
    ASSERT_TRUE(waitFor([&] { return sheet->resultRows().size() == 3; }));
    // Low in the middle of the avatar, below the initials: their circle until the photo is in.
    auto centre = [](QPushButton* b) {
        // The pixmap is asked for at a pixel ratio of 2, so the 6 rows counted up from the bottom
        // edge are 3 logical pixels.
        const QSize size = b->iconSize();
        const QImage image = b->icon().pixmap(size, 2.0).toImage();
        return image.pixelColor(image.width() / 2, image.height() - 6);
    };
    const QColor beaInitials = NewMeetingRules::avatarColor(QStringLiteral("Bea"));
    // Read right after the rows appear, while Bea's photo is still held back by its 100 ms delay.
    EXPECT_EQ(centre(sheet->resultRows()[0]), beaInitials) << "initials while the photo loads";
    ASSERT_TRUE(waitFor([&] { return sheet->resultRows()[0]->property("avatarPhoto").toBool(); }));
    // Cai's row looks the same before and after the failed load, so the test makes sure the photo
    // was really asked for before judging it.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo("/media/cai.png").size() == 1; }));
    testing_support::flushEvents();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(people[i].name);
        QPushButton* row = sheet->resultRows()[i];
        EXPECT_EQ(row->property("avatarPhoto").toBool(), people[i].shown);
        const QColor expected = people[i].shown ? QColor(0x1E, 0x40, 0xFF)
                                                : NewMeetingRules::avatarColor(QString::fromLatin1(people[i].name));
        const QColor seen = centre(row);
        // The differences of the three channels are added up and may reach 12, which allows for
        // smoothing at the edges: 33, 66, 250 against 30, 64, 255 is 3 + 2 + 5 = 10 and passes.
        EXPECT_LE(std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
                      std::abs(seen.blue() - expected.blue()),
                  12)
            << seen.name().toStdString() << " vs " << expected.name().toStdString();
    }
    saveScreenshot(sheet, "calendar_new_meeting_photos");

    // A picked colleague's chip shows the photo too (from the cache now).
    click(sheet->resultRows()[0]);
    QPushButton* chip = nullptr;
    // The chip is looked up again on each poll because it appears only after the pick; the null
    // check has to come before its property is read.
    ASSERT_TRUE(waitFor([&] {
        chip = sheet->findChild<QPushButton*>("meetingPicked");
        return chip && chip->property("avatarPhoto").toBool();
    }));
    loader.setOptions(before);
}

// The server answers the older search last. If the sheet took answers in order of arrival, Bob
// would turn up again after the list had narrowed to Bea.
TEST_F(NewMeetingSheetTest, EveryKeystrokeSearchesAndOnlyTheLatestAnswerIsShown) {
    CalendarController* c = registerController();
    // Builds a page of users whose ids count from 1 and whose sso ids come from the names, so
    // picking "Cai" yields "sso-Cai".
    auto page = [](std::initializer_list<const char*> names) {
        Json results = Json::array();
        int i = 0;
        for (const char* n : names)
            results.push_back(Json{{"id", ++i},
                                   {"sso_id", std::string("sso-") + n},
                                   {"first_name", n},
                                   {"last_name", ""},
                                   {"email", std::string(n) + "@example.test"},
                                   {"is_active", true}});
        return Json{{"count", results.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}};
    };
    // The reply depends on the search text. With 500 ms for "b" and 50 ms for "be", the answers
    // arrive in the reverse order of the keystrokes.
    server.on("GET", kUsers, [&](const RecordedRequest& r) {
        const QString search = r.query.queryItemValue("search");
        if (search.isEmpty()) return FakeReply::json(200, page({"Bea", "Cai", "Dan"}));
        // The one-letter answer comes after the two-letter one.
        if (search == "b") return FakeReply::json(200, page({"Bea", "Bob"})).after(500ms);
        return FakeReply::json(200, page({"Bea"})).after(50ms);
    });
    NewMeetingSheet* sheet = show(tasks_test::kDesktopWidth, c);
    click(sheet->addPeopleChip());
    ASSERT_TRUE(waitFor([&] { return sheet->results().size() == 3; })) << "unfolding searches with an empty text";
    EXPECT_EQ(server.requestsTo(kUsers).size(), 1);
    click(sheet->resultRows()[1]);
    EXPECT_EQ(sheet->pickedSsoIds(), QList<QString>{"sso-Cai"});

    QTest::keyClicks(sheet->searchField(), "be");
    // The keystrokes are delivered at once, but their requests leave later from the event loop.
    // Two letters then bring the count from 1 to 3, which rules out both a merged and a dropped
    // search.
    EXPECT_EQ(server.requestsTo(kUsers).size(), 1) << "not yet sent";
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUsers).size() == 3; }));
    // The size alone would not do: searching must have ended too, so that the single result is the
    // settled answer.
    ASSERT_TRUE(waitFor([&] { return sheet->results().size() == 1 && !sheet->searching(); }));
    // Wait until the late one-letter answer has come and gone.
    QCoro::Task<QList<conversation_domain::UserEntity>> late = c->searchColleagues("b");
    await(std::move(late));
    testing_support::flushEvents();
    EXPECT_EQ(sheet->results().size(), 1);
    EXPECT_EQ(sheet->results().first().firstName, "Bea");

    // Folding and unfolding with results shown does not search again.
    server.clearRequests();
    // The first click folds the section and the second unfolds it, this time with results already
    // present.
    click(sheet->addPeopleChip());
    click(sheet->addPeopleChip());
    testing_support::flushEvents();
    // Checked after the events are flushed, because a search would not have left during the click
    // itself.
    EXPECT_TRUE(server.requestsTo(kUsers).isEmpty());
}

// Walks one sheet through its whole life: guests are collected, the kind is changed and changed
// back, a create fails, and the same sheet then succeeds without anything being typed again.
TEST_F(NewMeetingSheetTest, GuestsKindsAndACreateThatFailsThenWorks) {
    CalendarController* c = registerController();
    NewMeetingSheet* sheet =
        show(tasks_test::kDesktopWidth, c, QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    // The blanks around the title are deliberate: the request further down must carry "Launch"
    // without them.
    QTest::keyClicks(sheet->titleField(), "  Launch  ");
    // The rows build on each other, so guests is a running total. A refused address, whether
    // malformed or a duplicate, stays in the input to be corrected. Duplicates are compared with
    // case, which is why "Guest@" counts as a second guest.
    const struct {
        const char* typed;
        int guests;
        const char* left;  // what stays in the input
    } typing[] = {
        {"guest@example.test", 1, ""},
        {"bad@host", 1, "bad@host"},
        {"guest@example.test", 1, "guest@example.test"},
        {"Guest@example.test", 2, ""},
    };
    for (const auto& t : typing) {
        SCOPED_TRACE(t.typed);
        // Clears what a refused address left behind, which would otherwise run together with the
        // next one.
        sheet->guestField()->clear();
        QTest::keyClicks(sheet->guestField(), t.typed);
        QTest::keyClick(sheet->guestField(), Qt::Key_Return);
        EXPECT_EQ(sheet->guests().size(), t.guests);
        EXPECT_EQ(sheet->guestField()->text(), QString::fromLatin1(t.left));
    }
    EXPECT_EQ(sheet->guests(), (QList<QString>{"guest@example.test", "Guest@example.test"}));
    sheet->guestField()->clear();
    // 90 minutes from 9:00 moves the end to 10:30, so the line follows the chip at once.
    click(sheet->durationChip(90));
    EXPECT_EQ(sheet->durationChip(90)->text(), "1.5 h");
    EXPECT_EQ(sheet->endsLine()->text(), "Ends at 10:30");

    // A link has no time, so the sections for start and reminder are hidden. They are not reset,
    // as the duration shows after switching back.
    click(sheet->kindButton(MeetingKind::linkOnly));
    EXPECT_FALSE(sheet->whenSection()->isVisible());
    EXPECT_FALSE(sheet->reminderSection()->isVisible());
    EXPECT_EQ(sheet->createButton()->text(), "Create link");
    click(sheet->kindButton(MeetingKind::scheduled));
    EXPECT_TRUE(sheet->whenSection()->isVisible());
    EXPECT_EQ(sheet->duration(), 90) << "the values stay while the kind changes";

    // An address left in the input is taken in when valid.
    QTest::keyClicks(sheet->guestField(), "late@example.test");
    // The first create meets a server error, to show that a failure keeps the sheet and its
    // values.
    server.on("POST", kMeetings, FakeReply::json(500, Json{{"detail", "Down"}}));
    click(sheet->createButton());
    ASSERT_TRUE(waitFor([] { return snackBarText() == "The meeting could not be created"; }));
    EXPECT_EQ(tasks_test::shown<NewMeetingSheet>(), sheet) << "the sheet stays open with everything entered";
    EXPECT_TRUE(sheet->createButton()->isEnabled());
    // The path also receives the calendar's own GET requests; last is the create because no list
    // request follows a failed one.
    const Json body = server.requestsTo(kMeetings).last().json();
    EXPECT_EQ(body["title"], "Launch");
    // The address that was never confirmed with Return comes last, after the two added earlier.
    EXPECT_EQ(body["guest_emails"], (Json{"guest@example.test", "Guest@example.test", "late@example.test"}));
    // The test never touches this setting, so true is the sheet's default.
    EXPECT_EQ(body["remind_guests"], true);
    EXPECT_EQ(body["duration_minutes"], 90);

    // Replaces the failing reply for the same method and path. The user is now the creator and has
    // no invitation, as for a meeting of one's own.
    server.on("POST", kMeetings,
              FakeReply::json(201, meetingJson("n1", "Launch", QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)),
                                               90, std::nullopt, Json{{"created_by", userJson(kMe, "Ana")}})));
    click(sheet->createButton());
    ASSERT_TRUE(waitFor([] { return tasks_test::shown<NewMeetingSheet>() == nullptr; }));
    // The new meeting is already among the controller's entries when the sheet has closed.
    EXPECT_TRUE(titlesOf(c->entries()).contains("Launch"));
}

TEST_F(NewMeetingSheetTest, FromAChatTheTitleIsSetAndThereAreNoColleagues) {
    registerController();
    openWindow(tasks_test::kDesktopWidth, 820);
    // Goes through the router, as a chat does, instead of opening the sheet directly with a
    // controller.
    common::detach(MainAppRouter::openNewMeetingSheet("c-42", "Launch crew"), QStringLiteral("sheet"));
    NewMeetingSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = tasks_test::shown<NewMeetingSheet>()) != nullptr; }));
    EXPECT_EQ(sheet->titleField()->text(), "Launch crew");
    // The title handed over counts as entered, so the meeting can be created without typing.
    EXPECT_TRUE(sheet->createButton()->isEnabled());
    // The section is not built at all for a chat, so the accessor gives null and not a hidden
    // widget.
    EXPECT_EQ(sheet->colleaguesSection(), nullptr);
    server.on("POST", kMeetings, FakeReply::json(201, meetingJson("n1", "Launch crew", QDateTime::currentDateTime())));
    click(sheet->createButton());
    // The calendar's GET requests share this path, so a request being there is not enough: the
    // last one has to be the POST. The empty check comes first because last needs an element.
    ASSERT_TRUE(waitFor([&] {
        return !server.requestsTo(kMeetings).isEmpty() && server.requestsTo(kMeetings).last().method == "POST";
    }));
    const Json body = server.requestsTo(kMeetings).last().json();
    EXPECT_EQ(body["conversation_id"], "c-42");
    // The members are sent as an empty array, not left out.
    EXPECT_EQ(body["member_sso_ids"], Json::array());
}

// ---------------------------------------------------------------- phone tasks

class PhoneTasksTest : public CalendarTest {
protected:
    // The tab's page, filling the navigator, with one created task.
    TaskPage* showPageWithATask() {
        // The navigator is the parent, but the tests delete the page themselves to see what
        // leaving the tab does.
        auto* page = new TaskPage(m_navigator);
        page->setGeometry(m_navigator->rect());
        page->show();
        TaskViewItem item;
        item.title = "Print the badges";
        item.key = "T-2";
        // The task goes straight into the controller, so no task list has to be scripted on the
        // server.
        page->controller()->addTask(makeTaskRow(item));
        return page;
    }
};

// Covers both kinds of ownership: a tab that finds no controller makes one and removes it when it
// goes, while a tab that finds one uses it and leaves it in place.
TEST_F(PhoneTasksTest, TheTabUsesTheSharedControllerOrRegistersAndRemovesItsOwn) {
    server.on(
        "GET", tasks_test::kProjects,
        FakeReply::json(200, tasks_test::pageJson(Json::array({tasks_test::projectJson(
                                                      3, "Spring launch", {{"tasks_total", 12}, {"tasks_done", 5}})}),
                                                  false)));
    openWindow(tasks_test::kPhoneWidth, 820);
    const struct {
        const char* name;
        bool registered;
    } cases[] = {{"none registered", false}, {"the shell's", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TaskController* shell = nullptr;
        // Registered without a tag, which is how findShared and the page come to see it. It has to
        // be in place before the page is built.
        if (k.registered) shell = shared::Controllers::put(std::make_unique<TaskController>());
        auto* page = new TaskPage(m_navigator);
        page->setGeometry(m_navigator->rect());
        page->show();
        EXPECT_EQ(page->madeController(), !k.registered);
        EXPECT_EQ(TaskController::findShared(), page->controller());
        if (shell) EXPECT_EQ(page->controller(), shell);
        ASSERT_TRUE(waitFor([&] { return page->projectRows().size() == 1; }));
        EXPECT_EQ(page->tiles().size(), 6);
        EXPECT_TRUE(page->projectsHeading()->isVisible());

        TaskViewItem item;
        item.title = "Pack the booth";
        item.key = "T-1";
        // Today is taken from TaskClock, not from the system clock, so that the task and the smart
        // list agree on the day.
        item.dueDate = QDateTime(TaskClock::today(), QTime(0, 0));
        page->controller()->addTask(makeTaskRow(item));
        // The smart-list page reads the same controller.
        click(page->tiles()[0]);
        SmartListPage* list = nullptr;
        ASSERT_TRUE(waitFor([&] { return (list = tasks_test::shown<SmartListPage>()) != nullptr; }));
        // One row proves that the list reads the tab's controller: the task was added there and
        // never sent by the server.
        EXPECT_EQ(list->listView()->rows()->model()->rowCount(), 1);
        if (!k.registered) saveScreenshot(m_window.get(), "tasks_phone_smart_list");
        m_navigator->pop();
        testing_support::flushEvents();
        if (!k.registered) saveScreenshot(m_window.get(), "tasks_phone_tab");
        // Deleting the page is the step under test, since its own controller has to leave the
        // registry with it.
        delete page;
        EXPECT_EQ(shared::Controllers::isRegistered<TaskController>(), k.registered)
            << "the tab removes only the controller it registered";
        // The test put the shell's controller in and must take it out; the page without a shared
        // controller below relies on that.
        if (shell) shared::Controllers::remove<TaskController>();
    }
    // A smart-list page without any shared controller shows an empty list.
    auto* lonely = new SmartListPage(TaskSmartList::today, m_navigator);
    EXPECT_EQ(lonely->listView()->rows()->model()->rowCount(), 0);
    delete lonely;
}

TEST_F(PhoneTasksTest, PullingTheHomeListDownReloadsTheListsAndTheCounts) {
    server.on(
        "GET", tasks_test::kProjects,
        FakeReply::json(200, tasks_test::pageJson(Json::array({tasks_test::projectJson(3, "Spring launch")}), false)));
    openWindow(tasks_test::kPhoneWidth, 820);
    auto* page = new TaskPage(m_navigator);
    page->setGeometry(m_navigator->rect());
    page->show();
    // Waits until the first load is over, so that the pull starts a reload of its own.
    ASSERT_TRUE(waitFor([&] { return page->projectRows().size() == 1 && !page->controller()->loadingProjects(); }));
    // One summary request is the baseline against which the count after the pull is compared.
    ASSERT_TRUE(waitFor([&] { return requestsTo(tasks_test::kSummary) == 1; }));
    // The new reply has a second project, so a reload shows in the number of rows.
    server.on("GET", tasks_test::kProjects,
              FakeReply::json(200, tasks_test::pageJson(Json::array({tasks_test::projectJson(3, "Spring launch"),
                                                                     tasks_test::projectJson(4, "Booth")}),
                                                        false)));
    shared::SmartRefresher* refresher = page->homeRefresher();
    QWidget* viewport = refresher->list()->viewport();
    const QPoint start(100, 20);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Four moves of 40 each take the pointer from y 20 to 180. The events are built by hand to
    // carry the left button as held, which marks them as a drag.
    for (int step = 1; step <= 4; ++step) {
        const QPointF at(start.x(), start.y() + 160 * step / 4.0);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 160));
    ASSERT_TRUE(waitFor([&] { return page->projectRows().size() == 2; })) << "the pull reloads the lists";
    // The second project can appear before the refresh is over; waiting for the header makes the
    // summary count final.
    ASSERT_TRUE(waitFor([&] { return refresher->headerStatus() != shared::RefreshStatus::refreshing; }));
    EXPECT_EQ(requestsTo(tasks_test::kSummary), 2) << "and the counts";
    delete page;
}

TEST_F(PhoneTasksTest, TilesAndTheAddButtonShrinkWhilePressed) {
    openWindow(tasks_test::kPhoneWidth, 820);
    auto* page = new TaskPage(m_navigator);
    page->setGeometry(m_navigator->rect());
    page->show();
    testing_support::flushEvents();
    ASSERT_EQ(page->tileTaps().size(), 6);
    // The button ignores the mouse, so a press at its place reaches the wrapper, which does the
    // shrinking.
    EXPECT_TRUE(page->addButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(page->rect().contains(page->addTap()->geometry())) << "the add button floats inside the tab";
    // With equal sizes the area that reacts to a press is exactly the button that is drawn.
    EXPECT_EQ(page->addTap()->size(), page->addButton()->size());
    const struct {
        const char* name;
        shared::BouncingWidget* tap;
        QWidget* pressed;
    } cases[] = {
        // The button itself lets the pointer through to its wrapper.
        {"add button", page->addTap(), page->addTap()},
        {"tile", page->tileTaps()[1], page->tiles()[1]},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_DOUBLE_EQ(k.tap->scale(), 1.0);
        // A press on the tile passes on to the wrapper.
        QTest::mousePress(k.pressed, Qt::LeftButton, {}, k.pressed->rect().center());
        // The bound lies a little above the resting value, so the check does not hang on an exact
        // fraction. The way back is compared with exactly 1.0, where the animation ends.
        ASSERT_TRUE(waitFor([&] { return k.tap->scale() < 0.92; })) << "pressed it shrinks to about 0.9";
        // The blank in "add button" becomes an underscore in the file name.
        saveScreenshot(m_window.get(), QStringLiteral("tasks_phone_pressed_%1").arg(k.name).replace(' ', '_'));
        QTest::mouseRelease(k.pressed, Qt::LeftButton, {}, k.pressed->rect().center());
        ASSERT_TRUE(waitFor([&] { return k.tap->scale() == 1.0; })) << "released it grows back";
    }
    // The released tile opened its smart list (it goes last: its page covers the tab).
    SmartListPage* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = tasks_test::shown<SmartListPage>()) != nullptr; }));
    // Takes the smart list off again before the tab below it is deleted.
    m_navigator->pop();
    testing_support::flushEvents();
    delete page;
}

// The bar and the page are made separately and meet in the static isSearching state, so the toggle
// in the one switches the layers of the other. That state outlives both widgets, hence the check
// after the page is gone.
TEST_F(PhoneTasksTest, SearchingListsCreatedTasksAndClosingClearsTheText) {
    openWindow(tasks_test::kPhoneWidth, 820);
    // The bar comes without a parent, so the test deletes it itself at the end.
    auto* bar = TaskPage::navBar();
    auto* page = showPageWithATask();
    auto* toggle = bar->findChild<QPushButton*>("taskSearchToggle");
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_TRUE(TaskPage::isSearching().value());
    EXPECT_TRUE(page->searchField()->isVisible());
    EXPECT_EQ(page->searchResults()->rows()->model()->rowCount(), 1) << "an empty search lists every created task";
    QTest::keyClicks(page->searchField(), "zzz");
    EXPECT_EQ(page->controller()->search(), "zzz");
    // The key is sent to the page and not to the field, so closing does not depend on the field
    // having the focus.
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(TaskPage::isSearching().value());
    EXPECT_EQ(page->controller()->search(), QString());
    // Opens the search once more, so that the page is deleted in the middle of one.
    click(toggle);
    delete page;
    EXPECT_FALSE(TaskPage::isSearching().value()) << "leaving the tab while searching resets the search";
    delete bar;
}

// Samples the screen while the transition runs, in both directions, and then repeats the switch
// with transitions off. The checks ask for at least one mixed frame, not for a frame at a given
// time, because the number of frames depends on the machine.
TEST_F(PhoneTasksTest, TheSearchToggleTurnsAndTheLayersCrossFade) {
    // Four times their length, so that frames in the middle come on a slow
    // or busy machine too.
    shared::motion::setDurationScale(4);
    // A guard and not a last line, because a failed ASSERT leaves the test early and later tests
    // would run with slow transitions.
    const auto restore = qScopeGuard([] { shared::motion::setDurationScale(0); });
    // The tab as the shell shows it: its top bar over the page.
    openWindow(tasks_test::kPhoneWidth, 820);
    QWidget* bar = TaskPage::navBar();
    // Setting a parent hides a widget in Qt, which is why show follows once the geometry is set.
    bar->setParent(m_window.get());
    bar->setGeometry(0, 0, tasks_test::kPhoneWidth, 68);
    bar->show();
    // The navigator gives up the bar's 68 at the top and keeps 752, so that the bar does not cover
    // the page.
    m_navigator->setGeometry(0, 68, tasks_test::kPhoneWidth, 820 - 68);
    auto* page = showPageWithATask();
    testing_support::flushEvents();
    auto* toggle = bar->findChild<TaskSearchToggle*>("taskSearchToggle");
    ASSERT_TRUE(toggle);
    // A point inside the first tile, which the results list covers once searching.
    QWidget* tile = page->tiles()[0];
    // The point is converted to the page's coordinates because the colour is read from a picture
    // of the page, not of the tile.
    const QPoint spot = tile->mapTo(page, QPoint(tile->width() / 2, tile->height() / 2));
    // Grabbing the page draws its children too, so the colour is what the stacked layers give
    // together at that point.
    auto colourAt = [&] { return page->grab().toImage().pixelColor(spot); };

    const struct {
        const char* name;
        bool searching;
    } steps[] = {{"opening", true}, {"closing", false}};
    QColor home;
    for (const auto& k : steps) {
        SCOPED_TRACE(k.name);
        const QColor before = colourAt();
        // Remembers the colour from before the first switch; the end of the test compares the
        // closed state with it.
        if (k.searching) home = before;
        const QImage iconBefore = toggle->grab().toImage();
        tasks_test::click(toggle);
        EXPECT_EQ(TaskPage::isSearching().value(), k.searching);
        // No events have run since the click, so the switch cannot be complete yet; at four times
        // its length it takes about 800 ms.
        EXPECT_LT(toggle->progress(), 1.0) << "the icons switch over 200 ms";
        EXPECT_TRUE(page->fadeCover()->isVisible());
        EXPECT_EQ(page->homeRefresher()->isVisible(), !k.searching) << "the home layer takes no taps while searching";
        // Frames of the fade: the spot's colour passes between the two layers'.
        QList<QColor> frames;
        QImage iconTurning;
        bool savedMidFade = false;
        // The condition doubles as a sampler: each poll records a colour and may take pictures
        // before it tells whether the transition is over. It ends when the cover is hidden and the
        // icon has fully turned.
        ASSERT_TRUE(waitFor([&] {
            frames << colourAt();
            const qreal turn = toggle->progress();
            // Keeps the first icon seen between 0.3 and 0.7, far enough from both ends to differ
            // from the resting icons.
            if (iconTurning.isNull() && turn > 0.3 && turn < 0.7) {
                iconTurning = toggle->grab().toImage();
                saveScreenshot(toggle, QStringLiteral("tasks_phone_search_toggle_turning_%1").arg(k.name));
            }
            if (!savedMidFade && page->fadeCover()->isVisible() && turn > 0.4) {
                saveScreenshot(m_window.get(), QStringLiteral("tasks_phone_search_fading_%1").arg(k.name));
                savedMidFade = true;
            }
            return !page->fadeCover()->isVisible() && toggle->progress() == 1.0;
        }));
        const QColor after = colourAt();
        EXPECT_NE(after, before);
        // A frame counts as mixed when each channel that changes lies more than 4 inside its two
        // end values: between 245 and 255 that leaves 250. The margin keeps rounding from passing
        // as a blend, and channels equal at both ends are left out.
        auto between = [&](const QColor& c) {
            auto inside = [](int v, int a, int b) { return v > qMin(a, b) + 4 && v < qMax(a, b) - 4; };
            const bool r = before.red() == after.red() || inside(c.red(), before.red(), after.red());
            const bool g = before.green() == after.green() || inside(c.green(), before.green(), after.green());
            const bool b = before.blue() == after.blue() || inside(c.blue(), before.blue(), after.blue());
            return r && g && b;
        };
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), between))
            << "a frame mixes the layer going with the layer coming";
        // Stops here when no half-way icon was caught, since the comparisons below would pass with
        // an empty image.
        ASSERT_FALSE(iconTurning.isNull()) << "a frame shows the icon half-way";
        const QImage iconAfter = toggle->grab().toImage();
        EXPECT_NE(iconTurning, iconBefore);
        EXPECT_NE(iconTurning, iconAfter);
        EXPECT_NE(iconAfter, iconBefore) << "a close mark while searching, a search icon otherwise";
    }
    // The loop ends with closing, so the page must be back at the colour from before opening, with
    // nothing left of the fade.
    EXPECT_EQ(colourAt(), home) << "closed, the home list shows again as it was";

    // Without transitions the layers and the icon switch at once.
    shared::motion::setDurationScale(0);
    // There is no wait after this click: with a scale of 0 the cover and the icon must be in their
    // final state as soon as it returns.
    tasks_test::click(toggle);
    EXPECT_TRUE(TaskPage::isSearching().value());
    EXPECT_FALSE(page->fadeCover()->isVisible());
    EXPECT_EQ(toggle->progress(), 1.0);
    // The page goes first and the bar after it; deleting the bar also takes it out of the window
    // that became its parent.
    delete page;
    delete bar;
}

}  // namespace
}  // namespace calendar_test
