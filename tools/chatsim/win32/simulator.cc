#include "chatsim/win32/simulator.h"

#include <algorithm>
#include <cstdio>

#include "chatsim/desk_command.h"
#include "chatsim/line_feed.h"
#include "chatsim/win32/sim_window.h"
#include "chatworld/phone_route.h"

namespace ssz {

namespace {

constexpr UINT kTickMs = 100;
constexpr int kConversationWidth = ConversationView::kWidth;
constexpr int kConversationHeight = ConversationView::kHeight;

Text SceneClock(int64_t ms) {
  const int64_t seconds = ms / 1000;
  const Text s = FromUtf8(std::to_string(seconds % 60));
  return FromUtf8(std::to_string(seconds / 60)) + u":" + (s.size() < 2 ? u"0" + s : s);
}

Text Describe(const SceneAction& a) {
  switch (a.kind) {
    case SceneAction::Kind::kOpen:
      return a.who + u" 打开对话";
    case SceneAction::Kind::kClose:
      return a.who + u" 关闭对话";
    case SceneAction::Kind::kWrite:
      return a.who + u"：" + (a.text.empty() ? Text(u"[图片]") : a.text);
    case SceneAction::Kind::kPhone:
      return u"手机：" + a.text;
    case SceneAction::Kind::kQuit:
      return u"结束";
    case SceneAction::Kind::kReload:
      return a.who + u" 重新载入记录";
    case SceneAction::Kind::kClear:
      return a.who + u" 清屏";
    case SceneAction::Kind::kUnreadable:
      return a.who + u" 记录读不到";
    case SceneAction::Kind::kReadable:
      return a.who + u" 记录恢复";
  }
  return {};
}

}  // namespace

// Calls the simulator's tick on a timer of a window of its own.
class ChatSimulator::Ticker : public SimWindow {
 public:
  explicit Ticker(ChatSimulator& sim) : sim_(sim) {
    if (CreateMessageOnly(L"ChatSimTicker")) SetTimer(hwnd(), 1, kTickMs, nullptr);
  }

 protected:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER) return SimWindow::Handle(message, wParam, lParam);
    // A tick never runs inside itself (a nested message loop could deliver the next one).
    if (!busy_) {
      busy_ = true;
      sim_.Tick();
      busy_ = false;
    }
    return 0;
  }

 private:
  ChatSimulator& sim_;
  bool busy_ = false;
};

ChatSimulator::ChatSimulator(SimOptions options, SceneParse scene)
    : options_(std::move(options)),
      world_(clock_, scene.scene.seller),
      player_(std::move(scene.scene)),
      phone_(clock_, [this](const Text& text) { PhoneSends(text); }),
      commands_(options_.commands),
      phoneLog_(options_.phoneLog),
      chatLog_(options_.chatLog),
      inputLog_(options_.inputLog),
      statsLog_(options_.statsLog) {
  windows_.StallAfterText(static_cast<DWORD>(options_.stallMs));
  for (const SceneError& e : scene.errors) {
    Problem(u"剧本第 " + FromUtf8(std::to_string(e.line)) + u" 行：" + e.message);
  }
}

ChatSimulator::~ChatSimulator() {
  // The views' windows go first, while the listener still stands.
  closing_ = true;
  views_.clear();
  closed_.clear();
  main_.reset();
  ticker_.reset();
}

void ChatSimulator::PlanScreen() {
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (options_.demoDesk) return PlanDemoDesk(GetSystemMetrics(SM_CXSCREEN), screenHeight);
  if (!options_.besideRelayhost) {
    // Main window, two columns of buyers, then the phone with the relay conversation.
    mainPlace_ = {0, 0, 240, std::min(screenHeight, 1000)};
    buyersLeft_ = 244;
    phonePlace_ = {buyersLeft_ + 2 * (kConversationWidth + 4), 0};
    return;
  }
  // relayhost places itself at Left 4000, Top 1000 twips, 3855 x 7530 twips large. Around
  // it: the phone and the relay conversation on its left, the main window under it, the
  // buyers on its right.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const auto px = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
  const RECT host = {px(4000), px(1000), px(4000 + 3855), px(1000 + 7530)};
  phonePlace_ = {0, 0};
  phoneScreen_.cx = std::max(200, static_cast<int>(host.left) - 12);  // and its frame
  mainPlace_ = {host.left, host.bottom + 4, host.right, screenHeight};
  buyersLeft_ = host.right + 6;
}

