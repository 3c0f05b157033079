/*
 * Drives the opportunity page of the CRM through real clicks and key presses in a test window,
 * against a fake HTTP server that runs in the process. The fixture holds one deal as JSON in
 * `record`; the server's GET answers with whatever it holds at that moment, so a test changes the
 * deal by editing it before opening the page or inside a POST or PATCH handler. A test then checks
 * both sides: what the widgets show and which requests the server recorded. Work is asynchronous,
 * so a step triggers an action, pumps events until a condition holds and only then looks. Delayed
 * answers open a window in which the pending state can be seen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "common/detach.h"
#include "crm/pages/meetings/crm_new_meeting_page.h"
#include "crm/pages/opportunity/crm_opportunity_fields.h"
#include "crm/pages/opportunity/crm_opportunity_page.h"
#include "crm/pages/opportunity/crm_opportunity_stage_bar.h"
#include "crm/pages/opportunity/crm_stage_picker_sheet.h"
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/tasks/task_detail/crm_task_detail.h"
#include "crm/routing/crm_router.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_new_task_sheet.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "crm/widgets/crm_tags_editor.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_opportunity_server.h"
#include "shared/fakes/navigator_window.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "testing/animations.h"
#include "testing/await.h"

namespace crm {
namespace {

using crm_domain::CrmOpportunityField;
using crm_screens::CrmOpportunityServer;
using screen_test::click;
using screen_test::findShown;
using screen_test::Layout;
using testing_support::FakeReply;
using Json = common::Json;

constexpr Layout kNarrow{"narrow", 420, 860};
constexpr Layout kWide{"wide", 1200, 820};

// Shared state is process-wide (service locator, controllers, motion scale, default locale), so
// SetUp builds it from scratch and TearDown takes it down in a fixed order. The static helpers
// search the shown widgets afresh on each call, which lets them be polled while widgets are
// replaced.
class CrmOpportunityPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        // The order matters: the locator is emptied first, so that nothing of an earlier test
        // remains, then the fake API registers itself, and the domain module is configured on top
        // of it.
        locator.reset();
        api.registerAll(locator);
        crm_domain::configureCrmDomainDependencies(locator);
        // A process-wide setting that would leak into other tests in the same binary; TearDown
        // puts it back to 1.
        shared::motion::setDurationScale(0);
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        // Number formatting follows the default locale. With US English the amount is expected as
        // "1,234.5 €"; a machine set to German would group and split the digits the other way
        // round.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        record = CrmOpportunityServer::deal();
        api.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, CrmOpportunityServer::domains()));
        // The lambda captures `this` and copies `record` at request time, not now. A test may
        // therefore change the deal after SetUp, and the next GET gives out the changed one.
        api.server.on("GET", "/crm/opportunities/7", [this](const auto&) { return FakeReply::json(200, record); });
        // Ticket has no group and is expected in the General section; the other two bring groups 2
        // and 3, which become the Commercial and Dates sections. The ids 404 and 403 come back as
        // `field_id` in the save requests the tests compare.
        api.server.on(
            "GET", "/crm/custom-fields/by-pipeline/",
            FakeReply::json(200, CrmOpportunityServer::definitions(Json::array(
                                     {CrmOpportunityServer::definition(404, "text", "Ticket"),
                                      CrmOpportunityServer::definition(403, "money", "Contract value",
                                                                       CrmOpportunityServer::group(2, "Commercial")),
                                      CrmOpportunityServer::definition(405, "date", "Renewal date",
                                                                       CrmOpportunityServer::group(3, "Dates"))}))));
        // Both parts count: the labels are expected in the reason sheet in this order, and the key
        // is what a move sends, so picking "Went with a competitor" must give `"reason": 2`.
        api.server.on("GET", "/crm/reasons/list",
                      FakeReply::json(200, CrmOpportunityServer::optionList(
                                               Json::array({{{"key", 1}, {"label", "Price too high"}},
                                                            {{"key", 2}, {"label", "Went with a competitor"}},
                                                            {{"key", 3}, {"label", "No budget"}}}))));
        api.server.on("GET", "/crm/tags/list",
                      FakeReply::json(200, CrmOpportunityServer::optionList(Json::array(
                                               {{{"key", 1}, {"label", "VIP"}}, {{"key", 2}, {"label", "Partner"}}}))));
        // Fails on purpose: the details test clicks the Source row and expects the message that
        // its list could not be loaded.
        api.server.on("GET", "/crm/sources/list", FakeReply::json(500, Json::object()));
    }
    // The window goes first, then the controllers, then objects waiting for deletion. The locator
    // is emptied after them, so a destructor or late callback that still looks up a service finds
    // it registered.
    void TearDown() override {
        m_shown.close();
        shared::Controllers::reset();
        // Qt holds back deferred deletes when events are merely processed outside an event loop,
        // so they are sent by their type here. Without this, widgets released with deleteLater
        // could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
        shared::motion::setDurationScale(1);
    }

    // Opens deal 7 and returns once the page can be used. The navigation task is detached instead
    // of awaited, because the test body is no coroutine; progress comes from the events pumped by
    // the wait.
    CrmOpportunityPage* openPage(Layout layout = kNarrow) {
        m_shown.open(layout.width, layout.height);
        common::detach(CrmAppRouter::openOpportunityPage(7), QStringLiteral("the page"));
        waitUntil([] {
            auto* p = findShown<CrmOpportunityPage>();
            // The checks run from left to right: the page may be shown before its stage bar
            // exists, and the stages and fields are looked at only after that. A test that clicked
            // earlier could find no next stage or no rows.
            return p && p->stageBar() && !p->controller()->stages().isEmpty() && !p->controller()->fields().isEmpty();
        });
        settle();
        return findShown<CrmOpportunityPage>();
    }
    // Pumps events until the condition holds. On a timeout it throws, since a failed assertion in
    // a helper would return from the helper alone and the test would go on to use a widget that
    // never came. GoogleTest catches the exception, ends the test body and still runs TearDown.
    static void waitUntil(const std::function<bool()>& condition) {
        if (testing_support::processEventsUntil(condition)) return;
        ADD_FAILURE() << "the awaited condition did not hold in time";
        throw std::runtime_error("waited in vain");
    }
    // The assertion leaves this helper only, so a failure is recorded but the calling test
    // continues.
    static void settle() { ASSERT_TRUE(testing_support::settleAnimations()); }
    static QString snackText() { return NavigatorWindow::snackText(); }
    // The look at the page itself: a snack bar of an earlier step goes first.
    void look(const QString& name) {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        m_shown.look(QStringLiteral("crm_opportunity_"), name);
    }
    // Adds the comparison's result, 1 for a matching method and 0 for another, so a GET and a
    // PATCH to the same path are told apart.
    int count(const char* method, const QString& path) const {
        int n = 0;
        for (const auto& r : api.server.requestsTo(path)) n += r.method == method;
        return n;
    }
    // Finds the row again on each call, because the row is made anew after a save and a kept
    // pointer would go stale. With no row shown it gives an empty text, so a polling condition
    // simply stays false.
    static QString companyText() {
        auto* row = findShown<CrmLinkRow>("crmCompanyLink");
        return row ? row->valueLabel()->text() : QString();
    }
    // Later requests overwrite earlier ones, so the last PATCH wins. With no PATCH at all the
    // result is a null Json, which a test compares with `Json()` to prove that nothing was sent.
    Json lastPatch() const {
        Json last;
        for (const auto& r : api.server.requestsTo(QStringLiteral("/crm/opportunities/7")))
            if (r.method == "PATCH") last = r.json();
        return last;
    }
    // The rows the painted list `name` shows.
    static QList<CrmListRowPaint> rowsOf(const QString& name) {
        auto* list = findShown<CrmListRows>(name);
        EXPECT_NE(list, nullptr) << name.toStdString();
        // A missing list has already been recorded as a failure; the empty result lets the test
        // continue. Callers read rows with `value(n)`, which gives a default row instead of
        // reading out of range.
        return list ? list->rows() : QList<CrmListRowPaint>();
    }
    // A real tap on row `row` of the painted list `name`.
    static void clickRow(const QString& name, int row) {
        auto* list = findShown<CrmListRows>(name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        // The rows are painted, not widgets of their own, so the click goes to the viewport at the
        // middle of the row's rectangle.
        click(list->viewport(), list->rowRect(row).center());
    }
    // Whether row `row` of the painted list `name` shows a pixel near `color`.
    static bool paints(const QString& name, int row, QColor color) {
        auto* list = findShown<CrmListRows>(name);
        if (!list) return false;
        const QImage image = list->viewport()->grab(list->rowRect(row)).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Adds up the differences of the three channels and accepts a sum below 24,
                // because smoothed text blends its colour with the background. For the red (201,
                // 55, 44), a pixel of (208, 62, 50) differs by 7 + 7 + 6 = 20 and counts; (211,
                // 65, 54) differs by 30 and does not.
                const QColor at = image.pixelColor(x, y);
                if (std::abs(at.red() - color.red()) + std::abs(at.green() - color.green()) +
                        std::abs(at.blue() - color.blue()) <
                    24)
                    return true;
            }
        return false;
    }
    // A label that is not shown gives "(none)", which keeps it apart from a shown label with an
    // empty text.
    static QString textOf(const QString& name) {
        auto* label = findShown<QLabel>(name);
        return label ? label->text() : QStringLiteral("(none)");
    }
    // Sends the key to the widget with the focus, as a keyboard would, and falls back to the shown
    // sheet when nothing has it. One of the two must exist, as the key click needs a target.
    static void escape() {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = findShown<CrmSheetFrame>();
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
    }
    // Waits for the sheet, then lets it settle before the item's rectangle is read; a click aimed
    // at a position from before the layout came to rest could hit another row. The label must be
    // in the list, because its row number is used unchecked.
    static void pickInSheet(const QString& label) {
        CrmMultiSelectSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
        settle();
        auto* list = sheet->list();
        click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(label))).center());
        settle();
    }
    void clickTab(CrmOpportunityPage* page, CrmOpportunityTab tab) {
        // The enum value doubles as the tab's index, so the order of `CrmOpportunityTab` has to
        // match the order of the tabs in the bar.
        click(page->tabBar()->tabAt(int(tab)));
        settle();
    }

    // Members are destroyed in reverse order: the window first, then the deal, then the server
    // whose handlers refer to this fixture.
    CrmOpportunityServer api;
    // The deal as the service holds it. Handlers write to it and the GET handler reads it, so it
    // must stay a member; a local copy would not be seen by the next GET.
    Json record;
    NavigatorWindow m_shown;
};

TEST_F(CrmOpportunityPageTest, TheHeaderShowsTheDealAndTheNumberChipCopiesItsNumber) {
    CrmOpportunityPage* page = openPage();
    EXPECT_TRUE(shared::Controllers::isRegistered<CrmOpportunityController>(page->tag()));
    EXPECT_TRUE(page->tag().startsWith("crm_opportunity_"));
    EXPECT_EQ(textOf("crmOpportunityName"), "Northwind renewal");
    EXPECT_EQ(textOf("crmOpportunityAmount"), "1,234.5 €");
    EXPECT_NE(findShown<QWidget>("crmPipelineChip"), nullptr);
    EXPECT_EQ(textOf("crmStageProbability"), "38% probability");
    EXPECT_TRUE(page->stageBar()->stageText()->text().contains("<b>Proposal</b>"));
    EXPECT_TRUE(page->stageBar()->stageText()->text().contains("New business"));
    // The next stage is worked out from the deal's current one: the deal stands in Proposal, so
    // forward leads to Negotiation, in the bar's state as well as in the button's tooltip.
    EXPECT_EQ(page->stageBar()->state().next->name, "Negotiation");
    EXPECT_EQ(page->stageBar()->forwardButton()->toolTip(), "Move to Negotiation");
    // Indexes count from 0. With Qualified, Proposal and Negotiation in that order, index 1 is the
    // current stage and carries the colour, while index 2 lies ahead and must not.
    EXPECT_EQ(page->stageBar()->progress()->colorOf(1), QColor(0xFF3366FF));
    EXPECT_NE(page->stageBar()->progress()->colorOf(2), QColor(0xFF3366FF));
    EXPECT_EQ(findShown<CrmTagsEditor>()->tags().size(), 1);
    EXPECT_EQ(page->tabTexts(), CrmOpportunityPage::tabLabels());
    look("details_narrow");
    // The clipboard outlives a test, so it is emptied first; the number found afterwards can only
    // have come from the click.
    QApplication::clipboard()->clear();
    click(findShown<QWidget>("crmNumberChip"));
    EXPECT_EQ(QApplication::clipboard()->text(), "OPP-7");
    EXPECT_EQ(snackText(), "Copied OPP-7");
}

TEST_F(CrmOpportunityPageTest, ScrolledDownTheTabsStayPinnedAtTheTop) {
    // A lower window than the usual one, so that the content is taller than the view and there is
    // a way to scroll.
    CrmOpportunityPage* page = openPage({"short", 420, 600});
    // Scrolled down, the tabs stay pinned over the top and still switch the tab.
    EXPECT_FALSE(page->pinnedTabBar()->isVisible());
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
    settle();
    ASSERT_TRUE(page->pinnedTabBar()->isVisible());
    EXPECT_EQ(page->pinnedTabBar()->y(), 0);
    look("details_scrolled_narrow");
    click(page->pinnedTabBar()->tabAt(int(CrmOpportunityTab::activity)));
    EXPECT_EQ(page->tab(), CrmOpportunityTab::activity);
    page->scrollArea()->verticalScrollBar()->setValue(0);
    settle();
    EXPECT_FALSE(page->pinnedTabBar()->isVisible());
}

TEST_F(CrmOpportunityPageTest, WithoutANumberOrPipelineNameTheirChipsStayAwayAndAFailedLoadOffersTryAgain) {
    record.erase("opportunity_number");
    record["status"]["pipeline"].erase("name");
    // A value of zero leaves the amount label out altogether, as the last check of this test
    // expects.
    record["value"] = "0";
    // The first read of the deal fails. The edits to `record` above show up only after the retry,
    // once the handler that reads it is registered again.
    api.server.onSequence("GET", "/crm/opportunities/7", {FakeReply::json(500, Json{{"detail", "down"}})});
    // `openPage` cannot be used here: it waits for a stage bar, stages and fields, and would time
    // out on a failed load. The test opens the page itself and waits for the failure view.
    m_shown.open(kNarrow.width, kNarrow.height);
    common::detach(CrmAppRouter::openOpportunityPage(7), QStringLiteral("the page"));
    waitUntil([] { return findShown<QWidget>("crmOpportunityFailed") != nullptr; });
    settle();
    look("failed");
    // The failing sequence is taken off before the normal answer goes in, so the retry is sure to
    // reach the handler that returns the deal.
    api.server.off("GET", "/crm/opportunities/7");
    api.server.on("GET", "/crm/opportunities/7", [this](const auto&) { return FakeReply::json(200, record); });
    click(findShown<QWidget>("crmOpportunityRetry"));
    waitUntil([] { return findShown<QLabel>("crmOpportunityName") != nullptr; });
    EXPECT_EQ(findShown<QWidget>("crmNumberChip"), nullptr);
    EXPECT_EQ(findShown<QWidget>("crmPipelineChip"), nullptr);
    EXPECT_EQ(findShown<QLabel>("crmOpportunityAmount"), nullptr);
}

TEST_F(CrmOpportunityPageTest, StepsForwardAndBackWithTheServersAnswerAndShowsARefusal) {
    CrmOpportunityPage* page = openPage();
    api.server.on("POST", "/crm/opportunities/7/move", [this](const testing_support::RecordedRequest& r) {
        const qint64 id = r.json()["status"].get<qint64>();
        // Stage ids run from 101 to 103 and index this array after subtracting 101: 103 gives
        // index 2, Negotiation, and stepping back sends 102, index 1, Proposal. Another id would
        // read outside the array, so the test must not step beyond these stages.
        const char* names[] = {"Qualified", "Proposal", "Negotiation"};
        record["status"] = CrmOpportunityServer::stageRef(id, names[id - 101], 10, "New business");
        // The delay keeps the move open long enough to look at the spinner and the locked
        // controls; an immediate answer could close that window before the checks run.
        return FakeReply::json(200, Json{{"detail", "Moved."}}).after(std::chrono::milliseconds(100));
    });
    click(page->stageBar()->forwardButton());
    // Nothing moves before the service answers; every control waits.
    EXPECT_TRUE(page->stageBar()->spinner()->isVisible());
    EXPECT_FALSE(page->stageBar()->state().canForward);
    EXPECT_FALSE(page->stageBar()->state().canPick);
    // A second click during the move must have no effect. The proof comes further down, where
    // exactly one move request is found.
    click(page->stageBar()->forwardButton());
    waitUntil([&] { return page->stageBar()->stageText()->text().contains("<b>Negotiation</b>"); });
    EXPECT_FALSE(page->stageBar()->spinner()->isVisible());
    auto moves = api.server.requestsTo(QStringLiteral("/crm/opportunities/7/move"));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].json(), (Json{{"status", 103}}));
    EXPECT_EQ(page->stageBar()->state().next->name, "Lost");
    click(page->stageBar()->backButton());
    waitUntil([&] { return page->stageBar()->stageText()->text().contains("<b>Proposal</b>"); });

    // Takes the place of the successful handler and leaves `record` alone, so the stage must still
    // be Proposal once the service's own message has been shown.
    api.server.on("POST", "/crm/opportunities/7/move",
                  FakeReply::json(400, Json{{"detail", "This renewal is locked until its contract ends."}}));
    click(page->stageBar()->forwardButton());
    waitUntil([] { return snackText() == "This renewal is locked until its contract ends."; });
    EXPECT_TRUE(page->stageBar()->stageText()->text().contains("<b>Proposal</b>"));
}

TEST_F(CrmOpportunityPageTest, ALostStageThatNeedsAReasonAsksForItAndDismissingSendsNothing) {
    // Must come before `openPage`, since the page reads the deal when it opens. The deal now
    // stands in the pipeline Renewals, whose lost stage asks for a reason.
    record["status"] = CrmOpportunityServer::stageRef(111, "Up for renewal", 11, "Renewals");
    CrmOpportunityPage* page = openPage();
    api.server.on("POST", "/crm/opportunities/7/move", [this](const testing_support::RecordedRequest&) {
        // Stage and reason change together, as the move sends both in one request. The page then
        // has to show the stage in its bar and the reason in its details.
        record["status"] = CrmOpportunityServer::stageRef(113, "Churned", 11, "Renewals", "LOST");
        record["reason"] = {{"id", 2}, {"name", "Went with a competitor"}};
        return FakeReply::json(200, Json{{"detail", "Moved."}});
    });
    click(page->stageBar()->stageButton());
    CrmStagePickerSheet* sheet = nullptr;
    // The condition assigns the pointer and tests it in one go, so `sheet` is set when the wait
    // returns.
    waitUntil([&] { return (sheet = findShown<CrmStagePickerSheet>()) != nullptr; });
    settle();
    ASSERT_TRUE(sheet->openPipeline().has_value());
    EXPECT_EQ(sheet->openPipeline()->name, "Renewals");
    QStringList hints;
    for (QWidget* row : sheet->stageRows()) {
        auto* hint = row->findChild<QLabel*>("crmStageItemHint");
        // The hint is joined to the label only where a row has one, so a single comparison covers
        // the order of the stages, their names and which of them asks for a reason.
        hints << row->property("label").toString() + (hint ? " / " + hint->text() : QString());
    }
    EXPECT_EQ(hints, (QStringList{"Up for renewal", "Churned / reason needed"}));
    EXPECT_TRUE(sheet->stageRows()[0]->property("current").toBool());
    look("stage_picker_narrow");
    // Another pipeline changes the right pane; its lost stage needs no reason.
    click(sheet->pipelineRows()[0]);
    settle();
    EXPECT_EQ(sheet->openPipeline()->name, "New business");
    EXPECT_EQ(sheet->stageRows().last()->findChild<QLabel*>("crmStageItemHint"), nullptr);
    // Back to Renewals: row 1 must be its lost stage Churned again, not the second stage of the
    // other pipeline.
    click(sheet->pipelineRows()[1]);
    settle();
    click(sheet->stageRows()[1]);
    settle();
    waitUntil([] { return findShown<CrmMultiSelectSheet>() != nullptr; });
    settle();
    EXPECT_EQ(findShown<CrmMultiSelectSheet>()->title()->text(), "Why was it lost?");
    EXPECT_EQ(findShown<CrmMultiSelectSheet>()->shownLabels(),
              (QStringList{"Price too high", "Went with a competitor", "No budget"}));
    escape();
    waitUntil([] { return findShown<CrmMultiSelectSheet>() == nullptr; });
    // Gives a wrongly sent move the chance to reach the server before the requests are counted; a
    // count taken at once might miss it.
    testing_support::flushEvents();
    EXPECT_EQ(count("POST", "/crm/opportunities/7/move"), 0);

    // Dismissing the reason ended the whole choice, so the stage is picked again from a newly
    // found sheet and the old pointer is replaced.
    click(page->stageBar()->stageButton());
    waitUntil([&] { return (sheet = findShown<CrmStagePickerSheet>()) != nullptr; });
    settle();
    click(sheet->stageRows()[1]);
    settle();
    pickInSheet("Went with a competitor");
    waitUntil([&] { return page->stageBar()->stageText()->text().contains("<b>Churned</b>"); });
    const auto moves = api.server.requestsTo(QStringLiteral("/crm/opportunities/7/move"));
    ASSERT_EQ(moves.size(), 1);
    // One request carries both the stage and the reason; the earlier, dismissed attempt left no
    // trace in the list.
    EXPECT_EQ(moves[0].json(), (Json{{"status", 113}, {"reason", 2}}));
    // Closed: no probability, and the close reason shows in the details.
    EXPECT_EQ(findShown<QLabel>("crmStageProbability"), nullptr);
    waitUntil(
        [&] { return page->fields()->row("Close reason")->findChild<QLabel*>()->text() == "Went with a competitor"; });
}

TEST_F(CrmOpportunityPageTest, DetailRowsShowTheirPendingValueAndSaveThroughTheService) {
    CrmOpportunityPage* page = openPage();
    CrmOpportunityFields* fields = page->fields();
    const int layouts = fields->layouts();
    // The grouped custom fields: the general section, then one section a group.
    QStringList sections;
    for (CrmFieldSection* s : fields->sections()) sections << s->title() + " " + s->countText();
    // The count of the general section is made of the eight built-in rows from Responsible to
    // Close comment, the ungrouped custom field Ticket and the switch Is tender: 8 + 1 + 1 = 10.
    EXPECT_EQ(sections, (QStringList{"General 10", "Commercial 1", "Dates 1"}));
    QStringList labels;
    for (QWidget* w : fields->sections()[0]->rows()) labels << static_cast<CrmFieldRow*>(w)->label();
    EXPECT_EQ(labels, (QStringList{"Responsible", "Source", "Phone", "Notes", "Created At", "Close Date",
                                   "Close reason", "Close comment", "Ticket", "Is tender"}));
    // The expected text is converted from 09:30 UTC to the local zone, so the test holds wherever
    // it runs; at UTC+2 it reads "01.02.2024 · 11:30". The close date below is compared as a fixed
    // text.
    EXPECT_EQ(fields->row("Created At")->findChild<QLabel*>()->text(),
              QDateTime(QDate(2024, 2, 1), QTime(9, 30), Qt::UTC).toLocalTime().toString("dd.MM.yyyy · HH:mm"));
    EXPECT_EQ(fields->row("Close Date")->findChild<QLabel*>()->text(), "30.06.2024");

    // Notes: typed, saved when the focus leaves; the row shows the text meanwhile.
    Json saved = record;
    saved["notes"] = "Call on Monday";
    // `saved` is captured by copy and becomes the stored deal when the PATCH arrives, not before.
    // The 150 ms delay leaves time to see the row in its saving state.
    api.server.on("PATCH", "/crm/opportunities/7", [this, saved](const auto&) {
        record = saved;
        return FakeReply::json(200, saved).after(std::chrono::milliseconds(150));
    });
    auto* notes = fields->row("Notes")->findChild<QPlainTextEdit*>();
    ASSERT_NE(notes, nullptr);
    click(notes->viewport());
    notes->selectAll();
    QTest::keyClicks(notes, "Call on Monday");
    // No Return is pressed here: clicking another part of the page takes the focus from the
    // editor, and that starts the save.
    click(findShown<QLabel>("crmOpportunityName"));
    waitUntil([&] { return fields->row("Notes")->isSaving(); });
    EXPECT_EQ(notes->toPlainText(), "Call on Monday");
    waitUntil([&] { return !fields->row("Notes")->isSaving(); });
    // The body holds the changed field alone. Sending the whole deal would fail this comparison.
    EXPECT_EQ(lastPatch(), (Json{{"notes", "Call on Monday"}}));
    EXPECT_EQ(page->controller()->opportunity()->notes, "Call on Monday");

    // A national phone number is refused before anything is sent.
    const int patched = count("PATCH", "/crm/opportunities/7");
    auto* phone = fields->row("Phone")->findChild<QLineEdit*>();
    click(phone);
    phone->selectAll();
    QTest::keyClicks(phone, "0721 123 456");
    QTest::keyClick(phone, Qt::Key_Return);
    waitUntil([] { return snackText() == crm_domain::CrmPhoneDigits::kMessage; });
    EXPECT_EQ(count("PATCH", "/crm/opportunities/7"), patched);

    // An option list that cannot load says so.
    click(fields->row("Source"));
    waitUntil([] { return snackText() == "Couldn't load the Source list"; });

    // The switch saves at once and shows its new value meanwhile.
    saved["is_tender"] = true;
    // The handler before this one holds its own copy of `saved`, made without the switch, so it
    // has to be registered anew. The copy still includes the changed notes, and that earlier edit
    // is kept.
    api.server.on("PATCH", "/crm/opportunities/7", [this, saved](const auto&) {
        record = saved;
        return FakeReply::json(200, saved).after(std::chrono::milliseconds(150));
    });
    auto* tender = fields->row("Is tender")->findChild<shared::AnimatedSwitch*>();
    click(tender);
    waitUntil([&] { return fields->row("Is tender")->isSaving(); });
    EXPECT_TRUE(tender->value());
    waitUntil([&] { return !fields->row("Is tender")->isSaving(); });
    EXPECT_EQ(lastPatch(), (Json{{"is_tender", true}}));

    // A custom field saves its values and shows the stored ones after.
    api.server.on("PATCH", "/crm/opportunities/7/custom-field-values", [this](const auto& r) {
        // Stores the values that were sent in the deal's first ungrouped field, which is Ticket,
        // so a later read of the deal returns them. These values have a route of their own, apart
        // from the deal's PATCH.
        record["custom_field_values"]["ungrouped"][0]["values"] = r.json()["custom_field_values"][0]["values"];
        return FakeReply::json(200, Json{{"detail", "Saved."}});
    });
    auto* ticket = fields->row("Ticket")->findChild<QLineEdit*>();
    click(ticket);
    ticket->selectAll();
    QTest::keyClicks(ticket, "T-10");
    QTest::keyClick(ticket, Qt::Key_Return);
    // Both halves are needed: the count becomes 1 when the request goes out, while the row is
    // still busy, and a row that is not saving could also be one whose save has not begun.
    waitUntil([&] {
        return count("PATCH", "/crm/opportunities/7/custom-field-values") == 1 && !fields->row("Ticket")->isSaving();
    });
    EXPECT_EQ(api.server.requestsTo(QStringLiteral("/crm/opportunities/7/custom-field-values")).first().json(),
              (Json{{"custom_field_values",
                     Json::array({{{"field_id", 404}, {"values", Json::array({{{"value", "T-10"}}})}}})}}));
    EXPECT_EQ(ticket->text(), "T-10");
    // The sections were laid out once: the saves changed the rows in place.
    EXPECT_EQ(fields->layouts(), layouts);
}

// A closed section tells its count and makes its rows only when it first
// opens, with the values the deal holds by then; a move's answer reaches the
// rows already made in place.
TEST_F(CrmOpportunityPageTest, AClosedSectionMakesItsRowsWhenFirstOpenedWithTheLatestValues) {
    CrmOpportunityPage* page = openPage();
    CrmOpportunityFields* fields = page->fields();
    const int layouts = fields->layouts();
    // Sections are looked up by their group's id as text: "2" is Commercial and "3" is Dates, as
    // defined in SetUp.
    CrmFieldSection* commercial = fields->section("2");
    CrmFieldSection* dates = fields->section("3");
    ASSERT_NE(commercial, nullptr);
    ASSERT_NE(dates, nullptr);
    for (CrmFieldSection* closed : {commercial, dates}) {
        EXPECT_FALSE(closed->isExpanded());
        EXPECT_FALSE(closed->rowsMade());
        EXPECT_TRUE(closed->rows().isEmpty());
        EXPECT_EQ(closed->countText(), "1");
    }
    // The lookup finds rows that exist, so a field in a section never opened gives null. A caller
    // has to open the section first.
    EXPECT_EQ(fields->row("Contract value"), nullptr);
    // Taken before the move and compared after it: an equal number shows that the new values did
    // not cause rows to be made for closed sections.
    const int made = int(fields->findChildren<CrmFieldRow*>().size());

    // The move's answer changes both values while the section is closed.
    api.server.on("POST", "/crm/opportunities/7/move", [this](const testing_support::RecordedRequest&) {
        record["status"] = CrmOpportunityServer::stageRef(103, "Negotiation", 10, "New business");
        // The first item of the first group is Contract value, hidden in the closed section; the
        // ungrouped one is Ticket, whose row exists. The answer itself carries just a text, so the
        // page can learn these values only by reading the deal again.
        record["custom_field_values"]["groups"][0]["items"][0]["values"] = Json::array({{{"value", "1500"}}});
        record["custom_field_values"]["ungrouped"][0]["values"] = Json::array({{{"value", "T-10"}}});
        return FakeReply::json(200, Json{{"detail", "Moved."}});
    });
    auto* ticket = fields->row("Ticket")->findChild<QLineEdit*>();
    click(page->stageBar()->forwardButton());
    // The stage text alone would not show that the fields were refreshed. The new text in Ticket
    // does, and it also proves that the existing editor was updated, because the pointer was taken
    // before the move.
    waitUntil([&] {
        return page->stageBar()->stageText()->text().contains("<b>Negotiation</b>") && ticket->text() == "T-10";
    });
    EXPECT_FALSE(commercial->rowsMade());
    EXPECT_EQ(int(fields->findChildren<CrmFieldRow*>().size()), made);

    // Opened by a click on its header: its one row, with the value the move brought.
    page->scrollArea()->ensureWidgetVisible(commercial->header());
    settle();
    click(commercial->header());
    settle();
    ASSERT_TRUE(commercial->isExpanded());
    ASSERT_EQ(commercial->rows().size(), 1);
    CrmFieldRow* value = fields->row("Contract value");
    ASSERT_NE(value, nullptr);
    // The section's own list and the lookup by label must lead to the same widget, so the row was
    // made once and not once for each way of reaching it.
    EXPECT_EQ(commercial->rows()[0], value);
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(commercial->countText(), "1");
    auto* entry = value->findChild<QLineEdit*>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "1500");
    EXPECT_FALSE(dates->rowsMade());
    page->scrollArea()->ensureWidgetVisible(value);
    look("details_section_opened_narrow");

    // The row made late saves like any other.
    api.server.on("PATCH", "/crm/opportunities/7/custom-field-values", [this](const auto& r) {
        record["custom_field_values"]["groups"][0]["items"][0]["values"] = r.json()["custom_field_values"][0]["values"];
        return FakeReply::json(200, Json{{"detail", "Saved."}});
    });
    page->scrollArea()->ensureWidgetVisible(value);
    settle();
    click(entry);
    entry->selectAll();
    QTest::keyClicks(entry, "1750");
    QTest::keyClick(entry, Qt::Key_Return);
    waitUntil([&] { return count("PATCH", "/crm/opportunities/7/custom-field-values") == 1 && !value->isSaving(); });
    EXPECT_EQ(api.server.requestsTo(QStringLiteral("/crm/opportunities/7/custom-field-values")).first().json(),
              (Json{{"custom_field_values",
                     Json::array({{{"field_id", 403}, {"values", Json::array({{{"value", "1750"}}})}}})}}));
    EXPECT_EQ(entry->text(), "1750");

    // Closed and opened again, it keeps the row it made.
    click(commercial->header());
    settle();
    EXPECT_FALSE(value->isVisible());
    click(commercial->header());
    settle();
    // Compares pointers: a row made again with the same label and value would fail here.
    EXPECT_EQ(commercial->rows(), QList<QWidget*>{value});
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(fields->layouts(), layouts);
}

TEST_F(CrmOpportunityPageTest, ContactAndCompanyAreLinkedChangedAndRemovedWithTheirPendingRows) {
    CrmOpportunityPage* page = openPage();
    auto* contactRow = findShown<CrmLinkRow>("crmContactLink");
    auto* companyRow = findShown<CrmLinkRow>("crmCompanyLink");
    ASSERT_NE(contactRow, nullptr);
    EXPECT_EQ(contactRow->valueLabel()->text(), "Mara Ionescu");
    EXPECT_EQ(contactRow->subtitleLabel()->text(), "mara@example.test");  // no phone: the e-mail
    EXPECT_EQ(companyRow->valueLabel()->text(), "Northwind Studio");
    EXPECT_FALSE(companyRow->hasDivider());
    // The chevron opens the contact picker on the linked contact; dismissing it changes nothing.
    click(findShown<QWidget>("crmLinkChange"));
    waitUntil([] { return findShown<CrmRecordPickerSheet>() != nullptr; });
    settle();
    EXPECT_EQ(findShown<CrmRecordPickerSheet>()->title()->text(), "Contact");
    escape();
    waitUntil([] { return findShown<CrmRecordPickerSheet>() == nullptr; });
    // A null Json means that no PATCH has been recorded up to this point.
    EXPECT_EQ(lastPatch(), Json());

    // The empty inner value stands for "no record" and ends up as `"company": null` in the
    // request.
    std::optional<CrmLinkPick> answer = CrmLinkPick{std::nullopt, QString()};
    // Replaces the picker sheet, so the click on a row's button gets its result at once. `answer`
    // is captured by reference, which lets the test choose another result later without setting
    // the hook again; it has to outlive the clicks that use it.
    page->hooks().pickRecord = [&answer](CrmOpportunityField,
                                         std::optional<qint64>) -> QCoro::Task<std::optional<CrmLinkPick>> {
        co_return answer;
    };
    Json removed = record;
    removed["company"] = nullptr;
    api.server.on("PATCH", "/crm/opportunities/7", [this, removed](const auto&) {
        record = removed;
        return FakeReply::json(200, removed).after(std::chrono::milliseconds(200));
    });
    // Both link rows have a button of this name. The one found first belongs to the contact, as
    // its picker's title showed above, and the last one belongs to the company.
    click(page->findChildren<QWidget*>("crmLinkChange").last());
    // Emptied text and spinner must be seen together, which is possible only while the answer is
    // held back for 200 ms. The row is found anew in the condition, since it may have been
    // replaced.
    waitUntil([] {
        auto* row = findShown<CrmLinkRow>("crmCompanyLink");
        return row && row->valueLabel()->text() == "None linked" && findShown<QWidget>("crmLinkSpinner");
    });
    waitUntil([this] { return lastPatch() == Json{{"company", nullptr}}; });
    // The end of the save shows in two ways: the spinner is gone, and the row now offers to add a
    // link where it offered to change one.
    waitUntil([] { return findShown<QWidget>("crmLinkSpinner") == nullptr && findShown<QWidget>("crmLinkAdd"); });
    EXPECT_EQ(companyText(), "None linked");

    // Linking another one shows its name while the save runs; a refusal puts the stored link back.
    answer = CrmLinkPick{612, QStringLiteral("Harbor Print")};
    // The refusal comes as a list of messages under the field's name, and the page is expected to
    // join them into "company: Invalid pk.". `record` stays without a company, so the row must
    // fall back to "None linked".
    api.server.on(
        "PATCH", "/crm/opportunities/7",
        FakeReply::json(400, Json{{"company", Json::array({"Invalid pk."})}}).after(std::chrono::milliseconds(200)));
    click(findShown<QWidget>("crmLinkAdd"));
    waitUntil([] { return companyText() == "Harbor Print"; });
    waitUntil([this] { return lastPatch() == Json{{"company", 612}}; });
    waitUntil([] { return snackText() == "company: Invalid pk."; });
    // The row is made again with the stored link once the refusal is in.
    waitUntil([] { return companyText() == "None linked"; });
}

TEST_F(CrmOpportunityPageTest, TabsLoadOnFirstShowCountTheirRowsAndSayWhatIsNotBuilt) {
    // The delay makes the loading state of the tab observable; the tab's title must stay without a
    // number until this answer is in.
    api.server.on(
        "GET", "/crm/tasks",
        FakeReply::json(200, CrmOpportunityServer::page(Json::array(
                                 {CrmOpportunityServer::task(1, "Send the offer", "2020-01-01T10:00:00Z"),
                                  CrmOpportunityServer::task(2, "Kick-off", nullptr, "2024-01-01T10:00:00Z")})))
            .after(std::chrono::milliseconds(150)));
    api.server.on(
        "GET", "/crm/meetings",
        FakeReply::json(200,
                        CrmOpportunityServer::page(Json::array(
                            {CrmOpportunityServer::meeting(1, "Review", "2030-03-01T09:00:00Z", "2030-03-01T10:00:00Z"),
                             CrmOpportunityServer::meeting(2, "Demo", "2020-05-01T09:00:00Z", "2020-05-01T10:00:00Z",
                                                           "canceled")}))));
    // Quantity times price gives 2 × 10.5 = 21 EUR and 1 × 3 = 3 USD. Two currencies are used so
    // that a total that simply adds the numbers would be noticed.
    api.server.on(
        "GET", "/crm/opportunities/products",
        FakeReply::json(200, CrmOpportunityServer::page(Json::array(
                                 {CrmOpportunityServer::product(1, "Design retainer", 2, 10.5, {{"symbol", "EUR"}}),
                                  CrmOpportunityServer::product(2, "Hosting", 1, 3, {{"symbol", "USD"}})}))));
    CrmOpportunityPage* page = openPage();
    clickTab(page, CrmOpportunityTab::tasks);
    EXPECT_NE(findShown<QWidget>("crmSectionLoading"), nullptr);
    EXPECT_EQ(page->tabTexts()[4], "Tasks");  // no count while loading
    waitUntil([&] { return page->tabTexts()[4] == "Tasks 2"; });
    settle();
    EXPECT_EQ(rowsOf("crmTasksList").value(0).title, "Send the offer");
    // The overdue task's meta line is painted in red; the other one has none.
    EXPECT_EQ(rowsOf("crmTasksList").value(0).metaColor, QColor(0xFFC9372C));
    EXPECT_TRUE(paints("crmTasksList", 0, QColor(0xFFC9372C)));
    EXPECT_FALSE(paints("crmTasksList", 1, QColor(0xFFC9372C)));
    look("tasks_narrow");
    // "+ Add task" opens the new-task sheet for this deal; dismissed, the list stays as it was.
    click(findShown<QWidget>("crmAddTask"));
    waitUntil([] { return findShown<CrmNewTaskSheet>() != nullptr; });
    settle();
    escape();
    waitUntil([] { return findShown<CrmNewTaskSheet>() == nullptr; });
    EXPECT_EQ(count("POST", "/crm/tasks"), 0);
    EXPECT_EQ(count("GET", "/crm/tasks"), 1);
    // A task row opens the task on a board of its own; back from it, the list is read again.
    const QPointer<QWidget> firstTasks = findShown<QWidget>("crmTasksCard");
    ASSERT_NE(firstTasks, nullptr);
    clickRow("crmTasksList", 0);
    CrmTaskPage* opened = nullptr;
    waitUntil([&] { return (opened = findShown<CrmTaskPage>()) != nullptr; });
    EXPECT_EQ(opened->detail()->taskId(), 1);
    EXPECT_TRUE(opened->tag().startsWith(QStringLiteral("crm_task_")));
    EXPECT_TRUE(shared::Controllers::isRegistered<CrmTasksController>(opened->tag()));
    // Copied while the page is alive, since the tag is still needed after the task page has been
    // left and deleted.
    const QString tag = opened->tag();
    EXPECT_EQ(count("GET", "/crm/tasks"), 1);
    auto* back = opened->findChild<shared::AppNavBarBackButton*>();
    // Clicks the first child widget of the back button, or the button itself when it has no
    // children.
    click(back->findChildren<QWidget*>().value(0, back));
    waitUntil([&] { return count("GET", "/crm/tasks") == 2; });
    // The list read again is made again from the new answer.
    const auto tasksCard = [page] {
        // Searches below this page's own tab content, so a card elsewhere in the window cannot be
        // taken for it.
        return page->tabContent(CrmOpportunityTab::tasks)->findChild<QWidget*>(QStringLiteral("crmTasksCard"));
    };
    waitUntil([&] { return tasksCard() && tasksCard() != firstTasks.data(); });
    const QPointer<QWidget> reread = tasksCard();
    // Gone with its page.
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !shared::Controllers::isRegistered<CrmTasksController>(tag);
    });

    clickTab(page, CrmOpportunityTab::meetings);
    waitUntil([&] { return page->tabTexts()[5] == "Meetings 2"; });
    settle();
    EXPECT_EQ(rowsOf("crmMeetingsList").value(0).title, "Review");
    look("meetings_narrow");

    clickTab(page, CrmOpportunityTab::products);
    waitUntil([&] { return page->tabTexts()[2] == "Products 2"; });
    settle();
    // 21 EUR and 3 USD: one sum each, never 24.
    EXPECT_EQ(rowsOf("crmProductsList").value(2).title, "Total");
    EXPECT_EQ(rowsOf("crmProductsList").value(2).trailing, "21 EUR · 3 USD");
    look("products_narrow");
    click(findShown<QWidget>("crmAddProduct"));
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));

    clickTab(page, CrmOpportunityTab::documents);
    EXPECT_NE(findShown<QWidget>("crmDocumentsOffer"), nullptr);
    look("documents_narrow");
    clickTab(page, CrmOpportunityTab::activity);
    look("activity_narrow");
    // Opening a tab again asks nothing more, and its rows, unchanged, are not made again.
    clickTab(page, CrmOpportunityTab::tasks);
    testing_support::flushEvents();
    EXPECT_EQ(count("GET", "/crm/opportunities/products"), 1);
    EXPECT_EQ(count("GET", "/crm/meetings"), 1);
    // Two reads in all: the first showing of the tab and the return from the task page. Opening
    // the tab again adds none, and the same card as after the second read is still in place.
    EXPECT_EQ(count("GET", "/crm/tasks"), 2);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(tasksCard(), reread.data());
    EXPECT_EQ(rowsOf("crmTasksList").value(0).title, "Send the offer");
}

TEST_F(CrmOpportunityPageTest, EmptyAndFailedListsAndTheDesktopWidth) {
    api.server.on("GET", "/crm/tasks", FakeReply::json(200, CrmOpportunityServer::page(Json::array())));
    // The first request fails and the second returns an empty list, so one tab goes through its
    // failed view, the retry and its empty view.
    api.server.onSequence(
        "GET", "/crm/meetings",
        {FakeReply::json(500, Json::object()), FakeReply::json(200, CrmOpportunityServer::page(Json::array()))});
    CrmOpportunityPage* page = openPage(kWide);
    look("details_wide");
    clickTab(page, CrmOpportunityTab::tasks);
    // An empty list that has been loaded shows the number 0, which keeps it apart from one still
    // loading, whose title has no number.
    waitUntil([&] { return page->tabTexts()[4] == "Tasks 0"; });
    settle();
    EXPECT_NE(findShown<QWidget>("crmAddTask"), nullptr);
    clickTab(page, CrmOpportunityTab::meetings);
    waitUntil([] { return findShown<QWidget>("crmSectionFailed") != nullptr; });
    settle();
    look("meetings_failed_wide");
    click(findShown<QWidget>("crmSectionRetry"));
    waitUntil([] { return findShown<QWidget>("crmScheduleMeeting") != nullptr; });
    // An empty list offers "Schedule meeting" in place of the usual add button; the two are not
    // shown together.
    EXPECT_EQ(findShown<QWidget>("crmAddMeeting"), nullptr);
    // "Schedule meeting" opens the new-meeting form; back on the page, its meetings are asked for again.
    const auto meetingsAsked = [this] {
        int asked = 0;
        for (const auto& request : api.server.requests())
            asked += request.method == "GET" && request.path == QLatin1String("/crm/meetings");
        return asked;
    };
    // The failed load and the retry have already asked for meetings, so the test looks for growth
    // beyond this number and does not rely on a fixed total.
    const int before = meetingsAsked();
    click(findShown<QWidget>("crmScheduleMeeting"));
    settle();
    ASSERT_NE(findShown<CrmNewMeetingPage>(), nullptr);
    // No message may appear along with the form; a button that has nothing behind it yet answers
    // with one, as the add-product button does.
    EXPECT_TRUE(snackText().isEmpty());
    shared::AppRouter::navigator()->pop();
    settle();
    waitUntil([&] { return meetingsAsked() > before; });
    settle();
    click(page->stageBar()->stageButton());
    waitUntil([] { return findShown<CrmStagePickerSheet>() != nullptr; });
    settle();
    look("stage_picker_wide");
}

TEST_F(CrmOpportunityPageTest, LeavingThePageDuringAMoveLeavesNoControllerBehind) {
    CrmOpportunityPage* page = openPage();
    // Copied before the window closes, because the page and its own tag are gone when the check is
    // made.
    const QString tag = page->tag();
    // Held back for 200 ms so that the window closes while the move is still waiting for its
    // answer.
    api.server.on("POST", "/crm/opportunities/7/move",
                  FakeReply::json(200, Json{{"detail", "Moved."}}).after(std::chrono::milliseconds(200)));
    click(page->stageBar()->forwardButton());
    m_shown.close();
    testing_support::flushEvents();
    // Checked before the answer is due: the pending move must not keep the controller registered.
    EXPECT_FALSE(shared::Controllers::isRegistered<CrmOpportunityController>(tag));
    // Waits beyond the 200 ms delay, so the late answer arrives while the test is still running
    // and has to find its way without a page or a controller.
    QTest::qWait(300);
    testing_support::flushEvents();
}

}  // namespace
}  // namespace crm
