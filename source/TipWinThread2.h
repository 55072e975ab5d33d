#pragma once
// CTipWinThread2's records. The tip thread takes a cursor packet for every mouse move over
// the source view and answers with a tip; the packet is a heap record that the thread frees.
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CRichSView;

class CTipWinThread2 {
 public:
  class cursor_packet : public CObject {
   public:
    CString text;                  // the source text of the node under the mouse
    int key = -1;                  // that node's index; -1 when there is none
    int offset = -1;               // the character under the mouse inside the text
    CRichSView* view = nullptr;    // the window that asked
  };
};
