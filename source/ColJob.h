#pragma once
// CColJob: one piece of source text for the colouring thread (WM_APP_NOTIFY code 54): a
// node's start tag (kind 1), one run of its content (kind 2) or its end tag (kind 3), as
// read from the source view. The thread attaches the styled text and sends the job to the
// main frame (code 55), which applies and frees it. A job with nothing to colour is freed
// by its builder and never sent.
#include <memory>

#include "platform/mfc/String.h"
#include "source/PasteAttr.h"

class CColJob {
 public:
  CString text;
  CString text2;      // the same text, set only with a child index
  int child = -1;     // kind 2: the node after which the run begins; -1 before the first child
  int node = -1;      // the element-tree node; -1 when none
  CString tag;        // the node's tag name as the tree holds it
  int kind = -1;      // 1 start tag, 2 content run, 3 end tag
  std::unique_ptr<CPasteAttrA> styled;  // made by the colouring thread
};
