// The e-mail templates page and the template details page against the
// relationship store of the sample user, driven by clicks and typing.
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/service_locator.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/pages/templates/templates_page.h"
#include "networking/routing/networking_app_router.h"
#include "networking/util/enums_icons.h"
#include "networking/view/section_title_widget.h"
#include "settings_gallery.h"
#include "shared/framework/translations.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/toggles/option_list_widget.h"
#include "shared/widgets/menus/desktop_popup_menu.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Each test starts with the app-wide template list loaded, and the helpers below open pages
// through the router and find widgets by object name. What a test expects is checked in up to
// three places, which can change at different moments: the store behind the use cases, the
// controller's list and the rows on screen.
class Templates : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // The list is loaded before any page opens, because the tests take the first template and
        // row 0 without looking whether they exist. If it came back empty, the assertion below
        // would end the test here, since a fatal failure in SetUp skips the test body.
        await(nomenclatureController().getTemplates());
        ASSERT_FALSE(nomenclatureController().templates.value().isEmpty());
    }

    // Reads through the use case instead of the controller's list, so that a test can tell a
    // change that was stored from one that only reached the screen.
    static domain::TemplateList stored() {
        return await(common::ServiceLocator::instance().get<domain::GetUserTemplatesUseCase>()->call());
    }
    // Reads the store anew on each call, so it can be polled inside a wait. An id that is not
    // stored gives an empty optional.
    static std::optional<domain::TemplateEntity> storedById(qint64 id) {
        for (const domain::TemplateEntity& t : stored())
            if (t.id == id) return t;
        return std::nullopt;
    }
    TemplatesPage* openPage() {
        NetworkingAppRouter::openTemplatesPage();
        return shown<TemplatesPage>();
    }
    // Takes the first label with text in each row as that row's title, so a row widget that puts
    // another text before its title would break the comparisons. A row without any text adds
    // nothing, which makes the result shorter than the row list.
    static QStringList rowTitles(TemplatesPage* page) {
        QStringList titles;
        for (shared::RowItemWidget* row : page->list()->rows())
            for (QLabel* label : row->findChildren<QLabel*>())
                if (!label->text().isEmpty()) {
                    titles << label->text();
                    break;
                }
        return titles;
    }
    // Gives null for an index past the last row, which the callers assert on. The index is that of
    // the controller's list too, as the page shows its rows in the same order.
    TemplateDetailsPage* openRow(TemplatesPage* page, int index) {
        const auto rows = page->list()->rows();
        if (index >= rows.size()) return nullptr;
        click(rows[index]->bouncing());
        return shown<TemplateDetailsPage>();
    }
    // The key completes the object name: "title_key" looks for "templateField_title_key". The
    // result is null when no field has that name, and the callers use it directly.
    static shared::EditTextRoundedWidget* field(TemplateDetailsPage* page, const char* key) {
        return page->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("templateField_") + key);
    }
    // Replaces the text with real key presses, so the field's own input handling runs as it does
    // for a user. A field has either a line edit or a multi-line text edit, and a null line edit
    // selects the second branch.
    static void retype(shared::EditTextRoundedWidget* field, const QString& text) {
        if (field->lineEdit()) {
            field->lineEdit()->selectAll();
            QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(field->lineEdit(), text);
        } else {
            field->textEdit()->selectAll();
            QTest::keyClick(field->textEdit(), Qt::Key_Delete);
            // Line breaks are typed as Return between the pieces: "Hi,\nthere" becomes "Hi,", one
            // Return, "there". Skipping Return for the first piece keeps an empty line from
            // appearing at the top.
            const QStringList lines = text.split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) QTest::keyClick(field->textEdit(), Qt::Key_Return);
                QTest::keyClicks(field->textEdit(), lines[i]);
            }
        }
    }
    // Waits until a page of that name is visible and no details page is left under the navigator.
    // The second condition matters because the list page may already be visible while the details
    // page above it is still closing.
    static bool onTop(const char* name) {
        return processEventsUntil([name] {
            const auto pages = nav()->findChildren<QWidget*>(QString::fromLatin1(name));
            for (QWidget* p : pages)
                if (p->isVisible() && !nav()->findChild<TemplateDetailsPage*>()) return true;
            return false;
        });
    }
};

}  // namespace

