/*
 * Runs one webrtcbin pipeline, as publisher or subscriber, behind a coroutine interface. Offers,
 * answers and descriptions are asked for with promises; onPromise posts each reply to this
 * object's thread, where the next step runs until the Pending that the caller awaits is done.
 * Candidates, state changes, data channels and bus messages are posted over in the same way,
 * whereas new remote pads are linked right on the streaming thread. The publisher's microphone
 * chain ends in a new transceiver, and the subscriber mixes remote voices into one speaker chain.
 * close() stops the pipeline and fails what is outstanding.
 */
#include "gst/webrtc_peer_connection.h"

#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "gst/frame_encryption.h"
#include "gst/gst_media_devices.h"
#include "gst/gst_util.h"
#include "gst/webrtc_red.h"

namespace live_kit::rtc::gst {

namespace {

// The payload type we give Opus, as browsers do, and RED over it, as
// LiveKit's clients do.
constexpr int kOpusPayload = 111;
constexpr int kRedPayload = 63;

// A data channel of webrtcbin; its events come to the room's thread.
class WebrtcDataChannel : public QObject, public DataChannel {
public:
    // Takes over the caller's reference to the channel, which the destructor gives back. The C
    // callbacks get `this` as user data and do no more than copy and post, so onOpen and onMessage
    // are looked up and called in the posted step.
    explicit WebrtcDataChannel(GstWebRTCDataChannel* channel) : m_channel(channel) {
        g_signal_connect(m_channel, "on-open", G_CALLBACK(+[](GstWebRTCDataChannel*, gpointer self) {
                             auto* me = static_cast<WebrtcDataChannel*>(self);
                             post(me, [me] {
                                 if (me->onOpen) me->onOpen();
                             });
                         }),
                         this);
        g_signal_connect(m_channel, "on-message-data",
                         G_CALLBACK(+[](GstWebRTCDataChannel*, GBytes* data, gpointer self) {
                             auto* me = static_cast<WebrtcDataChannel*>(self);
                             gsize size = 0;
                             const auto* bytes = static_cast<const char*>(g_bytes_get_data(data, &size));
                             // The bytes belong to the GBytes, which may be gone once this
                             // callback returns, so the posted call gets a deep copy.
                             QByteArray message(bytes, qsizetype(size));
                             post(me, [me, message] {
                                 if (me->onMessage) me->onMessage(message);
                             });
                         }),
                         this);
        g_signal_connect(m_channel, "on-message-string",
                         G_CALLBACK(+[](GstWebRTCDataChannel*, gchar* text, gpointer self) {
                             auto* me = static_cast<WebrtcDataChannel*>(self);
                             // Text arrives through the same onMessage as binary data, and a null
                             // text as an empty message.
                             QByteArray message(text ? text : "");
                             post(me, [me, message] {
                                 if (me->onMessage) me->onMessage(message);
                             });
                         }),
                         this);
    }
    ~WebrtcDataChannel() override {
        // The handlers hold a bare `this`, and webrtcbin may keep the channel alive longer than
        // this wrapper, so they come off before the reference is dropped.
        g_signal_handlers_disconnect_by_data(m_channel, this);
        gst_object_unref(m_channel);
    }
    QString label() const override {
        gchar* text = nullptr;
        g_object_get(m_channel, "label", &text, nullptr);
        return takeString(text);
    }
    bool isOpen() const override {
        GstWebRTCDataChannelState state = GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED;
        g_object_get(m_channel, "ready-state", &state, nullptr);
        return state == GST_WEBRTC_DATA_CHANNEL_STATE_OPEN;
    }
    void send(const QByteArray& message) override {
        GBytes* bytes = g_bytes_new(message.constData(), gsize(message.size()));
        g_signal_emit_by_name(m_channel, "send-data", bytes);
        // g_bytes_new copied the message and the emission takes no ownership, so our reference
        // ends here.
        g_bytes_unref(bytes);
    }

private:
    GstWebRTCDataChannel* m_channel;
};

// Travels with a promise as its user data: made by emitWithPromise, freed by onPromise. The
// QPointer turns null if the object is destroyed before the reply comes.
struct PromiseCall {
    QPointer<QObject> context;
    std::function<void(const std::shared_ptr<GstStructure>&)> done;
};

// Runs on the thread that settles the promise. It owns both the call data and the promise
// reference that emitWithPromise leaves to it, and releases them on each path.
void onPromise(GstPromise* promise, gpointer data) {
    std::unique_ptr<PromiseCall> call(static_cast<PromiseCall*>(data));
    std::shared_ptr<GstStructure> reply;
    // The change function is called once the promise has been settled, so this wait returns at
    // once. A promise without a reply structure still reaches the handler, with a null `reply`.
    if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED) {
        // The structure belongs to the promise and dies with it, so a copy is made before the
        // unref below.
        if (const GstStructure* structure = gst_promise_get_reply(promise))
            reply.reset(gst_structure_copy(structure), gst_structure_free);
    }
    gst_promise_unref(promise);
    // With the object gone there is no thread to post to, and the handler is dropped uncalled.
    if (!call->context) return;
    auto done = std::move(call->done);
    post(call->context.data(), [done, reply] { done(reply); });
}

// An empty result means that the reply has no error field. A null reply gives a text too, so a
// caller for which null is fine, such as setDescription, must test for it first.
QString errorOf(const std::shared_ptr<GstStructure>& reply) {
    if (!reply) return QStringLiteral("no reply");
    GError* error = nullptr;
    if (gst_structure_has_field(reply.get(), "error")) {
        // Getting a boxed value from a structure yields a copy, which has to be freed here.
        gst_structure_get(reply.get(), "error", G_TYPE_ERROR, &error, nullptr);
        QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("an error");
        if (error) g_error_free(error);
        return text;
    }
    return {};
}

QString sdpText(GstWebRTCSessionDescription* description) {
    return takeString(gst_sdp_message_as_text(description->sdp));
}

// The caller owns the returned description. A text that does not parse throws here, before
// webrtcbin is asked for anything.
GstWebRTCSessionDescription* parseDescription(const QString& sdp, GstWebRTCSDPType type) {
    GstSDPMessage* message = nullptr;
    if (gst_sdp_message_new_from_text(sdp.toUtf8().constData(), &message) != GST_SDP_OK) {
        if (message) gst_sdp_message_free(message);
        throw mediaError(QStringLiteral("the session description does not parse"));
    }
    // The description takes over the message and frees it along with itself.
    return gst_webrtc_session_description_new(type, message);
}

}  // namespace

