#pragma once
// IPageEdits: how a change of the page enters the document: the one road of an edit (which
// marks the document, brings the other view in step and takes the undo step), the design
// view's style setters, undo and redo. A view, panel, window, dialog or insertion command that
// changes the page is handed this role when it is made.
//
// Threads: UI thread only.
#include "foundation/IViewSync.h"
#include "platform/win/WinTypes.h"

struct IHTMLElement;

class IPageEdits {
 public:
  virtual ~IPageEdits() = default;

  // The edit is done: the document is marked, the other view follows as the edit says, and
  // exactly one undo step is taken for it.
  virtual void CommitEdit(const CEditCommit& edit) = 0;
  // The design view's setter of one property over its selection; gives the element whose source
  // must be regenerated (null when none).
  virtual void ApplyInlineStyle(LPCWSTR property, LPCWSTR value, IHTMLElement** element) = 0;
  // The design view's stepper: adds `step` to a numeric property of the selected element, or of
  // the elements the selection covers; gives the element whose source must be regenerated.
  virtual void StepBlockStyle(LPCWSTR property, int step, IHTMLElement** element) = 0;
  // After Enter, Backspace, Delete, paste or cut in the design view: the element tree analyses
  // afresh the node of the element at the design selection's start.
  virtual void ReanalyseSelectedElement() {}
  // Before markup goes in at the source caret while the design view is active: the design
  // caret, or its selection, becomes the source's now (carried over by itself it waits for
  // the selection's delay, and a command given right after a click would go in where the
  // caret was before).
  virtual void PlaceSourceCaretAtDesignCaret() {}
  virtual void OnEditUndo() = 0;
  virtual void OnEditRedo() = 0;
};
