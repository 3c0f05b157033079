// The office page's painting: a floor of 60 offices (10 in a live
// conversation, 5 with a colleague knocking) and 6 rooms, with every loop
// running, painted offscreen one frame at a time on the frame ticker's
// clock; and the same floor with animations disabled, where no loop runs.
// A frame is what a window shows of the page: the content's top 1216 × 900,
// painted into the window's backing store. Target: at most 8 ms.
//
// The raster engine hands the fill of any shape taller than about 96 lines
// to its thread pool, and waking it cost more than the fills: the card
// frames, the orbit's body (and its sweep while it rests), the faces with
// initials and each step of a ripple's growth are drawn once into pictures
// and copied unsmoothed at whole pixels. On the shared 8-core machine (load
// 5 to 10), CPU a frame: every loop running 11.3 to 12.7 ms (before: 21.7 to
// 24.0), animations disabled 3.9 to 5.3 ms (before: 16.3 to 17.2).
//
// Since the orbits' turning outlines fill only the strips along the card's
// edges that hold them (their coverage drawn once per size, the gradient
// kept where it covers, no strip taller than 64 lines), the speaking halos
// grow in pictures, and the texts are found by font without writing out its
// key, on the same machine (load 19), before and after in turn: every loop
// running, CPU a frame 13.0 and 10.0 ms before, 5.6 and 5.9 ms after (by the
// clock 21.3 and 13.9 ms before, 6.6 and 7.1 ms after); animations disabled
// 3.6 and 3.7 ms before, 3.1 and 3.5 ms after. With the seats' and pills'
// outlines drawn once as well, the same machine quiet (load 2.5), three runs
// each, by the clock and CPU: every loop running 11.1, 11.5 and 10.5 ms
// before (CPU 9.7, 10.2, 9.3), 3.6, 6.0 and 4.5 ms after (CPU 3.5, 5.8,
// 4.4); animations disabled 3.3 ms before, 2.5 to 2.7 ms after.
//
// The cards stand opaque, so that the window repaints one only when it is
// marked itself: each frame marks every view (`views_painted_per_frame`
// says how many painted). Every loop running, CPU 4.2 ms before, 2.3 ms
// after; animations disabled 1.0 ms with the marking (0.5 ms before, unmarked).
#include <ctime>
#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include "shared/theme/motion.h"
#include "testing/benchmark_main.h"
#include "widgets/office_cells.h"
#include "widgets/office_kit.h"

namespace {

using namespace office;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;

office_domain::OfficePersonEntity person(int i) {
    return {QStringLiteral("p%1").arg(i), QStringLiteral("Person %1 Name").arg(i), std::nullopt, i % 7 == 3};
}

// The floor as the page lays it out 1400 wide: three room columns, five office columns, the floor list.
struct Floor {
    QWidget host;
    QList<OfficeView*> views;

    Floor() {
        host.resize(1216, 2600);
        double now = 0;
        int next = 0;
        const QList<OfficeRoomKind> kinds{OfficeRoomKind::reception, OfficeRoomKind::stage,   OfficeRoomKind::meeting,
                                          OfficeRoomKind::meeting,   OfficeRoomKind::meeting, OfficeRoomKind::stage};
        QList<RoomCard*> rooms;
        for (int r = 0; r < 6; ++r) {
            office_domain::OfficeRoomEntity room;
            room.id = QStringLiteral("r%1").arg(r);
            room.name = QStringLiteral("Room %1").arg(r);
            room.kind = kinds[r];
            room.capacity = 8;
            for (int i = 0; i < 5; ++i) room.present.append(person(next++));
            if (room.kind != OfficeRoomKind::reception) {
                room.liveSince = common::DateTime::now();
                room.speakerId = room.present.first().id;
                room.raisedHandIds = {room.present[1].id};
            }
            auto* card = new RoomCard(&host);
            card->setRoom(room, std::nullopt, [] {});
            rooms.append(card);
        }
        const auto masonry =
            kit::arrangeMasonry(3, 10, 860, 6, [&](int i, double c) { return rooms[i]->heightFor(int(c)); });
        double y = 0;
        for (int i = 0; i < 6; ++i) {
            rooms[i]->setGeometry(int(masonry.places[i].offset.x()), int(masonry.places[i].offset.y()),
                                  int(masonry.columnWidth), rooms[i]->heightFor(int(masonry.columnWidth)));
            views.append(rooms[i]);
        }
        y = masonry.height + 40;
        const double cell = (968 - 4 * 10) / 5.0;
        for (int i = 0; i < 60; ++i) {
            office_domain::OfficeEntity o;
            o.id = QStringLiteral("o%1").arg(i);
            o.title = QStringLiteral("Colleague %1").arg(i);
            o.status = i < 10 ? OfficeStatus::talking : i < 50 ? OfficeStatus::inOffice : OfficeStatus::offline;
            if (o.status != OfficeStatus::offline) o.occupant = person(100 + i);
            if (i >= 10 && i < 15) o.knocker = person(200 + i);
            auto* card = new OfficeCard(&host);
            card->setOffice(o, false, {});
            card->setGeometry(int((i % 5) * (cell + 10)), int(y + (i / 5) * 134), int(cell),
                              card->heightFor(int(cell)));
            views.append(card);
        }
        office_domain::OfficeFloorEntity floor;
        floor.id = QStringLiteral("f1");
        floor.name = QStringLiteral("Ground");
        for (int i = 0; i < 20; ++i) floor.desks.append({person(300 + i), i < 4});
        auto* aside = new FloorAside(&host);
        aside->setFloors({floor, floor}, QStringLiteral("f1"), nullptr);
        aside->setGeometry(984, 0, 232, aside->heightFor(232));
        views.append(aside);
        Q_UNUSED(now);
        host.show();
    }
};

// Counts the paints the views receive: a frame that paints no view measures nothing.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    qint64 paints = 0;
};

