// Control-channel commands about the seller at the PC: a text begun in a conversation's
// input box and not sent, and a look at what a box holds.
//   小美 drafts 亲，这款明天       the seller begins this text in 小美's input box
//   小美 shows box                 the input log gets "<tick>\tbox\t小美\t<text>\t<caret>"
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

struct DeskCommand {
  enum class Kind { kDraft, kShowBox };
  Kind kind = Kind::kDraft;
  Text who;   // the buyer (or "relay" for the relay conversation)
  Text text;  // the draft
  friend bool operator==(const DeskCommand&, const DeskCommand&) = default;
};

// The command of a control line; none when the line is another kind of action.
std::optional<DeskCommand> ParseDeskCommand(TextView line);

}  // namespace ssz
