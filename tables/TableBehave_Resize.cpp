// Dragging cell edges: the width of a cell (or the one before it) and the height of a row
// follow the pointer as inline pixel sizes, each step computed from the size at the drag's
// first step, and the changed element's source is refreshed at once.
#include <string>

#include "foundation/IViewSync.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "tables/TableBA.h"
#include "tables/TableBehave.h"

namespace {

bool HasTag(const CElementPtr& element, const char16_t* tag) {
  return !element.IsEmpty() && element.GetTagName().CompareNoCase(tag) == 0;
}

// The inline size in pixels, as the style's pixel width or height sets it.
CComVariant Pixels(LONG value) {
  const std::string text = std::to_string(value) + "px";
  return CComVariant(std::u16string(text.begin(), text.end()).c_str());
}

CElementPtr ResizeParentOf(const CElementPtr& element) {
  CComPtr<IHTMLElement> parent;
  if (!element.IsEmpty()) element->get_parentElement(&parent);
  return CElementPtr(parent.p);
}

}  // namespace

void CTableBehave::ResizeAt(POINT p) {
  if (m_resizeEdges & 1) {
    const CElementPtr previous = GetPreviousCell(m_resizeCell);
    if (!previous.IsEmpty()) {
      ResizeWidth(previous, p);
      UpdateSource(previous);
    }
  }
  if (m_resizeEdges & 2) {
    const CElementPtr row = GetRowAbove(m_resizeCell);
    if (!row.IsEmpty()) {
      ResizeHeight(row, p);
      UpdateSource(row);
    }
  }
  if (m_resizeEdges & 4) {
    ResizeWidth(m_resizeCell, p);
    UpdateSource(m_resizeCell);
  }
  if (m_resizeEdges & 8) ResizeRowOf(m_resizeCell, p);
}

void CTableBehave::ResizeWidth(const CElementPtr& element, POINT p) {
  if (element.IsEmpty()) return;
  CComPtr<IHTMLStyle> style;
  element->get_style(&style);
  if (!style) return;
  LONG width = 0;
  element->get_offsetWidth(&width);
  if (m_widthPending == 1) {
    m_widthPending = 0;
    m_startWidth = width;
  }
  style->put_width(Pixels(m_startWidth + (p.x - m_resizeFrom.x)));
}

void CTableBehave::ResizeHeight(const CElementPtr& element, POINT p) {
  if (element.IsEmpty()) return;
  CComPtr<IHTMLStyle> style;
  element->get_style(&style);
  if (!style) return;
  LONG height = 0;
  element->get_offsetHeight(&height);
  if (m_heightPending == 1) {
    m_heightPending = 0;
    m_startHeight = height;
  }
  style->put_height(Pixels(m_startHeight + (p.y - m_resizeFrom.y)));
}

void CTableBehave::ResizeRowOf(const CElementPtr& cell, POINT p) {
  const CElementPtr row = ResizeParentOf(cell);
  if (row.IsEmpty()) return;
  ResizeHeight(row, p);
  UpdateSource(row);
}

CElementPtr CTableBehave::GetPreviousCell(const CElementPtr& cell) {
  CElementPtr previous;
  if (!cell.IsEmpty()) cell.GetPrevSibling(previous);
  return previous;
}

CElementPtr CTableBehave::GetRowAbove(const CElementPtr& cell) {
  const CElementPtr parent = ResizeParentOf(cell);
  if (parent.IsEmpty()) return CElementPtr();
  if (!HasTag(parent, u"TR"))
    return HasTag(parent, u"TBODY") || HasTag(parent, u"TFOOT") ? GetLastRowBefore(parent) : CElementPtr();
  CElementPtr previous;
  parent.GetPrevSibling(previous);
  if (!previous.IsEmpty()) return HasTag(previous, u"TR") ? previous : CElementPtr();
  const CElementPtr section = ResizeParentOf(parent);
  return HasTag(section, u"TBODY") || HasTag(section, u"TFOOT") ? GetLastRowBefore(section) : CElementPtr();
}

CElementPtr CTableBehave::GetLastRowBefore(const CElementPtr& section) {
  if (section.IsEmpty()) return CElementPtr();
  CElementPtr previous;
  section.GetPrevSibling(previous);
  if (previous.IsEmpty()) return CElementPtr();
  if (HasTag(previous, u"TR")) return previous;
  if (!HasTag(previous, u"THEAD") && !HasTag(previous, u"TBODY")) return CElementPtr();
  CElementPtr last;
  previous.GetLastChild(last);
  return HasTag(last, u"TR") ? last : previous;
}

void CTableBehave::UpdateSource(const CElementPtr& element) {
  if (IViewSync* sync = m_owner ? m_owner->GetViewSync() : nullptr)
    sync->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, element.m_element, u""});
}

void CTableBehave::ScrollDuringResize(POINT steps, POINT pointer) {
  CDocHelper document;
  GetTableDocument(document);
  if (document.IsEmpty()) return;
  int beforeX = 0, beforeY = 0;
  document.GetScrollPos(beforeX, beforeY);
  document.ScrollTo(beforeX + 8 * steps.x, beforeY + 8 * steps.y);
  int afterX = 0, afterY = 0;
  document.GetScrollPos(afterX, afterY);
  m_scrollPos = POINT{afterX, afterY};
  // The press point moves with the page by the distance it really scrolled: at the page's end
  // nothing scrolls, and the size stays where the pointer leaves it.
  m_resizeFrom.x -= afterX - beforeX;
  m_resizeFrom.y -= afterY - beforeY;
  ResizeAt(pointer);
}
