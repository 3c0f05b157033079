#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QEnterEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "office_views_fixture.h"
#include "shared/theme/motion.h"

using namespace office;
using namespace office_views_fixture;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;

namespace {

// The cards whose loops run, each with every loop it can show.
struct Sample {
    const char* name;
    int width;
    std::function<std::unique_ptr<OfficeView>()> make;
};

std::unique_ptr<OfficeView> officeCard(const office_domain::OfficeEntity& office, bool knocking = false) {
    auto card = std::make_unique<OfficeCard>();
    card->setOffice(office, knocking, {});
    return card;
}

QList<Sample> samples() {
    using office_domain::OfficeEntity;
    auto talking = [] { return makeOffice("o1", "Ana Pop", OfficeStatus::talking); };
    auto knockedOn = [] {
        OfficeEntity o = makeOffice("o2", "Radu Ene", OfficeStatus::inOffice);
        o.knocker = person("k1", "Mara Ionescu");
        return o;
    };
    auto mineKnocked = [] {
        OfficeEntity o = makeOffice("o3", "Me", OfficeStatus::mine, true);
        o.knocker = person("k2", "Ion Stan");
        return o;
    };
    auto meeting = [] {
        auto r = room("m", "Blue room", OfficeRoomKind::meeting, 8, people(5));
        r.liveSince = common::DateTime::now();
        r.speakerId = "p1";
        r.raisedHandIds = {"p2"};
        return r;
    };
    auto stage = [] {
        auto r = room("s", "Stage", OfficeRoomKind::stage, 12, people(4));
        r.liveSince = common::DateTime::now();
        return r;
    };
    return {
        {"talking office", 186, [=] { return officeCard(talking()); }},
        {"office with a knocker", 186, [=] { return officeCard(knockedOn()); }},
        {"own office knocked on", 186, [=] { return officeCard(mineKnocked()); }},
        {"own office", 186, [] { return officeCard(makeOffice("o4", "Me", OfficeStatus::mine, true)); }},
        {"offline office", 186, [] { return officeCard(makeOffice("o5", "Dan Vlad", OfficeStatus::offline)); }},
        {"live meeting room", 290,
         [=] {
             auto card = std::make_unique<RoomCard>();
             card->setRoom(meeting(), std::nullopt, [] {});
             card->setNow(QDateTime::currentDateTime());
             return std::unique_ptr<OfficeView>(std::move(card));
         }},
        {"live stage", 290,
         [=] {
             auto card = std::make_unique<RoomCard>();
             card->setRoom(stage(), std::nullopt, [] {});
             return std::unique_ptr<OfficeView>(std::move(card));
         }},
        {"floor list with live desks", 232,
         [] {
             auto aside = std::make_unique<FloorAside>();
             aside->setFloors({floor("f1", "Ground", 14, 4), floor("f2", "First", 6, 0)}, "f1", nullptr);
             return std::unique_ptr<OfficeView>(std::move(aside));
         }},
    };
}

// The view painted over the page's colour, as the page shows it.
QImage onPage(OfficeView& view, qreal ratio, const QRegion& region = {}, QImage onto = {}) {
    if (onto.isNull()) {
        onto = QImage(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        onto.setDevicePixelRatio(ratio);
        onto.fill(kit::colors::page);
    }
    if (!region.isEmpty()) {
        // The window paints the page under a region before the view paints it again; under a view that stands
        // opaque it paints nothing, and a loud colour there shows any pixel the view leaves unpainted.
        QPainter painter(&onto);
        painter.setClipRegion(region);
        painter.fillRect(QRect(QPoint(0, 0), view.size()),
                         view.testAttribute(Qt::WA_OpaquePaintEvent) ? QColor(Qt::magenta) : kit::colors::page);
    }
    // The region's corner lands on the offset; the page, not the window's colour, lies under the view.
    view.render(&onto, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    return onto;
}

// A stacked picture rounds a colour channel by a level or two where
// half-covered edges meet (the still parts are drawn into their own
// pictures, then onto the page): the look holds within 3 levels a channel.
constexpr int kTolerance = 3;

// The largest difference of one colour channel between two pictures of one size, and the pixels that differ.
struct Difference {
    int largest = 0;
    int pixels = 0;
    QRect where;
};
Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) return {255, a.width() * a.height()};
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int delta =
                std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                          std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            d.largest = std::max(d.largest, delta);
            d.pixels += delta > 0;
            if (delta > kTolerance) d.where |= QRect(col, row, 1, 1);
        }
    }
    return d;
}

class ClockScope {
public:
    ClockScope() {
        shared::motion::setAnimationsDisabled(false);
        FrameTicker::instance().setClock([this] { return now; });
    }
    ~ClockScope() {
        FrameTicker::instance().setClock(nullptr);
        shared::motion::setAnimationsDisabled(std::nullopt);
    }
    double now = 0;
};

}  // namespace

