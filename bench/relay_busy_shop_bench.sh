#!/usr/bin/env bash
# A busy shop on the seller's PC, under Wine: relayhost.exe /start beside the chat client
# simulator, a new buyer every GAP seconds (each writes one to three messages a few seconds
# apart; every seventh begins with a question the answer book knows), each conversation
# closed two minutes after its buyer's last message, and the phone answering every forwarded
# message by its number within seconds. At the end, once what is on its way has arrived (a
# minute at most), it counts:
#   - buyer messages lost (never on the phone) and doubled (on the phone more than once);
#   - phone replies lost (neither in their conversation nor reported "回复未送达") and doubled
#     (in their conversation more than once);
# and every minute it samples relayhost's resident memory and what it holds (kernel handles,
# GDI and USER objects), which should stay flat after a warm-up.
#   relay_busy_shop_bench.sh BUILD_WIN_DIR [SECONDS]
# SECONDS defaults to $SSZ_BUSY_SHOP_SECONDS, else 1800 (thirty minutes). GAP is
# $SSZ_BUSY_SHOP_GAP (8). $SSZ_CHATSIM_OPTIONS is passed to the simulator (--stall-ms 300, say).
# Uses the WINEPREFIX of the environment when set, else BUILD_WIN_DIR/wineprefix. Exits 1 when
# anything was lost or doubled.
set -euo pipefail
WIN=$(cd "$1" && pwd)
DURATION=${2:-${SSZ_BUSY_SHOP_SECONDS:-1800}}
GAP=${SSZ_BUSY_SHOP_GAP:-8}
export WINEPREFIX=${WINEPREFIX:-$WIN/wineprefix} WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
SIM= HOST=
trap 'kill $HOST $SIM 2>/dev/null || true; rm -rf "$WORK"' EXIT

# shellcheck source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"
: >"$WORK/chat.log"
# shellcheck disable=SC2086  # the options are words
start_shop_beside_simulator --chat-log chat.log ${SSZ_CHATSIM_OPTIONS:-} || exit 1
for _ in $(seq 300); do grep -q '亲，欢迎您使用《随身掌柜》' phone.log && break; sleep 0.2; done
grep -q '亲，欢迎您使用《随身掌柜》' phone.log || { echo "relayhost's test message did not reach the phone" >&2; exit 1; }

held() { wine "$WIN/bench/process_handles.exe" relayhost.exe 2>/dev/null | tr -d '\r' | head -1 | cut -d' ' -f2-; }

