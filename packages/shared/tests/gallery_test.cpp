// Renders the design system's tokens into one picture for a person to review:
// every icon, the raster pictures, some flags, the palette and the text styles.
#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

using namespace shared;

namespace {

struct Swatch {
    const char* name;
    QColor color;
};

// The list is kept by hand, so a colour shows in the picture only once it has an entry here. The
// 72 entries fill eight rows of ten, the last with two. The test sets aside height for just eight
// rows: an 81st entry would start a ninth and run into the next heading.
const Swatch kSwatches[] = {
    {"foreground.s1", AppColors::foreground.s1},
    {"foreground.s2", AppColors::foreground.s2},
    {"foreground.s3", AppColors::foreground.s3},
    {"foreground.s4", AppColors::foreground.s4},
    {"foreground.s5", AppColors::foreground.s5},
    {"white.s1", AppColors::white.s1},
    {"primary.s1", AppColors::primary.s1},
    {"primary.s2", AppColors::primary.s2},
    {"primary.s3", AppColors::primary.s3},
    {"red.s1", AppColors::red.s1},
    {"red.s2", AppColors::red.s2},
    {"red.s3", AppColors::red.s3},
    {"red.s4", AppColors::red.s4},
    {"red.s5", AppColors::red.s5},
    {"red.s6", AppColors::red.s6},
    {"red.s7", AppColors::red.s7},
    {"red.s8", AppColors::red.s8},
    {"secondary.s1", AppColors::secondary.s1},
    {"secondary.s2", AppColors::secondary.s2},
    {"secondary.s3", AppColors::secondary.s3},
    {"secondary.s4", AppColors::secondary.s4},
    {"secondary.s5", AppColors::secondary.s5},
    {"secondary.s6", AppColors::secondary.s6},
    {"secondary.s7", AppColors::secondary.s7},
    {"secondary.s8", AppColors::secondary.s8},
    {"secondary.s9", AppColors::secondary.s9},
    {"secondary.s10", AppColors::secondary.s10},
    {"secondary.s11", AppColors::secondary.s11},
    {"border.s1", AppColors::border.s1},
    {"border.s2", AppColors::border.s2},
    {"border.s3", AppColors::border.s3},
    {"border.s4", AppColors::border.s4},
    {"surface.s1", AppColors::surface.s1},
    {"surface.s2", AppColors::surface.s2},
    {"surface.s3", AppColors::surface.s3},
    {"surface.s4", AppColors::surface.s4},
    {"surface.s5", AppColors::surface.s5},
    {"sep.s1", AppColors::sep.s1},
    {"sep.s2", AppColors::sep.s2},
    {"sep.s3", AppColors::sep.s3},
    {"sep.s4", AppColors::sep.s4},
    {"blue.s1", AppColors::blue.s1},
    {"blue.s2", AppColors::blue.s2},
    {"blue.s3", AppColors::blue.s3},
    {"blue.s4", AppColors::blue.s4},
    {"blue.s5", AppColors::blue.s5},
    {"blue.s6", AppColors::blue.s6},
    {"grey.s100", AppColors::grey.s100},
    {"grey.s200", AppColors::grey.s200},
    {"grey.s300", AppColors::grey.s300},
    {"grey.s400", AppColors::grey.s400},
    {"grey.s500", AppColors::grey.s500},
    {"grey.s700", AppColors::grey.s700},
    {"grey.s800", AppColors::grey.s800},
    {"grey.s900", AppColors::grey.s900},
    {"grey.s1", AppColors::grey.s1},
    {"grey.s2", AppColors::grey.s2},
    {"grey.s3", AppColors::grey.s3},
    {"grey.s4", AppColors::grey.s4},
    {"grey.s5", AppColors::grey.s5},
    {"grey.s6", AppColors::grey.s6},
    {"grey.s7", AppColors::grey.s7},
    {"green.s1", AppColors::green.s1},
    {"danger.s1", AppColors::danger.s1},
    {"danger.s2", AppColors::danger.s2},
    {"black.s1", AppColors::black.s1},
    {"warning.s1", AppColors::warning.s1},
    {"warning.s2", AppColors::warning.s2},
    {"warning.s3", AppColors::warning.s3},
    {"success.s1", AppColors::success.s1},
    {"success.s2", AppColors::success.s2},
    {"info.s1", AppColors::info.s1},
};

// Leaves its font and pen set on the painter instead of restoring them, so code that draws an
// outline after a caption has to set its own pen first.
void drawText(QPainter& p, const TextStyle& style, const QRectF& box, const QString& text,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(style.font());
    p.setPen(style.color);
    p.drawText(box, flags, text);
}

}  // namespace

