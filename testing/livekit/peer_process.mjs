// Runs peer.mjs as a child process for the stand-in's own tests: commands in,
// events out, waits with deadlines.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const peerScript = fileURLToPath(new URL('./peer.mjs', import.meta.url));
// The fake voice agent (agent.mjs) runs the same way.
export const agentScript = fileURLToPath(new URL('./agent.mjs', import.meta.url));

export function environment() {
  const url = process.env.QUORVEL_LIVEKIT_URL;
  const secret = process.env.QUORVEL_LIVEKIT_SECRET;
  if (!url || !secret) throw new Error('run inside testing/livekit/in-namespace.sh (no QUORVEL_LIVEKIT_URL)');
  return { url, key: process.env.QUORVEL_LIVEKIT_KEY ?? 'devkey', secret };
}

export class Peer {
  // `sfu` ({url, key, secret}) joins another SFU than the namespace's own.
  constructor({ room, identity, kind, attributes, e2eeKey, script = peerScript, sfu = environment() }) {
    const { url, key, secret } = sfu;
    const args = [script, '--url', url, '--room', room, '--identity', identity, '--key', key, '--secret', secret];
    if (kind) args.push('--kind', kind);
    if (attributes) args.push('--attributes', JSON.stringify(attributes));
    if (e2eeKey !== undefined) args.push('--e2ee-key', e2eeKey);
    this.identity = identity;
    this.events = [];
    this.waiters = [];
    this.child = spawn(process.execPath, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    this.exited = new Promise((resolve) => this.child.on('exit', (code) => resolve(code)));
    createInterface({ input: this.child.stdout }).on('line', (line) => {
      let event;
      try {
        event = JSON.parse(line);
      } catch {
        return;
      }
      if (!event.event) return; // the SDK's own log lines
      this.events.push(event);
      for (const waiter of [...this.waiters]) waiter();
    });
  }

  send(command) {
    this.child.stdin.write(JSON.stringify(command) + '\n');
  }

  // The first event (from `from` on) that `match` accepts; rejects after `ms`.
  waitFor(match, ms = 20000, from = 0) {
    return new Promise((resolve, reject) => {
      const check = () => {
        const found = this.events.slice(from).find(match);
        if (!found) return false;
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== check);
        resolve(found);
        return true;
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== check);
        reject(new Error(`${this.identity}: no such event within ${ms} ms; got ${JSON.stringify(this.events.slice(-8))}`));
      }, ms);
      if (!check()) this.waiters.push(check);
    });
  }

  async stop() {
    if (this.child.exitCode === null) {
      this.child.stdin.end();
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
      await this.exited;
      clearTimeout(timer);
    }
  }
}

export async function control(command) {
  const { url } = environment();
  const response = await fetch(url.replace(/^ws/, 'http') + '/control', {
    method: 'POST',
    body: JSON.stringify(command),
  });
  return response.json();
}
