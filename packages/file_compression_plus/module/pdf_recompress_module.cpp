// The PDF module (data/modules/pdf_recompress.so): re-saves documents with
// qpdf, which loads with this module the first time a PDF is compressed.
// Built as C++17: qpdf's headers do not compile as C++20 with clang.
#include <QByteArray>
#include <QtGlobal>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "pdf_recompress_entry.h"

extern "C" Q_DECL_EXPORT int quorvel_recompress_pdf(const QByteArray* bytes, QByteArray* smaller) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    std::vector<QPDFPageObjectHelper> pages;
    try {
        pdf.processMemoryFile("document.pdf", bytes->constData(), size_t(bytes->size()));
        pages = QPDFPageDocumentHelper(pdf).getAllPages();
    } catch (const std::exception&) {
        return kPdfUnreadable;
    }
    if (pages.empty()) return kPdfWithoutPages;

    Pl_Flate::setCompressionLevel(9);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStreamDataMode(qpdf_s_compress);
    writer.setRecompressFlate(true);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    if (!buffer || buffer->getSize() == 0) return kPdfSavedEmpty;
    if (qsizetype(buffer->getSize()) >= bytes->size()) return kPdfNotSmaller;
    *smaller = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    return kPdfSmaller;
}
