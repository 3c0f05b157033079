/*
 * Runs pasted, gallery and picked files through a controller opened over temporary folders, and
 * checks which become pending documents and which become pictures. The attachment calls return
 * tasks, so the tests await them before reading the two lists through the fixture's helpers.
 * Documents keep a path, a size and an id; pictures go through the compressor, whose output folder
 * the fixture sets before the controller opens. The last test also closes the controller and looks
 * on disk for what is left.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "file_compression_plus/file_compressor.h"
#include "thread_fixture.h"

using conversation::DocumentPicker;
using conversation::MessagesController;
using conversation::PendingDocument;
using conversation::PickedFile;
using conversation::PickedImage;
using file_compression_plus::FileCompressor;

namespace {

// An open "c1", a folder of the user's files and the compressor's output
// folder, both temporary.
struct AttachmentsFixture : ThreadFixture {
    AttachmentsFixture() {
        // The folder is static state of the compressor, so it is set anew for this fixture, and
        // before the prepare call, which takes no path of its own.
        FileCompressor::setOutputDirectory(output.path());
        FileCompressor::prepareOutputDirectory();
        open();
    }

    // Returns the full path. The QFile closes when it goes out of scope, which flushes the bytes,
    // so the size on disk is right for the caller.
    QString file(const QString& name, const QByteArray& bytes = "12345") {
        QFile out(files.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // QImage::save() takes the format from the name's suffix, so the name needs a picture
    // extension.
    QString picture(const QString& name) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QStringList documentNames() const {
        QStringList out;
        for (const PendingDocument& d : controller->attachments.pendingDocuments.value()) out << d.name;
        return out;
    }
    QStringList imagePaths() const {
        QStringList out;
        // A picture without a path gives an empty string, so positions here match those in
        // pickedImages.
        for (const PickedImage& image : controller->attachments.pickedImages.value())
            out << image.path.value_or(QString());
        return out;
    }

    QTemporaryDir files;
    QTemporaryDir output;
};

}  // namespace

TEST(ComposerAttachments, PastedFilesAreDocumentsFirstThenCompressedImages) {
    AttachmentsFixture f;
    MessagesController& c = *f.controller;
    const QString png = f.picture("photo.PNG");
    const QString gif = f.file("anim.gif");
    testing_support::await(c.attachments.addPastedFiles({png, f.file("report.pdf", "123"), gif, f.file("notes.txt")}));
    EXPECT_EQ(f.documentNames(), QStringList({"report.pdf", "notes.txt"}));
    EXPECT_EQ(c.attachments.pendingDocuments.at(0).size, 3);
    // Ids are a common prefix, "_" and an index. For pasted files the index counts documents
    // alone: "notes.txt" is fourth in the paste but gets "_1".
    const QString base = c.attachments.pendingDocuments.at(0).id.section(u'_', 0, 0);
    EXPECT_EQ(c.attachments.pendingDocuments.at(0).id, base + "_0");
    EXPECT_EQ(c.attachments.pendingDocuments.at(1).id, base + "_1");
    // The picture is compressed into the output folder; the ".gif" goes as it is.
    ASSERT_EQ(f.imagePaths().size(), 2);
    EXPECT_TRUE(f.imagePaths()[0].startsWith(f.output.path()));
    EXPECT_TRUE(QFile::exists(f.imagePaths()[0]));
    EXPECT_EQ(f.imagePaths()[1], gif);
    EXPECT_EQ(c.attachments.pickedImages.at(1).id, c.attachments.pickedImages.at(0).id + 1);

    c.attachments.removeImage(c.attachments.pickedImages.at(1).id);
    c.attachments.removeDocument(c.attachments.pendingDocuments.at(0).id);
    EXPECT_EQ(f.imagePaths().size(), 1);
    EXPECT_EQ(f.documentNames(), QStringList({"notes.txt"}));
    // Nothing pasted changes nothing.
    testing_support::await(c.attachments.addPastedFiles({}));
    EXPECT_EQ(c.attachments.pendingDocuments.size(), 1);
}

TEST(ComposerAttachments, GalleryVideosAreDocumentsAndImagesAreCompressed) {
    AttachmentsFixture f;
    MessagesController& c = *f.controller;
    // A given MIME type decides even against the name, so "clip.bin" is a document; without one
    // the extension decides, in either case of letters. The same goes for sizes: the stated 777 is
    // kept although the file holds 5 bytes, and the missing one is read from disk as 7.
    testing_support::await(
        c.attachments.addPickedMedia({{f.file("clip.bin"), QStringLiteral("video/mp4"), 777},
                                      {f.picture("a.jpg"), QStringLiteral("image/jpeg"), std::nullopt},
                                      {f.file("movie.MKV", "1234567"), std::nullopt, std::nullopt}}));
    EXPECT_EQ(f.documentNames(), QStringList({"clip.bin", "movie.MKV"}));
    EXPECT_EQ(c.attachments.pendingDocuments.at(0).size, 777);
    EXPECT_EQ(c.attachments.pendingDocuments.at(1).size, 7);
    ASSERT_EQ(c.attachments.pickedImages.size(), 1);
    EXPECT_TRUE(f.imagePaths()[0].startsWith(f.output.path()));
}

TEST(ComposerAttachments, PickedDocumentsAreCopiedWhenNotLocalAndTheCopiesGoAtClose) {
    AttachmentsFixture f;
    MessagesController& c = *f.controller;
    const QString local = f.file("local.pdf", "1234");
    // The hook supplies the picker's answer. The local file has no reader; the others have one,
    // and an empty optional from it means the read failed.
    DocumentPicker::of()->pickHook = [&]() -> QCoro::Task<QList<PickedFile>> {
        co_return QList<PickedFile>{
            {QUrl::fromLocalFile(local), "local.pdf", 4, nullptr},
            {QUrl("content://docs/7"), "../../escape.txt", 3, [] { return std::optional<QByteArray>("abc"); }},
            {QUrl("content://docs/8"), "unreadable.txt", 3, [] { return std::optional<QByteArray>(); }},
            {QUrl("content://docs/9"), "last.txt", 1, [] { return std::optional<QByteArray>("z"); }},
        };
    };
    testing_support::await(c.attachments.pickDocuments());
    // Four files were picked. The failed read drops its own entry and does not stop "last.txt"
    // after it.
    ASSERT_EQ(c.attachments.pendingDocuments.size(), 3);
    EXPECT_EQ(c.attachments.pendingDocuments.at(0).path, local);
    const QString copy = c.attachments.pendingDocuments.at(1).path;
    // The picked name holds "../" steps. The copy must still lie directly in the output folder, so
    // just the last part of the name is used, behind a prefix.
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(f.output.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(copy).fileName().endsWith("_escape.txt"));
    QFile read(copy);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "abc");
    const QString base = c.attachments.pendingDocuments.at(0).id.section(u'_', 0, 0);
    EXPECT_EQ(c.attachments.pendingDocuments.at(1).id, base + "_1");
    EXPECT_EQ(c.attachments.pendingDocuments.at(2).id, base + "_3");  // the unreadable one used up its index
    testing_support::await(c.attachments.compressFiles({f.picture("b.png")}));
    // Both paths are copied out now, because c must not be used once the reset below has closed
    // the controller.
    const QString compressed = *c.attachments.pickedImages.at(0).path;

    // Closing the controller removes what it made, never the user's own file.
    shared::Controllers::reset();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(compressed));
    EXPECT_TRUE(QFile::exists(local));
}
