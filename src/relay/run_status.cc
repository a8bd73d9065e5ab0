#include "relay/run_status.h"

#include <algorithm>

#include "base/relay_markers.h"
#include "relay/relay_texts.h"
#include "relay/reply_checks.h"
#include "relay/transcript_entries.h"
#include "relay/visitors.h"

namespace ssz {

namespace {

// At most this many waiting buyers are named; the count covers them all.
constexpr size_t kNamedWaiting = 10;

// Clock minutes, as the status counts them (12:00:59 to 12:01:00 is 1).
int64_t MinutesBetween(const LocalTime& from, const LocalTime& to) {
  return std::max<int64_t>(0, MinuteNumber(to) - MinuteNumber(from));
}

int64_t SecondsBetween(const LocalTime& from, const LocalTime& to) {
  return std::max<int64_t>(0, SecondNumber(to) - SecondNumber(from));
}

Text Duration(int64_t minutes) {
  Text text;
  if (minutes >= 60) text += NumberText(minutes / 60) + u"小时";
  text += NumberText(minutes % 60) + u"分钟";
  return text;
}

// Characters of a waiting buyer's message shown in a reminder.
constexpr size_t kRemindedCharacters = 20;

// A forwarded entry's message as the phone saw it.
Text ShownMessage(TextView entry) {
  const Text message = MessageText(entry);
  return message.empty() || message == u" " ? Text(kPictureMessage) : message;
}

}  // namespace

void RunStatus::Forwarded(int row, WindowHandle window, TextView buyerName, TextView entry,
                          const LocalTime& now) {
  ++forwarded_;
  if (row < 0 || row >= WindowTable::kMostRows) return;
  if (waiting_.size() <= static_cast<size_t>(row)) waiting_.resize(static_cast<size_t>(row) + 1);
  std::optional<Slot>& slot = waiting_[static_cast<size_t>(row)];
  // The row's earlier conversation is over: its number belongs to this one now.
  if (!slot || slot->window != window) slot = Slot{window, Text(buyerName), {}, {}, false};
  // A buyer who writes on and on: the oldest message keeps the time, the ones after it are
  // enough to tell which an answer follows.
  if (slot->messages.size() == kMessagesKept) slot->messages.erase(slot->messages.begin() + 1);
  slot->messages.push_back({Text(entry), now});
}

RunStatus::Slot* RunStatus::SlotOf(int row, WindowHandle window) {
  if (row < 0 || static_cast<size_t>(row) >= waiting_.size()) return nullptr;
  std::optional<Slot>& slot = waiting_[static_cast<size_t>(row)];
  return slot && slot->window == window ? &*slot : nullptr;
}

void RunStatus::TypedForBuyer(int row, WindowHandle window, TextView text) {
  Slot* slot = SlotOf(row, window);
  if (!slot) return;  // nobody waits there: its line will stand above the next message
  if (slot->ownTexts.size() == kOwnTextsKept) slot->ownTexts.erase(slot->ownTexts.begin());
  slot->ownTexts.push_back(AsShownInHistory(text));
}

bool RunStatus::Read(int row, WindowHandle window, TextView tail, TextView seller) {
  Slot* slot = SlotOf(row, window);
  if (!slot || seller.empty()) return false;
  const std::vector<TextView> entries = TranscriptEntries(tail);
  // The newest line of the seller that is no text of the relay's own.
  size_t answer = entries.size();
  for (size_t i = entries.size(); i-- > 0;) {
    if (!IsSellerEntry(entries[i], seller)) continue;
    const TextView text = entries[i].substr(entries[i].find(u"):") + 2);
    if (std::find(slot->ownTexts.begin(), slot->ownTexts.end(), text) != slot->ownTexts.end())
      continue;
    answer = i;
    break;
  }
  if (answer == entries.size()) return false;
  const size_t answered = std::erase_if(slot->messages, [&](const Message& message) {
    const auto at = std::find(entries.begin(), entries.end(), TextView(message.entry));
    return at == entries.end() || static_cast<size_t>(at - entries.begin()) < answer;
  });
  if (slot->messages.empty()) waiting_[static_cast<size_t>(row)].reset();
  return answered > 0;
}

std::vector<RunStatus::Waiting> RunStatus::WaitingBuyers(
    const WindowTable& table, const std::function<bool(WindowHandle)>& counts) const {
  std::vector<Waiting> waiting;
  for (int row = 0; row < static_cast<int>(waiting_.size()); ++row) {
    const std::optional<Slot>& slot = waiting_[static_cast<size_t>(row)];
    if (slot && table.WindowOf(row) == slot->window && counts(slot->window))
      waiting.push_back({row, slot->buyerName, slot->messages.front().since,
                         ShownMessage(slot->messages.front().entry)});
  }
  std::stable_sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
    return SecondNumber(a.since) < SecondNumber(b.since);
  });
  return waiting;
}

