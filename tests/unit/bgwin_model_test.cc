/*
 * Tests the main window's model through its whole life: the fade-in, the lock page and its unlock,
 * the menu, the forwarding relay, the wizard, the tray and the hover flashes. FakeShell records
 * each request as one line and keeps each enabled timer's next due time. AdvanceTimers moves that
 * virtual time forward in 10 ms steps and feeds each timer that falls due to the model's OnTimer.
 * FakeWaiter's during hook lets a test act inside a wait the model makes, for example clicking
 * "停止转发" while the relay waits. The fixture's ShowLockPage and Unlock bring a model to a known
 * phase and then clear what was recorded on the way.
 */
#include "ui/bgwin_model.h"

#include <gtest/gtest.h>

#include "bgwin_fakes.h"
#include "ui/menu.h"

namespace ssz {
namespace {

using testing::FakeClock;
using testing::FakeSettings;
using testing::FakeShell;
using testing::FakeTextFiles;
using testing::FakeWaiter;
using Strings = std::vector<std::string>;

// Fixture with one model built over fakes declared before it, so they exist when the model takes
// them. Tests that need a second window build their own model over the same fakes.
class BgwinModelTest : public ::testing::Test {
 protected:
  // Start-up and the fade-in up to the lock page.
  void ShowLockPage(BgwinModel* m = nullptr) {
    if (!m) m = &model;
    m->Load(files);
    // Fifty-one fade-in ticks reach full opacity: each of the first 50 adds 5 to alpha (250), and
    // the 51st sets 255. Calling OnStartPauseTick directly skips the two-second start pause that
    // would otherwise come from the timer.
    for (int i = 0; i < 51; ++i) m->OnFadeInTick();
    m->OnStartPauseTick();
    // Cleared so that a test's expectations see only the calls and waits made after the lock page
    // is shown.
    shell.calls.clear();
    waiter.waits.clear();
  }
  void Unlock(BgwinModel* m = nullptr) {
    if (!m) m = &model;
    ShowLockPage(m);
    // Any pointer position above 2000 unlocks (2000 itself leaves the page locked, see the lock
    // picture test), so 2100 unlocks in one move.
    m->OnLockpicMove(2100);
    shell.calls.clear();
    waiter.waits.clear();
  }
  // The phase columns of the state table: visible page, listkey, Running, Timer4.
  void ExpectPhase(int page, bool listkey, int running, bool timer4) {
    // Page -1 stands for no page shown, which must then mean a visible count of 0 rather than 1.
    EXPECT_EQ(model.pages().VisiblePage(), page);
    EXPECT_EQ(model.pages().VisibleCount(), page < 0 ? 0 : 1);
    EXPECT_EQ(model.listkeyVisible(), listkey);
    EXPECT_EQ(model.running(), running);
    EXPECT_EQ(model.timerEnabled(BgwinTimer::kAnimation), timer4);
  }

