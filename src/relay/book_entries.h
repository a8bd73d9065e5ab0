// The answer book and the phrase book as the relay engine reads them: one entry per line,
// key "----" value.
#pragma once

#include <functional>

#include "base/text.h"

namespace ssz {

struct BookEntry {
  TextView key;    // before the first "----"
  TextView value;  // between the first and the second "----" (or to the end of the line),
                   // as stored: line breaks are "\n" (DecodeLineBreaks before typing it)
};

// Calls `visit` for each entry of `book` in the order of its lines, the first line
// included (a book built by the add buttons has no title line), until `visit` returns true.
// Lines end with CR LF; a lone LF also ends a line. Lines without "----" are passed over.
void FindBookEntry(TextView book, const std::function<bool(const BookEntry&)>& visit);

}  // namespace ssz
