#pragma once

#include <optional>

#include <QDialog>
#include <QImage>
#include <QPointF>

class QPushButton;
class QSlider;

namespace networking {

// The square crop of a picked picture: the picture under a circular frame,
// dragged to place it and zoomed with the wheel or the slider. The frame
// always lies inside the picture.
class SquareCropDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFrameSize = 280;
    static constexpr int kMaxZoomPercent = 400;
    // The largest side of the cropped picture.
    static constexpr int kMaxSide = 2048;

    explicit SquareCropDialog(QImage image, QWidget* parent = nullptr);

    // The part of the picture under the frame, in the picture's pixels.
    QRectF cropRect() const;
    // The square picture under the frame, at most kMaxSide across.
    QImage croppedImage() const;

    QWidget* canvas() const { return m_canvas; }
    QSlider* zoomSlider() const { return m_zoom; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

    // For the canvas: the current view.
    const QImage& image() const { return m_image; }
    qreal scale() const;  // screen pixels per picture pixel
    QPointF offset() const { return m_offset; }
    void moveBy(QPointF delta);
    void zoomTo(int percent);

private:
    void clampOffset();

    QImage m_image;
    QPointF m_offset;  // the picture point under the frame's centre
    int m_percent = 100;
    QWidget* m_canvas = nullptr;
    QSlider* m_zoom = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace networking
