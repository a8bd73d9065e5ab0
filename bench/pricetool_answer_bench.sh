#!/usr/bin/env bash
# How soon 改价.exe's window answers through a whole run of its browser: form1_answer_bench.exe
# sends Form1 a message every 20 ms while the browser starts and shows the login page, the
# seller logs in (the list is read and announced), the phone changes a price, the browser is
# killed and started again, the browser is stopped for 30 s (kill -STOP) and let go, and once
# more while the pointer moves over the page (the browser no longer reads what the window
# sends it). It prints the 99th percentile and the largest answer time per phase and over
# the run.
#   pricetool_answer_bench.sh BUILD_WIN_DIR [改价.exe to measure, default: the build's]
set -euo pipefail
WIN=$(cd "$1" && pwd)
EXE=${2:-$WIN/package/随身掌柜/改价.exe}
MARKETSIM=${SSZ_MARKETSIM:-$WIN/../native/tools/marketsim/marketsim}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
STOPPED_SECONDS=30
[ -x /usr/bin/chromium ] && [ -x "$MARKETSIM" ] || { echo "SKIPPED: needs Chromium and marketsim"; exit 77; }
[ -f "$WIN/bench/form1_answer_bench.exe" ] || { echo "SKIPPED: form1_answer_bench.exe not built"; exit 77; }
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
APP= MARKET= BENCH=
browser_pid() {
  local lock
  lock=$(readlink "$WORK/browser_profile/SingletonLock" 2>/dev/null || true)
  [ -n "$lock" ] && echo "${lock##*-}"
}
cleanup() {
  local pid
  pid=$(browser_pid || true)
  [ -n "$pid" ] && kill -CONT "$pid" 2>/dev/null
  kill $BENCH $APP $MARKET 2>/dev/null || true
  if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$WORK" || true
}
trap cleanup EXIT
wait_for() {  # wait_for SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.2
  done
}
phase() { echo "$1" >"$WORK/phase"; }
# Ends the measuring and prints what it found (also when a phase could not be reached).
finish() {
  touch "$WORK/stop"
  [ -n "$BENCH" ] && { wait "$BENCH" || true; }
  BENCH=
  echo "改价.exe measured: $EXE"
  cat "$WORK/answers.txt"
}
give_up() {
  echo "$1" >&2
  echo "--- pages asked for:" >&2
  market requests | tail -15 >&2
  echo "--- setup.ini:" >&2
  ini >&2
  finish
  exit 1
}
ini() { iconv -f GBK -t UTF-8 "$WORK/setup.ini" 2>/dev/null | tr -d '\r'; }
market() { curl -s "http://127.0.0.1:$PORT/control/$1"; }

"$MARKETSIM" --port-file "$WORK/market.port" --orders "$ROOT/tools/marketsim/demo.orders" \
  >/dev/null 2>&1 &
MARKET=$!
wait_for 10 test -s "$WORK/market.port"
PORT=$(cat "$WORK/market.port")
cp "$EXE" "$WORK/改价.exe"
printf '[option]\r\ntradesite=http://127.0.0.1:%s\r\nbrowser=/usr/bin/chromium\r\nbrowserargs=--no-sandbox\r\n' \
  "$PORT" >"$WORK/setup.ini"
cd "$WORK"
phase "browser start, login page"
wine 改价.exe >/dev/null 2>&1 &
APP=$!
wine "$WIN/bench/form1_answer_bench.exe" "$(winepath -w "$WORK/phase")" "$(winepath -w "$WORK/stop")" \
  >"$WORK/answers.txt" 2>&1 &
BENCH=$!

login_page_shown() { market requests | grep -q '^GET /member/login.jhtml'; }
wait_for 120 login_page_shown || give_up "the login page was never asked for"
sleep 5

# The seller logs in, then clicks 地址:(D) (the measuring program's click at this phase).
curl -s -d '' "http://127.0.0.1:$PORT/control/login" >/dev/null
phase login
listed() { ini | grep -q '^tbmsg=新订单:'; }
wait_for 180 listed || give_up "the list was not announced"

phase "price change"
printf 'tbchage=%s\r\n' "$(echo '改价 1001 -10' | iconv -f UTF-8 -t GBK)" >>"$WORK/setup.ini"
changed() { market submissions | grep -q accepted; }
wait_for 180 changed || give_up "the price was not changed"
sleep 5

phase "browser killed, started again"
first=$(browser_pid)
kill -KILL "$first"
restarted() { local p; p=$(browser_pid || true); [ -n "$p" ] && [ "$p" != "$first" ] && kill -0 "$p" 2>/dev/null; }
wait_for 120 restarted || give_up "the browser was not started again"
sleep 10

phase "browser stopped for ${STOPPED_SECONDS} s"
stopped=$(browser_pid)
kill -STOP "$stopped"
sleep "$STOPPED_SECONDS"
kill -CONT "$stopped"
phase "browser let go"
sleep 15

# The browser (a new one, should the assistant have replaced the stopped one) stops reading
# while the seller moves the pointer over the page.
phase "browser stopped, pointer moving"
stopped=$(browser_pid)
kill -STOP "$stopped"
sleep "$STOPPED_SECONDS"
kill -CONT "$stopped" 2>/dev/null || true
phase "browser let go again"
sleep 15

finish
