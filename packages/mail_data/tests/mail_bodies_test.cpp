/*
 * Checks how message bodies become display text and HTML, first on MailBodies alone and then
 * through the repository. The plain-text conversion is held against written answers and against a
 * second, pattern-based converter, which is also the reference for random input. The picture tests
 * script one message through `api`, let the server's fallback answer the blob downloads, and then
 * compare both the rewritten HTML and the paths that were requested.
 */
#include <QRandomGenerator>

#include "mail_data/repositories/mail_bodies.h"
#include "mail_fixture.h"
#include "plain_by_patterns.h"
#include "testing/log_capture.h"

namespace mail_test {
namespace {

using mail_data::MailBodies;

TEST(MailBodiesTest, HtmlBecomesReadableText) {
    // Some rows pin tag edge cases. `<head` matches as a prefix, so `<header>` up to `</head>` is
    // dropped with its text. A `<style>` that is never closed loses just its tag, and the empty
    // `<>` stays because it is no tag.
    struct Case {
        const char* html;
        const char* text;
    };
    // The entity rows depend on decoding order: `&amp;lt;` becomes `&lt;` and then `<`, while
    // `&amp;nbsp;` stops at `&nbsp;`. Tags are stripped before that, so the decoded `<b>` survives
    // as text. Hexadecimal references stay as written, and numbers above 1114111, the last Unicode
    // code point, yield nothing.
    const Case cases[] = {
        {"<p>first<br>second</p><p>third</p>", "first\nsecond\n\nthird"},
        {"<ul><li>one</li><li class=x>two</li></ul>", "• one\n\n• two"},
        {"&amp;lt;b&amp;gt;", "<b>"},
        {"&amp;#65;", "A"},
        {"&amp;nbsp;", "&nbsp;"},
        {"&#x41; &#1114112; &#99999999999999999999;", "&#x41;"},
        {"<HEAD><title>T</title></HEAD><STYLE>p{}</style><script type=x>alert(1)</SCRIPT>body", "body"},
        {"<header>kept?</head> after", "after"},
        {"<style>unclosed and <b>bold</b>", "unclosed and bold"},
        {"a  \t b\n\n\n\n c <br/> d <BR /> e", "a b\n\nc\nd\ne"},
        {"x <> y <a href='q'>z</a>", "x <> y z"},
        {"<div>a</div><h3>b</h3><blockquote>c</blockquote><table><tr><td>d</td></tr></table>", "a\n\nb\n\nc\n\nd"},
        {"&quot;q&quot; &#39;s&#39; &lt;3", "\"q\" 's' <3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailBodies::plain(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
        // The reference converter must give the same answer, so a rule changed in one of the two
        // has to be changed in the other.
        EXPECT_EQ(MailBodies::plain(QString::fromUtf8(c.html)), plainByPatterns(QString::fromUtf8(c.html))) << c.html;
    }
}

TEST(MailBodiesTest, TheLinearFormAgreesWithThePatternsOnRandomInput) {
    // Many pieces are halves that mean something only next to another: `&#` followed by `65;` is a
    // character reference, and `<br` followed by `/>` is a line break. Mixed case and unclosed
    // blocks come up the same way.
    const QStringList pieces = {"<",      ">",       "</",  "<script", "</script>", "<style", "</STYLE>",
                                "<head",  "</head>", "<br", "/>",      "<li",       "</li>",  "</p>",
                                "<div x", "&amp;",   "&#",  "65;",     "&lt;",      " ",      "\t",
                                "\n",     "a",       "Z",   "é",       "<b>",       "&nbsp;", "</DIV>"};
    // The fixed seed repeats the same inputs on each run, so a mismatch can be reproduced.
    QRandomGenerator random(20240305);
    for (int round = 0; round < 3000; ++round) {
        QString html;
        // The upper bound is exclusive: 0 to 39 pieces, so empty input is covered too.
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i) html += pieces[int(random.bounded(pieces.size()))];
        ASSERT_EQ(MailBodies::plain(html), plainByPatterns(html)) << html.toStdString();
    }
}

TEST(MailBodiesTest, BodiesJoinTheTextPartsAndTheHtmlParts) {
    const Json values = {{"1", {{"value", "Plain part"}}},
                         {"2", {{"value", "<p>Html <b>part</b></p>"}}},
                         {"3", {{"value", "<p>Second</p>"}}}};
    // The bare string "x" and part 9, which has no entry in bodyValues, must be skipped without
    // leaving an extra separator.
    const Json both = {
        {"textBody", Json::array({Json{{"partId", "1"}, {"type", "text/plain"}},
                                  Json{{"partId", "2"}, {"type", "text/html"}}, "x", Json{{"partId", "9"}}})},
        {"htmlBody",
         Json::array({Json{{"partId", "2"}, {"type", "text/html"}}, Json{{"partId", "1"}, {"type", "text/plain"}},
                      Json{{"partId", "3"}, {"type", "text/html"}}})},
        {"bodyValues", values}};
    EXPECT_EQ(MailBodies::body(both), "Plain part\n\nHtml part");
    // Part 1 is listed under htmlBody but has type text/plain, so it is left out here; parts 2 and
    // 3 are joined by one line break.
    EXPECT_EQ(MailBodies::html(both), "<p>Html <b>part</b></p>\n<p>Second</p>");
    const Json htmlOnly = {{"htmlBody", both["htmlBody"]}, {"bodyValues", values}};
    // Without a textBody the text is built from htmlBody, and there the plain part does count, in
    // list order.
    EXPECT_EQ(MailBodies::body(htmlOnly), "Html part\n\nPlain part\n\nSecond");
    EXPECT_EQ(MailBodies::body(Json::object()), "");
    EXPECT_FALSE(MailBodies::html(Json{{"textBody", both["textBody"]}}));
}

class InlinePicturesTest : public ::testing::Test, public MailFixture {
protected:
    // One message whose HTML names the given parts by content id.
    void serve(const QString& html, Json parts) {
        // The handler outlives this call, so it holds copies of the HTML and the parts. It gives
        // the same reply whatever methods are asked for.
        api = [html, parts](const Json&) {
            return jmapReply(Json::array({Json::array(
                {"Email/get",
                 {{"list", Json::array({Json{{"id", "m1"},
                                             {"htmlBody", Json::array({Json{{"partId", "h"}, {"type", "text/html"}}})},
                                             {"attachments", parts},
                                             {"bodyValues", {{"h", {{"value", html}}}}}}})}},
                 "g"})}));
        };
        // Blob downloads have no route of their own and end up here, where their paths are
        // recorded in order of arrival.
        server.setFallback([this](const RecordedRequest& r) {
            downloads << r.encodedPath;
            if (r.encodedPath.contains("broken")) return FakeReply::empty(500);
            return FakeReply::text(200, "PNG");
        });
    }
    QStringList downloads;
};

TEST_F(InlinePicturesTest, PicturesNamedByContentIdBecomeDataAddresses) {
    // The size limit is 3 * 1024 * 1024 = 3145728 bytes: `edge` is exactly that and is fetched,
    // `big` is one byte over and keeps its cid address. `typed` has a null blob id, so nothing is
    // requested for it.
    serve("<img src=\"cid:logo@x\"><img src='cid:big'><img src='cid:edge'><img src='cid:broken'><img src='cid:typed'>",
          Json::array(
              {Json{{"cid", "<logo@x>"}, {"blobId", "b1"}, {"disposition", "inline"}},
               Json{{"cid", "big"}, {"blobId", "b2"}, {"size", 3145729}},
               Json{{"cid", "edge"}, {"blobId", "b3"}, {"size", 3145728}, {"name", "e.gif"}, {"type", "image/gif"}},
               Json{{"cid", "broken"}, {"blobId", "broken"}}, Json{{"cid", "typed"}, {"blobId", nullptr}},
               Json{{"cid", "logo@x"}, {"blobId", "b1"}}}));
    // Has to exist before the message is fetched in order to catch the warning checked below.
    testing_support::LogCapture logs;
    const auto message = run(repository->getMessage("m1")).right();
    const QString png = "data:image/png;base64," + QString::fromLatin1(QByteArray("PNG").toBase64());
    EXPECT_EQ(*message.html, "<img src=\"" + png + "\"><img src='cid:big'><img src='data:image/gif;base64," +
                                 QString::fromLatin1(QByteArray("PNG").toBase64()) +
                                 "'><img src='cid:broken'><img src='cid:typed'>");
    // Three downloads for six parts: the second `logo@x` causes no repeat. A part without a name
    // uses its content id, stripped of angle brackets, as the file name.
    EXPECT_EQ(downloads, (QStringList{"/jmap/download/demo%40quorvel.test/b1/logo%40x",
                                      "/jmap/download/demo%40quorvel.test/b3/e.gif",
                                      "/jmap/download/demo%40quorvel.test/broken/broken"}));
    EXPECT_TRUE(logs.contains("Mail: an inline picture could not be fetched: "));
    // The second `logo@x` has no inline disposition, so it still counts among the five.
    EXPECT_EQ(message.attachments.size(), 5);  // the inline one with a content id is not listed
}

TEST_F(InlinePicturesTest, AMessageWithoutContentReferencesCostsNoDownload) {
    serve("<p>No pictures</p>", Json::array({Json{{"cid", "logo"}, {"blobId", "b1"}}}));
    EXPECT_EQ(*run(repository->getMessage("m1")).right().html, "<p>No pictures</p>");
    EXPECT_TRUE(downloads.isEmpty());
}

}  // namespace
}  // namespace mail_test
