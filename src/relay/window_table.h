// WindowTable: the numbers of the buyer conversations (row r is WindowId r + 1001) and the
// time of each conversation's last activity, for one run of the relay loop.
// The table starts with 101 rows (1001..1101); when every row holds another conversation it
// grows, one row at a time, up to 9999 (the largest four-digit number the phone can answer),
// so that a busy shop's newcomer gets a number of its own instead of one that may still be
// answered for another buyer.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/text.h"
#include "chatclient/chat_client.h"

namespace ssz {

// The WindowId of row `row`: row + 1001 in digits, or row + 1 digit by digit in 一..九/十.
Text WindowId(int row, bool chineseNumerals);

class WindowTable {
 public:
  static constexpr int kFirstRows = 101;
  static constexpr int kMostRows = 9999 - 1001 + 1;

  // Whether a window handle still names an open conversation.
  using Exists = std::function<bool(WindowHandle)>;

  // The row of `window`: the first row that is free (claimed: window and time set) or that
  // holds `window`, looking from row 0 upwards; when every row holds another window, a new
  // row at the end. When all kMostRows rows hold other windows, the row of a conversation
  // that no longer exists is taken over (the one idle longest), so that numbers keep naming
  // open conversations; nullopt when all are open.
  // A gone conversation's row is held for kHoldMinutes after its last activity, since the
  // phone may still answer the number it read then and that answer must not reach a
  // newcomer; but a newcomer waits for a held row at most kLongestWaitMinutes (when all rows
  // were busy in the last minutes), so that its message reaches the phone soon and is not
  // lost to a seller who closes the unanswered conversation meanwhile.
  std::optional<int> Lookup(WindowHandle window, const LocalTime& now, const Exists& exists);
  static constexpr int kHoldMinutes = 10;
  static constexpr int kLongestWaitMinutes = 1;

  // The window that owns `row`; 0 for a free row or a row the table does not have.
  WindowHandle WindowOf(int row) const;
  // The rows the table has so far: kFirstRows, more once it has grown.
  int Rows() const { return static_cast<int>(rows_.size()); }
  // The first row that `window` owns; none when it has none.
  std::optional<int> RowOf(WindowHandle window) const;

  // Restarts the row's clock (a forward to the phone, an answer from the book); ends a mark.
  void Stamp(int row, const LocalTime& now);
  // After a timeout without closing: no further timeout reply until the row is stamped.
  void Mark(int row);
  bool Marked(int row) const;
  // After a timeout with closing: the row is free for the next lookup that reaches it.
  void Clear(int row);

  // The row's last activity; nullopt when its time cell is empty or cleared.
  std::optional<LocalTime> TimeOf(int row) const;

 private:
  struct Row {
    WindowHandle window = 0;  // 0: free (never used, or cleared)
    std::optional<LocalTime> time;
    bool marked = false;
  };
  void Claim(int row, WindowHandle window, const LocalTime& now);
  // Whether `window` has waited for a row long enough to take a held one; notes its wait.
  bool WaitedTooLong(WindowHandle window, const LocalTime& now);

  std::vector<Row> rows_ = std::vector<Row>(kFirstRows);
  // Conversations refused a row while the table was full, and since when (minute number).
  std::vector<std::pair<WindowHandle, int64_t>> waiting_;
};

}  // namespace ssz