WebrtcPeerConnection::WebrtcPeerConnection(MediaEngine::Role role, const QList<IceServer>& iceServers,
                                           MediaSettings audio, LogFunction log)
    : m_role(role), m_audio(std::move(audio)), m_log(std::move(log)) {
    m_pipeline = gst_pipeline_new(role == MediaEngine::Role::Publisher ? "publisher" : "subscriber");
    m_webrtc = makeElement("webrtcbin");
    g_object_set(m_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    // This is the delay of the jitter buffer, which matters on the receiving side.
    if (role == MediaEngine::Role::Subscriber) g_object_set(m_webrtc, "latency", guint(m_audio.latencyMs), nullptr);
    for (const auto& server : iceServers) {
        for (const auto& address : server.urls) {
            if (address.startsWith(QLatin1String("stun:"))) {
                const QString stun = QStringLiteral("stun://") + address.mid(5);
                g_object_set(m_webrtc, "stun-server", stun.toUtf8().constData(), nullptr);
            } else if (address.startsWith(QLatin1String("turn:"))) {
                // A query such as "?transport=udp" is cut off, and QUrl then places the user name
                // and password before the host.
                QUrl turn(QStringLiteral("turn://") + address.mid(5).section(QLatin1Char('?'), 0, 0));
                turn.setUserName(server.username);
                turn.setPassword(server.credential);
                gboolean added = FALSE;
                g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.toString().toUtf8().constData(), &added);
            }
        }
    }
    // The pipeline owns webrtcbin from here on. m_webrtc is a borrowed pointer, like the other
    // element members, and close() releases the pipeline alone.
    gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
    keepRedToOurselves(m_pipeline);
    g_signal_connect(m_webrtc, "on-ice-candidate", G_CALLBACK(&WebrtcPeerConnection::onIceCandidate), this);
    g_signal_connect(m_webrtc, "notify::connection-state", G_CALLBACK(&WebrtcPeerConnection::onStateNotify), this);
    g_signal_connect(m_webrtc, "on-data-channel", G_CALLBACK(&WebrtcPeerConnection::onDataChannel), this);
    g_signal_connect(m_webrtc, "pad-added", G_CALLBACK(&WebrtcPeerConnection::onPadAdded), this);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
    // A sync handler is called on the thread that posts the message, so no GLib main loop is
    // needed to watch the bus.
    gst_bus_set_sync_handler(bus, &WebrtcPeerConnection::onBus, this, nullptr);
    gst_object_unref(bus);
    if (role == MediaEngine::Role::Subscriber) buildPlayback();
    // Started last, so that the signal handlers, the bus handler and a subscriber's playback chain
    // are in place before anything runs.
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

WebrtcPeerConnection::~WebrtcPeerConnection() { close(); }

// The order counts. The flag goes up first, so a second call, such as the destructor's, returns at
// once. The signal and bus handlers come off next, so that the teardown does not call back into
// this object, and then the pipeline is stopped before its reference goes.
void WebrtcPeerConnection::close() {
    if (m_closed) return;
    m_closed = true;
    g_signal_handlers_disconnect_by_data(m_webrtc, this);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    // Elements must be in the NULL state before their last reference goes; this also stops the
    // streaming threads.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_pipeline);
    m_pipeline = m_webrtc = nullptr;
    // These elements went with the pipeline. The null pointers make setInput, setOutput and
    // setMicrophoneMuted leave the media alone from now on.
    m_source = m_sourceConvert = m_mute = m_mixer = m_sinkConvert = m_sink = nullptr;
    endLocalVideo();
    m_camera.reset();
    m_screen.reset();
    m_portalScreen.reset();
    // The list is emptied before the loop, so a waiter that wakes inside fail() and changes
    // m_outstanding does not disturb the iteration.
    for (auto& pending : std::exchange(m_outstanding, {}))
        pending.fail(std::make_exception_ptr(mediaError(QStringLiteral("the peer connection closed"))));
    // Set without calling stateChanged, which reports the changes that come from webrtcbin.
    m_state = State::Closed;
}

// Called on whichever thread posted the message, so the text is put together here, while the
// message is valid, and logged in a posted call. Messages other than errors and warnings are
// discarded.
GstBusSyncReply WebrtcPeerConnection::onBus(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<WebrtcPeerConnection*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR || GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING) {
        GError* error = nullptr;
        gchar* debug = nullptr;
        const bool fatal = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        if (fatal)
            gst_message_parse_error(message, &error, &debug);
        else
            gst_message_parse_warning(message, &error, &debug);
        const QString text = QStringLiteral("LiveKit: media %1 from %2: %3")
                                 .arg(fatal ? QStringLiteral("error") : QStringLiteral("warning"),
                                      takeString(gst_object_get_path_string(GST_MESSAGE_SRC(message))),
                                      error ? QString::fromUtf8(error->message) : QString());
        if (error) g_error_free(error);
        g_free(debug);
        post(self, [self, text] { self->m_log(text); });
    }
    // A sync handler that answers GST_BUS_DROP has to release the message itself.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Holds a copy of each unfinished Pending, so that close() can fail it and no caller waits for a
// reply from a stopped pipeline. Finished ones are swept out on each call, which keeps the list
// short.
void WebrtcPeerConnection::track(const Pending<QString>& pending) {
    m_outstanding.removeIf([](const Pending<QString>& p) { return p.isDone(); });
    m_outstanding.append(pending);
}

void WebrtcPeerConnection::emitWithPromise(const char* signal, GstWebRTCSessionDescription* description,
                                           ReplyHandler done) {
    // The promise and the PromiseCall both pass to onPromise, so nothing is released here. `this`
    // becomes the QPointer context that covers a reply arriving after destruction.
    GstPromise* promise = gst_promise_new_with_change_func(&onPromise, new PromiseCall{this, std::move(done)}, nullptr);
    g_signal_emit_by_name(m_webrtc, signal, description, promise);
}

void WebrtcPeerConnection::emitWithPromise(const char* signal, ReplyHandler done) {
    GstPromise* promise = gst_promise_new_with_change_func(&onPromise, new PromiseCall{this, std::move(done)}, nullptr);
    // The null stands for the options argument of "create-offer" and "create-answer".
    g_signal_emit_by_name(m_webrtc, signal, nullptr, promise);
}

// Takes ownership of `description`. An error in the reply fails `result`; otherwise `then` carries
// on and is responsible for completing `result`, at once or after further steps.
void WebrtcPeerConnection::setDescription(const char* signal, GstWebRTCSessionDescription* description,
                                          Pending<QString> result, std::function<void()> then) {
    emitWithPromise(signal, description, [result, then](const Reply& reply) mutable {
        // webrtcbin accepts a description without sending a structure back, so a null reply leads
        // on to `then`, unlike in createOffer, where it is an error.
        if (const QString error = reply ? errorOf(reply) : QString(); !error.isEmpty()) {
            result.fail(std::make_exception_ptr(mediaError(QStringLiteral("a description was refused: ") + error)));
            return;
        }
        then();
    });
    // webrtcbin keeps a copy of its own, so ours can go as soon as the signal returns. Callers
    // must read what they need from the description beforehand.
    gst_webrtc_session_description_free(description);
}

// Two promises in a row: make the offer, then set it as the local description. Both handlers hold
// a copy of `result`, which completes after the second, so the caller gets an offer that webrtcbin
// has already taken.
QCoro::Task<QString> WebrtcPeerConnection::createOffer() {
    if (m_closed) throw mediaError(QStringLiteral("the peer connection closed"));
    Pending<QString> result;
    track(result);
    emitWithPromise("create-offer", [this, result](const Reply& reply) mutable {
        GstWebRTCSessionDescription* offer = nullptr;
        if (!reply || !gst_structure_get(reply.get(), "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer, nullptr)) {
            result.fail(std::make_exception_ptr(mediaError(QStringLiteral("no offer: ") + errorOf(reply))));
            return;
        }
        // The offer is changed before its text is taken and before it is set locally, so that
        // webrtcbin and the other end work from the same one.
        if (m_role == MediaEngine::Role::Publisher && m_audio.options.red)
            offerRed(offer->sdp, kOpusPayload, kRedPayload);
        const QString sdp = sdpText(offer);
        setDescription("set-local-description", offer, result, [this, result, sdp]() mutable {
            m_localSdp = sdp;
            result.complete(sdp);
        });
    });
    co_return co_await result.wait();
}

// `sdp` is taken by value, because the coroutine may still run after the caller's argument has
// gone.
QCoro::Task<> WebrtcPeerConnection::acceptAnswer(QString sdp) {
    if (m_closed) throw mediaError(QStringLiteral("the peer connection closed"));
    Pending<QString> result;
    track(result);
    setDescription("set-remote-description", parseDescription(sdp, GST_WEBRTC_SDP_TYPE_ANSWER), result,
                   [this, result, sdp]() mutable {
                       m_remoteSdp = sdp;
                       // The microphone's frames go out as RED from now on
                       // when the answer took it.
                       if (m_role == MediaEngine::Role::Publisher && m_audio.options.red)
                           m_redOn->store(redPayloadOf(sdp) == kRedPayload);
                       result.complete(sdp);
                   });
    co_await result.wait();
}

// Three promises in a row: set the remote offer, create the answer, set it as the local
// description. A failure at one step fails the shared `result` and the later steps are not
// started.
QCoro::Task<QString> WebrtcPeerConnection::answerOffer(QString sdp) {
    if (m_closed) throw mediaError(QStringLiteral("the peer connection closed"));
    Pending<QString> result;
    track(result);
    setDescription(
        "set-remote-description", parseDescription(sdp, GST_WEBRTC_SDP_TYPE_OFFER), result,
        [this, result, sdp]() mutable {
            // Kept for two lookups: addRemoteCandidate finds mids in it, and linkRemoteAudio the
            // Opus type inside RED.
            m_remoteSdp = sdp;
            emitWithPromise("create-answer", [this, result](const Reply& reply) mutable {
                GstWebRTCSessionDescription* answer = nullptr;
                if (!reply ||
                    !gst_structure_get(reply.get(), "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer, nullptr)) {
                    result.fail(std::make_exception_ptr(mediaError(QStringLiteral("no answer: ") + errorOf(reply))));
                    return;
                }
                // As with the offer, the change comes before the text is taken, so the returned
                // answer is the one set locally.
                answerRedWithItsOpus(answer->sdp, kOpusPayload);
                const QString text = sdpText(answer);
                setDescription("set-local-description", answer, result, [this, result, text]() mutable {
                    m_localSdp = text;
                    result.complete(text);
                });
            });
        });
    co_return co_await result.wait();
}

// Takes a candidate in the JSON form that browsers use. Text that is not JSON parses to an empty
// object, thus to an empty candidate, and is passed over. A given sdpMLineIndex wins over sdpMid.
void WebrtcPeerConnection::addRemoteCandidate(const QString& candidateInit) {
    if (m_closed) return;
    const QJsonObject init = QJsonDocument::fromJson(candidateInit.toUtf8()).object();
    const QString candidate = init.value(QStringLiteral("candidate")).toString();
    if (candidate.isEmpty()) return;  // the end of the candidates
    int mline = init.value(QStringLiteral("sdpMLineIndex")).toInt(-1);
    if (mline < 0) {
        // Find the line by its mid in the remote description.
        const QString mid = init.value(QStringLiteral("sdpMid")).toString();
        // Starts at -1 so that the first "m=" line becomes index 0. With mids "a" and "b" in that
        // order, sdpMid "b" gives 1. If no mid matches, mline stays 0.
        int index = -1;
        mline = 0;
        for (const auto& line : m_remoteSdp.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QLatin1String("m="))) ++index;
            if (line == QStringLiteral("a=mid:") + mid && index >= 0) {
                mline = index;
                break;
            }
        }
    }
    g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(mline), candidate.toUtf8().constData());
}

