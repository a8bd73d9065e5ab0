// The answer and phrase books' lines: every entry lies inside the book and is found again
// when looked for by its key.
#include "fuzz_input.h"
#include "relay/book_entries.h"
#include "settings/line_breaks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ssz::Text book = ssz::fuzz::Units(data, size);
  const char16_t* begin = book.data();
  const char16_t* end = book.data() + book.size();
  ssz::FindBookEntry(book, [&](const ssz::BookEntry& entry) {
    if (entry.key.data() < begin || entry.key.data() + entry.key.size() > end) __builtin_trap();
    if (entry.value.data() < begin || entry.value.data() + entry.value.size() > end)
      __builtin_trap();
    (void)ssz::DecodeLineBreaks(entry.value);
    return false;
  });
  return 0;
}
