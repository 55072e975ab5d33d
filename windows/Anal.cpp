#include "windows/Anal.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageViews.h"
#include "element/ElementPtr.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/View.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Input.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "source/SView2.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "windows/ElemList.h"
#include "windows/ElemTree2.h"
#include "windows/IStyleEditors.h"
#include "windows/MidView.h"
#include "windows/StyleAppliedView.h"

IMPLEMENT_DYNAMIC(CAnal, CFrameWnd)

BEGIN_MESSAGE_MAP(CAnal, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
  ON_COMMAND(command::kAnalLinkToThis, OnLinkToMain)
  ON_COMMAND(command::kAnalLinkToMain, OnLinkToThis)
  ON_COMMAND(command::kAnalRightPaneSync, OnRightPaneStop)
  ON_COMMAND(command::kAnalRightPaneStop, OnRightPaneSync)
  ON_COMMAND(command::kAnalTreeTipsOff, OnTreeTipsOn)
  ON_COMMAND(command::kAnalTreeTipsOn, OnTreeTipsOff)
  ON_COMMAND(command::kAnalStyleSelector, OnEditStyle)
  ON_COMMAND(command::kAnalAttributeSelector, OnEditAttributes)
  ON_UPDATE_COMMAND_UI(command::kAnalLinkToThis, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalLinkToMain, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalRightPaneSync, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalRightPaneStop, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalTreeTipsOn, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalTreeTipsOff, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalStyleSelector, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(command::kAnalAttributeSelector, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

namespace {

constexpr UINT kMenu = 133;
constexpr UINT kToolBar = 138;
constexpr UINT kRebuildTree = 2;

// An attribute's name as the markup spells it, in lower case: the object model's className
// and htmlFor are class and for.
CString MarkupAttributeKey(const CString& name) {
  CString key = name;
  key.Trim();
  key.MakeLower();
  if (key == u"classname") return u"class";
  if (key == u"htmlfor") return u"for";
  return key;
}

// Each toggle's two commands: the menu text of the partner (the first of a pair keeps the
// text the menu gives it) and the picture of each in the tool bar's strip.
struct CPair {
  UINT command;
  const char16_t* text;  // null: the menu's own text
  int image;
};
constexpr CPair kPairs[] = {
    {command::kAnalLinkToThis, nullptr, 0},
    {command::kAnalLinkToMain, u"メインウィンドウの選択範囲をこのウィンドウに反映", 5},
    {command::kAnalRightPaneSync, nullptr, 1},
    {command::kAnalRightPaneStop, u"右ペインの同期開始", 6},
    {command::kAnalTreeTipsOn, nullptr, 2},
    {command::kAnalTreeTipsOff, u"ツリーペインのツールヒント表示", 7},
};

const CPair* PairOf(UINT command) {
  for (const CPair& p : kPairs)
    if (p.command == command) return &p;
  return nullptr;
}

// The menu item of the command: its pop-up and its place there.
bool FindMenuItem(CMenu& menu, UINT command, CMenu*& popup, int& position) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* sub = menu.GetSubMenu(i);
    if (!sub) continue;
    for (int j = 0; j < sub->GetMenuItemCount(); ++j)
      if (sub->GetMenuItemID(j) == command) {
        popup = sub;
        position = j;
        return true;
      }
  }
  return false;
}

}  // namespace

CAnal::CAnal(const FrameRoles& roles) : m_roles(roles) {}

CAnal::~CAnal() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CAnal::CreateOver(CWnd* owner) {
  if (GetSafeHwnd()) return TRUE;
  CRect rect(0, 0, 600, 420);
  if (owner && owner->GetSafeHwnd()) owner->GetWindowRect(&rect);
  const int dx = (rect.Width() + 1) / 6, dy = (rect.Height() + 1) / 6;
  rect.left += dx;
  rect.right -= dx;
  rect.top += dy;
  rect.bottom -= dy;
  if (!Create(nullptr, u"ＨＴＭＬ分析・編集", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect, owner, nullptr,
              WS_EX_TOOLWINDOW, nullptr))
    return FALSE;
  // Made without a creation context: the views get their first update here.
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CAnal::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  CreateBars();
  SetUpMenu();
  return 0;
}

BOOL CAnal::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  CRect client;
  GetClientRect(&client);
  if (!m_splitter.CreateStatic(this, 1, 3, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  const CSize size(client.Width() / 3, client.Height() / 3);
  if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CElemTree2), size, context) ||
      !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CMidView), size, context) ||
      !m_splitter.CreateView(0, 2, RUNTIME_CLASS(CSView2), size, context))
    return FALSE;
  m_splitter.SetActivePane(0, 0);
  return TRUE;
}

void CAnal::CreateBars() {
  EnableDocking(CBRS_ALIGN_ANY);
  if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                          RECT{0, 0, 0, 0}, kToolBar))
    return;
  m_toolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  m_toolBar.LoadToolBar(kToolBar);
  m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_toolBar);
}

void CAnal::SetUpMenu() {
  if (!m_menu.LoadMenu(kMenu)) return;
  ::SetMenu(m_hWnd, m_menu.GetSafeHmenu());
}

