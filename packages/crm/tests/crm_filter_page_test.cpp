/*
 * Checks the opportunity filter page from outside: its summaries, loads, pickers, slider, saved
 * views, keyboard focus and the result it closes with. CrmFilterPageTest registers two fake
 * repositories in the service locator, so the lists the page asks for wait in queues until a test
 * answers or fails them. open() starts the page in a detached coroutine and, unless told
 * otherwise, answers its loads; taps then change a working filter, and closing the page records
 * the result. A test that opens the page again closes the window and resets that result first. The
 * last fixture puts the pipeline page underneath to see an applied filter reach its controller.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_opportunity_filter_page.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_domain/modules/views/repositories/crm_views_repository.h"
#include "crm_screen_fixture.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/app_colors.h"

namespace crm {
namespace {

using namespace crm_screens;
using common::Json;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmSavedViewEntity;
using crm_domain::CrmSourceAssetEntity;
using crm_domain::CrmStageEntity;
using testing_support::AnsweredCallPtr;

// At most two names are written out and the rest become a count, so five names give "A, B +3". No
// names give an empty text.
TEST(CrmFilterSummary, NamesTheFirstTwoAndCountsTheRest) {
    const struct {
        QStringList names;
        QString summary;
    } cases[] = {
        {{}, ""},
        {{"Website"}, "Website"},
        {{"Website", "Referral"}, "Website, Referral"},
        {{"Website", "Referral", "Trade fair"}, "Website, Referral +1"},
        {{"A", "B", "C", "D", "E"}, "A, B +3"},
    };
    for (const auto& c : cases) EXPECT_EQ(crmFilterSummary(c.names), c.summary) << c.names.join('|').toStdString();
}

// The default locale is set to US English, which groups with commas, to show that the dots do not
// come from it. Fractions are rounded before grouping: 999999.6 gives "1.000.000".
TEST(CrmFilterSummary, SliderNumbersAreGroupedTheRomanianWayInAnyLanguage) {
    // A default constructed QLocale copies the current default, which is shared by the whole
    // process and has to be put back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {10000, "10.000"}, {250000, "250.000"}, {999999.6, "1.000.000"}, {1000000, "1.000.000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(crmSliderNumber(value), text) << value;
    QLocale::setDefault(before);
}

using AssetsCall = AnsweredCallPtr<QList<CrmSourceAssetEntity>, int>;
// Keeps one queue for the option lists, told apart by the kind stored with each call, and one for
// the source assets. Answered entries stay, so a retry is appended: after eight first loads it is
// options[8].
class FilterSources : public crm_domain::CrmFilterOptionsRepository {
public:
    QList<OptionsCall> options;
    QList<AssetsCall> assets;
    QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> getOptions(CrmFilterOptionKind kind) override {
        return testing_support::waitForAnswer(options, kind);
    }
    QCoro::Task<common::Result<QList<CrmSourceAssetEntity>>> getSourceAssets() override {
        // This call has no argument to remember, so a plain 0 is recorded.
        return testing_support::waitForAnswer(assets, 0);
    }
};

// The arguments of one saveView() call, kept so a test can compare them with what it entered on
// the page.
struct SaveAsked {
    QString entity;
    Json filters;
    QString layout;
    QString name;
    std::optional<QString> scope;
};
using ViewsCall = AnsweredCallPtr<QList<CrmSavedViewEntity>, QString>;
using SaveCall = AnsweredCallPtr<CrmSavedViewEntity, SaveAsked>;
// Queues list loads and saves separately, so a save can stay pending while the loaded views are
// already in use.
class FakeViews : public crm_domain::CrmViewsRepository {
public:
    QList<ViewsCall> views;
    QList<SaveCall> saves;
    QCoro::Task<common::Result<QList<CrmSavedViewEntity>>> getViews(QString entity) override {
        return testing_support::waitForAnswer(views, std::move(entity));
    }
    QCoro::Task<common::Result<CrmSavedViewEntity>> saveView(QString entity, Json filters, QString layout, QString name,
                                                             std::optional<QString> scope) override {
        return testing_support::waitForAnswer(saves, SaveAsked{std::move(entity), std::move(filters), std::move(layout),
                                                               std::move(name), std::move(scope)});
    }
};

CrmStageEntity stageOf(qint64 id, const char* name) { return {.id = id, .name = name, .color = "#3366FF"}; }

// "Sales" (1) with "New business" (10) and "Renewals" (11); "Leads" (3) with "Inbound" (13).
QList<CrmLifecycleDomainEntity> sampleDomains() {
    CrmPipelineEntity business{.id = 10, .name = "New business", .isDefault = true};
    // A stage id is its pipeline's id with a running digit: 112 is the second stage of pipeline
    // 11. A stage under the wrong pipeline is easy to spot that way.
    business.stages = {stageOf(101, "Qualified"), stageOf(102, "Proposal"), stageOf(103, "Negotiation")};
    CrmPipelineEntity renewals{.id = 11, .name = "Renewals"};
    renewals.stages = {stageOf(111, "Up for renewal"), stageOf(112, "Signed")};
    CrmPipelineEntity inbound{.id = 13, .name = "Inbound"};
    inbound.stages = {stageOf(131, "New")};
    return {{.id = 1, .label = "Sales", .pipelines = {business, renewals}},
            {.id = 3, .label = "Leads", .isLead = true, .pipelines = {inbound}}};
}

// The kinds whose names the tests read get lists of their own; the others share one entry, so that
// their loads can finish too. User ids start at 7, which keeps them apart from positions in the
// list.
QList<CrmFilterOptionEntity> optionsOf(CrmFilterOptionKind kind) {
    switch (kind) {
        case CrmFilterOptionKind::sources:
            return {{1, "Website"}, {2, "Referral"}, {3, "Trade fair"}, {4, "Cold call"}, {5, "Partner"}};
        case CrmFilterOptionKind::users: return {{7, "Ana Petrescu"}, {8, "Lee Chen"}};
        case CrmFilterOptionKind::tags: return {{1, "VIP"}, {2, "Renewal due"}};
        default: return {{1, "First"}};
    }
}

// The design system's focus ring stands on the left edge of `box` in what
// `widget` paints now.
bool ringedAt(QWidget* widget, const QRectF& box) {
    // Samples a single pixel, one in from the left edge at half height. grab() renders the widget
    // now, so no repaint has to be awaited.
    const QColor seen = widget->grab().toImage().pixelColor(qRound(box.left() + 1), qRound(box.center().y()));
    const QColor ring = shared::AppColors::secondary.s2;
    // Adds up the differences of the three channels, so a slightly blended ring still counts: 15
    // off in each makes 45 and passes, 20 off in each makes 60 and does not.
    return std::abs(seen.red() - ring.red()) + std::abs(seen.green() - ring.green()) +
               std::abs(seen.blue() - ring.blue()) <
           60;
}

// The key is derived from the name, so two views of one name would also share their key.
CrmSavedViewEntity viewOf(const char* name, Json filters) {
    return {.key = QStringLiteral("view:") + name, .name = name, .filters = std::move(filters)};
}

// Holds the fakes, the domain list and the page's result. GoogleTest makes a new object for each
// test, so this state carries over just between pages opened within one test.
class CrmFilterPageTest : public CrmScreenTest {
protected:
    // The fakes are registered after the base has set up and before a page exists that could look
    // them up.
    void SetUp() override {
        CrmScreenTest::SetUp();
        auto& locator = common::ServiceLocator::instance();
        locator.registerSingleton<crm_domain::CrmFilterOptionsRepository>(sources);
        locator.registerSingleton<crm_domain::CrmViewsRepository>(saved);
    }
    // Fails the calls a test left pending before the base tears down, so the coroutines waiting on
    // them resume while the fixture's parts are still there.
    void TearDown() override {
        testing_support::failUnanswered(sources->options);
        testing_support::failUnanswered(sources->assets);
        testing_support::failUnanswered(saved->views);
        testing_support::failUnanswered(saved->saves);
        CrmScreenTest::TearDown();
    }

    // Opens the page on "New business" with `filter`; `answers` answers its loads.
    CrmOpportunityFilterPage* open(CrmOpportunityFilterPtr filter = CrmOpportunityFilter::empty(),
                                   Layout layout = kNarrow, bool answers = true) {
        signIn();
        openWindow(layout);
        // Filled before the coroutine below starts, which reads the first domain and its first
        // pipeline.
        domains.assignAll(sampleDomains());
        // show() comes back when the page closes, so it is awaited in a detached coroutine while
        // the test goes on. The lambda takes `this` and the filter as parameters, not captures:
        // parameters are kept in the coroutine's frame, while captures would live in the temporary
        // lambda, which is gone after the first suspension.
        common::detach(
            [](CrmFilterPageTest* test, CrmOpportunityFilterPtr filter) -> QCoro::Task<> {
                // A copy, so the opening pipeline stays valid when a test replaces the list of
                // domains.
                const CrmPipelineEntity pipeline = test->domains.at(0).pipelines[0];
                // Stored before `done` is set, so a test that has waited for `done` can read the
                // result.
                test->closed = co_await CrmOpportunityFilterPage::show(test->domains, filter, pipeline);
                test->done = true;
            }(this, std::move(filter)),
            QStringLiteral("the filter page"));
        waitUntil([] { return findShown<CrmOpportunityFilterPage>() != nullptr; });
        settle();
        m_page = findShown<CrmOpportunityFilterPage>();
        if (answers) answerLoads();
        return m_page;
    }
    // Waits until a full round of loads is pending and answers it. Unanswered calls are counted,
    // not all of them, because the queues keep those of pages opened earlier in the test. The
    // default views name a known pipeline, 11, and one that is in no domain, 99; their ids come
    // both as numbers and as strings, and the page has to read either.
    void answerLoads(QList<CrmSavedViewEntity> views = {
                         viewOf("Renewals due",
                                {{"pipeline", 11}, {"status", Json::array({111})}, {"owner", Json::array({"8"})}}),
                         viewOf("Stray", {{"pipeline", 99}, {"tags", Json::array({1})}})}) {
        const auto open = [](const auto& calls) {
            return std::count_if(calls.begin(), calls.end(), [](const auto& call) { return !call->answered(); });
        };
        waitUntil([&] { return open(sources->options) == 8 && open(sources->assets) == 1 && open(saved->views) == 1; });
        for (const auto& call : sources->options)
            if (!call->answered()) call->succeed(optionsOf(call->asked));
        // The last entry is this round's call, as those of earlier pages lie before it.
        sources->assets.last()->succeed(
            {{"fb-1", "Northwind", "facebook"}, {"ig-2", "@northwind.studio", "instagram"}, {"3", "Desk", ""}});
        saved->views.last()->succeed(std::move(views));
        // Lets the page act on the answers before a test reads its fields.
        testing_support::flushEvents();
    }
    // Taps `name`'s box and answers the multi-select with `labels` picked afresh.
    void pickInSheet(const QString& name, const QStringList& labels) {
        // The field's list has to be loaded by now; a tap on a loading field opens nothing, and
        // the wait below would fail.
        click(m_page->field(name));
        waitUntil([] { return findShown<CrmMultiSelectSheet>() != nullptr; });
        settle();
        auto* sheet = findShown<CrmMultiSelectSheet>();
        // Drops the earlier choice, so `labels` becomes the whole new one and an empty list
        // unpicks everything. The button may be missing, hidden or disabled, hence the three
        // checks.
        if (auto* clear = sheet->clearButton(); clear && clear->isVisible() && clear->isEnabled()) click(clear);
        for (const QString& label : labels) {
            const int row = sheet->rowOf(label);
            // A label that is not listed gives a negative row; stopping here names it before
            // item() is asked for a row that does not exist.
            ASSERT_GE(row, 0) << label.toStdString();
            QListWidget* list = sheet->list();
            // visualItemRect() is in the viewport's coordinates, and the viewport is what receives
            // the list's mouse events, so the click goes there.
            click(list->viewport(), list->visualItemRect(list->item(row)).center());
        }
        click(sheet->doneButton());
        settle();
        waitUntil([] { return findShown<CrmMultiSelectSheet>() == nullptr; });
    }
    // Waits for `done` and not for `closed`, which stays empty when nothing changed.
    void pressApply() {
        click(m_page->applyButton());
        waitUntil([this] { return done; });
    }
    // Takes values and has the slider turn them into points. `from` must be where a thumb stands
    // now: after a drag from 0 to 300000, the next drag of that thumb starts at 300000.
    void dragSlider(double from, double to) {
        CrmValueSlider* slider = m_page->slider();
        QTest::mousePress(slider, Qt::LeftButton, {}, slider->pointOf(from).toPoint());
        QTest::mouseMove(slider, slider->pointOf(to).toPoint());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->pointOf(to).toPoint());
    }

    // The pipeline page's list of lifecycle domains.
    shared::RxList<CrmLifecycleDomainEntity> domains;
    // Shared with the service locator, so the page asks the same objects that the tests answer
    // through.
    std::shared_ptr<FilterSources> sources = std::make_shared<FilterSources>();
    std::shared_ptr<FakeViews> saved = std::make_shared<FakeViews>();
    // Not owned. open() finds it anew, and it must not be used once that page is gone.
    CrmOpportunityFilterPage* m_page = nullptr;
    // Empty both while the page is open and after it closed without a result; `done` tells the two
    // apart. open() resets neither.
    std::optional<CrmFilterChoice> closed;
    bool done = false;
};

// The page opens four times on the shared empty filter. The rounds show that a result depends on
// whether the working filter is still that object, not on whether it has any content.
TEST_F(CrmFilterPageTest, ApplyHandsBackOnlyAChangedFilterOrPipeline) {
    // Untouched: no result, and the caller keeps its filter.
    open();
    EXPECT_EQ(m_page->applyButton()->text(), "Apply");
    pressApply();
    EXPECT_FALSE(closed);
    m_shown.close();
    // Still true from this round; left so, it would end the next wait for the page's closing at
    // once.
    done = false;

    // A source chosen, then "Clear all": the shared empty filter again, so nothing changed.
    open();
    pickInSheet("Source", {"Referral"});
    EXPECT_EQ(m_page->applyButton()->text(), "Apply (1)");
    EXPECT_TRUE(m_page->clearAllButton()->isEnabled());
    click(m_page->clearAllButton());
    EXPECT_FALSE(m_page->clearAllButton()->isEnabled());
    pressApply();
    EXPECT_FALSE(closed);
    m_shown.close();
    done = false;

    // A source chosen and unchosen: a new, empty filter, which counts as a change.
    open();
    pickInSheet("Source", {"Referral"});
    pickInSheet("Source", {});
    EXPECT_EQ(m_page->applyButton()->text(), "Apply");
    pressApply();
    ASSERT_TRUE(closed);
    // Compares pointers, as the contents are alike: no group is left in it, yet it is another
    // object than the shared empty filter.
    EXPECT_NE(closed->filter.get(), CrmOpportunityFilter::empty().get());
    EXPECT_EQ(closed->filter->count(), 0);
    EXPECT_EQ(closed->pipeline.id, 10);
    m_shown.close();
    done = false;
    // This round did leave a result, which would otherwise still be there if the next one gave
    // none.
    closed.reset();

    // The slider moved and put back: no value group, still a change.
    open();
    // Moves the lower thumb alone. The upper one stays at the end of the scale, which shows
    // 1.000.000 but sets no bound.
    dragSlider(0, 300000);
    EXPECT_EQ(m_page->sliderNumbers(), QStringList({"300.000", "1.000.000"}));
    EXPECT_EQ(m_page->workingFilter()->fields().valueMin, 300000);
    EXPECT_EQ(m_page->applyButton()->text(), "Apply (1)");
    dragSlider(1000000, 700000);
    EXPECT_EQ(m_page->workingFilter()->fields().valueMax, 700000);
    // Both thumbs return to the ends of the scale, where a bound is dropped and not stored as 0 or
    // 1000000.
    dragSlider(300000, 0);
    dragSlider(700000, 1000000);
    EXPECT_EQ(m_page->sliderNumbers(), QStringList({"0", "1.000.000"}));
    EXPECT_FALSE(m_page->workingFilter()->fields().valueMin);
    EXPECT_FALSE(m_page->workingFilter()->fields().valueMax);
    pressApply();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->filter->count(), 0);
}

// Unlike Apply, closing throws away a working filter that did change: a source is chosen, and the
// result is empty all the same.
TEST_F(CrmFilterPageTest, TheCloseButtonAnswersNothingWhateverChanged) {
    open();
    pickInSheet("Source", {"Website"});
    click(m_page->closeButton());
    waitUntil([this] { return done; });
    EXPECT_FALSE(closed);
}

// Holds the loads back to see the fields while loading, after a failure and once loaded. A failed
// list is reported in its own field and a failed load of the views hides their row, so no snack
// appears.
TEST_F(CrmFilterPageTest, OptionFieldsFollowTheirLoadsAndShowTheirSummary) {
    open(CrmOpportunityFilter::empty(), kNarrow, false);
    for (const char* name : {"Source", "Responsible", "Lost reason", "Tags", "Products", "Acquisition page"})
        EXPECT_EQ(m_page->field(name)->shownText(), "Loading\u2026") << name;
    waitUntil([&] { return sources->options.size() == 8 && sources->assets.size() == 1; });
    // All eight lists asked at once, in this order.
    QList<CrmFilterOptionKind> asked;
    for (const auto& call : sources->options) asked << call->asked;
    EXPECT_EQ(asked, QList<CrmFilterOptionKind>({CrmFilterOptionKind::sources, CrmFilterOptionKind::tags,
                                                 CrmFilterOptionKind::products, CrmFilterOptionKind::users,
                                                 CrmFilterOptionKind::lostReasons, CrmFilterOptionKind::industries,
                                                 CrmFilterOptionKind::companySizes, CrmFilterOptionKind::countries}));
    // A tap while loading does nothing.
    click(m_page->field("Source"));
    // Gives a sheet the chance to open, so that its absence means something. The unchanged number
    // of calls shows that the tap did not start another load either.
    testing_support::flushEvents();
    EXPECT_EQ(findShown<CrmMultiSelectSheet>(), nullptr);
    EXPECT_EQ(sources->options.size(), 8);
    // Index 0 is the sources list by the order checked above; the loop from 1 answers the other
    // seven.
    sources->options[0]->fail();
    sources->assets[0]->fail();
    for (int i = 1; i < 8; ++i) sources->options[i]->succeed(optionsOf(sources->options[i]->asked));
    saved->views[0]->fail();
    testing_support::flushEvents();
    EXPECT_EQ(m_page->field("Source")->shownText(), "Couldn't load \u2014 tap to retry");
    EXPECT_EQ(m_page->field("Acquisition page")->shownText(), "Couldn't load \u2014 tap to retry");
    // With nothing chosen, a loaded field shows its own name; showsValue() tells that apart from a
    // real summary.
    EXPECT_EQ(m_page->field("Responsible")->shownText(), "Responsible");
    EXPECT_FALSE(m_page->field("Responsible")->showsValue());
    EXPECT_FALSE(m_page->viewsRow()->isVisible());
    EXPECT_EQ(snackText(), "");

    // A tap retries that one list only.
    click(m_page->field("Source"));
    // One call is added to the first eight, where reloading all the lists would have made sixteen.
    waitUntil([&] { return sources->options.size() == 9; });
    EXPECT_EQ(sources->options[8]->asked, CrmFilterOptionKind::sources);
    EXPECT_EQ(m_page->field("Source")->shownText(), "Loading\u2026");
    sources->options[8]->succeed(optionsOf(CrmFilterOptionKind::sources));
    click(m_page->field("Acquisition page"));
    waitUntil([&] { return sources->assets.size() == 2; });
    // The third entry has a platform that gets no label from the page, so the sheet lists it by
    // its name alone.
    sources->assets[1]->succeed(
        {{"fb-1", "Northwind", "facebook"}, {"ig-2", "@northwind.studio", "instagram"}, {"3", "Desk", "telegram"}});
    testing_support::flushEvents();

    // Picked in any order, shown in the list's order.
    pickInSheet("Source", {"Partner", "Website"});
    EXPECT_EQ(m_page->field("Source")->shownText(), "Website, Partner");
    pickInSheet("Source", {"Cold call", "Trade fair", "Website", "Referral", "Partner"});
    EXPECT_EQ(m_page->field("Source")->shownText(), "Website, Referral +3");
    EXPECT_EQ(m_page->workingFilter()->fields().sourceIds.size(), 5);

    // The acquisition pages name their platform.
    click(m_page->field("Acquisition page"));
    waitUntil([] { return findShown<CrmMultiSelectSheet>() != nullptr; });
    settle();
    EXPECT_EQ(findShown<CrmMultiSelectSheet>()->shownLabels(),
              QStringList({"Northwind \u00B7 Facebook", "@northwind.studio \u00B7 Instagram", "Desk"}));
    // Sent to the widget with the focus, or to the sheet if there is none; it closes the sheet
    // without a choice.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : findShown<CrmMultiSelectSheet>(),
                    Qt::Key_Escape);
    settle();
    waitUntil([] { return findShown<CrmMultiSelectSheet>() == nullptr; });
    pickInSheet("Acquisition page", {"Desk", "@northwind.studio \u00B7 Instagram"});
    EXPECT_EQ(m_page->field("Acquisition page")->shownText(), "@northwind.studio, Desk");
    // The ids keep the order of the taps, "3" before "ig-2", while the field follows the list's
    // order and leaves the platform out.
    EXPECT_EQ(m_page->workingFilter()->fields().sourceAssetIds, QList<QString>({"3", "ig-2"}));
    // Counts groups, not choices: five sources and two acquisition pages make 2.
    EXPECT_EQ(m_page->applyButton()->text(), "Apply (2)");
}

// Stages belong to one pipeline, so a change of pipeline drops stage 102 but leaves user 8 chosen.
TEST_F(CrmFilterPageTest, PipelineAndStagesKeepTheOtherGroups) {
    open(CrmOpportunityFilter::make({.stageIds = {102}, .responsibleIds = {8}}));
    EXPECT_EQ(m_page->field("Pipeline")->shownText(), "New business");
    EXPECT_EQ(m_page->field("Stage")->shownText(), "Proposal");
    EXPECT_EQ(m_page->field("Responsible")->shownText(), "Lee Chen");
    // Used for comparing alone. It shows that no new filter was made, which comparing contents
    // could not.
    const CrmOpportunityFilter* opening = m_page->workingFilter().get();

    const auto pick = [&](qint64 id) {
        click(m_page->field("Pipeline"));
        waitUntil([] { return findShown<CrmPipelinePickerSheet>() != nullptr; });
        settle();
        // The rows carry their pipeline's id as a dynamic property, so the right one is found
        // without its text or position.
        for (QWidget* row : findShown<CrmPipelinePickerSheet>()->rows())
            if (row->property("pipelineId").toLongLong() == id) click(row);
        settle();
        waitUntil([] { return findShown<CrmPipelinePickerSheet>() == nullptr; });
    };
    // The same pipeline: nothing changes.
    pick(10);
    EXPECT_EQ(m_page->workingFilter().get(), opening);
    // Another: its stages are unpicked, the rest stays.
    pick(11);
    EXPECT_EQ(m_page->field("Pipeline")->shownText(), "Renewals");
    EXPECT_TRUE(m_page->workingFilter()->stageIds().isEmpty());
    EXPECT_EQ(m_page->workingFilter()->fields().responsibleIds, QList<qint64>({8}));
    EXPECT_EQ(m_page->field("Stage")->shownText(), "Stage");
    pickInSheet("Stage", {"Signed", "Up for renewal"});
    EXPECT_EQ(m_page->field("Stage")->shownText(), "Up for renewal, Signed");
    pressApply();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->pipeline.id, 11);
    // The filter keeps the order of the taps, 112 before 111, although the field names the stages
    // in the pipeline's order.
    EXPECT_EQ(closed->filter->stageIds(), QList<qint64>({112, 111}));
}

TEST_F(CrmFilterPageTest, TheCreationRangeIsPickedAndCleared) {
    // The expected dates below are formatted with the default locale, so it is fixed before the
    // page opens and both sides use the same one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    open();
    EXPECT_EQ(m_page->createdText(), "From \u2192 To");
    EXPECT_EQ(m_page->createdIcon()->objectName(), "crmFilterCreatedPick");
    click(m_page->createdBox());
    waitUntil([] { return findShown<shared::DateSheet>() != nullptr; });
    settle();
    auto* sheet = findShown<shared::DateSheet>();
    // The days are taken from the month the sheet opens on, so the test does not depend on today's
    // date; the 3rd and the 17th exist in every month.
    const QDate month = sheet->shownMonth();
    const QDate first(month.year(), month.month(), 3);
    const QDate last(month.year(), month.month(), 17);
    click(sheet->grid(), sheet->dayRect(first).center());
    click(sheet->grid(), sheet->dayRect(last).center());
    click(sheet->applyButton());
    settle();
    waitUntil([] { return findShown<shared::DateSheet>() == nullptr; });
    const QString from = QLocale().toString(first, QStringLiteral("d MMM y"));
    const QString to = QLocale().toString(last, QStringLiteral("d MMM y"));
    EXPECT_EQ(m_page->createdText(), from + " \u2192 " + to);
    // Both bounds are midnight at the start of their day, the upper one too.
    EXPECT_EQ(m_page->workingFilter()->fields().createdFrom, QDateTime(first, QTime(0, 0)));
    EXPECT_EQ(m_page->workingFilter()->fields().createdTo, QDateTime(last, QTime(0, 0)));
    // The two bounds count as one group.
    EXPECT_EQ(m_page->applyButton()->text(), "Apply (1)");
    // The clear icon drops both bounds.
    ASSERT_EQ(m_page->createdIcon()->objectName(), "crmFilterCreatedClear");
    // One icon serves two purposes and changes its object name with them, so the check before this
    // tap makes sure that it now clears.
    click(m_page->createdIcon());
    EXPECT_EQ(m_page->createdText(), "From \u2192 To");
    EXPECT_FALSE(m_page->workingFilter()->fields().createdFrom);
    EXPECT_EQ(m_page->createdIcon()->objectName(), "crmFilterCreatedPick");
    QLocale::setDefault(QLocale::c());
}

// One key press moves the lower thumb by 10000: 20000 goes to 30000, and three presses back reach
// 0, where the bound is dropped.
TEST_F(CrmFilterPageTest, TheSliderAlsoAnswersTheKeys) {
    open(CrmOpportunityFilter::make({.valueMin = 20000.0}));
    EXPECT_EQ(m_page->sliderNumbers(), QStringList({"20.000", "1.000.000"}));
    m_page->slider()->setFocus();
    QTest::keyClick(m_page->slider(), Qt::Key_Right);
    EXPECT_EQ(m_page->workingFilter()->fields().valueMin, 30000);
    QTest::keyClick(m_page->slider(), Qt::Key_Left);
    QTest::keyClick(m_page->slider(), Qt::Key_Left);
    QTest::keyClick(m_page->slider(), Qt::Key_Left);
    EXPECT_FALSE(m_page->workingFilter()->fields().valueMin);
    EXPECT_EQ(m_page->sliderNumbers(), QStringList({"0", "1.000.000"}));
}

// Applies two views in turn. The first moves to pipeline 11 and brings stage 111 and user 8; the
// second names pipeline 99, so 11 stays and tag 1 is taken.
TEST_F(CrmFilterPageTest, ASavedViewReplacesTheWorkingFilterAndMaybeThePipeline) {
    open(CrmOpportunityFilter::make({.sourceIds = {1}}));
    ASSERT_TRUE(m_page->viewsRow()->isVisible());
    ASSERT_EQ(m_page->viewChips()->chips().size(), 2);
    EXPECT_EQ(m_page->viewChips()->chips()[0].label, "Renewals due");
    // The chips are parts of one widget, so a tap is aimed at the box of the chip within it.
    click(m_page->viewChips(), m_page->viewChips()->boxOf(0).center().toPoint());
    EXPECT_EQ(m_page->chosenPipeline().id, 11);
    EXPECT_EQ(m_page->field("Stage")->shownText(), "Up for renewal");
    EXPECT_EQ(m_page->field("Responsible")->shownText(), "Lee Chen");
    EXPECT_EQ(m_page->field("Source")->shownText(), "Source");  // not in the view: emptied
    EXPECT_TRUE(findShown<CrmOpportunityFilterPage>());         // the page stays
    // A view of an unknown pipeline keeps the chosen one.
    click(m_page->viewChips(), m_page->viewChips()->boxOf(1).center().toPoint());
    EXPECT_EQ(m_page->chosenPipeline().id, 11);
    EXPECT_EQ(m_page->field("Tags")->shownText(), "VIP");
    // The first view's stage is gone although the pipeline stayed, because the second view has no
    // stages.
    EXPECT_TRUE(m_page->workingFilter()->stageIds().isEmpty());
    pressApply();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->pipeline.id, 11);
    EXPECT_EQ(closed->filter->fields().tagIds, QList<qint64>({1}));
}

// The views take Tab focus one chip at a time, with the design system's
// ring on the focused one; Space and Enter apply it.
TEST_F(CrmFilterPageTest, TheViewChipsTakeTabFocusAndAnswerEnterAndSpace) {
    open();
    CrmViewChips* chips = m_page->viewChips();
    // Sends the key to whatever has the focus at that moment, so repeated Tabs walk on from one
    // stop to the next.
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    };
    m_page->closeButton()->setFocus(Qt::TabFocusReason);
    // The number of stops before the chips is left open. Six is the limit, so a row that Tab
    // cannot reach ends the loop and fails the check below.
    for (int i = 0; i < 6 && !chips->hasFocus(); ++i) press(Qt::Key_Tab);
    ASSERT_TRUE(chips->hasFocus());
    EXPECT_EQ(chips->focusedChip(), 0);
    EXPECT_TRUE(ringedAt(chips, chips->boxOf(0)));
    EXPECT_FALSE(ringedAt(chips, chips->boxOf(1)));
    look(QStringLiteral("filter_view_chip_focused"));

    press(Qt::Key_Tab);
    EXPECT_TRUE(chips->hasFocus());
    EXPECT_EQ(chips->focusedChip(), 1);
    press(Qt::Key_Space);  // "Stray": its pipeline is unknown, its tag applies
    EXPECT_EQ(m_page->field("Tags")->shownText(), "VIP");
    EXPECT_EQ(m_page->chosenPipeline().id, 10);
    // Qt reports Shift and Tab together as Key_Backtab with the Shift modifier.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(chips->focusedChip(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(m_page->chosenPipeline().id, 11);
    EXPECT_EQ(m_page->field("Stage")->shownText(), "Up for renewal");

    // Past the last chip the focus leaves the row; coming back lands on the last.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_FALSE(chips->hasFocus());
    // -1 means that no chip has the focus.
    EXPECT_EQ(chips->focusedChip(), -1);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(chips->hasFocus());
    EXPECT_EQ(chips->focusedChip(), 1);
}

// The page follows the pipeline page's list of domains while it is open: a
// pipeline that came afterwards is found by a view, offered by the picker
// and gives a saved view its domain.
TEST_F(CrmFilterPageTest, TheDomainsAreFollowedAsThePipelinePageReloadsThem) {
    // The loads are held back so they can be answered with a single view, whose pipeline 14 is in
    // no domain yet.
    open(CrmOpportunityFilter::empty(), kNarrow, false);
    answerLoads({viewOf("Enterprise", {{"pipeline", 14}})});
    click(m_page->viewChips(), m_page->viewChips()->boxOf(0).center().toPoint());
    EXPECT_EQ(m_page->chosenPipeline().id, 10);  // not known yet

    QList<CrmLifecycleDomainEntity> reloaded = sampleDomains();
    CrmPipelineEntity enterprise{.id = 14, .name = "Enterprise"};
    enterprise.stages = {stageOf(141, "Scoping")};
    reloaded << CrmLifecycleDomainEntity{.id = 4, .label = "Accounts", .pipelines = {enterprise}};
    // The page was given this same list, so it learns of the new domain while it stays open, and
    // the view that had no effect on the pipeline before now finds it.
    domains.assignAll(reloaded);
    click(m_page->viewChips(), m_page->viewChips()->boxOf(0).center().toPoint());
    EXPECT_EQ(m_page->chosenPipeline().id, 14);
    EXPECT_EQ(m_page->field("Pipeline")->shownText(), "Enterprise");

    click(m_page->saveViewButton());
    waitUntil([] { return findShown<CrmViewNameSheet>() != nullptr; });
    settle();
    QTest::keyClicks(findShown<CrmViewNameSheet>()->input(), "Accounts");
    QTest::keyClick(findShown<CrmViewNameSheet>()->input(), Qt::Key_Return);
    waitUntil([&] { return saved->saves.size() == 1; });
    // The scope comes from the domain that holds the chosen pipeline: 14 lies in domain 4, while
    // the page opened on domain 1.
    EXPECT_EQ(saved->saves[0]->asked.scope, "domain:4");
    saved->saves[0]->succeed(viewOf("Accounts", saved->saves[0]->asked.filters));
    // The snack marks the end of the save; the picker is opened after it.
    waitUntil([] { return !snackText().isEmpty(); });

    click(m_page->field("Pipeline"));
    waitUntil([] { return findShown<CrmPipelinePickerSheet>() != nullptr; });
    settle();
    QList<qint64> offered;
    for (QWidget* row : findShown<CrmPipelinePickerSheet>()->rows())
        offered << row->property("pipelineId").toLongLong();
    // The picker follows the order of the domains and of the pipelines in them, which puts the new
    // one last.
    EXPECT_EQ(offered, QList<qint64>({10, 11, 13, 14}));
}

// Follows one save from the name sheet to the new chip: a blank name is refused, spaces around a
// name are cut off, and the button is blocked until the answer comes.
TEST_F(CrmFilterPageTest, SavingAViewNamesItAndSavesItOnce) {
    open(CrmOpportunityFilter::make({.stageIds = {101}, .tagIds = {2}}), kWide);
    click(m_page->saveViewButton());
    waitUntil([] { return findShown<CrmViewNameSheet>() != nullptr; });
    settle();
    auto* sheet = findShown<CrmViewNameSheet>();
    EXPECT_FALSE(sheet->handle()->isVisible());  // inside the desktop frame
    EXPECT_TRUE(sheet->input()->hasFocus());
    QTest::keyClicks(sheet->input(), "   ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // Return is a second way to save, so it has to refuse a blank name just as the disabled button
    // does.
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    EXPECT_TRUE(findShown<CrmViewNameSheet>());
    QTest::keyClicks(sheet->input(), "Hot deals  ");
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    look("filter_name_sheet_wide");
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    waitUntil([&] { return saved->saves.size() == 1; });
    settle();
    // Refers into the queued call, which stays in `saves` after its answer, so it can still be
    // read further down.
    const SaveAsked& asked = saved->saves[0]->asked;
    EXPECT_EQ(asked.name, "Hot deals");
    EXPECT_EQ(asked.entity, "opportunity");
    EXPECT_EQ(asked.layout, "kanban");
    EXPECT_EQ(asked.scope, "domain:1");
    // The ids are saved as strings in arrays, even the single pipeline, unlike the plain number
    // that the views in answerLoads() carry.
    EXPECT_EQ(asked.filters, Json({{"pipeline", {"10"}}, {"status", {"101"}}, {"tags", {"2"}}}));
    // While it runs the button says so and does nothing.
    EXPECT_EQ(m_page->saveViewButton()->text(), "Saving\u2026");
    click(m_page->saveViewButton());
    testing_support::flushEvents();
    EXPECT_EQ(findShown<CrmViewNameSheet>(), nullptr);
    saved->saves[0]->succeed(viewOf("Hot deals", asked.filters));
    waitUntil([] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "Saved \u201CHot deals\u201D");
    EXPECT_EQ(m_page->saveViewButton()->text(), "Save as view");
    // The new view goes in front of the two that were loaded.
    ASSERT_EQ(m_page->viewChips()->chips().size(), 3);
    EXPECT_EQ(m_page->viewChips()->chips()[0].label, "Hot deals");
    EXPECT_EQ(m_page->workingFilter()->fields().tagIds, QList<qint64>({2}));
}

TEST_F(CrmFilterPageTest, AFailedSaveSaysSoAndKeepsEverything) {
    open();
    // Kept to compare identity at the end: a failed save must not even rebuild the filter.
    const CrmOpportunityFilter* before = m_page->workingFilter().get();
    click(m_page->saveViewButton());
    waitUntil([] { return findShown<CrmViewNameSheet>() != nullptr; });
    settle();
    EXPECT_TRUE(findShown<CrmViewNameSheet>()->handle()->isVisible());  // a bottom sheet
    look("filter_name_sheet_narrow");
    QTest::keyClicks(findShown<CrmViewNameSheet>()->input(), "Mine");
    click(findShown<CrmViewNameSheet>()->saveButton());
    waitUntil([&] { return saved->saves.size() == 1; });
    EXPECT_EQ(saved->saves[0]->asked.name, "Mine");
    saved->saves[0]->fail();
    waitUntil([] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "Couldn't save the view");
    EXPECT_EQ(m_page->viewChips()->chips().size(), 2);
    EXPECT_EQ(m_page->workingFilter().get(), before);
}

TEST_F(CrmFilterPageTest, TheAddCustomFieldButtonIsNotBuiltYetAndSaysSo) {
    open();
    // The button may lie below the visible part of the page, and a click needs it in view.
    m_page->scroll()->ensureWidgetVisible(m_page->addCustomFieldButton());
    settle();
    click(m_page->addCustomFieldButton());
    // Looked up by its translation key, so the check holds in whatever language the test runs.
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));
}

// The close and "+ Add custom field" buttons are the CRM's: ringed while
// they have the focus, and Enter or Space taps them.
TEST_F(CrmFilterPageTest, TheCloseAndAddButtonsAnswerTheKeyboard) {
    open();
    CrmSmallButton* add = m_page->addCustomFieldButton();
    m_page->scroll()->ensureWidgetVisible(add);
    settle();
    EXPECT_EQ(add->label(), "+ Add custom field");
    add->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ringedAt(add, QRectF(add->rect())));
    look(QStringLiteral("filter_custom_fields_focused"));
    QTest::keyClick(add, Qt::Key_Space);
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));

    CrmIconButton* close = m_page->closeButton();
    // Without the focus there is no ring, which shows that the next check sees the focus and not
    // the button's own colours.
    EXPECT_FALSE(ringedAt(close, QRectF(close->rect())));
    close->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ringedAt(close, QRectF(close->rect())));
    // Changes the filter first, so that the empty result below proves that Return closed the page
    // and did not apply it.
    pickInSheet("Source", {"Website"});
    // Set again, as the sheet may have taken the focus in between.
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Return);
    waitUntil([this] { return done; });
    EXPECT_FALSE(closed);
}

// Opens the page at both widths with stages, a source and a lower value bound set, and hands it to
// look() under the layout's name.
TEST_F(CrmFilterPageTest, LooksTidyBelowAndFromTheDesktopWidth) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        open(CrmOpportunityFilter::make({.stageIds = {101, 102, 103}, .sourceIds = {2}, .valueMin = 150000.0}), layout);
        look(QStringLiteral("filter_page_") + QString::fromUtf8(layout.name));
        m_shown.close();
        done = false;
    }
}

// The pipeline page's "Filters" chip opens the page with its filter and
// pipeline, and takes back what Apply answers: the pipeline first.
class CrmFilterFromPipelineTest : public CrmFilterPageTest {};

TEST_F(CrmFilterFromPipelineTest, TheFiltersChipOpensThePageAndApplyReachesTheList) {
    using testing_support::FakeReply;
    // The replies are in place before the pipeline page exists, as it loads its domains by itself.
    // The list of opportunities can be empty, since the checks read the controller.
    pipelines.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, CrmPipelineServer::domains()));
    pipelines.server.on("GET", "/crm/opportunities", FakeReply::json(200, CrmPipelineServer::page(Json::array(), 0)));
    signIn();
    openWindow(kNarrow);
    auto* pipelinePage = new CrmPipelinePage({.asList = true}, m_navigator);
    pipelinePage->setGeometry(m_navigator->rect());
    pipelinePage->show();
    // The filter page opens on the selected pipeline, so the domains have to have arrived before
    // the chip is tapped.
    waitUntil([&] { return pipelinePage->controller()->selectedPipeline().has_value(); });
    settle();
    click(pipelinePage->filtersChip());
    waitUntil([] { return findShown<CrmOpportunityFilterPage>() != nullptr; });
    settle();
    m_page = findShown<CrmOpportunityFilterPage>();
    EXPECT_EQ(m_page->chosenPipeline().id, 10);
    // Compares pointers: the page starts from the controller's own filter object, not from an
    // equal copy.
    EXPECT_EQ(m_page->workingFilter().get(), pipelinePage->controller()->filter.value().get());
    // Needed here because open() is not used. The filter page still loads through the fakes from
    // SetUp(), while the pipeline page gets its data from the replies above.
    answerLoads();
    click(m_page->viewChips(), m_page->viewChips()->boxOf(0).center().toPoint());
    click(m_page->applyButton());
    settle();
    waitUntil([] { return findShown<CrmOpportunityFilterPage>() == nullptr; });
    // The first view names pipeline 11, stage 111 and user 8, and all three have to reach the
    // controller. Setting the pipeline after the filter could lose the stage, as a change of
    // pipeline unpicks stages on the filter page too.
    EXPECT_EQ(pipelinePage->controller()->pipelineId.value(), 11);
    EXPECT_EQ(pipelinePage->controller()->filter.value()->stageIds(), QList<qint64>({111}));
    EXPECT_EQ(pipelinePage->controller()->filter.value()->fields().responsibleIds, QList<qint64>({8}));
    // Deleted before the fixture tears down the navigator it sits in and the services it uses.
    delete pipelinePage;
}

}  // namespace
}  // namespace crm
