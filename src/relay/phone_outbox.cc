#include "relay/phone_outbox.h"

namespace ssz {

void PhoneOutbox::Add(Text text) {
  characters_ += text.size();
  waiting_.push_back(std::move(text));
  if (waiting_.size() > kMaxWaiting) {
    characters_ -= waiting_.front().size();
    waiting_.pop_front();
    ++dropped_;
  }
}

bool PhoneOutbox::Flush(const std::function<bool(const Text&)>& type) {
  while (!waiting_.empty()) {
    // A copy: typing waits, and what runs meanwhile may add texts behind this one.
    const Text text = waiting_.front();
    if (!type(text)) return false;
    characters_ -= waiting_.front().size();
    waiting_.pop_front();
  }
  return true;
}

}  // namespace ssz
