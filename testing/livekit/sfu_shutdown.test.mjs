// The stand-in SFU ends cleanly on SIGTERM, however its peers came and went
// (left, dropped, replaced by a second join, killed): node-datachannel must
// meet only live channels and tracks at its cleanup. Runs inside
// testing/livekit/in-namespace.sh (ctest label calls-e2e), beside the
// namespace's SFU, with an SFU of its own on another port.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { Peer } from './peer_process.mjs';

const sfuScript = fileURLToPath(new URL('./sfu.mjs', import.meta.url));

function startSfu(port) {
  const secret = randomBytes(18).toString('hex');
  const child = spawn(process.execPath, [sfuScript, '--host', '192.0.2.1', '--port', String(port), '--key', 'devkey', '--secret', secret], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const log = [];
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const listening = new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      log.push(line);
      if (line.startsWith('listening')) resolve();
    });
    child.on('exit', () => reject(new Error(`the SFU ended before it listened: ${log.join('\n')}`)));
  });
  createInterface({ input: child.stderr }).on('line', (line) => log.push(line));
  return { child, log, exited, listening, sfu: { url: `ws://192.0.2.1:${port}`, key: 'devkey', secret } };
}

test('SIGTERM ends the SFU with status 0 after its peers came and went', async () => {
  const server = startSfu(7881);
  await server.listening;
  const { sfu } = server;
  for (let round = 1; round <= 4; ++round) {
    const room = `shutdown-${process.pid}-${round}`;
    const alice = new Peer({ room, identity: 'alice', sfu });
    await alice.waitFor((e) => e.event === 'connected');
    const bob = new Peer({ room, identity: 'bob', sfu });
    await bob.waitFor((e) => e.event === 'connected');
    alice.send({ cmd: 'publish', frequency: 440 });
    bob.send({ cmd: 'camera', width: 320, height: 180 });
    await alice.waitFor((e) => e.event === 'published');
    alice.send({ cmd: 'tone', on: true });
    bob.send({ cmd: 'text', topic: 'lk.chat', text: `round ${round}` });
    await alice.waitFor((e) => e.event === 'text');
    await bob.waitFor((e) => e.event === 'heard' && e.identity === 'alice', 20000);
    // A second join of bob's ends the first; then one leaves and one is killed.
    const again = new Peer({ room, identity: 'bob', sfu });
    await again.waitFor((e) => e.event === 'connected');
    await bob.waitFor((e) => e.event === 'disconnected');
    await bob.stop();
    await again.stop();
    alice.child.kill('SIGKILL');
    await alice.exited;
  }
  server.child.kill('SIGTERM');
  const { code, signal } = await server.exited;
  assert.deepEqual({ code, signal }, { code: 0, signal: null }, server.log.slice(-20).join('\n'));
});
