#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace code_scanner {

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

// The system's default camera through Qt Multimedia.
class CameraFrameSource : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;
    void start() override;
    void stop() override;

private:
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QVideoSink* m_sink = nullptr;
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