// Counts "m=" lines in the same way, in the local description, and takes the mid of the section
// asked for. If that section has none, or there is no local description yet, the index itself in
// digits is the answer.
QString WebrtcPeerConnection::midOf(int mlineIndex) const {
    int index = -1;
    for (const auto& line : m_localSdp.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("m="))) ++index;
        if (index == mlineIndex && line.startsWith(QLatin1String("a=mid:"))) return line.mid(6);
    }
    return QString::number(mlineIndex);
}

void WebrtcPeerConnection::onIceCandidate(GstElement*, guint mline, gchar* candidate, gpointer data) {
    auto* self = static_cast<WebrtcPeerConnection*>(data);
    // The string is lent for the duration of the signal, so it is copied before the post.
    const QString text = QString::fromUtf8(candidate ? candidate : "");
    post(self, [self, mline, text] {
        // An empty text is not passed on as a candidate.
        if (text.isEmpty() || !self->m_events.localCandidate) return;
        QJsonObject init{{QStringLiteral("candidate"), text},
                         {QStringLiteral("sdpMLineIndex"), int(mline)},
                         {QStringLiteral("sdpMid"), self->midOf(int(mline))}};
        self->m_events.localCandidate(QString::fromUtf8(QJsonDocument(init).toJson(QJsonDocument::Compact)));
    });
}

