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
