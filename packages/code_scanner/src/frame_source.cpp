/*
 * Delivers pictures to a scanner through the FrameSource signals, live from the camera module or
 * once from image bytes. A module that fails to load and the still picture are both reported from
 * a zero timer, so start() has returned before their signal is emitted.
 */
#include "code_scanner/frame_source.h"

#include <exception>

#include <QTimer>

#include "camera_feed.h"
#include "common/on_demand_library.h"

namespace code_scanner {

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {}

CameraFrameSource::~CameraFrameSource() { stop(); }

void CameraFrameSource::start() {
    // The feed is made once and reused after stop(). When loading throws, m_feed stays null, so a
    // later start() tries again and stop() does nothing.
    if (!m_feed) {
        static common::OnDemandLibrary module(QStringLiteral("camera"));
        try {
            m_feed.reset(module.function<CreateCameraFeedEntry>("quorvel_create_camera_feed")());
        } catch (const std::exception& e) {
            const QString reason = QString::fromUtf8(e.what());
            QTimer::singleShot(0, this, [this, reason] { emit failed(reason); });
            return;
        }
    }
    // The feed goes with this source, so its callbacks never outlive it.
    m_feed->start([this](const QImage& frame) { emit frameReady(frame); },
                  [this](const QString& reason) { emit failed(reason); });
}

void CameraFrameSource::stop() {
    if (m_feed) m_feed->stop();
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
