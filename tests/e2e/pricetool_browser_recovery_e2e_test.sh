#!/usr/bin/env bash
# 改价's browser always comes back, under Wine with Debian's Chromium and the marketplace
# simulator; the script plays relayhost's side of the mailbox in setup.ini. A browser that
# stops for good (kill -STOP) is replaced within a minute and the next show-orders request is
# answered; 改价 killed from outside (a crash, Task Manager) leaves its browser running, and
# 改价 started again in the folder takes that browser over: the list is read and a price
# changed, once.
#   pricetool_browser_recovery_e2e_test.sh BUILD_WIN_DIR
# Exits 77 (skipped) when Chromium or the marketplace simulator is missing.
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
MARKETSIM=${SSZ_MARKETSIM:-$WIN/../native/tools/marketsim/marketsim}
CHROMIUM=/usr/bin/chromium
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

[ -x "$CHROMIUM" ] || { echo "SKIPPED: $CHROMIUM is not installed"; exit 77; }
[ -x "$MARKETSIM" ] || { echo "SKIPPED: no marketplace simulator at $MARKETSIM"; exit 77; }

# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
browser_pid() {  # the live process that holds the profile, from its lock ("host-PID")
  local lock
  lock=$(readlink "$WORK/app/browser_profile/SingletonLock" 2>/dev/null || true)
  [ -n "$lock" ] && kill -0 "${lock##*-}" 2>/dev/null && echo "${lock##*-}"
  return 0
}
on_cleanup() {
  [ -n "${PORT:-}" ] && curl -s -d '' "http://127.0.0.1:$PORT/control/quit" >/dev/null 2>&1
  local p
  for p in $(browser_pid) ${STOPPED:-}; do kill -CONT "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  return 0
}
on_failure() {
  echo "--- setup.ini:" >&2
  ini >&2 || true
  echo "--- 改价's log:" >&2
  iconv -f UTF-8 -t UTF-8 -c "$WORK/app/logs/改价.log" 2>/dev/null | tail -40 >&2 || true
}
ini() { iconv -f GBK -t UTF-8 "$WORK/app/setup.ini" | tr -d '\r'; }
ini_value() { ini | sed -n "s/^$1=//p" | tail -1; }
# Writes one key of the option section as relayhost would (GBK, CR LF), replacing its line.
set_key() {  # KEY VALUE
  local file=$WORK/app/setup.ini
  ini | awk -v key="$1" -v value="$2" '
      BEGIN { done = 0 }
      index($0, key "=") == 1 { if (!done) print key "=" value; done = 1; next }
      { print }
      /^\[option\]$/ && !done { print key "=" value; done = 1 }' |
    sed 's/$/\r/' | iconv -f UTF-8 -t GBK >"$file.new"
  mv "$file.new" "$file"
}
# relayhost's forwarding: everything in the mailbox has been passed on.
forwarded() { set_key tbmsg ''; set_key tbchage ''; set_key tborder ''; }
list_sent() {  # the assistant announced the list (any form) with order 1001 in it
  [ "$(ini_value tborder)" = 发送 ] && ini_value tbmsg | grep -qF '订单号+总价【1001】'
}
assistant() { pgrep -f -- "$(basename "$WORK").*改价\.exe" || true; }
open_assistant() {
  wine "$WIN/tests/open_hidden.exe" "$(winepath -w "$WORK/app/改价.exe")" ||
    fail "the shell did not open 改价.exe"
}

# The marketplace, everyone logged in (each new browser would otherwise ask for the login).
"$MARKETSIM" --port-file "$WORK/market.port" --logged-in --orders "$ROOT/tools/marketsim/demo.orders" \
  >"$WORK/marketsim.log" 2>&1 &
PIDS+=("$!")
wait_for 20 test -s "$WORK/market.port" || fail "the marketplace simulator did not start"
PORT=$(cat "$WORK/market.port")
mkdir -p "$WORK/app"
cp "$WIN/package/随身掌柜/改价.exe" "$WORK/app/"
printf '[option]\r\ntradesite=http://127.0.0.1:%s\r\nbrowser=%s\r\nbrowserargs=--no-sandbox\r\n' \
  "$PORT" "$CHROMIUM" >"$WORK/app/setup.ini"

open_assistant
wait_for 120 list_sent || fail "the list was not announced after the start"
forwarded

# The browser stops for good: a show-orders request finds it answering nothing; within a
# minute another browser serves the cycle, and the stopped one is gone.
STOPPED=$(browser_pid)
[ -n "$STOPPED" ] || fail "no browser holds the profile"
kill -STOP "$STOPPED"
set_key tborder 改价
replaced() { local p; p=$(browser_pid); [ -n "$p" ] && [ "$p" != "$STOPPED" ]; }
wait_for 60 replaced || fail "the stopped browser was not replaced within a minute"
# Ended, or a zombie its parent has not reaped yet (kill -0 still finds one).
stopped_gone() { local state; state=$(ps -o stat= -p "$STOPPED" 2>/dev/null) || return 0; [[ $state == Z* ]]; }
wait_for 10 stopped_gone || fail "the stopped browser was left running"
STOPPED=
wait_for 90 list_sent || fail "the new browser did not answer the show-orders request"
forwarded

# 改价 ended from outside leaves its browser running; started again, it takes it over.
LEFT=$(browser_pid)
[ -n "$(assistant)" ] || fail "no 改价 process to end"
kill -KILL $(assistant)
assistant_gone() { [ -z "$(assistant)" ]; }
wait_for 20 assistant_gone || fail "改价 did not end when killed"
kill -0 "$LEFT" 2>/dev/null || fail "the browser did not outlive the killed 改价 (nothing to take over)"
open_assistant
wait_for 120 list_sent || fail "改价 started after a kill did not read the list"
[ "$(browser_pid)" = "$LEFT" ] ||
  fail "the browser left running was not taken over (now $(browser_pid), was $LEFT)"
forwarded
set_key tbchage '改价 1001 -5'
changed() { [ "$(ini_value tbchage)" = '改价成功，将重新发送改价后订单情况。请稍等。。。。' ]; }
wait_for 120 changed || fail "no price change after the takeover: tbchage is '$(ini_value tbchage)'"
CHANGES=$(curl -s "http://127.0.0.1:$PORT/control/submissions" | grep -c '^3201800012345	') || true
((CHANGES == 1)) || fail "the price of order 1001 was changed $CHANGES times"
[ "$(browser_pid)" = "$LEFT" ] || fail "the browser taken over was replaced"
echo "改价's browser came back: replaced when stopped, taken over after a kill"
