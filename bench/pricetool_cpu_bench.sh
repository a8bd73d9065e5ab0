#!/usr/bin/env bash
# Processor time of 改价.exe under Wine and of its Chromium, over wall time, while the order
# cycle waits between passes on the marketplace simulator's list: first with the window shown
# (the page's picture arriving), then hidden to the tray (no picture). Then the assistant's
# memory over an hour of passes, hidden (SSZ_PRICETOOL_MEMORY_SECONDS shortens it): sampled
# every pass, it should stay flat.
#   pricetool_cpu_bench.sh BUILD_WIN_DIR [SECONDS]
set -euo pipefail
WIN=$(cd "$1" && pwd)
MEASURE=${2:-60}
DPI=96
TITLE='改价窗口－随身掌柜专用'
MARKETSIM=${SSZ_MARKETSIM:-$WIN/../native/tools/marketsim/marketsim}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ -x /usr/bin/chromium ] && [ -x "$MARKETSIM" ] || { echo "SKIPPED: needs Chromium and marketsim"; exit 77; }
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
APP= MARKET=
cleanup() {
  kill $APP $MARKET 2>/dev/null || true
  local lock
  lock=$(readlink "$WORK/browser_profile/SingletonLock" 2>/dev/null || true)
  if [ -n "$lock" ] && kill "${lock##*-}" 2>/dev/null; then
    # It writes its profile on the way out.
    for _ in $(seq 50); do kill -0 "${lock##*-}" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$WORK" || true
}
trap cleanup EXIT
px() { echo $((($1 * DPI + 720) / 1440)); }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The browser's processes: those whose command line names this run's profile folder.
browser_ticks() {
  local total=0 p
  for p in $(grep -l -- "$WORK/browser_profile" /proc/[0-9]*/cmdline 2>/dev/null | cut -d/ -f3); do
    total=$((total + $(ticks "$p")))
  done
  echo "$total"
}
rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

"$MARKETSIM" --port-file "$WORK/market.port" --logged-in \
  --orders "$ROOT/tools/marketsim/demo.orders" >/dev/null 2>&1 &
MARKET=$!
for _ in $(seq 100); do [ -s "$WORK/market.port" ] && break; sleep 0.1; done
cp "$WIN/package/随身掌柜/改价.exe" "$WORK/"
printf '[option]\r\ntradesite=http://127.0.0.1:%s\r\nbrowser=/usr/bin/chromium\r\nbrowserargs=--no-sandbox\r\n' \
  "$(cat "$WORK/market.port")" >"$WORK/setup.ini"
cd "$WORK"
wine 改价.exe >/dev/null 2>&1 &
APP=$!
listed() { iconv -f GBK -t UTF-8 setup.ini 2>/dev/null | grep -q '^tbmsg=新订单:'; }
for _ in $(seq 300); do listed && break; sleep 0.3; done
listed || { echo "the list was not read" >&2; exit 1; }
# From here the cycle waits between its looks at the list: what is measured.
hz=$(getconf CLK_TCK)
measure() {
  local a0 b0 t0 a1 b1 t1
  a0=$(ticks "$APP"); b0=$(browser_ticks); t0=$(date +%s.%N)
  sleep "$MEASURE"
  a1=$(ticks "$APP"); b1=$(browser_ticks); t1=$(date +%s.%N)
  awk -v what="$1" -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
      -v rss="$(rss_kb "$APP")" 'BEGIN {
    wall = t1 - t0
    printf "改价 %s: %.2f%% of a processor, Chromium %.2f%%, over %.0f s; 改价 resident %d KB\n",
           what, 100 * a / hz / wall, 100 * b / hz / wall, wall, rss }'
}
measure "shown, the cycle waiting"
WID=$(xdotool search --onlyvisible --name "^$TITLE\$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$WID")"
# "隐藏到托盘" (Command2 at 10200,120, 1335 x 375 twips).
xdotool mousemove "$((X + $(px $((10200 + 667)))))" "$((Y + HEIGHT - $(px 7485) + $(px $((120 + 187)))))"
sleep 0.2
xdotool click 1
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null 2>&1 && { echo "the window did not hide" >&2; exit 1; }
measure "hidden to the tray, the cycle waiting"

# Memory over many passes: a pass (list load, cut, twenty looks 3 s apart) takes about 65 s.
MEMORY_SECONDS=${SSZ_PRICETOOL_MEMORY_SECONDS:-3600}
first=$(rss_kb "$APP") peak=$first last=$first start=$(date +%s)
while (($(date +%s) - start < MEMORY_SECONDS)); do
  sleep 65
  last=$(rss_kb "$APP")
  ((last > peak)) && peak=$last
done
awk -v f="$first" -v p="$peak" -v l="$last" -v s="$MEMORY_SECONDS" 'BEGIN {
  printf "改价 resident over %d s of passes (hidden): first %d KB, highest %d KB, last %d KB (%+.1f%%)\n",
         s, f, p, l, 100 * (l - f) / f }'
