/*
 * Lets the user pick, crop, compress and remove the picture of a contact, and shows the current
 * one with a plus badge. The picture data lives in an observed item that is handed in: picking and
 * removing update it, and the subscription redraws the widget through showPicture. A pick runs as
 * one coroutine on the UI thread that waits for the file dialog, a background read, the crop
 * dialog, a background save and the compression, with m_picking blocking further taps for most of
 * that time. A company picture is shown without a badge and does not react to taps. The row widget
 * places several of these side by side and adds the picture's item to their callbacks.
 */
#include "networking/pages/contacts/add_contact/select_picture_widget.h"

#include <stdexcept>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "networking/pages/contacts/add_contact/square_crop_dialog.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

namespace {

constexpr qreal kPictureSize = 80;
constexpr qreal kBadgeSize = 24;

// The compressor the service locator's wiring installed; a reset locator has none.
struct InstalledCompressor {
    SelectPictureWidget::Compressor compressor;
};

// Returns a reference, so that setCompressor writes the same slot that compressFile reads. An
// empty function in that slot means the built-in FileCompressor is used.
SelectPictureWidget::Compressor& compressor() { return common::wiringState<InstalledCompressor>()->compressor; }

// The folder the cropped pictures are written to: private to this user,
// removed when the program ends.
const QTemporaryDir& cropFolder() {
    // Made at the first call, so a session without a cropped picture creates no folder.
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quorvel-pictures-XXXXXX"));
    return folder;
}

// One picture chosen in the program's own file dialog; empty when dismissed.
QCoro::Task<QString> chooseImage() {
    // The active window owns the dialog and may delete it during the wait; the QPointer then turns
    // null, and the check after the wait keeps the code off a dead object.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), shared::tr(QStringLiteral("photo")));
    dialog->setObjectName(QStringLiteral("pictureFileDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(shared::tr(QStringLiteral("photo")) +
                          QStringLiteral(" (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG)"));
    QString chosen;
    // The lambda writes to a local by reference. That holds because the coroutine frame keeps the
    // local alive during the wait, and the connection has the dialog as its context, so it ends
    // with the dialog.
    QObject::connect(dialog.data(), &QFileDialog::fileSelected, dialog.data(),
                     [&chosen](const QString& file) { chosen = file; });
    dialog->open();
    // The dialog stays until the wait has ended: the wait ends through it.
    co_await qCoro(static_cast<QDialog*>(dialog.data()), &QDialog::finished);
    // Deleted later rather than at once, since the coroutine can be resumed from inside the
    // dialog's own finished signal.
    if (dialog) dialog->deleteLater();
    co_return chosen;
}

// The square part the user keeps, or a null image when the crop is cancelled.
QCoro::Task<QImage> cropSquare(QImage image) {
    QPointer<SquareCropDialog> dialog = new SquareCropDialog(std::move(image), QApplication::activeWindow());
    dialog->open();
    const int answer = co_await qCoro(static_cast<QDialog*>(dialog.data()), &QDialog::finished);
    QImage kept;
    // The crop is read while the dialog still exists. A cancelled dialog, or one deleted together
    // with its window, leaves the null image that the caller takes as a cancel.
    if (dialog && answer == QDialog::Accepted) kept = dialog->croppedImage();
    if (dialog) dialog->deleteLater();
    co_return kept;
}

}  // namespace

void SelectPictureWidget::setCompressor(Compressor c) { compressor() = std::move(c); }

// The item is kept as a bare pointer and read again on taps and changes, so it must outlive this
// widget. Whether the picture is a company's decides here if a badge is made, so that flag is
// expected to stay the same.
SelectPictureWidget::SelectPictureWidget(shared::Rx<PictureViewItem>* item,
                                         std::function<void(const QString&)> onPicked, std::function<void()> onRemoved,
                                         QWidget* parent)
    : QWidget(parent), m_item(item), m_onPicked(std::move(onPicked)), m_onRemoved(std::move(onRemoved)) {
    setObjectName(item->value().isCompany ? QStringLiteral("companyPicture") : QStringLiteral("contactPicture"));
    const int side = int(units::h(kPictureSize));
    const int badge = int(units::h(kBadgeSize));
    // The badge lies 8 outside the picture's bottom-right corner.
    const int outside = int(units::h(8));
    // The frame is larger than the picture by the part of the badge that sticks out, since a child
    // widget is clipped to its parent. At a scale of 1 an 80 picture gets an 88 frame, and the 24
    // badge sits at 64.
    m_frame = new QWidget;
    m_frame->setFixedSize(side + outside, side + outside);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tap = new shared::BouncingWidget(m_frame, [this] {
        if (!m_item->value().isCompany) _onTap();
    });
    m_tap->setObjectName(QStringLiteral("pictureTap"));
    m_tap->setAccessibleName(shared::tr(QStringLiteral("photo")));
    column->addWidget(m_tap, 0, Qt::AlignHCenter);
    if (!m_item->value().isCompany) {
        auto* plus = new QLabel(m_frame);
        plus->setObjectName(QStringLiteral("pictureBadge"));
        plus->setFixedSize(badge, badge);
        plus->setAlignment(Qt::AlignCenter);
        plus->setStyleSheet(QStringLiteral("background:white;border:1px solid %1;border-radius:%2px;")
                                .arg(colors::grey.name())
                                .arg(badge / 2));
        const QPixmap icon =
            shared::AppIcons::plusIcon({.color = colors::secondary, .width = units::w(12)}).pixmap(devicePixelRatioF());
        plus->setPixmap(icon);
        plus->move(side + outside - badge, side + outside - badge);
    }
    // The first picture is drawn here directly; the subscription on the next line takes care of
    // later changes to the item.
    showPicture();
    m_subscription = m_item->listen([this](const PictureViewItem&) { showPicture(); }, this);
}

// A picked file wins over the image URL, and an empty file name counts as no file. With neither,
// the source is empty: a company then gets the building icon as placeholder, and a contact's
// avatar has just the name to go by.
void SelectPictureWidget::showPicture() {
    const PictureViewItem& item = m_item->value();
    const QString source = item.file && !item.file->isEmpty() ? *item.file : item.imageUrl.value_or(QString());
    // The test for m_content lets the first call through even when the source is empty, as m_shown
    // starts out empty too. Later updates with the same source keep the widget that is there.
    if (m_content && source == m_shown) return;
    m_shown = source;
    delete m_content;
    const int side = int(units::h(kPictureSize));
    if (item.isCompany) {
        shared::NetworkImageViewItem image;
        if (!source.isEmpty()) image.url = source;
        // A picked file fills the box, while a picture from the URL is fitted inside it whole.
        image.fit = item.file ? shared::ImageFit::Fill : shared::ImageFit::Contain;
        image.width = side;
        image.height = side;
        image.placeholder = [side](QWidget* parent) -> QWidget* {
            auto* icon = new shared::VectorIconWidget(
                shared::AppIcons::building4({.color = colors::grey, .width = side / 2.0}), parent);
            return icon;
        };
        auto* box = new QWidget(m_frame);
        box->setObjectName(QStringLiteral("companyPictureBox"));
        box->setFixedSize(side, side);
        box->setStyleSheet(QStringLiteral("#companyPictureBox{background:white;border:1px solid %1;border-radius:8px;}")
                               .arg(colors::groupBox.darker(110).name()));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(new shared::CustomNetworkImageWidget(image, box));
        m_content = box;
    } else {
        m_content = new shared::UserAvatarWidget(item.name.value_or(QString()), source, side, 24, m_frame);
        m_content->setFixedSize(side, side);
    }
    m_content->move(0, 0);
    // A new child is stacked above its siblings, so it is lowered to keep the badge on top. It
    // also needs an explicit show, because a child added to a visible parent stays hidden.
    m_content->lower();
    m_content->show();
}

// Without a picture there is nothing to remove, so a tap goes straight to the file dialog.
// Otherwise a menu asks whether to update or remove, and its answer is told apart by the index
// given to the entries here.
void SelectPictureWidget::_onTap() {
    if (m_picking) return;
    if (!_hasPicture()) {
        common::detach(getImageFromGallery(), QStringLiteral("pick a picture"));
        return;
    }
    SimpleMenuItemViewItem update;
    update.index = 0;
    update.title = shared::tr(QStringLiteral("update"));
    SimpleMenuItemViewItem remove;
    remove.index = 1;
    remove.title = shared::tr(QStringLiteral("remove"));
    remove.type = MenuItemType::remove;
    QPointer<SelectPictureWidget> self(this);
    AppPopup::openSimpleMenuPopupWidget(
        {update, remove},
        [self](const SimpleMenuItemViewItem& chosen) {
            if (!self) return;
            if (chosen.index == 0)
                common::detach(self->getImageFromGallery(), QStringLiteral("pick a picture"));
            else
                self->_deletePicture();
        },
        QString());
}

// The widget may be destroyed during any of the waits, so self is checked after each one before a
// member is touched. The early exits of a living widget reset m_picking; without that it would
// ignore taps from then on.
QCoro::Task<> SelectPictureWidget::getImageFromGallery() {
    QPointer<SelectPictureWidget> self(this);
    m_picking = true;
    const QString path = co_await chooseImage();
    if (!self) co_return;
    if (path.isEmpty()) {
        self->m_picking = false;
        co_return;
    }
    // A camera picture is large: it is read off the UI thread.
    QImage image = co_await QtConcurrent::run([path] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        return reader.read();
    });
    if (!self) co_return;
    if (image.isNull()) {
        common::consoleLog(QStringLiteral("picture not readable: ") + QFileInfo(path).fileName());
        self->m_picking = false;
        co_return;
    }
    const QImage square = co_await cropSquare(std::move(image));
    if (!self) co_return;
    if (square.isNull()) {
        self->m_picking = false;
        co_return;
    }
    // A JPEG source is saved as JPEG again, and other types, such as .webp, become PNG. The time
    // in milliseconds keeps the names apart, for instance crop_1700000000000.jpg, so an earlier
    // crop is not overwritten.
    const QString extension = file_compression_plus::FileCompressor::extensionOf(path);
    const bool jpeg = extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");
    const QString cropped = cropFolder().filePath(QStringLiteral("crop_%1.%2")
                                                      .arg(QDateTime::currentMSecsSinceEpoch())
                                                      .arg(jpeg ? QStringLiteral("jpg") : QStringLiteral("png")));
    // Quality 95 applies to JPEG; -1 asks Qt for the default of the format.
    const bool written = co_await QtConcurrent::run(
        [square, cropped, jpeg] { return square.save(cropped, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1); });
    if (!self) co_return;
    // Cleared before the compression starts, so that a compressFile that throws cannot leave the
    // widget blocked. Taps are therefore accepted again while the compression is still running.
    self->m_picking = false;
    if (!written) co_return;
    // A failed compression ends here with its error; the picture stays as it was.
    const std::optional<QString> compressed = co_await compressFile(cropped);
    if (!self || !compressed) co_return;
    // The item shows the cropped file, while the callback receives the compressed one. The item is
    // updated first, so the callback already sees the new picture in it.
    self->m_item->update([&cropped](PictureViewItem& p) { p.file = cropped; });
    if (self->m_onPicked) self->m_onPicked(*compressed);
}

