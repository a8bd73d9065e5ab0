#!/usr/bin/env bash
# How fast relayhost.exe forwards a rush while its window's effects run: the chat client
# simulator, relayhost.exe /start on its running page (the animation, the clock's blink),
# and 20 buyers writing at once. Prints the time from the messages said to the last forward
# typed into the relay conversation, as a ratio to 20 × 0.9 s (a send) + 3 s (a pass wait),
# and the median time from a text set in the relay conversation's input box to its Enter.
#   relayhost_effects_bench.sh BUILD_WIN_DIR
# With SSZ_RELAYHOST_BEFORE=<an older relayhost.exe> the same is measured for it first.
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
BUYERS=20
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=../tests/e2e/e2e_lib.sh
source "$(dirname "$0")/../tests/e2e/e2e_lib.sh"

# shellcheck source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"
phone_forwards() { grep -c $'\t\\[[0-9]*\\]rush_' "$1/phone.log" 2>/dev/null || true; }

# One run: $1 the relayhost.exe to measure, $2 its label.
run() {
  local exe=$1 label=$2 dir
  dir=$(relay_run_dir "$exe")
  wine "$WIN/tools/chatsim/chatsim.exe" --commands "Z:$dir/commands.txt" --phone-log "Z:$dir/phone.log" \
    --input-log "Z:$dir/input.log" --beside-relayhost >/dev/null 2>&1 &
  local sim=$!
  PIDS+=("$sim")
  relay_shown() { xdotool search --name '^接线专员 - ' >/dev/null 2>&1; }
  wait_for 60 relay_shown || fail "the simulator's relay conversation did not appear"
  (cd "$dir/app" && exec wine relayhost.exe /start) >/dev/null 2>&1 &
  local host=$!
  PIDS+=("$host")
  test_message() { grep -q '亲，欢迎您使用《随身掌柜》' "$dir/phone.log" 2>/dev/null; }
  wait_for 90 test_message || fail "$label: relayhost's test message did not reach the phone"
  # Messages written during the first pass are taken as read (by design): a warm-up buyer
  # writes until a message of his is forwarded, then the rush comes.
  local tries
  warm() { grep -q $'\t\\[[0-9]*\\]warmup:' "$dir/phone.log" 2>/dev/null; }
  for ((tries = 1; tries <= 5; tries++)); do
    printf 'warmup: 在吗 %d\n' "$tries" >>"$dir/commands.txt"
    wait_for 15 warm && break
  done
  warm || fail "$label: the warm-up buyer's message was never forwarded"
  local mark t0 t1 i
  mark=$(wc -l <"$dir/input.log")
  local cpu0 sim0
  cpu0=$(ticks "$host") sim0=$(ticks "$sim")
  t0=$(date +%s.%N)
  for ((i = 1; i <= BUYERS; i++)); do printf 'rush_%02d: 你好，在吗？第 %d 位\n' "$i" "$i"; done >>"$dir/commands.txt"
  all_forwarded() { (($(phone_forwards "$dir") >= BUYERS)); }
  wait_for 300 all_forwarded || fail "$label: only $(phone_forwards "$dir") of $BUYERS forwards arrived"
  t1=$(date +%s.%N)
  local cpu sim_cpu
  cpu=$(($(ticks "$host") - cpu0)) sim_cpu=$(($(ticks "$sim") - sim0))
  # set → Enter of each text typed into the relay conversation during the rush.
  local median
  median=$(tail -n +"$((mark + 1))" "$dir/input.log" | awk -F'\t' '$3 == "接线专员" {
      if ($2 == "set") set = $1; else if ($2 == "enter" && set != "") { print $1 - set; set = "" } }' |
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)], v[1], v[NR], NR; else print "- - - 0" }')
  read -r med lo hi n <<<"$median"
  awk -v l="$label" -v t0="$t0" -v t1="$t1" -v b="$BUYERS" -v med="$med" -v lo="$lo" -v hi="$hi" -v n="$n" \
      -v cpu="$cpu" -v simcpu="$sim_cpu" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    total = t1 - t0; ideal = b * 0.9 + 3
    printf "%s: %d buyers at once, the last forward typed after %.1f s: %.2f × (%d × 0.9 s + 3 s); set → Enter median %s ms (%s..%s, %d texts); processor meanwhile: relayhost %.1f s, simulator %.1f s\n",
           l, b, total, total / ideal, b, med, lo, hi, n, cpu / hz, simcpu / hz }'
  kill "$host" "$sim" 2>/dev/null || true
  wine taskkill /f /im chatsim.exe >/dev/null 2>&1 || true
  wine taskkill /f /im relayhost.exe >/dev/null 2>&1 || true
  gone() { ! xdotool search --name '^接线专员 - ' >/dev/null 2>&1; }
  wait_for 30 gone || true
}

if [ -n "${SSZ_RELAYHOST_BEFORE:-}" ]; then run "$SSZ_RELAYHOST_BEFORE" "before"; fi
run "$WIN/package/随身掌柜/relayhost.exe" "relayhost"
