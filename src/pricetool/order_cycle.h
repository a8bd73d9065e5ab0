// OrderCycle: the assistant's endless passes over the sold-items list (reading the orders,
// announcing them through the mailbox, carrying out price changes). It is a resumable state
// machine: Step() runs the cycle up to its next pause and returns the pause's length, so
// the window drives it from a timer and Restart() abandons it wherever it stands, at no
// cost of stack. A page awaited is looked at every 250 ms within the limits of its polls.
#pragma once

#include <cstdint>
#include <memory>

#include "base/text.h"

namespace ssz {

class Browser;
class Clock;
class CycleView;
class SettingsFile;

class OrderCycle {
 public:
  // `tradeSite` is the scheme and host of the marketplace's trade pages
  // ("https://trade.taobao.com"); `clock` times the waits.
  OrderCycle(Browser& browser, SettingsFile& settings, CycleView& view, Text tradeSite,
             const Clock& clock);
  ~OrderCycle();

  // Runs the cycle until its next pause; returns the pause in milliseconds. The caller
  // waits that long (handling its events meanwhile) and calls Step() again. It may call
  // sooner when setup.ini was written: between passes the mailbox is then looked into at
  // once; otherwise the step only returns what is left of the pause.
  uint32_t Step();

  // Abandons the running pass (also a price change without its result) and starts the
  // cycle from its beginning with an empty LastSummary.
  void Restart();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ssz
