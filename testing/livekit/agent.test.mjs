// The fake voice agent proven with LiveKit's own client as the user, through
// the stand-in SFU. Runs inside testing/livekit/in-namespace.sh (ctest label
// calls-e2e): node --test agent.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Peer, agentScript } from './peer_process.mjs';

let rooms = 0;
const room = () => `agent-proof-${process.pid}-${++rooms}`;

// The user first, with its microphone (silent), then the agent, as the
// voice-session route starts it.
async function userAndAgent(name) {
  const user = new Peer({ room: name, identity: 'user-7' });
  await user.waitFor((e) => e.event === 'connected');
  user.send({ cmd: 'publish', frequency: 660 });
  await user.waitFor((e) => e.event === 'published');
  const agent = new Peer({ room: name, identity: 'agent', script: agentScript });
  await agent.waitFor((e) => e.event === 'connected');
  return [user, agent];
}

const stateIs = (state) => (e) =>
  e.event === 'attributes' && e.identity === 'agent' && e.attributes['lk.agent.state'] === state;

test('the agent greets the user: listening, speaking with a tone and its transcript, listening again', async () => {
  const [user, agent] = await userAndAgent(room());
  try {
    const speaking = await user.waitFor(stateIs('speaking'));
    const at = user.events.indexOf(speaking);
    await user.waitFor((e) => e.event === 'heard' && e.identity === 'agent' && Math.abs(e.frequency - 440) <= 15);
    const greeting = await user.waitFor((e) => e.event === 'transcript');
    assert.deepEqual([greeting.text, greeting.from, greeting.final], ['Hello, how can I help?', 'agent', true]);
    assert.match(greeting.segment, /^SG_/);
    await user.waitFor(stateIs('listening'), 20000, at + 1);
    const subscribed = user.events.find((e) => e.event === 'subscribed' && e.identity === 'agent');
    assert.equal(subscribed.source, 'SOURCE_MICROPHONE');
  } finally {
    await Promise.all([user.stop(), agent.stop()]);
  }
});

test('a typed text reaches the agent, which thinks, then answers', async () => {
  const [user, agent] = await userAndAgent(room());
  try {
    const greeting = await user.waitFor((e) => e.event === 'transcript');
    await user.waitFor(stateIs('listening'), 20000, user.events.indexOf(greeting) + 1);
    const from = user.events.length;
    user.send({ cmd: 'text', topic: 'lk.chat', text: 'Plan my day ✓' });
    const got = await agent.waitFor((e) => e.event === 'text');
    assert.deepEqual([got.text, got.from], ['Plan my day ✓', 'user-7']);
    await user.waitFor(stateIs('thinking'), 20000, from);
    const answer = await user.waitFor((e) => e.event === 'transcript' && e.text.startsWith('You wrote'), 20000, from);
    assert.equal(answer.text, 'You wrote: Plan my day ✓');
    assert.equal(answer.from, 'agent');
  } finally {
    await Promise.all([user.stop(), agent.stop()]);
  }
});

test("the user's speech is transcribed as the user, then answered", async () => {
  const [user, agent] = await userAndAgent(room());
  try {
    const greeting = await user.waitFor((e) => e.event === 'transcript');
    await user.waitFor(stateIs('listening'), 20000, user.events.indexOf(greeting) + 1);
    user.send({ cmd: 'tone', on: true });
    // Sent by the agent in the user's name.
    const mine = await user.waitFor((e) => e.event === 'transcript' && e.text === 'What can you do?');
    assert.equal(mine.from, 'user-7');
    await agent.waitFor((e) => e.event === 'heard' && e.from === 'user-7');
    user.send({ cmd: 'tone', on: false });
    const reply = await user.waitFor((e) => e.event === 'transcript' && e.text.startsWith('I can'));
    assert.equal(reply.from, 'agent');
    assert.notEqual(reply.segment, mine.segment);
  } finally {
    await Promise.all([user.stop(), agent.stop()]);
  }
});

test('the agent decodes the pre-connect audio it was sent', async () => {
  const [user, agent] = await userAndAgent(room());
  try {
    // Half a second of a 660 Hz tone, then a second of silence.
    user.send({ cmd: 'preconnect', bytes: 48000, sampleRate: 48000, frequency: 660 });
    const tone = await agent.waitFor((e) => e.event === 'preconnect');
    assert.deepEqual(
      [tone.from, tone.bytes, tone.mimeType, tone.sampleRate, tone.channels, tone.trackId],
      ['user-7', 48000, 'audio/pcm', 48000, 1, 'TR_preconnect'],
    );
    assert.equal(tone.durationMs, 500);
    assert.equal(tone.loudMs, 500);
    assert.ok(Math.abs(tone.frequency - 660) <= 5, `frequency ${tone.frequency}`);
    assert.ok(tone.rms > 8000, `rms ${tone.rms}`);

    user.send({ cmd: 'preconnect', bytes: 96000, sampleRate: 48000 });
    const silence = await agent.waitFor((e) => e.event === 'preconnect', 20000, agent.events.indexOf(tone) + 1);
    assert.deepEqual([silence.bytes, silence.durationMs, silence.rms, silence.loudMs], [96000, 1000, 0, 0]);
  } finally {
    await Promise.all([user.stop(), agent.stop()]);
  }
});

test('an agent that leaves is seen to go', async () => {
  const [user, agent] = await userAndAgent(room());
  try {
    await user.waitFor(stateIs('listening'));
    agent.send({ cmd: 'leave' });
    await user.waitFor((e) => e.event === 'left' && e.identity === 'agent');
  } finally {
    await Promise.all([user.stop(), agent.stop()]);
  }
});
