#pragma once
// CStatusBar: a status-bar control as the bottom bar of its frame, with panes named by
// indicator ids. A pane's width fits the text of its id's string; the first ID_SEPARATOR pane
// (SBPS_STRETCH) takes what the others leave. The first pane is the frame's message bar.
#include <vector>

#include "platform/mfc/ControlBar.h"
#include "platform/mfc/String.h"
#include "platform/win/ControlsCommon.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;   // SBT_NOBORDERS
constexpr UINT SBPS_POPOUT = 0x0200;      // SBT_POPOUT
constexpr UINT SBPS_DISABLED = 0x04000000;  // the pane shows no text
constexpr UINT SBPS_STRETCH = 0x08000000;   // the pane takes the free width

// The status-bar control's own messages, sent to the window of the bar that holds this view.
class CStatusBarCtrl {
 public:
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL SetParts(int count, const int* rightEdges) {
    return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
  }
  BOOL SetText(LPCWSTR text, int part, UINT flags) {
    return static_cast<BOOL>(SendMessage(SB_SETTEXTW, static_cast<WPARAM>(part) | flags, reinterpret_cast<LPARAM>(text)));
  }
  BOOL SetIcon(int part, HICON icon) {
    return static_cast<BOOL>(SendMessage(SB_SETICON, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(icon)));
  }
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // One pane per id; each pane's text starts as the id's string (none for ID_SEPARATOR).
  BOOL SetIndicators(const UINT* ids, int count);

  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  BOOL SetPaneText(int index, LPCWSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  CStatusBarCtrl& GetStatusBarCtrl() const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  void OnSize(UINT type, int cx, int cy);  // parts follow the new width

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    CString text;
  };
  // Gives the control the panes' right edges and texts.
  void UpdateParts();
  void ShowPane(int index);
  std::vector<Pane> m_panes;
  mutable CStatusBarCtrl m_statusBarCtrl;
};
