#pragma once
// CColThread: the source view's colouring thread. Each job (WM_APP_NOTIFY code 54, a heap
// CColJob) carries the text of one start tag, end tag or content run; the thread analyses
// it, attaches the styled ranges and posts the job to the result window (code 55), which
// applies and frees it. Typing is never slowed by the analysis.
//
// Threads: the object is made and destroyed on the UI thread (CRichSView::StartColourThread
// and StopColourThread); everything else runs on the colouring thread itself. A job belongs
// to one thread at a time: it passes with its message. The only shared data it reads are
// the display styles (read under their lock) and the tag vocabulary, loaded on the UI thread
// before the thread starts and read-only afterwards.
#include <memory>

#include "platform/mfc/String.h"
#include "platform/mfc/WinThread.h"
#include "text/TagAnal.h"

class CClassStyleMemo;
class CColJob;
class CPasteAttrA;

// The colouring analyser: one tag analyser, used by the colouring thread only.
class CColAnal {
 public:
  CColAnal();
  ~CColAnal();
  CColAnal(const CColAnal&) = delete;
  CColAnal& operator=(const CColAnal&) = delete;

  // Gives the job a styled text of its text with the coloured ranges and their display
  // attributes; the content of a STYLE element gets no ranges.
  void Colour(CColJob& job);

 private:
  // Each range's attributes from the display style of its class in the tag's context.
  void BuildAttrs(CPasteAttrA& styled, const CString& tag);

  CTagAnal2 m_tags;
  // The display styles of class and tag pairs read for earlier jobs, kept while the settings'
  // class styles stay as they were (their revision).
  std::unique_ptr<CClassStyleMemo> m_styles;
  unsigned m_stylesRevision = 0;
};

class CColThread : public CWinThread {
 public:
  // Results are posted to `resultWnd`.
  explicit CColThread(HWND resultWnd);
  ~CColThread() override;

  BOOL InitInstance() override { return TRUE; }
  // Handles code 54 and answers TRUE; every other message passes.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Frees the jobs still queued when the thread is told to end.
  int ExitInstance() override;

  // The job's location and text equal the last coloured job's, or it has no node or no
  // text: nothing new to colour.
  int IsDropped(const CColJob& job) const;
  // Drop test, colouring and hand-over of one job (owned from the call on).
  void HandleJob(CColJob* job);

 private:
  HWND m_result;
  CString m_lastText;
  int m_lastNode = -1;
  int m_lastChild = -1;
  int m_lastKind = -1;
  CColAnal m_anal;
};
