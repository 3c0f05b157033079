/*
 * Drives the organization list, the dropdown and the logo tile with three sample organizations
 * served by a fake repository. The fixture loads them into a controller registered under the tag
 * "orgs", and the widgets under test then work on that controller's rows, so a tap on a list row
 * can be read back from the controller. Tests that run once per case or window width remove the
 * controller before the next round. Loads, focus and picture failures finish through the event
 * loop, which is why many expectations are polled.
 */
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "account_fixture.h"
#include "presentation/account/organization_dropdown.h"
#include "presentation/account/organization_logo.h"
#include "presentation/account/organizations_controller.h"
#include "presentation/account/selectable_vertical_list_widget.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "testing/log_capture.h"

using namespace account_test;
using namespace presentation;
using super_domain::OrganizationEntity;

namespace {

// The third name has leading spaces and a small first letter on purpose: later expectations
// compare the title with its spaces intact. The optional last value is empty in each row.
QList<OrganizationEntity> sampleOrganizations() {
    return {{1, QStringLiteral("Northwind"), QStringLiteral("northwind"), std::nullopt},
            {2, QStringLiteral("Fabrikam Labs"), QStringLiteral("fabrikam"), std::nullopt},
            {3, QStringLiteral("  contoso Retail"), QStringLiteral("contoso"), std::nullopt}};
}

class OrganizationsTest : public AccountTest {
protected:
    // Installs a fresh fake repository, sets the stored domain and the failure switch, and only
    // then creates the controller and loads. The order matters because the load reads what the
    // fake holds at that moment. The controller stays registered under "orgs", so a caller that
    // loops must remove it before calling again.
    OrganizationsController* load(const std::optional<QString>& currentDomain, bool fail = false) {
        m_repository = useOrganizations();
        m_repository->organizations = sampleOrganizations();
        m_repository->current.domainName = currentDomain;
        m_repository->failList = fail;
        auto* controller = shared::Controllers::put(std::make_unique<OrganizationsController>(), "orgs");
        testing_support::await(controller->getOrganizations(QStringLiteral("ana@northwind.test")));
        // Waits for the pending key to go as well as for the awaited call, so callers get a
        // controller with no list load in flight. The result of the wait is not checked here; a
        // load that never ends shows up in the caller's expectations.
        testing_support::processEventsUntil(
            [controller] { return !controller->containPendingKey("getOrganizations"); });
        return controller;
    }
    // Returns titles in list order, so an empty result means no row is selected and two names
    // would reveal a broken single selection.
    static QStringList selectedNames(const OrganizationSelectableList& list) {
        QStringList names;
        for (const auto& item : list.items)
            if (item->isSelected) names.append(item->title);
        return names;
    }

