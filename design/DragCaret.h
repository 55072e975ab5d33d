#pragma once
// CDragCaret: the drop caret, a black-on-yellow one-character highlight that marks the insertion
// point while something is dragged over the design view. It moves with MoveToPoint and takes
// dropped text and HTML with PutText and PutHtml; it records no location.
//
// Threads: UI thread only.
#include "design/Sel.h"

class CDragCaret : public CSel {
 public:
  explicit CDragCaret(ISelOwner* owner);

  // Shown: the one character after the caret position highlighted; else nothing.
  void Show() override;
  void Open();
  void Close();
  int IsOpen() const { return shown; }

  int shown = 0;
};

// 1 when the drop caret's start lies within the selection, both ends included.
int DropCaretInSelection(const CSel& selection, const CDragCaret& drop);
