#!/usr/bin/env bash
# One copy of each program per folder, as a person meets it under Wine in the X session of
# the test run: a second relayhost.exe started from the folder brings the running one's
# window back (also from the tray) and ends; a second 改价.exe shows the running one's
# window, also from the tray when the seller starts it, but leaves it hidden when started
# hidden as relayhost starts it, and ends; a relayhost in another folder runs beside them, but
# does not forward while the first one forwards. (Forwarding and the price change with two
# copies started:
# pricetool_e2e_test.sh.)
#   single_copy_e2e_test.sh BUILD_WIN_DIR
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
# shellcheck source=relayhost_e2e_lib.sh
source "$(dirname "$0")/relayhost_e2e_lib.sh"
on_cleanup() { wine taskkill /f /im relayhost.exe /im 改价.exe >/dev/null 2>&1 || true; }

shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# relayhost: a second copy ends and the first one's window stays the only one.
start_relayhost
unlock
second_copy_ends "$WORK" relayhost.exe
one_window || fail "$(windows_named) windows after a second relayhost.exe"
kill -0 "$HOST" || fail "the running relayhost ended"

# Hidden to the tray by "最小化": a second copy brings the window back.
tray_window() { xdotool search --name '^Wine System Tray$' >/dev/null 2>&1; }
if wait_for 10 tray_window; then
  click_menu_entry 0 2  # "最小化"
  hidden() { ! shown "$TITLE"; }
  wait_for 10 hidden || fail "最小化 did not hide the window"
  second_copy_ends "$WORK" relayhost.exe
  wait_for 10 shown "$TITLE" || fail "a second relayhost.exe did not bring the hidden window back"
  wait_for 10 menu_shown || fail "no menu on the window brought back"
else
  echo "SKIPPED (one step): no tray on this desktop, so 最小化 was not tried"
fi

# A copy in another folder is another shop's: it runs beside the first.
mkdir -p "$WORK/other shop"
cp "$WIN/package/随身掌柜/relayhost.exe" "$WORK/other shop/"
(cd "$WORK/other shop" && exec wine relayhost.exe) >/dev/null 2>&1 &
PIDS+=("$!")
wait_for 60 two_windows || fail "relayhost.exe in another folder did not start beside the first"
wine taskkill /f /im relayhost.exe >/dev/null 2>&1 || true
no_relayhost() { (($(windows_named) == 0)); }
wait_for 30 no_relayhost || fail "the relayhost windows did not go"

# One forwarding relayhost per PC: while the copy in WORK forwards, the copy in the other
# folder, started with /start as at logon, does not forward: its box names the forwarding
# copy's folder, and that copy's window comes to the front.
printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\n' >"$WORK/setup.ini"
cp "$WORK/setup.ini" "$WORK/other shop/"
wine "$WIN/tests/fake_chat_client.exe" --title '接线专员 - seller' --log "Z:$WORK/chat.log" &
PIDS+=("$!")
relay_conversation() { xdotool search --name '^接线专员 - seller$' >/dev/null 2>&1; }
wait_for 60 relay_conversation || fail "the stand-in relay conversation did not appear"
start_relayhost /start
FIRST_WID=$WID
# The test messages that went out of the relay conversation's box (each is logged as set, then sent).
test_messages() { cat "$WORK/chat.log" 2>/dev/null | grep -c '^sent .*亲，欢迎您使用《随身掌柜》' || true; }
forwarding() { (($(test_messages) == 1)); }
wait_for 40 forwarding || fail "the first relayhost did not start forwarding"
(cd "$WORK/other shop" && exec wine relayhost.exe /start) >/dev/null 2>&1 &
PIDS+=("$!")
OTHER_LOG="$WORK/other shop/logs/relayhost.log"
refused() { grep -q "forwarding not started: the relayhost in Z:.*$(basename "$WORK") forwards" "$OTHER_LOG" 2>/dev/null; }
wait_for 60 refused || fail "the second relayhost did not refuse to forward: $(cat "$OTHER_LOG" 2>/dev/null)"
! grep -q "forwarding starts" "$OTHER_LOG" || fail "the second relayhost forwarded"
(($(test_messages) == 1)) || fail "$(test_messages) test messages: the second relayhost forwarded"
# The box: the smallest window of the program's title besides the two main windows.
three_windows() { (($(windows_named) >= 3)); }
wait_for 20 three_windows || fail "no box in the second relayhost"
BOX=$(for w in $(xdotool search --name "^$TITLE\$"); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  echo "$HEIGHT $w"
done | sort -n | head -1 | cut -d' ' -f2)
[ "$BOX" != "$FIRST_WID" ] || fail "no box in the second relayhost"
eval "$(xdotool getwindowgeometry --shell "$BOX")"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 22))"
sleep 0.2
xdotool click 1
box_closed() { (($(windows_named) == 2)); }
wait_for 10 box_closed || fail "the box did not close"
# Both windows stand at one place: the forwarding one's running page is in front again, not
# the second one's menu.
first_in_front() { ! menu_shown; }
wait_for 10 first_in_front || fail "the forwarding relayhost's window did not come to the front"
(($(test_messages) == 1)) || fail "$(test_messages) test messages: the second relayhost forwarded"
wine taskkill /f /im relayhost.exe /im fake_chat_client.exe >/dev/null 2>&1 || true
wait_for 30 no_relayhost || fail "the relayhost windows did not go"

