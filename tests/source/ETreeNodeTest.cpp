// Node offsets, the shift cases and the two dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/TreeDict.h"
#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

struct Offsets {
  int start, contStart, contEnd, end;
  bool operator==(const Offsets&) const = default;
};

Offsets Of(const CETreeNode& n) { return {n.m_start, n.m_contStart, n.m_contEnd, n.m_end}; }

void Set(CETreeNode& n, Offsets o) {
  n.m_start = o.start;
  n.m_contStart = o.contStart;
  n.m_contEnd = o.contEnd;
  n.m_end = o.end;
}

std::ostream& operator<<(std::ostream& out, const Offsets& o) {
  return out << "{" << o.start << "," << o.contStart << "," << o.contEnd << "," << o.end << "}";
}

// "<b>xyz</b>" at 10: start tag 10-12, content 13-15 (a text child), end tag 16-19.
struct ShiftCase {
  const char* what;
  int offset, change;
  Offsets element, text;
};

const ShiftCase kShiftCases[] = {
    {"before the node", 5, 3, {13, 16, 18, 22}, {16, 16, 18, 18}},
    {"at its first character", 10, 3, {13, 16, 18, 22}, {16, 16, 18, 18}},
    {"inside the start tag, deleting", 11, -2, {10, 11, 13, 17}, {11, 11, 13, 13}},
    {"at the content start, which moves the text", 13, 2, {10, 13, 17, 21}, {15, 15, 17, 17}},
    {"inside the content", 14, 2, {10, 13, 17, 21}, {13, 13, 17, 17}},
    {"right after the content", 16, 1, {10, 13, 16, 20}, {13, 13, 16, 16}},
    {"inside the end tag", 17, 1, {10, 13, 15, 20}, {13, 13, 15, 15}},
    {"at the last character", 19, 4, {10, 13, 15, 23}, {13, 13, 15, 15}},
    {"right after the node", 20, 4, {10, 13, 15, 19}, {13, 13, 15, 15}},
    {"far after the node", 40, -3, {10, 13, 15, 19}, {13, 13, 15, 15}},
};

