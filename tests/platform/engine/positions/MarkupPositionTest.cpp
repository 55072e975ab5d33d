// Markup positions: the numbering of items, ascending in document order, and the
// round trip from a pointer to its number and back.
#include <gtest/gtest.h>

#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

TEST(MarkupPosition, CountsTagsAndCharacters) {
  auto doc = Load(u"<!DOCTYPE html><html><head></head><body><p>ab<br>c</p><!--z--></body></html>");
  // html, head, body, p: 2 items each; br and the comment: 2; text: 3.
  EXPECT_EQ(MarkupItemCount(doc), 4u * 2 + 2 + 2 + 3);
  auto start = NewPointer(doc);
  LONG pos = -1;
  start->GetMarkupPosition(&pos);
  EXPECT_EQ(pos, 0);
  auto p = PointerAt(doc, u"ab", 1);  // <html><head></head><body><p>a|
  p->GetMarkupPosition(&pos);
  EXPECT_EQ(pos, 6);
  auto c = PointerAt(doc, u"c", 0);  // after <br>
  c->GetMarkupPosition(&pos);
  EXPECT_EQ(pos, 9);
}

TEST(MarkupPosition, AscendAndRoundTripEverywhere) {
  auto doc = Load(
      u"<!DOCTYPE html><html><head><title>t</title></head><body><div>one <b>two</b><img></div>"
      u"<!--c--><comment id=m></comment><table><tr><td>x</td></tr></table>end</body></html>");
  auto p = NewPointer(doc);
  auto q = NewPointer(doc);
  LONG last = -1;
  int places = 0;
  for (;;) {
    LONG pos = -1;
    ASSERT_EQ(p->GetMarkupPosition(&pos), S_OK);
    EXPECT_GT(pos, last);
    last = pos;
    // The number leads back to the same place.
    ASSERT_EQ(q->MoveToMarkupPosition(Container(doc), pos), S_OK);
    BOOL same = FALSE;
    q->IsEqualTo(p, &same);
    EXPECT_TRUE(same) << pos;
    EXPECT_EQ(ElementLevel(MarkupPointer::FromUnknown(q)->position()),
              ElementLevel(MarkupPointer::FromUnknown(p)->position()))
        << pos;
    ++places;
    MARKUP_CONTEXT_TYPE context;
    LONG one = 1;
    p->Right(TRUE, &context, nullptr, &one, nullptr);
    if (context == CONTEXT_TYPE_None) break;
  }
  EXPECT_EQ(static_cast<size_t>(last), MarkupItemCount(doc));
  EXPECT_GT(places, 30);
  // Numbers beyond the document lead nowhere.
  EXPECT_EQ(q->MoveToMarkupPosition(Container(doc), last + 1), E_INVALIDARG);
  EXPECT_EQ(q->MoveToMarkupPosition(Container(doc), -1), E_INVALIDARG);
}

TEST(MarkupPosition, FollowsChangesOfThePage) {
  auto doc = Load(u"<body><p id=p>ab</p><p id=q>cd</p></body>");
  auto q = PointerAt(doc, u"cd", 1);
  LONG before = 0, after = 0;
  q->GetMarkupPosition(&before);
  doc->elementById(u"p")->setInnerHtml(u"<i>xyz</i>");  // ab (2) becomes <i>xyz</i> (5)
  q->GetMarkupPosition(&after);
  EXPECT_EQ(after, before + 3);
  EXPECT_EQ(Marked(doc, {q}), "<p><i>xyz</i></p><p>c|d</p>");
}
