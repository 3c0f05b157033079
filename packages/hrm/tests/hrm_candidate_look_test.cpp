// How the candidate page words and colours the HR service's values, and how
// its hiring flow is drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "hrm/pages/hrm_candidate_look.h"
#include "hrm/pages/hrm_candidate_tasks_tab.h"
#include "hrm/sheets/hrm_candidate_sheets.h"
#include "hrm/widgets/hrm_pipeline_view.h"
#include "shared/theme/screen_scale.h"
#include "shared/utils/name_badges.h"

using namespace hrm;
using namespace hrm_domain;
using shared::MiniAppColors;
using shared::MiniAppTint;

namespace {

// The tint expected wherever a value has no colour of its own: unusable label colours as well as
// unknown statuses.
const MiniAppTint kGrey{MiniAppColors::neutralSoft, MiniAppColors::groupLabel};

// The expected pair for a label colour: the colour itself in front and the same colour at 14 %
// opacity behind it. QColor stores the alpha rounded, so the expectation sets it through the same
// kind of call instead of comparing a fraction.
MiniAppTint tinted(QRgb rgb) {
    QColor back = QColor::fromRgb(rgb);
    back.setAlphaF(0.14f);
    return {back, QColor::fromRgb(rgb)};
}

// Six digits after at most one hash are accepted, in either letter case. Eight digits are refused,
// although QColor itself would read such a string as a colour with alpha.
TEST(CandidateLookTest, LabelColoursAreSixHexDigitsWithOrWithoutAHash) {
    const struct {
        const char* name;
        std::optional<QString> color;
        MiniAppTint tint;
    } cases[] = {
        {"with a hash", QStringLiteral("#2F6FED"), tinted(0xFF2F6FED)},
        {"without one", QStringLiteral("2f6fed"), tinted(0xFF2F6FED)},
        {"five digits", QStringLiteral("#2F6FE"), kGrey},
        {"eight digits", QStringLiteral("#FF2F6FED"), kGrey},
        {"two hashes", QStringLiteral("##2F6FED"), kGrey},
        {"a colour name", QStringLiteral("blue"), kGrey},
        {"not hexadecimal", QStringLiteral("#GG6FED"), kGrey},
        {"empty", QString(), kGrey},
        {"none", std::nullopt, kGrey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(candidate_look::tintOf(c.color), c.tint);
    }
    // The table compares against named colours, so these two lines pin the names to their values;
    // otherwise a changed constant would pass unnoticed.
    EXPECT_EQ(QColor(0xFFF1F3F5), MiniAppColors::neutralSoft);
    EXPECT_EQ(QColor(0xFF3D4550), MiniAppColors::groupLabel);
}

TEST(CandidateLookTest, StatusesLinksGendersAndTitles) {
    using candidate_look::StatusChip;
    // Known statuses match whatever their letter case. An unknown one is shown as text with its
    // first letter raised and the rest lowered, underscore kept: "IN_PROGRESS" becomes
    // "In_progress". It gets the grey tint and does not count as active.
    const struct {
        const char* status;
        std::optional<StatusChip> chip;
        bool active;
    } statuses[] = {
        {"ACTIVE", StatusChip{"Active", {MiniAppColors::accentSoft, MiniAppColors::accentDeep}}, true},
        {"active", StatusChip{"Active", {MiniAppColors::accentSoft, MiniAppColors::accentDeep}}, true},
        {"Refused", StatusChip{"Refused", {MiniAppColors::dangerSoft, MiniAppColors::danger}}, false},
        {"completed", StatusChip{"Completed", {MiniAppColors::linkSoft, MiniAppColors::link}}, false},
        {"on_hold", StatusChip{"On_hold", kGrey}, false},
        {"IN_PROGRESS", StatusChip{"In_progress", kGrey}, false},
        {"", std::nullopt, false},
    };
    for (const auto& s : statuses) {
        SCOPED_TRACE(s.status);
        EXPECT_EQ(candidate_look::applicationStatus(QString::fromLatin1(s.status)), s.chip);
        HrmApplicationEntity application;
        application.status = QString::fromLatin1(s.status);
        EXPECT_EQ(candidate_look::isActive(application), s.active);
    }
    EXPECT_EQ(QColor(0xFFE7F4EF), MiniAppColors::accentSoft);
    EXPECT_EQ(QColor(0xFF0B5E48), MiniAppColors::accentDeep);
    EXPECT_EQ(QColor(0xFFFDECEA), MiniAppColors::dangerSoft);
    EXPECT_EQ(QColor(0xFFEAF0FD), MiniAppColors::linkSoft);

    // An address without a scheme gets https, while an existing http is left as it is and not
    // upgraded.
    EXPECT_EQ(candidate_look::withScheme("www.linkedin.com/in/mara"), "https://www.linkedin.com/in/mara");
    EXPECT_EQ(candidate_look::withScheme("http://linkedin.com/in/mara"), "http://linkedin.com/in/mara");
    EXPECT_EQ(candidate_look::withScheme("https://linkedin.com/in/mara"), "https://linkedin.com/in/mara");

    EXPECT_EQ(candidate_look::genderLabel(QStringLiteral("FEMALE")), "Female");
    EXPECT_EQ(candidate_look::genderLabel(QStringLiteral("male")), "Male");
    // A value outside the two known words gives no label, the same as a missing one; the caller
    // chooses what to show instead.
    EXPECT_EQ(candidate_look::genderLabel(QStringLiteral("other")), std::nullopt);
    EXPECT_EQ(candidate_look::genderLabel(std::nullopt), std::nullopt);

    HrmCandidateEntity c;
    // The title falls back in steps: the application's job title, then the candidate's position,
    // then the plain word. The entity is filled in the reverse order, so each step is seen once.
    EXPECT_EQ(candidate_look::applicationTitle(c), "Application");
    c.position = QStringLiteral("Product designer");
    c.application = HrmApplicationEntity{};
    EXPECT_EQ(candidate_look::applicationTitle(c), "Product designer");
    c.application->jobTitle = QStringLiteral("Senior product designer");
    EXPECT_EQ(candidate_look::applicationTitle(c), "Senior product designer");

    // The avatars' palette by the seed's hash: "abc" is entry 3, "" entry 1.
    EXPECT_EQ(shared::textHash("abc"), 756227931u);
    // 756227931 leaves 3 when divided by the six palette entries, which picks the fourth colour.
    EXPECT_EQ(candidate_look::avatarColor(QStringLiteral("abc")), QColor(0xFF9D174D));
    EXPECT_EQ(candidate_look::avatarColor(QString()), QColor(0xFF1D4FB8));
    // The palette is written out again so that reordering the real one, which would give people
    // other colours, fails here.
    const QRgb palette[] = {0xFF6D28D9, 0xFF1D4FB8, 0xFF1F7A63, 0xFF9D174D, 0xFFB54708, 0xFF0E7490};
    for (const char* seed : {"17", "sso-demo-1", "sso-demo-2"})
        EXPECT_EQ(candidate_look::avatarColor(QString::fromLatin1(seed)),
                  QColor(palette[shared::textHash(QString::fromLatin1(seed)) % 6]))
            << seed;
}

TEST(HrmPipelineViewTest, StepsAndLinesFollowTheCurrentStage) {
    using Look = HrmPipelineView::StageLook;
    using S = HrmPipelineView::Step;
    using L = HrmPipelineView::Line;
    // A look holds the step, the line before it, the line after it and two flags; the first flag
    // goes with the current step, the second with later ones. Neighbours must agree on the line
    // they share: with stage 1 current, stage 0 ends dark and stage 1 begins dark. With -1 no
    // stage is reached and the lines stay grey.
    const struct {
        const char* name;
        int count;
        int current;
        QList<Look> looks;
    } cases[] = {
        {"the second of three",
         3,
         1,
         {{S::done, L::none, L::dark, false, false},
          {S::current, L::dark, L::grey, true, false},
          {S::later, L::grey, L::none, false, true}}},
        {"the last",
         3,
         2,
         {{S::done, L::none, L::dark, false, false},
          {S::done, L::dark, L::dark, false, false},
          {S::current, L::dark, L::none, true, false}}},
        {"none matches",
         3,
         -1,
         {{S::later, L::none, L::grey, false, true},
          {S::later, L::grey, L::grey, false, true},
          {S::later, L::grey, L::none, false, true}}},
        {"a single stage", 1, 0, {{S::current, L::none, L::none, true, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(HrmPipelineView::lookOf(i, c.count, c.current), c.looks[i]) << i;
    }

    // Drawn: the line from step 1 to step 2 dark, from step 2 to step 3 grey;
    // the current step filled.
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    HrmPipelineView view;
    view.setStages({{201, "Applied", std::nullopt},
                    {202, "Phone screen", std::nullopt},
                    {203, "A final interview with the whole design team", std::nullopt}},
                   1);
    QImage image(view.size(), QImage::Format_ARGB32);
    // A white ground makes sure that a pixel the view leaves unpainted cannot pass for a line or a
    // filled step.
    image.fill(Qt::white);
    view.render(&image);
    // Samples the middle of the gap between two steps at the height of their centres. If one step
    // ends at x = 40 and the next begins at x = 60, the pixel read is at x = 50.
    const auto between = [&](int a, int b) {
        const QRectF left = view.stepRect(a), right = view.stepRect(b);
        return image.pixelColor(QPointF((left.right() + right.left()) / 2, left.center().y()).toPoint());
    };
    EXPECT_EQ(between(0, 1), MiniAppColors::ink);
    EXPECT_EQ(between(1, 2), MiniAppColors::border);
    const QRectF current = view.stepRect(1);
    // Read a fifth of the way in from the left edge instead of at the centre: for a step 30 wide
    // starting at x = 100 that is x = 106.
    EXPECT_EQ(image.pixelColor(QPointF(current.left() + current.width() * 0.2, current.center().y()).toPoint()),
              MiniAppColors::ink);
    EXPECT_EQ(view.nameLines(0), QStringList{"Applied"});
    // An assertion, because the next line takes the last entry and must not run on an empty list.
    // The long name is held to two lines, the second ending in an ellipsis.
    ASSERT_EQ(view.nameLines(2).size(), 2);
    EXPECT_TRUE(view.nameLines(2).last().endsWith(QChar(0x2026)));
}

TEST(HrmCandidateTasksTabTest, TheDeadlineChipReadsTheRange) {
    // Day and month only, so a range over the new year reads "31.12 → 02.01" without naming either
    // year.
    const struct {
        std::optional<QDate> from, to;
        const char* label;
    } cases[] = {
        {std::nullopt, std::nullopt, "Deadline start → end"},
        {QDate(2025, 3, 4), QDate(2025, 4, 17), "04.03 → 17.04"},
        {QDate(2025, 12, 31), QDate(2026, 1, 2), "31.12 → 02.01"},
    };
    // The labels hold an arrow outside Latin-1, so they are decoded as UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(HrmCandidateTasksTab::rangeLabel(c.from, c.to), QString::fromUtf8(c.label)) << c.label;
}

TEST(HrmNewTaskSheetTest, TheDeadlineRules) {
    const QDate day(2025, 6, 12);
    // A day without a time means the end of that day, so the task is not due before the day is
    // over.
    EXPECT_EQ(HrmNewTaskSheet::deadlineOf(day, std::nullopt), QDateTime(day, QTime(23, 59)));
    EXPECT_EQ(HrmNewTaskSheet::deadlineOf(day, QTime(9, 30)), QDateTime(day, QTime(9, 30)));
    // What the time picker opens on is a separate rule from the 23:59 above: 18:00 when there is
    // no deadline yet, otherwise the deadline's own time cut to the minute, so 07:45:12 gives
    // 07:45.
    EXPECT_EQ(HrmNewTaskSheet::initialTime(std::nullopt), QTime(18, 0));
    EXPECT_EQ(HrmNewTaskSheet::initialTime(QDateTime(day, QTime(7, 45, 12))), QTime(7, 45));
}

}  // namespace
