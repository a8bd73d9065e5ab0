#!/usr/bin/env bash
# Processor time of relayhost.exe under Wine, over wall time: idle on its menu page (the
# clock's tick every second with its colon blink, and the other timers), then forwarding
# into a quiet relay conversation (the running animation and a relay pass every 3 s).
#   relayhost_idle_bench.sh BUILD_WIN_DIR [SECONDS]
# Prints the share of one processor used by the program's process and by the wineserver.
set -euo pipefail
WIN=$(cd "$1" && pwd)
MEASURE=${2:-30}
DPI=96
TITLE='随身掌柜 - 4.4'
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
CHAT=
trap 'kill $HOST $CHAT 2>/dev/null || true; rm -rf "$WORK"' EXIT
px() { echo $(( ($1 * DPI + 720) / 1440 )); }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

cp "$WIN/package/随身掌柜/relayhost.exe" "$WORK/"
cd "$WORK"
wine relayhost.exe &
HOST=$!
for _ in $(seq 100); do
  WID=$(xdotool search --name "^$TITLE\$" 2>/dev/null | head -1 || true)
  [ -n "$WID" ] && break
  sleep 0.3
done
[ -n "$WID" ] || { echo "no window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WID")"
sleep 6  # fade-in and the start pause
LOCK_Y=$((1320 + 4200 + 247))
for ((x = 240 + 240 + 337; x <= 240 + 2200; x += 60)); do
  xdotool mousemove "$((X + $(px "$x")))" "$((Y + $(px "$LOCK_Y")))"
  sleep 0.03
done
xdotool mousemove "$((X + WIDTH + 40))" 10
sleep 3
SERVER=$(pgrep -n wineserver)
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

# Forwarding: a relay conversation in a second process, QQ number set, "开 始".
printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\n' >"$WORK/setup.ini.new"
if [ -f "$WIN/tests/fake_chat_client.exe" ]; then
  wine "$WIN/tests/fake_chat_client.exe" --title '接线专员 - seller' &
  CHAT=$!
  sleep 3
  # The running loop reads the QQ number from the window, loaded at start: restart with it.
  kill "$HOST"; wait "$HOST" 2>/dev/null || true
  mv "$WORK/setup.ini.new" "$WORK/setup.ini"
  wine relayhost.exe /start &
  HOST=$!
  sleep 15  # start-up, fade-in, first passes
  measure "forwarding (animation and relay passes)"
fi
xdotool search --name "^$TITLE\$" >/dev/null || { echo "the window went away" >&2; exit 1; }
