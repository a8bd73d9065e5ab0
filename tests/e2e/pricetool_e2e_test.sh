#!/usr/bin/env bash
# The whole price loop as a person uses it, under Wine in the X session of the test run:
# the chat client simulator, relayhost.exe /start forwarding to the simulated phone, 改价.exe
# opened hidden (as relayhost's "改 价" does) with Debian's Chromium behind it, and the
# marketplace simulator. The window shows itself for the login, which is typed into the page
# inside it; the phone asks for the orders and changes a price; closing the window clears
# the mailbox keys. The marketplace sees an ordinary browser; its failures (a 502, the site
# gone and back) cost one refresh, never a price request.
#   pricetool_e2e_test.sh BUILD_WIN_DIR [SCREENSHOT_DIR]
# Exits 77 (skipped) when Chromium or the marketplace simulator is missing.
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=${2:-}
TITLE='改价窗口－随身掌柜专用'
MARKETSIM=${SSZ_MARKETSIM:-$WIN/../native/tools/marketsim/marketsim}
CHROMIUM=/usr/bin/chromium
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

[ -x "$CHROMIUM" ] || { echo "SKIPPED: $CHROMIUM is not installed"; exit 77; }
[ -x "$MARKETSIM" ] || { echo "SKIPPED: no marketplace simulator at $MARKETSIM"; exit 77; }

export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=phone_log.sh
source "$(dirname "$0")/phone_log.sh"
PHONE_LOG=$WORK/phone.log PHONE_COMMANDS=$WORK/commands.txt
on_cleanup() {
  [ -n "${PORT:-}" ] && curl -s -d '' "http://127.0.0.1:$PORT/control/quit" >/dev/null 2>&1
  # The assistant's browser, should the assistant have been ended before it could close it:
  # its profile's lock names its process ("host-PID").
  local lock
  lock=$(readlink "$WORK/app/browser_profile/SingletonLock" 2>/dev/null || true)
  if [ -n "$lock" ] && kill "${lock##*-}" 2>/dev/null; then
    # It writes its profile on the way out.
    for _ in $(seq 50); do kill -0 "${lock##*-}" 2>/dev/null || break; sleep 0.1; done
  fi
  return 0
}
on_failure() {
  echo "--- phone received:" >&2
  cat "$WORK/phone.log" >&2 2>/dev/null || true
  echo "--- 改价's log:" >&2
  cat "$WORK/app/logs/改价.log" >&2 2>/dev/null || true
  # Where each thread of the programs stands: a step that never came back shows as a call
  # that never returned.
  local stacks=${SHOTS:-$WIN/Testing}/$(basename "$0" .sh)_threads.txt
  if timeout 120 winedbg --command "bt all" >"$stacks" 2>&1; then
    # Wine's own programs left out (winedbg may garble a Chinese program name, not C:\windows).
    echo "--- the threads of the test's programs (all: $stacks):" >&2
    awk '/^Backtracing for thread/ { show = ($0 !~ /C:\\windows\\/) } show' "$stacks" >&2
  else
    echo "SKIPPED: winedbg could not show the programs' threads" >&2
  fi
}
visible() { xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null 2>&1; }
gone() { ! xdotool search --name "^$TITLE\$" >/dev/null 2>&1; }
ini_value() {  # a key of setup.ini's option section, in UTF-8
  iconv -f GBK -t UTF-8 "$WORK/app/setup.ini" | tr -d '\r' | sed -n "s/^$1=//p" | tail -1
}

# The marketplace, with the demo's orders; its port is read back, never guessed.
"$MARKETSIM" --port-file "$WORK/market.port" --orders "$ROOT/tools/marketsim/demo.orders" \
  >"$WORK/marketsim.log" 2>&1 &
PIDS+=("$!")
wait_for 20 test -s "$WORK/market.port" || fail "the marketplace simulator did not start"
PORT=$(cat "$WORK/market.port")

