#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "call_domain/entities/call_session_entity.h"
#include "common/stream.h"

namespace live_kit {

// What a click on an incoming call's toast asks for. The names are the
// action texts of the toast's payloads.
enum class DesktopCallAction { acceptVideo, acceptAudio, decline, dismiss, open };

struct DesktopCallToastAction {
    DesktopCallAction action = DesktopCallAction::open;
    QString callId;

    bool operator==(const DesktopCallToastAction&) const = default;
};

// Talks to the desktop's notification service for incoming calls: builds and
// shows a call's toast, fetches the caller's photo for it, hides it, and turns
// clicked payloads ("call:<action>:<callId>") into typed actions.
class DesktopCallAlert {
public:
    // "call:<action>:<callId>".
    static QString payload(DesktopCallAction action, const QString& callId);
    // The action of a clicked payload; none for payloads that are not a
    // call's, have no second colon or name no action. The call id is all that
    // follows the action's colon.
    static std::optional<DesktopCallToastAction> parse(const QString& payload);

    // Shows the toast of `callId` once the caller's photo is fetched, unless
    // the call stopped ringing meanwhile. Never throws.
    static QCoro::Task<> show(QString acceptAudioLabel, QString acceptVideoLabel, QString callId, QString declineLabel,
                              std::optional<QString> photoUrl, QString body, QString title);
    // Removes the toast of `callId` (after its show, if one is on its way).
    static QCoro::Task<> hide(QString callId);
    // The clicked actions of call toasts, for the whole run.
    static common::Stream<DesktopCallToastAction> actions();

    // Fetches the caller's photo into the user's private cache folder
    // (`photoFolder()`, 0700), through a new file renamed into place; the same
    // address gives the same file. None for an absent or empty address, one
    // that is not http or https, a status other than 200, an error, or more
    // than 3 s for the answer or for the body.
    static QCoro::Task<std::optional<QString>> downloadPhoto(std::optional<QString> address);
    static QString photoFolder();
    static constexpr std::chrono::milliseconds kPhotoTimeout{3000};
};

// The one ringing call toast of the process: rings a call with its toast and
// the incoming call page in the window (which loops the ring; without a
// window the toast loops it), ends it after 50 s or once the call stops
// ringing for the user, and carries out the toast's actions.
class DesktopIncomingCall {
public:
    static constexpr std::chrono::seconds kRingTime{50};

    // Starts ringing `ringing` for the user `ssoId`; returns at once.
    static void ring(const call_domain::CallRingingEntity& ringing, const QString& ssoId);
    // Ends the toast of `callId`, answered or declined in the window: it goes
    // from the desktop and the next call rings.
    static void end(const QString& callId);
    // The call whose toast rings; none when no toast rings.
    static std::optional<QString> ringingCallId();
    // The toast's own ring loops (while no incoming call page rings the call).
    static bool ringPlaying();
};

}  // namespace live_kit
