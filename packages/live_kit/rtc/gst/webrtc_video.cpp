// The camera and the remote video of a peer connection: VP8 from the camera
// through the frame encryption and our payloader into webrtcbin, and remote
// VP8 through the decryption and the decoder into frames for Qt. Our own
// camera and screen are teed off before the encoder for our own views.
#include <chrono>
#include <cmath>
#include <random>

#include <gst/app/gstappsrc.h>
#include <gst/sdp/sdp.h>
#include <gst/video/video.h>

#include "desktop/screen_cast_portal.h"
#include "gst/frame_encryption.h"
#include "gst/gst_media_devices.h"
#include "gst/gst_util.h"
#include "gst/gst_video_track.h"
#include "gst/portal_screen_source.h"
#include "gst/vp8_payloader.h"
#include "gst/webrtc_peer_connection.h"

namespace live_kit::rtc::gst {

namespace {

// The payload type we give VP8, as browsers do.
constexpr int kVp8Payload = 96;
// The camera's settings: 1280x720 at 30 fps, at most 1.7 Mbit/s.
constexpr int kCameraWidth = 1280;
constexpr int kCameraHeight = 720;
constexpr int kCameraFps = 30;
constexpr int kCameraBitrate = 1700000;
// A shared screen: 15 fps, at most 2.5 Mbit/s, no audio.
constexpr int kScreenFps = 15;
constexpr int kScreenBitrate = 2500000;

std::uint32_t randomWord() {
    static std::mt19937 random{std::random_device{}()};
    return random();
}

// An appsink that hands each RGBx frame to `track` (which outlives the
// pipeline), keeping at most one waiting: a slow view skips frames.
GstElement* frameSinkFor(GstVideoTrack* track) {
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    g_object_set(sink, "sync", FALSE, "max-buffers", 1u, "drop", TRUE, nullptr);
    onEachSample(
        sink,
        [](GstSample* sample, const GstMapInfo& map, gpointer data) {
            GstVideoInfo info;
            if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return;
            const QImage view(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                              GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_RGBX8888);
            static_cast<GstVideoTrack*>(data)->deliver(view.copy());
        },
        track);
    return sink;
}

// A branch teed off at `entry` that scales and converts whatever comes must
// not steer what the tee negotiates: its caps filter would otherwise win the
// size the encoder gets, and a new size for the views would renegotiate the
// encoder's side. It answers caps queries with anything, and its
// reconfigure events stop at its entry.
void keepFromSteering(GstElement* entry) {
    GstPad* in = gst_element_get_static_pad(entry, "sink");
    gst_pad_add_probe(
        in, GstPadProbeType(GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_UPSTREAM),
        [](GstPad*, GstPadProbeInfo* info, gpointer) -> GstPadProbeReturn {
            if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_UPSTREAM)
                return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_RECONFIGURE ? GST_PAD_PROBE_DROP
                                                                                               : GST_PAD_PROBE_OK;
            GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
            if (GST_QUERY_TYPE(query) != GST_QUERY_CAPS) return GST_PAD_PROBE_OK;
            GstCaps* filter = nullptr;
            gst_query_parse_caps(query, &filter);
            GstCaps* anything = filter ? gst_caps_ref(filter) : gst_caps_new_any();
            gst_query_set_caps_result(query, anything);
            gst_caps_unref(anything);
            return GST_PAD_PROBE_HANDLED;
        },
        nullptr, nullptr);
    gst_object_unref(in);
}

}  // namespace

// The encoded frames of a camera or a screen on their way to webrtcbin.
struct VideoSender {
    Vp8Payloader payloader{randomWord() | 1, kVp8Payload, std::uint16_t(randomWord()), randomWord()};
    // Closed while the track is muted or no subscriber wants it: the encoder
    // gets no frames then.
    GstElement* gate = nullptr;
    bool muted = false;
    bool unwanted = false;
    GstElement* encoder = nullptr;
    GstElement* rtpSource = nullptr;
    // The captured frames for our own views.
    std::shared_ptr<GstLocalVideoTrack> local;
    // The portal's screen cast the capture reads, ended with the sender.
    std::shared_ptr<ScreenCastSession> portal;
};

