#!/usr/bin/env bash
# relayhost.exe hidden to the tray and brought back, as a person would, under Wine in the X
# session of the test run: "最小化" on the menu hides the window, a click on the tray icon
# shows it again. Wine shows its own tray window when the desktop has none; without any
# tray the test is reported as skipped (exit code 77), never as passed.
#   relayhost_tray_e2e_test.sh BUILD_WIN_DIR
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
# shellcheck source=relayhost_e2e_lib.sh
source "$(dirname "$0")/relayhost_e2e_lib.sh"

start_relayhost
unlock

tray_window() { TRAY=$({ xdotool search --name '^Wine System Tray$' 2>/dev/null || true; } | head -1); [ -n "$TRAY" ]; }
if ! wait_for 10 tray_window; then
  echo "SKIPPED: no tray on this desktop, so 最小化 cannot be tried"
  exit 77
fi
visible() { xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null 2>&1; }
hidden() { ! visible; }
click_menu_entry 0 2  # "最小化"
wait_for 10 hidden || fail "最小化 did not hide the window"
# Ours is the tray's first icon.
eval "$(xdotool getwindowgeometry --shell "$TRAY")"
xdotool mousemove "$((X + 10))" "$((Y + HEIGHT / 2))"
xdotool click 1
wait_for 10 visible || fail "the tray icon did not bring the window back"
wait_for 10 menu_shown || fail "no menu after the window came back"
wine taskkill /im relayhost.exe >/dev/null 2>&1 || true
echo "tray: hidden and brought back"
