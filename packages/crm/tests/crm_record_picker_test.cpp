/*
 * Drives the record picker sheet in a real window with mouse wheel, clicks and keys, and checks
 * which requests it sends, which rows it shows and what it answers. A company test usually opens a
 * window, calls openCompanies() to start the picker as a detached coroutine, waits for a row
 * count, and then acts on the sheet behind m_sheet. Requests go through the production contacts
 * repository to the fake server, where pageOf() works out each page of companies. The pick comes
 * back through m_answer, which has to be reset before the picker is opened a second time in one
 * test. The last test needs no window, as it compares the titles, subtitles and avatars that the
 * two picker configurations compute.
 */
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "common/detach.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"
#include "crm_screen_fixture.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "testing/pictures.h"

namespace crm {
namespace {

using namespace std::chrono_literals;
using crm_domain::CrmCompanyListItemEntity;
using crm_domain::CrmContactListItemEntity;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace crm_screens;

// The companies the fake service pages through: "Company 1" … "Company 64",
// searchable by name, with the industry, city and country of the directory.
Json companyRow(int i) {
    // Ids start at 601, so id minus 600 is the number in the name. Each third company has a city
    // of two blanks: Company 3 gets "  " and Company 4 gets "Bucharest", so blank cities turn up
    // among the listed rows.
    return {{"id", 600 + i},
            {"name", "Company " + std::to_string(i)},
            {"city", i % 3 ? Json("Bucharest") : Json("  ")},
            {"industry", {{"id", 1}, {"name", "Retail"}}},
            {"country", {{"id", 40}, {"name", "Romania"}}}};
}

// Filters first and cuts the page afterwards, so "count" is the number of matches and not of rows
// sent. With 64 matches and 30 per page, page 3 covers the indexes 60 to 63, and as 90 is not
// below 64 its "next" is null. A page past the end gives an empty list.
FakeReply pageOf(const RecordedRequest& request, int total) {
    const QString search = request.query.queryItemValue(QStringLiteral("search"));
    const int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt();
    // A missing or unreadable page number converts to 0 and is raised to 1, because page 0 would
    // start the row loop at a negative index.
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    Json matching = Json::array();
    for (int i = 1; i <= total; ++i)
        if (search.isEmpty() || QStringLiteral("Company %1").arg(i).contains(search, Qt::CaseInsensitive))
            matching.push_back(companyRow(i));
    Json rows = Json::array();
    for (int i = (page - 1) * perPage; i < int(matching.size()) && i < page * perPage; ++i) rows.push_back(matching[i]);
    const bool more = page * perPage < int(matching.size());
    return FakeReply::json(
        200, Json{{"count", matching.size()}, {"next", more ? Json(page + 1) : Json(nullptr)}, {"results", rows}});
}

class CrmRecordPickerTest : public CrmScreenTest {
protected:
    // The base class goes first because its SetUp() empties the service locator; a contacts
    // repository registered before it would be lost. It also registers the pipeline server, whose
    // parts the client is built from here.
    void SetUp() override {
        CrmScreenTest::SetUp();
        common::ServiceLocator::instance().registerSingleton<crm_domain::CrmContactsRepository>(
            std::make_shared<crm_data::CrmContactsRepositoryImpl>(std::make_shared<crm_data::CrmContactsApiService>(
                crm_data::CrmDataModule::getCrmDio(pipelines.parts))));
        serveCompanies(64);
    }
    // Can be called again in the middle of a test: the new handler then takes over from whatever
    // answered this path before, which is how a test ends a spell of failures.
    void serveCompanies(int total, std::chrono::milliseconds delay = {}) {
        pipelines.server.on("GET", QStringLiteral("/crm/companies"),
                            [total, delay](const RecordedRequest& r) { return pageOf(r, total).after(delay); });
    }
    // Lists the company requests in order since the last clearRequests(). It is fetched anew on
    // each call, so it can be polled inside waitUntil().
    QList<RecordedRequest> asked() const { return pipelines.server.requestsTo(QStringLiteral("/crm/companies")); }
    // A parameter that was not sent reads as an empty string, just like one sent empty. Tests that
    // care about the difference use hasQueryItem() instead.
    static QString asked(const RecordedRequest& r, const char* key) {
        return r.query.queryItemValue(QString::fromLatin1(key));
    }

