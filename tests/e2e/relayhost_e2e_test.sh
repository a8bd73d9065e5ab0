#!/usr/bin/env bash
# relayhost.exe used as a person would, under Wine in the X session of the test run (the
# tray has a script of its own, relayhost_tray_e2e_test.sh):
# the pointer slides the lock picture open, "开 始" starts forwarding into a relay
# conversation (a stand-in chat client in a second process), "停止转发" stops it, a start
# without a relay conversation shows the missing-relay box, and "关 闭" fades the window out
# and ends the process.
#   relayhost_e2e_test.sh BUILD_WIN_DIR [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, the lock page, the menu, the running page and the missing-relay box
# are saved there as PNG pictures of the window.
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=${2:-}
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=relayhost_e2e_lib.sh
source "$(dirname "$0")/relayhost_e2e_lib.sh"

# The menu's "开 始" icon (page at 240,1320; icon zone 240,4080, 495 square), the running
# page's "停止转发" button, the lock picture's centre.
START_X=$((240 + 240 + 247)); START_Y=$((1320 + 4080 + 247))
STOP_X=$((250 + 1140)); STOP_Y=$((1320 + 4687))
CLOSE_X=$((240 + 2640 + 307)); CLOSE_Y=$((1320 + 360 + 307))
LOCK_Y=$((1320 + 4200 + 247))
running_shown() { reddish_at $((250 + 700)) "$STOP_Y"; }  # the button, not its text

printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\n' >"$WORK/setup.ini"
start_relayhost
((WW == $(px 3855) && WH == $(px 7530))) || fail "window is ${WW}x${WH}"

# The lock page: its lock picture stands at Left 240 of the page.
wait_for 30 light_at $((240 + 240 + 90)) "$LOCK_Y" || fail "no lock page: $(pixel "$(px 570)" "$(px "$LOCK_Y")") at ${WX},${WY}"
# (The clock ticked during the fade-in: the lock page shows the time from the start.)
shot lock_page
# A press on the skin (above the screen) drags the window with the pointer.
xdotool mousemove "$((WX + WW / 2))" "$((WY + 12))"
sleep 0.2
xdotool mousedown 1
sleep 0.5  # the system's move loop takes over the pointer
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove "$((WX + WW / 2 + 8 * step))" "$((WY + 12 + 3 * step))"
  sleep 0.05
done
sleep 0.5
xdotool mouseup 1
dragged() {
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  ((X >= WX + 40 && X <= WX + 90 && Y >= WY + 15 && Y <= WY + 30))
}
wait_for 10 dragged || fail "dragging the skin moved the window to $X,$Y from $WX,$WY"
WX=$X WY=$Y
# The release ends the move even when it comes while the clock's tick is waiting: the next
# movement of the pointer reaches the window (the lock picture follows it to page x 800)
# instead of moving the window.
picture_followed() { light_at $((240 + 1050)) "$LOCK_Y"; }
picture_followed && fail "the lock page is light where only the moved lock picture should be"
xdotool mousemove "$((WX + $(px $((240 + 800)))))" "$((WY + $(px "$LOCK_Y")))"
wait_for 10 picture_followed || fail "the lock picture did not follow the pointer after the button's release"
eval "$(xdotool getwindowgeometry --shell "$WID")"
((X == WX && Y == WY)) || fail "the window still follows the pointer after the button's release"
# Left of 600 twips the picture springs back to its start, where the unlock begins.
xdotool mousemove "$((WX + $(px $((240 + 500)))))" "$((WY + $(px "$LOCK_Y")))"

# Slide the picture open (it follows only while the pointer is over it; the slide is tried
# again, slower, should it spring back on a loaded machine).
unlock
shot menu

