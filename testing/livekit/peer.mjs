// A scripted LiveKit participant on @livekit/rtc-node (LiveKit's own client),
// for the calls tests. It joins with a token it mints with the test key, for
// any identity, kind and attributes; it can publish a tone, reports what it
// hears, and sends and receives text.
//
//   node peer.mjs --url ws://192.0.2.1:7880 --room r1 --identity bob
//                 [--name Bob] [--kind agent] [--attributes '{"k":"v"}']
//                 --key devkey --secret <secret> [--e2ee-key <shared key>]
//
// Events, one JSON object a line on stdout:
//   {"event":"connected","identity","sid","participants":[identities]}
//   {"event":"joined"|"left","identity"}
//   {"event":"attributes","identity","attributes"}
//   {"event":"text","topic","text","from"}
//   {"event":"heard","identity","frequency","rms"}     every 500 ms of loud audio
//   {"event":"onset","identity","atMs"}                 loud audio after silence
//   {"event":"tone","on","atMs"}                         our tone switched
//   {"event":"muted","identity","muted"}               a remote track (un)muted
//   {"event":"subscribed","identity","kind","source","encryption"}
//                                                       a remote track (kind and
//                                                       source as LiveKit's enum
//                                                       names, encryption "GCM"
//                                                       or "NONE")
//   {"event":"speakers","identities":[...]}            the active speakers
//   {"event":"video","identity","width","height","frames"}
//                                                       decoded video of a remote
//                                                       track: its first frame, a
//                                                       new size, then every 2 s
//   {"event":"reconnecting"|"reconnected"}
//   {"event":"disconnected","reason"}
//   {"event":"error","message"}
// Commands, one JSON object a line on stdin:
//   {"cmd":"publish","frequency":660[,"red":false]}
//                                       publish the microphone track (silent;
//                                       RED on unless "red" is false)
//   {"cmd":"tone","on":true}            the tone starts (or stops) now
//   {"cmd":"camera","width":640,"height":360[,"simulcast":true]}
//                                       publish a camera track of a moving
//                                       pattern (15 fps, VP8, one layer or
//                                       the client's simulcast layers)
//   {"cmd":"text","topic":"lk.chat","text":"..."}
//   {"cmd":"attributes","attributes":{...}}
//   {"cmd":"preconnect","bytes":32000,"sampleRate":48000[,"frequency":660]}
//                                       sends that many bytes of silence (or of
//                                       the tone) as the agent's pre-connect
//                                       audio stream
//   {"cmd":"leave"}
// A transcript on "lk.transcription" comes as
//   {"event":"transcript","text","from","segment","final"}
import { parseArgs } from 'node:util';
import {
  AudioSource,
  AudioStream,
  DisconnectReason,
  EncryptionType,
  LocalAudioTrack,
  LocalVideoTrack,
  Room,
  RoomEvent,
  TrackKind,
  TrackPublishOptions,
  TrackSource,
  VideoBufferType,
  VideoCodec,
  VideoFrame,
  VideoSource,
  VideoStream,
  dispose,
} from '@livekit/rtc-node';
import { RATE, accessToken, feedTone, leaveRoom, readCommands, say, toneSamples } from './participant_support.mjs';

const { values: args } = parseArgs({
  options: {
    url: { type: 'string' },
    room: { type: 'string', default: 'room' },
    identity: { type: 'string' },
    name: { type: 'string' },
    kind: { type: 'string' },
    attributes: { type: 'string', default: '{}' },
    key: { type: 'string', default: 'devkey' },
    secret: { type: 'string' },
    'e2ee-key': { type: 'string' },
  },
});

const LOUD = 1000; // RMS of 16-bit samples

function token() {
  return accessToken({ ...args, attributes: JSON.parse(args.attributes) });
}

const room = new Room();
let source = null;
let tone = { on: false, frequency: 440, phase: 0 };
let feeding = false;