// Reads and translates the state on the signalling thread, but compares and stores m_state in the
// posted call, so that member is not touched from two threads here.
void WebrtcPeerConnection::onStateNotify(GstElement* webrtc, GParamSpec*, gpointer data) {
    auto* self = static_cast<WebrtcPeerConnection*>(data);
    GstWebRTCPeerConnectionState value = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(webrtc, "connection-state", &value, nullptr);
    State state = State::Connecting;
    switch (value) {
        case GST_WEBRTC_PEER_CONNECTION_STATE_NEW: state = State::New; break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: state = State::Connecting; break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: state = State::Connected; break;
        // A disconnected link can recover by itself, so it counts as connecting again; failure has
        // a state of its own.
        case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: state = State::Connecting; break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: state = State::Failed; break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: state = State::Closed; break;
    }
    post(self, [self, state] {
        // Several webrtcbin states map to one of ours, so repeats are filtered out: disconnected
        // followed by connecting is reported once. A call that was still queued at close() must
        // not overwrite Closed.
        if (self->m_closed || self->m_state == state) return;
        self->m_state = state;
        if (self->m_events.stateChanged) self->m_events.stateChanged(state);
    });
}

void WebrtcPeerConnection::onDataChannel(GstElement*, GObject* channel, gpointer data) {
    auto* self = static_cast<WebrtcPeerConnection*>(data);
    // The signal lends the channel, while the wrapper gives a reference back when destroyed, so
    // one is taken here.
    auto wrapped = std::make_shared<WebrtcDataChannel>(GST_WEBRTC_DATA_CHANNEL(gst_object_ref(channel)));
    // The wrapper is created on a GStreamer thread and belongs to it at first. Qt lets an object
    // be pushed away from its own thread but not pulled from another, so the move has to happen
    // here, before the wrapper is handed over.
    wrapped->moveToThread(self->thread());
    post(self, [self, wrapped] {
        if (self->m_events.remoteDataChannel) self->m_events.remoteDataChannel(wrapped);
    });
}

