// The messages page against the real X server: pastes of what another program
// (xclip) put on the clipboard, with Ctrl+V typed on the server's keyboard,
// and files dragged onto the page from another process's window, the mouse
// driven by xdotool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "conversation_screens/pages/messages/dropped_files.h"
#include "file_compression_plus/file_compressor.h"
#include "messages_page_fixture.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "testing/display_tools.h"
#include "testing/file_drag.h"

namespace {

using namespace std::chrono_literals;

bool onRealDisplay() { return testing_support::haveDisplayTools({"xclip", "xdotool"}); }

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(bytes);
    return path;
}

// The page of the fixture shown on the X server, its window active with the
// keyboard focus in the composer's field.
struct RealDisplayTest : ::testing::Test, PageFixture {
    void SetUp() override {
        if (!onRealDisplay()) GTEST_SKIP() << "needs Xvfb, xclip and xdotool (scripts/setup installs them)";
        file_compression_plus::FileCompressor::setOutputDirectory(output.path());
        file_compression_plus::FileCompressor::prepareOutputDirectory();
        conversation::MessagesPage& p = show();
        top->move(0, 0);
        top->activateWindow();
        field = p.desktopComposer()->field();
        field->setFocus();
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return top->isActiveWindow() && QApplication::focusWidget() == field; }));
    }
    ~RealDisplayTest() override {
        for (auto& process : owners) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(2000);
        }
    }

    // Makes xclip the owner of the clipboard, offering `bytes` as `type`, and
    // waits until this program sees the new owner's type. -quiet keeps xclip
    // in the foreground, where it serves requests until another owner takes
    // the clipboard or it is stopped.
    bool offer(const char* type, const QByteArray& bytes) {
        return own(QStringLiteral("xclip"),
                   {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                    QStringLiteral("-t"), QString::fromLatin1(type), QStringLiteral("-i")},
                   bytes, type);
    }
    // A link as a browser copies it: HTML and plain text at once, which xclip
    // cannot offer, from the drag source's clipboard mode.
    bool offerLink(const QString& html, const QString& text) {
        return own(QCoreApplication::applicationDirPath() + QStringLiteral("/quorvel_drag_source"),
                   {QStringLiteral("--copy-html"), html, text}, {}, "text/html");
    }
    bool own(const QString& program, const QStringList& args, const QByteArray& input, const char* type) {
        owners.push_back(std::make_unique<QProcess>());
        QProcess& owner = *owners.back();
        owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        owner.start(program, args);
        if (!owner.waitForStarted(5000)) return false;
        owner.write(input);
        owner.closeWriteChannel();
        return testing_support::processEventsUntil([&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasFormat(QString::fromLatin1(type));
        });
    }

    // Ctrl+V on the server's keyboard, into the focused field.
    static bool pressPaste() {
        return testing_support::runXdotool(
            qEnvironmentVariable("DISPLAY"),
            {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+v")});
    }

    conversation::MessagesController& controller() { return *page->controller(); }

    QTemporaryDir files, output;
    shared::ComposerTextField* field = nullptr;
    // The xclip processes that owned the clipboard, stopped at the end.
    std::vector<std::unique_ptr<QProcess>> owners;
};

using RealClipboardTest = RealDisplayTest;

TEST_F(RealClipboardTest, aFileListFromAnotherProgramAttachesTheFilesThatExist) {
    const QString notes = writeFile(files.filePath(QStringLiteral("notes.txt")), "notes");
    const QByteArray list = QUrl::fromLocalFile(files.filePath(QStringLiteral("gone.txt"))).toEncoded() + "\r\n" +
                            QUrl::fromLocalFile(notes).toEncoded() + "\r\n";
    ASSERT_TRUE(offer("text/uri-list", list));
    ASSERT_TRUE(pressPaste());
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return controller().attachments.pendingDocuments.size() == 1; }));
    EXPECT_EQ(controller().attachments.pendingDocuments.value().first().name, QStringLiteral("notes.txt"));
    EXPECT_TRUE(controller().composerText.text().isEmpty());
    EXPECT_TRUE(page->desktopComposer()->options().hasDocuments);
}

TEST_F(RealClipboardTest, aLoneFolderFromAnotherProgramAttachesNothing) {
    QDir(files.path()).mkpath(QStringLiteral("folder"));
    ASSERT_TRUE(
        offer("text/uri-list", QUrl::fromLocalFile(files.filePath(QStringLiteral("folder"))).toEncoded() + "\r\n"));
    ASSERT_TRUE(pressPaste());
    // A paste that follows shows that the first one has been handled.
    ASSERT_TRUE(offer("text/plain", "after"));
    ASSERT_TRUE(pressPaste());
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return controller().composerText.text().endsWith("after"); }));
    EXPECT_TRUE(controller().attachments.pendingDocuments.isEmpty());
    EXPECT_TRUE(controller().attachments.pickedImages.isEmpty());
    EXPECT_FALSE(page->desktopComposer()->options().hasDocuments);
}

