/*
 * Notes, under a reader-writer lock, what the operations' thread awaits and since when. Nested
 * Scopes each restore the note they replaced, and Doing copies the note out for the log.
 */
#include "pricetool/win32/devtools_waits.h"

#include <utility>

namespace ssz {

BrowserWaits::Scope::Scope(BrowserWaits& waits, std::string what) : waits_(waits) {
  AcquireSRWLockExclusive(&waits_.lock_);
  before_ = std::exchange(waits_.doing_, std::move(what));
  beforeSince_ = std::exchange(waits_.since_, GetTickCount64());
  ReleaseSRWLockExclusive(&waits_.lock_);
}

BrowserWaits::Scope::~Scope() {
  AcquireSRWLockExclusive(&waits_.lock_);
  waits_.doing_ = std::move(before_);
  waits_.since_ = beforeSince_;
  ReleaseSRWLockExclusive(&waits_.lock_);
}

std::string BrowserWaits::Doing() const {
  AcquireSRWLockShared(&lock_);
  const std::string doing = doing_;
  const ULONGLONG since = since_;
  ReleaseSRWLockShared(&lock_);
  if (doing.empty()) return doing;
  // Whole seconds, truncated: a note made at tick 5000 and read at 17500 gives "12 s".
  return doing + " for " + std::to_string((GetTickCount64() - since) / 1000) + " s";
}

}  // namespace ssz
