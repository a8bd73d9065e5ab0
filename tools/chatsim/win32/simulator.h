// The chat client simulator: the chat world shown as the chat client's windows, the relay
// service and the seller's phone, a scene that plays buyers and the phone, and the control
// channel through which tests (or a person with a shell) act and watch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/win32/win32_clock.h"
#include "chatsim/scene_player.h"
#include "chatsim/win32/client_main_view.h"
#include "chatsim/win32/control_files.h"
#include "chatsim/win32/conversation_view.h"
#include "chatsim/win32/phone_window.h"
#include "chatwindows/chat_windows.h"
#include "chatworld/chat_world.h"

namespace ssz {

struct SimOptions {
  Text sceneName;                // shown in the main window
  std::wstring phoneLog;         // every delivery to the phone: "<account>\t<text>"
  std::wstring chatLog;          // every message of every conversation: "<partner>\t<nick>\t<text>"
  std::wstring commands;         // lines appended here are carried out (scene actions)
  std::wstring inputLog;         // texts set into input boxes from outside, and their Enters:
                                 // "<ms tick>\tset|enter\t<partner>"
  std::wstring statsLog;         // once a second, what the history documents were asked:
                                 // "<ms tick>\t<documents>\t<name lookups>\t<property
                                 // reads>\t<text reads>\t<text reads of the relay
                                 // conversation>" (totals since the start)
  int quietBuyers = 0;           // conversations open from the start, answered and quiet
  int historyLines = 2;          // the history lines of each of them
  bool waitForRelay = false;     // the scene starts with the first text that reaches the phone
  bool besideRelayhost = false;  // keep relayhost's place on the screen free
  bool demoDesk = false;         // the demo's desk: every window beside the others, relayhost's
                                 // and 改价's moved into places of their own
  int stallMs = 0;               // the window thread is busy this long after each text set
                                 // into an input box from outside, before its Enter
};

class ChatSimulator : public ChatWindowsListener, public SceneStage, public MainWindowModel {
 public:
  ChatSimulator(SimOptions options, SceneParse scene);
  ~ChatSimulator() override;

  // Opens the client's main window, the relay conversation and the phone; starts the clock.
  bool Start();

  // ChatWindowsListener: what the relay (or a person) does to the windows.
  void OnInputText(HWND inputBox, const Text& text) override;
  void OnEnter(HWND frame, const std::vector<std::pair<HWND, Text>>& sent) override;
  // A line of the input log.
  void NoteInput(TextView what, const Text& partner);
  void OnFrameClosed(HWND frame) override;

  // SceneStage: the scene's and the control channel's actions.
  void Do(const SceneAction& action) override;
  // A control line about the seller at the PC (see desk_command.h); false for other lines.
  bool DoDeskCommand(const Text& line);

  // MainWindowModel.
  std::vector<ContactRow> Contacts() const override;
  SceneStatus Status() const override;
  void Activate(WindowHandle conversation) override;
  void StartScene() override;

 private:
  class Ticker;

  void Sync();
  void OpenQuietBuyers();
  void NoteDocumentCalls();
  void NoteNewMessages();
  void PhoneReceived(const Text& text);
  void PhoneSends(const Text& text);
  void Tick();
  void Problem(Text text);
  int64_t SceneNow() const;
  void PlanScreen();
  ConversationView* ViewOfFrame(HWND frame);
  RECT PlaceFor(const Text& partner);  // where a conversation's window goes
  void PlanDemoDesk(int screenWidth, int screenHeight);
  // Moves relayhost's and 改价's windows to their places on the demo's desk, each once, when
  // it has appeared.
  void ArrangeDemoDesk();

  SimOptions options_;
  Win32Clock clock_;
  ChatWorld world_;
  ScenePlayer player_;
  FakeChatWindows windows_{this};
  PhoneWindow phone_;
  std::unique_ptr<Ticker> ticker_;
  std::unique_ptr<ClientMainView> main_;
  std::map<WindowHandle, std::unique_ptr<ConversationView>> views_;
  std::vector<std::unique_ptr<ConversationView>> closed_;  // gone windows, freed at a tick
  std::map<Text, size_t> noted_;                           // messages seen per conversation
  std::vector<Text> slots_;                                // buyers by screen place (empty: free)
  CommandFile commands_;
  LogFile phoneLog_, chatLog_, inputLog_, statsLog_;
  RECT mainPlace_ = {};    // the client's main window
  POINT phonePlace_ = {};  // the phone (the relay conversation goes under it)
  SIZE phoneScreen_ = {PhoneWindow::kWidth, PhoneWindow::kHeight};
  int buyersLeft_ = 0;  // the grid of buyers' windows
  // On the demo's desk: the buyers in one row from buyersLeft_, at this top and size; the
  // places of relayhost's and 改价's windows, and whether each has been moved there.
  int buyersTop_ = 0;
  SIZE buyerSize_ = {};
  POINT relayhostPlace_ = {}, pricetoolPlace_ = {};
  bool relayhostPlaced_ = false, pricetoolPlaced_ = false;
  bool started_ = false;
  uint32_t startTick_ = 0;
  uint32_t lastSecond_ = 0;
  Text problem_;
  bool closing_ = false;
  bool syncing_ = false;
};

}  // namespace ssz
