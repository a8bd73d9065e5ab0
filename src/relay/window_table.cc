#include "relay/window_table.h"

#include <string>

#include "relay/text_match.h"

namespace ssz {

Text WindowId(int row, bool chineseNumerals) {
  if (chineseNumerals) return ChineseId(row + 1);
  const std::string digits = std::to_string(row + 1001);
  return Text(digits.begin(), digits.end());
}

std::optional<int> WindowTable::Lookup(WindowHandle window, const LocalTime& now,
                                       const Exists& exists) {
  for (int r = 0; r < Rows(); ++r) {
    if (rows_[r].window == 0) {
      Claim(r, window, now);
      return r;
    }
    if (rows_[r].window == window) return r;
  }
  // Every row holds another conversation: a number never given in this run is safest, since
  // no late answer from the phone can name it.
  if (Rows() < kMostRows) {
    rows_.emplace_back();
    Claim(Rows() - 1, window, now);
    return Rows() - 1;
  }
  // Full: take over the row whose conversation is gone and was idle longest.
  std::optional<int> oldest;
  for (int r = 0; r < Rows(); ++r) {
    if (exists(rows_[r].window)) continue;
    const auto& t = rows_[r].time;
    if (!oldest || !t ||
        (rows_[*oldest].time && MinuteNumber(*t) < MinuteNumber(*rows_[*oldest].time)))
      oldest = r;
    if (!t) break;  // no time at all is as old as it gets
  }
  if (!oldest) return std::nullopt;
  const auto& since = rows_[*oldest].time;
  const bool held = since && MinuteNumber(now) - MinuteNumber(*since) < kHoldMinutes;
  if (held && !WaitedTooLong(window, now)) return std::nullopt;
  Claim(*oldest, window, now);
  return oldest;
}

bool WindowTable::WaitedTooLong(WindowHandle window, const LocalTime& now) {
  const int64_t minute = MinuteNumber(now);
  // Waits that ended (the conversation got a row or went) are forgotten after a while.
  std::erase_if(waiting_, [&](const auto& w) {
    return w.first != window && minute - w.second > 2 * kLongestWaitMinutes;
  });
  for (const auto& [w, since] : waiting_)
    if (w == window) return minute - since >= kLongestWaitMinutes;
  waiting_.emplace_back(window, minute);
  return false;
}

void WindowTable::Claim(int row, WindowHandle window, const LocalTime& now) {
  rows_[row] = Row{window, now, false};
  std::erase_if(waiting_, [&](const auto& w) { return w.first == window; });
}

WindowHandle WindowTable::WindowOf(int row) const {
  return row >= 0 && row < Rows() ? rows_[row].window : 0;
}

std::optional<int> WindowTable::RowOf(WindowHandle window) const {
  for (int r = 0; r < Rows(); ++r)
    if (window != 0 && rows_[r].window == window) return r;
  return std::nullopt;
}

void WindowTable::Stamp(int row, const LocalTime& now) {
  rows_[row].time = now;
  rows_[row].marked = false;
}

void WindowTable::Mark(int row) { rows_[row].marked = true; }

bool WindowTable::Marked(int row) const { return rows_[row].marked; }

void WindowTable::Clear(int row) { rows_[row] = Row{}; }

std::optional<LocalTime> WindowTable::TimeOf(int row) const { return rows_[row].time; }

}  // namespace ssz
