#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "code_scanner/code_reader.h"

namespace code_scanner {

// Sharing a QR code. The desktop has no share sheet: the code's text goes to
// the clipboard and a snack bar says so.
class ShareUtils {
public:
    // Reads the code of the picture in `image` off the UI thread; copies the
    // first text found and shows "qr_code_copied", or, when the picture holds
    // no code, shows "error_qr_code" as an error and copies nothing. `text`
    // is the caption a share sheet would carry beside the picture.
    static QCoro::Task<> shareQrCode(QByteArray image, QString text, QPointer<QWidget> context = {});
    // The first text a code in the picture holds, read off the UI thread;
    // empty when the picture holds none or is no picture.
    static QCoro::Task<QString> readLink(QByteArray image);

    // What reads the pictures; readCodes unless replaced (none, or a reset
    // service locator: readCodes).
    static void setCodeReader(CodeReader reader);
};

}  // namespace code_scanner
