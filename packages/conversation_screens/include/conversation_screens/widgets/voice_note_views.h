#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/chat_widget.h"

class QTimer;
class QVariantAnimation;

namespace conversation {

class VoicePlayer;

// "m:ss": whole minutes unpadded (an hour stays in minutes), seconds in two digits.
QString voiceTimeLabel(std::chrono::milliseconds time);

// The heights of the recording bar's live waveform: one per new elapsed
// time, from the level then, at most `maxSamples`, oldest first.
class LiveWaveform {
public:
    static constexpr int maxSamples = 120;

    void take(std::chrono::milliseconds elapsed, double level);
    const QList<qreal>& heights() const { return m_heights; }
    // Bars 3 wide filling `box` exactly, the newest that fit; empty slots faded.
    static void paint(QPainter& painter, const QRectF& box, const QList<qreal>& heights, const QColor& accent);

private:
    std::optional<std::chrono::milliseconds> m_elapsed;
    QList<qreal> m_heights;
};

// What the voice notes' views read of the voice player, and what they ask of it.
struct VoicePlaybackState {
    std::optional<QString> currentId;
    bool playing = false;
    std::chrono::milliseconds position{0};
    QHash<QString, std::chrono::milliseconds> durations;
};
struct VoiceNoteControls {
    std::function<void(const QString& id, const QString& source)> toggle;
    std::function<void(const QString& id, const QString& source, double fraction)> seek;
};

// A note's player: play or pause, 28 bars that show and set the position, and its time.
class VoicePlayerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int barCount = 28;

    struct Shown {
        bool current = false;
        bool playing = false;
        std::chrono::milliseconds position{0};
        std::optional<std::chrono::milliseconds> total;
        qreal progress = 0;
        QString label;
    };

    // 28 heights from 0.25 to 1: from the stored peaks, or a stable pattern of the note id.
    static QList<qreal> bars(const QString& id, const QList<int>& waveform);
    static Shown shown(const QString& id, const VoicePlaybackState& state);
    // The player's row in `box` (40 high): the button, the bars and the time.
    static void paintRow(QPainter& painter, const QRectF& box, const QList<qreal>& bars, const Shown& shown,
                         const QColor& accent, const QColor& labelColor);
    // Where the bars stand in a row of `width`.
    static QRectF barsRect(qreal width);

    VoicePlayerWidget(QString id, QString source, QList<int> waveform, VoicePlayer* player,
                      std::optional<qreal> width = std::nullopt, QWidget* parent = nullptr);
    ~VoicePlayerWidget() override;

    QSize sizeHint() const override;
    const Shown& current() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void seekTo(qreal x);

    QString m_id;
    QString m_source;
    QList<qreal> m_bars;
    VoicePlayer* m_player;
    std::optional<qreal> m_width;
    Shown m_shown;
    bool m_dragging = false;
    std::vector<common::Subscription> m_subscriptions;
};

// A voice row of the chat list: the player and the meta line in a bubble.
class VoiceMessageBubbleWidget {
public:
    static constexpr qreal playerWidth = 140;

    static shared::ChatElement element(const shared::ChatRow& row, bool mine, const VoicePlaybackState& state,
                                       const VoiceNoteControls& controls);
    // Where the play button and the bars stand in the element.
    static QRectF buttonRect();
    static QRectF barsRect();
};

// The voice rows of one open chat over its voice player: each row drawn
// from the player's state, and the rows of the loaded note painted again
// whenever that state changes.
class VoiceNoteRows {
public:
    VoiceNoteRows(VoicePlayer* player, std::function<void(const QString& rowId)> redraw);

    std::optional<shared::ChatElement> element(const shared::ChatRow& row, bool mine) const;
    VoicePlaybackState state() const;

private:
    VoicePlayer* m_player;
    std::function<void(const QString&)> m_redraw;
    std::optional<QString> m_lastId;
    std::vector<common::Subscription> m_subscriptions;
};

// The composer's round microphone button.
class MicButtonWidget : public QWidget {
    Q_OBJECT
public:
    MicButtonWidget(std::function<void()> onTap, qreal diameter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// The composer's row while recording: discard, the blinking dot, the time and the live waveform.
class RecordingBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int blinkMs = 700;

    explicit RecordingBarWidget(std::function<void()> onDiscard, QWidget* parent = nullptr);

    void setRecording(std::chrono::milliseconds elapsed, double level);
    const LiveWaveform& waveform() const { return m_waveform; }
    QString timeText() const { return voiceTimeLabel(m_elapsed); }
    qreal dotOpacity() const;
    QRectF discardRect() const { return QRectF(0, (height() - 40) / 2.0, 40, 40); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onDiscard;
    std::chrono::milliseconds m_elapsed{0};
    LiveWaveform m_waveform;
    QVariantAnimation* m_blink;
};

// The send button while recording: a halo that follows the level, a pulse ring and the button.
class RecordingSendButtonWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int pulseMs = 1200;
    static constexpr int haloMs = 120;

    RecordingSendButtonWidget(std::function<void()> onSend, qreal diameter, QWidget* parent = nullptr);

    void setLevel(double level);
    qreal haloDiameter() const { return m_halo; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onSend;
    qreal m_diameter;
    qreal m_halo;
    QVariantAnimation* m_haloAnimation;
    QVariantAnimation* m_pulse;
};

}  // namespace conversation
