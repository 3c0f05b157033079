/*
 * Hands a PDF to a module loaded on demand and turns its integer answer into new bytes, an empty
 * optional or an exception, so callers never see the outcome codes.
 */
#include "pdf_recompress.h"

#include "common/on_demand_library.h"
#include "file_compression_plus/compression_errors.h"
#include "pdf_recompress_entry.h"

namespace file_compression_plus {

namespace {
// A function-local static is built on the first call, and C++ makes that step thread-safe.
common::OnDemandLibrary& pdfModule() {
    static common::OnDemandLibrary module(QStringLiteral("pdf_recompress"));
    return module;
}
}  // namespace

// qpdf does the work in the PDF module, opened with the first document.
std::optional<QByteArray> recompressPdf(const QByteArray& bytes) {
    // Checked before the module is touched, so empty input never causes a load.
    if (bytes.isEmpty())
        throw InvalidArgumentError(QStringLiteral("bytes"), QStringLiteral("[]"),
                                   QStringLiteral("The PDF data is empty"));
    auto* recompress = pdfModule().function<RecompressPdfEntry>("quorvel_recompress_pdf");
    QByteArray smaller;
    switch (recompress(&bytes, &smaller)) {
        case kPdfSmaller: return smaller;
        case kPdfNotSmaller: return std::nullopt;
        case kPdfWithoutPages: throw FileSystemError(QStringLiteral("The PDF document has no pages"), QString());
        case kPdfSavedEmpty:
            throw FileSystemError(QStringLiteral("Compression failed: the document saved as empty"), QString());
        // Takes kPdfUnreadable and, as the entry returns a plain int, unlisted values too.
        default: throw FileSystemError(QStringLiteral("The data is not a readable PDF document"), QString());
    }
}

}  // namespace file_compression_plus
