// Fakes of the main window's seams: a recording shell, virtual time, settings in memory.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "base/clock.h"
#include "ui/bgwin_shell.h"

namespace ssz::testing {

// Virtual time: every wait advances it and then runs `during` (the events of the wait).
class FakeWaiter : public Waiter {
 public:
  void WaitMs(uint32_t ms) override {
    elapsed += ms;
    waits.push_back(ms);
    if (during) during(ms);
  }
  uint64_t elapsed = 0;
  std::vector<uint32_t> waits;
  std::function<void(uint32_t)> during;
};

class FakeClock : public Clock {
 public:
  LocalTime Now() const override { return now; }
  uint32_t TickCount() const override { return 0; }
  LocalTime now{2026, 12, 12, 9, 5, 0};
};

using FakeSettings = MemorySettings;
using FakeTextFiles = MemoryTextFiles;

// Records what the model asks of the window, one readable line per call.
class FakeShell : public BgwinShell {
 public:
  void Changed(BgwinArea) override {
    if (onChange) onChange();
  }
  void EnableTimer(BgwinTimer t, bool on) override {
    calls.push_back("timer" + std::to_string(static_cast<int>(t)) + (on ? " on" : " off"));
    // As SetTimer: enabling (again) starts a new interval from now.
    if (on) {
      due[t] = now + TimerIntervalMs(t);
    } else {
      due.erase(t);
    }
  }
  void SetAlpha(int a) override { alpha = a; }
  bool AddTrayIcon() override {
    calls.push_back("tray add");
    if (!trayAvailable || trayIcons == 1) return false;
    trayIcons = 1;
    return true;
  }
  void RemoveTrayIcon() override {
    calls.push_back("tray remove");
    trayIcons = 0;
  }
  void HideWindow() override {
    calls.push_back("hide");
    hidden = true;
  }
  void RestoreWindow() override {
    calls.push_back("restore");
    hidden = false;
  }
  void EndProcess() override { calls.push_back("end"); }
  void PlaySound(TextView path) override { calls.push_back("sound " + ToUtf8(path)); }
  bool StartProgram(TextView commandLine, WindowShow show) override {
    calls.push_back(std::string(show == WindowShow::kNormal ? "run " : "run minimized ") +
                    ToUtf8(commandLine));
    return true;
  }
  void ShowMessage(TextView text) override { calls.push_back("message " + ToUtf8(text)); }
  void OpenInProgramFolderHidden(TextView fileName) override {
    calls.push_back("open hidden " + ToUtf8(fileName));
  }
  void PostAutoStart() override { calls.push_back("post autostart"); }
  void CopyToClipboard(TextView text) override { calls.push_back("copy " + ToUtf8(text)); }

  // The calls whose text begins with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  std::vector<std::string> calls;
  std::function<void()> onChange;
  // Virtual time of the timers: the enabled ones and when each next falls due.
  uint64_t now = 0;
  std::map<BgwinTimer, uint64_t> due;
  int alpha = -1;
  bool trayAvailable = true;
  int trayIcons = 0;
  bool hidden = false;
};

// Lets `ms` of virtual time pass in steps of 10 ms, running each timer that falls due
// through `tick` (the model's OnTimer), one handler at a time.
template <class Tick>
void AdvanceTimers(FakeShell& shell, uint64_t ms, Tick&& tick) {
  const uint64_t end = shell.now + ms;
  while (shell.now < end) {
    shell.now += 10;
    for (int t = 1; t < kBgwinTimerCount; ++t) {
      const auto it = shell.due.find(static_cast<BgwinTimer>(t));
      if (it == shell.due.end() || it->second > shell.now) continue;
      it->second += TimerIntervalMs(it->first);
      tick(it->first);
    }
  }
}

}  // namespace ssz::testing
