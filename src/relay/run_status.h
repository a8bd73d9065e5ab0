// RunStatus: what the phone's status command "状态状态" reports about the run of the relay
// loop: how long it has run, the messages forwarded and answered from the answer book, and
// the buyers whose forwarded messages no reply from the phone has followed yet.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/text.h"
#include "chatclient/chat_client.h"
#include "relay/window_table.h"

namespace ssz {

class RunStatus {
 public:
  void Start(const LocalTime& now) { started_ = now; }
  // A buyer message `message` of `window` (row `row`) went to the phone.
  void Forwarded(int row, WindowHandle window, TextView buyerName, TextView message,
                 const LocalTime& now);
  // A buyer message was answered from the answer book.
  void Answered() { ++answered_; }
  // A reply from the phone was typed into `window`: its buyer waits no longer.
  void Replied(WindowHandle window);

  struct Waiting {
    int row = 0;
    Text buyerName;
    LocalTime since;  // the oldest forwarded message that no reply followed
    Text message;     // that message
  };
  // The buyers waiting whose rows still hold their open conversations, longest first.
  std::vector<Waiting> WaitingBuyers(const WindowTable& table,
                                     const std::function<bool(WindowHandle)>& open) const;

  // The buyers of WaitingBuyers who have waited `minutes` clock minutes or longer and whose waiting
  // has not been reminded of yet, the ten waiting longest; each is reminded of once per waiting.
  std::vector<Waiting> TakeDueReminders(const WindowTable& table,
                                        const std::function<bool(WindowHandle)>& open,
                                        const LocalTime& now, int minutes);

  const LocalTime& started() const { return started_; }
  size_t forwarded() const { return forwarded_; }
  size_t answered() const { return answered_; }

 private:
  struct Slot {
    WindowHandle window = 0;
    Text buyerName;
    LocalTime since;
    Text message;
    bool reminded = false;
  };
  LocalTime started_;
  size_t forwarded_ = 0, answered_ = 0;
  std::vector<std::optional<Slot>> waiting_;  // by row
};

// The answer to "状态状态" (the RouteTag follows it), e.g. "随身掌柜状态：转发已运行1小时5分钟；
// 转发消息12条，自动答录3条；等待回复1位：[1001]buyer_a 15分钟；改价正在运行". `priceTool`:
// whether 改价 runs, nullopt when that cannot be told. `remindMinutes`: when set, the report
// says it ("；提醒：等待10分钟").
Text StatusReport(const RunStatus& status, const std::vector<RunStatus::Waiting>& waiting,
                  const LocalTime& now, bool chineseIds, std::optional<bool> priceTool,
                  int remindMinutes = 0);

// The reminder of buyers left waiting (the RouteTag follows it), e.g. "提醒：[1003]buyer_c
// 已等待10分钟：有货吗；[1001]buyer_a 已等待12分钟：在吗", each with the first 20 characters of
// its oldest unanswered message.
Text ReminderText(const std::vector<RunStatus::Waiting>& due, const LocalTime& now,
                  bool chineseIds);

}  // namespace ssz
