/*
 * Runs the pipeline page, as a list and as a board, against a fake HTTP server and checks its
 * chips, sheets, dragging, empty states and paging. dealsOf() stands for the service's query, and
 * a test registers another handler when it needs failures or more pages. openPage() signs in,
 * opens the window and returns once the first pipeline's deals are in. Long presses run on a short
 * real timer, while the pause between page turns is kept in `pending` and run by the test itself.
 * A last table test checks the card texts without any window.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVariantAnimation>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/pipeline/crm_opportunity_sort_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_screen_fixture.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {
namespace {

using namespace crm_screens;
using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Handed to the page as its clock, so that ages on the cards don't depend on the day the tests
// run.
const common::DateTime kNow = common::DateTime::utc(2026, 3, 5, 12, 0);

// Adds to the server's basic row the fields that a card may show. Amount and owner follow from the
// id: odd ids get the larger amount, and ids 1 and 4 share the owner "sso-1", since both leave 1
// when divided by 3.
Json deal(qint64 id, const char* name, qint64 stage, qint64 pipeline = 10) {
    Json row = CrmPipelineServer::row(id, name, stage, pipeline);
    row["value"] = id % 2 ? "12500.50" : "980";
    row["currency"] = {{"symbol", "\u20AC"}};
    row["contact"] = {{"id", 500 + id}, {"first_name", "Mara"}, {"last_name", "Ionescu"}};
    row["company"] = {{"id", 600 + id}, {"name", "Northwind Studio"}};
    row["owner"] = {{"id", "sso-" + std::to_string(id % 3)}, {"name", "Ana Petrescu"}};
    row["created_at"] = "2026-02-01T09:00:00Z";
    row["status_since"] = "2026-02-20T09:00:00Z";
    return row;
}

// "New business": three deals in "Qualified", one in "Proposal"; "Renewals": one in "Up for renewal".
Json dealsOf(const RecordedRequest& r) {
    // Reads just the pipeline and the search text from the request. A stage filter in the query is
    // ignored, so rows of all stages come back even when one was asked for.
    const QString pipeline = r.query.queryItemValue(QStringLiteral("pipeline"));
    const QString search = r.query.queryItemValue(QStringLiteral("search"));
    // Starts as an empty array, so a pipeline without deals answers with no rows instead of a JSON
    // null.
    Json rows = Json::array();
    if (pipeline == "10")
        rows = Json::array({deal(1, "Website relaunch", 101), deal(2, "Brand refresh", 101), deal(3, "Signage", 101),
                            deal(4, "Kiosk app", 102)});
    if (pipeline == "11") rows = Json::array({deal(9, "Northwind renewal", 111, 11)});
    // The search looks for the text anywhere in the deal's name, whatever the case, and an empty
    // search keeps each row.
    Json kept = Json::array();
    for (const Json& row : rows)
        if (search.isEmpty() ||
            QString::fromStdString(row["name"].get<std::string>()).contains(search, Qt::CaseInsensitive))
            kept.push_back(row);
    // The count is that of the rows kept, so the page's subtitle follows the search.
    return CrmPipelineServer::page(kept, kept.size());
}

class CrmPipelinePageTest : public CrmScreenTest {
protected:
    // Registers the answers that each test starts from. A test may call on() again for the same
    // path, and a further SetUp() brings these answers back.
    void SetUp() override {
        CrmScreenTest::SetUp();
        // Drops what was recorded earlier, so that the request lists hold just what the test
        // causes.
        pipelines.server.clearRequests();
        pipelines.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, CrmPipelineServer::domains()));
        pipelines.server.on("GET", "/crm/opportunities",
                            [](const RecordedRequest& r) { return FakeReply::json(200, dealsOf(r)); });
        // The handler is process-wide and captures this fixture. TearDown() has to take it out
        // again, or later feedback would call into a fixture that is gone.
        shared::Haptics::setKindHandler([this](shared::HapticKind kind) { haptics << kind; });
    }
    void TearDown() override {
        shared::Haptics::setKindHandler({});
        CrmScreenTest::TearDown();
    }

    // Returns with the first load finished, so a test may read rows and columns straight away. It
    // signs in before the page is made and takes the page's size from the window opened just
    // before.
    CrmPipelinePage* openPage(Layout layout, bool asList, bool leads = false) {
        signIn();
        openWindow(layout);
        // A long press takes 60 ms here, which keeps the drag tests short. The two lists filled by
        // `schedule` replace the page's delayed calls.
        m_page = new CrmPipelinePage({.asList = asList,
                                      .leads = leads,
                                      .now = [] { return kNow; },
                                      .longPressMs = 60,
                                      .schedule =
                                          [this](int ms, QObject*, std::function<void()> then) {
                                              // Delay and callback are stored, not started. The
                                              // callback runs when a test takes it from `pending`,
                                              // which makes the pause between page turns exact.
                                              scheduled << ms;
                                              pending << std::move(then);
                                          }},
                                     m_navigator);
        m_page->setGeometry(m_navigator->rect());
        m_page->show();
        // `loading` is false before the first request as well as after it, so `requested` is
        // checked too. The id comes first, as there is no pipeline to ask about until the domains
        // have arrived.
        waitUntil([&] {
            const auto id = m_page->controller()->pipelineId.value();
            return id && m_page->controller()->recordsOf(*id).requested &&
                   !m_page->controller()->recordsOf(*id).loading.value();
        });
        settle();
        return m_page;
    }
    // The window that receives the moves and the release of a drag, because the pointer leaves the
    // list in which it was pressed.
    QWidget* top() const { return m_navigator->window(); }
    QPoint inTop(QWidget* w, QPoint p) const { return w->mapTo(top(), p); }
    // visualRect() counts from the list's viewport, so the point is mapped from there and not from
    // the list widget, whose frame could shift it.
    QPoint cardPoint(CrmPipelineColumn* column, int row) const {
        QListView* list = column->cards()->list();
        return inTop(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    }
    // A long press on a card of `from`, then the pointer through `path` and let go at its end.
    void dragCard(CrmPipelineColumn* from, int row, QList<QPoint> path) {
        QListView* list = from->cards()->list();
        // The press goes to the list's own viewport, in its coordinates, while the points in
        // `path` are in those of the window.
        const QPoint press = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, press);
        // Moving before the long press is recognised would not be a drag, so the pointer rests
        // until the page reports the card as taken.
        waitUntil([&] { return m_page->dragged().has_value(); });
        for (const QPoint& p : path) QTest::mouseMove(top(), p);
        // With an empty path the card is let go where it was pressed, mapped to the window's
        // coordinates.
        QTest::mouseRelease(top(), Qt::LeftButton, {}, path.isEmpty() ? inTop(list->viewport(), press) : path.last());
    }
    // Reads the deals held by the model, not the items of the view. The view has one more item at
    // the end, the one that adds an opportunity.
    QStringList columnNames(CrmPipelineColumn* column) const {
        QStringList names;
        for (const auto& o : column->cards()->model()->rows()) names << o.name;
        return names;
    }
    // Each save of a drop is one request to this path, so an empty list proves that nothing was
    // sent for the deal.
    QList<RecordedRequest> moves(qint64 id) const {
        return pipelines.server.requestsTo(QStringLiteral("/crm/opportunities/%1/move").arg(id));
    }

    CrmPipelinePage* m_page = nullptr;
    QList<shared::HapticKind> haptics;
    // Filled together with `pending`: the delay asked for at each call. Running a callback takes
    // it out of `pending` but leaves its delay here, so the size counts the page turns.
    QList<int> scheduled;
    QList<std::function<void()>> pending;
};

TEST_F(CrmPipelinePageTest, TheHeaderAndChipsOfBothForms) {
    for (const Layout& layout : {kNarrow, kWide}) {
        for (const bool asList : {true, false}) {
            SCOPED_TRACE(std::string(layout.name) + (asList ? " list" : " board"));
            openPage(layout, asList);
            EXPECT_EQ(m_page->title(), "Opportunities");
            // Domain, pipeline and number of deals. The four are the three deals in "Qualified"
            // and the one in "Proposal".
            EXPECT_EQ(m_page->subtitle(), "Sales \u00B7 New business \u00B7 4");
            // The stage chip belongs to the list alone, as the board shows the stages side by side
            // as columns.
            const QStringList chips = asList ? QStringList{"Pipeline: New business", "Stage: All", "Filters", "Sort"}
                                             : QStringList{"Pipeline: New business", "Filters", "Sort"};
            EXPECT_EQ(m_page->chipTexts(), chips);
            EXPECT_TRUE(m_page->chipActive(m_page->pipelineChip()));
            EXPECT_FALSE(m_page->chipActive(m_page->sortChip()));
            if (asList) {
                EXPECT_EQ(m_page->listForm()->model()->rowCount(), 4);
            } else {
                // Stages without deals get a column as well, or there would be nowhere to drop a
                // card.
                ASSERT_EQ(m_page->columns().size(), 4);
                EXPECT_EQ(columnNames(m_page->column(101)),
                          (QStringList{"Website relaunch", "Brand refresh", "Signage"}));
                EXPECT_EQ(m_page->column(101)->countBadge()->text(), "3");
                EXPECT_EQ(m_page->column(103)->cards()->emptyState(),
                          "No opportunities in Negotiation / Add one here or drag a card from another stage.");
            }
            look(QStringLiteral("pipeline_") + (asList ? "list_" : "board_") + QString::fromUtf8(layout.name));
            // Called by hand to give each of the four combinations a new window and server state.
            // The SetUp() after the last one is matched by the TearDown() that GoogleTest runs
            // itself.
            TearDown();
            SetUp();
        }
    }
}

TEST_F(CrmPipelinePageTest, TheStageChipFiltersThroughTheMultiSelectSheet) {
    openPage(kNarrow, true);
    click(m_page->stageChip());
    CrmMultiSelectSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
    settle();
    // The stages list failed on the server: the pipeline's own stages.
    EXPECT_EQ(sheet->shownLabels(), (QStringList{"Qualified", "Proposal", "Negotiation", "Lost"}));
    EXPECT_EQ(sheet->searchField(), nullptr);  // fewer than seven
    look(QStringLiteral("pipeline_stage_sheet"));
    QListWidget* list = sheet->list();
    // The item is found by its label and then clicked at its place in the viewport, so the test
    // doesn't depend on the row number.
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf("Proposal"))).center());
    click(sheet->doneButton());
    settle();
    waitUntil([&] { return m_page->chipTexts().value(1) == "Stage: Proposal"; });
    EXPECT_TRUE(m_page->chipActive(m_page->stageChip()));
    // The chip changes as soon as the choice is made, so the load that it starts is waited for
    // separately.
    waitUntil([&] { return !m_page->controller()->recordsOf(10).loading.value(); });
    EXPECT_EQ(pipelines.listRequests().last().query.queryItemValue(QStringLiteral("status")), "102");
    // The fake answers with all four deals whatever the status, so the single row shows that the
    // page also narrows the list by stage on its own.
    EXPECT_EQ(m_page->listForm()->model()->rowCount(), 1);
}

TEST_F(CrmPipelinePageTest, TheMultiSelectSheetSearchesClearsAndPicksOne) {
    openWindow(kNarrow);
    // Seven options are just enough for the search field to appear. The keys are the labels in
    // lower case.
    QList<CrmPickOption> seven;
    for (const char* label : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"})
        seven << CrmPickOption{std::nullopt, QString::fromLatin1(label).toLower(), QString::fromLatin1(label)};
    const struct {
        const char* name;
        bool single;
        QList<QString> picked;
        std::function<void(CrmMultiSelectSheet*)> act;
        // Empty when the sheet was dismissed, which leaves the earlier choice alone. An empty list
        // is a real answer: pick nothing.
        std::optional<QList<QString>> answer;
    } cases[] = {
        {"search, nothing, then all again",
         false,
         {"beta"},
         [](CrmMultiSelectSheet* s) {
             // Inside this lambda ASSERT leaves only the lambda. The test then waits for an answer
             // that does not come, so look for the first failure in the output.
             ASSERT_NE(s->searchField(), nullptr);
             s->searchField()->input()->setFocus();
             // The leading space is ignored, as is the case, and a match may lie inside a word:
             // "et" is found in "Beta", "Zeta" and "Eta".
             QTest::keyClicks(s->searchField()->input(), QStringLiteral(" Et"));
             EXPECT_EQ(s->shownLabels(), (QStringList{"Beta", "Zeta", "Eta"}));
             // Typed after the earlier text, so the field now holds " Etxx ". The message quotes
             // it without the outer spaces.
             QTest::keyClicks(s->searchField()->input(), QStringLiteral("xx "));
             EXPECT_EQ(s->emptyText(), "Nothing matches \u201CEtxx\u201D");
             click(s->searchField()->clearButton());
             QCoreApplication::processEvents();
             EXPECT_EQ(s->shownLabels().size(), 7);
             // With the search cleared, item 0 is "Alpha" again. It joins the earlier pick at the
             // end, hence "beta" before "alpha" in the answer.
             click(s->list()->viewport(), s->list()->visualItemRect(s->list()->item(0)).center());
             click(s->doneButton());
         },
         QList<QString>{"beta", "alpha"}},
        {"clear then done is an empty answer",
         false,
         {"beta", "ghost"},
         [](CrmMultiSelectSheet* s) {
             // "ghost" stands for a pick that no option matches. Clearing has to drop it too,
             // although no row shows it.
             click(s->clearButton());
             EXPECT_TRUE(s->clearButton()->isHidden());
             click(s->doneButton());
         },
         QList<QString>{}},
        {"single mode answers the tapped one",
         true,
         {"gamma"},
         [](CrmMultiSelectSheet* s) {
             EXPECT_EQ(s->doneButton(), nullptr);
             // Item 2 is "Gamma", which is already picked. In single mode a tap on it answers with
             // it again instead of taking the mark away.
             click(s->list()->viewport(), s->list()->visualItemRect(s->list()->item(2)).center());
         },
         QList<QString>{"gamma"}},
        {"dismissed", false, {}, [this](CrmMultiSelectSheet*) { m_navigator->pop(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two levels: the outer value is set once the sheet has answered, and the inner one is
        // empty if it was dismissed. A single optional could not tell "still open" from
        // "dismissed".
        std::optional<std::optional<QList<QString>>> got;
        // Everything is passed in as a parameter because parameters are copied into the coroutine.
        // Captures would live in the temporary lambda, which is gone while the sheet is still
        // open.
        common::detach(
            [](QList<CrmPickOption> options, QList<QString> picked, bool single,
               std::optional<std::optional<QList<QString>>>* out) -> QCoro::Task<> {
                *out = co_await CrmMultiSelectSheet::show(options, picked, QStringLiteral("Tags"), single);
            }(seven, c.picked, c.single, &got),
            QStringLiteral("the sheet"));
        CrmMultiSelectSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
        settle();
        EXPECT_DOUBLE_EQ(sheet->heightShare(), 0.85);
        c.act(sheet);
        // The coroutine writes through a pointer to `got`, so the loop must not leave this scope
        // before the answer is there.
        waitUntil([&] { return got.has_value(); });
        EXPECT_EQ(*got, c.answer);
        settle();
    }
    // Without options, "Nothing to pick yet", and "Done" still answers what was picked.
    std::optional<std::optional<QList<QString>>> none;
    // Same form as above, with no options but one earlier pick.
    common::detach(
        [](std::optional<std::optional<QList<QString>>>* out) -> QCoro::Task<> {
            *out = co_await CrmMultiSelectSheet::show({}, {QStringLiteral("7")}, QStringLiteral("Tags"));
        }(&none),
        QStringLiteral("the sheet"));
    CrmMultiSelectSheet* empty = nullptr;
    waitUntil([&] { return (empty = findShown<CrmMultiSelectSheet>()) != nullptr; });
    EXPECT_EQ(empty->emptyText(), "Nothing to pick yet");
    // The sheet takes less height without options: 0.75 of it, against 0.85 with the seven.
    EXPECT_DOUBLE_EQ(empty->heightShare(), 0.75);
    click(empty->doneButton());
    waitUntil([&] { return none.has_value(); });
    // A pick that no option stands for survives "Done". Losing it would quietly clear a filter
    // whenever the options could not be had.
    EXPECT_EQ(*none, QList<QString>{"7"});
}

TEST_F(CrmPipelinePageTest, TheSortSheetAnswersAsThePersonChose) {
    openWindow(kWide);
    using S = CrmOpportunitySort;
    const struct {
        const char* name;
        // The order marked when the sheet opens; empty when the deals are unsorted.
        std::optional<S> sort;
        bool descending;
        std::function<void(CrmOpportunitySortSheet*)> act;
        // The direction first, then the order. "Clear sorting" answers with an ascending choice
        // without an order, which is not the same as no answer.
        std::optional<CrmSortChoice> answer;
    } cases[] = {
        {"a direction with a sort closes at once", S::title, false,
         [](CrmOpportunitySortSheet* s) { click(s->directionHalf(true)); }, CrmSortChoice{true, S::title}},
        {"the raised half again", S::title, true, [](CrmOpportunitySortSheet* s) { click(s->directionHalf(true)); },
         CrmSortChoice{true, S::title}},
        {"without a sort the direction waits for an order", std::nullopt, false,
         [](CrmOpportunitySortSheet* s) {
             // A direction alone sorts nothing, so the sheet stays open, shows the half as chosen
             // and hands it over with the order tapped next.
             click(s->directionHalf(true));
             EXPECT_TRUE(s->isVisible());
             EXPECT_TRUE(s->shownDescending());
             click(s->option(S::inStage));
         },
         CrmSortChoice{true, S::inStage}},
        {"the marked order again", S::value, true,
         [](CrmOpportunitySortSheet* s) {
             // The marked order can be tapped again. It answers with the same choice and does not
             // switch the sorting off.
             EXPECT_TRUE(s->option(S::value)->property("marked").toBool());
             click(s->option(S::value));
         },
         CrmSortChoice{true, S::value}},
        {"clear sorting", S::createdAt, true, [](CrmOpportunitySortSheet* s) { click(s->clearRow()); },
         CrmSortChoice{false, std::nullopt}},
    };
    // One look at the sheet is enough, so look() runs for the first case only.
    bool shot = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::optional<CrmSortChoice>> got;
        // Mind the order of the arguments: the lambda takes the sort before the direction, show()
        // takes them the other way round.
        common::detach(
            [](std::optional<S> sort, bool descending,
               std::optional<std::optional<CrmSortChoice>>* out) -> QCoro::Task<> {
                *out = co_await CrmOpportunitySortSheet::show(descending, sort);
            }(c.sort, c.descending, &got),
            QStringLiteral("the sheet"));
        CrmOpportunitySortSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = findShown<CrmOpportunitySortSheet>()) != nullptr; });
        settle();
        if (!shot) look(QStringLiteral("pipeline_sort_sheet"));
        shot = true;
        c.act(sheet);
        waitUntil([&] { return got.has_value(); });
        EXPECT_EQ(*got, c.answer);
        settle();
    }
}

TEST_F(CrmPipelinePageTest, ThePickerMarksThePipelineAndSwitchesToTheOneTapped) {
    openPage(kNarrow, false);
    click(m_page->pipelineChip());
    CrmPipelinePickerSheet* picker = nullptr;
    waitUntil([&] { return (picker = findShown<CrmPipelinePickerSheet>()) != nullptr; });
    settle();
    // Three pipelines spread over two domain cards. rows() lists them across the cards, in the
    // order of the marks below.
    ASSERT_EQ(picker->rows().size(), 3);
    EXPECT_EQ(picker->domainCards().size(), 2);
    QStringList marks;
    // Writes each row as its id with a star if marked, so that one comparison checks the order of
    // the rows and that a single one is marked.
    for (QWidget* row : picker->rows())
        marks << QString::number(row->property("pipelineId").toLongLong()) +
                     (row->property("marked").toBool() ? "*" : "");
    EXPECT_EQ(marks, (QStringList{"10*", "11", "13"}));
    // The second and third row together cover the plural and the singular of the stage count.
    EXPECT_EQ(picker->rows()[1]->findChild<QLabel*>(QStringLiteral("crmPipelineStages"))->text(), "2 stages");
    EXPECT_EQ(picker->rows()[2]->findChild<QLabel*>(QStringLiteral("crmPipelineStages"))->text(), "1 stage");
    look(QStringLiteral("pipeline_picker"));
    click(picker->rows()[1]);
    settle();
    // The new id may be set before its deals have come, so both are waited for before the columns
    // are read.
    waitUntil([&] {
        return m_page->controller()->pipelineId.value() == 11 && !m_page->controller()->recordsOf(11).loading.value();
    });
    settle();
    EXPECT_EQ(m_page->chipTexts().first(), "Pipeline: Renewals");
    EXPECT_EQ(columnNames(m_page->column(111)), QStringList{"Northwind renewal"});
}

TEST_F(CrmPipelinePageTest, ALongPressDragsACardOntoAnotherStageAndSavesIt) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openPage(layout, false);
        // The two requests around a drop: the move itself, and the deal asked for again with its
        // new status date.
        pipelines.server.on("POST", "/crm/opportunities/2/move", FakeReply::json(200, Json{{"detail", "Moved."}}));
        pipelines.server.on("GET", "/crm/opportunities/2",
                            FakeReply::json(200, Json{{"id", 2}, {"status_since", "2026-03-05T11:00:00Z"}}));
        CrmPipelineColumn* qualified = m_page->column(101);
        CrmPipelineColumn* proposal = m_page->column(102);
        // Onto its own column: nothing moves, nothing is sent.
        dragCard(qualified, 1, {cardPoint(qualified, 0)});
        settle();
        // Dropping on the same column must neither reorder nor drop the card, and must leave no
        // highlight behind.
        EXPECT_EQ(columnNames(qualified).size(), 3);
        EXPECT_TRUE(moves(2).isEmpty());
        EXPECT_FALSE(qualified->isHighlighted());

        // The neighbour column peeks in at the right: drop the card there.
        const QPoint neighbour = inTop(proposal, QPoint(8, proposal->height() / 2));
        // The drag onto its own column gave feedback too, so the list is emptied before the one
        // that is checked.
        haptics.clear();
        QListView* list = qualified->cards()->list();
        // The steps of dragCard() written out, because the state is checked here while the card is
        // still held.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        waitUntil([&] { return m_page->dragged().has_value(); });
        EXPECT_EQ(m_page->dragged()->fromStageId, 101);
        EXPECT_EQ(m_page->dragged()->opportunity.name, "Brand refresh");
        ASSERT_NE(m_page->dragOverlay(), nullptr);
        // The dragged card is as wide as the column less 20 scaled units. The tolerance of one
        // pixel allows for rounding.
        EXPECT_NEAR(m_page->draggedRect().width(), qualified->width() - shared::units::w(20), 1);
        QTest::mouseMove(top(), neighbour);
        EXPECT_TRUE(proposal->isHighlighted());
        EXPECT_FALSE(qualified->isHighlighted());
        look(QStringLiteral("pipeline_drag_") + QString::fromUtf8(layout.name));
        QTest::mouseRelease(top(), Qt::LeftButton, {}, neighbour);
        // No wait: the overlay has to be gone as soon as the button is let go.
        EXPECT_EQ(m_page->dragOverlay(), nullptr);
        EXPECT_EQ(haptics,
                  (QList<shared::HapticKind>{shared::HapticKind::selectionClick, shared::HapticKind::mediumImpact}));
        // Moved at once, saved on the service.
        EXPECT_EQ(columnNames(proposal).first(), "Brand refresh");
        waitUntil([&] { return moves(2).size() == 1; });
        // The body names the target stage and nothing else.
        EXPECT_EQ(moves(2)[0].body, R"({"status":102})");
        settle();
        EXPECT_TRUE(snackText().isEmpty());
        // Read again after the answer, which must not bring the card back to its old column.
        EXPECT_EQ(columnNames(qualified), (QStringList{"Website relaunch", "Signage"}));
        TearDown();
        SetUp();
    }
}

TEST_F(CrmPipelinePageTest, ARefusedDropPutsTheCardBackAndALostStageAsksForTheDeal) {
    openPage(kWide, false);
    // The refusal carries a text of its own, and that text is what the person gets to see.
    pipelines.server.on("POST", "/crm/opportunities/2/move",
                        FakeReply::json(400, Json{{"detail", "This renewal is locked until its contract ends."}}));
    CrmPipelineColumn* qualified = m_page->column(101);
    CrmPipelineColumn* proposal = m_page->column(102);
    dragCard(qualified, 1, {inTop(proposal, QPoint(8, proposal->height() / 2))});
    waitUntil([&] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "This renewal is locked until its contract ends.");
    // The card returns to its old place between the other two, not to the end of the column.
    EXPECT_EQ(columnNames(qualified), (QStringList{"Website relaunch", "Brand refresh", "Signage"}));
    EXPECT_EQ(columnNames(proposal), QStringList{"Kiosk app"});
    settle();

    // "Renewals" asks a reason for "Churned": the drop moves nothing and sends nothing.
    m_page->controller()->select(m_page->controller()->domains.value()[0].pipelines[1]);
    // Column 113 exists only once the board shows the other pipeline, so its presence is part of
    // the wait.
    waitUntil([&] { return !m_page->controller()->recordsOf(11).loading.value() && m_page->column(113); });
    settle();
    // Columns are fetched after the switch, since those of the first pipeline are not the ones on
    // screen any more.
    CrmPipelineColumn* renewal = m_page->column(111);
    CrmPipelineColumn* churned = m_page->column(113);
    dragCard(renewal, 0, {inTop(churned, QPoint(8, churned->height() / 2))});
    // No wait here: the page decides this by itself at the drop, without asking the service.
    EXPECT_EQ(snackText(), "Open the deal to mark it lost with a reason");
    EXPECT_EQ(columnNames(renewal), QStringList{"Northwind renewal"});
    EXPECT_TRUE(moves(9).isEmpty());
}

TEST_F(CrmPipelinePageTest, DraggingAtTheEdgeTurnsOnePageAtATimeAndNotPastTheEnds) {
    openPage(kNarrow, false);
    const int width = top()->width();
    // Five pixels from the border lies within the zone that turns the page.
    const QPoint right(width - 5, top()->height() / 2);
    const QPoint left(5, top()->height() / 2);
    CrmPipelineColumn* qualified = m_page->column(101);
    QListView* list = qualified->cards()->list();
    // Pressed by hand and not through dragCard(), as the card must stay held through several
    // turns.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    waitUntil([&] { return m_page->dragged().has_value(); });
    // At the left edge on the first stage: nothing to turn to.
    QTest::mouseMove(top(), left);
    EXPECT_TRUE(scheduled.isEmpty());
    QTest::mouseMove(top(), right);
    QTest::mouseMove(top(), right + QPoint(-1, 3));
    // Three moves within the zone, yet a single turn: while its pause runs, further moves there
    // are ignored.
    QTest::mouseMove(top(), right + QPoint(-2, 6));
    // One turn until its 320 + 450 ms are over.
    EXPECT_EQ(scheduled, QList<int>{770});
    waitUntil([&] { return m_page->stageIndex(10) == 1; });
    // Each round ends the pause by running its callback and then moves once more, which turns one
    // page. The moves lead from stage 1 to 2 and from 2 to 3.
    for (int stage = 2; stage <= 3; ++stage) {
        pending.takeFirst()();
        QTest::mouseMove(top(), right);
        waitUntil([&] { return m_page->stageIndex(10) == stage; });
    }
    // On the last stage the right edge turns nothing.
    pending.takeFirst()();
    QTest::mouseMove(top(), right);
    // Three delays for three turns. A fourth would mean that the page tried to turn past the last
    // stage.
    EXPECT_EQ(scheduled.size(), 3);
    EXPECT_EQ(m_page->stageIndex(10), 3);
    // Ends the drag away from the edges, so that no card is still held when the fixture is taken
    // down.
    QTest::mouseRelease(top(), Qt::LeftButton, {}, QPoint(width / 2, top()->height() / 2));
}

TEST_F(CrmPipelinePageTest, EmptyFailedAndNoMatchStates) {
    // The pipelines fail: the placeholder says so and "Try again" asks again.
    pipelines.server.onSequence(
        "GET", "/crm/lifecycle/domains",
        {FakeReply::json(500, Json{{"detail", "down"}}), FakeReply::json(200, CrmPipelineServer::domains())});
    // Opened step by step because openPage() waits for a pipeline, and the first answer here is a
    // failure that brings none.
    signIn();
    openWindow(kNarrow);
    m_page = new CrmPipelinePage({.asList = true, .now = [] { return kNow; }}, m_navigator);
    m_page->setGeometry(m_navigator->rect());
    m_page->show();
    waitUntil([&] { return m_page->controller()->failed.value(); });
    EXPECT_EQ(m_page->placeholderState(), "Couldn't load the pipelines / Check the connection and try again.");
    look(QStringLiteral("pipeline_failed"));
    // The second request gets the good answer of the sequence, so the placeholder goes away.
    click(m_page->placeholderRetry());
    waitUntil([&] { return m_page->placeholderState().isEmpty(); });

    // The rows fail: the list says so.
    pipelines.server.on("GET", "/crm/opportunities", FakeReply::json(500, Json{{"detail", "down"}}));
    // Changing the order asks for the deals again, and this request meets the failing handler
    // registered just above.
    m_page->controller()->sortBy(CrmOpportunitySort::value, false);
    waitUntil([&] { return m_page->listForm()->emptyState() == "Couldn't load the opportunities"; });
    // isHidden() looks at the button's own flag, so it does not matter whether its parents are on
    // screen.
    EXPECT_FALSE(m_page->listForm()->retryButton()->isHidden());

    // "Try again" brings them; then a search that matches nothing.
    pipelines.server.on("GET", "/crm/opportunities",
                        [](const RecordedRequest& r) { return FakeReply::json(200, dealsOf(r)); });
    click(m_page->listForm()->retryButton());
    waitUntil([&] { return m_page->listForm()->model()->rowCount() == 4; });
    click(m_page->searchButton());
    settle();
    QLineEdit* input = m_page->searchReveal()->field()->input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("zzz"));
    waitUntil([&] { return m_page->listForm()->emptyState() == "No matches / Try another name, number or contact."; });
    // While a search is on, the subtitle counts matches and says "found" after the number.
    EXPECT_EQ(m_page->subtitle(), "Sales \u00B7 New business \u00B7 0 found");
    look(QStringLiteral("pipeline_no_matches"));
    // Closing the search brings the plain rows back at once.
    click(m_page->searchButton());
    // Checked without waiting: the rows from before the search must return without a new answer
    // from the service.
    EXPECT_EQ(m_page->listForm()->emptyState(), "");
    EXPECT_EQ(m_page->listForm()->model()->rowCount(), 4);
}

TEST_F(CrmPipelinePageTest, ASearchWithoutMatchesSaysSoInEveryColumn) {
    openPage(kNarrow, false);
    click(m_page->searchButton());
    settle();
    QLineEdit* input = m_page->searchReveal()->field()->input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("zzz"));
    // Waiting for one column is enough, since a single answer fills them all; the loop then checks
    // three of them.
    waitUntil([&] { return m_page->column(101)->cards()->emptyState().startsWith("No matches in "); });
    // The first entry names std::pair so that the type of the list can be worked out; the others
    // then need just braces.
    for (const auto& [stage, name] : {std::pair{101, "Qualified"}, {102, "Proposal"}, {103, "Negotiation"}})
        EXPECT_EQ(m_page->column(stage)->cards()->emptyState(),
                  QStringLiteral("No matches in %1 / Try another name, number or contact.").arg(name));
    look(QStringLiteral("pipeline_board_no_matches"));
    // With more pages left on the service, the text invites pulling up.
    pipelines.server.on("GET", "/crm/opportunities", [](const RecordedRequest& r) {
        Json page = dealsOf(r);
        // The count and the next page tell the board that matches may still lie on pages it has
        // not loaded.
        page["count"] = 120;
        page["next"] = 2;
        return FakeReply::json(200, page);
    });
    // One more letter makes it "zzzz", a new search, which is what sends a request to the new
    // handler.
    QTest::keyClick(input, Qt::Key_Z);
    waitUntil([&] { return m_page->column(102)->cards()->emptyState().endsWith("pull up to load them."); });
    EXPECT_EQ(m_page->column(102)->cards()->emptyState(),
              "No matches in Proposal / More may be on the next pages: pull up to load them.");
    // The plus says that none were found so far and that more pages are left.
    EXPECT_EQ(m_page->column(102)->countBadge()->text(), "0+");
}

// A next page puts its cards at the end of their stages' columns, in the
// list form at the end of the list; a first page again shows the columns anew.
TEST_F(CrmPipelinePageTest, ANextPageAddsItsCardsToTheirColumnsAndAFirstPageShowsThemAnew) {
    // Two pages with six deals in all. The second holds one deal for each of two stages, in the
    // opposite order of the columns, to show that cards are sorted by stage and not by arrival.
    pipelines.server.on("GET", "/crm/opportunities", [](const RecordedRequest& r) {
        const QString page = r.query.queryItemValue(QStringLiteral("page"));
        if (page == "2")
            return FakeReply::json(
                200,
                CrmPipelineServer::page(Json::array({deal(5, "Shop fit-out", 102), deal(6, "Menu boards", 101)}), 6));
        // Takes the four rows from dealsOf() and wraps them again, now with a total of 6 and a
        // next page.
        return FakeReply::json(200, CrmPipelineServer::page(dealsOf(r)["results"], 6, 2));
    });
    for (const bool asList : {false, true}) {
        SCOPED_TRACE(asList ? "the list" : "the board");
        openPage(kNarrow, asList);
        CrmPipelinesController* controller = m_page->controller();
        // Brings both forms down to one line of text. On the board a bar separates the columns
        // "Qualified" and "Proposal".
        const auto names = [&] {
            if (asList) {
                QStringList all;
                for (const auto& o : m_page->listForm()->model()->rows()) all << o.name;
                return all.join(u',');
            }
            return columnNames(m_page->column(101)).join(u',') + u'|' + columnNames(m_page->column(102)).join(u',');
        };
        const QString first = asList ? "Website relaunch,Brand refresh,Signage,Kiosk app"
                                     : "Website relaunch,Brand refresh,Signage|Kiosk app";
        EXPECT_EQ(names(), first);
        // Calls the controller directly and runs it to its end, so the test needs no scrolling to
        // reach the next page.
        testing_support::await(controller->loadMoreRecords(10));
        settle();
        // The list appends in the order received, so deal 5 comes before deal 6. On the board each
        // one goes to the end of its own column.
        EXPECT_EQ(names(), asList ? "Website relaunch,Brand refresh,Signage,Kiosk app,Shop fit-out,Menu boards"
                                  : "Website relaunch,Brand refresh,Signage,Menu boards|Kiosk app,Shop fit-out");
        // One card from each page, and no plus, as no further page is left.
        if (!asList) EXPECT_EQ(m_page->column(102)->countBadge()->text(), "2");
        testing_support::await(controller->loadRecords(10));
        settle();
        // Loading the first page again replaces the rows, so the two from the second page are
        // gone.
        EXPECT_EQ(names(), first);
        // Just the page is removed between the rounds. TearDown() and SetUp() would register the
        // plain handler again and lose the paged one.
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(CrmPipelinePageTest, AColumnsLastItemAddsAnOpportunity) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openPage(layout, false);
        // An empty column: under its empty card.
        QAbstractButton* emptyAdd = m_page->column(103)->cards()->emptyAddButton();
        ASSERT_NE(emptyAdd, nullptr);
        EXPECT_EQ(emptyAdd->text(), "Add opportunity");
        // Index 2 is "Negotiation", the stage without deals. False skips the animation of the
        // turn.
        m_page->pager()->goToPage(2, false);
        settle();
        EXPECT_TRUE(emptyAdd->isVisible());
        look(QStringLiteral("pipeline_column_add_") + QString::fromUtf8(layout.name));
        // Each opens the new-opportunity sheet on its column's stage.
        const auto sheetStage = [this] {
            // Closes the sheet again after reading its stage and waits until it is gone, so the
            // next call cannot find the old one.
            CrmNewOpportunitySheet* sheet = nullptr;
            waitUntil([&] { return (sheet = findShown<CrmNewOpportunitySheet>()) != nullptr; });
            const int stage = sheet->stageIndex();
            m_navigator->pop();
            settle();
            waitUntil([] { return findShown<CrmNewOpportunitySheet>() == nullptr; });
            return stage;
        };
        click(emptyAdd);
        EXPECT_EQ(sheetStage(), 2);
        m_page->pager()->goToPage(0, false);
        settle();
        // After the cards, in the list itself: it scrolls with them.
        CrmPipelineColumn* qualified = m_page->column(101);
        QListView* list = qualified->cards()->list();
        // Three deals and the adding item, which is a row of the same model.
        ASSERT_EQ(list->model()->rowCount(), 4);
        const QModelIndex add = list->model()->index(3, 0);
        EXPECT_EQ(add.data().toString(), "Add opportunity");
        // The item must lie below the third card and not over it.
        EXPECT_GE(list->visualRect(add).top(), list->visualRect(list->model()->index(2, 0)).bottom());
        // The adding item is no deal, so it must not show up among the names.
        EXPECT_EQ(columnNames(qualified).size(), 3);
        // Aims at the item's upper left part, as its centre could lie below the visible part of
        // the list.
        click(list->viewport(), list->visualRect(add).topLeft() + QPoint(20, 10));
        EXPECT_FALSE(m_page->dragged().has_value());
        EXPECT_EQ(sheetStage(), 0);
        // A long press on it drags nothing.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(add).topLeft() + QPoint(20, 10));
        // Longer than the 60 ms of a long press, so a drag would have begun by now if this item
        // allowed one.
        QTest::qWait(150);
        EXPECT_FALSE(m_page->dragged().has_value());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualRect(add).topLeft() + QPoint(20, 10));
        TearDown();
        SetUp();
    }
}

TEST_F(CrmPipelinePageTest, StripTapsAndEdgeTurnsTakeTheirOwnTimes) {
    openPage(kNarrow, false);
    // Animations need their real length here, or none would be found running. The scale is set
    // after the page has opened, so opening it costs no time.
    shared::motion::setDurationScale(1);
    shared::MiniAppPagedView* pager = m_page->pager();
    const auto runningTimes = [pager] {
        QList<int> times;
        // Direct children only, which leaves out animations that belong to widgets inside the
        // pages.
        for (auto* a : pager->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly))
            if (a->state() == QAbstractAnimation::Running) times << a->duration();
        return times;
    };
    // A drag at the right edge turns over 320 ms.
    CrmPipelineColumn* qualified = m_page->column(101);
    QListView* list = qualified->cards()->list();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    waitUntil([&] { return m_page->dragged().has_value(); });
    QTest::mouseMove(top(), QPoint(top()->width() - 5, top()->height() / 2));
    EXPECT_EQ(runningTimes(), QList<int>{320});
    // The index already names the new stage while the turn is still being animated.
    EXPECT_EQ(m_page->stageIndex(10), 1);
    QTest::mouseRelease(top(), Qt::LeftButton, {}, QPoint(top()->width() / 2, top()->height() / 2));
    // The first turn has to be over before the tap, or its 320 ms could show up next to the tap's
    // 300.
    waitUntil([&] { return runningTimes().isEmpty(); });
    // A tap on the strip over 300 ms.
    click(m_page->strip()->segments()[3]);
    EXPECT_EQ(runningTimes(), QList<int>{300});
    EXPECT_EQ(m_page->stageIndex(10), 3);
    waitUntil([&] { return runningTimes().isEmpty(); });
    // The scale is process-wide. Back at 0, animations no longer take time in the tests that
    // follow.
    shared::motion::setDurationScale(0);
}

TEST(CrmCardTexts, AgesAmountsAndInitials) {
    const auto now = common::DateTime::utc(2026, 3, 5, 12, 0);
    const qint64 day = common::DateTime::kMicrosPerDay;
    // The limits on both sides: 13 days stay days and 14 make "2w"; 59 days are 8 full weeks and
    // 60 make "2mo"; 729 days are 24 months of 30 days and 730 make "2y". A date still ahead reads
    // "today".
    const struct {
        qint64 micros;
        const char* text;
    } ages[] = {{-day, "today"},  {day - 1, "today"}, {day, "1d"},         {13 * day, "13d"}, {14 * day, "2w"},
                {59 * day, "8w"}, {60 * day, "2mo"},  {729 * day, "24mo"}, {730 * day, "2y"}};
    for (const auto& a : ages)
        EXPECT_EQ(CrmCardTexts::age(now.addMicroseconds(-a.micros), now), QString::fromUtf8(a.text)) << a.text;
    // Without a date there is no text at all, as opposed to an empty one.
    EXPECT_EQ(CrmCardTexts::age(std::nullopt, now), std::nullopt);

    // Fixes the comma for thousands and the point for decimals, which the expected amounts are
    // written with.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Zero, empty, missing and unreadable values all give no text, so a card shows no amount.
    // Decimals are rounded to three, 2.34567 to "2.346", and without a currency the number stands
    // alone.
    const struct {
        std::optional<QString> value;
        std::optional<QString> currency;
        std::optional<QString> text;
    } amounts[] = {{"1234.5", "\u20AC", "1,234.5 \u20AC"},
                   {"0", "$", std::nullopt},
                   {"", "$", std::nullopt},
                   {"abc", "$", std::nullopt},
                   {std::nullopt, "$", std::nullopt},
                   {"2.34567", std::nullopt, "2.346"},
                   {"1000000", "$", "1,000,000 $"}};
    for (const auto& a : amounts) EXPECT_EQ(CrmCardTexts::amount(a.value, a.currency), a.text);
    // Takes the locale back to the system's, since the default set above holds for the whole
    // process.
    QLocale::setDefault(QLocale::system());

    EXPECT_EQ(CrmCardTexts::initials("Ana"), "A");
    // Extra spaces make no empty words, and of three words the first two count.
    EXPECT_EQ(CrmCardTexts::initials("  ana  maria  petrescu "), "AM");
    EXPECT_EQ(CrmCardTexts::initials(""), "");
    // The colour stays with the owner: the same id, the same colour, in every run.
    EXPECT_EQ(CrmCardTexts::ownerColor("sso-1"), CrmCardTexts::ownerColor("sso-1"));
    // Ties one id to one definite colour. The comparison above would still pass if the way of
    // choosing changed; this one would not.
    EXPECT_EQ(CrmCardTexts::ownerColor("abc"), QColor(0xFFB54708));  // 756227931 % 6 == 3
}

}  // namespace
}  // namespace crm
