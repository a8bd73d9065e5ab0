#!/usr/bin/env bash
# The installer under Wine, for this user and without an administrator: a silent install
# (the programs, the shortcuts "随身掌柜", the entry in Programs and Features), relayhost
# started from the shortcut's target, an installer that will not replace a running
# relayhost, an upgrade over the installation that keeps the seller's files, and a silent
# uninstall that removes the programs and keeps the seller's data, and an uninstall with the
# box ticked that removes the data too.
#   installer_e2e_test.sh BUILD_WIN_DIR
# Exits 77 (skipped) when the build has no installer (no makensis).
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
INSTALLER=$(find "$WIN/package" -maxdepth 1 -name '*-安装.exe' | head -1)
[ -f "$INSTALLER" ] || { echo "SKIPPED: no installer in $WIN/package"; exit 77; }
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
# No menu entries of the build machine for the prefix's shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# shellcheck source=relayhost_e2e_lib.sh
source "$(dirname "$0")/relayhost_e2e_lib.sh"

KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\SuiShenZhangGui'
windows_path() { wine cmd /c echo "$1" 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r'; }
APP_W="$(windows_path '%LOCALAPPDATA%')\\Programs\\随身掌柜"
APP=$(winepath -u "$APP_W" 2>/dev/null)
MENU=$(winepath -u "$(windows_path '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)
DESKTOP=$(winepath -u "$(windows_path '%USERPROFILE%')\\Desktop" 2>/dev/null)
# Wine links the prefix's Desktop to the build machine's home folder when that has no
# desktop folder: the desktop shortcut then belongs in the prefix, not in the home folder
# that other trees' tests share.
if [ -L "$DESKTOP" ]; then rm "$DESKTOP" && mkdir "$DESKTOP"; fi
remove_installation() {
  wine reg delete "$KEY" /f >/dev/null 2>&1 || true
  rm -rf "$APP" "$MENU/随身掌柜.lnk" "$DESKTOP/随身掌柜.lnk"
}
on_cleanup() {
  wine taskkill /f /im relayhost.exe >/dev/null 2>&1 || true
  remove_installation
}
remove_installation  # what an earlier run may have left

# A silent install: exit code 0, the programs and their sounds in the user's programs folder.
wine "$INSTALLER" /S || fail "the silent install failed"
for file in relayhost.exe 改价.exe uninstall.exe sound/start.mp3 sound/unlock.mp3 sound/Move.mp3 sound/goodbye.mp3; do
  [ -f "$APP/$file" ] || fail "$file was not installed in $APP"
done
cmp -s "$APP/relayhost.exe" "$WIN/package/随身掌柜/relayhost.exe" || fail "relayhost.exe differs from the package's"
cmp -s "$APP/改价.exe" "$WIN/package/随身掌柜/改价.exe" || fail "改价.exe differs from the package's"

# The shortcuts start relayhost.exe in its folder (the books are read from the current one).
for link in "$MENU/随身掌柜.lnk" "$DESKTOP/随身掌柜.lnk"; do
  [ -f "$link" ] || fail "no shortcut $link"
  mapfile -t FIELDS < <(wine "$WIN/tests/read_shortcut.exe" "$(winepath -w "$link")" | tr -d '\r')
  [ "${FIELDS[0]}" = "$APP_W\\relayhost.exe" ] || fail "$link starts '${FIELDS[0]}'"
  [ "${FIELDS[2]}" = "$APP_W" ] || fail "$link starts in '${FIELDS[2]}'"
  [ "${FIELDS[3]}" = "$APP_W\\relayhost.exe" ] || fail "$link shows the icon of '${FIELDS[3]}'"
done

# The entry in Programs and Features.
ENTRY=$(wine reg query "$KEY" 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r')
entry_has() { grep -qE "^ +$1 +$2 +$3\$" <<<"$ENTRY" || fail "the uninstall entry has no $1 $3: $ENTRY"; }
escaped() { sed 's/[][\\.*^$()+?{}|]/\\&/g' <<<"$1"; }
entry_has DisplayName REG_SZ '随身掌柜'
entry_has DisplayVersion REG_SZ "$(escaped "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WIN/CMakeCache.txt")")"
entry_has DisplayIcon REG_SZ "$(escaped "$APP_W\\relayhost.exe,0")"
entry_has Publisher REG_SZ '.+'
entry_has UninstallString REG_SZ "$(escaped "\"$APP_W\\uninstall.exe\"")"
entry_has QuietUninstallString REG_SZ "$(escaped "\"$APP_W\\uninstall.exe\" /S")"
entry_has NoModify REG_DWORD 0x1
entry_has NoRepair REG_DWORD 0x1

