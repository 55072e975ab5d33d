/*
 * Turns engine state into values a test can compare: nodes collected from a tree, rectangles as
 * text, markup pointers placed by text or element, and BODY's content with bars at the pointers.
 * The layout helpers build on one another: LoadFixedMetric passes its page to FixedMetricLayout,
 * and ExpectPlaces runs a whole case on top of them. NewPointer gives PointerAt and PointerBy a
 * pointer already placed in the document, which they then move.
 */
#include "tests/platform/engine/EngineTestUtil.h"

#include <gtest/gtest.h>

#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/layout/TextMeasurer.h"

namespace enginetest {

std::vector<engine::Element*> ElementsUnder(engine::Node* root) {
  std::vector<engine::Element*> out;
  for (engine::Node* n = root; n; n = n->nextInTree(root))
    if (n->kind() == engine::NodeKind::Element) out.push_back(static_cast<engine::Element*>(n));
  return out;
}

std::vector<engine::Node*> TextsUnder(engine::Node* root) {
  std::vector<engine::Node*> out;
  for (engine::Node* n = root; n; n = n->nextInTree(root))
    if (n->kind() == engine::NodeKind::Text) out.push_back(n);
  return out;
}

// Callers such as ExpectPlaces fetch doc->layout() again and rely on getting this same view, with
// its measurer and size already set.
engine::LayoutView& FixedMetricLayout(engine::Document* doc, int width, int height) {
  engine::LayoutView& view = doc->layout();
  view.setTextMeasurer(engine::CreateFixedMetricMeasurer());
  view.setViewportSize(width, height);
  return view;
}

CComPtr<engine::Document> LoadFixedMetric(std::u16string_view html, int width, int height) {
  CComPtr<engine::Document> doc = Load(html);
  FixedMetricLayout(doc, width, height);
  return doc;
}

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Differs from RectText in the last two numbers: edges 10,20,60,50 come out as 10,20,50,30.
std::string OffsetRectText(engine::LayoutView& view, engine::Element* e) {
  RECT r = view.offsetRect(e);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
         std::to_string(r.bottom - r.top);
}

void ExpectPlaces(const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  std::u16string html = u"<body style='margin:0'>";
  html += c.html;
  html += u"</body>";
  CComPtr<engine::Document> doc = LoadFixedMetric(html);
  engine::LayoutView& view = doc->layout();
  for (const auto& [id, rect] : c.expected) {
    engine::Element* e = doc->elementById(id);
    // ASSERT_NE returns from ExpectPlaces, so a missing id ends this case, while a wrong rectangle
    // is recorded and the remaining ids are still checked.
    ASSERT_NE(e, nullptr) << Narrow(id);
    EXPECT_EQ(OffsetRectText(view, e), rect) << Narrow(id);
  }
}

CComPtr<IMarkupServices> Services(engine::Document* doc) {
  CComPtr<IMarkupServices> s;
  doc->QueryInterface(IID_IMarkupServices, reinterpret_cast<void**>(&s));
  return s;
}

CComPtr<IMarkupContainer> Container(engine::Document* doc) {
  CComPtr<IMarkupContainer> c;
  doc->QueryInterface(IID_IMarkupContainer, reinterpret_cast<void**>(&c));
  return c;
}

CComPtr<IMarkupPointer> NewPointer(engine::Document* doc) {
  CComPtr<IMarkupPointer> p;
  Services(doc)->CreateMarkupPointer(&p);
  p->MoveToContainer(Container(doc), TRUE);
  return p;
}

// The match must lie within one text node, so a string that runs across an element's edge is not
// found. The walk starts at root itself, the first match wins, and null means there was none.
engine::Node* FindText(engine::Node* root, std::u16string_view text) {
  for (engine::Node* n = root; n; n = n->nextInTree(root))
    if (n->kind() == engine::NodeKind::Text && n->data().find(text) != std::u16string::npos) return n;
  return nullptr;
}

CComPtr<IMarkupPointer> PointerAt(engine::Document* doc, std::u16string_view text, size_t k) {
  CComPtr<IMarkupPointer> p = NewPointer(doc);
  engine::Node* n = FindText(doc, text);
  EXPECT_NE(n, nullptr) << Narrow(text);
  // The boundary is set on the object behind the interface, with k counted from the match: for
  // "world" in "hello world" and k = 2 the offset is 6 + 2 = 8. Without a match the pointer stays
  // at the document's start.
  if (n) engine::MarkupPointer::FromUnknown(p)->boundary().set({n, n->data().find(text) + k});
  return p;
}

CComPtr<IMarkupPointer> PointerBy(engine::Document* doc, const char16_t* id, ELEMENT_ADJACENCY adj) {
  CComPtr<IMarkupPointer> p = NewPointer(doc);
  EXPECT_EQ(p->MoveAdjacentToElement(doc->elementById(id), adj), S_OK);
  return p;
}

std::string ItemText(const engine::MarkupItem& item, const std::u16string& text) {
  std::string name = item.element ? (item.element->isComment() ? "!" : Narrow(item.element->localName())) : "";
  switch (item.context) {
    case CONTEXT_TYPE_Text: return Narrow(text);
    case CONTEXT_TYPE_EnterScope: return "<" + name + ">";
    case CONTEXT_TYPE_ExitScope: return "</" + name + ">";
    case CONTEXT_TYPE_NoScope: return "<" + name + "/>";
    default: return "";
  }
}

std::string Marked(engine::Document* doc, const std::vector<IMarkupPointer*>& pointers) {
  std::vector<long> at;
  for (IMarkupPointer* p : pointers) {
    LONG pos = -1;
    p->GetMarkupPosition(&pos);
    at.push_back(pos);
  }
  engine::Element* body = doc->body();
  engine::Boundary b{body, 0};
  std::string out;
  for (;;) {
    long here = engine::MarkupPositionOf(b);
    // Bars are written before the check for the end, so a pointer at the end of BODY's content is
    // still marked. Two pointers at one place give two bars.
    for (long pos : at)
      if (pos == here) out += "|";
    engine::MarkupItem peek = engine::PeekRight(b);
    // The next item is looked at before it is taken, so BODY's own closing tag ends the walk
    // unwritten, while the exits of inner elements are written and passed.
    if (peek.context == CONTEXT_TYPE_None || (peek.context == CONTEXT_TYPE_ExitScope && peek.element == body)) break;
    std::u16string text;
    engine::MarkupItem item = engine::StepRight(b, 1, &text);
    out += ItemText(item, text);
  }
  return out;
}

}  // namespace enginetest
