#include "pricetool/win32/devtools_channel.h"

#include <utility>

#include "base/diagnostic_log.h"
#include "base/win32/system_error.h"

namespace ssz {
namespace {

// The most the outbox holds while the browser does not read (about a minute of typing);
// beyond it, new input is dropped.
constexpr size_t kOutboxLimit = 1000;

}  // namespace

DevToolsChannel::DevToolsChannel(BrowserWaits& waits) : waits_(waits) {
  sender_.reset(CreateThread(nullptr, 0, &SenderMain, this, 0, nullptr));
  if (!sender_) LogLastError("pricetool:devtools-sender", "CreateThread");
}

void DevToolsChannel::Close() {
  // The connection first: its reader queues acknowledgements for the sender.
  Replace(nullptr);
  StopSender();
}

void DevToolsChannel::Replace(std::unique_ptr<DevToolsSocket> next) {
  const BrowserWaits::Scope busy(waits_, "the end of a connection to the browser");
  AcquireSRWLockExclusive(&socketLock_);
  std::swap(socket_, next);
  ReleaseSRWLockExclusive(&socketLock_);
  // The old connection ends here, outside the lock: its reader is joined first.
  next.reset();
}

void DevToolsChannel::SetConnecting(DevToolsSocket* connecting) {
  AcquireSRWLockExclusive(&socketLock_);
  connecting_ = connecting;
  ReleaseSRWLockExclusive(&socketLock_);
}

void DevToolsChannel::Abort() {
  AcquireSRWLockShared(&socketLock_);
  if (socket_) socket_->Abort();
  if (connecting_) connecting_->Abort();
  ReleaseSRWLockShared(&socketLock_);
}

std::optional<DevToolsChannel::Json> DevToolsChannel::Call(const std::string& method, Json params,
                                                           DWORD timeoutMs, bool* timedOut) {
  const BrowserWaits::Scope busy(waits_, "the answer to " + method);
  if (!socket_) return std::nullopt;
  return socket_->Call(method, std::move(params), timeoutMs, timedOut);
}

void DevToolsChannel::Post(const std::string& method, Json params) {
  AcquireSRWLockShared(&socketLock_);
  if (socket_ && !socket_->Closed()) socket_->Post(method, std::move(params));
  ReleaseSRWLockShared(&socketLock_);
}

DWORD WINAPI DevToolsChannel::SenderMain(void* self) {
  static_cast<DevToolsChannel*>(self)->SendUntilStopped();
  return 0;
}

void DevToolsChannel::SendUntilStopped() {
  for (;;) {
    AcquireSRWLockExclusive(&outboxLock_);
    while (!senderStopping_ && outbox_.empty())
      SleepConditionVariableSRW(&outboxChanged_, &outboxLock_, INFINITE, 0);
    if (senderStopping_) {
      ReleaseSRWLockExclusive(&outboxLock_);
      return;
    }
    Outgoing next = std::move(outbox_.front());
    outbox_.pop_front();
    ReleaseSRWLockExclusive(&outboxLock_);
    // While this send waits for a browser that does not read, what the window gives meanwhile
    // gathers in the outbox (mouse moves merged).
    Post(next.method, std::move(next.params));
  }
}

void DevToolsChannel::StopSender() {
  AcquireSRWLockExclusive(&outboxLock_);
  senderStopping_ = true;
  outbox_.clear();
  ReleaseSRWLockExclusive(&outboxLock_);
  WakeAllConditionVariable(&outboxChanged_);
  // A send in progress ends by the connection's send time-out at the latest.
  if (sender_) WaitForSingleObject(sender_.get(), INFINITE);
  sender_.reset();
}

void DevToolsChannel::Send(const std::string& method, Json params, bool mouseMove) {
  if (!sender_) return Post(method, std::move(params));
  AcquireSRWLockExclusive(&outboxLock_);
  bool queued = false;
  if (senderStopping_) {
    queued = true;  // the end: nothing more is sent
  } else if (mouseMove && !outbox_.empty() && outbox_.back().mouseMove) {
    // The pointer's latest place is what counts: the move still waiting is replaced.
    outbox_.back().params = std::move(params);
    queued = true;
  } else if (outbox_.size() < kOutboxLimit) {
    outbox_.push_back({method, std::move(params), mouseMove});
    queued = true;
  }
  const bool tell = !queued && !std::exchange(outboxFullTold_, true);
  if (queued && outbox_.size() <= 1) outboxFullTold_ = false;  // it had drained meanwhile
  ReleaseSRWLockExclusive(&outboxLock_);
  WakeConditionVariable(&outboxChanged_);
  if (tell) {
    Diagnostics().Failure("pricetool:devtools-outbox",
                          "the browser reads nothing: the seller's input is dropped");
  }
}

}  // namespace ssz
