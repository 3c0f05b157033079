// The calls tests' stand-in for a LiveKit server (an SFU): LiveKit's
// two-connection signalling over "/rtc" (a 404 on "/rtc/v1", so that clients
// fall back to it), tokens checked with the test key, a subscriber peer
// connection with its "_reliable" and "_lossy" channels made at join, one
// negotiation at a time on each subscriber connection, trickle both ways,
// audio forwarded with its SSRC rewritten, speakers found by the RFC 6464
// audio level, mute, attributes, data relay with the sender stamped by the
// server, PLI relay, resume of a dropped signal connection and the
// DUPLICATE_IDENTITY leave. Of a simulcast publication all layers come in
// (on werift, see publisherConnection) and the highest one being sent is
// forwarded. Adaptive stream and dynacast: a video track a subscriber
// disabled (UpdateTrackSettings) is not forwarded to it, and a key frame is
// asked for when it is enabled again; a video publisher hears
// (SubscribedQualityUpdate) whether any subscriber wants its track at all.
//
//   node sfu.mjs --host 192.0.2.1 --port 7880 --key devkey --secret <secret>
//
// Prints "listening <host>:<port>" once it takes connections. A control
// endpoint scripts faults: POST /control with {"drop": "<identity>"} (cuts
// that participant's signal connection), {"refuseJoins": n} (the next n joins
// get HTTP 403) or {"delayJoinMs": ms} (the next join waits that long for
// its answer) or {"trackSettings": {"identity", "trackSid", "disabled"}}
// (applied as if that subscriber had sent them); GET /state lists the rooms (with
// each track's packets in, how many of them RED, and each subscriber's packets forwarded
// and whether it takes RED). SIGTERM ends it cleanly. Audio may come as RED
// (RFC 2198): a subscriber that takes RED gets it as it came, one that does not
// gets the primary Opus frame of each packet.
// QUORVEL_SFU_DEBUG=1 logs negotiations and packet counts ("sdp" adds the SDP).
import http from 'node:http';
import { appendFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { parseArgs } from 'node:util';
import { WebSocketServer } from 'ws';
import nodeDataChannel from 'node-datachannel';
import { TokenVerifier } from 'livekit-server-sdk';
import * as lk from '@livekit/protocol';
import { PublisherConnection, preparePublisherConnections } from './publisher_connection.mjs';
import { redPrimary } from './red.mjs';

const { values: args } = parseArgs({
  options: {
    host: { type: 'string', default: '127.0.0.1' },
    port: { type: 'string', default: '7880' },
    key: { type: 'string', default: 'devkey' },
    secret: { type: 'string' },
  },
});
if (!args.secret) {
  console.error('sfu: --secret is required');
  process.exit(2);
}

const verifier = new TokenVerifier(args.key, args.secret);
const OPUS_PT = 111;
const VP8_PT = 96;
// The payload type LiveKit gives RED over Opus.
const RED_PT = 63;
const AUDIO_LEVEL_URI = 'urn:ietf:params:rtp-hdrext:ssrc-audio-level';
const RESUME_WINDOW_MS = 30000;
const rooms = new Map(); // name -> { sid, name, participants: Map(sid -> participant) }
// Every data channel and track of node-datachannel the SFU has made or been
// given, for as long as it runs. The library lists each one natively until
// its close reaches JavaScript, and a collected one stays listed as a
// dangling pointer that cleanup() follows at shutdown (a segmentation fault
// or an abort): none may be collected before then.
const natives = new Set();
function kept(native) {
  natives.add(native);
  return native;
}
const faults = { refuseJoins: 0, delayJoinMs: 0 };

const id = (prefix) => prefix + randomBytes(6).toString('hex');
const log = (...words) => console.log('sfu:', ...words);
const debug = process.env.QUORVEL_SFU_DEBUG ? log : () => {};

// --- signalling -------------------------------------------------------------

function send(p, message) {
  const bytes = new lk.SignalResponse({ message }).toBinary();
  if (p.ws && p.ws.readyState === 1) p.ws.send(bytes);
  else p.queued.push(bytes); // kept for a resume
}

function trackInfo(track) {
  return new lk.TrackInfo({
    sid: track.sid,
    type: track.type,
    name: track.name,
    muted: track.muted,
    source: track.source,
    mimeType: track.type === lk.TrackType.AUDIO ? 'audio/opus' : 'video/vp8',
    mid: track.mid ?? '',
    stream: track.stream ?? '',
    disableDtx: track.disableDtx,
    disableRed: true,
    encryption: track.encryption ?? lk.Encryption_Type.NONE,
    audioFeatures: track.audioFeatures ?? [],
  });
}

function info(p, state = lk.ParticipantInfo_State.ACTIVE) {
  return new lk.ParticipantInfo({
    sid: p.sid,
    identity: p.identity,
    name: p.name,
    state,
    kind: p.kind,
    metadata: p.metadata,
    attributes: { ...p.attributes },
    joinedAt: BigInt(Math.floor(p.joinedAt / 1000)),
    joinedAtMs: BigInt(p.joinedAt),
    version: ++p.version,
    isPublisher: [...p.tracks.values()].some((t) => t.bound),
    permission: new lk.ParticipantPermission({ canSubscribe: true, canPublish: true, canPublishData: true, canUpdateMetadata: true }),
    tracks: [...p.tracks.values()].filter((t) => t.bound).map(trackInfo),
    disconnectReason: p.disconnectReason ?? lk.DisconnectReason.UNKNOWN_REASON,
  });
}

function broadcastUpdate(room, p, state, { includeSelf = false } = {}) {
  const update = { case: 'update', value: new lk.ParticipantUpdate({ participants: [info(p, state)] }) };
  for (const other of room.participants.values()) {
    if (other === p && !includeSelf) continue;
    send(other, update);
  }
}

function kindOf(claim) {
  const kinds = { standard: 0, ingress: 1, egress: 2, sip: 3, agent: 4 };
  return kinds[String(claim ?? 'standard').toLowerCase()] ?? 0;
}

// --- SDP helpers --------------------------------------------------------------

function sections(sdp) {
  // [{mid, lines}] for every m= section.
  const out = [];
  for (const line of sdp.split(/\r?\n/)) {
    if (line.startsWith('m=')) out.push({ mid: null, lines: [line] });
    else if (out.length) {
      out[out.length - 1].lines.push(line);
      if (line.startsWith('a=mid:')) out[out.length - 1].mid = line.slice(6).trim();
    }
  }
  return out;
}

function mlineOf(sdp, mid) {
  const index = sections(sdp ?? '').findIndex((s) => s.mid === mid);
  return index < 0 ? 0 : index;
}

function midAt(sdp, index) {
  return sections(sdp ?? '')[index]?.mid ?? '0';
}

// Keeps only Opus and RED (RFC 2198 over Opus) in a publisher's audio
// sections and only VP8 in its video sections (no RTX, no other codec).
function onlyOpus(sdp) {
  const lines = sdp.split(/\r?\n/);
  const out = [];
  let inAudio = false;
  let keep = new Set();
  for (const line of lines) {
    if (line.startsWith('m=')) {
      const audio = line.startsWith('m=audio');
      inAudio = audio || line.startsWith('m=video');
      if (inAudio) {
        const [m, port, proto, ...pts] = line.split(' ');
        const codec = audio ? /(opus|red)\/48000/i : /VP8\/90000/i;
        keep = new Set();
        for (const pt of pts) {
          const rtpmap = lines.find((l) => l.startsWith(`a=rtpmap:${pt} `));
          if (rtpmap && codec.test(rtpmap)) keep.add(pt);
        }
        out.push([m, port, proto, ...pts.filter((pt) => keep.has(pt))].join(' '));
        continue;
      }
    }
    if (inAudio) {
      const match = /^a=(rtpmap|fmtp|rtcp-fb):(\d+)/.exec(line);
      if (match && !keep.has(match[2])) continue;
    }
    out.push(line);
  }
  return out.join('\r\n');
}

function extensionId(sdp, mid, uri) {
  const section = sections(sdp).find((s) => s.mid === mid);
  for (const line of section?.lines ?? []) {
    const match = /^a=extmap:(\d+)(?:\/\w+)? (\S+)/.exec(line);
    if (match && match[2] === uri) return Number(match[1]);
  }
  return 0;
}

function msidOf(sdp, mid) {
  const section = sections(sdp).find((s) => s.mid === mid);
  const ids = new Set();
  for (const line of section?.lines ?? []) {
    let match = /^a=msid:(\S+)(?: (\S+))?/.exec(line);
    if (match) match.slice(1).forEach((x) => x && ids.add(x));
    match = /^a=ssrc:\d+ msid:(\S+)(?: (\S+))?/.exec(line);
    if (match) match.slice(1).forEach((x) => x && ids.add(x));
  }
  return ids;
}

// --- RTP helpers --------------------------------------------------------------

function isRtcp(buf) {
  const pt = buf[1] & 0x7f;
  return buf.length >= 2 && pt >= 64 && pt <= 95; // 192..223 without the marker bit
}

// The audio level (0..127, -dBov) of an RTP packet's RFC 6464 extension.
function audioLevel(buf, extId) {
  if (!extId || !(buf[0] & 0x10)) return null;
  const cc = buf[0] & 0x0f;
  let at = 12 + cc * 4;
  if (buf.length < at + 4 || buf.readUInt16BE(at) !== 0xbede) return null;
  const words = buf.readUInt16BE(at + 2);
  const end = at + 4 + words * 4;
  at += 4;
  while (at < end && at < buf.length) {
    const byte = buf[at];
    if (byte === 0) {
      at++;
      continue;
    }
    const extensionId = byte >> 4;
    const length = (byte & 0x0f) + 1;
    if (extensionId === extId) return buf[at + 1] & 0x7f;
    at += 1 + length;
  }
  return null;
}

// The packet for one subscriber: its SSRC and payload type, no extensions.
function rewrite(buf, ssrc, pt) {
  const cc = buf[0] & 0x0f;
  let headerEnd = 12 + cc * 4;
  let out;
  if (buf[0] & 0x10) {
    const words = buf.readUInt16BE(headerEnd + 2);
    const extEnd = headerEnd + 4 + words * 4;
    out = Buffer.concat([buf.subarray(0, headerEnd), buf.subarray(extEnd)]);
    out[0] &= ~0x10;
  } else {
    out = Buffer.from(buf);
  }
  out[1] = (out[1] & 0x80) | pt;
  out.writeUInt32BE(ssrc >>> 0, 8);
  return out;
}

// Asks a publisher for a key frame of the stream `ssrc` (by default the one
// its subscribers get): the track's own request when it can make one, else an
// RTCP PLI for that SSRC.
function requestKeyframe(track, ssrc = track.ssrc) {
  if (!track.up) return;
  let asked = false;
  try {
    asked = track.up.requestKeyframe(ssrc);
  } catch {
    asked = false;
  }
  if (asked || ssrc === undefined) return;
  const pli = Buffer.alloc(12);
  pli[0] = 0x81; // version 2, FMT 1 (PLI)
  pli[1] = 206; // payload-specific feedback
  pli.writeUInt16BE(2, 2);
  pli.writeUInt32BE(1, 4);
  pli.writeUInt32BE(ssrc >>> 0, 8);
  try {
    track.up.sendMessageBinary(pli);
  } catch (error) {
    debug('keyframe request failed', String(error));
  }
}

function isPli(buf) {
  // RTCP compound: look for PSFB (206) with FMT 1.
  let at = 0;
  while (at + 4 <= buf.length) {
    const fmt = buf[at] & 0x1f;
    const type = buf[at + 1];
    if (type === 206 && fmt === 1) return true;
    at += (buf.readUInt16BE(at + 2) + 1) * 4;
  }
  return false;
}

// --- peer connections -------------------------------------------------------

function addCandidate(pc, pending, candidateInit) {
  let init;
  try {
    init = JSON.parse(candidateInit);
  } catch {
    return;
  }
  if (!init.candidate) return;
  if (!pc || !pc.remoteDescription()) {
    pending.push(init);
    return;
  }
  const mid = init.sdpMid ?? midAt(pc.remoteDescription().sdp, init.sdpMLineIndex ?? 0);
  try {
    pc.addRemoteCandidate(init.candidate, mid);
  } catch (error) {
    log('candidate refused', String(error));
  }
}

function flushCandidates(pc, pending) {
  for (const init of pending.splice(0)) addCandidate(pc, [], JSON.stringify(init));
}

function candidateSender(p, pc, target) {
  return (candidate, mid) => {
    const sdp = pc.localDescription()?.sdp;
    const candidateInit = JSON.stringify({ candidate, sdpMid: mid, sdpMLineIndex: mlineOf(sdp, mid) });
    send(p, { case: 'trickle', value: new lk.TrickleRequest({ candidateInit, target }) });
  };
}

function makeSubscriber(p) {
  const pc = new nodeDataChannel.PeerConnection(`sub-${p.sid}`, { iceServers: [], disableAutoNegotiation: true, forceMediaTransport: true });
  p.subscriber = pc;
  pc.onLocalDescription((sdp, type) => {
    if (type !== 'offer') return;
    if (process.env.QUORVEL_SFU_DEBUG === 'sdp') debug('offer to', p.identity, sdp);
    send(p, { case: 'offer', value: new lk.SessionDescription({ type: 'offer', sdp, id: ++p.offerId }) });
  });
  pc.onLocalCandidate(candidateSender(p, pc, lk.SignalTarget.SUBSCRIBER));
  p.channels.set('_reliable', kept(pc.createDataChannel('_reliable', {})));
  p.channels.set('_lossy', kept(pc.createDataChannel('_lossy', { unordered: true, maxRetransmits: 0 })));
}

// One negotiation at a time on a subscriber connection: an offer waits for
// the answer to the last one.
function negotiate(p) {
  if (!p.subscriber) return;
  if (p.negotiating) {
    p.negotiateAgain = true;
    return;
  }
  p.negotiating = true;
  p.negotiateAgain = false;
  debug('offering to', p.identity);
  p.subscriber.setLocalDescription('offer');
}

function onSubscriberAnswer(p, sdp) {
  debug('subscriber answer from', p.identity, p.negotiating, process.env.QUORVEL_SFU_DEBUG === 'sdp' ? sdp : '');
  if (!p.subscriber || !p.negotiating) return;
  p.subscriber.setRemoteDescription(sdp, 'answer');
  noteRedAnswers(p, sdp);
  flushCandidates(p.subscriber, p.subscriberCandidates);
  p.negotiating = false;
  if (p.negotiateAgain) negotiate(p);
}

function onPublisherOffer(room, p, sdp) {
  if (!p.publisher) {
    const pc = publisherConnection(p, sdp);
    p.publisher = pc;
    pc.onLocalDescription((answer, type) => {
      if (type !== 'answer') return;
      if (pc.simulcast === false) answer = declineSimulcast(answer);
      const told = redFirst(p, answer);
      if (process.env.QUORVEL_SFU_DEBUG === 'sdp') debug('publisher answer to', p.identity, told);
      send(p, { case: 'answer', value: new lk.SessionDescription({ type: 'answer', sdp: told, id: p.offerId }) });
    });
    pc.onLocalCandidate(candidateSender(p, pc, lk.SignalTarget.PUBLISHER));
    pc.onDataChannel((channel) => {
      kept(channel);
      channel.onMessage((message) => relayData(room, p, channel.getLabel(), message));
    });
    pc.onTrack((upTrack) => {
      kept(upTrack);
      p.upTracks.set(upTrack.mid(), upTrack);
      bindPending(room, p);
    });
  }
  if (process.env.QUORVEL_SFU_DEBUG === 'sdp') debug('publisher offer from', p.identity, sdp);
  p.lastOffer = onlyOpus(sdp);
  p.publisher.setRemoteDescription(p.lastOffer, 'offer');
  flushCandidates(p.publisher, p.publisherCandidates);
  bindPending(room, p);
}

function directionOf(sdp, mid) {
  const section = sections(sdp).find((s) => s.mid === mid);
  const line = section?.lines.find((l) => /^a=(sendrecv|sendonly|recvonly|inactive)$/.test(l));
  return line ? line.slice(2) : 'sendrecv';
}

// Publications meet their media lines: a publication is carried by the line
// whose msid names its cid, else by the first sending line of its kind. Lines
// come as tracks (a line a client reuses for sending comes once, at first).
function bindPending(room, p) {
  const offer = p.lastOffer ?? '';
  const taken = new Set([...p.tracks.values()].filter((t) => t.bound).map((t) => t.mid));
  for (const track of p.tracks.values()) {
    if (track.bound) continue;
    const kind = track.type === lk.TrackType.AUDIO ? 'audio' : 'video';
    const candidates = sections(offer).filter(
      (s) => s.lines[0].startsWith(`m=${kind}`) && !taken.has(s.mid) && /send/.test(directionOf(offer, s.mid)),
    );
    const section = candidates.find((s) => msidOf(offer, s.mid).has(track.cid)) ?? candidates[0];
    const upTrack = section && p.upTracks.get(section.mid);
    if (!upTrack) continue;
    taken.add(section.mid);
    bindTrack(room, p, track, upTrack);
  }
}

function bindTrack(room, p, track, upTrack) {
  const mid = upTrack.mid();
  track.bound = true;
  track.mid = mid;
  track.up = upTrack;
  track.levelId = extensionId(p.lastOffer, mid, AUDIO_LEVEL_URI);
  track.redPt = redPayloadType(p.lastOffer, mid);
  track.down = new Map(); // subscriber sid -> { track, ssrc, disabled, forwarded }
  track.packets = 0;
  upTrack.onMessage((packet, rid) => {
    if (isRtcp(packet)) return;
    const buf = layerPacket(track, rid, packet);
    if (!buf) return;
    track.ssrc = buf.readUInt32BE(8);
    const packets = ++track.packets;
    if (packets % 250 === 1) debug('rtp from', p.identity, packets, 'pt', buf[1] & 0x7f, 'bytes', buf.length, 'level', audioLevel(buf, track.levelId));
    const level = audioLevel(buf, track.levelId);
    if (level !== null) noteLevel(room, p, level);
    noteAudio(track, buf);
    for (const down of track.down.values()) {
      if (down.disabled || !down.track.isOpen()) continue;
      const out = packetFor(track, down, buf);
      if (!out) continue;
      down.track.sendMessageBinary(out);
      down.forwarded++;
    }
  });
  log('published', p.identity, track.sid, 'on', mid);
  noteRidOnlyLayers(p, track);
  broadcastUpdate(room, p, lk.ParticipantInfo_State.ACTIVE, { includeSelf: true });
  for (const other of room.participants.values()) {
    if (other !== p && other.autoSubscribe) subscribe(other, p, track);
  }
  tellWanted(p, track);
}

// --- simulcast ----------------------------------------------------------------

// A publisher's connection: werift's when its first offer has simulcast
// layers, which it takes in by their rids; else node-datachannel's, the
// stand-in's proven one, which routes incoming RTP only by the SSRCs a
// description names and so cannot take in layers named by rid only.
function publisherConnection(p, offer) {
  if (/^a=simulcast:/m.test(offer)) return new PublisherConnection();
  const pc = new nodeDataChannel.PeerConnection(`pub-${p.sid}`, { iceServers: [], forceMediaTransport: true });
  pc.simulcast = false;
  return pc;
}

// On a node-datachannel connection the answer declines simulcast rather than
// echo the offer's send-direction rid lines (no answer may carry them); the
// publisher then sends its first layer only, which still names no SSRC.
function declineSimulcast(answer) {
  return answer
    .split(/\r?\n/)
    .filter((line) => !/^a=(rid|simulcast):/.test(line))
    .join('\r\n');
}

// Says so when a publication's media cannot reach its subscribers: layers
// named by rid only on a node-datachannel connection.
function noteRidOnlyLayers(p, track) {
  if (p.publisher?.simulcast !== false) return;
  const lines = sections(p.lastOffer ?? '').find((s) => s.mid === track.mid)?.lines ?? [];
  if (lines.some((line) => line.startsWith('a=ssrc:'))) return;
  const rids = lines.filter((line) => line.startsWith('a=rid:')).map((line) => line.slice(6).split(' ')[0]);
  if (rids.length) log('cannot receive', p.identity, track.sid, 'simulcast layers named by rid only:', rids.join(' '));
}

// LiveKit's rids, lowest to highest.
const LAYERS = ['q', 'h', 'f'];
// A layer that sent nothing for this long has stopped (its publisher paused
// it, as it does when its bandwidth estimate falls).
const LAYER_STOPPED_MS = 600;
// Key frame requests while waiting to switch layers come at most this often.
const LAYER_KEYFRAME_MS = 500;

// Where an RTP packet's payload starts.
function payloadOffset(buf) {
  let at = 12 + (buf[0] & 0x0f) * 4;
  if (buf[0] & 0x10 && buf.length >= at + 4) at += 4 + buf.readUInt16BE(at + 2) * 4;
  return at;
}

// Whether a VP8 packet (RFC 7741) starts a key frame.
function startsVp8KeyFrame(buf) {
  let at = payloadOffset(buf);
  if (at >= buf.length) return false;
  const first = buf[at++];
  if (!(first & 0x10) || (first & 0x07) !== 0) return false; // S set, partition 0
  if (first & 0x80) {
    const extension = buf[at++];
    if (extension & 0x80) at += buf[at] & 0x80 ? 2 : 1; // picture id
    if (extension & 0x40) at++; // TL0PICIDX
    if (extension & 0x30) at++; // TID/KEYIDX
  }
  return at < buf.length && (buf[at] & 0x01) === 0;
}

// The packet of a publication its subscribers get, or null. A publication of
// one layer goes through as it is. Of a simulcast publication (its packets
// carry a rid) all layers come in and one goes out: the highest that is
// sending, switched to at a key frame of it (asked for), with sequence numbers
// and timestamps going on from the last packet sent, so that the subscribers
// see one stream.
function layerPacket(track, rid, packet) {
  if (!rid) return packet;
  const now = Date.now();
  track.layers ??= new Map(); // rid -> { ssrc, packets, lastAt }
  const layer = track.layers.get(rid) ?? { ssrc: packet.readUInt32BE(8), packets: 0, lastAt: 0 };
  layer.packets++;
  layer.lastAt = now;
  track.layers.set(rid, layer);
  const sending = [...track.layers.keys()].filter((r) => now - track.layers.get(r).lastAt < LAYER_STOPPED_MS);
  const best = sending.sort((a, b) => LAYERS.indexOf(b) - LAYERS.indexOf(a))[0];
  if (best !== track.layer && rid === best && startsVp8KeyFrame(packet)) switchLayer(track, rid, packet);
  else if (best !== track.layer && now - (track.layerKeyframeAt ?? 0) >= LAYER_KEYFRAME_MS) {
    track.layerKeyframeAt = now;
    requestKeyframe(track, track.layers.get(best).ssrc);
  }
  if (rid !== track.layer) return null;
  const out = Buffer.from(packet);
  out.writeUInt16BE((packet.readUInt16BE(2) + track.seqOffset) & 0xffff, 2);
  out.writeUInt32BE((packet.readUInt32BE(4) + track.timestampOffset) >>> 0, 4);
  track.lastSeq = out.readUInt16BE(2);
  track.lastTimestamp = out.readUInt32BE(4);
  return out;
}

function switchLayer(track, rid, packet) {
  const seq = packet.readUInt16BE(2);
  const timestamp = packet.readUInt32BE(4);
  if (track.layer === undefined) {
    track.seqOffset = 0;
    track.timestampOffset = 0;
  } else {
    // The next sequence number, and a frame interval (at 30 fps) later.
    track.seqOffset = (track.lastSeq + 1 - seq) & 0xffff;
    track.timestampOffset = (track.lastTimestamp + 3000 - timestamp) >>> 0;
  }
  debug('forwarding layer', rid, 'of', track.sid, 'instead of', track.layer ?? 'none');
  track.layer = rid;
}

// Dynacast: a video publisher hears whether any subscriber wants its track.
// The stand-in forwards one layer, so every quality is wanted or none is.
function tellWanted(publisher, track) {
  if (!track.bound || track.type !== lk.TrackType.VIDEO) return;
  const wanted = [...track.down.values()].some((down) => !down.disabled);
  if (track.wanted === wanted) return;
  track.wanted = wanted;
  const qualities = () =>
    [lk.VideoQuality.LOW, lk.VideoQuality.MEDIUM, lk.VideoQuality.HIGH].map(
      (quality) => new lk.SubscribedQuality({ quality, enabled: wanted }),
    );
  debug('dynacast', publisher.identity, track.sid, wanted ? 'wanted' : 'unwanted');
  send(publisher, {
    case: 'subscribedQualityUpdate',
    value: new lk.SubscribedQualityUpdate({
      trackSid: track.sid,
      subscribedQualities: qualities(),
      subscribedCodecs: [new lk.SubscribedCodec({ codec: 'vp8', qualities: qualities() })],
    }),
  });
}

// Adaptive stream: a subscriber disables a track it shows nowhere, and
// enables it again with the size it paints it at.
function applyTrackSettings(room, subscriber, settings) {
  for (const sid of settings.trackSids) {
    for (const publisher of room.participants.values()) {
      const track = publisher.tracks.get(sid);
      const down = track?.down?.get(subscriber.sid);
      if (!down) continue;
      const wasDisabled = down.disabled;
      down.disabled = settings.disabled;
      down.width = settings.width;
      down.height = settings.height;
      debug('track settings', subscriber.identity, sid, settings.disabled ? 'disabled' : `${settings.width}x${settings.height}`);
      // Nothing decodes after the gap before a key frame.
      if (wasDisabled && !down.disabled && track.type === lk.TrackType.VIDEO) requestKeyframe(track);
      tellWanted(publisher, track);
    }
  }
}

function subscribe(subscriber, publisher, track) {
  if (!subscriber.subscriber || track.down.has(subscriber.sid)) return;
  const mid = `t${++subscriber.nextMid}`;
  const ssrc = randomBytes(4).readUInt32BE(0) || 1;
  const audio = track.type === lk.TrackType.AUDIO;
  const media = audio ? new nodeDataChannel.Audio(mid, 'SendOnly') : new nodeDataChannel.Video(mid, 'SendOnly');
  if (audio) offerAudioCodecs(media);
  else media.addVP8Codec(VP8_PT);
  media.addSSRC(ssrc, `cname-${publisher.sid}`, `${publisher.sid}|${track.sid}`, track.sid);
  const downTrack = kept(subscriber.subscriber.addTrack(media));
  downTrack.onMessage((buf) => {
    if (isRtcp(buf) && isPli(buf)) requestKeyframe(track);
  });
  track.down.set(subscriber.sid, { track: downTrack, ssrc, mid, red: false, disabled: false, forwarded: 0 });
  downTrack.onOpen(() => {
    debug('down track open', subscriber.identity, track.sid);
    // A new subscriber decodes nothing before a key frame.
    if (!audio) requestKeyframe(track);
  });
  negotiate(subscriber);
  tellWanted(publisher, track);
  debug('subscribed', subscriber.identity, 'to', track.sid, 'on', mid);
}

// --- redundant audio (RED) ---------------------------------------------------
//
// A publisher may send its audio as RED (RFC 2198, the current Opus frame and
// one or two earlier ones). A subscriber is offered RED before Opus; one whose
// answer takes RED gets the packets as they came, one that does not gets the
// primary Opus frame of each. Plain Opus publishers go to both as they are.

// The payload type "red/48000/2" has in the section `mid`, or null.
function redPayloadType(sdp, mid) {
  const section = sections(sdp ?? '').find((s) => s.mid === mid);
  for (const line of section?.lines ?? []) {
    const match = /^a=rtpmap:(\d+) red\/48000/i.exec(line);
    if (match) return Number(match[1]);
  }
  return null;
}

// The publisher answer as the publisher reads it: RED first in every audio
// section that has it, unless the track it carries was published with RED
// off, so that a client sends RED (LiveKit's server prefers it the same way).
function redFirst(p, sdp) {
  const offMids = new Set(
    sections(p.lastOffer ?? '')
      .filter((s) => [...p.tracks.values()].some((t) => t.disableRed && msidOf(p.lastOffer, s.mid).has(t.cid)))
      .map((s) => s.mid),
  );
  const mids = sections(sdp).map((s) => s.mid);
  let index = -1;
  return sdp
    .split('\r\n')
    .map((line) => {
      if (line.startsWith('m=')) index++;
      if (!line.startsWith('m=audio') || offMids.has(mids[index])) return line;
      const [m, port, proto, ...pts] = line.split(' ');
      const red = pts.filter((pt) => new RegExp(`^a=rtpmap:${pt} red/48000`, 'im').test(sdp));
      return [m, port, proto, ...red, ...pts.filter((pt) => !red.includes(pt))].join(' ');
    })
    .join('\r\n');
}

function offerAudioCodecs(media) {
  media.addAudioCodec(RED_PT, 'red/48000/2', `${OPUS_PT}/${OPUS_PT}`);
  media.addOpusCodec(OPUS_PT);
}

// Which of the subscriber's down tracks take RED, from its answer.
function noteRedAnswers(p, sdp) {
  for (const room of rooms.values()) {
    if (room.participants.get(p.sid) !== p) continue;
    for (const other of room.participants.values()) {
      for (const track of other.tracks.values()) {
        const down = track.down?.get(p.sid);
        if (down && track.type === lk.TrackType.AUDIO) down.red = redPayloadType(sdp, down.mid) === RED_PT;
      }
    }
  }
}

// The RTP packet that goes to `down` for the publisher's packet `buf`; null
// for a RED packet that cannot be taken apart for a subscriber without RED.
function packetFor(track, down, buf) {
  if (track.type !== lk.TrackType.AUDIO) return rewrite(buf, down.ssrc, VP8_PT);
  const red = track.redPt !== null && (buf[1] & 0x7f) === track.redPt;
  if (!red) return rewrite(buf, down.ssrc, OPUS_PT);
  if (down.red) return rewrite(buf, down.ssrc, RED_PT);
  const plain = rewrite(buf, down.ssrc, OPUS_PT);
  const header = 12 + (plain[0] & 0x0f) * 4;
  const primary = redPrimary(plain.subarray(header));
  return primary ? Buffer.concat([plain.subarray(0, header), primary]) : null;
}

// Counts a track's RED packets (for /state) and, with
// QUORVEL_SFU_CAPTURE=<file>, writes the first audio payloads of each track
// (payload type and bytes in hex, one JSON object a line) for checking what a
// publisher's frame encryption covers.
function noteAudio(track, buf) {
  if (track.redPt !== null && (buf[1] & 0x7f) === track.redPt) track.redPackets = (track.redPackets ?? 0) + 1;
  const file = process.env.QUORVEL_SFU_CAPTURE;
  if (!file || track.type !== lk.TrackType.AUDIO || (track.captured = (track.captured ?? 0) + 1) > 100) return;
  const header = 12 + (buf[0] & 0x0f) * 4;
  const extension = buf[0] & 0x10 ? 4 + buf.readUInt16BE(header + 2) * 4 : 0;
  const payload = buf.subarray(header + extension);
  appendFileSync(file, JSON.stringify({ track: track.sid, pt: buf[1] & 0x7f, redPt: track.redPt, payload: payload.toString('hex') }) + '\n');
}

function subscribeToEveryone(room, p) {
  for (const other of room.participants.values()) {
    if (other === p) continue;
    for (const track of other.tracks.values()) if (track.bound) subscribe(p, other, track);
  }
}

// --- speakers ---------------------------------------------------------------

function noteLevel(room, p, level) {
  // Exponential average of the loudness; 127 is silence.
  p.level = p.level === undefined ? level : p.level * 0.9 + level * 0.1;
  const now = Date.now();
  if (now - (p.levelSentAt ?? 0) < 300) return;
  const active = p.level < 50;
  if (active === p.speaking && !active) return;
  p.levelSentAt = now;
  p.speaking = active;
  const speaker = new lk.SpeakerInfo({ sid: p.sid, level: active ? Math.pow(10, -p.level / 20) : 0, active });
  for (const other of room.participants.values()) {
    send(other, { case: 'speakersChanged', value: new lk.SpeakersChanged({ speakers: [speaker] }) });
  }
}

// --- data -------------------------------------------------------------------

function relayData(room, p, label, message) {
  let packet;
  try {
    packet = lk.DataPacket.fromBinary(new Uint8Array(message));
  } catch {
    return;
  }
  // The sender is who the server says it is, never what the packet claims;
  // only an agent may send in another's name (a user's transcript), as
  // LiveKit's server lets it.
  const onBehalf = p.kind === kindOf('agent') && packet.participantIdentity && packet.value?.case !== 'user';
  if (!onBehalf) packet.participantIdentity = p.identity;
  packet.participantSid = p.sid;
  if (packet.value?.case === 'user') {
    packet.value.value.participantIdentity = p.identity;
    packet.value.value.participantSid = p.sid;
  }
  const only = new Set([
    ...packet.destinationIdentities,
    ...(packet.value?.case === 'user' ? packet.value.value.destinationIdentities : []),
  ]);
  const bytes = Buffer.from(packet.toBinary());
  for (const other of room.participants.values()) {
    if (other === p || (only.size && !only.has(other.identity))) continue;
    const channel = other.channels.get(label === '_lossy' ? '_lossy' : '_reliable');
    if (channel?.isOpen()) channel.sendMessageBinary(bytes);
  }
}

// --- participants -------------------------------------------------------------

function closeParticipant(room, p, reason) {
  clearTimeout(p.resumeTimer);
  room.participants.delete(p.sid);
  p.disconnectReason = reason;
  for (const other of room.participants.values()) {
    for (const track of other.tracks.values()) {
      if (track.down?.delete(p.sid)) tellWanted(other, track);
    }
  }
  for (const channel of p.channels.values()) channel.close?.();
  p.publisher?.close();
  p.subscriber?.close();
  p.publisher = p.subscriber = null;
  broadcastUpdate(room, p, lk.ParticipantInfo_State.DISCONNECTED);
  if (room.participants.size === 0) rooms.delete(room.name);
  log('left', p.identity, lk.DisconnectReason[reason]);
}

function onRequest(room, p, request) {
  const { case: kind, value } = request.message;
  switch (kind) {
    case 'offer':
      onPublisherOffer(room, p, value.sdp);
      break;
    case 'answer':
      onSubscriberAnswer(p, value.sdp);
      break;
    case 'trickle':
      if (value.target === lk.SignalTarget.PUBLISHER) addCandidate(p.publisher, p.publisherCandidates, value.candidateInit);
      else addCandidate(p.subscriber, p.subscriberCandidates, value.candidateInit);
      break;
    case 'addTrack': {
      const track = {
        sid: id('TR_'),
        cid: value.cid,
        name: value.name,
        type: value.type,
        source: value.source,
        muted: value.muted,
        disableDtx: value.disableDtx,
        disableRed: value.disableRed,
        stream: value.stream,
        audioFeatures: value.audioFeatures,
        encryption: value.encryption,
        bound: false,
      };
      p.tracks.set(track.sid, track);
      send(p, { case: 'trackPublished', value: new lk.TrackPublishedResponse({ cid: value.cid, track: trackInfo(track) }) });
      break;
    }
    case 'mute': {
      debug('mute', p.identity, value.sid, value.muted);
      const track = p.tracks.get(value.sid);
      if (!track) break;
      track.muted = value.muted;
      broadcastUpdate(room, p, lk.ParticipantInfo_State.ACTIVE, { includeSelf: true });
      break;
    }
    case 'updateMetadata': {
      for (const [key, text] of Object.entries(value.attributes)) {
        if (text === '') delete p.attributes[key];
        else p.attributes[key] = text;
      }
      if (value.name) p.name = value.name;
      if (value.metadata) p.metadata = value.metadata;
      send(p, {
        case: 'requestResponse',
        value: new lk.RequestResponse({ requestId: value.requestId, reason: lk.RequestResponse_Reason.OK }),
      });
      broadcastUpdate(room, p, lk.ParticipantInfo_State.ACTIVE, { includeSelf: true });
      break;
    }
    case 'subscription':
      if (value.subscribe) {
        for (const sid of value.trackSids) {
          for (const other of room.participants.values()) {
            const track = other.tracks.get(sid);
            if (track?.bound) subscribe(p, other, track);
          }
        }
      }
      break;
    case 'trackSetting':
      applyTrackSettings(room, p, value);
      break;
    case 'ping':
      send(p, { case: 'pong', value: BigInt(Date.now()) });
      break;
    case 'pingReq':
      send(p, { case: 'pongResp', value: new lk.Pong({ lastPingTimestamp: value.timestamp, timestamp: BigInt(Date.now()) }) });
      break;
    case 'leave':
      closeParticipant(room, p, lk.DisconnectReason.CLIENT_INITIATED);
      p.ws?.close();
      break;
    default:
      debug('request', kind, 'from', p.identity);
      break; // sync state and the rest: nothing to do here
  }
}

function attach(room, p, ws) {
  p.ws = ws;
  ws.on('message', (data) => {
    let request;
    try {
      request = lk.SignalRequest.fromBinary(new Uint8Array(data));
    } catch {
      return;
    }
    if (room.participants.get(p.sid) === p) onRequest(room, p, request);
  });
  ws.on('close', () => {
    if (p.ws !== ws) return;
    p.ws = null;
    if (room.participants.get(p.sid) !== p) return;
    // The participant may come back with its sid; until then it stays.
    p.resumeTimer = setTimeout(() => {
      if (!p.ws && room.participants.get(p.sid) === p) closeParticipant(room, p, lk.DisconnectReason.SIGNAL_CLOSE);
    }, RESUME_WINDOW_MS);
  });
}

async function join(ws, claims, query) {
  const roomName = claims.video?.room ?? 'room';
  let room = rooms.get(roomName);
  if (!room) {
    room = { sid: id('RM_'), name: roomName, participants: new Map() };
    rooms.set(roomName, room);
  }
  const identity = claims.sub;

  if (query.get('reconnect') === '1') {
    const p = room.participants.get(query.get('sid') ?? '');
    if (!p || p.identity !== identity) {
      ws.send(new lk.SignalResponse({
        message: { case: 'leave', value: new lk.LeaveRequest({ reason: lk.DisconnectReason.STATE_MISMATCH, action: lk.LeaveRequest_Action.DISCONNECT }) },
      }).toBinary());
      ws.close();
      return;
    }
    clearTimeout(p.resumeTimer);
    if (p.ws && p.ws !== ws) p.ws.terminate();
    attach(room, p, ws);
    send(p, { case: 'reconnect', value: new lk.ReconnectResponse({ iceServers: [] }) });
    for (const bytes of p.queued.splice(0)) ws.send(bytes);
    log('resumed', identity);
    return;
  }

  // The same identity again: the first one is told why it goes.
  for (const old of room.participants.values()) {
    if (old.identity !== identity) continue;
    send(old, {
      case: 'leave',
      value: new lk.LeaveRequest({ canReconnect: false, reason: lk.DisconnectReason.DUPLICATE_IDENTITY, action: lk.LeaveRequest_Action.DISCONNECT }),
    });
    const oldWs = old.ws;
    closeParticipant(room, old, lk.DisconnectReason.DUPLICATE_IDENTITY);
    setTimeout(() => oldWs?.close(), 200);
  }

  const p = {
    sid: id('PA_'),
    identity,
    name: claims.name ?? identity,
    kind: kindOf(claims.kind),
    metadata: claims.metadata ?? '',
    attributes: { ...(claims.attributes ?? {}) },
    joinedAt: Date.now(),
    version: 0,
    autoSubscribe: query.get('auto_subscribe') !== '0',
    tracks: new Map(),
    upTracks: new Map(),
    channels: new Map(),
    queued: [],
    publisherCandidates: [],
    subscriberCandidates: [],
    offerId: 0,
    nextMid: 0,
    negotiating: false,
    negotiateAgain: false,
  };
  attach(room, p, ws);
  const others = [...room.participants.values()];
  room.participants.set(p.sid, p);

  const delay = faults.delayJoinMs;
  faults.delayJoinMs = 0;
  if (delay > 0) await new Promise((resolve) => setTimeout(resolve, delay));
  if (room.participants.get(p.sid) !== p) return;

  send(p, {
    case: 'join',
    value: new lk.JoinResponse({
      room: new lk.Room({ sid: room.sid, name: room.name, numParticipants: room.participants.size }),
      participant: info(p),
      otherParticipants: others.map((o) => info(o)),
      serverVersion: '1.9.0',
      subscriberPrimary: true,
      pingInterval: 5,
      pingTimeout: 15,
    }),
  });
  makeSubscriber(p);
  if (p.autoSubscribe) subscribeToEveryone(room, p);
  negotiate(p);
  broadcastUpdate(room, p, lk.ParticipantInfo_State.ACTIVE);
  log('joined', identity, 'in', room.name);
}

// --- HTTP ---------------------------------------------------------------------

function state() {
  return [...rooms.values()].map((room) => ({
    name: room.name,
    participants: [...room.participants.values()].map((p) => ({
      sid: p.sid,
      identity: p.identity,
      connected: Boolean(p.ws),
      attributes: p.attributes,
      tracks: [...p.tracks.values()].map((t) => ({
        sid: t.sid,
        bound: t.bound,
        muted: t.muted,
        source: lk.TrackSource[t.source],
        packets: t.packets ?? 0,
        layer: t.layer ?? null,
        layers: Object.fromEntries([...(t.layers?.entries() ?? [])].map(([rid, layer]) => [rid, layer.packets])),
        redPackets: t.redPackets ?? 0,
        wanted: t.wanted ?? null,
        down: [...(t.down?.entries() ?? [])].map(([sid, down]) => ({
          identity: room.participants.get(sid)?.identity,
          disabled: down.disabled,
          width: down.width ?? 0,
          height: down.height ?? 0,
          forwarded: down.forwarded,
          red: down.red ?? false,
        })),
      })),
    })),
  }));
}

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://sfu');
  if (url.pathname === '/state') {
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify(state()));
    return;
  }
  if (url.pathname === '/control' && req.method === 'POST') {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      let command;
      try {
        command = JSON.parse(body || '{}');
      } catch {
        res.writeHead(400).end('bad json');
        return;
      }
      if (command.refuseJoins !== undefined) faults.refuseJoins = Number(command.refuseJoins);
      if (command.delayJoinMs !== undefined) faults.delayJoinMs = Number(command.delayJoinMs);
      let dropped = 0;
      if (command.drop !== undefined) {
        for (const room of rooms.values()) {
          for (const p of room.participants.values()) {
            if (p.identity === command.drop && p.ws) {
              p.ws.terminate();
              dropped++;
            }
          }
        }
      }
      let applied = 0;
      if (command.trackSettings !== undefined) {
        const { identity, trackSid, disabled = false, width = 0, height = 0 } = command.trackSettings;
        for (const room of rooms.values()) {
          for (const p of room.participants.values()) {
            if (p.identity !== identity) continue;
            applyTrackSettings(room, p, new lk.UpdateTrackSettings({ trackSids: [trackSid], disabled, width, height }));
            applied++;
          }
        }
      }
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ ok: true, dropped, applied }));
    });
    return;
  }
  res.writeHead(404).end('not found');
});

