// The sheet kit's controls and the painted task rows, as they look and
// answer.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "shared/icons/app_icons.h"

#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm/widgets/hrm_task_row.h"
#include "hrm_screen_fixture.h"
#include "shared/framework/app_router.h"
#include "shared/utils/name_badges.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "testing/fake_http_server.h"

using namespace hrm;
using namespace hrm_domain;
using namespace hrm_screens;
using shared::MiniAppColors;

namespace {

// The status text and the completion time are set independently, so a case can pair an
// open-looking status with a finished task and show which of the two decides.
TaskEntity withStatus(const char* status, bool completed) {
    TaskEntity t = hrm_fakes::taskOf(1);
    t.status = QString::fromUtf8(status);
    if (completed) t.completedAt = common::DateTime::now();
    return t;
}

TEST(HrmTaskStatusTest, LabelsAndColoursByTheNormalisedStatus) {
    // A status outside the known words is still shown: underscores become spaces, only the first
    // letter is a capital, and the colour is faint, so "Waiting_review" reads "Waiting review".
    // The completion counts only when the status is blank: "ON_HOLD" with a completion stays "On
    // hold", while two spaces with one read "Done" and an empty status without one reads "To Do".
    const struct {
        const char* status;
        bool completed;
        const char* label;
        QColor color;
    } cases[] = {
        {"open", false, "To Do", MiniAppColors::warning},
        {" TODO ", false, "To Do", MiniAppColors::warning},
        {"to_do", false, "To Do", MiniAppColors::warning},
        {"in_progress", false, "In progress", MiniAppColors::progress},
        {"Overdue", false, "Overdue", MiniAppColors::danger},
        {"done", false, "Done", MiniAppColors::accent},
        {"completed", false, "Done", MiniAppColors::accent},
        {"closed", false, "Closed", MiniAppColors::accent},
        {"Waiting_review", false, "Waiting review", MiniAppColors::faint},
        {"on_hold", false, "On hold", MiniAppColors::faint},
        {"ON_HOLD", true, "On hold", MiniAppColors::faint},
        {"", false, "To Do", MiniAppColors::warning},
        {"  ", true, "Done", MiniAppColors::accent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const TaskEntity t = withStatus(c.status, c.completed);
        EXPECT_EQ(HrmTaskStatus::statusLabel(t), c.label);
        EXPECT_EQ(HrmTaskStatus::statusColor(t), c.color);
    }
    // The table compares palette constants with themselves, so a changed palette would pass it.
    // These literal ARGB values pin the actual shades.
    EXPECT_EQ(QColor(0xFFB5BCC5), MiniAppColors::faint);
    EXPECT_EQ(QColor(0xFF0F7B5F), MiniAppColors::accent);
}

TEST(HrmTaskRowTest, DeadlinesAreRedUntilCompletedAndLinesFollowTheTask) {
    // The clock is read once and handed to every check, so the 60 second offsets below stay exact
    // however slowly the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    TaskEntity t = hrm_fakes::taskOf(1);
    t.status = QStringLiteral("done");  // the status text does not count, the completion does
    t.deadline = common::DateTime::fromQDateTime(now.addSecs(-60));
    EXPECT_TRUE(task_row::isOverdue(t, now));
    t.completedAt = common::DateTime::fromQDateTime(now);
    EXPECT_FALSE(task_row::isOverdue(t, now));
    // The completion has to go before the next two checks. With it still set, they would be false
    // for that reason and say nothing about a future or absent deadline.
    t.completedAt.reset();
    t.deadline = common::DateTime::fromQDateTime(now.addSecs(60));
    EXPECT_FALSE(task_row::isOverdue(t, now));
    t.deadline.reset();
    EXPECT_FALSE(task_row::isOverdue(t, now));

    // Day and month differ and all parts are single digits, so the expected "04.03.2025 · 09:05"
    // proves both the day-first order and the padding with zeros.
    const common::DateTime created = common::DateTime::local(2025, 3, 4, 9, 5);
    const struct {
        const char* name;
        std::optional<common::DateTime> createdAt;
        const char* by;
        // An empty optional means that the row has no such line at all, which is different from a
        // line with empty text.
        std::optional<QString> line;
    } lines[] = {
        {"both", created, " Lee Moran ", QStringLiteral("Created 04.03.2025 · 09:05 · by Lee Moran")},
        {"time only", created, nullptr, QStringLiteral("Created 04.03.2025 · 09:05")},
        {"name only", std::nullopt, "Lee", QStringLiteral("Created · by Lee")},
        {"a blank name", std::nullopt, "  ", std::nullopt},
        {"neither", std::nullopt, nullptr, std::nullopt},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        TaskEntity task = hrm_fakes::taskOf(2);
        task.createdAt = l.createdAt;
        // A null name leaves the creator untouched, while "  " sets a creator whose name is blank.
        // Both must end without a "by" part; a real name is trimmed, so " Lee Moran " gives "by
        // Lee Moran".
        if (l.by) task.createdBy = TaskOwnerEntity{QStringLiteral("x"), QString::fromUtf8(l.by), std::nullopt};
        EXPECT_EQ(task_row::createdLine(task), l.line);
    }

    // The badge colour by the owner id's hash: "abc" is entry 3, "" entry 1.
    EXPECT_EQ(task_row::ownerColor(QStringLiteral("abc")), MiniAppColors::badgeAmber);
    EXPECT_EQ(task_row::ownerColor(QString()), MiniAppColors::badgeGreen);
    EXPECT_EQ(QColor(0xFFB54708), MiniAppColors::badgeAmber);
    EXPECT_EQ(QColor(0xFF1F7A63), MiniAppColors::badgeGreen);

    // A bare row: the title line, the deadline and assignee line, nothing else.
    TaskEntity bare = hrm_fakes::taskOf(3, QStringLiteral("Plan the hiring week"));
    // The owner exists and has an id, but the name is only spaces. Such an owner counts as nobody:
    // the line shows a dash and no avatar is laid out.
    bare.owner = TaskOwnerEntity{QStringLiteral("7"), QStringLiteral("   "), std::nullopt};
    const HrmTaskRowLayout l = HrmTaskRowLayout::of(bare, 360, false);
    EXPECT_FALSE(l.description);
    EXPECT_TRUE(l.chips.isEmpty());
    EXPECT_FALSE(l.created);
    EXPECT_FALSE(l.avatar);
    EXPECT_EQ(l.owner.lines, QStringList{"—"});
    EXPECT_EQ(l.deadline.lines, QStringList{"No deadline"});
    EXPECT_FALSE(l.clock);
    // A long title takes two lines at most, the second cut.
    bare.title = QString(QStringLiteral("Collect the feedback of every interviewer ")).repeated(4);
    // Four repeats make 168 characters, far more than two lines of a 360 wide row can hold.
    const HrmTaskRowLayout two = HrmTaskRowLayout::of(bare, 360, true);
    // This must stop the test when it fails, because the next check reads the second line by
    // index.
    ASSERT_EQ(two.title.lines.size(), 2);
    EXPECT_TRUE(two.title.lines[1].endsWith(QChar(0x2026)));
    EXPECT_GT(two.height, l.height);
}

// The photo address answers 404, so the test can look at the same avatar twice: before the answer
// has arrived and after the failure is known. The badge colour must be there both times.
TEST(HrmTaskRowTest, TheInitialsShowWhileThePhotoFailsOrLoads) {
    testing_support::FakeHttpServer server;
    server.on("GET", "/photo.png", testing_support::FakeReply::text(404, "no"));
    const QString photoUrl = server.baseUrl() + QStringLiteral("photo.png");
    // The loader is one instance for the whole process. Without retries a single 404 settles the
    // photo as failed, which keeps the wait below short.
    shared::NetworkImageLoader::instance().setOptions(
        {.retries = 0, .cacheDirectory = QDir::tempPath() + "/hrm-photos"});
    TaskEntity t = hrm_fakes::taskOf(1);
    t.owner = TaskOwnerEntity{QStringLiteral("abc"), QStringLiteral("ana maria pop"), photoUrl};
    const HrmTaskRowLayout l = HrmTaskRowLayout::of(t, 360, true);
    ASSERT_TRUE(l.avatar);
    // The initials come from the first two words, in capitals: "ana maria pop" gives "AM" and the
    // third word is dropped.
    EXPECT_EQ(l.initials, "AM");
    shared::ChatPictures photos;
    // Paints the whole row anew on a white image and returns one pixel of the avatar, 3 pixels in
    // from its left edge at half height. White there would mean that no badge was drawn. It reads
    // the avatar's rectangle without a check, which the assertion above makes possible.
    const auto avatarPixel = [&] {
        QImage image(360, l.height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        l.paint(p, {0, 0}, t, QDateTime::currentDateTime(), &photos, false);
        // The painter has to finish before the image it draws on is read and destroyed.
        p.end();
        // Left of the centre, clear of the letters.
        return image.pixelColor(QPointF(l.avatar->left() + 3, l.avatar->center().y()).toPoint());
    };
    EXPECT_EQ(avatarPixel(), MiniAppColors::badgeAmber);  // while it loads
    // The answer arrives through the event loop, so events must run until the failure is recorded.
    // The first paint comes before this, since it is what passes the pictures to the row.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return photos.failed(photoUrl); }));
    EXPECT_EQ(avatarPixel(), MiniAppColors::badgeAmber);
    // Puts the default options back, as the loader outlives this test and later ones would
    // otherwise inherit its settings.
    shared::NetworkImageLoader::instance().setOptions({});
}

// Adds nothing to the base fixture; it only groups the tests below under their own suite name.
class HrmKitTest : public HrmScreenTest {};

TEST_F(HrmKitTest, TheFrameHasAHandleOnlyOnPhonesAndCapsItsHeight) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout);
        // A picker of 60 options is taller than 80 % of the window.
        QList<hrm_domain::HrmOptionEntity> many;
        for (int i = 0; i < 60; ++i) many.append({QString::number(i), QStringLiteral("Option %1").arg(i)});
        // The picker's result is not awaited here: the test has to go on while the sheet is open
        // in order to measure it.
        common::detach(
            HrmOptionSheet::show(
                [many]() -> QCoro::Task<std::optional<QList<hrm_domain::HrmOptionEntity>>> { co_return many; },
                std::nullopt, QStringLiteral("Many")),
            QStringLiteral("a tall picker"));
        settle();
        auto* sheet = findShown<HrmOptionSheet>();
        ASSERT_NE(sheet, nullptr);
        // A layout narrower than 900 counts as a phone, and the handle must be visible there and
        // hidden from 900 up.
        const bool phone = layout.width < 900;
        EXPECT_EQ(sheet->frame()->grabHandle()->isVisible(), phone);
        // The height is bounded from both sides, with a few pixels for rounding: the frame may not
        // pass its share, and a list this long must fill it. In a window 800 high with a share of
        // 0.8, 638 to 641 pass.
        EXPECT_LE(sheet->frame()->height(), int(layout.height * HrmSheetFrame::kHeightShare) + 1);
        EXPECT_GE(sheet->frame()->height(), int(layout.height * HrmSheetFrame::kHeightShare) - 2);
        QScrollBar* bar = sheet->list()->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);  // the list scrolls inside the frame
        look(QStringLiteral("tall_picker_") + layout.name);
        // Closes the sheet before the next layout opens its own, so that the search there cannot
        // find this one.
        m_navigator->pop();
        settle();
    }
}

