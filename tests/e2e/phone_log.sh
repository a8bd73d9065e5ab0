# The simulated phone: what it has received, read from the chat client simulator's --phone-log
# (one line per text and account: "QQ <number><TAB><text>", the same for Fetion), and what it
# sends, through the simulator's --commands file. Sourced by the end-to-end scripts and by the
# demo, which set PHONE_LOG and PHONE_COMMANDS to those files.

phone() { printf 'phone: %s\n' "$1" >>"$PHONE_COMMANDS"; }

phone_lines() { wc -l <"$PHONE_LOG"; }
phone_got() { grep -qF -- "$1" "$PHONE_LOG" 2>/dev/null; }
# The phone's lines after line $1 hold $2.
phone_got_after() { tail -n +"$(($1 + 1))" "$PHONE_LOG" | grep -qF -- "$2"; }

# After line $1 the phone holds a text with $2 and, after it, a list of the orders (plain, or
# as 新订单: when it changed since it was last sent): the list that answers that text, never
# one sent before it.
list_follows_after() {
  tail -n +"$(($1 + 1))" "$PHONE_LOG" |
    awk -v answer="$2" 'index($0, answer) { answered = 1 }
         answered && index($0, "订单号+总价【1001】") { found = 1 }
         END { exit !found }'
}
# After line $1: relayhost's acknowledgement of 改价改价, then the list that answers it.
list_answered_after() { list_follows_after "$1" '查询请求已接受'; }
# After line $1: a price change's result (success, failure or exception), then the list the
# assistant sends after it.
price_answered_after() { list_follows_after "$1" '将重新发送改价后订单情况'; }
