#pragma once
// The tool bar's state and what its two files share: Controls_ToolBar.cpp (layout, pictures,
// painting, buttons and their states, strings and tips) and Controls_ToolBar_Messages.cpp (the
// window procedure). Private to the control.
//
// Threads: a bar's state is touched only by the thread that owns its window.
#include <string>
#include <utility>
#include <vector>

#include "platform/win/CommCtrl.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/Window.h"

namespace controls::toolbar {

constexpr char16_t kStateProperty[] = u"QvToolBarState";
constexpr int kArrowWidth = 14;       // the drop-down arrow beside a button
constexpr int kSeparatorWidth = 8;
constexpr int kPadding = 7;           // a button is its picture and this much

struct Button {
  TBBUTTON data{};
  std::u16string text;  // a text given by pointer (not a string index)
};

struct BarState {
  std::vector<Button> buttons;
  std::vector<HBITMAP> strips;  // 32-bit pictures with alpha, one per TB_ADDBITMAP
  std::vector<int> stripStarts;  // the first image index of each strip
  int imageCount = 0;
  SIZE bitmap{16, 15};
  SIZE button{0, 0};  // 0: the picture and padding
  std::vector<std::u16string> strings;
  DWORD extended = 0;
  HWND notify = nullptr;  // TB_SETPARENT
  int hot = -1;
  TBINSERTMARK mark{-1, 0};
  int pressed = -1;      // the button the mouse holds down
  bool pressedArrow = false;
  bool placing = false;
  HWND tips = nullptr;                 // the tool tip made for TBSTYLE_TOOLTIPS
  std::vector<std::pair<int, RECT>> tipTools;  // its tools now: command and rectangle
  std::u16string tipText;              // the last tip the parent gave by TBN_GETINFOTIP
};

inline BarState* StateOf(HWND hwnd) { return static_cast<BarState*>(GetPropW(hwnd, kStateProperty)); }
inline DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
inline int Count(const BarState& s) { return static_cast<int>(s.buttons.size()); }
inline bool IsSeparator(const Button& b) { return (b.data.fsStyle & BTNS_SEP) != 0; }
inline bool Visible(const Button& b) { return !(b.data.fsState & TBSTATE_HIDDEN); }

inline HWND NotifyTarget(HWND hwnd, const BarState& s) { return s.notify ? s.notify : GetParent(hwnd); }

// Fills the header and sends WM_NOTIFY to the bar's notify window.
LRESULT SendNotify(HWND hwnd, const BarState& s, NMHDR& header, UINT code);

// ---- layout and painting ----

// The text a button shows: its own, or the string its index names.
std::u16string TextOf(const BarState& s, const Button& b);
SIZE ButtonSize(HWND hwnd, const BarState& s);
// Every button's rectangle in one row; hidden buttons are empty.
std::vector<RECT> Layout(HWND hwnd, const BarState& s);
// One button's rectangle of that row, without laying out the buttons after it: a frame asks
// every button's rectangle in turn when it sizes its bars.
RECT ButtonRect(HWND hwnd, const BarState& s, int index);
// Along the top of the parent, as wide as it, unless the styles keep the bar where it is.
void Place(HWND hwnd, BarState& s);
void Paint(HWND hwnd, BarState& s);
// The button index under a point, or -1.
int ButtonAt(HWND hwnd, const BarState& s, POINT p);

// ---- buttons ----

// The index of the button with `command`, or -1.
int IndexOfCommand(const BarState& s, int command);
// Makes `index` the hot button unless the parent declines; answers the previous hot button.
int SetHot(HWND hwnd, BarState& s, int index, DWORD why);
// A TBN_* notification about a button: its command, data and rectangle.
NMTOOLBARW ButtonNotice(HWND hwnd, const BarState& s, int index);
// What a click on a button does: a check button toggles, a check-group button checks itself and
// unchecks its neighbours of the group; then the parent hears the command.
void Press(HWND hwnd, BarState& s, int index);
bool InsertButton(HWND hwnd, BarState& s, int index, const TBBUTTON& data);
void FillInfo(const BarState& s, const Button& b, TBBUTTONINFOW& info);
// Changes one state flag of the button with `command`; FALSE when there is none.
LRESULT ChangeState(HWND hwnd, BarState& s, int command, BYTE flag, bool on);
LRESULT TestState(const BarState& s, int command, BYTE flag);

// ---- pictures, strings and tips ----

int AddBitmap(HWND hwnd, BarState& s, int images, const TBADDBITMAP* add);
int AddStrings(BarState& s, WPARAM wParam, LPARAM lParam);
// Hands the tool tip the mouse messages it watches.
void RelayToTips(HWND hwnd, BarState& s, UINT message, WPARAM wParam, LPARAM lParam);
// The tip asks for a button's text: the parent's TBN_GETINFOTIP answer, or else the parent's
// answer to the tip's own question (which carries the button's command as its id).
LRESULT TipText(HWND hwnd, BarState& s, NMTTDISPINFOW& info);
// What the state holds beyond itself, freed with the window.
void FreeHeld(BarState& s);

}  // namespace controls::toolbar
