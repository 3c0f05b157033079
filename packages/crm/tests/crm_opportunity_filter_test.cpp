/*
 * Checks the filter and the sort rules of the opportunity list directly, without a server. A
 * CrmOpportunityFilter is built from plain fields, copied with changes, turned into API parameters
 * or into the key and value pairs of a saved view, read back from such a view, and matched against
 * single rows. crmSortCompare then orders pairs of rows. Most tests are tables of named cases run
 * through one loop, so a new rule usually means one more entry. The value of a row is text, and
 * filtering and sorting both have to read it as a number.
 */
#include <gtest/gtest.h>

#include "crm/pages/pipeline/crm_opportunity_filter.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using crm_domain::CrmOpportunityEntity;
using Fields = CrmOpportunityFilter::Fields;

// A local date and time, midnight unless an hour is given. What instant it stands for depends on
// the time zone in force.
QDateTime day(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Writes the pairs in the order given, so comparing two texts checks the order too. Brackets
// appear for a QStringList alone: pipeline=[7] is a list, created_at_gte=2024-03-05 a single text.
// A value of the wrong type therefore shows up as a difference.
QString viewText(const QList<std::pair<QString, QVariant>>& view) {
    QStringList parts;
    for (const auto& [key, value] : view)
        parts << key + u'=' +
                     (value.metaType().id() == QMetaType::QStringList ? u'[' + value.toStringList().join(u',') + u']'
                                                                      : value.toString());
    return parts.join(u' ');
}

// A group counts once however many ids it holds: three stages and one tag give 2. A range is one
// group whether one end is set or both. "Every group" gives 9, from seven id lists, the created
// range and the value range.
TEST(CrmOpportunityFilter, CountsGroupsNotIds) {
    const struct {
        const char* name;
        Fields fields;
        int count;
    } cases[] = {
        {"empty", {}, 0},
        {"three stages and one tag", {.stageIds = {1, 2, 3}, .tagIds = {9}}, 2},
        {"created to alone", {.createdTo = day(2024, 3, 5)}, 1},
        {"a created range", {.createdFrom = day(2024, 3, 1), .createdTo = day(2024, 3, 5)}, 1},
        {"value max alone", {.valueMax = 100}, 1},
        {"every group",
         {.stageIds = {1},
          .sourceIds = {2},
          .sourceAssetIds = {"ig"},
          .responsibleIds = {4},
          .lostReasonIds = {5},
          .tagIds = {6},
          .productIds = {7},
          .createdFrom = day(2024, 1, 1),
          .valueMin = 1},
         9},
    };
    for (const auto& c : cases) {
        const auto filter = CrmOpportunityFilter::make(c.fields);
        EXPECT_EQ(filter->count(), c.count) << c.name;
        EXPECT_EQ(filter->isEmpty(), c.count == 0) << c.name;
    }
    EXPECT_TRUE(CrmOpportunityFilter::empty()->isEmpty());
    // Compares pointers, not contents: empty() has to hand out the same object each time.
    EXPECT_EQ(CrmOpportunityFilter::empty(), CrmOpportunityFilter::empty());
}

TEST(CrmOpportunityFilter, CopyWithReplacesWhatIsGivenAndIsAlwaysANewObject) {
    // Stage 3 is given twice. The first appearance sets its place, so 3, 1, 3 becomes 3, 1 and is
    // not sorted.
    const auto start = CrmOpportunityFilter::make({.stageIds = {3, 1, 3},
                                                   .tagIds = {2},
                                                   .createdFrom = day(2024, 3, 1),
                                                   .createdTo = day(2024, 3, 9),
                                                   .valueMin = 5});
    EXPECT_EQ(start->stageIds(), (QList<qint64>{3, 1}));  // a set: repeats go

    // No change is asked for, yet the result is another object. EXPECT_NE compares the pointers,
    // which is why the contents are compared field by field.
    const auto same = start->copyWith({});
    EXPECT_NE(same, start);
    EXPECT_EQ(same->fields().stageIds, start->fields().stageIds);
    EXPECT_EQ(same->fields().createdFrom, start->fields().createdFrom);
    EXPECT_EQ(same->fields().valueMin, start->fields().valueMin);

    // A list that is given but empty clears its group, while a list left out keeps it. The start
    // counts 4 (stages, tags, created, value), so this copy counts 3.
    const auto noStages = start->copyWith({.stageIds = QList<qint64>{}});
    EXPECT_TRUE(noStages->stageIds().isEmpty());
    EXPECT_EQ(noStages->fields().tagIds, (QList<qint64>{2}));
    EXPECT_EQ(noStages->count(), start->count() - 1);

    // A supplier that yields nothing clears its field; the range's end stays.
    const auto openStart = start->copyWith({.createdFrom = [] { return std::optional<QDateTime>(); }});
    EXPECT_FALSE(openStart->fields().createdFrom);
    EXPECT_EQ(openStart->fields().createdTo, day(2024, 3, 9));
    // The value bounds are passed as functions, which keeps "not given" apart from "given as
    // nothing". Here the minimum goes from 5 to 7.5, and the maximum, unset before, becomes 9.
    const auto valued =
        start->copyWith({.valueMin = [] { return std::optional(7.5); }, .valueMax = [] { return std::optional(9.0); }});
    EXPECT_EQ(valued->fields().valueMin, 7.5);
    EXPECT_EQ(valued->fields().valueMax, 9.0);
    // The first filter is untouched.
    EXPECT_EQ(start->stageIds(), (QList<qint64>{3, 1}));
    EXPECT_EQ(start->fields().createdFrom, day(2024, 3, 1));
}

TEST(CrmOpportunityFilter, ToApiCopiesEveryFieldAndTheDaysOfTheRange) {
    // Each list gets different ids, so two fields swapped in toApi() would be noticed. The minimum
    // of 1000 is above the maximum of 2.5 on purpose for this check: both are copied as they
    // stand, neither swapped nor dropped.
    const auto filter = CrmOpportunityFilter::make({.stageIds = {7, 3},
                                                    .sourceIds = {2},
                                                    .sourceAssetIds = {"ig-2"},
                                                    .responsibleIds = {12},
                                                    .lostReasonIds = {4},
                                                    .tagIds = {1},
                                                    .productIds = {9},
                                                    .createdFrom = day(2024, 3, 5, 23, 30),
                                                    .createdTo = day(2024, 4, 1),
                                                    .valueMin = 1000,
                                                    .valueMax = 2.5});
    const crm_domain::CrmOpportunityFilters api = filter->toApi();
    EXPECT_EQ(api.stageIds, (QList<qint64>{7, 3}));
    EXPECT_EQ(api.sourceIds, (QList<qint64>{2}));
    EXPECT_EQ(api.sourceAssetIds, (QList<QString>{"ig-2"}));
    EXPECT_EQ(api.responsibleIds, (QList<qint64>{12}));
    EXPECT_EQ(api.lostReasonIds, (QList<qint64>{4}));
    EXPECT_EQ(api.tagIds, (QList<qint64>{1}));
    EXPECT_EQ(api.productIds, (QList<qint64>{9}));
    // The API takes days, so the time is cut off: 23:30 on 5 March becomes 5 March and does not
    // move to the next day.
    EXPECT_EQ(api.createdFrom, QDate(2024, 3, 5));
    EXPECT_EQ(api.createdTo, QDate(2024, 4, 1));
    EXPECT_EQ(api.valueMin, 1000);
    EXPECT_EQ(api.valueMax, 2.5);
    EXPECT_EQ(CrmOpportunityFilter::empty()->toApi(), crm_domain::CrmOpportunityFilters{});
}

TEST(CrmOpportunityFilter, TheViewFormAndBack) {
    // An empty filter still writes the pipeline, which is passed to toView() and is not part of
    // the filter.
    EXPECT_EQ(viewText(CrmOpportunityFilter::empty()->toView(7)), "pipeline=[7]");
    // Sources, lost reasons and products are left out, and their keys must then be missing from
    // the view, not written as empty lists.
    const auto filter = CrmOpportunityFilter::make({.stageIds = {5, 2},
                                                    .sourceAssetIds = {"ig-2"},
                                                    .responsibleIds = {12},
                                                    .tagIds = {1},
                                                    .createdFrom = day(2024, 3, 5),
                                                    .createdTo = day(2024, 12, 31),
                                                    .valueMin = 5000.0,
                                                    .valueMax = 2500.5});
    const auto view = filter->toView(10);
    // The order of the pairs is fixed, and the positions used below rely on it: counting from 0, 6
    // is created_at_lte and 8 is value_under. A whole number is written without decimals, so
    // 5000.0 reads 5000.
    EXPECT_EQ(viewText(view),
              "pipeline=[10] status=[5,2] source_asset=[ig-2] owner=[12] tags=[1] created_at_gte=2024-03-05 "
              "created_at_lte=2024-12-31 value_over=5000 value_under=2500.5");
    // The range and the values are plain texts, the sets lists of texts.
    EXPECT_EQ(view[6].second.metaType().id(), QMetaType::QString);
    EXPECT_EQ(view[8].second.metaType().id(), QMetaType::QString);

    // A QVariantMap sorts by key, so the order of the pairs is lost here. The comparison after
    // reading back holds because toView() sets the order itself.
    QVariantMap saved;
    for (const auto& [key, value] : view) saved.insert(key, value);
    const auto [back, pipeline] = CrmOpportunityFilter::fromView(saved);
    // fromView() returns the pipeline beside the filter, as a number again, although the view held
    // it as a list of texts.
    EXPECT_EQ(pipeline, 10);
    EXPECT_EQ(viewText(back->toView(10)), viewText(view));
    // The view stored the day alone, and it comes back as midnight local time.
    EXPECT_EQ(back->fields().createdFrom, day(2024, 3, 5));
    EXPECT_EQ(back->fields().valueMax, 2500.5);
}

TEST(CrmOpportunityFilter, FromViewKeepsWhatItCanRead) {
    // What can't be read is dropped on its own and the rest is kept. The stages "1", "x", "1" and
    // a null give just 1. A pipeline is returned only when a single id remains: "10" and "11" give
    // none, while "12" and the number 12 are the same id and give 12. The date may carry a time,
    // and blanks around a number are ignored, so " 12.5 " reads 12.5.
    const struct {
        const char* name;
        QVariantMap view;
        std::optional<qint64> pipeline;
        QList<qint64> stages;
        std::optional<QDateTime> from;
        std::optional<double> min;
    } cases[] = {
        {"two pipelines give none", {{"pipeline", QVariantList{"10", "11"}}}, std::nullopt, {}, {}, {}},
        {"one text, not a list", {{"pipeline", "12"}}, 12, {}, {}, {}},
        {"the same pipeline twice", {{"pipeline", QVariantList{"12", 12}}}, 12, {}, {}, {}},
        {"unreadable and repeated stages",
         {{"status", QVariantList{"1", "x", "1", QVariant()}}},
         std::nullopt,
         {1},
         {},
         {}},
        {"a date-time and a number",
         {{"created_at_gte", "2024-03-05T10:00:00"}, {"value_over", " 12.5 "}},
         std::nullopt,
         {},
         day(2024, 3, 5, 10, 0),
         12.5},
        {"unreadable date and number",
         {{"created_at_gte", "March"}, {"value_over", "lots"}, {"unknown", "1"}},
         std::nullopt,
         {},
         {},
         {}},
    };
    // All four results are checked for each case, so a key that leaked into another field would be
    // noticed as well.
    for (const auto& c : cases) {
        const auto [filter, pipeline] = CrmOpportunityFilter::fromView(c.view);
        EXPECT_EQ(pipeline, c.pipeline) << c.name;
        EXPECT_EQ(filter->stageIds(), c.stages) << c.name;
        EXPECT_EQ(filter->fields().createdFrom, c.from) << c.name;
        EXPECT_EQ(filter->fields().valueMin, c.min) << c.name;
    }
}

// Builds a row for matches(), where {} leaves a part out. The owner given here is the id, and it
// is text, so it may be something that is not a number.
CrmOpportunityEntity row(std::optional<qint64> stage, std::optional<QString> owner, std::optional<QString> value,
                         std::optional<common::DateTime> created) {
    CrmOpportunityEntity o;
    o.id = 1;
    o.stageId = stage;
    if (owner) o.owner = crm_domain::CrmOpportunityPersonEntity{*owner, QStringLiteral("Ana"), std::nullopt};
    o.value = std::move(value);
    o.createdAt = created;
    return o;
}

TEST(CrmOpportunityFilter, MatchesTheLocalGroupsInTurn) {
    // day() and DateTime::local() both read the local zone. Pinning it keeps the cases at the edge
    // of a day the same on every machine.
    const testing_support::TimeZoneScope zone("Europe/Bucharest");
    const auto at = [](int d, int h, int m) { return common::DateTime::local(2024, 3, d, h, m); };
    // The end is given as midnight at the start of 5 March, but the whole day belongs to the
    // range: 23:59 on the 5th passes and 00:00 on the 6th does not.
    const auto march5 = CrmOpportunityFilter::make({.createdTo = day(2024, 3, 5)});
    // The start is inclusive: 00:00 on 5 March passes, and 23:59 on the 4th is outside.
    const auto fromMarch5 = CrmOpportunityFilter::make({.createdFrom = day(2024, 3, 5)});
    // A row that lacks what a set group asks for fails it: no stage, no owner or no creation time.
    // Values differ, since text that is not a number counts as 0. So "abc" fails a minimum of 1
    // but passes a maximum of 100. The bounds themselves are included, as "100.00" against 100
    // shows.
    const struct {
        const char* name;
        CrmOpportunityFilterPtr filter;
        CrmOpportunityEntity row;
        bool passes;
    } cases[] = {
        {"empty filter", CrmOpportunityFilter::empty(), row({}, {}, {}, {}), true},
        {"stage in", CrmOpportunityFilter::make({.stageIds = {4, 5}}), row(5, {}, {}, {}), true},
        {"stage out", CrmOpportunityFilter::make({.stageIds = {4}}), row(5, {}, {}, {}), false},
        {"no stage", CrmOpportunityFilter::make({.stageIds = {4}}), row({}, {}, {}, {}), false},
        {"owner in", CrmOpportunityFilter::make({.responsibleIds = {12}}), row({}, "12", {}, {}), true},
        {"owner id not a number", CrmOpportunityFilter::make({.responsibleIds = {12}}), row({}, "sso-12", {}, {}),
         false},
        {"no owner", CrmOpportunityFilter::make({.responsibleIds = {12}}), row({}, {}, {}, {}), false},
        {"23:59 on the last day", march5, row({}, {}, {}, at(5, 23, 59)), true},
        {"00:00 the day after", march5, row({}, {}, {}, at(6, 0, 0)), false},
        {"no creation time", march5, row({}, {}, {}, {}), false},
        {"on the first day", fromMarch5, row({}, {}, {}, at(5, 0, 0)), true},
        {"the evening before", fromMarch5, row({}, {}, {}, at(4, 23, 59)), false},
        {"abc is 0 against a minimum", CrmOpportunityFilter::make({.valueMin = 1}), row({}, {}, "abc", {}), false},
        {"abc is 0 against a maximum", CrmOpportunityFilter::make({.valueMax = 100}), row({}, {}, "abc", {}), true},
        {"within the range", CrmOpportunityFilter::make({.valueMin = 10, .valueMax = 100}), row({}, {}, "100.00", {}),
         true},
        {"above the range", CrmOpportunityFilter::make({.valueMax = 100}), row({}, {}, "100.01", {}), false},
        // Sources and tags act on the server only.
        {"tags are not tested here", CrmOpportunityFilter::make({.tagIds = {3}}), row({}, {}, {}, {}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.filter->matches(c.row), c.passes) << c.name;
}

// Builds a row for sorting. Unlike in row(), the owner given here is the name, which the sort
// compares, and the id is fixed.
CrmOpportunityEntity named(const QString& name, std::optional<QString> owner = std::nullopt,
                           std::optional<QString> value = std::nullopt,
                           std::optional<common::DateTime> inStage = std::nullopt) {
    CrmOpportunityEntity o;
    o.name = name;
    if (owner) o.owner = crm_domain::CrmOpportunityPersonEntity{QStringLiteral("1"), *owner, std::nullopt};
    o.value = std::move(value);
    o.stageEnteredAt = inStage;
    return o;
}

TEST(CrmOpportunityFilter, ValuesReadAsTheServiceWritesThem) {
    // The whole text has to be a number once the blanks around it are gone: "1,000" and "1.2.3"
    // give nothing, not the 1 or 1.2 they begin with. A sign, a missing digit on one side of the
    // point and an exponent are accepted. Here unreadable text gives no value, whereas matches()
    // counts it as 0.
    const struct {
        std::optional<QString> text;
        std::optional<double> value;
    } cases[] = {
        {"12500.50", 12500.5},
        {" 980 ", 980},
        {"-3", -3},
        {"+7.25", 7.25},
        {".5", 0.5},
        {"1.", 1},
        {"0.1", 0.1},
        {"2500.5", 2500.5},
        {"123456789012345", 123456789012345.0},
        {"12345678901234567.5", QStringLiteral("12345678901234567.5").toDouble()},  // past 15 digits: read in full
        {"1e3", 1000},
        {"1.2.3", std::nullopt},
        {"1,000", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        CrmOpportunityEntity row;
        row.value = c.text;
        // The text after << only names the case in a failure message. value_or() covers the last
        // case, which has no text.
        EXPECT_EQ(CrmOpportunityFilter::valueOf(row), c.value) << c.text.value_or("(none)").toStdString();
    }
}

// The descending flag is passed in because a caller can't just negate the result: a row without a
// key goes last in both directions. With "x" against "1" the sign is 1 ascending and descending
// alike. When neither row has a key they are equal.
TEST(CrmOpportunitySort, ComparesByKeyWithRowsWithoutOneLast) {
    using S = CrmOpportunitySort;
    const auto early = common::DateTime::utc(2024, 1, 1);
    const auto late = common::DateTime::utc(2024, 6, 1);
    // Titles are compared by code unit with case ignored, so z (U+007A) comes before é (U+00E9),
    // unlike in a dictionary. Values compare as numbers, so 900 comes before 1000.5, though as
    // text it would come after. "In stage" sorts by the time spent there: ascending puts the
    // latest entry first, because it has been there the shortest.
    const struct {
        const char* name;
        S sort;
        CrmOpportunityEntity a;
        CrmOpportunityEntity b;
        bool descending;
        int sign;
    } cases[] = {
        {"title ignores case", S::title, named("apple"), named("Banana"), false, -1},
        {"title descending", S::title, named("apple"), named("Banana"), true, 1},
        {"titles by code units", S::title, named("Zed"), named("\u00e9clair"), false, -1},
        {"equal titles", S::title, named("Same"), named("same"), true, 0},
        {"value as a number", S::value, named("a", {}, "900"), named("b", {}, "1000.5"), false, -1},
        {"unreadable value last", S::value, named("a", {}, "x"), named("b", {}, "1"), false, 1},
        {"unreadable value last descending", S::value, named("a", {}, "x"), named("b", {}, "1"), true, 1},
        {"both without value", S::value, named("a"), named("b"), false, 0},
        {"no owner last ascending", S::responsible, named("a"), named("b", "Lee"), false, 1},
        {"no owner last descending", S::responsible, named("a", "Ana"), named("b"), true, -1},
        {"earliest stage entry first descending", S::inStage, named("a", {}, {}, early), named("b", {}, {}, late), true,
         -1},
        {"latest stage entry first ascending", S::inStage, named("a", {}, {}, early), named("b", {}, {}, late), false,
         1},
    };
    for (const auto& c : cases) {
        const int got = crmSortCompare(c.sort, c.a, c.b, c.descending);
        // Only the sign matters to a caller, so any positive or negative result is reduced to 1 or
        // -1 before comparing.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.name;
    }
}

TEST(CrmOpportunitySort, LabelsAndOrderings) {
    using S = CrmOpportunitySort;
    // The entries follow the order of kCrmOpportunitySorts, which the loop checks by position, so
    // a sort added or moved there has to be added or moved here too. For "In stage" the minus is
    // on the ascending side: a short time in the stage means a late status_since. This agrees with
    // the order crmSortCompare gives.
    const struct {
        S sort;
        const char* label;
        const char* up;
        const char* down;
    } cases[] = {
        {S::value, "Value", "value", "-value"},
        {S::title, "Title", "name", "-name"},
        {S::responsible, "Responsible", "owner", "-owner"},
        {S::inStage, "In stage", "-status_since", "status_since"},
        {S::createdAt, "Created At", "created_at", "-created_at"},
        {S::modifiedAt, "Modified At", "modified_at", "-modified_at"},
    };
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(kCrmOpportunitySorts[i++], c.sort);
        EXPECT_EQ(crmSortLabel(c.sort), QString::fromUtf8(c.label));
        EXPECT_EQ(crmSortOrdering(c.sort, false), QString::fromUtf8(c.up));
        EXPECT_EQ(crmSortOrdering(c.sort, true), QString::fromUtf8(c.down));
    }
}

}  // namespace
}  // namespace crm
