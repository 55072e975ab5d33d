#pragma once
// What the frame keeps while a page opens: the full update under way in slices
// (MainFrame_OpenSlices.cpp), the input held until the page is shown
// (MainFrame_OpenInput.cpp), and the text the page was read from. Included by the frame's
// files of the open, its full updates and its waits only.
//
// Threads: UI thread only, like the frame.
#include <array>
#include <deque>
#include <exception>
#include <memory>

#include "app/MainFrame.h"
#include "platform/com/ComPtr.h"
#include "source/ETreeBuilder.h"
#include "source/ETreeMapper.h"
#include "source/ETreeWriter.h"

class CETreeImpl;
class CETreeNodeView;

struct CMainFrame::COpenSlices {
  // The frame's timers: the slices and the handing on of held input (elapse 0: a timer is the
  // last message the loop takes, so every key, click and paint waiting goes first), and the
  // watch over a hold.
  static constexpr UINT_PTR kSliceTimer = 0x5153;
  static constexpr UINT_PTR kWatchTimer = 0x5154;
  static constexpr UINT kWatchInterval = 500;

  // The update under way: the tree being read by `builder`, then its source written by `writer`,
  // or the text it was read from shown by `mapper` (see openedText).
  bool running = false;
  std::unique_ptr<CETreeBuilder> builder;
  std::unique_ptr<CETreeWriter> writer;
  std::unique_ptr<CETreeMapper> mapper;
  // The update was asked for outside an open (the [↓] button): it holds the input itself, from
  // its first slice to its end.
  bool ownHold = false;
  CComPtr<IHTMLDocument2> document;
  CRichSView* edit = nullptr;
  bool waitCursor = false;
  // Counts the slices run, for the watch over the hold.
  unsigned progress = 0;

  // The status bar's text while the page opens.
  CString openingText;
  // The text the design page is being made from: the file being opened, as read, or the
  // source text the design view is reloading (the [↑] update). The full update that follows
  // lays the element tree over it and shows it in the source view, instead of the design
  // page's rendering, so that neither rewrites what the user wrote (`keepOpenedText` until that
  // update took it; for a reload only while the source view still shows that text).
  CString openedText;
  bool keepOpenedText = false;
  bool openedTextIsSource = false;
  // The reload's update found the source text as it was and left it standing: nothing of the
  // text changed, so its undo history stays (read and cleared when the update completes).
  bool sourceKept = false;
  // The page the design view showed when the open or reload began: an update of it that comes
  // late (its load was still under way on a busy machine) is not the opened page's, and leaves
  // the text to the update that is.
  CComPtr<IHTMLDocument2> openedOver;
  // The full update after an open or a reload, its tree built: a mapper to lay the tree over
  // that text, its walk not begun; null when there is no such text, and the tree is to be
  // written as for any full update. The text is taken either way.
  std::unique_ptr<CETreeMapper> TakeOpenedText(CETreeImpl& tree, CETreeNodeView& view, IHTMLDocument2* document);
  // The mapper's writing ended: whether the view shows the text (else the tree is to be
  // written instead).
  bool EndOpenedText(CETreeMapper& written);
  // The two at once, the text written whole: false when the tree is to be written instead.
  bool ShowOpenedText(CETreeImpl& tree, CETreeNodeView& view, IHTMLDocument2* document);
  // The text being mapped is the source text the design view reloaded.
  bool mappingSource = false;
  // The input held, oldest first, each message with the key state as its retrieval left it
  // (what its handlers and the accelerators read); `released` once the open it was held for
  // ended (or none is under way), `replaying` while one of it is being handed on.
  struct CHeld {
    MSG msg;
    std::array<BYTE, 256> keys;
  };
  std::deque<CHeld> kept;
  bool released = true;
  bool replaying = false;
  // The watch: when the open last moved on (the program's clock), and what it showed then.
  DWORD movedAt = 0;
  unsigned seenProgress = 0;
  CString seenReadyState;
};

// Runs `action` when the scope is left by an exception (and only then): a step of the open
// that throws ends the open, so the input held for it is not held for ever.
template <class Action>
class COnThrow {
 public:
  explicit COnThrow(Action action) : m_action(std::move(action)) {}
  ~COnThrow() {
    if (std::uncaught_exceptions() > m_count) m_action();
  }
  COnThrow(const COnThrow&) = delete;
  COnThrow& operator=(const COnThrow&) = delete;

 private:
  Action m_action;
  int m_count = std::uncaught_exceptions();
};
