// The seller's phone: shows every text the relay service delivers, with the account it came
// in on ("QQ 12345", "飞信 20001"), and sends what a person types as a reply.
#pragma once

#include <functional>

#include "base/clock.h"
#include "chatsim/win32/bubble_list.h"
#include "chatsim/win32/gdi.h"
#include "chatsim/win32/sim_window.h"

namespace ssz {

class PhoneWindow : public SimWindow {
 public:
  // `send` carries out a reply typed on the phone.
  PhoneWindow(const Clock& clock, std::function<void(const Text&)> send);
  // The window at (x, y), with a screen of `width` x `height` (its client area).
  bool Create(int x, int y, int width = kWidth, int height = kHeight);

  // A text typed into the relay conversation reached the phone (route tag and all).
  void Received(const Text& text);
  // The phone sent `text` (typed here, or played by the scene or the control channel).
  void Sent(const Text& text);

  static constexpr int kWidth = 280, kHeight = 540;

 protected:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void Paint();
  void SendTyped();
  void Add(Bubble bubble);
  RECT ScreenRect() const;

  const Clock& clock_;
  std::function<void(const Text&)> send_;
  int width_ = kWidth, height_ = kHeight;
  Font textFont_ = UiFont(17);
  Font labelFont_ = UiFont(17);
  Font titleFont_ = UiFont(18, true);
  HWND edit_ = nullptr;
  HWND button_ = nullptr;
  BubbleList list_;
  std::vector<Bubble> bubbles_;
};

// How the phone shows a delivered text: the message before its route, and the accounts.
struct PhoneView {
  Text message;
  Text accounts;  // "QQ 12345", "飞信 20001", or both joined by " · "
};
PhoneView ViewOfDelivery(TextView text);

}  // namespace ssz
