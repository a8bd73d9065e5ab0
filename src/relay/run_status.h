// RunStatus: what the phone's status command "状态状态" reports about the run of the relay
// loop: how long it has run, the messages forwarded and answered from the answer book, and
// the buyers whose forwarded messages no answer has followed yet in their conversation (a
// reply from the phone, or a line the seller typed at the PC).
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
  // A buyer message of `window` (row `row`), the transcript entry `entry`, went to the phone.
  void Forwarded(int row, WindowHandle window, TextView buyerName, TextView entry,
                 const LocalTime& now);
  // A buyer message was answered from the answer book.
  void Answered() { ++answered_; }
  // The relay typed one of its own texts (a greeting, a book answer, the timeout reply) into
  // the conversation of row `row`: its line in the history answers nobody.
  void TypedForBuyer(int row, WindowHandle window, TextView text);
  // A read of the conversation of row `row` (its TranscriptTail): a line of `seller` other
  // than the relay's own texts answers every waiting message above it, and those the read
  // no longer shows (older than the tail). True when such a line answered a waiting message.
  bool Read(int row, WindowHandle window, TextView tail, TextView seller);

  struct Waiting {
    int row = 0;
    Text buyerName;
    LocalTime since;  // the oldest forwarded message that no reply followed
    Text message;     // that message's text
  };
  // The buyers waiting whose rows still hold their conversations and for whom `counts` holds
  // (open, no reply under way), longest first.
  std::vector<Waiting> WaitingBuyers(const WindowTable& table,
                                     const std::function<bool(WindowHandle)>& counts) const;

  // The buyers of WaitingBuyers who have waited `minutes` minutes or longer (counted in seconds
  // from their oldest unanswered forward) and whose waiting has not been reminded of yet, the
  // ten waiting longest; each is reminded of once per waiting.
  std::vector<Waiting> TakeDueReminders(const WindowTable& table,
                                        const std::function<bool(WindowHandle)>& counts,
                                        const LocalTime& now, int minutes);

  const LocalTime& started() const { return started_; }
  size_t forwarded() const { return forwarded_; }
  size_t answered() const { return answered_; }

 private:
  struct Message {
    Text entry;
    LocalTime since;  // when it went to the phone
  };
  struct Slot {
    WindowHandle window = 0;
    Text buyerName;
    std::vector<Message> messages;  // forwarded, not answered yet; oldest first
    std::vector<Text> ownTexts;     // the relay's own texts typed there, as the history shows them
    bool reminded = false;          // the phone was reminded of this waiting
  };
  static constexpr size_t kMessagesKept = 16, kOwnTextsKept = 8;
  Slot* SlotOf(int row, WindowHandle window);

  LocalTime started_;
  size_t forwarded_ = 0, answered_ = 0;
  std::vector<std::optional<Slot>> waiting_;  // by row
};

// The answer to "状态状态" (the RouteTag follows it), e.g. "随身掌柜状态：转发已运行1小时5分钟；
// 转发消息12条，自动答录3条；等待回复1位：[1001]buyer_a 15分钟；改价正在运行". `priceTool`:
// whether 改价 runs, nullopt when that cannot be told. `remindMinutes`: when set, the report
// says it ("；提醒：等待10分钟"). `faults`: what is broken now, each named in a few words
// ("；故障：[1001]buyer_a 聊天记录读不到，改价需要重新登录").
Text StatusReport(const RunStatus& status, const std::vector<RunStatus::Waiting>& waiting,
                  const LocalTime& now, bool chineseIds, std::optional<bool> priceTool,
                  int remindMinutes = 0, const std::vector<Text>& faults = {});

// The reminder of buyers left waiting (the RouteTag follows it), e.g. "提醒：[1003]buyer_c
// 已等待10分钟：有货吗；[1001]buyer_a 已等待12分钟：在吗", each with the first 20 characters of
// its oldest unanswered message.
Text ReminderText(const std::vector<RunStatus::Waiting>& due, const LocalTime& now,
                  bool chineseIds);

}  // namespace ssz
