// Lower-casing of the marketplace's texts: every letter of the basic multilingual plane that
// has a one-letter lower case gets it (Latin with its accents, Greek, Cyrillic, the
// full-width letters, ...), the same mapping as the platform's own on Windows.
#pragma once

#include "base/text.h"

namespace ssz {

// The lower case of `c`; `c` itself when it has none (or only a longer one).
char16_t LowerCaseOf(char16_t c);
Text LowerCase(TextView text);

}  // namespace ssz
