// What the element and document toolkits ask of the design view through IMainDesignView:
// its window and page, and typing, selecting and styling at the own selection.
#include "design/DPaste.h"
#include "design/DesignView.h"
#include "design/SelectDrag.h"
#include "element/ElementPtr.h"

HWND CDesignView::GetViewWindow() { return m_hWnd; }

void CDesignView::GetShownDocument(IHTMLDocument2** document) { GetDocument2(document); }

void CDesignView::SelectPointers(IMarkupPointer* start, IMarkupPointer* end, int notify) {
  if (notify)
    SetSelectionPointers(start, end);
  else
    SetSelectionPointersQuiet(start, end);
}

void CDesignView::InsertHtml(LPCWSTR html) { m_selectDrag->InsertHtml(html); }

void CDesignView::InsertText(LPCWSTR text) { m_selectDrag->InsertText(text); }

void CDesignView::GetCaretElementPtr(CElementPtr& element) {
  IHTMLElement* found = nullptr;
  GetCaretElement(&found);
  element = CElementPtr(found);
  if (found) found->Release();
}

void CDesignView::GetSelectionStartElementPtr(CElementPtr& element) {
  IHTMLElement* found = nullptr;
  GetSelectionStartElement(&found);
  element = CElementPtr(found);
  if (found) found->Release();
}

void CDesignView::ApplyStyleToRange(IHTMLDOMRange* range, LPCWSTR declaration, int mode) {
  DPaste paste;
  paste.ApplyStyleToRange(range, declaration, mode);
}