# relayhost from the shortcut's target, in its folder: its window, and setup.ini beside it.
(cd "$APP" && exec wine "$APP_W\\relayhost.exe") >/dev/null 2>&1 &
HOST=$!
PIDS+=("$HOST")
find_window
wait_for 30 test -f "$APP/setup.ini" || fail "relayhost wrote no setup.ini beside itself"

# While it runs, a silent installer gives up (it asks to close the programs first) and
# leaves the running program alone.
if wine "$INSTALLER" /S; then fail "the installer replaced a running relayhost"; fi
kill -0 "$HOST" || fail "the installer ended the running relayhost"
wine taskkill /f /im relayhost.exe >/dev/null 2>&1 || true
wait_for 30 process_ended "$HOST" || fail "relayhost did not end"

# The seller's files: changed settings, the books, the visitor log, the journal, the logs
# and the browser's login.
printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\n' >"$APP/setup.ini"
printf 'hi----hello\r\n' >"$APP/旺旺客服机器人.txt"
printf 'k1----a phrase\r\n' >"$APP/自设短语.txt"
printf 'buyer_a 10:00\r\n' >"$APP/来访登记.txt"
printf '1 abc\r\n' >"$APP/relayhost_done.txt"
mkdir -p "$APP/logs" "$APP/browser_profile/Default"
printf 'a line\n' >"$APP/logs/relayhost.log"
printf 'login' >"$APP/browser_profile/Default/Cookies"
DATA=(setup.ini 旺旺客服机器人.txt 自设短语.txt 来访登记.txt relayhost_done.txt logs/relayhost.log browser_profile/Default/Cookies)
sums() { (cd "$APP" && md5sum "${DATA[@]}"); }
BEFORE=$(sums)

# An upgrade over the installation keeps them all, and the programs are there.
wine "$INSTALLER" /S || fail "the upgrade failed"
[ "$(sums)" = "$BEFORE" ] || fail "the upgrade changed the seller's files"
[ -f "$APP/relayhost.exe" ] && [ -f "$APP/改价.exe" ] || fail "the upgrade lost the programs"

# A silent uninstall (it runs from a copy of itself, so its end is waited for by what it
# removes): the programs, the shortcuts and the entry go, the seller's data stays.
wine "$APP/uninstall.exe" /S || fail "the silent uninstall failed"
uninstalled() {
  [ ! -e "$APP/relayhost.exe" ] && [ ! -e "$APP/改价.exe" ] && [ ! -e "$APP/uninstall.exe" ] &&
    [ ! -e "$APP/sound" ] && [ ! -e "$MENU/随身掌柜.lnk" ] && [ ! -e "$DESKTOP/随身掌柜.lnk" ] &&
    ! wine reg query "$KEY" >/dev/null 2>&1
}
wait_for 60 uninstalled || fail "the uninstall left programs, shortcuts or the entry: $(ls -R "$APP")"
[ "$(sums)" = "$BEFORE" ] || fail "the uninstall did not keep the seller's data"

# Installed again, then uninstalled as a person would with the box ticked: the seller's
# data goes too, and with it the folder.
wine "$INSTALLER" /S || fail "the install after the uninstall failed"
wine "$APP/uninstall.exe" >/dev/null 2>&1 &
uninstaller_shown() { xdotool search --onlyvisible --name '随身掌柜' >/dev/null 2>&1; }
wait_for 60 uninstaller_shown || fail "the uninstaller's window did not appear"
# Its page takes the keys once it is drawn: the screen stands still.
screen_still() {
  local first
  first=$(import -window root rgb:- 2>/dev/null | md5sum)
  sleep 0.3
  [ "$(import -window root rgb:- 2>/dev/null | md5sum)" = "$first" ]
}
wait_for 20 screen_still || fail "the uninstaller's page kept changing"
xdotool key space   # the box of the one choice on the page
xdotool key Return  # 卸载
all_gone() { [ ! -e "$APP" ]; }
wait_for 60 all_gone || fail "the uninstall with the box ticked left: $(ls -R "$APP")"
xdotool key Return  # 关闭
echo "installer: installed, started, upgraded and uninstalled, the seller's data kept"
