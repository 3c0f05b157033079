// Stands in for the program when a test starts scripts/run: it runs where the
// program would (in the calls' network namespace when there is one), reads
// the hosts file scripts/run hands it, and watches the stand-in while the
// test types the README's console lines. Writes, into QUORVEL_PROBE_DIR,
// ready.json once it watches and report.json with what it saw, then ends.
//
//   node run_probe.mjs     (as build/bin/Quorvel: scripts/run starts it)
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const out = process.env.QUORVEL_PROBE_DIR;
const hosts = JSON.parse(readFileSync(process.env.QUORVEL_HOSTS_FILE, 'utf8'));
const deadline = Date.now() + 60000;

// Written whole under its name, so that the test never reads half of it.
function publish(name, value) {
  writeFileSync(join(out, `${name}.part`), JSON.stringify(value));
  renameSync(join(out, `${name}.part`), join(out, name));
}

async function call(method, url, { bearer, app, body } = {}) {
  const headers = { 'Content-Type': 'application/json' };
  if (bearer) headers.Authorization = `Bearer ${bearer}`;
  if (app) headers['SAAS-APP-TOKEN'] = app;
  const response = await fetch(url, { method, headers, body: body ? JSON.stringify(body) : undefined });
  const text = await response.text();
  return { status: response.status, json: text ? JSON.parse(text) : null };
}

async function until(what, check) {
  while (Date.now() < deadline) {
    const found = await check();
    if (found) return found;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no ${what} within the minute`);
}

const signIn = await call('POST', `${hosts.core}authorization/token/`, {
  body: { username: 'demo@quorvel.test', password: 'quorvel-demo', domain_name: 'northwind' },
});
const chat = { bearer: signIn.json.access, app: 'app-chat-1' };
const conversations = await call('GET', `${hosts.chat}api/conversations/?q=Launch%20crew`, chat);
const crew = conversations.json.results[0].id;
const calls = async () => (await call('GET', `${hosts.chat}api/calls/`, chat)).json.results;
const callsBefore = new Set((await calls()).map((c) => c.id));
const office = (await call('GET', `${hosts.chat}api/offices/`, chat)).json.results[0].id;
const waitingKnock = async () =>
  (await call('GET', `${hosts.chat}api/offices/${office}/knocks/`, chat)).json.results.find((k) => k.direction === 'incoming');
// The sample has a knock waiting, and opening the office brings the
// colleague's knock by itself a few seconds later: that one is waited for,
// so that only the console's knock can be a new one.
const sampleKnock = await until('sample knock', waitingKnock);
const firstKnock = await until('knock of the opened office', async () => {
  const knock = await waitingKnock();
  return knock && knock.id !== sampleKnock.id && knock;
});
const qr = (await call('POST', `${hosts.core}authorization/qr/start/`, { body: {} })).json;

publish('ready.json', {
  namespace: process.env.QUORVEL_CALLS_NAMESPACE ?? null,
  sfu: process.env.QUORVEL_STANDIN_SFU_URL ?? null,
});

const report = {};
try {
  report.said = await until('said line', async () => {
    const last = (await call('GET', `${hosts.chat}api/conversations/${crew}/`, chat)).json.last_message;
    return last?.body === 'typed on the run console' && last.sender_sso_id;
  });
  report.rang = await until('ring', async () => {
    const rung = (await calls()).find((c) => !callsBefore.has(c.id) && c.mode === 'ring');
    return rung && `${rung.status} from ${rung.started_by.sso_id}`;
  });
  report.knocked = await until('knock', async () => {
    const knock = await waitingKnock();
    return knock && knock.id !== firstKnock.id && knock.id;
  });
  report.approved = await until('approval', async () => {
    const wait = await call('POST', `${hosts.core}authorization/qr/wait/`, {
      body: { session_id: qr.session_id, web_token: qr.web_token },
    });
    return wait.json.status === 'approved' && Boolean(wait.json.access);
  });
} catch (error) {
  report.error = String(error);
}
publish('report.json', report);
