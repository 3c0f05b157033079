/*
 * Edits and reads RED in SDP, and pins the properties of the RED elements inside a pipeline. The
 * description side works on payload types: two functions rewrite a parsed GstSDPMessage in place,
 * and two read the numbers back from SDP text. The pipeline side watches for elements as they are
 * added, picks out the RED encoder and decoder by factory, and resets their properties each time
 * something else changes them. No state is kept between calls; the pinned values belong to the
 * signal connections on the elements.
 */
#include "gst/webrtc_red.h"

#include <QByteArray>
#include <QStringList>

namespace live_kit::rtc::gst {

namespace {

bool isAudio(const GstSDPMedia* media) { return g_strcmp0(gst_sdp_media_get_media(media), "audio") == 0; }

bool hasFormat(const GstSDPMedia* media, const QByteArray& format) {
    for (guint f = 0; f < gst_sdp_media_formats_len(media); ++f)
        if (format == gst_sdp_media_get_format(media, f)) return true;
    return false;
}

// The payload type of RED in `media`; -1 for none.
int redIn(const GstSDPMedia* media) {
    for (guint a = 0; a < gst_sdp_media_attributes_len(media); ++a) {
        const GstSDPAttribute* attribute = gst_sdp_media_get_attribute(media, a);
        if (g_strcmp0(attribute->key, "rtpmap") != 0 || !attribute->value) continue;
        const QList<QByteArray> parts = QByteArray(attribute->value).split(' ');
        // An rtpmap value such as "63 red/48000/2" splits into "63" and "red/48000/2", giving 63.
        // The encoding name is compared in lower case because SDP treats it as case-insensitive.
        if (parts.size() >= 2 && parts[1].toLower().startsWith("red/48000")) return parts[0].toInt();
    }
    return -1;
}

// Holds a property of webrtcbin's RED element at the value that lets packets
// through, whenever webrtcbin sets it.
void hold(GstElement* element, const char* property, const GValue* wanted) {
    g_object_set_property(G_OBJECT(element), property, wanted);
    // The handler outlives this call, so it needs a copy of its own on the heap; the closure's
    // destroy function frees it. The caller may unset or reuse its value as soon as this returns.
    auto* kept = g_new0(GValue, 1);
    g_value_init(kept, G_VALUE_TYPE(wanted));
    g_value_copy(wanted, kept);
    const QByteArray signal = QByteArray("notify::") + property;
    g_signal_connect_data(
        element, signal.constData(), G_CALLBACK(+[](GObject* object, GParamSpec* spec, gpointer data) {
            const auto* kept = static_cast<const GValue*>(data);
            GValue now = G_VALUE_INIT;
            g_value_init(&now, G_VALUE_TYPE(kept));
            g_object_get_property(object, spec->name, &now);
            // Setting the property here raises notify again. The comparison ends that: on the
            // second round the value already matches and nothing is set.
            if (gst_value_compare(&now, kept) != GST_VALUE_EQUAL) g_object_set_property(object, spec->name, kept);
            g_value_unset(&now);
        }),
        kept,
        [](gpointer data, GClosure*) {
            g_value_unset(static_cast<GValue*>(data));
            g_free(data);
        },
        GConnectFlags(0));
}

// Goes by the factory, since element names differ from one instance to the next. A bin also has
// its descendants visited, so elements already inside it when it arrives are reached too.
void quieten(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const gchar* name = factory ? GST_OBJECT_NAME(factory) : nullptr;
    if (g_strcmp0(name, "rtpredenc") == 0) {
        // Without earlier blocks and without RED for a lone primary, the
        // encoder pushes each packet as it came.
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_TYPE_UINT);
        g_value_set_uint(&value, 0);
        hold(element, "distance", &value);
        g_value_unset(&value);
        g_value_init(&value, G_TYPE_BOOLEAN);
        g_value_set_boolean(&value, FALSE);
        hold(element, "allow-no-red-blocks", &value);
        g_value_unset(&value);
    } else if (g_strcmp0(name, "rtpreddec") == 0) {
        // No RED payload type: every packet goes on as it came.
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_TYPE_INT);
        g_value_set_int(&value, -1);
        hold(element, "pt", &value);
        g_value_unset(&value);
        // The decoder takes payload types from this list as well as from "pt", so the list is held
        // empty too.
        gst_value_array_init(&value, 0);
        hold(element, "payloads", &value);
        g_value_unset(&value);
    }
    if (GST_IS_BIN(element)) {
        GstIterator* children = gst_bin_iterate_recurse(GST_BIN(element));
        gst_iterator_foreach(
            children, [](const GValue* child, gpointer) { quieten(GST_ELEMENT(g_value_get_object(child))); }, nullptr);
        gst_iterator_free(children);
    }
}

}  // namespace