    // Returns once the sheet is on screen and its animations have ended, but not necessarily with
    // rows; call waitForRows() for those. The picker goes on running until it is answered.
    void openCompanies(std::optional<qint64> current) {
        // The lambda captures nothing and takes its values as parameters, since parameters are
        // kept in the coroutine frame. Captures would live in the temporary lambda object, which
        // is gone by the time the coroutine resumes with the answer.
        common::detach(
            [](std::optional<std::optional<CrmRecordPick<CrmCompanyListItemEntity>>>& answer,
               std::optional<qint64> current) -> QCoro::Task<> {
                answer = co_await CrmRecordPickerSheet::company(current);
            }(m_answer, current),
            QStringLiteral("the company picker"));
        // The condition also stores the sheet, so m_sheet is set as soon as the wait succeeds and
        // points at the sheet opened last.
        waitUntil([&] { return (m_sheet = findShown<CrmRecordPickerSheet>()) != nullptr; });
        settle();
    }
    // Needs a count that differs from the present one: if that many rows are already there and
    // nothing is loading, it returns without waiting for a new answer. Checking isLoading() as
    // well keeps the next step from running into a request still under way.
    void waitForRows(int count) {
        waitUntil([&] { return m_sheet->model()->rows().size() == count && !m_sheet->isLoading(); });
        // The list lays the new rows out, and so grows its scroll range, a moment later.
        settle();
    }
    // The number of pixels left to scroll below the visible part, the same measure that
    // kPagingDistance is compared with.
    int remaining() const {
        const QScrollBar* bar = m_sheet->list()->verticalScrollBar();
        return bar->maximum() - bar->value();
    }
    // One notch of the mouse wheel over the list, downwards (or upwards).
    void wheelDown(int notches = 1) {
        // The event goes to the viewport, as that is the widget of a scroll area that receives
        // wheel input.
        QWidget* viewport = m_sheet->list()->viewport();
        const QPointF at = viewport->rect().center();
        // Qt counts the wheel in eighths of a degree, 120 to the usual notch, and a negative y
        // scrolls towards the end. wheelDown(-1) therefore gives +120 and scrolls up.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
    }
    // Wheels down until less than 300 px are left, checking that no page is
    // asked for before; answers how many requests there were by then.
    void wheelToTheEnd(qsizetype askedBefore) {
        // The check runs before each notch, while the distance is still at or above the limit, so
        // a request sent by the notch that crosses the limit is allowed. The cap of 200 notches
        // keeps a list that does not move from looping forever.
        for (int notch = 0; notch < 200 && remaining() >= CrmRecordPickerSheet::kPagingDistance; ++notch) {
            EXPECT_EQ(asked().size(), askedBefore) << "asked with " << remaining() << " px left";
            wheelDown();
        }
        // Tells a list that came near its end from one that used up the 200 notches. A failure
        // here returns from this helper only, and the test carries on.
        ASSERT_LT(remaining(), CrmRecordPickerSheet::kPagingDistance);
    }
    // Rows count from 0, and the entry below the last record has an index too: with 60 rows
    // loaded, clickRow(60) hits the footer.
    void clickRow(int row) {
        const QRect rect = m_sheet->rowRect(row);
        ASSERT_TRUE(rect.isValid());
        click(m_sheet->list()->viewport(), rect.center());
    }

