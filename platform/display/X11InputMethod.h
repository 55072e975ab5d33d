#pragma once
// The desktop's input method (XIM) for the X windows of the display. Where the input method
// can, its pre-edit is the program's (on the spot): what it composes reaches the program as
// the input method manager's composition, drawn by the manager's composition window at the
// place the program asked for (ImmSetCompositionWindow, else the caret). Otherwise the input
// method draws it over that spot itself. What it commits reaches the program as the
// manager's result string. Without an input method (none running, or none for the locale)
// keys are looked up plainly.
//
// Threads: an object is used under the display's lock only (every member makes Xlib calls).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/X11Preedit.h"

#include "platform/win/WinTypes.h"

typedef struct _XDisplay Display;
typedef struct _XIM* XIM;
typedef struct _XIC* XIC;
typedef union _XEvent XEvent;

class CX11InputMethod {
 public:
  explicit CX11InputMethod(Display* display);
  ~CX11InputMethod();
  CX11InputMethod(const CX11InputMethod&) = delete;
  CX11InputMethod& operator=(const CX11InputMethod&) = delete;

  // The events the input method needs an X window to select (0 without one).
  long EventMask() const { return m_eventMask; }
  // Makes or ends the input context of an X window.
  void AddWindow(unsigned long window);
  void RemoveWindow(unsigned long window);
  // The window got or lost the keyboard focus.
  void Focus(unsigned long window, bool in);
  // The pre-edit goes at `spot` (the window's coordinates, the baseline's left end).
  void Place(unsigned long window, POINT spot);

  enum class Lookup { Nothing, Key, Committed };
  // What a key press (an X event of type KeyPress) means: a key (typing `text`, maybe empty) or text the input method
  // committed. The keysym is set for keys.
  Lookup LookupKey(XEvent& keyPress, std::u16string* text, unsigned long* keysym);
  // The injections of the compositions the input method's callbacks reported since the last
  // call, appended in order (run them once the display's lock is released).
  void TakePending(std::vector<std::function<void()>>& inputs);
  // Whether the pre-edit is the program's.
  bool IsOnTheSpot() const;
  // Whether the input method may be composing in the focused window's context: known on the
  // spot, unknowable where it draws the pre-edit itself.
  bool MayBeComposing() const;
  // Tells the input method of the focused window to forget what it is composing; answers
  // what it was composing, as far as it says.
  std::u16string Forget();

 private:
  struct Context {
    XIC ic = nullptr;
    POINT spot{-1, -1};
    std::unique_ptr<CX11Preedit> preedit;  // on the spot only; its address is the callbacks'
  };
  Display* m_display;
  XIM m_im = nullptr;
  unsigned long m_style = 0;
  long m_eventMask = 0;
  std::map<unsigned long, Context> m_contexts;
  unsigned long m_focused = 0;  // the X window whose context has the keyboard
};
