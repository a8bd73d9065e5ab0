// The chat client simulator as the relay and a person use it, from another process: the
// window structure the relay walks, the history it reads, texts for the phone, and the
// boxes a person types into.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "base/win32/win32_clock.h"
#include "base/win32/win32_waiter.h"
#include "chatclient/win32/win32_chat_client.h"
#include "chatsim_process.h"

namespace ssz {
namespace {

using e2e::kSeller;
using e2e::Simulator;
using e2e::WaitUntil;

WindowHandle Handle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

// The edit box a person types into: inside the input box of the conversation's first pane.
HWND TypingBox(HWND frame) {
  HWND splitter = FindWindowExW(frame, nullptr, L"SplitterBar", nullptr);
  HWND pane = FindWindowExW(splitter, nullptr, L"StandardWindow", nullptr);
  HWND input = FindWindowExW(pane, nullptr, L"RichEditComponent", nullptr);
  return FindWindowExW(input, nullptr, L"Edit", nullptr);
}

void PressEnterIn(HWND edit) {
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, 0);
}

class ChatSimulatorWindows : public ::testing::Test {
 protected:
  ChatSimulatorWindows() {
    std::filesystem::create_directories(folder_);
    sim_ = std::make_unique<Simulator>(folder_);
  }
  ~ChatSimulatorWindows() override {
    sim_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::wstring folder_ = win32test::TempPath(L"ssz_chatsim_e2e");
  std::unique_ptr<Simulator> sim_;
  Win32Clock clock_;
  Win32Waiter waiter_;
  Win32ChatClient chat_{clock_, waiter_};
};

TEST_F(ChatSimulatorWindows, RelayReadsAndTypesThroughTheChatClientsWindows) {
  ASSERT_TRUE(sim_->ready());
  sim_->Command(u"buyer_a: 你好");
  ASSERT_TRUE(WaitUntil([&] { return sim_->HasChat(u"buyer_a", u"buyer_a", u"你好"); }));
  HWND buyer = Simulator::Window(Text(u"buyer_a - ") + kSeller);
  ASSERT_TRUE(buyer);

  // Every conversation and the client's main window are top-level frames with their titles.
  std::vector<Text> titles;
  for (WindowHandle w = chat_.NextFrame(0); w; w = chat_.NextFrame(w)) {
    titles.push_back(chat_.FrameTitle(w));
  }
  EXPECT_EQ(titles.size(), 3u);
  for (const Text& title : {Text(u"阿里旺旺 - ") + kSeller, Text(u"接线专员 - ") + kSeller,
                            Text(u"buyer_a - ") + kSeller}) {
    EXPECT_TRUE(std::find(titles.begin(), titles.end(), title) != titles.end()) << ToUtf8(title);
  }

  // The history as the relay reads it: the buyer's message after the seller's last line.
  const Text tail = chat_.ReadTranscript(Handle(buyer), kSeller);
  EXPECT_TRUE(tail.starts_with(u"|buyer_a(") && tail.ends_with(u"):你好")) << ToUtf8(tail);
  chat_.SendText(Handle(buyer), u"在的，亲");
  EXPECT_TRUE(WaitUntil([&] { return sim_->HasChat(u"buyer_a", kSeller, u"在的，亲"); }));
  EXPECT_EQ(chat_.ReadTranscript(Handle(buyer), kSeller), u"|");

  // Texts for the phone reach the accounts their route names, and only those.
  const WindowHandle relay = Handle(Simulator::RelayWindow());
  chat_.SendText(relay, u"x->A0+0->B0+0");
  chat_.SendText(relay, u"[1001]buyer_a:你好->A0+0->B20001+me");
  ASSERT_TRUE(WaitUntil([&] {
    return e2e::HasLine(sim_->PhoneLines(), u"飞信 20001\t[1001]buyer_a:你好->A0+0->B20001+me");
  }));
  EXPECT_EQ(sim_->PhoneLines().size(), 1u) << e2e::Joined(sim_->PhoneLines());

  // A close request closes the conversation.
  chat_.CloseFrame(Handle(buyer));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(buyer); }));
}

