// The quick-style panel's buttons: styles set on the billboard's element, the element copied,
// cut, overwritten or given the clipboard's HTML, and the element selected. Every change has
// the source text of what changed written again.
#include <iterator>

#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "panels/BillWnd.h"
#include "panels/TB_Transit.h"
#include "design/Billboards.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"

namespace {

// The buttons that set one property to a fixed value.
struct FixedStyle {
  int id;
  const char16_t* property;
  const char16_t* value;
};
constexpr FixedStyle kFixedStyles[] = {
    {CBillWnd::kBold, u"font-weight", u"bold"},         {CBillWnd::kItalic, u"font-style", u"italic"},
    {CBillWnd::kAlignLeft, u"text-align", u"left"},      {CBillWnd::kAlignRight, u"text-align", u"right"},
    {CBillWnd::kAlignCenter, u"text-align", u"center"},  {CBillWnd::kAlignJustify, u"text-align", u"justify"},
    {CBillWnd::kDisplayBlock, u"display", u"block"},     {CBillWnd::kDisplayInline, u"display", u"inline"},
    {CBillWnd::kFloatLeft, u"float", u"left"},           {CBillWnd::kFloatRight, u"float", u"right"},
    {CBillWnd::kVAlignTop, u"vertical-align", u"top"},   {CBillWnd::kVAlignMiddle, u"vertical-align", u"middle"},
    {CBillWnd::kVAlignBottom, u"vertical-align", u"bottom"},
};

// The buttons that set one property to the value their assist panel offers.
struct PanelStyle {
  int id;
  const char16_t* property;
};
constexpr PanelStyle kPanelStyles[] = {
    {CBillWnd::kFontColour, u"color"},          {CBillWnd::kFontName, u"font-family"},
    {CBillWnd::kBackColour, u"background-color"}, {CBillWnd::kClear, u"clear"},
    {CBillWnd::kBackImage, u"background"},      {CBillWnd::kBorderStyle, u"border-style"},
    {CBillWnd::kBorderColour, u"border-color"},
};

CElementPtr ParentOf(const CElementPtr& element) {
  CComPtr<IHTMLElement> parent;
  if (!element.IsEmpty()) element->get_parentElement(&parent);
  return CElementPtr(parent.p);
}

// The fragment of the clipboard's "HTML Format"; false when the clipboard cannot be read or
// holds no fragment with more than white space in it.
bool ClipboardFragment(CString& fragment) {
  CDataObjReader reader;
  if (!reader.AttachClipboard() || !reader.HasHtmlFormat()) return false;
  if (!reader.GetHtmlFormatFragment(fragment)) return false;
  CString trimmed = fragment;
  trimmed.Trim();
  return !trimmed.IsEmpty();
}

}  // namespace

BOOL CBillWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(LOWORD(wParam));
  if (id <= kFirstId || id > kFontSize) return CButtonsWnd::OnCommand(wParam, lParam);
  // The move buttons act on the design view's selected element through their panels.
  if (id == kSelectNextSibling || id == kSelectPrevSibling || id == kSelectParent || id == kSelectChild) {
    MoveSelection(id);
    return TRUE;
  }
  CBillboard* board = GetCurrentBillboard();
  // A billboard whose element went (cut, overwritten, or taken out of the page by another
  // edit) has nothing left to act on.
  if (!board || board->m_element.IsEmpty() || board->m_element.IsDetached()) return TRUE;
  const CElementPtr element = board->m_element;

  for (const FixedStyle& style : kFixedStyles)
    if (style.id == id) {
      ApplyStyle(element, style.property, style.value);
      return TRUE;
    }
  for (const PanelStyle& style : kPanelStyles)
    if (style.id == id) {
      ApplyPanelStyle(element, id, style.property);
      return TRUE;
    }
  switch (id) {
    case kUndo:
      if (m_roles.pageEdits) m_roles.pageEdits->OnEditUndo();
      break;
    case kRedo:
      if (m_roles.pageEdits) m_roles.pageEdits->OnEditRedo();
      break;
    case kCut:
      CutElement(*board);
      break;
    case kCopy:
      CopyElement(element);
      break;
    case kOverwrite:
      OverwriteElement(*board);
      break;
    case kInsert:
      InsertIntoElement(element);
      break;
    case kSelect:
      SelectInView(element);
      break;
    default:
      // The style and attribute editors act through their own panels.
      break;
  }
  return TRUE;
}