void ChatSimulator::PlanDemoDesk(int screenWidth, int screenHeight) {
  // On 1280 x 1024: 改价's window (784 x 530 with its frame) at the top left; relayhost's
  // (257 x 502) beside it; the phone on the right with the relay conversation under it; along
  // the foot, under 改价 and relayhost, the client's main window and the buyers in a row.
  constexpr int kGap = 4, kPricetoolWidth = 784, kRelayhostWidth = 257, kTopRowHeight = 532;
  pricetoolPlace_ = {0, 0};
  relayhostPlace_ = {kPricetoolWidth + kGap, 0};
  const int phoneLeft = relayhostPlace_.x + kRelayhostWidth + kGap;
  phonePlace_ = {phoneLeft, 0};
  phoneScreen_ = {std::max(200, screenWidth - phoneLeft), PhoneWindow::kHeight};
  const int footTop = kTopRowHeight + kGap;
  mainPlace_ = {0, footTop, 200, screenHeight};
  buyersLeft_ = 200 + kGap;
  buyersTop_ = footTop;
  // Three buyers side by side up to the phone's column.
  buyerSize_ = {(phoneLeft - kGap - buyersLeft_) / 3 - kGap, screenHeight - footTop};
}

void ChatSimulator::ArrangeDemoDesk() {
  if (!options_.demoDesk) return;
  auto place = [](const wchar_t* windowClass, POINT at, bool& placed) {
    if (placed) return;
    HWND window = FindWindowW(windowClass, nullptr);
    if (!window || !IsWindowVisible(window)) return;
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    placed = true;
  };
  // The two programs' window classes (relayhost's bgwin, 改价's Form1).
  place(L"SszBgwin", relayhostPlace_, relayhostPlaced_);
  place(L"SszForm1", pricetoolPlace_, pricetoolPlaced_);
}

bool ChatSimulator::Start() {
  PlanScreen();
  world_.OnChange([this] { Sync(); });
  world_.OnPhoneReceives([this](const Text& text) { PhoneReceived(text); });
  // The phone first: the relay conversation goes under it.
  phone_.Create(phonePlace_.x, phonePlace_.y, phoneScreen_.cx, phoneScreen_.cy);
  world_.OpenMainWindow();
  world_.OpenRelayConversation();
  if (!main_ || views_.empty()) return false;
  OpenQuietBuyers();
  ticker_ = std::make_unique<Ticker>(*this);
  if (!options_.waitForRelay) StartScene();
  return true;
}

int64_t ChatSimulator::SceneNow() const {
  return started_ ? static_cast<int64_t>(clock_.TickCount() - startTick_) : 0;
}

void ChatSimulator::StartScene() {
  if (started_) return;
  started_ = true;
  startTick_ = clock_.TickCount();
  if (main_) main_->Refresh();
}

void ChatSimulator::Problem(Text text) {
  std::fprintf(stderr, "chatsim: %s\n", ToUtf8(text).c_str());
  problem_ = std::move(text);
  if (main_) main_->Refresh();
}