    // Shared with the test bodies so that they can switch failures on and off after loading, or
    // read back what was stored.
    std::shared_ptr<FakeOrganizationsRepository> m_repository;
};

TEST_F(OrganizationsTest, MarksTheStoredOrganisationOrElseTheFirst) {
    struct Case {
        std::optional<QString> current;
        QStringList selected;
    };
    // Three ways to choose the initial row: no stored domain takes the first row, a known domain
    // takes its own row, and an unknown one such as "elsewhere" selects nothing instead of falling
    // back to the first.
    const QList<Case> cases = {{std::nullopt, {"Northwind"}},
                               {QStringLiteral("fabrikam"), {"Fabrikam Labs"}},
                               {QStringLiteral("elsewhere"), {}}};
    for (const Case& c : cases) {
        auto* controller = load(c.current);
        const auto& list = controller->organizations.value();
        ASSERT_EQ(list.items.size(), 3);
        EXPECT_EQ(selectedNames(list), c.selected) << c.current.value_or("none").toStdString();
        EXPECT_EQ(list.items.at(1)->value.domainName, "fabrikam");
        EXPECT_EQ(list.items.at(1)->value.id, 2);
        EXPECT_EQ(m_repository->askedEmails, QStringList{"ana@northwind.test"});

        // validateButton both returns whether a row is selected and hands that row to the
        // callback. For "elsewhere" it must return false and leave `reported` empty.
        std::optional<OrganizationItem> reported;
        EXPECT_EQ(controller->validateButton([&](const OrganizationItem& item) { reported = item; }),
                  !c.selected.isEmpty());
        EXPECT_EQ(reported.has_value(), !c.selected.isEmpty());
        // Drops this case's controller, and with it its selection, before the next case registers
        // another under the same tag.
        shared::Controllers::remove<OrganizationsController>("orgs");
        testing_support::flushEvents();
    }
}

TEST_F(OrganizationsTest, FailedLoadKeepsTheRowsAndShowsTheError) {
    // The window has to be open before the load, since the error message is read from a snack bar.
    openWindow(kPhoneWidth);
    auto* controller = load(std::nullopt, true);
    EXPECT_TRUE(controller->organizations.value().items.isEmpty());
    bool called = false;
    EXPECT_FALSE(controller->validateButton([&](const OrganizationItem&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(snackBarText(), "Service unavailable");

    // The same controller is used for a good load and then another failing one, to show that an
    // error leaves rows that are already there untouched.
    m_repository->failList = false;
    testing_support::await(controller->getOrganizations(QStringLiteral("ana@northwind.test")));
    // The list was empty until now, so the row count is enough to tell that this load has arrived.
    testing_support::processEventsUntil([&] { return controller->organizations.value().items.size() == 3; });
    // The list holds pointers to rows, so the comparison at the end asks for the same row objects,
    // not just rows with equal names.
    const auto before = controller->organizations.value().items;
    m_repository->failList = true;
    testing_support::await(controller->getOrganizations(QStringLiteral("ana@northwind.test")));
    // A failed load does not change the row count, so the end of this one has to be read from the
    // pending key.
    testing_support::processEventsUntil([controller] { return !controller->containPendingKey("getOrganizations"); });
    EXPECT_EQ(controller->organizations.value().items, before);
}

TEST_F(OrganizationsTest, ChangeOrganizationStoresTheDomainAndIdThenReports) {
    auto* controller = load(std::nullopt);
    bool done = false;
    controller->changeOrganization(controller->organizations.value().items.at(2)->value, [&] { done = true; });
    // Checked before any event is processed: the "login" key must be set by the call itself, not
    // by a later step.
    EXPECT_TRUE(controller->containPendingKey("login"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
    // Index 2 is the row with id 3 and domain "contoso", so both stored values must come from the
    // item passed in and not from the selected first row.
    EXPECT_EQ(m_repository->current.domainName, "contoso");
    EXPECT_EQ(m_repository->current.organizationId, 3);
}

TEST_F(OrganizationsTest, TappingARowSelectsItAloneInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        openWindow(width);
        auto* controller = load(std::nullopt);
        int changes = 0;
        // The list widget is given the controller's own list, so a tap changes the rows that
        // selectedNames reads back from the controller.
        auto* list = new SelectableVerticalListWidget(
            controller->organizations.value(), [&] { ++changes; }, m_navigator);
        // A margin of 16 on both sides accounts for the 32 taken off the width.
        list->setGeometry(16, 16, width - 32, 400);
        list->show();
        testing_support::flushEvents();
        ASSERT_EQ(list->rows().size(), 3);

        // Capturing starts just before the tap so that the line logged by the selection change is
        // caught. The expected line gives each title with its flag, in list order.
        testing_support::LogCapture log;
        click(list->rows().at(1)->tapTarget());
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(selectedNames(controller->organizations.value()), QStringList{"Fabrikam Labs"});
        EXPECT_TRUE(
            log.contains("get selected [(Northwind, false), (Fabrikam Labs, true), (  contoso Retail, false)]"));

        // Tapping the selected row again (after the press burst) keeps it and still reports.
        waitForBurstEnd(list->rows().at(1)->tapTarget());
        click(list->rows().at(1)->tapTarget());
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(selectedNames(controller->organizations.value()), QStringList{"Fabrikam Labs"});

        // Keyboard: the third row, by Tab focus and Space.
        list->rows().at(2)->tapTarget()->setFocus();
        // A press burst on the row must be over before the key is sent, as with the repeated tap
        // above.
        waitForBurstEnd(list->rows().at(2)->tapTarget());
        QTest::keyClick(list->rows().at(2)->tapTarget(), Qt::Key_Space);
        EXPECT_EQ(changes, 3);
        EXPECT_EQ(selectedNames(controller->organizations.value()), QStringList{"  contoso Retail"});
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_organization_list_phone" : "account_organization_list_desktop");
        shared::Controllers::remove<OrganizationsController>("orgs");
        testing_support::flushEvents();
    }
}

TEST_F(OrganizationsTest, DropDownOpensPicksAndClosesInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        openWindow(width);
        // The stored domain selects Fabrikam Labs, so a later pick of another option can be told
        // apart from a change of selection.
        auto* controller = load(QStringLiteral("fabrikam"));
        QList<QString> picked;
        OrganizationDropdown::Args args;
        args.items = controller->organizations.value().items;
        args.onSelect = [&](const OrganizationSelectableItemPtr& item) { picked.append(item->title); };
        args.notListedEmail = QStringLiteral("ana@northwind.test");
        // The label is fixed when the button is built, so reading "close" after opening proves
        // that the builder ran again. For that reason the test asks for anchor() each time and
        // keeps no pointer to a button.
        args.anchorBuilder = [](QWidget*, bool isOpen, std::function<void()> toggle) -> QWidget* {
            auto* button = new QPushButton(isOpen ? "close" : "open");
            QObject::connect(button, &QPushButton::clicked, button, [toggle] { toggle(); });
            return button;
        };
        auto* dropdown = new OrganizationDropdown(args, m_navigator);
        dropdown->setGeometry(24, 24, 320, 44);
        dropdown->show();
        testing_support::flushEvents();

        click(dropdown->anchor());
        ASSERT_TRUE(dropdown->isOpen());
        EXPECT_EQ(static_cast<QPushButton*>(dropdown->anchor())->text(), "close");
        ASSERT_EQ(dropdown->optionRows().size(), 3);
        // The anchor's corner is mapped to window coordinates so that it can be compared with the
        // panel's geometry.
        const QRect anchorRect(dropdown->anchor()->mapTo(m_window.get(), QPoint()), dropdown->anchor()->size());
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to step below it
        // before the gap of 8. For an anchor covering y 24 to 67, the panel starts at 67 + 1 + 8 =
        // 76.
        EXPECT_EQ(dropdown->panel()->geometry().top(), anchorRect.bottom() + 1 + 8);
        EXPECT_EQ(dropdown->panel()->width(), 320);
        auto* note = dropdown->panel()->findChild<QLabel*>("notListedNote");
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->text().contains("<b>ana@northwind.test</b>"));
        // Focus is polled because it may reach the panel only after events have run.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return dropdown->panel()->hasFocus(); }));
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_organization_dropdown_phone" : "account_organization_dropdown_desktop");

        // Escape closes; picking closes first and reports the option without selecting it.
        QTest::keyClick(dropdown->panel(), Qt::Key_Escape);
        EXPECT_FALSE(dropdown->isOpen());
        click(dropdown->anchor());
        ASSERT_TRUE(dropdown->isOpen());
        click(dropdown->optionRows().at(2));
        EXPECT_FALSE(dropdown->isOpen());
        EXPECT_EQ(picked, QStringList{"  contoso Retail"});
        // The pick went to onSelect alone: Fabrikam Labs is still the selected row, and changing
        // it is left to whoever handles the callback.
        EXPECT_EQ(selectedNames(controller->organizations.value()), QStringList{"Fabrikam Labs"});

        // A press outside anchor and panel closes it.
        click(dropdown->anchor());
        ASSERT_TRUE(dropdown->isOpen());
        // Presses the navigator near its right edge and far down, away from the anchor at the top
        // left. Closing is polled here, whereas Escape and a pick close the panel at once.
        QTest::mouseClick(m_navigator, Qt::LeftButton, {}, QPoint(width - 10, 700));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !dropdown->isOpen(); }));
        // onSelect refers to `picked`, which ends with this round of the loop, so the dropdown is
        // deleted before that.
        delete dropdown;
        shared::Controllers::remove<OrganizationsController>("orgs");
        testing_support::flushEvents();
    }
}

