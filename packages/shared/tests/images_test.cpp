/*
 * Runs the image address helpers, the network image widget, the avatar and the rich text against a
 * fake HTTP server or plain strings, and checks what they end up showing. A network test registers
 * a reply, builds a widget with an address on that server, runs the event loop until the state
 * leaves Loading, then compares the state and often the number of requests. The loader is one
 * shared instance that outlives each test, so the fixture gives it a fresh cache folder and
 * empties its memory first. The address, initials and rich text tests need no server and use no
 * fixture.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "shared/widgets/images/image_urls.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/pictures.h"

using namespace shared;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::pngBytes;
using testing_support::processEventsUntil;
using State = CustomNetworkImageWidget::State;

namespace {

// Builds a 200 reply with an encoded picture as its body. The text helper is used only to carry
// the bytes, so the content type has to be replaced afterwards.
FakeReply png(const QColor& color, QSize size = QSize(20, 20)) {
    FakeReply reply = FakeReply::text(200, pngBytes(color, size));
    reply.contentType = "image/png";
    return reply;
}

const QByteArray kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='red'/></svg>";

// Gives each test its own server and cache folder. The widgets are locals of the test bodies, so
// they are destroyed before both of these.
class NetworkImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size checks depend on this view size: with it 128h comes to 128 * 0.85 = 108.8,
        // which a widget reports as 109.
        ScreenScale::instance().setViewSize({1280, 800});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // cache folder.
        ASSERT_TRUE(m_cache.isValid());
        ImageLoaderOptions options;
        // Two retries after the first try make three requests for an address that keeps failing,
        // the number the retry tests count.
        options.retries = 2;
        options.retryDelay = std::chrono::milliseconds(20);
        options.timeout = std::chrono::milliseconds(2000);
        options.cacheDirectory = m_cache.path();
        NetworkImageLoader::instance().setOptions(options);
        // Without this a picture kept from an earlier test could answer in place of the server and
        // upset the request counts.
        NetworkImageLoader::instance().clearMemory();
    }

    // Adds no slash of its own: the base address must end with one, as "photo.png" here is served
    // as "/photo.png".
    QString url(const QString& path) const { return m_server.baseUrl() + path; }

    // Runs the event loop until the widget is done loading. True means only that it left Loading,
    // whether Loaded or Failed, so callers check the state afterwards.
    static bool settle(const CustomNetworkImageWidget& widget) {
        return processEventsUntil([&] { return widget.state() != State::Loading; });
    }

    FakeHttpServer m_server;
    QTemporaryDir m_cache;
};

}  // namespace

TEST(ImageUrlsTest, OnlyAnHttpSchemeMakesAWebAddress) {
    struct Case {
        const char* path;
        bool web;
        bool local;
        bool asset;
    };
    // Each row sets exactly one flag. A web address needs http or https as its scheme, in either
    // case; a local one starts at the root; whatever is left counts as an asset, even an ftp
    // address.
    const Case cases[] = {
        {"/home/ana/pictures/cat.png", false, true, false},
        {"/data/http_cache/cat.png", false, true, false},  // "http" in a folder name is still a file
        {"https://cdn.example.com/a.png", true, false, false},
        {"HTTP://cdn.example.com/a.png", true, false, false},
        {"icons/copy.svg", false, false, true},
        {"images/http-banner.png", false, false, true},
        {"ftp://example.com/a.png", false, false, true},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(isWebUrl(path), c.web) << c.path;
        EXPECT_EQ(isLocalUrl(path), c.local) << c.path;
        EXPECT_EQ(isAssetUrl(path), c.asset) << c.path;
    }
    // The extension is taken from the path alone and its case is ignored: ".SVG" before the query
    // counts, while "a.svg" inside the query of a PNG does not.
    EXPECT_TRUE(isVectorUrl(QStringLiteral("https://x.example/logo.SVG?X-Amz-Signature=1#top")));
    EXPECT_FALSE(isVectorUrl(QStringLiteral("https://x.example/logo.png?name=a.svg")));
}

TEST(ImageUrlsTest, SignedLinksShareOneCacheKey) {
    // The two links name the same object but differ in signature, date, the order of the
    // parameters and whether an expiry is given. None of that may reach the key, or each newly
    // signed link would be downloaded again.
    const QString first = QStringLiteral(
        "https://bucket.example.com/users/7/photo.png?X-Amz-Date=20260101&X-Amz-Expires=600&X-Amz-Signature=aaa");
    const QString second =
        QStringLiteral("https://bucket.example.com/users/7/photo.png?X-Amz-Signature=bbb&X-Amz-Date=20260301");
    const auto key = imageCacheKey(first);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key, imageCacheKey(second));
    // The key is the MD5 of the address with the signing parameters taken out. The "?" stays even
    // when nothing follows it, and dropping it would change every key.
    const QByteArray expected =
        QCryptographicHash::hash("https://bucket.example.com/users/7/photo.png?", QCryptographicHash::Md5).toHex();
    EXPECT_EQ(*key, QString::fromLatin1(expected));
    // MD5 gives 16 bytes, written as 32 hex digits.
    EXPECT_EQ(key->size(), 32);

    // The fragment is kept and follows the bare "?", so the hashed text ends in "a.png?#f".
    const auto withFragment = imageCacheKey(QStringLiteral("https://h.example/a.png?X-Amz-Signature=1#f"));
    EXPECT_EQ(
        withFragment,
        QString::fromLatin1(QCryptographicHash::hash("https://h.example/a.png?#f", QCryptographicHash::Md5).toHex()));

    // Three addresses get no key: one without a signing parameter, one with the parameter in lower
    // case, as the names are matched by case, and one whose host does not parse because its
    // bracket is never closed.
    EXPECT_FALSE(imageCacheKey(QStringLiteral("https://h.example/a.png?size=2")).has_value());
    EXPECT_FALSE(imageCacheKey(QStringLiteral("https://h.example/a.png?x-amz-signature=1")).has_value());
    EXPECT_FALSE(imageCacheKey(QStringLiteral("http://[::1/a.png?X-Amz-Signature=1")).has_value());
    EXPECT_NE(imageCacheKey(QStringLiteral("https://h.example/b.png?X-Amz-Signature=1")), withFragment);
}

TEST_F(NetworkImageTest, NothingToLoadShowsTheGreyPersonInA128hBox) {
    // With no address there is nothing to wait for: the widget is Empty as soon as it is built, so
    // the test does not run the event loop.
    CustomNetworkImageWidget widget(NetworkImageViewItem{});
    EXPECT_EQ(widget.state(), State::Empty);
    EXPECT_EQ(widget.sizeHint(), QSize(109, 109));  // 128h at 0.85
    auto* icon = widget.findChild<QWidget*>(QStringLiteral("emptyIcon"));
    ASSERT_NE(icon, nullptr);
    // 34 * 0.85 = 28.9, so a width of 28 or 29 passes, whichever way it is rounded.
    EXPECT_NEAR(icon->width(), 34 * 0.85, 1.0);
    EXPECT_EQ(icon->geometry().center(), widget.rect().center());
}

TEST_F(NetworkImageTest, LoadsFromTheNetworkAfterShowingTheLoadingBox) {
    // The delay holds the reply back while the Loading state is checked.
    m_server.on("GET", "/photo.png", png(Qt::blue).after(std::chrono::milliseconds(100)));
    NetworkImageViewItem item;
    item.url = url(QStringLiteral("photo.png"));
    item.width = 40;
    item.height = 40;
    CustomNetworkImageWidget widget(item);
    EXPECT_EQ(widget.state(), State::Loading);
    ASSERT_TRUE(settle(widget));
    EXPECT_EQ(widget.state(), State::Loaded);
    // The picture is 20 by 20 and the point lies just past that, so blue here also rules out a
    // picture drawn at its own size from the top left corner.
    EXPECT_EQ(widget.grab().toImage().pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/photo.png")).size(), 1);
}

TEST_F(NetworkImageTest, RetriesThenShowsTheImage) {
    // An error status and a dropped connection both use up a retry. The picture comes with the
    // third and last request allowed, so one retry fewer would end in Failed.
    m_server.onSequence("GET", "/flaky.png", {FakeReply::empty(503), FakeReply::dropped(), png(Qt::green)});
    NetworkImageViewItem item;
    item.url = url(QStringLiteral("flaky.png"));
    CustomNetworkImageWidget widget(item);
    ASSERT_TRUE(settle(widget));
    EXPECT_EQ(widget.state(), State::Loaded);
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/flaky.png")).size(), 3);
}

TEST_F(NetworkImageTest, GivesUpAfterItsRetriesAndShowsThePlaceholder) {
    m_server.on("GET", "/gone.png", FakeReply::empty(404));
    NetworkImageViewItem item;
    item.url = url(QStringLiteral("gone.png"));
    CustomNetworkImageWidget plain(item);
    ASSERT_TRUE(settle(plain));
    EXPECT_EQ(plain.state(), State::Failed);
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/gone.png")).size(), 3);  // one try and two retries
    EXPECT_NE(plain.findChild<QWidget*>(QStringLiteral("failedIcon")), nullptr);

    // A placeholder given by the caller takes the place of the built-in failed icon, so the two
    // are never shown together. The function gets the parent for the widget it creates, and that
    // parent then owns it.
    item.placeholder = [](QWidget* parent) {
        auto* label = new QWidget(parent);
        label->setObjectName(QStringLiteral("custom"));
        return label;
    };
    CustomNetworkImageWidget custom(item);
    ASSERT_TRUE(settle(custom));
    EXPECT_NE(custom.findChild<QWidget*>(QStringLiteral("custom")), nullptr);
    EXPECT_EQ(custom.findChild<QWidget*>(QStringLiteral("failedIcon")), nullptr);

    // Content that is no picture fails the same way.
    m_server.on("GET", "/text.png", FakeReply::text(200, "not a picture"));
    // The reply has status 200, so the failure can only come from decoding the body.
    item.url = url(QStringLiteral("text.png"));
    CustomNetworkImageWidget broken(item);
    ASSERT_TRUE(settle(broken));
    EXPECT_EQ(broken.state(), State::Failed);
}

TEST_F(NetworkImageTest, SignedLinksHitTheCachesInsteadOfTheNetwork) {
    // Registered without a query: the server matches and counts by path, so differently signed
    // links add up under one entry.
    m_server.on("GET", "/users/7/photo.png", png(Qt::red));
    NetworkImageViewItem item;
    item.url = url(QStringLiteral("users/7/photo.png?X-Amz-Signature=first"));
    {
        // Each block destroys its widget before the next is built, so each new widget has to ask
        // the loader again.
        CustomNetworkImageWidget widget(item);
        ASSERT_TRUE(settle(widget));
        ASSERT_EQ(widget.state(), State::Loaded);
    }
    // Another signature and an added date still give the key of the first link, as both parameters
    // are removed before hashing.
    item.url = url(QStringLiteral("users/7/photo.png?X-Amz-Signature=second&X-Amz-Date=2"));
    {
        CustomNetworkImageWidget widget(item);  // from memory
        ASSERT_TRUE(settle(widget));
        EXPECT_EQ(widget.state(), State::Loaded);
    }
    // The file may be written after the widget is already Loaded. Clearing the memory before the
    // folder holds anything could send the last widget back to the network.
    ASSERT_TRUE(processEventsUntil([&] { return !QDir(m_cache.path()).isEmpty(); }));
    NetworkImageLoader::instance().clearMemory();
    {
        CustomNetworkImageWidget widget(item);  // from disk
        ASSERT_TRUE(settle(widget));
        EXPECT_EQ(widget.state(), State::Loaded);
    }
    // Loaded looks the same from a cache and from the network; only the single request for three
    // widgets shows that the caches answered.
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/users/7/photo.png")).size(), 1);
}

TEST_F(NetworkImageTest, VectorPicturesAndLocalFiles) {
    FakeReply svg = FakeReply::text(200, kSvg);
    svg.contentType = "image/svg+xml";
    m_server.on("GET", "/logo.SVG", svg);
    NetworkImageViewItem vector;
    // Upper case and a signed query together: the widget must still see a vector picture, and it
    // must do so from the address, before any reply.
    vector.url = url(QStringLiteral("logo.SVG?X-Amz-Signature=s"));
    CustomNetworkImageWidget logo(vector);
    EXPECT_TRUE(logo.isVector());
    // Read before the reply arrives, and the drawing itself is 10 wide, so the 50 is the widget's
    // own default.
    EXPECT_EQ(logo.sizeHint().width(), 50);
    ASSERT_TRUE(settle(logo));
    EXPECT_EQ(logo.state(), State::Loaded);

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("local.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(Qt::yellow));
    // Closing writes out what is buffered, so the widget finds the whole picture when it reads the
    // file.
    file.close();
    NetworkImageViewItem local;
    local.url = path;
    CustomNetworkImageWidget shown(local);
    ASSERT_TRUE(settle(shown));
    EXPECT_EQ(shown.state(), State::Loaded);

    local.url = files.filePath(QStringLiteral("missing.png"));
    CustomNetworkImageWidget missing(local);
    ASSERT_TRUE(settle(missing));
    EXPECT_EQ(missing.state(), State::Failed);
    // A missing file fails on the spot and is not looked for on the server.
    EXPECT_TRUE(m_server.requestsTo(QStringLiteral("/missing.png")).isEmpty());
}

TEST(UserAvatarTest, InitialsFollowTheWordsOfTheName) {
    struct Case {
        const char* name;
        const char* initials;
    };
    // One upper case letter per word, at most four: "a b c d e" gives "ABCD". Only spaces part
    // words, so the name with a tab counts as one word, and a name that is empty or all spaces
    // gives no letters.
    const Case cases[] = {
        {"ana", "A"},
        {"Ana  Pop", "AP"},  // a double space still gives one letter per word
        {"  ana maria pop  ", "AMP"},
        {"a b c d e", "ABCD"},
        {"", ""},
        {"   ", ""},
        {"ion\tpop", "I"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserAvatarWidget::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST_F(NetworkImageTest, AvatarsShowInitialsWithoutAPhotoOrWhenItFails) {
    UserAvatarWidget noPhoto(QStringLiteral("Ana Pop"), QString(), 40, 16);
    auto* badge = noPhoto.findChild<InitialsBadgeWidget*>(QStringLiteral("initialsBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(noPhoto.photo(), nullptr);
    EXPECT_EQ(badge->initials(), QStringLiteral("AP"));
    EXPECT_EQ(badge->color(), ColorUtils::colorForString(QStringLiteral("Ana Pop")));
    // The point is at the top middle of the badge, above the letters, so it reads the fill and not
    // the text.
    EXPECT_EQ(noPhoto.grab().toImage().pixelColor(20, 4), badge->color());

    m_server.on("GET", "/broken.png", FakeReply::empty(500));
    UserAvatarWidget failing(QStringLiteral("Ion Rusu"), url(QStringLiteral("broken.png")), 40, 16);
    ASSERT_NE(failing.photo(), nullptr);
    // A 500 is retried like any other failure, so Failed comes only after the third request.
    ASSERT_TRUE(processEventsUntil([&] { return failing.photo()->state() == State::Failed; }));
    EXPECT_NE(failing.findChild<InitialsBadgeWidget*>(QStringLiteral("initialsBadge")), nullptr);

    m_server.on("GET", "/face.png", png(Qt::darkCyan));
    UserAvatarWidget photo(QStringLiteral("Ion Rusu"), url(QStringLiteral("face.png")), 40, 16);
    ASSERT_TRUE(processEventsUntil([&] { return photo.photo()->state() == State::Loaded; }));
    // findChild also finds hidden children, so the badge must be gone once the photo is loaded,
    // not just covered or hidden.
    EXPECT_EQ(photo.findChild<InitialsBadgeWidget*>(QStringLiteral("initialsBadge")), nullptr);
}

TEST(RichTextTest, SplitsMarkedParts) {
    struct Case {
        const char* text;
        QList<RichTextPart> parts;
    };
    // Plain parts carry the index -1; marked ones count from 0 in the order of the text.
    const auto plain = [](const char* t) { return RichTextPart{QString::fromUtf8(t), false, -1}; };
    const auto marked = [](const char* t, int i) { return RichTextPart{QString::fromUtf8(t), true, i}; };
    // Plain parts surround the marked ones even when empty, so two marks give three plain parts.
    // Text after "||=" is not shown, and equal labels keep separate indexes. A mark that is not
    // closed, or is broken by a new line, stays plain text with its signs. In the last row the
    // second "%{" is dropped from the label, leaving "x y".
    const Case cases[] = {
        {"no markers", {plain("no markers")}},
        {"%{Terms%} apply", {plain(""), marked("Terms", 0), plain(" apply")}},
        {"Read %{the terms||=tos%} now", {plain("Read "), marked("the terms", 0), plain(" now")}},
        {"%{a%} and %{a%}", {plain(""), marked("a", 0), plain(" and "), marked("a", 1), plain("")}},
        {"open %{not\nclosed%} here", {plain("open %{not\nclosed%} here")}},
        {"lonely %{ start", {plain("lonely %{ start")}},
        {"%{x %{y||=1||=2%}", {plain(""), marked("x y", 0), plain("")}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseRichText(QString::fromUtf8(c.text)), c.parts) << c.text;
}

TEST(RichTextTest, TapsReportTheMarkedPartInOrder) {
    QStringList calls;
    CustomRichTextWidget::Options options;
    // Both callbacks write to one list, so the comparison also fixes their order: the index comes
    // before the text.
    options.onTapIndex = [&](int i) { calls << QStringLiteral("index %1").arg(i); };
    options.onTapText = [&](const QString& label) { calls << QStringLiteral("text ") + label; };
    CustomRichTextWidget widget(QStringLiteral("I accept the %{terms||=tos%} and the %{privacy policy%}."), options);
    // The height is asked for the same width the widget gets, so all lines fit and the rectangles
    // read below lie inside it.
    widget.resize(600, widget.heightForWidth(600));
    widget.show();

    const QRectF second = widget.markedPartRect(1);
    // Stops here if the part was not laid out, as the middle of an empty rectangle would be a
    // meaningless place to click.
    ASSERT_FALSE(second.isEmpty());
    QTest::mouseClick(&widget, Qt::LeftButton, {}, second.center().toPoint());
    EXPECT_EQ(calls, QStringList({QStringLiteral("index 1"), QStringLiteral("text privacy policy")}));

    calls.clear();
    // Same line as the second mark but at its left end, where the sentence starts with unmarked
    // words.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(2, int(second.center().y())));  // plain text
    EXPECT_TRUE(calls.isEmpty());
    QTest::mouseMove(&widget, widget.markedPartRect(0).center().toPoint());
    EXPECT_EQ(widget.cursor().shape(), Qt::PointingHandCursor);
}

TEST(RichTextTest, WithoutCallbacksNothingReacts) {
    CustomRichTextWidget widget(QStringLiteral("See %{help%} here"));
    widget.resize(300, widget.heightForWidth(300));
    widget.show();
    QTest::mouseMove(&widget, widget.markedPartRect(0).center().toPoint());
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    // No expectation follows: the test passes when a click on a mark gets through with no callback
    // set.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.markedPartRect(0).center().toPoint());
}

TEST(RichTextTest, RepeatedPartsAreTappedByTheirOwnIndex) {
    QList<int> taps;
    CustomRichTextWidget::Options options;
    options.onTapIndex = [&](int i) { taps << i; };
    // Both labels are the same, so only the index can tell which one was clicked.
    CustomRichTextWidget widget(QStringLiteral("%{again%} and %{again%}"), options);
    widget.resize(400, widget.heightForWidth(400));
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.markedPartRect(0).center().toPoint());
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.markedPartRect(1).center().toPoint());
    EXPECT_EQ(taps, QList<int>({0, 1}));
}

TEST_F(NetworkImageTest, ScreenshotOfImagesAvatarsAndRichText) {
    m_server.on("GET", "/face.png", png(QColor(0x0F766E), QSize(64, 64)));
    // The delay keeps this picture loading while the others finish, so the screenshot shows the
    // loading box too.
    m_server.on("GET", "/slow.png", png(Qt::red).after(std::chrono::seconds(3)));
    m_server.on("GET", "/broken.png", FakeReply::empty(404));

    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, AppColors::white.s1);
    page.setPalette(palette);
    auto* column = new QVBoxLayout(&page);
    // Built without a parent. When the row is added to the column, its widgets become children of
    // the page, which deletes them with itself.
    auto* row = new QHBoxLayout;
    NetworkImageViewItem loaded;
    loaded.url = url(QStringLiteral("face.png"));
    NetworkImageViewItem loading;
    loading.url = url(QStringLiteral("slow.png"));
    NetworkImageViewItem failed;
    failed.url = url(QStringLiteral("broken.png"));
    auto* first = new CustomNetworkImageWidget(loaded);
    auto* third = new CustomNetworkImageWidget(failed);
    row->addWidget(first);
    row->addWidget(new CustomNetworkImageWidget(loading));
    row->addWidget(third);
    row->addWidget(new CustomNetworkImageWidget(NetworkImageViewItem{}));
    column->addLayout(row);
    auto* avatars = new QHBoxLayout;
    for (const char* name : {"Ana Pop", "ion rusu", "Maria Elena Stan", "", "abc"})
        avatars->addWidget(new UserAvatarWidget(QString::fromUtf8(name), QString(), units::h(40), 16));
    auto* photo = new UserAvatarWidget(QStringLiteral("Ion Rusu"), url(QStringLiteral("face.png")), units::h(40), 16);
    avatars->addWidget(photo);
    avatars->addStretch();
    column->addLayout(avatars);
    CustomRichTextWidget::Options options;
    options.markedStyle = TextStyles::bold.style({.color = AppColors::secondary.s2, .size = 14});
    options.onTapIndex = [](int) {};
    column->addWidget(new CustomRichTextWidget(
        QStringLiteral("By signing in you accept the %{Terms of Service||=tos%} and the %{Privacy Policy%} of the "
                       "workspace. A %{long marked phrase that keeps its words together%} wraps as one piece."),
        options));
    page.resize(560, 340);
    page.show();
    // Waits for the pictures that reach an end. The slow one is left out on purpose, as waiting
    // for it would lose the loading box.
    ASSERT_TRUE(processEventsUntil([&] {
        return first->state() == State::Loaded && third->state() == State::Failed &&
               photo->photo()->state() == State::Loaded;
    }));

    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
    // Saving an image does not create folders, so the folder must exist first.
    QDir().mkpath(folder);
    ASSERT_TRUE(page.grab().save(folder + QStringLiteral("/network_images_avatars_rich_text.png")));
}