// Draws the sections from top to bottom, with y as the top of the next one: each section adds its
// own height to y when it is done. It needs a running QGuiApplication with a screen. How the
// tokens look is left to the person; the test itself checks only that the picture can be saved and
// loaded again.
TEST(GalleryTest, RendersEveryTokenIntoOnePicture) {
    constexpr int kWidth = 1400;
    constexpr int kColumns = 12;
    // Whole-number division: 1400 / 12 gives 116, so twelve columns take 1392 pixels and 8 stay
    // free at the right.
    constexpr int kCell = kWidth / kColumns;
    const auto& members = AppIcons::vectorMembers();
    // Rounds up so that a part-filled last row counts: 24 icons give (24 + 11) / 12 = 2 rows, 25
    // give 3.
    const int iconRows = int((members.size() + kColumns - 1) / kColumns);

    // The height must cover all that y adds up to below. Apart from the icon rows the sections
    // take 1270 pixels and the fixed terms here sum to 1308, so 38 are spare; a section that grows
    // by more has its end cut off unless this grows too.
    QImage image(kWidth, 120 + iconRows * 64 + 260 + 8 * 76 + 320, QImage::Format_ARGB32_Premultiplied);
    // Point sizes convert through the same DPI as on screen.
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // An inch is 0.0254 metres, so 96 dots per inch become 3779 per metre after the cut to int.
    // This comes before the painter opens, because fonts set on it are sized by the image's
    // resolution.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    image.fill(AppColors::surface.s2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const TextStyle heading = TextStyles::black.style({.size = 28});
    const TextStyle caption = TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 11});

    int y = 16;
    drawText(p, heading, QRectF(24, y, kWidth, 40), QStringLiteral("Icons (%1)").arg(members.size()));
    y += 48;
    for (int i = 0; i < members.size(); ++i) {
        // Icon 14 lands in column 14 % 12 = 2 and row 14 / 12 = 1, so its cell starts at x = 232,
        // 64 below the first row.
        const QRectF cell(QPointF((i % kColumns) * kCell, y + (i / kColumns) * 64), QSizeF(kCell, 64));
        p.fillRect(cell.adjusted(4, 2, -4, -2), AppColors::white.s1);
        // Only the width is given, so the icon keeps its default tint, which the lightness check
        // below reads. An icon that reports no tint gets no dark tile.
        const VectorIcon icon = members[i].builder({.width = 24});
        // Icons whose default tint is white get a dark tile to stay visible.
        if (icon.color() && icon.color()->lightness() > 220)
            p.fillRect(QRectF(cell.center().x() - 16, cell.top() + 6, 32, 32), AppColors::secondary.s3);
        icon.paint(p, QRectF(cell.center().x() - 12, cell.top() + 10, 24, 24));
        drawText(p, caption, QRectF(cell.left() + 4, cell.top() + 40, cell.width() - 8, 20),
                 QString::fromLatin1(members[i].name), Qt::AlignHCenter | Qt::AlignVCenter);
    }
    y += iconRows * 64 + 16;

    drawText(p, heading, QRectF(24, y, kWidth, 40), QStringLiteral("Pictures and flags"));
    y += 48;
    int x = 24;
    for (const auto& member : AppIcons::rasterMembers()) {
        const QPixmap& picture = member.picture();
        // Fits the picture into 260 x 150 without distortion, enlarging small ones too: 520 x 150
        // becomes 260 x 75, a square becomes 150 x 150.
        const QSize shown = picture.size().scaled(QSize(260, 150), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint(x, y), shown), picture);
        drawText(p, caption, QRectF(x, y + 152, 260, 20), QString::fromLatin1(member.name));
        x += shown.width() + 16;
    }
    y += 190;
    x = 24;
    // The first code is in capitals and the others in lower case, so the picture shows what
    // getFlag makes of both.
    for (const char* code : {"RO", "ru", "md", "gb", "us", "jp", "br", "za"}) {
        const VectorIcon flag = AppIcons::getFlag(QString::fromLatin1(code));
        flag.paint(p, QRectF(x, y, 48, 32));
        drawText(p, caption, QRectF(x + 52, y, 40, 32), QString::fromLatin1(code));
        x += 110;
    }
    AppIcons::en().paint(p, QRectF(x, y, 48, 32));
    drawText(p, caption, QRectF(x + 52, y, 40, 32), QStringLiteral("en"));
    y += 56;

    drawText(p, heading, QRectF(24, y, kWidth, 40), QStringLiteral("Palette (%1)").arg(std::size(kSwatches)));
    y += 48;
    constexpr int kSwatchColumns = 10;
    for (int i = 0; i < int(std::size(kSwatches)); ++i) {
        const QRectF cell(24 + (i % kSwatchColumns) * 135, y + (i / kSwatchColumns) * 76, 128, 70);
        // Pen and brush are set again for each swatch, because the captions below change the pen
        // to their text colour.
        p.setPen(AppColors::border.s1);
        p.setBrush(kSwatches[i].color);
        p.drawRoundedRect(QRectF(cell.topLeft(), QSizeF(128, 36)), 6, 6);
        drawText(p, caption, QRectF(cell.left(), cell.top() + 38, 128, 16), QString::fromLatin1(kSwatches[i].name));
        // HexArgb puts alpha first: an opaque pure red reads #FFFF0000, so a see-through colour
        // can be told from a solid one.
        drawText(p, caption, QRectF(cell.left(), cell.top() + 52, 128, 16),
                 kSwatches[i].color.name(QColor::HexArgb).toUpper());
    }
    y += 8 * 76;

    drawText(p, heading, QRectF(24, y, kWidth, 40), QStringLiteral("Text styles"));
    y += 48;
    const struct {
        const char* name;
        const FontFamily* family;
    } families[] = {{"regular 400", &TextStyles::regular},
                    {"medium 500", &TextStyles::medium},
                    {"bold 600", &TextStyles::bold},
                    {"black 700", &TextStyles::black}};
    for (const auto& family : families) {
        x = 24;
        for (qreal size : {12.0, 14.0, 16.0, 20.0, 26.0}) {
            const TextStyle style = family.family->style({.size = size});
            const QString label = QStringLiteral("%1 %2").arg(QLatin1String(family.name)).arg(size);
            drawText(p, style, QRectF(x, y, 270, 40), label);
            x += 270;
        }
        y += 48;
    }
    p.end();

    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
    // The result isn't looked at: if the folder can't be made, the save below fails and stops the
    // test.
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/design_system_gallery.png");
    ASSERT_TRUE(image.save(path));
    EXPECT_FALSE(QImage(path).isNull());
}
