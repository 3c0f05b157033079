/*
 * Pins the design system's values and the rules that derive from them: palette colours, text
 * styles, screen scaling, gaps, name hashes, initials and the colour picked for a string. Most
 * tests walk a table of inputs and expected results and name the failing row. Palette and text
 * checks mostly compare fixed values, while scaling also goes through the shared ScreenScale
 * instance, whose view size decides what units and SpaceExtension return. That instance outlives a
 * single test, so the size set last stays in force for whatever runs later in the process.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/space.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/utils/name_badges.h"

using namespace shared;

namespace {

// One row of a colour table. `expected` is written as 0xAARRGGBB, the layout QColor::rgba()
// returns, so the two compare directly.
struct PaletteCase {
    const char* name;
    QColor actual;
    quint32 expected;
};

}  // namespace

// Expected colours are written out as numbers and not taken from the palette, so an accidental
// edit of a member shows up here. A deliberate change has to be made in both places.
TEST(AppColorsTest, EveryMemberHasItsValue) {
    const PaletteCase cases[] = {
        {"foreground.s1", AppColors::foreground.s1, 0xFF0B1420},
        {"foreground.s2", AppColors::foreground.s2, 0xFF3F4A5A},
        {"foreground.s3", AppColors::foreground.s3, 0xFF5B6675},
        {"foreground.s4", AppColors::foreground.s4, 0xFF8A95A4},
        {"foreground.s5", AppColors::foreground.s5, 0xFFB5BCC5},
        {"white.s1", AppColors::white.s1, 0xFFFFFFFF},
        {"primary.s1", AppColors::primary.s1, 0xFF0FB16C},
        {"primary.s2", AppColors::primary.s2, 0xFFE2F6ED},
        {"primary.s3", AppColors::primary.s3, 0xFFD1FAE1},
        {"red.s1", AppColors::red.s1, 0xFFCF2A2A},
        {"red.s2", AppColors::red.s2, 0xFFFF5C33},
        {"red.s3", AppColors::red.s3, 0xFFFD6F23},
        {"red.s4", AppColors::red.s4, 0xFFFDBA23},
        {"red.s5", AppColors::red.s5, 0xFFFD9D23},
        {"red.s6", AppColors::red.s6, 0xFFF98E73},
        {"red.s7", AppColors::red.s7, 0xFFFD8C22},
        {"red.s8", AppColors::red.s8, 0xFFFFD7AE},
        {"secondary.s1", AppColors::secondary.s1, 0xFFBED9D7},
        {"secondary.s2", AppColors::secondary.s2, 0xFF0F766E},
        {"secondary.s3", AppColors::secondary.s3, 0xFF115E59},
        {"secondary.s4", AppColors::secondary.s4, 0xFF0D9488},
        {"secondary.s5", AppColors::secondary.s5, 0xFFE5F4F1},
        {"secondary.s6", AppColors::secondary.s6, 0xFFEFF6F4},
        {"secondary.s7", AppColors::secondary.s7, 0xFF0A1F1D},
        {"secondary.s8", AppColors::secondary.s8, 0xFF0F2B27},
        {"secondary.s9", AppColors::secondary.s9, 0xFF054C47},
        {"secondary.s10", AppColors::secondary.s10, 0xFF143E38},
        {"secondary.s11", AppColors::secondary.s11, 0xFFE6F2F0},
        {"border.s1", AppColors::border.s1, 0xFFD7DCE2},
        {"border.s2", AppColors::border.s2, 0xFFE8ECF1},
        {"border.s3", AppColors::border.s3, 0xFFEAEEF2},
        {"border.s4", AppColors::border.s4, 0xFFE3E8EE},
        {"surface.s1", AppColors::surface.s1, 0xFFFFFFFF},
        {"surface.s2", AppColors::surface.s2, 0xFFF4F6F8},
        {"surface.s3", AppColors::surface.s3, 0xFFF8FAFB},
        {"surface.s4", AppColors::surface.s4, 0xFFF1F5F9},
        {"surface.s5", AppColors::surface.s5, 0xFFF4F8F7},
        {"sep.s1", AppColors::sep.s1, 0xFFECECED},
        {"sep.s2", AppColors::sep.s2, 0xFF8E958E},
        {"sep.s3", AppColors::sep.s3, 0xFFEFEFF0},
        {"sep.s4", AppColors::sep.s4, 0xFF080808},
        {"blue.s1", AppColors::blue.s1, 0xFF4F4D7B},
        {"blue.s2", AppColors::blue.s2, 0xFF8D8BB6},
        {"blue.s3", AppColors::blue.s3, 0xFF23205A},
        {"blue.s4", AppColors::blue.s4, 0xFFB4B1DE},
        {"blue.s5", AppColors::blue.s5, 0xFFDBE4EF},
        {"blue.s6", AppColors::blue.s6, 0xFF686690},
        {"grey.s100", AppColors::grey.s100, 0xFFE2E4E2},
        {"grey.s200", AppColors::grey.s200, 0xFFDEE5EE},
        {"grey.s300", AppColors::grey.s300, 0xFFE2E2E4},
        {"grey.s400", AppColors::grey.s400, 0xFFB2B8B1},
        {"grey.s500", AppColors::grey.s500, 0xFF8D8A95},
        {"grey.s700", AppColors::grey.s700, 0xFF4F4B5C},
        {"grey.s800", AppColors::grey.s800, 0xFF3A3D3A},
        {"grey.s900", AppColors::grey.s900, 0xFF242524},
        {"grey.s1", AppColors::grey.s1, 0xFFF8F8F8},
        {"grey.s2", AppColors::grey.s2, 0xFFDFE0E4},
        {"grey.s3", AppColors::grey.s3, 0xFFEBECF0},
        {"grey.s4", AppColors::grey.s4, 0xFF99A5B3},
        {"grey.s5", AppColors::grey.s5, 0xFFD5DDE6},
        {"grey.s6", AppColors::grey.s6, 0xFFD5DDE6},
        {"grey.s7", AppColors::grey.s7, 0xFFF3F4F6},
        {"green.s1", AppColors::green.s1, 0xFF8ACF56},
        {"danger.s1", AppColors::danger.s1, 0xFFEF4444},
        {"danger.s2", AppColors::danger.s2, 0xFFB91C1C},
        {"black.s1", AppColors::black.s1, 0xFF000000},
        {"warning.s1", AppColors::warning.s1, 0xFFF97316},
        {"warning.s2", AppColors::warning.s2, 0xFFFFEDD5},
        {"warning.s3", AppColors::warning.s3, 0xFFC2410C},
        {"success.s1", AppColors::success.s1, 0xFF22C55E},
        {"success.s2", AppColors::success.s2, 0xFF15803D},
        {"info.s1", AppColors::info.s1, 0xFF1E40FF},
    };
    // Guards the table against a lost or doubled row. It does not count the palette's own members,
    // so a new colour needs a row here and a higher number.
    EXPECT_EQ(std::size(cases), 72u);
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual.rgba(), c.expected) << c.name;
        // The comparison above covers alpha only as well as the table does; this also catches a
        // row whose expected value was typed without full opacity.
        EXPECT_EQ(c.actual.alpha(), 255) << c.name;
    }
}

// Each getter names two colours and must return the first. For example greyS100BlueS2() gives
// 0xFFE2E4E2, the value of grey.s100 above, and not the 0xFF8D8BB6 of blue.s2.
TEST(AppColorsTest, PairedGettersAnswerWithTheirFirstMember) {
    const PaletteCase cases[] = {
        {"greyS100BlueS2", AppColors::greyS100BlueS2(), 0xFFE2E4E2},
        {"greyS200Blue", AppColors::greyS200Blue(), 0xFFDEE5EE},
        {"greyS300BlueS3", AppColors::greyS300BlueS3(), 0xFFE2E2E4},
        {"greyS400BlueS2", AppColors::greyS400BlueS2(), 0xFFB2B8B1},
        {"greyS500Blue", AppColors::greyS500Blue(), 0xFF8D8A95},
        {"greyS700White", AppColors::greyS700White(), 0xFF4F4B5C},
        {"greyS800White", AppColors::greyS800White(), 0xFF3A3D3A},
        {"greyS900Blue", AppColors::greyS900Blue(), 0xFF242524},
        {"greyS1BlueS4", AppColors::greyS1BlueS4(), 0xFFF8F8F8},
        {"whiteBlueS2", AppColors::whiteBlueS2(), 0xFFFFFFFF},
        {"sepBlueS2", AppColors::sepBlueS2(), 0xFFECECED},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual.rgba(), c.expected) << c.name;
}

TEST(AppColorsTest, PaletteIsAConstantExpression) {
    // The real check happens at compile time: if the palette stopped being constexpr, this line
    // would not build.
    constexpr QColor grey = AppColors::grey.s500;
    EXPECT_EQ(grey.rgba(), 0xFF8D8A95u);
    // Two pairs of members share a value on purpose of the table above: both greys are 0xFFD5DDE6
    // and both whites 0xFFFFFFFF. Changing one alone fails here.
    EXPECT_EQ(AppColors::grey.s5, AppColors::grey.s6);
    EXPECT_EQ(AppColors::white.s1, AppColors::surface.s1);
    // The top byte is the alpha, and argb() keeps it instead of forcing an opaque colour.
    EXPECT_EQ(argb(0x40112233).alpha(), 0x40);
}

TEST(TextStylesTest, StylesScaleTheDesignSizeAndKeepTheirWeight) {
    struct Case {
        const char* name;
        TextStyle style;
        int weight;
        qreal size;
        quint32 color;
    };
    // The resulting size is 0.8 of the design size: 14 gives 11.2, 20 gives 16 and 26 gives 20.8.
    // With no arguments a style comes out as size 14 would, in foreground.s1. Note the weights:
    // bold is 600 and black is 700.
    const Case cases[] = {
        {"regular, defaults", TextStyles::regular.style(), 400, 11.2, 0xFF0B1420},
        {"medium, defaults", TextStyles::medium.style(), 500, 11.2, 0xFF0B1420},
        {"bold 20 white", TextStyles::bold.style({.color = AppColors::white.s1, .size = 20}), 600, 16.0, 0xFFFFFFFF},
        {"black 26", TextStyles::black.style({.size = 26}), 700, 20.8, 0xFF0B1420},
        {"medium 14 grey", TextStyles::medium.style(AppColors::grey.s500, 14), 500, 11.2, 0xFF8D8A95},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.style.fontFamily, QStringLiteral("Inter")) << c.name;
        EXPECT_EQ(c.style.fontWeight, c.weight) << c.name;
        // Scaling by a fraction is not exact in binary, so sizes are compared to within a few
        // rounding steps and not bit for bit.
        EXPECT_DOUBLE_EQ(c.style.fontSize, c.size) << c.name;
        EXPECT_EQ(c.style.color.rgba(), c.color) << c.name;
    }
}

TEST(TextStylesTest, FontComesFromTheShippedInterFiles) {
    for (int weight : {400, 500, 600, 700}) {
        // Loading comes before the lookup. It is fatal on failure, since without the font Qt would
        // quietly substitute another family.
        ASSERT_TRUE(AppFonts::ensureLoaded(weight)) << weight;
        const QFont font = TextStyles::regular.builder(16, Qt::black).font();
        // QFontInfo describes the font Qt actually matched, while QFont only repeats what was
        // asked for, so the check has to go through QFontInfo.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Inter"));
    }
    const QFont semiBold = TextStyles::bold.style({.size = 20}).font();
    EXPECT_EQ(QFontInfo(semiBold).weight(), 600);
    // The font is exactly the style's size in logical pixels.
    QLabel label;
    // applyTo sets both the font and the text colour. The size is 20 x 0.8 = 16 px, and the colour
    // is the default one, as none is given.
    TextStyles::bold.style({.size = 20}).applyTo(&label);
    EXPECT_NEAR(QFontInfo(label.font()).pixelSize(), 16, 0.5);
    EXPECT_EQ(label.palette().color(QPalette::WindowText).rgba(), 0xFF0B1420u);
}

TEST(ScreenScaleTest, FactorsFollowTheViewWithAHeightFloor) {
    struct Case {
        QSizeF view;
        qreal width;
        qreal height;
    };
    // The width factor is 0.85 for every real view here, wide or narrow. The height factor is 0.85
    // too until the view is lower than 700, then grows by 700 / height: at 350 it is 0.85 x 2 =
    // 1.7. With no view the width gives 0 / 390 = 0, while the height counts as 700, giving 700 /
    // 844, about 0.829.
    const Case cases[] = {
        {{1280, 800}, 0.85, 0.85},
        {{390, 844}, 0.85, 0.85},
        {{1000, 350}, 0.85, 0.85 * 700 / 350},  // lower than 700: the height factor grows
        {{1000, 700}, 0.85, 0.85},
        {{0, 0}, 0, 700.0 / 844},  // no view yet: design size 390 x 844
    };
    for (const auto& c : cases) {
        const ScaleFactors f = ScaleFactors::forView(c.view);
        EXPECT_NEAR(f.width, c.width, 1e-9) << c.view.width() << "x" << c.view.height();
        EXPECT_NEAR(f.height, c.height, 1e-9) << c.view.width() << "x" << c.view.height();
    }
    const ScaleFactors low = ScaleFactors::forView({1000, 350});
    // On this low view only h() uses the height factor: 40 x 1.7 = 68. The others use 0.85, so 16
    // gives 13.6 and 14 gives 11.9. r() takes the smaller of the two, so 8 gives 6.8 and not 13.6.
    EXPECT_NEAR(low.h(40), 68, 1e-9);
    EXPECT_NEAR(low.w(16), 13.6, 1e-9);
    EXPECT_NEAR(low.sp(14), 11.9, 1e-9);
    EXPECT_NEAR(low.r(8), 6.8, 1e-9);  // the smaller factor
}

TEST(ScreenScaleTest, AdapterTellsItsObserversAndGapsFollowIt) {
    // The instance is shared by the whole process. The first count below holds only if the factors
    // before this test differ from those of a 350 high view, because unchanged factors send no
    // signal.
    ScreenScale& adapter = ScreenScale::instance();
    QSignalSpy spy(&adapter, &ScreenScale::changed);
    adapter.setViewSize({1200, 350});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_NEAR(units::h(40), 68, 1e-9);
    // The spacer is never handed to a layout, which would own it, so the test has to delete it.
    std::unique_ptr<QSpacerItem> gap(SpaceExtension::height(10));
    // The gap is scaled when it is made: 10 x 1.7 = 17 high, and 0 wide because a vertical gap
    // takes no width.
    EXPECT_EQ(gap->sizeHint(), QSize(0, 17));
    std::unique_ptr<QSpacerItem> zero(SpaceExtension::width(0));
    EXPECT_EQ(zero->sizeHint(), QSize(0, 0));
    adapter.setViewSize({1200, 800});
    // The height factor falls from 1.7 to 0.85, which is a change worth one more signal.
    EXPECT_EQ(spy.count(), 2);
    adapter.setViewSize({1300, 900});  // same factors: nothing to rebuild
    // Both sizes are at least 700 high and give 0.85 twice, so the count stays at 2 although the
    // view size differs.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_NEAR(units::h(40), 34, 1e-9);
}

TEST(NameBadgesTest, TextHashAndInitials) {
    EXPECT_EQ(textHash(QStringLiteral("abc")), 756227931u);
    EXPECT_EQ(textHash(QString()), 1u);
    // The remainder is checked as well as the hash, since a badge chosen by remainder would change
    // if either did.
    EXPECT_EQ(textHash(QStringLiteral("abc")) % 6, 3u);
    // Over UTF-16 units: a character outside the basic plane counts twice.
    EXPECT_NE(textHash(QStringLiteral("\U0001F600")), textHash(QString(QChar(0xD83D))));
    // Hashes stay below 2 to the power of 30 whatever the length, so they also fit a signed 32-bit
    // int.
    for (const QString& t : {QStringLiteral("sso-demo-1"), QStringLiteral("17"), QStringLiteral("a much longer text")})
        EXPECT_LT(textHash(t), 1u << 30) << t.toStdString();

    // Initials come from the first two words, upper-cased; further words are ignored, as "pop" is.
    // Runs of spaces and tabs count as one gap, a single word gives one initial and a blank name
    // gives none. An initial is a whole visible character, so the emoji's two UTF-16 units stay
    // together.
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"  ana   maria \t pop  ", "AM"},
        {"Elena", "E"},
        {"   ", ""},
        {"", ""},
        {"\u00e9mile zola", "\u00c9Z"},
        // A letter with a combining accent is one user-perceived character.
        {"e\u0301lodie martin", "E\u0301M"},
        {"\U0001F600 smile", "\U0001F600S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twoInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST(ColorUtilsTest, ColourIsStableAcrossCaseAndSpaces) {
    EXPECT_EQ(ColorUtils::colorForString(QString()).rgba(), 0xFF1D4FB8u);
    EXPECT_EQ(ColorUtils::colorForString(QStringLiteral("abc")).rgba(), 0xFF475569u);
    // Spaces around the text and its case are dropped before the colour is chosen, so this has to
    // match "abc" above.
    EXPECT_EQ(ColorUtils::colorForString(QStringLiteral("  ABC ")).rgba(), 0xFF475569u);
    // Compares two calls with each other and not with a fixed colour: what matters is that one
    // person typed in different case keeps one colour.
    EXPECT_EQ(ColorUtils::colorForString(QStringLiteral("Ana Pop")),
              ColorUtils::colorForString(QStringLiteral("ana pop")));
}
