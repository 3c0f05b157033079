// A fake voice agent on @livekit/rtc-node for the agent room's tests: it
// joins with a token of kind "agent", says what it does through its
// "lk.agent.state" attribute (initializing, listening, thinking, speaking),
// greets the first user, once it has the user's microphone, with a spoken
// answer (a 440 Hz tone and the answer's transcript), transcribes the user's
// speech as the user and answers it, answers typed texts on "lk.chat", and
// reports the pre-connect audio it is sent.
//
//   node agent.mjs --url ws://192.0.2.1:7880 --room r1 --key devkey
//                  [--identity agent] [--greeting "Hello, how can I help?"]
//
// The secret comes from QUORVEL_LIVEKIT_SECRET (or --secret). The agent leaves
// once the last user has left, as a job of LiveKit's agents ends.
//
// Events, one JSON object a line on stdout:
//   {"event":"connected","identity","sid","participants":[identities]}
//   {"event":"state","state"}                     our "lk.agent.state" is set
//   {"event":"joined"|"left","identity"}
//   {"event":"text","topic":"lk.chat","text","from"}
//   {"event":"heard","from","text"}                the user's speech, transcribed
//   {"event":"preconnect","from","bytes","mimeType","sampleRate","channels","trackId",
//    "durationMs","rms","loudMs","frequency"}    the pre-connect audio, decoded when PCM
//   {"event":"spoke","segment","text","atMs"}     an answer's tone started
//   {"event":"disconnected","reason"}
//   {"event":"error","message"}
// Commands, one JSON object a line on stdin:
//   {"cmd":"leave"}                               leaves the room (not ended by the user)
//   {"cmd":"say","text":"..."}                    speaks an answer now
import { parseArgs } from 'node:util';
import {
  AudioSource,
  AudioStream,
  DisconnectReason,
  LocalAudioTrack,
  ParticipantKind,
  Room,
  RoomEvent,
  TrackKind,
  TrackPublishOptions,
  TrackSource,
  dispose,
} from '@livekit/rtc-node';
import { RATE, accessToken, feedTone, leaveRoom, pcmFigures, readCommands, say } from './participant_support.mjs';

const { values: args } = parseArgs({
  options: {
    url: { type: 'string' },
    room: { type: 'string', default: 'room' },
    identity: { type: 'string', default: 'agent' },
    key: { type: 'string', default: 'devkey' },
    secret: { type: 'string', default: process.env.QUORVEL_LIVEKIT_SECRET },
    greeting: { type: 'string', default: 'Hello, how can I help?' },
  },
});

const STATE = 'lk.agent.state';
const TRANSCRIPTION = 'lk.transcription';
const PRE_CONNECT = 'lk.agent.pre-connect-audio-buffer';
const LOUD = 1000; // RMS of 16-bit samples
const SPEAKING_MS = 1200;
const THINKING_MS = 300;

function token() {
  return accessToken({ ...args, name: 'Agent', attributes: { [STATE]: 'initializing' }, kind: 'agent' });
}

const room = new Room();
let source = null;
const tone = { on: false, frequency: 440, phase: 0 };
let feeding = false;
let segments = 0;
let greeted = false;
// One answer at a time, in the order asked.
let turns = Promise.resolve();

async function setState(state) {
  await room.localParticipant.setAttributes({ [STATE]: state });
  say({ event: 'state', state });
}

function feed() {
  feeding = true;
  return feedTone(source, tone, () => feeding && source);
}

