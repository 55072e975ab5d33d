// The design view's clipboard: the own selection or the selected element copied as HTML and
// text, the clipboard's HTML or text pasted at the own selection or into an element, and the
// own selection cut.
#include <string>

#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "foundation/HtmlFile.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "design/TxtRange.h"
#include "element/ElementPtr.h"
#include "platform/win/Clipboard.h"
#include "text/MLangConv.h"

namespace {

// The code page plain (non-Unicode) clipboard text is written in by the program's data objects.
constexpr UINT kAnsiCodePage = 932;

CComPtr<CDataObj> NewDataObj(CDesignView& view) {
  CComPtr<CDataObj> data(new CDataObj);
  data->SetSourceWindow(view.GetSafeHwnd());
  data->SetProcessId();
  data->SetViewInfo(view.GetSafeHwnd());
  return data;
}

}  // namespace

void CDesignView::PasteFromClipboard(IHTMLElement** element) {
  if (element) *element = nullptr;
  CDataObjReader reader;
  if (!reader.AttachClipboard()) return;
  // Pasted text takes the place of the selected text, as pasted HTML does; typing does not.
  DRange& selection = m_selectDrag->sel.range;
  if (!reader.HasHtmlFormat() && (reader.HasUnicodeText() || reader.HasText()) && !selection.IsEmpty() &&
      !selection.IsCollapsed())
    selection.DeleteContents();
  if (reader.HasHtmlFormat()) {
    CString fragment;
    if (reader.GetHtmlFormatFragment(fragment)) InsertHtmlAtSelection(fragment, element);
    return;
  }
  if (reader.HasUnicodeText()) {
    InsertTextAtSelection(reader.GetUnicodeText(CF_UNICODETEXT), element);
    return;
  }
  if (reader.HasText()) {
    const std::string bytes = reader.GetAnsiText(CF_TEXT);
    CString text;
    if (!bytes.empty() &&
        HtmlFileCharsetService().DecodeFromCodePage(bytes.data(), kAnsiCodePage, static_cast<UINT>(bytes.size()), text))
      InsertTextAtSelection(text, element);
  }
}

void CDesignView::PasteIntoElement(IHTMLElement* element) {
  if (!element) return;
  CDataObjReader reader;
  if (!reader.AttachClipboard() || !reader.HasHtmlFormat()) return;
  CString fragment;
  if (reader.GetHtmlFormatFragment(fragment)) CElementPtr(element).InsertHtml(fragment, 1);
}

BOOL CDesignView::CopySelection() {
  // The own selection as a text range of the page: its text, its HTML and the start and end
  // tags of the elements around it (from the outermost below BODY down to the one holding both
  // ends). A caret copies empty texts.
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  CTxtRange range;
  CString text, html, startTags, endTags;
  if (range.CreateForView(this) == 0 && range.MoveToDesignSelection(document) == 0 && range.IsNotCollapsed() &&
      range.GetSpanText(document, &text))
    range.GetHtmlAndContext(document, html, startTags, endTags);
  CComPtr<CDataObj> data = NewDataObj(*this);
  data->SetFromDesignSelection(text, html, startTags, endTags);
  return data->CopyToClipboard();
}

BOOL CDesignView::CopySelectedElement() {
  CComPtr<IHTMLElement> selected;
  if (!GetSelectedElement(&selected)) return FALSE;
  CComPtr<CDataObj> data = NewDataObj(*this);
  data->SetFromElement(CElementPtr(selected.p));
  return data->CopyToClipboard();
}

void CDesignView::CutSelection(IHTMLElement** element) {
  if (element) *element = nullptr;
  CComPtr<IHTMLDOMRange> held;
  GetSelectionRange(&held);
  if (!held) return;
  VARIANT_BOOL collapsed = VARIANT_TRUE;
  held->get_collapsed(&collapsed);
  if (collapsed != VARIANT_FALSE) return;
  // The own selection's contents go; the caret stays where they began.
  m_selectDrag->DeleteSelection();
  if (!element) return;
  CElementPtr at;
  m_selectDrag->GetCaretElement(at);
  if (!at.IsEmpty()) {
    *element = at.m_element;
    (*element)->AddRef();
  }
}
