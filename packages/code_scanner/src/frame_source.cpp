#include "code_scanner/frame_source.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace code_scanner {

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {}

CameraFrameSource::~CameraFrameSource() { stop(); }

void CameraFrameSource::start() {
    if (m_camera) return;
    if (QMediaDevices::videoInputs().isEmpty()) {
        QTimer::singleShot(0, this, [this] { emit failed(QStringLiteral("no camera")); });
        return;
    }
    m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        if (!image.isNull()) emit frameReady(image);
    });
    connect(m_camera, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) { emit failed(text); });
    m_camera->start();
}

void CameraFrameSource::stop() {
    if (m_camera) m_camera->stop();
}

ImageFrameSource::ImageFrameSource(QByteArray bytes, QObject* parent)
    : FrameSource(parent), m_bytes(std::move(bytes)) {}

void ImageFrameSource::start() {
    QTimer::singleShot(0, this, [this] {
        const QImage image = QImage::fromData(m_bytes);
        if (image.isNull())
            emit failed(QStringLiteral("unreadable picture"));
        else
            emit frameReady(image);
    });
}

}  // namespace code_scanner