std::shared_ptr<DataChannel> WebrtcPeerConnection::createDataChannel(const QString& name, bool ordered) {
    if (m_closed) throw mediaError(QStringLiteral("the peer connection closed"));
    GstStructure* options = gst_structure_new("options", "ordered", G_TYPE_BOOLEAN, gboolean(ordered), nullptr);
    // An unordered channel is also an unreliable one: a lost message is not sent again. An ordered
    // channel keeps the reliable default.
    if (!ordered) gst_structure_set(options, "max-retransmits", G_TYPE_INT, 0, nullptr);
    GstWebRTCDataChannel* channel = nullptr;
    // The reference that comes back in `channel` passes to the wrapper, which releases it. The
    // options remain ours to free.
    g_signal_emit_by_name(m_webrtc, "create-data-channel", name.toUtf8().constData(), options, &channel);
    gst_structure_free(options);
    if (!channel) throw mediaError(QStringLiteral("the data channel %1 cannot be made").arg(name));
    return std::make_shared<WebrtcDataChannel>(channel);
}

// Builds the whole sending chain from source to RTP caps, links it to webrtcbin and starts it,
// then waits until the stream's format has arrived there. m_source and m_mute are kept so that the
// microphone can be exchanged or silenced later without touching the rest.
QCoro::Task<> WebrtcPeerConnection::addMicrophone(QString trackId) {
    if (m_closed || m_role != MediaEngine::Role::Publisher)
        throw mediaError(QStringLiteral("the microphone needs an open publisher connection"));
    const auto& options = m_audio.options;
    m_source = m_audio.devices->createElement(m_audio.inputId, true);
    m_sourceConvert = makeElement("audioconvert");
    GstElement* resample = makeElement("audioresample");
    GstElement* raw = makeElement("capsfilter");
    // The same rate as in buildPlayback: webrtcdsp refuses to work with an echo probe that runs at
    // another one, so the two caps must change together.
    GstCaps* rawCaps = gst_caps_from_string("audio/x-raw,format=S16LE,rate=48000,channels=1");
    g_object_set(raw, "caps", rawCaps, nullptr);
    gst_caps_unref(rawCaps);
    const bool processing =
        options.echoCancellation || options.noiseSuppression || options.autoGainControl || options.highPassFilter;
    GstElement* dsp = nullptr;
    // With all four options off the element is not even made, so the chain then does not depend on
    // the webrtcdsp plugin.
    if (processing) {
        dsp = makeElement("webrtcdsp");
        g_object_set(dsp, "echo-cancel", gboolean(options.echoCancellation), "noise-suppression",
                     gboolean(options.noiseSuppression), "gain-control", gboolean(options.autoGainControl),
                     "high-pass-filter", gboolean(options.highPassFilter), nullptr);
        // webrtcdsp finds the probe by its name. It sits in the subscriber's pipeline, so both
        // connections must be given the same echoProbeName.
        if (options.echoCancellation) g_object_set(dsp, "probe", m_audio.echoProbeName.toUtf8().constData(), nullptr);
    }
    GstElement* level = makeElement("level");
    // The level is attached to the buffers, from which the payloader fills the audio level
    // extension set up below. Messages on the bus are not needed for that.
    g_object_set(level, "audio-level-meta", TRUE, "post-messages", FALSE, nullptr);
    // A microphone that fails before it says its format ends its stream
    // without one, and the meter cannot time an end of a stream it never had
    // (GStreamer's "denom != 0"): such an end goes no further. The track stays
    // muted until another microphone is chosen.
    GstPad* levelIn = gst_element_get_static_pad(level, "sink");
    gst_pad_add_probe(
        levelIn, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad* pad, GstPadProbeInfo* info, gpointer) {
            const GstEventType type = GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info));
            const bool formatless = (type == GST_EVENT_EOS || type == GST_EVENT_GAP) && !gst_pad_has_current_caps(pad);
            return formatless ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
        },
        nullptr, nullptr);
    gst_object_unref(levelIn);
    m_mute = makeElement("volume");
    GstElement* convert = makeElement("audioconvert");
    GstElement* encoder = makeElement("opusenc");
    g_object_set(encoder, "dtx", gboolean(options.dtx), "inband-fec", TRUE, nullptr);
    gst_util_set_object_arg(G_OBJECT(encoder), "audio-type", "voice");
    GstElement* payloader = makeElement("rtpopuspay");
    g_object_set(payloader, "pt", guint(kOpusPayload), "dtx", gboolean(options.dtx), nullptr);
    GstElement* rtp = makeElement("capsfilter");
    // Opus is always named with its two channels ("OPUS/48000/2"), also in an
    // offer made before the payloader's own format has come through.
    GstCaps* rtpCaps = gst_caps_from_string(
        "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,encoding-params=(string)2");
    gst_caps_set_simple(rtpCaps, "payload", G_TYPE_INT, kOpusPayload, nullptr);
    // The RFC 6464 audio level in every packet (servers find speakers by it),
    // in the form the payloader's extension writes back: direction, URI, "vad=on".
    GValue extension = G_VALUE_INIT;
    gst_value_array_init(&extension, 3);
    for (const char* part : {"", "urn:ietf:params:rtp-hdrext:ssrc-audio-level", "vad=on"}) {
        GValue text = G_VALUE_INIT;
        g_value_init(&text, G_TYPE_STRING);
        g_value_set_string(&text, part);
        // The append takes over the value's contents, so `text` needs no unset before the next
        // round.
        gst_value_array_append_and_take_value(&extension, &text);
    }
    // The number in "extmap-1" is the id of the extension in the RTP header. The structure takes
    // over `extension`, which is why it is not unset either.
    gst_structure_take_value(gst_caps_get_structure(rtpCaps, 0), "extmap-1", &extension);
    g_object_set(rtp, "caps", rtpCaps, nullptr);
    gst_caps_unref(rtpCaps);

    QList<GstElement*> chain{m_source, m_sourceConvert, resample, raw};
    if (dsp) chain.append(dsp);
    chain += {level, m_mute, convert, encoder, payloader, rtp};
    // Elements can be linked only within a common parent, so all are added before the first link
    // is made.
    for (auto* element : chain) gst_bin_add(GST_BIN(m_pipeline), element);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) linkOrThrow(chain[i], chain[i + 1]);
    std::optional<RedSending> red;
    if (options.red) {
        // The sending side at the encoder and the probe below share one flag, so payload format
        // and payload type are switched by the same store in acceptAnswer.
        red = RedSending{m_redOn, std::uint8_t(kOpusPayload)};
        // RED payloads travel under their own payload type.
        GstPad* rtpOut = gst_element_get_static_pad(rtp, "src");
        // The probe owns a heap copy of the shared pointer, so the flag stays valid as long as the
        // probe does; the destroy function at the end deletes it.
        gst_pad_add_probe(
            rtpOut, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo* info, gpointer on) {
                // Read on the streaming thread while acceptAnswer writes it on another, hence the
                // atomic. Until it is set, packets leave with the Opus type.
                if (!(*static_cast<std::shared_ptr<std::atomic<bool>>*>(on))->load()) return GST_PAD_PROBE_OK;
                // Others may hold the same buffer. Making it writable can yield a new one, which
                // must be put back into the probe info, since the old pointer is then no longer
                // ours.
                GstBuffer* packet = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
                GST_PAD_PROBE_INFO_DATA(info) = packet;
                GstMapInfo map;
                if (gst_buffer_map(packet, &map, GST_MAP_READWRITE)) {
                    // Changes the low seven bits and keeps the marker: 0xEF (marker with 111)
                    // becomes 0xBF (marker with 63). Data shorter than an RTP header is left as it
                    // is.
                    if (map.size >= 12) map.data[1] = std::uint8_t((map.data[1] & 0x80) | kRedPayload);
                    gst_buffer_unmap(packet, &map);
                }
                return GST_PAD_PROBE_OK;
            },
            new std::shared_ptr<std::atomic<bool>>(m_redOn),
            [](gpointer on) { delete static_cast<std::shared_ptr<std::atomic<bool>>*>(on); });
        gst_object_unref(rtpOut);
    }
    // Set up while the chain is still stopped, so that the first encoded frame is covered as well.
    encryptFramesFrom(encoder, m_audio.keys, FrameCodec::Opus, red);

    GstPad* out = gst_element_get_static_pad(rtp, "src");
    Pending<QString> ready = sendOnNewTransceiver(out, trackId, QStringLiteral("microphone"));
    // From the sink end up: a source that starts before what follows it is
    // running finds its caps refused, and stops for good.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) gst_element_sync_state_with_parent(*it);
    co_await ready.wait();
    m_log(QStringLiteral("LiveKit: microphone on") + (processing ? QStringLiteral(" with processing") : QString()));
}

