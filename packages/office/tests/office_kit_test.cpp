/*
 * Checks the layout, timing, colour, text and painting helpers behind the office widgets by
 * calling them directly with fixed inputs, without opening a window. Many tests walk a table of
 * cases and compare the results with values worked out by hand. Times and run fractions are passed
 * in as numbers, so nothing here waits on a clock. Painted results are rendered into a QImage and
 * read back pixel by pixel, either against a threshold or against a second rendering. The tests
 * keep their data local and do not depend on each other's order.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "shared/theme/motion.h"
#include "widgets/office_controls.h"
#include "widgets/office_kit.h"

using namespace office::kit;

TEST(OfficeKit, MasonryPacksIntoTheShortestColumnLeftmostOnNearTies) {
    struct Case {
        const char* name;
        int columns;
        double width;
        QList<double> heights;
        // Expected column index for each child; the trailing underscore keeps it apart from the
        // column count above.
        QList<int> columns_;
        QList<double> tops;
        double height;
    };
    // With a gap of 10, the first case leaves its columns ending at 100, 300 and 100 after three
    // children. The fourth child goes to the left one of the two equal columns, at 100 + 10 = 110,
    // and the total stays 300, the tallest column. No gap is counted after the last child: 40 + 10
    // + 60 gives 110.
    const QList<Case> cases{
        {"three columns", 3, 860, {100, 300, 100, 100}, {0, 1, 2, 0}, {0, 0, 0, 110}, 300},
        {"0.4 apart goes left", 2, 400, {100, 100.4, 50}, {0, 1, 0}, {0, 0, 110}, 160},
        {"0.6 apart goes right", 2, 400, {100.6, 100, 50}, {0, 1, 1}, {0, 0, 110}, 160},
        {"no columns: one", 0, 300, {40, 60}, {0, 0}, {0, 50}, 110},
        {"one column", 1, 300, {40, 60}, {0, 0}, {0, 50}, 110},
        {"no children", 3, 500, {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MasonryResult r = arrangeMasonry(c.columns, 10, c.width, c.heights);
        // Stops the case here on a wrong count, because the loop below indexes the expected lists
        // by the result's size.
        ASSERT_EQ(r.places.size(), c.heights.size());
        // A column count of 0 is laid out as one column, so the expected width must use the same
        // lower bound.
        const int n = std::max(c.columns, 1);
        EXPECT_DOUBLE_EQ(r.columnWidth, (c.width - (n - 1) * 10) / n);
        EXPECT_DOUBLE_EQ(r.width, c.width);
        for (int i = 0; i < r.places.size(); ++i) {
            EXPECT_EQ(r.places[i].column, c.columns_[i]) << "child " << i;
            EXPECT_DOUBLE_EQ(r.places[i].offset.y(), c.tops[i]) << "child " << i;
            // At width 860 three columns are (860 - 20) / 3 = 280 wide, so they start at 0, 290
            // and 580.
            EXPECT_DOUBLE_EQ(r.places[i].offset.x(), c.columns_[i] * (r.columnWidth + 10)) << "child " << i;
        }
        EXPECT_DOUBLE_EQ(r.height, c.height);
    }
}

// Covers the form that takes a child count and a measuring callback, which receives the column
// width already worked out. At width 5 two columns would come to (5 - 10) / 2 = -2.5, so the
// expected width there is 0; a single column has no gap and keeps the full 5.
TEST(OfficeKit, MasonryDryLayoutMeasuresWhatLayoutPlaces) {
    // Children whose height depends on the column width (text wrapping).
    auto heightOf = [](int i, double columnWidth) { return 40 + (i % 3) * 5000.0 / columnWidth; };
    for (int columns : {1, 2, 3}) {
        int measured = 0;
        // The comma expression counts the call before returning the height, so a second measuring
        // pass over the children would show up as more than 7.
        const MasonryResult dry =
            arrangeMasonry(columns, 10, 870, 7, [&](int i, double c) { return ++measured, heightOf(i, c); });
        const MasonryResult laid = arrangeMasonry(columns, 10, 870, 7, heightOf);
        EXPECT_EQ(measured, 7) << "each child measured once";
        EXPECT_DOUBLE_EQ(dry.height, laid.height);
        EXPECT_DOUBLE_EQ(dry.width, laid.width);
        // A narrow width never gives a negative column.
        EXPECT_EQ(arrangeMasonry(columns, 10, 5, 1, heightOf).columnWidth, columns == 1 ? 5 : 0);
    }
}

TEST(OfficeKit, DashesCoverThreeOfEverySixUnitsAndEndAtTheContour) {
    struct Case {
        double length;
        QList<QPair<double, double>> spans;
    };
    // A last dash is cut at the contour's length, as 12 to 14 shows. At length 12 the next dash
    // would start exactly at the end and is left out, so there are no empty spans.
    const QList<Case> cases{
        {14, {{0, 3}, {6, 9}, {12, 14}}},
        {12, {{0, 3}, {6, 9}}},
        {2, {{0, 2}}},
        {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(dashSpans(c.length), c.spans) << c.length;
}

TEST(OfficeKit, SeatOutlinesAreCirclesDashedOrSolid) {
    // A 32 × 32 box with corner radius 16: drawn points lie on the circle of radius 15.5.
    for (bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "solid" : "dashed");
        const QPainterPath path = outlinePath(QRectF(0, 0, 32, 32), 16, solid);
        int onCircle = 0;
        int samples = 0;
        // The step adds up rounding errors, so the samples are counted in the loop instead of
        // being taken as 101.
        for (double at = 0; at <= 1.0; at += 0.01) {
            const QPointF p = path.pointAtPercent(at);
            ++samples;
            // The comparison adds 1 or 0. The 0.2 leaves room for curves that only approximate a
            // circle.
            onCircle += std::abs(std::hypot(p.x() - 16, p.y() - 16) - 15.5) < 0.2;
        }
        EXPECT_EQ(onCircle, samples);
        // Solid: one closed outline about 2π·15.5 long; dashed: about half of it.
        const double full = 2 * M_PI * 15.5;
        // QPainterPath::length does not count the jumps between subpaths, so a dashed path
        // measures only its drawn parts. A contour of 97.39 with dashes of 3 in every 6 has 16
        // whole dashes and a tail of 1.39, 49.39 in all against a half of 48.69, hence the wider
        // tolerance.
        if (solid)
            EXPECT_NEAR(path.length(), full, 1.0);
        else
            EXPECT_NEAR(path.length(), full / 2, 3.0);
    }
}

TEST(OfficeKit, LoopsRunTheirCountThenRestAtTheEnd) {
    struct Case {
        const char* name;
        LoopSpec spec;
        double elapsed;
        double value;
        int runs;
        bool finished;
    };
    // Specs read period, reverse, starting phase and run count, where no count means endless.
    // Reversing from phase 1/3, 900 ms is one full period: 1/3 + 1 = 4/3, which folds back to 2/3.
    // For three runs of 1800 ms, 2700 ms is 1.5 periods: one run completed, half-way through the
    // second. Exactly 5400 ms already counts as finished and rests at 1 instead of wrapping to 0.
    const QList<Case> cases{
        {"endless from its phase", {1000, false, 0.5, std::nullopt}, 250, 0.75, 0, false},
        {"endless wraps to 0", {1000, false, 0.5, std::nullopt}, 750, 0.25, 0, false},
        {"reverse goes back", {900, true, 0, std::nullopt}, 1350, 0.5, 0, false},
        {"reverse from its phase", {900, true, 1.0 / 3, std::nullopt}, 900, 2.0 / 3, 0, false},
        {"three runs: in the second", {1800, false, 0, 3}, 2700, 0.5, 1, false},
        {"three runs: in the third", {1800, false, 0, 3}, 4000, 4000.0 / 1800 - 2, 2, false},
        {"three runs: done", {1800, false, 0, 3}, 5400, 1, 3, true},
        {"three runs: long after", {1800, false, 0, 3}, 60000, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopState s = loopAt(c.spec, c.elapsed, false);
        EXPECT_NEAR(s.value, c.value, 1e-9);
        EXPECT_EQ(s.completedRuns, c.runs);
        EXPECT_EQ(s.finished, c.finished);
        // Disabled animations: the starting value, whatever the time.
        EXPECT_DOUBLE_EQ(loopAt(c.spec, c.elapsed, true).value, c.spec.initial);
    }
}

TEST(OfficeKit, RipplesEqualiserBadgeAndHandFollowTheirCurves) {
    // Ripples: scale and opacity along the run; the online ripple is done expanding at 70 %.
    struct RippleCase {
        const char* name;
        // Held by reference, so the spec has to outlive the table.
        const RippleSpec& spec;
        double v;
        double scale;
        double opacity;
    };
    const QList<RippleCase> ripples{
        {"desk start", liveDeskRipple(), 0, 1.0, 0.9},
        {"desk end", liveDeskRipple(), 1, 1.6, 0},
        {"desk middle", liveDeskRipple(), 0.5, 1.0 + 0.6 * easeOut(0.5), 0.9 * (1 - easeOut(0.5))},
        {"online start", onlineRipple(), 0, 0.8, 0.75},
        {"online at 70 %", onlineRipple(), 0.7, 2.2, 0},
        {"online after", onlineRipple(), 0.9, 2.2, 0},
    };
    for (const auto& c : ripples) {
        SCOPED_TRACE(c.name);
        const RippleFrame f = rippleAt(c.spec, c.v);
        EXPECT_NEAR(f.scale, c.scale, 1e-9);
        EXPECT_NEAR(f.opacity, c.opacity, 1e-9);
    }
    // The two knock ripples are half a run apart, so one is half-way when the other starts.
    EXPECT_EQ(knockRipple(0).phase, 0.0);
    EXPECT_EQ(knockRipple(1).phase, 0.5);
    EXPECT_EQ(onlineRipple().runs, 3);

    // The curves themselves: ease-in-out is symmetric, ease-out leads.
    EXPECT_NEAR(ease(0.5), 0.5, 1e-6);
    EXPECT_NEAR(ease(0.25) + ease(0.75), 1.0, 1e-6);
    EXPECT_GT(easeOut(0.25), 0.25);
    // Inputs outside 0 to 1 are held at the curve's ends.
    EXPECT_EQ(ease(-1), 0);
    EXPECT_EQ(easeOut(2), 1);

    // Equaliser bars: 3 to 12 high, each from its own phase.
    EXPECT_DOUBLE_EQ(eqBarHeight(0), 3);
    EXPECT_DOUBLE_EQ(eqBarHeight(1), 12);
    // Starting phases of 0, 1/3 and 2/3 with one shared period keep the three bars out of step.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(eqBarLoop(i).initial, i / 3.0);
        EXPECT_TRUE(eqBarLoop(i).reverse);
        EXPECT_EQ(eqBarLoop(i).periodMs, 900);
    }

    // The live badge's dot fades to 30 % at half period and back.
    EXPECT_NEAR(badgeDotOpacity(0), 1.0, 1e-9);
    EXPECT_NEAR(badgeDotOpacity(0.5), 0.3, 1e-6);
    EXPECT_NEAR(badgeDotOpacity(0.25), badgeDotOpacity(0.75), 1e-6);

    // The hand knocks twice in the first half and rests in the second.
    struct HandCase {
        double t;
        double shift;
    };
    for (const HandCase& c : QList<HandCase>{{0, 0}, {0.125, 6}, {0.25, 0}, {0.375, 6}, {0.6, 0}, {0.9, 0}}) {
        const HandPose pose = knockingHandAt(c.t);
        EXPECT_NEAR(pose.shift, c.shift, 1e-9) << c.t;
        // The tilt is proportional to the shift: 6 gives -8 degrees, and at rest both are 0.
        EXPECT_NEAR(pose.angleDegrees, -8 * c.shift / 6, 1e-9) << c.t;
    }
}

TEST(OfficeKit, OrbitSparkStartsAtTheTopAndTurnsClockwise) {
    struct Case {
        double v;
        QPointF direction;  // screen coordinates, y down
    };
    for (const Case& c : QList<Case>{{0, {0, -1}}, {0.25, {1, 0}}, {0.5, {0, 1}}, {0.75, {-1, 0}}}) {
        const QPointF d = sparkDirection(c.v);
        EXPECT_NEAR(d.x(), c.direction.x(), 1e-9) << c.v;
        EXPECT_NEAR(d.y(), c.direction.y(), 1e-9) << c.v;
    }
    // The painted sweep: the brightest stop (0.86) sits 0.86 of a turn
    // clockwise from the top, i.e. a little left of the top, at v = 0.
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter p(&image);
        QConicalGradient sweep(QPointF(100, 100), conicalStartAngle(0));
        // QConicalGradient runs counter-clockwise while the sweep turns clockwise, so the stops
        // are mirrored: 0.86 is set at 0.14.
        for (const auto& [stop, color] : orbitStops(Frame::voice)) sweep.setColorAt(1.0 - stop, color);
        p.fillRect(image.rect(), sweep);
    }
    auto lightness = [&](double turn) {
        const QPointF d = sparkDirection(turn);
        return QColor(image.pixel(int(100 + 80 * d.x()), int(100 + 80 * d.y()))).lightness();
    };
    EXPECT_GT(lightness(0.86), lightness(0.3));
    // 0.14 is the mirror image of 0.86 across the vertical, so a sweep turning the wrong way would
    // fail here.
    EXPECT_GT(lightness(0.86), lightness(0.14));
    EXPECT_EQ(frameText(Frame::knock), "_Frame.knock");
    EXPECT_EQ(orbitTiming(Frame::knock).turnMs, 2000);
    EXPECT_EQ(orbitTiming(Frame::voice).breathMs, 1100.0);
    EXPECT_FALSE(orbitTiming(Frame::self).breathMs);
}

// The turning outline is filled in the strips along the card's edges: it
// matches the outline stroked as a path, at any size, fraction of a pixel,
// pixel ratio and turn.
TEST(OfficeKit, TheOrbitOutlineInBandsMatchesTheStrokedOutline) {
    struct Case {
        QRectF box;
        qreal ratio;
        Frame frame;
        double v;
    };
    // Mixes whole and fractional boxes with pixel ratios of 1, 1.5 and 2, since strip edges that
    // fall between device pixels are where seams or doubled coverage would appear.
    const QList<Case> cases{{{10, 10, 186, 126}, 1, Frame::voice, 0},
                            {{10.4, 9.6, 181.2, 130.5}, 1, Frame::knock, 0.3},
                            {{12.25, 8.75, 60, 40}, 2, Frame::voice, 0.72},
                            {{5, 5, 220, 300}, 1.5, Frame::self, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.width());
        auto paint = [&](bool inBands) {
            // The image is sized in device pixels, with a margin of 10 logical units past the box:
            // the first case gives 206 × 146.
            const QSize size = (QSizeF(c.box.right() + 10, c.box.bottom() + 10) * c.ratio).toSize();
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // Set before the painter is created, so both renderings draw in the same logical
            // coordinates.
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            office::controls::drawOrbitOutline(p, c.box, 8, c.frame, c.v, inBands);
            return image;
        };
        const QImage bands = paint(true), stroked = paint(false);
        int differing = 0, drawn = 0;
        for (int y = 0; y < bands.height(); ++y)
            for (int x = 0; x < bands.width(); ++x) {
                const QColor a = bands.pixelColor(x, y), b = stroked.pixelColor(x, y);
                drawn += b != QColor(Qt::white);
                // A pixel differs when its worst colour channel is more than 12 of 255 off, which
                // lets small antialiasing differences pass.
                differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())}) > 12;
            }
        // Two blank images would match as well, so the stroked one must have more coloured pixels
        // than the box's perimeter, 2 × (186 + 126) = 624 in the first case.
        EXPECT_GT(drawn, 2 * (c.box.width() + c.box.height()) * c.ratio);
        EXPECT_EQ(differing, 0);
    }
}

TEST(OfficeKit, InitialsTintsAndHex) {
    struct Case {
        QString name;
        QString initials;
    };
    // The initials come from the first two words, not the first and last. Any whitespace separates
    // words, including a tab, and a blank name gives a question mark.
    for (const Case& c : QList<Case>{
             {"Ana Maria Pop", "AM"}, {"  bo  ", "B"}, {"", "?"}, {"   ", "?"}, {"élan vital", "ÉV"}, {"x\ty", "XY"}})
        EXPECT_EQ(initials(c.name), c.initials) << c.name.toStdString();

    // h = h × 31 + c over UTF-16 units, modulo 2^32, then modulo 7.
    auto expected = [](const QString& name) {
        quint64 h = 0;
        // The 64-bit type holds h × 31 + c without overflow before it is reduced. For "Bo": 66 ×
        // 31 + 111 = 2157, and 2157 modulo 7 is 1, the second tint.
        for (QChar c : name) h = (h * 31 + c.unicode()) % (quint64(1) << 32);
        return int(h % 7);
    };
    // The order matters as much as the colours: moving an entry changes the tint of the names that
    // hash to it.
    const QList<QColor> tints{QColor("#0F766E"), QColor("#7C3AED"), QColor("#D97706"), QColor("#2563EB"),
                              QColor("#DC2626"), QColor("#0E9F6E"), QColor("#5B6675")};
    EXPECT_EQ(tintOf(""), tints[0]);
    for (const QString& name : {QStringLiteral("Bo"), QStringLiteral("Ana Maria Pop"), QStringLiteral("Ωmega"),
                                QStringLiteral("a very long name that wraps the hash around")})
        EXPECT_EQ(tintOf(name), tints[expected(name)]) << name.toStdString();

    // The alpha is dropped, the digits are lower case, and single-digit channels are padded to
    // two.
    EXPECT_EQ(hex(QColor(0x0F, 0x76, 0x6E, 0x20)), "#0f766e");
    EXPECT_EQ(hex(QColor(1, 2, 3)), "#010203");
    // Minutes are not carried into hours.
    EXPECT_EQ(clockText(75 * 60 + 5), "75:05");
    EXPECT_EQ(clockText(59), "00:59");
    EXPECT_EQ(clockText(-5), "00:55");
}

TEST(OfficeKit, EveryIconRendersInItsColour) {
    // Casting the index relies on the icon values running from 0 to kIconCount - 1 without gaps.
    for (int i = 0; i < kIconCount; ++i) {
        const Icon icon = Icon(i);
        SCOPED_TRACE(iconText(icon).toStdString());
        const QString svg = iconSvg(icon, QColor(0xDC, 0x26, 0x26));
        EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 24 24\"")));
        EXPECT_TRUE(svg.contains(QStringLiteral("stroke=\"#dc2626\"")));
        const QImage image = iconPixmap(icon, 48, QColor(0xDC, 0x26, 0x26)).toImage();
        int drawn = 0;
        bool onlyColour = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Skips the background and the soft antialiased edges, where a faint pixel's
                // colour is too imprecise to judge.
                if (c.alpha() < 200) continue;
                ++drawn;
                // Leaves room around the requested red of 220 and green of 38; one wrong pixel
                // keeps the flag false.
                onlyColour &= c.red() > 180 && c.green() < 70;
            }
        // Without this an icon that draws nothing would pass the colour check.
        EXPECT_GT(drawn, 20);
        EXPECT_TRUE(onlyColour);
    }
    EXPECT_EQ(iconText(Icon::globe), "_I.globe");
    EXPECT_EQ(iconText(Icon::arrowRight), "_I.arrowRight");
}