function listen(track, participant) {
  const stream = new AudioStream(track, RATE, 1);
  let window = { samples: 0, crossings: 0, energy: 0 };
  let loud = false;
  let previous = 0;
  (async () => {
    for await (const frame of stream) {
      const data = frame.data;
      let energy = 0;
      for (let i = 0; i < data.length; i++) {
        const value = data[i];
        energy += value * value;
        if ((previous < 0 && value >= 0) || (previous >= 0 && value < 0)) window.crossings++;
        previous = value;
      }
      window.energy += energy;
      window.samples += data.length;
      const rms = Math.sqrt(energy / Math.max(1, data.length));
      if (rms >= LOUD && !loud) say({ event: 'onset', identity: participant.identity, atMs: Date.now() });
      loud = rms >= LOUD;
      if (window.samples >= RATE / 2) {
        const windowRms = Math.sqrt(window.energy / window.samples);
        if (windowRms >= LOUD) {
          const frequency = Math.round(window.crossings / 2 / (window.samples / RATE));
          say({ event: 'heard', identity: participant.identity, frequency, rms: Math.round(windowRms) });
        }
        window = { samples: 0, crossings: 0, energy: 0 };
      }
    }
  })().catch((error) => say({ event: 'error', message: String(error) }));
}

function watch(track, participant) {
  const stream = new VideoStream(track);
  let frames = 0;
  let size = '';
  let reportedAt = 0;
  (async () => {
    for await (const event of stream) {
      frames++;
      const { width, height } = event.frame;
      const now = Date.now();
      if (`${width}x${height}` !== size || now - reportedAt >= 2000) {
        size = `${width}x${height}`;
        reportedAt = now;
        say({ event: 'video', identity: participant.identity, width, height, frames });
      }
    }
  })().catch((error) => say({ event: 'error', message: String(error) }));
}

// An I420 picture with a bar that moves a little every frame.
function pattern(width, height, n) {
  const data = new Uint8Array((width * height * 3) / 2);
  const bar = (n * 8) % width;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) data[y * width + x] = Math.abs(x - bar) < 24 ? 235 : 40 + ((x + y) % 64);
  data.fill(128, width * height);
  return new VideoFrame(data, width, height, VideoBufferType.I420);
}

let cameraTimer = null;

function feed() {
  feeding = true;
  return feedTone(source, tone, () => feeding && source);
}

// What a microphone caught before the agent joined, as LiveKit's clients send
// it: a byte stream on the agent's topic with the track's format.
async function sendPreConnectAudio({ bytes = 32000, sampleRate = RATE, frequency }) {
  const audio = frequency
    ? Buffer.from(toneSamples({ frequency, phase: 0 }, Math.ceil(bytes / 2)).buffer).subarray(0, bytes)
    : Buffer.alloc(bytes);
  const writer = await room.localParticipant.streamBytes({
    name: 'preconnect',
    topic: 'lk.agent.pre-connect-audio-buffer',
    mimeType: 'audio/pcm',
    attributes: { sampleRate: String(sampleRate), channels: '1', trackId: 'TR_preconnect' },
    totalSize: bytes,
  });
  for (let sent = 0; sent < bytes; sent += 8192) await writer.write(audio.subarray(sent, Math.min(bytes, sent + 8192)));
  await writer.close();
}

async function command(line) {
  const request = JSON.parse(line);
  switch (request.cmd) {
    case 'publish': {
      tone.frequency = request.frequency ?? 440;
      source = new AudioSource(RATE, 1, 40);
      const track = LocalAudioTrack.createAudioTrack('microphone', source);
      const options = new TrackPublishOptions();
      options.source = TrackSource.SOURCE_MICROPHONE;
      if (request.red !== undefined) options.red = Boolean(request.red);
      await room.localParticipant.publishTrack(track, options);
      feed().catch((error) => say({ event: 'error', message: String(error) }));
      say({ event: 'published' });
      break;
    }
    case 'camera': {
      const width = request.width ?? 640;
      const height = request.height ?? 360;
      const video = new VideoSource(width, height);
      const track = LocalVideoTrack.createVideoTrack('camera', video);
      const options = new TrackPublishOptions();
      options.source = TrackSource.SOURCE_CAMERA;
      options.videoCodec = VideoCodec.VP8;
      options.simulcast = Boolean(request.simulcast);
      await room.localParticipant.publishTrack(track, options);
      let n = 0;
      cameraTimer = setInterval(() => video.captureFrame(pattern(width, height, n++)), 1000 / 15);
      say({ event: 'camera_published' });
      break;
    }
    case 'tone':
      tone.on = Boolean(request.on);
      say({ event: 'tone', on: tone.on, atMs: Date.now() });
      break;
    case 'text':
      await room.localParticipant.sendText(request.text, { topic: request.topic ?? 'lk.chat' });
      say({ event: 'sent' });
      break;
    case 'attributes':
      await room.localParticipant.setAttributes(request.attributes ?? {});
      say({ event: 'attributes_set' });
      break;
    case 'preconnect':
      await sendPreConnectAudio(request);
      say({ event: 'sent' });
      break;
    case 'leave':
      await leave(0);
      break;
    default:
      say({ event: 'error', message: `unknown command ${request.cmd}` });
  }
}

