#!/usr/bin/env bash
# Runs a command in a network namespace of its own, beside the LiveKit
# stand-in SFU, so that the calls tests send nothing beyond hosts they made.
#
#   testing/livekit/in-namespace.sh <command> [arguments...]
#
# The namespace has lo up and a veth pair with test addresses (192.0.2.1 and
# 192.0.2.2, a documentation range): LiveKit's client ignores loopback
# candidates. An unprivileged user namespace serves where the kernel allows
# it (Debian 12 does); as root, `ip netns` serves where it does not. With
# neither the script fails: the calls tests never pass without their peer.
# The command sees QUORVEL_LIVEKIT_URL, _KEY and _SECRET (a fresh secret each
# run). A trap stops the stand-in by its PID, and fails the run when the
# stand-in does not end cleanly.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${QUORVEL_CALLS_NAMESPACE:-}" != inside ]; then
  if unshare --user --map-root-user --net true 2>/dev/null; then
    exec unshare --user --map-root-user --net env QUORVEL_CALLS_NAMESPACE=inside "$0" "$@"
  fi
  if [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
    namespace="quorvel-calls-$$"
    ip netns add "$namespace"
    trap 'ip netns delete "$namespace" 2>/dev/null || true' EXIT
    status=0
    ip netns exec "$namespace" env QUORVEL_CALLS_NAMESPACE=inside "$0" "$@" || status=$?
    exit $status
  fi
  echo "in-namespace: no network namespace can be made (user namespaces refused and not root)" >&2
  exit 1
fi

ip link set lo up
ip link add qvcall0 type veth peer name qvcall1
ip addr add 192.0.2.1/24 dev qvcall0
ip addr add 192.0.2.2/24 dev qvcall1
ip link set qvcall0 up
ip link set qvcall1 up

secret="$(head -c 24 /dev/urandom | base64 | tr -d '/+=')"
log="$(mktemp -t quorvel-sfu.XXXXXX)"
node "$here/sfu.mjs" --host 192.0.2.1 --port 7880 --key devkey --secret "$secret" >"$log" 2>&1 &
sfu=$!
# SIGTERM ends the stand-in SFU with status 0. One that crashes at its
# shutdown, or has not ended after 10 s (then it is killed, so that the run
# it served still ends), fails the run with its log.
stop_sfu() {
  local run=$? ended=0
  kill "$sfu" 2>/dev/null || true
  timeout 10 tail --pid="$sfu" -f /dev/null 2>/dev/null || kill -KILL "$sfu" 2>/dev/null || true
  wait "$sfu" 2>/dev/null || ended=$?
  if [ -n "${QUORVEL_SFU_LOG:-}" ]; then cp "$log" "$QUORVEL_SFU_LOG"; fi
  if [ "$ended" != 0 ]; then
    echo "in-namespace: the stand-in SFU did not end cleanly (status $ended):" >&2
    tail -n 20 "$log" >&2
    [ "$run" != 0 ] || run=1
  fi
  rm -f "$log"
  exit "$run"
}
trap stop_sfu EXIT

for _ in $(seq 1 300); do
  grep -q '^listening' "$log" && break
  if ! kill -0 "$sfu" 2>/dev/null; then
    echo "in-namespace: the stand-in SFU did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^listening' "$log"; then
  echo "in-namespace: the stand-in SFU did not listen within 30 s" >&2
  exit 1
fi

export QUORVEL_LIVEKIT_URL="ws://192.0.2.1:7880"
export QUORVEL_LIVEKIT_KEY=devkey
export QUORVEL_LIVEKIT_SECRET="$secret"
status=0
"$@" || status=$?
exit $status