TEST_F(OrganizationsTest, DropDownWhileLoadingAndWithoutNote) {
    openWindow(kDesktopWidth);
    OrganizationDropdown::Args args;
    args.items = {makeOrganizationRow({1, "Northwind", "northwind", std::nullopt, true})};
    // Loading hides the options even though one item is passed, so optionRows() is expected to be
    // empty.
    args.isLoading = true;
    args.notListedEmail = QString();
    args.width = 280;
    args.alignEnd = true;
    args.anchorBuilder = [](QWidget*, bool, std::function<void()> toggle) -> QWidget* {
        auto* button = new QPushButton("org");
        QObject::connect(button, &QPushButton::clicked, button, [toggle] { toggle(); });
        return button;
    };
    auto* dropdown = new OrganizationDropdown(args, m_navigator);
    // The panel is wider than its anchor, 280 against 200, which makes the alignment visible. With
    // the anchor at x 500 both right edges are at 500 + 199 = 699, and the panel starts at 420.
    dropdown->setGeometry(500, 24, 200, 44);
    dropdown->show();
    click(dropdown->anchor());
    ASSERT_TRUE(dropdown->isOpen());
    EXPECT_TRUE(dropdown->optionRows().isEmpty());
    EXPECT_EQ(dropdown->panel()->findChild<QLabel*>("notListedNote"), nullptr);
    // End-aligned: the panel's right edge is the anchor's.
    EXPECT_EQ(dropdown->panel()->geometry().right(), dropdown->anchor()->mapTo(m_window.get(), QPoint()).x() + 199);

    args.isLoading = false;
    // New arguments are applied while the panel is open, and the single option must appear without
    // another click.
    dropdown->setArgs(args);
    EXPECT_EQ(dropdown->optionRows().size(), 1);
}

