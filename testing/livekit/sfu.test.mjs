// The stand-in SFU proven with LiveKit's own client on both sides: two
// rtc-node peers in one room. Runs inside testing/livekit/in-namespace.sh
// (ctest label calls-e2e): node --test sfu.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Peer, control } from './peer_process.mjs';
import { redPrimary } from './red.mjs';

let rooms = 0;
const room = () => `proof-${process.pid}-${++rooms}`;

async function pair(name, a = {}, b = {}) {
  const alice = new Peer({ room: name, identity: 'alice', ...a });
  await alice.waitFor((e) => e.event === 'connected');
  const bob = new Peer({ room: name, identity: 'bob', ...b });
  await bob.waitFor((e) => e.event === 'connected');
  return [alice, bob];
}

async function hearsTone(listener, speaker, frequency) {
  const heard = await listener.waitFor(
    (e) => e.event === 'heard' && e.identity === speaker && Math.abs(e.frequency - frequency) <= 15,
    20000,
  );
  assert.ok(heard.rms > 1000);
}

test('peers see each other come and go and hear each other', async () => {
  const [alice, bob] = await pair(room());
  try {
    const connected = bob.events.find((e) => e.event === 'connected');
    assert.deepEqual(connected.participants, ['alice']);
    await alice.waitFor((e) => e.event === 'joined' && e.identity === 'bob');

    alice.send({ cmd: 'publish', frequency: 440 });
    bob.send({ cmd: 'publish', frequency: 660 });
    await alice.waitFor((e) => e.event === 'published');
    await bob.waitFor((e) => e.event === 'published');
    alice.send({ cmd: 'tone', on: true });
    bob.send({ cmd: 'tone', on: true });
    await hearsTone(bob, 'alice', 440);
    await hearsTone(alice, 'bob', 660);

    // Speakers come from the RFC 6464 level the publishers put in each packet.
    await alice.waitFor((e) => e.event === 'speakers' && e.identities.includes('bob'));

    await bob.stop();
    await alice.waitFor((e) => e.event === 'left' && e.identity === 'bob');
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

test('text on lk.chat goes both ways with the sender the server stamped', async () => {
  const [alice, bob] = await pair(room());
  try {
    alice.send({ cmd: 'text', topic: 'lk.chat', text: 'hello ünïcode' });
    const atBob = await bob.waitFor((e) => e.event === 'text');
    assert.deepEqual([atBob.text, atBob.from], ['hello ünïcode', 'alice']);
    bob.send({ cmd: 'text', topic: 'lk.chat', text: 'and back' });
    const atAlice = await alice.waitFor((e) => e.event === 'text');
    assert.deepEqual([atAlice.text, atAlice.from], ['and back', 'bob']);
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

test('attributes and kind from the token, and attribute changes, reach the others', async () => {
  const [alice, bob] = await pair(room(), { kind: 'agent', attributes: { 'quorvel.role': 'transcriber' } });
  try {
    const state = await (await fetch(process.env.QUORVEL_LIVEKIT_URL.replace(/^ws/, 'http') + '/state')).json();
    const here = state.flatMap((r) => r.participants).find((p) => p.identity === 'alice');
    assert.equal(here.attributes['quorvel.role'], 'transcriber');
    alice.send({ cmd: 'attributes', attributes: { 'lk.agent.state': 'listening' } });
    const seen = await bob.waitFor((e) => e.event === 'attributes' && e.identity === 'alice');
    assert.equal(seen.attributes['lk.agent.state'], 'listening');
    assert.equal(seen.attributes['quorvel.role'], 'transcriber');
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

test('a dropped signal connection resumes and the audio goes on', async () => {
  const [alice, bob] = await pair(room());
  try {
    alice.send({ cmd: 'publish', frequency: 440 });
    await alice.waitFor((e) => e.event === 'published');
    alice.send({ cmd: 'tone', on: true });
    await hearsTone(bob, 'alice', 440);
    const dropped = await control({ drop: 'bob' });
    assert.equal(dropped.dropped, 1);
    await bob.waitFor((e) => e.event === 'reconnecting');
    const from = bob.events.length;
    await bob.waitFor((e) => e.event === 'reconnected', 30000);
    await bob.waitFor((e) => e.event === 'heard' && e.identity === 'alice', 20000, from);
    assert.equal(bob.events.some((e) => e.event === 'disconnected'), false);
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

test('a second join with the same identity ends the first with DUPLICATE_IDENTITY', async () => {
  const name = room();
  const first = new Peer({ room: name, identity: 'carol' });
  await first.waitFor((e) => e.event === 'connected');
  const second = new Peer({ room: name, identity: 'carol' });
  try {
    await second.waitFor((e) => e.event === 'connected');
    const gone = await first.waitFor((e) => e.event === 'disconnected');
    assert.equal(gone.reason, 'DUPLICATE_IDENTITY');
  } finally {
    await Promise.all([first.stop(), second.stop()]);
  }
});

test('a refused join fails, a delayed one connects only after the delay', async () => {
  await control({ refuseJoins: 100 }); // every retry of the client too
  const refused = new Peer({ room: room(), identity: 'dave' });
  try {
    await refused.waitFor((e) => e.event === 'error');
    assert.equal(await refused.exited, 1);
  } finally {
    await refused.stop();
    await control({ refuseJoins: 0 });
  }
  await control({ delayJoinMs: 2000 });
  const started = Date.now();
  const late = new Peer({ room: room(), identity: 'erin' });
  try {
    await late.waitFor((e) => e.event === 'connected', 30000);
    assert.ok(Date.now() - started >= 2000);
  } finally {
    await late.stop();
  }
});

test('a camera is forwarded and decoded at its size, a late subscriber included', async () => {
  const name = room();
  const [alice, bob] = await pair(name);
  let carol;
  try {
    alice.send({ cmd: 'camera', width: 640, height: 360 });
    await alice.waitFor((e) => e.event === 'camera_published');
    const seen = await bob.waitFor((e) => e.event === 'video' && e.identity === 'alice', 20000);
    assert.deepEqual([seen.width, seen.height], [640, 360]);
    carol = new Peer({ room: name, identity: 'carol' });
    await carol.waitFor((e) => e.event === 'connected');
    const late = await carol.waitFor((e) => e.event === 'video' && e.identity === 'alice', 20000);
    assert.deepEqual([late.width, late.height], [640, 360]);
  } finally {
    await Promise.all([alice.stop(), bob.stop(), carol?.stop()]);
  }
});

async function sfuState() {
  return (await fetch(process.env.QUORVEL_LIVEKIT_URL.replace(/^ws/, 'http') + '/state')).json();
}

async function cameraOf(name, identity) {
  const here = (await sfuState()).find((r) => r.name === name);
  return here?.participants.find((p) => p.identity === identity)?.tracks.find((t) => t.source === 'CAMERA');
}

// Polls the stand-in's state until `done` holds for the named camera.
async function cameraUntil(name, identity, done, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const camera = await cameraOf(name, identity);
    if (camera && done(camera)) return camera;
    if (Date.now() > deadline) assert.fail(`the camera never got there: ${JSON.stringify(camera)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test('a disabled video track is not forwarded, the publisher hears nobody wants it, enabled it decodes again', async () => {
  const name = room();
  const [alice, bob] = await pair(name);
  try {
    alice.send({ cmd: 'camera', width: 320, height: 180 });
    await alice.waitFor((e) => e.event === 'camera_published');
    await bob.waitFor((e) => e.event === 'video' && e.identity === 'alice', 20000);
    const camera = await cameraUntil(name, 'alice', (t) => t.wanted === true && t.down[0]?.forwarded > 0);

    const disabled = await control({ trackSettings: { identity: 'bob', trackSid: camera.sid, disabled: true } });
    assert.equal(disabled.applied, 1);
    const off = await cameraUntil(name, 'alice', (t) => t.down[0].disabled && t.wanted === false);
    // Alice goes on sending (her client ignores dynacast here); bob gets none of it.
    const later = await cameraUntil(name, 'alice', (t) => t.packets >= off.packets + 60);
    assert.equal(later.down[0].forwarded, off.down[0].forwarded);

    const from = bob.events.length;
    await control({ trackSettings: { identity: 'bob', trackSid: camera.sid, width: 320, height: 180 } });
    await cameraUntil(name, 'alice', (t) => !t.down[0].disabled && t.wanted === true && t.down[0].width === 320);
    // A key frame was asked for: bob decodes new frames, not only the old count.
    const before = bob.events.filter((e) => e.event === 'video').at(-1).frames;
    await bob.waitFor((e) => e.event === 'video' && e.frames > before + 10, 20000, from);
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

test('of a simulcast camera all layers come in and the highest is forwarded, decoded at its size, and the same publisher is heard', async () => {
  const name = room();
  const [alice, bob] = await pair(name);
  try {
    alice.send({ cmd: 'camera', width: 640, height: 360, simulcast: true });
    await alice.waitFor((e) => e.event === 'camera_published');
    const seen = await bob.waitFor((e) => e.event === 'video' && e.identity === 'alice' && e.width === 640, 20000);
    assert.equal(seen.height, 360);
    // Its layers h (640x360) and q (320x180) both came in; only h went out.
    const camera = await cameraUntil(name, 'alice', (t) => t.layer === 'h' && t.layers.q > 0 && t.down[0]?.forwarded > 0);
    assert.deepEqual(Object.keys(camera.layers).sort(), ['h', 'q']);
    assert.ok(camera.down[0].forwarded <= camera.layers.h);
    // A later negotiation of the same connection (the microphone) goes through.
    alice.send({ cmd: 'publish', frequency: 440 });
    await alice.waitFor((e) => e.event === 'published');
    alice.send({ cmd: 'tone', on: true });
    await hearsTone(bob, 'alice', 440);
    const before = bob.events.filter((e) => e.event === 'video').at(-1).frames;
    await bob.waitFor((e) => e.event === 'video' && e.frames > before + 10, 20000);
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

test('a video publisher hears nobody wants its track once its last subscriber leaves', async () => {
  const name = room();
  const [alice, bob] = await pair(name);
  try {
    alice.send({ cmd: 'camera', width: 320, height: 180 });
    await alice.waitFor((e) => e.event === 'camera_published');
    await cameraUntil(name, 'alice', (t) => t.wanted === true);
    await bob.stop();
    await cameraUntil(name, 'alice', (t) => t.wanted === false && t.down.length === 0);
  } finally {
    await Promise.all([alice.stop(), bob.stop()]);
  }
});

async function microphoneOf(name, identity) {
  const here = (await sfuState()).find((r) => r.name === name);
  return here?.participants.find((p) => p.identity === identity)?.tracks.find((t) => t.source === 'MICROPHONE');
}

// LiveKit's client publishes with RED off (disableRed) when it encrypts: the
// stand-in, like LiveKit's server, then leaves Opus first in its answer.
test('redundant audio (RED) is forwarded as it came to a subscriber that takes it; a track published without RED stays Opus', async () => {
  const cases = [
    { what: 'clear, RED', keys: {}, red: true, sent: true },
    { what: 'encrypted, RED asked', keys: { e2eeKey: 'red key' }, red: true, sent: false },
    { what: 'clear, RED off', keys: {}, red: false, sent: false },
  ];
  for (const c of cases) {
    const name = room();
    const [alice, bob] = await pair(name, c.keys, c.keys);
    try {
      alice.send({ cmd: 'publish', frequency: 440, red: c.red });
      await alice.waitFor((e) => e.event === 'published');
      alice.send({ cmd: 'tone', on: true });
      await hearsTone(bob, 'alice', 440);
      const microphone = await microphoneOf(name, 'alice');
      assert.ok(microphone.packets > 0, c.what);
      const down = microphone.down.find((d) => d.identity === 'bob');
      assert.ok(down.forwarded > 0, c.what);
      assert.equal(down.red, true, `${c.what}: the subscriber takes RED`);
      if (c.sent) assert.ok(microphone.redPackets >= microphone.packets - 5, `${c.what}: ${JSON.stringify(microphone)}`);
      else assert.equal(microphone.redPackets, 0, c.what);
    } finally {
      await Promise.all([alice.stop(), bob.stop()]);
    }
  }
});

test('the primary Opus frame of a RED payload, and none from a broken one', () => {
  const cases = [
    { what: 'primary only', payload: [0x6f, 1, 2, 3], primary: [1, 2, 3] },
    { what: 'one earlier block', payload: [0xef, 0x0f, 0x00, 0x02, 0x6f, 9, 9, 4, 5], primary: [4, 5] },
    {
      what: 'two earlier blocks',
      payload: [0xef, 0x1e, 0x00, 0x01, 0xef, 0x0f, 0x00, 0x01, 0x6f, 8, 9, 6],
      primary: [6],
    },
    { what: 'empty primary (DTX)', payload: [0x6f], primary: [] },
    { what: 'a header cut short', payload: [0xef, 0x0f, 0x00], primary: null },
    { what: 'only earlier headers', payload: [0xef, 0x0f, 0x00, 0x01], primary: null },
    { what: 'a block longer than the payload', payload: [0xef, 0x0f, 0x03, 0xff, 0x6f, 1], primary: null },
    { what: 'empty', payload: [], primary: null },
  ];
  for (const c of cases) {
    const primary = redPrimary(Buffer.from(c.payload));
    assert.deepEqual(primary === null ? null : [...primary], c.primary, c.what);
  }
});
