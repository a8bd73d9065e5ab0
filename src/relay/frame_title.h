// How the relay loop tells the chat client's windows apart by their titles.
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

// NormalTitle: the title with every blank " " and every ":" removed.
Text NormalTitle(TextView title);

enum class FrameKind {
  kSkip,      // no title, the client's main window, or no "-" in it
  kRelay,     // the conversation with the relay account (OperatorWindow)
  kCustomer,  // a buyer conversation (CustomerWindow)
};

struct FrameClass {
  FrameKind kind = FrameKind::kSkip;
  Text buyerName;                     // kCustomer: the part before the first "-"
  std::optional<Text> sellerAccount;  // kRelay: the piece after the first "-", when any
};

// Classifies a NormalTitle. The relay conversation is the one whose name part (before the
// first "-") is exactly the relay account: a buyer whose nickname merely contains it is a
// buyer, so no buyer can pose as the relay account and command the relay.
FrameClass ClassifyTitle(TextView normalTitle);

}  // namespace ssz
