// Makes the frame encryption vectors of packages/live_kit/rtc/tests/data/
// with Node's own crypto, the way LiveKit's clients encrypt a frame with a
// shared key. Run once; the output is checked in:
//
//   node frame_vectors.mjs > ../../packages/live_kit/rtc/tests/data/frame_vectors.json
import { createCipheriv, pbkdf2Sync } from 'node:crypto';

const SALT = 'LKFrameEncryptionKey';

function encrypt({ sharedKey, frame, clear, iv, keyIndex }) {
  const key = pbkdf2Sync(Buffer.from(sharedKey, 'utf8'), SALT, 100000, 16, 'sha256');
  const data = Buffer.from(frame, 'hex');
  const head = data.subarray(0, clear);
  const cipher = createCipheriv('aes-128-gcm', key, Buffer.from(iv, 'hex'));
  cipher.setAAD(head);
  const body = Buffer.concat([cipher.update(data.subarray(clear)), cipher.final()]);
  const trailer = Buffer.concat([cipher.getAuthTag(), Buffer.from(iv, 'hex'), Buffer.from([12, keyIndex])]);
  return { key: key.toString('hex'), encrypted: Buffer.concat([head, body, trailer]).toString('hex') };
}

// A pseudo-random but fixed payload of n bytes after the given first bytes.
function payload(first, n, seed) {
  const bytes = Buffer.alloc(n);
  Buffer.from(first, 'hex').copy(bytes);
  let x = seed;
  for (let i = first.length / 2; i < n; i++) {
    x = (x * 1103515245 + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes.toString('hex');
}

const cases = [
  { name: 'opus', codec: 'opus', sharedKey: 'call-e2ee-key', frame: payload('78', 61, 1), clear: 1, iv: '000102030405060708090a0b', keyIndex: 0 },
  { name: 'opus, unicode key', codec: 'opus', sharedKey: 'ключ-ü-🔑', frame: payload('fc', 120, 2), clear: 1, iv: 'a1a2a3a4a5a6a7a8a9aaabac', keyIndex: 0 },
  { name: 'vp8 key frame', codec: 'vp8', sharedKey: 'call-e2ee-key', frame: payload('5002009d012a8002e001', 2048, 3), clear: 10, iv: 'ffeeddccbbaa998877665544', keyIndex: 0 },
  { name: 'vp8 delta frame', codec: 'vp8', sharedKey: 'call-e2ee-key', frame: payload('b10400', 700, 4), clear: 3, iv: '0c0b0a090807060504030201', keyIndex: 0 },
  { name: 'vp8 delta frame, key index 5', codec: 'vp8', sharedKey: 'another key', frame: payload('d10200', 300, 5), clear: 3, iv: '111111111111111111111111', keyIndex: 5 },
  { name: 'opus, one byte', codec: 'opus', sharedKey: 'call-e2ee-key', frame: '08', clear: 1, iv: '222222222222222222222222', keyIndex: 0 },
];

const vectors = cases.map((c) => ({ ...c, ...encrypt(c) }));
process.stdout.write(JSON.stringify({ vectors }, null, 1) + '\n');
