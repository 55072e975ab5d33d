#pragma once
// The engine caret of one page: where it stands (live with the page), whether it is
// shown, and its blinking. The blink is read from the clock (platform/base/Time.h):
// a shown caret is lit for the system's blink time from the moment it was shown or
// moved, then dark as long, and so on. In a window a timer repaints it at each
// change; without one, each painting draws it as the clock says. Left where it is for
// kRestAfter, it stops blinking and stays lit (the timer stops), as the desktop's caret
// does, so a page left alone is not painted again.
#include "platform/com/ComPtr.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

namespace engine {

class Document;
class MarkupPointer;
struct CaretPlace;

class CaretBlink {
 public:
  static constexpr DWORD kRestAfter = 5000;

  explicit CaretBlink(Document* document);
  ~CaretBlink();
  CaretBlink(const CaretBlink&) = delete;
  CaretBlink& operator=(const CaretBlink&) = delete;

  void moveTo(const Boundary& position);
  void setVisible(bool visible);
  bool visible() const { return m_visible; }
  // Where the caret shows; false when it stands nowhere laid out.
  bool place(CaretPlace& out);
  // The client rectangle the caret is drawn in; empty when it is not placed.
  RECT clientRect();
  // Shown and in the lit half of its blink, or resting.
  bool litNow() const;
  void paint(HDC dc);

  // The page's window changed (PaintState::setWindow): the blink timer follows it.
  void windowChanged(HWND previous);

 private:
  void restart();
  void arm();
  void disarm();
  static void OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

  Document* m_document;
  CComPtr<MarkupPointer> m_position;
  bool m_visible = false;
  DWORD m_phaseStart = 0;
  HWND m_timerWindow = nullptr;  // the window whose timer blinks the caret
};

}  // namespace engine
