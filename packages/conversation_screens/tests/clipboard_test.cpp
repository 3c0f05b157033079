/*
 * Checks what goes into and comes out of the system clipboard: an HTML paste turned into a
 * Markdown link, and pictures or files downloaded and put there for pasting elsewhere. The link
 * cases first call the parser directly with strings, then go through the real clipboard. The copy
 * tests share a fixture whose fake HTTP server supplies the downloads and whose temporary
 * directory receives the written files. The clipboard, the compressor's output directory and the
 * gallery's copy hook outlive a single test, so the tests set or clear what they depend on before
 * checking it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include "common/http/http_types.h"
#include "conversation/clipboard/copied_media.h"
#include "conversation/clipboard/pasted_link.h"
#include "conversation_screens/di/chat_screens_module.h"
#include "file_compression_plus/file_compressor.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using conversation::CopiedMedia;
using conversation::CopiedMediaItem;
using conversation::PastedLink;
using conversation::PastedText;
using testing_support::FakeReply;

TEST(PastedLinks, OneWebLinkWhoseLabelOrAddressIsThePlainText) {
    // A link is expected only when the anchors share one http(s) address and the plain text equals
    // their label or that address. Labels of several anchors are joined with a blank, so "one" and
    // "two" give "one two" without the "and" between them. Characters that would break the
    // Markdown are changed: "[draft]" becomes "(draft)", and "a b)c" in the address becomes
    // "a%20b%29c".
    const struct {
        const char* what;
        QString html;
        QString text;
        std::optional<QString> link;
    } cases[] = {
        {"a plain anchor", R"(<p>see <A HREF="https://x.io/a">the docs</a></p>)", "the docs",
         "[the docs](https://x.io/a)"},
        {"the address as text", R"(<a href='https://x.io/a'>the  <b>docs</b></a>)", "https://x.io/a",
         "[the docs](https://x.io/a)"},
        {"two anchors, one address", R"(<a href="https://x.io">one</a> and <a href=" https://x.io ">two</a>)",
         "one two", "[one two](https://x.io)"},
        {"two addresses", R"(<a href="https://x.io">one</a><a href="https://y.io">two</a>)", "one two", std::nullopt},
        {"label is the address", R"(<a href="https://x.io">https://x.io</a>)", "https://x.io", std::nullopt},
        {"a mail link", R"(<a href="mailto:a@x.io">write</a>)", "write", std::nullopt},
        {"other plain text", R"(<a href="https://x.io">docs</a>)", "something else", std::nullopt},
        {"brackets, a blank and a parenthesis", R"(<a href="https://x.io/a b)c">[draft] &amp; notes</a>)",
         "[draft] & notes", "[(draft) & notes](https://x.io/a%20b%29c)"},
        {"entities in the address", R"(<a href="https://x.io/?a=1&amp;b=2">q&nbsp;a</a>)", "q a",
         "[q a](https://x.io/?a=1&b=2)"},
        {"no anchor", "<p>hi</p>", "hi", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PastedLink::_link(c.html, c.text), c.link);
    }
    // Plain text without any HTML gives no link.
    EXPECT_EQ(PastedLink::_link(std::nullopt, "text"), std::nullopt);
}

TEST(PastedLinks, ReadTakesTheClipboardsHtmlAndText) {
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto* data = new QMimeData;
    data->setHtml(R"(<a href="https://x.io">docs</a>)");
    data->setText("docs");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(testing_support::await(PastedLink::read()), (PastedText{"[docs](https://x.io)", "docs"}));
    // setText replaces the whole clipboard content, HTML included, so the second read finds no
    // link and returns the text alone.
    QGuiApplication::clipboard()->setText("just text");
    EXPECT_EQ(testing_support::await(PastedLink::read()), (PastedText{std::nullopt, "just text"}));
}

namespace {

// Serves a real 8x6 PNG, a short text document and a 404. Members are built before the constructor
// body runs, so the directory and the server already exist when they are used there.
struct CopyFixture {
    CopyFixture() {
        file_compression_plus::FileCompressor::setOutputDirectory(output.path());
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The buffer writes straight into png, which therefore has to be filled before it is
        // handed to the server as a reply.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        http.on("GET", "/files/a.png", FakeReply::text(200, png));
        http.on("GET", "/files/doc", FakeReply::text(200, "document"));
        http.on("GET", "/files/missing", FakeReply::json(404, {{"detail", "gone"}}));
    }
    // Callers pass "files/..." without a leading slash, while the routes are registered with one,
    // so the base address has to supply it.
    QString url(const char* path) const { return http.baseUrl() + path; }
    // Names only, in clipboard order, because the directory part differs from run to run.
    QStringList copiedFiles() const {
        QStringList out;
        for (const QUrl& u : QGuiApplication::clipboard()->mimeData()->urls())
            out << QFileInfo(u.toLocalFile()).fileName();
        return out;
    }

    QTemporaryDir output;
    testing_support::FakeHttpServer http;
    QByteArray png;
};

}  // namespace

TEST(CopiedMedia, OneImageGoesAsImageDataAnythingElseAsFiles) {
    CopyFixture f;
    // Cleared first so that an image left by another test cannot satisfy the size check.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(testing_support::await(CopiedMedia::copy({{f.url("files/a.png?sig=secret"), "a.png", true}})));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(8, 6));

    // File names are made unique and valid using the zero-based position: the second "report.pdf"
    // is item 1 and becomes "1_report.pdf", and the blank name at position 4 becomes "file_4". "
    // :*? " is trimmed and its three remaining characters turn into "___". The PNG named
    // "video.mp4" keeps that name, as the content does not decide it.
    EXPECT_TRUE(testing_support::await(CopiedMedia::copy({{f.url("files/doc"), "report.pdf", false},
                                                          {f.url("files/doc"), "report.pdf", false},
                                                          {f.url("files/doc"), " :*? ", false},
                                                          {f.url("files/a.png"), "video.mp4", false},
                                                          {f.url("files/doc"), "   ", false}})));
    EXPECT_EQ(f.copiedFiles(), QStringList({"report.pdf", "1_report.pdf", "___", "video.mp4", "file_4"}));
    const QList<QUrl> urls = QGuiApplication::clipboard()->mimeData()->urls();
    EXPECT_TRUE(QFileInfo(urls[0].toLocalFile())
                    .absolutePath()
                    .startsWith(QFileInfo(f.output.path()).absoluteFilePath() + "/copied_"));
    QFile first(urls[0].toLocalFile());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "document");
    // File managers of the GNOME family look for this format when pasting files.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("x-special/gnome-copied-files"));
    // An empty list copies nothing and reports false.
    EXPECT_FALSE(testing_support::await(CopiedMedia::copy({})));
}

// A file is written to disk as it arrives: one longer than an answer read
// into memory may be copies as it is.
TEST(CopiedMedia, AFileLongerThanAnAnswerInMemoryIsCopiedWhole) {
    CopyFixture f;
    // 4096 bytes above the default limit for a response held in memory, so a download going
    // through that path could not deliver the whole file.
    const QByteArray big(int(common::kDefaultMaxResponseBytes) + 4096, 'v');
    f.http.on("GET", "/files/big", FakeReply::text(200, big));
    EXPECT_TRUE(testing_support::await(CopiedMedia::copy({{f.url("files/big"), "big.mp4", false}})));
    const QList<QUrl> urls = QGuiApplication::clipboard()->mimeData()->urls();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(QFileInfo(urls[0].toLocalFile()).size(), big.size());
}

TEST(CopiedMedia, TheGallerysCopyHookIsSetByTheModuleAndCopiesOnePictureAsAnImage) {
    CopyFixture f;
    // Emptied first, so a hook found below can only come from configureScreenDependencies.
    shared::FullscreenChatImagePage::setCopyImageHook({});
    common::ServiceLocator locator;
    conversation::configureScreenDependencies(locator);
    const auto hook = shared::FullscreenChatImagePage::copyImageHook();
    // Fatal on failure, since the hook is called right after.
    ASSERT_TRUE(hook);
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(testing_support::await(hook(f.url("files/a.png"))));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(8, 6));
    // A local path is not read.
    QTemporaryDir dir;
    // The file is a valid image, so the refusal comes from the address being local and not from
    // unreadable content.
    const QString local = dir.filePath("own.png");
    QImage(4, 4, QImage::Format_RGB32).save(local);
    EXPECT_FALSE(testing_support::await(hook(local)));
    // The hook is static and would otherwise stay set for tests that run later in the same
    // process.
    shared::FullscreenChatImagePage::setCopyImageHook({});
}

TEST(CopiedMedia, FailuresReturnFalseAndLocalFilesNeedTheUsersOwnFile) {
    CopyFixture f;
    QTemporaryDir mine;
    const QString own = mine.filePath("own.txt");
    QFile out(own);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("mine");
    // Closing flushes the text to disk before the copy reads the file.
    out.close();
    // The last two cases use the same path and differ only in the item's fourth value, which marks
    // the file as the user's own. Without it, neither a file address nor a bare path is accepted.
    const struct {
        const char* what;
        CopiedMediaItem item;
        bool copied;
    } cases[] = {
        {"a download answered 404", {f.url("files/missing?sig=secret"), "x", false}, false},
        {"a file address from the service", {QUrl::fromLocalFile(own).toString(), "x", false}, false},
        {"a bare path from the service", {own, "x", false}, false},
        {"the user's own file", {own, "x", false, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testing_support::await(CopiedMedia::copy({c.item})), c.copied);
    }
}
