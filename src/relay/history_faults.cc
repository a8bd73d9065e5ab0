/*
 * Tracks, per window, stretches when a buyer conversation's history read fails. A notice goes out
 * once the stretch has lasted kNoticeAfterMs, and another on the next good read. MayTell spaces a
 * window's notices by kNoticeGapMs, and after recovery the entry is kept only while that gap still
 * holds.
 */
#include "relay/history_faults.h"

#include "base/relay_markers.h"
#include "base/wait_loop.h"
#include "relay/visitors.h"

namespace ssz {

bool HistoryFaults::MayTell(const Fault& fault, uint32_t tick) const {
  return !fault.everTold || ElapsedMs(fault.toldAt, tick) >= kNoticeGapMs;
}

HistoryFaults::Notice HistoryFaults::Read(WindowHandle window, TextView buyerName, bool failed,
                                          uint32_t tick) {
  if (failed) {
    Fault& fault = faults_[window];
    // Only the first failure of a stretch sets since, so the minute counts from there and later
    // failures keep it.
    if (!fault.unreadable) {
      fault.buyerName = Text(buyerName);
      fault.unreadable = true;
      fault.since = tick;
      fault.told = false;
    }
    // Example: failing from tick 0, a read at 59999 gives kNone and one at 60000 gives
    // kUnreadable, unless a text went out less than ten minutes before.
    if (fault.told || ElapsedMs(fault.since, tick) < kNoticeAfterMs || !MayTell(fault, tick))
      return Notice::kNone;
    fault.told = fault.everTold = true;
    fault.toldAt = tick;
    return Notice::kUnreadable;
  }
  const auto kept = faults_.find(window);
  if (kept == faults_.end()) return Notice::kNone;
  Fault& fault = kept->second;
  Notice notice = Notice::kNone;
  // The phone was told it could not be read: it is told it can be again.
  if (fault.unreadable && fault.told) {
    // Stamping toldAt makes the readable text start its own gap, so MayTell fails below and the
    // entry stays.
    fault.toldAt = tick;
    notice = Notice::kReadable;
  }
  fault.unreadable = fault.told = false;
  // Kept only as long as it holds back a text about the next fault.
  if (MayTell(fault, tick)) faults_.erase(kept);
  return notice;
}

std::vector<HistoryFaults::OpenFault> HistoryFaults::Open(uint32_t tick) const {
  std::vector<OpenFault> open;
  for (const auto& [window, fault] : faults_)
    if (fault.unreadable && ElapsedMs(fault.since, tick) >= kNoticeAfterMs)
      open.push_back({window, fault.buyerName});
  return open;
}

Text HistoryFaultText(TextView windowId, TextView buyerName, HistoryFaults::Notice notice) {
  Text text = u"[" + Text(windowId) + u"]";
  text += WithoutRelayMarkers(OneLineName(buyerName));
  text += notice == HistoryFaults::Notice::kUnreadable ? u" 的聊天记录读不到了，请到电脑上看看"
                                                       : u" 的聊天记录又能读到了";
  return text;
}

}  // namespace ssz
