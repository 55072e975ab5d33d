#pragma once
// CSplitterMoveWnd: a splitter inside a resizable dialog that follows the dialog by the
// anchor rule.
//
// Threads: UI thread.
#include "foundation/MoveAnchor.h"
#include "platform/mfc/SplitterWnd.h"

class CSplitterMoveWnd : public CSplitterWnd {
 public:
  CSplitterMoveWnd() = default;

  void SetAnchor(int anchors);

  CMoveAnchor m_anchor;

 protected:
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
