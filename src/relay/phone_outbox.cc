/*
 * Queues the phone's texts with a running character count. TakeNext marks the front text, or a run
 * of forwards sharing its tag, as being typed and returns them as one text. Typed removes them
 * when sent or frees them to go again. Push caps the queue by dropping the oldest text not being
 * typed.
 */
#include "relay/phone_outbox.h"

#include <cstddef>

namespace ssz {

namespace {
constexpr TextView kLineBreak = u"\r\n";

TextView BodyOf(TextView text, size_t tagLength) { return text.substr(0, text.size() - tagLength); }
TextView TagOf(TextView text, size_t tagLength) { return text.substr(text.size() - tagLength); }
}  // namespace

void PhoneOutbox::Add(Text text, WindowHandle about) { Push(Waiting{std::move(text), about, 0}); }

void PhoneOutbox::AddForward(Text text, size_t tagLength, WindowHandle about) {
  // A tag longer than the text would take BodyOf and TagOf out of range, so such a forward is kept
  // whole and never joined.
  if (tagLength > text.size()) tagLength = 0;
  Push(Waiting{std::move(text), about, tagLength});
}

void PhoneOutbox::Push(Waiting waiting) {
  characters_ += waiting.text.size();
  waiting_.push_back(std::move(waiting));
  // typing_ counts front entries being typed; when every entry is being typed, nothing is dropped
  // and the queue stays over kMaxWaiting.
  if (waiting_.size() > kMaxWaiting && typing_ < waiting_.size()) {
    // The oldest that is not being typed: what is typed now is taken off when it is over.
    const auto oldest = waiting_.begin() + static_cast<std::ptrdiff_t>(typing_);
    characters_ -= oldest->text.size();
    waiting_.erase(oldest);
    ++dropped_;
  }
}

std::optional<Text> PhoneOutbox::TakeNext() {
  if (typing_ > 0 || waiting_.empty()) return std::nullopt;
  const Waiting& first = waiting_.front();
  typing_ = 1;
  if (first.tagLength == 0) return first.text;
  const TextView tag = TagOf(first.text, first.tagLength);
  Text joined(BodyOf(first.text, first.tagLength));
  for (; typing_ < waiting_.size(); ++typing_) {
    const Waiting& next = waiting_[typing_];
    if (next.tagLength == 0 || TagOf(next.text, next.tagLength) != tag) break;
    const TextView body = BodyOf(next.text, next.tagLength);
    // The joined text with its tag stays within kJoinedBound; the first forward goes even if it
    // alone is longer.
    if (joined.size() + kLineBreak.size() + body.size() + tag.size() > kJoinedBound) break;
    joined += kLineBreak;
    joined += body;
  }
  joined += tag;
  return joined;
}

void PhoneOutbox::Typed(bool sent) {
  if (sent) {
    for (; typing_ > 0 && !waiting_.empty(); --typing_) {
      characters_ -= waiting_.front().text.size();
      waiting_.pop_front();
    }
  }
  // After a failure the same entries stay at the front, so the next TakeNext joins them again.
  typing_ = 0;
}

bool PhoneOutbox::Names(WindowHandle window) const {
  for (const Waiting& w : waiting_)
    if (w.about == window) return true;
  return false;
}

}  // namespace ssz
