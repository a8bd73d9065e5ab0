// The relay loop's settings: the live values of the main window's editors.
#pragma once

#include "base/text.h"

namespace ssz {

struct RelayConfig {
  Text qq, qqNick;        // QQ, QQnick
  Text fx, fxNick;        // FX, FXnick (Fetion)
  Text hello1, hello2;    // hello_1, hello_2: greetings for a new visitor
  int timeoutOption = 2;  // Option1 selected index (key feixin): 0 = 10, 1 = 20, else 30 minutes
  Text outtime;           // timeout reply
  bool closeOnTimeout = false;  // Check_closew ticked
  bool guestlist = false;       // visitor log ticked
  bool chineseIds = false;      // Option2 item 1 ("中文") selected (key Language)
  Text qalist;                  // answer book text ("旺旺客服机器人.txt")
  Text s2long;                  // phrase book text ("自设短语.txt")
  // setup.ini keys without an editor, read at start-up:
  double suggestBound = 0.5;  // suggest: the least score of a suggested answer; 0: none
  int remindMinutes = 0;      // remind: minutes a buyer waits before the phone is reminded; 0: off
};

// Where the loop reads the settings at the moment it uses them (the window's editors).
class RelayConfigSource {
 public:
  virtual ~RelayConfigSource() = default;
  virtual const RelayConfig& Current() const = 0;
};

}  // namespace ssz
