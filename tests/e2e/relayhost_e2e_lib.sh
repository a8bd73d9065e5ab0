# Shared steps of the end-to-end scripts that use relayhost.exe as a person would: the
# window's place, pixels of the screen, clicks. Source it after setting WIN (the Windows
# build folder) and SHOTS (a folder for pictures, or empty).
# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
TITLE='随身掌柜 - 4.4'

# Pixel (in window pixels) -> "R G B" of the screen.
pixel() {
  { import -window root -crop "1x1+$((WX + $1))+$((WY + $2))" -depth 8 txt:- 2>/dev/null || true; } |
    sed -n 2p | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
shot() { [ -n "$SHOTS" ] && import -window root -crop "${WW}x${WH}+${WX}+${WY}" "$SHOTS/$1.png"; return 0; }
point_twips() { xdotool mousemove "$((WX + $(px "$1")))" "$((WY + $(px "$2")))"; }
click_twips() {  # a click at window twips x y
  point_twips "$1" "$2"
  xdotool click 1
}
# A click at page twips x y of the visible page (which stands at Left 250 after a slide).
click_page() { click_twips $((250 + $1)) $((1320 + $2)); }

# What a person sees at a few telling spots (twips in the window).
greenish_at() { read -r r g b <<<"$(pixel "$(px "$1")" "$(px "$2")")"; ((g > r + 40 && g > b)); }
reddish_at() { read -r r g b <<<"$(pixel "$(px "$1")" "$(px "$2")")"; ((r > 170 && g < 130)); }
light_at() { read -r r g b <<<"$(pixel "$(px "$1")" "$(px "$2")")"; ((r > 180 && g > 180 && b > 180)); }
light_on_page() { light_at $((250 + $1)) $((1320 + $2)); }

menu_shown() { greenish_at $((250 + 240 + 90)) $((1320 + 4080 + 75)); }  # the tile, not its glyph
windows_named() { { xdotool search --name "^$TITLE\$" 2>/dev/null || true; } | wc -l; }
one_window() { (($(windows_named) == 1)); }
two_windows() { (($(windows_named) >= 2)); }

# The top strip of the visible page (its title, above every editor and its blinking caret),
# hashed: each page's differs, and a page that stopped sliding looks the same twice in a row.
page_hash() {
  { import -window root -crop "$(px 3375)x$(px 560)+$((WX + $(px 250)))+$((WY + $(px 1320)))" rgb:- 2>/dev/null || true; } | md5sum
}
page_settled() {
  local first
  first=$(page_hash)
  sleep 0.15
  [ "$(page_hash)" = "$first" ]
}

# Finds relayhost's window and its place: WID, WX, WY, WW, WH.
find_window() {
  wait_for 60 one_window || fail "the window did not appear"
  WID=$(xdotool search --name "^$TITLE\$" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

# Starts relayhost.exe (arguments passed on) from a copy in WORK, which becomes the current
# folder (setup.ini and the books go there), and finds its window: HOST is its process.
start_relayhost() {
  cp "$WIN/package/随身掌柜/relayhost.exe" "$WORK/"
  cd "$WORK"
  wine relayhost.exe "$@" &
  HOST=$!
  PIDS+=("$HOST")
  find_window
}

# Waits for the lock page, then slides the lock picture open as a person would: a few
# pixels at a time past 2000 twips of the page, slower again when it fell behind.
unlock() {
  local lock_y=$((1320 + 4200 + 247)) x pause
  wait_for 30 light_at $((240 + 240 + 90)) "$lock_y" || fail "no lock page"
  for pause in 0.03 0.08 0.15; do
    for ((x = 240 + 240 + 337; x <= 240 + 2200; x += 60)); do
      xdotool mousemove "$((WX + $(px "$x")))" "$((WY + $(px "$lock_y")))"
      sleep "$pause"
    done
    if wait_for 10 menu_shown; then
      xdotool mousemove "$((WX + WW + 40))" "$((WY + 40))"  # out of the way of the pictures
      return 0
    fi
    xdotool mousemove "$((WX + $(px 240)))" "$((WY + $(px "$lock_y")))"  # back to the start
  done
  fail "the menu did not come after unlocking"
}

# A menu entry's icon (entry index as in the menu) clicked on the menu page.
MENU_ROWS=(360 1200 2040 2880 4080)
MENU_COLUMNS=(240 960 1800 2640)
click_menu_entry() {  # row column (0-based)
  local left=${MENU_COLUMNS[$2]} size=615
  ((${1} == 3 && ${2} == 0)) && left=120
  ((${1} == 4 && ${2} == 3)) && left=2520
  ((${1} == 4)) && size=495
  click_page $((left + size / 2)) $((${MENU_ROWS[$1]} + size / 2))
}
# The home hot spot over the skin's home button.
click_home() { click_twips $((1560 + 300)) $((6480 + 360)); }

# setup.ini and the books are in the ANSI code page (GBK): read back as UTF-8.
ini_has() { iconv -f GBK -t UTF-8 "$WORK/setup.ini" 2>/dev/null | tr -d '\r' | grep -qx "$1"; }
book_has() { iconv -f GBK -t UTF-8 "$WORK/$1" 2>/dev/null | tr -d '\r' | grep -qx "$2"; }

