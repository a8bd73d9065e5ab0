#include "relay/phone_outbox.h"

namespace ssz {

void PhoneOutbox::Add(Text text, WindowHandle about) {
  characters_ += text.size();
  waiting_.push_back(Waiting{std::move(text), about});
  if (waiting_.size() > kMaxWaiting) {
    characters_ -= waiting_.front().text.size();
    waiting_.pop_front();
    ++dropped_;
  }
}

bool PhoneOutbox::Flush(const std::function<bool(const Text&)>& type) {
  while (!waiting_.empty()) {
    // A copy: typing waits, and what runs meanwhile may add texts behind this one.
    const Text text = waiting_.front().text;
    if (!type(text)) return false;
    characters_ -= waiting_.front().text.size();
    waiting_.pop_front();
  }
  return true;
}

bool PhoneOutbox::Names(WindowHandle window) const {
  for (const Waiting& w : waiting_)
    if (w.about == window) return true;
  return false;
}

}  // namespace ssz
