// The stand-in SFU's receiving end of a simulcast publisher's peer
// connection, on werift. node-datachannel (libdatachannel 0.24) routes
// incoming RTP only by the SSRCs a description names, and LiveKit's clients
// name simulcast layers by rid only; werift demultiplexes them by the RID
// header extension. The class offers the calls of node-datachannel's
// PeerConnection that the stand-in makes on a publisher connection, so the
// rest of the stand-in is the same for both.
import {
  HashAlgorithm,
  NamedCurveAlgorithm,
  RTCPeerConnection,
  RTCRtpCodecParameters,
  SignatureAlgorithm,
  createSelfSignedCertificate,
  useAudioLevelIndication,
  useRepairedRtpStreamId,
  useSdesMid,
  useSdesRTPStreamId,
  useTransportWideCC,
} from 'werift';

// Transport-wide feedback lets the publisher's bandwidth estimate grow to its
// higher layers.
const feedback = [{ type: 'nack' }, { type: 'nack', parameter: 'pli' }, { type: 'transport-cc' }];

// One DTLS certificate for every publisher connection, made once at start
// (werift would make one for each, which a client's join waits for).
let keys = null;
export async function preparePublisherConnections() {
  keys ??= await createSelfSignedCertificate(
    { signature: SignatureAlgorithm.ecdsa_3, hash: HashAlgorithm.sha256_4 },
    NamedCurveAlgorithm.secp256r1_23,
  );
}

// One media line of the publisher: every packet of it comes to `onMessage`
// with the rid it carries ('' when it has none).
class IncomingTrack {
  constructor(transceiver) {
    this.transceiver = transceiver;
    this.listeners = [];
    this.seen = new Set();
    transceiver.onTrack.subscribe((track) => this.follow(track));
    for (const track of transceiver.receiver.tracks) this.follow(track);
  }

  follow(track) {
    if (this.seen.has(track)) return;
    this.seen.add(track);
    track.onReceiveRtp.subscribe((rtp) => {
      const buf = rtp.serialize();
      for (const listener of this.listeners) listener(buf, track.rid ?? '');
    });
  }

  mid() {
    return this.transceiver.mid;
  }

  onMessage(listener) {
    this.listeners.push(listener);
  }

  // A PLI for the stream `ssrc`.
  requestKeyframe(ssrc) {
    if (ssrc === undefined) return false;
    this.transceiver.receiver.sendRtcpPLI(ssrc).catch(() => {});
    return true;
  }
}

// The answer names no stream of its own: the stand-in sends nothing on a
// publisher's connection.
function withoutSenders(sdp) {
  return sdp
    .split(/\r?\n/)
    .filter((line) => !/^a=(msid|ssrc|ssrc-group):/.test(line))
    .join('\r\n');
}

export class PublisherConnection {
  constructor() {
    this.pc = new RTCPeerConnection({
      // No STUN server (werift's default one is on the internet): host
      // candidates only, IPv4 as the calls tests' addresses.
      iceServers: [],
      iceUseIpv6: false,
      dtls: { keys },
      codecs: {
        audio: [new RTCRtpCodecParameters({ mimeType: 'audio/opus', clockRate: 48000, channels: 2 })],
        video: [new RTCRtpCodecParameters({ mimeType: 'video/VP8', clockRate: 90000, rtcpFeedback: feedback })],
      },
      headerExtensions: {
        audio: [useSdesMid(), useAudioLevelIndication()],
        video: [useSdesMid(), useSdesRTPStreamId(), useRepairedRtpStreamId(), useTransportWideCC()],
      },
    });
    this.remote = null;
    this.steps = Promise.resolve();
    this.tracks = new Map(); // mid -> IncomingTrack
    this.trackListeners = [];
    this.descriptionListeners = [];
    this.candidateListeners = [];
    this.pc.onIceCandidate.subscribe((candidate) => {
      if (!candidate?.candidate) return;
      const line = candidate.candidate.startsWith('candidate:') ? candidate.candidate : `candidate:${candidate.candidate}`;
      for (const listener of this.candidateListeners) listener(line, candidate.sdpMid);
    });
  }

  // Steps run one after another in the order they were asked for.
  step(work) {
    this.steps = this.steps.then(work).catch((error) => console.log('sfu: publisher connection', String(error)));
    return this.steps;
  }

  onLocalDescription(listener) {
    this.descriptionListeners.push(listener);
  }

  onLocalCandidate(listener) {
    this.candidateListeners.push(listener);
  }

  onTrack(listener) {
    this.trackListeners.push(listener);
  }

  onDataChannel(listener) {
    this.pc.onDataChannel.subscribe((channel) =>
      listener({
        getLabel: () => channel.label,
        onMessage: (cb) => channel.onMessage.subscribe((data) => cb(typeof data === 'string' ? Buffer.from(data) : data)),
        close: () => channel.close(),
      }),
    );
  }

  remoteDescription() {
    return this.remote;
  }

  setRemoteDescription(sdp, type) {
    this.remote = { sdp, type };
    this.step(async () => {
      await this.pc.setRemoteDescription({ type, sdp });
      // Lines the client only receives on are answered as sending lines, not
      // rejected: the client turns them to sending ones when it publishes.
      for (const transceiver of this.pc.getTransceivers()) transceiver.setDirection('sendrecv');
      const answer = await this.pc.createAnswer();
      await this.pc.setLocalDescription(answer);
      for (const transceiver of this.pc.getTransceivers()) {
        // offerDirection is the answer's side of the offer: 'recvonly' where the client sends.
        if (this.tracks.has(transceiver.mid) || !['recvonly', 'sendrecv'].includes(transceiver.offerDirection)) continue;
        const track = new IncomingTrack(transceiver);
        this.tracks.set(transceiver.mid, track);
        for (const listener of this.trackListeners) listener(track);
      }
      const answerSdp = withoutSenders(this.pc.localDescription.sdp);
      for (const listener of this.descriptionListeners) listener(answerSdp, 'answer');
    });
  }

  addRemoteCandidate(candidate, mid) {
    this.step(() => this.pc.addIceCandidate({ candidate, sdpMid: mid }));
  }

  close() {
    this.pc.close().catch(() => {});
  }
}