# The program folder: both programs, the demo's setup.ini pointed at the simulator and at
# Debian's Chromium (as root it runs only without its sandbox).
mkdir -p "$WORK/app"
cp "$WIN/package/随身掌柜/relayhost.exe" "$WIN/package/随身掌柜/改价.exe" "$WIN/demo/." -r "$WORK/app/"
printf 'tradesite=http://127.0.0.1:%s\r\nbrowser=%s\r\nbrowserargs=--no-sandbox\r\n' \
  "$PORT" "$CHROMIUM" >>"$WORK/app/setup.ini"

# The chat client with the relay conversation, and relayhost forwarding to the phone.
printf 'seller 好运小店\n' >"$WORK/e2e.scene"
: >"$WORK/commands.txt"
: >"$WORK/phone.log"
wine "$WIN/tools/chatsim/chatsim.exe" --scene "Z:$WORK/e2e.scene" --commands "Z:$WORK/commands.txt" \
  --phone-log "Z:$WORK/phone.log" --beside-relayhost >/dev/null 2>&1 &
PIDS+=("$!")
# relayhost /start needs the relay conversation: start it once the simulator shows it.
relay_shown() { xdotool search --name '^接线专员 - ' >/dev/null 2>&1; }
wait_for 60 relay_shown || fail "the simulator's relay conversation did not appear"
(cd "$WORK/app" && exec wine relayhost.exe /start) >/dev/null 2>&1 &
PIDS+=("$!")
wait_for 90 phone_got '亲，欢迎您使用《随身掌柜》' || fail "relayhost's test message did not reach the phone"
# A second relayhost started in the folder ends at once: each buyer message reaches the
# phone once (counted at the end).
second_copy_ends "$WORK/app" relayhost.exe /start
printf 'buyer_a: 这款有现货吗\n' >>"$WORK/commands.txt"
wait_for 60 phone_got '[1001]buyer_a:这款有现货吗' || fail "the buyer's message did not reach the phone"

# 改价.exe opened hidden; it shows itself when the marketplace asks for the login.
wine "$WIN/tests/open_hidden.exe" "$(winepath -w "$WORK/app/改价.exe")" || fail "the shell did not open 改价.exe"
wait_for 90 visible || fail "the assistant's window did not show itself for the login"
WID=$(xdotool search --onlyvisible --name "^$TITLE\$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$WID")"
# The client area's corner inside the frame: equal side borders, the caption above.
CW=$(px 11640) CH=$(px 7485)
BX=$(((WIDTH - CW) / 2))
CX=$((X + BX)) CY=$((Y + HEIGHT - CH - BX))
BROWSER_TOP=$((CY + $(px 1080)))
page_shows_login() {
  # The page is drawn: the browser's area is no longer one blank colour.
  [ "$(import -window root -crop "$(px 11655)x$(px 3000)+$CX+$BROWSER_TOP" -format '%k' info: 2>/dev/null)" -gt 2 ]
}
wait_for 60 page_shows_login || fail "the login page is not shown in the window"
# The page has settled once two pictures of it taken a moment apart are the same.
page_picture() { import -window root -crop "$(px 11655)x$(px 3000)+$CX+$BROWSER_TOP" -format '%#' info: 2>/dev/null; }
page_settled() { local a; a=$(page_picture); sleep 0.5; [ "$a" = "$(page_picture)" ]; }
wait_for 30 page_settled || fail "the login page kept changing"
# A second 改价 ends at once: the price change below is carried out once.
second_copy_ends "$WORK/app" 改价.exe
[ -n "$SHOTS" ] && import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/form1_login.png"

