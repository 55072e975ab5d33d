#pragma once
// CTipWinThread2: the tip thread. For every mouse move over the source view the view posts a
// cursor packet (code 11): the source text of the element-tree node under the mouse and the
// character there. The thread explains the tag, attribute, value or CSS token at that place and
// posts a tip packet to the main frame, which shows it in the status bar and the tip window.
// Moves to another character of a text that already has its tip cost one comparison (of the
// texts, or of the stamps of a held text).
//
// Threads: made and destroyed on the UI thread (CRichSView::StartTipThread and StopTipThread);
// PreTranslateMessage, TipStep and ExitInstance run on the tip thread, which alone touches the
// last packet and the tip-made flag. The view's tip analysis cache is reached through the view,
// under its lock. Packets change owner with the message that carries them.
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinThread.h"
#include "source/SourcePieces.h"
#include "text/BinderArray.h"

class CRichSView;

class CTipWinThread2 : public CWinThread {
 public:
  // A heap record made by the source view (CRichSView::PostCursorPacket), freed by the thread.
  class cursor_packet : public CObject {
   public:
    CString text;                  // the source text of the node under the mouse; empty when
                                   // `piece` names it held by the tip cache
    int key = -1;                  // that node's index; -1 when there is none
    int offset = -1;               // the character under the mouse inside the text
    CRichSView* view = nullptr;    // the window that asked; its tip analysis cache is used
    int start = -1;                // where the text begins in the view's text; -1: another text
    CTextEditRun edits;            // with a start: the view's edits since its last packet
    piece_ref piece;               // with a start: how the text travels (in the packet, or held)
  };

  // A heap record made by the thread, freed by the main frame.
  class tip_packet : public CObject {
   public:
    CString title;      // the token at the offset, then the tip's title
    CString content;    // the explanation
    CString attrName;   // attribute or CSS property there; the tip window's colour test
    CString attrValue;  // its value
    CString tagName;    // the tag name of the analysis node there
  };

  // Tips are posted to `frame`.
  explicit CTipWinThread2(HWND frame);

  BOOL InitInstance() override { return TRUE; }
  // Codes 11 and 65; TRUE for those, every other message passes.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Frees the cursor packets still queued when the thread is told to end.
  int ExitInstance() override;

  // One cursor packet (owned from the call on; it may go back to the thread's own queue).
  void TipStep(cursor_packet* packet);
  // The tip for a packet's place, without the step's bookkeeping.
  static void MakeTip(const cursor_packet& packet, tip_packet& tip);

  int IsTipMade() const { return m_tipMade; }

 private:
  HWND m_frame;
  cursor_packet m_last;
  long long m_lastStamp = 0;  // the stamp of the held text of the last packet; 0: its own text
  int m_tipMade = 0;
};
