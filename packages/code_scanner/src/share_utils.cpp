/*
 * Reads codes from encoded picture bytes and shares the result: the picture is decoded and read on
 * a worker thread, then the text goes to the clipboard, or an error snack bar appears when nothing
 * was read.
 */
#include "code_scanner/share_utils.h"

#include <qcoro/qcorofuture.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QtConcurrent/QtConcurrent>

#include "common/service_locator.h"
#include "shared/framework/app_router.h"

namespace code_scanner {

namespace {
// The reader the service locator's wiring installed; a reset locator reads
// with ZXing-C++ again.
struct InstalledReader {
    CodeReader reader = readCodes;
};

CodeReader& installedReader() { return common::wiringState<InstalledReader>()->reader; }
}  // namespace

// An empty function puts readCodes back, so the installed reader can be called without a check.
void ShareUtils::setCodeReader(CodeReader reader) { installedReader() = reader ? std::move(reader) : readCodes; }

QCoro::Task<QString> ShareUtils::readLink(QByteArray image) {
    // A copy taken before the await: the worker keeps this reader even if another is installed
    // meanwhile.
    const CodeReader reader = installedReader();
    const QStringList codes = co_await QtConcurrent::run([reader, image] {
        const QImage picture = QImage::fromData(image);
        return picture.isNull() ? QStringList() : reader(picture);
    });
    // Empty entries are skipped: {"", "abc"} gives "abc".
    const auto found = std::find_if(codes.begin(), codes.end(), [](const QString& code) { return !code.isEmpty(); });
    co_return found == codes.end() ? QString() : *found;
}

QCoro::Task<> ShareUtils::shareQrCode(QByteArray image, QString text, QPointer<QWidget> context) {
    Q_UNUSED(text);
    const QString link = co_await readLink(std::move(image));
    if (link.isEmpty()) {
        shared::AppRouter::showSnackBar(context, QStringLiteral("error_qr_code"), true);
        co_return;
    }
    QGuiApplication::clipboard()->setText(link);
    shared::AppRouter::showSnackBar(context, QStringLiteral("qr_code_copied"));
}

}  // namespace code_scanner