RECT ChatSimulator::PlaceFor(const Text& partner) {
  const int left = buyersLeft_;
  if (partner == ChatWorld::kRelayAccount) {
    // Under the phone: the way texts take to the phone and back, in one column.
    RECT phone = {};
    GetWindowRect(phone_.hwnd(), &phone);
    const int top = static_cast<int>(phone.bottom) + 4;
    const int height = std::min(kConversationHeight, GetSystemMetrics(SM_CYSCREEN) - top);
    return {phone.left, top, phone.right, top + std::max(height, 300)};
  }
  // The first four buyers get a place of their own in a grid beside the main window; later
  // ones are stacked over them.
  size_t slot = 0;
  while (slot < slots_.size() && !slots_[slot].empty()) ++slot;
  if (slot == slots_.size()) slots_.push_back({});
  slots_[slot] = partner;
  POINT at;
  if (options_.demoDesk) {
    // A row of three; later buyers stand over it, a little lower each.
    const LONG step = static_cast<LONG>(slot / 3) * 28;
    at = {buyersLeft_ + static_cast<LONG>(slot % 3) * (buyerSize_.cx + 4) + step,
          buyersTop_ + step};
    return {at.x, at.y, at.x + buyerSize_.cx, at.y + buyerSize_.cy - step};
  }
  if (slot < 4) {
    at = {left + static_cast<LONG>(slot % 2) * (kConversationWidth + 4),
          static_cast<LONG>(slot / 2) * (kConversationHeight + 4)};
  } else {
    const LONG step = static_cast<LONG>((slot - 4) % 8) * 28;
    at = {left + 40 + step, 40 + step};
  }
  return {at.x, at.y, at.x + kConversationWidth, at.y + kConversationHeight};
}

void ChatSimulator::OpenQuietBuyers() {
  if (options_.quietBuyers <= 0) return;
  // One view update for all of them, not one per message.
  syncing_ = true;
  const int messages = std::max(1, options_.historyLines / 2);
  for (int b = 1; b <= options_.quietBuyers; ++b) {
    const std::string number = std::to_string(1000 + b).substr(1);
    const Text buyer = u"quiet" + FromUtf8(number);
    // An answered chat: buyer and seller in turn, the seller's answer last.
    for (int m = messages - 1; m >= 0; --m) {
      const Text n = FromUtf8(std::to_string(messages - m));
      if (m % 2)
        world_.BuyerWrites(buyer, u"请问这款还有货吗？" + n);
      else
        world_.SellerWrites(buyer, u"亲，有货的，欢迎选购。" + n);
    }
  }
  syncing_ = false;
  Sync();
}

void ChatSimulator::NoteDocumentCalls() {
  if (!statsLog_.enabled()) return;
  const DocumentCalls& calls = windows_.documentCalls();
  const auto relay = views_.find(world_.WindowOf(ChatWorld::kRelayAccount));
  const uint64_t relayReads = relay == views_.end() ? 0 : relay->second->reads();
  statsLog_.Append(
      FromUtf8(std::to_string(GetTickCount()) + "\t" + std::to_string(calls.handedOut) + "\t" +
               std::to_string(calls.nameLookups) + "\t" + std::to_string(calls.propertyReads) +
               "\t" + std::to_string(calls.textReads) + "\t" + std::to_string(relayReads)));
}

void ChatSimulator::Sync() {
  if (closing_ || syncing_) return;
  syncing_ = true;
  // Windows that the world opened get a view; views of closed windows go.
  for (WindowHandle handle : world_.Windows()) {
    if (views_.count(handle) || (main_ && main_->handle() == handle)) continue;
    const Text title = world_.Title(handle);
    if (Contains(title, ChatWorld::kClientName)) {
      if (!main_) {
        main_ = std::make_unique<ClientMainView>(windows_, world_, handle, *this);
        main_->Place(mainPlace_);
      }
      continue;
    }
    const size_t dash = title.find(u" - ");
    const Text partner = title.substr(0, dash);
    auto view = std::make_unique<ConversationView>(windows_, world_, handle, partner);
    const RECT at = PlaceFor(partner);
    // Buyers' windows go just under the relay conversation, which so stays the first
    // conversation the relay loop meets in a pass: it reads the phone's replies before it
    // types the pass's forwards there (a reply left above a line of the seller is never read).
    const auto relay = views_.find(world_.WindowOf(ChatWorld::kRelayAccount));
    HWND after = relay == views_.end() ? HWND_TOP : relay->second->frame();
    SetWindowPos(view->frame(), after, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOACTIVATE);
    ShowWindow(view->frame(), SW_SHOWNOACTIVATE);
    noted_.try_emplace(partner, 0);
    views_.emplace(handle, std::move(view));
  }
  for (auto it = views_.begin(); it != views_.end();) {
    if (world_.IsOpen(it->first)) {
      ++it;
      continue;
    }
    for (Text& slot : slots_) {
      if (slot == it->second->partner()) slot.clear();
    }
    // Out of the table first: destroying the window calls OnFrameClosed.
    std::unique_ptr<ConversationView> gone = std::move(it->second);
    it = views_.erase(it);
    gone.reset();
  }
  syncing_ = false;
  for (auto& [handle, view] : views_) view->Refresh();
  NoteNewMessages();
  if (main_) main_->Refresh();
}