// Requests a new webrtcbin sink pad, which brings its transceiver along, and links `out` to it.
// The caller's reference to `out` is taken over, also when this throws. The returned Pending
// completes with an empty string, or fails if no caps arrive within ten seconds.
Pending<QString> WebrtcPeerConnection::sendOnNewTransceiver(GstPad* out, const QString& trackId, const QString& what) {
    GstPad* sink = gst_element_request_pad_simple(m_webrtc, "sink_%u");
    g_object_set(sink, "msid", trackId.toUtf8().constData(), nullptr);
    const bool linked = gst_pad_link(out, sink) == GST_PAD_LINK_OK;
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(sink, "transceiver", &transceiver, nullptr);
    if (transceiver) {
        // A new transceiver would otherwise offer to receive media as well.
        g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY, nullptr);
        gst_object_unref(transceiver);
    }
    gst_object_unref(out);
    if (!linked) {
        gst_object_unref(sink);
        throw mediaError(QStringLiteral("the %1 cannot be linked to the peer connection").arg(what));
    }
    // Done when the stream's caps (with its SSRC) reach webrtcbin.
    Pending<QString> ready;
    ready.failAfter(std::chrono::seconds(10), mediaError(QStringLiteral("the %1 did not start").arg(what)));
    track(ready);
    // A second handle to the same Pending for the probe, which owns it; the destroy function
    // deletes it when the probe is removed or the pad goes away.
    auto* waiting = new Pending<QString>(ready);
    gst_pad_add_probe(
        sink, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
            // Other events, such as the start of the stream, come before the caps and pass
            // unheeded.
            if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
            auto* pending = static_cast<Pending<QString>*>(data);
            // Pending is not thread-safe: complete it on the room's thread.
            if (auto* context = pending->context()) post(context, [done = *pending]() mutable { done.complete({}); });
            // Removing the probe still lets the caps event through, and later caps do not complete
            // the Pending a second time.
            return GST_PAD_PROBE_REMOVE;
        },
        waiting, [](gpointer data) { delete static_cast<Pending<QString>*>(data); });
    gst_object_unref(sink);
    return ready;
}

// Silence takes the place of the sound while the chain keeps running, so no new negotiation is
// needed. Without a microphone, or after close(), this does nothing.
void WebrtcPeerConnection::setMicrophoneMuted(bool muted) {
    if (m_mute) g_object_set(m_mute, "mute", gboolean(muted), nullptr);
}

