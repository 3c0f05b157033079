// The code-reading module (data/modules/code_reader.so): reads codes with
// ZXing-C++, which loads with this module the first time a picture is read.
#include <QImage>
#include <QStringList>

// Texts come as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "code_reader_entry.h"

extern "C" Q_DECL_EXPORT void quorvel_read_codes(const QImage* picture, QStringList* texts) {
    const QImage grey = picture->convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    for (const auto& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid()) *texts << QString::fromStdString(result.text());
}
