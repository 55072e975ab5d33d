// Random sequences of structure edits on the layout pages must keep the document well
// formed (every node's parent lists it, the serialisation re-parses to the same tree) and
// every live markup pointer inside the document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "tests/element/ToolkitTestUtil.h"
#include "tests/support/TestRegex.h"

using namespace toolkittest;
using engine_com::SameObject;

namespace {

std::vector<std::string> LayoutPages() {
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_FIXTURES) + "/layout"))
    if (entry.path().extension() == ".html") pages.push_back(entry.path().string());
  std::sort(pages.begin(), pages.end());
  return pages;
}

CComPtr<engine::Document> LoadPage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return LoadHtml(engine::Document::DecodePage(bytes.str()));
}

std::string Serialise(engine::Document* doc) {
  CComPtr<IHTMLElement> root;
  Doc(doc)->get_documentElement(&root);
  CString html;
  CElementPtr(root).GetOuterHtml(html);
  return U8(html);
}

// The page re-parsed from its serialisation, serialised again. Runs of white space between
// two tags are left out of both sides: the parser places white space that follows a block
// inside a FORM after the form, which no edit here is responsible for.
void ExpectReparsesToTheSameTree(engine::Document* doc, const std::string& context) {
  const char* const blanks = ">[ \t\r\n]+<";
  const std::string html = Serialise(doc);
  const std::string again = Serialise(LoadHtml(Utf8ToUtf16("<!DOCTYPE html>" + html)));
  EXPECT_EQ(testregex::Replace(again, blanks, "><"), testregex::Replace(html, blanks, "><")) << context;
}

// Every child of every node names that node as its parent, and the sibling links agree
// with the child list. Answers the first node where that fails, or "".
std::string CheckLinks(IHTMLDOMNode* node, int depth = 0) {
  CComPtr<IHTMLDOMChildrenCollection> children = engine_com::ChildNodesOf(node);
  LONG length = 0;
  if (children) children->get_length(&length);
  CComPtr<IHTMLDOMNode> previous;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child = engine_com::ChildNodeAt(children, i);
    if (!child) return "missing child";
    CComPtr<IHTMLDOMNode> parent;
    child->get_parentNode(&parent);
    if (!SameObject(parent, node)) return "a child whose parent does not list it at depth " + std::to_string(depth);
    CComPtr<IHTMLDOMNode> before;
    child->get_previousSibling(&before);
    if (!SameObject(before, previous)) return "sibling links out of order at depth " + std::to_string(depth);
    const std::string below = CheckLinks(child, depth + 1);
    if (!below.empty()) return below;
    previous = child;
  }
  return "";
}

bool InDocument(engine::Document* doc, IHTMLElement* element) {
  CComPtr<IHTMLElement> root;
  Doc(doc)->get_documentElement(&root);
  for (CComPtr<IHTMLElement> e = element; e; e = engine_com::ParentElementOf(e))
    if (SameObject(e, root)) return true;
  return false;
}

// Elements the edits may take: inside BODY, in flow content, where the HTML parser reads
// the result back the same way (no table parts, no select parts, no raw-text elements).
bool FlowTag(const CElementPtr& e) {
  static const char16_t* const kAvoid[] = {u"table", u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th",
                                           u"caption", u"colgroup", u"col", u"select", u"option", u"optgroup",
                                           u"textarea", u"script", u"style", u"title", u"html", u"head",
                                           u"body", u"pre", u"listing"};
  const CString tag = e.GetTagName();
  for (const char16_t* name : kAvoid)
    if (tag.CompareNoCase(name) == 0) return false;
  return !e.IsCommentTag();
}

bool IsVoid(const CElementPtr& e) {
  static const char16_t* const kVoid[] = {u"img", u"input", u"br", u"hr", u"meta", u"link", u"wbr", u"area"};
  const CString tag = e.GetTagName();
  for (const char16_t* name : kVoid)
    if (tag.CompareNoCase(name) == 0) return true;
  return false;
}

