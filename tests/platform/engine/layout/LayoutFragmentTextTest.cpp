// The text a line's fragment shows and where each shown unit comes from: read from the text
// node where it shows its source as it stands, kept of its own where spaces collapsed, tabs
// expanded or the text was transformed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

std::vector<const Fragment*> TextFragments(LayoutView& view, Node* text) {
  std::vector<const Fragment*> out;
  LayoutBox* box = view.boxOf(text);
  if (!box) return out;
  for (const LineBox& line : box->container()->lines())
    for (const Fragment& f : line.fragments)
      if (f.box == box && f.kind == Fragment::Kind::Text) out.push_back(&f);
  return out;
}

// "shown text" then the source offset of each shown unit and of the end.
std::string Describe(const Fragment& f) {
  std::string out = enginetest::Narrow(f.text()) + ":";
  for (size_t i = 0; i <= f.text().size(); ++i) out += " " + std::to_string(f.sourceOffset(i));
  return out;
}

}  // namespace

TEST(LayoutFragmentText, EachKindOfTextShowsItsUnitsAndTheirSourceOffsets) {
  struct Case {
    const char16_t* html;  // the first text of #t is asked
    const char* fragments; // each fragment described, "|" between them
    bool ownCopy;          // the first fragment keeps a text of its own
  } cases[] = {
      {u"<p id=t>ab cd</p>", "ab cd: 0 1 2 3 4 5", false},
      {u"<p id=t>ab   cd</p>", "ab cd: 0 1 2 5 6 7", true},
      {u"<p id=t>ab  \n cd</p>", "ab cd: 0 1 2 6 7 8", true},
      // the space ending the line is not shown; the end stays after it
      {u"<p id=t>ab </p>", "ab: 0 1 2", false},
      {u"<p id=t>\n  ab</p>", "ab: 3 4 5", false},
      {u"<p id=t style='text-transform:uppercase'>ab cd</p>", "AB CD: 0 1 2 3 4 5", true},
      {u"<p id=t style='text-transform:capitalize'>ab  cd</p>", "Ab Cd: 0 1 2 4 5 6", true},
      // a tab at column 1 runs to column 8: seven spaces from one source unit
      {u"<pre id=t>a\tb</pre>", "a       b: 0 1 1 1 1 1 1 1 2 3", true},
      {u"<pre id=t>ab  cd</pre>", "ab  cd: 0 1 2 3 4 5 6", false},
      // a forced break between two fragments of one text
      {u"<pre id=t>ab\ncd</pre>", "ab: 0 1 2|cd: 3 4 5", false},
      // lines broken to fit: each line's fragment reads its own part of the source; one whose
      // collapsed spaces ended its line ends after them
      {u"<div id=t style='width:40px'>aaa bbb  ccc</div>", "aaa: 0 1 2 3|bbb: 4 5 6 9|ccc: 9 10 11 12", false},
      {u"<p id=t>日本 語</p>", "日本 語: 0 1 2 3 4", false},
  };
  for (const Case& c : cases) {
    auto doc = enginetest::LoadFixedMetric(std::u16string(u"<body style='margin:0'>") + c.html);
    LayoutView& view = doc->layout();
    Node* text = doc->elementById(u"t")->firstChild();
    std::string got;
    const auto fragments = TextFragments(view, text);
    for (const Fragment* f : fragments) got += (got.empty() ? "" : "|") + Describe(*f);
    EXPECT_EQ(got, c.fragments) << enginetest::Narrow(c.html);
    ASSERT_FALSE(fragments.empty());
    EXPECT_EQ(fragments.front()->shown() != nullptr, c.ownCopy) << enginetest::Narrow(c.html);
  }
}

// A fragment reading its text node follows the text through an edit and the relayout after
// it; one with a copy of its own is made again.
TEST(LayoutFragmentText, FragmentsFollowTheirTextThroughEdits) {
  auto doc = enginetest::LoadFixedMetric(u"<body style='margin:0'><p id=a>abc def</p><p id=b>abc   def</p>");
  LayoutView& view = doc->layout();
  Node* a = doc->elementById(u"a")->firstChild();
  Node* b = doc->elementById(u"b")->firstChild();
  ASSERT_EQ(Describe(*TextFragments(view, a).front()), "abc def: 0 1 2 3 4 5 6 7");
  Document::ReplaceData(a, 1, 1, u"XY");
  Document::ReplaceData(b, 1, 1, u"XY");
  ASSERT_EQ(TextFragments(view, a).size(), 1u);
  EXPECT_EQ(Describe(*TextFragments(view, a).front()), "aXYc def: 0 1 2 3 4 5 6 7 8");
  EXPECT_EQ(Describe(*TextFragments(view, b).front()), "aXYc def: 0 1 2 3 4 7 8 9 10");
  // Places and points read the same text.
  CaretPlace place;
  ASSERT_TRUE(view.placeOf({a, 3}, place));
  EXPECT_EQ(place.x, 3 * 8);
  Boundary at;
  ASSERT_TRUE(view.positionFromPoint(6 * 8 + 1, place.top + 2, at));
  EXPECT_EQ(at.node, a);
  EXPECT_EQ(at.offset, 6u);
  ASSERT_TRUE(view.placeOf({b, 7}, place));
  EXPECT_EQ(place.x, 5 * 8);  // the collapsed spaces show as one
}

// The source units each fragment of a text stands for, from its start to its end: past the
// units it shows where a line's trailing space was left out or collapsed spaces ended it, and a
// newline's break for the newline ("T" text, "B" break).
TEST(LayoutFragmentText, EachFragmentStandsForItsSourceUnitsUpToItsEnd) {
  struct Case {
    const char16_t* html;  // the first text of #t is asked
    const char* fragments;
  } cases[] = {
      {u"<p id=t>ab cd</p>", "T0-5"},
      {u"<p id=t>ab </p>", "T0-3"},
      {u"<p id=t>ab  \n </p>", "T0-6"},
      {u"<p id=t>ab   cd</p>", "T0-7"},
      {u"<div id=t style='width:40px'>aaa bbb  ccc</div>", "T0-4|T4-9|T9-12"},
      {u"<div id=t style='width:40px'>aaa\nbbb ccc</div>", "T0-4|T4-8|T8-11"},
      {u"<pre id=t>ab\ncd</pre>", "T0-2|B2-3|T3-5"},
      // the page's CR LF is read as one LF
      {u"<pre id=t>ab\r\ncd\n</pre>", "T0-2|B2-3|T3-5|B5-6"},
      {u"<pre id=t>a\tb</pre>", "T0-3"},
  };
  for (const Case& c : cases) {
    auto doc = enginetest::LoadFixedMetric(std::u16string(u"<body style='margin:0'>") + c.html);
    LayoutView& view = doc->layout();
    LayoutBox* box = view.boxOf(doc->elementById(u"t")->firstChild());
    ASSERT_TRUE(box) << enginetest::Narrow(c.html);
    std::string got;
    for (const LineBox& line : box->container()->lines())
      for (const Fragment& f : line.fragments)
        if (f.box == box && (f.kind == Fragment::Kind::Text || f.kind == Fragment::Kind::Break))
          got += std::string(got.empty() ? "" : "|") + (f.kind == Fragment::Kind::Text ? "T" : "B") +
                 std::to_string(f.start()) + "-" + std::to_string(f.end());
    EXPECT_EQ(got, c.fragments) << enginetest::Narrow(c.html);
  }
}
