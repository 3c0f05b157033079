#pragma once

class QByteArray;

// The entry of the PDF module: re-saves the document in `bytes` with the
// strongest compression and says how it went; the new bytes go to `smaller`
// only when they are strictly shorter.
enum PdfRecompressOutcome : int {
    kPdfSmaller = 0,
    kPdfNotSmaller = 1,
    kPdfUnreadable = 2,
    kPdfWithoutPages = 3,
    kPdfSavedEmpty = 4,
};
using RecompressPdfEntry = int(const QByteArray* bytes, QByteArray* smaller);