TEST_F(RealClipboardTest, anHtmlLinkFromAnotherProgramIsInsertedAsMarkdownAtTheCaret) {
    controller().composerText.setValue({QStringLiteral("see here now"), 4, 8});
    ASSERT_TRUE(offerLink(QStringLiteral(R"(<meta charset="utf-8"><a href="https://x.io/a">the docs</a>)"),
                          QStringLiteral("the docs")));
    ASSERT_TRUE(pressPaste());
    EXPECT_TRUE(testing_support::processEventsUntil([&] {
        return controller().composerText.text() == QStringLiteral("see [the docs](https://x.io/a) now");
    })) << controller().composerText.text().toStdString();
    EXPECT_TRUE(controller().attachments.pendingDocuments.isEmpty());
}

TEST_F(RealClipboardTest, aPictureFromAnotherProgramBecomesAPickedImage) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    ASSERT_TRUE(offer("image/png", png));
    ASSERT_TRUE(pressPaste());
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return controller().attachments.pickedImages.size() == 1; }, 10s));
    const auto picked = controller().attachments.pickedImages.at(0);
    ASSERT_TRUE(picked.path.has_value());
    EXPECT_TRUE(QFileInfo(*picked.path).isFile());
    EXPECT_EQ(page->desktopComposer()->options().pictures.size(), 1);
    EXPECT_TRUE(controller().composerText.text().isEmpty());
    // The picture on the clipboard was saved whole as the program's own file.
    const QString saved = QDir(conversation::DroppedFiles::temporaryFolder())
                              .entryInfoList({QStringLiteral("pasted_*.png")}, QDir::Files)
                              .value(0)
                              .filePath();
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(QImage(saved).size(), QSize(40, 30));
}

// Another process's window that drags files, and the mouse that drags from
// it, driven by xdotool.
struct RealDropTest : RealDisplayTest {
    QPoint pageCentre() const { return page->mapToGlobal(page->rect().center()); }
    testing_support::FileDrag drag{qEnvironmentVariable("DISPLAY")};
};

TEST_F(RealDropTest, aFileDraggedFromAnotherProgramOntoTheMainWindowIsCopiedAndAttached) {
    const QString notes = writeFile(files.filePath(QStringLiteral("notes.txt")), "notes from elsewhere");
    ASSERT_TRUE(drag.showSource({notes}));
    ASSERT_TRUE(drag.pressAndMoveTo(pageCentre()));
    // The page shows its overlay while the files are over it.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->draggingFiles(); }));
    EXPECT_TRUE(page->dropOverlay()->isVisible());
    const QString folder =
        qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder);
    EXPECT_TRUE(top->grab().save(folder + QStringLiteral("/messages_page_real_drop_overlay.png")));
    EXPECT_EQ(drag.release(), QByteArray("copy"));
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return controller().attachments.pendingDocuments.size() == 1; }));
    EXPECT_FALSE(page->draggingFiles());
    EXPECT_FALSE(page->dropOverlay()->isVisible());
    // The document is a new copy of the program's own, its name ending in
    // the part of the dropped path after the last "/".
    const auto document = controller().attachments.pendingDocuments.value().first();
    EXPECT_NE(document.path, notes);
    EXPECT_TRUE(document.name.startsWith(QStringLiteral("dropped_"))) << document.name.toStdString();
    EXPECT_TRUE(document.name.endsWith(QStringLiteral("_notes.txt"))) << document.name.toStdString();
    EXPECT_EQ(QFileInfo(document.path).fileName(), document.name);
    EXPECT_TRUE(document.path.startsWith(conversation::DroppedFiles::temporaryFolder() + u'/'));
    QFile copy(document.path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("notes from elsewhere"));
    EXPECT_TRUE(page->desktopComposer()->options().hasDocuments);
}

TEST_F(RealDropTest, aLoneFolderDraggedOntoTheMainWindowAttachesNothing) {
    QDir(files.path()).mkpath(QStringLiteral("folder"));
    ASSERT_TRUE(drag.showSource({files.filePath(QStringLiteral("folder"))}));
    ASSERT_TRUE(drag.pressAndMoveTo(pageCentre()));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->draggingFiles(); }));
    EXPECT_FALSE(drag.release().isEmpty());
    // The source may see its drag end before the drop reaches the page.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !page->draggingFiles(); }));
    EXPECT_FALSE(page->dropOverlay()->isVisible());
    // A file dropped next shows that the folder's drop has been handled.
    const QString notes = writeFile(files.filePath(QStringLiteral("after.txt")), "after");
    ASSERT_TRUE(drag.showSource({notes}));
    ASSERT_TRUE(drag.pressAndMoveTo(pageCentre()));
    EXPECT_EQ(drag.release(), QByteArray("copy"));
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !controller().attachments.pendingDocuments.isEmpty(); }));
    ASSERT_EQ(controller().attachments.pendingDocuments.size(), 1);
    EXPECT_TRUE(controller().attachments.pendingDocuments.value().first().name.endsWith(QStringLiteral("_after.txt")));
}

}  // namespace