  FakeShell shell;
  FakeWaiter waiter;
  FakeClock clock;
  FakeSettings ini;
  FakeTextFiles files;
  BgwinModel model{shell, waiter, clock, ini};
};

// Loading sets alpha to 0 and enables the fade-in, clock and dismisser timers. Each of the first
// 50 ticks adds 5 to alpha; the 51st jumps to 255 and plays the start sound. After that, the lock
// page appears exactly 2000 ms later and no earlier.
TEST_F(BgwinModelTest, FadeInTakes51StepsThenStartSoundPauseAndLockPage) {
  model.Load(files);
  EXPECT_EQ(shell.alpha, 0);
  EXPECT_TRUE(model.timerEnabled(BgwinTimer::kFadeIn));
  EXPECT_TRUE(model.timerEnabled(BgwinTimer::kClock));
  EXPECT_TRUE(model.timerEnabled(BgwinTimer::kDismisser));
  EXPECT_FALSE(model.timerEnabled(BgwinTimer::kFadeOut));
  ExpectPhase(-1, false, 0, false);

  for (int i = 1; i <= 50; ++i) {
    model.OnFadeInTick();
    ASSERT_EQ(shell.alpha, 5 * i);
  }
  EXPECT_TRUE(shell.Calls("sound").empty());
  EXPECT_EQ(model.pages().VisibleCount(), 0);

  model.OnFadeInTick();
  EXPECT_EQ(shell.alpha, 255);
  EXPECT_EQ(shell.Calls("sound"), Strings{"sound sound/start.mp3"});
  EXPECT_FALSE(model.timerEnabled(BgwinTimer::kFadeIn));
  // The empty skin for two seconds, on a timer of its own: the tick itself waits for nothing.
  EXPECT_TRUE(waiter.waits.empty());
  const auto tick = [&](BgwinTimer t) { model.OnTimer(t); };
  // 1990 ms of virtual time is still short of the pause, and the next 10 ms step completes the
  // 2000 ms.
  testing::AdvanceTimers(shell, 1990, tick);
  EXPECT_EQ(model.pages().VisibleCount(), 0);
  testing::AdvanceTimers(shell, 10, tick);
  ExpectPhase(kLockPage, false, 0, false);
  EXPECT_FALSE(model.timerEnabled(BgwinTimer::kStartPause));
  // A left edge of 240 means the lock page was placed directly in its final position rather than
  // slid in.
  EXPECT_EQ(model.pages().frame(kLockPage).left, 240);  // shown in place, no slide
  EXPECT_EQ(shell.Calls("sound").size(), 1u);
}

// Menu entry 3 plays the goodbye sound, turns timer 1 off, removes the tray icon and starts timer
// 2, in that order. The fade-out then needs 51 ticks: 50 ticks leave the process running, and the
// 51st reaches alpha 0, ends the process and stops the timer.
TEST_F(BgwinModelTest, CloseSequenceFadesOutAndEndsTheProcess) {
  Unlock();
  model.OnMenuClick(3);  // "关 闭"
  EXPECT_EQ(shell.calls,
            (Strings{"sound sound/goodbye.mp3", "timer1 off", "tray remove", "timer2 on"}));
  EXPECT_EQ(shell.alpha, 255);
  for (int i = 1; i <= 50; ++i) model.OnFadeOutTick();
  EXPECT_TRUE(shell.Calls("end").empty());
  model.OnFadeOutTick();
  EXPECT_EQ(shell.alpha, 0);
  EXPECT_EQ(shell.Calls("end").size(), 1u);
  EXPECT_FALSE(model.timerEnabled(BgwinTimer::kFadeOut));
}

// A second CloseSequence after 20 fade-out ticks resets alpha to 255 and plays the goodbye sound
// again. The count then starts over, so the end comes only on the 51st tick after the restart.
TEST_F(BgwinModelTest, ClosingAgainRestartsTheFadeFromOpaque) {
  Unlock();
  model.CloseSequence();
  for (int i = 0; i < 20; ++i) model.OnFadeOutTick();
  model.CloseSequence();
  EXPECT_EQ(shell.alpha, 255);
  EXPECT_EQ(shell.Calls("sound").size(), 2u);
  for (int i = 0; i < 50; ++i) model.OnFadeOutTick();
  EXPECT_TRUE(shell.Calls("end").empty());
  model.OnFadeOutTick();
  EXPECT_EQ(shell.Calls("end").size(), 1u);
}

// Ten fade-in ticks bring alpha to 50 before the close. Interleaving the two timers' ticks must
// still end the process exactly once, so the fade-in must not raise alpha against the fade-out.
TEST_F(BgwinModelTest, ClosingDuringTheFadeInStillEnds) {
  model.Load(files);
  for (int i = 0; i < 10; ++i) model.OnFadeInTick();
  model.CloseSequence();
  // Both timers keep ticking in turn; the fade-in must not undo the fade-out.
  for (int i = 0; i < 51; ++i) {
    model.OnFadeInTick();
    model.OnFadeOutTick();
  }
  EXPECT_EQ(shell.Calls("end").size(), 1u);
}

// Below x = 600 the picture snaps back to its home left edge of 300. From 600 upwards it follows
// the pointer at x - 337, so 600 gives 263 and 2000 gives 1663, still locked. The first position
// above 2000 unlocks, once, with the unlock sound.
TEST_F(BgwinModelTest, LockPictureFollowsPointerSnapsBackAndUnlocksOnce) {
  ShowLockPage();
  struct Case {
    int x;
    int left;
  };
  for (const Case c : {Case{1000, 1000 - 337}, Case{599, 300}, Case{600, 600 - 337},
                       Case{2000, 2000 - 337}, Case{100, 300}}) {
    model.OnLockpicMove(c.x);
    EXPECT_EQ(model.lockpicLeft(), c.left) << c.x;
    ExpectPhase(kLockPage, false, 0, false);
  }
  EXPECT_TRUE(shell.Calls("sound").empty());

  int movesDuringSlide = 0;
  // The hook fires on the first wait of the unlock slide, so the move to 2500 arrives while the
  // page is moving. It may shift the picture to 2163 but must not unlock a second time.
  waiter.during = [&](uint32_t) {
    if (movesDuringSlide++ == 0) model.OnLockpicMove(2500);  // arrives while the page slides
  };
  model.OnLockpicMove(2001);
  EXPECT_EQ(shell.Calls("sound"), Strings{"sound sound/unlock.mp3"});
  ExpectPhase(kMenuPage, true, 0, false);
  EXPECT_EQ(model.lockpicLeft(), 2500 - 337);  // the late movement only moved the picture
}

// The clock must show zero-padded hours and minutes, with 0:00 giving "00" and "00". The colon is
// hidden for the first 100 ms after each clock tick and shown for the remaining 900 ms, driven by
// timers alone, without any wait.
TEST_F(BgwinModelTest, ClockShowsTwoDigitsAndBlinksTheColon) {
  struct Case {
    int hour, minute;
    const char16_t *hours, *minutes;
  };
  model.Load(files);
  const auto tick = [&](BgwinTimer t) {
    if (t == BgwinTimer::kClock || t == BgwinTimer::kColonBlink) model.OnTimer(t);
  };
  for (const Case c : {Case{9, 5, u"09", u"05"}, Case{0, 0, u"00", u"00"},
                       Case{23, 59, u"23", u"59"}, Case{10, 10, u"10", u"10"}}) {
    clock.now.hour = c.hour;
    clock.now.minute = c.minute;
    // This advances exactly to the clock's next due time, so the tick at that moment reads the
    // hour and minute just set on the fake clock.
    testing::AdvanceTimers(shell, shell.due[BgwinTimer::kClock] - shell.now, tick);
    EXPECT_EQ(model.hours(), c.hours);
    EXPECT_EQ(model.minutes(), c.minutes);
    EXPECT_FALSE(model.colonVisible());
    testing::AdvanceTimers(shell, 90, tick);
    EXPECT_FALSE(model.colonVisible());
    testing::AdvanceTimers(shell, 10, tick);  // hidden for 100 ms
    EXPECT_TRUE(model.colonVisible());
    testing::AdvanceTimers(shell, 900 - 10, tick);  // ...and visible until the next tick
    EXPECT_TRUE(model.colonVisible());
  }
  EXPECT_TRUE(waiter.waits.empty());  // no handler held a wait open
}

// The test puts the animation timer's first tick at 500 ms of a fresh virtual clock. It then
// records the text of each 50 ms frame, plus the state right after that first tick. The expected
// figure has 26 frames × 50 ms = 1300 ms: ">>>" grows to 18 characters, shrinks right-aligned to
// empty, pauses, grows as "<<<" right-aligned, and shrinks left-aligned to empty.
TEST_F(BgwinModelTest, RunningAnimationPlaysOneFrameEach50msWithoutWaiting) {
  Unlock();
  model.SetRelay([] {});
  model.StartForwarding();  // Timer4 on
  shell.now = 0;
  shell.due.clear();
  shell.due[BgwinTimer::kAnimation] = 500;
  std::vector<std::pair<std::string, bool>> frames;
  testing::AdvanceTimers(shell, 500 + 1300 - 10, [&](BgwinTimer t) {
    model.OnTimer(t);
    // Timer4's later ticks (1000, 1500 ms) fall inside the figure and start nothing new.
    if (t == BgwinTimer::kAnimationFrame || frames.empty())
      frames.emplace_back(ToUtf8(model.keepmove().text), model.keepmove().alignRight);
  });
  const std::vector<std::pair<std::string, bool>> expected = {{">>>", false},
                                                              {">>>>>>", false},
                                                              {">>>>>>>>>", false},
                                                              {">>>>>>>>>>>>", false},
                                                              {">>>>>>>>>>>>>>>", false},
                                                              {">>>>>>>>>>>>>>>>>>", false},
                                                              {">>>>>>>>>>>>>>>", true},
                                                              {">>>>>>>>>>>>", true},
                                                              {">>>>>>>>>", true},
                                                              {">>>>>>", true},
                                                              {">>>", true},
                                                              {"", true},
                                                              {"", true},  // the 100 ms pause
                                                              {"", true},
                                                              {"<<<", true},
                                                              {"<<<<<<", true},
                                                              {"<<<<<<<<<", true},
                                                              {"<<<<<<<<<<<<", true},
                                                              {"<<<<<<<<<<<<<<<", true},
                                                              {"<<<<<<<<<<<<<<<<<<", true},
                                                              {"<<<<<<<<<<<<<<<", false},
                                                              {"<<<<<<<<<<<<", false},
                                                              {"<<<<<<<<<", false},
                                                              {"<<<<<<", false},
                                                              {"<<<", false},
                                                              {"", false}};
  // The span 500 + 1300 - 10 stops one step before the figure's end, so the frame timer is still
  // on here and off after the next 10 ms.
  EXPECT_EQ(frames, expected);
  EXPECT_TRUE(model.timerEnabled(BgwinTimer::kAnimationFrame));
  testing::AdvanceTimers(shell, 10, [&](BgwinTimer t) { model.OnTimer(t); });
  EXPECT_FALSE(model.timerEnabled(BgwinTimer::kAnimationFrame));  // 1.3 s: the figure ended
  // The slide of the running page and the pause before forwarding; no frame waited.
  EXPECT_EQ(waiter.waits, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 300}));
}