# Forwarding into a relay conversation: the test message reaches it with the route tag.
wine "$WIN/tests/fake_chat_client.exe" --title '接线专员 - seller' --log "Z:$WORK/chat.log" &
PIDS+=("$!")
relay_conversation() { xdotool search --name '^接线专员 - seller$' >/dev/null 2>&1; }
wait_for 60 relay_conversation || fail "the stand-in relay conversation did not appear"
click_twips "$START_X" "$START_Y"
wait_for 10 running_shown || fail "the running page did not come"
test_message_sent() { grep -q '亲，欢迎您使用《随身掌柜》.*->A12345+shop->B0+0' "$WORK/chat.log" 2>/dev/null; }
wait_for 30 test_message_sent || fail "the test message did not reach the relay conversation"
xdotool mousemove "$((WX + WW + 40))" "$((WY + 40))"
# The screen's crop of an area of the running page (twips from the page's corner).
page_area() { echo "$(px "$3")x$(px "$4")+$((WX + $(px $((250 + $1)))))+$((WY + $(px $((1320 + $2)))))"; }
# The running page's log shows a second line (" 发送测试信息") under the start line.
second_log_line() {
  import -window root -crop "$(page_area 240 630 2400 120)" -format '%[fx:maxima.r > 0.8]' info: 2>/dev/null |
    grep -q 1
}
wait_for 20 second_log_line || fail "the log does not show the test message's line"
# The running animation's arrows move along their line above the buttons: the line looks
# different from one moment to the next.
arrows_line() { import -window root -crop "$(page_area 540 4260 2415 300)" rgb:- 2>/dev/null | md5sum; }
arrows_move() {
  local first
  first=$(arrows_line)
  for _ in $(seq 20); do
    sleep 0.2
    [ "$(arrows_line)" != "$first" ] && return 0
  done
  return 1
}
arrows_move || fail "the running animation does not move"
shot running_page
click_twips "$STOP_X" "$STOP_Y"
wait_for 10 menu_shown || fail "停止转发 did not return to the menu"
running_shown && fail "still on the running page"

# Without a relay conversation the loop ends after its first pass with the missing-relay box.
wine taskkill /f /im fake_chat_client.exe >/dev/null 2>&1 || true
relay_gone() { ! relay_conversation; }
wait_for 20 relay_gone || fail "the stand-in relay conversation did not close"
click_twips "$START_X" "$START_Y"
wait_for 20 two_windows || fail "no missing-relay box"
sleep 0.5
[ -n "$SHOTS" ] && import -window root "$SHOTS/missing_relay_box.png"
# Its one button, "确定", sits centred at its foot.
BOX=$(xdotool search --name "^$TITLE\$" | grep -vx "$WID" | head -1)
eval "$(xdotool getwindowgeometry --shell "$BOX")"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 22))"
sleep 0.2
xdotool click 1
wait_for 10 one_window || fail "the box did not close"
wait_for 10 menu_shown || fail "no menu after the missing-relay box"

# "关 闭": the window fades out and the process ends.
click_twips "$CLOSE_X" "$CLOSE_Y"
ended() { ! kill -0 "$HOST" 2>/dev/null; }
wait_for 30 ended || fail "the process did not end after 关 闭"
wait "$HOST" || true

# "/start": forwarding starts by itself after the fade-in; the system's close request while
# the relay loop runs fades the window out and ends the process, loop and all.
wine "$WIN/tests/fake_chat_client.exe" --title '接线专员 - seller' --log "Z:$WORK/chat2.log" &
PIDS+=("$!")
start_relayhost /start
second_test_message() { grep -q '亲，欢迎您使用《随身掌柜》.*->A12345+shop->B0+0' "$WORK/chat2.log" 2>/dev/null; }
wait_for 40 second_test_message || fail "/start did not start forwarding"
wait_for 10 running_shown || fail "/start did not show the running page"
wine taskkill /im relayhost.exe >/dev/null 2>&1 || true
wait_for 30 ended || fail "the process did not end on the close request while forwarding"
wait "$HOST" || true
wine taskkill /f /im fake_chat_client.exe >/dev/null 2>&1 || true
echo "relayhost: unlocked, forwarded, stopped, closed, started with /start"
