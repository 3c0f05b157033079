#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "call_domain/entities/call_session_entity.h"
#include "common/stream.h"

class QLabel;

namespace live_kit {

class IncomingRing;
class RoomRoundButton;

// The full page that rings one incoming call on the main window: who calls,
// the looped ring, and decline, accept with video (video calls) and accept.
// It closes after 50 s (the call is missed, nothing is sent), when the call
// stops ringing for the user, or when the user answers; the back key
// declines while it rings.
class IncomingCallPage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRingTime{50};

    IncomingCallPage(call_domain::CallRingingEntity ringing, QString ssoId, QWidget* parent = nullptr);
    ~IncomingCallPage() override;

    // The call of the incoming call page that is up and not yet answered or
    // going; none when none is.
    static std::optional<QString> shownCallId();
    // The call was answered elsewhere (its toast): the page of `callId`, if
    // up, stops ringing and goes, sending nothing.
    static void closeFor(const QString& callId);

    const call_domain::CallRingingEntity& ringing() const { return m_ringing; }
    // The page has accepted or is closing: it acts on no input any more.
    bool done() const { return m_done; }
    bool ringPlaying() const;
    // The initials the avatar shows: the first character of each word of
    // `title`, at most four, in upper case.
    static QString initialsOf(const QString& title);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    RoomRoundButton* declineButton() const { return m_decline; }
    // None for an audio call.
    RoomRoundButton* acceptVideoButton() const { return m_acceptVideo; }
    RoomRoundButton* acceptButton() const { return m_accept; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QString metricsElided(const QString& title) const;
    void accept(bool video);
    void decline();
    void leave();
    void popSelf();

    call_domain::CallRingingEntity m_ringing;
    QString m_ssoId;
    bool m_done = false;
    std::unique_ptr<IncomingRing> m_ring;
    common::Subscription m_updates;
    std::shared_ptr<void> m_timer;

    QWidget* m_avatar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    RoomRoundButton* m_decline = nullptr;
    RoomRoundButton* m_acceptVideo = nullptr;
    RoomRoundButton* m_accept = nullptr;
};

}  // namespace live_kit