    // Three levels of answer: the outer optional is empty while the picker is open, the inner one
    // is empty when it was dismissed, and a pick whose record is empty means "Remove" was clicked.
    std::optional<std::optional<CrmRecordPick<CrmCompanyListItemEntity>>> m_answer;
    // Not owned here: the sheet is deleted after it closes, so the pointer is good only until then
    // and is set anew at the next opening.
    CrmRecordPickerSheet* m_sheet = nullptr;
};

TEST_F(CrmRecordPickerTest, TheCompanyPickerPagesByThirtyWithinThreeHundredPixelsOfTheEnd) {
    for (const Layout layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        // The second layout runs against the same server, so the requests of the first one have to
        // go or the counts below would start at 3.
        pipelines.server.clearRequests();
        openWindow(layout);
        // Id 605 belongs to "Company 5", which is on the first page and can therefore be marked
        // straight away.
        openCompanies(605);
        waitForRows(30);
        ASSERT_EQ(asked().size(), 1);
        EXPECT_EQ(asked(asked()[0], "per_page"), "30");
        EXPECT_EQ(asked(asked()[0], "page"), "1");
        EXPECT_FALSE(asked()[0].query.hasQueryItem(QStringLiteral("search")));
        // The current company is marked; "Remove" is offered; the last entry is the ring of the next page.
        EXPECT_EQ(m_sheet->marked(), QStringLiteral("Company 5"));
        ASSERT_NE(m_sheet->removeButton(), nullptr);
        EXPECT_TRUE(m_sheet->removeButton()->isVisible());
        EXPECT_EQ(m_sheet->model()->footer(), CrmPickerRowsModel::Footer::loading);
        look(QStringLiteral("company_picker_") + QString::fromUtf8(layout.name));

        // The argument is the number of requests made so far. The 64 companies arrive as 30, 30
        // and 4, which gives the row counts 30, 60 and 64 and three requests in all.
        wheelToTheEnd(1);
        waitForRows(60);
        ASSERT_EQ(asked().size(), 2);
        EXPECT_EQ(asked(asked()[1], "page"), "2");
        wheelToTheEnd(2);
        waitForRows(64);
        ASSERT_EQ(asked().size(), 3);
        EXPECT_EQ(asked(asked()[2], "page"), "3");
        // The last page ends the paging: no ring, and the end asks for nothing more.
        EXPECT_EQ(m_sheet->model()->footer(), CrmPickerRowsModel::Footer::none);
        // Wheeling on at the very end would set off another request if the sheet still believed in
        // a next page; the events are flushed before counting so that such a request would be
        // seen.
        for (int notch = 0; notch < 5; ++notch) wheelDown();
        testing_support::flushEvents();
        EXPECT_EQ(asked().size(), 3);

        // A tapped row answers its company.
        clickRow(63);
        waitUntil([&] { return m_answer.has_value(); });
        ASSERT_TRUE(m_answer->has_value() && (*m_answer)->record.has_value());
        EXPECT_EQ((*m_answer)->record->id, 664);
        EXPECT_EQ((*m_answer)->record->name, "Company 64");
        // Without the reset, the wait for an answer in the second layout would be met at once by
        // the company picked in this one.
        m_answer.reset();
        m_shown.close();
    }
}

TEST_F(CrmRecordPickerTest, ASearchWaitsThreeHundredFiftyMillisecondsAfterTheLastKey) {
    openWindow(kNarrow);
    openCompanies(std::nullopt);
    waitForRows(30);
    // Drops the request of the opening, so that what asked() lists from here on comes from typing.
    pipelines.server.clearRequests();
    QLineEdit* input = m_sheet->searchField()->input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("y "), Qt::NoModifier, 40);
    // The last key is sent on its own so that the clock can be started directly after it.
    QTest::keyClick(input, Qt::Key_1);
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    // The rows of the earlier list stay until the timer fires.
    QTest::qWait(200);
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(m_sheet->model()->rows().size(), 30);
    waitUntil([&] { return !asked().isEmpty(); });
    // The sheet's timer was already running when the clock started, so the measured time can come
    // out slightly short of the full delay; 5 ms are allowed for that.
    EXPECT_GE(sinceLastKey.elapsed(), CrmRecordPickerSheet::kSearchDelayMs - 5);
    waitForRows(11);  // "Company 1", "Company 10" … "Company 19"
    // Three keys, one request: each key restarts the wait, so "y" and "y " are not searched for on
    // their own.
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked(asked()[0], "search"), "y 1");
    EXPECT_EQ(asked(asked()[0], "page"), "1");
    EXPECT_EQ(m_sheet->model()->footer(), CrmPickerRowsModel::Footer::none);

