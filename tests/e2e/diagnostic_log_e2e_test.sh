#!/usr/bin/env bash
# relayhost.exe's diagnostic log read as whoever helps a seller would read it:
# logs\relayhost.log beside setup.ini, UTF-8, with the start (version, system, folder, which
# settings are set and never a number), forwarding started and stopped with its reason, and
# the end; and a program folder in which no logs folder can be made: no log, and the
# program works all the same.
#   diagnostic_log_e2e_test.sh BUILD_WIN_DIR
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
# shellcheck source=relayhost_e2e_lib.sh
source "$(dirname "$0")/relayhost_e2e_lib.sh"
# The log stays for a look in the build folder's Testing/.
on_cleanup() {
  wineserver -k 2>/dev/null || true
  mkdir -p "$WIN/Testing" && cp "$LOG" "$WIN/Testing/diagnostic_log_e2e_relayhost.log" 2>/dev/null || true
}

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WIN/CMakeCache.txt")
LOG=$WORK/logs/relayhost.log
logged() { grep -q -- "$1" "$LOG" 2>/dev/null; }
ended() { ! kill -0 "$HOST" 2>/dev/null; }

printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\nfeixin=1\r\n' >"$WORK/setup.ini"
start_relayhost
wait_for 20 logged "^.\{0,3\}20[0-9-]* [0-9:]* relayhost $VERSION starts: Windows .*code page 936" ||
  fail "no start line: $(cat "$LOG" 2>/dev/null)"
logged "; folder Z:${WORK//\//\\\\}; setup.ini present" || fail "no folder in: $(head -1 "$LOG")"
logged "setup.ini: QQ 5 characters, QQnick 4 characters, FX not set, FXnick not set, .*feixin 1," ||
  fail "no settings line: $(cat "$LOG")"
[ "$(head -c 3 "$LOG" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "no UTF-8 byte order mark"

# "开 始" without a relay conversation: forwarding starts, the missing-relay box ends it.
unlock
click_menu_entry 4 0
wait_for 30 two_windows || fail "no missing-relay box"
wait_for 5 logged "forwarding starts: QQ number set, Fetion number not set" ||
  fail "no forwarding start: $(cat "$LOG")"
BOX=$(xdotool search --name "^$TITLE\$" | while read -r w; do [ "$w" != "$WID" ] && echo "$w"; done | head -1)
eval "$(xdotool getwindowgeometry --shell "$BOX")"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 22))" click 1
wait_for 10 logged "forwarding stops after [01] minutes\?: no relay conversation (接线专员) after the first pass" ||
  fail "no forwarding stop: $(cat "$LOG")"
wait_for 10 menu_shown || fail "no menu after the box"

# "关 闭": the last line says the program ended (and was not cut off).
click_menu_entry 0 3
wait_for 30 ended || fail "relayhost did not end"
wait "$HOST" || true
tail -1 "$LOG" | grep -q ' relayhost ends'$'\r' || fail "no end line: $(tail -3 "$LOG")"
! grep -q -e 12345 -e shop "$LOG" || fail "a number or nickname in the log: $(cat "$LOG")"

# A file where the logs folder should be: the program starts and shows its lock page.
mkdir "$WORK/ro"
printf 'not a folder' >"$WORK/ro/logs"
cp "$WIN/package/随身掌柜/relayhost.exe" "$WORK/ro/"
cd "$WORK/ro"
wine relayhost.exe &
HOST=$!
PIDS+=("$HOST")
find_window
wait_for 30 light_at $((240 + 240 + 90)) $((1320 + 4200 + 247)) || fail "no lock page without a log"
[ "$(cat "$WORK/ro/logs")" = 'not a folder' ] || fail "the file in the way was changed"
echo "PASS: the log names the start, forwarding and the end; a folder that cannot be written leaves the program working"
