// One-line storage of multi-line texts (greetings, timeout reply, book values): a line
// break is stored as the two characters "\n" and a backslash as "\\"; any other backslash
// stands for itself, so texts stored before this rule read back unchanged.
#pragma once

#include "base/text.h"

namespace ssz {

// CR LF, a lone LF and a lone CR each become "\n"; "\" becomes "\\".
Text EncodeLineBreaks(TextView text);
// "\n" becomes CR LF, "\\" becomes "\"; every other character stays.
Text DecodeLineBreaks(TextView stored);

}  // namespace ssz