# What the site saw of the browser: its headers and what the login page's script read. Nothing
# names a headless or automated browser; the language is Chinese.
seen() { [ -n "$(curl -s "http://127.0.0.1:$PORT/control/seen")" ]; }
wait_for 30 seen || fail "the login page's script reported nothing"
SEEN=$(curl -s "http://127.0.0.1:$PORT/control/seen")
VISITS=$(curl -s "http://127.0.0.1:$PORT/control/visits")
! grep -qiE 'headless|webdriver=true|automation' <<<"$SEEN$VISITS" ||
  fail "the site saw a driven browser: $(grep -oiE '.{40}(headless|webdriver=true|automation).{20}' <<<"$SEEN$VISITS" | head -3)"
grep -q 'webdriver=false' <<<"$SEEN" || fail "navigator.webdriver is not false: $SEEN"
grep -qP '(^|\t)language=zh-CN(\t|$)' <<<"$SEEN" || fail "navigator.language is not zh-CN: $SEEN"
# The languages exactly as a Chinese user's browser has them (no q-value doubled or left in a
# language's name).
grep -qP '(^|\t)languages=zh-CN,zh(\t|$)' <<<"$SEEN" || fail "navigator.languages is not [zh-CN, zh]: $SEEN"
ACCEPT=$(grep -oP '\tAccept-Language: [^\t]*' <<<"$VISITS" | sort -u)
[ "$ACCEPT" = "$(printf '\tAccept-Language: zh-CN,zh;q=0.9')" ] ||
  fail "the pages were not asked for in Chinese as an ordinary browser asks: $ACCEPT"
grep -qP '\tUser-Agent: Mozilla/5.0 .*Chrome/' <<<"$VISITS" || fail "no browser's user agent reached the site"

# A key that changes the page's picture: pressed again until it does (the keyboard may not have
# reached the page yet), up to 20 times.
key_shows() {
  local before i
  for i in $(seq 20); do
    before=$(page_picture)
    xdotool key "$1"
    changed() { [ "$(page_picture)" != "$before" ]; }
    wait_for 3 changed && return 0
  done
  return 1
}
typed_shows() {
  local before
  before=$(page_picture)
  xdotool type --delay 60 "$1"
  changed() { [ "$(page_picture)" != "$before" ]; }
  wait_for 10 changed
}
# The login, typed into the page inside the window: a click on the page gives it the keyboard,
# then Tab moves to the account field. Each key waits until the page shows what it did (the
# focus ring, the typed text), never for a fixed time.
log_in_on_the_page() {
  xdotool mousemove "$((CX + $(px 6000)))" "$((BROWSER_TOP + $(px 4500)))"
  sleep 0.2
  xdotool click 1
  key_shows Tab || fail "the page did not take the keyboard after a click"
  typed_shows 'haoyun_shop' || fail "the account name did not appear in the page"
  key_shows Tab || fail "Tab did not reach the password field"
  typed_shows 'not-a-real-secret' || fail "the password did not appear in the page"
  xdotool key Return
}
log_in_on_the_page

# The first list is announced by itself; then the phone asks for it.
FIRST='订单号+总价【1001】【89.00】客户:tea_lover88 购买商品:2026新茶明前龙井250g礼盒装 '
wait_for 120 phone_got "新订单:$FIRST" || fail "the order list was not announced after the login"
[ -n "$SHOTS" ] && import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/form1_order_list.png"
grep -qF '订单号+总价【1002】【268.00】客户:zhangwei 购买商品:紫砂壶西施壶原矿朱泥' "$WORK/phone.log" ||
  fail "the second waiting order is not in the summary"

MARK=$(phone_lines)
phone '改价改价'
wait_for 30 phone_got_after "$MARK" '查询请求已接受，请稍后。。。' || fail "no acknowledgement of 改价改价"
wait_for 90 phone_got_after "$MARK" "	$FIRST" || fail "the order list did not answer 改价改价"

MARK=$(phone_lines)
phone '改价 1001 -10'
wait_for 30 phone_got_after "$MARK" '改价请求已接受，请稍后。。。' || fail "no acknowledgement of the price request"
wait_for 120 phone_got_after "$MARK" '改价成功，将重新发送改价后订单情况。请稍等。。。。' || fail "no success text"
wait_for 120 phone_got_after "$MARK" '新订单:订单号+总价【1001】【79.00】客户:tea_lover88' || fail "no new summary with the lowered total"
# The phone reads the result before the list it announces (which says to wait for that list).
result_before_list() {
  tail -n +"$((MARK + 1))" "$WORK/phone.log" | grep '^QQ ' | awk '
    !result && index($0, "改价成功，将重新发送改价后订单情况。请稍等。。。。") { result = NR }
    !list && index($0, "新订单:") { list = NR }
    END { exit !(result && list && result < list) }'
}
result_before_list || fail "the phone got the new list before the price change's result"
curl -s "http://127.0.0.1:$PORT/control/submissions" | grep -qP '^3201800012345\tadjustFee_3201800012345_1=-10\taccepted' ||
  fail "the marketplace did not record the change as typed"
CHANGES=$(curl -s "http://127.0.0.1:$PORT/control/submissions" | grep -c '^3201800012345	') || true
((CHANGES == 1)) || fail "the price of order 1001 was changed $CHANGES times"
# Many relay passes later, the buyer's message has reached the phone once (on QQ and Fetion).
FORWARDS=$(grep -F '[1001]buyer_a:这款有现货吗' "$WORK/phone.log" | grep -c '^QQ ') || true
((FORWARDS == 1)) || fail "the buyer's message reached the phone $FORWARDS times"

# An error page: the failure text, then the order list again.
curl -s -d '' "http://127.0.0.1:$PORT/control/fail?count=1&kind=error&page=price" >/dev/null
MARK=$(phone_lines)
phone '改价 1002 +5'
wait_for 120 phone_got_after "$MARK" '改价失败，将重新发送改价后订单情况。请稍等。。。。' || fail "no failure text after an error page"
wait_for 120 phone_got_after "$MARK" '订单号+总价【1002】【268.00】' || fail "no order list after the failure"

# The marketplace's gateway answers 502 twice: the cycle refreshes and reads the list again.
curl -s -d '' "http://127.0.0.1:$PORT/control/fail?count=2&kind=bad-gateway&page=list" >/dev/null
list_loads() { curl -s "http://127.0.0.1:$PORT/control/requests" | grep -c '^GET /trade/itemlist/list_sold_items.htm'; }
BEFORE=$(list_loads)
past_gateway() { (($(list_loads) >= BEFORE + 3)); }
wait_for 150 past_gateway || fail "the list was not loaded again after the 502 answers"
MARK=$(phone_lines)
phone '改价改价'
wait_for 120 list_answered_after "$MARK" || fail "the cycle did not recover from the 502 answers"

# The marketplace goes away (connections refused) and comes back on the same port, in the
# middle of the cycle: the list is read again once it is back, and a price request made while
# it was away is carried out exactly once.
curl -s -d '' "http://127.0.0.1:$PORT/control/quit" >/dev/null
down() { ! curl -s "http://127.0.0.1:$PORT/" >/dev/null 2>&1; }
wait_for 20 down || fail "the marketplace simulator did not go away"
MARK=$(phone_lines)
phone '改价 1002 -8'
# The site stays away until the request has reached the assistant's mailbox.
wait_for 60 phone_got_after "$MARK" '改价请求已接受，请稍后。。。' || fail "no acknowledgement of the price request"
"$MARKETSIM" --port "$PORT" --logged-in --orders "$ROOT/tools/marketsim/demo.orders" \
  >>"$WORK/marketsim.log" 2>&1 &
PIDS+=("$!")
up() { curl -s "http://127.0.0.1:$PORT/control/orders" >/dev/null 2>&1; }
wait_for 20 up || fail "the marketplace simulator did not come back"
# Its answer: success, failure, or, when the assistant met the request while the site was still
# away (relayhost writes the request before it acknowledges it), an unconfirmed change.
price_answered() {
  phone_got_after "$MARK" '改价成功' || phone_got_after "$MARK" '改价失败' || phone_got_after "$MARK" '改价异常'
}
wait_for 180 price_answered || fail "the price request got no answer after the site came back"
submissions() { curl -s "http://127.0.0.1:$PORT/control/submissions" | grep -c . || true; }
if phone_got_after "$MARK" '改价成功'; then
  [ "$(submissions)" = 1 ] || fail "the price request was submitted more than once"
elif phone_got_after "$MARK" '改价异常'; then
  (($(submissions) <= 1)) || fail "an unconfirmed price request was submitted more than once"
else
  # Answered while the site was away: never submitted afterwards.
  [ "$(submissions)" = 0 ] || fail "a price request answered with a failure was submitted anyway"
fi
MARK=$(phone_lines)
phone '改价改价'
wait_for 120 list_answered_after "$MARK" || fail "the cycle did not recover after the site came back"

# The login expires. The phone's request meets the login page: it is answered at once with
# the login text, waits, and is answered with the list once the seller has logged in again.
curl -s -d '' "http://127.0.0.1:$PORT/control/logout" >/dev/null
MARK=$(phone_lines)
phone '改价改价'
wait_for 30 phone_got_after "$MARK" '查询请求已接受，请稍后。。。' || fail "no acknowledgement of 改价改价"
wait_for 60 phone_got_after "$MARK" '改价需要重新登录，请到电脑上登录' || fail "the phone was not told that 改价 needs a login"
! list_answered_after "$MARK" || fail "an order list came while the login page was shown"
wait_for 30 page_settled || fail "the login page kept changing"
log_in_on_the_page
wait_for 120 list_answered_after "$MARK" || fail "the request did not get its list after the login"
LOGIN_TEXTS=$(tail -n +"$((MARK + 1))" "$WORK/phone.log" | grep -c '^QQ .*改价需要重新登录') || true
((LOGIN_TEXTS == 1)) || fail "the phone was told $LOGIN_TEXTS times that 改价 needs a login"

# "隐藏到托盘" hides the window behind a tray icon (the cycle goes on); a left click on that
# icon, the tray's second (relayhost's came first; icons are as wide as the tray is high),
# brings it back. Wine shows its own tray
# window when the desktop has none (relayhost's icon has opened it); without any tray the
# step is reported as skipped, as hiding would leave no way back.
TRAY=$({ xdotool search --name '^Wine System Tray$' 2>/dev/null || true; } | head -1)
if [ -n "$TRAY" ]; then
  hidden() { ! visible; }
  xdotool mousemove "$((CX + $(px $((10200 + 667)))))" "$((CY + $(px $((120 + 187)))))"
  sleep 0.2
  xdotool click 1
  wait_for 20 hidden || fail "隐藏到托盘 did not hide the window"
  MARK=$(phone_lines)
  phone '改价改价'
  wait_for 120 list_answered_after "$MARK" || fail "the cycle stopped while hidden"
  eval "$(xdotool getwindowgeometry --shell "$TRAY" | sed 's/^/TRAY_/')"
  xdotool mousemove "$((TRAY_X + TRAY_HEIGHT * 3 / 2))" "$((TRAY_Y + TRAY_HEIGHT / 2))"
  sleep 0.2
  xdotool click 1
  wait_for 20 visible || fail "a click on the tray icon did not bring the window back"
else
  echo "SKIPPED (one step): no tray on this desktop, so 隐藏到托盘 was not tried"
fi

# Closing the window: the warning, then the keys are written empty and the program ends.
# A text waits in tbmsg (while tborder is empty neither program touches it).
idle() { [ -z "$(ini_value tborder)" ] && [ -z "$(ini_value tbmsg)" ]; }
wait_for 30 idle || fail "the mailbox did not become idle"
sed -i 's/^tbmsg=\r$/tbmsg=waiting\r/' "$WORK/app/setup.ini"
[ "$(ini_value tbmsg)" = waiting ] || fail "could not leave a text waiting in tbmsg"
# Alt+F4 (the X session has no window manager to draw a closing box), after a click into
# Text1 has given the window the keyboard.
xdotool mousemove "$((CX + $(px 6000)))" "$((CY + $(px 787)))"
sleep 0.2
xdotool click 1
sleep 0.3
xdotool key alt+F4
box() { xdotool search --onlyvisible --name '^改价$' >/dev/null 2>&1; }
wait_for 20 box || fail "no closing warning"
sleep 0.5
xdotool key Return
wait_for 30 gone || fail "the window did not close"
for key in tborder tbmsg tbchage; do
  [ -z "$(ini_value "$key")" ] || fail "$key is '$(ini_value "$key")' after closing"
done
echo "the price loop ran end to end"