    // A search of nothing that matches says so; clearing the field reloads the whole list.
    QTest::keyClicks(input, QStringLiteral("zz"));
    waitUntil([&] { return m_sheet->state() == QStringLiteral("Nothing matches “y 1zz”"); });
    look(QStringLiteral("company_picker_nothing_matches"));
    // Cleared before the click, so that the first request listed afterwards is the reload and not
    // one of the searches.
    pipelines.server.clearRequests();
    click(m_sheet->searchField()->clearButton());
    waitForRows(30);
    ASSERT_EQ(asked().size(), 1);
    EXPECT_FALSE(asked()[0].query.hasQueryItem(QStringLiteral("search")));
}

TEST_F(CrmRecordPickerTest, TheAnswerOfAnEarlierSearchIsDropped) {
    openWindow(kNarrow);
    openCompanies(std::nullopt);
    waitForRows(30);
    // The first search is answered slowly, the second at once.
    pipelines.server.on("GET", QStringLiteral("/crm/companies"), [](const RecordedRequest& r) {
        const bool slow = r.query.queryItemValue(QStringLiteral("search")) == QLatin1String("Company 2");
        return pageOf(r, 64).after(std::chrono::milliseconds(slow ? 700 : 0));
    });
    QLineEdit* input = m_sheet->searchField()->input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("Company 2"));
    // Waiting for the loading state keeps the two searches apart. If the next digit were typed at
    // once, the delay would start over and "Company 2" would not be asked for at all.
    waitUntil([&] { return m_sheet->state() == QLatin1String("loading"); });
    QTest::keyClicks(input, QStringLiteral("1"));
    // The second search goes out about 350 ms after the digit and is answered at once, while the
    // first still has part of its 700 ms to run. Only "Company 21" contains that text among the 64
    // names.
    waitForRows(1);
    EXPECT_EQ(m_sheet->titles(), QStringList{"Company 21"});
    // The slow answer (11 rows) arrives and changes nothing.
    QTest::qWait(800);
    EXPECT_EQ(m_sheet->titles(), QStringList{"Company 21"});
}

TEST_F(CrmRecordPickerTest, AFailedPageKeepsTheRowsAndIsAskedForAgain) {
    openWindow(kNarrow);
    // The first page fails first: the failure shows in place, with "try_again".
    pipelines.server.onSequence("GET", QStringLiteral("/crm/companies"), {FakeReply::json(500, Json::object())});
    openCompanies(std::nullopt);
    waitUntil([&] { return m_sheet->state() == QStringLiteral("Couldn't load the companies"); });
    ASSERT_TRUE(m_sheet->retryButton()->isVisible());
    // Opened without a current company there is nothing to remove, so the button is not created at
    // all, rather than hidden.
    EXPECT_EQ(m_sheet->removeButton(), nullptr);
    look(QStringLiteral("company_picker_failed"));
    serveCompanies(64);
    click(m_sheet->retryButton());
    waitForRows(30);
    EXPECT_TRUE(m_sheet->marked().isEmpty());

    // Two requests so far, because the failed first page counts as well as its repeat. Page 2
    // becomes the third, and the failing page 3 the fourth.
    wheelToTheEnd(2);
    waitForRows(60);
    // Page 3 fails: pages 1 and 2 stay, and the last entry becomes "try_again".
    pipelines.server.on("GET", QStringLiteral("/crm/companies"), FakeReply::json(503, Json::object()));
    wheelToTheEnd(3);
    waitUntil([&] { return m_sheet->model()->footer() == CrmPickerRowsModel::Footer::retry; });
    EXPECT_EQ(m_sheet->model()->rows().size(), 60);
    ASSERT_EQ(asked().size(), 4);
    EXPECT_EQ(asked(asked()[3], "page"), "3");
    // The next scroll near the end asks for page 3 again, and so does the entry.
    wheelDown(-1);
    // The upward notch can already ask again if it ends near enough to the end. Only when it did
    // not is a downward notch sent, so that exactly one more request is expected.
    if (asked().size() == 4) wheelDown();
    waitUntil([&] { return asked().size() == 5 && !m_sheet->isLoading(); });
    EXPECT_EQ(asked(asked()[4], "page"), "3");
    // These notches may send further requests that fail in turn, so the total is no longer known;
    // from here the test looks at the last request instead of at a fixed index.
    for (int notch = 0; notch < 5; ++notch) wheelDown();
    waitUntil([&] { return !m_sheet->isLoading(); });
    ASSERT_EQ(m_sheet->model()->footer(), CrmPickerRowsModel::Footer::retry);
    serveCompanies(64);
    // The loaded rows have the indexes 0 to 59, so index 60 is the "try_again" entry. Clicking it
    // loads the last 4 companies and does not answer the picker.
    clickRow(60);
    waitForRows(64);
    EXPECT_EQ(asked(asked().last(), "page"), "3");
    EXPECT_EQ(m_sheet->model()->footer(), CrmPickerRowsModel::Footer::none);
}