// Each of the relay's waits advances the timers by its own length while the clock blink, the
// animation and a repeated hover flash all run. The five 800 ms waits must therefore end at start
// + 800, 1600, … 4000 ms. The text changing more than 40 times shows the animation kept moving
// during the 4 s.
TEST_F(BgwinModelTest, EffectsNeverHoldTheRelaysWaitsOpen) {
  // The relay waits 800 ms for a send while every effect runs: the animation, the clock's
  // blink, a hover flash. Each wait must return after its own time, with the effects moving.
  Unlock();
  std::vector<uint64_t> waitEnds;
  int framesSeen = 0;
  Text lastFrame;
  waiter.during = [&](uint32_t ms) {
    testing::AdvanceTimers(shell, ms, [&](BgwinTimer t) {
      model.OnTimer(t);
      if (t == BgwinTimer::kAnimationFrame && model.keepmove().text != lastFrame) {
        lastFrame = model.keepmove().text;
        ++framesSeen;
      }
      model.OnHover(FlashLabel::kJiaocheng, 9);  // the pointer moves over "停止转发"
    });
    waitEnds.push_back(shell.now);
  };
  model.SetRelay([&] {
    waiter.waits.clear();
    waitEnds.clear();
    const uint64_t start = shell.now;
    for (int send = 1; send <= 5; ++send) {
      waiter.WaitMs(800);
      // If any effect made its own wait inside this one, virtual time would run past the expected
      // end and this check would fail.
      EXPECT_EQ(shell.now, start + 800u * send);
    }
    // No handler waited inside them.
    EXPECT_EQ(waiter.waits, std::vector<uint32_t>(5, 800));
    model.GoHome();
  });
  model.StartForwarding();
  EXPECT_GT(framesSeen, 40);  // 4 s of a figure every 1.5 s at 20 frames a second
}

