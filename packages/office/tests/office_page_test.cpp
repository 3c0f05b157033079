#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "office/pages/office_page.h"
#include "office_controller_fixture.h"
#include "office_views_fixture.h"
#include "pages/office_content.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "testing/layout_checks.h"

using namespace office;
using namespace office_views_fixture;
using office_domain::OfficeLobbyEntity;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;
using testing_support::processEventsUntil;

namespace {

// A floor with every kind of room and office, and a floor list.
OfficeLobbyEntity sampleLobby(int offices = 7, bool floors = true) {
    OfficeLobbyEntity lobby;
    lobby.id = "f1";
    lobby.officeId = "off-1";
    lobby.officeName = "HQ";
    lobby.name = "Ground";
    lobby.spaces = {{"off-1", "HQ"}, {"off-2", "Annex"}};
    auto live = room("blue", "Blue", OfficeRoomKind::meeting, 6, people(3));
    live.liveSince =
        common::DateTime::fromMicrosecondsSinceEpoch((QDateTime::currentMSecsSinceEpoch() - 754000) * 1000, true);
    live.speakerId = "p1";
    live.raisedHandIds = {"p2"};
    lobby.rooms = {room("front", "Front desk", OfficeRoomKind::reception, 10, people(3)),
                   room("stage", "Main stage", OfficeRoomKind::stage, 12, people(2)), live,
                   room("green", "Green", OfficeRoomKind::meeting, 4, {})};
    const QList<OfficeStatus> statuses{OfficeStatus::inOffice, OfficeStatus::talking, OfficeStatus::focus,
                                       OfficeStatus::idle,     OfficeStatus::offline, OfficeStatus::away};
    auto own = makeOffice("o-me", "Ana", OfficeStatus::mine, true);
    own.occupant = person("me", "Ana Pop");
    own.knocker = person("kai", "Kai Lund");
    lobby.offices = {own};
    for (int i = 1; i < offices; ++i) {
        auto o = makeOffice(QStringLiteral("o%1").arg(i), QStringLiteral("Colleague %1").arg(i), statuses[(i - 1) % 6]);
        if (o.status == OfficeStatus::away) {
            o.occupant.reset();
            o.where = "In Blue";
        }
        lobby.offices.append(o);
    }
    if (floors) lobby.floors = {floor("f1", "Ground", 20, 3), floor("f2", "Upper", 8, 0)};
    return lobby;
}

// The page in a window of its own, its controller's first lobby loaded.
struct PageFixture {
    // The page in a window of its own, below `top` pixels kept for a bar.
    explicit PageFixture(bool header = true, int width = 1400, int height = 900, int top = 0) : m_top(top) {
        testing_support::await(f.realtime->connect(QStringLiteral("me")));
        host.resize(width, height);
        page = new OfficePage(header, 0, &host);
        page->setGeometry(0, top, width, height - top);
        host.show();
        EXPECT_TRUE(processEventsUntil([&] { return c().lobby.value() && !c().loading.value(); }));
    }
    ~PageFixture() { delete page; }
    OfficeController& c() const { return *page->controller(); }
    OfficeContent& content() const { return *page->content(); }
    void setLobby(const OfficeLobbyEntity& lobby) {
        c().lobby.set(lobby);
        settle();
    }
    void resize(int width) {
        host.resize(width, host.height());
        page->resize(width, host.height() - m_top);
        settle();
    }
    void settle() {
        testing_support::flushEvents();
        for (auto* view : page->findChildren<OfficeView*>())
            if (view->isVisible()) (void)view->grab();
    }
    OfficeControllerFixture f;
    QWidget host;
    OfficePage* page = nullptr;
    int m_top = 0;
};

int columnsOf(const QList<OfficeCard*>& cards) {
    QSet<int> lefts;
    for (auto* card : cards) lefts.insert(card->x());
    return int(lefts.size());
}

}  // namespace

