/*
 * Keeps the state of a modelled chat client: an ordered list of top-level windows, one message log
 * per conversation partner, and the phone's inboxes, and it notifies change listeners after window
 * and message changes. Buyer, seller and phone actions all go through Append. Append timestamps a
 * message, sets the tick from which the history view may show it, trims the log and pops up a
 * conversation window. The relay-facing methods read titles and history text and type into input
 * boxes. A seller message in the relay conversation is parsed for a route and delivered to the
 * phone. Time comes only from the injected Clock, and delayed Enters only from the injected
 * scheduler.
 */
#include "chatworld/chat_world.h"

#include <algorithm>

#include "chatworld/phone_route.h"

namespace ssz {

namespace {
// Writes `value` in decimal, zero-padded to at least `width` digits and never cut short: (7, 2)
// gives "07", (0, 2) gives "00", and (12345, 4) gives "12345".
void AppendNumber(Text& out, int value, int width) {
  Text digits;
  for (int i = 0; i < width || value > 0; ++i, value /= 10)
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
  out += digits;
}

// "HH:MM:SS", with "yyyy-mm-dd " before it when the message is not of `today`.
Text HeaderTime(const LocalTime& t, const LocalTime& today) {
  Text out;
  // Only the calendar day is compared, so a message written at 23:59:59 gets its date once the
  // clock passes midnight, even a second later.
  if (t.year != today.year || t.month != today.month || t.day != today.day) {
    AppendNumber(out, t.year, 4);
    out += u'-';
    AppendNumber(out, t.month, 2);
    out += u'-';
    AppendNumber(out, t.day, 2);
    out += u' ';
  }
  AppendNumber(out, t.hour, 2);
  out += u':';
  AppendNumber(out, t.minute, 2);
  out += u':';
  AppendNumber(out, t.second, 2);
  return out;
}

const std::vector<Text>& Inbox(const std::map<Text, std::vector<Text>, std::less<>>& inboxes,
                               TextView number) {
  // Unknown numbers get a static empty vector, so the returned reference stays valid.
  static const std::vector<Text> kEmpty;
  const auto it = inboxes.find(number);
  return it == inboxes.end() ? kEmpty : it->second;
}
}  // namespace

ChatWorld::ChatWorld(const Clock& clock, Text seller) : clock_(clock), seller_(std::move(seller)) {}

// --- Windows ---

WindowHandle ChatWorld::AddWindow(Text title, std::optional<Text> partner) {
  // Handles step by 4 and are never reused, so the handle of a closed window never names a new
  // one. The new window goes last in NextFrame order.
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 4;
  Window window;
  window.handle = handle;
  window.title = std::move(title);
  window.partner = std::move(partner);
  windows_.push_back(std::move(window));
  Changed();
  return handle;
}

WindowHandle ChatWorld::OpenMainWindow() {
  return AddWindow(Text(kClientName) + u" - " + seller_, std::nullopt);
}

WindowHandle ChatWorld::OpenConversation(TextView partner) {
  if (const WindowHandle open = WindowOf(partner)) return open;
  // try_emplace keeps an existing log, so a reopened conversation shows its earlier history.
  conversations_.try_emplace(Text(partner));
  return AddWindow(Text(partner) + u" - " + seller_, Text(partner));
}

WindowHandle ChatWorld::OpenWindow(TextView title) { return AddWindow(Text(title), std::nullopt); }

void ChatWorld::Close(WindowHandle window) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [window](const Window& w) { return w.handle == window; });
  if (it == windows_.end()) return;
  windows_.erase(it);
  Changed();
}

void ChatWorld::BringToFront(WindowHandle window) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [window](const Window& w) { return w.handle == window; });
  if (it == windows_.end()) return;
  // rotate moves the window to the front and keeps the others in their order: in [A, B, C],
  // bringing C forward gives [C, A, B].
  std::rotate(windows_.begin(), it, it + 1);
  Changed();
}

ChatWorld::Window* ChatWorld::Find(WindowHandle window) {
  for (Window& w : windows_)
    if (w.handle == window) return &w;
  return nullptr;
}

const ChatWorld::Window* ChatWorld::Find(WindowHandle window) const {
  return const_cast<ChatWorld*>(this)->Find(window);
}

void ChatWorld::SetInputBoxes(WindowHandle window, int count) {
  if (Window* w = Find(window)) w->inputBoxes = count;
}

void ChatWorld::SetClosesOnRequest(WindowHandle window, bool closes) {
  if (Window* w = Find(window)) w->closesOnRequest = closes;
}

void ChatWorld::SetHistoryReadable(WindowHandle window, bool readable) {
  if (Window* w = Find(window)) w->historyReadable = readable;
}

void ChatWorld::SetInputHung(WindowHandle window, bool hung) {
  if (Window* w = Find(window)) w->inputHung = hung;
}

void ChatWorld::SetHistoryDelay(TextView partner, uint32_t ms) {
  historyDelays_[Text(partner)] = ms;
}

