#pragma once
// CFrameWnd: a top-level window with a menu, accelerators, a client pane (a view or a
// splitter) and an active view. Commands go to the active view, then the frame, then the
// application.
#include <vector>

#include "platform/mfc/Document.h"
#include "platform/mfc/Wnd.h"

class CControlBar;
class CView;

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  HACCEL m_hAccelTable = nullptr;
  HMENU m_hMenuDefault = nullptr;
  CString m_strTitle;
  // Menu items without an update handler: enabled when the command has a handler, disabled
  // when it has none.
  BOOL m_bAutoMenuEnable = TRUE;

  // Loads title (string `resourceId`, up to its first '\n'), menu and accelerators of the id,
  // then creates the window.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = RECT{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000), 0, 0},
              CWnd* parent = nullptr, LPCWSTR menuName = nullptr, DWORD exStyle = 0,
              CCreateContext* context = nullptr);
  BOOL LoadAccelTable(UINT id);
  // Creates the view of the context (its m_pNewViewClass) as the first pane.
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Stacks the visible bars aligned to the top in their row order from the top edge, those
  // aligned to the bottom from the bottom edge, and gives the first pane what is left.
  virtual void RecalcLayout(BOOL notify = TRUE);

  // ---- control bars ----
  // The edges bars may be docked to (CBRS_ALIGN_*); only the top takes docked rows.
  void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle; }
  // Docks the bar as the last row at the top; FALSE when neither frame nor bar allow the top.
  BOOL DockControlBar(CControlBar* bar);
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  CControlBar* GetControlBar(UINT id) const;
  // Bars of the frame in their order (creation order, docked rows moved to the end).
  const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }
  // Keeps, in the profile section `profileName`, each bar's id, visibility and row order;
  // LoadBarState applies what it finds to bars of the same ids and re-lays the frame out.
  void SaveBarState(LPCWSTR profileName) const;
  void LoadBarState(LPCWSTR profileName);

  // ---- the message bar (the first pane of the status bar) ----
  CWnd* GetMessageBar();
  // The prompt of a command: its string up to the first '\n'.
  virtual void GetMessageString(UINT id, CString& message) const;
  void SetMessageText(LPCWSTR text);
  void SetMessageText(UINT id);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  // Every view of the frame receives OnInitialUpdate.
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Tool tips of bar buttons ask for text by the button's command: the command string's
  // part after '\n'.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  // Handlers of the frame's own map.
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  void OnClose();
  void OnDestroy();
  // ID_VIEW_TOOLBAR / ID_VIEW_STATUS_BAR: shows or hides the bar of that id.
  void OnBarCheck(UINT id);
  void OnUpdateControlBarMenu(CCmdUI* ui);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  CView* m_pViewActive = nullptr;
  CCreateContext* m_pCreateContext = nullptr;  // during creation only
  DWORD m_dwDockStyle = 0;
  std::vector<CControlBar*> m_listControlBars;
  UINT m_nIDLastMessage = 0;  // the id whose prompt the message bar shows
  CString m_strTipText;       // the text of the last tip answered
  friend class CView;
  friend class CControlBar;
};
