#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

#include "networking/view_items/section_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/email_composer.h"
#include "shared/framework/rx.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// One row of the QR pop-up: a heading, the code's picture or a text field.
// Fields are shared so that the field widget and the controller edit one record.
using QrCodeRow = std::variant<shared::HeaderTextViewItem, QrCodeViewItem, std::shared_ptr<shared::EditTextViewItem>>;

// The rows of the QR pop-up's two tabs and the e-mail that carries the
// visit card.
class QRCodeController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<QrCodeRow> items;

    // The heading and the user's code.
    void initCodeItems();
    // The heading, the e-mail field and the notes field, all empty.
    void initMessageItems();
    // The visit card by e-mail to the address in the "email" field; nothing
    // without a code picture. `onDone` once the composer took it.
    void sendEmail(std::function<void()> onDone);
    // Writes the picture to "qr.png" in the program's private temporary
    // folder (replacing the last one) and hands the message to the composer.
    QCoro::Task<> sendEmailWithQR(QByteArray image, QString link, QString recipient, std::function<void()> onDone);

    // The text of the field whose key is `key`; none when missing or empty.
    std::optional<QString> fieldText(const QString& key) const;
    // The current user's code picture, or none.
    static std::optional<QByteArray> shareLinkImage();
    // The visit card's message for `link` to `recipient`, with `attachment`.
    static shared::Email visitCardEmail(const QString& link, const QString& recipient, const QString& attachment);
    // Where the picture goes: "qr.png" in a folder only this user can read.
    static QString attachmentPath();
};

}  // namespace networking