TEST(OfficePage, MeasuresFollowTheAreaWidth) {
    struct Case {
        double area;
        bool floors;
        double padding;
        double content;
        bool beside;
        double main;
        int rooms;
        double roomGrid;
        int offices;
    };
    const QList<Case> cases{
        {599, false, 16, 567, false, 567, 1, 567, 3},    {600, false, 32, 536, false, 536, 1, 536, 2},
        {1400, false, 32, 1216, false, 1216, 3, 860, 6}, {967 + 64, true, 32, 967, false, 967, 3, 860, 5},
        {968 + 64, true, 32, 968, true, 720, 2, 570, 3}, {570 + 64, false, 32, 570, false, 570, 2, 570, 3},
        {602, false, 32, 538, false, 538, 1, 538, 2},    {280 + 32, false, 16, 280, false, 280, 1, 280, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const PageGeometry g = pageGeometry(c.area, c.floors);
        EXPECT_EQ(g.padding, c.padding);
        EXPECT_EQ(g.contentWidth, c.content);
        EXPECT_EQ(g.asideBeside, c.beside);
        EXPECT_EQ(g.mainWidth, c.main);
        EXPECT_EQ(g.roomColumns, c.rooms);
        EXPECT_EQ(g.roomGridWidth, c.roomGrid);
        EXPECT_EQ(g.officeColumns, c.offices);
    }
}

TEST(OfficePage, LaysOutRoomsOfficesAndFloorsAtEachWidth) {
    PageFixture p;
    // The viewport as wide as the page, whatever the height of the content.
    p.page->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.setLobby(sampleLobby());
    struct Case {
        int width;
        bool beside;
        int roomColumns;
        int officeColumns;
    };
    // The viewport is the page's width (no header in width, no horizontal bar).
    for (const Case& c : QList<Case>{{1400, true, 3, 5}, {1031, false, 3, 5}, {1032, true, 2, 3}, {599, false, 1, 3}}) {
        SCOPED_TRACE(c.width);
        p.resize(c.width);
        const int viewport = p.page->scrollArea()->viewport()->width();
        const PageGeometry& g = p.content().geometry();
        EXPECT_EQ(g.contentWidth, std::min(1216.0, viewport - 2 * (viewport >= 600 ? 32.0 : 16.0)));
        ASSERT_EQ(p.content().state(), OfficeContent::State::floor);
        FloorAside* aside = p.content().aside();
        ASSERT_TRUE(aside->isVisible());
        const auto rooms = p.content().roomCards();
        ASSERT_EQ(rooms.size(), 4);
        if (g.asideBeside == c.beside && c.beside) EXPECT_EQ(aside->width(), 232);
        EXPECT_EQ(g.asideBeside, c.beside);
        EXPECT_EQ(g.roomColumns, c.roomColumns);
        QSet<int> roomLefts;
        for (auto* card : rooms) roomLefts.insert(card->x());
        EXPECT_EQ(roomLefts.size(), std::min(c.roomColumns, 4));
        // Beside: the floor list at the top right; else below everything.
        const auto offices = p.content().officeCards();
        ASSERT_EQ(offices.size(), 7);
        if (c.beside)
            EXPECT_EQ(aside->y(), 20);
        else
            EXPECT_GT(aside->y(), offices.last()->geometry().bottom());
        EXPECT_EQ(columnsOf(offices), std::min(g.officeColumns, 7));
        // Rows: equal widths, 10 apart; the online offices first, the offline one last.
        EXPECT_EQ(offices.last()->office().status, OfficeStatus::offline);
        EXPECT_EQ(offices.first()->office().status, OfficeStatus::mine);
    }
    // Seven offices in three columns: rows of 3, 3 and 1.
    p.resize(1032);
    QMap<int, int> rows;
    for (auto* card : p.content().officeCards()) rows[card->y()]++;
    EXPECT_EQ(rows.values(), (QList<int>{3, 3, 1}));
}

TEST(OfficePage, ShowsTheLoadStatesAndRetries) {
    PageFixture p(true, 900);
    // No lobby yet, not failed: the skeleton; failed: the message with "Try again".
    p.c().lobby.set(std::nullopt);
    p.settle();
    EXPECT_EQ(p.content().state(), OfficeContent::State::skeleton);
    EXPECT_TRUE(p.content().skeleton()->isVisible());
    EXPECT_TRUE(p.page->header()->summary().isEmpty());
    p.c().failed.set(true);
    p.settle();
    EXPECT_EQ(p.content().state(), OfficeContent::State::failed);
    BlockView* failed = p.content().block("failed");
    ASSERT_TRUE(failed->isVisible());
    const int before = p.f.presenceLoads();
    QTest::mouseClick(failed, Qt::LeftButton, {}, failed->hit("retry")->rect.center().toPoint());
    ASSERT_TRUE(processEventsUntil([&] { return p.c().lobby.value() && p.f.presenceLoads() > before; }));
    p.settle();
    EXPECT_EQ(p.content().state(), OfficeContent::State::floor);
    EXPECT_EQ(p.page->header()->summary(), "2 of 3 online");

    // An office without rooms, offices and floors.
    OfficeLobbyEntity empty;
    empty.id = "x";
    empty.officeId = "x";
    p.setLobby(empty);
    EXPECT_EQ(p.content().state(), OfficeContent::State::noFloors);
    EXPECT_TRUE(p.content().block("noFloors")->isVisible());

    // Offices but no rooms and no floors: the title, the empty rooms block and the grid, no floor list.
    auto noRooms = sampleLobby(3, false);
    noRooms.rooms.clear();
    p.setLobby(noRooms);
    EXPECT_TRUE(p.content().block("sectionTitle")->isVisible());
    EXPECT_TRUE(p.content().block("noRooms")->isVisible());
    EXPECT_FALSE(p.content().aside()->isVisible());
    EXPECT_EQ(p.content().officeCards().size(), 3);
}

TEST(OfficePage, TheOwnOfficeShowsTheRoomTheUserEnteredAtOnce) {
    // The page's adjustment, as a table.
    auto lobby = sampleLobby(2, false);
    const auto own = lobby.offices.first();
    struct Case {
        const char* name;
        std::optional<QString> here;
        QString where;
        OfficeStatus status;
    };
    for (const Case& c : QList<Case>{{"in Blue", QString("blue"), "In Blue", OfficeStatus::away},
                                     {"gone room", QString("gone"), "Elsewhere", OfficeStatus::away},
                                     {"not seated", std::nullopt, "", OfficeStatus::mine}}) {
        SCOPED_TRACE(c.name);
        const auto shown = shownOffice(own, lobby, c.here);
        EXPECT_EQ(shown.status, c.status);
        EXPECT_EQ(shown.where.value_or(QString()), c.where);
        EXPECT_EQ(shown.knocker, own.knocker);
        EXPECT_EQ(shown.occupant.has_value(), !c.here);
    }
    // On the page: entering a room (its call is unavailable here) marks the card at once.
    PageFixture p(true, 1200);
    p.setLobby(lobby);
    p.c().enteredRoomId.set(QStringLiteral("blue"));
    p.settle();
    EXPECT_EQ(p.content().officeCards().first()->statusText(), "In Blue");
    EXPECT_TRUE(p.content().officeCards().first()->hit("visitor"));  // the knocker waits still
}

TEST(OfficePage, TheSpacesMenuOpensUnderItsButtonInsideTheWindow) {
    PageFixture p(true, 300, 400);
    p.settle();
    OfficeHeader* header = p.page->header();
    const auto button = header->hit("switchSpace");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tooltip, "Switch space");
    QTest::mouseClick(header, Qt::LeftButton, {}, button->rect.center().toPoint());
    auto* menu = p.host.findChild<SpacesMenu*>();
    ASSERT_TRUE(menu);
    (void)menu->grab();
    EXPECT_EQ(menu->box().left(), std::min<double>(header->mapTo(&p.host, button->rect.topLeft().toPoint()).x(), 72));
    EXPECT_EQ(menu->box().width(), 220);
    // A menu anchored near the right edge of the 300 wide window starts at 72.
    auto* far = qobject_cast<SpacesMenu*>(showSpacesAt(&p.host, QRect(260, 10, 28, 28), &p.c()));
    EXPECT_EQ(far->box().left(), 72);
    EXPECT_EQ(far->box().top(), 10 + 28 + 6);
    delete far;
    screenshot(p.host, "spaces_menu");
    // A row picks its space and closes the menu.
    (void)menu->grab();
    ASSERT_EQ(menu->hits().size(), 3);
    QPointer<SpacesMenu> open = menu;
    const QPoint rowAt = menu->hit("space", 1)->rect.center().toPoint();
    EXPECT_EQ(p.host.childAt(menu->mapTo(&p.host, rowAt)), menu) << menu->hit("space", 1)->rect.top();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->hit("space", 1)->rect.center().toPoint());
    ASSERT_TRUE(processEventsUntil([&] { return !open || !open->isVisible(); }));
    ASSERT_TRUE(processEventsUntil([&] { return p.c().lobby.value() && p.c().lobby.value()->officeId == "off-2"; }))
        << (p.c().lobby.value() ? p.c().lobby.value()->officeId.toStdString() : "no lobby");
}

