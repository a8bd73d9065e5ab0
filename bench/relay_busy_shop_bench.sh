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
#   - how long a buyer message took to reach the phone, and a greeting or an answer-book
#     answer to be typed (median, 95th percentile, longest; seen once a second);
#   - relayhost's share of a processor over the run;
# and every minute it samples relayhost's resident memory and what it holds (kernel handles,
# GDI and USER objects), which should stay flat after a warm-up.
#   relay_busy_shop_bench.sh [--sale-day] BUILD_WIN_DIR [SECONDS]
# --sale-day: a new buyer every 3 s, each writing two or three messages, each conversation
# open 4 to 15 minutes from its first message (so that about 200 are open at once), and the
# phone answering every fourth forwarded message. Its bounds: a buyer message on the phone
# within 15 s at the 95th percentile and 30 s at most, a greeting or answer-book answer typed
# within 10 s at the 95th percentile, relayhost under 15% of a processor.
# SECONDS defaults to $SSZ_BUSY_SHOP_SECONDS, else 1800 (thirty minutes; 1200 for the sale
# day). GAP is $SSZ_BUSY_SHOP_GAP (8; 3 for the sale day). $SSZ_CHATSIM_OPTIONS is passed to
# the simulator (--stall-ms 300, say). $SSZ_BUSY_SHOP_BEFORE names another relayhost.exe (the
# one before a change): the shop is then run with it first, then with the build's, and the
# two results are printed together.
# Uses the WINEPREFIX of the environment when set, else BUILD_WIN_DIR/wineprefix. Exits 1 when
# anything was lost or doubled, or a sale-day bound was missed.
set -euo pipefail
SALE_DAY=
if [ "${1:-}" = --sale-day ]; then SALE_DAY=1; shift; fi

if [ -n "${SSZ_BUSY_SHOP_BEFORE:-}" ]; then
  before=$(mktemp) after=$(mktemp)
  rc=0
  SSZ_BUSY_SHOP_BEFORE= SSZ_RELAYHOST_EXE=$SSZ_BUSY_SHOP_BEFORE \
    bash "$0" ${SALE_DAY:+--sale-day} "$@" | tee "$before" || rc=1
  bash "$0" ${SALE_DAY:+--sale-day} "$@" | tee "$after" || rc=1
  echo "== before ($SSZ_BUSY_SHOP_BEFORE)"
  grep -E '^(buyers|phone replies|to the phone|typed for buyers|relayhost|bounds)' "$before" || true
  echo "== after ($1)"
  grep -E '^(buyers|phone replies|to the phone|typed for buyers|relayhost|bounds)' "$after" || true
  rm -f "$before" "$after"
  exit $rc
fi

WIN=$(cd "$1" && pwd)
if [ -n "$SALE_DAY" ]; then
  DURATION=${2:-${SSZ_BUSY_SHOP_SECONDS:-1200}}
  GAP=${SSZ_BUSY_SHOP_GAP:-3}
else
  DURATION=${2:-${SSZ_BUSY_SHOP_SECONDS:-1800}}
  GAP=${SSZ_BUSY_SHOP_GAP:-8}
fi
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

# What reached the phone and the buyers, each stamped with the second at which it was first
# seen: forwards.tsv ("second<TAB>number<TAB>buyer:message", one line per forward, also of a
# text that carries several), seller.tsv ("second<TAB>buyer<TAB>text" for the seller's lines).
phone_seen=0 chat_seen=0
stamp_arrivals() {
  local total
  total=$(wc -l <phone.log)
  if ((total > phone_seen)); then
    tail -n +$((phone_seen + 1)) phone.log | head -n $((total - phone_seen)) | grep -a '^QQ ' |
      awk -v now="$now" '{
        sub(/^QQ [0-9]+\t/, "")
        n = split($0, lines, /\\r\\n/)
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line !~ /^\[[0-9]+\]b[0-9]+:/) continue
          sub(/( 【|->A).*$/, "", line)
          number = substr(line, 2, index(line, "]") - 2)
          print now "\t" number "\t" substr(line, index(line, "]") + 1)
        }
      }' >>forwards.tsv || true
    phone_seen=$total
  fi
  total=$(wc -l <chat.log)
  if ((total > chat_seen)); then
    tail -n +$((chat_seen + 1)) chat.log | head -n $((total - chat_seen)) |
      awk -F '\t' -v now="$now" '$2 == "好运小店" { print now "\t" $1 "\t" $3 }' >>seller.tsv || true
    chat_seen=$total
  fi
}

