// Drags of selected source text and drops into the source view: the control runs its own
// drag so that moving or copying text goes through the editing primitives, which keep the
// element tree in step.
#include "foundation/DataObj.h"
#include "foundation/IViewSync.h"
#include "design/InterDropTarget.h"
#include "foundation/RichEditFormat.h"
#include "source/RichEditOleCallback.h"
#include "source/RichSView.h"

namespace {

constexpr COLORREF kYellow = 0x0000FFFF;

}  // namespace

void CRichSView::InstallDragDrop() {
  if (!GetSafeHwnd()) return;
  if (!m_oleCallback) {
    m_oleCallback = new CRichEditOleCallback(this);
    SetOLECallback(m_oleCallback);
  }
  if (!m_dropTarget) {
    CComPtr<CInterDropTarget> target(new CInterDropTarget(this));
    if (target->Register(GetSafeHwnd())) m_dropTarget = target.p;
  }
}

CRichEditOleCallback* CRichSView::GetOleCallback() const {
  return static_cast<CRichEditOleCallback*>(m_oleCallback.p);
}

void CRichSView::BeginOwnDrag() {
  m_ownDrag = 1;
  m_dragRange = Selection();
}

void CRichSView::EndOwnDrag() {
  m_ownDrag = 0;
  m_dragRange = CHARRANGE{0, 0};
}

void CRichSView::MoveCaretToPoint(POINT point) {
  const int at = CharFromPos(CPoint(point.x, point.y));
  SetSel(at, at);
}

BOOL CRichSView::IsCaretInOwnDrag() const {
  const LONG caret = Selection().cpMin;
  return caret > m_dragRange.cpMin && caret < m_dragRange.cpMax;
}

void CRichSView::HighlightRange(int a, int b, COLORREF colour) {
  Select(a, b);
  CRichEditFormat(this).SetBackColor(colour, FALSE);
}

void CRichSView::HighlightRange(int a, int b) {
  Select(a, b);
  CRichEditFormat(this).SetSelectionAutoBackColor();
}

void CRichSView::RunOwnDrag(CRichEditOleCallback& callback) {
  ClearDroppedInSource();
  const CHARRANGE r0 = Selection();
  const int s0 = r0.cpMin, e0 = r0.cpMax, len = e0 - s0;
  const CString draggedText = GetRangeText(s0, e0);
  CComPtr<CDataObj> data;
  callback.BuildDataObject(&data.p);
  CComQIPtr<IDropSource> source(static_cast<IDataObject*>(data.p));
  BeginOwnDrag();
  HighlightRange(s0, e0, kYellow);
  DWORD effect = DROPEFFECT_NONE;
  if (data && source) ::DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  EndOwnDrag();

  const CHARRANGE r1 = Selection();
  const int s1 = r1.cpMin, e1 = r1.cpMax;
  const BOOL here = IsDroppedInSource() != 0;
  // The drop inserted len characters at s1 - len; the dragged text moved when that was before it.
  CHARRANGE dragged{s0 + len, e0 + len};
  CHARRANGE dropped{s1, e1};
  if (s0 < s1 - len) {
    dragged = CHARRANGE{s0, e0};
    dropped = CHARRANGE{s1 - len, e1 - len};
  }
  // A move deletes only the dragged text: when the drop did not insert it where the
  // selection says, nothing is deleted rather than the wrong characters.
  if (effect == DROPEFFECT_MOVE && here &&
      (GetRangeText(dragged.cpMin, dragged.cpMax) != draggedText ||
       GetRangeText(s1 - len, s1) != draggedText))
    effect = DROPEFFECT_COPY;
  Select(dragged.cpMin, dragged.cpMax);
  if (effect == DROPEFFECT_MOVE) {
    if (here) {
      ReplaceSel(u"");
      // The moved text may have taken the drag's background from its neighbour.
      HighlightRange(dropped.cpMin - len, dropped.cpMin);
      Select(dropped.cpMin, dropped.cpMax);
    } else {
      Select(s0, e0);
      ReplaceSel(u"");
    }
  } else if (here) {
    HighlightRange(dragged.cpMin, dragged.cpMax);
    HighlightRange(s1 - len, s1);
    Select(s1, e1);
  } else {
    HighlightRange(s0, e0);
  }
  // A move that took the text away is an edit of its own, after the drop's: the page waits for
  // the full update. Any other drag changed nothing here and only marks its place in the
  // history.
  if (IViewSync* sync = GetFrameRoles().sync)
    sync->CommitEdit(CEditCommit{false, effect == DROPEFFECT_MOVE ? CEditCommit::Follow::AtFullUpdate : CEditCommit::Follow::HistoryMark,
                                 nullptr, u"DnD"});
}
