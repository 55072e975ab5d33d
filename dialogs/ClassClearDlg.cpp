#include "dialogs/ClassClearDlg.h"

#include <vector>

#include "foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "design/Paste.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtrA.h"
#include "platform/win/Controls.h"
#include "dialogs/ClassCollectors.h"
#include "dialogs/ClassPasteDlg.h"

namespace {

constexpr int kClassList = 1020;

// The stretch the dialog works on: around the selected element, else the design selection.
bool PlaceRange(CMarkupPtr& start, CMarkupPtr& end) {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  CDesignView* view = frame ? frame->GetDesignView() : nullptr;
  if (!view) return false;
  if (start.CreateForViewDirect(view) != 0 || end.CreateForViewDirect(view) != 0) return false;
  CComPtr<IHTMLElement> selected;
  if (view->GetSelectedElement(&selected) && selected) {
    start->MoveAdjacentToElement(selected, ELEM_ADJ_BeforeBegin);
    end->MoveAdjacentToElement(selected, ELEM_ADJ_AfterEnd);
  } else {
    view->GetSelectionPointers(start, end);
  }
  return true;
}

CString RowText(CWnd& list, int row) {
  const int length = static_cast<int>(list.SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(row)));
  if (length <= 0) return CString();
  std::vector<char16_t> text(static_cast<size_t>(length) + 1, 0);
  list.SendMessage(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return CString(text.data());
}

}  // namespace

void CClassClearDlg::FillClassList() {
  CWnd* list = GetDlgItem(kClassList);
  if (!list) return;
  CStrArray names;
  CMarkupPtr start, end;
  if (PlaceRange(start, end)) {
    CElementPtrA elements;
    CPaste().CollectElementsBetween(start, end, elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
      CComQIPtr<IHTMLDOMNode> node(elements[i].m_element.p);
      CollectClassNames(node, names);
    }
  }
  names.TrimAndRemoveEmpty();
  list->SendMessage(LB_RESETCONTENT);
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    list->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(names[i].GetString()));
}

void CClassClearDlg::OnOK() {
  m_classes.RemoveAll();
  if (CWnd* list = GetDlgItem(kClassList)) {
    const int count = static_cast<int>(list->SendMessage(LB_GETSELCOUNT));
    if (count > 0) {
      std::vector<int> rows(static_cast<size_t>(count), 0);
      list->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
      for (int row : rows) m_classes.AddStr(RowText(*list, row).GetString());
    }
  }
  // With no name chosen nothing changes, so the page is neither rewritten nor marked.
  IMainFrameHost* frame = g_mainFrameHost.Get();
  CMarkupPtr start, end;
  if (m_classes.GetSize() > 0 && frame && PlaceRange(start, end)) {
    CPaste paste;
    for (INT_PTR i = 0; i < m_classes.GetSize(); ++i) paste.RemoveClassBetween(start, end, m_classes[i].GetString());
    frame->OnUpdateAllDesignToSource();
    frame->MarkModified();
  }
  CBitDialog::OnOK();
}
