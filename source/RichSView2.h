#pragma once
// CRichSView2: the read-only rich edit of the analysis window that shows the formatted
// source of one element, copied as RTF from the source edit control. Which element is
// selected is the analysis window's to say; it passes the node index.
//
// Threads: UI thread only.
#include "platform/mfc/RichEditCtrl.h"

class CRichSView;

class CRichSView2 : public CRichEditCtrl {
  DECLARE_DYNAMIC(CRichSView2)

 public:
  // Copies the source range [start, end] of the source control, formats included, and
  // leaves the source control's selection as it was; FALSE when nothing was copied.
  BOOL ShowSourceRange(CRichSView& source, int start, int end);
  // The source of the source control's element-tree node of that index; FALSE (the pane
  // keeps what it shows) when there is no such node.
  BOOL ShowNodeSource(CRichSView& source, int index);
};