TEST_F(Templates, ThePageListsEveryTemplateUnderTheHeaderAndTheCard) {
    TemplatesPage* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("sectionHeaderTitle"))->text(),
              shared::tr(QStringLiteral("templates")));
    EXPECT_FALSE(page->findChild<shared::ButtonWidget*>(QStringLiteral("sectionHeaderAction"))->isVisible());
    QStringList expected;
    for (const shared::TemplateViewItem& t : nomenclatureController().templates.value())
        expected << shared::tr(t.titleKey);
    // Compares whole lists, so the order of the rows counts as well as their texts. The view items
    // hold translation keys, hence the translation of each expected title.
    EXPECT_EQ(rowTitles(page), expected);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("addTemplateTitle"))->text(),
              shared::tr(QStringLiteral("promo_template")));
    // A row that is no longer there says so.
    page->openTemplate(int(expected.size()) + 3);
    // The index asked for above is past the end: with five templates it is 8, while the last row
    // is 4. The message may take a few event rounds to appear, so it is polled.
    EXPECT_TRUE(processEventsUntil([] { return snackBarText() == shared::tr(QStringLiteral("not_found")); }));
    popAll();

    // Empties only the controller's list and leaves the store as it is. The page is then opened
    // again to be built from the empty list, which must still offer the card for adding a
    // template.
    nomenclatureController().templates.clear();
    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->list()->rows().isEmpty());
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("optionsEmpty")), nullptr);
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("addTemplateCard")), nullptr);
}

TEST_F(Templates, ANewTemplateIsCustomWithAnIdFromTheClock) {
    TemplatesPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // The count before adding is what the wait after "done" compares with, so the test does not
    // depend on how many templates the sample user has.
    const qsizetype before = page->list()->rows().size();
    click(page->findChild<shared::ButtonWidget*>(QStringLiteral("addTemplateButton")));
    TemplateDetailsPage* details = shown<TemplateDetailsPage>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->findChild<shared::ToolbarWidget*>()->titleLabel()->text(),
              shared::tr(QStringLiteral("edit_template")));
    // A template that is not stored yet has no menu button. The test for deleting finds the same
    // button on a stored one.
    EXPECT_EQ(details->findChild<QWidget*>(QStringLiteral("templateMore")), nullptr);
    // The grey captions between the fields, the second and third under a divider line.
    struct Caption {
        const char* key;
        bool divider;
    };
    for (const Caption c :
         {Caption{"template_name", false}, Caption{"template_subject", true}, Caption{"body_description", true}}) {
        SCOPED_TRACE(c.key);
        auto* caption = details->findChild<SectionTitleWidget*>(QStringLiteral("templateSection_") + c.key);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->title()->text(), shared::tr(QString::fromLatin1(c.key)));
        EXPECT_EQ(caption->title()->palette().color(QPalette::WindowText), relationship_colors::grey);
        // Checks both directions: the first caption must have no divider and the other two must
        // have one. The geometry below is read only where a divider is expected.
        EXPECT_EQ(caption->divider() != nullptr, c.divider);
        if (c.divider) {
            EXPECT_EQ(caption->divider()->height(), 3);
            EXPECT_LT(caption->divider()->geometry().bottom(), caption->title()->geometry().top());
        }
    }
    EXPECT_EQ(field(details, "title_key")->lineEdit()->text(), QString());
    retype(field(details, "title_key"), QStringLiteral("Coffee next week"));
    retype(field(details, "subject_key"), QStringLiteral("Coffee, [firstname]?"));
    retype(field(details, "body_key"), QStringLiteral("Hi [firstname],\nshall we meet? [myname]"));
    // Taken before the click, so that the id made while saving must lie between this moment and
    // the one read after it. With a start of 1000 and a reading of 1040, an id of 1020 passes and
    // 999 does not.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    click(details->findChild<shared::ButtonWidget*>(QStringLiteral("templateDone")));
    // Saving runs through the event loop, so the new row is awaited before anything else is read.
    // The list page stays alive under the details page, which is why its pointer can still be
    // used.
    ASSERT_TRUE(processEventsUntil([&] { return page->list()->rows().size() == before + 1; }));
    EXPECT_TRUE(onTop("templatesPage"));
    EXPECT_TRUE(rowTitles(page).contains(QStringLiteral("Coffee next week")));

    // Relies on the controller appending a new template at the end of its list.
    const shared::TemplateViewItem added = nomenclatureController().templates.value().last();
    EXPECT_GE(added.id, start);
    EXPECT_LE(added.id, QDateTime::currentMSecsSinceEpoch());
    const auto entity = storedById(added.id);
    ASSERT_TRUE(entity.has_value());
    // Compares the full record: the typed title is stored in the title key as it is, the kind
    // becomes "custom", and the placeholders in brackets are kept unreplaced.
    EXPECT_EQ(*entity, (domain::TemplateEntity{added.id, QStringLiteral("Coffee next week"), QStringLiteral("custom"),
                                               QStringLiteral("Coffee, [firstname]?"),
                                               QStringLiteral("Hi [firstname],\nshall we meet? [myname]")}));
}

