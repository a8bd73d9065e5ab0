#!/usr/bin/env bash
# The memory of relayhost.exe over a long stretch of forwarding under Wine: relayhost.exe
# /start beside the chat client simulator, twelve buyers taking turns to write (one message
# every 10 s; now and then a question the answer book knows, now and then a closed window),
# and the phone answering every forwarded message by its number. The resident memory of
# relayhost's process is sampled every minute; after a 10-minute warm-up it should stay flat.
#   relayhost_memory_bench.sh BUILD_WIN_DIR [SECONDS]
# SECONDS defaults to $SSZ_MEMORY_BENCH_SECONDS, else 3600 (an hour).
# Uses the WINEPREFIX of the environment when set (so it can run beside other Wine work),
# else BUILD_WIN_DIR/wineprefix.
set -euo pipefail
WIN=$(cd "$1" && pwd)
DURATION=${2:-${SSZ_MEMORY_BENCH_SECONDS:-3600}}
WARMUP=600
((DURATION > WARMUP)) || WARMUP=$((DURATION / 2))
# Growth of the resident memory from the end of the warm-up to the end that counts as flat.
TARGET_KIB_PER_HOUR=2048
export WINEPREFIX=${WINEPREFIX:-$WIN/wineprefix} WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
SIM= HOST=
trap 'kill $HOST $SIM 2>/dev/null || true; rm -rf "$WORK"' EXIT

# shellcheck source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"
start_shop_beside_simulator || exit 1

buyers=(小美 阿杰 老王 琪琪 大刘 小林 阿芳 老陈 小赵 阿明 小雪 老周)
questions=("这件有现货吗？" "今天能发货吗" "有没有优惠呀" "包邮吗？" "尺码偏大还是偏小" "可以开发票吗")
answered=0 start=$(date +%s) cycle=0 next_sample=0 warm_rss= rss=
printf '%8s %10s %10s\n' "minute" "RSS KiB" "forwarded"
while :; do
  elapsed=$(($(date +%s) - start))
  ((elapsed < DURATION)) || break
  kill -0 "$HOST" 2>/dev/null || { echo "relayhost.exe ended" >&2; exit 1; }
  buyer=${buyers[cycle % ${#buyers[@]}]}
  say "$buyer: ${questions[cycle % ${#questions[@]}]} (${cycle})"
  ((cycle % 37 == 36)) && say "${buyers[(cycle + 5) % ${#buyers[@]}]} closes"
  # The phone answers every forwarded message it has not answered yet.
  mapfile -t ids < <(grep -aoP '^QQ [0-9]+\t\[\K[0-9]+(?=\])' phone.log || true)
  for ((; answered < ${#ids[@]}; answered++)); do say "phone: ${ids[answered]} 有的亲，马上发货"; done
  if ((elapsed >= next_sample)); then
    rss=$(rss_kib)
    printf '%8d %10d %10d\n' $((elapsed / 60)) "$rss" "$answered"
    ((elapsed >= WARMUP)) && [ -z "$warm_rss" ] && warm_rss=$rss
    next_sample=$((next_sample + 60))
  fi
  cycle=$((cycle + 1))
  sleep 10
done
rss=$(rss_kib)
((answered > 0)) || { echo "nothing reached the phone: the relay did not run" >&2; exit 1; }
awk -v a="$warm_rss" -v b="$rss" -v t="$((DURATION - WARMUP))" -v target="$TARGET_KIB_PER_HOUR" \
  -v n="$answered" 'BEGIN {
  rate = (b - a) * 3600 / t
  printf "relayhost memory: %d KiB after the warm-up, %d KiB at the end (%d messages forwarded and answered): %+.0f KiB per hour (target: under %d) %s\n",
         a, b, n, rate, target, (rate < target ? "flat" : "GROWING")
  exit (rate < target ? 0 : 1) }'
