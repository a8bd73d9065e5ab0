// One table of setup.ini cases, run against every private-profile implementation.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "base/text.h"

namespace ssz::testing {

struct ProfileRead {
  const char16_t* section;
  const char16_t* key;
  const char16_t* expected;
};

struct ProfileWrite {
  const char16_t* key;
  const char16_t* value;
};

struct ProfileCase {
  const char* name;
  const char16_t* fileName;            // a name beginning with "." is a hidden file
  std::optional<std::u16string> file;  // content written in the ANSI code page; nullopt: no file
  std::vector<ProfileWrite> writes;    // into section "option", before the reads
  std::vector<ProfileRead> reads;
  // The file's exact bytes after the writes (ANSI code page, decoded here for readability),
  // where the platform keeps the file as written.
  std::optional<std::u16string> after;
};

// Builds the whole table anew on each call. A row gives the file's name and starting text, the
// writes, the reads and, for some write rows, the exact text expected afterwards. Reads follow the
// writes, so they see the written values.
inline std::vector<ProfileCase> ProfileCases() {
  // The rows pin down lookups. Section and key names match without regard to case, and the first
  // match wins: [Option] qq=111 answers option/QQ, and FX, which is only in the later [OPTION]
  // section, reads empty. A value in double quotes keeps its inner blanks, and an unquoted value
  // is trimmed. After a write, the file has CRLF line ends, no blank lines, no blanks around "=",
  // and a final line break.
  return {
      {"chinese value",
       u"setup.ini",
       u"[option]\r\nhello_1=亲，欢迎光临本店！\r\n",
       {},
       {{u"option", u"hello_1", u"亲，欢迎光临本店！"}},
       std::nullopt},
      {"one-byte and two-byte values",
       u"setup.ini",
       u"[option]\r\nfeixin=1\r\nQQnick=好\r\n",
       {},
       {{u"option", u"feixin", u"1"}, {u"option", u"QQnick", u"好"}},
       std::nullopt},
      {"quotes and blanks",
       u"setup.ini",
       u"[option]\r\nouttime=\"  稍等  \"\r\nQQ =   12345   \r\nFX=\"\r\nFXnick='me'\r\n",
       {},
       {{u"option", u"outtime", u"  稍等  "},
        {u"option", u"QQ", u"12345"},
        {u"option", u"FX", u"\""},
        {u"option", u"FXnick", u"me"}},
       std::nullopt},
      {"value containing =",
       u"setup.ini",
       u"[option]\r\ntbchage=改价 1001 =-10\r\n",
       {},
       {{u"option", u"tbchage", u"改价 1001 =-10"}},
       std::nullopt},
      {"names without regard to case, first match wins",
       u"setup.ini",
       u"[Option]\r\nqq=111\r\nQQ=222\r\n[other]\r\nQQ=333\r\n[OPTION]\r\nQQ=444\r\nFX=555\r\n",
       {},
       {{u"option", u"QQ", u"111"}, {u"option", u"FX", u""}, {u"other", u"qq", u"333"}},
       std::nullopt},
      {"missing file, section and key",
       u"setup.ini",
       std::nullopt,
       {},
       {{u"option", u"QQ", u""}},
       std::nullopt},
      {"missing section and key",
       u"setup.ini",
       u"[other]\r\nQQ=1\r\n",
       {},
       {{u"option", u"QQ", u""}, {u"other", u"FX", u""}},
       std::nullopt},
      {"no final line break",
       u"setup.ini",
       u"[option]\r\nQQ=12345",
       {},
       {{u"option", u"QQ", u"12345"}},
       std::nullopt},
      {"LF-only file",
       u"setup.ini",
       u"[option]\nQQ=12345\nQQnick=掌柜\n",
       {},
       {{u"option", u"QQ", u"12345"}, {u"option", u"QQnick", u"掌柜"}},
       std::nullopt},
      {"hidden file reads as missing",
       u".setup.ini",
       u"[option]\r\nQQ=12345\r\n",
       {},
       {{u"option", u"QQ", u""}},
       std::nullopt},
      {"first write creates file and section",
       u"setup.ini",
       std::nullopt,
       {{u"QQ", u"12345"}, {u"hello_1", u"亲，在的"}},
       {{u"option", u"QQ", u"12345"}, {u"option", u"hello_1", u"亲，在的"}},
       u"[option]\r\nQQ=12345\r\nhello_1=亲，在的\r\n"},
      {"key rewritten in place, empty value written as key=",
       u"setup.ini",
       u"[option]\r\nQQ=1\r\nFX=2\r\n[other]\r\nQQ=3\r\n",
       {{u"QQ", u"777"}, {u"FX", u""}},
       {{u"option", u"QQ", u"777"}, {u"option", u"FX", u""}, {u"other", u"QQ", u"3"}},
       u"[option]\r\nQQ=777\r\nFX=\r\n[other]\r\nQQ=3\r\n"},
      {"new key goes to the end of its section",
       u"setup.ini",
       u"[option]\r\nQQ=1\r\n[other]\r\nx=2\r\n",
       {{u"tborder", u"改价"}},
       {{u"option", u"tborder", u"改价"}, {u"other", u"x", u"2"}},
       u"[option]\r\nQQ=1\r\ntborder=改价\r\n[other]\r\nx=2\r\n"},
      {"new section appended",
       u"setup.ini",
       u"[other]\r\nx=2\r\n",
       {{u"QQ", u"1"}},
       {{u"option", u"QQ", u"1"}},
       u"[other]\r\nx=2\r\n[option]\r\nQQ=1\r\n"},
      {"write into a file without final line break",
       u"setup.ini",
       u"[option]\r\nQQ=5",
       {{u"FX", u"6"}},
       {{u"option", u"QQ", u"5"}, {u"option", u"FX", u"6"}},
       std::nullopt},
      {"write into an LF-only file",
       u"setup.ini",
       u"[option]\nQQ=5\nFX=6\n",
       {{u"QQ", u"55"}},
       {{u"option", u"QQ", u"55"}, {u"option", u"FX", u"6"}},
       u"[option]\r\nQQ=55\r\nFX=6\r\n"},
      {"a write keeps comments, drops blank lines and blanks",
       u"setup.ini",
       u"; 随身掌柜\r\n\r\n[option]\r\n  QQ = 1 \r\nnote\r\n\r\n[other]\r\nx=1",
       {{u"FX", u"2"}},
       {{u"option", u"QQ", u"1"}, {u"option", u"note", u""}, {u"option", u"FX", u"2"}},
       u"; 随身掌柜\r\n[option]\r\nQQ=1\r\nnote\r\nFX=2\r\n[other]\r\nx=1\r\n"},
  };
}

// Binary mode writes the bytes unchanged, with no newline translation. Truncation replaces any
// earlier content. If the file cannot be opened, the stream is in a failed state and nothing is
// written.
inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh, empty folder under the system's temporary folder, of this test process alone (ctest
// runs the cases of one program, and other trees' tests, side by side).
inline std::filesystem::path FreshFolder(const std::string& name) {
#ifdef _WIN32
  // The process id keeps folders of test programs running side by side apart.
  const int process = _getpid();
#else
  const int process = static_cast<int>(getpid());
#endif
  // For example, process 4242 and the name "read" give the folder ssz_test_4242_read under the
  // temporary folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("ssz_test_" + std::to_string(process) + "_" + name);
  // Removing first clears whatever an earlier run with the same process id left behind, so each
  // case starts from an empty folder. These filesystem calls throw on failure.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace ssz::testing
