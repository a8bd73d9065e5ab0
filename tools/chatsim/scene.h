// The scene file of the chat client simulator: who opens a conversation when, what buyers
// write, what the phone answers, and replies that wait for something to arrive.
//
//   # a comment; blank lines are ignored
//   seller 好运小店                       the seller's account (titles "<buyer> - 好运小店")
//   0:05 buyer_a opens                    at 0 min 5 s: buyer_a's conversation opens
//   0:07 buyer_a: 你好，在吗？            buyer_a writes (opening the conversation if needed)
//   0:30 phone: 1001 在的                 the phone sends a reply to the relay conversation
//   1:10 buyer_a closes                   the conversation window closes
//   1:15 buyer_a reloads                  its history browser loads a new document (the old
//                                         one goes on showing its old text)
//   1:20 buyer_a clears                   the seller clears its screen: a new document that
//                                         shows only later messages
//   when phone gets "在吗" after 0:04 phone: {id} 在的
//   when buyer_a gets "包邮" after 0:03 buyer_a: 好的，谢谢
//
// A "when" line waits until the phone receives a text holding the quoted words (or until
// the seller's side writes them into buyer_a's conversation), then does its action after
// the delay; it fires once. "{id}" stands for the number in brackets at the start of the
// text that triggered it ("[1001]buyer_a:..." gives 1001). "relay opens" and "relay closes"
// open and close the relay conversation, which is open from the start; "quit" ends the
// simulator.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/text.h"

namespace ssz {

// What one line of a scene (or one control command) does.
struct SceneAction {
  enum class Kind { kOpen, kClose, kWrite, kPhone, kQuit, kReload, kClear, kUnreadable, kReadable };
  Kind kind = Kind::kWrite;
  Text who;   // the buyer, kRelayName for the relay conversation, empty for the phone
  Text text;  // what is written (kWrite, kPhone)
  friend bool operator==(const SceneAction&, const SceneAction&) = default;
};

// The scene's name for the relay conversation in "relay opens" / "relay closes".
inline constexpr TextView kRelayName = u"relay";

// One action of a scene or of the control channel: "buyer_a opens", "buyer_a closes",
// "buyer_a reloads", "buyer_a clears", "buyer_a: text", "phone: text", "relay opens", "quit". Sets
// `error` when it is none of them.
std::optional<SceneAction> ParseAction(TextView line, Text* error);

struct SceneEvent {
  int64_t atMs = 0;  // since the scene started
  SceneAction action;
  int line = 0;  // in the scene file, from 1
};

struct SceneRule {
  Text listener;  // u"phone", or the buyer whose conversation is watched
  Text words;     // what the received text must hold
  int64_t delayMs = 0;
  SceneAction action;  // "{id}" in its text is replaced when it fires
  int line = 0;
};

struct Scene {
  Text seller = u"好运小店";
  std::vector<SceneEvent> events;  // in time order (file order for equal times)
  std::vector<SceneRule> rules;    // in file order
};

struct SceneError {
  int line = 0;
  Text message;
};

struct SceneParse {
  Scene scene;
  std::vector<SceneError> errors;  // lines that were left out, with the reason
};

SceneParse ParseScene(TextView text);

// "M:SS" or "H:MM:SS" in milliseconds; nullopt for anything else.
std::optional<int64_t> ParseSceneTime(TextView text);

// The blanks of the simulator's commands: blank, tab, CR and the full-width blank.
bool IsSceneBlank(char16_t c);
// `text` without the blanks at its ends.
TextView TrimSceneBlanks(TextView text);

}  // namespace ssz
