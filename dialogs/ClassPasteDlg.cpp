/*
 * Offers the classes known to the page and applies the chosen ones to the design selection.
 * FillClassList merges the names used on elements with those in style sheet selectors. OnOK saves
 * the selection, reads the chosen names and the level, works out the range and the element to
 * refresh, pastes, commits, and restores the selection last.
 */
#include "dialogs/ClassPasteDlg.h"

#include <vector>

#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "css/Cascade.h"
#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/RangeMark.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Controls.h"
#include "dialogs/ClassCollectors.h"

namespace {

constexpr int kPasteClassList = 1019;
constexpr int kLevelList = 1012;

// The class names the page's style sheets (and their imports) use in their selectors.
void CollectSheetClassNames(IHTMLDocument2* document, CStrArray& names) {
  // Sheets that cannot be had are skipped. The names are gathered over all sheets first, and then
  // only those not already in the caller's list are added.
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  if (!document || FAILED(document->get_styleSheets(&sheets)) || !sheets) return;
  LONG length = 0;
  sheets->get_length(&length);
  cascades all;
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i);
    CComVariant item;
    sheets->item(&index, &item);
    CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
    if (!sheet) continue;
    CCascade cascade;
    cascade.Load(sheet, FALSE);
    all.Add(cascade);
  }
  CStrArray found;
  all.CollectClassNames(found);
  for (INT_PTR i = 0; i < found.GetSize(); ++i)
    if (FindString(names, found[i].GetString()) < 0) names.AddStr(found[i].GetString());
}

}  // namespace

BOOL CClassPasteDlg::OnInitDialog() {
  CWaitCursor wait;
  CBitDialog::OnInitDialog();
  if (CWnd* levels = GetDlgItem(kLevelList)) {
    for (const char16_t* label : {u"低", u"中", u"高"})
      levels->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    // Index 1 preselects the middle level.
    levels->SendMessage(CB_SETCURSEL, 1);
  }
  return TRUE;
}

void CClassPasteDlg::FillClassList() {
  CWaitCursor wait;
  CWnd* list = GetDlgItem(kPasteClassList);
  if (!list) return;
  // Emptying the list before the document is fetched keeps names of an earlier page from remaining
  // when there is no document now.
  list->SendMessage(LB_RESETCONTENT);
  CComPtr<IHTMLDocument2> document;
  if (!m_views || m_views->GetDesignDocument(&document) != 0 || !document) return;
  CDocHelper helper;
  // A second reference is needed because document itself is used again below for the style sheets.
  CComPtr<IHTMLDocument2> held = document;  // the helper takes over this reference
  helper.Attach(held.Detach());
  CElementPtr html;
  helper.GetHtmlElement(html);
  if (html.IsEmpty()) return;
  CStrArray names;
  CComQIPtr<IHTMLDOMNode> root(html.m_element.p);
  CollectClassNames(root, names);
  CollectSheetClassNames(document, names);
  // Trimming comes before the rows are added, so no blank row can be chosen.
  names.TrimAndRemoveEmpty();
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    list->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(names[i].GetString()));
}

void CClassPasteDlg::OnOK() {
  CDesignView* view = m_views ? m_views->GetDesignView() : nullptr;
  if (!view) return;
  // Saved before the paste changes the page, so that the same selection can be put back
  // afterwards.
  CRangeMark mark;
  mark.SaveDesignSelection(m_views);
  m_classes.RemoveAll();
  if (CWnd* list = GetDlgItem(kPasteClassList)) {
    const int count = static_cast<int>(list->SendMessage(LB_GETSELCOUNT));
    // LB_GETSELCOUNT gives LB_ERR, which is -1, for a single-selection list, so the test covers
    // that as well as an empty choice.
    if (count > 0) {
      std::vector<int> rows(static_cast<size_t>(count), 0);
      list->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
      for (int row : rows) {
        const int length = static_cast<int>(list->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(row)));
        // The length leaves out the terminating null, hence the extra character: "note" has length
        // 4 and needs 5. A failed query gives -1 and leaves a buffer of one null.
        std::vector<char16_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
        list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
        CString name(text.data());
        name.Trim();
        m_classes.AddStr(name.GetString());
      }
    }
  }
  CWnd* levels = GetDlgItem(kLevelList);
  // The list index becomes a level from 1 to 3, so the preselected index 1 gives 2. A missing list
  // also gives 2, and a list without a selection gives 0.
  m_invasion = (levels ? static_cast<int>(levels->SendMessage(CB_GETCURSEL)) : 1) + 1;

  DRange range;
  CElementPtr refresh;
  CComPtr<IHTMLElement> selected;
  // A selected element, such as an image, takes precedence over a text selection and is itself the
  // element to refresh.
  if (view->GetSelectedElement(&selected) && selected) {
    range.CreateSelectingNode(selected);
    refresh = CElementPtr(selected.p);
  } else {
    range.CopyDesignSelection(m_views);
    // Nothing selected: the dialog stays open and the page stays as it is.
    if (range.IsEmpty() || range.IsCollapsed()) return;
    CElementPtr common;
    range.GetCommonAncestorElement(common);
    // When the common ancestor is a SPAN, the refresh starts from an ancestor that is not one, so
    // it also covers the SPANs around the selection.
    if (!common.IsEmpty() && common.IsSpanTag())
      common.GetNonSpanAncestor(refresh);
    else
      refresh = common;
  }
  if (range.IsEmpty()) return;
  DPaste().PasteClassToRange(range, m_classes, m_invasion, nullptr, 0);
  // The commit follows the paste because it carries the changed element over to the source;
  // without m_sync the paste stays in the design view alone.
  if (m_sync)
    m_sync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, refresh.m_element, u"Class Paste"});
  mark.RestoreDesignSelection(m_views);
  CBitDialog::OnOK();
}