// The layered cards paint what the cards painted whole paint, at times all
// through their loops (the online ripples run out at 5.4 s), and a frame
// that repaints only the loops' area over the last one gives the same picture.
TEST(OfficeLayers, CardsLookTheSameAsPaintedWholeInEveryFrame) {
    for (const Sample& sample : samples()) {
        ClockScope clock;
        auto layered = sample.make();
        auto whole = sample.make();
        whole->setLayered(false);
        ASSERT_TRUE(layered->layered());
        // Every card stands opaque on the page: the window paints nothing under its loops.
        EXPECT_TRUE(layered->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_FALSE(whole->testAttribute(Qt::WA_OpaquePaintEvent));
        for (OfficeView* view : {layered.get(), whole.get()}) showAt(*view, sample.width);
        // The screen's pixel ratio: the hidpi run has 2.
        const qreal ratio = layered->devicePixelRatioF();
        SCOPED_TRACE(std::string(sample.name) + " at ratio " + std::to_string(ratio));
        QImage frames = onPage(*layered, ratio);
        for (const double at : {0.0, 170.0, 700.0, 1333.0, 2900.0, 4444.0, 6100.0}) {
            SCOPED_TRACE(at);
            clock.now = at;
            const QImage expected = onPage(*whole, ratio);
            const Difference full = difference(onPage(*layered, ratio), expected);
            EXPECT_LE(full.largest, kTolerance)
                << full.pixels << " pixels differ, in " << full.where.x() << "," << full.where.y() << " "
                << full.where.width() << "x" << full.where.height();
            if (layered->loopArea().isEmpty()) continue;
            frames = onPage(*layered, ratio, layered->loopArea(), frames);
            const Difference partial = difference(frames, expected);
            EXPECT_LE(partial.largest, kTolerance)
                << partial.pixels << " pixels differ, in " << partial.where.x() << "," << partial.where.y() << " "
                << partial.where.width() << "x" << partial.where.height();
        }
        // One painting of the still parts served every frame.
        EXPECT_EQ(layered->layerPaints(), 1);
    }
}

// A turning outline shows its pose at the start of its frame: wherever a
// tick falls within a frame the card's edge looks the same, so a turn shows
// the same looks each time round; the next frame turns it on.
TEST(OfficeLayers, TheTurningOutlineHoldsItsPoseThroughItsFrame) {
    const QList<Sample> all = samples();
    for (const int sample : {0, 2}) {  // the talking office (voice) and the own office knocked on (knock)
        const Sample& s = all[sample];
        SCOPED_TRACE(s.name);
        ClockScope clock;
        auto card = s.make();
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        showAt(*card, s.width);
        const qreal ratio = card->devicePixelRatioF();
        // Only the outline and its glow change along the edge; the faces, halos and bars move inside it.
        const QRect inside = QRectF(QPointF(4, 4), QSizeF(card->size()) - QSizeF(8, 8)).toAlignedRect();
        const auto edgeAt = [&](double at) {
            clock.now = at;
            QImage shown = onPage(*card, ratio);
            QPainter(&shown).fillRect(inside, Qt::black);
            return shown;
        };
        const int frame = FrameTicker::kLoopFrameMs;
        for (const int n : {10, 37}) {
            SCOPED_TRACE(n);
            const QImage start = edgeAt(n * frame);
            EXPECT_EQ(difference(edgeAt(n * frame + frame / 2.0), start).pixels, 0);
            EXPECT_EQ(difference(edgeAt((n + 1) * frame - 0.5), start).pixels, 0);
            EXPECT_GT(difference(edgeAt((n + 1) * frame), start).pixels, 0);
        }
    }
}

// Saves what a card looks like, layered and whole, for people to compare.
TEST(OfficeLayers, ScreenshotsOfTheLayeredCards) {
    ClockScope clock;
    clock.now = 900;
    for (const Sample& sample : samples()) {
        auto view = sample.make();
        showAt(*view, sample.width);
        screenshot(*view, QStringLiteral("layered_") + QString::fromLatin1(sample.name).replace(u' ', u'_'));
    }
}

namespace {

// The regions a widget's paints cover.
class PaintRegions : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    QList<QRegion> regions;
};

qint64 areaOf(const QRegion& region) {
    qint64 area = 0;
    for (const QRect& r : region) area += qint64(r.width()) * r.height();
    return area;
}

}  // namespace