void GstVideoTrack::deliver(QImage frame) {
    const auto decodedAt =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
    frame.setText(QString::fromLatin1(kFrameDecodedAtKey), QString::number(decodedAt.count()));
    std::weak_ptr<GstVideoTrack> self = weak_from_this();
    QMetaObject::invokeMethod(
        m_context,
        [self, frame = std::move(frame)] {
            auto track = self.lock();
            if (!track || !track->m_accepting) return;
            track->m_frame = frame;
            track->m_frames.add(frame);
        },
        Qt::QueuedConnection);
}

GstLocalVideoTrack::GstLocalVideoTrack(QObject* context, GstElement* valve, GstElement* size, double coverAspect)
    : GstVideoTrack(context),
      m_valve(GST_ELEMENT(gst_object_ref(valve))),
      m_size(GST_ELEMENT(gst_object_ref(size))),
      m_coverAspect(coverAspect) {
    apply();
}

GstLocalVideoTrack::~GstLocalVideoTrack() {
    gst_object_unref(m_valve);
    gst_object_unref(m_size);
}

void GstLocalVideoTrack::setPaintedSize(QSize size) {
    if (!size.isValid() || size.isEmpty()) size = {};
    if (size == m_paintedSize) return;
    m_paintedSize = size;
    apply();
}

void GstLocalVideoTrack::setEnded(bool ended) {
    m_ended = ended;
    m_accepting = !ended;
    if (ended) m_frame = QImage();
    apply();
}

void GstLocalVideoTrack::apply() {
    const bool shown = !m_ended && !m_paintedSize.isEmpty();
    if (shown) {
        // Frames at most as large as the views paint them (a camera large
        // enough to cover the box, a screen to fit in it), never enlarged:
        // videoscale keeps the picture's shape inside these bounds.
        QSizeF box(m_paintedSize);
        if (m_coverAspect > 0) {
            if (box.width() > box.height() * m_coverAspect)
                box.setHeight(box.width() / m_coverAspect);
            else
                box.setWidth(box.height() * m_coverAspect);
        }
        GstCaps* caps =
            gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGBx", "pixel-aspect-ratio", GST_TYPE_FRACTION,
                                1, 1, "width", GST_TYPE_INT_RANGE, 1, qMax(2, int(std::ceil(box.width()))), "height",
                                GST_TYPE_INT_RANGE, 1, qMax(2, int(std::ceil(box.height()))), nullptr);
        GstCaps* current = nullptr;
        g_object_get(m_size, "caps", &current, nullptr);
        if (!current || !gst_caps_is_equal(current, caps)) g_object_set(m_size, "caps", caps, nullptr);
        if (current) gst_caps_unref(current);
        gst_caps_unref(caps);
    }
    g_object_set(m_valve, "drop", gboolean(!shown), nullptr);
}