void CAnal::SwapToPaired(UINT from, UINT to) {
  const CPair* target = PairOf(to);
  if (!target) return;
  CMenu* popup = nullptr;
  int position = -1;
  if (m_menu.GetSafeHmenu() && FindMenuItem(m_menu, from, popup, position)) {
    // The first of a pair takes back the text the menu resource gives it.
    CString text = target->text;
    if (!target->text) {
      CMenu original;
      CMenu* originalPopup = nullptr;
      int originalPosition = -1;
      if (original.LoadMenu(kMenu) && FindMenuItem(original, to, originalPopup, originalPosition))
        originalPopup->GetMenuString(static_cast<UINT>(originalPosition), text, MF_BYPOSITION);
    }
    popup->ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, to, text);
    ::DrawMenuBar(m_hWnd);
  }
  if (m_toolBar.GetSafeHwnd()) {
    const int index = m_toolBar.CommandToIndex(from);
    if (index >= 0) {
      UINT id = 0, style = 0;
      int image = 0;
      m_toolBar.GetButtonInfo(index, id, style, image);
      m_toolBar.SetButtonInfo(index, to, style, target->image);
      m_toolBar.Invalidate();
    }
  }
}

void CAnal::OnLinkToMain() {
  SwapToPaired(command::kAnalLinkToThis, command::kAnalLinkToMain);
  m_bLinkFromMain = 0;
}
void CAnal::OnLinkToThis() {
  SwapToPaired(command::kAnalLinkToMain, command::kAnalLinkToThis);
  m_bLinkFromMain = 1;
}
void CAnal::OnRightPaneStop() {
  SwapToPaired(command::kAnalRightPaneSync, command::kAnalRightPaneStop);
  m_bRightPaneSync = 0;
}
void CAnal::OnRightPaneSync() {
  SwapToPaired(command::kAnalRightPaneStop, command::kAnalRightPaneSync);
  m_bRightPaneSync = 1;
}
void CAnal::OnTreeTipsOn() {
  SwapToPaired(command::kAnalTreeTipsOff, command::kAnalTreeTipsOn);
  m_bTreeTips = 1;
}
void CAnal::OnTreeTipsOff() {
  SwapToPaired(command::kAnalTreeTipsOn, command::kAnalTreeTipsOff);
  m_bTreeTips = 0;
}