const sockets = new WebSocketServer({ noServer: true });

server.on('upgrade', async (req, socket, head) => {
  const url = new URL(req.url, 'http://sfu');
  const refuse = (status, text) => {
    socket.end(`HTTP/1.1 ${status} ${text}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n`);
  };
  if (url.pathname !== '/rtc') {
    refuse(404, 'Not Found'); // "/rtc/v1" among others: the client falls back to "/rtc"
    return;
  }
  const header = req.headers.authorization ?? '';
  const token = header.startsWith('Bearer ') ? header.slice(7) : url.searchParams.get('access_token');
  let claims;
  try {
    claims = await verifier.verify(token ?? '');
  } catch {
    refuse(401, 'Unauthorized');
    return;
  }
  if (!claims.video?.roomJoin || !claims.sub) {
    refuse(401, 'Unauthorized');
    return;
  }
  if (url.searchParams.get('reconnect') !== '1' && faults.refuseJoins > 0) {
    faults.refuseJoins--;
    refuse(403, 'Forbidden');
    return;
  }
  sockets.handleUpgrade(req, socket, head, (ws) => {
    join(ws, claims, url.searchParams).catch((error) => log('join failed', String(error)));
  });
});

function shutdown() {
  for (const room of [...rooms.values()]) {
    for (const p of [...room.participants.values()]) {
      p.publisher?.close();
      p.subscriber?.close();
      p.ws?.terminate();
    }
  }
  rooms.clear();
  sockets.close();
  server.close();
  nodeDataChannel.cleanup();
  process.exit(0);
}
process.on('SIGTERM', shutdown);
process.on('SIGINT', shutdown);

await preparePublisherConnections();
server.listen(Number(args.port), args.host, () => {
  console.log(`listening ${args.host}:${server.address().port}`);
});
