#pragma once

#include <functional>
#include <optional>

#include <QFutureWatcher>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "code_scanner/code_reader.h"

namespace code_scanner {

class FrameSource;

// The camera picture, scaled to cover the widget; every picture in which a
// code is recognised passes the first code's text to `onScan`. Pictures are
// read off the UI thread by `reader`. When the source fails, the page closes
// 500 ms later with the "try_again_later" error snack bar.
class QrScannerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kErrorCloseMs = 500;

    QrScannerWidget(FrameSource* source, std::function<void(std::optional<QString>)> onScan, QWidget* parent = nullptr,
                    CodeReader reader = readCodes);
    // Does not wait for a picture being read: the read ends on its worker
    // thread and its result is dropped.
    ~QrScannerWidget() override;

    FrameSource* source() const { return m_source; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void onFrame(const QImage& frame);
    void onFailed();

    FrameSource* m_source;
    std::function<void(std::optional<QString>)> m_onScan;
    CodeReader m_reader;
    QImage m_frame;
    QFutureWatcher<QStringList> m_reading;
    bool m_failed = false;
};

// A bar of `thickness` wide and `length` high that sweeps once from startX to
// endX in 2 s, then calls `onDone`.
class VerticalScanWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 2000;
    static constexpr QRgb kColor = 0xFFD1FAE1;

    VerticalScanWidget(qreal length, qreal top, qreal startX, qreal endX, qreal thickness, std::function<void()> onDone,
                       QWidget* parent = nullptr);
    qreal x() const { return m_x; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_length, m_top, m_thickness;
    qreal m_x;
    QVariantAnimation m_animation;
};

// A bar `length` wide, horizontally centred, moving from startY to endY in
// 2 s and back in 2 s, again and again.
class HorizontalScanWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kColor = 0xFFFF5C33;

    HorizontalScanWidget(qreal length, qreal startY, qreal endY, qreal thickness, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_length, m_thickness;
    qreal m_y;
    QVariantAnimation m_animation;
};

// The white corner marks around the scanning frame.
QPainterPath scannerCornersPath(qreal w, qreal h, qreal frameWidth, qreal frameHeight, qreal stroke,
                                qreal horizontalCorner, qreal verticalCorner, qreal screenWidth, qreal screenHeight);

class ScannerCornersWidget : public QWidget {
    Q_OBJECT
public:
    ScannerCornersWidget(qreal frameWidth, qreal frameHeight, qreal stroke, qreal horizontalCorner,
                         qreal verticalCorner, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_frameWidth, m_frameHeight, m_stroke, m_horizontal, m_vertical;
};

// The camera view with its frame marks and scan lines. A recognised code is
// confirmed by a 2 s sweep before it is delivered to `onScan`; a code that
// stays in view is delivered again after every sweep.
class CodeScannerWidget : public QWidget {
    Q_OBJECT
public:
    CodeScannerWidget(FrameSource* source, std::function<void(const QString&)> onScan, QWidget* parent = nullptr);

    bool isScanned() const { return m_scanned; }
    QrScannerWidget* camera() const { return m_camera; }

    // The camera view's detections and the sweep's end.
    void onDetected(std::optional<QString> code);
    void onSweepDone();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuildLayers();

    std::function<void(const QString&)> m_onScan;
    QrScannerWidget* m_camera;
    QPointer<QWidget> m_corners;
    QPointer<QWidget> m_line;
    bool m_scanned = false;
    QString m_lastCode;
};

}  // namespace code_scanner
