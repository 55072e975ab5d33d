#pragma once
// COwnSelection: the least selection controller the design view needs to be typed in — the own
// selection as one DOM range of the shown page (a caret is a collapsed range), the selected
// element, typing, deletion and line breaks at the own selection, caret steps with the arrow
// keys, and the engine's caret and selection kept on the own selection so that the user sees
// it and the re-sync queue finds the element that changed. Dragging, the selection's
// highlight marks, the quick-style panel and the sizing panel belong to the full controller.
//
// Threads: UI thread only.
#include "design/DRange.h"
#include "design/SelectDrag.h"
#include "platform/com/ComPtr.h"

class CDesignView;

class COwnSelection final : public IProcessSelectDrag {
 public:
  explicit COwnSelection(CDesignView* view) : m_view(view) {}

  void PreTranslateIme(const MSG* msg) override;
  void OnMouseWheel(const MSG* msg) override;
  // Left and right step the caret by a character (Shift extends the selection), up and down
  // by a line; a click places the caret under the mouse.
  int HandleMessage(const MSG* msg) override;
  void OnArrowKey(UINT key) override;

  // Control characters are never put into the page: the keys that make them have commands.
  void InsertChar(WCHAR character) override;
  void InsertText(LPCWSTR text) override;
  void InsertHtml(LPCWSTR html) override;
  void InsertHtmlAtSelection(LPCWSTR html, IHTMLElement** element) override;
  void InsertLineBreak() override;
  void DeleteBackward() override;
  void DeleteForward() override;
  void PlaceImeWindow() override;
  void HideEngineCaret() override;

  int GetSelectedElement(IHTMLElement** element) override;
  void SelectElement(IHTMLElement* element) override;
  void ClearSelectedElement() override;
  int IsPointOnSelectedElement(POINT point) override;

  void SetSelectionRange(IHTMLDOMRange* range, BOOL notify) override;
  void SetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end, BOOL notify) override;
  void SetSelectionTxtRange(IHTMLTxtRange* range, BOOL notify) override;
  void GetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) override;
  void CopySelectionTo(IHTMLDOMRange* range) override;
  void GetSelectionRange(IHTMLDOMRange** range) override;
  void GetSelectionStartElement(IHTMLElement** element) override;
  void GetCaretElement(IHTMLElement** element) override;
  void PlaceCaretAtElementEnd(IHTMLElement* element) override;
  // Shows the engine's caret at the start of the own selection and makes the engine's
  // selection the same span.
  void RedrawSelection() override;
  void ClearSelectionMarks() override {}
  void RefreshBillboards() override {}
  void ReleaseMouseCapture() override;
  void StopAutoScroll() override {}

  // The own selection's range as it is held (no reference added); null without one.
  IHTMLDOMRange* Range() const { return m_range.m_range; }

 private:
  // The shown page; null without one.
  CComPtr<IHTMLDocument2> Document() const;
  // The held range when it belongs to the shown page, else a caret at the start of BODY's
  // content (or null without a page).
  IHTMLDOMRange* EnsureRange();
  // Moves a collapsed own selection by one character (forward or back), or extends its end.
  void StepCaret(bool forward, bool extend);
  // Moves the caret to the line above (below) at its horizontal place.
  void StepLine(bool down);
  // Removes one character (or one element without content, such as BR or IMG) before or
  // after the caret; nothing at the edge of BODY.
  void DeleteCharAt(bool forward);
  void Notify();

  CDesignView* m_view;
  DRange m_range;
  CComPtr<IHTMLElement> m_selected;
};