QCoro::Task<> WebrtcPeerConnection::addCamera(QString trackId) {
    if (m_camera) co_return;
    GstElement* camera = m_audio.devices->createCamera(m_audio.cameraId);
    // The device opens on the way to READY: a camera that cannot be opened
    // (none there, or one another program holds) fails here rather than
    // being reported on and never sending a frame.
    if (gst_element_set_state(camera, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(camera, GST_STATE_NULL);
        gst_object_unref(gst_object_ref_sink(camera));
        throw mediaError(QStringLiteral("the camera could not be opened"));
    }
    co_await sendVideo(trackId, camera, {kCameraWidth, kCameraHeight, kCameraFps, kCameraBitrate},
                       QStringLiteral("camera"));
}

QCoro::Task<> WebrtcPeerConnection::addScreenShare(QString trackId, QString desktopSourceId) {
    if (m_screen) co_return;
    if (isPortalScreen(desktopSourceId)) {
        co_await prepareScreenShare(desktopSourceId);
        auto session = std::exchange(m_portalScreen, {});
        co_await sendVideo(trackId, makePortalScreenSource(*session), {0, 0, kScreenFps, kScreenBitrate},
                           QStringLiteral("screen share"));
        if (m_screen) m_screen->portal = std::move(session);
        co_return;
    }
    // An X11 screen ("screen:<n>") or window ("window:<xid>") of the display we run on.
    GstElement* capture = makeElement("ximagesrc");
    g_object_set(capture, "use-damage", FALSE, "show-pointer", TRUE, nullptr);
    // The display without its screen number (":1" of ":1.0").
    QString display = qEnvironmentVariable("DISPLAY");
    if (const int dot = display.lastIndexOf(QLatin1Char('.')); dot > display.lastIndexOf(QLatin1Char(':')))
        display.truncate(dot);
    bool ok = false;
    if (desktopSourceId.startsWith(QLatin1String("window:"))) {
        const qulonglong xid = desktopSourceId.mid(7).toULongLong(&ok, 0);
        if (ok) g_object_set(capture, "xid", gulong(xid), nullptr);
    } else if (desktopSourceId.startsWith(QLatin1String("screen:"))) {
        const uint screen = desktopSourceId.mid(7).toUInt(&ok);
        if (ok) display += QStringLiteral(".%1").arg(screen);
    }
    if (!display.isEmpty()) g_object_set(capture, "display-name", display.toUtf8().constData(), nullptr);
    if (!ok) {
        gst_object_unref(gst_object_ref_sink(capture));
        throw mediaError(QStringLiteral("no desktop source %1").arg(desktopSourceId));
    }
    co_await sendVideo(trackId, capture, {0, 0, kScreenFps, kScreenBitrate}, QStringLiteral("screen share"));
}

QCoro::Task<> WebrtcPeerConnection::sendVideo(QString trackId, GstElement* source, VideoProfile profile, QString what) {
    if (m_role != MediaEngine::Role::Publisher || m_closed) {
        gst_object_unref(gst_object_ref_sink(source));
        throw mediaError(QStringLiteral("the %1 needs an open publisher connection").arg(what));
    }
    auto sender = std::make_shared<VideoSender>();
    GstElement* convert = makeElement("videoconvert");
    GstElement* scale = makeElement("videoscale");
    GstElement* rate = makeElement("videorate");
    GstElement* raw = makeElement("capsfilter");
    GstCaps* rawCaps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "framerate",
                                           GST_TYPE_FRACTION, profile.fps, 1, nullptr);
    // A camera at its size; a screen at its own.
    if (profile.width > 0)
        gst_caps_set_simple(rawCaps, "width", G_TYPE_INT, profile.width, "height", G_TYPE_INT, profile.height, nullptr);
    g_object_set(raw, "caps", rawCaps, nullptr);
    gst_caps_unref(rawCaps);
    sender->gate = makeElement("valve");
    GstElement* queue = makeElement("queue");
    g_object_set(queue, "max-size-buffers", 2u, "leaky", 2, nullptr);
    sender->encoder = makeElement("vp8enc");
    g_object_set(sender->encoder, "deadline", gint64(1), "target-bitrate", profile.bitrate, "cpu-used", 8,
                 "lag-in-frames", 0, "keyframe-max-dist", 3000, "threads", 2, nullptr);
    gst_util_set_object_arg(G_OBJECT(sender->encoder), "end-usage", "cbr");
    gst_util_set_object_arg(G_OBJECT(sender->encoder), "error-resilient", "default");
    GstElement* frames = makeElement("appsink");
    g_object_set(frames, "sync", FALSE, "async", FALSE, nullptr);

    // Our own views' copy of the captured frames, teed off before the gate
    // (they show the capture also while no subscriber wants it). Its valve
    // stays shut while no view paints the track.
    GstElement* tee = makeElement("tee");
    GstElement* localGate = makeElement("valve");
    GstElement* localQueue = makeElement("queue");
    g_object_set(localQueue, "max-size-buffers", 1u, "max-size-bytes", 0u, "max-size-time", guint64(0), "leaky", 2,
                 nullptr);
    GstElement* localSize = makeElement("capsfilter");
    sender->local = std::make_shared<GstLocalVideoTrack>(
        this, localGate, localSize, profile.width > 0 ? double(profile.width) / profile.height : 0.0);
    GstElement* localSink = frameSinkFor(sender->local.get());
    // It gets no frame to preroll while shut: it must not hold the pipeline.
    g_object_set(localSink, "async", FALSE, nullptr);
    const QList<GstElement*> local{localGate, localQueue, makeElement("videoscale"), makeElement("videoconvert"),
                                   localSize, localSink};

    sender->rtpSource = makeElement("appsrc");
    GstCaps* rtpCaps =
        gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "video", "encoding-name", G_TYPE_STRING, "VP8",
                            "clock-rate", G_TYPE_INT, 90000, "payload", G_TYPE_INT, kVp8Payload, "ssrc", G_TYPE_UINT,
                            sender->payloader.ssrc(), "rtcp-fb-nack-pli", G_TYPE_BOOLEAN, TRUE, "rtcp-fb-ccm-fir",
                            G_TYPE_BOOLEAN, TRUE, "rtcp-fb-nack", G_TYPE_BOOLEAN, TRUE, nullptr);
    g_object_set(sender->rtpSource, "caps", rtpCaps, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", FALSE,
                 nullptr);
    gst_caps_unref(rtpCaps);

    const QList<GstElement*> chain{source,       convert, scale,           rate,  raw, tee,
                                   sender->gate, queue,   sender->encoder, frames};
    for (auto* element : chain + local) gst_bin_add(GST_BIN(m_pipeline), element);
    gst_bin_add(GST_BIN(m_pipeline), sender->rtpSource);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) linkOrThrow(chain[i], chain[i + 1]);
    linkOrThrow(tee, local.first());
    keepFromSteering(localGate);
    for (qsizetype i = 0; i + 1 < local.size(); ++i) linkOrThrow(local[i], local[i + 1]);
    encryptFramesFrom(sender->encoder, m_audio.keys, FrameCodec::Vp8);

    // Each encoded frame becomes RTP packets, pushed into webrtcbin.
    onEachSample(
        frames,
        [](GstSample* sample, const GstMapInfo& map, gpointer data) {
            auto* camera = static_cast<VideoSender*>(data);
            const GstClockTime pts = GST_BUFFER_PTS(gst_sample_get_buffer(sample));
            const auto timestamp = std::uint32_t(GST_CLOCK_TIME_IS_VALID(pts) ? pts * 9 / 100000 : 0);
            for (auto& packet : camera->payloader.packetize({map.data, map.size}, timestamp)) {
                GstBuffer* out = gst_buffer_new_allocate(nullptr, packet.size(), nullptr);
                gst_buffer_fill(out, 0, packet.data(), packet.size());
                GST_BUFFER_PTS(out) = pts;
                gst_app_src_push_buffer(GST_APP_SRC(camera->rtpSource), out);
            }
        },
        sender.get());

    // A PLI or FIR reaches us as a request for a key frame: the encoder makes one.
    GstPad* rtpOut = gst_element_get_static_pad(sender->rtpSource, "src");
    gst_pad_add_probe(
        rtpOut, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
            GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
            if (!gst_video_event_is_force_key_unit(event)) return GST_PAD_PROBE_OK;
            auto* encoder = static_cast<GstElement*>(data);
            gst_element_send_event(encoder, gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
            return GST_PAD_PROBE_DROP;
        },
        sender->encoder, nullptr);
    (what == QStringLiteral("camera") ? m_camera : m_screen) = sender;
    Pending<QString> ready = sendOnNewTransceiver(rtpOut, trackId, what);
    gst_element_sync_state_with_parent(sender->rtpSource);
    for (auto it = local.rbegin(); it != local.rend(); ++it) gst_element_sync_state_with_parent(*it);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) gst_element_sync_state_with_parent(*it);
    co_await ready.wait();
    m_log(QStringLiteral("LiveKit: %1 on").arg(what));
}