# 改价 with the WebBrowser control and a marketplace that is not there: its window shows
# the state and waits.
PRICE='改价窗口－随身掌柜专用'
cp "$WIN/package/随身掌柜/改价.exe" "$WORK/"
printf '[option]\r\nbrowser=ie\r\ntradesite=http://127.0.0.1:9\r\n' >"$WORK/setup.ini"
# By its full path: its command line names the work folder, as a copy opened by the shell's.
wine "$WORK/改价.exe" >/dev/null 2>&1 &
FIRST=$!
PIDS+=("$FIRST")
wait_for 60 shown "$PRICE" || fail "改价's window did not appear"
second_copy_ends "$WORK" 改价.exe
(($(xdotool search --name "^$PRICE\$" | wc -l) == 1)) || fail "two 改价 windows"
shown "$PRICE" || fail "the running 改价's window went away"

# Hidden by "隐藏到托盘": a second copy leaves it hidden.
WID=$(xdotool search --onlyvisible --name "^$PRICE\$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$WID")"
BX=$(((WIDTH - $(px 11640)) / 2))
CX=$((X + BX)) CY=$((Y + HEIGHT - $(px 7485) - BX))
xdotool mousemove "$((CX + $(px $((10200 + 667)))))" "$((CY + $(px $((120 + 187)))))"
sleep 0.2
xdotool click 1
price_hidden() { ! shown "$PRICE"; }
wait_for 10 price_hidden || fail "隐藏到托盘 did not hide 改价's window"
# Started hidden, as relayhost's "改 价" opens it (the shell with the hidden show command): the
# window stays hidden.
copies() { pgrep -f -- "$(basename "$WORK").*改价\.exe" | wc -l; }
one_copy() { (($(copies) == 1)); }
wine "$WIN/tests/open_hidden.exe" "$(winepath -w "$WORK/改价.exe")" || fail "the shell did not open 改价.exe"
wait_for 30 one_copy || fail "a second 改价.exe started hidden kept running ($(copies) copies)"
# Whatever the second copy asked of the window has been handled within moments.
! wait_for 3 shown "$PRICE" || fail "a second 改价.exe started hidden showed the window hidden to the tray"
kill -0 "$FIRST" || fail "the running 改价 ended"
# Started by the seller (visibly): the window hidden to the tray comes back.
second_copy_ends "$WORK" 改价.exe
wait_for 10 shown "$PRICE" || fail "a second 改价.exe started by the seller did not show the hidden window"
kill -0 "$FIRST" || fail "the running 改价 ended"
echo "one copy per folder: relayhost and 改价; one forwarding relayhost per PC"
