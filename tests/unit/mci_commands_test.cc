/*
 * Checks the sound commands: blank runs shrink to one blank, and a sound's commands close the MM
 * alias, open the file with backslashes, then play it.
 */
#include "ui/mci_commands.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(MciCommands, BlankRunsCollapse) {
  EXPECT_EQ(CollapseBlanks(u"Close   MM "), u"Close MM ");
  EXPECT_EQ(CollapseBlanks(u"  a  b"), u" a b");
  EXPECT_EQ(CollapseBlanks(u""), u"");
}

TEST(MciCommands, SoundIsClosedOpenedAndPlayed) {
  const auto commands = SoundCommands(u"sound/start.mp3");
  EXPECT_EQ(commands[0], u"Close MM ");
  EXPECT_EQ(commands[1], u"Open sound\\start.mp3 Alias MM ");
  EXPECT_EQ(commands[2], u"Play MM ");
}

}  // namespace
}  // namespace ssz
