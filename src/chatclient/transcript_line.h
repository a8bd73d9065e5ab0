// One line of a conversation's history text, as the transcript scan meets it: found by walking
// back from its end, with what the scan needs to know of it, and the cuts that shorten it.
// The walk runs over every character the scan reads, so it is defined here to be inlined.
#pragma once

#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text.h"

namespace ssz {

// A cut of the scan: a line that holds `text` keeps the part before its first occurrence,
// moved by `keep` characters (+2 keeps "离线", -1 drops the character before the text).
struct TranscriptCut {
  TextView text;
  int keep;
};

// The cuts, in the order they apply.
inline constexpr std::array<TranscriptCut, 9> kTranscriptCuts = {{
    {u"[自动回复]", 0},
    {u"自动回复", 0},
    {u"【群发", 0},
    {u"(来自", 0},
    {u"系统消息", 0},
    {u"请不要用阿里旺旺以外的", 0},
    {u"离线或者隐身", 2},
    {u"本消息通过", -1},
    {u"对方向您发送了", 0},
}};

// The line after the cuts, each looking for the first occurrence of its text in the line as
// the earlier cuts left it. Every cut leaves a prefix of the line.
TextView ApplyTranscriptCuts(TextView line);

// A line text[start, end) and what the scan needs to know of it.
struct TranscriptLine {
  size_t start = 0;
  bool more = false;                  // a CR LF, and so another line, comes before it
  bool stopStart = false;             // the first character of the stop text occurs in it
  bool mayCut = false;                // the first two characters of some cut text occur in it
  bool blankOpen = false;             // " (" occurs in it
  bool closeColon = false;            // "):" occurs in it
  size_t firstOpen = TextView::npos;  // the position of its first "(", from its start
};

// Finds the lines of a text separated by CR LF, from the last one to the first.
class TranscriptLines {
 public:
  // `stopFirst` is the first character of the stop text (any value when it is empty).
  TranscriptLines(TextView text, char16_t stopFirst) : text_(text), stopFirst_(stopFirst) {
#if defined(__SSE2__)
    lf_ = _mm_set1_epi16(u'\n');
    stop_ = _mm_set1_epi16(static_cast<short>(stopFirst));
    for (size_t i = 0; i < kMarked.size(); ++i)
      marked_[i] = _mm_set1_epi16(static_cast<short>(kMarked[i]));
#endif
  }

  // The line that ends at `end` (the text's size, or the position of a CR LF).
  TranscriptLine LineEndingAt(size_t end) const {
    TranscriptLine line;
    const char16_t* data = text_.data();
    size_t i = end;
#if defined(__SSE2__)
    // Eight characters at a time, the last first: the last CR LF of the eight (if any) ends
    // the line, and only the characters that may matter after it get a closer look.
    for (; i >= 8; i -= 8) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 8));
      unsigned marks = MarkedBits(block);  // two bits for each character, as for LFs
      size_t start = kNoStart;
      for (unsigned lfs = Bits(_mm_cmpeq_epi16(block, lf_)); lfs != 0;) {
        const unsigned lane = HighestLane(lfs);
        lfs &= ~(3u << (2 * lane));
        if (SeparatorAt(i - 8 + lane)) {
          start = i - 8 + lane + 1;
          marks &= ~0u << (2 * (lane + 1));
          break;
        }
      }
      while (marks != 0) {
        const unsigned lane = HighestLane(marks);
        marks &= ~(3u << (2 * lane));
        Look(i - 8 + lane, end, line);
      }
      if (start != kNoStart) return Finish(line, start, true);
    }
#endif
    for (; i > 0; --i) {
      if (SeparatorAt(i - 1)) return Finish(line, i, true);
      Look(i - 1, end, line);
    }
    return Finish(line, 0, false);
  }

  // The same facts for text[start, end) taken as a line, e.g. a line after its cuts.
  TranscriptLine Inspect(size_t start, size_t end, bool more) const {
    TranscriptLine line;
    for (size_t at = end; at-- > start;) Look(at, end, line);
    return Finish(line, start, more);
  }

 private:
  // Whether the LF of a CR LF is at `at`.
  bool SeparatorAt(size_t at) const {
    return text_[at] == u'\n' && at > 0 && text_[at - 1] == u'\r';
  }

  static TranscriptLine Finish(TranscriptLine& line, size_t start, bool more) {
    line.start = start;
    line.more = more;
    if (line.firstOpen != TextView::npos) line.firstOpen -= start;
    return line;
  }

  // The facts that the character at `at` of a line ending at `end` adds.
  void Look(size_t at, size_t end, TranscriptLine& line) const {
    const char16_t c = text_[at];
    if (c == stopFirst_) line.stopStart = true;
    const char16_t next = at + 1 < end ? text_[at + 1] : 0;
    if (c == u'(') {
      line.firstOpen = at;  // the walk goes backwards: the last one seen is the first
      // Before a line's first character stands the LF of a CR LF, never a blank.
      line.blankOpen |= at > 0 && text_[at - 1] == u' ';
      line.mayCut |= next == u'来';
    } else if (c == u')') {
      line.closeColon |= next == u':';
    } else {
      for (const TranscriptCut& cut : kTranscriptCuts)
        line.mayCut |= c == cut.text[0] && next == cut.text[1];
    }
  }

#if defined(__SSE2__)
  // The first characters of the cut texts and the parentheses of a header: with the first
  // character of the stop text, the characters that get a closer look.
  static constexpr std::array<char16_t, 10> kMarked = {u'[',  u'自', u'【', u'(',  u'系',
                                                       u'请', u'离', u'本', u'对', u')'};
  static constexpr size_t kNoStart = ~size_t{0};

  static unsigned Bits(__m128i hits) { return static_cast<unsigned>(_mm_movemask_epi8(hits)); }

  // The lane of the highest of the two-bits-per-lane `bits` (not 0).
  static unsigned HighestLane(unsigned bits) {
    return (31u - static_cast<unsigned>(__builtin_clz(bits))) / 2;
  }

  // Two bits for each of the eight characters of `block` that gets a closer look.
  unsigned MarkedBits(__m128i block) const {
    __m128i hits = _mm_cmpeq_epi16(block, stop_);
    for (const __m128i& c : marked_) hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, c));
    return Bits(hits);
  }

  __m128i lf_;
  __m128i stop_;
  __m128i marked_[kMarked.size()];
#endif
  TextView text_;
  char16_t stopFirst_;
};

}  // namespace ssz