TEST(OfficePage, TheSpacesMenuFadesIn) {
    PageFixture p(true, 300, 400);
    p.settle();
    // The fade is stretched to four times its length, so that a frame in its
    // middle comes on a slow or busy machine too.
    shared::motion::setDurationScale(4);
    const auto restore = qScopeGuard([] { shared::motion::setDurationScale(1); });
    OfficeHeader* header = p.page->header();
    const auto button = header->hit("switchSpace");
    ASSERT_TRUE(button);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(header, Qt::LeftButton, {}, button->rect.center().toPoint());
    auto* menu = p.host.findChild<SpacesMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_LT(menu->opacity(), 1.0);
    // A spot inside the menu's white box, above its first row and clear of its corner.
    const QPoint inside = menu->mapTo(&p.host, (menu->box().topRight() + QPointF(-14, 3)).toPoint());
    QColor midway;
    ASSERT_TRUE(processEventsUntil([&] {
        const double shown = menu->opacity();
        if (!midway.isValid() && shown > 0.3 && shown < 0.8) {
            midway = p.host.grab().toImage().pixelColor(inside);
            screenshot(p.host, "spaces_menu_fading_in");
        }
        return shown == 1.0;
    }));
    EXPECT_GE(clock.elapsed(), shared::motion::duration(130));
    const QColor shown = p.host.grab().toImage().pixelColor(inside);
    EXPECT_EQ(shown, QColor(Qt::white));
    ASSERT_TRUE(midway.isValid()) << "a frame shows the menu half faded in";
    EXPECT_NE(midway, shown);
    delete menu;
}