// The text in a conversation's input box, as another process reads it.
Text InputBoxText(HWND frame) {
  HWND splitter = FindWindowExW(frame, nullptr, L"SplitterBar", nullptr);
  HWND pane = FindWindowExW(splitter, nullptr, L"StandardWindow", nullptr);
  HWND input = FindWindowExW(pane, nullptr, L"RichEditComponent", nullptr);
  wchar_t text[256] = {};
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(input, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                           20000, &ignored))
    return u"(no answer)";
  return Text(text, text + wcslen(text));
}

// Three buyers' conversations typed into at once: after one step each input box holds its own
// text, none sent yet; then each text goes out once, in its own conversation.
TEST_F(ChatSimulatorWindows, TextsForSeveralConversationsStandInTheirBoxesAtOnceAndGoOutOnce) {
  ASSERT_TRUE(sim_->ready());
  const std::vector<std::pair<Text, Text>> typed = {
      {u"buyer_a", u"您好，一号"}, {u"buyer_b", u"您好，二号"}, {u"buyer_c", u"您好，三号"}};
  std::vector<HWND> frames;
  for (const auto& [buyer, text] : typed) {
    sim_->Command(buyer + u" opens");
    ASSERT_TRUE(WaitUntil([&] { return Simulator::Window(buyer + u" - " + kSeller); }));
    frames.push_back(Simulator::Window(buyer + u" - " + kSeller));
  }
  int sent = 0;
  for (size_t i = 0; i < typed.size(); ++i)
    chat_.StartText(Handle(frames[i]), typed[i].second, [&sent](bool ok) { sent += ok; });
  ASSERT_TRUE(chat_.RunTyping().has_value()) << "the Enters are still ahead";
  for (size_t i = 0; i < typed.size(); ++i)
    EXPECT_EQ(InputBoxText(frames[i]), typed[i].second) << ToUtf8(typed[i].first);
  while (const std::optional<uint32_t> step = chat_.RunTyping()) waiter_.WaitMs(*step);
  EXPECT_EQ(sent, 3);
  for (const auto& [buyer, text] : typed) {
    EXPECT_TRUE(WaitUntil([&] { return sim_->HasChat(buyer, kSeller, text); })) << ToUtf8(buyer);
    const std::vector<Text> lines = sim_->ChatLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), buyer + u"\t" + kSeller + u"\t" + text), 1);
  }
}

TEST_F(ChatSimulatorWindows, APersonWritesAsTheSellerAsTheBuyerAndOnThePhone) {
  ASSERT_TRUE(sim_->ready());
  sim_->Command(u"buyer_a opens");
  ASSERT_TRUE(WaitUntil([] { return Simulator::Window(Text(u"buyer_a - ") + kSeller); }));
  HWND buyer = Simulator::Window(Text(u"buyer_a - ") + kSeller);

  // Typed key by key into the input box, sent with Enter: a line of the seller.
  HWND typing = TypingBox(buyer);
  ASSERT_TRUE(typing);
  for (char16_t c : Text(u"在的")) SendMessageW(typing, WM_CHAR, c, 0);
  PressEnterIn(typing);
  EXPECT_TRUE(WaitUntil([&] { return sim_->HasChat(u"buyer_a", kSeller, u"在的"); }));
  EXPECT_EQ(GetWindowTextLengthW(typing), 0);

  // The bar under the conversation writes as the buyer.
  HWND asBuyer = FindWindowExW(buyer, nullptr, L"Edit", nullptr);
  ASSERT_TRUE(asBuyer);
  SendMessageW(asBuyer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"有M码吗"));
  PressEnterIn(asBuyer);
  EXPECT_TRUE(WaitUntil([&] { return sim_->HasChat(u"buyer_a", u"buyer_a", u"有M码吗"); }));

  // The phone's reply arrives in the relay conversation as a message of 接线专员.
  HWND phone = FindWindowW(nullptr, L"手机 - 随身掌柜");
  HWND reply = FindWindowExW(phone, nullptr, L"Edit", nullptr);
  ASSERT_TRUE(reply);
  SendMessageW(reply, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1001 有的"));
  PressEnterIn(reply);
  EXPECT_TRUE(WaitUntil([&] { return sim_->HasChat(u"接线专员", u"接线专员", u"1001 有的"); }));
}

}  // namespace
}  // namespace ssz
