#pragma once
// CAnal: the analysis window "ＨＴＭＬ分析・編集", a tool frame owned by the main window that
// shows the open page in three panes: the element tree (CElemTree2), the middle pane with the
// element's property list and CSS trace (CMidView), and a read-only pane with the element's
// formatted source (CSView2). Its menu and tool bar carry three toggles (which window's
// selection drives the other, whether the source pane follows, tree tips) and the style and
// attribute selectors. One object lives with the main frame; its window is made once, hidden,
// and afterwards only shown and hidden (its close box hides it).
//
// Threads: UI thread only.
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/ToolBar.h"
#include "foundation/FrameRoles.h"
#include "panels/CaretFollower.h"

class CElementPtr;
class CElemList;
class CElemTree2;
class CSView2;
class CStyleAppliedView;
class CStrArray;

class CAnal : public CFrameWnd {
  DECLARE_DYNAMIC(CAnal)

 public:
  // The window reads the page and writes it through the frame's roles (any may be null).
  explicit CAnal(const FrameRoles& roles = {});
  ~CAnal() override;
  const FrameRoles& Roles() const { return m_roles; }

  // Makes the window over the owner, hidden, inset a sixth of the owner's size on every side.
  BOOL CreateOver(CWnd* owner);
  // Shows the window and selects the element's item (none when the element is not in the
  // element tree).
  void ShowAndSelectElement(const CElementPtr& element);
  // Asks the window for a rebuild of its tree once the current update has finished. While the
  // window is hidden the rebuild waits until it is shown: a large page's tree costs the main
  // window a long pause at every full update, for a tree nobody sees.
  void PostRefreshTree();
  // Replace the old node's branch (or the selected item's) by the new node's; nothing while a
  // whole rebuild waits for the window's showing, which covers them.
  void RebuildTreeBranch(int newIndex, int oldIndex);
  void RebuildSelectedBranch(int index);
  void ShowSelectedSource();

  CElemTree2* GetTreePane() const;
  CElemList* GetElemList() const;
  CStyleAppliedView* GetStyleAppliedView() const;
  CSView2* GetSourcePane() const;
  int GetSelectedTreeNode() const;
  void GetSelectedElement(CElementPtr& element) const;

  // The style and attribute selectors (also run by the main window's commands).
  void OnEditStyle();
  void OnEditAttributes();
  // The inline style text as the style editor shows it: one declaration a line, no ";".
  static CString StyleTextForEditor(const CString& styleText);

  // The toggles: each swaps its menu item and tool-bar button for the partner and sets its flag.
  void OnLinkToMain();
  void OnLinkToThis();
  void OnRightPaneStop();
  void OnRightPaneSync();
  void OnTreeTipsOn();
  void OnTreeTipsOff();
  void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);

  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnClose();
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  // While the window is shown and follows the main window: when the main window's current
  // element changed since the last look (the caret moved by a key or a click in either view),
  // its tree item is selected. Run by the window's timer.
  void FollowMainWindow();
  void PostNcDestroy() override {}

  CToolBar& GetToolBar() { return m_toolBar; }
  CMenu& GetMenu() { return m_menu; }

  // 1: the main window's selection is shown here; 0: a selection here drives the main window.
  int m_bLinkFromMain = 1;
  // 1: the source pane follows the tree selection.
  int m_bRightPaneSync = 1;
  int m_bTreeTips = 1;
  // The show flag of the last WM_SHOWWINDOW.
  int m_bShown = 0;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void CreateBars();
  void SetUpMenu();
  // The menu item of `from` becomes `to` with its text, in the same place; the tool-bar button
  // of `from` becomes `to` with the picture of that state.
  void SwapToPaired(UINT from, UINT to);
  // The whole tree anew from the main window's element tree, under the wait cursor.
  void RebuildTree();
  // True while the whole tree waits for a rebuild (the branch's own rebuild is then moot);
  // rebuilds it first when the window is visible.
  bool CatchUpTree();

  CSplitterWnd m_splitter;
  CToolBar m_toolBar;
  CMenu m_menu;
  // A full update came while the window was hidden: the tree is rebuilt when it is shown.
  bool m_treeStale = false;
  FrameRoles m_roles;
  CCaretFollower m_follower{m_roles.views};
};
