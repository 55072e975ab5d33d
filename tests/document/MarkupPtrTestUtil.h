#pragma once
// Places for markup pointers on the toolkit's fixture pages, and a description of what lies
// on both sides of a pointer, read from the engine directly so that the wrapper under test
// does not describe itself.
#include <string>
#include <vector>

#include "document/MarkupPtr.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/element/ToolkitTestUtil.h"

namespace toolkittest {

// A fixture page laid out with the fixed-metric measurer (8 px per narrow character, lines of 16 px).
inline CComPtr<engine::Document> LoadLaidOutFixture(const std::string& name) {
  auto doc = LoadFixture(name);
  doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
  doc->layout().setViewportSize(800, 600);
  return doc;
}

// A pointer at one edge of the index-th element of the tag, then over chars characters of
// the text to its right.
inline CMarkupPtr PlaceIn(engine::Document* doc, const char16_t* tag, int index, ELEMENT_ADJACENCY edge,
                          LONG chars = 0) {
  CMarkupPtr p;
  p.Create(Doc(doc));
  p->MoveAdjacentToElement(ByTag(doc, tag, index).m_element, edge);
  if (chars > 0) {
    LONG n = chars;
    p->Right(TRUE, nullptr, nullptr, &n, nullptr);
  }
  return p;
}

// One side of the pointer: 'text' for the whole text run, <TAG> and </TAG> for a start and
// an end tag, <TAG/> for an element without content ("!" for a comment), ^ and $ for the
// document's start and end.
inline std::string SideOf(IMarkupPointer* pointer, bool right) {
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  CComPtr<IHTMLElement> element;
  LONG length = -1;
  if (right)
    pointer->Right(FALSE, &context, &element, &length, nullptr);
  else
    pointer->Left(FALSE, &context, &element, &length, nullptr);
  const std::string tag = U8(CElementPtr(element.p).GetTagName());
  switch (context) {
    case CONTEXT_TYPE_Text: {
      std::vector<OLECHAR> text(static_cast<size_t>(length) + 1, 0);
      if (right)
        pointer->Right(FALSE, nullptr, nullptr, &length, text.data());
      else
        pointer->Left(FALSE, nullptr, nullptr, &length, text.data());
      return "'" + U8(CString(text.data())) + "'";
    }
    case CONTEXT_TYPE_EnterScope:
      return right ? "<" + tag + ">" : "</" + tag + ">";
    case CONTEXT_TYPE_ExitScope:
      return right ? "</" + tag + ">" : "<" + tag + ">";
    case CONTEXT_TYPE_NoScope:
      return "<" + tag + "/>";
    default:
      return right ? "$" : "^";
  }
}

inline std::string Around(const CMarkupPtr& p) {
  if (p.IsEmpty()) return "(empty)";
  return SideOf(p.m_pointer, false) + "|" + SideOf(p.m_pointer, true);
}

}  // namespace toolkittest