void CBillWnd::ApplyStyle(const CElementPtr& element, LPCWSTR property, LPCWSTR value) {
  element.SetStyleValueChecked(property, value);
  UpdateSource(element);
}

void CBillWnd::ApplyPanelStyle(const CElementPtr& element, int commandId, LPCWSTR property) {
  // Without its panel a button has no value to give; an empty value would clear the property.
  if (!GetAssistPanel(commandId)) return;
  CString value;
  GetAssistParameter(value, commandId);
  if (commandId == kFontName && value.IsEmpty()) return;
  ApplyStyle(element, property, value);
}

void CBillWnd::MoveSelection(int commandId) {
  auto* panel = dynamic_cast<CTB_Transit*>(GetAssistPanel(commandId));
  if (!panel) return;
  CElementPtr chosen;
  panel->GetChosenElement(chosen);
  if (chosen.IsEmpty() || !chosen.IsVisualBodyElement()) return;
  HideAssists();
  SelectInView(chosen);
}

void CBillWnd::UpdateSource(const CElementPtr& element) {
  if (!m_roles.pageEdits || !m_view || !m_roles.views || m_roles.views->GetDesignView() != m_view || element.IsEmpty())
    return;
  m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, element, u"スタイル"});
}

BOOL CBillWnd::CopyElement(const CElementPtr& element) {
  CComPtr<IHTMLDocument2> document;
  element.GetDocument(&document);
  CDocHelper helper;
  helper.Attach(document.Detach());
  const HWND window = helper.GetDocumentHwnd();
  CComPtr<CDataObj> data(new CDataObj);
  data->SetSourceWindow(window);
  data->SetProcessId();
  data->SetViewInfo(window);
  data->SetFromElement(element);
  return data->CopyToClipboard();
}

void CBillWnd::CutElement(CBillboard& board) {
  const CElementPtr element = board.m_element;
  // What did not reach the clipboard (another program holding it) is not taken from the page.
  if (!CopyElement(element)) return;
  CComPtr<IHTMLElement> next;
  element.GetNeighbours(&next);
  const CElementPtr parent = ParentOf(element);
  element.RemoveFromParent();
  board.m_element = CElementPtr();
  // The parent's source first: the source selection that follows must find the element the
  // panel selects where it now is.
  UpdateSource(parent);
  if (next) SelectInView(CElementPtr(next.p));
}

void CBillWnd::OverwriteElement(CBillboard& board) {
  CString fragment;
  // Nothing to put in its place: the element stays, rather than being lost.
  if (!ClipboardFragment(fragment)) return;
  const CElementPtr element = board.m_element;
  const CElementPtr parent = ParentOf(element);
  element.InsertHtml(fragment, 1);
  element.RemoveFromParent();
  board.m_element = CElementPtr();
  UpdateSource(parent);
}

void CBillWnd::InsertIntoElement(const CElementPtr& element) {
  CString fragment;
  if (!ClipboardFragment(fragment)) return;
  CString where;
  GetAssistParameter(where, kInsert);
  const bool asChild = where == u"as_child";
  element.InsertHtml(fragment, asChild ? 2 : 1);
  // Before the element the HTML lands in the parent, whose source must then be written again.
  UpdateSource(asChild ? element : ParentOf(element));
}

void CBillWnd::SelectInView(const CElementPtr& element) {
  HideBar();
  if (!m_view || element.IsEmpty()) return;
  m_view->SelectElement(element);
  if (IViewSync* sync = m_roles.sync; sync && m_roles.views && m_roles.views->GetDesignView() == m_view)
    sync->OnDesignElementSelected(element);
}
