/*
 * Tests place pointers by text or by element id, act on them, and compare the string Marked builds
 * from BODY. NewPointer gets the services and the container from the document itself, and
 * PointerAt and PointerBy start from its result and move it.
 */
#pragma once
// Helpers of the markup-layer tests: pointers through the COM surface, and a view of
// BODY's markup with "|" at each pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestUtil.h"
#include "platform/engine/MarkupInterfaces.h"
#include "platform/engine/MarkupPointer.h"
#include "platform/engine/MarkupPosition.h"

namespace markuptest {

using namespace engine;

inline CComPtr<IMarkupServices> Services(Document* doc) {
  CComPtr<IMarkupServices> s;
  doc->QueryInterface(IID_IMarkupServices, reinterpret_cast<void**>(&s));
  return s;
}

inline CComPtr<IMarkupContainer> Container(Document* doc) {
  CComPtr<IMarkupContainer> c;
  doc->QueryInterface(IID_IMarkupContainer, reinterpret_cast<void**>(&c));
  return c;
}

// A new pointer at the start of the document.
inline CComPtr<IMarkupPointer> NewPointer(Document* doc) {
  CComPtr<IMarkupPointer> p;
  Services(doc)->CreateMarkupPointer(&p);
  p->MoveToContainer(Container(doc), TRUE);
  return p;
}

// Walks in tree order and looks at one text node at a time, so a string split over two nodes is
// not found.
inline Node* FindText(Node* root, std::u16string_view text) {
  for (Node* n = root; n; n = n->nextInTree(root))
    if (n->kind() == NodeKind::Text && n->data().find(text) != std::u16string::npos) return n;
  return nullptr;
}

// A pointer k units into the first occurrence of text.
inline CComPtr<IMarkupPointer> PointerAt(Document* doc, std::u16string_view text, size_t k) {
  CComPtr<IMarkupPointer> p = NewPointer(doc);
  Node* n = FindText(doc, text);
  EXPECT_NE(n, nullptr) << enginetest::Narrow(text);
  // The boundary is set directly on the node: cd with k of 1 in abcd gives offset 3. If the text
  // is missing the expectation fails, but the pointer is still returned, at the document's start.
  if (n) MarkupPointer::FromUnknown(p)->boundary().set({n, n->data().find(text) + k});
  return p;
}

inline CComPtr<IMarkupPointer> PointerBy(Document* doc, const char16_t* id, ELEMENT_ADJACENCY adj) {
  CComPtr<IMarkupPointer> p = NewPointer(doc);
  EXPECT_EQ(p->MoveAdjacentToElement(doc->elementById(id), adj), S_OK);
  return p;
}

// A comment is named by an exclamation mark, and an item without an element gets an empty name.
inline std::string ItemText(const MarkupItem& item, const std::u16string& text) {
  std::string name = item.element ? (item.element->isComment() ? "!" : enginetest::Narrow(item.element->localName())) : "";
  switch (item.context) {
    case CONTEXT_TYPE_Text: return enginetest::Narrow(text);
    case CONTEXT_TYPE_EnterScope: return "<" + name + ">";
    case CONTEXT_TYPE_ExitScope: return "</" + name + ">";
    case CONTEXT_TYPE_NoScope: return "<" + name + "/>";
    default: return "";
  }
}

// BODY's content read item by item, with "|" where a pointer stands.
inline std::string Marked(Document* doc, const std::vector<IMarkupPointer*>& pointers) {
  // Positions are read once before the walk and compared as numbers, so pointers and the walking
  // boundary need not share a node and offset.
  std::vector<long> at;
  for (IMarkupPointer* p : pointers) {
    LONG pos = -1;
    p->GetMarkupPosition(&pos);
    at.push_back(pos);
  }
  Element* body = doc->body();
  Boundary b{body, 0};
  std::string out;
  for (;;) {
    long here = MarkupPositionOf(b);
    // Two pointers at one place give two bars.
    for (long pos : at)
      if (pos == here) out += "|";
    // Looking ahead before stepping ends the walk at BODY's own end tag. The bars are written
    // before this check, so a pointer at the very end of BODY still shows.
    MarkupItem peek = PeekRight(b);
    if (peek.context == CONTEXT_TYPE_None || (peek.context == CONTEXT_TYPE_ExitScope && peek.element == body)) break;
    std::u16string text;
    // Text is taken one unit at a time, so that a pointer inside a run is met on the way.
    MarkupItem item = StepRight(b, 1, &text);
    out += ItemText(item, text);
  }
  return out;
}

}  // namespace markuptest
