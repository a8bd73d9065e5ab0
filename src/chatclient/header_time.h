// Conversion of the time text of a chat message header into a local date and time.
#pragma once

#include <optional>

#include "base/clock.h"
#include "base/text.h"

namespace ssz {

// Reads "DATE TIME" with optional blanks around it, where DATE is "yyyy-m-d", "yyyy/m/d" or
// "yyyy年m月d日" (month and day of one or two digits) and TIME is "H:mm" or "H:mm:ss" (each
// field of one or two digits). Blanks between the two parts are optional after "日" and
// required otherwise. Anything else, or an impossible date or time, gives nothing.
std::optional<LocalTime> ParseHeaderTime(TextView text);

// The same as ParseHeaderTime of `day`'s date written "yyyy年mm月dd日" followed by `text`
// (blanks, "H:mm" or "H:mm:ss", blanks), without building that text.
std::optional<LocalTime> ParseTimeOfDay(TextView text, const LocalTime& day);

}  // namespace ssz
