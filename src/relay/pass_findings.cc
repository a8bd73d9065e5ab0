/*
 * Tallies each window of a pass into PassFindings. It compares one pass's tally with the previous
 * pass's and logs only what changed: whether the client runs or its main window shows, the relay
 * conversation, and the buyer count.
 */
#include "relay/pass_findings.h"

#include <string>

#include "base/diagnostic_log.h"
#include "chatclient/window_name.h"
#include "relay/relay_texts.h"

namespace ssz {

void PassFindings::Count(WindowHandle window, TextView normalTitle, FrameKind kind) {
  ++frames;
  if (kind == FrameKind::kRelay) relay = window;
  if (kind == FrameKind::kCustomer) ++buyers;
  // ClassifyTitle gives kSkip to any title holding kClientMainTitle, so the main window is found
  // here.
  if (kind == FrameKind::kSkip && Contains(normalTitle, kClientMainTitle)) mainWindow = true;
}

void NoteFindings(const std::optional<PassFindings>& before, const PassFindings& now) {
  DiagnosticLog& log = Diagnostics();
  const bool first = !before;
  const bool running = now.frames > 0;
  // Running changes only when the frame count crosses zero; a new count of frames alone logs
  // nothing.
  if (first || (before->frames > 0) != running || before->mainWindow != now.mainWindow) {
    if (!running)
      log.Note("chat client: no window of class StandardFrame (is the chat client running?)");
    else if (now.mainWindow)
      log.Note("chat client: main window (阿里旺旺) found");
    else
      log.Note("chat client: no main window (阿里旺旺) among " + std::to_string(now.frames) +
               " StandardFrame windows");
  }
  if (first || before->relay != now.relay) {
    if (now.relay)
      log.Note("relay conversation (接线专员): met, " + WindowName(now.relay));
    else
      log.Note(first ? "relay conversation (接线专员): not found"
                     : "relay conversation (接线专员): gone (texts for the phone wait for it)");
  }
  if (first || before->buyers != now.buyers) {
    std::string line = "buyer conversations: " + std::to_string(now.buyers);
    // Example: going from 3 to 2 buyers logs "buyer conversations: 2 (were 3)".
    if (!first) line += " (were " + std::to_string(before->buyers) + ")";
    log.Note(line);
  }
}

}  // namespace ssz
