/*
 * Builds the three media-control strings that stop the current sound, open a file under the alias
 * MM and play it.
 */
#include "ui/mci_commands.h"

namespace ssz {

Text CollapseBlanks(TextView command) {
  Text out;
  out.reserve(command.size());
  for (char16_t c : command)
    if (c != u' ' || out.empty() || out.back() != u' ') out += c;
  return out;
}

std::array<Text, 3> SoundCommands(TextView path) {
  const Text file = ReplaceAll(path, u"/", u"\\");
  return {CollapseBlanks(u"Close   MM "), CollapseBlanks(u"Open   " + file + u"   Alias   MM "),
          CollapseBlanks(u"Play   MM ")};
}

}  // namespace ssz
