// The answer book and the phrase book: one entry per line, key "----" value.
#pragma once

#include "settings/text_files.h"

namespace ssz {

struct BookFiles {
  Text fileName;      // "旺旺客服机器人.txt" or "自设短语.txt"
  Text missingInput;  // "请输入问题和答案！" or "请输入短语和原文！"
};
extern const BookFiles kAnswerBook;
extern const BookFiles kPhraseBook;

// The whole text of a book at start-up; empty when the file is missing.
Text LoadBook(TextFiles& files, const BookFiles& book);

enum class AddOutcome {
  kMissingInput,  // key or value empty: show book.missingInput, change nothing
  kWriteFailed,   // the line could not be appended: tell the seller, keep both editors
  kAdded,         // appended; `bookText` got the line and CR LF; empty both editors
};

// The add button: appends key "----" value to the file and to `bookText` (the read-only
// editor's text).
AddOutcome AddBookEntry(TextFiles& files, const BookFiles& book, TextView key, TextView value,
                        Text& bookText);

}  // namespace ssz
