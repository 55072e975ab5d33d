// Source offsets as design locations and back, through the element tree's escape analyses.
#include <algorithm>
#include <string>

#include "tests/source/SourceLocTestUtil.h"
#include "text/ElemLoc.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

const char16_t kPage[] =
    u"<html><head><title>題名&amp;副題</title><style>p { color: red }</style></head>"
    u"<body><p id=\"ent\">AT&amp;T &lt;x&gt; a&nbsp;b</p>"
    u"<div id=\"com\"><!-- 注記 -->前<b id=\"bold\">太字</b> 後 &#x3042;</div>"
    u"<script>if (a < b) go();</script>"
    u"<p id=\"ja\">日本語の　本文です。</p></body></html>";

// The reference "&...;" that holds the offset strictly inside it, as [first, end); or none.
bool InsideReference(const std::u16string& text, int pos, int& first, int& end) {
  for (int s = pos - 1; s >= 0 && pos - s <= 10; --s) {
    if (text[s] == u';' || text[s] == u'<' || text[s] == u' ') return false;
    if (text[s] != u'&') continue;
    const size_t semi = text.find(u';', static_cast<size_t>(s));
    if (semi == std::u16string::npos || static_cast<int>(semi) < pos) return false;
    first = s;
    end = static_cast<int>(semi) + 1;
    return true;
  }
  return false;
}

class RichSViewLocations : public SourceLocTest {};

TEST_F(RichSViewLocations, EveryOffsetOfAPageMapsToALocationAndBack) {
  Load(kPage);
  BuildAndWrite();
  const CString all = Text();
  const std::u16string text(all.GetString(), static_cast<size_t>(all.GetLength()));
  ASSERT_NE(text.find(u"日本語"), std::u16string::npos);
  const CETreeNode& root = tree.Root();

  int mapped = 0, inTags = 0, afterChild = 0, exact = 0;
  for (int p = 0; p <= static_cast<int>(text.size()); ++p) {
    CElemLoc loc;
    int code = 0, index = -1;
    CETreeNode* node = rich.NodeAtOffset(p, code, index);
    const int result = rich.LocOfOffset(p, loc);
    if (p <= root.m_start || p > root.m_end) {
      EXPECT_EQ(result, 0) << "outside the html element at " << p;
      continue;
    }
    ASSERT_NE(node, nullptr) << p;
    if (node->IsTag(u"head") && code == CETreeNode::kInContent) {
      EXPECT_EQ(result, 0) << "HEAD's own content at " << p;
      continue;
    }
    ASSERT_EQ(result, 1) << "offset " << p << " in " << U8(node->m_tag);
    EXPECT_EQ(loc.node, index);
    EXPECT_TRUE(loc.element) << p;
    int back = -1;
    ASSERT_EQ(rich.OffsetOfLoc(loc, back), 1) << p;
    if (loc.visible == -2 || loc.visible == -3) {
      ++inTags;
      EXPECT_EQ(code, loc.visible == -2 ? CETreeNode::kInStartTag : CETreeNode::kInEndTag) << p;
      EXPECT_EQ(back, loc.visible == -2 ? node->m_start : node->m_contEnd + 1) << p;
      continue;
    }
    if (loc.node2 >= 0) ++afterChild;
    // The design view shows neither line breaks nor the inside of a reference: an offset
    // after a line break comes back before it, one inside a reference before the reference
    // (and the blanks that lead to it). Nothing visible may be passed over.
    int first = 0, end = 0;
    const bool inside = InsideReference(text, p, first, end);
    if (inside) {
      EXPECT_TRUE(back <= first || back == end) << "offset " << p << " came back at " << back;
    } else {
      EXPECT_LE(back, p) << p;
    }
    for (int i = back; i < (inside ? std::min(first, p) : p); ++i)
      EXPECT_TRUE(text[i] == u'\r' || text[i] == u' ' || text[i] == u'\t')
          << "offset " << p << " in " << U8(node->m_tag) << " came back at " << back << " past a visible character";
    if (back == p) ++exact;
    CElemLoc again;
    EXPECT_EQ(rich.LocOfOffset(back, again), 1) << back;
    ++mapped;
  }
  EXPECT_GT(mapped, 60);
  EXPECT_GT(inTags, 40);
  EXPECT_GT(afterChild, 5);
  EXPECT_GT(exact, mapped / 2);
}