TEST_F(CrmRecordPickerTest, RemoveAnswersAnEmptyPickAndDismissingAnswersNone) {
    openWindow(kWide);
    // The current company is not on a loaded page: nothing is marked, "Remove" is still offered.
    openCompanies(9999);
    waitForRows(30);
    EXPECT_TRUE(m_sheet->marked().isEmpty());
    click(m_sheet->removeButton());
    waitUntil([&] { return m_answer.has_value(); });
    ASSERT_TRUE(m_answer->has_value());
    // The pick is there but holds no record, which a caller can tell from a dismissed sheet, where
    // there is no pick.
    EXPECT_FALSE((*m_answer)->record.has_value());

    m_answer.reset();
    // The closed sheet finishes leaving first.
    settle();
    // Runs the pending deleteLater() calls now, so that the next opening cannot find the old sheet
    // in place of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // From the keyboard: the list takes the focus on its first row, the arrows move, Enter picks.
    openCompanies(std::nullopt);
    waitForRows(30);
    // Traced by index: focus starts at 0, the two downs lead to 1 and 2, and the up goes back to
    // 1, which is "Company 2".
    m_sheet->list()->setFocus();
    QTest::keyClick(m_sheet->list(), Qt::Key_Down);
    QTest::keyClick(m_sheet->list(), Qt::Key_Down);
    QTest::keyClick(m_sheet->list(), Qt::Key_Up);
    QTest::keyClick(m_sheet->list(), Qt::Key_Return);
    waitUntil([&] { return m_answer.has_value(); });
    ASSERT_TRUE(m_answer->has_value() && (*m_answer)->record.has_value());
    EXPECT_EQ((*m_answer)->record->name, "Company 2");

    m_answer.reset();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openCompanies(601);
    waitForRows(30);
    // Popping the route closes the sheet without a choice. The coroutine still finishes, so the
    // outer optional is filled while the inner one stays empty.
    m_navigator->pop();
    waitUntil([&] { return m_answer.has_value(); });
    EXPECT_FALSE(m_answer->has_value());
}

