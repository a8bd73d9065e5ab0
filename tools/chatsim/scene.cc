/*
 * Parses the simulator's scene text into a seller name, timed events and "when" rules, recording
 * one error per rejected line instead of stopping. ParseScene chooses by each line's first word:
 * "seller", "when" (through ParseRule, which ends in ParseAction), or a time read by
 * ParseSceneTime followed by an action. ParseAction is also used on its own for control commands.
 * All of them share IsSceneBlank's idea of a blank, which includes the full-width space.
 */
#include "chatsim/scene.h"

#include <algorithm>

namespace ssz {

namespace {

bool IsBlank(char16_t c) { return IsSceneBlank(c); }
TextView Trim(TextView text) { return TrimSceneBlanks(text); }

// The first blank-separated word of `text`, and the rest after it (trimmed).
std::pair<TextView, TextView> FirstWord(TextView text) {
  text = Trim(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return {text.substr(0, end), Trim(text.substr(end))};
}

bool HasBlank(TextView text) { return std::any_of(text.begin(), text.end(), IsBlank); }

std::optional<int> Digits(TextView text) {
  // At most six digits keeps the value at or below 999999, so int cannot overflow, and neither can
  // the int64 sum below.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

std::optional<int64_t> ParseSceneTime(TextView text) {
  std::vector<int> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(u':', start);
    // When no colon is left, the substring runs to the end of the text. An empty field, as in
    // "1::05", makes Digits fail.
    const auto part = Digits(text.substr(start, colon == TextView::npos ? colon : colon - start));
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (colon == TextView::npos) break;
    start = colon + 1;
  }
  // A bare number such as "5" is rejected. The first field has no upper limit, so "90:00" means 90
  // minutes.
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  // Every field after the first is a two-digit clock field.
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] > 59) return std::nullopt;
  }
  int64_t seconds = 0;
  // "1:02:03" gives (1*60+2)*60+3 = 3723 s, returned as 3723000 ms.
  for (int part : parts) seconds = seconds * 60 + part;
  return seconds * 1000;
}

std::optional<SceneAction> ParseAction(TextView line, Text* error) {
  line = Trim(line);
  if (line == u"quit") return SceneAction{SceneAction::Kind::kQuit, {}, {}};
  // "<name>: <text>", with an ASCII or a full-width colon right after a one-word name.
  const size_t colon = line.find_first_of(u":：");
  if (colon != TextView::npos && colon > 0 && !HasBlank(line.substr(0, colon))) {
    const Text who(line.substr(0, colon));
    const Text text(Trim(line.substr(colon + 1)));
    // A phone action has an empty who.
    if (who == u"phone") return SceneAction{SceneAction::Kind::kPhone, {}, text};
    if (who == kRelayName) {
      if (error) *error = u"the relay conversation is written to by the phone: use \"phone:\"";
      return std::nullopt;
    }
    return SceneAction{SceneAction::Kind::kWrite, who, text};
  }
  const auto [who, rest] = FirstWord(line);
  // The rest must be exactly the verb, so "buyer_a opens now" is an error. "relay opens" comes out
  // as kOpen with who "relay".
  if (!who.empty() && who != u"phone" && (rest == u"opens" || rest == u"closes")) {
    return SceneAction{
        rest == u"opens" ? SceneAction::Kind::kOpen : SceneAction::Kind::kClose, Text(who), {}};
  }
  if (!who.empty() && who != u"phone" && (rest == u"reloads" || rest == u"clears")) {
    return SceneAction{
        rest == u"reloads" ? SceneAction::Kind::kReload : SceneAction::Kind::kClear, Text(who), {}};
  }
  if (!who.empty() && who != u"phone" && (rest == u"unreadable" || rest == u"readable")) {
    return SceneAction{
        rest == u"unreadable" ? SceneAction::Kind::kUnreadable : SceneAction::Kind::kReadable,
        Text(who),
        {}};
  }
  // error may be null here. ParseRule, however, writes *error without checking, so its caller must
  // pass an error.
  if (error) {
    *error =
        u"expected \"<buyer> opens\", \"<buyer> closes\", \"<buyer> reloads\", "
        u"\"<buyer> clears\", \"<buyer> unreadable\", \"<buyer> readable\", "
        u"\"<buyer>: <text>\" or \"phone: <text>\"";
  }
  return std::nullopt;
}