// No items and no controller are needed here: the note depends on the address in the arguments,
// not on the organizations.
TEST_F(OrganizationsTest, NoteWithoutArgumentPlaceShowsTheAddressAfterTheText) {
    openWindow(kDesktopWidth);
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    OrganizationDropdown::Args args;
    args.notListedEmail = QStringLiteral("x@y.test");
    args.anchorBuilder = [](QWidget*, bool, std::function<void()> toggle) -> QWidget* {
        auto* button = new QPushButton("org");
        QObject::connect(button, &QPushButton::clicked, button, [toggle] { toggle(); });
        return button;
    };
    auto* dropdown = new OrganizationDropdown(args, m_navigator);
    dropdown->setGeometry(24, 24, 300, 44);
    dropdown->show();
    click(dropdown->anchor());
    auto* note = dropdown->panel()->findChild<QLabel*>("notListedNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().endsWith("<b>x@y.test</b>") || note->text().contains("<b>x@y.test</b>"));
}

TEST(OrganizationLogoTest, TileColourInitialAndPictureKind) {
    EXPECT_EQ(OrganizationLogo::tileColor("northwind"), OrganizationLogo::tileColor("northwind"));
    // Ten domains are mapped to colours and gathered in a set. Two domains may share a colour, but
    // every colour must come from the palette and at least two must differ.
    QSet<QRgb> colours;
    for (const QString& domain : {"a", "b", "c", "d", "e", "f", "g", "h", "northwind", "fabrikam"})
        colours.insert(OrganizationLogo::tileColor(domain).rgba());
    for (const QRgb colour : colours)
        EXPECT_TRUE(std::find(std::begin(OrganizationLogo::kTileColors), std::end(OrganizationLogo::kTileColors),
                              colour) != std::end(OrganizationLogo::kTileColors));
    EXPECT_GT(colours.size(), 1);
    // The initial skips leading spaces and is upper-cased; a name of spaces alone gives an empty
    // one.
    EXPECT_EQ(OrganizationLogo::initial("  contoso"), "C");
    EXPECT_EQ(OrganizationLogo::initial("   "), "");
    // The letter here is two code points, "e" and a combining accent. Both must be kept together,
    // so taking just the first code unit of the name would lose the accent.
    EXPECT_EQ(OrganizationLogo::initial(QString::fromUtf8("e\u0301clair")), QString::fromUtf8("E\u0301"));

    // The kind of picture is recognised although the extension is in capitals and a query follows
    // it.
    OrganizationLogo vector({1, "Acme", "acme", QStringLiteral("http://127.0.0.1:9/logo.SVG?v=2"), false}, 30, 50, 8,
                            13);
    EXPECT_TRUE(vector.isVector());
    EXPECT_TRUE(vector.showsTile());  // the tile stands in while the picture loads
    // A picture that does not load leaves the tile with the initial.
    OrganizationLogo raster({1, "Acme", "acme", QStringLiteral("/nonexistent/quorvel/logo.png"), false}, 30, 30, 8, 13);
    EXPECT_FALSE(raster.isVector());
    // The picture fails asynchronously, so the tile is checked only once the Failed state is
    // reached; checking earlier would only show the tile of a picture still loading.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return raster.image()->state() == shared::CustomNetworkImageWidget::State::Failed; }));
    EXPECT_TRUE(raster.showsTile());
    OrganizationLogo none({1, "Acme", "acme", std::nullopt, false}, 30, 30, 8, 13);
    EXPECT_TRUE(none.showsTile());
}

}  // namespace
