// WorldChatClient: the ChatClient operations carried out on a ChatWorld, with the waits and
// the transcript scan of the real ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/clock.h"
#include "chatclient/chat_client.h"
#include "chatclient/typing_queue.h"
#include "chatworld/chat_world.h"

namespace ssz {

class WorldChatClient : public ChatClient {
 public:
  WorldChatClient(ChatWorld& world, Waiter& waiter, const Clock& clock);

  WindowHandle NextFrame(WindowHandle after) override { return world_.NextFrame(after); }
  Text FrameTitle(WindowHandle window) override { return world_.Title(window); }
  // The history text of the window scanned as the real reader scans it; "|" when the window
  // has no readable history.
  Text ReadTranscript(WindowHandle window, TextView stopText) override;
  bool LastReadFailed() const override { return lastReadFailed_; }
  // Per input box, as the real one does: the typing of TypeIntoBox (a draft kept aside and
  // put back, the box seen empty after each Enter).
  bool SendText(WindowHandle window, TextView text) override;
  // Several conversations typed into at once, as the real one does (TypingQueue).
  void StartText(WindowHandle window, TextView text,
                 std::function<void(bool sent)> done = {}) override;
  std::optional<uint32_t> RunTyping() override { return queue_.RunDue(); }
  void CloseFrame(WindowHandle window) override { world_.RequestClose(window); }

 private:
  ChatWorld& world_;
  Waiter& waiter_;
  const Clock& clock_;
  bool lastReadFailed_ = false;
  TypingQueue queue_;
};

}  // namespace ssz