void ChatSimulator::NoteNewMessages() {
  for (auto& [partner, count] : noted_) {
    const auto& messages = world_.Messages(partner);
    for (; count < messages.size(); ++count) {
      const ChatMessage& m = messages[count];
      if (chatLog_.enabled()) {
        chatLog_.Append(partner + u"\t" + m.nick + u"\t" + EscapeLine(m.text));
      }
      if (m.nick == world_.seller() && partner != ChatWorld::kRelayAccount) {
        player_.BuyerGot(partner, m.text, SceneNow());
      }
    }
  }
}

void ChatSimulator::PhoneReceived(const Text& text) {
  phone_.Received(text);
  if (phoneLog_.enabled()) {
    if (const auto route = ReadPhoneRoute(text)) {
      if (!route->qq.empty()) phoneLog_.Append(u"QQ " + route->qq + u"\t" + EscapeLine(text));
      if (!route->fetion.empty()) {
        phoneLog_.Append(u"飞信 " + route->fetion + u"\t" + EscapeLine(text));
      }
    }
  }
  if (options_.waitForRelay) StartScene();
  player_.PhoneGot(text, SceneNow());
}

void ChatSimulator::PhoneSends(const Text& text) {
  phone_.Sent(text);
  world_.PhoneAnswers(text);
}

void ChatSimulator::Do(const SceneAction& action) {
  const Text who = action.who == kRelayName ? Text(ChatWorld::kRelayAccount) : action.who;
  switch (action.kind) {
    case SceneAction::Kind::kOpen:
      world_.OpenConversation(who);
      break;
    case SceneAction::Kind::kClose:
      if (const WindowHandle handle = world_.WindowOf(who)) world_.Close(handle);
      break;
    case SceneAction::Kind::kWrite:
      world_.BuyerWrites(who, action.text);
      break;
    case SceneAction::Kind::kPhone:
      PhoneSends(action.text);
      break;
    case SceneAction::Kind::kQuit:
      PostQuitMessage(0);
      break;
    case SceneAction::Kind::kReload:
    case SceneAction::Kind::kClear:
      if (const auto view = views_.find(world_.WindowOf(who)); view != views_.end()) {
        if (action.kind == SceneAction::Kind::kClear) world_.ClearScreen(view->first);
        view->second->Reload();
      }
      break;
    case SceneAction::Kind::kUnreadable:
    case SceneAction::Kind::kReadable:
      if (const auto view = views_.find(world_.WindowOf(who)); view != views_.end())
        view->second->SetHistoryReadable(action.kind == SceneAction::Kind::kReadable);
      break;
  }
}

void ChatSimulator::Tick() {
  closed_.clear();
  for (const Text& line : commands_.NewLines()) {
    if (DoDeskCommand(line)) continue;
    Text error;
    if (const auto action = ParseAction(line, &error)) {
      Do(*action);
    } else {
      Problem(u"命令 \"" + line + u"\"：" + error);
    }
  }
  if (started_) player_.Advance(SceneNow(), *this);
  ArrangeDemoDesk();
  // The scene panel's clock, once a second.
  const uint32_t second = clock_.TickCount() / 1000;
  if (second != lastSecond_ && main_) {
    lastSecond_ = second;
    main_->Refresh();
    NoteDocumentCalls();
  }
}

