#pragma once
// key_job: a completion job for the completion thread (WM_APP_NOTIFY code 14): the character
// just typed and the element-tree node the caret stands in, with its source text taken
// before the character went in: in the record (only up to the caret for a caret near the
// start of a large text), or, for a large text, in the completion analysis's held pieces
// (CSourcePieces), which the record hands it over to once and names afterwards. A heap record; the completion thread frees it.
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "source/SourcePieces.h"
#include "text/BinderArray.h"
#include "text/StrArray.h"

struct key_job {
  WCHAR typed = 0;     // one of < > blank = : . # / (
  CString text;        // the node's source text, or its first characters up to the caret at
                       // least; empty when `piece` names it held or hands it over shared
  int key = -1;        // the node's index, also the key of the thread's analysis cache
  int caret = -1;      // the caret's offset inside the text
  CStrArray ancestors; // tag names of the node's element and its ancestors, the element first
  int start = -1;      // where the node's text begins in the source view's text
  CTextEditRun edits;  // the view's edits since its last job; the text is the one after them
  piece_ref piece;     // with a start: how the text travels (in the record, or held)
};
