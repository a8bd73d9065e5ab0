#!/usr/bin/env bash
# How long a price change takes, end to end, against the marketplace simulator in Debian's
# Chromium: 10 changes of order 1001, each measured
#   key to key:     改价.exe alone; the time from the PriceRequest written into setup.ini's
#                   tbchage (as relayhost writes it) to the PriceResult written back there;
#   phone to phone: the chat client simulator, relayhost.exe /start and 改价.exe; the time
#                   from the phone's "改价 1001 -1" to the result text on the phone.
# Prints the median and the largest of each, in seconds. Between two changes the new list is
# awaited and the cycle given 3 s to reach its waiting phase, as a seller's next request finds it.
#   price_change_bench.sh BUILD_WIN_DIR [folder of the relayhost.exe and 改价.exe to measure,
#                                        default: the build's package]
# With SSZ_PRICE_BEFORE=<a folder holding an older relayhost.exe and 改价.exe> the same is
# measured for those first. Exits 77 (skipped) when Chromium, the marketplace simulator or a
# program is missing.
set -euo pipefail
WIN=$(cd "$1" && pwd)
SHOTS=
CHANGES=${SSZ_PRICE_CHANGES:-10}
MARKETSIM=${SSZ_MARKETSIM:-$WIN/../native/tools/marketsim/marketsim}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PROGRAMS=${2:-$WIN/package/随身掌柜}
[ -x /usr/bin/chromium ] && [ -x "$MARKETSIM" ] || { echo "SKIPPED: needs Chromium and marketsim"; exit 77; }
for f in "$PROGRAMS/relayhost.exe" "$PROGRAMS/改价.exe" "$WIN/tools/chatsim/chatsim.exe" "$WIN/demo/setup.ini"; do
  [ -f "$f" ] || { echo "SKIPPED: $f not built"; exit 77; }
done
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=../tests/e2e/e2e_lib.sh
source "$(dirname "$0")/../tests/e2e/e2e_lib.sh"
# shellcheck source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"