namespace {

void setGate(VideoSender& sender, bool muted, bool unwanted) {
    const bool wasClosed = sender.muted || sender.unwanted;
    sender.muted = muted;
    sender.unwanted = unwanted;
    const bool closed = muted || unwanted;
    g_object_set(sender.gate, "drop", gboolean(closed), nullptr);
    // Subscribers that joined or came back while nothing was sent decode
    // nothing before a key frame: the first frame after the pause is one.
    if (wasClosed && !closed)
        gst_element_send_event(sender.encoder,
                               gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}

}  // namespace

void WebrtcPeerConnection::setCameraMuted(bool muted) {
    if (!m_camera) return;
    setGate(*m_camera, muted, m_camera->unwanted);
    m_camera->local->setEnded(muted);
}

void WebrtcPeerConnection::setScreenShareMuted(bool muted) {
    if (!m_screen) return;
    setGate(*m_screen, muted, m_screen->unwanted);
    m_screen->local->setEnded(muted);
}

std::shared_ptr<IVideoTrack> WebrtcPeerConnection::localVideo(VideoSource source) const {
    const auto& sender = source == VideoSource::Camera ? m_camera : m_screen;
    return sender ? sender->local : nullptr;
}

void WebrtcPeerConnection::endLocalVideo() {
    for (const auto& sender : {m_camera, m_screen})
        if (sender) sender->local->setEnded(true);
}

void WebrtcPeerConnection::setVideoWanted(VideoSource source, bool wanted) {
    auto& sender = source == VideoSource::Camera ? m_camera : m_screen;
    if (!sender || sender->unwanted == !wanted) return;
    setGate(*sender, sender->muted, !wanted);
    m_log(QStringLiteral("LiveKit: %1 %2")
              .arg(source == VideoSource::Camera ? QStringLiteral("camera") : QStringLiteral("screen share"),
                   wanted ? QStringLiteral("wanted again") : QStringLiteral("paused, no subscriber wants it")));
}

QString WebrtcPeerConnection::remoteTrackOf(const QString& mid) const {
    GstWebRTCSessionDescription* description = nullptr;
    g_object_get(m_webrtc, "remote-description", &description, nullptr);
    if (!description) return {};
    const QString sdp = takeString(gst_sdp_message_as_text(description->sdp));
    gst_webrtc_session_description_free(description);
    QString current;
    for (const auto& line : sdp.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("m="))) current.clear();
        if (line.startsWith(QLatin1String("a=mid:"))) current = line.mid(6);
        // "a=msid:<stream> <track>": LiveKit's stream is "<participant>|<track>".
        if (current == mid && line.startsWith(QLatin1String("a=msid:"))) return line.section(QLatin1Char(' '), 1, 1);
    }
    return {};
}

