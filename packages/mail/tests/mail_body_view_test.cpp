/*
 * Checks how a mail body turns into text documents and widgets: what it may load, which links
 * open, how wide tables shrink, how quoted tails fold and how the details rows read. Some tests
 * call the document builder directly, paint the result into an image and count pixels of one
 * marker colour. Others lay out a MailBodyView in a shown window and click on it. The address
 * policy, the launcher and the locale are set through static calls that outlive a test, so the
 * fixture sets what it needs before each test and puts the policy and launcher back afterwards.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "mail/pages/widgets/mail_body_view.h"
#include "mail/pages/widgets/mail_theme.h"
#include "mail_samples.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/pictures.h"
#include "testing/screenshot.h"
#include "web_view/web_address_policy.h"

using mail::MailBodyDocuments;
using mail::MailBodyView;
using mail::MailDocumentView;

namespace {

// Plain magenta. The bodies use it only for content whose loading is under test, so a pixel count
// tells whether that content was drawn.
const QColor kSentinel(255, 0, 255);

// At 40 by 40 a picture drawn in full covers 1600 pixels, far above the threshold of 100 that the
// positive checks use.
QByteArray pngOf(QColor color) { return testing_support::pngBytes(color, {40, 40}); }

// Takes status 200 and the body from the text reply, then replaces its content type, so one helper
// serves PNG and SVG bytes.
testing_support::FakeReply picture(const QByteArray& bytes, const QByteArray& type) {
    testing_support::FakeReply reply = testing_support::FakeReply::text(200, bytes);
    reply.contentType = type;
    return reply;
}

QString dataPng(QColor color) { return "data:image/png;base64," + QString::fromLatin1(pngOf(color).toBase64()); }

// How many pixels of the drawn document are the sentinel's colour.
int sentinelPixels(const QTextDocument& document) {
    // A painter cannot start on an image with no width or height, so each side is raised to at
    // least 1.
    QImage image(document.size().toSize().expandedTo({1, 1}), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without the fill the count could pick up leftovers.
    image.fill(Qt::white);
    QPainter painter(&image);
    // drawContents is not a const member, while documentOf hands out a const reference, hence the
    // cast.
    const_cast<QTextDocument&>(document).drawContents(&painter);
    painter.end();
    int count = 0;
    // QColor built from a pixel value ignores its alpha, so the comparison is on red, green and
    // blue alone and must match exactly. Blended edge pixels do not count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == kSentinel) ++count;
    return count;
}

class MailBodyViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several checks compare visible English wording, so the language is fixed here.
        shared::Translations::instance().setLocale("en", "en");
        window = std::make_unique<QWidget>();
        window->resize(640, 800);
        // The fake picture server is reached over plain HTTP on this machine, which the policy
        // refuses while this flag is off.
        web_view::WebAddressPolicy::setAllowLoopbackHttp(true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, though TearDown still
        // runs.
        ASSERT_TRUE(folder.isValid());
        sentinel = folder.filePath("sentinel.png");
        QFile file(sentinel);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The data is flushed and the file closed when the local QFile is destroyed at the end of
        // SetUp, before a test body needs it.
        file.write(pngOf(kSentinel));
    }
    void TearDown() override {
        // The window goes first and destroys the views parented to it, so none of them is alive
        // when the policy and launcher change.
        window.reset();
        web_view::WebAddressPolicy::setAllowLoopbackHttp(false);
        shared::UrlLauncherUtils::setLauncher(nullptr);
    }
    // Builds a view for the sample message with its HTML replaced and returns it once the visible
    // part is laid out. The window owns the view, so callers must not keep it past TearDown. If
    // the wait runs out, the failure is recorded and the view is still returned, because a fatal
    // assertion is not possible in a function that returns a value.
    MailBodyView* show(const QString& html) {
        mail_domain::MailMessageEntity m = mail_samples::message("n1");
        m.html = html;
        auto* view = new MailBodyView(m, window.get());
        view->setGeometry(0, 0, 600, 760);
        window->show();
        view->show();
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return view->visiblePart()->isLaidOut(); }));
        return view;
    }
    static const QTextDocument& documentOf(MailBodyView* view) { return *view->visiblePart()->document(); }

    std::unique_ptr<QWidget> window;
    QTemporaryDir folder;
    // Path of a picture that really exists on disk, so a blocked load cannot pass just because the
    // file is missing.
    QString sentinel;
};

TEST_F(MailBodyViewTest, LocalFilesAndStyleSheetsAreNeverRead) {
    QFile css(folder.filePath("s.css"));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    // Both the body and its paragraphs would turn magenta, so an applied sheet shows up in the
    // same pixel count as a picture.
    css.write("body { background: #ff00ff; } p { background-color: #ff00ff; }");
    // Closing writes the rules to disk. Otherwise a sheet that was read could look empty and the
    // case would pass for the wrong reason.
    css.close();
    const QString url = QUrl::fromLocalFile(sentinel).toString();
    // Each case reaches for the marker by another route. The two SVG cases nest it inside the
    // drawing, once as a file and once inline, and neither may be drawn, although the last check
    // of this test shows that a PNG placed inline in the body itself is.
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"a file address", "<p>x</p><img src=\"" + url + "\">"},
        {"an absolute path", "<img src=\"" + sentinel + "\">"},
        {"a relative name", "<img src=\"sentinel.png\">"},
        {"an asset", "<img src=\"asset:sentinel.png\">"},
        {"a table background", "<table background=\"" + url + "\" width=200 height=80><tr><td>cell</td></tr></table>"},
        {"a style sheet",
         "<link rel=\"stylesheet\" href=\"" + QUrl::fromLocalFile(css.fileName()).toString() + "\"><p>styled</p>"},
        {"a background picture", "<div style=\"background-image:url(" + url + ");height:80px\">x</div>"},
        {"an SVG whose picture is a file",
         "<img src=\"data:image/svg+xml;base64," +
             QByteArray("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                        "width='40' height='40'><image xlink:href='" +
                        url.toUtf8() + "' width='40' height='40'/></svg>")
                 .toBase64() +
             "\">"},
        {"an SVG whose picture is inline",
         "<img src=\"data:image/svg+xml;base64," +
             QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><image href='" +
                        dataPng(kSentinel).toUtf8() + "' width='40' height='40'/></svg>")
                 .toBase64() +
             "\">"},
    };
    for (const auto& c : cases) {
        const auto built = MailBodyDocuments::html(c.html, 600, QFont());
        EXPECT_EQ(sentinelPixels(*built.document), 0) << c.name;
        // Counting pixels would miss a picture that was loaded but not painted. resource() asks
        // the document to load an address it has not cached, so this tests the refusal directly.
        EXPECT_FALSE(built.document->resource(QTextDocument::ImageResource, QUrl(url)).isValid()) << c.name;
    }
    // The check sees the sentinel where a picture is allowed: an inline one.
    EXPECT_GT(
        sentinelPixels(*MailBodyDocuments::html("<img src=\"" + dataPng(kSentinel) + "\">", 600, QFont()).document),
        100);
}

TEST_F(MailBodyViewTest, PicturesFailToTheirAlternativeTextOrNothing) {
    const auto built = MailBodyDocuments::html(
        "<p>a<img src=\"file:///nowhere.png\" alt=\"Company logo\">b<img src=\"data:image/png;base64,@@\">c"
        "<img src=\"data:image/svg+xml;base64,@@\" alt=\"never\">d</p>",
        600, QFont());
    // The file picture gives its alternative text, the broken PNG has none and leaves nothing, and
    // the broken SVG leaves nothing even though it has one. That yields a, the logo text, b, c, d.
    EXPECT_EQ(built.document->toPlainText(), "aCompany logobcd");
}

TEST_F(MailBodyViewTest, RemotePicturesWaitForShowPictures) {
    testing_support::FakeHttpServer pictures;
    ASSERT_NE(pictures.port(), 0);
    pictures.on("GET", "/pic.png", picture(pngOf(kSentinel), "image/png"));
    pictures.on("GET", "/logo.svg",
                picture("<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
                        "<rect width='30' height='30' fill='#00ff00'/></svg>",
                        "image/svg+xml"));
    const QString base = pictures.baseUrl();
    // Three pictures but only two addresses: the PNG appears twice, which is what the request
    // counts at the end rely on.
    MailBodyView* view = show("<p>News</p><img src=\"" + base + "pic.png\" alt=\"Banner\"><img src=\"" + base +
                              "logo.svg\"><img src=\"" + base + "pic.png\">");
    // Gives a request sent too early the chance to arrive, otherwise the empty list would prove
    // little.
    testing_support::flushEvents();
    EXPECT_TRUE(pictures.requests().isEmpty());
    EXPECT_TRUE(view->picturesBar()->isVisible());
    EXPECT_EQ(sentinelPixels(documentOf(view)), 0);
    EXPECT_TRUE(documentOf(view).toPlainText().contains("Banner"));
    saveScreenshot(view, "mail_pictures_bar");

    // From here on this local name hides the fixture's show().
    auto* show = view->picturesBar()->findChild<QWidget*>("mailShowPictures");
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    // The flag alone would not prove that the bytes had arrived and been painted, so the wait also
    // asks for marker pixels.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return view->picturesShown() && sentinelPixels(documentOf(view)) > 100; }));
    EXPECT_FALSE(view->picturesBar()->isVisible());
    // One request per address, none carrying a token.
    EXPECT_EQ(pictures.requestsTo("/pic.png").size(), 1);
    EXPECT_EQ(pictures.requestsTo("/logo.svg").size(), 1);
    for (const auto& r : pictures.requests()) EXPECT_FALSE(r.header("Authorization")) << r.path.toStdString();
}

TEST_F(MailBodyViewTest, TablesWiderThanTheTextTakeItsWidth) {
    const auto built = MailBodyDocuments::html(
        "<table width=\"600\"><tr><td>Wide</td></tr></table><table width=200><tr><td>Narrow</td></tr></table>", 300,
        QFont());
    // The text width is 300, with one unit of slack.
    EXPECT_LE(built.document->size().width(), 301);
    const QString html = built.document->toHtml();
    // 600 is more than the 300 available and is cut to it, while 200 fits and stays. toHtml writes
    // the attribute in quotes even where the source had none.
    EXPECT_TRUE(html.contains("width=\"300\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("width=\"200\"")) << html.toStdString();
}

TEST_F(MailBodyViewTest, RemotePicturesNeedHttpsOrLoopback) {
    // Undoes what SetUp allowed, to see the strict rule first.
    web_view::WebAddressPolicy::setAllowLoopbackHttp(false);
    EXPECT_FALSE(MailBodyDocuments::isRemote("http://127.0.0.1:9/pic.png"));
    EXPECT_FALSE(MailBodyDocuments::isRemote("http://example.test/pic.png"));
    EXPECT_FALSE(MailBodyDocuments::isRemote("ftp://example.test/pic.png"));
    EXPECT_TRUE(MailBodyDocuments::isRemote("https://example.test/pic.png"));
    // The flag widens the rule for loopback only: the same plain HTTP scheme on a named host stays
    // refused.
    web_view::WebAddressPolicy::setAllowLoopbackHttp(true);
    EXPECT_TRUE(MailBodyDocuments::isRemote("http://127.0.0.1:9/pic.png"));
    EXPECT_FALSE(MailBodyDocuments::isRemote("http://example.test/pic.png"));
}

TEST_F(MailBodyViewTest, LinksOpenOnlyThroughTheAllowList) {
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    const struct {
        QString address;
        bool opens;
    } cases[] = {
        {"https://quorvel.test/offer", true}, {"http://quorvel.test/", true}, {"mailto:lee@quorvel.test", true},
        {"javascript:alert(1)", false},       {"file:///etc/passwd", false},  {"quorvel-custom://open", false},
        {"data:text/html,<b>x</b>", false},   {"not a url at all", false},
    };
    for (const auto& c : cases) {
        launcher->opened.clear();
        MailDocumentView::openLink(c.address);
        // A launch that was only queued would otherwise be missed here and counted for the next
        // case.
        testing_support::flushEvents();
        EXPECT_EQ(launcher->opened.size(), c.opens ? 1 : 0) << c.address.toStdString();
    }
    // A real click on a link of a body.
    MailBodyView* view = show(
        "<p><a href=\"https://quorvel.test/deal\">Open the deal</a> and "
        "<a href=\"javascript:steal()\">this</a></p>");
    launcher->opened.clear();
    MailDocumentView* part = view->visiblePart();
    // Confirms that the point lies on the first link before clicking it, so a shift in font or
    // margin fails here and not as a launch that never came.
    ASSERT_EQ(part->linkAt(QPoint(4, 8)), "https://quorvel.test/deal");
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(4, 8));
    testing_support::flushEvents();
    EXPECT_EQ(launcher->opened, QStringList({"https://quorvel.test/deal"}));
}

TEST_F(MailBodyViewTest, QuotedTailsFoldAndAreLaidOutWhenFirstShown) {
    // Built by hand because show() fills the HTML, and this test needs a plain text body.
    mail_domain::MailMessageEntity m = mail_samples::message("q1");
    m.body = "Thanks!\n\nOn Tue, 5 Mar 2024, Lee Moran wrote:\n> the plan";
    auto* view = new MailBodyView(m, window.get());
    view->setGeometry(0, 0, 600, 400);
    window->show();
    view->show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return view->quoteToggle() != nullptr; }));
    EXPECT_EQ(view->visiblePart()->document()->toPlainText(), "Thanks!");
    // The quoted part does not exist until the first click on the toggle. That click creates it at
    // once, but its layout comes later and has to be waited for. The second click hides the widget
    // and keeps it.
    EXPECT_EQ(view->quotedPart(), nullptr);
    QTest::mouseClick(view->quoteToggle(), Qt::LeftButton);
    ASSERT_NE(view->quotedPart(), nullptr);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return view->quotedPart()->isLaidOut(); }));
    EXPECT_TRUE(view->quotedPart()->document()->toPlainText().startsWith("On Tue, 5 Mar 2024, Lee Moran wrote:"));
    EXPECT_TRUE(view->quoteShown());
    saveScreenshot(view, "mail_quote_shown");
    QTest::mouseClick(view->quoteToggle(), Qt::LeftButton);
    EXPECT_FALSE(view->quotedPart()->isVisible());

    // A body whose first line is quoted has nothing folded.
    m.body = "> all of it\nquoted";
    auto* whole = new MailBodyView(m, window.get());
    whole->setGeometry(0, 0, 600, 200);
    whole->show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return whole->visiblePart()->isLaidOut(); }));
    // Leaves time for a toggle that might be added after the layout, so its absence means
    // something.
    testing_support::flushEvents();
    EXPECT_EQ(whole->quoteToggle(), nullptr);
}

TEST_F(MailBodyViewTest, AttachmentHeadingsAndDetailsRows) {
    EXPECT_EQ(mail::mailAttachmentHeading(1), "1 attachment");
    EXPECT_EQ(mail::mailAttachmentHeading(3), "3 attachments");
    mail_domain::MailMessageEntity m = mail_samples::message("d1");
    m.from = {"lee@quorvel.test", "Lee Moran"};
    // One recipient without a name and one with spaces around it: the first is shown as a bare
    // address, the second with its name trimmed.
    m.to = {{"ana@quorvel.test", ""}, {"dan@quorvel.test", " Dan "}};
    m.date = common::DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto rows = mail::mailDetailsRows(m);
    ASSERT_EQ(rows.size(), 3);  // no Cc row without Cc recipients
    EXPECT_EQ(rows[0], (mail::MailDetailsRow{"From", "Lee Moran <lee@quorvel.test>"}));
    EXPECT_EQ(rows[1], (mail::MailDetailsRow{"To", "ana@quorvel.test, Dan <dan@quorvel.test>"}));
    EXPECT_EQ(rows[2].label, "Date");
    // The expected text comes from the same formatter, so this pins the pattern and the use of
    // local time, not the wording of the date.
    EXPECT_EQ(rows[2].value, mail::mailDatePattern(m.date.toQDateTime().toLocalTime(), "EEEE, d MMM y, HH:mm"));
    m.cc = {{"kim@quorvel.test", "Kim"}};
    // Cc takes index 2, where the date stood before.
    EXPECT_EQ(mail::mailDetailsRows(m)[2], (mail::MailDetailsRow{"Cc", "Kim <kim@quorvel.test>"}));
}

}  // namespace
