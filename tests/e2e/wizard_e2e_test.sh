#!/usr/bin/env bash
# relayhost.exe set up from its wizard as a person would, under Wine in the X session of the
# test run: the wizard's steps one after the other, typing into the QQ, nickname and
# greeting editors (Chinese included), ticking a check box, picking an option, adding an
# answer-book entry and a phrase; then setup.ini and the book files are read back. The
# information pages are visited from the menu.
#   wizard_e2e_test.sh BUILD_WIN_DIR [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, every wizard page, the phrase-book page and the information pages
# are saved there as PNG pictures of the window.
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=${2:+$(mkdir -p "$2" && cd "$2" && pwd)}
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=relayhost_e2e_lib.sh
source "$(dirname "$0")/relayhost_e2e_lib.sh"

# Which page is up, told by its editors (light boxes) at a few spots of the page (twips).
page4_shown() { light_on_page 2000 780; }                                 # QQ
page5_shown() { light_on_page 1500 1300 && ! light_on_page 1500 2100; }  # hello_1
page6_shown() { light_on_page 1500 2600 && ! light_on_page 1500 1900; }  # outtime
page7_shown() { light_on_page 1500 1900 && light_on_page 1500 1500; }    # qalist
page8_shown() { ! light_on_page 1500 1900 && ! light_on_page 1500 2600 && ! light_on_page 2000 780; }
page16_shown() { light_on_page 1500 1100; }                               # s2long
# The wizard's picture is grey where the menu's is not.
wizard_shown() { read -r r g b <<<"$(pixel "$(px 3500)" "$(px 1620)")"; ((r > 90 && r < 190 && g - r < 20 && r - g < 20)); }
next_page() {  # clicks 【下一步】 and waits for the page given by its test
  click_page 2600 4680
  wait_for 10 "$1" || fail "next did not reach $1"
  wait_for 10 page_settled || fail "the page did not settle"
}
# Typing a value and waiting for setup.ini to hold it. xdotool types a character that the
# keyboard lacks (Chinese) by remapping a spare key for the moment of the key press, and Wine,
# reading the keyboard map after that moment, now and then drops the character. A person
# whose text came out wrong clears the box and types it again: so does the test, when the
# value has not arrived after five seconds.
type_setting() {  # page twips x y, key, text
  local key=$3 text=$4 attempt
  for attempt in 1 2 3 4 5 6; do
    click_page "$1" "$2"
    xdotool key --clearmodifiers ctrl+Home ctrl+shift+End BackSpace
    xdotool type --delay 80 "$text"
    if wait_for 5 ini_has "$key=$text"; then
      if ((attempt > 1)); then echo "$key: typed $attempt times"; fi
      return 0
    fi
  done
  fail "$key did not become $text: $({ iconv -f GBK -t UTF-8 setup.ini | grep "^$key="; } || true)"
}
type_text() {  # page twips x y, text of keys the keyboard has (the books write no setting)
  click_page "$1" "$2"
  xdotool type --delay 50 "$3"
}

start_relayhost
unlock

# Menu entry 0: the splash, then step 1.
click_menu_entry 0 0
wait_for 10 wizard_shown || fail "the wizard did not come"
wait_for 10 page_settled || fail "the wizard's first page did not settle"
shot wizard_1
next_page page4_shown
# Step 2: the QQ number and its nickname, written through as they are typed.
type_setting 2000 780 QQ "12345"
type_setting 2000 1260 QQnick "小店"
type_setting 2000 1860 FX "13900000000"
shot wizard_2
next_page page5_shown
type_setting 1500 1300 hello_1 "您好，欢迎光临"
shot wizard_3
next_page page6_shown
# Step 4: the 10-minute option and the close-on-timeout check box.
click_page 330 1087
wait_for 10 ini_has "feixin=0" || fail "the 10-minute option was not written"
click_page 330 1447
wait_for 10 ini_has "Check_closew=1" || fail "the check box was not written"
type_setting 1500 2500 outtime "马上回来"
shot wizard_4
next_page page7_shown
# Step 5: the visitor log and an answer-book entry.
click_page 330 727
wait_for 10 ini_has "guestlist=1" || fail "guestlist was not written"
type_text 1800 3067 "how long?"
type_text 1800 3600 "3 days"
click_page 1000 4207
wait_for 10 book_has "旺旺客服机器人.txt" "how long?----3 days" || fail "the answer was not added"
wait_for 10 page_settled || fail "step 5 did not settle"
shot wizard_5
next_page page8_shown
shot wizard_6
click_page 2600 4680  # 【完 成】
wait_for 10 menu_shown || fail "finish did not return to the menu"

# Menu entry 10: the phrase book.
click_menu_entry 2 2
wait_for 10 page16_shown || fail "no phrase book page"
wait_for 10 page_settled || fail "the phrase book page did not settle"
type_text 1800 3067 "bb"
type_text 1800 3600 "free shipping"
click_page 1000 4567
wait_for 10 book_has "自设短语.txt" "bb----free shipping" || fail "the phrase was not added"
wait_for 10 page_settled || fail "the phrase book page did not settle"
shot phrase_book
click_home
wait_for 10 menu_shown || fail "home did not return to the menu"

# The information pages, each from its menu entry and back home.
xdotool mousemove "$((WX + WW + 40))" "$((WY + 40))"
wait_for 10 page_settled || fail "the menu did not settle"
MENU=$(page_hash)
not_menu() { [ "$(page_hash)" != "$MENU" ]; }
is_menu() { [ "$(page_hash)" = "$MENU" ]; }
for entry in "0 1 video" "3 0 free_service" "3 1 vip_service" "3 2 hosting" "4 2 description" "4 3 about"; do
  read -r row column name <<<"$entry"
  click_menu_entry "$row" "$column"
  wait_for 10 not_menu || fail "no page for $name"
  wait_for 10 page_settled || fail "the $name page did not settle"
  shot "$name"
  click_home
  wait_for 10 is_menu || fail "home did not return from $name"
done

# What the program keeps, read back as another program would.
for line in "QQ=12345" "QQnick=小店" "FX=13900000000" "hello_1=您好，欢迎光临" "feixin=0" \
  "Check_closew=1" "outtime=马上回来" "guestlist=1"; do
  ini_has "$line" || fail "setup.ini lacks $line"
done
wine taskkill /im relayhost.exe >/dev/null 2>&1 || true
echo "wizard: every step set up and kept"
