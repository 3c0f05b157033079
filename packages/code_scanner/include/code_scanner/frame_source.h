#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QObject>

namespace code_scanner {

class CameraFeed;

// Where the scanner's pictures come from: a camera, or a still picture.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void frameReady(const QImage& frame);
    // The source cannot deliver pictures (no camera, an unreadable picture).
    void failed(const QString& reason);
};

// The system's default camera, through the camera module (Qt Multimedia),
// opened on the first start. A module that cannot be opened makes the source fail.
class CameraFrameSource : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;
    void start() override;
    void stop() override;

private:
    std::unique_ptr<CameraFeed> m_feed;
};

// One still picture given as the bytes of an image file; bytes that are no
// readable picture make the source fail.
class ImageFrameSource : public FrameSource {
    Q_OBJECT
public:
    explicit ImageFrameSource(QByteArray bytes, QObject* parent = nullptr);
    void start() override;
    void stop() override {}

private:
    QByteArray m_bytes;
};

}  // namespace code_scanner
