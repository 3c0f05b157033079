// What the scripted LiveKit participants (peer.mjs, agent.mjs) share: events
// as one JSON object a line on stdout, their access token, the tone they
// feed, commands one JSON object a line on stdin, and leaving.
import { createInterface } from 'node:readline';
import { AccessToken } from 'livekit-server-sdk';
import { AudioFrame, dispose } from '@livekit/rtc-node';

export const RATE = 48000;
export const FRAME = RATE / 100; // 10 ms

export const say = (event) => process.stdout.write(JSON.stringify(event) + '\n');

// A token that lets `identity` join `room`, publish, subscribe, send data and
// set its own attributes.
export function accessToken({ key, secret, room, identity, name, attributes = {}, kind }) {
  const grant = new AccessToken(key, secret, { identity, name: name ?? identity, attributes, ttl: '1h' });
  if (kind) grant.kind = kind;
  grant.addGrant({
    roomJoin: true,
    room,
    canPublish: true,
    canSubscribe: true,
    canPublishData: true,
    canUpdateOwnMetadata: true,
  });
  return grant.toJwt();
}

// Feeds `source` a 10 ms frame at a time, paced by its short queue, while
// `running()`: the tone of `tone` ({on, frequency, phase}) when it is on,
// silence when not.
export async function feedTone(source, tone, running) {
  while (running()) {
    const samples = tone.on ? toneSamples(tone, FRAME) : new Int16Array(FRAME);
    await source.captureFrame(new AudioFrame(samples, RATE, 1, FRAME));
  }
}

// `count` samples at RATE of the tone's sine, going on from its phase.
export function toneSamples(tone, count) {
  const samples = new Int16Array(count);
  const step = (2 * Math.PI * tone.frequency) / RATE;
  for (let i = 0; i < count; i++) {
    samples[i] = Math.round(Math.sin(tone.phase) * 12000);
    tone.phase += step;
  }
  tone.phase %= 2 * Math.PI;
  return samples;
}

// What 16-bit samples (`channels` interleaved, the first one read) hold: their
// length, their RMS, how much of them is loud (10 ms blocks of RMS >= `loud`)
// and the frequency of the loud part by zero crossings.
export function pcmFigures(samples, sampleRate, channels, loud = 1000) {
  const block = Math.max(1, Math.round(sampleRate / 100));
  const frames = Math.floor(samples.length / Math.max(1, channels));
  let energy = 0;
  let loudBlocks = 0;
  let loudCrossings = 0;
  let previous = samples[0];
  for (let start = 0; start < frames; start += block) {
    const end = Math.min(frames, start + block);
    let blockEnergy = 0;
    let crossings = 0;
    for (let i = start; i < end; i++) {
      const value = samples[i * channels];
      blockEnergy += value * value;
      if ((previous < 0 && value >= 0) || (previous >= 0 && value < 0)) crossings++;
      previous = value;
    }
    energy += blockEnergy;
    if (end - start === block && Math.sqrt(blockEnergy / block) >= loud) {
      loudBlocks++;
      loudCrossings += crossings;
    }
  }
  return {
    durationMs: sampleRate ? Math.round((frames * 1000) / sampleRate) : 0,
    rms: Math.round(Math.sqrt(energy / Math.max(1, frames))),
    loudMs: loudBlocks * 10,
    frequency: loudBlocks ? Math.round(loudCrossings / 2 / ((loudBlocks * block) / sampleRate)) : 0,
  };
}

// Leaves the room (if it is still there) and ends the process with `code`.
export async function leaveRoom(room, code) {
  try {
    await room.disconnect();
  } catch {
    // already gone
  }
  await dispose();
  process.exit(code);
}

// Runs each command line through `command`, one at a time in arrival order;
// `closed` once standard input ends and the last command is done.
export function readCommands(command, closed) {
  const input = createInterface({ input: process.stdin });
  let queue = Promise.resolve();
  input.on('line', (line) => {
    if (!line.trim()) return;
    queue = queue.then(() => command(line)).catch((error) => say({ event: 'error', message: String(error) }));
  });
  input.on('close', () => queue.then(closed));
}