void offerRed(GstSDPMessage* sdp, int opusPayload, int redPayload) {
    const QByteArray opus = QByteArray::number(opusPayload);
    const QByteArray red = QByteArray::number(redPayload);
    for (guint i = 0; i < gst_sdp_message_medias_len(sdp); ++i) {
        auto* media = const_cast<GstSDPMedia*>(gst_sdp_message_get_media(sdp, i));
        // A section that already lists the RED payload type is skipped, so a second call adds no
        // duplicate.
        if (!isAudio(media) || !hasFormat(media, opus) || hasFormat(media, red)) continue;
        // Formats stand in order of preference, so index 0 puts RED first: with Opus 111 and RED
        // 63, "111" becomes "63 111" and the fmtp reads "63 111/111".
        gst_sdp_media_insert_format(media, 0, red.constData());
        gst_sdp_media_add_attribute(media, "rtpmap", (red + " red/48000/2").constData());
        gst_sdp_media_add_attribute(media, "fmtp", (red + ' ' + opus + '/' + opus).constData());
    }
}

void answerRedWithItsOpus(GstSDPMessage* answer, int opusPayload) {
    const QByteArray opus = QByteArray::number(opusPayload);
    for (guint i = 0; i < gst_sdp_message_medias_len(answer); ++i) {
        auto* media = const_cast<GstSDPMedia*>(gst_sdp_message_get_media(answer, i));
        const int red = redIn(media);
        if (!isAudio(media) || red < 0) continue;
        const QByteArray redText = QByteArray::number(red);
        // Runs backwards because removing an attribute shifts the later ones down. The test comes
        // before the decrement, so the unsigned index stops after 0.
        for (guint a = gst_sdp_media_attributes_len(media); a-- > 0;) {
            const GstSDPAttribute* attribute = gst_sdp_media_get_attribute(media, a);
            if (g_strcmp0(attribute->key, "fmtp") == 0 && attribute->value &&
                QByteArray(attribute->value).split(' ').value(0) == redText)
                gst_sdp_media_remove_attribute(media, a);
        }
        gst_sdp_media_add_attribute(media, "fmtp", (redText + ' ' + opus + '/' + opus).constData());
        // The fmtp is replaced in either case; only a section lacking Opus gets the format and its
        // rtpmap, appended so that RED stays first.
        if (hasFormat(media, opus)) continue;
        gst_sdp_media_add_format(media, opus.constData());
        gst_sdp_media_add_attribute(media, "rtpmap", (opus + " OPUS/48000/2").constData());
    }
}

int redPayloadOf(const QString& sdp) {
    bool audio = false;
    for (const auto& line : sdp.split(QStringLiteral("\r\n"))) {
        // Each "m=" line starts a new section, so an rtpmap under video or data is not considered.
        if (line.startsWith(QLatin1String("m="))) audio = line.startsWith(QLatin1String("m=audio"));
        if (audio && line.startsWith(QLatin1String("a=rtpmap:")) &&
            line.section(QLatin1Char(' '), 1).startsWith(QLatin1String("red/48000"), Qt::CaseInsensitive))
            return line.mid(9).section(QLatin1Char(' '), 0, 0).toInt();
    }
    return -1;
}

int opusInsideRed(const QString& sdp, int redPayload, int fallback) {
    // The trailing space keeps payload type 6 from matching a line for 63.
    const QString prefix = QStringLiteral("a=fmtp:%1 ").arg(redPayload);
    for (const auto& line : sdp.split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(prefix)) continue;
        bool ok = false;
        const int inside = line.mid(prefix.size()).section(QLatin1Char('/'), 0, 0).toInt(&ok);
        // RTP payload types have seven bits. Parameters that do not start with such a number, like
        // "minptime=10", are passed over and the search goes on.
        if (ok && inside >= 0 && inside < 128) return inside;
    }
    return fallback;
}

// The signal reports only elements added after it is connected, at any depth, so call this before
// webrtcbin creates its RED elements.
void keepRedToOurselves(GstElement* pipeline) {
    g_signal_connect(pipeline, "deep-element-added",
                     G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer) { quieten(element); }), nullptr);
}

}  // namespace live_kit::rtc::gst
