#pragma once
// CMovRichEdit: a rich-text control of a resizable dialog that follows the dialog by the
// anchor rule, and knows whether an input-method composition is in progress in it.
//
// Threads: UI thread.
#include "foundation/MoveAnchor.h"
#include "platform/mfc/RichEditCtrl.h"

class CMovRichEdit : public CRichEditCtrl {
 public:
  CMovRichEdit() = default;

  BOOL SubclassAndAnchor(UINT controlId, CWnd* dialog, int anchors);
  void SetAnchor(int anchors);

  CMoveAnchor m_anchor;
  int m_composing = 0;  // 1 while a composition is in progress

 protected:
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
  LRESULT OnImeEndComposition(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