// Menu entry 14 starts forwarding, and the relay runs inside that click. Within it, the running
// page is shown with Running 1 and Timer4 on. A stop click returns to the menu with Running 0 but
// leaves Timer4 on until the loop sees Running 0 and calls GoHome.
TEST_F(BgwinModelTest, ForwardingStateTable) {
  Unlock();
  ExpectPhase(kMenuPage, true, 0, false);

  // running: the relay loop runs inside the click; "停止转发" is clicked in its wait.
  bool stopped = false;
  model.SetRelay([&] {
    ExpectPhase(kRunningPage, false, 1, true);
    model.OnStopClick();  // stopping
    ExpectPhase(kMenuPage, true, 0, true);
    stopped = true;
    model.GoHome();  // the loop found Running 0 at its next pass and ends
  });
  model.OnMenuClick(14);
  EXPECT_TRUE(stopped);
  ExpectPhase(kMenuPage, true, 0, false);
  // The unlock sound marks the moment forwarding has really ended.
  EXPECT_EQ(shell.Calls("sound"), Strings{"sound sound/unlock.mp3"});
  EXPECT_EQ(waiter.waits.front(), 1u);  // the running page slid in
}

// A relay that gives up on its own, after showing one message, must still leave the menu phase
// with Running 0 and Timer4 off.
TEST_F(BgwinModelTest, RelayEndingByItselfReturnsToTheMenu) {
  Unlock();
  model.SetRelay([&] {
    model.ShowMessage(u"没有找到转发窗口,请确认:");
    model.GoHome();
  });
  model.StartForwarding();
  ExpectPhase(kMenuPage, true, 0, false);
  EXPECT_EQ(shell.Calls("message").size(), 1u);
}

