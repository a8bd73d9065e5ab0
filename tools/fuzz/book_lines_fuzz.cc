// The answer and phrase books' lines: every entry lies inside the book and is found again
// when looked for by its key; an entry added by the add button reads back as it was typed.
#include "../../tests/support/memory_seams.h"
#include "fuzz_input.h"
#include "pricetool/browser.h"  // WithCrLfLineEnds: how a stored value reads back
#include "relay/book_entries.h"
#include "settings/books.h"
#include "settings/line_breaks.h"

namespace {

// A key the line format can hold: one line, no "----" in it or across its end.
bool KeyFits(ssz::TextView key) {
  return !key.empty() && key.find_first_of(u"\r\n") == ssz::TextView::npos &&
         key.find(u"----") == ssz::TextView::npos && key.back() != u'-';
}

}  // namespace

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

  // The same input as a key and a value typed into the add button's editors.
  const auto parts = ssz::fuzz::SplitAtNul(book);
  const ssz::TextView key = parts.first, value = parts.second;
  if (!KeyFits(key) || value.empty() || value.find(u"----") != ssz::TextView::npos) return 0;
  ssz::testing::MemoryTextFiles files;
  ssz::Text shown;
  if (ssz::AddBookEntry(files, ssz::kAnswerBook, key, value, shown) != ssz::AddOutcome::kAdded)
    __builtin_trap();
  int found = 0;
  ssz::FindBookEntry(files.files[ssz::kAnswerBook.fileName], [&](const ssz::BookEntry& entry) {
    ++found;
    if (entry.key != key || ssz::DecodeLineBreaks(entry.value) != ssz::WithCrLfLineEnds(value))
      __builtin_trap();
    return false;
  });
  if (found != 1 || shown != files.files[ssz::kAnswerBook.fileName]) __builtin_trap();
  return 0;
}