// Gives back the compressed file's path, or nothing when the result is still above
// kMaxPictureBytes; a result of exactly that size passes. An empty path from the compressor is an
// error and throws, which ends the caller's coroutine too.
QCoro::Task<std::optional<QString>> SelectPictureWidget::compressFile(QString file) {
    // Copied, so that a setCompressor call during the wait cannot replace the function that is
    // running.
    const Compressor current = compressor();
    const file_compression_plus::CompressionResult result =
        current ? co_await current(file)
                : co_await file_compression_plus::FileCompressor::compressImageWithResult(file);
    if (result.file.isEmpty()) throw std::runtime_error("Compression failed");
    const qint64 size = co_await QtConcurrent::run([path = result.file] { return QFileInfo(path).size(); });
    if (size > kMaxPictureBytes) co_return std::nullopt;
    co_return result.file;
}

// The three fields are cleared in one update, so listeners do not see a half-removed picture. The
// name stays for the avatar, and onRemoved runs after the item is already empty.
void SelectPictureWidget::_deletePicture() {
    m_item->update([](PictureViewItem& p) {
        p.file.reset();
        p.imageUrl.reset();
        p.number.reset();
    });
    if (m_onRemoved) m_onRemoved();
}

// The callbacks keep the item pointers, so the items must live as long as this row. They pass the
// item on to the caller, which can thus tell which of the pictures was changed.
SelectPictureRowWidget::SelectPictureRowWidget(
    QList<shared::Rx<PictureViewItem>*> pictures,
    std::function<void(const QString&, const shared::Rx<PictureViewItem>&)> onPicked, bool showDetailsHeading,
    std::function<void(const shared::Rx<PictureViewItem>&)> onDelete, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pictureRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(12)));
    auto* row = new QHBoxLayout;
    row->setSpacing(int(units::w(24)));
    // This stretch and the equal one after the loop keep the pictures centred, however many there
    // are.
    row->addStretch(1);
    for (shared::Rx<PictureViewItem>* picture : pictures) {
        auto* widget = new SelectPictureWidget(
            picture,
            [onPicked, picture](const QString& file) {
                if (onPicked) onPicked(file, *picture);
            },
            [onDelete, picture] {
                if (onDelete) onDelete(*picture);
            },
            this);
        row->addWidget(widget);
        m_pictures << widget;
    }
    row->addStretch(1);
    column->addLayout(row);
    if (showDetailsHeading) {
        auto* divider = new QWidget(this);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background:%1;").arg(colors::groupBox.darker(108).name()));
        column->addWidget(divider);
        m_heading = new QLabel(this);
        m_heading->setObjectName(QStringLiteral("contactDetailsHeading"));
        shared::TextStyles::bold.style(colors::ink, 16).applyTo(m_heading);
        shared::onLanguage(m_heading,
                           [label = m_heading] { label->setText(shared::tr(QStringLiteral("contact_details"))); });
        column->addWidget(m_heading);
    }
}

}  // namespace networking