void WebrtcPeerConnection::linkRemoteVideo(GstPad* pad) {
    // On webrtcbin's streaming thread, as pads come.
    QString mid;
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(pad, "transceiver", &transceiver, nullptr);
    if (transceiver) {
        gchar* value = nullptr;
        g_object_get(transceiver, "mid", &value, nullptr);
        mid = takeString(value);
        gst_object_unref(transceiver);
    }
    const QString trackSid = remoteTrackOf(mid);
    auto track = std::make_shared<GstVideoTrack>(this);

    GstElement* depay = gst_element_factory_make("rtpvp8depay", nullptr);
    // A PLI at once and whenever a frame is lost: nothing decodes before a key frame.
    g_object_set(depay, "request-keyframe", TRUE, "wait-for-keyframe", TRUE, nullptr);
    GstElement* decoder = gst_element_factory_make("vp8dec", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* raw = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBx");
    g_object_set(raw, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* sink = frameSinkFor(track.get());
    for (auto* element : {depay, decoder, convert, raw, sink}) gst_bin_add(GST_BIN(m_pipeline), element);
    gst_element_link_many(depay, decoder, convert, raw, sink, nullptr);
    decryptFramesFrom(depay, m_audio.keys, FrameCodec::Vp8);
    for (auto* element : {sink, raw, convert, decoder, depay}) gst_element_sync_state_with_parent(element);
    GstPad* in = gst_element_get_static_pad(depay, "sink");
    gst_pad_link(pad, in);
    gst_object_unref(in);
    post(this, [this, track, trackSid] {
        m_videoTracks.append(track);
        if (m_events.remoteVideo) m_events.remoteVideo(trackSid, track);
    });
}

}  // namespace live_kit::rtc::gst