TEST_F(HrmKitTest, ChipsButtonsAndFieldsLookAsTheirStateSays) {
    openWindow();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    int taps = 0;
    // Three repeats make 87 characters, enough to run into the chip's greatest width and force the
    // label to be cut.
    auto* chip = new HrmFilterChip({.label = QString(QStringLiteral("A very long name of a person ")).repeated(3),
                                    .onTap = [&] { ++taps; },
                                    .trailingIcon = shared::AppIcons::taskChevronDown});
    auto* shortChip = new HrmFilterChip({.label = QStringLiteral("Status"), .active = true});
    int presses = 0;
    auto* on = new HrmSheetButton(QStringLiteral("Apply"), MiniAppColors::accent, [&] { ++presses; });
    // A button without a handler is a disabled one; no separate flag is passed.
    auto* off = new HrmSheetButton(QStringLiteral("Refuse"), MiniAppColors::danger, nullptr);
    auto* empty =
        new HrmSheetField({QStringLiteral("Task type"), std::nullopt, QStringLiteral("Pick a type"), [] {}, nullptr});
    auto* set = new HrmSheetField(
        {QStringLiteral("Task type"), QStringLiteral("Interview"), QStringLiteral("Pick a type"), [] {}, nullptr});
    // The left alignment lets each control keep its own width. Without it the column would stretch
    // them all to the host's width, and the width checks below would compare nothing. Adding them
    // also makes the host their parent, which deletes them.
    for (QWidget* w : QList<QWidget*>{chip, shortChip, on, off, empty, set}) column->addWidget(w, 0, Qt::AlignLeft);
    host.resize(420, 500);
    host.show();
    settle();

    // The limit is a design width, so it goes through the same scaling as the layout before it is
    // compared; one pixel is left for rounding.
    EXPECT_LE(chip->width(), qRound(shared::units::w(HrmFilterChip::kMaxWidth)) + 1);
    EXPECT_TRUE(chip->shownLabel().endsWith(QChar(0x2026)));
    EXPECT_LT(shortChip->width(), chip->width());
    EXPECT_EQ(shortChip->shownLabel(), "Status");
    EXPECT_EQ(shortChip->fillColor(), MiniAppColors::accentSoft);
    EXPECT_EQ(shortChip->inkColor(), MiniAppColors::accentInk);
    EXPECT_EQ(chip->fillColor(), QColor(Qt::white));
    click(chip);
    EXPECT_EQ(taps, 1);

    EXPECT_EQ(on->fillColor(), MiniAppColors::accent);
    EXPECT_EQ(on->labelColor(), QColor(Qt::white));
    EXPECT_FALSE(off->isEnabled());
    // The danger colour given to the button must not show while it is disabled: grey replaces both
    // the fill and the label colour.
    EXPECT_EQ(off->fillColor(), QColor(0xFFE9ECEF));
    EXPECT_EQ(off->labelColor(), QColor(0xFF5B6470));
    // The disabled button has no handler to call, so this click must pass without effect; the one
    // press counted comes from the other button.
    click(off);
    click(on);
    EXPECT_EQ(presses, 1);
    on->setFocus();
    // The space bar must work like a click, which brings the count from one to two.
    QTest::keyClick(on, Qt::Key_Space);
    EXPECT_EQ(presses, 2);

    EXPECT_TRUE(empty->showsPlaceholder());
    EXPECT_EQ(empty->shownText(), "Pick a type");
    EXPECT_FALSE(set->showsPlaceholder());
    EXPECT_EQ(set->shownText(), "Interview");
    // A picture is written only when the variable names a directory; unset, it reads as empty and
    // the step is skipped.
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!dir.isEmpty()) host.grab().save(dir + QStringLiteral("/hrm_kit_controls.png"));
    layout_checks::expectTidy(&host);
}

