// The chat client's own main window ("阿里旺旺 - <seller>"): a frame of the client's class
// that the relay passes over by its title. The simulator shows its contacts there, and the
// scene: what has been played and what comes next.
#pragma once

#include <windows.h>

#include <vector>

#include "chatsim/win32/gdi.h"
#include "chatwindows/chat_windows.h"
#include "chatworld/chat_world.h"

namespace ssz {

struct ContactRow {
  WindowHandle handle = 0;
  Text name;
  Text last;  // the newest message, for a preview
};

struct SceneStatus {
  Text title;                  // the scene file's name
  Text state;                  // "正在播放 0:42", "等待…"
  std::vector<Text> upcoming;  // "0:45  buyer_a: 你好"
  Text problem;                // the newest error of the scene or the control channel
  bool canStart = false;       // waiting: the start button is shown
};

class MainWindowModel {
 public:
  virtual ~MainWindowModel() = default;
  virtual std::vector<ContactRow> Contacts() const = 0;
  virtual SceneStatus Status() const = 0;
  virtual void Activate(WindowHandle conversation) = 0;
  virtual void StartScene() = 0;
};

class ClientMainView {
 public:
  ClientMainView(FakeChatWindows& windows, ChatWorld& world, WindowHandle handle,
                 MainWindowModel& model);
  ~ClientMainView();
  ClientMainView(const ClientMainView&) = delete;
  ClientMainView& operator=(const ClientMainView&) = delete;

  HWND frame() const { return frame_; }
  WindowHandle handle() const { return handle_; }
  void Refresh();
  void Forget() { frame_ = nullptr; }
  // Moves the window to `outer` (screen coordinates of its frame).
  void Place(const RECT& outer);

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void Paint();
  void Click(POINT point);
  int PanelHeight(const RECT& client) const;

  ChatWorld& world_;
  WindowHandle handle_;
  MainWindowModel& model_;
  HWND frame_ = nullptr;
  HWND startButton_ = nullptr;
  std::vector<std::pair<RECT, WindowHandle>> rows_;  // at the last paint
  Font textFont_ = UiFont(17);
  Font smallFont_ = UiFont(17);
  Font nameFont_ = UiFont(17, true);
  Font titleFont_ = UiFont(24, true);
};

}  // namespace ssz
