/*
 * Tests the attachment part of the chat in three layers. The rule tests feed tables of values to
 * plain functions and compare the results. The picture tests drive a ChatPictures cache directly,
 * requesting a picture, running the event loop until it is decoded, and closing frames so that
 * unused entries go. The list tests put a real ChatWidget in a window through the fixture: rows go
 * into the shared store, show() builds the list over it, then clicks, scrolling or screenshots
 * follow. Decoding is asynchronous, so the tests poll with processEventsUntil before they look at
 * pixels or counts.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/detach.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/framework/translations.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/chat/attachment_rows.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "testing/layout_checks.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

// The fixture passes this id as the current user, so a row with this author is the user's own; the
// click test below relies on such rows standing at the right.
const QString kMe = QStringLiteral("me");

// A larger number is an older row, so the lists below count the minutes down to run from oldest to
// newest. The LL keeps the multiplication in 64 bits.
common::DateTime minutesAgo(int minutes) { return common::DateTime::now().addSeconds(-60LL * minutes); }

// Picture files of known sizes in a temporary folder.
class PictureFiles {
public:
    // Writes a one-colour PNG and returns its path. PNG is lossless, so tests can compare decoded
    // pixels with the exact colour. A second call with the same name overwrites the first file.
    QString make(const QString& name, QSize size, QColor color) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        // A failed save marks the test as failed but does not stop it, since a method that returns
        // a value cannot use ASSERT.
        EXPECT_TRUE(image.save(path));
        return path;
    }

private:
    // The folder and its files are deleted with this object, so it has to live as long as anything
    // may still decode from it.
    QTemporaryDir m_dir;
};

}  // namespace

TEST(AttachmentRules, FileSizesFromBytesToMegabytes) {
    // The pairs sit on both sides of each change of format. Below 10 units one decimal is shown:
    // 10239 bytes is 9.999 KB and reads "10.0 KB", while 10240 reads "10 KB". The unit is chosen
    // before rounding, so 1048575 stays "1024 KB". 5.25 MB is an exact tie and must round up to
    // 5.3. A missing size gives an empty text, unlike a size of 0.
    const struct {
        std::optional<qint64> size;
        const char* text;
    } cases[] = {{std::nullopt, ""},  {0, "0 B"},
                 {512, "512 B"},      {1023, "1023 B"},
                 {1024, "1.0 KB"},    {10239, "10.0 KB"},
                 {10240, "10 KB"},    {1048575, "1024 KB"},
                 {1048576, "1.0 MB"}, {5 * 1048576 + 1048576 / 4, "5.3 MB"}};
    // A missing size is printed as -1 in a failure message, which keeps it apart from the real
    // case of 0.
    for (const auto& c : cases) EXPECT_EQ(formatFileSize(c.size).toStdString(), c.text) << c.size.value_or(-1);
}

TEST(AttachmentRules, AFileIsKnownByItsMediaTypeThenItsEnding) {
    // A generic type does not decide: "slides.pptx" sent as application/octet-stream is still a
    // document by its ending, while "setup.bin" with the same type has no known ending and is
    // other. "plan" and "photo" have no ending, so the type alone must do. "export.CSV" and
    // "scan.PNG" show that the case of the ending does not matter.
    const struct {
        const char* name;
        const char* mime;
        FileKind kind;
    } cases[] = {
        {"backup.zip", "application/zip", FileKind::archive},
        {"logs.tar.gz", "", FileKind::archive},
        {"notes.txt", "text/plain", FileKind::text},
        {"export.CSV", "", FileKind::text},
        {"Quarterly report 2026.pdf", "application/pdf", FileKind::document},
        {"plan", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", FileKind::document},
        {"slides.pptx", "application/octet-stream", FileKind::document},
        {"photo", "image/heic", FileKind::picture},
        {"scan.PNG", "", FileKind::picture},
        {"note.m4a", "audio/mp4", FileKind::audio},
        {"clip.mp4", "video/mp4", FileKind::video},
        {"setup.bin", "application/octet-stream", FileKind::other},
        {"", "", FileKind::other},
    };
    for (const auto& c : cases) EXPECT_EQ(fileKindOf(c.name, c.mime), c.kind) << c.name;
    // Each kind has its own drawing, shipped with the program.
    QList<QImage> drawn;
    for (const FileKind kind : {FileKind::archive, FileKind::text, FileKind::document, FileKind::picture,
                                FileKind::audio, FileKind::video, FileKind::other}) {
        // Every icon is drawn in the same colour and size, so two images can differ by shape
        // alone.
        const QImage image = VectorIcon(fileKindIcon(kind), QColor(Qt::white), 20).pixmap(2).toImage();
        ASSERT_FALSE(image.isNull()) << fileKindIcon(kind).toStdString();
        // Counts pixels that are more than half opaque. An icon that loads but paints nothing
        // still gives a valid image, which the null check would let through.
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lit += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(lit, 20) << fileKindIcon(kind).toStdString() << " draws nothing";
        // QImage compares by content, so this catches two kinds that share one drawing even under
        // different icon names.
        EXPECT_FALSE(drawn.contains(image)) << fileKindIcon(kind).toStdString() << " looks like another kind";
        drawn << image;
    }
}

TEST(AttachmentRules, FittedBoxesTouchOneBound) {
    // The box keeps the picture's proportions and grows or shrinks until one bound is reached:
    // 400x100 in 260x260 scales by 0.65 to 260x65, and 50x50 in 260x200 is enlarged by 4, the
    // smaller of 5.2 and 4, to 200x200. A picture with a zero side has no usable proportions and
    // gets the same square as an unknown one.
    const struct {
        std::optional<QSize> picture;
        QSizeF maximum;
        QSizeF box;
    } cases[] = {{QSize(400, 100), {260, 260}, {260, 65}},
                 {QSize(50, 50), {260, 200}, {200, 200}},
                 {std::nullopt, {260, 200}, {200, 200}},  // not decoded yet: a square
                 {QSize(0, 80), {260, 200}, {200, 200}},
                 {QSize(100, 400), {260, 200}, {50, 200}}};
    for (const auto& c : cases) EXPECT_EQ(fittedPictureBox(c.picture, c.maximum), c.box) << c.box.width();
    // With no height given, a width of 400 yields 300, three quarters of it. A width of 800 would
    // yield 600 that way but stops at 420. A given height of 120 is taken as it is.
    EXPECT_EQ(fittedModeHeight(400, std::nullopt, 1), 300);
    EXPECT_EQ(fittedModeHeight(800, std::nullopt, 1), 420);
    EXPECT_EQ(fittedModeHeight(800, 120, 1), 120);
}

TEST(AttachmentRules, GridsOfOneToFivePictures) {
    const QSizeF box(220, 220);
    // Two columns with a gap of 2: (220 - 2) / 2 = 109, so the second column starts at 111 and
    // ends exactly at 220. All of these values are exact in floating point, so the rectangles can
    // be compared with ==.
    const qreal half = (220 - 2) / 2.0;
    // From four pictures on the grid stays at two by two. With five, three tiles are left plain
    // and the fourth stands for the remaining 5 - 3 = 2 pictures, hence "+2".
    const struct {
        int count;
        QList<QRectF> tiles;
        QString overlay;
    } cases[] = {
        {1, {QRectF(0, 0, 220, 220)}, ""},
        {2, {QRectF(0, 0, half, 220), QRectF(half + 2, 0, half, 220)}, ""},
        {3, {QRectF(0, 0, half, 220), QRectF(half + 2, 0, half, half), QRectF(half + 2, half + 2, half, half)}, ""},
        {4,
         {QRectF(0, 0, half, half), QRectF(half + 2, 0, half, half), QRectF(0, half + 2, half, half),
          QRectF(half + 2, half + 2, half, half)},
         ""},
        {5,
         {QRectF(0, 0, half, half), QRectF(half + 2, 0, half, half), QRectF(0, half + 2, half, half),
          QRectF(half + 2, half + 2, half, half)},
         "+2"},
    };
    for (const auto& c : cases) {
        const QList<ImageGridTile> tiles = imageGridTiles(c.count, box);
        // Has to stop the test on a mismatch, because the loop below indexes the expected tiles by
        // the actual count.
        ASSERT_EQ(tiles.size(), c.tiles.size()) << c.count;
        for (int i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].rect, c.tiles[i]) << c.count << " tile " << i;
            EXPECT_EQ(tiles[i].overlay, i == 3 ? c.overlay : QString()) << c.count << " tile " << i;
        }
    }
}

TEST(AttachmentRules, AGridTileOpensTheGalleryOnItsPicture) {
    const QStringList sources{"", "https://p.test/b.png", "https://p.test/c.png"};
    // An empty source has nothing to open, so its tile gives no opening at all.
    EXPECT_FALSE(imageGridOpening(sources, "hero_img_m1", 0));
    const auto third = imageGridOpening(sources, "hero_img_m1", 2);
    ASSERT_TRUE(third);
    // The index counts in the list without empty sources: tile 2 has one empty source before it
    // and becomes 1. The tags in the images below keep the original tile numbers, 1 and 2, so they
    // still match the tiles in the grid.
    EXPECT_EQ(third->initialIndex, 1);
    EXPECT_EQ(third->images, (QList<FullscreenChatImage>{{"hero_img_m1_1", "https://p.test/b.png"},
                                                         {"hero_img_m1_2", "https://p.test/c.png"}}));

    // "image_sources" makes a grid only with more than one text.
    ChatRow row = ChatRow::imageRow("m1:a", "ana", minutesAgo(1), "https://p.test/a.png", std::nullopt);
    EXPECT_TRUE(imageGridSources(row.withMetadata({{"image_sources", QStringList{"x"}}})).isEmpty());
    // A value that is not a list gives an empty result instead of an error. A QVariantList of
    // strings, as in the next line, is read like a QStringList.
    EXPECT_TRUE(imageGridSources(row.withMetadata({{"image_sources", 5}})).isEmpty());
    EXPECT_EQ(imageGridSources(row.withMetadata({{"image_sources", QVariantList{"x", "y"}}})), (QStringList{"x", "y"}));
}

TEST(ChatPicturesTest, DecodesOffTheUiThreadAndKeepsTheOldPictureWhileANewOneLoads) {
    PictureFiles files;
    const QString wide = files.make("wide", {400, 100}, Qt::red);
    const QString square = files.make("square", {50, 50}, Qt::blue);
    ChatPictures pictures;
    // Not decoded yet: nothing to draw, no size.
    EXPECT_EQ(pictures.picture(wide, {260, 65}, "tag"), nullptr);
    EXPECT_FALSE(pictures.pixelSize(wide));
    // The result arrives through the event loop, so without running it the size would never become
    // known.
    ASSERT_TRUE(processEventsUntil([&] { return pictures.pixelSize(wide).has_value(); }));
    EXPECT_EQ(*pictures.pixelSize(wide), QSize(400, 100));
    const QImage* shown = pictures.picture(wide, {260, 65}, "tag");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(400, 100).scaled(260, 65, Qt::KeepAspectRatioByExpanding));
    EXPECT_EQ(shown->pixelColor(5, 5), QColor(Qt::red));
    // Closes the frame. A picture requested since the previous endFrame is kept; one that was not
    // requested is released.
    pictures.endFrame();

    // A new source in the same slot: the old picture and its size stay until the new one is decoded.
    const QImage* during = pictures.picture(square, {260, 65}, "tag");
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(during->pixelColor(5, 5), QColor(Qt::red));
    // With the tag, the size is that of the picture the slot is still showing, so the box does not
    // jump during loading. Without the tag, as in the wait below, it is the new source's own size;
    // waiting with the tag would succeed at once with the old one.
    EXPECT_EQ(pictures.pixelSize(square, "tag"), QSize(400, 100));
    pictures.endFrame();
    ASSERT_TRUE(processEventsUntil([&] { return pictures.pixelSize(square).has_value(); }));
    const QImage* after = pictures.picture(square, {260, 65}, "tag");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(pictures.pixelSize(square, "tag"), QSize(50, 50));

    // A frame that does not draw a picture lets it go.
    pictures.endFrame();
    // The frame just closed drew the square picture, so that is the one left and the wide one is
    // gone. The next frame draws nothing, which empties the cache.
    EXPECT_EQ(pictures.decodedCount(), 1);
    pictures.endFrame();
    EXPECT_EQ(pictures.decodedCount(), 0);
    EXPECT_EQ(pictures.decodedBytes(), 0);

    // A missing file fails quietly.
    EXPECT_EQ(pictures.picture("/nowhere/missing.png", {10, 10}), nullptr);
    // The failure has to be polled for like a success, since it too is found while loading. Until
    // then a null picture may just mean that it is not ready.
    ASSERT_TRUE(processEventsUntil([&] { return pictures.failed("/nowhere/missing.png"); }));
}

TEST(ChatPicturesTest, ASizeIsLearnedOnlyWhereALayoutAskedForIt) {
    // A list lays out again when a size it asked for arrives, and only then:
    // pictures drawn in boxes of their own make it lay out nothing again.
    PictureFiles files;
    const QString asked = files.make("asked", {400, 100}, Qt::red);
    const QString drawn = files.make("drawn", {300, 300}, Qt::blue);
    ChatPictures pictures;
    QList<QPair<QString, bool>> ready;
    QObject::connect(&pictures, &ChatPictures::pictureReady, [&](const QString& source, bool sizeLearned) {
        ready.append({source, sizeLearned});
    });
    // This call is itself the request for a size: it marks the source as one a layout waits for,
    // even though it returns nothing yet. No such call is made for the other file before it is
    // decoded, which is why the two signals differ.
    EXPECT_FALSE(pictures.pixelSize(asked));
    EXPECT_EQ(pictures.coverPicture(asked, {40, 40}, 4), nullptr);
    EXPECT_EQ(pictures.coverPicture(drawn, {40, 40}, 4), nullptr);
    // The two decodes may finish in either order, so the checks below look for membership and not
    // position.
    ASSERT_TRUE(processEventsUntil([&] { return ready.size() == 2; }));
    EXPECT_TRUE(ready.contains(qMakePair(asked, true)));
    EXPECT_TRUE(ready.contains(qMakePair(drawn, false)));
    // The size is known here as well; the flag in the signal tells whether a layout had asked for
    // it, not whether it is available.
    EXPECT_EQ(*pictures.pixelSize(drawn), QSize(300, 300));

    // Once known, the size is not learned again by a picture at another size.
    ready.clear();
    // Another target size is another entry, so the picture is decoded again and is null until
    // then. Its signal says false because the source's size was already known.
    EXPECT_EQ(pictures.coverPicture(asked, {80, 80}, 4), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return ready.size() == 1; }));
    EXPECT_EQ(ready.first(), qMakePair(asked, false));
}

TEST(ChatPicturesTest, ACoverPictureComesCutToItsPixelsWithRoundedCorners) {
    // Three stripes, red | green | blue: a square cover shows the middle one.
    QTemporaryDir dir;
    // For an 80x80 cover the 300x100 file scales to 240x80, and the middle 80 columns kept are the
    // source's columns 100 to 199, the green stripe. A picture squeezed to fit or cut from the
    // left would show red.
    QImage stripes(300, 100, QImage::Format_RGB32);
    stripes.fill(Qt::green);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            stripes.setPixelColor(x, y, Qt::red);
            stripes.setPixelColor(x + 200, y, Qt::blue);
        }
    const QString path = dir.filePath(QStringLiteral("stripes.png"));
    ASSERT_TRUE(stripes.save(path));

    struct Case {
        QSize pixels;
        qreal radius;
    };
    for (const Case& c : {Case{{80, 80}, 0}, Case{{50, 50}, 12}, Case{{100, 100}, 20}}) {
        // A fresh cache for each case, so that the first request is sure to find nothing decoded.
        ChatPictures pictures;
        EXPECT_EQ(pictures.coverPicture(path, c.pixels, c.radius), nullptr);
        const QImage* cut = nullptr;
        // The poll repeats the request and keeps its result in cut, so the pointer is set once the
        // wait succeeds.
        ASSERT_TRUE(processEventsUntil([&] { return (cut = pictures.coverPicture(path, c.pixels, c.radius)); }));
        EXPECT_EQ(cut->size(), c.pixels);
        const QPoint middle(c.pixels.width() / 2, c.pixels.height() / 2);
        EXPECT_EQ(cut->pixelColor(middle), QColor(Qt::green));
        // A picture fitted inside the square instead of covering it would leave this row near the
        // top blank.
        EXPECT_EQ(cut->pixelColor(middle.x(), 2), QColor(Qt::green)) << "the middle stripe reaches the top";
        // The corner is transparent only when rounded; an edge's middle is always drawn.
        EXPECT_EQ(cut->pixelColor(0, 0).alpha(), c.radius > 0 ? 0 : 255) << c.radius;
        EXPECT_EQ(cut->pixelColor(0, middle.y()).alpha(), 255);
        // The reported size is that of the file, not of the cut.
        EXPECT_EQ(*pictures.pixelSize(path), QSize(300, 100));
        // The picture as decoded is another entry, uncut.
        ASSERT_TRUE(processEventsUntil([&] { return pictures.picture(path, c.pixels) != nullptr; }));
        EXPECT_EQ(pictures.picture(path, c.pixels)->size(),
                  QSize(300, 100).scaled(c.pixels, Qt::KeepAspectRatioByExpanding));
    }
}

namespace {

// Collects the ids of the rows handed to the open callback, in the order of the clicks.
struct Opened {
    QStringList files;
};

// A chat list inside a window whose navigator is the app's, with real picture files.
class AttachmentRowsTest : public FrameworkTest {
protected:
    // The list belongs to the page in the window, not to the fixture, so the pointer is cleared
    // before the base class tears down.
    void TearDown() override {
        widget = nullptr;
        FrameworkTest::TearDown();
    }

    // The options point into the fixture: the list reads rows from its store and the callback
    // writes to its record. A test may change the returned value, for instance drop the callback,
    // before it passes it to show().
    ChatWidget::Options options(bool desktop, bool people) {
        ChatWidget::Options o;
        o.rowStore = &store;
        o.currentUserId = kMe;
        o.isDesktop = desktop;
        o.isPeopleChat = people;
        o.onOpenFile = [this](const ChatRow& row) { opened.files << row.id; };
        return o;
    }

    // Opens a window of the given size, pushes a page holding the list as the route "chat", and
    // lets things settle, so callers can measure rows at once. Rows should be in the store before
    // the call when a test measures them right after it.
    ChatWidget& show(ChatWidget::Options o, QSize size) {
        Navigator* navigator = openWindow(size.width(), size.height());
        widget = new ChatWidget(std::move(o));
        auto* page = new QWidget;
        // The page becomes the owner, so the list is destroyed along with it.
        widget->setParent(page);
        // The page has no layout to size its child, so the list gets the window's size by hand.
        widget->resize(size);
        common::detach(navigator->push(AppRouter::pageRoute(page, {QStringLiteral("chat"), {}})), "chat page");
        framework_test::settle();
        return *widget;
    }

    // Takes a rectangle in the list's own coordinates, as pictureRect and rowRect return them, and
    // clicks its centre. Events are flushed so that the effect of the click can be checked
    // directly afterwards.
    void click(const QRectF& at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.center().toPoint());
        testing_support::flushEvents();
    }

    QStringList routes() const { return AppRouter::navigator()->routeNames(); }

    // Finds the page by object name in the current window and returns null while none is open, so
    // tests use it both to wait for the gallery and to prove that it stayed closed.
    FullscreenChatImagePage* gallery() const {
        return m_window->findChild<FullscreenChatImagePage*>(QStringLiteral("FullscreenChatImagePage"));
    }

    ChatRowStore store;
    ChatWidget* widget = nullptr;
    Opened opened;
    PictureFiles files;
};

}  // namespace

TEST_F(AttachmentRowsTest, APictureOpensTheGalleryAndAnEmptyOneTakesNoTaps) {
    const QString red = files.make("red", {640, 480}, QColor(0xE0, 0x60, 0x50));
    store.setRows({ChatRow::imageRow("m1:a", "ana", minutesAgo(3), red, std::nullopt),
                   ChatRow::imageRow("m2:a", kMe, minutesAgo(2), QString(), std::nullopt)});
    show(options(false, true), {420, 760});
    // One and not two: the second row has an empty source and nothing to decode.
    ASSERT_TRUE(processEventsUntil([&] { return widget->pictures().decodedCount() == 1; }));
    EXPECT_FALSE(widget->pictureRect("m2:a", "hero_img_m2:a"));  // the grey box takes no taps
    const auto at = widget->pictureRect("m1:a", "hero_img_m1:a");
    ASSERT_TRUE(at);
    // The bubble is a fixed square scaled by the screen's width factor; the 640x480 shape of the
    // file does not affect it.
    EXPECT_EQ(at->size(), QSizeF(220, 220) * ScreenScale::instance().factors().width);
    click(*at);
    ASSERT_TRUE(processEventsUntil([&] { return gallery() != nullptr; }));
    EXPECT_EQ(routes().last(), "FullscreenChatImagePage");
    EXPECT_EQ(gallery()->counterText(), QString());  // one picture: no counter
    framework_test::settle();
    // Both the picture's size and the end of the fade are needed before the geometry and the
    // screenshot are stable. The small tolerance allows for floating-point error in the final
    // opacity of 0.9.
    ASSERT_TRUE(processEventsUntil(
        [&] { return gallery()->pictures().pixelSize(red).has_value() && gallery()->backdropOpacity() > 0.9 - 1e-9; }));
    // 640x480 fitted to a width of 420 is 420 * 480 / 640 = 315 high, centred in the 760 of the
    // window at a top of 222.5.
    EXPECT_EQ(gallery()->pictureRect(), QRectF(0, (760 - 315) / 2.0, 420, 315));
    saveScreenshot(m_window.get(), "chat_gallery_narrow");
    QTest::keyClick(gallery(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return routes().last() == "chat"; }));
}

TEST_F(AttachmentRowsTest, TheThirdTileOfAGridWithAnEmptyFirstOpensTheSecondPicture) {
    const QString b = files.make("b", {300, 300}, Qt::darkCyan);
    const QString c = files.make("c", {300, 200}, Qt::darkYellow);
    store.setRows({ChatRow::imageRow("m1:a", "ana", minutesAgo(1), b, QStringLiteral("three pictures"))
                       .withMetadata({{"image_sources", QStringList{QString(), b, c}}})});
    show(options(true, false), {1200, 800});
    EXPECT_FALSE(widget->pictureRect("m1:a", "hero_img_m1:a_0"));
    const auto second = widget->pictureRect("m1:a", "hero_img_m1:a_1");
    const auto third = widget->pictureRect("m1:a", "hero_img_m1:a_2");
    ASSERT_TRUE(second && third);
    // The first tile fills the left half top to bottom; the others share the right half.
    EXPECT_EQ(second->left(), third->left());
    // Strictly less, because a gap separates the two tiles.
    EXPECT_LT(second->bottom(), third->top());
    // A click where the empty first tile stands does nothing.
    click(QRectF(second->left() - 40, second->top() + 10, 10, 10));
    EXPECT_EQ(gallery(), nullptr);
    click(*third);
    ASSERT_TRUE(processEventsUntil([&] { return gallery() != nullptr; }));
    // Tile number 2 becomes index 1 once the empty source is left out. The counter starts at one
    // and counts the two real pictures.
    EXPECT_EQ(gallery()->index(), 1);
    EXPECT_EQ(gallery()->counterText(), "2 / 2");
}

TEST_F(AttachmentRowsTest, FilesVideosAndVoiceNotesGoWhereTheListSends) {
    struct Case {
        const char* name;
        ChatRow row;
        bool withBuilders;
        bool withOpenFile;
        QString built;  // which builder drew it, if any
        bool opens;
    };
    const ChatRow pdf =
        ChatRow::fileRow("f1:a", "ana", minutesAgo(1), "https://f.test/a.pdf", "report.pdf", 10240, "application/pdf");
    const ChatRow audio =
        ChatRow::fileRow("f2:a", "ana", minutesAgo(1), "https://f.test/a.m4a", "note.m4a", 2048, "audio/mp4");
    const ChatRow video =
        ChatRow::fileRow("f3:a", kMe, minutesAgo(1), "https://f.test/v.mp4", "clip.mp4", 4 << 20, "video/mp4");
    // Both builders are set together, so the recorded name also proves that the right one was
    // chosen for the row. Their elements consist of a size and an empty second part, and a click
    // on them reaches no open callback. An empty name means that the list drew the row itself.
    const Case cases[] = {
        {"a file opens", pdf, false, true, "", true},
        {"a file without the callback takes no taps", pdf, false, false, "", false},
        {"audio without its builder is a file", audio, false, true, "", true},
        {"audio with its builder", audio, true, true, "audio", false},
        {"a video tile opens", video, false, true, "", true},
        {"the screen's video view replaces the tile", video, true, true, "video", false},
    };
    for (const Case& c : cases) {
        // The builders refer to the previous round's local variable built, which no longer exists
        // here. The old list must be gone before setRows below could make it call them again.
        m_window.reset();  // the previous list and its builders go first
        opened = {};
        QString built;
        store.setRows({c.row});
        auto o = options(false, true);
        if (!c.withOpenFile) o.onOpenFile = nullptr;
        if (c.withBuilders) {
            o.audioRowBuilder = [&built](const ChatRow&, qreal) -> std::optional<ChatElement> {
                built = "audio";
                return ChatElement{{200, 40}, {}};
            };
            o.videoRowBuilder = [&built](const ChatRow&, qreal) -> std::optional<ChatElement> {
                built = "video";
                return ChatElement{{240, 160}, {}};
            };
        }
        show(std::move(o), {420, 700});
        EXPECT_EQ(built, c.built) << c.name;
        const auto rect = widget->rowRect(c.row.id);
        ASSERT_TRUE(rect) << c.name;
        // The middle of the content, away from the row's margins.
        const qreal x = c.row.authorId == kMe ? rect->right() - 80 : rect->left() + 80;
        click(QRectF(x, rect->center().y(), 1, 1));
        EXPECT_EQ(opened.files, c.opens ? QStringList{c.row.id} : QStringList{}) << c.name;
    }
}

TEST_F(AttachmentRowsTest, RowsFarFromTheScreenHoldNoDecodedPicture) {
    QList<ChatRow> rows;
    for (int i = 0; i < 200; ++i) {
        const QString id = QStringLiteral("m%1").arg(i);
        // Every fifth row is a picture, 40 in all, each with a file of its own so that no two rows
        // can share a decoded entry. The ":a" ending marks the picture rows, and the count below
        // relies on it.
        if (i % 5 == 0) {
            rows << ChatRow::imageRow(id + ":a", i % 2 ? kMe : "ana", minutesAgo(200 - i),
                                      files.make(QStringLiteral("p%1").arg(i), {80 + i, 60}, Qt::darkGreen),
                                      std::nullopt);
        } else {
            rows << ChatRow::textRow(id, i % 2 ? kMe : "ana", minutesAgo(200 - i), QStringLiteral("message %1").arg(i));
        }
    }
    store.setRows(rows);
    show(options(false, true), {420, 760});
    auto onScreen = [&] {
        int n = 0;
        for (const QString& id : widget->visibleRowIds()) n += id.endsWith(":a") ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(processEventsUntil([&] { return widget->pictures().decodedCount() == onScreen(); }));
    // Guards against an empty success: with no picture row visible, 0 decoded would equal 0 on
    // screen.
    EXPECT_GT(onScreen(), 0);
    // Travels up to 18000 in steps of 300. The immediate repaint makes each step a real frame that
    // requests the pictures in view and lets go of those left behind.
    for (int i = 0; i < 60; ++i) {
        widget->scrollBy(-300);
        widget->repaint();
    }
    // The repaint inside the poll closes further frames, so entries that finished loading after
    // their row had left are released too. Waiting for no loads makes sure that none arrives after
    // the count is taken.
    ASSERT_TRUE(processEventsUntil([&] {
        widget->repaint();
        return widget->pictures().loadingCount() == 0 && widget->pictures().decodedCount() == onScreen();
    }));
    // An absolute limit besides the match with the screen: if the list wrongly treated many rows
    // as visible, the two counts could still agree.
    EXPECT_LE(widget->pictures().decodedCount(), 4);
}

TEST_F(AttachmentRowsTest, ScreenshotsOfPicturesFilesAndVideosInBothLayouts) {
    const QString a = files.make("a", {640, 420}, QColor(0x4F, 0x9D, 0x8F));
    const QString b = files.make("b", {300, 500}, QColor(0xE0, 0x9F, 0x3E));
    const QString c = files.make("c", {500, 500}, QColor(0x6C, 0x7A, 0xE0));
    const QList<ChatRow> rows{
        ChatRow::imageRow("p1:a", "ana", minutesAgo(9), a, std::nullopt),
        ChatRow::imageRow("p2:a", kMe, minutesAgo(8), b, QStringLiteral("The view from the office today")),
        ChatRow::imageRow("p3:a", "ana", minutesAgo(7), a, std::nullopt)
            .withMetadata({{"image_sources", QStringList{a, b, c, a, b}}}),
        ChatRow::fileRow("f1:a", "ana", minutesAgo(6), "https://f.test/r.pdf", "Quarterly report 2026.pdf", 245760,
                         "application/pdf"),
        ChatRow::fileRow("f2:a", kMe, minutesAgo(5), "https://f.test/v.mp4", "walkthrough.mp4", 3 << 20, "video/mp4"),
        ChatRow::fileRow("f3:a", "ana", minutesAgo(4), "https://f.test/b.zip", "brand assets.zip", 9 << 20,
                         "application/zip"),
        ChatRow::fileRow("f4:a", kMe, minutesAgo(3), "https://f.test/n.txt", "meeting notes.txt", 2048, "text/plain"),
        ChatRow::fileRow("f5:a", "ana", minutesAgo(2), "https://f.test/t.mp3", "theme.mp3", 4 << 20, "audio/mpeg"),
    };
    const struct {
        const char* name;
        bool desktop;
        bool people;
        QSize size;
    } layouts[] = {{"narrow_people", false, true, {420, 1400}},
                   {"wide_people", true, true, {1100, 1400}},
                   {"wide_other", true, false, {1100, 1400}}};
    for (const auto& l : layouts) {
        m_window.reset();
        store.setRows(rows);
        show(options(l.desktop, l.people), l.size);
        // No loads pending is also true before the first picture is requested, so a minimum number
        // of decoded pictures is needed to keep the screenshot from being taken too early.
        ASSERT_TRUE(processEventsUntil([&] {
            widget->repaint();
            return widget->pictures().loadingCount() == 0 && widget->pictures().decodedCount() >= 5;
        })) << l.name;
        saveScreenshot(m_window.get(), QStringLiteral("chat_attachments_%1").arg(l.name));
    }
}

// File bubbles of every kind in Romanian, in both layouts: the day and times
// read in the language, the page stays tidy and each kind keeps its icon.
TEST_F(AttachmentRowsTest, FileBubblesInRomanianAreTidyInBothLayouts) {
    Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // The locale lives in one instance shared by all tests in the process. The guard restores
    // English however this test ends, so later tests that compare texts are not affected.
    const auto english =
        qScopeGuard([] { Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    const QList<ChatRow> rows{
        ChatRow::fileRow("f1:a", "ana", minutesAgo(7), "https://f.test/r.pdf", "Raport trimestrial 2026.pdf", 245760,
                         "application/pdf"),
        ChatRow::fileRow("f2:a", kMe, minutesAgo(6), "https://f.test/v.mp4", "prezentare.mp4", 3 << 20, "video/mp4"),
        ChatRow::fileRow("f3:a", "ana", minutesAgo(5), "https://f.test/b.zip", "materiale de brand.zip", 9 << 20,
                         "application/zip"),
        ChatRow::fileRow("f4:a", kMe, minutesAgo(4), "https://f.test/n.txt", "notițe ședință.txt", 2048, "text/plain"),
        ChatRow::fileRow("f5:a", "ana", minutesAgo(3), "https://f.test/t.mp3", "temă.mp3", 4 << 20, "audio/mpeg"),
        ChatRow::fileRow("f6:a", kMe, minutesAgo(2), "https://f.test/s.png", "schiță.png", 512000, "image/png"),
    };
    const struct {
        const char* name;
        bool desktop;
        QSize size;
    } layouts[] = {{"narrow", false, {420, 900}}, {"wide", true, {1100, 900}}};
    for (const auto& l : layouts) {
        // Adds the layout's name to failures reported from inside expectTidy, which does not know
        // which layout it checks.
        SCOPED_TRACE(l.name);
        m_window.reset();
        store.setRows(rows);
        show(options(l.desktop, true), l.size);
        testing_support::flushEvents();
        layout_checks::expectTidy(m_window.get());
        saveScreenshot(m_window.get(), QStringLiteral("chat_file_bubbles_ro_%1").arg(l.name));
    }
}
