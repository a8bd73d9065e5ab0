/*
 * Parses one control line into a DeskCommand: "<who> drafts <text>" or "<who> shows box". Any
 * other line gives nullopt, which leaves the line to be read as another kind of action.
 */
#include "chatsim/desk_command.h"

#include "chatsim/scene.h"

namespace ssz {

namespace {
bool IsBlank(char16_t c) { return IsSceneBlank(c); }
TextView Trim(TextView text) { return TrimSceneBlanks(text); }

// The first word of `text` and what follows its blank (untrimmed: a draft keeps its blanks).
std::pair<TextView, TextView> Word(TextView text) {
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  // Only the single blank right after the word is skipped. In "小美 drafts  亲", the draft therefore
  // keeps its leading blank.
  return {text.substr(0, end), end < text.size() ? text.substr(end + 1) : TextView()};
}
}  // namespace

std::optional<DeskCommand> ParseDeskCommand(TextView line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) line.remove_suffix(1);
  const auto [who, afterWho] = Word(line);
  const auto [verb, rest] = Word(afterWho);
  // A name ending in an ASCII or full-width colon marks a "<name>: text" write line, not a desk
  // command.
  if (who.empty() || who.back() == u':' || who.back() == u'：') return std::nullopt;
  if (verb == u"drafts" && !Trim(rest).empty())
    return DeskCommand{DeskCommand::Kind::kDraft, Text(who), Text(rest)};
  // The rest is trimmed before comparing, so "小美 shows box " still matches.
  if (verb == u"shows" && Trim(rest) == u"box")
    return DeskCommand{DeskCommand::Kind::kShowBox, Text(who), {}};
  return std::nullopt;
}

}  // namespace ssz
