// The media-control command strings with which the main window plays a sound.
#pragma once

#include <array>

#include "base/text.h"

namespace ssz {

// Runs of blanks become one blank: Wine's media control rejects several blanks after the
// verb ("Close   MM "), Windows accepts either form.
Text CollapseBlanks(TextView command);

// "Close MM ", "Open <path> Alias MM ", "Play MM ": stop the sound that plays, open the
// file, play it without waiting. The path's forward slashes become backslashes.
std::array<Text, 3> SoundCommands(TextView path);

}  // namespace ssz
