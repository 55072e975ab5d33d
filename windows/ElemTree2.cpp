/*
 * Shows the page's element tree as tree-control items and keeps the other panes in step with the
 * selection. An item and its node are tied by a pair in m_rels, item key to node index, so a
 * lookup runs item, key, index, element in one direction and index, key, item in the other. Items
 * and pairs must therefore be made and dropped together, which InsertNodeItem, Clear and
 * ForgetItemAndSubtree see to. A selection change refreshes this window's panes first and then,
 * unless the main window leads, the main views. Calls that start in the main window enter through
 * SelectTargetItem or SelectDandSView.
 */
#include "windows/ElemTree2.h"

#include <algorithm>

#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Input.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "source/SView2.h"
#include "windows/Anal.h"
#include "windows/ElemList.h"
#include "windows/MidView.h"
#include "windows/StyleAppliedView.h"

IMPLEMENT_DYNCREATE(CElemTree2, CTreeView)

BEGIN_MESSAGE_MAP(CElemTree2, CTreeView)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnTvnSelchanged)
END_MESSAGE_MAP()

namespace {

// The wait cursor while a selection is shown: the source copy of a large element is slow.
class CWaitCursorScope {
 public:
  // SetCursor returns the cursor it replaces, which the destructor puts back on every way out of
  // the scope, an exception included.
  CWaitCursorScope() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursorScope() { ::SetCursor(m_previous); }

 private:
  HCURSOR m_previous;
};

}  // namespace

CElemTree2::CElemTree2() = default;

BOOL CElemTree2::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
  return CTreeView::PreCreateWindow(cs);
}

BOOL CElemTree2::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (!CTreeView::CreateEx(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu, param))
    return FALSE;
  ModifyStyle(0, TVS_SHOWSELALWAYS | TVS_INFOTIP);
  return TRUE;
}

// The handle is copied on each call, so the keyed tree follows the view's present window. Reach
// the tree through here and not through m_tree, whose handle may be stale.
CMyTree& CElemTree2::Keyed() const {
  m_tree.m_hWnd = m_hWnd;
  return m_tree;
}

void CElemTree2::OnInitialUpdate() {
  CTreeView::OnInitialUpdate();
  RebuildAll();
}

// Null when the view sits in a frame of another class, so callers test the result.
CAnal* CElemTree2::GetAnal() const {
  CFrameWnd* frame = GetParentFrame();
  return frame && frame->IsKindOf(RUNTIME_CLASS(CAnal)) ? static_cast<CAnal*>(frame) : nullptr;
}

CETreeImpl* CElemTree2::ElementTree() const {
  CAnal* anal = GetAnal();
  IPageViews* views = anal ? anal->Roles().views : nullptr;
  return views ? views->GetElementTree() : nullptr;
}

// Tag DIV, class "box" and id "top" give "DIV .box #top"; without a class the label is "DIV #top".
CString CElemTree2::MakeLabel(const CETreeNode& node) {
  CString label = node.m_tag;
  if (!node.m_className.IsEmpty()) label += CString(u" .") + node.m_className;
  if (!node.m_id.IsEmpty()) label += CString(u" #") + node.m_id;
  return label;
}

void CElemTree2::Clear() {
  Keyed().Reset();
  m_rels.clear();
}

void CElemTree2::RebuildAll() {
  Clear();
  if (CETreeImpl* tree = ElementTree()) AddNodeRecursive(&tree->Root(), TVI_ROOT);
}

HTREEITEM CElemTree2::InsertNodeItem(const CETreeNode& node, HTREEITEM parent, HTREEITEM after) {
  int key = -1;
  HTREEITEM item = Keyed().InsertItemWithKey(&key, MakeLabel(node), parent, after);
  // The pair is stored before the caller can change the selection, as the selection handler finds
  // the node through it.
  if (item) m_rels.push_back({key, node.m_idx});
  return item;
}

// A node that is not an element ends the walk there, with whatever lies below it. TVI_LAST keeps
// siblings in the order of the node's children.
void CElemTree2::AddNodeRecursive(const CETreeNode* node, HTREEITEM parent) {
  if (!node || node->type != CETreeNode::kElement) return;
  HTREEITEM item = InsertNodeItem(*node, parent, TVI_LAST);
  if (!item) return;
  for (int i = 0; i < node->GetChildCount(); ++i) AddNodeRecursive(node->GetChild(i), item);
}

// Must run while the items still exist, since their keys are read from them. The item itself goes
// into the array first, so its own pair is dropped as well.
void CElemTree2::ForgetItemAndSubtree(HTREEITEM item) {
  CArray<HTREEITEM> items;
  items.Add(item);
  Keyed().CollectDescendants(items, item);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    const int key = Keyed().KeyFromItem(items[i]);
    const auto it = std::find_if(m_rels.begin(), m_rels.end(), [key](const CTreeRel& r) { return r.myid == key; });
    if (it != m_rels.end()) m_rels.erase(it);
  }
}

// The order matters. Old pairs go first, because KeyOfNode returns the first match and a leftover
// pair could answer for a new index. The new item is inserted right after the old one, so it takes
// the old place once that is deleted.
void CElemTree2::RebuildBranch(int newIndex, HTREEITEM item) {
  CETreeImpl* tree = ElementTree();
  CETreeNode* node = tree ? tree->GetNode(newIndex) : nullptr;
  if (!item || !node) return;
  ForgetItemAndSubtree(item);
  HTREEITEM parent = Keyed().GetParentItem(item);
  HTREEITEM fresh = InsertNodeItem(*node, parent ? parent : TVI_ROOT, item);
  // Deleting a selected item passes the selection to the item after it: the new one.
  Keyed().DeleteItemAndSubtree(item);
  if (!fresh) return;
  for (int i = 0; i < node->GetChildCount(); ++i) AddNodeRecursive(node->GetChild(i), fresh);
}

