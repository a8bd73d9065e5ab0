// One forwarding relayhost per PC: a copy claims forwarding for the user's session while its
// relay loop runs. The claim is a small named file mapping in the session's namespace that
// holds the claiming copy's folder and main window; a copy from any folder that finds it
// taken learns both (to name the folder and bring that window forward) and does not forward.
// The system ends the claim with the process, so a copy that crashed leaves none behind.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/win32/scoped.h"

namespace ssz {

class ForwardingClaim {
 public:
  // Claims forwarding for the copy in `folder` whose main window is `window`.
  ForwardingClaim(std::wstring_view folder, HWND window);
  ForwardingClaim(const ForwardingClaim&) = delete;
  ForwardingClaim& operator=(const ForwardingClaim&) = delete;
  // Ends the claim (the mapping goes with its last handle).
  ~ForwardingClaim() = default;

  // True when this copy holds the claim and may forward; also when the claim could not be
  // made at all (no mapping: the platform refused, logged), which must not stop forwarding.
  bool held() const { return held_; }
  // For a claim that another copy holds: its program folder (empty when it could not be
  // read) and its main window (nullptr when unknown).
  const std::wstring& otherFolder() const { return otherFolder_; }
  HWND otherWindow() const { return otherWindow_; }

 private:
  UniqueHandle mapping_;
  bool held_ = true;
  std::wstring otherFolder_;
  HWND otherWindow_ = nullptr;
};

}  // namespace ssz
