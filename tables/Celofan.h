#pragma once
// CCelofan: the translucent green marker of the grid overlay over the cell (or cells) a handle
// is dragged to: a layered pop-up at alpha 100 of 255, so the page shows through.
//
// Threads: UI thread only.
#include "platform/mfc/Wnd.h"

class CCelofan : public CWnd {
 public:
  // Hidden, of size 0, owned by the owner's window.
  BOOL Create(CWnd* owner);

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};
