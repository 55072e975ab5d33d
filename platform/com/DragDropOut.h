#pragma once
// The part of a drag of our own that goes out to other programs' windows: while the pointer
// is over none of the program's windows, the display (when it shows other programs) offers
// the dragged data there and says what the window under the pointer would do with it.
#include "platform/com/DataObject.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/WinTypes.h"

class CDragOut {
 public:
  // `answers` hears WM_NULL when the other program's window answers (IForeignDragSource).
  CDragOut(IDataObject* data, DWORD okEffects, HWND answers) : m_data(data), m_ok(okEffects), m_answers(answers) {}
  ~CDragOut();
  CDragOut(const CDragOut&) = delete;
  CDragOut& operator=(const CDragOut&) = delete;

  // Follows the pointer to `screen`; true while it is off the program's windows and the
  // display carries the drag there. Coming back leaves the other program's window.
  bool Track(POINT screen, DWORD keyState);
  bool IsOut() const { return m_out; }
  // What the other program's window under the pointer last said it would take.
  DWORD Effect() const { return m_out ? m_effect : 0; }
  // Drops there; the effect the other program performed (within the allowed effects).
  DWORD Drop();
  void Leave();

 private:
  IDataObject* m_data;
  DWORD m_ok;
  HWND m_answers;
  IForeignDragSource* m_source = nullptr;  // once the data is offered
  bool m_tried = false;                    // offering was tried (it is tried once per drag)
  bool m_out = false;
  DWORD m_effect = 0;
};
