/*
 * Supplies the rows of the QR code pop-up's two tabs and sends the card by mail. Each init method
 * replaces the whole list in items, and whoever listens to that list draws it. Typed text lives in
 * the field records inside the list, where sendEmail() looks up the recipient. Sending then reads
 * the link out of the code's picture, writes the picture to a file and passes both to the mail
 * composer, in coroutines that may outlast the controller.
 */
#include "networking/pages/profile/qr_code_controller.h"

#include <stdexcept>

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrent>

#include "code_scanner/share_utils.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/util/enums_icons.h"
#include "networking/view_items/field_rows.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace {

QrCodeRow qrHeading(const QString& title, const QString& subtitle) {
    return shared::HeaderTextViewItem{
        .titleKey = title, .subtitleKey = subtitle, .textAlign = Qt::AlignHCenter, .fontSize = 18};
}

// Replaces the file's content; only its owner may read it.
bool writeReplacing(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The rights are narrowed after opening but before the first byte is written, so the content
    // never sits in the file under wider rights.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // A failed write gives -1 and a partial one a smaller count; both differ from the size and are
    // reported as false.
    return file.write(bytes) == bytes.size();
}

}  // namespace

// No user, no link and an empty link all come back as nullopt, so a caller that gets a value knows
// that it holds bytes.
std::optional<QByteArray> QRCodeController::shareLinkImage() {
    try {
        const auto& user = appUserController().user.value();
        if (user && user->shareLink && !user->shareLink->isEmpty()) return user->shareLink;
    } catch (const shared::ControllerNotFound&) {
        // The relationship manager has not started.
    }
    return std::nullopt;
}

void QRCodeController::initCodeItems() {
    QrCodeViewItem code;
    // Without a picture the row is still made, with empty bytes, and the view draws a placeholder
    // for it.
    code.image = shareLinkImage().value_or(QByteArray());
    items.assignAll({qrHeading(QStringLiteral("personal_card"), QStringLiteral("share_personal_card")), code});
}

// The records are made afresh on each call, so text typed earlier is dropped. They are shared
// pointers so that the field on screen and fieldText() work on one and the same record.
void QRCodeController::initMessageItems() {
    auto email = std::make_shared<shared::EditTextViewItem>();
    // sendEmail() looks the recipient up by this key, so the two must stay the same.
    email->keyId = QStringLiteral("email");
    email->labelKey = QStringLiteral("email");
    email->hintKey = QStringLiteral("email");
    email->rightIcon = shared::AppIcons::smsIcon({.color = relationship_colors::grey, .width = shared::units::w(20)});
    email->keyboardType = shared::TextInputType::emailAddress;
    email->isRequired = false;
    auto notes = std::make_shared<shared::EditTextViewItem>();
    notes->keyId = QStringLiteral("notes");
    notes->labelKey = QStringLiteral("notes");
    notes->hintKey = QStringLiteral("notes");
    notes->multiLine = true;
    notes->isRequired = false;
    items.assignAll({qrHeading(QStringLiteral("send_personal_card"), QStringLiteral("send_personal_card_description")),
                     email, notes});
}

std::optional<QString> QRCodeController::fieldText(const QString& key) const { return fieldTextOf(items.value(), key); }

namespace {
// The folder of the card's picture: made once for the service locator's
// wiring, readable by the user alone, removed with the wiring (at exit).
struct AttachmentFolder {
    QTemporaryDir folder;
};
}  // namespace

// The path is the same on every call, so a later mail overwrites the picture of the one before.
QString QRCodeController::attachmentPath() {
    return common::wiringState<AttachmentFolder>()->folder.path() + QStringLiteral("/qr.png");
}

shared::Email QRCodeController::visitCardEmail(const QString& link, const QString& recipient,
                                               const QString& attachment) {
    // The link comes out of a picture: it is written as text, never as markup.
    const QString escaped = link.toHtmlEscaped();
    // The escaped link is used both inside the href quotes and as the visible text. Escaping turns
    // a quote into &quot;, which cannot end the attribute, and a=1&b=2 into a=1&amp;b=2, which a
    // mail reader shows as the original.
    const QString indent = QStringLiteral("    ");
    const QString body = indent + QStringLiteral("<p>Hi,</p>") + QStringLiteral("\n") + indent +
                         QStringLiteral(
                             "<p>This is my visit card from Networking App.<br> You can scan the QR code "
                             "attached, or tap the link below:</p>") +
                         QStringLiteral("\n") + indent + QStringLiteral("<p><a href=\"") + escaped +
                         QStringLiteral("\">") + escaped + QStringLiteral("</a></p>") + QStringLiteral("\n") + indent;
    return {.subject = QStringLiteral("Visit card"),
            .recipients = {recipient},
            .body = body,
            .isHTML = true,
            .attachmentPaths = {attachment}};
}

// Without a picture nothing is sent and onDone is not called.
void QRCodeController::sendEmail(std::function<void()> onDone) {
    const std::optional<QByteArray> image = shareLinkImage();
    if (!image) return;
    // The recipient is read before the first wait, since switching tabs in the meantime would
    // replace the records.
    const QString recipient = fieldText(QStringLiteral("email")).value_or(QString());
    // The coroutine gets everything as parameters, not captures. Parameters are kept in its frame,
    // whereas captures would die with the temporary lambda at the end of this statement.
    common::detach(
        [](QPointer<QRCodeController> self, QByteArray image, QString recipient,
           std::function<void()> onDone) -> QCoro::Task<> {
            const QString link = co_await code_scanner::ShareUtils::readLink(image);
            // The controller may have been destroyed while the link was being read.
            if (!self) co_return;
            co_await self->sendEmailWithQR(image, link, recipient, std::move(onDone));
        }(this, *image, recipient, std::move(onDone)),
        QStringLiteral("sending the visit card"));
}

QCoro::Task<> QRCodeController::sendEmailWithQR(QByteArray image, QString link, QString recipient,
                                                std::function<void()> onDone) {
    auto alive = common::guard(this);
    try {
        const QString path = attachmentPath();
        // Writing on a pool thread keeps the disk from holding up the interface; the lambda takes
        // copies because it runs on that other thread.
        const bool written = co_await QtConcurrent::run([path, image] { return writeReplacing(path, image); });
        // Throwing leads to the same handler as a composer error: the failure is logged, no mail
        // goes out and onDone is not called.
        if (!written) throw std::runtime_error("the code's picture could not be written");
        co_await shared::EmailComposerUtils::composer().send(visitCardEmail(link, recipient, path));
        common::consoleLog(QStringLiteral("get send email "));
        if (alive && onDone) onDone();
    } catch (...) {
        common::consoleLog(QStringLiteral("error on  send email ") + common::exceptionText(std::current_exception()));
    }
}

}  // namespace networking
