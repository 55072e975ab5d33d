// The source edit control's re-sync queue: editing keys queue design text runs and places to
// recolour, the timers re-render and recolour them.
#include "sync/UpdateLocA2.h"

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "foundation/EditKeys.h"
#include "platform/win/Keys.h"
#include "platform/win/Timer.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/UpdateLocA.h"
#include "sync/ViewSync.h"
#include "text/ElemLoc.h"

namespace {

// The element-tree place of a position of the source text: the element whose range holds it,
// the element child after which its text run begins, and the offset code (-2 inside the
// start tag, -3 inside the end tag, else the offset in the run). A position no element holds
// leaves the place empty (node -1). The source edit control has no location service of its
// own yet, so the queue reads the tree directly.
void SourceLocOfPosition(CETreeImpl& tree, int position, CElemLoc& loc) {
  int index = -1;
  CETreeNode* node = tree.FindNodeAtOffset(position, index);
  while (node && node->type != CETreeNode::kElement) node = node->m_parent;
  if (!node) return;
  switch (node->PositionCode(position)) {
    case CETreeNode::kInStartTag:
      loc.node = node->m_idx;
      loc.visible = -2;
      break;
    case CETreeNode::kInEndTag:
      loc.node = node->m_idx;
      loc.visible = -3;
      break;
    case CETreeNode::kInContent: {
      const CETreeNode* child = node->LastElementChildBefore(position);
      loc.node = node->m_idx;
      loc.node2 = child ? child->m_idx : -1;
      loc.visible = position - (child ? child->m_end + 1 : node->m_contStart);
      break;
    }
    default:
      break;
  }
}

// Whether two places stand in the same design text run, both in content.
bool SameRun(const CElemLoc& a, const CElemLoc& b) {
  return a.node >= 0 && a.node == b.node && a.node2 == b.node2 && a.visible >= 0 && b.visible >= 0;
}

}  // namespace

CUpdateLocA2::~CUpdateLocA2() {
  KillOwnTimer(m_syncTimerWindow, SyncTimerId());
  KillOwnTimer(m_colourTimerWindow, ColourTimerId());
  m_colour.RemoveAll();
  m_locs.RemoveAll();
}

int CUpdateLocA2::OnKey(UINT key) {
  if (!m_view || !IsEditKey(key)) return 0;
  if (TakesMarkupBesideCaret(key)) {
    // The key changes the page's elements, which no text run carries: the page is made anew
    // from the source after the refresh delay, as after an insertion, and the key is one undo
    // step. Queued as a text run, the page would keep its elements with the signal in step.
    m_sync.CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"文字の削除"});
    return 0;
  }
  if (QueueSelection() == 1) {
    StartSyncTimer();
    StartColourTimer();
    return 1;
  }
  MarkSourceChanged();
  StartColourTimer();
  return 0;
}

bool CUpdateLocA2::TakesMarkupBesideCaret(UINT key) {
  if (key != VK_BACK && key != VK_DELETE) return false;
  LONG first = 0;
  LONG last = 0;
  m_view->GetSel(first, last);
  if (first != last) return false;
  const LONG other = key == VK_BACK ? first - 1 : first + 1;
  if (other < 0 || other > m_view->GetTextLength()) return false;
  CETreeImpl& tree = m_sync.GetElementTree();
  CElemLoc caret;
  CElemLoc beyond;
  SourceLocOfPosition(tree, first, caret);
  SourceLocOfPosition(tree, other, beyond);
  // A caret outside every text run is the queue's own case: it marks the source changed.
  return SameRun(caret, caret) && !SameRun(caret, beyond);
}

void CUpdateLocA2::Discard() {
  KillOwnTimer(m_syncTimerWindow, SyncTimerId());
  KillOwnTimer(m_colourTimerWindow, ColourTimerId());
  m_locs.RemoveAll();
  m_colour.RemoveAll();
}

void CUpdateLocA2::QueueSelectionNow() { QueueSelectionAndColour(); }

int CUpdateLocA2::QueueSelectionAndColour() {
  if (QueueSelection() == 1)
    StartSyncTimer();
  else
    MarkSourceChanged();
  return StartColourTimer();
}

int CUpdateLocA2::QueueSelection() {
  if (!m_view) return 0;
  CETreeImpl& tree = m_sync.GetElementTree();
  CElemLoc start;
  CElemLoc end;
  LONG first = 0;
  LONG last = 0;
  m_view->GetSel(first, last);
  // A place that does not resolve keeps its empty values and queues nothing to re-render.
  SourceLocOfPosition(tree, first, start);
  SourceLocOfPosition(tree, last, end);
  QueueColourRanges(start, end);
  return QueueLocPair(start, end);
}

void CUpdateLocA2::LocToColourEntry(const CElemLoc& loc, CUpdateLoc3& entry) {
  entry.node = loc.node;
  entry.child = loc.node2;
  entry.offsetCode = loc.visible;
}

void CUpdateLocA2::QueueColourRanges(const CElemLoc& start, const CElemLoc& end) {
  CUpdateLoc3 first;
  CUpdateLoc3 second;
  LocToColourEntry(start, first);
  LocToColourEntry(end, second);
  m_colour.Add(first);
  if (!(first == second)) m_colour.Add(second);
}