TEST_F(CrmRecordPickerTest, AContactPickerSendsABlankSearchAsNoneAndSaysItHasNoContacts) {
    pipelines.server.on("GET", QStringLiteral("/crm/contacts"),
                        FakeReply::json(200, Json{{"count", 0}, {"next", nullptr}, {"results", Json::array()}}));
    openWindow(kNarrow);
    // Local because the answer type differs from m_answer. The coroutine writes to it by
    // reference, so the test must not end normally before the picker has answered.
    std::optional<std::optional<CrmRecordPick<CrmContactListItemEntity>>> answer;
    common::detach([](auto& answer) -> QCoro::Task<> { answer = co_await CrmRecordPickerSheet::contact(); }(answer),
                   QStringLiteral("the contact picker"));
    waitUntil([&] { return (m_sheet = findShown<CrmRecordPickerSheet>()) != nullptr; });
    waitUntil([&] { return m_sheet->state() == QStringLiteral("No contacts yet"); });
    EXPECT_EQ(m_sheet->title()->text(), "Contact");
    m_sheet->searchField()->input()->setFocus();
    QTest::keyClicks(m_sheet->searchField()->input(), QStringLiteral("   "));
    const auto contacts = [&] { return pipelines.server.requestsTo(QStringLiteral("/crm/contacts")); };
    // The first request came from the opening and the second from the three blanks together. The
    // blanks count as no search, so the parameter is left out, and an empty result reads "No
    // contacts yet" and not as a search without matches.
    waitUntil([&] { return contacts().size() == 2 && !m_sheet->isLoading(); });
    EXPECT_FALSE(contacts()[1].query.hasQueryItem(QStringLiteral("search")));
    EXPECT_EQ(asked(contacts()[1], "per_page"), "30");
    EXPECT_EQ(m_sheet->state(), QStringLiteral("No contacts yet"));

    // Contacts show with their initials, or "#" and the id without a name.
    pipelines.server.on(
        "GET", QStringLiteral("/crm/contacts"),
        FakeReply::json(200, Json{{"count", 2},
                                  {"next", nullptr},
                                  {"results", Json::array({{{"id", 501},
                                                            {"first_name", "Mara"},
                                                            {"last_name", "Ionescu"},
                                                            {"job_title", "Buyer"},
                                                            {"company", {{"id", 601}, {"name", "Company 1"}}}},
                                                           {{"id", 502}, {"email", "nameless@example.test"}}})}}));
    // Selecting and deleting the blanks changes the text of the field, which brings a fresh
    // request although both texts mean no search. That request gets the two contacts set up just
    // above.
    QTest::keyClick(m_sheet->searchField()->input(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_sheet->searchField()->input(), Qt::Key_Backspace);
    waitUntil([&] { return m_sheet->model()->rows().size() == 2 && !m_sheet->isLoading(); });
    EXPECT_EQ(m_sheet->titles(), (QStringList{"Mara Ionescu", "#502"}));
    EXPECT_EQ(m_sheet->model()->rows()[0].subtitle, "Buyer · Company 1");
    // The second contact has no job, company or phone, so its e-mail address is what is left for
    // the subtitle.
    EXPECT_EQ(m_sheet->model()->rows()[1].subtitle, "nameless@example.test");
    look(QStringLiteral("contact_picker_narrow"));
    click(m_sheet->list()->viewport(), m_sheet->rowRect(1).center());
    waitUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer->has_value() && (*answer)->record.has_value());
    EXPECT_EQ((*answer)->record->id, 502);
}

// A contact's photo takes the place of its initials once it has loaded.
TEST_F(CrmRecordPickerTest, AContactsPhotoReplacesItsInitials) {
    // An empty directory of its own makes sure that the photo is fetched from the server and not
    // found in a cache left by an earlier run.
    QTemporaryDir cache;
    shared::NetworkImageLoader::instance().setOptions({.retries = 0, .cacheDirectory = cache.path()});
    testing_support::FakeHttpServer images;
    // The photo comes a while after the list, so that the initials are seen
    // first however fast the machine answers.
    images.setFallback([png = testing_support::pngReply(QColor(0xFF2F6FED), QSize(96, 96)).after(1500ms)](
                           const RecordedRequest&) { return png; });
    const std::string photo = (images.baseUrl() + QStringLiteral("avatar/501")).toStdString();
    pipelines.server.on(
        "GET", QStringLiteral("/crm/contacts"),
        FakeReply::json(
            200, Json{{"count", 1},
                      {"next", nullptr},
                      {"results", Json::array({{{"id", 501}, {"first_name", "Mara"}, {"avatar_url", photo}}})}}));
    openWindow(kNarrow);
    // The answer is of no interest here; the sheet stays open until the window is closed after the
    // test.
    common::detach([]() -> QCoro::Task<> { (void)co_await CrmRecordPickerSheet::contact(); }(),
                   QStringLiteral("the picker"));
    waitUntil([&] { return (m_sheet = findShown<CrmRecordPickerSheet>()) != nullptr; });
    waitUntil([&] { return m_sheet->model()->rows().size() == 1; });
    const QString url = QString::fromStdString(photo);
    // Reads the colour from a picture of the viewport, so it tests what is painted and not what
    // the model holds.
    const auto badgeColour = [&] {
        const QImage shown = m_sheet->list()->viewport()->grab().toImage();
        const QRect row = m_sheet->rowRect(0);
        // Left of the middle, clear of the initials.
        return shown.pixelColor(row.left() + 4 + 8, row.center().y());
    };
    // The initials on the contact's colour first, then the photo.
    EXPECT_EQ(badgeColour(), crmAvatarColor(QStringLiteral("501")));
    waitUntil([&] { return !m_sheet->photo(url).isNull(); });
    m_sheet->list()->viewport()->repaint();
    EXPECT_EQ(badgeColour(), QColor(0xFF2F6FED));
    // The row was painted several times, yet the photo was requested once.
    EXPECT_EQ(images.requests().size(), 1);
    // The loader is shared by the whole process, so its default options are put back; otherwise
    // later tests would go on using the temporary directory, which is deleted when this test
    // returns.
    shared::NetworkImageLoader::instance().setOptions({});
}