// At each frame a card repaints only the area of its loops whose frame is
// due (the turning outline every 40 ms, the equaliser and the live dot every
// 80 ms), over still parts painted once; new data or the pointer paint them again.
TEST(OfficeLayers, FramesRepaintOnlyTheDueLoopsOverStillPartsPaintedOnce) {
    struct Case {
        const char* name;
        int sample;
        int paintsOf30Frames;
        double largestShare;  // of the card's area, per frame
    };
    // The talking office: orbit, equaliser, halo (and the online ripple for its first runs); the stage: its live dot.
    const QList<Case> cases{{"talking office", 0, 30, 0.45}, {"live stage", 6, 16, 0.01}};
    const QList<Sample> all = samples();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockScope clock;
        QWidget window;
        window.resize(600, 600);
        std::unique_ptr<OfficeView> card = all[c.sample].make();
        card->setParent(&window);
        // Out of the pointer's way (wherever the platform puts it): a hover paints the still parts again.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        card->setGeometry(200, 200, all[c.sample].width, card->heightFor(all[c.sample].width));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const int layers = card->layerPaints();
        ASSERT_GE(layers, 1);
        PaintRegions paints;
        card->installEventFilter(&paints);
        for (int frame = 1; frame <= 30; ++frame) {
            clock.now = frame * FrameTicker::kLoopFrameMs;
            card->advanceLoops();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(paints.regions.size(), c.paintsOf30Frames);
        const qint64 cardArea = qint64(card->width()) * card->height();
        for (const QRegion& region : std::as_const(paints.regions)) {
            EXPECT_TRUE((region - card->loopArea()).isEmpty());
            EXPECT_LE(double(areaOf(region)) / double(cardArea), c.largestShare);
        }
        EXPECT_EQ(card->layerPaints(), layers);

        // The pointer on the card: its still parts are painted again for the hover's look.
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), card->mapToGlobal(QPointF(20, 20)));
        QCoreApplication::sendEvent(card.get(), &enter);
        QCoreApplication::processEvents();
        EXPECT_GT(card->layerPaints(), layers);
        card->setParent(nullptr);
    }
}

// A card whose data changes paints its still parts anew, and shows the new data.
TEST(OfficeLayers, NewDataPaintsTheStillPartsAgain) {
    ClockScope clock;
    OfficeCard layered, whole;
    whole.setLayered(false);
    for (OfficeCard* card : {&layered, &whole}) {
        card->setOffice(makeOffice("o1", "Ana Pop", OfficeStatus::talking), false, {});
        showAt(*card, 186);
    }
    const int before = layered.layerPaints();
    for (OfficeCard* card : {&layered, &whole})
        card->setOffice(makeOffice("o1", "Ana Pop", OfficeStatus::offline), false, {});
    const Difference d =
        difference(onPage(layered, layered.devicePixelRatioF()), onPage(whole, whole.devicePixelRatioF()));
    EXPECT_LE(d.largest, kTolerance);
    EXPECT_EQ(layered.layerPaints(), before + 1);
    // Nothing moves on the card of someone offline.
    EXPECT_TRUE(layered.loopArea().isEmpty());
}

namespace {

// What a window shows of `view` from its backing store, as a person sees it;
// none where the window reaches past its screen (the grab holds only the screen).
std::optional<QImage> onScreen(const QWidget& view) {
    QWidget* window = view.window();
    if (!window->screen()->geometry().contains(window->geometry())) return std::nullopt;
    const QRect at(view.mapTo(window, QPoint(0, 0)), view.size());
    QImage cut = window->screen()
                     ->grabWindow(window->winId(), at.x(), at.y(), at.width(), at.height())
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cut.setDevicePixelRatio(window->devicePixelRatioF());
    return cut;
}

// What `window->grab()` (a screenshot of the whole window) holds of `view`.
QImage inGrab(const QWidget& view) {
    QWidget* window = view.window();
    const qreal ratio = window->devicePixelRatioF();
    QImage cut = window->grab()
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .copy(QRect(view.mapTo(window, QPoint(0, 0)) * ratio, view.size() * ratio));
    cut.setDevicePixelRatio(ratio);
    return cut;
}

}  // namespace