void CAnal::OnUpdateAlwaysEnabled(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

LRESULT CAnal::OnAppMessage(WPARAM wParam, LPARAM) {
  // Only the whole value: a code in the low word with anything in the high word is not ours.
  if (wParam != kRebuildTree) return 0;
  if (!IsWindowVisible()) {
    m_treeStale = true;
    return 0;
  }
  RebuildTree();
  return 0;
}

void CAnal::RebuildTree() {
  m_treeStale = false;
  const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  if (CElemTree2* tree = GetTreePane()) tree->RebuildAll();
  ::SetCursor(previous);
}

void CAnal::OnSysCommand(UINT id, LPARAM lParam) {
  if ((id & 0xFFF0) == SC_CLOSE) {
    ShowWindow(SW_HIDE);
    return;
  }
  CFrameWnd::OnSysCommand(id, lParam);
}

// The desktop's close box asks with WM_CLOSE itself, not through the system command: it hides
// the window too, which keeps its tree, list and toggles for the next showing.
void CAnal::OnClose() { ShowWindow(SW_HIDE); }

void CAnal::OnShowWindow(BOOL show, UINT status) {
  CFrameWnd::OnShowWindow(show, status);
  m_bShown = show ? 1 : 0;
  if (show && m_treeStale) RebuildTree();
  m_follower.FollowWhileShown(*this, show);
}

void CAnal::OnTimer(UINT_PTR id) {
  if (id == CCaretFollower::kLookTimer)
    FollowMainWindow();
  else
    CFrameWnd::OnTimer(id);
}

void CAnal::FollowMainWindow() {
  CElementPtr element;
  if (!m_follower.Look(m_bLinkFromMain && IsWindowVisible(), element)) return;
  CETreeImpl* tree = m_roles.views ? m_roles.views->GetElementTree() : nullptr;
  CElemTree2* pane = GetTreePane();
  if (!tree || !pane) return;
  // An element the tree does not know (a page still being rebuilt) selects nothing.
  const int index = tree->IndexOfElement(static_cast<IHTMLElement*>(element));
  if (index >= 0) pane->SelectTargetItem(index);
}

void CAnal::PostRefreshTree() {
  if (GetSafeHwnd()) PostMessage(WM_APP_NOTIFY, kRebuildTree, 0);
}

// A window shown without its WM_SHOWWINDOW (by a position change) still gets its whole tree.
bool CAnal::CatchUpTree() {
  if (!m_treeStale) return false;
  if (IsWindowVisible()) RebuildTree();
  return true;
}

void CAnal::RebuildTreeBranch(int newIndex, int oldIndex) {
  if (CatchUpTree()) return;
  if (CElemTree2* tree = GetTreePane()) tree->RebuildBranchOfNode(newIndex, oldIndex);
}

void CAnal::RebuildSelectedBranch(int index) {
  if (CatchUpTree()) return;
  if (CElemTree2* tree = GetTreePane()) tree->RebuildSelectedBranch(index);
}

void CAnal::ShowSelectedSource() {
  CSView2* pane = GetSourcePane();
  CRichSView* source = m_roles.views ? m_roles.views->GetSourceEdit() : nullptr;
  const int index = GetSelectedTreeNode();
  if (pane && source && index >= 0) pane->ShowSourceOf(*source, index);
}

void CAnal::ShowAndSelectElement(const CElementPtr& element) {
  if (!GetSafeHwnd()) return;
  ShowWindow(SW_SHOW);
  CETreeImpl* tree = m_roles.views ? m_roles.views->GetElementTree() : nullptr;
  const int index =
      tree && !element.IsEmpty() ? tree->IndexOfElement(static_cast<IHTMLElement*>(element)) : -1;
  if (CElemTree2* pane = GetTreePane()) pane->SelectTargetItem(index);
}

CElemTree2* CAnal::GetTreePane() const {
  if (!m_splitter.GetSafeHwnd()) return nullptr;
  CWnd* pane = m_splitter.GetPane(0, 0);
  return pane && pane->IsKindOf(RUNTIME_CLASS(CElemTree2)) ? static_cast<CElemTree2*>(pane) : nullptr;
}

CSView2* CAnal::GetSourcePane() const {
  if (!m_splitter.GetSafeHwnd()) return nullptr;
  CWnd* pane = m_splitter.GetPane(0, 2);
  return pane && pane->IsKindOf(RUNTIME_CLASS(CSView2)) ? static_cast<CSView2*>(pane) : nullptr;
}

CElemList* CAnal::GetElemList() const {
  if (!m_splitter.GetSafeHwnd()) return nullptr;
  CWnd* pane = m_splitter.GetPane(0, 1);
  return pane && pane->IsKindOf(RUNTIME_CLASS(CMidView)) ? static_cast<CMidView*>(pane)->GetElemList() : nullptr;
}

CStyleAppliedView* CAnal::GetStyleAppliedView() const {
  if (!m_splitter.GetSafeHwnd()) return nullptr;
  CWnd* pane = m_splitter.GetPane(0, 1);
  return pane && pane->IsKindOf(RUNTIME_CLASS(CMidView)) ? static_cast<CMidView*>(pane)->GetStyleAppliedView()
                                                         : nullptr;
}

int CAnal::GetSelectedTreeNode() const {
  CElemTree2* tree = GetTreePane();
  return tree ? tree->GetSelectedNode() : -1;
}

void CAnal::GetSelectedElement(CElementPtr& element) const {
  element = CElementPtr();
  if (CElemTree2* tree = GetTreePane()) tree->GetSelectedElement(element);
}

CString CAnal::StyleTextForEditor(const CString& styleText) {
  // One declaration a line, without its ";": a ";" inside a url or a quoted string belongs to
  // the value, which a cut there would split over two lines.
  CStrArray declarations;
  CHtmlStr(styleText).SplitOutsideBrackets(u";", declarations);
  CString text;
  for (INT_PTR i = 0; i < declarations.GetSize(); ++i) text += (i ? u"\r\n" : u"") + declarations[i];
  return text;
}

void CAnal::OnEditStyle() {
  CElemList* list = GetElemList();
  IStyleEditors* editors = g_styleEditors.Get();
  if (!list || !editors) return;
  CString styleText;
  list->GetSelectedStyleText(styleText);
  CString result;
  if (editors->EditStyleText(this, m_roles.bars, StyleTextForEditor(styleText), result) != IDOK) return;
  CElementPtr element;
  GetSelectedElement(element);
  if (element.IsEmpty()) return;
  list->SetSelectedStyleText(result);
  list->RefreshAfterEdit();
}

void CAnal::OnEditAttributes() {
  CElemList* list = GetElemList();
  IStyleEditors* editors = g_styleEditors.Get();
  CElementPtr element;
  GetSelectedElement(element);
  if (!list || !editors || element.IsEmpty()) return;
  CStrArray offered, names, values;
  list->GetAttributeRowNames(offered);
  element.GetSpecifiedAttributeNames(names);
  element.GetSpecifiedAttributeValues(values);
  CString result;
  if (editors->EditAttributes(this, offered, names, values, result) != IDOK) return;
  // Only what the text changes changes: the attributes it names take its values where they
  // stand (new ones after the others), those it leaves out go, and the inline style, which the
  // editor does not list, stays as written. The id and name stay as they always did.
  CStrArray named;
  list->ApplyAttributeText(result, &named);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString key = MarkupAttributeKey(names[i]);
    if (key == u"id" || key == u"name") continue;
    bool kept = false;
    for (INT_PTR k = 0; k < named.GetSize() && !kept; ++k) kept = MarkupAttributeKey(named[k]) == key;
    if (!kept) element.RemoveAttribute(names[i]);
  }
  list->RefreshAfterEdit();
}
