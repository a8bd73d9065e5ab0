// A record of what the chat client's windows went through, one line per event, for tests
// and for a second process that reports to a test: "text <box> <text>" for a new input box
// content, "enter" then "sent <box> <text>" for each box that went out on an Enter, and
// "closed" when the conversation window goes.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "chatwindows/chat_windows.h"

namespace ssz {

class ChatWindowsLog : public ChatWindowsListener {
 public:
  // With a file path, every line is also appended to that file (UTF-8) as it happens.
  explicit ChatWindowsLog(std::wstring file = {}) : file_(std::move(file)) {}

  // The name that stands for `inputBox` in the lines (its handle in hex otherwise).
  void Name(HWND inputBox, std::string name) { names_[inputBox] = std::move(name); }
  void NameBoxes(const FakeConversation& conversation);

  const std::vector<std::string>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  void OnInputText(HWND inputBox, const Text& text) override;
  void OnEnter(HWND frame, const std::vector<std::pair<HWND, Text>>& sent) override;
  void OnFrameClosed(HWND frame) override;

 private:
  std::string NameOf(HWND box) const;
  void Add(std::string line);

  std::wstring file_;
  std::map<HWND, std::string> names_;
  std::vector<std::string> lines_;
};

}  // namespace ssz