namespace {

// "when <listener> gets "<words>" [after <time>] <action>"
std::optional<SceneRule> ParseRule(TextView rest, Text* error) {
  SceneRule rule;
  auto [listener, afterListener] = FirstWord(rest);
  auto [gets, quoted] = FirstWord(afterListener);
  // The words must begin with a double quote right after "gets".
  if (listener.empty() || gets != u"gets" || quoted.empty() || quoted.front() != u'"') {
    *error = u"expected: when <phone or buyer> gets \"<words>\" [after M:SS] <action>";
    return std::nullopt;
  }
  const size_t close = quoted.find(u'"', 1);
  // close == 1 means the quotes are empty ("").
  if (close == TextView::npos || close == 1) {
    *error = u"the words to wait for need a closing quote and must not be empty";
    return std::nullopt;
  }
  rule.listener = Text(listener);
  rule.words = Text(quoted.substr(1, close - 1));
  TextView action = Trim(quoted.substr(close + 1));
  // "after" is optional. With "after 0:04", the delay is 4000 ms and the action starts after the
  // time.
  if (auto [word, afterWord] = FirstWord(action); word == u"after") {
    const auto [time, afterTime] = FirstWord(afterWord);
    const auto delay = ParseSceneTime(time);
    if (!delay) {
      *error = u"\"after\" needs a delay like 0:05";
      return std::nullopt;
    }
    rule.delayMs = *delay;
    action = afterTime;
  }
  // When the action fails, ParseAction's own message becomes the line's error.
  auto parsed = ParseAction(action, error);
  if (!parsed) return std::nullopt;
  rule.action = std::move(*parsed);
  return rule;
}

}  // namespace

SceneParse ParseScene(TextView text) {
  SceneParse result;
  if (!text.empty() && text.front() == u'\xFEFF') text.remove_prefix(1);  // a UTF-8 BOM
  int number = 0;
  size_t start = 0;
  // The `<=` reads a last line that has no trailing LF. When the text ends with LF, this yields
  // one extra empty line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == TextView::npos) end = text.size();
    // Trimming also removes CR, so CR LF files read the same as LF files.
    const TextView line = Trim(text.substr(start, end - start));
    start = end + 1;
    // The count includes blank and comment lines, so error numbers match the file's own line
    // numbers.
    ++number;
    if (line.empty() || line.front() == u'#') continue;

    Text error;
    const auto [first, rest] = FirstWord(line);
    if (first == u"seller") {
      // The account name must be a single word.
      if (rest.empty() || HasBlank(rest)) {
        result.errors.push_back({number, u"expected: seller <account name without blanks>"});
      } else {
        result.scene.seller = Text(rest);
      }
    } else if (first == u"when") {
      if (auto rule = ParseRule(rest, &error)) {
        rule->line = number;
        result.scene.rules.push_back(std::move(*rule));
      } else {
        result.errors.push_back({number, error});
      }
    } else if (const auto at = ParseSceneTime(first)) {
      if (auto action = ParseAction(rest, &error)) {
        result.scene.events.push_back({*at, std::move(*action), number});
      } else {
        result.errors.push_back({number, error});
      }
    } else {
      result.errors.push_back(
          {number, u"a line starts with a time (0:05), \"when\", \"seller\" or \"#\""});
    }
  }
  // stable_sort keeps file order among events with equal times, as Scene promises.
  std::stable_sort(result.scene.events.begin(), result.scene.events.end(),
                   [](const SceneEvent& a, const SceneEvent& b) { return a.atMs < b.atMs; });
  return result;
}

// U+3000 is the full-width (ideographic) space.
bool IsSceneBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\x3000'; }

TextView TrimSceneBlanks(TextView text) {
  while (!text.empty() && IsSceneBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSceneBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace ssz