// Builds the one chain that plays all remote voices; linkRemoteAudio adds a mixer pad per stream.
// The echo probe comes after the mixer, so it hears the sum of the voices, as the speaker does.
void WebrtcPeerConnection::buildPlayback() {
    m_mixer = makeElement("audiomixer");
    // Without this, a stream that has gone quiet could hold up the mix of the others.
    g_object_set(m_mixer, "ignore-inactive-pads", TRUE, nullptr);
    GstElement* convert = makeElement("audioconvert");
    GstElement* resample = makeElement("audioresample");
    GstElement* raw = makeElement("capsfilter");
    GstCaps* caps = gst_caps_from_string("audio/x-raw,format=S16LE,rate=48000,channels=1");
    g_object_set(raw, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* probe = makeElement("webrtcechoprobe", m_audio.echoProbeName.toUtf8().constData());
    // Adapts the mix to the speaker's format. It stays in place when the speaker changes, and its
    // source pad is where replaceSink waits.
    m_sinkConvert = makeElement("audioconvert");
    m_sink = m_audio.devices->createElement(m_audio.outputId, false);
    const QList<GstElement*> chain{m_mixer, convert, resample, raw, probe, m_sinkConvert, m_sink};
    for (auto* element : chain) gst_bin_add(GST_BIN(m_pipeline), element);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) linkOrThrow(chain[i], chain[i + 1]);
}

void WebrtcPeerConnection::onPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* self = static_cast<WebrtcPeerConnection*>(data);
    // The signal also fires for the sink pads that sendOnNewTransceiver requests, hence the test
    // of the direction. A publisher has no mixer, so it links nothing here.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC || !self->m_mixer) return;
    self->linkRemoteAudio(pad);
}