void paintFrames(benchmark::State& state, bool disabled) {
    shared::motion::setAnimationsDisabled(disabled);
    double now = 0;
    FrameTicker::instance().setClock([&now] { return now; });
    {
        Floor floor;
        // The window shows the top of the floor; the rest lies below its edge.
        floor.host.resize(1216, 900);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        floor.host.repaint();  // lays out and starts the loops
        PaintCount count;
        for (OfficeView* view : std::as_const(floor.views)) view->installEventFilter(&count);
        for (auto _ : state) {
            now += 16;
            // The cards stand opaque: the window repaints them only when they are marked themselves.
            for (OfficeView* view : std::as_const(floor.views)) view->update();
            floor.host.repaint();
        }
        state.counters["views_painted_per_frame"] =
            double(count.paints) / double(std::max<int64_t>(1, state.iterations()));
        for (OfficeView* view : std::as_const(floor.views)) view->removeEventFilter(&count);
        state.counters["running_loops"] = FrameTicker::instance().viewCount();
        state.counters["ticker_running"] = FrameTicker::instance().running() ? 1 : 0;
    }
    FrameTicker::instance().setClock(nullptr);
    shared::motion::setAnimationsDisabled(std::nullopt);
}

// The floor left alone on screen for two seconds a round, every loop
// running on the ticker's own clock and cadence, after 12 s in which the
// turning outlines make the steps of their turn: the share of one core the
// process spends (CPU time over the clock's), which the page's aim puts at
// 3 % at most. On the shared 15-core machine (load 19): 26 % at 30 frames a
// second, every card with a loop repainting whole at each frame. Load 11 to
// 18, before and after in turn: 27.5 to 30.8 % before; with the cards' still
// parts painted once into layers and only the loops' areas repainted at
// their cadence (the outlines at 30 frames a second, the rest at 15), 6.8
// and 6.9 % after (11.3 % in the first six seconds, while the outlines still
// make their steps). The frame of the whole floor: CPU 10.4 ms before, 4.2
// to 5.7 ms after; with animations disabled 4.4 ms before, 0.4 to 0.5 ms after.
// The rest is the window's own repaint of 20-odd small areas at each frame
// (its background under them, a painter each, the flush) and the outlines.
// A profile of that then: the views' own frames 55 % (the outlines 17, the
// ripples 6, the raised hands 5, the equalisers 4), the window's background
// under them 14 %, adding up the areas 10 %, writing out the keys of kept
// pictures (doubles) 7 %. Since the cards stand opaque on the page (the
// window paints nothing under them; a turning outline copies its edge,
// composed over the page once per glow step, in place of the pixels under
// it), the hand, the equaliser bars and the live dot are drawn once per step
// of their pose, pieces of a stack left blank are not drawn and the edge's
// pictures are found by whole numbers, medians of three runs, before and
// after in turn: 6.2 % before (6.2, 5.7, 7.2; load 11 to 15), 5.4 % after
// (5.6, 5.4, 5.2; load 10); at load 18 to 20 4.9 % (5.1, 4.9, 4.7). The frame
// of the whole floor: CPU 4.2 ms before, 2.3 ms after. Still above the aim of
// 3 %: what is left is spread over the outlines' copies (13 %), the kept
// pictures of the ripples and halos (13 %), Qt's adding up of the areas (8 %)
// and its painter per view, and the ticker (7 %).
//
// A profile of the measured seconds since (the warm-up left out): the views'
// frames 58 % of the process's work (the outlines 8, the ripples 4, the
// pictures' blits 7, their lookup by key 5 to 7), the window's paint of each
// view around them 10 %, the ticker and its timer 8 %, reading the
// reduced-motion variable at each ask 3 to 4 %, adding up regions 6 %; in
// Qt itself the blends of pixels clipped to the loops' areas (which are not
// rectangles, so the engine clips every blit span by span). Since the loops
// take a frame every 40 ms, the slower ones every 80 ms (they took 33 and 66:
// each frame repaints every card whose loop moves), each cadence's area is
// added up once with the layers, the pixels of parts alone in them are
// found once, the ripples write the still part of their keys once and the
// variable is read once, medians of five runs, before and after in turn on
// the shared 15-core machine at load 6 to 10: 5.9 % before (6.3, 6.8, 5.7,
// 5.9, 5.7), 4.6 % after (5.3, 5.5, 4.6, 4.3, 4.5); at load 16 to 25, three
// runs each, 3.9 % before (4.1, 3.9, 3.5), 3.7 % after (3.1, 4.0, 3.7): the
// share moves with the machine's state more than with its load. Still above the aim of 3 % on a quiet
// machine: the rest is the window's paint machinery per moving card and the
// span-by-span clipping of the blits in the outlines' rings.
//
// A profile of a frame of the loops alone since (BM_OfficeFloorLoopFrame
// under callgrind): the turning outlines 58 % of it, half their edge's
// copies, half their sweep's blends, every one clipped span by span to the
// window's repaint; and with the ticks' own jitter the outlines' 256 steps a
// turn kept making new looks (an arc tangent a pixel) long after the warm-up.
// Since a turning outline shows the pose at the start of its 40 ms frame (a
// turn shows the same looks each time round, made in its first turn) and its
// pictures are drawn within each rectangle of what they cover of the
// repaint, one clip a rectangle, so that the engine copies and blends whole
// lines, medians of five runs, before and after in turn on the shared
// 15-core machine: at load 9 to 11, 3.65 % before (3.65, 3.77, 3.45, 3.54,
// 3.65), 3.38 % after (3.38, 3.41, 3.02, 3.49, 3.18); at load 4 to 13, 3.60 %
// before (3.71, 3.60, 3.43, 3.74, 3.55), 3.06 % after (3.47, 3.06, 3.42,
// 3.01, 2.99), and with the pose alone 3.54 % (3.65, 3.54, 3.69, 3.52, 3.52).
// A frame of the loops alone, the process's CPU at load 10: 603 µs before
// (501, 701, 471, 603, 682), 515 µs after (492, 806, 515, 553, 506); the
// frame of the whole floor 3.06 ms before, 3.26 ms after (within its noise).
// The aim of 3 % is met on the quieter runs only: what is left is Qt's paint
// of each moving card (a painter, its clip and adding up the areas of 17
// views a frame) and the clips themselves, one per rectangle of each ring.
constexpr int kWarmUpMs = 12000;

