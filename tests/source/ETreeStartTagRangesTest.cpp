// A whole reading of a page that repeats its start tags: each start tag keeps the colour ranges
// the tag analyser gives for its own text, whether the same text came before in the reading or
// a neighbour differs in one attribute, and again in the next reading of the page. The names
// the reading looks for (PRE, STYLE...) are found in any case.
#include <gtest/gtest.h>

#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

class ETreeStartTagRanges : public ETreeTest {};

TEST_F(ETreeStartTagRanges, EveryStartTagHasTheRangesOfItsOwnText) {
  Load(u"<html><body><p class=a>x</p><P class=a>y</P><p class=b title='t'>z</p><p class=a>v</p>"
       u"<a href=x>1</a><a href=y>2</a><A HREF=x>3</A><img src=a.png><img src=a.png alt=''>"
       u"<STYLE>p{}</STYLE><PRE>a  b</PRE><Textarea>c  d</Textarea><pre>e  f</pre></body></html>");
  for (int reading = 0; reading < 2; ++reading) {
    BuildAndWrite();
    Walk(&tree.Root(), [&](CETreeNode* node) {
      if (node->type != CETreeNode::kElement || node->m_openAttr.m_text.IsEmpty()) return;
      CETreeNodeText alone;
      CETreeImpl::ColourStartTag(alone, node->m_openAttr.m_text, node->m_openAttr.m_tag);
      EXPECT_TRUE(node->m_openAttr.m_ranges == alone.m_ranges) << "reading " << reading << ": " << U8(node->m_openAttr.m_text);
      EXPECT_EQ(U8(node->m_openAttr.m_tag), U8(node->m_tag));
    });
    const std::string text = ShownText();
    for (const char* kept : {"|p{}|", "a  b</pre>", "c  d</textarea>", "e  f</pre>"})
      EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
  }
}

}  // namespace
