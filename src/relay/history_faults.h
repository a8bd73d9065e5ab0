// HistoryFaults: buyer conversations whose history the relay cannot read. The phone hears of
// one once it has stayed unreadable for a minute while its window is open, and once more
// when it can be read again (what the buyer wrote meanwhile is forwarded then, as ever); at
// most one such text per conversation in ten minutes.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/text.h"
#include "chatclient/chat_client.h"

namespace ssz {

class HistoryFaults {
 public:
  static constexpr uint32_t kNoticeAfterMs = 60 * 1000;
  static constexpr uint32_t kNoticeGapMs = 10 * 60 * 1000;

  enum class Notice { kNone, kUnreadable, kReadable };

  // A read of `window`, the conversation of `buyerName`, at `tick` (the clock's millisecond
  // counter); `failed`: nothing of its history could be read. Returns the text the phone is
  // due now, if any.
  Notice Read(WindowHandle window, TextView buyerName, bool failed, uint32_t tick);
  // Conversations that are gone take their faults with them (no text follows).
  template <typename IsGone>
  void ForgetGone(IsGone gone) {
    std::erase_if(faults_, [&](const auto& kept) { return gone(kept.first); });
  }
  struct OpenFault {
    WindowHandle window = 0;
    Text buyerName;
  };
  // The conversations unreadable for a minute or longer now.
  std::vector<OpenFault> Open(uint32_t tick) const;

 private:
  struct Fault {
    Text buyerName;
    bool unreadable = false;
    uint32_t since = 0;     // when it became unreadable
    bool told = false;      // the phone was told of this stretch
    bool everTold = false;  // some text about this conversation went to the phone
    uint32_t toldAt = 0;    // when the last one did
  };
  bool MayTell(const Fault& fault, uint32_t tick) const;
  std::map<WindowHandle, Fault> faults_;
};

// "[1001]buyer_a 的聊天记录读不到了，请到电脑上看看" and "[1001]buyer_a 的聊天记录又能读到了"
// (the RouteTag follows it).
Text HistoryFaultText(TextView windowId, TextView buyerName, HistoryFaults::Notice notice);

}  // namespace ssz