// A start clicked inside the first loop's wait runs a second relay loop nested inside the first,
// so the relay is entered twice. The inner one has ended when control returns to the outer loop,
// and the outer one then ends normally.
TEST_F(BgwinModelTest, RestartBeforeTheOldLoopEndsNestsAndBothEnd) {
  Unlock();
  int loops = 0, depth = 0;
  model.SetRelay([&] {
    ++loops;
    ++depth;
    if (depth == 1) {
      model.OnStopClick();
      model.OnMenuClick(14);          // a new start inside the old loop's wait
      EXPECT_EQ(model.running(), 0);  // the inner loop ended with GoHome
    } else {
      model.OnStopClick();
    }
    model.GoHome();
    --depth;
  });
  model.OnMenuClick(14);
  EXPECT_EQ(loops, 2);
  ExpectPhase(kMenuPage, true, 0, false);
}

// Each case uses a fresh window. trayIcons is reset because the fake refuses to add an icon while
// it holds one, and the previous window's icon would otherwise still count.
TEST_F(BgwinModelTest, MenuActions) {
  struct Case {
    int entry;
    int page;          // visible page afterwards
    const char* call;  // the one call expected of the shell ("" for none)
  };
  const Case cases[] = {
      {1, kVideoPage, ""},
      {4, 5, ""},
      {5, kMenuPage,
       "run C:\\Program Files\\Internet Explorer\\iexplore.exe " SSZ_MAKER_SITE "/bbs"},
      {6, 6, ""},
      {7, kMenuPage, "run notepad.exe 来访登记.txt"},
      {8, kWizardFirstPage, ""},
      {9, kWizardFirstPage, ""},
      {10, kPhrasePage, ""},
      {11, kMenuPage, "run notepad.exe 旺旺客服机器人.txt"},
      {12, kFreeServicePage, ""},
      {13, kVipServicePage, ""},
      {16, kDescriptionPage, ""},
      {17, kAboutPage, ""},
      {18, kHostingPage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BgwinModel window(shell, waiter, clock, ini);  // a fresh window for each case
    shell.trayIcons = 0;
    Unlock(&window);
    window.OnMenuClick(c.entry);
    EXPECT_EQ(window.pages().VisiblePage(), c.page);
    EXPECT_EQ(window.pages().VisibleCount(), 1);
    // An empty call text means the entry must start no program at all.
    EXPECT_EQ(shell.Calls("run"), *c.call ? Strings{c.call} : Strings{});
  }
}

// Menu entry 0 shows the splash page, without the home hot spot, during a single 1500 ms wait, and
// then shows the wizard's first step.
TEST_F(BgwinModelTest, WizardEntryShowsSplashWithoutHomeThenStepOne) {
  Unlock();
  int splashWaits = 0;
  waiter.during = [&](uint32_t ms) {
    if (ms != 1500) return;
    ++splashWaits;
    EXPECT_EQ(model.pages().VisiblePage(), kWizardSplashPage);
    EXPECT_FALSE(model.listkeyVisible());
  };
  model.OnMenuClick(0);
  EXPECT_EQ(splashWaits, 1);
  ExpectPhase(kWizardFirstPage, true, 0, false);
}

// The index is the step being left: next from index i shows page 4 + i and back shows page 3 + i.
// An ordinary move plays sound/Move.mp3 after its ten slide steps. Next from index 5 finishes the
// wizard, playing the unlock sound first and then sliding to the menu.
TEST_F(BgwinModelTest, WizardNavigationSoundsAfterSlideAndFinishBefore) {
  Unlock();
  model.OnMenuClick(8);
  // The slide's steps and the sounds in the order they happen.
  waiter.during = [&](uint32_t) { shell.calls.push_back("slide step"); };
  const Strings slide(10, "slide step");
  auto then = [](Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    bool next;
    int index;
    int pageAfter;
    Strings calls;
  };
  const Case cases[] = {
      {true, 0, 4, then(slide, {"sound sound/Move.mp3"})},
      {false, 0, 3, then(slide, {"sound sound/Move.mp3"})},  // back from step 2: step 1
      {true, 0, 4, then(slide, {"sound sound/Move.mp3"})},
      {true, 1, 5, then(slide, {"sound sound/Move.mp3"})},
      {true, 2, 6, then(slide, {"sound sound/Move.mp3"})},
      {true, 3, 7, then(slide, {"sound sound/Move.mp3"})},
      {true, 4, 8, then(slide, {"sound sound/Move.mp3"})},
      {false, 4, 7, then(slide, {"sound sound/Move.mp3"})},
      {true, 4, 8, then(slide, {"sound sound/Move.mp3"})},
      {true, 5, kMenuPage, then({"sound sound/unlock.mp3"}, slide)},  // finish: sound first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.next ? "next " : "back ") + std::to_string(c.index));
    shell.calls.clear();
    if (c.next) {
      model.OnWizardNext(c.index);
    } else {
      model.OnWizardBack(c.index);
    }
    EXPECT_EQ(model.pages().VisiblePage(), c.pageAfter);
    EXPECT_EQ(shell.calls, c.calls);
  }
}

// Menu entry 15 first writes the mailbox keys tborder, tbmsg and tbchage empty, in that order. It
// then shows the help text, and only after that opens 改价.exe from the program folder, hidden.
TEST_F(BgwinModelTest, PriceToolEmptiesMailboxShowsHelpThenOpensIt) {
  Unlock();
  ini.values[u"tborder"] = u"改价";
  ini.values[u"tbchage"] = u"改价 1001 -10";
  ini.log.clear();
  model.OnMenuClick(15);
  EXPECT_EQ(ini.log, (Strings{"W tborder=", "W tbmsg=", "W tbchage="}));
  const Strings calls = shell.calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "message " + ToUtf8(kPriceHelpText));
  EXPECT_EQ(calls[1], "open hidden 改价.exe");
  EXPECT_NE(calls[0].find(
                "3,收到订单情况后改价回复【改价 1001 -10】或【改价 1001 +10】。\r\n\r\n*有新订单"),
            std::string::npos);
}