std::vector<CElementPtr> Candidates(engine::Document* doc) {
  std::vector<CElementPtr> list;
  CComPtr<IHTMLElementCollection> all;
  Doc(doc)->get_all(&all);
  for (LONG i = 0; i < engine_com::CollectionLength(all); ++i) {
    CElementPtr e(engine_com::CollectionElement(all, i));
    if (e.IsEmpty() || !e.IsInBody() || !FlowTag(e)) continue;
    CElementPtr parent(engine_com::ParentElementOf(e.m_element));
    if (parent.GetTagName().CompareNoCase(u"body") != 0 && !FlowTag(parent)) continue;
    list.push_back(e);
  }
  return list;
}

// One random edit of the element; the name of what was done.
const char* Edit(CElementPtr e, std::mt19937& random) {
  switch (random() % 9) {
    case 0: e.RemoveFromParent(); return "remove";
    case 1: e.RemoveTagKeepContent(); return "unwrap tags";
    case 2: {
      CComPtr<IHTMLElement> wrapper;
      e.WrapIn(u"span", &wrapper);
      return "wrap";
    }
    case 3:
      if (IsVoid(e)) return "none";
      e.WrapContentIn(u"span", nullptr);
      return "wrap content";
    case 4: e.UnwrapRedundantSpan(); return "unwrap span";
    case 5: {
      CElementPtr copy;
      copy.SetIdPrefix(u"auto");
      copy.CopyFrom(e.m_element);
      e.InsertAfter(copy.m_element);
      return "clone after";
    }
    case 6: e.MoveToFirstInParent(); return "move first";
    case 7: e.RemoveAllChildren(); return "remove children";
    default: {
      CElementPtr parent(engine_com::ParentElementOf(e.m_element));
      parent.RemoveChildElementsAfterFirst();
      return "keep first";
    }
  }
}

TEST(ElementStructureProperty, RandomEditsKeepTheDocumentWellFormed) {
  const std::vector<std::string> pages = LayoutPages();
  ASSERT_FALSE(pages.empty());
  size_t edited = 0;
  for (const std::string& page : pages) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      auto doc = LoadPage(page);
      std::mt19937 random(seed);
      ExpectReparsesToTheSameTree(doc, page);
      CComQIPtr<IMarkupServices> services(Doc(doc));
      std::vector<CComPtr<IMarkupPointer>> pointers;
      const ELEMENT_ADJACENCY edges[] = {ELEM_ADJ_BeforeBegin, ELEM_ADJ_AfterBegin, ELEM_ADJ_BeforeEnd,
                                         ELEM_ADJ_AfterEnd};
      std::vector<CElementPtr> start = Candidates(doc);
      // A fixture of only a table has no block of the body's flow to edit; it is still read back.
      if (start.empty()) break;
      if (seed == 1) ++edited;
      while (pointers.size() < 8) {
        CComPtr<IMarkupPointer> pointer;
        services->CreateMarkupPointer(&pointer);
        // Void elements have no inside: such a pointer stays unplaced and is not kept.
        if (SUCCEEDED(pointer->MoveAdjacentToElement(start[random() % start.size()].m_element, edges[random() % 4])))
          pointers.push_back(pointer);
      }
      std::string trail;
      for (int step = 0; step < 25; ++step) {
        std::vector<CElementPtr> list = Candidates(doc);
        if (list.empty()) break;
        const CElementPtr target = list[random() % list.size()];
        trail += std::string(Edit(target, random)) + " " + U8(target.GetTagName()) + "; ";
        CComQIPtr<IHTMLDOMNode> root(static_cast<IHTMLDocument2*>(Doc(doc)));
        ASSERT_EQ(CheckLinks(root), "") << page << " seed " << seed << ": " << trail;
        for (size_t k = 0; k < pointers.size(); ++k) {
          CComPtr<IHTMLElement> scope;
          pointers[k]->CurrentScope(&scope);
          ASSERT_TRUE(scope && InDocument(doc, scope))
              << "pointer " << k << " left the page: " << page << " seed " << seed << ": " << trail;
        }
      }
      ExpectReparsesToTheSameTree(doc, page + " seed " + std::to_string(seed) + ": " + trail);
    }
  }
  // Nearly every fixture holds blocks to edit: a loader that found none would leave this test
  // checking nothing.
  EXPECT_GE(edited * 10, pages.size() * 8) << edited << " of " << pages.size() << " pages had blocks to edit";
}

}  // namespace