// A plain TEST without the fixture: the configurations turn an entity into texts and an avatar
// without needing a window, a server or the service locator.
TEST(CrmRecordPickerRows, ContactsAndCompaniesShowAsTheirForms) {
    const auto contacts = CrmRecordPickerSheet::contactConfig(3);
    const auto companies = CrmRecordPickerSheet::companyConfig();
    EXPECT_EQ(contacts.currentId, 3);
    EXPECT_EQ(companies.currentId, std::nullopt);
    EXPECT_EQ(companies.title, "Company");
    EXPECT_EQ(companies.noun, "companies");
    // The subtitle takes job and company joined by a dot, or whichever of them is not blank;
    // failing both, the phone, then the e-mail, then nothing. In "a blank job" the phone is set
    // but not shown, because the company comes first.
    const struct {
        const char* name;
        CrmContactListItemEntity contact;
        QString title;
        std::optional<QString> subtitle;
        QString initials;
    } cases[] = {
        {"job and company",
         {.id = 7, .firstName = "Ana", .lastName = "Pop", .jobTitle = "Buyer", .companyName = "Acme"},
         "Ana Pop",
         "Buyer · Acme",
         "AP"},
        {"a blank job",
         {.id = 7, .firstName = "Ana", .jobTitle = "  ", .companyName = "Acme", .phone = "+40721"},
         "Ana",
         "Acme",
         "A"},
        {"the phone next",
         {.id = 7, .firstName = "Ana", .email = "ana@x.test", .phone = "+40721"},
         "Ana",
         "+40721",
         "A"},
        {"the e-mail last", {.id = 7, .firstName = "Ana", .email = "ana@x.test"}, "Ana", "ana@x.test", "A"},
        {"nothing", {.id = 7, .firstName = "Ana"}, "Ana", std::nullopt, "A"},
        {"no name", {.id = 42}, "#42", std::nullopt, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contacts.titleOf(c.contact), c.title);
        EXPECT_EQ(contacts.subtitleOf(c.contact), c.subtitle);
        const CrmPickerAvatar avatar = contacts.avatarOf(c.contact);
        EXPECT_EQ(avatar.initials, c.initials);
        // The colour follows the id alone, so renaming a contact does not change it.
        EXPECT_EQ(avatar.color, crmAvatarColor(QString::number(c.contact.id)));
        EXPECT_FALSE(avatar.business);
        EXPECT_EQ(avatar.photoUrl, std::nullopt);
    }
    EXPECT_EQ(contacts.avatarOf({.id = 1, .avatarUrl = "https://x.test/a.png"}).photoUrl, "https://x.test/a.png");
    // An empty address counts as no photo, so the avatar falls back on initials.
    EXPECT_EQ(contacts.avatarOf({.id = 1, .avatarUrl = ""}).photoUrl, std::nullopt);

    // Industry, city and country are joined in this order and blank parts are skipped along with
    // their dot. Trimming serves only to decide whether a part is blank: " " is dropped, while "
    // Cluj " is shown with its blanks.
    const struct {
        const char* name;
        CrmCompanyListItemEntity company;
        std::optional<QString> subtitle;
    } rows[] = {
        {"all three", {.industry = "Retail", .city = "Cluj", .country = "Romania"}, "Retail · Cluj · Romania"},
        {"no city", {.industry = "Retail", .country = "Romania"}, "Retail · Romania"},
        {"a blank city", {.industry = "Retail", .city = " ", .country = "Romania"}, "Retail · Romania"},
        {"untrimmed parts stay", {.city = " Cluj "}, " Cluj "},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(companies.subtitleOf(c.company), c.subtitle);
        EXPECT_TRUE(companies.avatarOf(c.company).business);
    }
}

}  // namespace
}  // namespace crm
