#pragma once
// Pages in the engine for the range tests: ranges placed by element id and child or
// character index, and the page written back as markup with text node boundaries shown.
#include <string>

#include "design/DRange.h"
#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "tests/element/ToolkitTestUtil.h"

namespace rangetest {

using toolkittest::ById;
using toolkittest::Doc;
using toolkittest::LoadHtml;
using toolkittest::U8;
using Page = engine::Document*;

inline CDOMNode NodeById(Page page, const char16_t* id) {
  return CDOMNode(static_cast<IUnknown*>(ById(page, id).m_element.p));
}

inline CDOMNode ChildOf(const CDOMNode& parent, int index) {
  CComPtr<IHTMLDOMNode> child;
  parent.GetChildAt(index, &child);
  return CDOMNode(static_cast<IUnknown*>(child.p));
}

// A node reached from the element with the id by a path of child indexes.
inline CDOMNode At(Page page, const char16_t* id, std::initializer_list<int> path = {}) {
  CDOMNode node = NodeById(page, id);
  for (int index : path) node = ChildOf(node, index);
  return node;
}

inline CDOMNode Body(Page page) {
  CComPtr<IHTMLElement> body;
  Doc(page)->get_body(&body);
  return CDOMNode(static_cast<IUnknown*>(body.p));
}

// A range on the page from (start, so) to (end, eo).
inline DRange Make(const CDOMNode& start, int so, const CDOMNode& end, int eo) {
  DRange range;
  range.CreateForNode(start);
  range.SetStart(DPoint(start, so));
  range.SetEnd(DPoint(end, eo));
  return range;
}

inline DRange Caret(const CDOMNode& node, int offset) { return Make(node, offset, node, offset); }

// The subtree as markup with every text node in quotes, so 'a''b' shows two text nodes;
// attributes as the engine writes them in outer HTML of the start tag.
inline std::string Shape(const CDOMNode& node) {
  if (node.IsEmpty()) return "-";
  if (node.IsText()) return "'" + U8(node.GetTextData()) + "'";
  if (!node.IsElement()) return "!";
  CString outer = node.GetOuterHtml();
  int close = outer.Find(u'>');
  std::string out = U8(close >= 0 ? outer.Left(close + 1) : outer);
  for (int i = 0; i < node.GetChildCount(); ++i) out += Shape(ChildOf(node, i));
  return out + "</" + U8(node.GetRawTagName().MakeLower()) + ">";
}

// Where a range's ends lie, as "container-shape@offset".
inline std::string Where(const DRange& range) {
  DPoint start, end;
  range.GetStart(start);
  range.GetEnd(end);
  auto one = [](const DPoint& p) {
    std::string label = p.container.IsText() ? "'" + U8(p.container.GetTextData()) + "'"
                                             : U8(p.container.GetRawTagName().MakeLower());
    return label + "@" + std::to_string(p.offset);
  };
  return one(start) + ".." + one(end);
}

}  // namespace rangetest

namespace rangetest {

// A page of tests/fixtures/design, read as the editor reads a file.
inline CComPtr<engine::Document> LoadDesignFixture(const char* name) {
  std::ifstream in(std::string(QV_FIXTURES) + "/design/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return LoadHtml(engine::Document::DecodePage(bytes.str()));
}

// The text of the range, with a non-breaking space shown as '~' and line breaks as '|'.
inline std::string Text(const DRange& range) {
  std::string out;
  for (char16_t c : std::u16string(range.GetText().str())) {
    if (c == u'\u00a0') out += '~';
    else if (c == u'\n' || c == u'\r') out += '|';
    else out += U8(CString(std::u16string(1, c).c_str()));
  }
  return out;
}

}  // namespace rangetest