// The floor list as the sample user sees it: a floor whose free desk stands
// between two live ones, under a floor with live desks side by side. In the
// faint end of each ripple's run, frame by frame in a window, the free desk's
// tile and every other pixel of the list keep the look the whole paint gives
// them (the later desk's faint ring crossing its neighbour, nothing boxed
// over it), in the window's own screenshot and on the screen alike.
TEST(OfficeLayers, AFaintRippleLeavesTheNeighbouringDeskAsItsOwnPaint) {
    ClockScope clock;
    office_domain::OfficeFloorEntity ground;
    ground.id = QStringLiteral("f1");
    ground.name = QStringLiteral("Ground floor");
    ground.desks = {{person("ap", "Ana Pop"), false},     {person("lm", "Lee Moran"), true},
                    {person("mi", "Mara Ionescu"), true}, {person("dp", "Dan Popa"), false},
                    {person("ir", "Ioana Radu"), false},  {std::nullopt, false},
                    {person("sm", "Sofia Marin"), false}};
    office_domain::OfficeFloorEntity studio;
    studio.id = QStringLiteral("f2");
    studio.name = QStringLiteral("Studio");
    studio.desks = {{person("re", "Radu Enache"), true}, {std::nullopt, false}, {person("pt", "Petra Toma"), true}};
    QWidget window;
    window.resize(320, 480);
    auto* aside = new FloorAside(&window);
    aside->setAttribute(Qt::WA_TransparentForMouseEvents);
    aside->setFloors({ground, studio}, QStringLiteral("f1"), nullptr);
    aside->setGeometry(40, 30, 232, aside->heightFor(232));
    FloorAside whole;
    whole.setLayered(false);
    whole.setFloors({ground, studio}, QStringLiteral("f1"), nullptr);
    showAt(whole, 232);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const qreal ratio = aside->devicePixelRatioF();
    // The free desk has no spot of its own: it lies between the two taken desks' spots.
    ASSERT_EQ(count(*aside, "desk"), 8);
    const QRectF left = aside->hit(QStringLiteral("desk"), 6)->rect,
                 right = aside->hit(QStringLiteral("desk"), 7)->rect;
    const QRect tile = QRectF(QPointF(left.right() + 6, left.top()), QPointF(right.left() - 6, left.bottom()))
                           .toAlignedRect()
                           .adjusted(1, 1, -1, -1);
    ASSERT_FALSE(tile.isEmpty());
    const QRect tilePixels(tile.topLeft() * ratio, tile.size() * ratio);
    // Frames at the slow loops' cadence through three runs of the ripple (1800 ms), checked in the faint end of each.
    int checked = 0;
    for (double at = 0; at < 5400; at += 2 * FrameTicker::kLoopFrameMs) {
        clock.now = at;
        aside->advanceLoops();
        QCoreApplication::processEvents();
        const double phase = std::fmod(at, 1800.0) / 1800.0;
        if (phase < 0.8) continue;
        SCOPED_TRACE(at);
        const QImage expected = onPage(whole, ratio);
        QList<std::pair<const char*, QImage>> shots{{"window's screenshot", inGrab(*aside)}};
        if (const auto shown = onScreen(*aside)) shots.append({"screen", *shown});
        for (const auto& [where, shot] : shots) {
            SCOPED_TRACE(where);
            const Difference desk = difference(shot.copy(tilePixels), expected.copy(tilePixels));
            EXPECT_LE(desk.largest, kTolerance)
                << desk.pixels << " pixels of the free desk differ, in " << desk.where.x() << "," << desk.where.y()
                << " " << desk.where.width() << "x" << desk.where.height();
            const Difference all = difference(shot, expected);
            EXPECT_LE(all.largest, kTolerance)
                << all.pixels << " pixels differ, in " << all.where.x() << "," << all.where.y() << " "
                << all.where.width() << "x" << all.where.height();
        }
        ++checked;
    }
    EXPECT_GE(checked, 12);
}

// The cards with a turning outline, away from the window's corner, frame by
// frame in a window: what the window shows of each, on the screen and in its
// own screenshot, is what the card painted whole shows at that time.
TEST(OfficeLayers, TurningOutlinesInAWindowLookAsPaintedWhole) {
    const QList<Sample> all = samples();
    for (const int sample : {0, 2}) {  // the talking office and the own office knocked on
        const Sample& s = all[sample];
        SCOPED_TRACE(s.name);
        ClockScope clock;
        QWidget window;
        window.resize(520, 420);
        std::unique_ptr<OfficeView> card = s.make();
        card->setParent(&window);
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        card->setGeometry(130, 90, s.width, card->heightFor(s.width));
        std::unique_ptr<OfficeView> whole = s.make();
        whole->setLayered(false);
        showAt(*whole, s.width);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const qreal ratio = card->devicePixelRatioF();
        for (int frame = 1; frame <= 12; ++frame) {
            clock.now = frame * 3.5 * FrameTicker::kLoopFrameMs;
            card->advanceLoops();
            QCoreApplication::processEvents();
            SCOPED_TRACE(clock.now);
            const QImage expected = onPage(*whole, ratio);
            QList<std::pair<const char*, QImage>> shots{{"window's screenshot", inGrab(*card)}};
            if (const auto shown = onScreen(*card)) shots.append({"screen", *shown});
            for (const auto& [where, shot] : shots) {
                SCOPED_TRACE(where);
                const Difference d = difference(shot, expected);
                EXPECT_LE(d.largest, kTolerance) << d.pixels << " pixels differ, in " << d.where.x() << ","
                                                 << d.where.y() << " " << d.where.width() << "x" << d.where.height();
            }
        }
        card->setParent(nullptr);
    }
}
