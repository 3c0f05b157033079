/*
 * Runs one LiveKit call over a signal connection and two peer connections, one for what we publish
 * and one for what we receive. connect opens the signal, the server's join answer builds both peer
 * connections, and the room counts as connected once both are up. Signal messages are dispatched
 * in onSignal, which wakes coroutines waiting on Pending objects. finish ends a session, and
 * tearDown drops its connections and fails its open requests. Coroutines keep a weak reference to
 * m_life and test it after waiting, since the room may be destroyed meanwhile.
 */
#include "session/rtc_room.h"

#include <algorithm>
#include <exception>

#include <qcoro/qcorofuture.h>
#include <QDateTime>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace live_kit::rtc {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

std::string bytes(const QString& value) { return value.toStdString(); }

// Takes the first 12 of a random UUID's 32 hex digits, so the prefix TR_mic_ gives an id such as
// TR_mic_3f2a90c41b7e.
QString newId(const char* prefix) {
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

}  // namespace

// The callbacks hold a plain pointer to the room; the signal client and the adaptive stream that
// own them are its members and go when it goes.
RtcRoom::RtcRoom(std::unique_ptr<MediaEngine> engine, RoomAudioOptions audio, LogFunction log)
    : m_engine(std::move(engine)),
      m_audio(audio),
      m_log(std::move(log)),
      m_signal(SignalClient::Events{
          [this](const livekit::SignalResponse& response) { onSignal(response); },
          [this](int status, const QString& message) { onRefused(status, message); },
          [this](const QString& why) { onSignalLost(why); },
      }),
      m_adaptiveStream([this](const livekit::UpdateTrackSettings& settings) {
          livekit::SignalRequest request;
          *request.mutable_track_setting() = settings;
          send(request);
      }) {
    m_local.isLocal = true;
    // Fires once per start; a resume that fails starts it again from onRefused or onSignalLost
    // while the resume window lasts.
    m_resumeRetry.setSingleShot(true);
    QObject::connect(&m_resumeRetry, &QTimer::timeout, this, &RtcRoom::resume);
}

