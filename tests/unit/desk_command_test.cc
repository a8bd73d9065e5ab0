// The simulator's control commands for the seller at the PC.
#include "chatsim/desk_command.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(DeskCommand, DraftsAndBoxLooksAreReadOtherActionsLeft) {
  using Kind = DeskCommand::Kind;
  const struct {
    const char16_t* line;
    std::optional<DeskCommand> command;
  } cases[] = {
      {u"小美 drafts 亲，这款明天", DeskCommand{Kind::kDraft, u"小美", u"亲，这款明天"}},
      {u"小美 drafts  两个空格 ", DeskCommand{Kind::kDraft, u"小美", u" 两个空格 "}},
      {u"relay drafts hi\r", DeskCommand{Kind::kDraft, u"relay", u"hi"}},
      {u"小美 shows box", DeskCommand{Kind::kShowBox, u"小美", {}}},
      {u"小美 drafts ", std::nullopt},     // nothing to draft
      {u"小美: drafts hi", std::nullopt},  // a message of 小美
      {u"小美 closes", std::nullopt},      // a scene action
      {u"phone: 1001 drafts", std::nullopt},
      {u"小美 shows draft", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDeskCommand(c.line), c.command) << ToUtf8(c.line);
}

}  // namespace
}  // namespace ssz
