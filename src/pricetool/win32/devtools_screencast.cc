#include "pricetool/win32/devtools_screencast.h"

#include <utility>

namespace ssz {
namespace {

// Screencast frames: JPEG of this quality, every frame.
constexpr int kFrameQuality = 85;

}  // namespace

DevToolsScreencast::DevToolsScreencast(DevToolsChannel& channel, int viewWidth, int viewHeight)
    : channel_(channel), viewWidth_(viewWidth), viewHeight_(viewHeight) {}

void DevToolsScreencast::Start(HWND window, UINT message) {
  AcquireSRWLockExclusive(&lock_);
  window_ = window;
  message_ = message;
  on_ = true;
  ReleaseSRWLockExclusive(&lock_);
  // Not connected yet: the connection starts it.
  channel_.Send("Page.startScreencast", Params());
}

void DevToolsScreencast::Stop() {
  AcquireSRWLockExclusive(&lock_);
  on_ = false;
  ReleaseSRWLockExclusive(&lock_);
  channel_.Send("Page.stopScreencast", DevToolsChannel::Json::object());
}

void DevToolsScreencast::Resume() {
  // The window may start or stop the picture meanwhile: what it asked for last is read only
  // now that its commands reach this connection.
  AcquireSRWLockShared(&lock_);
  const bool on = on_;
  ReleaseSRWLockShared(&lock_);
  if (on) channel_.Post("Page.startScreencast", Params());
}

DevToolsChannel::Json DevToolsScreencast::Params() const {
  return {{"format", "jpeg"},
          {"quality", kFrameQuality},
          {"maxWidth", viewWidth_},
          {"maxHeight", viewHeight_},
          {"everyNthFrame", 1}};
}

// On the reader thread: the frame is decoded here, so the window only copies it.
void DevToolsScreencast::OnEvent(const std::string& method, DevToolsChannel::Json& params) {
  if (method != "Page.screencastFrame") return;
  const auto data = params.find("data");
  const auto session = params.find("sessionId");
  if (data == params.end() || !data->is_string() || session == params.end() ||
      !session->is_number_integer()) {
    return;
  }
  auto picture = std::make_unique<PagePicture>();
  if (!picture->Decode(data->get_ref<const std::string&>())) {
    channel_.Send("Page.screencastFrameAck", {{"sessionId", session->get<int>()}});
    return;
  }
  AcquireSRWLockExclusive(&lock_);
  const bool unread = frame_ != nullptr;
  const int dropped = frameSession_;
  frame_ = std::move(picture);
  frameSession_ = session->get<int>();
  const HWND window = window_;
  const UINT message = message_;
  ReleaseSRWLockExclusive(&lock_);
  // The browser sends the next frame only after the last is acknowledged: a frame replaced
  // unread is acknowledged here, the others once the window takes them.
  if (unread) {
    channel_.Send("Page.screencastFrameAck", {{"sessionId", dropped}});
  } else if (window) {
    PostMessageW(window, message, 0, 0);
  }
}

std::unique_ptr<PagePicture> DevToolsScreencast::TakeFrame() {
  AcquireSRWLockExclusive(&lock_);
  std::unique_ptr<PagePicture> frame = std::move(frame_);
  const int session = frameSession_;
  ReleaseSRWLockExclusive(&lock_);
  if (frame) channel_.Send("Page.screencastFrameAck", {{"sessionId", session}});
  return frame;
}

}  // namespace ssz
