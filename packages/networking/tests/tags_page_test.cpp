#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "domain/modules/tags/usecases/tag_use_cases.h"
#include "networking/routing/app_popup.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "sheet_test.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

qsizetype requests(const QByteArray& method, const QString& path) {
    qsizetype count = 0;
    for (const auto& request : Frame::get().services.server().requestsTo(path))
        if (request.method == method) ++count;
    return count;
}

class TagsPageTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        Frame::get().services.server().setRecording(true);
        // A tag of this test's own, to remove.
        const auto made = await(Frame::get().locator.get<domain::AddTagUseCase>()->call(QStringLiteral("Scratch")));
        ASSERT_TRUE(made.isRight());
        scratch = made.right().id.value_or(0);
        ASSERT_NE(scratch, 0);
        AppPopup::openTagsPage();
        page = shown<TagsPage>();
        ASSERT_TRUE(page);
    }
    void TearDown() override {
        SheetTest::TearDown();
        // Gone already when the test removed it.
        if (scratch) (void)await(Frame::get().locator.get<domain::DeleteTagUseCase>()->call(scratch));
    }
    void pullDown() {
        QWidget* viewport = page->list()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 20));
        for (int y = 30; y <= 240; y += 15) QTest::mouseMove(viewport, QPoint(100, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 240));
    }
    bool refreshing() const { return page->refresher()->headerStatus() == shared::RefreshStatus::refreshing; }

    qint64 scratch = 0;
    TagsPage* page = nullptr;
};

}  // namespace

// Pulling the list down, and F5, fetch the tags from the service again and
// the pull ends once the list came; the new tag shows without the page
// being built again.
TEST_F(TagsPageTest, PullingDownOrF5FetchesTheTagsAgain) {
    QListView* list = page->list();
    page->refresh();  // the new tag is on the service only: fetch it
    ASSERT_TRUE(processEventsUntil([&] { return page->rowTitles().contains("Scratch"); }));
    const qsizetype fetched = requests("GET", "/relationship/tags/");

    pullDown();
    ASSERT_TRUE(processEventsUntil([&] { return requests("GET", "/relationship/tags/") == fetched + 1; }));
    ASSERT_TRUE(processEventsUntil([&] { return !refreshing(); }));

    list->setFocus();
    QTest::keyClick(list, Qt::Key_F5);
    ASSERT_TRUE(processEventsUntil([&] { return requests("GET", "/relationship/tags/") == fetched + 2; }));
    // Still the same list, updated in place.
    EXPECT_EQ(page->list(), list);
    EXPECT_TRUE(page->rowTitles().contains("Scratch"));
    wait(200);
    layout_checks::expectTidy(page);
}

// The keyboard: arrows move the current row, F2 (or Enter) renames it and
// Delete removes it; a click on a row's rename icon renames that row.
TEST_F(TagsPageTest, KeysRenameAndRemoveTheCurrentRow) {
    QListView* list = page->list();
    page->refresh();
    ASSERT_TRUE(processEventsUntil([&] { return page->rowTitles().contains("Scratch"); }));
    const int at = int(page->rowTitles().indexOf("Scratch"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < at; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), at);
    saveScreenshot(page->window(), QStringLiteral("relationship_tags_page_keyboard"));

    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
        QTest::keyClick(list, key);
        auto* rename = shown<AddTagPopupWidget>();
        ASSERT_TRUE(rename);
        ASSERT_EQ(rename->fieldWidgets().size(), 1);
        EXPECT_EQ(rename->fieldWidgets()[0]->lineEdit()->text(), "Scratch");
        nav()->pop();
        ASSERT_TRUE(processEventsUntil([&] { return nav()->findChildren<AddTagPopupWidget*>().isEmpty(); }));
        list->setFocus();
    }
    // A click on the rename icon of the first row renames the first tag.
    const QString first = page->rowTitles().first();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, page->editRect(0).center());
    auto* rename = shown<AddTagPopupWidget>();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->fieldWidgets()[0]->lineEdit()->text(), first);
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([&] { return nav()->findChildren<AddTagPopupWidget*>().isEmpty(); }));

    const QString path = QStringLiteral("/relationship/tags/%1/").arg(scratch);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(at, 0));
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_TRUE(processEventsUntil([&] { return requests("DELETE", path) == 1; }));
    ASSERT_TRUE(processEventsUntil([&] { return !page->rowTitles().contains("Scratch"); }));
    EXPECT_EQ(page->list(), list);
}

// The tags page and the add-tag pop-up with a second field, below and from
// 900 wide.
TEST_F(TagsPageTest, TheTagsPageAndAddTagPopUpAreTidyInBothLayouts) {
    page->refresh();
    ASSERT_TRUE(processEventsUntil([&] { return page->rowTitles().contains("Scratch"); }));
    popAll();
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        SCOPED_TRACE(layout.first);
        nav()->resize(layout.second, 820);
        AppPopup::openTagsPage();
        TagsPage* tags = shown<TagsPage>();
        ASSERT_TRUE(tags);
        ASSERT_TRUE(processEventsUntil([&] { return !tags->rowTitles().isEmpty(); }));
        wait(300);
        layout_checks::expectTidy(tags);
        saveScreenshot(nav(), QStringLiteral("relationship_tags_page_%1").arg(layout.first));
        tags->onAdd();
        auto* popup = shown<AddTagPopupWidget>();
        ASSERT_TRUE(popup);
        click(popup->addButton());
        ASSERT_TRUE(processEventsUntil([&] { return popup->fieldWidgets().size() == 2; }));
        QTest::keyClicks(popup->fieldWidgets()[0]->lineEdit(), QStringLiteral("Mentors"));
        wait(700);  // the new field takes the focus
        layout_checks::expectTidy(popup);
        saveScreenshot(nav(), QStringLiteral("relationship_add_tag_%1").arg(layout.first));
        popAll();
    }
    nav()->resize(420, 820);
}
