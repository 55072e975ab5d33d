// The layout kept through edits of the page must be the layout a fresh view makes:
// random edits of attributes, inline styles, classes, text and the tree of each
// layout fixture page, and after each one every element's geometry compared with
// that of a new view of the same document.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/dom/TextNode.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Both views must have this same size, or percentage widths and fixed boxes would differ without
// any fault in the kept layout.
constexpr int kLayoutIncrementalWidth = 640, kLayoutIncrementalHeight = 480;

// Every element's offset rectangle and bounding client rectangle, one line each.
std::vector<std::string> Geometry(LayoutView& view, Document* doc) {
  // Both lists are made from the same document in the same order, so equal positions mean the same
  // element, and the tag name makes a difference readable.
  std::vector<std::string> out;
  for (Element* e : ElementsUnder(doc))
    out.push_back(Narrow(e->localName()) + " " + RectText(view.offsetRect(e)) + " " +
                  RectText(view.boundingClientRect(e)));
  return out;
}

// The measurer and the viewport are set before anything is read. The view lasts for this call
// alone and only strings leave it, so nothing carries over to the next comparison.
std::vector<std::string> FreshGeometry(Document* doc) {
  LayoutView fresh(doc);
  fresh.setTextMeasurer(CreateFixedMetricMeasurer());
  fresh.setViewportSize(kLayoutIncrementalWidth, kLayoutIncrementalHeight);
  return Geometry(fresh, doc);
}

// Draws every choice from one seeded generator, so a seed repeats its edits on the same starting
// tree. An added or removed draw, or a longer table, changes the edits that follow.
class LayoutIncrementalEditor {
 public:
  LayoutIncrementalEditor(Document* doc, unsigned seed) : m_doc(doc), m_random(seed) {}

  // Makes one random edit and says what it did.
  std::string edit() {
    Element* body = m_doc->body();
    // Collected anew for each edit, since an earlier one may have removed elements.
    std::vector<Element*> elements = ElementsUnder(body);
    Element* e = pick(elements);
    switch (below(6)) {
      case 0: {
        static const char16_t* kClasses[] = {u"", u"note", u"wide", u"box", u"hidden", u"row", u"c1 c2"};
        std::u16string v = kClasses[below(std::size(kClasses))];
        Document::SetAttribute(e, u"class", v);
        return "class of " + describe(e) + " = " + enginetest::Narrow(v);
      }
      case 1: {
        static const char16_t* kStyles[] = {
            u"",
            u"display:none",
            u"display:inline",
            u"display:block",
            u"display:inline-block;width:70px",
            u"display:list-item",
            u"float:left;width:50px;height:20px",
            u"float:right;width:30%",
            u"position:absolute;left:10px;top:5px;width:40px",
            u"position:relative;top:3px",
            u"position:fixed;right:0;bottom:0",
            u"margin:7px;padding:3px;border:1px solid",
            u"font-size:24px",
            u"width:120px;height:33px",
            u"white-space:pre",
            u"display:table-cell",
            u"clear:both;margin-top:20px",
            u"overflow:auto;height:20px",
        };
        std::u16string v = kStyles[below(std::size(kStyles))];
        Document::SetAttribute(e, u"style", v);
        return "style of " + describe(e) + " = " + enginetest::Narrow(v);
      }
      // Names and values are drawn separately; among the pairs are data-k=2 and id=x, which the
      // test's style rules select.
      case 2: {
        static const char16_t* kNames[] = {u"title", u"data-k", u"width", u"colspan", u"start", u"value", u"align", u"id"};
        static const char16_t* kValues[] = {u"2", u"3", u"x", u"50", u"center", u""};
        std::u16string n = kNames[below(std::size(kNames))], v = kValues[below(std::size(kValues))];
        Document::SetAttribute(e, n, v);
        return enginetest::Narrow(n) + " of " + describe(e) + " = " + enginetest::Narrow(v);
      }
      case 3: {
        std::vector<Node*> texts = TextsUnder(body);
        if (texts.empty()) return "no text";
        Node* t = pick(texts);
        static const char16_t* kTexts[] = {u"", u" ", u"word", u"長い日本語の文章です", u"a b c d e f g h i j k l m n o p"};
        size_t size = t->data().size();
        // The offset may equal the size, and the count stays within what is left. With 4
        // characters and offset 3 the count is 0 or 1; at offset 4 it is 0, a pure insertion.
        size_t at = size ? below(size + 1) : 0;
        size_t count = below(size - at + 1);
        Document::ReplaceData(t, at, count, kTexts[below(std::size(kTexts))]);
        return "text under " + describe(t->parentElement());
      }
      case 4: {
        static const char16_t* kTags[] = {u"div", u"span", u"p", u"li", u"b", u"br", u"img", u"table", u"td"};
        CComPtr<Node> node;
        if (below(4) == 0) {
          // The assignment takes its own reference before the temporary pointer releases the new
          // node.
          node = static_cast<Node*>(m_doc->createTextNode(u"new text").p);
        } else {
          CComPtr<Element> made = m_doc->createElement(kTags[below(std::size(kTags))]);
          if (below(2)) Document::AppendNew(made, m_doc->createTextNode(u"inside"));
          node = static_cast<Node*>(made.p);
        }
        const auto& kids = e->children();
        // Null stands for the end of the list. The test for an empty list comes first, so an index
        // is drawn only when there are children.
        Node* before = kids.empty() || below(3) == 0 ? nullptr : kids[below(kids.size())].p;
        HRESULT hr = Document::InsertNode(e, node, before);
        return (SUCCEEDED(hr) ? "inserted " : "refused insertion ") + enginetest::Narrow(node->nodeName()) + " into " + describe(e);
      }
      default: {
        // The body stays, because every edit starts from it.
        if (e == body) return "kept body";
        // Described before the removal, after which the element may no longer exist.
        std::string what = describe(e);
        Document::RemoveNode(e);
        return "removed " + what;
      }
    }
  }

