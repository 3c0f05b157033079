#include "code_scanner/code_reader.h"

// Texts come as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace code_scanner {

QStringList readCodes(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    QStringList texts;
    for (const auto& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid()) texts << QString::fromStdString(result.text());
    return texts;
}

}  // namespace code_scanner