TEST(OfficePage, ThePhoneBarNamesTheRegisteredOffice) {
    // Built before any controller: "Office", and the chevron opens the menu once one is registered.
    QWidget host;
    host.resize(400, 700);
    auto* column = new QVBoxLayout(&host);
    QWidget* early = OfficePage::navBar();
    column->addWidget(early);
    host.show();
    auto* title = early->findChild<BlockView*>("officeNavTitle");
    ASSERT_TRUE(title);
    (void)title->grab();
    PageFixture p(false, 400, 700, 64);
    QWidget* late = OfficePage::navBar(&p.host);
    late->setGeometry(0, 0, 400, 64);
    late->show();
    auto* lateTitle = late->findChild<BlockView*>("officeNavTitle");
    (void)lateTitle->grab();
    EXPECT_GT(lateTitle->sizeHint().width(), 0);
    // The title stands at the bar's left inset, as on the other phone tabs, and holds only its text.
    QApplication::processEvents();
    lateTitle->parentWidget()->layout()->activate();
    EXPECT_EQ(lateTitle->mapTo(late, QPoint(0, 0)).x(), qRound(shared::units::h(16)));
    EXPECT_LT(lateTitle->width(), 400 / 2);
    QTest::mouseClick(title, Qt::LeftButton, {}, title->hit("switchSpace")->rect.center().toPoint());
    EXPECT_TRUE(host.findChild<SpacesMenu*>());
    // The phone page keeps no header.
    EXPECT_FALSE(p.page->header());
}

TEST(OfficePage, Screenshots) {
    for (const int width : {1400, 700}) {
        const bool desktop = width >= 900;
        PageFixture p(desktop, width, 1000, desktop ? 0 : 64);
        p.setLobby(sampleLobby(9));
        if (!desktop) {
            QWidget* bar = OfficePage::navBar(&p.host);
            bar->setGeometry(0, 0, width, 64);
            bar->show();
        }
        p.settle();
        screenshot(p.host, desktop ? "page_desktop" : "page_phone");
        p.c().lobby.set(std::nullopt);
        p.settle();
        screenshot(p.host, desktop ? "skeleton_desktop" : "skeleton_phone");
    }
}

// The office in Romanian, on the desktop with its header and on the phone
// under its bar: nothing cut off or overlapping, every text a word of the
// language.
TEST(OfficePage, TheOfficeInRomanianIsTidyInBothLayouts) {
    const auto english =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    for (const int width : {1400, 420}) {
        SCOPED_TRACE(width);
        const bool desktop = width >= 900;
        PageFixture p(desktop, width, 1000, desktop ? 0 : 64);
        shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
        p.setLobby(sampleLobby(9));
        if (!desktop) {
            QWidget* bar = OfficePage::navBar(&p.host);
            bar->setGeometry(0, 0, width, 64);
            bar->show();
        }
        p.settle();
        layout_checks::expectTidy(&p.host);
        QStringList titles;
        for (const OfficeCard* card : p.page->findChildren<OfficeCard*>()) titles << card->titleText();
        EXPECT_TRUE(titles.contains(QStringLiteral("Biroul tău"))) << titles.join(", ").toStdString();
        EXPECT_FALSE(titles.contains(QStringLiteral("Your office")));
        screenshot(p.host, desktop ? "page_desktop_ro" : "page_phone_ro");
    }
}
