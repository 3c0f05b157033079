#pragma once

#include <memory>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// A private PulseAudio server for tests of recording and playback: its
// default input ("microphone") hears a steady 440 Hz tone at about -6 dBFS,
// and what is played goes to a silent output. Programs reach it through
// PULSE_SERVER; it stops with the object.
class SoundServer {
public:
    SoundServer() = default;
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and waits until it accepts clients; false when it
    // cannot (the reason is in error()).
    bool start();
    void stop();
    // "unix:<socket>", for PULSE_SERVER.
    QString address() const;
    QString error() const { return m_error; }

    // Mutes or unmutes the microphone, as heard by every reader of it.
    bool setMicrophoneMuted(bool muted);

    // How many streams of the server's clients play now (not paused), the
    // server's own tone aside; -1 when the server cannot be asked.
    int playingStreams();

private:
    bool control(const QStringList& arguments, QString* output = nullptr);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
};

}  // namespace testing_support
