// Built as C++17: qpdf's headers do not compile as C++20 with clang.
#include "pdf_recompress.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "file_compression_plus/compression_errors.h"

namespace file_compression_plus {

// The re-saved document when it is strictly smaller, none otherwise.
std::optional<QByteArray> recompressPdf(const QByteArray& bytes) {
    if (bytes.isEmpty())
        throw InvalidArgumentError(QStringLiteral("bytes"), QStringLiteral("[]"),
                                   QStringLiteral("The PDF data is empty"));
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    try {
        pdf.processMemoryFile("document.pdf", bytes.constData(), size_t(bytes.size()));
    } catch (const std::exception&) {
        throw FileSystemError(QStringLiteral("The data is not a readable PDF document"), QString());
    }
    std::vector<QPDFPageObjectHelper> pages;
    try {
        pages = QPDFPageDocumentHelper(pdf).getAllPages();
    } catch (const std::exception&) {
        throw FileSystemError(QStringLiteral("The data is not a readable PDF document"), QString());
    }
    if (pages.empty()) throw FileSystemError(QStringLiteral("The PDF document has no pages"), QString());

    Pl_Flate::setCompressionLevel(9);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStreamDataMode(qpdf_s_compress);
    writer.setRecompressFlate(true);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    if (!buffer || buffer->getSize() == 0)
        throw FileSystemError(QStringLiteral("Compression failed: the document saved as empty"), QString());
    if (qsizetype(buffer->getSize()) >= bytes.size()) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

}  // namespace file_compression_plus
