#!/usr/bin/env bash
# Processor time of relayhost.exe under Wine, over wall time: idle on its menu page (the
# clock's tick every second with its colon blink, and the other timers), then forwarding
# into a quiet relay conversation (the running animation and a relay pass every 3 s).
#   relayhost_idle_bench.sh BUILD_WIN_DIR [SECONDS]
# Prints the share of one processor used by the program's process and by its prefix's
# wineserver. Exits 77 (skipped) when the forwarding half could not be measured.
set -euo pipefail
WIN=$(cd "$1" && pwd)
MEASURE=${2:-30}
SHOTS=
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=../tests/e2e/relayhost_e2e_lib.sh
source "$(dirname "$0")/../tests/e2e/relayhost_e2e_lib.sh"
# shellcheck source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"

start_relayhost
unlock
SERVER=$(prefix_server) || fail "no wineserver for $WINEPREFIX"
hz=$(getconf CLK_TCK)
measure() {
  local h0 s0 t0 h1 s1 t1
  h0=$(ticks "$HOST"); s0=$(ticks "$SERVER"); t0=$(date +%s.%N)
  sleep "$MEASURE"
  h1=$(ticks "$HOST"); s1=$(ticks "$SERVER"); t1=$(date +%s.%N)
  awk -v what="$1" -v h=$((h1 - h0)) -v s=$((s1 - s0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
    wall = t1 - t0
    printf "relayhost %s: %.2f%% of a processor (wineserver %.2f%%) over %.0f s\n",
           what, 100 * h / hz / wall, 100 * s / hz / wall, wall }'
}
measure "idle on the menu"

# Forwarding: a relay conversation in a second process, the QQ number set, relayhost started
# again with /start (the running loop reads the number loaded at start).
# Without the stand-in chat client half of the benchmark cannot run: it says so and exits 77.
if [ ! -f "$WIN/tests/fake_chat_client.exe" ]; then
  echo "SKIPPED: forwarding was not measured: no stand-in chat client ($WIN/tests/fake_chat_client.exe)"
  exit 77
fi
wine "$WIN/tests/fake_chat_client.exe" --title '接线专员 - seller' --log "Z:$WORK/chat.log" &
PIDS+=("$!")
relay_conversation() { xdotool search --name '^接线专员 - seller$' >/dev/null 2>&1; }
wait_for 60 relay_conversation || fail "the stand-in relay conversation did not appear"
kill "$HOST"; wait "$HOST" 2>/dev/null || true
printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\n' >"$WORK/setup.ini"
start_relayhost /start
test_message_sent() { grep -q '亲，欢迎您使用《随身掌柜》' "$WORK/chat.log" 2>/dev/null; }
wait_for 60 test_message_sent || fail "/start did not start forwarding"
measure "forwarding (animation and relay passes)"
one_window || fail "the window went away"