void ChatWorld::ClearScreen(WindowHandle window) {
  // Records how many messages the log holds now, and HistoryText skips that many of the oldest.
  // Listeners are told even when the window is not found.
  if (Window* w = Find(window); w && w->partner) w->cleared = Messages(*w->partner).size();
  Changed();
}

void ChatWorld::SetTitle(WindowHandle window, TextView title) {
  if (Window* w = Find(window)) w->title = Text(title);
  Changed();
}

bool ChatWorld::IsOpen(WindowHandle window) const { return Find(window) != nullptr; }

WindowHandle ChatWorld::WindowOf(TextView partner) const {
  for (const Window& w : windows_)
    if (w.partner && *w.partner == partner) return w.handle;
  return 0;
}

std::optional<Text> ChatWorld::PartnerOf(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->partner : std::nullopt;
}

std::vector<WindowHandle> ChatWorld::Windows() const {
  std::vector<WindowHandle> out;
  for (const Window& w : windows_) out.push_back(w.handle);
  return out;
}

// --- What people do ---

void ChatWorld::Append(TextView partner, TextView nick, TextView text) {
  auto& messages = conversations_[Text(partner)];
  // A partner's own delay wins. Otherwise the entry under the empty partner applies, and with
  // neither the message is shown at once.
  auto delay = historyDelays_.find(partner);
  if (delay == historyDelays_.end()) delay = historyDelays_.find(TextView());
  const uint32_t late = delay == historyDelays_.end() ? 0 : delay->second;
  // shownAt may wrap past 2^32, which HistoryText allows for by comparing differences.
  messages.push_back(ChatMessage{Text(nick), clock_.Now(), Text(text), clock_.TickCount() + late});
  // Only one message is dropped per append. Each window of this conversation loses one cleared
  // message so the cleared boundary stays on the same message: with limit 3 and cleared 2, a
  // fourth message drops the oldest and cleared becomes 1.
  if (historyLimit_ != 0 && messages.size() > historyLimit_) {
    messages.pop_front();
    for (Window& w : windows_)
      if (w.partner == partner && w.cleared > 0) --w.cleared;
  }
  if (!WindowOf(partner)) OpenConversation(partner);  // an incoming message pops it up
  Changed();
}

void ChatWorld::Write(TextView partner, TextView nick, TextView text) {
  Append(partner, nick, text);
}

void ChatWorld::BuyerWrites(TextView buyer, TextView text) { Append(buyer, buyer, text); }

void ChatWorld::PhoneAnswers(TextView text) { Append(kRelayAccount, kRelayAccount, text); }

void ChatWorld::SellerWrites(TextView partner, TextView text) {
  Append(partner, seller_, text);
  // Only the seller's own lines in the relay conversation reach the phone; buyer and phone lines
  // go through Append alone.
  if (partner == kRelayAccount) Deliver(Text(text));
}

// --- The chat client as the relay drives it ---

WindowHandle ChatWorld::NextFrame(WindowHandle after) const {
  // Order is the order of windows_. An `after` that is not found ends the walk with 0.
  if (after == 0) return windows_.empty() ? 0 : windows_.front().handle;
  for (size_t i = 0; i < windows_.size(); ++i)
    if (windows_[i].handle == after) return i + 1 < windows_.size() ? windows_[i + 1].handle : 0;
  return 0;
}

Text ChatWorld::Title(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->title : Text();
}

std::optional<Text> ChatWorld::HistoryText(WindowHandle window) const {
  const Window* w = Find(window);
  if (!w || !w->partner || !w->historyReadable) return std::nullopt;
  const LocalTime today = clock_.Now();
  const uint32_t tick = clock_.TickCount();
  Text out;
  size_t index = 0;
  for (const ChatMessage& m : Messages(*w->partner)) {
    // `index` counts every message, so cleared ones are skipped by position. The break below holds
    // back every later message once one is not yet shown: with tick 0xFFFFFFF0 and shownAt 0x10,
    // the difference cast to int32 is -32, so that message and all after it wait.
    if (index++ < w->cleared) continue;  // cleared from the screen
    // Not shown yet (the tick counter wraps: the difference decides).
    if (static_cast<int32_t>(tick - m.shownAt) < 0) break;
    out += m.nick;
    out += u" (";
    out += HeaderTime(m.time, today);
    out += u"):\r\n";
    // Each line, split at LF with a trailing CR dropped, ends in CR LF: "a\r\nb" gives
    // "a\r\nb\r\n", and an empty text gives one empty line under its header.
    size_t start = 0;
    while (true) {
      size_t end = m.text.find(u'\n', start);
      TextView line = TextView(m.text).substr(start, end == Text::npos ? Text::npos : end - start);
      if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
      out += line;
      out += u"\r\n";
      if (end == Text::npos) break;
      start = end + 1;
    }
  }
  return out;
}

