/*
 * Walks the book line by line on LF, dropping a trailing CR. Each line holding "----" is handed to
 * `visit` as its key and value; the walk stops as soon as `visit` returns true.
 */
#include "relay/book_entries.h"

namespace ssz {

void FindBookEntry(TextView book, const std::function<bool(const BookEntry&)>& visit) {
  constexpr TextView kSeparator = u"----";
  size_t start = 0;
  while (start < book.size()) {
    size_t end = book.find(u'\n', start);
    if (end == TextView::npos) end = book.size();
    TextView line = book.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    start = end + 1;
    const size_t first = line.find(kSeparator);
    if (first == TextView::npos) continue;
    TextView rest = line.substr(first + kSeparator.size());
    // For example, "k----v----x" gives key "k" and value "v", and "k----" gives an empty value.
    const BookEntry entry{line.substr(0, first), rest.substr(0, rest.find(kSeparator))};
    if (visit(entry)) return;
  }
}

}  // namespace ssz
