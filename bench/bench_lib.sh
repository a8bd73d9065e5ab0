# What the Wine benchmark scripts share: processor time of a process, the prefix's
# wineserver, and a folder from which relayhost.exe runs against the chat client simulator.
# Source it after e2e_lib.sh (for WORK) with WINEPREFIX set.

# Processor time (user and system) of process $1 so far, in clock ticks; 0 once it is gone.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# The wineserver of this prefix (others may run beside it): it works in a folder that Wine
# names after the prefix's device and inode.
prefix_server() {
  local name p
  name=server-$(stat -c '%D' "$WINEPREFIX")-$(printf '%x' "$(stat -c '%i' "$WINEPREFIX")")
  for p in $(pgrep wineserver || true); do
    [[ "$(readlink "/proc/$p/cwd" 2>/dev/null)" == */"$name" ]] && { echo "$p"; return 0; }
  done
  return 1
}

# A new folder under WORK with app/relayhost.exe (a copy of $1), its setup.ini (QQ 12345,
# nickname shop) and an empty commands.txt for the simulator; prints its path.
relay_run_dir() {
  local dir
  dir=$(mktemp -d "$WORK/run.XXXX")
  mkdir -p "$dir/app"
  cp "$1" "$dir/app/relayhost.exe"
  printf '[option]\r\nQQ=12345\r\nQQnick=shop\r\n' >"$dir/app/setup.ini"
  : >"$dir/commands.txt"
  echo "$dir"
}

# The demo's shop in WORK (the package, the demo's setup.ini and books): the chat client
# simulator with the relay conversation only (its logs commands.txt, phone.log and the
# options given, e.g. --chat-log chat.log), then relayhost.exe /start once the simulator shows
# the relay conversation. Sets SIM and HOST to their processes; the caller's folder is WORK.
# $SSZ_RELAYHOST_EXE, when set, is the relayhost.exe run instead of the package's (another
# build's, to compare).
start_shop_beside_simulator() {
  cp -r "$WIN/package/随身掌柜/." "$WIN/demo/." "$WORK/"
  [ -z "${SSZ_RELAYHOST_EXE:-}" ] || cp "$SSZ_RELAYHOST_EXE" "$WORK/relayhost.exe"
  : >"$WORK/commands.txt"
  : >"$WORK/phone.log"
  printf 'seller 好运小店\n' >"$WORK/quiet.scene"
  cd "$WORK" || return 1
  wine "$WIN/tools/chatsim/chatsim.exe" --scene quiet.scene --wait-for-relay --beside-relayhost \
    --commands commands.txt --phone-log phone.log "$@" 2>>wine.log &
  SIM=$!
  local shown= _
  for _ in $(seq 150); do xdotool search --name '^接线专员 - ' >/dev/null 2>&1 && { shown=1; break; }; sleep 0.2; done
  [ -n "$shown" ] || { echo "the simulator showed no 接线专员 conversation in 30 s" >&2; return 1; }
  wine relayhost.exe /start 2>>wine.log &
  HOST=$!
}
# relayhost's resident memory in KiB, and a line for the simulator to carry out.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$HOST/status"; }
say() { printf '%s\n' "$*" >>"$WORK/commands.txt"; }
