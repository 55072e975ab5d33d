/*
 * Fills a list box with names taken from the elements around the design selection and later reads
 * back the rows the user picked. Two markup pointers enclose the part of the page, the elements
 * between them go one by one to the caller's collector, and the box is rebuilt from the names
 * found. Between filling and reading, the names live in the list box alone.
 */
#include "dialogs/SelectionNameList.h"

#include <vector>

#include "design/DesignView.h"
#include "design/Paste.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtrA.h"
#include "foundation/IPageViews.h"
#include "platform/win/Controls.h"
#include "text/StrArray.h"

namespace {

CString ListRowText(CWnd& list, int row) {
  const int length = static_cast<int>(list.SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(row)));
  // LB_GETTEXTLEN answers -1 for a bad row, so that case ends like an empty row. The length leaves
  // out the terminator, hence the extra element below.
  if (length <= 0) return CString();
  std::vector<char16_t> text(static_cast<size_t>(length) + 1, 0);
  list.SendMessage(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return CString(text.data());
}

}  // namespace

bool PlaceAroundDesignSelection(IPageViews* views, CMarkupPtr& start, CMarkupPtr& end) {
  CDesignView* view = views ? views->GetDesignView() : nullptr;
  if (!view) return false;
  if (start.CreateForView(view) != 0 || end.CreateForView(view) != 0) return false;
  CComPtr<IHTMLElement> selected;
  if (view->GetSelectedElement(&selected) && selected) {
    // The pointers go outside the element's tags, so that the element itself lies between them.
    start->MoveAdjacentToElement(selected, ELEM_ADJ_BeforeBegin);
    end->MoveAdjacentToElement(selected, ELEM_ADJ_AfterEnd);
  } else {
    view->GetSelectionPointers(start, end);
  }
  return true;
}

void FillSelectionNameList(IPageViews* views, CWnd& list, void (*collect)(IHTMLDOMNode* node, CStrArray& names)) {
  CStrArray names;
  CMarkupPtr start, end;
  if (PlaceAroundDesignSelection(views, start, end)) {
    CElementPtrA elements;
    CPaste().CollectElementsBetween(start, end, elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
      CComQIPtr<IHTMLDOMNode> node(elements[i].m_element.p);
      collect(node, names);
    }
  }
  names.TrimAndRemoveEmpty();
  // The box is emptied even when no view was found, so names of an earlier selection do not
  // linger.
  list.SendMessage(LB_RESETCONTENT);
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    list.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(names[i].GetString()));
}

void ReadChosenRows(CWnd& list, CStrArray& rows) {
  const int count = static_cast<int>(list.SendMessage(LB_GETSELCOUNT));
  // A single-selection list box answers LB_GETSELCOUNT with -1; nothing is appended then.
  if (count <= 0) return;
  std::vector<int> chosen(static_cast<size_t>(count), 0);
  list.SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(chosen.data()));
  for (int row : chosen) rows.AddStr(ListRowText(list, row).GetString());
}
