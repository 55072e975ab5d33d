#include "windows/StyleClearDlg.h"

#include <vector>

#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/Paste.h"
#include "design/RangeMark.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/engine/dom/Element.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "dialogs/ClassCollectors.h"
#include "dialogs/ElementEditRun.h"
#include "dialogs/SelectionNameList.h"

IMPLEMENT_DYNAMIC(CStyleClearDlg, CDialog)

namespace {

constexpr int kStyleList = 1018;

// The elements the list was read from: those between the selection's ends, with every
// element below them.
void CollectListedElements(IPageViews* views, std::vector<CElementPtr>& listed) {
  CMarkupPtr start, end;
  if (!PlaceAroundDesignSelection(views, start, end)) return;
  CElementPtrA elements;
  CPaste().CollectElementsBetween(start, end, elements);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    engine::Node* root = engine::Node::FromUnknown(elements[i].m_element);
    for (engine::Node* node = root; node != nullptr; node = node->nextInTree(root))
      if (node->isElement()) listed.emplace_back(static_cast<IHTMLElement*>(static_cast<engine::Element*>(node)));
  }
}

// The property a row names: its text before the first colon.
CString PropertyOf(const CString& row) {
  const int colon = row.Find(u':');
  CString name = colon >= 0 ? row.Left(colon) : row;
  name.Trim();
  return name;
}

}  // namespace

void CStyleClearDlg::FillStyleList() {
  if (CWnd* list = GetDlgItem(kStyleList)) FillSelectionNameList(m_roles.views, *list, CollectStyleNames);
}

void CStyleClearDlg::OnOK() {
  CDesignView* view = m_roles.views ? m_roles.views->GetDesignView() : nullptr;
  if (!view || !m_roles.pageEdits) return;
  CStrArray chosen;
  if (CWnd* list = GetDlgItem(kStyleList)) ReadChosenRows(*list, chosen);
  // An empty list would mean every inline style of the selection: that is the panel's
  // "全て消去", never what an OK without a choice should do.
  if (chosen.GetSize() == 0) {
    AfxMessageBox(u"クリアしたいスタイルを一覧から選択してください。", MB_ICONEXCLAMATION);
    return;
  }
  CRangeMark mark;
  mark.SaveDesignSelection(m_roles.views);
  m_names = chosen;
  // Read before the range operation below reshapes the spans of the selection.
  std::vector<CElementPtr> listed;
  CollectListedElements(m_roles.views, listed);
  DRange range;
  CComPtr<IHTMLElement> selected;
  // The element that holds what the clearing may reshape (SPANs wrapped, lifted, merged or
  // unwrapped): the chosen one, else the nearest that holds the whole selection and is no SPAN.
  CElementPtr holder;
  if (view->GetSelectedElement(&selected) && selected) {
    range.CreateSelectingNode(selected);
    holder = CElementPtr(selected.p);
  } else {
    range.CopyDesignSelection(m_roles.views);
    CElementPtr common;
    if (!range.IsEmpty()) range.GetCommonAncestorElement(common);
    if (!common.IsEmpty() && common.IsSpanTag())
      common.GetNonSpanAncestor(holder);
    else
      holder = common;
  }
  // Without a selection nothing changes and the dialog stays open.
  if (range.IsEmpty()) return;
  // The elements that lost declarations go to the source each alone, then what holds the
  // reshaped SPANs: the rest of the page keeps its text.
  CElementEditRun run;
  for (const CElementPtr& element : listed) run.Watch(element);
  run.Changed(holder);
  DPaste().ClearStylesInRange(range, m_names);
  // The range operation clears the selected text and the elements directly inside it; the
  // rows came from every element of the selection and below, and each of them loses the
  // chosen properties too, whatever their values.
  CStrArray properties;
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i) properties.AddUnique(PropertyOf(m_names[i]));
  for (const CElementPtr& element : listed) {
    CString style;
    element.GetStyleText(style);
    if (!style.IsEmpty()) element.RemoveDeclarations(properties);
  }
  run.Commit([this](const CEditCommit& edit) { m_roles.pageEdits->CommitEdit(edit); }, u"スタイルの解除");
  mark.RestoreDesignSelection(m_roles.views);
  CBitDialog::OnOK();
}