// Menu entry 2 hides the window. trayIcons staying at 1 shows the model's extra add was refused.
// Among the tray mouse messages sent, only 0x202 (the Windows left-button release) restores the
// window; moves, a left press and right-button messages leave it hidden.
TEST_F(BgwinModelTest, HideToTrayNeedsTheIcon) {
  Unlock();
  model.OnMenuClick(2);
  EXPECT_TRUE(shell.hidden);
  EXPECT_EQ(shell.trayIcons, 1);  // the duplicate was refused: still one icon
  for (unsigned message : {0x200u, 0x201u, 0x204u, 0x205u}) {
    model.OnTrayMouse(message);  // moves, a press, the right button
    EXPECT_TRUE(shell.hidden) << message;
  }
  model.OnTrayMouse(0x202);
  EXPECT_FALSE(shell.hidden);
}

// With no tray available, the window is never hidden, since it could not be brought back. Once a
// taskbar-created notice arrives and the icon can be added, the minimize button hides it.
TEST_F(BgwinModelTest, WithoutATrayTheWindowIsNotHidden) {
  shell.trayAvailable = false;
  Unlock();
  model.OnMenuClick(2);
  EXPECT_FALSE(shell.hidden);
  EXPECT_FALSE(model.trayIconRegistered());
  // The shell comes up later: the icon is added and hiding works from then on.
  shell.trayAvailable = true;
  model.OnTaskbarCreated();
  EXPECT_TRUE(model.trayIconRegistered());
  model.OnMinimizeClick();
  EXPECT_TRUE(shell.hidden);
}

// The relay must not start from the fade-in's timer handler. It starts only when the posted
// OnAutoStart arrives, and it then runs inside that call.
TEST_F(BgwinModelTest, AutoStartUnlocksAndStartsForwardingAfterTheFadeIn) {
  model.SetAutoStart(true);
  bool ran = false;
  model.SetRelay([&] {
    ran = true;
    ExpectPhase(kRunningPage, false, 1, true);
    model.GoHome();
  });
  ShowLockPage();
  EXPECT_FALSE(ran);  // not inside the fade-in's timer handler
  model.OnAutoStart();
  EXPECT_TRUE(ran);
  ExpectPhase(kMenuPage, true, 0, false);
}

