#include "settings/books.h"

#include "settings/line_breaks.h"

namespace ssz {

const BookFiles kAnswerBook{u"旺旺客服机器人.txt", u"请输入问题和答案！"};
const BookFiles kPhraseBook{u"自设短语.txt", u"请输入短语和原文！"};

Text LoadBook(TextFiles& files, const BookFiles& book) {
  return files.ReadAll(book.fileName).value_or(Text());
}

AddOutcome AddBookEntry(TextFiles& files, const BookFiles& book, TextView key, TextView value,
                        Text& bookText) {
  if (key.empty() || value.empty()) return AddOutcome::kMissingInput;
  // A multi-line value is stored on its one line, so the entry is neither cut nor split.
  const Text line = Text(key) + u"----" + EncodeLineBreaks(value);
  if (!files.AppendLine(book.fileName, line)) return AddOutcome::kWriteFailed;
  bookText += line + u"\r\n";
  return AddOutcome::kAdded;
}

}  // namespace ssz