// How far apart two colours are, channel by channel.
int colourDistance(QColor a, QColor b) {
    // The sum runs from 0 for equal colours to 765 between black and white. Alpha is left out.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST_F(HrmKitTest, TextFieldsTakeTypingGrowToTheirLinesAndTurnGreenWithTheFocus) {
    openWindow();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // The last argument is the number of lines: with 1 the field is built on a line edit, with 3
    // on a text edit that can grow.
    auto* line = new HrmSheetTextField(QStringLiteral("Task name"), QStringLiteral("e.g. Fill the HR feedback"), 1);
    auto* box = new HrmSheetTextField(QStringLiteral("Comment"), QStringLiteral("Why, for the team"), 3);
    column->addWidget(line);
    column->addWidget(box);
    // The stretch takes up the spare height. Otherwise the fields would share it, and the heights
    // measured below would not follow their text.
    column->addStretch(1);
    host.resize(420, 500);
    host.show();
    settle();
    QStringList changes;
    QObject::connect(box, &HrmSheetTextField::textChanged, &host, [&](const QString& t) { changes << t; });

    // One line: Enter adds nothing, the text is as typed.
    ASSERT_NE(line->lineEdit(), nullptr);
    EXPECT_EQ(line->labelWidget()->text(), "Task name");
    typeText(line->input(), QStringLiteral("Call the agency"));
    QTest::keyClick(line->input(), Qt::Key_Return);
    EXPECT_EQ(line->text(), "Call the agency");

    // The border: green while the field has the focus, grey without it.
    const auto edgeColour = [](QWidget* input) {
        const QImage image = input->grab().toImage();
        return image.pixelColor(0, image.height() / 2);
    };
    // A window system may grant the focus only after some events, so the colour is read once the
    // field really has it.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return line->input()->hasFocus(); }));
    const QColor focused = edgeColour(line->input());
    // The check asks which colour is nearer instead of demanding equality, since smoothing can
    // blend the edge pixel with its surroundings.
    EXPECT_LT(colourDistance(focused, MiniAppColors::accent), colourDistance(focused, MiniAppColors::border));

    // Up to three lines: Enter starts a new line, the box grows with them and
    // then scrolls; the line above lost the focus and its green.
    ASSERT_NE(box->textEdit(), nullptr);
    // Measured while the box is still empty, as the base for the growth checks.
    const int oneLine = box->input()->height();
    typeText(box->input(), QStringLiteral("First"));
    QTest::keyClick(box->input(), Qt::Key_Return);
    QTest::keyClicks(box->input(), QStringLiteral("Second"));
    EXPECT_EQ(box->text(), "First\nSecond");
    EXPECT_EQ(changes.last(), "First\nSecond");
    const int twoLines = box->input()->height();
    EXPECT_GT(twoLines, oneLine);
    // Three more lines make five, two beyond the limit, so the box must both stop growing and
    // begin to scroll.
    for (const char* more : {"Third", "Fourth", "Fifth"}) {
        QTest::keyClick(box->input(), Qt::Key_Return);
        QTest::keyClicks(box->input(), QString::fromLatin1(more));
    }
    const int capped = box->input()->height();
    EXPECT_GT(capped, twoLines);
    // With lines of 20 and a padding of 16, two lines take 56, three take 76 and five would take
    // 116. The bound of 112 lets the capped box through and catches one that kept growing.
    EXPECT_LT(capped, twoLines * 2);
    EXPECT_GT(box->textEdit()->verticalScrollBar()->maximum(), 0);
    const QColor unfocused = edgeColour(line->input());
    EXPECT_LT(colourDistance(unfocused, MiniAppColors::border), colourDistance(unfocused, MiniAppColors::accent));
    settle();
    layout_checks::expectTidy(&host);
}

}  // namespace
