/*
 * Shows a picture behind a fixed round frame and cuts out the square around that frame. The state
 * is the point of the picture under the frame's centre, in image pixels, and the zoom in percent.
 * The canvas paints from these and reports drags and wheel turns through moveBy and zoomTo, which
 * limit the point so that the frame stays filled and then repaint. The crop is computed from the
 * same two values, so it matches what the frame showed.
 */
#include "networking/pages/contacts/add_contact/square_crop_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"

namespace networking {

namespace {

constexpr int kCanvasMargin = 24;
constexpr int kWheelStepPercent = 10;

// The picture under the frame; dragging moves it, the wheel zooms.
class CropCanvas : public QWidget {
public:
    explicit CropCanvas(SquareCropDialog* dialog) : QWidget(dialog), m_dialog(dialog) {
        setObjectName(QStringLiteral("cropCanvas"));
        const int side = SquareCropDialog::kFrameSize + 2 * kCanvasMargin;
        setFixedSize(side, side);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(0x0B, 0x14, 0x20));
        const qreal scale = m_dialog->scale();
        const QPointF centre = QRectF(rect()).center();
        // Places the picture so that the offset point falls on the canvas centre. With an offset
        // of (400, 300) and a scale of 0.5, the top left corner lies 200 left of the centre and
        // 150 above it.
        const QPointF topLeft = centre - m_dialog->offset() * scale;
        const QSizeF shown = QSizeF(m_dialog->image().size()) * scale;
        painter.drawImage(QRectF(topLeft, shown), m_dialog->image());
        // Darken all but the circle; the square crop is the circle's box.
        const qreal half = SquareCropDialog::kFrameSize / 2.0;
        const QRectF frame(centre - QPointF(half, half), QSizeF(2 * half, 2 * half));
        QPainterPath outside;
        outside.addRect(rect());
        QPainterPath circle;
        circle.addEllipse(frame);
        painter.fillPath(outside.subtracted(circle), QColor(0, 0, 0, 150));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(frame);
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_last = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        m_dialog->moveBy(event->position() - m_last);
        m_last = event->position();
    }
    void mouseReleaseEvent(QMouseEvent*) override { setCursor(Qt::OpenHandCursor); }
    void wheelEvent(QWheelEvent* event) override {
        // One wheel notch is 120 units. A turn of 240 at 100 percent gives two steps and asks for
        // 120 percent; zoomTo keeps the result in range.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) m_dialog->zoomTo(m_dialog->zoomSlider()->value() + steps * kWheelStepPercent);
    }

private:
    SquareCropDialog* m_dialog;
    QPointF m_last;
};

}  // namespace

SquareCropDialog::SquareCropDialog(QImage image, QWidget* parent) : QDialog(parent), m_image(std::move(image)) {
    setObjectName(QStringLiteral("squareCropDialog"));
    setWindowTitle(shared::tr(QStringLiteral("edit_photo")));
    setModal(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    m_offset = QPointF(m_image.width() / 2.0, m_image.height() / 2.0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_canvas = new CropCanvas(this);
    column->addWidget(m_canvas, 0, Qt::AlignHCenter);
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("cropZoom"));
    m_zoom->setRange(100, kMaxZoomPercent);
    // Range and value are set before the signal is connected, so that building the slider does not
    // call zoomTo.
    m_zoom->setValue(100);
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) { zoomTo(value); });
    column->addWidget(m_zoom);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new QPushButton(shared::tr(QStringLiteral("cancel")), this);
    m_cancel->setObjectName(QStringLiteral("cropCancel"));
    m_confirm = new QPushButton(shared::tr(QStringLiteral("save")), this);
    m_confirm->setObjectName(QStringLiteral("cropConfirm"));
    m_confirm->setDefault(true);
    for (QPushButton* button : {m_cancel, m_confirm}) {
        button->setMinimumHeight(40);
        buttons->addWidget(button, 1);
    }
    m_confirm->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:20px;}")
                                 .arg(relationship_colors::secondary.name()));
    m_cancel->setStyleSheet(
        QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;border-radius:20px;}")
            .arg(relationship_colors::secondary.name()));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(buttons);
}

// At 100 percent the short side just fills the frame: for a 4000 x 3000 picture, 3000 image pixels
// span it, and at 200 percent 1500 do. The lower bound of 1 avoids a division by zero for an empty
// image.
qreal SquareCropDialog::scale() const {
    const int shortSide = std::max(1, std::min(m_image.width(), m_image.height()));
    return qreal(kFrameSize) / shortSide * (m_percent / 100.0);
}

// The frame's square in image pixels. For a centred 4000 x 3000 picture at 200 percent, half is
// 750 and the square starts at (1250, 750) with a side of 1500.
QRectF SquareCropDialog::cropRect() const {
    const qreal half = kFrameSize / 2.0 / scale();
    return QRectF(m_offset - QPointF(half, half), QSizeF(2 * half, 2 * half));
}

QImage SquareCropDialog::croppedImage() const {
    // Rounding to whole pixels goes outwards and can pass the edge by a pixel. The intersection
    // cuts that off, as QImage::copy would otherwise fill it with blank pixels.
    const QRect area = cropRect().toAlignedRect().intersected(m_image.rect());
    const QImage square = m_image.copy(area);
    if (square.width() <= kMaxSide) return square;
    return square.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The picture follows the pointer, so the offset moves the other way, converted from screen to
// image pixels. At a scale of 0.5, a drag of 10 to the right lowers the offset's x by 20.
void SquareCropDialog::moveBy(QPointF delta) {
    m_offset -= delta / scale();
    clampOffset();
    m_canvas->update();
}

void SquareCropDialog::zoomTo(int percent) {
    percent = std::clamp(percent, 100, kMaxZoomPercent);
    // The nested call finds the slider already at this value and runs through without setting it
    // again, which ends the recursion.
    if (m_zoom->value() != percent) m_zoom->setValue(percent);  // comes back here once
    m_percent = percent;
    // Zooming out makes the frame cover more of the picture, so an offset that was valid near an
    // edge may no longer be.
    clampOffset();
    m_canvas->update();
}

// Keeps the centre at least half a frame away from each edge. A 4000 x 3000 picture at 100 percent
// has a half of 1500, so x may run from 1500 to 2500 while y is fixed at 1500. The inner max keeps
// the upper limit from falling below the lower one through rounding, which std::clamp does not
// allow.
void SquareCropDialog::clampOffset() {
    const qreal half = kFrameSize / 2.0 / scale();
    m_offset.setX(std::clamp(m_offset.x(), half, std::max(half, m_image.width() - half)));
    m_offset.setY(std::clamp(m_offset.y(), half, std::max(half, m_image.height() - half)));
}

}  // namespace networking
