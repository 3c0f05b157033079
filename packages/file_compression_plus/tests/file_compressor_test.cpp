/*
 * Checks file compression end to end on real files: a test writes or builds its input, awaits a
 * FileCompressor call, then inspects both the returned result and what lies on disk. The PDFs and
 * pictures are generated in code, so no sample files are needed. The fixture gives each test its
 * own input and output folders and resets the shared service locator before and after, because the
 * configured output folder lives there and would otherwise reach the next test. Later tests cover
 * that folder itself: how it is emptied, who may read it, and how work started during the emptying
 * waits.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/service_locator.h"
#include "file_compression_plus/file_compressor.h"
#include "testing/await.h"

using namespace file_compression_plus;
using testing_support::await;

namespace {

// A PDF whose page content is one big uncompressed stream (or no pages at all).
QByteArray makePdf(int pages, int contentLines = 400) {
    // The lines differ only in their height, which runs from 700 down to 301 for the default 400
    // lines, so the unfiltered stream is highly repetitive and leaves much to compress.
    QByteArray content;
    for (int i = 0; i < contentLines; ++i)
        content += "BT /F1 12 Tf 72 " + QByteArray::number(700 - i % 600) + " Td (Line of text) Tj ET\n";
    QList<QByteArray> objects;
    QByteArray kids;
    // Object 1 is the catalog and 2 the page tree, so page p is object 3 + 2p and its content 4 +
    // 2p. Two pages give the kids "3 0 R 5 0 R " with contents 4 and 6.
    for (int p = 0; p < pages; ++p) kids += QByteArray::number(3 + 2 * p) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    // Each page is appended right before its content, because an object's number is its list index
    // plus one. Another order would break the references computed above.
    for (int p = 0; p < pages; ++p) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + QByteArray::number(4 + 2 * p) +
                       " 0 R >>";
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so that it points at the first digit of "N 0 obj".
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, for the free entry 0. Two pages make 6
    // objects, hence "0 7" here and /Size 7 in the trailer.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A cross-reference entry is exactly 20 bytes, so the offset is padded to ten digits: 9
    // becomes "0000000009".
    for (qsizetype o : offsets) pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Red and green are repeating ramps and blue is random from 0 to 39. The noise is costly to encode
// at high quality, and as it differs from run to run, tests can compare sizes but not expect fixed
// ones.
QImage noisyImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 3) % 256, (y * 5) % 256, rng->bounded(40)));
    return image;
}

// The two temporary folders are separate, so emptying the output cannot remove a test's sources.
// QTemporaryDir deletes both when the fixture is destroyed.
class Compression : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_in.isValid());
        ASSERT_TRUE(m_out.isValid());
        // The reset has to come first: it drops the configured folder, so in the other order the
        // tests would write to the default cache folder.
        common::ServiceLocator::instance().reset();
        FileCompressor::setOutputDirectory(m_out.path() + "/compressed");
    }
    // The folder set goes with the wiring.
    void TearDown() override { common::ServiceLocator::instance().reset(); }

    // The file is closed when `f` goes out of scope, so the bytes are written out before the
    // caller uses the path. An existing file of that name is replaced, which lets a test write the
    // same name in a loop.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_in.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The format is passed explicitly and does not depend on the extension in the name.
    QString writeImage(const QString& name, const QImage& image, const char* format, int quality) {
        const QString path = m_in.filePath(name);
        QImageWriter writer(path, format);
        writer.setQuality(quality);
        EXPECT_TRUE(writer.write(image));
        return path;
    }
    // A file that cannot be opened reads as empty bytes.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns the message of an exception of type E. Another type passes through and fails the
    // test, so the caller checks the class as well as the text; without an exception the answer is
    // "no error", which matches none of the expected messages.
    template <class E>
    static QString errorOf(QCoro::Task<CompressionResult>&& task) {
        // A QCoro task stores what its coroutine throws and rethrows it when awaited, so the await
        // has to be inside the try.
        try {
            await(std::move(task));
        } catch (const E& e) {
            return QString::fromUtf8(e.what());
        }
        return "no error";
    }

    QTemporaryDir m_in;
    QTemporaryDir m_out;
};

}  // namespace

TEST(FormatBytes, UnitsAndOneDecimal) {
    // Units step by 1024 and plain bytes carry no decimal: 1536 / 1024 gives "1.5 KB". A negative
    // count picks its unit by magnitude and keeps its sign. TB is the largest unit, so 1024 TB
    // stays in TB.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},          {1023, "1023 B"},         {1024, "1.0 KB"},   {1536, "1.5 KB"},
        {1048576, "1.0 MB"}, {1073741824LL, "1.0 GB"}, {-2048, "-2.0 KB"}, {1125899906842624LL, "1024.0 TB"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(formatBytes(n), text) << n;
}

// A wrong kind of file is an InvalidArgumentError, while a missing or empty file of a supported
// kind is a FileSystemError. The inputs each trip one check: "notes.txt" has content, and
// "missing.pdf" has an accepted extension.
TEST_F(Compression, RefusesWhatItCannotCompress) {
    EXPECT_EQ(errorOf<InvalidArgumentError>(FileCompressor::compress(write("notes.txt", "text"))),
              "Invalid argument (file): Cannot compress \".txt\". Supported: .jpg, .jpeg, .png, .webp, .heic, .heif, "
              ".pdf: \"" +
                  m_in.filePath("notes.txt") + "\"");
    EXPECT_TRUE(errorOf<FileSystemError>(FileCompressor::compress(m_in.filePath("missing.pdf")))
                    .contains("File does not exist"));
    EXPECT_TRUE(errorOf<FileSystemError>(FileCompressor::compress(write("empty.jpg", ""))).contains("File is empty"));
    // A PNG is fine for compress() but not for the PDF-only call, which accepts a narrower set of
    // extensions.
    EXPECT_TRUE(errorOf<InvalidArgumentError>(FileCompressor::compressPdfWithResult(write("a.png", "x")))
                    .contains("Invalid file format: expected .pdf, got \".png\""));
    EXPECT_TRUE(errorOf<InvalidArgumentError>(FileCompressor::compressImageWithResult(write("a.gif", "x")))
                    .contains("Unsupported image format \".gif\""));
}

TEST_F(Compression, PdfShrinksAndAnUpperCaseExtensionStillCounts) {
    const QByteArray source = makePdf(2);
    const auto result = await(FileCompressor::compress(write("REPORT.PDF", source)));
    EXPECT_FALSE(result.skipped);
    EXPECT_EQ(result.originalSize, source.size());
    EXPECT_LT(result.compressedSize, source.size());
    EXPECT_TRUE(result.path().startsWith(m_out.path() + "/compressed/compressed_"));
    EXPECT_TRUE(result.path().endsWith(".pdf"));
    // The reported size is compared with the bytes on disk, so a result that describes something
    // other than the written file fails.
    const QByteArray written = read(result.path());
    EXPECT_EQ(written.size(), result.compressedSize);
    EXPECT_TRUE(written.startsWith("%PDF"));
    EXPECT_TRUE(result.toString().contains(" -> ")) << result.toString().toStdString();
    EXPECT_TRUE(result.toString().endsWith("%)"));

    // A second pass cannot shrink it any more: the source bytes are kept.
    const auto again = await(FileCompressor::compress(result.path()));
    // A skipped result still has a path to a readable file, and its compressed size is that of the
    // kept bytes.
    EXPECT_TRUE(again.skipped);
    EXPECT_EQ(read(again.path()), written);
    EXPECT_EQ(again.compressedSize, written.size());
    EXPECT_EQ(again.toString(), "CompressionResult(path: " + again.path() +
                                    ", skipped: the original was already smaller at " + formatBytes(written.size()) +
                                    ")");
}

TEST_F(Compression, PdfBytesThatAreNoDocument) {
    // Catches any std::exception, so unlike errorOf it judges by the message alone.
    auto error = [](const QByteArray& bytes) -> QString {
        try {
            await(FileCompressor::compressPdfBytes(bytes));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return "no error";
    };
    EXPECT_TRUE(error({}).contains("The PDF data is empty"));
    EXPECT_TRUE(error("this is not a pdf at all").contains("The data is not a readable PDF document"));
    // With no pages the builder still writes a well-formed catalog and a page tree with /Count 0,
    // so the document can be read and fails for its missing pages.
    EXPECT_TRUE(error(makePdf(0)).contains("The PDF document has no pages"));
}

TEST_F(Compression, ImagesAreReencodedOrKept) {
    const QImage image = noisyImage(320, 240);
    // Quality 100 on a noisy picture leaves plenty for a re-encoding to save.
    const QString jpeg = writeImage("photo.jpg", image, "jpeg", 100);
    const auto small = await(FileCompressor::compress(jpeg));
    EXPECT_FALSE(small.skipped);
    EXPECT_LT(small.compressedSize, small.originalSize);
    EXPECT_TRUE(small.path().endsWith(".jpg"));
    EXPECT_FALSE(QImage(small.path()).isNull());

    // Already squeezed hard: re-encoding would grow it, so the source stays.
    const QString tiny = writeImage("thumb.jpeg", image.scaled(64, 48), "jpeg", 5);
    const auto kept = await(FileCompressor::compress(tiny));
    EXPECT_TRUE(kept.skipped);
    // The source's own spelling of the extension is kept and not turned into ".jpg".
    EXPECT_TRUE(kept.path().endsWith(".jpeg"));
    EXPECT_EQ(read(kept.path()), read(tiny));

    const QString png = writeImage("shot.png", QImage(400, 300, QImage::Format_RGB32), "png", 100);
    const auto pngResult = await(FileCompressor::compress(png));
    EXPECT_TRUE(pngResult.path().endsWith(".png"));
    // Equal sizes are allowed because the PNG may be kept as it was.
    EXPECT_LE(pngResult.compressedSize, pngResult.originalSize);

    // WebP support depends on the installed Qt image plugins, so the refusal can be tested only
    // where no writer exists.
    if (!QImageWriter::supportedImageFormats().contains("webp")) {
        const QString webp = write("pic.webp", "RIFF....WEBP");
        EXPECT_TRUE(errorOf<std::runtime_error>(FileCompressor::compress(webp)).contains("not available"));
    }
}

TEST_F(Compression, BatchCollectsFailuresAndGoesOn) {
    // The failing file stands in the middle, to show that the batch continues after it. The PDFs
    // have 400 and 200 content lines, so their differing sizes tell which result belongs to which
    // file.
    const QList<QString> files{write("a.pdf", makePdf(1)), m_in.filePath("gone.jpg"), write("b.pdf", makePdf(1, 200))};
    const auto batch = await(FileCompressor::compressBatch(files));
    ASSERT_EQ(batch.results.size(), 2);
    ASSERT_EQ(batch.failures.size(), 1);
    EXPECT_EQ(batch.failures[0].file, files[1]);
    EXPECT_TRUE(batch.failures[0].toString().startsWith("CompressionFailure(" + files[1] + ": "));
    EXPECT_EQ(batch.results[0].originalSize, makePdf(1).size());
    // The second result belongs to the third input: failures leave no gap in `results`, which
    // keeps the input order.
    EXPECT_EQ(batch.results[1].originalSize, makePdf(1, 200).size());
    EXPECT_EQ(batch.totalSavedBytes(), batch.totalOriginalSize() - batch.totalCompressedSize());
    EXPECT_EQ(batch.toString(),
              "BatchCompressionResult(2 ok, 1 failed, saved " + formatBytes(batch.totalSavedBytes()) + ")");
}

TEST_F(Compression, OutputFolderIsPrivateAndEmptiedAtStart) {
    const auto result = await(FileCompressor::compress(write("a.pdf", makePdf(1))));
    ASSERT_TRUE(QFile::exists(result.path()));
    FileCompressor::prepareOutputDirectory();
    EXPECT_FALSE(QFile::exists(result.path()));
    const auto permissions = QFile::permissions(FileCompressor::outputDirectory());
    EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    // The masked bits must all be clear, so a single one of these permissions fails the check.
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

// The output folder is emptied on a worker at start-up; a compression started
// at once waits for it: the old files go, the new result stays.
TEST_F(Compression, ACompressionStartedWhileTheFolderIsPreparedWaitsForIt) {
    // The outcome depends on how the worker and the compression interleave, so several rounds give
    // a wrong order more chances to show.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const auto earlier = await(FileCompressor::compress(write("earlier.pdf", makePdf(1))));
        ASSERT_TRUE(QFile::exists(earlier.path()));

        // Not awaited, so the compression below can begin while the emptying is still under way.
        FileCompressor::startPreparingOutputDirectory();
        const auto result = await(FileCompressor::compress(write("now.pdf", makePdf(1))));

        EXPECT_TRUE(QFile::exists(result.path())) << "the new result was kept";
        EXPECT_FALSE(QFile::exists(earlier.path())) << "what the earlier run left went";
    }
}

// Other files of the folder (voice recordings) wait the same way, and find
// the folder made, private to the user, when nothing prepared it.
TEST_F(Compression, OtherFilesWaitForTheFolderToo) {
    const auto earlier = await(FileCompressor::compress(write("earlier.pdf", makePdf(1))));
    ASSERT_TRUE(QFile::exists(earlier.path()));
    FileCompressor::startPreparingOutputDirectory();
    await(FileCompressor::outputDirectoryReady());
    EXPECT_FALSE(QFile::exists(earlier.path())) << "emptied before the caller writes";
    EXPECT_TRUE(QDir(FileCompressor::outputDirectory()).exists());

    FileCompressor::setOutputDirectory(m_out.path() + "/fresh");
    // Setting a folder does not create it, so its existence below is the work of
    // outputDirectoryReady().
    ASSERT_FALSE(QDir(FileCompressor::outputDirectory()).exists());
    await(FileCompressor::outputDirectoryReady());
    EXPECT_TRUE(QDir(FileCompressor::outputDirectory()).exists());
    EXPECT_FALSE(QFile::permissions(FileCompressor::outputDirectory()) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

// The folder set is the wiring's: a reset locator writes to the default one.
TEST_F(Compression, AResetLocatorWritesToTheDefaultFolder) {
    // Kept before the reset, as the getter answers with the default folder afterwards.
    const QString set = FileCompressor::outputDirectory();
    EXPECT_EQ(set, m_out.path() + "/compressed");
    common::ServiceLocator::instance().reset();
    // Only the path is compared and nothing is compressed here, so the test leaves the user's real
    // cache folder alone.
    EXPECT_EQ(FileCompressor::outputDirectory(),
              QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/compressed"));
    EXPECT_NE(FileCompressor::outputDirectory(), set);
}