int ChatWorld::InputBoxes(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->inputBoxes : 0;
}

bool ChatWorld::SetInput(WindowHandle window, TextView text) {
  Window* w = Find(window);
  // A window without a box, or with a hung box, takes nothing, and its old input stays.
  if (!w || w->inputBoxes <= 0 || w->inputHung) return false;
  w->input = Text(text);
  // A new text drops any caret set after a draft. Listeners run only for non-empty text and before
  // SetInput returns, so whatever they change happens between the text and its Enter.
  w->caret.reset();
  const Text typed(text);
  if (!typed.empty())
    for (const auto& listener : typedListeners_) listener(window, typed);
  return true;
}

bool ChatWorld::PostEnter(WindowHandle window) {
  if (!Find(window)) return false;
  // Without a delay or a scheduler, the press happens inside PostEnter. Otherwise the scheduled
  // press looks the window up again and sends nothing if it has gone. True only means the window
  // existed when the Enter was posted.
  if (enterDelay_ == 0 || !schedule_) {
    PressEnter(window);
  } else {
    schedule_(enterDelay_, [this, window] { PressEnter(window); });
  }
  return true;
}

std::optional<Text> ChatWorld::InputText(WindowHandle window) const {
  const Window* w = Find(window);
  if (!w || w->inputBoxes <= 0 || w->inputHung) return std::nullopt;
  return w->input;
}

void ChatWorld::SetCaret(WindowHandle window, size_t position) {
  // The position is clamped to the input's length: position 10 in a 4-character input gives 4.
  if (Window* w = Find(window)) w->caret = std::min(position, w->input.size());
}

std::optional<size_t> ChatWorld::CaretOf(WindowHandle window) const {
  const Window* w = Find(window);
  return w ? w->caret : std::nullopt;
}

void ChatWorld::SetEnterDelay(uint32_t ms,
                              std::function<void(uint32_t, std::function<void()>)> schedule) {
  enterDelay_ = ms;
  schedule_ = std::move(schedule);
}

void ChatWorld::SellerDrafts(WindowHandle window, TextView text) {
  if (Window* w = Find(window)) {
    w->input = Text(text);
    w->caret = w->input.size();
  }
}

bool ChatWorld::PressEnter(WindowHandle window) {
  Window* w = Find(window);
  // A missing window, a hung or empty box, or a window with no conversation sends nothing.
  if (!w || w->inputHung || w->input.empty() || !w->partner) return false;
  // The text is taken out before sending, and `w` is not used afterwards. SellerWrites runs change
  // and phone listeners, which may add windows and move the vector's elements.
  const Text text = std::move(w->input);
  w->input.clear();
  SellerWrites(*w->partner, text);
  return true;
}

void ChatWorld::OnTyped(std::function<void(WindowHandle, const Text&)> listener) {
  typedListeners_.push_back(std::move(listener));
}

void ChatWorld::RequestClose(WindowHandle window) {
  const Window* w = Find(window);
  if (w && w->closesOnRequest) Close(window);
}

// --- The phone ---

void ChatWorld::Deliver(const Text& text) {
  const auto route = ReadPhoneRoute(text);
  // Texts without a route, or whose route names neither account, go nowhere and are not recorded.
  if (!route || (route->qq.empty() && route->fetion.empty())) return;
  // The whole text, route included, goes to each named inbox. phoneTexts_ records it once, however
  // many inboxes got it.
  if (!route->qq.empty()) qqInbox_[route->qq].push_back(text);
  if (!route->fetion.empty()) fetionInbox_[route->fetion].push_back(text);
  phoneTexts_.push_back(text);
  for (const auto& listener : phoneListeners_) listener(text);
}

const std::vector<Text>& ChatWorld::QqInbox(TextView number) const {
  return Inbox(qqInbox_, number);
}

const std::vector<Text>& ChatWorld::FetionInbox(TextView number) const {
  return Inbox(fetionInbox_, number);
}

void ChatWorld::OnPhoneReceives(std::function<void(const Text&)> listener) {
  phoneListeners_.push_back(std::move(listener));
}

// --- Looking at the world ---

const std::deque<ChatMessage>& ChatWorld::Messages(TextView partner) const {
  // Unknown partners get a static empty log, so the returned reference stays valid.
  static const std::deque<ChatMessage> kNone;
  const auto it = conversations_.find(partner);
  return it == conversations_.end() ? kNone : it->second;
}

std::vector<Text> ChatWorld::TextsBy(TextView partner, TextView nick) const {
  std::vector<Text> out;
  for (const ChatMessage& m : Messages(partner))
    if (m.nick == nick) out.push_back(m.text);
  return out;
}

void ChatWorld::OnChange(std::function<void()> listener) {
  changeListeners_.push_back(std::move(listener));
}

void ChatWorld::Changed() {
  // Listeners run synchronously, in registration order, on the caller's stack.
  for (const auto& listener : changeListeners_) listener();
}

}  // namespace ssz
