/*
 * Draws the drop caret by stretching its range over one character and highlighting it, and tests
 * whether a drop would land in a selection. Open and Close set the flag first, because Show reads
 * it to choose between drawing and hiding.
 */
#include "design/DragCaret.h"

CDragCaret::CDragCaret(ISelOwner* owner) : CSel(owner) {
  highlight.textColor = u"black";
  highlight.backgroundColor = u"yellow";
}

void CDragCaret::Show() {
  if (range.IsEmpty()) return;
  if (shown) {
    // Collapsing to the start first keeps repeated calls at one character instead of growing the
    // range.
    range.Collapse(true);
    range.ExtendByChars(1);
    highlight.SetRange(range);
  } else {
    StopCaret();
    HideHighlight();
  }
}

void CDragCaret::Open() {
  shown = 1;
  if (!range.IsEmpty()) Show();
}

void CDragCaret::Close() {
  shown = 0;
  if (!range.IsEmpty()) Show();
}

int DropCaretInSelection(const CSel& selection, const CDragCaret& drop) {
  if (selection.range.IsEmpty() || drop.range.IsEmpty()) return 0;
  DRange within, dropPoint;
  within.CreateForRange(selection.range);
  selection.CopyTo(within);
  dropPoint.CreateForRange(drop.range);
  drop.CopyTo(dropPoint);
  if (within.IsEmpty() || dropPoint.IsEmpty()) return 0;
  // With a selection of 3 to 7 and a highlight of 7 to 8, only the collapsed point 7 counts as
  // inside.
  dropPoint.Collapse(true);
  // Both ends included: the selection's start not after the drop point, its end not before.
  LONG startSide = 1, endSide = -1;
  within->compareBoundaryPoints(START_TO_START, dropPoint, &startSide);
  within->compareBoundaryPoints(END_TO_END, dropPoint, &endSide);
  return startSide <= 0 && endSide >= 0 ? 1 : 0;
}
