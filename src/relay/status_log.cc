#include "relay/status_log.h"

#include "relay/relay_texts.h"

namespace ssz {

void StatusLog::Start() {
  text_ = clock_.LongTime(clock_.Now());
  text_ += kStatusStarted;
  text_ += u"\r\n";
  lines_ = 1;
  Changed();
}

void StatusLog::Add(TextView text) {
  Text line = clock_.LongTime(clock_.Now());
  line += text;
  line += u"\r\n";
  text_.insert(0, line);
  if (++lines_ > kMaxLines) {
    // Keep the newest kMaxLines lines: cut after the kMaxLines-th CR LF.
    size_t end = 0;
    for (size_t i = 0; i < kMaxLines; ++i) end = text_.find(u"\r\n", end) + 2;
    text_.resize(end);
    lines_ = kMaxLines;
  }
  Changed();
}

void StatusLog::Changed() {
  if (listener_) listener_();
}

}  // namespace ssz