bool ChatSimulator::DoDeskCommand(const Text& line) {
  const auto command = ParseDeskCommand(line);
  if (!command) return false;
  const Text who = command->who == kRelayName ? Text(ChatWorld::kRelayAccount) : command->who;
  const auto view = views_.find(world_.WindowOf(who));
  if (view == views_.end()) {
    Problem(u"命令 \"" + line + u"\"：no open conversation with " + who);
    return true;
  }
  if (command->kind == DeskCommand::Kind::kDraft) {
    view->second->Draft(command->text);
  } else {
    const auto [text, caret] = view->second->Box();
    NoteInput(u"box", who + u"\t" + EscapeLine(text) + u"\t" + FromUtf8(std::to_string(caret)));
  }
  return true;
}

ConversationView* ChatSimulator::ViewOfFrame(HWND frame) {
  for (auto& [handle, view] : views_) {
    if (view->frame() == frame) return view.get();
  }
  return nullptr;
}

void ChatSimulator::OnInputText(HWND inputBox, const Text& text) {
  for (auto& [handle, view] : views_) {
    if (!view->HasInputBox(inputBox)) continue;
    view->InputSet(inputBox, text);
    NoteInput(u"set", view->partner());
  }
}

void ChatSimulator::NoteInput(TextView what, const Text& partner) {
  if (!inputLog_.enabled()) return;
  const std::string tick = std::to_string(GetTickCount());
  Text line(tick.begin(), tick.end());
  line += u"\t";
  line += what;
  line += u"\t";
  line += partner;
  inputLog_.Append(line);
}

void ChatSimulator::OnEnter(HWND frame, const std::vector<std::pair<HWND, Text>>& sent) {
  ConversationView* view = ViewOfFrame(frame);
  if (!view) return;
  view->InputSent();
  NoteInput(u"enter", view->partner());
  const WindowHandle handle = view->handle();
  // Each input box that went out is one message of the seller's account.
  for (const auto& [box, text] : sent) {
    world_.SetInput(handle, text);
    world_.PressEnter(handle);
  }
}

void ChatSimulator::OnFrameClosed(HWND frame) {
  if (closing_) return;
  if (main_ && main_->frame() == frame) {
    // Closing the client's main window ends the simulator.
    main_->Forget();
    PostQuitMessage(0);
    return;
  }
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->second->frame() != frame) continue;
    // The window is on its way out: its view is freed later, outside this call.
    it->second->Forget();
    const WindowHandle handle = it->first;
    closed_.push_back(std::move(it->second));
    views_.erase(it);
    for (Text& slot : slots_) {
      if (slot == closed_.back()->partner()) slot.clear();
    }
    world_.Close(handle);
    return;
  }
}

std::vector<ContactRow> ChatSimulator::Contacts() const {
  std::vector<ContactRow> rows;
  for (WindowHandle handle : world_.Windows()) {
    const auto it = views_.find(handle);
    if (it == views_.end()) continue;
    ContactRow row{handle, it->second->partner(), {}};
    const auto& messages = world_.Messages(row.name);
    if (!messages.empty()) {
      const Text& text = messages.back().text;
      row.last = messages.back().nick + u"：" + (text.empty() ? Text(u"[图片]") : text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

SceneStatus ChatSimulator::Status() const {
  SceneStatus status;
  status.title = options_.sceneName.empty() ? Text(u"（无）") : options_.sceneName;
  if (!started_) {
    status.state = u"等待转发程序发来测试消息…";
    status.canStart = true;
  } else if (player_.Finished()) {
    status.state = u"已播完 · " + SceneClock(SceneNow());
  } else {
    status.state = u"正在播放 · " + SceneClock(SceneNow());
  }
  const auto upcoming = player_.Upcoming();
  for (size_t i = 0; i < upcoming.size() && i < 6; ++i) {
    status.upcoming.push_back(SceneClock(upcoming[i].atMs) + u"  " + Describe(upcoming[i].action));
  }
  status.problem = problem_;
  return status;
}

void ChatSimulator::Activate(WindowHandle conversation) {
  const auto it = views_.find(conversation);
  if (it == views_.end()) return;
  HWND frame = it->second->frame();
  if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
  SetForegroundWindow(frame);
  BringWindowToTop(frame);
}

}  // namespace ssz
