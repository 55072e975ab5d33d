#pragma once
// What the source edit control needs of the window that owns the open document (the main
// frame): the edit road for typing. The main frame implements it and links itself with
// CRichSView::SetHost once both exist; until then the control edits its text alone.
#include "foundation/FrameRoles.h"

class CSLog;

class IRichSViewHost {
 public:
  virtual ~IRichSViewHost() = default;
  // A key or an input-method result changed the source text: the document is marked; the
  // source queue carries the change to the page, and its undo step comes with the colours.
  virtual void CommitTyping() = 0;
  // The caret history of the source view, or null while there is none.
  virtual CSLog* GetCaretHistory() { return nullptr; }
  // The frame's roles, for the control's menus, find dialog and drops (none without a frame).
  virtual FrameRoles Roles() { return {}; }
};