class ShiftTable : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTable, MovesTheOffsetsTheEditConcerns) {
  const ShiftCase& c = GetParam();
  CETreeNode element;
  element.type = CETreeNode::kElement;
  Set(element, {10, 13, 15, 19});
  auto* text = new CETreeNode;
  text->type = CETreeNode::kText;
  Set(*text, {13, 13, 15, 15});
  element.AddChild(text);
  element.Shift(c.offset, c.change);
  EXPECT_EQ(Of(element), c.element) << c.what;
  EXPECT_EQ(Of(*text), c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShiftTable, ::testing::ValuesIn(kShiftCases));

TEST(ETreeNodeShift, ExceptSkipsTheNodeAndItsSubtree) {
  CETreeNode parent;
  parent.type = CETreeNode::kElement;
  Set(parent, {0, 3, 20, 24});
  auto* first = new CETreeNode;
  auto* second = new CETreeNode;
  first->type = second->type = CETreeNode::kElement;
  Set(*first, {3, 6, 8, 12});
  Set(*second, {13, 16, 16, 20});
  parent.AddChild(first);
  parent.AddChild(second);
  parent.ShiftExcept(3, 5, first);
  EXPECT_EQ(Of(*first), (Offsets{3, 6, 8, 12}));
  EXPECT_EQ(Of(*second), (Offsets{18, 21, 21, 25}));
  EXPECT_EQ(Of(parent), (Offsets{0, 3, 25, 29}));
}

TEST(ETreeNodeShift, EmptyNodeMovesWhenTheEditIsAtItsPlace) {
  CETreeNode empty;
  empty.type = CETreeNode::kText;
  Set(empty, {7, 7, 6, 6});
  empty.Shift(7, 2);
  EXPECT_EQ(Of(empty), (Offsets{9, 9, 8, 8}));
}

TEST(ETreeNodeOffsets, PositionCodesAndOffsetsInTheNode) {
  CETreeNode node;
  node.type = CETreeNode::kElement;
  Set(node, {10, 11, 14, 18});  // a one-character start tag
  EXPECT_EQ(node.PositionCode(10), CETreeNode::kOutside);
  EXPECT_EQ(node.PositionCode(11), CETreeNode::kInContent);
  EXPECT_EQ(node.PositionCode(15), CETreeNode::kInContent);
  EXPECT_EQ(node.PositionCode(16), CETreeNode::kInEndTag);
  EXPECT_EQ(node.PositionCode(18), CETreeNode::kInEndTag);
  EXPECT_EQ(node.PositionCode(19), CETreeNode::kOutside);
  EXPECT_EQ(node.OffsetInNode(3), 0);
  EXPECT_EQ(node.OffsetInNode(12), 2);
  EXPECT_EQ(node.OffsetInNode(30), 8);
}

TEST(ETreeNodeOffsets, InvertedRangesReadAsEmptyText) {
  CETreeNodeView nowhere(static_cast<HWND>(nullptr));
  CETreeNode node;
  Set(node, {5, 5, 4, 4});
  EXPECT_TRUE(node.GetContentText(nowhere).IsEmpty());
  EXPECT_TRUE(node.GetSourceText(nowhere).IsEmpty());
  EXPECT_TRUE(node.GetContentTextUpTo(nowhere, 5).IsEmpty());
}

TEST(ETreeNodeChildren, ReplaceDetachAndOwnership) {
  CETreeNode parent;
  auto* a = parent.AddChild(new CETreeNode);
  auto* b = parent.AddChild(new CETreeNode);
  auto* c = new CETreeNode;
  EXPECT_EQ(parent.IndexOfChild(b), 1);
  EXPECT_EQ(parent.ReplaceChild(c, a), nullptr);  // c is not a child
  EXPECT_EQ(parent.ReplaceChild(b, c), b);
  EXPECT_EQ(parent.GetChild(1), c);
  EXPECT_EQ(c->m_parent, &parent);
  EXPECT_EQ(parent.IndexOfChild(b), -1);
  EXPECT_EQ(parent.GetChild(2), nullptr);
  EXPECT_EQ(parent.GetChild(-1), nullptr);
  delete b;  // a replaced node is its replacer's to destroy

  CETreeNode other;
  other.CopyFrom(parent);  // the children move over
  EXPECT_EQ(other.GetChildCount(), 2);
  EXPECT_EQ(a->m_parent, &other);
  EXPECT_EQ(parent.GetChildCount(), 0);
}

// A child taken out of (or put in among) a parent's many children moves every later child one
// place, across the runs their offsets are kept in: each keeps its offsets, and a shift after it
// moves each of them once, whichever run each now stands in.
TEST(ETreeNodeChildren, RemovedAndInsertedChildrenLeaveTheOthersOffsetsAsTheyWere) {
  constexpr int kRun = CETreeNode::kChildRun;
  const struct {
    const char* what;
    int removed;   // the index of the child taken out (-1: none)
    int inserted;  // the index a new child is put in at (-1: none)
  } cases[] = {
      {"the first child out", 0, -1},
      {"a child in the first run out", 5, -1},
      {"the last child of a run out", kRun - 1, -1},
      {"the first child of a later run out", kRun, -1},
      {"the last child out", 3 * kRun, -1},
      {"a child put in first", -1, 0},
      {"a child put in at a run's edge", -1, kRun},
      {"a child put in after the last", -1, 3 * kRun + 1},
      {"one out and one in", kRun + 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In a tree in step with its text, a shift moves the children after the edit's place by
    // their runs' bases.
    CETreeImpl tree;
    CETreeNode parent;
    parent.m_tree = &tree;
    Set(parent, {100, 105, 100 + 10 * (3 * kRun + 1) + 4, 100 + 10 * (3 * kRun + 1) + 9});
    std::vector<CETreeNode*> children;
    for (int i = 0; i <= 3 * kRun; ++i) {
      CETreeNode* child = parent.AddChild(new CETreeNode);
      const int at = 105 + 10 * i;
      Set(*child, {at, at + 3, at + 5, at + 9});
      children.push_back(child);
    }
    // Letters put in early move the later runs by their bases, so that each run reads its
    // children's offsets from a base of its own.
    parent.Shift(children[2]->m_start, 7);
    std::vector<Offsets> expected;
    for (CETreeNode* child : children) expected.push_back(Of(*child));
    if (c.removed >= 0) {
      parent.RemoveChild(c.removed);
      children.erase(children.begin() + c.removed);
      expected.erase(expected.begin() + c.removed);
    }
    if (c.inserted >= 0) {
      // A node that occupies no text yet, where the child before it ends.
      const int at = c.inserted == 0 ? 105 : expected[static_cast<size_t>(c.inserted - 1)].end + 1;
      auto* added = new CETreeNode;
      Set(*added, {at, at, at - 1, at - 1});
      parent.InsertChild(c.inserted, added);
      children.insert(children.begin() + c.inserted, added);
      expected.insert(expected.begin() + c.inserted, Offsets{at, at, at - 1, at - 1});
      EXPECT_EQ(added->m_parent, &parent);
    }
    ASSERT_EQ(parent.GetChildCount(), static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(parent.GetChild(static_cast<int>(i)), children[i]) << i;
      EXPECT_EQ(Of(*children[i]), expected[i]) << i;
    }
    // Three letters put in before the second child move every child from there on, each once,
    // whichever run it now stands in.
    const int at = children[1]->m_start;
    parent.Shift(at, 3);
    for (size_t i = 0; i < children.size(); ++i) {
      const Offsets o = expected[i];
      const Offsets moved{o.start + 3, o.contStart + 3, o.contEnd + 3, o.end + 3};
      EXPECT_EQ(Of(*children[i]), o.start >= at ? moved : o) << i;
    }
  }
}

// Nodes come from slots of a pool: trees built, partly freed and built again across several of
// its blocks must never get a slot another live node holds, and every node keeps what it was
// given (a slot handed out twice shows as a node whose index another node overwrote).
TEST(ETreeNodePool, LiveNodesNeverShareASlot) {
  std::vector<CETreeNode*> live;
  std::set<CETreeNode*> seen;
  int next = 0;
  auto make = [&](int count) {
    for (int i = 0; i < count; ++i) {
      auto* node = new CETreeNode;
      ASSERT_TRUE(seen.insert(node).second) << "a slot handed out while its node lives";
      node->m_idx = next++;
      live.push_back(node);
    }
  };
  auto free = [&](size_t from, size_t step) {
    std::vector<CETreeNode*> kept;
    for (size_t i = 0; i < live.size(); ++i) {
      if (i >= from && (i - from) % step == 0) {
        seen.erase(live[i]);
        delete live[i];
      } else {
        kept.push_back(live[i]);
      }
    }
    live = kept;
  };
  make(2500);  // three blocks
  free(1, 3);
  make(900);  // the freed slots, then the rest of the last block
  free(0, 2);
  make(3000);  // the freed slots and new blocks
  std::vector<int> indexes;
  for (CETreeNode* node : live) indexes.push_back(node->m_idx);
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(std::adjacent_find(indexes.begin(), indexes.end()), indexes.end());
  for (CETreeNode* node : live) delete node;
}

// ---- Dictionaries ------------------------------------------------------------------------------

TEST(TreeDict, ByIndex) {
  CTreeDictA dict;
  CETreeNode n1, n2, n257;
  n1.m_idx = 1;
  n2.m_idx = 2;
  n257.m_idx = 257;  // the same bucket as 1
  dict.InsertByIndex(&n1);
  dict.InsertByIndex(&n257);
  dict.SetByIndex(&n2);
  EXPECT_EQ(dict.FindByIndex(-1), nullptr);
  EXPECT_EQ(dict.FindByIndex(1), &n1);
  EXPECT_EQ(dict.FindByIndex(257), &n257);
  dict.SetByIndex(&n2);  // set again: still one entry
  EXPECT_EQ(dict.GetCount(), 3);
  CETreeNode n9;
  n9.m_idx = 9;
  EXPECT_EQ(dict.ReplaceByIndex(&n9, 77), nullptr);
  EXPECT_EQ(dict.FindByIndex(9), nullptr);
  EXPECT_EQ(dict.ReplaceByIndex(&n9, 2), &n2);
  EXPECT_EQ(dict.FindByIndex(2), nullptr);
  EXPECT_EQ(dict.FindByIndex(9), &n9);
  dict.RemoveByIndex(1);
  EXPECT_EQ(dict.FindByIndex(1), nullptr);
  EXPECT_EQ(dict.FindByIndex(257), &n257);
  // Two entries under one index: the first answers until it goes, then the second, a third
  // after them.
  CETreeNode first3, second3, third3;
  first3.m_idx = second3.m_idx = third3.m_idx = 3;
  dict.InsertByIndex(&first3);
  dict.InsertByIndex(&second3);
  dict.InsertByIndex(&third3);
  EXPECT_EQ(dict.FindByIndex(3), &first3);
  dict.RemoveByIndex(3);
  EXPECT_EQ(dict.FindByIndex(3), &second3);
  dict.RemoveByIndex(3);
  EXPECT_EQ(dict.FindByIndex(3), &third3);
  dict.RemoveByIndex(3);
  EXPECT_EQ(dict.FindByIndex(3), nullptr);
  EXPECT_EQ(dict.GetCount(), 2);
  dict.Clear();
  EXPECT_EQ(dict.GetCount(), 0);
  EXPECT_EQ(dict.FindByIndex(257), nullptr);
}

TEST_F(ETreeTest, DictionaryByElementUsesComIdentity) {
  Load(u"<p id=\"a\">x</p><p id=\"b\">y</p>");
  CTreeDictA dict;
  CETreeNode a, b, a2;
  a.m_elem = ById(u"a");
  b.m_elem = ById(u"b");
  a2.m_elem = ById(u"a");
  dict.InsertByElement(&a);
  dict.InsertByElement(&b);
  CComQIPtr<IHTMLDOMNode> aNode(a.m_elem.m_element.p);
  EXPECT_EQ(CTreeDictA::ElementHash(aNode), CTreeDictA::ElementHash(a.m_elem.m_element));
  EXPECT_EQ(dict.FindByElement(aNode), &a);
  EXPECT_EQ(dict.FindByElement(nullptr), nullptr);
  dict.SetByElement(&a2);  // the element is there already: one entry remains
  EXPECT_EQ(dict.GetCount(), 2);
  EXPECT_EQ(dict.FindByElement(aNode), &a2);
  CETreeNode none;
  dict.InsertByElement(&none);  // no element: not entered
  EXPECT_EQ(dict.GetCount(), 2);
  EXPECT_EQ(dict.ReplaceByElement(&a, nullptr), nullptr);
  EXPECT_EQ(dict.ReplaceByElement(&a, aNode), &a2);
  EXPECT_EQ(dict.FindByElement(a.m_elem.m_element), &a);
  dict.RemoveByElement(aNode);
  EXPECT_EQ(dict.FindByElement(aNode), nullptr);
  EXPECT_EQ(dict.FindByElement(b.m_elem.m_element), &b);
}

}  // namespace
