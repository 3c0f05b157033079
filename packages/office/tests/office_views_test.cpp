/*
 * Runs the office's painted widgets on their own, without a page or controller, and checks what
 * they draw and what a click on them does. A typical test builds an entity with the fixture, hands
 * it to a card with callbacks that record calls, and lets `showAt` size and paint it. It then
 * reads the named hits, whose rects give the points for real mouse events. Hover, tooltips and
 * loops run on time, so those tests pump events until a state is reached and measure how long it
 * took. The duration scale, the animation override, the ticker's clock and the tooltip are shared
 * by the whole process, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>

#include "office_views_fixture.h"
#include "shared/theme/motion.h"

using namespace office;
using namespace office_views_fixture;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;

// A reception draws at most six marks, people before free seats, and one tag for the places left
// over. With 3 of 10 it draws 3 avatars and 3 seats, and 10 - 6 gives "+4". With 8 of 10 it draws
// 6 avatars and no seat, and "+4" stands for 2 people and 2 free seats together.
TEST(OfficeViews, ReceptionShowsSixPeopleAtMostThenSeatsThenTheRest) {
    struct Case {
        const char* name;
        qint64 capacity;
        int people;
        int avatars;
        int seats;
        QString tag;
    };
    // "6 of 4" is a room over its capacity: everyone is still drawn, and neither seats nor a tag
    // with a negative number appear.
    const QList<Case> cases{
        {"3 of 10", 10, 3, 3, 3, "+4"},
        {"8 of 10", 10, 8, 6, 0, "+4"},
        {"6 of 4", 4, 6, 6, 0, ""},
        {"nobody in 2", 2, 0, 0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomCard card;
        card.setRoom(room("r", "Front desk", OfficeRoomKind::reception, c.capacity, people(c.people)), std::nullopt,
                     [] {});
        showAt(card, 300);
        EXPECT_EQ(count(card, "avatar"), c.avatars);
        EXPECT_EQ(count(card, "seat"), c.seats);
        const auto tag = card.hit(QStringLiteral("tag"));
        // A card without a tag counts as an empty text here, which is what the last two cases
        // expect.
        EXPECT_EQ(tag ? tag->tooltip : QString(), c.tag);
        // The subtitle counts the people present and not the avatars drawn, so 8 of 10 reads "8 /
        // 10" with six avatars.
        EXPECT_EQ(card.subtitle(), QString::number(c.people) + " / " + QString::number(c.capacity));
        ASSERT_TRUE(card.hit(QStringLiteral("invite")));
        EXPECT_EQ(card.hit(QStringLiteral("invite"))->tooltip, "Invite a guest to Front desk");
    }
}

TEST(OfficeViews, HoveringAnEmptyReceptionLightsOnlyItsFirstSeatAndASeatClickEnters) {
    RoomCard card;
    int entered = 0;
    card.setRoom(room("r", "Front desk", OfficeRoomKind::reception, 3, {}), std::nullopt, [&] { ++entered; });
    showAt(card, 300);
    // Stops the test if a seat is missing, because the third seat's hit is dereferenced further
    // down.
    ASSERT_EQ(count(card, "seat"), 3);
    EXPECT_FALSE(lit(card, 0));
    // The pointer on the card, away from the seats.
    QTest::mouseMove(&card, QPoint(card.width() - 6, card.height() - 4));
    // `lit` compares one pixel with the exact final colour, so it stays false while the hover is
    // still easing in; hence the wait instead of a check right after the move.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return lit(card, 0); }));
    EXPECT_FALSE(lit(card, 1));
    EXPECT_FALSE(lit(card, 2));
    // On the third seat: it lights too, and a click takes it.
    const QPoint third = card.hit(QStringLiteral("seat"), 2)->rect.center().toPoint();
    QTest::mouseMove(&card, third);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return lit(card, 2); }));
    EXPECT_EQ(card.hit(QStringLiteral("seat"), 2)->tooltip, "Take a seat in Front desk");
    QTest::mouseClick(&card, Qt::LeftButton, {}, third);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(card.cursor().shape(), Qt::PointingHandCursor);
}

// Samples the third seat's hover amount from 0 to 1 and back, once at normal speed and once with
// durations scaled to zero. A lower bound on the time shows that the ease isn't cut short, and a
// sample between the ends shows that it is gradual.
TEST(OfficeViews, HoverFeedbackEasesInAndOutOver120Ms) {
    const struct {
        const char* name;
        double scale;
    } cases[] = {{"animated", 1}, {"transitions off", 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        shared::motion::setDurationScale(k.scale);
        // Made inside the loop, so the scale returns to 1 after each case, also when an ASSERT
        // leaves the test early.
        const auto restore = qScopeGuard([] { shared::motion::setDurationScale(1); });
        RoomCard card;
        card.setRoom(room("r", "Front desk", OfficeRoomKind::reception, 3, {}), std::nullopt, [] {});
        showAt(card, 300);
        const QPoint third = card.hit(QStringLiteral("seat"), 2)->rect.center().toPoint();
        QElapsedTimer clock;
        // Started before the mouse move, so the measured time can't come out shorter than the ease
        // itself.
        clock.start();
        QTest::mouseMove(&card, third);
        QList<double> seen;
        // The longest wait between two samples: a loaded machine may sleep
        // through the whole ease, and then no sample can fall inside it.
        qint64 lastAt = 0;
        qint64 widestGap = 0;
        // Records the hover amount and the time since the previous sample. As `lastAt` starts at
        // 0, the first gap runs from the start of the clock and includes a late first sample.
        const auto sample = [&] {
            seen << card.hoverAmount(QStringLiteral("seat"), 2);
            widestGap = std::max(widestGap, clock.elapsed() - lastAt);
            lastAt = clock.elapsed();
        };
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            sample();
            (void)card.grab();
            return seen.last() == 1.0;
        }));
        // The margins of 0.05 keep values next to either end from passing as a half-way state.
        const auto between = [](double v) { return v > 0.05 && v < 0.95; };
        if (k.scale > 0) {
            // 115 leaves 5 ms of tolerance below the 120 ms ease. There is no upper bound, since a
            // busy machine may take longer.
            EXPECT_GE(clock.elapsed(), 115);
            // Samples less than 50 ms apart can't step over the middle of a 120 ms ease, so one of
            // them has to fall between the ends. With wider gaps the check would depend on luck
            // and is left out.
            if (widestGap < 50)
                EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), between)) << "the seat lights gradually";
        } else {
            // With a scale of 0 the first sample is already the final value.
            EXPECT_EQ(seen.first(), 1.0);
        }
        EXPECT_TRUE(lit(card, 2));
        // Away from the seat, on the card: it goes back the same way.
        seen.clear();
        // The gap and `lastAt` start over together with the clock. An old `lastAt` of, say, 130
        // would make the first new gap negative, and a long wait there would go unnoticed.
        widestGap = 0;
        clock.restart();
        lastAt = 0;
        QTest::mouseMove(&card, QPoint(card.width() - 6, card.height() - 4));
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            sample();
            return seen.last() == 0.0;
        }));
        if (k.scale > 0) {
            EXPECT_GE(clock.elapsed(), 115);
            if (widestGap < 50) EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), between)) << "it dims gradually";
        } else {
            EXPECT_FALSE(std::any_of(seen.begin(), seen.end(), between));
        }
        EXPECT_FALSE(lit(card, 2));
    }
}

TEST(OfficeViews, ATooltipShowsOnceThePointerHasRestedFor400Ms) {
    RoomCard card;
    card.setRoom(room("r", "Front desk", OfficeRoomKind::reception, 3, {}), std::nullopt, [] {});
    showAt(card, 300);
    // The tooltip belongs to the application and not to the card, so one left by an earlier test
    // would spoil the visibility checks.
    QToolTip::hideText();
    // The style's own tooltip event shows nothing.
    const QPoint invite = card.hit(QStringLiteral("invite"))->rect.center().toPoint();
    // Sent by hand to stand for the event Qt raises after its own delay. The card has to swallow
    // it, or the tooltip would come at the style's time and not at `kTooltipDelayMs`.
    QHelpEvent help(QEvent::ToolTip, invite, card.mapToGlobal(invite));
    QApplication::sendEvent(&card, &help);
    EXPECT_FALSE(QToolTip::isVisible());
    QElapsedTimer clock;
    clock.start();
    QTest::mouseMove(&card, invite);
    ASSERT_TRUE(testing_support::processEventsUntil([] { return QToolTip::isVisible(); }));
    EXPECT_GE(clock.elapsed(), OfficeView::kTooltipDelayMs);
    EXPECT_EQ(QToolTip::text(), "Invite a guest to Front desk");
    // A move onto a spot without a tooltip hides it; a move within the seat row starts a new rest.
    QTest::mouseMove(&card, QPoint(card.width() - 6, card.height() - 4));
    EXPECT_TRUE(testing_support::processEventsUntil([] { return !QToolTip::isVisible(); }));
    // Restarted before the move onto the seat, so the second tooltip has to wait the full delay
    // again although one was shown shortly before.
    clock.restart();
    QTest::mouseMove(&card, card.hit(QStringLiteral("seat"), 1)->rect.center().toPoint());
    ASSERT_TRUE(testing_support::processEventsUntil([] { return QToolTip::isVisible(); }));
    EXPECT_GE(clock.elapsed(), OfficeView::kTooltipDelayMs);
    EXPECT_EQ(QToolTip::text(), "Take a seat in Front desk");
    QToolTip::hideText();
}

// Compares two cards of the same kind: one with the user passed as seated in it, one without. Free
// places are drawn in both, but only the second offers them.
TEST(OfficeViews, SeatsOfTheRoomTheUserSitsInDoNotReact) {
    for (const OfficeRoomKind kind : {OfficeRoomKind::reception, OfficeRoomKind::meeting, OfficeRoomKind::stage}) {
        SCOPED_TRACE(int(kind));
        const auto me = person("me", "Ana Pop");
        RoomCard mine;
        RoomCard other;
        int enteredMine = 0;
        int enteredOther = 0;
        // One listed person plus the user makes the "2 / 4" expected below and leaves free places
        // to try.
        mine.setRoom(room("a", "Blue", kind, 4, people(1)), me, [&] { ++enteredMine; });
        other.setRoom(room("b", "Green", kind, 4, people(1)), std::nullopt, [&] { ++enteredOther; });
        showAt(mine, 300);
        showAt(other, 300);
        // A stage names its free places "slot", the other kinds "seat".
        const QString free = kind == OfficeRoomKind::stage ? QStringLiteral("slot") : QStringLiteral("seat");
        // The seated user counts and shows once, at the end.
        EXPECT_EQ(mine.subtitle(), "2 / 4");
        ASSERT_TRUE(mine.hit(free));
        const Hit seat = *mine.hit(free);
        EXPECT_TRUE(seat.tooltip.isEmpty());
        EXPECT_FALSE(seat.tap);
        QTest::mouseMove(&mine, seat.rect.center().toPoint());
        QTest::mouseClick(&mine, Qt::LeftButton, {}, seat.rect.center().toPoint());
        // Lets pending events run first, so that a late reaction to the click would still be
        // counted.
        testing_support::flushEvents();
        EXPECT_EQ(enteredMine, 0);
        EXPECT_NE(mine.cursor().shape(), Qt::PointingHandCursor);
        const Hit offered = *other.hit(free);
        EXPECT_EQ(offered.tooltip, "Take a seat in Green");
        QTest::mouseClick(&other, Qt::LeftButton, {}, offered.rect.center().toPoint());
        EXPECT_EQ(enteredOther, 1);
    }
    // Already listed by the server: not shown twice.
    EXPECT_EQ(
        presentWith(room("a", "Blue", OfficeRoomKind::meeting, 4, {person("me", "Ana")}), person("me", "Ana")).size(),
        1);
}

// Pills for people and slots for free places share one grid of six columns. A capacity of 24 gives
// 4 rows, 8 gives 2 with the second only partly filled, and 0 gives none.
TEST(OfficeViews, StageSlotsFillRowsOfSix) {
    struct Case {
        qint64 capacity;
        int people;
        int rows;
    };
    for (const Case& c : QList<Case>{{24, 3, 4}, {8, 0, 2}, {0, 0, 0}, {6, 6, 1}}) {
        SCOPED_TRACE(c.capacity);
        RoomCard card;
        card.setRoom(room("s", "Main stage", OfficeRoomKind::stage, c.capacity, people(c.people)), std::nullopt, [] {});
        showAt(card, 400);
        EXPECT_EQ(count(card, "pill"), c.people);
        // Holds because no case has more people than places.
        EXPECT_EQ(count(card, "slot"), c.capacity - c.people);
        // Rows are counted as distinct top edges over pills and slots together, so a row holding
        // both counts once.
        QSet<int> rows;
        for (const Hit& h : card.hits())
            if (h.name == "pill" || h.name == "slot") rows.insert(int(h.rect.top()));
        EXPECT_EQ(rows.size(), c.rows);
    }
    // The user sits here alone, passed separately from an empty list, and doesn't count as
    // presenting. With two people listed, the next card names the first. Neither card is painted,
    // as the text is ready after `setRoom`.
    RoomCard alone;
    alone.setRoom(room("s", "Main stage", OfficeRoomKind::stage, 8, {}), person("me", "Ana"), [] {});
    EXPECT_EQ(alone.screenText(), "No one is presenting");
    RoomCard talk;
    talk.setRoom(room("s", "Main stage", OfficeRoomKind::stage, 8, people(2)), std::nullopt, [] {});
    EXPECT_EQ(talk.screenText(), "Person 1 is presenting");
}

TEST(OfficeViews, MeetingRoomsShowEveryoneTheirClockAndWhoSpeaks) {
    // Four people in a room for two: each gets an avatar, and no free seat is drawn.
    auto full = room("m", "Blue", OfficeRoomKind::meeting, 2, people(4));
    RoomCard card;
    card.setRoom(full, std::nullopt, [] {});
    showAt(card, 300);
    EXPECT_EQ(count(card, "avatar"), 4);
    EXPECT_EQ(count(card, "seat"), 0);
    EXPECT_EQ(card.statusText(), "");

    auto live = room("m", "Blue", OfficeRoomKind::meeting, 6, people(3));
    const QDateTime now = QDateTime::currentDateTime();
    // 75 minutes and 5 seconds are 4505 s, or 4,505,000 ms before `now`; the last factor turns
    // milliseconds into microseconds.
    live.liveSince =
        common::DateTime::fromMicrosecondsSinceEpoch((now.toMSecsSinceEpoch() - (75 * 60 + 5) * 1000) * 1000, true);
    live.speakerId = "p2";
    // Listed as p3, p1 on purpose: the status text names raised hands in the order of the people
    // present, so Person 1 comes first, after the speaker.
    live.raisedHandIds = {"p3", "p1"};
    card.setRoom(live, std::nullopt, [] {});
    // Gives the card the same moment the start was derived from, so the clock reads exactly 4505 s
    // however slowly the test runs. Minutes don't roll over into hours, hence "75:05".
    card.setNow(now);
    showAt(card, 300);
    EXPECT_EQ(office::kit::clockText(*card.clockSeconds()), "75:05");
    EXPECT_EQ(card.statusText(), "Person 2 is speaking · Person 1 raised a hand · Person 3 raised a hand");
    EXPECT_EQ(count(card, "seat"), 3);
}

// Each case gives a status and the frame, text and tappable spots expected from it. The spots are
// compared as a list, so their order in `hits()` matters too.
TEST(OfficeViews, OfficeCardsOfferWhatTheirStatusAllows) {
    struct Case {
        const char* name;
        OfficeStatus status;
        bool mine;
        bool knocking;
        bool knocker;
        office::kit::Frame frame;
        QString status_;
        QStringList spots;
    };
    using office::kit::Frame;
    const QList<Case> cases{
        {"in office",
         OfficeStatus::inOffice,
         false,
         false,
         false,
         Frame::none,
         "Knock to enter",
         {"knockSeat", "knockButton", "card"}},
        {"knocking", OfficeStatus::inOffice, false, true, false, Frame::none, "Knocking…", {"cancel"}},
        {"offline", OfficeStatus::offline, false, false, false, Frame::none, "Offline", {}},
        {"focus", OfficeStatus::focus, false, false, false, Frame::focus, "Focus · knocks held", {}},
        {"talking", OfficeStatus::talking, false, false, false, Frame::voice, "In conversation", {}},
        {"idle", OfficeStatus::idle, false, false, false, Frame::none, "Away", {}},
        {"mine", OfficeStatus::mine, true, false, false, Frame::self, "Door closed", {}},
        {"mine, knocked", OfficeStatus::mine, true, false, true, Frame::knock, "Kai is knocking", {"admit", "decline"}},
        {"mine, away", OfficeStatus::away, true, false, false, Frame::self, "In Blue", {"backSeat"}},
        {"someone away", OfficeStatus::away, false, false, false, Frame::none, "In Blue", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = makeOffice("o1", "Bo", c.status, c.mine);
        // The status stays `mine` here; the knocker alone changes the frame and the text and
        // brings the two answers.
        if (c.knocker) o.knocker = person("kai", "Kai");
        // `makeOffice` seats an occupant for every status but offline, so an away office has to be
        // emptied by hand. Its status text then comes from `where`.
        if (c.status == OfficeStatus::away) {
            o.occupant.reset();
            o.where = QStringLiteral("In Blue");
        }
        QStringList calls;
        OfficeCard card;
        // The callbacks go by position: back, answer with true for admit, knock, cancel.
        card.setOffice(o, c.knocking,
                       {[&] { calls << "back"; }, [&](bool admit) { calls << (admit ? "admit" : "decline"); },
                        [&] { calls << "knock"; }, [&] { calls << "cancel"; }});
        showAt(card, 200);
        EXPECT_EQ(card.frame(), c.frame);
        EXPECT_EQ(card.statusText(), c.status_);
        QStringList tappable;
        // The calendar spot is left out, as this table doesn't cover it.
        for (const Hit& h : card.hits())
            if (h.tap && h.name != "calendar") tappable << h.name;
        EXPECT_EQ(tappable, c.spots);
        // Every offered spot does its action when clicked.
        for (const QString& spot : c.spots) {
            calls.clear();
            QTest::mouseClick(&card, Qt::LeftButton, {}, card.hit(spot)->rect.center().toPoint());
            // Three spots lead to the same knock; "cancel", "admit" and "decline" are named like
            // the call they record.
            const QString expected = spot == "knockSeat" || spot == "knockButton" || spot == "card" ? "knock"
                                     : spot == "backSeat"                                           ? "back"
                                                                                                    : spot;
            // Exactly one call is allowed. The tappable card lies around its knock button, so a
            // click handled by both would record "knock" twice and fail.
            EXPECT_EQ(calls, QStringList{expected}) << spot.toStdString();
        }
        // A click on an empty corner knocks only where the whole card is offered.
        calls.clear();
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() - 3, card.height() - 3));
        EXPECT_EQ(calls, c.spots.contains("card") ? QStringList{"knock"} : QStringList{});
    }
}

// A floor has twelve places for desks. When there are more desks, the last place goes to the tag:
// 20 desks leave 11 drawn and 20 - 11 gives "+9", while 12 desks fit without one.
TEST(OfficeViews, FloorCardsShowTwelveDesksAtMostAndOpenOtherFloors) {
    QStringList opened;
    FloorAside aside;
    aside.setFloors({floor("f1", "Ground", 20, 2), floor("f2", "Upper", 12, 0), floor("f3", "Roof", 3, 0)}, "f1",
                    [&](const office_domain::OfficeFloorEntity& f) { opened << f.id; });
    showAt(aside, 232);
    // 20 desks: 11 desks and "+9"; 12 desks: all 12; 3 desks: 3.
    EXPECT_EQ(count(aside, "desk"), 11 + 12 + 3);
    EXPECT_EQ(count(aside, "more"), 1);
    EXPECT_EQ(aside.hit(QStringLiteral("more"))->tooltip, "+9");
    // The floor shown offers no tap and no arrow; the others open.
    EXPECT_FALSE(aside.hit(QStringLiteral("floor:f1")));
    EXPECT_FALSE(aside.hit(QStringLiteral("open:f1")));
    ASSERT_TRUE(aside.hit(QStringLiteral("open:f2")));
    EXPECT_EQ(aside.hit(QStringLiteral("open:f2"))->tooltip, "Open Upper floor");
    QTest::mouseClick(&aside, Qt::LeftButton, {}, aside.hit(QStringLiteral("open:f2"))->rect.center().toPoint());
    // Clicks near the left edge of the floor's card and not on its arrow, to show that the card
    // itself opens the floor too.
    const QRectF roof = aside.hit(QStringLiteral("floor:f3"))->rect;
    QTest::mouseClick(&aside, Qt::LeftButton, {}, (roof.topLeft() + QPointF(6, 40)).toPoint());
    // One id for each click, in click order, so an arrow click that also reached the card beneath
    // would show as a double.
    EXPECT_EQ(opened, (QStringList{"f2", "f3"}));
}

TEST(OfficeViews, SkeletonFollowsThePageLayout) {
    struct Case {
        double width;
        int rooms;
        int offices;
        bool beside;
    };
    // The widths are those of the content. The page puts its floor list beside the rooms from 968
    // on, so 900 keeps it below and 1216 has it beside.
    for (const Case& c : QList<Case>{{900, 3, 8, false}, {400, 1, 4, false}, {1216, 3, 10, true}}) {
        const auto counts = OfficeSkeleton::countsFor(c.width);
        EXPECT_EQ(counts.rooms, c.rooms) << c.width;
        EXPECT_EQ(counts.offices, c.offices) << c.width;
        EXPECT_EQ(counts.floorsBeside, c.beside) << c.width;
    }
}

// Paints the same card at two moments of a clock the test controls. The pictures have to match
// with animations disabled and differ with them enabled.
TEST(OfficeViews, LoopsStandStillWithAnimationsDisabled) {
    auto live = room("m", "Blue", OfficeRoomKind::meeting, 6, people(3));
    live.liveSince = common::DateTime::now();
    live.speakerId = "p1";
    for (const bool disabled : {true, false}) {
        SCOPED_TRACE(disabled);
        shared::motion::setAnimationsDisabled(disabled);
        double now = 0;
        // The ticker keeps a function that refers to the local `now`, so it has to be cleared
        // before the loop body ends and `now` is gone.
        FrameTicker::instance().setClock([&] { return now; });
        RoomCard card;
        card.setRoom(live, std::nullopt, [] {});
        // Set once, so the call clock shows the same time in both pictures and only a loop can
        // make them differ.
        card.setNow(QDateTime::currentDateTime());
        showAt(card, 300);
        const QImage first = card.grab().toImage();
        now = 700;
        const QImage later = card.grab().toImage();
        EXPECT_EQ(first == later, disabled);
        EXPECT_EQ(FrameTicker::instance().running(), !disabled);
        FrameTicker::instance().setClock(nullptr);
    }
    // Removes the override, so later tests follow the normal setting again.
    shared::motion::setAnimationsDisabled(std::nullopt);
}

// Counts the paints a widget gets.
class PaintCount : public QObject {
public:
    // Returning false passes the event on, so the widget still paints while it is being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

TEST(OfficeViews, LoopsRunAtTheirCadenceAndStopWhileTheWindowIsMinimised) {
    // Forces the loops on, whatever the surrounding setting says.
    shared::motion::setAnimationsDisabled(false);
    auto live = room("m", "Blue", OfficeRoomKind::meeting, 6, people(3));
    live.liveSince = common::DateTime::now();
    live.speakerId = "p1";
    // Minimising works on a window, so the card sits in one as a child, which the window also
    // deletes.
    QWidget window;
    auto* card = new RoomCard(&window);
    card->setRoom(live, std::nullopt, [] {});
    card->setNow(QDateTime::currentDateTime());
    card->resize(300, std::max(1, card->heightFor(300)));
    window.resize(card->size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCount count;
    // Installed once the window is exposed, to count the loop's frames and not the first paints of
    // showing it.
    card->installEventFilter(&count);
    FrameTicker& ticker = FrameTicker::instance();
    ASSERT_TRUE(ticker.running());

    // About 25 frames a second, not 60.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return count.paints >= 10; }));
    // Ten paints have nine intervals between them, so they can't come sooner than nine loop
    // frames. This only limits the speed; slower frames pass.
    EXPECT_GE(clock.elapsed(), 9 * FrameTicker::kLoopFrameMs);
    EXPECT_EQ(ticker.interval(), FrameTicker::kLoopFrameMs);

    // Minimised: no frame painted; the ticker stops, or only looks now and then.
    window.showMinimized();
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !ticker.running() || ticker.interval() == FrameTicker::kHiddenCheckMs; }));
    // Read only after the ticker has stopped or slowed, so frames painted on the way there don't
    // count against it.
    const int before = count.paints;
    clock.restart();
    // Waits twelve loop frames with events running, long enough for a loop still going to show up
    // in the count.
    while (clock.elapsed() < 3 * FrameTicker::kLoopFrameMs * 4)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(count.paints, before);

    // Shown again: the loops go on at their cadence.
    window.showNormal();
    // Three more paints, because a single one could come from the window being shown again and
    // wouldn't prove that the loop runs.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return count.paints >= before + 3; }));
    EXPECT_EQ(ticker.interval(), FrameTicker::kLoopFrameMs);
    shared::motion::setAnimationsDisabled(std::nullopt);
}