# The phone answers forwarded buyer messages once, by their number: every one in the busy
# shop, every fourth on the sale day.
forwards_seen=0
answer_forwards() {
  local forwards line
  mapfile -t forwards < <(cut -f2,3 forwards.tsv)
  for ((; forwards_seen < ${#forwards[@]}; forwards_seen++)); do
    [ -n "$SALE_DAY" ] && ((forwards_seen % 4 != 0)) && continue
    line=${forwards[forwards_seen]}
    say "phone: ${line%%$'\t'*} 收到 ${line##* }"
    replied=$((replied + 1))
  done
}

# What is due, as "<second> <command>" lines, kept in order by sort.
DUE=$WORK/due.txt
: >"$DUE"
: >"$WORK/forwards.tsv"
: >"$WORK/seller.tsv"
: >"$WORK/said.tsv"
questions=("这件还有货吗" "能便宜点吗" "什么颜色好看" "尺码怎么选" "可以当天发吗" "质量怎么样")
RANDOM=20261214 # the same shop every run
buyer=0 start=$(date +%s) next_buyer=0 next_sample=0 replied=0 now=0
start_ticks=$(ticks "$HOST")
printf '%8s %10s %8s %6s %6s %10s\n' minute "RSS KiB" handles gdi user replied
while :; do
  now=$(($(date +%s) - start))
  ((now < DURATION)) || break
  kill -0 "$HOST" 2>/dev/null || { echo "relayhost.exe ended" >&2; exit 1; }
  if ((now >= next_buyer)); then
    buyer=$((buyer + 1))
    name=$(printf 'b%04d' "$buyer")
    if [ -n "$SALE_DAY" ]; then count=$((buyer % 2 + 2)); else count=$((buyer % 3 + 1)); fi
    for ((k = 1; k <= count; k++)); do
      text="${questions[(buyer + k) % ${#questions[@]}]} ${buyer}-${k}"
      ((k == 1 && buyer % 7 == 0)) && text="包邮吗"
      printf '%d %s: %s\n' $((now + (k - 1) * 4)) "$name" "$text" >>"$DUE"
    done
    if [ -n "$SALE_DAY" ]; then
      open=$((240 + RANDOM % 661))
    else
      open=$(((count - 1) * 4 + 120))
    fi
    printf '%d %s closes\n' $((now + open)) "$name" >>"$DUE"
    next_buyer=$((next_buyer + GAP))
  fi
  # Everything due now, in order.
  sort -n -s -k1,1 -o "$DUE" "$DUE"
  while read -r at command; do
    ((at <= now)) || break
    say "$command"
    [[ "$command" == *': '* ]] && printf '%d\t%s\n' "$now" "${command/: /:}" >>said.tsv
  done <"$DUE"
  awk -v now="$now" '$1 > now' "$DUE" >"$DUE.left" && mv "$DUE.left" "$DUE"
  stamp_arrivals
  answer_forwards
  if ((now >= next_sample)); then
    # shellcheck disable=SC2046  # three numbers
    printf '%8d %10d %8s %6s %6s %10d\n' $((now / 60)) "$(rss_kib)" $(held || echo "- - -") "$replied"
    next_sample=$((next_sample + 60))
  fi
  sleep 1
done
end_ticks=$(ticks "$HOST")
# Up to a minute of grace for what is still on its way: over once every buyer message the
# book did not answer is on the phone and every reply is in its conversation.
settled() {
  now=$(($(date +%s) - start))
  stamp_arrivals
  answer_forwards
  local written forwarded typed
  written=$(grep -aP '^b[0-9]+\tb[0-9]+\t' chat.log | grep -cvF '包邮吗' || true)
  forwarded=$(wc -l <forwards.tsv)
  typed=$(grep -acP '^b[0-9]+\t好运小店\t收到 ' chat.log || true)
  ((forwarded >= written && typed >= replied))
}
for _ in $(seq 60); do settled && break; sleep 1; done
# shellcheck disable=SC2046
printf '%8s %10d %8s %6s %6s %10d\n' end "$(rss_kib)" $(held || echo "- - -") "$replied"

# Buyer messages: written (the chat log, by their buyers) against forwarded (the phone).
grep -aP '^b[0-9]+\tb[0-9]+\t' chat.log | cut -f1,3 | sed 's/\t/:/' | sort >written.txt
cut -f3 forwards.tsv | sort >forwarded.txt
grep -avF '包邮吗' written.txt >to_forward.txt || true
lost=$(comm -23 <(sort -u to_forward.txt) <(sort -u forwarded.txt) | wc -l)
doubled=$(uniq -d forwarded.txt | wc -l)
# Phone replies: sent (the commands) against typed (the chat log, by the seller).
grep -aoP '^phone: [0-9]+ 收到 \K[0-9]+-[0-9]+' commands.txt | sort >replies.txt || true
grep -aoP '^b[0-9]+\t好运小店\t收到 \K[0-9]+-[0-9]+$' chat.log | sort >typed.txt || true
grep -aoP '回复未送达\[[0-9]+\]：收到 \K[0-9]+-[0-9]+' phone.log | sort -u >undelivered.txt || true
replies_lost=$(comm -23 <(sort -u replies.txt) <(sort -u typed.txt undelivered.txt) | wc -l)
replies_doubled=$(uniq -d typed.txt | wc -l)

# Median, 95th percentile and longest of the seconds on standard input ("- - -": none).
spread() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- - -"; exit }
    p95 = int(NR * 0.95 + 0.999999); if (p95 > NR) p95 = NR
    print v[int((NR + 1) / 2)], v[p95], v[NR] }'
}
# A buyer message's way to the phone: from the second it was written to the one it was seen.
to_phone=$(awk -F '\t' 'NR == FNR { if (!($2 in said)) said[$2] = $1; next }
  ($3 in said) && !($3 in seen) { seen[$3] = 1; print $1 - said[$3] }' said.tsv forwards.tsv | spread)
# A greeting (from the buyer's first message) or an answer-book answer (from its question).
# The demo's files, in UTF-8 or in the ANSI code page.
utf8() {
  if iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then cat "$1"; else iconv -f GBK -t UTF-8 "$1" 2>/dev/null || true; fi
}
hello=$( (utf8 setup.ini | grep -a '^hello_1=' || true) | cut -d= -f2- | tr -d '\r')
answer=$( (for f in *.txt; do utf8 "$f"; done | grep -a '^包邮吗----' || true) | head -1 | sed 's/^包邮吗----//' | tr -d '\r')
typed_for_buyers=$(awk -F '\t' -v hello="$hello" -v answer="$answer" '
  NR == FNR { split($2, a, ":"); if (!(a[1] in first)) first[a[1]] = $1
              if (a[2] == "包邮吗") asked[a[1]] = $1; next }
  $3 == hello && ($2 in first) && !(("h" $2) in done) { done["h" $2] = 1; print $1 - first[$2] }
  answer != "" && $3 == answer && ($2 in asked) && !(("a" $2) in done) { done["a" $2] = 1; print $1 - asked[$2] }
' said.tsv seller.tsv | spread)
cpu=$(awk -v t=$((end_ticks - start_ticks)) -v hz="$(getconf CLK_TCK)" -v s="$DURATION" \
  'BEGIN { printf "%.1f", 100 * t / hz / s }')

printf 'buyers %d, buyer messages %d (forwarded %d, answered by the book %d): lost %d, doubled %d\n' \
  "$buyer" "$(wc -l <written.txt)" "$(sort -u forwarded.txt | wc -l)" \
  $(($(wc -l <written.txt) - $(wc -l <to_forward.txt))) "$lost" "$doubled"
printf 'phone replies %d: typed %d, reported undelivered %d, lost %d, doubled %d\n' \
  "$(wc -l <replies.txt)" "$(sort -u typed.txt | wc -l)" "$(wc -l <undelivered.txt)" "$replies_lost" "$replies_doubled"
read -r p50 p95 longest <<<"$to_phone"
printf 'to the phone (s): median %s, 95th percentile %s, longest %s\n' "$p50" "$p95" "$longest"
read -r t50 t95 tlongest <<<"$typed_for_buyers"
printf 'typed for buyers, greetings and book answers (s): median %s, 95th percentile %s, longest %s\n' \
  "$t50" "$t95" "$tlongest"
printf 'relayhost: %s%% of a processor over %d s\n' "$cpu" "$DURATION"
missed=0
if [ -n "$SALE_DAY" ]; then
  within() { [[ "$1" != - ]] && (($1 <= $2)); }
  within "$p95" 15 && within "$longest" 30 && within "$t95" 10 &&
    awk -v c="$cpu" 'BEGIN { exit !(c < 15) }' || missed=1
  ((missed)) && echo "bounds: missed (phone 15 s p95, 30 s longest; typed 10 s p95; 15% processor)" ||
    echo "bounds: kept"
fi
if ((lost + doubled + replies_lost + replies_doubled > 0)); then
  comm -23 <(sort -u to_forward.txt) <(sort -u forwarded.txt) | sed -n '1,5s/^/lost: /p'
  uniq -d forwarded.txt | sed -n '1,5s/^/doubled: /p'
  exit 1
fi
exit $missed
