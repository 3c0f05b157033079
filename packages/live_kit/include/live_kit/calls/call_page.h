#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "call_domain/entities/call_session_entity.h"
#include "common/stream.h"
#include "live_kit/room/room_types.h"
#include "shared/framework/workers.h"

class QLabel;

namespace live_kit {

class ActiveCall;
class CallControls;
class CallLiveKitController;
class CallLobbyBanner;
class CallScreenShareView;
class CallStage;
class CallStatusText;
class CallTranscribingIndicator;
class RoomRoundButton;

// Picks people to add to a call, leaving out `excludedSsoIds`; none when the
// user cancelled. The chat module installs it.
using CallPeoplePicker = std::function<QCoro::Task<std::optional<QList<QString>>>(QSet<QString> excludedSsoIds)>;

// The screen of one call: it begins the process's active call (or attaches
// to the running one), starts or joins it, shows the people on the stage
// under the title bar and above the controls, reports failures in words,
// and ends the call when it goes (or, pushed on a navigator while
// connected, leaves it running for the floating panel).
//
// It runs in the desktop window keyed "call", or pushed on the main
// window's navigator when the running call is brought back without one.
class CallPage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        std::optional<QString> conversationId;
        std::optional<QString> callId;
        bool video = false;
        bool companion = false;
        bool resumed = false;
    };

    explicit CallPage(Args args, QWidget* parent = nullptr);
    // Attaches to the running call (titled as it); a page that finds none
    // starts nothing and leaves at once.
    static CallPage* resumed();
    ~CallPage() override;

    // A call page is on screen (in the service locator's wiring).
    static bool isShowing();
    // How "add people" picks colleagues; the service locator's wiring holds it.
    static CallPeoplePicker& callPeoplePicker();

    // What the service locator's wiring holds of the call pages.
    struct Pages;

    const Args& args() const { return m_args; }
    std::shared_ptr<ActiveCall> activeCall() const { return m_call; }
    CallStage* stage() const { return m_stage; }
    CallControls* controls() const { return m_controls; }
    CallLobbyBanner* lobbyBanner() const { return m_banner; }
    CallStatusText* statusText() const { return m_status; }
    QLabel* titleLabel() const { return m_title; }
    RoomRoundButton* minimizeButton() const { return m_minimize; }
    RoomRoundButton* addPeopleButton() const { return m_addPeople; }
    CallScreenShareView* fullScreenView() const { return m_fullScreen; }
    std::optional<QString> fullScreenSid() const { return m_fullScreenSid; }

    // The leave question over `context`'s window; true when the user leaves.
    static QCoro::Task<bool> askToLeave(QWidget* context);

    // The top inset (bar) and the bottom inset (controls) of the stage.
    qreal topInset() const;
    qreal bottomInset() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void mount();
    void build();
    void place();
    QCoro::Task<> connect();
    QCoro::Task<> onConnected(bool connected);
    void leave();
    void hangUp();
    void minimizeIfConnected();
    QCoro::Task<> addPeople();
    QCoro::Task<> answerLobbyGuest(call_domain::LobbyGuestEntity guest, bool admit);
    void showFullScreen(const RoomParticipant& participant);
    void exitFullScreen();
    void refreshBar();
    bool hasWindowKey() const;
    QString failureText() const;

    Args m_args;
    bool m_mounted = false;
    std::shared_ptr<Pages> m_pages;
    bool m_left = false;
    bool m_minimizable = false;
    std::shared_ptr<ActiveCall> m_call;
    QPointer<CallLiveKitController> m_controller;
    shared::Worker m_disconnectWorker;
    common::Subscription m_cameraUnavailable;
    common::Subscription m_microphoneUnavailable;
    std::vector<common::Subscription> m_watches;
    std::optional<QString> m_fullScreenSid;

    QWidget* m_guard = nullptr;
    CallStage* m_stage = nullptr;
    QWidget* m_topShade = nullptr;
    QWidget* m_bottomShade = nullptr;
    QWidget* m_header = nullptr;
    CallTranscribingIndicator* m_indicator = nullptr;
    QLabel* m_title = nullptr;
    CallStatusText* m_status = nullptr;
    RoomRoundButton* m_minimize = nullptr;
    RoomRoundButton* m_addPeople = nullptr;
    CallLobbyBanner* m_banner = nullptr;
    CallControls* m_controls = nullptr;
    CallScreenShareView* m_fullScreen = nullptr;
};

}  // namespace live_kit
