/*
 * Turns what fake chat windows report into short lines such as "text box1 hi", "enter", "sent box1
 * hi" and "closed", kept in memory and also appended to a file when one is named.
 */
#include "chatwindows/chat_windows_log.h"

#include <cstdio>

namespace ssz {

void ChatWindowsLog::NameBoxes(const FakeConversation& conversation) {
  // Boxes are numbered from 1 in pane order: two panes give box1 and box2.
  for (size_t i = 0; i < conversation.inputBoxes.size(); ++i) {
    Name(conversation.inputBoxes[i], "box" + std::to_string(i + 1));
  }
}

void ChatWindowsLog::OnInputText(HWND inputBox, const Text& text) {
  Add("text " + NameOf(inputBox) + " " + ToUtf8(text));
}

void ChatWindowsLog::OnEnter(HWND, const std::vector<std::pair<HWND, Text>>& sent) {
  Add("enter");
  for (const auto& [box, text] : sent) Add("sent " + NameOf(box) + " " + ToUtf8(text));
}

void ChatWindowsLog::OnFrameClosed(HWND) { Add("closed"); }

std::string ChatWindowsLog::NameOf(HWND box) const {
  const auto found = names_.find(box);
  if (found != names_.end()) return found->second;
  char hex[32];
  // A box that was never named shows up as its handle, in %p form.
  std::snprintf(hex, sizeof hex, "%p", static_cast<void*>(box));
  return hex;
}

void ChatWindowsLog::Add(std::string line) {
  if (!file_.empty()) {
    // Each line is opened, appended and closed at once, so it is on disk straight away; if the
    // file cannot be opened, the line is kept only in memory.
    if (FILE* f = _wfopen(file_.c_str(), L"ab")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
  lines_.push_back(std::move(line));
}

}  // namespace ssz