 private:
  // Gives 0 to n - 1, and 0 for n = 0, where n - 1 would wrap round to the largest size. pick
  // therefore needs a list that is not empty.
  size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_random) : 0; }
  template <class T>
  T pick(const std::vector<T>& v) { return v[below(v.size())]; }
  static std::string describe(Element* e) { return e ? enginetest::Narrow(e->localName()) : "(none)"; }

  // Not owned; the document must outlive the editor.
  Document* m_doc;
  std::mt19937 m_random;
};

class LayoutIncremental : public ::testing::TestWithParam<const char*> {};

TEST_P(LayoutIncremental, EveryEditLeavesTheGeometryOfAFreshLayout) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(std::string(QV_LAYOUT_FIXTURES) + "/" + GetParam())));
  // A few rules that the edits' classes and ids meet, sibling combinators among them.
  CComPtr<Element> style = doc->createElement(u"style");
  Document::AppendNew(style, doc->createTextNode(
      u".note{margin:5px;border:2px solid} .wide{width:300px} .box{display:inline-block;padding:4px}"
      u".hidden{display:none} .row + *{margin-left:12px} .note ~ p{font-size:20px} li:first-child{padding:2px}"
      u"[data-k='2']{float:left;width:40px} #x{position:absolute;top:1px} div:empty{height:9px}"));
  // The rules stand inside the body, within reach of the edits themselves.
  ASSERT_TRUE(SUCCEEDED(Document::InsertNode(doc->body(), style, nullptr)));
  LayoutView& view = FixedMetricLayout(doc, kLayoutIncrementalWidth, kLayoutIncrementalHeight);
  // Lays the page out once before the first edit, so that the edits meet an existing layout.
  view.update();
  // Document and view go on from one seed to the next, so a failure under seed 3 also depends on
  // the edits of seeds 1 and 2, although the history shows those of seed 3 alone.
  for (unsigned seed = 1; seed <= 4; ++seed) {
    LayoutIncrementalEditor editor(doc, seed);
    std::string history;
    for (int step = 0; step < 40; ++step) {
      history += editor.edit() + "\n";
      // Two edits at a time now and then, so that pending changes meet.
      if (step % 5 == 4) continue;
      // Stops at the first difference, as later steps would probably repeat it. The edit of step 4
      // is compared together with that of step 5.
      ASSERT_EQ(Geometry(view, doc), FreshGeometry(doc)) << GetParam() << " seed " << seed << " after:\n" << history;
    }
  }
}

// Each page becomes a test of its own, with a fresh document.
INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutIncremental,
                         ::testing::Values("form.html", "japanese.html", "manual.html", "positioned.html", "tables.html"));

}  // namespace
