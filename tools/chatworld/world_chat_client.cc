/*
 * Implements the chat client operations on a ChatWorld. Listing, titles and closing pass straight
 * to the world. Reads run the world's history text through the shared transcript scan. Sending
 * goes through a TypingQueue, whose box finder builds one WorldInputBox for each input box the
 * world reports for a window; all of them edit that window's single input text.
 */
#include "chatworld/world_chat_client.h"

#include "chatclient/transcript_scan.h"

namespace ssz {

namespace {

// An input box of a conversation of the world (the boxes of one window share its content).
class WorldInputBox : public InputBox {
 public:
  WorldInputBox(ChatWorld& world, WindowHandle window) : world_(world), window_(window) {}
  // Returns nullopt when the world gives no input text, so "unknown" stays distinct from "empty".
  std::optional<bool> Empty() override {
    const auto text = world_.InputText(window_);
    if (!text) return std::nullopt;
    return text->empty();
  }
  std::optional<Text> Content() override { return world_.InputText(window_); }
  bool Set(TextView text) override { return world_.SetInput(window_, text); }
  bool PressEnter() override { return world_.PostEnter(window_); }
  void CaretAfter(size_t length) override { world_.SetCaret(window_, length); }
  std::string Name() const override { return "input box"; }

 private:
  ChatWorld& world_;
  WindowHandle window_;
};

}  // namespace

WorldChatClient::WorldChatClient(ChatWorld& world, Waiter& waiter, const Clock& clock)
    : world_(world),
      waiter_(waiter),
      clock_(clock),
      queue_(
          [&world](WindowHandle window, size_t, TypingQueue::FindFor) {
            // The queue's size and FindFor arguments are ignored. Each box's id is its index, from
            // 0 to InputBoxes(window)-1, and a window with no boxes yields an empty list.
            std::vector<TypingQueue::Box> boxes;
            for (int index = 0; index < world.InputBoxes(window); ++index)
              boxes.push_back({static_cast<std::uintptr_t>(index),
                               std::make_unique<WorldInputBox>(world, window)});
            return boxes;
          },
          clock) {}

Text WorldChatClient::ReadTranscript(WindowHandle window, TextView stopText) {
  // A box goes with its window.
  queue_.ForgetGone([this](WindowHandle w, std::uintptr_t) { return world_.IsOpen(w); });
  queue_.Settle(window);
  const auto history = world_.HistoryText(window);
  // A missing history counts as a failed read only while the window is still open; a closed
  // window's missing history is not flagged.
  lastReadFailed_ = !history && world_.IsOpen(window);
  // An unreadable history is scanned as empty text.
  return ScanTranscript(history ? *history : Text(), stopText, clock_.Now());
}

bool WorldChatClient::SendText(WindowHandle window, TextView text) {
  return queue_.TypeAndWait(window, text, waiter_);
}

void WorldChatClient::StartText(WindowHandle window, TextView text,
                                std::function<void(bool sent)> done) {
  queue_.Start(window, text, std::move(done));
}

}  // namespace ssz