RtcRoom::~RtcRoom() {
    // Coroutines that the tear-down wakes see the room gone and leave it alone.
    m_life.reset();
    tearDown();
    // tearDown leaves m_joined alone, so a connect that still waits is failed here. Its handler
    // finds m_life gone and only rethrows.
    if (m_joined)
        m_joined->fail(
            std::make_exception_ptr(RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room went"))));
}

// Empty until the first join answer gives us a sid. We come first, then the remotes in the order
// they became known. finish clears the remotes but keeps our sid, so after a session the list
// holds us alone.
QList<RoomParticipant> RtcRoom::participants() const {
    if (m_local.sid.isEmpty()) return {};
    QList<RoomParticipant> all{m_local};
    all += m_remotes;
    return all;
}

// A repeated state is dropped, so listeners get one event for each real change, and m_state
// already has the new value when the event goes out.
void RtcRoom::setState(RoomConnectionState state) {
    if (m_state == state) return;
    m_state = state;
    m_events.add(RoomEvent::stateChanged(state));
}

void RtcRoom::emitParticipant(RoomEvent::Kind kind, const RoomParticipant& participant) {
    m_events.add(RoomEvent::about(kind, m_state, participant));
}

// Goes through an optional key derivation, the opening of the signal and a wait on m_joined.
// checkJoined completes that wait; a refusal, a lost signal, a failed peer connection or the
// time-out fails it. The parameters are taken by value because the coroutine outlives the call's
// arguments.
QCoro::Task<> RtcRoom::connect(QString url, QString token, RoomConnectOptions options) {
    if (m_state != RoomConnectionState::Disconnected)
        throw RoomError(RoomError::Kind::Signal, QStringLiteral("the room is already connected"));
    m_options = options;
    // Kept for the whole session: resume copies it and changes only the reconnect flag and the
    // participant sid.
    m_join = SignalClient::Join{url, token, options.autoSubscribe, false, {}, options.adaptiveStream};
    // A join answer from an earlier session must not count for this one, as checkJoined relies on
    // the flag.
    m_joinResponseSeen = false;
    m_log(QStringLiteral("LiveKit: connecting to ") + roomAddressForLog(url) +
          (options.e2eeKey ? QStringLiteral(" (encrypted)") : QString()));
    // Set before the first wait, so that a second connect during the key derivation is turned away
    // by the check at the top.
    setState(RoomConnectionState::Connecting);
    std::weak_ptr<int> self = m_life;
    if (options.e2eeKey) {
        // The key derivation's 100,000 rounds run on a worker.
        const QByteArray shared = options.e2eeKey->toUtf8();
        auto keys = co_await QtConcurrent::run([shared] {
            auto ring = std::make_shared<FrameKeyRing>();
            ring->set(0, deriveFrameKey(shared));
            return std::shared_ptr<const FrameKeyRing>(std::move(ring));
        });
        // The derivation ran elsewhere while the room went on. A destroyed room ends this quietly;
        // a room that was left throws, so that no signal connection is opened for it.
        if (self.expired()) co_return;
        if (m_state != RoomConnectionState::Connecting)
            throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room was left while it connected"));
        m_engine->setFrameKeys(std::move(keys));
    } else {
        // The engine outlives a session, so the keys of an earlier encrypted call must go before a
        // call in the clear makes its connections.
        m_engine->setFrameKeys(nullptr);
    }
    Pending<Done> joined;
    // The clock starts after the key derivation, so the time-out covers the signalling and both
    // peer connections but not the derivation.
    joined.failAfter(
        options.timeout,
        RoomError(RoomError::Kind::Timeout,
                  QStringLiteral("the room did not connect within %1 ms").arg(qint64(options.timeout.count()))));
    // Copies of a Pending share one state, so settling m_joined wakes the local copy, which stays
    // valid even if the room goes. It must be in place before the signal opens, because onJoin
    // ignores an answer while m_joined is empty.
    m_joined = joined;
    m_signal.open(m_join);
    try {
        co_await joined.wait();
    } catch (const RoomError& error) {
        // A living room goes back to Disconnected and can connect again. If the room was
        // destroyed, no member may be touched and the error is only passed on.
        if (!self.expired()) {
            m_log(QStringLiteral("LiveKit: connect failed: ") + QString::fromUtf8(error.what()));
            m_joined.reset();
            tearDown();
            setState(RoomConnectionState::Disconnected);
        }
        throw;
    }
    if (self.expired()) co_return;
    m_joined.reset();
    m_log(QStringLiteral("LiveKit: connected as ") + m_local.identity);
}

// Does nothing when already disconnected. The leave request must go first, since finish closes the
// signal connection it travels on.
QCoro::Task<> RtcRoom::disconnect() {
    if (m_state == RoomConnectionState::Disconnected) co_return;
    livekit::SignalRequest request;
    request.mutable_leave()->set_reason(livekit::CLIENT_INITIATED);
    send(request);
    finish(RoomDisconnectReason::ClientInitiated, QStringLiteral("left"));
}

void RtcRoom::send(const livekit::SignalRequest& request) { m_signal.send(request); }

// Handles a signal connection that could not be opened. While resuming, it tries again after a
// second until the window has passed; during a join, it fails the waiting connect at once, with no
// retry.
void RtcRoom::onRefused(int status, const QString& message) {
    if (m_state == RoomConnectionState::Reconnecting) {
        m_log(QStringLiteral("LiveKit: resume refused (%1)").arg(status));
        // The window counts from the moment the state became Reconnecting, so further tries do not
        // extend it.
        if (QDateTime::currentMSecsSinceEpoch() - m_resumeStartedMs > kResumeWindow.count())
            finish(RoomDisconnectReason::SignalClose, QStringLiteral("the resume was refused"));
        else
            m_resumeRetry.start(1000);
        return;
    }
    if (!m_joined) return;
    // A status above 0 is the server's HTTP answer: 401 gives "the server refused the join (HTTP
    // 401)" with kind Refused. With 0 there was no answer, so the kind is Signal and the text
    // carries the message.
    const QString why = status > 0 ? QStringLiteral("the server refused the join (HTTP %1)").arg(status)
                                   : QStringLiteral("the signal connection failed: ") + message;
    m_joined->fail(
        std::make_exception_ptr(RoomError(status > 0 ? RoomError::Kind::Refused : RoomError::Kind::Signal, why)));
}

// A pending join fails, a connected room starts to resume, and a room already resuming tries again
// in a second while the window lasts. In the other states nothing happens. The peer connections
// are not touched, so media need not stop with the signal.
void RtcRoom::onSignalLost(const QString& why) {
    if (m_joined) {
        m_joined->fail(std::make_exception_ptr(
            RoomError(RoomError::Kind::Signal, QStringLiteral("the signal connection went: ") + why)));
        return;
    }
    if (m_state == RoomConnectionState::Connected) {
        m_log(QStringLiteral("LiveKit: signal connection lost (") + why + QStringLiteral("), resuming"));
        m_resumeStartedMs = QDateTime::currentMSecsSinceEpoch();
        setState(RoomConnectionState::Reconnecting);
        resume();
    } else if (m_state == RoomConnectionState::Reconnecting) {
        if (QDateTime::currentMSecsSinceEpoch() - m_resumeStartedMs > kResumeWindow.count())
            finish(RoomDisconnectReason::SignalClose, why);
        else
            m_resumeRetry.start(1000);
    }
}

// Opens the signal again with the stored join data and our sid, which lets the server tie the new
// connection to the running session. The check stops a call that comes after the room has resumed
// or closed.
void RtcRoom::resume() {
    if (m_state != RoomConnectionState::Reconnecting) return;
    SignalClient::Join join = m_join;
    join.reconnect = true;
    join.participantSid = m_local.sid;
    m_signal.open(join);
}

// A signal response carries one message, and its case picks the handler. Cases not listed are
// ignored.
void RtcRoom::onSignal(const livekit::SignalResponse& response) {
    using R = livekit::SignalResponse;
    switch (response.message_case()) {
        case R::kJoin: onJoin(response.join()); break;
        case R::kAnswer:
            // m_publishAnswer is set while negotiatePublisher has a round open; an answer that
            // comes outside a round is dropped.
            if (m_publishAnswer) m_publishAnswer->complete(text(response.answer().sdp()));
            break;
        case R::kOffer: {
            // Queued rather than answered directly: if an earlier offer is still being answered,
            // the new call returns at once and the running loop takes this offer too.
            m_subscriber.pendingOffers.append(text(response.offer().sdp()));
            // A QCoro task starts at once and runs on after its task object is gone, so the result
            // need not be kept.
            [[maybe_unused]] auto answering = answerSubscriberOffers();
            break;
        }
        case R::kTrickle: onTrickle(response.trickle()); break;
        case R::kUpdate: onParticipantUpdate(response.update()); break;
        case R::kTrackPublished: {
            // The server sends back the client id that publish made and waits under; the sid it
            // gave the track is the result.
            const auto cid = text(response.track_published().cid());
            if (auto it = m_pendingTracks.find(cid); it != m_pendingTracks.end())
                it->complete(text(response.track_published().track().sid()));
            break;
        }
        case R::kLeave: onLeave(response.leave()); break;
        case R::kMute:
            // A mute decided by the server is applied to the local media and shown to listeners,
            // but not sent back with sendMute.
            for (auto& publication : m_local.videoPublications) {
                if (publication.sid != text(response.mute().sid())) continue;
                muteLocalVideo(publication, response.mute().muted());
                emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
            }
            if (text(response.mute().sid()) == m_microphoneSid && m_local.hasMicrophone) {
                m_local.microphoneMuted = response.mute().muted();
                if (m_publisher.connection) m_publisher.connection->setMicrophoneMuted(m_local.microphoneMuted);
                emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
            }
            break;
        case R::kSpeakersChanged: onSpeakers(response.speakers_changed()); break;
        case R::kSubscribedQualityUpdate: onSubscribedQuality(response.subscribed_quality_update()); break;
        case R::kReconnect:
            // The server accepted the resume. It is told of the subscription, the microphone and
            // the data channels before the room calls itself Connected again. Outside a resume the
            // message is ignored.
            if (m_state == RoomConnectionState::Reconnecting) {
                m_log(QStringLiteral("LiveKit: signal connection resumed"));
                livekit::SignalRequest sync;
                auto* state = sync.mutable_sync_state();
                state->mutable_subscription()->set_subscribe(true);
                if (!m_microphoneSid.isEmpty()) {
                    auto* track = state->add_publish_tracks();
                    track->set_cid(bytes(m_microphoneCid));
                    track->mutable_track()->set_sid(bytes(m_microphoneSid));
                    track->mutable_track()->set_type(livekit::AUDIO);
                    track->mutable_track()->set_source(livekit::MICROPHONE);
                    track->mutable_track()->set_muted(m_local.microphoneMuted);
                }
                for (const auto& channel : {m_reliable, m_lossy}) {
                    if (!channel) continue;
                    auto* info = state->add_data_channels();
                    info->set_label(bytes(channel->label()));
                    info->set_target(livekit::PUBLISHER);
                }
                send(sync);
                setState(RoomConnectionState::Connected);
            }
            break;
        case R::kRequestResponse: {
            const auto& answer = response.request_response();
            // setAttributes is what puts waiters in this map; an answer whose id has none is
            // dropped.
            auto it = m_pendingRequests.find(answer.request_id());
            if (it == m_pendingRequests.end()) break;
            if (answer.reason() == livekit::RequestResponse::OK)
                it->complete({});
            else
                it->fail(std::make_exception_ptr(
                    RoomError(RoomError::Kind::Refused,
                              QStringLiteral("the server refused the request: ") + text(answer.message()))));
            break;
        }
        default: break;
    }
}

// Translates the server's description of a participant. Audio level and speaking are not in it, so
// callers that update a known participant carry them over. A video's track is null until its
// frames come; onRemoteVideo then fills it in.
RoomParticipant RtcRoom::participantFrom(const livekit::ParticipantInfo& info, bool local) const {
    RoomParticipant participant;
    participant.sid = text(info.sid());
    participant.identity = text(info.identity());
    participant.name = text(info.name());
    // A plain cast, so ParticipantKind must keep the same numbers as the protocol's enum.
    participant.kind = static_cast<ParticipantKind>(info.kind());
    for (const auto& [key, value] : info.attributes()) participant.attributes[text(key)] = text(value);
    participant.isLocal = local;
    for (const auto& track : info.tracks()) {
        if (track.type() == livekit::VIDEO) {
            const QString sid = text(track.sid());
            // Every video that is not a screen share counts as a camera, also one whose source is
            // unknown.
            const auto source =
                track.source() == livekit::SCREEN_SHARE ? VideoSource::ScreenShare : VideoSource::Camera;
            participant.videoPublications.append({sid, source, track.muted(), m_remoteVideo.value(sid)});
            continue;
        }
        // The sound of a shared screen must not make its owner look as if the microphone were on.
        if (track.type() != livekit::AUDIO || track.source() == livekit::SCREEN_SHARE_AUDIO) continue;
        participant.hasMicrophone = true;
        participant.microphoneMuted = track.muted();
    }
    return participant;
}

// Ignored unless a connect waits. The participants are filled in first, then both connections are
// made, then the first offer goes out. Nothing is published yet, but the data channels made with
// the publisher give that offer something to describe, and checkJoined needs the publisher
// connected.
void RtcRoom::onJoin(const livekit::JoinResponse& join) {
    if (!m_joined) return;
    m_joinResponseSeen = true;
    m_local = participantFrom(join.participant(), true);
    // Our microphone flag stands for what this session has published, which is nothing yet,
    // whatever the server lists.
    m_local.hasMicrophone = false;
    m_remotes.clear();
    for (const auto& other : join.other_participants()) {
        m_remotes.append(participantFrom(other, false));
        // People already in the room are announced as joined too, so a listener can build its list
        // from events alone.
        emitParticipant(RoomEvent::Kind::ParticipantJoined, m_remotes.last());
    }
    QList<IceServer> iceServers;
    for (const auto& server : join.ice_servers()) {
        IceServer ice;
        for (const auto& url : server.urls()) ice.urls.append(text(url));
        ice.username = text(server.username());
        ice.credential = text(server.credential());
        iceServers.append(ice);
    }
    makePeerConnections(iceServers);
    [[maybe_unused]] auto negotiation = negotiatePublisher();
}

// Makes both sides afresh from the server's ICE servers. Frame keys apply to connections made
// after they are set, so connect hands them to the engine before this can run.
void RtcRoom::makePeerConnections(const QList<IceServer>& iceServers) {
    for (auto role : {MediaEngine::Role::Publisher, MediaEngine::Role::Subscriber}) {
        auto& side = role == MediaEngine::Role::Publisher ? m_publisher : m_subscriber;
        // Drops old queued offers, candidates and negotiation flags together with the old
        // connection.
        side = PeerSide{};
        side.connection = m_engine->createPeerConnection(role, iceServers);
        // Tells the server which of the two connections a candidate belongs to; onTrickle reads
        // the same field for candidates coming the other way.
        const auto target = role == MediaEngine::Role::Publisher ? livekit::PUBLISHER : livekit::SUBSCRIBER;
        side.connection->setEvents(PeerConnection::Events{
            [this, target](const QString& candidate) {
                livekit::SignalRequest request;
                request.mutable_trickle()->set_candidateinit(bytes(candidate));
                request.mutable_trickle()->set_target(target);
                send(request);
            },
            [this, role](PeerConnection::State state) { onPeerState(role, state); },
            [this](std::shared_ptr<DataChannel> channel) {
                // The handler is set before the channel is stored, and the stored reference keeps
                // the channel until tearDown.
                channel->onMessage = [this](const QByteArray& message) { onDataPacket(message); };
                m_remoteChannels.append(std::move(channel));
            },
            [this](const QString& trackSid, std::shared_ptr<IVideoTrack> track) {
                onRemoteVideo(trackSid, std::move(track));
            },
        });
    }
    // Both channels must exist before the first offer for it to describe them. The reliable one is
    // ordered, which sendStream needs for its header, chunks and trailer.
    m_reliable = m_publisher.connection->createDataChannel(QStringLiteral("_reliable"), true);
    m_lossy = m_publisher.connection->createDataChannel(QStringLiteral("_lossy"), false);
}

// A failure of either connection fails a pending join or else ends the session; unlike a lost
// signal it is not resumed. Of the other states only Connected matters, and only for the join.
void RtcRoom::onPeerState(MediaEngine::Role role, PeerConnection::State state) {
    const bool publisher = role == MediaEngine::Role::Publisher;
    if (state == PeerConnection::State::Failed) {
        const QString why = publisher ? QStringLiteral("the publisher connection failed")
                                      : QStringLiteral("the subscriber connection failed");
        if (m_joined)
            m_joined->fail(std::make_exception_ptr(RoomError(RoomError::Kind::Media, why)));
        else if (m_state != RoomConnectionState::Disconnected)
            finish(RoomDisconnectReason::MediaFailure, why);
        return;
    }
    if (state == PeerConnection::State::Connected) checkJoined();
}

// Runs each time a side connects and passes once both are connected and the join answer is in. The
// state changes before m_joined completes, so the caller of connect finds the room Connected.
// After the join m_joined is empty and this does nothing.
void RtcRoom::checkJoined() {
    if (!m_joined || !m_joinResponseSeen) return;
    if (!m_publisher.connection || m_publisher.connection->state() != PeerConnection::State::Connected) return;
    if (!m_subscriber.connection || m_subscriber.connection->state() != PeerConnection::State::Connected) return;
    setState(RoomConnectionState::Connected);
    m_joined->complete({});
}

// Runs offer and answer rounds one at a time. A call during a round only sets negotiateAgain, and
// the loop then makes one more round that covers everything added meanwhile: three calls during
// one round cost one extra round, not three.
QCoro::Task<> RtcRoom::negotiatePublisher() {
    auto& side = m_publisher;
    if (side.negotiating) {
        side.negotiateAgain = true;
        co_return;
    }
    side.negotiating = true;
    std::weak_ptr<int> self = m_life;
    PeerConnection* connection = side.connection.get();
    // Tells whether the room still exists and still has the connection this negotiation began
    // with. The life check must come first, because members can be read only while the room lives.
    const auto stillOurs = [&] { return !self.expired() && m_publisher.connection.get() == connection; };
    try {
        do {
            // Cleared before the offer is made, so that a track added while createOffer runs still
            // brings another round.
            side.negotiateAgain = false;
            // A Pending settles once, so each round needs its own. Its time-out starts here and so
            // includes the time createOffer takes.
            Pending<QString> answer;
            answer.failAfter(kRequestTimeout, RoomError(RoomError::Kind::Timeout,
                                                        QStringLiteral("the server did not answer our offer in time")));
            m_publishAnswer = answer;
            const QString offer = co_await connection->createOffer();
            if (!stillOurs()) co_return;
            livekit::SignalRequest request;
            request.mutable_offer()->set_type("offer");
            request.mutable_offer()->set_sdp(bytes(offer));
            send(request);
            const QString sdp = co_await answer.wait();
            if (!stillOurs()) co_return;
            co_await connection->acceptAnswer(sdp);
            if (!stillOurs()) co_return;
            // From now on onTrickle adds candidates directly; those that came before the answer
            // are added by the flush.
            m_publisher.remoteDescriptionSet = true;
            flushCandidates(m_publisher);
        } while (m_publisher.negotiateAgain);
    } catch (const std::exception& error) {
        if (!stillOurs()) co_return;
        m_log(QStringLiteral("LiveKit: publisher negotiation failed: ") + QString::fromUtf8(error.what()));
        // During a join a failed negotiation fails connect; later it is only logged and the
        // session goes on.
        if (m_joined) m_joined->fail(std::current_exception());
    }
    // Reached after success and after a logged failure. The early returns skip it, because the
    // side they worked on has been replaced or the room is gone.
    m_publisher.negotiating = false;
    m_publishAnswer.reset();
}

// Answers the queued offers in the order they came. The negotiating flag keeps a second loop from
// starting, and the running one sees offers appended while it waits, since it tests the queue
// again after each answer.
QCoro::Task<> RtcRoom::answerSubscriberOffers() {
    if (m_subscriber.negotiating || !m_subscriber.connection) co_return;
    m_subscriber.negotiating = true;
    std::weak_ptr<int> self = m_life;
    PeerConnection* connection = m_subscriber.connection.get();
    const auto stillOurs = [&] { return !self.expired() && m_subscriber.connection.get() == connection; };
    try {
        while (!m_subscriber.pendingOffers.isEmpty()) {
            const QString offer = m_subscriber.pendingOffers.takeFirst();
            const QString answer = co_await connection->answerOffer(offer);
            if (!stillOurs()) co_return;
            m_subscriber.remoteDescriptionSet = true;
            flushCandidates(m_subscriber);
            livekit::SignalRequest request;
            request.mutable_answer()->set_type("answer");
            request.mutable_answer()->set_sdp(bytes(answer));
            send(request);
        }
    } catch (const std::exception& error) {
        if (!stillOurs()) co_return;
        m_log(QStringLiteral("LiveKit: answering the server failed: ") + QString::fromUtf8(error.what()));
        if (m_joined) m_joined->fail(std::current_exception());
    }
    m_subscriber.negotiating = false;
}

// A connection takes remote candidates only after its remote description is set. Earlier ones wait
// in the side's queue until flushCandidates adds them in the order they came.
void RtcRoom::onTrickle(const livekit::TrickleRequest& trickle) {
    auto& side = trickle.target() == livekit::PUBLISHER ? m_publisher : m_subscriber;
    const QString candidate = text(trickle.candidateinit());
    if (!side.connection || !side.remoteDescriptionSet) {
        side.pendingCandidates.append(candidate);  // early: kept for the remote description
        return;
    }
    side.connection->addRemoteCandidate(candidate);
}

// Empties the queue before adding, so that no candidate is added twice when a later round flushes
// again. The side must have a connection.
void RtcRoom::flushCandidates(PeerSide& side) {
    for (const auto& candidate : std::exchange(side.pendingCandidates, {}))
        side.connection->addRemoteCandidate(candidate);
}

// Applies the server's news about the participants it names and leaves the others as they are. An
// unknown sid is a join, a known one a change, and DISCONNECTED a leave; a change event goes out
// only if something differs.
void RtcRoom::onParticipantUpdate(const livekit::ParticipantUpdate& update) {
    for (const auto& info : update.participants()) {
        const QString sid = text(info.sid());
        if (sid == m_local.sid) {
            auto local = participantFrom(info, true);
            // The room knows best what it publishes and whether that is muted, so these fields
            // keep their local values; name and attributes come from the server.
            local.hasMicrophone = m_local.hasMicrophone;
            local.microphoneMuted = m_local.microphoneMuted;
            local.audioLevel = m_local.audioLevel;
            local.videoPublications = m_local.videoPublications;
            local.speaking = m_local.speaking;
            if (local != m_local) {
                m_local = local;
                emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
            }
            continue;
        }
        qsizetype index = -1;
        for (qsizetype i = 0; i < m_remotes.size(); ++i)
            if (m_remotes[i].sid == sid) index = i;
        if (info.state() == livekit::ParticipantInfo::DISCONNECTED) {
            // The participant is off the list before the event goes out. A leave of somebody
            // unknown is ignored.
            if (index >= 0) emitParticipant(RoomEvent::Kind::ParticipantLeft, m_remotes.takeAt(index));
            continue;
        }
        auto participant = participantFrom(info, false);
        if (index < 0) {
            m_remotes.append(participant);
            emitParticipant(RoomEvent::Kind::ParticipantJoined, participant);
            continue;
        }
        // The server sends these through onSpeakers. Without the copy, each update would reset
        // them and look like a change.
        participant.audioLevel = m_remotes[index].audioLevel;
        participant.speaking = m_remotes[index].speaking;
        if (participant != m_remotes[index]) {
            m_remotes[index] = participant;
            emitParticipant(RoomEvent::Kind::ParticipantChanged, participant);
        }
    }
}

void RtcRoom::onSpeakers(const livekit::SpeakersChanged& speakers) {
    for (const auto& speaker : speakers.speakers()) {
        const QString sid = text(speaker.sid());
        RoomParticipant* participant = sid == m_local.sid ? &m_local : nullptr;
        for (auto& remote : m_remotes)
            if (remote.sid == sid) participant = &remote;
        if (!participant) continue;
        participant->audioLevel = speaker.active() ? double(speaker.level()) : 0.0;
        participant->speaking = speaker.active();
    }
    m_events.add(RoomEvent{RoomEvent::Kind::SpeakersChanged, m_state, {}, {}, {}});
}

// A connected room that is not told to disconnect resumes over a new signal connection and keeps
// its peer connections. Otherwise a pending join fails with the server's reason, or the session
// ends.
void RtcRoom::onLeave(const livekit::LeaveRequest& leave) {
    // Cast by number, so RoomDisconnectReason must match the protocol's reasons.
    const auto reason = static_cast<RoomDisconnectReason>(leave.reason());
    if (leave.action() != livekit::LeaveRequest::DISCONNECT && m_state == RoomConnectionState::Connected) {
        m_log(QStringLiteral("LiveKit: the server asks to resume"));
        m_signal.close();
        m_resumeStartedMs = QDateTime::currentMSecsSinceEpoch();
        setState(RoomConnectionState::Reconnecting);
        resume();
        return;
    }
    if (m_joined) {
        m_joined->fail(std::make_exception_ptr(
            RoomError(RoomError::Kind::Refused, QStringLiteral("the server ended the join: ") + toString(reason))));
        return;
    }
    finish(reason, QStringLiteral("the server ended the session"));
}

// Ends a session once: the first cause wins, and a later one finds the room Disconnected and
// returns. Listeners get the state change first and the reason after it, when connections and
// remotes are already gone.
void RtcRoom::finish(RoomDisconnectReason reason, const QString& why) {
    if (m_state == RoomConnectionState::Disconnected) return;
    m_log(QStringLiteral("LiveKit: room disconnected (") + toString(reason) + QStringLiteral("): ") + why);
    tearDown();
    m_remotes.clear();
    m_local.hasMicrophone = false;
    setState(RoomConnectionState::Disconnected);
    m_events.add(RoomEvent::disconnected(reason));
}

// Shared by finish, a failed connect and the destructor, and it leaves state changes and events to
// them. It may run twice, as when a room is destroyed after a disconnect, so it must cope with
// null connections and empty lists.
void RtcRoom::tearDown() {
    m_resumeRetry.stop();
    m_signal.close();
    // A coroutine in reliableOpen may still hold the channel, so dropping our reference is not
    // enough to stop its callback.
    if (m_reliable) m_reliable->onOpen = nullptr;
    m_reliable.reset();
    m_lossy.reset();
    m_remoteChannels.clear();
    // Replacing each side also makes stillOurs false in negotiations that wait, so they end
    // without touching the next session's connections.
    for (auto* side : {&m_publisher, &m_subscriber}) {
        if (side->connection) side->connection->close();
        *side = PeerSide{};
    }
    // Waiters are failed after the connections are dropped, so a coroutine that wakes finds no
    // publisher to use.
    for (auto& pending : m_pendingTracks)
        pending.fail(
            std::make_exception_ptr(RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"))));
    m_pendingTracks.clear();
    for (auto& pending : m_pendingRequests)
        pending.fail(
            std::make_exception_ptr(RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"))));
    m_pendingRequests.clear();
    // The list is taken out before its waiters are failed, because a woken reliableOpen removes
    // entries from m_openWaiters, which must not happen during the loop.
    for (auto& waiter : std::exchange(m_openWaiters, {}))
        waiter.fail(
            std::make_exception_ptr(RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"))));
    if (auto answer = std::exchange(m_publishAnswer, std::nullopt))
        answer->fail(
            std::make_exception_ptr(RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"))));
    m_incoming.clear();
    m_microphoneSid.clear();
    m_microphoneCid.clear();
    m_remoteVideo.clear();
    m_adaptiveStream.clear();
    m_local.videoPublications.clear();
}

void RtcRoom::sendMute(const QString& trackSid, bool muted) {
    livekit::SignalRequest request;
    request.mutable_mute()->set_sid(bytes(trackSid));
    request.mutable_mute()->set_muted(muted);
    send(request);
}

// Announces a track and gives the sid the server assigns it. The wait is kept under `cid`, which
// the server repeats in its answer; `what` only names the track in the time-out error. Throws on a
// time-out or a closed room.
QCoro::Task<QString> RtcRoom::publish(livekit::SignalRequest request, QString cid, QString what) {
    Pending<QString> published;
    published.failAfter(kRequestTimeout, RoomError(RoomError::Kind::Timeout,
                                                   QStringLiteral("the server did not take the %1 in time").arg(what)));
    // Entered before the request goes out, so that the answer finds its waiter.
    m_pendingTracks.insert(cid, published);
    send(request);
    std::weak_ptr<int> self = m_life;
    const QString sid = co_await published.wait();
    // A room that went away is the caller's to notice.
    if (self.expired()) co_return sid;
    m_pendingTracks.remove(cid);
    // Callers use the publisher connection right after this returns, so a closed room must throw
    // here even if the sid still arrived.
    if (!m_publisher.connection) throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"));
    co_return sid;
}

// The first enabling publishes: announce the track, add the microphone to the connection, then
// negotiate. After that the same track is only muted and unmuted, which needs no new offer.
QCoro::Task<> RtcRoom::setMicrophoneEnabled(bool enabled) {
    if (m_state != RoomConnectionState::Connected || !m_publisher.connection)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    if (m_local.hasMicrophone) {
        m_publisher.connection->setMicrophoneMuted(!enabled);
        sendMute(m_microphoneSid, !enabled);
        m_local.microphoneMuted = !enabled;
        emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
        co_return;
    }
    if (!enabled) co_return;  // nothing published, nothing to mute
    const QString cid = newId("TR_mic_");
    livekit::SignalRequest request;
    auto* add = request.mutable_add_track();
    add->set_cid(bytes(cid));
    add->set_name("microphone");
    add->set_type(livekit::AUDIO);
    add->set_source(livekit::MICROPHONE);
    // The protocol asks what to switch off, hence the negation: an audio option dtx of true sends
    // disable_dtx false.
    add->set_disable_dtx(!m_audio.dtx);
    add->set_disable_red(!m_audio.red);
    // The request names the kind of encryption only; the key itself is not part of it.
    add->set_encryption(m_options.e2eeKey ? livekit::Encryption::GCM : livekit::Encryption::NONE);
    if (m_audio.echoCancellation) add->add_audio_features(livekit::TF_ECHO_CANCELLATION);
    if (m_audio.noiseSuppression) add->add_audio_features(livekit::TF_NOISE_SUPPRESSION);
    if (m_audio.autoGainControl) add->add_audio_features(livekit::TF_AUTO_GAIN_CONTROL);
    if (!m_audio.dtx) add->add_audio_features(livekit::TF_NO_DTX);
    std::weak_ptr<int> self = m_life;
    const QString sid = co_await publish(request, cid, QStringLiteral("microphone"));
    if (self.expired()) co_return;
    // The track must carry the announced client id, by which the server matches the media in the
    // offer to the announcement.
    co_await m_publisher.connection->addMicrophone(cid);
    if (self.expired()) co_return;
    if (!m_publisher.connection) throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"));
    // Recorded only once the microphone has been added, so that after a failure hasMicrophone is
    // still false and the next enabling publishes from the start.
    m_microphoneSid = sid;
    m_microphoneCid = cid;
    m_local.hasMicrophone = true;
    m_local.microphoneMuted = false;
    emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
    // The offer describing the new track runs on after this method returns, so its caller does not
    // wait for the server's answer.
    [[maybe_unused]] auto negotiation = negotiatePublisher();
}

// A track's frames and its participant's publication may come in either order. The track is kept
// by sid, so that participantFrom finds it for a publication that comes later; one already known
// gets it here, with a change event.
void RtcRoom::onRemoteVideo(const QString& trackSid, std::shared_ptr<IVideoTrack> track) {
    // The wrapper must replace the engine's track before it is stored, or the views would paint a
    // track that reports no sizes.
    if (m_options.adaptiveStream) track = m_adaptiveStream.watch(trackSid, std::move(track));
    m_remoteVideo.insert(trackSid, track);
    for (auto& participant : m_remotes) {
        for (auto& publication : participant.videoPublications) {
            if (publication.sid != trackSid) continue;
            publication.track = track;
            emitParticipant(RoomEvent::Kind::ParticipantChanged, participant);
            return;
        }
    }
}

// Pauses or resumes our video by what subscribers want. Without dynacast, or for a sid that is not
// one of our videos, the update is ignored.
void RtcRoom::onSubscribedQuality(const livekit::SubscribedQualityUpdate& update) {
    if (!m_options.dynacast || !m_publisher.connection) return;
    const QString sid = text(update.track_sid());
    const auto published =
        std::find_if(m_local.videoPublications.cbegin(), m_local.videoPublications.cend(),
                     [&](const RoomVideoPublication& publication) { return publication.sid == sid; });
    if (published == m_local.videoPublications.cend()) return;
    // We send one layer: it is wanted while any subscriber wants any quality.
    bool wanted = false;
    // One enabled entry in either list is enough: low and high off but medium on for some codec
    // gives true. All off, or both lists empty, gives false.
    for (const auto& quality : update.subscribed_qualities()) wanted = wanted || quality.enabled();
    for (const auto& codec : update.subscribed_codecs())
        for (const auto& quality : codec.qualities()) wanted = wanted || quality.enabled();
    m_publisher.connection->setVideoWanted(published->source, wanted);
}

// Points into the local publication list, so the result holds only until that list changes; do not
// keep it across a co_await. Null when the source is not published.
RoomVideoPublication* RtcRoom::localVideo(VideoSource source) {
    for (auto& publication : m_local.videoPublications)
        if (publication.source == source) return &publication;
    return nullptr;
}

// Changes the local media and the publication only. Telling the server and the listeners is left
// to the caller, since a mute may come from the server or from us. Unmuting fetches a new track,
// so views must take it from the publication again.
void RtcRoom::muteLocalVideo(RoomVideoPublication& publication, bool muted) {
    publication.muted = muted;
    publication.track = nullptr;
    if (!m_publisher.connection) return;
    if (publication.source == VideoSource::Camera)
        m_publisher.connection->setCameraMuted(muted);
    else
        m_publisher.connection->setScreenShareMuted(muted);
    // A muted video's track has ended: it carries none until resumed.
    if (!muted) publication.track = m_publisher.connection->localVideo(publication.source);
}

// A source that was never published counts as off, just like a muted one.
bool RtcRoom::videoEnabled(VideoSource source) const {
    for (const auto& publication : m_local.videoPublications)
        if (publication.source == source) return !publication.muted;
    return false;
}

QCoro::Task<> RtcRoom::setCameraEnabled(bool enabled) { return setVideoEnabled(VideoSource::Camera, enabled, {}); }

QCoro::Task<> RtcRoom::setScreenShareEnabled(bool enabled, QString desktopSourceId) {
    return setVideoEnabled(VideoSource::ScreenShare, enabled, std::move(desktopSourceId));
}

// The common path for camera and screen. A source already published is only muted or unmuted, and
// desktopSourceId is not looked at then. The first enabling announces the track, starts its
// source, records the publication and negotiates.
QCoro::Task<> RtcRoom::setVideoEnabled(VideoSource source, bool enabled, QString desktopSourceId) {
    if (m_state != RoomConnectionState::Connected || !m_publisher.connection)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    const bool camera = source == VideoSource::Camera;
    if (auto* published = localVideo(source)) {
        muteLocalVideo(*published, !enabled);
        sendMute(published->sid, !enabled);
        emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
        co_return;
    }
    if (!enabled) co_return;
    std::weak_ptr<int> self = m_life;
    if (!camera) {
        // The desktop may ask the user first: a refusal publishes nothing.
        co_await m_publisher.connection->prepareScreenShare(desktopSourceId);
        // The user may take long to choose, and the room can be destroyed or closed in that time.
        // Both are tested before the server hears of a track.
        if (self.expired()) co_return;
        if (!m_publisher.connection) throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"));
    }
    const QString cid = newId(camera ? "TR_cam_" : "TR_screen_");
    livekit::SignalRequest request;
    auto* add = request.mutable_add_track();
    add->set_cid(bytes(cid));
    add->set_name(camera ? "camera" : "screen");
    add->set_type(livekit::VIDEO);
    add->set_source(camera ? livekit::CAMERA : livekit::SCREEN_SHARE);
    if (camera) {
        // Only a camera announces a size; a screen's request leaves width and height unset.
        add->set_width(1280);
        add->set_height(720);
    }
    add->set_encryption(m_options.e2eeKey ? livekit::Encryption::GCM : livekit::Encryption::NONE);
    const QString sid = co_await publish(request, cid, camera ? QStringLiteral("camera") : QStringLiteral("screen"));
    if (self.expired()) co_return;
    std::exception_ptr failed;
    try {
        if (camera)
            co_await m_publisher.connection->addCamera(cid);
        else
            co_await m_publisher.connection->addScreenShare(cid, desktopSourceId);
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        // The track was announced but its source never started: it stays
        // muted, so that nobody waits for its pictures.
        if (!self.expired()) sendMute(sid, true);
        std::rethrow_exception(failed);
    }
    if (self.expired()) co_return;
    if (!m_publisher.connection) throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"));
    // Entered only after the source has started. From here on localVideo finds the publication,
    // and later calls mute it instead of publishing another.
    m_local.videoPublications.append({sid, source, false, m_publisher.connection->localVideo(source)});
    emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
    [[maybe_unused]] auto negotiation = negotiatePublisher();
}

// Returns once the request is handed to the signal client, without waiting for an answer; the
// video itself arrives later through onRemoteVideo. It is allowed while reconnecting as well.
QCoro::Task<> RtcRoom::subscribe(QString trackSid) {
    if (m_state != RoomConnectionState::Connected && m_state != RoomConnectionState::Reconnecting)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    livekit::SignalRequest request;
    auto* subscription = request.mutable_subscription();
    subscription->add_track_sids(bytes(trackSid));
    subscription->set_subscribe(true);
    send(request);
    co_return;
}

// Waits until the server accepts the attributes and throws if it refuses or does not answer in
// time; the local copy changes only after acceptance. Each call has its own request id, so several
// may wait at once.
QCoro::Task<> RtcRoom::setAttributes(std::map<QString, QString> attributes) {
    if (m_state != RoomConnectionState::Connected)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    const quint32 id = m_nextRequestId++;
    livekit::SignalRequest request;
    auto* update = request.mutable_update_metadata();
    update->set_request_id(id);
    for (const auto& [key, value] : attributes) (*update->mutable_attributes())[bytes(key)] = bytes(value);
    Pending<Done> answered;
    answered.failAfter(kRequestTimeout, RoomError(RoomError::Kind::Timeout,
                                                  QStringLiteral("the server did not take the attributes in time")));
    m_pendingRequests.insert(id, answered);
    send(request);
    std::weak_ptr<int> self = m_life;
    co_await answered.wait();
    if (self.expired()) co_return;
    m_pendingRequests.remove(id);
    // The server took them: the local participant has them now, before the
    // server's own update about us comes.
    auto local = m_local;
    mergeAttributes(local.attributes, attributes);
    // If the server's own update about us came first, nothing differs any more and no second event
    // goes out.
    if (local != m_local) {
        m_local = local;
        emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
    }
}

// Returns when the reliable channel is open and throws if it does not open in time or the room
// closes. Several senders may wait at once, each with its own Pending and its own time-out.
QCoro::Task<> RtcRoom::reliableOpen() {
    if (m_state != RoomConnectionState::Connected || !m_reliable)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    if (m_reliable->isOpen()) co_return;
    Pending<Done> opened;
    opened.failAfter(kRequestTimeout,
                     RoomError(RoomError::Kind::Timeout, QStringLiteral("the data channel did not open in time")));
    // Every waiter is told when the channel opens; tearDown fails those left.
    m_openWaiters.append(opened);
    std::weak_ptr<int> self = m_life;
    // Each new waiter replaces the handler with an equal one, which is harmless because it
    // completes the whole shared list and not just its own entry.
    m_reliable->onOpen = [this, self] {
        if (self.expired()) return;
        for (auto& waiter : std::exchange(m_openWaiters, {})) waiter.complete({});
    };
    // Kept so that the check at the end can tell whether the room still has the channel this call
    // waited for.
    auto channel = m_reliable;
    std::exception_ptr failure;
    try {
        co_await opened.wait();
    } catch (...) {
        // Held back until the list has been tidied below, which is needed after a failure too.
        failure = std::current_exception();
    }
    if (self.expired()) throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room went"));
    // A waiter that timed out is still in the list. Only settled ones go; other callers may still
    // be waiting on theirs.
    m_openWaiters.removeIf([](const Pending<Done>& waiter) { return waiter.isDone(); });
    if (failure) std::rethrow_exception(failure);
    // The room may have closed and connected again during the wait, and this channel's opening
    // says nothing about the new one.
    if (channel != m_reliable) throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"));
}

// Waits for the channel, then sends the text as a stream in UTF-8. Failures of the channel reach
// the caller as exceptions; a destroyed room ends it silently.
QCoro::Task<> RtcRoom::sendText(QString content, QString topic) {
    std::weak_ptr<int> self = m_life;
    co_await reliableOpen();
    if (self.expired()) co_return;
    livekit::DataPacket header;
    auto* head = header.mutable_stream_header();
    head->set_topic(bytes(topic));
    head->set_mime_type("text/plain");
    head->mutable_text_header()->set_operation_type(livekit::DataStream::CREATE);
    sendStream(std::move(header), content.toUtf8());
}

// Works as sendText does, with a byte header in place of the text header. The receivers are put on
// the header packet, from which sendStream copies them; LiveKit gives a packet without receivers
// to the whole room.
QCoro::Task<> RtcRoom::sendBytes(QByteArray data, RoomByteStream stream) {
    std::weak_ptr<int> self = m_life;
    co_await reliableOpen();
    if (self.expired()) co_return;
    livekit::DataPacket header;
    for (const auto& identity : stream.destinationIdentities) header.add_destination_identities(bytes(identity));
    auto* head = header.mutable_stream_header();
    head->set_topic(bytes(stream.topic));
    head->set_mime_type(bytes(stream.mimeType));
    for (const auto& [key, value] : stream.attributes) (*head->mutable_attributes())[bytes(key)] = bytes(value);
    head->mutable_byte_header()->set_name(bytes(stream.name));
    sendStream(std::move(header), data);
}

// Sends a header, the content in numbered chunks and a trailer, all under one random stream id. It
// does not suspend, so the packets of two streams do not mix. Empty content gives a header and a
// trailer with no chunk between. The reliable channel must be open.
void RtcRoom::sendStream(livekit::DataPacket header, const QByteArray& content) {
    const bool text = header.stream_header().has_text_header();
    const std::string streamId = bytes(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Every packet of the stream goes to the header's receivers.
    const auto receivers = header.destination_identities();
    const auto stamp = [&](livekit::DataPacket& packet) {
        packet.set_kind(livekit::DataPacket::RELIABLE);
        packet.set_participant_identity(bytes(m_local.identity));
        *packet.mutable_destination_identities() = receivers;
    };
    stamp(header);
    auto* head = header.mutable_stream_header();
    head->set_stream_id(streamId);
    head->set_timestamp(QDateTime::currentMSecsSinceEpoch());
    // Counts bytes, not characters: the text "é" is 2 bytes long in UTF-8.
    head->set_total_length(quint64(content.size()));
    sendData(header);
    quint64 index = 0;
    for (qsizetype offset = 0; offset < content.size();) {
        // A cut inside "€" (E2 82 AC) at the byte 82 moves back by one, since 0x82 & 0xC0 is 0x80,
        // and stops at E2, so the whole character opens the next chunk. The end stays at least one
        // byte past the offset, so each round makes progress.
        qsizetype end = std::min(offset + kChunkBytes, content.size());
        // A text's pieces end on a character's boundary, so that each reads as text.
        while (text && end < content.size() && end > offset + 1 && (quint8(content[end]) & 0xC0) == 0x80) --end;
        livekit::DataPacket chunk;
        stamp(chunk);
        auto* body = chunk.mutable_stream_chunk();
        body->set_stream_id(streamId);
        body->set_chunk_index(index++);
        body->set_content(std::string(content.constData() + offset, size_t(end - offset)));
        offset = end;
        sendData(chunk);
    }
    livekit::DataPacket trailer;
    stamp(trailer);
    trailer.mutable_stream_trailer()->set_stream_id(streamId);
    sendData(trailer);
}

// Goes straight to the engine, so it needs no connected room.
std::unique_ptr<IAudioCapture> RtcRoom::captureMicrophone(AudioSamples onSamples) {
    return m_engine->captureMicrophone(std::move(onSamples));
}

// Has a value from the moment the microphone is published until tearDown, also while it is muted.
std::optional<QString> RtcRoom::microphoneTrackSid() const {
    if (m_microphoneSid.isEmpty()) return std::nullopt;
    return m_microphoneSid;
}

// Does not test m_reliable; sendText and sendBytes make sure of the channel through reliableOpen
// first.
void RtcRoom::sendData(const livekit::DataPacket& packet) {
    const std::string encoded = packet.SerializeAsString();
    m_reliable->send(QByteArray(encoded.data(), qsizetype(encoded.size())));
}

// Puts incoming text streams together by stream id: a header opens an entry, chunks add to it, and
// the trailer hands the whole text to listeners. Packets that do not parse are dropped, as are
// chunks and trailers without an entry, among them those of byte streams. tearDown discards
// unfinished texts.
void RtcRoom::onDataPacket(const QByteArray& message) {
    livekit::DataPacket packet;
    if (!packet.ParseFromArray(message.constData(), int(message.size()))) return;
    using P = livekit::DataPacket;
    switch (packet.value_case()) {
        case P::kStreamHeader: {
            const auto& header = packet.stream_header();
            if (!header.has_text_header()) break;  // byte streams are not ours to read
            IncomingText incoming{text(header.topic()), text(packet.participant_identity()), {}, {}};
            for (const auto& [key, value] : header.attributes()) incoming.attributes[text(key)] = text(value);
            if (header.has_inline_content()) incoming.content = QByteArray::fromStdString(header.inline_content());
            m_incoming.insert(text(header.stream_id()), incoming);
            break;
        }
        case P::kStreamChunk: {
            auto it = m_incoming.find(text(packet.stream_chunk().stream_id()));
            // Pieces are joined as raw bytes in the order they arrive, after any content that came
            // inside the header.
            if (it != m_incoming.end()) it->content += QByteArray::fromStdString(packet.stream_chunk().content());
            break;
        }
        case P::kStreamTrailer: {
            auto it = m_incoming.find(text(packet.stream_trailer().stream_id()));
            if (it == m_incoming.end()) break;
            // Decoding waits for the whole text, so a character split between two chunks is still
            // read correctly. The event must be built before the erase, which makes `it` invalid.
            auto received =
                RoomEvent::received(m_state, {it->topic, QString::fromUtf8(it->content), it->sender, it->attributes});
            m_incoming.erase(it);
            m_events.add(received);
            break;
        }
        default: break;
    }
}

// Works in every state, since the engine exists from the room's construction on; an empty id means
// the default device.
QCoro::Task<> RtcRoom::setAudioInput(QString deviceId) {
    m_input = deviceId;
    m_engine->setAudioInput(deviceId);
    co_return;
}

QCoro::Task<> RtcRoom::setAudioOutput(QString deviceId) {
    m_output = deviceId;
    m_engine->setAudioOutput(deviceId);
    co_return;
}

}  // namespace live_kit::rtc
