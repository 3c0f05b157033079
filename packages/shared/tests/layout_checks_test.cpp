// The checks the screen tests make as a person would look: each finds the
// fault it is there for, and a tidy screen passes.
#include <functional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "shared/widgets/controls/checkbox/check_box_widget.h"
#include "testing/await.h"
#include "testing/layout_checks.h"

namespace {

// The failures `check` reports, kept from the running test.
QStringList failuresOf(const std::function<void()>& check) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // While the reporter is in place, failures raised on this thread go into the results and
        // do not fail the running test. The end of the block puts the usual reporter back before
        // the messages are read.
        check();
    }
    QStringList messages;
    for (int i = 0; i < results.size(); ++i) messages << QString::fromStdString(results.GetTestPartResult(i).message());
    return messages;
}

// A label without a parent has to be put in a layout, which hands it to the page; with a parent
// and no layout it stays where the caller places it.
QLabel* label(const QString& text, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("probe"));
    return l;
}

}  // namespace

TEST(LayoutChecks, EachFaultIsFoundAndATidyPagePasses) {
    struct Case {
        const char* name;
        std::function<void(QWidget& page)> build;
        // Null marks a page that must pass; the loop then expects no failure at all.
        const char* found;  // a part of the failure's message; none for a tidy page
    };
    const QList<Case> cases = {
        {"tidy",
         [](QWidget& page) {
             auto* column = new QVBoxLayout(&page);
             column->addWidget(label(QStringLiteral("Calendar")));
             column->addWidget(label(QStringLiteral("Tasks")));
         },
         nullptr},
        {"a one-line label too narrow",
         [](QWidget& page) {
             auto* column = new QVBoxLayout(&page);
             auto* cut = label(QStringLiteral("A title much longer than its room"));
             // A fixed width holds against the layout, which would otherwise give the label the
             // width of the page and leave nothing cut.
             cut->setFixedWidth(40);
             column->addWidget(cut);
         },
         "is cut off"},
        {"a wrapped label too short",
         [](QWidget& page) {
             auto* column = new QVBoxLayout(&page);
             auto* cut = label(QStringLiteral("Several words that wrap onto more lines than the label has room for"));
             cut->setWordWrap(true);
             // Wrapping settles the width, so here the height is what falls short: 12 pixels
             // cannot hold text that breaks into several lines at 80.
             cut->setFixedSize(80, 12);
             column->addWidget(cut);
         },
         "is cut off"},
        {"two parts in one place",
         [](QWidget& page) {
             auto* grid = new QGridLayout(&page);
             grid->addWidget(label(QStringLiteral("one")), 0, 0);
             // A grid gives widgets in the same cell the same rectangle, so the second label lies
             // right on the first.
             grid->addWidget(label(QStringLiteral("two")), 0, 0);
         },
         "overlaps"},
        {"words, a decoded rich text and a drawn arrow",
         [](QWidget& page) {
             auto* column = new QVBoxLayout(&page);
             // An arrow and a dash outside ASCII must pass, as must the entity in the next label,
             // which is decoded because the tags make it rich text. These guard against checks
             // that report too much.
             column->addWidget(label(QStringLiteral("Owner: Ana \u2192 Lee, 12\u201314 June")));
             column->addWidget(label(QStringLiteral("<b>Salt &amp; pepper</b>")));
             column->addWidget(new QPushButton(QStringLiteral("Log out")));
         },
         nullptr},
        {"a translation key",
         [](QWidget& page) { (new QVBoxLayout(&page))->addWidget(label(QStringLiteral("no_messages"))); },
         "a translation key"},
        {"a key on a button",
         [](QWidget& page) { (new QVBoxLayout(&page))->addWidget(new QPushButton(QStringLiteral("coming_soon"))); },
         "a translation key"},
        {"an entity not decoded",
         [](QWidget& page) { (new QVBoxLayout(&page))->addWidget(label(QStringLiteral("12&ndash;14 June"))); },
         "the HTML entity &ndash;"},
        {"an entity escaped twice in rich text",
         [](QWidget& page) { (new QVBoxLayout(&page))->addWidget(label(QStringLiteral("<p>A &amp;quot;B</p>"))); },
         "the HTML entity &quot;"},
        {"a character no font has",
         // A Phoenician letter: the machine's fonts (setup installs them) have none.
         [](QWidget& page) { (new QVBoxLayout(&page))->addWidget(label(QStringLiteral("Ana \U00010900 Lee"))); },
         "U+10900"},
        {"a tab named by its key",
         [](QWidget& page) {
             auto* tabs = new QTabBar;
             tabs->addTab(QStringLiteral("Chats"));
             // Only the second tab is at fault, so the check has to read each tab and not just the
             // first.
             tabs->addTab(QStringLiteral("all_key"));
             (new QVBoxLayout(&page))->addWidget(tabs);
         },
         "a translation key"},
        {"a part out of its parent",
         [](QWidget& page) {
             auto* out = label(QStringLiteral("out"), &page);
             // Starts at x = -20 with a width of 60, so 20 pixels lie left of the page. There is
             // no layout, as one would move the label back inside.
             out->setGeometry(-20, 10, 60, 20);
         },
         "sticks out of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, deleted with its widgets at the end of the round, so no fault
        // carries over to the next.
        QWidget page;
        page.resize(300, 200);
        c.build(page);
        page.show();
        // Layouts place their widgets when events are handled; measured before that, the geometry
        // would not be the one a person sees.
        testing_support::flushEvents();
        const QStringList failures = failuresOf([&page] { layout_checks::expectTidy(&page); });
        if (!c.found) {
            EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
            continue;
        }
        // Guards the call to first() below, which needs an item. It also leaves the whole test, so
        // the cases after a missed fault do not run.
        ASSERT_FALSE(failures.isEmpty());
        // Only the first failure is compared, so the expected fault must be reported first, while
        // further ones may follow it.
        EXPECT_TRUE(failures.first().contains(QLatin1String(c.found))) << failures.first().toStdString();
    }
}

TEST(LayoutChecks, AFocusRingIsSeenAndItsAbsenceIsReported) {
    // Passed to the widget by pointer, so it is declared before the page and outlives the boxes
    // that the page deletes.
    shared::CheckBoxListViewItem list;
    list.items = {{.title = QStringLiteral("log_in")}};
    QWidget page;
    page.resize(300, 80);
    auto* column = new QVBoxLayout(&page);
    auto* boxes = new shared::CheckBoxWidget(&list, {});
    column->addWidget(boxes);
    // Takes the focus and draws nothing for it.
    auto* plain = new QWidget;
    // Lets the widget take the focus by keyboard or click. Without a policy it could not be
    // reached that way, and the missing ring would prove little.
    plain->setFocusPolicy(Qt::StrongFocus);
    plain->setFixedHeight(20);
    column->addWidget(plain);
    page.show();
    QApplication::setActiveWindow(&page);
    // Qt gives a widget the keyboard focus only in the active window, so the check would see no
    // ring on either widget if this were skipped.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    EXPECT_TRUE(failuresOf([&] { layout_checks::expectFocusRingShows(boxes->rows().first(), &page); }).isEmpty());
    boxes->rows().first()->clearFocus();  // its ring going would count as a change
    const QStringList failures = failuresOf([&] { layout_checks::expectFocusRingShows(plain, &page); });
    // Exactly one failure: the missing ring is reported once, with nothing else beside it.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QLatin1String("shows nothing"))) << failures.first().toStdString();
}
