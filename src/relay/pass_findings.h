// What a pass of the relay loop found of the chat client, written to the diagnostic log when
// it changes: whether the client's windows are there, whether the relay conversation was
// met, how many buyer conversations are open. A seller whose phone stays silent can so be
// told which of them was missing, and since when.
#pragma once

#include <cstddef>
#include <optional>

#include "base/text.h"
#include "chatclient/chat_client.h"
#include "relay/frame_title.h"

namespace ssz {

struct PassFindings {
  size_t frames = 0;  // top-level windows of the chat client's class
  bool mainWindow = false;
  WindowHandle relay = 0;  // the relay conversation met (the last one, if several)
  size_t buyers = 0;

  // Counts one window of the walk by its NormalTitle and what the loop made of it.
  void Count(WindowHandle window, TextView normalTitle, FrameKind kind);
  bool operator==(const PassFindings&) const = default;
};

// Notes in the diagnostic log what `now` says that `before` did not (everything when
// `before` is none: the run's first pass).
void NoteFindings(const std::optional<PassFindings>& before, const PassFindings& now);

}  // namespace ssz