async function leave(code) {
  feeding = false;
  if (cameraTimer) clearInterval(cameraTimer);
  await leaveRoom(room, code);
}

room
  .on(RoomEvent.ParticipantConnected, (p) => say({ event: 'joined', identity: p.identity }))
  .on(RoomEvent.ParticipantDisconnected, (p) => say({ event: 'left', identity: p.identity }))
  .on(RoomEvent.ParticipantAttributesChanged, (changed, p) =>
    say({ event: 'attributes', identity: p.identity, attributes: p.attributes }),
  )
  .on(RoomEvent.TrackSubscribed, (track, publication, participant) => {
    say({
      event: 'subscribed',
      identity: participant.identity,
      kind: TrackKind[track.kind],
      source: TrackSource[publication.source],
      encryption: EncryptionType[publication.encryptionType] ?? String(publication.encryptionType),
    });
    if (track.kind === TrackKind.KIND_AUDIO) listen(track, participant);
    if (track.kind === TrackKind.KIND_VIDEO) watch(track, participant);
  })
  .on(RoomEvent.TrackMuted, (publication, p) => say({ event: 'muted', identity: p.identity, muted: true }))
  .on(RoomEvent.TrackUnmuted, (publication, p) => say({ event: 'muted', identity: p.identity, muted: false }))
  .on(RoomEvent.ActiveSpeakersChanged, (speakers) =>
    say({ event: 'speakers', identities: speakers.map((p) => p.identity) }),
  )
  .on(RoomEvent.Reconnecting, () => say({ event: 'reconnecting' }))
  .on(RoomEvent.Reconnected, () => say({ event: 'reconnected' }))
  .on(RoomEvent.Disconnected, (reason) => {
    say({ event: 'disconnected', reason: DisconnectReason[reason] ?? String(reason) });
  });
room.registerTextStreamHandler('lk.chat', async (reader, participant) => {
  const text = await reader.readAll();
  say({ event: 'text', topic: 'lk.chat', text, from: participant.identity });
});

room.registerTextStreamHandler('lk.transcription', async (reader, participant) => {
  const text = await reader.readAll();
  const attributes = reader.info.attributes ?? {};
  say({
    event: 'transcript',
    text,
    from: participant.identity,
    segment: attributes['lk.segment_id'] ?? '',
    final: attributes['lk.transcription_final'] === 'true',
  });
});

process.on('SIGTERM', () => leave(0));

try {
  const options = { autoSubscribe: true, dynacast: false };
  if (args['e2ee-key'] !== undefined) {
    options.encryption = {
      keyProviderOptions: { sharedKey: new TextEncoder().encode(args['e2ee-key']) },
      encryptionType: EncryptionType.GCM,
    };
  }
  await room.connect(args.url, await token(), options);
} catch (error) {
  say({ event: 'error', message: String(error) });
  await dispose();
  process.exit(1);
}
say({
  event: 'connected',
  identity: room.localParticipant.identity,
  sid: room.localParticipant.sid,
  participants: [...room.remoteParticipants.values()].map((p) => p.identity),
});

readCommands(command, () => leave(0));
