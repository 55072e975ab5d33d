#pragma once
// CMoveWnd: a control of a resizable dialog that moves or stretches with the dialog. The
// dialog subclasses its control as a CMoveWnd in OnInitDialog and anchors it; from then on
// the dialog's resize notification (APN_PARENT_RESIZED) places it by the anchor rule.
//
// Threads: UI thread.
#include "foundation/MoveAnchor.h"
#include "platform/mfc/Wnd.h"

class CMoveWnd : public CWnd {
 public:
  CMoveWnd() = default;

  // Subclasses the dialog's control and anchors it.
  BOOL SubclassAndAnchor(UINT controlId, CWnd* dialog, int anchors);
  // Records the window's place and its parent's client size for later resizes.
  void SetAnchor(int anchors);

  CMoveAnchor m_anchor;

 protected:
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
