// The camera module (data/modules/camera.so): the scanner's camera pictures
// through Qt Multimedia, which loads with this module the first time a
// scanner starts its camera.
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include "camera_feed.h"

namespace {

class MultimediaCameraFeed : public code_scanner::CameraFeed {
public:
    ~MultimediaCameraFeed() override { stop(); }

    void start(std::function<void(const QImage&)> onFrame, std::function<void(const QString&)> onFailure) override {
        if (m_camera) return;
        if (QMediaDevices::videoInputs().isEmpty()) {
            QTimer::singleShot(0, &m_context, [onFailure] { onFailure(QStringLiteral("no camera")); });
            return;
        }
        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), &m_context);
        auto* session = new QMediaCaptureSession(&m_context);
        auto* sink = new QVideoSink(&m_context);
        session->setCamera(m_camera);
        session->setVideoSink(sink);
        QObject::connect(sink, &QVideoSink::videoFrameChanged, &m_context, [onFrame](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            if (!image.isNull()) onFrame(image);
        });
        QObject::connect(m_camera, &QCamera::errorOccurred, &m_context,
                         [onFailure](QCamera::Error, const QString& text) { onFailure(text); });
        m_camera->start();
    }

    void stop() override {
        if (m_camera) m_camera->stop();
    }

private:
    // Parent of the camera, its session and sink; they go with the feed.
    QObject m_context;
    QCamera* m_camera = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT code_scanner::CameraFeed* quorvel_create_camera_feed() { return new MultimediaCameraFeed; }
