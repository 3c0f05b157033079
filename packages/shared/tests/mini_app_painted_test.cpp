// The kit's painted chips, text lines and photo badges.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "framework_fixture.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/pictures.h"

using namespace shared;
using testing_support::FakeReply;

namespace {

class MiniAppPaintedTest : public FrameworkTest {};

TEST_F(MiniAppPaintedTest, ChipsWrapInRowsAndLongLabelsAreCut) {
    ScreenScale::instance().setViewSize({420, 820});
    const MiniAppTint tint{MiniAppColors::neutralSoft, MiniAppColors::groupLabel};
    QList<MiniAppChipPaint> chips;
    for (int i = 0; i < 12; ++i) chips.append({QStringLiteral("Tag %1").arg(i), tint});
    // Three repeats make a label that cannot fit in a row 200 wide, so this chip has to be cut and
    // cannot simply wrap.
    chips.append({QString(QStringLiteral("A label far longer than any row is wide ")).repeated(3), tint});

    MiniAppChipFlow flow;
    flow.setChips(chips);
    const int wide = flow.heightForWidth(1000);
    const int narrow = flow.heightForWidth(200);
    EXPECT_GT(narrow, wide);
    EXPECT_GE(wide, int(mini_app_paint::chipHeight()));
    // chipBoxes() takes no width, so the widget is first given the width and height just measured;
    // the boxes then belong to the same layout as `narrow`.
    flow.resize(200, narrow);
    const QList<QRectF> boxes = flow.chipBoxes();
    ASSERT_EQ(boxes.size(), chips.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].left(), 0) << i;
        EXPECT_LE(boxes[i].right(), 200.0 + 1e-6) << i;
        // QRectF::intersects is false for boxes that only share an edge, so chips may touch but
        // not overlap.
        for (qsizetype j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << ' ' << j;
    }
    // The long one takes a row of its own, as wide as the row.
    EXPECT_DOUBLE_EQ(boxes.last().width(), 200.0);
    EXPECT_DOUBLE_EQ(boxes.last().left(), 0.0);
    // The height is the bottom of the last box rounded up to a whole pixel; rounding down would
    // cut a fractional bottom edge.
    EXPECT_EQ(flow.heightForWidth(200), int(std::ceil(boxes.last().bottom())));

    // Painted: the tint's ground shows in the first chip.
    QImage image(flow.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is rendered onto it.
    image.fill(Qt::white);
    flow.render(&image);
    EXPECT_EQ(image.pixelColor(QPointF(boxes[0].left() + 2, boxes[0].center().y()).toPoint()), tint.background);

    // No chips, no height.
    flow.setChips({});
    EXPECT_EQ(flow.heightForWidth(200), 0);
}

TEST_F(MiniAppPaintedTest, LinesWrapToTheirMostAndTheLastIsCut) {
    const QFont font = MiniAppText::small().font();
    EXPECT_EQ(mini_app_paint::wrapLines(QStringLiteral("Short"), font, 300, 2), QStringList{"Short"});
    // Empty text still gives one line, an empty one, so the result is not an empty list.
    EXPECT_EQ(mini_app_paint::wrapLines(QString(), font, 300, 2), QStringList{QString()});
    // Sixty words need far more than two lines of 120 pixels, so the limit of two is what ends the
    // text.
    const QStringList two = mini_app_paint::wrapLines(QString(QStringLiteral("word ")).repeated(60), font, 120, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two.last().endsWith(QChar(0x2026)));
    // The ellipsis counts towards the width; the extra pixel allows for rounding in the measured
    // advance.
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(two.last()), 120.0 + 1);
    // The body style takes the weight it is given.
    EXPECT_EQ(MiniAppText::body({.weight = 700}).font().weight(), QFont::Bold);
    EXPECT_EQ(MiniAppText::body().font().weight(), QFont::Normal);
}

TEST_F(MiniAppPaintedTest, AvatarsShowTheInitialsUntilThePhotoComesAndWhenItFails) {
    ScreenScale::instance().setViewSize({420, 820});
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Without retries the 404 counts as a failure at once, and the temporary cache directory holds
    // no photo from an earlier run. The loader is one shared instance, so the last line of the
    // test sets default options again.
    NetworkImageLoader::instance().setOptions({.retries = 0, .cacheDirectory = cache.path()});
    testing_support::FakeHttpServer server;
    // The photo is one flat green, unlike the badge colour, so a single pixel tells which of the
    // two is drawn.
    FakeReply photo = FakeReply::text(200, testing_support::pngBytes(QColor(0xFF00AA00), QSize(40, 40)));
    photo.contentType = "image/png";
    server.on("GET", "/photo.png", photo);
    server.on("GET", "/missing.png", FakeReply::text(404, "no"));

    const auto centreOf = [](QWidget& w) {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        w.render(&image);
        // Left of the middle, clear of the letters.
        return image.pixelColor(w.width() / 5, w.height() / 2);
    };
    const QColor badge(0xFF6D28D9);
    MiniAppPhotoAvatar none({.initials = "MI", .color = badge, .size = 56, .square = true});
    EXPECT_FALSE(none.showsPhoto());
    EXPECT_EQ(centreOf(none), badge);

    // The routes above start with a slash and the names appended here do not, so baseUrl() has to
    // end in one.
    MiniAppPhotoAvatar failing(
        {.initials = "MI", .color = badge, .size = 56, .photoUrl = server.baseUrl() + QStringLiteral("missing.png")});
    MiniAppPhotoAvatar shown(
        {.initials = "MI", .color = badge, .size = 56, .photoUrl = server.baseUrl() + QStringLiteral("photo.png")});
    // The event loop has not run since the two avatars were built, so both still wait for their
    // reply and draw the badge.
    EXPECT_EQ(centreOf(failing), badge);  // while it loads
    EXPECT_EQ(centreOf(shown), badge);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return shown.showsPhoto(); }));
    EXPECT_EQ(centreOf(shown), QColor(0xFF00AA00));
    // These avatars are never shown, so the event loop brings them no paint events; each round of
    // this wait paints the failing one through render().
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        centreOf(failing);
        return failing.photoFailed();
    }));
    EXPECT_FALSE(failing.showsPhoto());
    EXPECT_EQ(centreOf(failing), badge);
    NetworkImageLoader::instance().setOptions({});
}

}  // namespace