TEST_F(Templates, EditingKeepsTheIdAndStoresTheKindsText) {
    // One stored with a kind the program does not know.
    const qint64 odd = 4242;
    // Written straight to the store, past the controller, so the controller has to reload before
    // the page opens or the row would be missing.
    await(common::ServiceLocator::instance().get<domain::AddTemplateUseCase>()->call(
        {{odd, QStringLiteral("Odd one"), QStringLiteral("no_such_kind"), QStringLiteral("S"), QStringLiteral("B")}}));
    await(nomenclatureController().getTemplates());
    TemplatesPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // A copy from before the edits. The loop compares the old subjects and title keys with it
    // after the live list has changed.
    const QList<shared::TemplateViewItem> all = nomenclatureController().templates.value();
    const int defaultIndex = 0;
    const shared::TemplateViewItem first = all[defaultIndex];
    int oddIndex = -1;
    // Looks the record up by its id, as its place among the sample templates is not given. Without
    // a match the index stays -1 and the assertion stops the test before it is used.
    for (int i = 0; i < all.size(); ++i)
        if (all[i].id == odd) oddIndex = i;
    ASSERT_GE(oddIndex, 0);

    struct Case {
        int index;
        qint64 id;
        QString type;
    };
    // The first template must keep its own kind through an edit, while the one with the unknown
    // kind is written back as "custom".
    for (const Case& c :
         {Case{defaultIndex, first.id, shared::wireText(first.type)}, Case{oddIndex, odd, QStringLiteral("custom")}}) {
        TemplateDetailsPage* details = openRow(page, c.index);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(field(details, "subject_key")->lineEdit()->text(), all[c.index].subject);
        retype(field(details, "subject_key"), QStringLiteral("Changed subject"));
        click(details->findChild<shared::ButtonWidget*>(QStringLiteral("templateDone")));
        // Polls the store for the new subject. Once this holds the record is known to exist, so
        // the entity read below can be dereferenced.
        ASSERT_TRUE(processEventsUntil([&] {
            const auto e = storedById(c.id);
            return e && e->subject == QStringLiteral("Changed subject");
        }));
        EXPECT_TRUE(onTop("templatesPage"));
        const auto entity = storedById(c.id);
        EXPECT_EQ(entity->templateType, c.type);
        // An empty title key in the view item stands for a record without one, so the store is
        // expected to hold no value there instead of an empty string.
        EXPECT_EQ(entity->titleKey,
                  all[c.index].titleKey.isEmpty() ? std::nullopt : std::optional(all[c.index].titleKey));
        // The page's own controller may catch up later than the store, so it gets a wait of its
        // own.
        EXPECT_TRUE(processEventsUntil(
            [&] { return page->controller().getTemplate(c.id)->subject == QStringLiteral("Changed subject"); }));
    }
}

