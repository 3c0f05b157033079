/*
 * Shows the pop-up with the user's QR code on one tab and a mail form on the other. Switching tabs
 * asks the controller for new rows, and a listener on its items rebuilds the widgets from them.
 * The current tab index also decides the confirm button's caption and whether confirming shares
 * the picture or sends the mail. The row layout has to exist before that listener is registered,
 * and the fields must let go of their records before those records disappear.
 */
#include "networking/pages/profile/qr_code_popup_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "code_scanner/share_utils.h"
#include "common/detach.h"
#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/tap_area.h"

namespace networking {

namespace units = shared::units;

namespace {

const QColor kQrTealStart(0x14, 0xB8, 0xA6);
const QColor kQrTealEnd(0x0F, 0x76, 0x6E);
const QColor kQrPlaceholder(0xF2, 0xF4, 0xF7);
const QColor kQrBorder(0xE4, 0xE7, 0xEC);

// The colours run from corner to corner of the given box, so a small segment and the large code
// frame both show the full range.
QLinearGradient qrTeal(const QRectF& box) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, kQrTealStart);
    gradient.setColorAt(1, kQrTealEnd);
    return gradient;
}

ToggleViewItem toggleAt(int index) {
    ToggleViewItem item;
    item.selectedIndex = index;
    return item;
}

}  // namespace

// The two tap areas take the input, while paintEvent() of this widget draws the pill, the icons
// and the focus ring from their geometry.
CustomToggleButton::CustomToggleButton(std::function<void(int)> onToggle, ToggleViewItem item, QWidget* parent)
    : QWidget(parent), m_onToggle(std::move(onToggle)), m_item(item) {
    setObjectName(QStringLiteral("qrToggle"));
    setFixedSize(int(units::w(120)), int(units::h(44)));
    auto* row = new QHBoxLayout(this);
    const int pad = int(units::w(4));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(0);
    const QStringList names{QStringLiteral("code"), QStringLiteral("message")};
    for (int i = 0; i < 2; ++i) {
        m_segments[i] = new shared::TapArea(
            [this, i] {
                // The callback is optional. The toggle marks the segment itself afterwards, so it
                // moves even without one; when the callback has already set the same item, the
                // second call changes nothing.
                if (m_onToggle) m_onToggle(i);
                setItem(toggleAt(i));
            },
            this);
        m_segments[i]->setObjectName(QStringLiteral("qrToggle_") + names[i]);
        m_segments[i]->setAccessibleName(shared::tr(i == 0 ? QStringLiteral("personal_card") : QStringLiteral("send")));
        row->addWidget(m_segments[i], 1);
    }
}

void CustomToggleButton::setItem(ToggleViewItem item) {
    m_item = item;
    update();
}

void CustomToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole outline inside
    // the widget. At 120 by 44 the path runs from 0.5 to 119.5, and the radius is 21.5.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kQrBorder, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(whole, whole.height() / 2, whole.height() / 2);
    const qreal iconSide = units::w(20);
    for (int i = 0; i < 2; ++i) {
        const QRectF box = m_segments[i]->geometry();
        const bool chosen = m_item.selectedIndex == i;
        // The filled pill is drawn before the icon, which then stands on it in white.
        if (chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(qrTeal(box));
            painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        }
        const QColor tint = chosen ? QColor(Qt::white) : relationship_colors::grey;
        const shared::VectorIcon icon = i == 0 ? shared::AppIcons::gallery({.color = tint, .width = iconSide})
                                               : shared::AppIcons::smsIcon({.color = tint, .width = iconSide});
        // Half the icon's side is taken off the centre on both axes: an icon of 20 in a box
        // centred at 30, 22 starts at 20, 12.
        icon.paint(painter, QRectF(box.center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide)));
        // The ring is inset by 1 because its pen is 2 wide, so it ends exactly at the segment's
        // edge. The brush is off so that the ring does not cover the icon.
        if (m_segments[i]->hasFocus()) {
            painter.setPen(QPen(relationship_colors::secondary, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.height() / 2, box.height() / 2);
        }
    }
}

QrCodeWidget::QrCodeWidget(QrCodeViewItem item, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qrCodeImage"));
    // Empty or undecodable bytes leave the pixmap null, and paintEvent() then draws the
    // placeholder.
    m_picture.loadFromData(item.image);
    const int side = int(units::w(220));
    setFixedSize(side, side);
}

void QrCodeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = units::r(16);
    if (m_picture.isNull()) {
        painter.setPen(QPen(kQrBorder, 1));
        painter.setBrush(kQrPlaceholder);
        painter.drawRoundedRect(box, radius, radius);
        const qreal side = units::w(48);
        shared::AppIcons::placeholderImageIcon({.color = relationship_colors::grey, .width = side})
            .paint(painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        return;
    }
    painter.setPen(QPen(QBrush(qrTeal(box)), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, radius, radius);
    // The picture is scaled into this inner square whatever its own size. At a scale of 1 the
    // widget is 220, the framed box 218 and this square 206.
    const QRectF inner = box.adjusted(6, 6, -6, -6);
    QPainterPath clip;
    clip.addRoundedRect(inner, radius - 4, radius - 4);
    // The clip rounds the picture's corners to match the frame. It stays in force until the
    // painter ends, so the frame has to be drawn before it.
    painter.setClipPath(clip);
    painter.drawPixmap(inner, m_picture, QRectF(m_picture.rect()));
}

QrCodePopupWidget::QrCodePopupWidget(QString name, QWidget* parent) : QWidget(parent), m_name(std::move(name)) {
    setObjectName(QStringLiteral("qrCodePopup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, int(units::h(16)));
    column->setSpacing(int(units::h(16)));
    column->addWidget(new shared::ToolbarWidget({}, this));
    m_rows = new QWidget(this);
    m_rows->setObjectName(QStringLiteral("qrCodeRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(int(units::h(16)));
    column->addWidget(m_rows);
    // The toggle starts on the code tab, in step with the initCodeItems() call further down.
    m_toggle = new CustomToggleButton([this](int index) { onToggle(index); }, toggleAt(0), this);
    column->addWidget(m_toggle, 0, Qt::AlignHCenter);
    m_buttons = new shared::TwoButtonsRowWidget({.cancelText = QStringLiteral("close"),
                                                 .confirmText = rightTitleKey(),
                                                 .onCancel = [this] { shared::AppRouter::pop(this); },
                                                 .onConfirm = [this] { onSave(); }},
                                                this);
    m_buttons->setObjectName(QStringLiteral("qrCodeButtons"));
    column->addWidget(m_buttons);
    // Listening starts once m_rowsLayout exists and before the first rows are assigned, since
    // showRows() is what puts them on screen.
    m_subscriptions.push_back(
        m_controller.items.listen([this](const QList<QrCodeRow>& rows) { showRows(rows); }, this));
    m_controller.onInit();
    m_controller.initCodeItems();
    // The share link's picture may come after the pop-up opened: the code
    // tab shows it once it is there.
    m_shownImage = QRCodeController::shareLinkImage().value_or(QByteArray());
    try {
        m_subscriptions.push_back(appUserController().user.listen(
            [this](const std::optional<AppUserViewModel>&) {
                const QByteArray image = QRCodeController::shareLinkImage().value_or(QByteArray());
                // A rebuild on the message tab would wipe what the user has typed, so the new
                // picture waits there; going back to the code tab reads it anyway. Changes to the
                // user that leave the picture as it was are skipped as well.
                if (m_tabIndex != 0 || image == m_shownImage) return;
                m_shownImage = image;
                m_controller.initCodeItems();
            },
            this));
    } catch (const shared::ControllerNotFound&) {
        // The relationship manager has not started: there is no link to wait for.
    }
}

// C++ destroys members such as m_controller after this body but before the QWidget base deletes
// its children, so the fields are told here to drop their records.
QrCodePopupWidget::~QrCodePopupWidget() {
    // The fields outlive the controller that holds their records.
    for (auto* field : findChildren<shared::EditTextRoundedWidget*>()) field->forgetItem();
    m_controller.onClose();
}

QString QrCodePopupWidget::rightTitleKey() const {
    return m_tabIndex == 0 ? QStringLiteral("share_qr_code") : QStringLiteral("send");
}

void QrCodePopupWidget::showRows(const QList<QrCodeRow>& rows) {
    // Switching tabs replaces every row: the fields start again empty.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are deleted, and the widget
        // is fetched while the item still exists.
        if (QWidget* w = item->widget()) {
            // The field was given a bare pointer to its record, and the list that owned the record
            // may already have been replaced when this runs.
            if (auto* field = qobject_cast<shared::EditTextRoundedWidget*>(w)) field->forgetItem();
            delete w;  // rows never run the action that replaces them
        }
        delete item;
    }
    for (const QrCodeRow& row : rows) {
        if (const auto* header = std::get_if<shared::HeaderTextViewItem>(&row)) {
            m_rowsLayout->addWidget(new shared::HeaderTextWidget(*header, m_rows));
        } else if (const auto* code = std::get_if<QrCodeViewItem>(&row)) {
            m_rowsLayout->addWidget(new QrCodeWidget(*code, m_rows), 0, Qt::AlignHCenter);
        } else if (const auto* field = std::get_if<std::shared_ptr<shared::EditTextViewItem>>(&row)) {
            // The field gets a bare pointer; the shared pointer in the controller's list is what
            // keeps the record alive while the field is shown.
            auto* input = new shared::EditTextRoundedWidget(field->get(), {}, m_rows);
            input->setObjectName(QStringLiteral("qrField_") + (*field)->keyId.value_or(QString()));
            m_rowsLayout->addWidget(input);
        }
    }
}

void QrCodePopupWidget::onToggle(int index) {
    // Tapping the current tab again must not rebuild the rows, as that would empty the mail
    // fields.
    if (index == m_tabIndex) return;
    // The index is set first because rightTitleKey(), used below for the button's caption, reads
    // it.
    m_tabIndex = index;
    m_toggle->setItem(toggleAt(index));
    if (index == 1)
        m_controller.initMessageItems();
    else
        m_controller.initCodeItems();
    // The arguments are copied, changed in one place and set again, so the button keeps its action
    // and its other settings.
    auto args = m_buttons->confirmButton()->args();
    args.text = rightTitleKey();
    m_buttons->confirmButton()->setArgs(args);
}

void QrCodePopupWidget::onSave() {
    const QPointer<QrCodePopupWidget> self(this);
    if (m_tabIndex == 1) {
        // The controller calls this only after the composer has finished without an error. The
        // pop-up may be closed by then, hence the guarded pointer.
        m_controller.sendEmail([self] {
            if (!self) return;
            // The message comes before the pop because it needs this widget, which closing may
            // destroy.
            shared::AppRouter::showSnackBar(self, shared::tr(QStringLiteral("shared_visit_card")));
            shared::AppRouter::pop(self);
        });
        return;
    }
    const std::optional<QByteArray> image = QRCodeController::shareLinkImage();
    // Without a picture there is nothing to share, and the button does nothing.
    if (!image) return;
    common::detach(code_scanner::ShareUtils::shareQrCode(*image, m_name, QPointer<QWidget>(this)),
                   QStringLiteral("sharing the card"));
}

}  // namespace networking
