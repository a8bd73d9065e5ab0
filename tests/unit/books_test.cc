/*
 * Tests how entries are added to the answer and phrase books, each kept as a file in a fresh
 * folder. AddBookEntry joins key and value with "----", ends the line with "\r\n", and adds it
 * both to the editor's text and to the file on disk, which holds ToAnsi bytes. LoadBook reads that
 * file back into the same text. The cases cover a book with no file yet, a last line with no
 * break, empty input, a write that fails, and a value that spans several lines.
 */
#include "settings/books.h"

#include <gtest/gtest.h>

#include "../support/profile_cases.h"
#include "base/file_path.h"
#include "settings/file_text_files.h"
#include "settings/line_breaks.h"

namespace ssz {
namespace {

class BooksTest : public ::testing::Test {
 protected:
  // Each test gets its own empty folder, so a book file exists only if that test wrote it.
  std::filesystem::path folder = testing::FreshFolder("books");
  FileTextFiles files{PathText(folder)};
  // Reads the raw bytes from disk, so the checks see the stored encoding rather than what LoadBook
  // makes of it.
  std::string FileBytes(const BookFiles& book) {
    return testing::ReadFileBytes(folder / ToPath(book.fileName));
  }
};

TEST_F(BooksTest, AddingToAMissingBookCreatesItWithTheOneLine) {
  Text editor = LoadBook(files, kAnswerBook);
  EXPECT_EQ(editor, u"");
  EXPECT_EQ(AddBookEntry(files, kAnswerBook, u"包邮吗", u"亲，满99包邮", editor),
            AddOutcome::kAdded);
  EXPECT_EQ(editor, u"包邮吗----亲，满99包邮\r\n");
  // The file holds the ANSI-encoded bytes of the line, not its UTF-16 text.
  EXPECT_EQ(FileBytes(kAnswerBook), ToAnsi(u"包邮吗----亲，满99包邮\r\n"));
  EXPECT_EQ(LoadBook(files, kAnswerBook), editor);
}

TEST_F(BooksTest, ALastLineWithoutBreakGetsTheEntryAppendedToIt) {
  testing::WriteFileBytes(folder / ToPath(kPhraseBook.fileName), ToAnsi(u"hi----您好"));
  Text editor = LoadBook(files, kPhraseBook);
  EXPECT_EQ(AddBookEntry(files, kPhraseBook, u"bye", u"再见", editor), AddOutcome::kAdded);
  // No break is inserted before the entry, so it runs on from the unbroken last line "hi----您好"
  // rather than starting a line of its own.
  EXPECT_EQ(editor, u"hi----您好bye----再见\r\n");
  EXPECT_EQ(FileBytes(kPhraseBook), ToAnsi(editor));
}

TEST_F(BooksTest, MissingInputChangesNothing) {
  Text editor = u"x----y\r\n";
  for (const auto& [key, value] : {std::pair<Text, Text>{u"", u"答"}, {u"问", u""}, {u"", u""}}) {
    EXPECT_EQ(AddBookEntry(files, kAnswerBook, key, value, editor), AddOutcome::kMissingInput);
  }
  EXPECT_EQ(editor, u"x----y\r\n");
  // With input missing, no book file is created, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder / ToPath(kAnswerBook.fileName)));
  EXPECT_EQ(kAnswerBook.missingInput, u"请输入问题和答案！");
  EXPECT_EQ(kPhraseBook.missingInput, u"请输入短语和原文！");
}

TEST_F(BooksTest, AFailedWriteIsReportedAndTheEditorKeepsItsText) {
  // Rooted in a folder that does not exist, so the write cannot succeed.
  FileTextFiles nowhere(PathText(folder / "no such folder"));
  Text editor = u"x----y\r\n";
  EXPECT_EQ(AddBookEntry(nowhere, kAnswerBook, u"问", u"答", editor), AddOutcome::kWriteFailed);
  EXPECT_EQ(editor, u"x----y\r\n");
}

TEST_F(BooksTest, AMultiLineValueStaysOneEntry) {
  Text editor;
  ASSERT_EQ(AddBookEntry(files, kAnswerBook, u"发货", u"亲，\r\n下午四点前付款当天发", editor),
            AddOutcome::kAdded);
  // Takes the text up to the first break; if the value's own "\r\n" had been kept, this would cut
  // the entry short.
  const Text line = editor.substr(0, editor.find(u"\r\n"));
  EXPECT_EQ(editor.size(), line.size() + 2);  // one line in the book
  const Text value = line.substr(line.find(u"----") + 4);
  // DecodeLineBreaks turns the stored value back into the two lines that were passed in.
  EXPECT_EQ(DecodeLineBreaks(value), u"亲，\r\n下午四点前付款当天发");
}

}  // namespace
}  // namespace ssz
