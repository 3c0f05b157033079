// Redundant audio (RED, RFC 2198) for the stand-in SFU.

// The primary block of a RED payload (after its headers and redundant
// blocks); null when the headers do not fit the payload.
export function redPrimary(payload) {
  let at = 0;
  let redundant = 0;
  while (at < payload.length && payload[at] & 0x80) {
    if (at + 4 > payload.length) return null;
    redundant += ((payload[at + 2] & 0x03) << 8) | payload[at + 3];
    at += 4;
  }
  if (at >= payload.length) return null;
  const start = at + 1 + redundant;
  return start <= payload.length ? payload.subarray(start) : null;
}
