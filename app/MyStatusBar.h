#pragma once
// CMyStatusBar: the main frame's status bar. Four parts: the frame's tips and messages, the
// tag path of the current element, the mouse position over the design view, and an icon that
// tells whether the design and source views are in step. While it exists it is the element
// toolkit's status bar (g_mainFrameStatusBar), which writes the tag path and the position.
//
// Threads: UI thread.
#include "element/ElementViewServices.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/StatusBar.h"

class CFrameWnd;

// The bitmap strip of the synchronisation icons: 16-pixel images side by side.
constexpr UINT IDB_SIGNAL_ICONS = 277;

class CMyStatusBar : public CStatusBar, public IMainFrameStatusBar {
  DECLARE_DYNAMIC(CMyStatusBar)

 public:
  using CIconA = CArray<HICON, HICON>;

  CMyStatusBar() = default;
  ~CMyStatusBar() override;

  // Creates the bar at the bottom of the frame, lays its parts out for the frame's width,
  // loads the icons and shows icon 0; FALSE when the bar cannot be made.
  BOOL CreateForFrame(CFrameWnd* frame);
  // The four parts' right edges for a bar `width` pixels wide.
  void SetParts(int width);
  void LoadSignalIcons();
  // Shows icon `index` (which must exist) in the last part.
  void SetSignalIcon(int index);
  // Views in step.
  void ShowSignal0() { ShowSignalIfLoaded(0); }
  // Design changed, source out of date.
  void ShowSignal1() { ShowSignalIfLoaded(1); }
  // Source changed, design out of date.
  void ShowSignal2() { ShowSignalIfLoaded(2); }
  void ShowSignal3() { ShowSignalIfLoaded(3); }
  // Source restored by undo or redo.
  void ShowSignal4() { ShowSignalIfLoaded(4); }
  // The part's text; drawing flags (SBT_*) may be added to the part index.
  void SetText(LPCWSTR text, int part);
  void SetStatusText(int part, LPCWSTR text) override { SetText(text, part); }

  CIconA m_icons;

 protected:
  void ShowSignalIfLoaded(int index);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  void OnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