// A transcript on "lk.transcription", one segment: sent as `as` (the user
// whose speech it is) or as the agent.
async function transcript(text, { as, trackId } = {}) {
  const segment = `SG_${++segments}`;
  const attributes = { 'lk.segment_id': segment, 'lk.transcription_final': 'true' };
  if (trackId) attributes['lk.transcribed_track_id'] = trackId;
  if (!as) {
    await room.localParticipant.sendText(text, { topic: TRANSCRIPTION, attributes });
    return segment;
  }
  // (sendText always names us as the sender.)
  const writer = await room.localParticipant.streamText({ topic: TRANSCRIPTION, attributes, senderIdentity: as });
  await writer.write(text);
  await writer.close();
  return segment;
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function answer(text, { thinkFirst = true } = {}) {
  turns = turns
    .then(async () => {
      if (thinkFirst) {
        // A moment of thought, as an agent's model takes, so that a listener
        // sees the state and not only its successor.
        await setState('thinking');
        await wait(THINKING_MS);
      }
      await setState('speaking');
      tone.on = true;
      const segment = await transcript(text);
      say({ event: 'spoke', segment, text, atMs: Date.now() });
      await wait(SPEAKING_MS);
      tone.on = false;
      await setState('listening');
    })
    .catch((error) => say({ event: 'error', message: String(error) }));
  return turns;
}

function greet(participant) {
  if (greeted || participant.kind === ParticipantKind.AGENT) return;
  greeted = true;
  answer(args.greeting, { thinkFirst: false });
}

async function leave(code) {
  feeding = false;
  await leaveRoom(room, code);
}

room
  .on(RoomEvent.ParticipantConnected, (p) => say({ event: 'joined', identity: p.identity }))
  .on(RoomEvent.ParticipantDisconnected, (p) => {
    say({ event: 'left', identity: p.identity });
    const users = [...room.remoteParticipants.values()].filter((r) => r.kind !== ParticipantKind.AGENT);
    if (greeted && users.length === 0) leave(0);
  })
  .on(RoomEvent.Disconnected, (reason) => {
    say({ event: 'disconnected', reason: DisconnectReason[reason] ?? String(reason) });
  });

// The user speaking (loud audio after half a second of quiet): transcribed
// as the user, then answered.
function listen(track, participant, trackId) {
  const stream = new AudioStream(track, RATE, 1);
  let quietFrames = 50;
  (async () => {
    for await (const frame of stream) {
      let energy = 0;
      for (const value of frame.data) energy += value * value;
      const loud = Math.sqrt(energy / Math.max(1, frame.data.length)) >= LOUD;
      if (loud && quietFrames >= 50 && !tone.on) {
        const text = 'What can you do?';
        turns = turns
          .then(() => transcript(text, { as: participant.identity, trackId }))
          .then(() => say({ event: 'heard', from: participant.identity, text }))
          .catch((error) => say({ event: 'error', message: String(error) }));
        answer('I can keep you company in tests.');
      }
      quietFrames = loud ? 0 : quietFrames + 1;
    }
  })().catch((error) => say({ event: 'error', message: String(error) }));
}

// As LiveKit's agents do, the agent starts on a user once it has the user's
// microphone: the user's room is up by then.
room.on(RoomEvent.TrackSubscribed, (track, publication, participant) => {
  if (track.kind !== TrackKind.KIND_AUDIO) return;
  listen(track, participant, publication.sid);
  greet(participant);
});

// A typed text is answered.
room.registerTextStreamHandler('lk.chat', async (reader, participant) => {
  const text = await reader.readAll();
  say({ event: 'text', topic: 'lk.chat', text, from: participant.identity });
  answer(`You wrote: ${text}`);
});

// What the user's microphone caught while the room connected.
// 16-bit PCM ("audio/pcm") is decoded: how long, how loud, which tone.
room.registerByteStreamHandler(PRE_CONNECT, async (reader, participant) => {
  const chunks = await reader.readAll();
  const audio = Buffer.concat(chunks.map((chunk) => Buffer.from(chunk.buffer, chunk.byteOffset, chunk.length)));
  const attributes = reader.info.attributes ?? {};
  const sampleRate = Number(attributes.sampleRate ?? 0);
  const channels = Number(attributes.channels ?? 0);
  const pcm = reader.info.mimeType === 'audio/pcm' && sampleRate > 0 && channels > 0;
  const samples = new Int16Array(audio.length >> 1);
  for (let i = 0; i < samples.length; i++) samples[i] = audio.readInt16LE(2 * i);
  say({
    event: 'preconnect',
    from: participant.identity,
    bytes: audio.length,
    mimeType: reader.info.mimeType,
    sampleRate,
    channels,
    trackId: attributes.trackId ?? '',
    ...(pcm ? pcmFigures(samples, sampleRate, channels, LOUD) : {}),
  });
});

async function command(line) {
  const request = JSON.parse(line);
  switch (request.cmd) {
    case 'leave':
      await leave(0);
      break;
    case 'say':
      await answer(request.text ?? '');
      break;
    default:
      say({ event: 'error', message: `unknown command ${request.cmd}` });
  }
}

process.on('SIGTERM', () => leave(0));

try {
  await room.connect(args.url, await token(), { autoSubscribe: true, dynacast: false });
  source = new AudioSource(RATE, 1, 40);
  const track = LocalAudioTrack.createAudioTrack('agent-voice', source);
  const options = new TrackPublishOptions();
  options.source = TrackSource.SOURCE_MICROPHONE;
  await room.localParticipant.publishTrack(track, options);
  feed().catch((error) => say({ event: 'error', message: String(error) }));
  await setState('listening');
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