// An old node without an item gives a null item, and RebuildBranch then changes nothing.
void CElemTree2::RebuildBranchOfNode(int newIndex, int oldIndex) {
  const int key = KeyOfNode(oldIndex);
  RebuildBranch(newIndex, key < 0 ? nullptr : Keyed().ItemFromKey(key));
}

void CElemTree2::RebuildSelectedBranch(int index) {
  if (HTREEITEM selected = Keyed().GetSelectedItem()) RebuildBranch(index, selected);
}

int CElemTree2::NodeOfKey(int key) const {
  for (const CTreeRel& r : m_rels)
    if (r.myid == key) return r.id;
  return -1;
}

int CElemTree2::KeyOfNode(int index) const {
  for (const CTreeRel& r : m_rels)
    if (r.id == index) return r.myid;
  return -1;
}

int CElemTree2::NodeOfItem(HTREEITEM item) const {
  if (!item) return -1;
  const int key = Keyed().KeyFromItem(item);
  return key < 0 ? -1 : NodeOfKey(key);
}

int CElemTree2::GetSelectedNode() const { return NodeOfItem(Keyed().GetSelectedItem()); }

// The result is emptied first, so the caller gets an empty element and not its former one when
// nothing is selected.
void CElemTree2::GetSelectedElement(CElementPtr& element) const {
  element = CElementPtr();
  const int index = GetSelectedNode();
  CETreeImpl* tree = ElementTree();
  if (index >= 0 && tree) tree->ElementOfIndex(index, element);
}

void CElemTree2::Update3rdViewWithCondition(int index) {
  CAnal* anal = GetAnal();
  IPageViews* host = anal ? anal->Roles().views : nullptr;
  if (!anal || !host || !anal->m_bRightPaneSync) return;
  CSView2* pane = anal->GetSourcePane();
  CRichSView* source = host->GetSourceEdit();
  if (pane && source) pane->ShowSourceOf(*source, index);
}

void CElemTree2::RefreshMiddlePane(int index) {
  CETreeImpl* tree = ElementTree();
  CAnal* anal = GetAnal();
  if (!tree || !anal) return;
  CElementPtr element;
  tree->ElementOfIndex(index, element);
  // An index without an element leaves both panes showing what they had.
  if (element.IsEmpty()) return;
  if (CElemList* list = anal->GetElemList()) list->Refresh(element);
  if (CStyleAppliedView* trace = anal->GetStyleAppliedView()) trace->SetElement(element);
}

// Node and element are looked up separately: the source selection needs the node, the design
// selection and the scrolling need the element. Both panes are activated even when either is
// absent.
void CElemTree2::SelectInMainViews(int index) {
  CAnal* anal = GetAnal();
  IPageViews* host = anal ? anal->Roles().views : nullptr;
  CETreeImpl* tree = ElementTree();
  if (!host || !tree) return;
  CETreeNode* node = tree->GetNode(index);
  CElementPtr element;
  tree->ElementOfIndex(index, element);
  host->ActivateDesignPane();
  if (CRichSView* source = host->GetSourceEdit(); source && node)
    node->SelectInSource(CETreeNodeView(source->GetSafeHwnd()));
  host->ActivateSourcePane();
  if (element.IsEmpty()) return;
  element.SelectElement();
  if (CDesignView* design = host->GetDesignView()) design->SelectElementIfAllowed(element);
  element.ScrollIntoView();
}

void CElemTree2::OnTvnSelchanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  auto* changed = reinterpret_cast<NMTREEVIEWW*>(notify);
  // A cleared selection has no new item, and the panes then keep their contents.
  if (!changed->itemNew.hItem) return;
  CWaitCursorScope wait;
  const int index = NodeOfItem(changed->itemNew.hItem);
  // Two separate try blocks: a failure in this window's panes does not stop the main views from
  // following, and no exception leaves the message handler.
  try {
    Update3rdViewWithCondition(index);
    RefreshMiddlePane(index);
  } catch (...) {
  }
  try {
    CAnal* anal = GetAnal();
    if (anal && !anal->m_bLinkFromMain && anal->m_bShown) SelectInMainViews(index);
  } catch (...) {
  }
}

// Returns 1 also when the node has no item: the key is -1, the item null, and the selection is
// cleared. The source pane is still updated for the index, which the selection handler would not
// do for a null item.
int CElemTree2::SelectTargetItem(int index) {
  if (index < 0) return 0;
  try {
    const int key = KeyOfNode(index);
    HTREEITEM item = key < 0 ? nullptr : Keyed().ItemFromKey(key);
    if (item && item == Keyed().GetSelectedItem()) return 0;
    // A node without an item clears the selection.
    Keyed().SelectItem(item);
    if (item) Keyed().EnsureVisible(item);
    Update3rdViewWithCondition(index);
    return 1;
  } catch (...) {
    return 0;
  }
}

// The same flag that lets the tree follow here keeps OnTvnSelchanged from calling
// SelectInMainViews, so a selection does not bounce between the two windows.
void CElemTree2::FollowInTree(int index) {
  CAnal* anal = GetAnal();
  if (anal && anal->m_bLinkFromMain && anal->IsWindowVisible()) SelectTargetItem(index);
}

void CElemTree2::SelectDandSView(const CElementPtr& element) {
  try {
    CETreeImpl* tree = ElementTree();
    const int index = tree && !element.IsEmpty() ? tree->IndexOfElement(static_cast<IHTMLElement*>(element)) : -1;
    if (index < 0) return;
    SelectInMainViews(index);
    FollowInTree(index);
  } catch (...) {
  }
}
