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
  // A buyer message of `window` (row `row`) went to the phone.
  void Forwarded(int row, WindowHandle window, TextView buyerName, const LocalTime& now);
  // A buyer message was answered from the answer book.
  void Answered() { ++answered_; }
  // A reply from the phone was typed into `window`: its buyer waits no longer.
  void Replied(WindowHandle window);

  struct Waiting {
    int row = 0;
    Text buyerName;
    LocalTime since;  // the oldest forwarded message that no reply followed
  };
  // The buyers waiting whose rows still hold their open conversations, longest first.
  std::vector<Waiting> WaitingBuyers(const WindowTable& table,
                                     const std::function<bool(WindowHandle)>& open) const;

  const LocalTime& started() const { return started_; }
  size_t forwarded() const { return forwarded_; }
  size_t answered() const { return answered_; }

 private:
  struct Slot {
    WindowHandle window = 0;
    Text buyerName;
    LocalTime since;
  };
  LocalTime started_;
  size_t forwarded_ = 0, answered_ = 0;
  std::vector<std::optional<Slot>> waiting_;  // by row
};

// The answer to "状态状态" (the RouteTag follows it), e.g. "随身掌柜状态：转发已运行1小时5分钟；
// 转发消息12条，自动答录3条；等待回复1位：[1001]buyer_a 15分钟；改价正在运行". `priceTool`:
// whether 改价 runs, nullopt when that cannot be told.
Text StatusReport(const RunStatus& status, const std::vector<RunStatus::Waiting>& waiting,
                  const LocalTime& now, bool chineseIds, std::optional<bool> priceTool);

}  // namespace ssz