void BM_OfficeFloorIdle(benchmark::State& state) {
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    Floor floor;
    floor.host.resize(1216, 900);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    floor.host.repaint();
    // The turning outlines make each step of their turn once: a few turns first.
    {
        QEventLoop loop;
        QTimer::singleShot(kWarmUpMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double from = cpuNow();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += cpuNow() - from;
        wall += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["core_percent"] = wall > 0 ? 100 * cpu / wall : 0;
    int layers = 0;
    for (const OfficeView* view : std::as_const(floor.views)) layers += view->layerPaints();
    state.counters["layer_paints"] = layers;
    state.counters["frames_per_second"] = 1000.0 / FrameTicker::instance().interval();
}

[[gnu::noinline]] void measuredLoopFrame(const std::function<void()>& frame) { frame(); }

// The floor left alone, one frame of its loops at a time on the ticker's
// clock: each view whose loop is due marks the areas that move and the
// window repaints them, as at each tick of the frame ticker. The clock steps
// evenly, so this counts the same work from run to run (under callgrind too).
void BM_OfficeFloorLoopFrame(benchmark::State& state) {
    double now = 0;
    FrameTicker::instance().setClock([&now] { return now; });
    {
        Floor floor;
        floor.host.resize(1216, 900);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        floor.host.repaint();
        const auto frame = [&] {
            now += FrameTicker::kLoopFrameMs;
            for (OfficeView* view : std::as_const(floor.views))
                if (view->animates()) view->advanceLoops();
            QCoreApplication::processEvents();
        };
        // Two turns of the slowest outline: every look of a turn is made once.
        for (int i = 0; i < 2 * 7000 / FrameTicker::kLoopFrameMs; ++i) frame();
        PaintCount count;
        for (OfficeView* view : std::as_const(floor.views)) view->installEventFilter(&count);
        // callgrind's --toggle-collect='*measuredLoopFrame*' counts these frames alone.
        for (auto _ : state) measuredLoopFrame(frame);
        state.counters["views_painted_per_frame"] =
            double(count.paints) / double(std::max<int64_t>(1, state.iterations()));
        for (OfficeView* view : std::as_const(floor.views)) view->removeEventFilter(&count);
    }
    FrameTicker::instance().setClock(nullptr);
}

void BM_OfficeFloorFrame(benchmark::State& state) { paintFrames(state, false); }
void BM_OfficeFloorFrameAnimationsDisabled(benchmark::State& state) { paintFrames(state, true); }

}  // namespace

BENCHMARK(BM_OfficeFloorFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeFloorFrameAnimationsDisabled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeFloorLoopFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OfficeFloorIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