# The phone answers each forwarded buyer message once, by its number.
answer_forwards() {
  local forwards id
  mapfile -t forwards < <(grep -aoP '^QQ [0-9]+\t\[\K[0-9]+\]b[0-9]+:[^ ]+ [0-9]+-[0-9]+' phone.log || true)
  for ((; replied < ${#forwards[@]}; replied++)); do
    id=${forwards[replied]%%]*}
    say "phone: $id 收到 ${forwards[replied]##* }"
  done
}

# What is due, as "<second> <command>" lines, kept in order by sort.
DUE=$WORK/due.txt
: >"$DUE"
questions=("这件还有货吗" "能便宜点吗" "什么颜色好看" "尺码怎么选" "可以当天发吗" "质量怎么样")
buyer=0 start=$(date +%s) next_buyer=0 next_sample=0 replied=0
printf '%8s %10s %8s %6s %6s %10s\n' minute "RSS KiB" handles gdi user forwarded
while :; do
  now=$(($(date +%s) - start))
  ((now < DURATION)) || break
  kill -0 "$HOST" 2>/dev/null || { echo "relayhost.exe ended" >&2; exit 1; }
  if ((now >= next_buyer)); then
    buyer=$((buyer + 1))
    name=$(printf 'b%04d' "$buyer")
    count=$((buyer % 3 + 1))
    for ((k = 1; k <= count; k++)); do
      text="${questions[(buyer + k) % ${#questions[@]}]} ${buyer}-${k}"
      ((k == 1 && buyer % 7 == 0)) && text="包邮吗"
      printf '%d %s: %s\n' $((now + (k - 1) * 4)) "$name" "$text" >>"$DUE"
    done
    printf '%d %s closes\n' $((now + (count - 1) * 4 + 120)) "$name" >>"$DUE"
    next_buyer=$((next_buyer + GAP))
  fi
  # Everything due now, in order.
  sort -n -s -k1,1 -o "$DUE" "$DUE"
  while read -r at command; do
    ((at <= now)) || break
    say "$command"
  done <"$DUE"
  awk -v now="$now" '$1 > now' "$DUE" >"$DUE.left" && mv "$DUE.left" "$DUE"
  answer_forwards
  if ((now >= next_sample)); then
    # shellcheck disable=SC2046  # three numbers
    printf '%8d %10d %8s %6s %6s %10d\n' $((now / 60)) "$(rss_kib)" $(held || echo "- - -") "$replied"
    next_sample=$((next_sample + 60))
  fi
  sleep 1
done
# Up to a minute of grace for what is still on its way: over once every buyer message the
# book did not answer is on the phone and every reply is in its conversation.
settled() {
  answer_forwards
  local written forwarded typed
  written=$(grep -aP '^b[0-9]+\tb[0-9]+\t' chat.log | grep -cvF '包邮吗' || true)
  forwarded=$(grep -aoP '^QQ [0-9]+\t\[[0-9]+\]\Kb[0-9]+:' phone.log | wc -l)
  typed=$(grep -acP '^b[0-9]+\t好运小店\t收到 ' chat.log || true)
  ((forwarded >= written && typed >= replied))
}
for _ in $(seq 60); do settled && break; sleep 1; done
# shellcheck disable=SC2046
printf '%8s %10d %8s %6s %6s %10d\n' end "$(rss_kib)" $(held || echo "- - -") "$replied"

# Buyer messages: written (the chat log, by their buyers) against forwarded (QQ lines).
grep -aP '^b[0-9]+\tb[0-9]+\t' chat.log | cut -f1,3 | sed 's/\t/:/' | sort >written.txt
grep -aoP '^QQ [0-9]+\t\[[0-9]+\]\Kb[0-9]+:.*?(?=( 【建议回复|->A))' phone.log | sort >forwarded.txt
grep -avF '包邮吗' written.txt >to_forward.txt || true
lost=$(comm -23 <(sort -u to_forward.txt) <(sort -u forwarded.txt) | wc -l)
doubled=$(uniq -d forwarded.txt | wc -l)
# Phone replies: sent (the commands) against typed (the chat log, by the seller).
grep -aoP '^phone: [0-9]+ 收到 \K[0-9]+-[0-9]+' commands.txt | sort >replies.txt
grep -aoP '^b[0-9]+\t好运小店\t收到 \K[0-9]+-[0-9]+$' chat.log | sort >typed.txt
grep -aoP '回复未送达\[[0-9]+\]：收到 \K[0-9]+-[0-9]+' phone.log | sort -u >undelivered.txt || true
replies_lost=$(comm -23 <(sort -u replies.txt) <(sort -u typed.txt undelivered.txt) | wc -l)
replies_doubled=$(uniq -d typed.txt | wc -l)
printf 'buyers %d, buyer messages %d (forwarded %d, answered by the book %d): lost %d, doubled %d\n' \
  "$buyer" "$(wc -l <written.txt)" "$(sort -u forwarded.txt | wc -l)" \
  $(($(wc -l <written.txt) - $(wc -l <to_forward.txt))) "$lost" "$doubled"
printf 'phone replies %d: typed %d, reported undelivered %d, lost %d, doubled %d\n' \
  "$(wc -l <replies.txt)" "$(sort -u typed.txt | wc -l)" "$(wc -l <undelivered.txt)" "$replies_lost" "$replies_doubled"
if ((lost + doubled + replies_lost + replies_doubled > 0)); then
  comm -23 <(sort -u to_forward.txt) <(sort -u forwarded.txt) | head -5 | sed 's/^/lost: /'
  uniq -d forwarded.txt | head -5 | sed 's/^/doubled: /'
  exit 1
fi