std::vector<RunStatus::Waiting> RunStatus::TakeDueReminders(
    const WindowTable& table, const std::function<bool(WindowHandle)>& counts, const LocalTime& now,
    int minutes) {
  std::vector<Waiting> due;
  if (minutes <= 0) return due;
  for (Waiting& buyer : WaitingBuyers(table, counts)) {
    if (due.size() == kNamedWaiting) break;
    std::optional<Slot>& slot = waiting_[static_cast<size_t>(buyer.row)];
    // Counted in seconds from the buyer's oldest unanswered forward: a buyer forwarded late
    // in a minute is not reminded early.
    if (slot->reminded || SecondsBetween(buyer.since, now) < int64_t{minutes} * 60) continue;
    slot->reminded = true;
    due.push_back(std::move(buyer));
  }
  return due;
}

Text StatusReport(const RunStatus& status, const std::vector<RunStatus::Waiting>& waiting,
                  const LocalTime& now, bool chineseIds, std::optional<bool> priceTool,
                  int remindMinutes, const std::vector<Text>& faults) {
  Text text = u"随身掌柜状态：转发已运行";
  text += Duration(MinutesBetween(status.started(), now));
  text += u"；转发消息" + NumberText(static_cast<long long>(status.forwarded())) + u"条，自动答录" +
          NumberText(static_cast<long long>(status.answered())) + u"条；等待回复" +
          NumberText(static_cast<long long>(waiting.size())) + u"位";
  for (size_t i = 0; i < waiting.size() && i < kNamedWaiting; ++i) {
    const RunStatus::Waiting& buyer = waiting[i];
    text += i == 0 ? u"：" : u"，";
    text += u"[" + WindowId(buyer.row, chineseIds) + u"]";
    // The buyer's own text: one line, and no route marker.
    text += WithoutRelayMarkers(OneLineName(buyer.buyerName));
    text += u" " + Duration(MinutesBetween(buyer.since, now));
  }
  if (waiting.size() > kNamedWaiting) text += u"等";
  if (remindMinutes > 0) text += u"；提醒：等待" + Duration(remindMinutes);
  if (priceTool) text += *priceTool ? u"；改价正在运行" : u"；改价未运行";
  for (size_t i = 0; i < faults.size(); ++i) {
    text += i == 0 ? u"；故障：" : u"，";
    text += faults[i];
  }
  return text;
}

Text ReminderText(const std::vector<RunStatus::Waiting>& due, const LocalTime& now,
                  bool chineseIds) {
  Text text = u"提醒：";
  for (size_t i = 0; i < due.size(); ++i) {
    const RunStatus::Waiting& buyer = due[i];
    if (i > 0) text += u"；";
    text += u"[" + WindowId(buyer.row, chineseIds) + u"]";
    text += WithoutRelayMarkers(OneLineName(buyer.buyerName));
    // The whole minutes that have passed, as the reminder fell due by them.
    text += u" 已等待" + Duration(SecondsBetween(buyer.since, now) / 60) + u"：";
    text +=
        WithoutRelayMarkers(OneLineName(TextView(buyer.message).substr(0, kRemindedCharacters)));
    if (buyer.message.size() > kRemindedCharacters) text += u"…";
  }
  return text;
}

}  // namespace ssz
