// Every text of both programs' windows is whole at 96, 120, 144 and 192 dpi: each label,
// caption, button and check box, measured in the font it is drawn in, against the space its
// box or control gives it. A text may wrap where its box holds several lines; it may not run
// past the box's side or foot.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "base/text.h"
#include "base/win32/gdi_objects.h"
#include "pricetool/pricetool_texts.h"
#include "pricetool/win32/form1_window.h"
#include "ui/win32/bgwin_window.h"

namespace ssz {
namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

// Where a text is drawn: the room it has and how DrawText lays it out there.
struct Placed {
  std::wstring where;  // for the failure message
  std::wstring text;
  HFONT font;
  int width, height;
  UINT format;
};

std::wstring Wide(TextView text) { return std::wstring(text.begin(), text.end()); }

std::string Utf8(const std::wstring& text) { return ToUtf8(Text(text.begin(), text.end())); }

// The room a text needs, laid out as `format` says in a box `width` wide: wider than the box
// when a line cannot be broken, higher when the lines do not fit.
SIZE Needed(const Placed& p) {
  const WindowDc screen(nullptr);
  const MemoryDc dc(screen.get());
  Selected font(dc.get(), p.font);
  RECT r{0, 0, p.width, 0};
  const UINT kept = p.format & (DT_SINGLELINE | DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS);
  DrawTextW(dc.get(), p.text.c_str(), static_cast<int>(p.text.size()), &r,
            kept | DT_CALCRECT | DT_NOPREFIX);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Every text that is cut, one line each.
std::string CutTexts(const std::vector<Placed>& placed) {
  std::ostringstream cut;
  for (const Placed& p : placed) {
    const SIZE needed = Needed(p);
    if (needed.cx <= p.width && needed.cy <= p.height) continue;
    cut << Utf8(p.where) << " \"" << Utf8(p.text) << "\": needs " << needed.cx << "x" << needed.cy
        << " px, has " << p.width << "x" << p.height << "\n";
  }
  return cut.str();
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// A static control, a push button, a check box or an option button as the system draws its
// caption: a static wraps at its width; a button keeps its edges, a check box or option
// button its box and the gap after it. Other controls: nothing.
void AddControl(HWND control, int dpi, const std::wstring& where, std::vector<Placed>& placed) {
  const std::wstring kind = ClassOf(control);
  RECT client{};
  GetClientRect(control, &client);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const std::wstring text = WindowText(control);
  if (!_wcsicmp(kind.c_str(), L"STATIC")) {
    placed.push_back({where, text, font, client.right, client.bottom, DT_WORDBREAK});
    return;
  }
  if (_wcsicmp(kind.c_str(), L"BUTTON")) return;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  const int edge = MulDiv(3, dpi, 96);
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    placed.push_back(
        {where, text, font, client.right - 2 * edge, client.bottom - 2 * edge, DT_SINGLELINE});
    return;
  }
  // The box is 13 pixels at 96 dpi; the caption starts half a "0" after it.
  const WindowDc screen(nullptr);
  const MemoryDc dc(screen.get());
  Selected selected(dc.get(), font);
  SIZE zero{};
  GetTextExtentPoint32W(dc.get(), L"0", 1, &zero);
  const int box = MulDiv(13, dpi, 96) + zero.cx / 2;
  placed.push_back({where, text, font, client.right - box, client.bottom, DT_SINGLELINE});
}

std::vector<Placed> RelayhostTexts(int dpi) {
  BgwinWindow window{GetModuleHandleW(nullptr), L"."};
  std::vector<Placed> placed;
  if (!window.Create(dpi)) {
    ADD_FAILURE() << "relayhost's window was not created at " << dpi << " dpi";
    return placed;
  }
  for (const BgwinWindow::DrawnText& t : window.DrawnTexts())
    placed.push_back({L"relayhost page " + std::to_wstring(t.page), Wide(t.text), t.font,
                      t.box.right - t.box.left, t.box.bottom - t.box.top, t.format});
  int page = 0;
  for (HWND p = FindWindowExW(window.hwnd(), nullptr, BgwinWindow::kPageClassName, nullptr); p;
       p = FindWindowExW(window.hwnd(), p, BgwinWindow::kPageClassName, nullptr), ++page)
    for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      AddControl(c, dpi, L"relayhost page " + std::to_wstring(page), placed);
  // The fonts belong to the window: measured before it goes.
  const std::string cut = CutTexts(placed);
  EXPECT_EQ(cut, "") << "relayhost at " << dpi << " dpi";
  return placed;
}

class IdleArea : public BrowserArea {
 public:
  void Attach(HWND) override {}
  LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM, bool& handled) override {
    handled = false;
    return 0;
  }
  void OnVisible(bool) override {}
};

void CheckPriceToolTexts(int dpi) {
  testing::MemorySettings settings;
  IdleArea area;
  Form1Window window{GetModuleHandleW(nullptr), settings, area, [] { return 1000u; }, [] {}, false};
  ASSERT_TRUE(window.Create(SW_HIDE, dpi));
  KillTimer(window.hwnd(), Form1Window::kTimer1);  // the cycle is not under test
  std::vector<Placed> placed;
  for (HWND c = GetWindow(window.hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgCtrlID(c) != Form1Window::kLabel1Id) AddControl(c, dpi, L"改价", placed);
  // Label1, with each of the states it shows.
  const HWND label1 = GetDlgItem(window.hwnd(), Form1Window::kLabel1Id);
  ASSERT_TRUE(label1);
  for (const TextView state : {kStateAtStart, kStateLogin, kStateLoggedIn, kStateNoOrders}) {
    SetWindowTextW(label1, Wide(state).c_str());
    AddControl(label1, dpi, L"改价 Label1", placed);
  }
  EXPECT_EQ(CutTexts(placed), "") << "改价 at " << dpi << " dpi";
}

TEST(TextFitTest, EveryTextOfRelayhostsPagesIsWholeAtEveryResolution) {
  for (const int dpi : kDpis) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const std::vector<Placed> placed = RelayhostTexts(dpi);
    // Labels, captions and the wizard's check boxes: nothing measured is no measure.
    EXPECT_GT(placed.size(), 80u);
  }
}

TEST(TextFitTest, EveryTextOfThePriceToolsWindowIsWholeAtEveryResolution) {
  for (const int dpi : kDpis) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    CheckPriceToolTexts(dpi);
  }
}

}  // namespace
}  // namespace ssz
