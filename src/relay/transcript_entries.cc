/*
 * Splits a transcript tail into its "|"-separated entries and classifies each entry by the name in
 * its header key, the text before the last "(" that precedes the entry's first "):". Callers take
 * the entries from TranscriptEntries, then pass each to MessageText for the body or to the
 * Is…Entry tests to tell buyer, seller and relay-account lines apart.
 */
#include "relay/transcript_entries.h"

#include <algorithm>

#include "chatclient/transcript_scan.h"
#include "relay/relay_texts.h"

namespace ssz {

std::vector<TextView> TranscriptEntries(TextView tail) {
  std::vector<TextView> entries;
  // Text before the first bar is skipped: "x|a|b" gives "a" and then "b", the last running to the
  // end.
  size_t bar = tail.find(u'|');
  while (bar != TextView::npos) {
    const size_t next = tail.find(u'|', bar + 1);
    entries.push_back(
        tail.substr(bar + 1, next == TextView::npos ? TextView::npos : next - bar - 1));
    bar = next;
  }
  return entries;
}

Text MessageText(TextView entry) {
  const size_t at = entry.find(u"):");
  Text text(at != TextView::npos ? entry.substr(at + 2) : entry.substr(entry.empty() ? 0 : 1));
  std::replace(text.begin(), text.end(), kBarInMessage, u'|');
  return text;
}

bool IsBuyerEntry(TextView entry, TextView buyerName, TextView sellerAccount) {
  const size_t end = entry.find(u"):");
  if (end == TextView::npos) return false;
  // rfind picks the last "(" before "):", so a name holding "(" keeps it: "a(b)(7):hi" gives the
  // name "a(b)".
  const size_t open = entry.substr(0, end).rfind(u'(');
  if (open == TextView::npos) return false;
  const TextView name = entry.substr(0, open);
  // Header keys carry no "|" (it separates the entries): neither does the name looked for.
  if (buyerName.find(u'|') != TextView::npos) {
    Text plain(buyerName);
    std::erase(plain, u'|');
    return Contains(name, plain) && name != sellerAccount;
  }
  return Contains(name, buyerName) && name != sellerAccount;
}

bool IsSellerEntry(TextView entry, TextView sellerAccount) {
  // Refused outright, since an entry with an empty name, such as "(7):x", would otherwise match.
  if (sellerAccount.empty()) return false;
  const size_t end = entry.find(u"):");
  if (end == TextView::npos) return false;
  const size_t open = entry.substr(0, end).rfind(u'(');
  return open != TextView::npos && entry.substr(0, open) == sellerAccount;
}

bool IsRelayAccountEntry(TextView entry) {
  // The header key is the header line without blanks and colons: "接线专员(102515)".
  return entry.substr(0, kRelayAccount.size()) == kRelayAccount &&
         entry.substr(kRelayAccount.size(), 1) == u"(" && Contains(entry, u"):");
}

}  // namespace ssz
