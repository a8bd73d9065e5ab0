#include "relay/run_status.h"

#include <algorithm>

#include "base/relay_markers.h"
#include "relay/visitors.h"

namespace ssz {

namespace {

// At most this many waiting buyers are named; the count covers them all.
constexpr size_t kNamedWaiting = 10;

Text Number(int64_t n) {
  const std::string digits = std::to_string(n);
  return Text(digits.begin(), digits.end());
}

int64_t MinutesBetween(const LocalTime& from, const LocalTime& to) {
  return std::max<int64_t>(0, MinuteNumber(to) - MinuteNumber(from));
}

Text Duration(int64_t minutes) {
  Text text;
  if (minutes >= 60) text += Number(minutes / 60) + u"小时";
  text += Number(minutes % 60) + u"分钟";
  return text;
}

// Seconds since 1970 of a local time.
int64_t SecondNumber(const LocalTime& t) { return MinuteNumber(t) * 60 + t.second; }

// Characters of a waiting buyer's message shown in a reminder.
constexpr size_t kRemindedCharacters = 20;

}  // namespace

void RunStatus::Forwarded(int row, WindowHandle window, TextView buyerName, TextView message,
                          const LocalTime& now) {
  ++forwarded_;
  if (row < 0 || row >= WindowTable::kMostRows) return;
  if (waiting_.size() <= static_cast<size_t>(row)) waiting_.resize(static_cast<size_t>(row) + 1);
  std::optional<Slot>& slot = waiting_[static_cast<size_t>(row)];
  // The row's earlier conversation is over: its number belongs to this one now.
  if (!slot || slot->window != window) slot = Slot{window, Text(buyerName), now, Text(message)};
}

void RunStatus::Replied(WindowHandle window) {
  for (std::optional<Slot>& slot : waiting_)
    if (slot && slot->window == window) slot.reset();
}

std::vector<RunStatus::Waiting> RunStatus::WaitingBuyers(
    const WindowTable& table, const std::function<bool(WindowHandle)>& open) const {
  std::vector<Waiting> waiting;
  for (int row = 0; row < static_cast<int>(waiting_.size()); ++row) {
    const std::optional<Slot>& slot = waiting_[static_cast<size_t>(row)];
    if (slot && table.WindowOf(row) == slot->window && open(slot->window))
      waiting.push_back({row, slot->buyerName, slot->since, slot->message});
  }
  std::stable_sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
    return SecondNumber(a.since) < SecondNumber(b.since);
  });
  return waiting;
}

std::vector<RunStatus::Waiting> RunStatus::TakeDueReminders(
    const WindowTable& table, const std::function<bool(WindowHandle)>& open, const LocalTime& now,
    int minutes) {
  std::vector<Waiting> due;
  if (minutes <= 0) return due;
  for (Waiting& buyer : WaitingBuyers(table, open)) {
    if (due.size() == kNamedWaiting) break;
    std::optional<Slot>& slot = waiting_[static_cast<size_t>(buyer.row)];
    // Counted in clock minutes, as the texts show them: buyers forwarded in the same minute
    // are due in the same pass.
    if (slot->reminded || MinutesBetween(buyer.since, now) < minutes) continue;
    slot->reminded = true;
    due.push_back(std::move(buyer));
  }
  return due;
}

Text StatusReport(const RunStatus& status, const std::vector<RunStatus::Waiting>& waiting,
                  const LocalTime& now, bool chineseIds, std::optional<bool> priceTool,
                  int remindMinutes) {
  Text text = u"随身掌柜状态：转发已运行";
  text += Duration(MinutesBetween(status.started(), now));
  text += u"；转发消息" + Number(static_cast<int64_t>(status.forwarded())) + u"条，自动答录" +
          Number(static_cast<int64_t>(status.answered())) + u"条；等待回复" +
          Number(static_cast<int64_t>(waiting.size())) + u"位";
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
    text += u" 已等待" + Duration(MinutesBetween(buyer.since, now)) + u"：";
    text +=
        WithoutRelayMarkers(OneLineName(TextView(buyer.message).substr(0, kRemindedCharacters)));
    if (buyer.message.size() > kRemindedCharacters) text += u"…";
  }
  return text;
}

}  // namespace ssz
