// Connects the official JavaScript client, in its protobuf mode, to a realtime
// server, subscribes one channel and prints what happens:
//   node crosscheck.mjs <npm dir> <url> <token> <channel>
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [npmDir, url, token, channel] = process.argv.slice(2);
const entry = path.join(npmDir, 'node_modules', 'centrifuge', 'build', 'protobuf', 'index.mjs');
const { Centrifuge } = await import(pathToFileURL(entry).href);
const { default: WebSocket } = await import(pathToFileURL(path.join(npmDir, 'node_modules', 'ws', 'index.js')).href);

const timer = setTimeout(() => {
  console.log('timeout');
  process.exit(2);
}, 10000);

const client = new Centrifuge(url, { token, websocket: WebSocket });
client.on('connected', (ctx) => console.log(`connected ${ctx.client}`));
client.on('error', (ctx) => console.log(`error ${JSON.stringify(ctx.error)}`));
const subscription = client.newSubscription(channel);
subscription.on('subscribed', () => console.log('subscribed'));
subscription.on('publication', (ctx) => {
  console.log(`publication ${Buffer.from(ctx.data).toString('utf8')}`);
  clearTimeout(timer);
  client.disconnect();
  setTimeout(() => process.exit(0), 50);
});
subscription.subscribe();
client.connect();