// Sorts the pad by its caps: VP8 goes to linkRemoteVideo, Opus and RED get a decoding branch into
// the mixer, and anything else ends in a fakesink.
void WebrtcPeerConnection::linkRemoteAudio(GstPad* pad) {
    // On webrtcbin's streaming thread, as pads come: the chain is made here.
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // A pad may be announced before its caps are fixed; the query then tells what it can carry.
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    const gchar* media = gst_structure_get_string(structure, "media");
    const gchar* encoding = gst_structure_get_string(structure, "encoding-name");
    const bool audio = media && g_str_equal(media, "audio");
    const bool red = audio && encoding && g_ascii_strcasecmp(encoding, "RED") == 0;
    int payload = -1;
    gst_structure_get_int(structure, "payload", &payload);
    const bool opus = red || (audio && encoding && g_ascii_strcasecmp(encoding, "OPUS") == 0);
    const bool vp8 = media && g_str_equal(media, "video") && encoding && g_ascii_strcasecmp(encoding, "VP8") == 0;
    // `media` and `encoding` point into the caps, so after this only the flags and the payload
    // number may be used.
    gst_caps_unref(caps);
    if (vp8) {
        linkRemoteVideo(pad);
        return;
    }
    if (!opus) {
        // Left unlinked, the pad would answer "not linked" to its pushes, an error that can stop
        // the flow upstream. The fakesink swallows the packets instead.
        GstElement* drop = gst_element_factory_make("fakesink", nullptr);
        gst_bin_add(GST_BIN(m_pipeline), drop);
        gst_element_sync_state_with_parent(drop);
        GstPad* in = gst_element_get_static_pad(drop, "sink");
        gst_pad_link(pad, in);
        gst_object_unref(in);
        return;
    }
    GstElement* depay = gst_element_factory_make("rtpopusdepay", nullptr);
    GstElement* decoder = gst_element_factory_make("opusdec", nullptr);
    // Concealment, but no in-band FEC on this side: opusdec holds 120 ms of
    // audio back for it, which would be most of the call's delay.
    g_object_set(decoder, "plc", TRUE, nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    // The queue pushes into the mixer from a thread of its own, so a waiting mixer does not
    // directly block the thread that decodes.
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    for (auto* element : {depay, decoder, convert, resample, queue}) gst_bin_add(GST_BIN(m_pipeline), element);
    gst_element_link_many(depay, decoder, convert, resample, queue, nullptr);
    // RED (RFC 2198) over Opus: the depayloader takes the packets as Opus
    // (their caps said so), and the payloads are taken apart after it, after
    // decryption: the whole payload is one encrypted frame.
    GstElement* first = depay;
    std::optional<std::uint8_t> inside;
    if (red) {
        inside = std::uint8_t(opusInsideRed(m_remoteSdp, payload, kOpusPayload));
        // capssetter relabels the packets without changing their bytes. "replace" drops the RED
        // fields, which would otherwise remain and keep the depayloader from accepting the caps.
        first = gst_element_factory_make("capssetter", nullptr);
        GstCaps* opusCaps = gst_caps_from_string("application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000");
        gst_caps_set_simple(opusCaps, "payload", G_TYPE_INT, kOpusPayload, nullptr);
        g_object_set(first, "caps", opusCaps, "replace", TRUE, nullptr);
        gst_caps_unref(opusCaps);
        gst_bin_add(GST_BIN(m_pipeline), first);
        gst_element_link(first, depay);
    }
    decryptFramesFrom(depay, m_audio.keys, FrameCodec::Opus, inside);
    GstPad* mixerPad = gst_element_request_pad_simple(m_mixer, "sink_%u");
    GstPad* queueOut = gst_element_get_static_pad(queue, "src");
    gst_pad_link(queueOut, mixerPad);
    gst_object_unref(queueOut);
    gst_object_unref(mixerPad);
    // Started from the mixer end upwards, with `first` last, and webrtcbin's pad is linked after
    // that. A packet pushed into an element that is not yet running would be refused.
    for (auto* element : {queue, resample, convert, decoder, depay}) gst_element_sync_state_with_parent(element);
    if (first != depay) gst_element_sync_state_with_parent(first);
    GstPad* in = gst_element_get_static_pad(first, "sink");
    gst_pad_link(pad, in);
    gst_object_unref(in);
}

void WebrtcPeerConnection::replaceSource(GstElement* replacement) {
    // The old microphone may be inside a push that webrtcbin holds until the
    // negotiation, which this thread drives, goes on: stopping it here would
    // wait for that push for ever. It is cut loose instead (whatever it still
    // pushes is dropped, so nothing fails as "not linked"), the new one takes
    // its place, and the old one stops and leaves on a thread of its own.
    GstElement* old = m_source;
    GstPad* own = gst_element_get_static_pad(old, "src");
    // Noted before the unlink, after which the old pad no longer knows its peer. The reference is
    // held until the new source is linked.
    GstPad* peerPad = gst_pad_get_peer(own);
    gst_pad_add_probe(
        own, GstPadProbeType(GST_PAD_PROBE_TYPE_DATA_DOWNSTREAM),
        [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
    if (peerPad) gst_pad_unlink(own, peerPad);
    gst_object_unref(own);
    gst_bin_add(GST_BIN(m_pipeline), replacement);
    if (peerPad) {
        GstPad* out = gst_element_get_static_pad(replacement, "src");
        gst_pad_link(out, peerPad);
        gst_object_unref(out);
        gst_object_unref(peerPad);
    }
    // Linked before it starts, since a source that pushes into an unlinked pad stops with an
    // error.
    gst_element_sync_state_with_parent(replacement);
    m_source = replacement;
    // The call holds a reference to the pipeline, so the bin is still there if close() comes
    // first. The old source is stopped before it leaves the bin, whose reference may be the last
    // one.
    gst_element_call_async(
        old,
        [](GstElement* element, gpointer pipeline) {
            gst_element_set_state(element, GST_STATE_NULL);
            gst_bin_remove(GST_BIN(pipeline), element);
        },
        gst_object_ref(m_pipeline), gst_object_unref);
}

// The id is stored even when no microphone is running, so that a later addMicrophone starts with
// it. The mute element lies further down the chain, so a muted microphone stays muted after the
// change.
void WebrtcPeerConnection::setInput(const QString& deviceId) {
    m_audio.inputId = deviceId;
    if (m_closed || !m_source) return;
    replaceSource(m_audio.devices->createElement(deviceId, true));
}

// Has an effect on a running subscriber; a publisher has no m_sink and merely stores the id.
void WebrtcPeerConnection::setOutput(const QString& deviceId) {
    m_audio.outputId = deviceId;
    if (m_closed || !m_sink) return;
    replaceSink(m_audio.devices->createElement(deviceId, false));
}

namespace {

// A speaker change waiting for the moment no buffer goes down to the speaker.
struct SinkSwap {
    // Each of the four holds a reference of its own, taken in replaceSink, so the elements stay
    // valid while the swap waits, even across close().
    GstElement* pipeline;
    GstElement* upstream;
    GstElement* old;
    GstElement* replacement;

    // The old speaker is unlinked and stopped before it leaves the bin. The new one must be in the
    // bin before it can be linked, and is linked before it starts.
    void run() const {
        gst_element_unlink(upstream, old);
        gst_element_set_state(old, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline), old);
        gst_bin_add(GST_BIN(pipeline), replacement);
        gst_element_link(upstream, replacement);
        gst_element_sync_state_with_parent(replacement);
    }
    // Also runs when the pad goes away before the swap had its turn; the references are then
    // released without a swap.
    ~SinkSwap() {
        for (GstElement* element : {pipeline, upstream, old, replacement}) gst_object_unref(element);
    }
};

}  // namespace

void WebrtcPeerConnection::replaceSink(GstElement* replacement) {
    // The mixer pushes into the speaker from its own thread: a speaker taken
    // away between two of its buffers would fail a push with "not linked"
    // and stop the playback for good. The swap waits until the pad above the
    // speaker is idle (at once when nothing flows), and runs there.
    auto* swap = new SinkSwap{GST_ELEMENT(gst_object_ref(m_pipeline)), GST_ELEMENT(gst_object_ref(m_sinkConvert)),
                              GST_ELEMENT(gst_object_ref(m_sink)), GST_ELEMENT(gst_object_ref_sink(replacement))};
    // Set before the swap has run, so that a further setOutput takes this speaker, not the
    // outgoing one, as the one to replace.
    m_sink = replacement;
    GstPad* out = gst_element_get_static_pad(m_sinkConvert, "src");
    gst_pad_add_probe(
        out, GST_PAD_PROBE_TYPE_IDLE,
        [](GstPad*, GstPadProbeInfo*, gpointer data) {
            static_cast<SinkSwap*>(data)->run();
            // Once is enough: removing the probe also calls the destroy function, which deletes
            // the swap.
            return GST_PAD_PROBE_REMOVE;
        },
        swap, [](gpointer data) { delete static_cast<SinkSwap*>(data); });
    gst_object_unref(out);
}

}  // namespace live_kit::rtc::gst
