// What the element and document toolkits ask of the design view through IMainDesignView:
// its window and page, and typing, selecting, deleting and styling at the own selection or
// the drop caret of its selection controller.
#include "design/DPaste.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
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

void CDesignView::InsertHtmlAtDragCaret(LPCWSTR html) { m_selectDrag->InsertHtmlAtDragCaret(html); }

void CDesignView::InsertTextAtDragCaret(LPCWSTR text) { m_selectDrag->InsertTextAtDragCaret(text); }

void CDesignView::DeleteSelection() { m_selectDrag->DeleteSelection(); }

void CDesignView::GetCaretElementPtr(CElementPtr& element) { m_selectDrag->GetCaretElement(element); }

void CDesignView::GetDragCaretElementPtr(CElementPtr& element) { m_selectDrag->GetDragCaretElement(element); }

void CDesignView::GetSelectionStartElementPtr(CElementPtr& element) { m_selectDrag->GetSelectionStartElement(element); }

BOOL CDesignView::DragCaretInText() { return m_selectDrag->DropCaretHasContainers() ? TRUE : FALSE; }

void CDesignView::ApplyStyleToRange(IHTMLDOMRange* range, LPCWSTR declaration, int mode) {
  DPaste paste;
  paste.ApplyStyleToRange(range, declaration, mode);
}
