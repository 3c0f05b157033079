#pragma once

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <QString>

namespace live_kit::rtc::gst {

// Redundant audio (RFC 2198) with webrtcbin 1.22, which packs and unpacks RED
// itself once a description names it: at the RTP level, after our frame
// encryption, which is not the form LiveKit's clients encrypt (the whole RED
// payload as one frame). So we pack and unpack RED ourselves, around the
// encryption, and keep webrtcbin's own RED elements out of the way.

// Offers "red/48000/2" (fmtp "<opus>/<opus>") before Opus in the audio
// sections that carry Opus.
void offerRed(GstSDPMessage* sdp, int opusPayload, int redPayload);

// webrtcbin answers an offer of RED before Opus with RED alone and a broken
// fmtp: the answer gets the Opus that the RED carries back, after RED, with
// the fmtp "<opus>/<opus>".
void answerRedWithItsOpus(GstSDPMessage* answer, int opusPayload);

// The payload type a description gives RED in an audio section; -1 for none.
int redPayloadOf(const QString& sdp);

// The payload type of the Opus frames a RED payload type carries, by its
// "a=fmtp:<red> <opus>/<opus>"; `fallback` when the description says none.
int opusInsideRed(const QString& sdp, int redPayload, int fallback);

// Makes webrtcbin's own RED encoder and decoder in `pipeline` pass packets
// through untouched, whenever webrtcbin makes them.
void keepRedToOurselves(GstElement* pipeline);

}  // namespace live_kit::rtc::gst
