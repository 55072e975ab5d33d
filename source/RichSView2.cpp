#include "source/RichSView2.h"

#include "platform/win/Input.h"
#include "source/ByteDataA.h"
#include "source/ETreeNode.h"
#include "source/RichSView.h"

IMPLEMENT_DYNAMIC(CRichSView2, CRichEditCtrl)

BOOL CRichSView2::ShowSourceRange(CRichSView& source, int start, int end) {
  if (!GetSafeHwnd() || !source.GetSafeHwnd() || end < start) return FALSE;
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  CHARRANGE saved{0, 0};
  source.GetSel(saved);
  // The source's selection notice does nothing, so the design view does not follow this
  // passing selection.
  source.SetSel(start, end + 1);
  CByteDataA rtf;
  const BOOL copied = rtf.StreamOutFrom(source, TRUE);
  source.SetSel(saved);
  BOOL shown = FALSE;
  if (copied) {
    // The range starts deeper in the page than the pane's left edge: its indents are made
    // relative to its own first paragraphs.
    rtf.NormalizeRtf();
    shown = rtf.StreamInto(*this, FALSE);
  }
  SetCursor(previous);
  return shown;
}

BOOL CRichSView2::ShowNodeSource(CRichSView& source, int index) {
  CETreeNode* node = source.NodeOfIndex(index);
  if (!node) return FALSE;
  return ShowSourceRange(source, node->m_start, node->m_end);
}