TEST_F(Templates, AnyStoredTemplateIsDeletedFromItsMenu) {
    TemplatesPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // Copied before the deletion, because the checks afterwards still need the id when the list no
    // longer has the item.
    const shared::TemplateViewItem first = nomenclatureController().templates.value().first();
    TemplateDetailsPage* details = openRow(page, 0);
    ASSERT_NE(details, nullptr);
    auto* more = details->findChild<QWidget*>(QStringLiteral("templateMore"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    // The menu fills after the click, so its rows are awaited. The test then takes the first row
    // as the delete action, and putting another action before it would break this.
    ASSERT_TRUE(processEventsUntil([&] { return !details->menu()->rows().isEmpty(); }));
    QWidget* remove = details->menu()->rows().first();
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !storedById(first.id).has_value(); }));
    EXPECT_TRUE(onTop("templatesPage"));
    // After the store, the deletion must also reach the page's controller and, below, the app-wide
    // list that other pages read.
    EXPECT_TRUE(processEventsUntil([&] { return !page->controller().getTemplate(first.id).has_value(); }));
    bool inAppWide = false;
    // The comparison binds tighter than the assignment, and the results are accumulated, so a
    // later template with another id does not clear an earlier match.
    for (const auto& t : nomenclatureController().templates.value()) inAppWide |= t.id == first.id;
    EXPECT_FALSE(inAppWide);
}

TEST_F(Templates, TheBackArrowChangesNothing) {
    TemplatesPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // Store and row titles are both remembered before typing, as an edit could leak into either of
    // them.
    const domain::TemplateList before = stored();
    const QStringList titles = rowTitles(page);
    TemplateDetailsPage* details = openRow(page, 0);
    ASSERT_NE(details, nullptr);
    retype(field(details, "title_key"), QStringLiteral("Never saved"));
    QTest::mouseClick(details->findChild<shared::ToolbarWidget*>()->backButton(), Qt::LeftButton);
    EXPECT_TRUE(onTop("templatesPage"));
    // Gives a save that was wrongly started time to arrive. Comparing at once could pass before
    // such a write shows.
    wait(50);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rowTitles(page), titles);
}

TEST_F(Templates, Gallery) {
    forEachGallerySize([this](const QString& size, int width) {
        TemplatesPage* page = openPage();
        ASSERT_NE(page, nullptr);
        // The result is not checked: this only gives the page time to take the new width before
        // the layout check and the picture.
        processEventsUntil([&] { return page->width() == width; });
        testing_support::settleAnimations();
        testing_support::settleAnimations();
        layout_checks::expectTidy(page);
        saveScreenshot(nav(), QStringLiteral("networking_templates_") + size);
        TemplateDetailsPage* details = openRow(page, 0);
        ASSERT_NE(details, nullptr);
        testing_support::settleAnimations();
        // The menu is opened before the second picture, so the layout check and the screenshot
        // cover the details page with its menu.
        QTest::mouseClick(details->findChild<QWidget*>(QStringLiteral("templateMore")), Qt::LeftButton);
        testing_support::settleAnimations();
        layout_checks::expectTidy(details);
        saveScreenshot(nav(), QStringLiteral("networking_template_details_") + size);
    });
}

TEST_F(Templates, ATemplateRecordIsEqualByItsFieldsWhereverItCameFrom) {
    const qint64 id = 777;
    const domain::TemplateEntity built{id, QStringLiteral("Intro"), QStringLiteral("custom"), QStringLiteral("Hello"),
                                       QStringLiteral("Body")};
    await(common::ServiceLocator::instance().get<domain::AddTemplateUseCase>()->call({built}));
    const auto read = storedById(id);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, built);
    // Equal records must hash alike, or a hash container would fail to find one that was read back
    // from the store.
    EXPECT_EQ(qHash(*read), qHash(built));
    domain::TemplateEntity otherCase = built;
    // Only the case of one letter differs, "Hello" against "hello", which shows that the
    // comparison is case-sensitive.
    otherCase.subject = QStringLiteral("hello");
    EXPECT_NE(otherCase, built);
    EXPECT_EQ(built.toString().toStdString(),
              "TemplateEntity(id: 777, titleKey: Intro, templateType: custom, subject: Hello, body: Body)");
    // A kind the program does not know reads as custom.
    domain::TemplateEntity odd = built;
    odd.templateType = QStringLiteral("no_such_kind");
    EXPECT_EQ(templateViewItemOf(odd).type, shared::TemplateType::custom);
    EXPECT_EQ(templateViewItemOf(built).id, id);
    // Removes the record again, so that id 777 does not turn up in the lists of tests that run
    // later.
    await(common::ServiceLocator::instance().get<domain::DeleteTemplateUseCase>()->call({id}));
}
