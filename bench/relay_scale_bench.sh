#!/usr/bin/env bash
# The relay on a busy shop's PC: relayhost.exe /start under Wine against the chat client
# simulator with N open buyer conversations, each with an answered chat of L history lines,
# quiet for a while, then buyers write one by one. For each N it prints:
#   - the pass: its time (the period between reads of the same history, less the 3-second
#     wait) and that time per conversation, beside the same run's bare read per
#     conversation (bare_history_read.exe: one "WM_HTML_GETOBJECT" and
#     documentElement.outerText per conversation, nothing else) and their ratio;
#   - what the relay asked the history documents per conversation and pass (documents handed
#     out, name lookups, property reads), as the simulator counted them;
#   - the processor share while quiet of relayhost, of the simulator (and what one bare read
#     per conversation and pass would cost the simulator), and of the prefix's wineserver;
#   - the time from relayhost's start to its test message on the phone;
#   - where the processor time of one read goes, part by part (history_read_parts.exe);
#   - the latency of a new buyer message (median of LATENCY_SAMPLES, from the buyer's
#     writing to its forward on the phone).
#   relay_scale_bench.sh BUILD_WIN_DIR [-l LINES]... [-q QUIET_SECONDS] [N]...
# Defaults: N = 1 10 50 100 200, histories of 2 and of 300 lines, 60 s quiet (longer when a
# pass is long: at least 3 passes). SSZ_RELAYHOST_BEFORE=<an older relayhost.exe> measures it
# first, labelled "before" (SSZ_BEFORE_ONLY=1: only it). LATENCY_SAMPLES (5) changes the
# number of new messages. SSZ_BENCH_PREFIX names another Wine prefix than the build's (so
# that tests can run in that one meanwhile).
set -euo pipefail
WIN=$(cd "$1" && pwd)
shift
LINES=() COUNTS=() QUIET=60
while (($#)); do
  case $1 in
    -l) LINES+=("$2"); shift 2 ;;
    -q) QUIET=$2; shift 2 ;;
    *) COUNTS+=("$1"); shift ;;
  esac
