#include "chatworld/world_chat_client.h"

#include "chatclient/transcript_scan.h"

namespace ssz {

namespace {

// An input box of a conversation of the world (the boxes of one window share its content).
class WorldInputBox : public InputBox {
 public:
  WorldInputBox(ChatWorld& world, WindowHandle window) : world_(world), window_(window) {}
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

Text WorldChatClient::ReadTranscript(WindowHandle window, TextView stopText) {
  for (auto it = boxes_.begin(); it != boxes_.end();) {
    if (!world_.IsOpen(it->first.first)) {  // its box went with it
      it = boxes_.erase(it);
      continue;
    }
    if (it->first.first == window) {
      WorldInputBox box(world_, window);
      SettleBox(box, it->second);
    }
    it = it->second.pending() ? std::next(it) : boxes_.erase(it);
  }
  const auto history = world_.HistoryText(window);
  lastReadFailed_ = !history && world_.IsOpen(window);
  return ScanTranscript(history ? *history : Text(), stopText, clock_.Now());
}

bool WorldChatClient::SendText(WindowHandle window, TextView text) {
  ++sends_;
  const Text copy(text);  // the caller's text may change while the waits run events
  bool sent = false;
  for (int index = 0; index < world_.InputBoxes(window); ++index) {
    // Taken out while it is typed into: the waits run events, which may type too.
    BoxState state;
    if (const auto kept = boxes_.find({window, index}); kept != boxes_.end()) {
      state = std::move(kept->second);
      boxes_.erase(kept);
    }
    WorldInputBox box(world_, window);
    sent = TypeIntoBox(box, state, copy, waiter_, clock_) || sent;
    if (state.pending()) boxes_.insert_or_assign({window, index}, std::move(state));
  }
  return sent;
}

}  // namespace ssz