BROWSER_ARGS=
[ "$(id -u)" = 0 ] && BROWSER_ARGS=--no-sandbox
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", b - a }'; }
# More than 120 s since $1.
late() { awk -v a="$1" -v b="$(now)" 'BEGIN { exit !(b - a > 120) }'; }
# The median and the largest of the numbers on stdin, "median X s, largest Y s".
summary() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (!NR) { print "no figures"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %.2f s, largest %.2f s (%d changes)", m, v[NR], NR }'
}
# Whether the numbers of file $1 meet the aim: a median of at most $2 s, none above 8 s.
aim() {
  sort -g "$1" | awk -v limit="$2" '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "aim (median at most %s s, none above 8 s) %s", limit, (NR && m <= limit && v[NR] <= 8) ? "met" : "missed" }'
}
# A key of setup.ini's option section in folder $1, in UTF-8.
ini_value() { iconv -f GBK -t UTF-8 "$1/setup.ini" 2>/dev/null | tr -d '\r' | sed -n "s/^$2=//p" | tail -1; }
# Writes the mailbox keys of folder $1's setup.ini (tborder, tbmsg, tbchage: $2 $3 $4) in
# place, as the profile functions do: the file is rewritten, not replaced.
write_mailbox() {
  local rest
  rest=$(iconv -f GBK -t UTF-8 "$1/setup.ini" | tr -d '\r' | grep -v '^\(tborder\|tbmsg\|tbchage\)=' || true)
  printf '%s\ntborder=%s\ntbmsg=%s\ntbchage=%s\n' "$rest" "$2" "$3" "$4" | sed 's/$/\r/' |
    iconv -f UTF-8 -t GBK >"$1/setup.ini.new"
  cat "$1/setup.ini.new" >"$1/setup.ini"
  rm -f "$1/setup.ini.new"
}
# The program folder $2 under WORK for the programs of folder $1, pointed at the marketplace.
program_folder() {
  mkdir -p "$2"
  cp "$1/relayhost.exe" "$1/改价.exe" "$2/"
  cp -r "$WIN/demo/." "$2/"
  printf 'tradesite=http://127.0.0.1:%s\r\nbrowser=/usr/bin/chromium\r\nbrowserargs=%s\r\n' \
    "$PORT" "$BROWSER_ARGS" >>"$2/setup.ini"
}
# Ends 改价 in folder $1 (its process $2) and the browser it left.
end_pricetool() {
  local lock
  kill "$2" 2>/dev/null || true
  lock=$(readlink "$1/browser_profile/SingletonLock" 2>/dev/null || true)
  if [ -n "$lock" ] && kill "${lock##*-}" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "${lock##*-}" 2>/dev/null || break; sleep 0.1; done
  fi
}
on_cleanup() {
  [ -n "${PORT:-}" ] && curl -s -d '' "http://127.0.0.1:$PORT/control/quit" >/dev/null 2>&1
  local lock
  for lock in "$WORK"/*/browser_profile/SingletonLock; do
    lock=$(readlink "$lock" 2>/dev/null || true)
    [ -n "$lock" ] && { kill "${lock##*-}" 2>/dev/null || true; }
  done
  return 0
}

"$MARKETSIM" --port-file "$WORK/market.port" --logged-in --orders "$ROOT/tools/marketsim/demo.orders" \
  >"$WORK/marketsim.log" 2>&1 &
PIDS+=("$!")
wait_for 20 test -s "$WORK/market.port" || fail "the marketplace simulator did not start"
PORT=$(cat "$WORK/market.port")

# Key to key: the programs of folder $1, labelled $2.
key_to_key() {
  local dir=$WORK/keys-$2 app i t0 t1 result
  program_folder "$1" "$dir"
  (cd "$dir" && exec wine 改价.exe) >/dev/null 2>&1 &
  app=$!
  PIDS+=("$app")
  listed() { ini_value "$dir" tbmsg | grep -q '^新订单:'; }
  wait_for 180 listed || fail "$2: the list was never announced"
  : >"$WORK/keys-$2.times"
  for ((i = 1; i <= CHANGES; i++)); do
    write_mailbox "$dir" "" "" ""  # relayhost has forwarded the list
    sleep 3
    write_mailbox "$dir" "" "" "改价 1001 -1"
    t0=$(now)
    answered() { ini_value "$dir" tbchage | grep -q '^改价\(成功\|失败\|异常\)'; }
    until answered; do
      late "$t0" && fail "$2: change $i got no result in 120 s"
      sleep 0.02
    done
    t1=$(now)
    result=$(ini_value "$dir" tbchage)
    elapsed "$t0" "$t1" >>"$WORK/keys-$2.times"
    [[ $result == 改价成功* ]] || echo "$2: change $i: ${result:0:4}" >&2
    # The list with the new total follows the result.
    relisted() { ini_value "$dir" tbmsg | grep -q '^新订单:'; }
    wait_for 90 relisted || fail "$2: the list after change $i was never announced"
  done
  end_pricetool "$dir" "$app"
  echo "$2 key to key:     $(summary <"$WORK/keys-$2.times"); $(aim "$WORK/keys-$2.times" 2.5)"
}

# Phone to phone: the programs of folder $1, labelled $2.
phone_to_phone() {
  local dir=$WORK/phone-$2 host sim app i t0 t1 mark
  program_folder "$1" "$dir"
  : >"$dir/commands.txt"
  : >"$dir/phone.log"
  wine "$WIN/tools/chatsim/chatsim.exe" --commands "Z:$dir/commands.txt" --phone-log "Z:$dir/phone.log" \
    --beside-relayhost >/dev/null 2>&1 &
  sim=$!
  PIDS+=("$sim")
  relay_shown() { xdotool search --name '^接线专员 - ' >/dev/null 2>&1; }
  wait_for 60 relay_shown || fail "$2: the simulator's relay conversation did not appear"
  (cd "$dir" && exec wine relayhost.exe /start) >/dev/null 2>&1 &
  host=$!
  PIDS+=("$host")
  phone_after() { tail -n +"$(($1 + 1))" "$dir/phone.log" | grep -q -- "$2"; }
  wait_for 90 phone_after 0 '亲，欢迎您使用《随身掌柜》' || fail "$2: relayhost's test message did not reach the phone"
  (cd "$dir" && exec wine 改价.exe) >/dev/null 2>&1 &
  app=$!
  PIDS+=("$app")
  wait_for 180 phone_after 0 $'\t新订单:' || fail "$2: the list never reached the phone"
  : >"$WORK/phone-$2.times"
  for ((i = 1; i <= CHANGES; i++)); do
    sleep 3
    mark=$(wc -l <"$dir/phone.log")
    printf 'phone: 改价 1001 -1\n' >>"$dir/commands.txt"
    t0=$(now)
    until phone_after "$mark" $'\t改价\\(成功\\|失败\\|异常\\)'; do
      late "$t0" && fail "$2: change $i got no result on the phone in 120 s"
      sleep 0.02
    done
    t1=$(now)
    elapsed "$t0" "$t1" >>"$WORK/phone-$2.times"
    phone_after "$mark" $'\t改价成功' || echo "$2: change $i was not confirmed" >&2
    wait_for 90 phone_after "$mark" $'\t新订单:' || fail "$2: the list after change $i never reached the phone"
  done
  end_pricetool "$dir" "$app"
  kill "$host" "$sim" 2>/dev/null || true
  gone() { ! xdotool search --name '^接线专员 - ' >/dev/null 2>&1; }
  wait_for 30 gone || true
  echo "$2 phone to phone: $(summary <"$WORK/phone-$2.times"); $(aim "$WORK/phone-$2.times" 5)"
}

if [ -n "${SSZ_PRICE_BEFORE:-}" ]; then
  key_to_key "$(cd "$SSZ_PRICE_BEFORE" && pwd)" before
  phone_to_phone "$(cd "$SSZ_PRICE_BEFORE" && pwd)" before
fi
PROGRAMS=$(cd "$PROGRAMS" && pwd)
key_to_key "$PROGRAMS" measured
phone_to_phone "$PROGRAMS" measured