done
((${#LINES[@]})) || LINES=(2 300)
((${#COUNTS[@]})) || COUNTS=(1 10 50 100 200)
SAMPLES=${LATENCY_SAMPLES:-5}
SHOTS=
export WINEPREFIX=${SSZ_BENCH_PREFIX:-$WIN/wineprefix} WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=../tests/e2e/e2e_lib.sh
source "$(dirname "$0")/../tests/e2e/e2e_lib.sh"
# shellcheck source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"
HZ=$(getconf CLK_TCK)

now() { date +%s.%N; }
# The simulator's newest count line: tick, documents, name lookups, property reads, text
# reads, text reads of the relay conversation (once a pass: the relay reads it every pass).
counts() { tail -n 1 "$1/stats.log" 2>/dev/null || echo "0 0 0 0 0 0"; }
relay_reads() { counts "$1" | awk '{print $6}'; }

# One run: $1 the relayhost.exe, $2 its label, $3 N, $4 history lines.
run() {
  local exe=$1 label=$2 n=$3 lines=$4 dir sim host server
  dir=$(relay_run_dir "$exe")
  wine "$WIN/tools/chatsim/chatsim.exe" --commands "Z:$dir/commands.txt" --phone-log "Z:$dir/phone.log" \
    --stats-log "Z:$dir/stats.log" --quiet-buyers "$n" --history-lines "$lines" >/dev/null 2>&1 &
  sim=$!
  PIDS+=("$sim")
  counted() { [ -s "$dir/stats.log" ]; }  # the first count comes after every window is made
  wait_for $((60 + n)) counted || fail "the simulator did not open its $n conversations"
  server=$(prefix_server || echo 0)

  # The bare read, while nothing else reads: its wall time, and what it costs the simulator.
  local sim0 bare bare_ms bare_sim_ms rounds=5
  sim0=$(ticks "$sim")
  bare=$(wine "$WIN/bench/bare_history_read.exe" "$rounds" 2>/dev/null | tr -d '\r')
  [[ $bare == conversations* ]] || fail "the bare read failed: $bare"
  bare_ms=$(awk '{print $6}' <<<"$bare")
  bare_sim_ms=$(awk -v t="$(($(ticks "$sim") - sim0))" -v hz="$HZ" -v r=$((rounds + 1)) -v c="$(awk '{print $2}' <<<"$bare")" \
    'BEGIN { printf "%.3f", 1000 * t / hz / (r * c) }')

  # Where a read's processor time goes, part by part, for the same conversations.
  local parts
  parts=$(wine "$WIN/bench/history_read_parts.exe" 20 2>/dev/null | tr -d '\r' | head -9 |
    awk '{ printf "%s%s", (NR > 1 ? ", " : ""), $0 }' | tr -s ' ')

  local t_start t_test
  t_start=$(now)
  (cd "$dir/app" && exec wine relayhost.exe /start) >/dev/null 2>&1 &
  host=$!
  PIDS+=("$host")
  test_message() { grep -q '亲，欢迎您使用《随身掌柜》' "$dir/phone.log" 2>/dev/null; }
  wait_for $((120 + 2 * n)) test_message || fail "$label: relayhost's test message did not reach the phone"
  t_test=$(now)

  # Quiet: from the end of a pass that follows the first, for QUIET seconds and 3 passes.
  local c0 c1 t0 t1 h0 s0 w0 h1 s1 w1 passes0
  passes0=$(relay_reads "$dir")
  passes_since() { (($(relay_reads "$dir") >= passes0 + $1)); }
  wait_for $((120 + 4 * n)) passes_since 2 || fail "$label: no full pass after the first"
  c0=$(counts "$dir") t0=$(now) h0=$(ticks "$host") s0=$(ticks "$sim") w0=$(ticks "$server")
  passes0=$(relay_reads "$dir")
  sleep "$QUIET"
  wait_for $((600 + 6 * n)) passes_since 3 || fail "$label: fewer than 3 passes"
  c1=$(counts "$dir") t1=$(now) h1=$(ticks "$host") s1=$(ticks "$sim") w1=$(ticks "$server")

  # New messages, one at a time, each after a pause of 0 to 3 s (any point of a pass).
  local i buyer t_said latencies=()
  for ((i = 1; i <= SAMPLES; i++)); do
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 3 * r / 32767 }')"
    buyer=quiet$(printf '%03d' $(((i * 7919) % n + 1)))
    t_said=$(now)
    printf '%s: 新消息 %d\n' "$buyer" "$i" >>"$dir/commands.txt"
    forwarded() { grep -q "\]$buyer:新消息 $i->" "$dir/phone.log" 2>/dev/null; }
    if wait_for 120 forwarded; then
      latencies+=("$(awk -v a="$t_said" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')")
    else
      latencies+=(999)
    fi
  done
  local median
  median=$(printf '%s\n' "${latencies[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

  awk -v l="$label" -v n="$n" -v lines="$lines" -v c0="$c0" -v c1="$c1" \
      -v t0="$t0" -v t1="$t1" -v h="$((h1 - h0))" -v s="$((s1 - s0))" -v w="$((w1 - w0))" -v hz="$HZ" \
      -v bare="$bare_ms" -v baresim="$bare_sim_ms" -v first="$(awk -v a="$t_start" -v b="$t_test" 'BEGIN { print b - a }')" \
      -v median="$median" -v all="${latencies[*]}" 'BEGIN {
    split(c0, a, " "); split(c1, b, " ")
    passes = b[6] - a[6]; span = t1 - t0
    c = (b[5] - a[5]) / passes  # conversations read per pass
    period = 1000 * span / passes; pass = period - 3000; per = pass / c
    printf "%-7s N=%-3d L=%-3d pass %7.0f ms, %5.1f conversations read, %6.1f ms/conversation, bare read %6.1f ms (%.2f x) | per conversation and pass: %.2f documents, %.2f name lookups, %.2f property reads | quiet: relayhost %5.1f%%, simulator %5.1f%% (bare read every pass: %5.1f%%), wineserver %5.1f%% | test message after %5.1f s | new message median %5.2f s (%s)\n",
      l, n, lines, pass, c, per, bare, per / bare, (b[2] - a[2]) / (passes * c), (b[3] - a[3]) / (passes * c),
      (b[4] - a[4]) / (passes * c), 100 * h / hz / span, 100 * s / hz / span,
      100 * baresim * c / period, 100 * w / hz / span, first, median, all }'
  echo "        processor time of one read's parts (this process, per conversation): $parts"
  kill "$host" "$sim" 2>/dev/null || true
  wine taskkill /f /im chatsim.exe >/dev/null 2>&1 || true
  wine taskkill /f /im relayhost.exe >/dev/null 2>&1 || true
  gone() { ! kill -0 "$sim" 2>/dev/null && ! kill -0 "$host" 2>/dev/null; }
  wait_for 30 gone || true
}

for lines in "${LINES[@]}"; do
  for n in "${COUNTS[@]}"; do
    if [ -n "${SSZ_RELAYHOST_BEFORE:-}" ]; then run "$SSZ_RELAYHOST_BEFORE" before "$n" "$lines"; fi
    [ -n "${SSZ_BEFORE_ONLY:-}" ] || run "$WIN/package/随身掌柜/relayhost.exe" relayhost "$n" "$lines"
  done
done
