#include "conversation/voice/voice_recorder.h"

#include <QCoreApplication>
#include <QFile>

#include "common/completer.h"
#include "common/date_time.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "file_compression_plus/file_compressor.h"
#include "voice/voice_media.h"

namespace conversation {

using std::chrono::milliseconds;

VoiceRecorder::VoiceRecorder(Platform platform, QObject* parent) : QObject(parent), m_platform(std::move(platform)) {
    m_ticker.setInterval(kTick);
    // The time shown is what the file holds, not the wall clock since start():
    // a recorder that began late or fell behind shows and sends no more than
    // it recorded.
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        const milliseconds recorded = m_capture->recorded();
        if (recorded == milliseconds(0) && m_clock.elapsed() >= kBeginWithin.count()) {
            _restartCapture();
            return;
        }
        elapsed.set(recorded);
    });
}

VoiceRecorder::~VoiceRecorder() {
    // Closed while recording: the recording ends with the platform's
    // recorder, and its file goes with it.
    const bool recording = isRecording.value();
    m_capture.reset();
    if (recording) _deleteFile();
}

QCoro::Task<bool> VoiceRecorder::start() {
    if (isRecording.value() || m_starting) co_return true;
    m_starting = true;
    auto alive = common::guard(this);
    try {
        // The program empties its temporary folder at start-up on a worker.
        co_await file_compression_plus::FileCompressor::outputDirectoryReady();
        if (!alive) co_return false;
        if (!m_capture) m_capture = _makeCapture();
    } catch (...) {
        if (!alive) co_return false;
        m_starting = false;
        common::log(QStringLiteral("VoiceRecorder: cannot record: ") + common::exceptionText(std::current_exception()));
        co_return false;
    }
    m_starting = false;
    if (!(m_platform.permission ? m_platform.permission() : m_capture->hasInput())) co_return false;

    path = file_compression_plus::FileCompressor::outputDirectory() + QStringLiteral("/voice_") +
           QString::number(common::DateTime::now().millisecondsSinceEpoch()) + QStringLiteral(".m4a");
    elapsed.set(milliseconds(0));
    level.set(0.0);
    m_meter.reset();
    const QString error = _startCapture();
    if (!error.isEmpty()) {
        ++m_generation;
        common::log(QStringLiteral("VoiceRecorder: cannot record: ") + error);
        _deleteFile();
        co_return false;
    }
    m_ticker.start();
    isRecording.set(true);
    co_return true;
}

QCoro::Task<std::optional<VoiceRecording>> VoiceRecorder::stop() {
    if (!isRecording.value() || m_finishing) co_return std::nullopt;
    const milliseconds duration = elapsed.value();
    auto alive = common::guard(this);
    co_await _finish();
    if (!alive) co_return std::nullopt;
    if (path && duration >= kShortest) co_return VoiceRecording{*path, duration};
    _deleteFile();
    co_return std::nullopt;
}

QCoro::Task<> VoiceRecorder::cancel() {
    if (!isRecording.value() || m_finishing) co_return;
    auto alive = common::guard(this);
    co_await _finish();
    if (alive) _deleteFile();
}

QCoro::Task<> VoiceRecorder::dispose() {
    auto alive = common::guard(this);
    co_await cancel();
    if (alive) m_capture.reset();
}

QCoro::Task<> VoiceRecorder::_finish() {
    m_finishing = true;
    m_ticker.stop();
    ++m_generation;  // later amplitudes are not shown
    common::Completer<> stopped;
    // Delivered through the event loop: a recorder released meanwhile
    // answers from its destructor, and this one is then gone.
    m_capture->stop([stopped](const QString& error) {
        if (!error.isEmpty()) common::log(QStringLiteral("VoiceRecorder: the recording failed: ") + error);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [stopped]() mutable { stopped.complete(); }, Qt::QueuedConnection);
    });
    auto alive = common::guard(this);
    co_await stopped.future();
    if (!alive) co_return;
    m_finishing = false;
    isRecording.set(false);
    level.set(0.0);
}

std::unique_ptr<VoiceCapture> VoiceRecorder::_makeCapture() {
    return m_platform.makeCapture ? m_platform.makeCapture() : makeVoiceCapture();
}

QString VoiceRecorder::_startCapture() {
    const int generation = ++m_generation;
    m_clock.start();
    return m_capture->start(*path, [this, generation](double dbfs) {
        if (generation == m_generation) level.set(m_meter.normalise(dbfs));
    });
}

void VoiceRecorder::_restartCapture() {
    // Now and then the platform's recorder reports that it records while its
    // audio source never begins to stream; a fresh one records. The file is
    // written again from its start.
    common::log(QStringLiteral("VoiceRecorder: the recorder had not begun; starting a new one"));
    try {
        m_capture = _makeCapture();
    } catch (...) {
        common::log(QStringLiteral("VoiceRecorder: cannot record: ") + common::exceptionText(std::current_exception()));
        m_clock.start();
        return;
    }
    const QString error = _startCapture();
    if (!error.isEmpty()) common::log(QStringLiteral("VoiceRecorder: cannot record: ") + error);
}

void VoiceRecorder::_deleteFile() {
    if (path && QFile::exists(*path)) QFile::remove(*path);
}

}  // namespace conversation