// For both settings, the autostart is posted no earlier than the end of the start pause, and only
// when auto-start was asked for.
TEST_F(BgwinModelTest, FadeInPostsTheAutoStartOnlyWhenAsked) {
  for (const bool autoStart : {false, true}) {
    BgwinModel window(shell, waiter, clock, ini);
    window.SetAutoStart(autoStart);
    window.Load(files);
    shell.calls.clear();
    for (int i = 0; i < 51; ++i) window.OnFadeInTick();
    EXPECT_TRUE(shell.Calls("post autostart").empty());  // not before the lock page
    window.OnStartPauseTick();
    EXPECT_EQ(shell.Calls("post autostart").size(), autoStart ? 1u : 0u);
  }
}

// The flash lasts 50 ms from the first hover. Hovering again at 30 ms keeps it on at 40 ms but
// does not lengthen it, so it is off at 50 ms, its timer is disabled, and nothing waited.
TEST_F(BgwinModelTest, HoverFlashHoldsTheFlashColourFor50ms) {
  const auto tick = [&](BgwinTimer t) { model.OnTimer(t); };
  model.OnHover(FlashLabel::kMenuCaption, 7);
  EXPECT_TRUE(model.IsFlashing(FlashLabel::kMenuCaption, 7));
  testing::AdvanceTimers(shell, 30, tick);
  model.OnHover(FlashLabel::kMenuCaption, 7);  // the pointer keeps moving: the flash goes on
  testing::AdvanceTimers(shell, 10, tick);
  EXPECT_TRUE(model.IsFlashing(FlashLabel::kMenuCaption, 7));
  testing::AdvanceTimers(shell, 10, tick);
  EXPECT_FALSE(model.IsFlashing(FlashLabel::kMenuCaption, 7));
  EXPECT_FALSE(model.timerEnabled(BgwinTimer::kFlash));
  EXPECT_TRUE(waiter.waits.empty());
}

// Labels whose normal and flash colours are the same, as on the phrase page's "添 加" and the Fetion
// link, show no visible flash. A single flash tick restores every label's normal colour.
TEST_F(BgwinModelTest, LabelsFlashInTheirOwnColours) {
  struct Case {
    int page;
    const char16_t* text;
    bool flashes;
    uint32_t normal, flash;
  };
  for (const Case c :
       {Case{kWizardFirstPage, u"【下一步】", true, kWhite, kBlack},
        Case{7, u"查看记录", true, kBlack, kWhite}, Case{7, u"添 加", true, kWhite, kBlack},
        Case{kPhrasePage, u"添 加", false, kWhite, kWhite},
        Case{kVideoPage, u"二 安装与设置", true, kWhite, kBlack},
        Case{4, u"点击我了解飞信", false, kWhite, kWhite},
        Case{kRunningPage, u"停止转发", true, kWhite, kBlack}}) {
    SCOPED_TRACE(ToUtf8(c.text));
    const PageLabel* label = nullptr;
    for (const PageLabel& l : PageLabels())
      if (l.page == c.page && l.text == c.text) label = &l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(model.LabelColour(*label), c.normal);
    model.OnLabelHover(*label);
    EXPECT_EQ(model.LabelColour(*label), c.flash);
    model.OnFlashTick();
    EXPECT_EQ(model.LabelColour(*label), c.normal);
  }
}

// Choice 1 selects Chinese numerals and writes Language=1. Choice 2, the caption, goes back to
// digits, and the log shows it written as 0 twice, after the first write of 1.
TEST_F(BgwinModelTest, NumberFormatChoiceWritesThroughAndReachesTheRelay) {
  model.Load(files);
  ini.log.clear();
  model.OnLanguageClick(1);
  EXPECT_TRUE(model.Current().chineseIds);
  EXPECT_EQ(model.live().language, 1);
  model.OnLanguageClick(2);  // the caption: back to "数字"
  EXPECT_FALSE(model.Current().chineseIds);
  EXPECT_EQ(model.live().language, 0);
  EXPECT_EQ(ini.log, (Strings{"W Language=1", "W Language=0", "W Language=0"}));
}

// From the about page (menu entry 17), a click on the home hot spot returns to the menu and plays
// the unlock sound once.
TEST_F(BgwinModelTest, HomeHotSpotClickReturnsToMenuWithUnlockSound) {
  Unlock();
  model.OnMenuClick(17);
  model.OnListkeyClick();
  ExpectPhase(kMenuPage, true, 0, false);
  EXPECT_EQ(shell.Calls("sound"), Strings{"sound sound/unlock.mp3"});
}

}  // namespace
}  // namespace ssz