TEST_F(RichSViewLocations, TagsHeadAndSelections) {
  Load(kPage);
  BuildAndWrite();
  CETreeNode* bold = NodeById(u"bold");
  CETreeNode* ent = NodeById(u"ent");
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(ent, nullptr);

  // A caret inside a start tag and inside an end tag.
  CElemLoc loc;
  ASSERT_EQ(rich.LocOfOffset(bold->m_start + 2, loc), 1);
  EXPECT_EQ(loc.visible, -2);
  EXPECT_TRUE(CElementPtr(loc.element.p).IsSameObject(ById(u"bold").m_element));
  ASSERT_EQ(rich.LocOfOffset(bold->m_end, loc), 1);
  EXPECT_EQ(loc.visible, -3);

  // Content after a child counts from the child's end.
  const CString all = Text();
  const int after = all.Find(u" 後") + 2;  // after the blank and 後
  ASSERT_EQ(rich.LocOfOffset(after, loc), 1);
  EXPECT_EQ(loc.node2, bold->m_idx);
  EXPECT_TRUE(CElementPtr(loc.element2.p).IsSameObject(ById(u"bold").m_element));
  EXPECT_EQ(loc.visible2, 1);
  EXPECT_EQ(loc.blanks, 0);
  // Only the text after the child is analysed: the element's whole content is not.
  EXPECT_EQ(loc.visible, 0);
  EXPECT_EQ(NodeById(u"com")->m_contInfo, nullptr);

  // A selection in TITLE text stands at its element's start in the design view.
  const int title = all.Find(u"題名") + 1;
  rich.SetSel(title, title + 1);
  CElemLoc start, end;
  ASSERT_EQ(rich.GetSelectionLocs(start, end), 1);
  EXPECT_EQ(start.visible, 0);
  EXPECT_EQ(end.visible, 0);

  // Selecting by locations, and the elements at the selection's ends.
  CElemLoc from, to;
  ASSERT_EQ(rich.LocOfOffset(ent->m_contStart + 2, from), 1);
  ASSERT_EQ(rich.LocOfOffset(after, to), 1);
  ASSERT_EQ(rich.SetSelection(from, to), 1);
  LONG a = 0, b = 0;
  rich.GetSel(a, b);
  EXPECT_EQ(a, ent->m_contStart + 2);
  EXPECT_EQ(b, after);
  CElementPtr firstElement, lastElement;
  EXPECT_EQ(rich.GetSelectionElements(firstElement, lastElement), 1);
  EXPECT_TRUE(firstElement.IsSameObject(ById(u"ent").m_element));
  EXPECT_TRUE(lastElement.IsSameObject(ById(u"com").m_element));

  // A location whose node no longer exists leaves the selection alone.
  CElemLoc stale = from;
  stale.node = 99999;
  EXPECT_EQ(rich.SetSelection(stale, to), 0);
  rich.GetSel(a, b);
  EXPECT_EQ(a, ent->m_contStart + 2);

  // Outside the html element (the prolog) nothing maps.
  EXPECT_EQ(rich.LocOfOffset(0, loc), 0);
  rich.SetSel(0, 0);
  EXPECT_EQ(rich.GetSelectionLocs(start, end), -1);
}

TEST_F(RichSViewLocations, WithoutATreeNothingMaps) {
  rich.SetHost(nullptr);
  rich.SetElementTree(nullptr);
  rich.SetWindowText(u"<p>text</p>");
  CElemLoc loc;
  int code = -1, index = 5;
  EXPECT_EQ(rich.NodeAtOffset(2, code, index), nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(rich.LocOfOffset(2, loc), 0);
  int pos = -1;
  loc.node = 0;
  EXPECT_EQ(rich.OffsetOfLoc(loc, pos), 0);
}

}  // namespace