void CUpdateLocA2::LocToEntry(const CElemLoc& loc, CUpdateLoc2& entry) {
  CElementPtr childElement;
  CElementPtr nodeElement;
  ElementOfIndex(loc.node2, childElement);
  ElementOfIndex(loc.node, nodeElement);
  entry.domNode.Release();
  if (childElement) {
    // The run that follows the child.
    CComPtr<IHTMLDOMNode> childNode;
    childElement->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&childNode));
    if (childNode) childNode->get_nextSibling(&entry.domNode);
  } else if (nodeElement) {
    // The run at the start of the node's content.
    CComPtr<IHTMLDOMNode> node;
    nodeElement->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
    if (node) node->get_firstChild(&entry.domNode);
  }
  entry.node = loc.node;
  entry.child = loc.node2;
}

int CUpdateLocA2::QueueLocPair(const CElemLoc& start, const CElemLoc& end) {
  CUpdateLoc2 a;
  CUpdateLoc2 b;
  LocToEntry(start, a);
  LocToEntry(end, b);
  // A run the page holds no node in (nothing stands between the tags, or its text was emptied)
  // is named by the tree's nodes alone.
  const bool sameEmptyRun = !a.domNode && !b.domNode && a.node >= 0 && a.node == b.node && a.child == b.child;
  if (!a.domNode && !b.domNode && !sameEmptyRun) return 0;
  if (sameEmptyRun || engine_com::SameObject(a.domNode, b.domNode)) {
    m_locs.Add(a);
    return start.visible >= 0 && end.visible >= 0 ? 1 : 0;
  }
  m_locs.Add(a);
  m_locs.Add(b);
  return 0;
}

void CUpdateLocA2::KillOwnTimer(HWND& window, UINT_PTR id) {
  if (window) KillTimer(window, id);
  window = nullptr;
}

int CUpdateLocA2::StartOwnTimer(HWND& window, UINT_PTR id, TIMERPROC proc) {
  if (!m_view) return 0;
  // Armed on a source edit the splitter has since replaced, the old timer would fire on its
  // own beside the new one.
  if (window != m_view->GetSafeHwnd()) KillOwnTimer(window, id);
  window = m_view->GetSafeHwnd();
  return SetTimer(window, id, kDelay, proc) ? 1 : 0;
}

int CUpdateLocA2::StartSyncTimer() { return StartOwnTimer(m_syncTimerWindow, SyncTimerId(), &CUpdateLocA2::OnSyncTimer); }

int CUpdateLocA2::StartColourTimer() {
  return StartOwnTimer(m_colourTimerWindow, ColourTimerId(), &CUpdateLocA2::OnColourTimer);
}

// Through the unit, which binds the queue to the source edit of the moment first.
void CUpdateLocA2::OnSyncTimer(HWND, UINT, UINT_PTR id, DWORD) {
  reinterpret_cast<CUpdateLocA2*>(id)->m_sync.GetSourceUpdateQueue().Flush();
}

void CUpdateLocA2::OnColourTimer(HWND, UINT, UINT_PTR id, DWORD) {
  reinterpret_cast<CUpdateLocA2*>(id - 1)->m_sync.GetSourceUpdateQueue().FlushColour();
}

void CUpdateLocA2::Flush() {
  KillOwnTimer(m_syncTimerWindow, SyncTimerId());
  while (!m_locs.IsEmpty()) {
    const CUpdateLoc2 first = m_locs.GetAt(0);
    if (m_sync.UpdateDesignFromSourceNodes(first.node, first.child) == 0 ||
        DropSameNode() == 0) {
      MarkSourceChanged();
      m_locs.RemoveAll();
      return;
    }
  }
  // The design selection follows the source selection in the re-rendered text.
  m_sync.OnDelayedSourceToDesign();
}

void CUpdateLocA2::FlushColour() {
  KillOwnTimer(m_colourTimerWindow, ColourTimerId());
  while (!m_colour.IsEmpty()) {
    const CUpdateLoc3 entry = m_colour.GetAt(0);
    RequestColour(entry);
    m_colour.RemoveEqual(entry);
  }
}

int CUpdateLocA2::DropSameNode() {
  if (m_locs.IsEmpty()) return 0;
  // Only entries of the same text run were carried by the re-render; an edit in another run
  // of the same element stays queued, or it would never reach the design view.
  const CUpdateLoc2 first = m_locs.GetAt(0);
  int removed = 0;
  for (INT_PTR i = m_locs.GetSize() - 1; i >= 0; --i) {
    const CUpdateLoc2& entry = m_locs.GetAt(i);
    if (entry.node == first.node && entry.child == first.child) {
      m_locs.RemoveAt(i);
      removed = 1;
    }
  }
  return removed;
}

void CUpdateLocA2::MarkSourceChanged() {
  m_sync.SetSyncStateSourceChanged();
  m_sync.GetEditRoad().LeftToUpdate();
}

void CUpdateLocA2::RequestColour(const CUpdateLoc3& entry) {
  if (m_view) m_view->RequestColour(entry.node, entry.child, entry.offsetCode);
}

void CUpdateLocA2::ElementOfIndex(int index, CElementPtr& element) {
  element = static_cast<IHTMLElement*>(nullptr);
  if (index >= 0) m_sync.GetElementTree().ElementOfIndex(index, element);
}
