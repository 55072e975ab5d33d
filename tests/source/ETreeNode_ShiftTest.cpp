// The tree's offsets kept through source edits: after each edit every node's four offsets are
// compared with a tree built and written afresh from the page with the same edit (where the
// edit keeps the page's nodes: letters inside a text, an attribute value or a comment) and
// with the offsets moved one node at a time by the rule each node follows on its own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

struct ETreeNodeShiftParts {
  int start, contStart, contEnd, end;
  bool operator==(const ETreeNodeShiftParts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ETreeNodeShiftParts& p) {
  return out << "{" << p.start << "," << p.contStart << "," << p.contEnd << "," << p.end << "}";
}

std::vector<ETreeNodeShiftParts> ETreeNodeShiftAllOffsets(CETreeNode* root) {
  std::vector<ETreeNodeShiftParts> out;
  ETreeTest::Walk(root, [&](CETreeNode* n) { out.push_back({n->m_start, n->m_contStart, n->m_contEnd, n->m_end}); });
  return out;
}

// One node's offsets after an edit, decided on that node's offsets alone: the rule every
// node follows, whatever holds the offsets.
ETreeNodeShiftParts Moved(ETreeNodeShiftParts p, int offset, int change) {
  if (offset <= p.start) return {p.start + change, p.contStart + change, p.contEnd + change, p.end + change};
  if (offset < p.contStart) return {p.start, p.contStart + change, p.contEnd + change, p.end + change};
  if (offset <= p.contEnd + 1) return {p.start, p.contStart, p.contEnd + change, p.end + change};
  if (offset <= p.end) return {p.start, p.contStart, p.contEnd, p.end + change};
  return p;
}

// Where a letter may be put in or taken out and the page keeps its nodes: after a letter
// inside a text, an attribute value or a comment. The page and its written source hold the
// same places in the same order (the writer adds tags and line breaks, no letters).
enum class Site { kText, kValue, kComment };

struct ETreeNodeShiftPlace {
  int at;
  Site site;
};

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::vector<ETreeNodeShiftPlace> LetterPlaces(const std::u16string& text) {
  std::vector<ETreeNodeShiftPlace> out;
  enum { kOutside, kTag, kQuoted, kCommentBody } state = kOutside;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool afterLetter = i > 0 && IsLetter(text[i - 1]);
    switch (state) {
      case kOutside:
        if (afterLetter) out.push_back({static_cast<int>(i), Site::kText});  // a text's end too
        if (c == u'<') {
          state = text.compare(i, 4, u"<!--") == 0 ? kCommentBody : kTag;
          if (state == kCommentBody) i += 3;
        }
        break;
      case kTag:
        if (c == u'"') state = kQuoted;
        if (c == u'>') state = kOutside;
        break;
      case kQuoted:
        if (afterLetter) out.push_back({static_cast<int>(i), Site::kValue});
        if (c == u'"') state = kTag;
        break;
      case kCommentBody:
        if (text.compare(i, 3, u"-->") == 0) {
          state = kOutside;
          i += 2;
        } else if (afterLetter) {
          out.push_back({static_cast<int>(i), Site::kComment});
        }
        break;
    }
  }
  return out;
}

const char16_t kPage[] =
    u"<body><h1 id=\"h\" title=\"Top\">Heading text</h1><!-- a comment here -->"
    u"<p class=\"intro\">Some <b>bold words</b> and <i title=\"it\">italic</i> text.</p>"
    u"<ul><li>one</li><li>two <em>three</em> four</li></ul>"
    u"<table border=\"1\"><tbody><tr><td>cell</td><td>more <!--inner--> cells</td></tr></tbody></table>"
    u"<div class=\"box\"><p>inner para</p><span title=\"sp\">span text</span>tail</div>"
    u"<pre>pre text\nsecond line</pre><p>last</p></body>";

class ShiftTest : public ETreeTest {
 protected:
  std::u16string Source() const { return std::u16string(Text().GetString()); }

  void LoadPage(const char16_t* page) {
    html = page;
    Load(html);
    BuildAndWrite();
  }

  // The edit made in the view and followed by the tree, as the source view's primitives do
  // (a deletion moves the nodes from the end of what it took away), and made in the page
  // at `inPage` when that is given.
  void Insert(int at, const char16_t* letters, std::size_t inPage = std::u16string::npos) {
    const int change = static_cast<int>(std::u16string(letters).size());
    ExpectModel(at, change, [&] {
      view->SetSel(at, at);
      view->ReplaceSel(letters);
      tree.Shift(at, change);
    });
    if (inPage != std::u16string::npos) html.insert(inPage, letters);
  }
  void Remove(int at, int count, std::size_t inPage = std::u16string::npos) {
    ExpectModel(at + count, -count, [&] {
      view->SetSel(at, at + count);
      view->ReplaceSel(u"");
      tree.Shift(at, -count);
    });
    if (inPage != std::u16string::npos) html.erase(inPage, static_cast<std::size_t>(count));
  }

  // The edit moves every node as the rule of each node alone moves it.
  template <typename Edit>
  void ExpectModel(int offset, int change, Edit edit) {
    std::vector<ETreeNodeShiftParts> expected = ETreeNodeShiftAllOffsets(&tree.Root());
    for (ETreeNodeShiftParts& p : expected) p = Moved(p, offset, change);
    edit();
    EXPECT_EQ(ETreeNodeShiftAllOffsets(&tree.Root()), expected) << "edit at " << offset << " by " << change;
  }

  // The page with the same edits, read and written afresh, gives the same text and the same
  // offsets for every node. The view then holds the fresh text, which is the same.
  void ExpectFresh(const std::string& what) {
    const std::u16string edited = Source();
    const std::vector<ETreeNodeShiftParts> kept = ETreeNodeShiftAllOffsets(&tree.Root());
    auto document = engine::Document::Create();
    document->loadFromString(html);
    CETreeImpl fresh;
    fresh.m_services = tree.m_services;
    fresh.BuildFromDocument(static_cast<IHTMLDocument2*>(document.p));
    fresh.WriteSource(*view);
    ASSERT_EQ(Shown(CString(Source().c_str())), Shown(CString(edited.c_str()))) << what;
    EXPECT_EQ(kept, ETreeNodeShiftAllOffsets(&fresh.Root())) << what;
  }

  std::u16string html;
};

// Random letters put in and taken out inside texts (their ends included), attribute values
// and comments, on four seeds.
TEST_F(ShiftTest, RandomEditsKeepTheOffsetsOfAFreshTree) {
  const char* kSites[] = {"text", "attribute value", "comment"};
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LoadPage(kPage);
    std::mt19937 random(seed);
    for (int round = 0; round < 40; ++round) {
      const std::u16string text = Source();
      const std::vector<ETreeNodeShiftPlace> places = LetterPlaces(text);
      const std::vector<ETreeNodeShiftPlace> inPage = LetterPlaces(html);
      ASSERT_EQ(places.size(), inPage.size()) << Shown(CString(text.c_str()));
      const std::size_t pick = random() % places.size();
      const ETreeNodeShiftPlace place = places[pick];
      const auto pageAt = static_cast<std::size_t>(inPage[pick].at);
      const int kind = static_cast<int>(random() % 3);
      std::string what = "round " + std::to_string(round) + ", " + kSites[static_cast<int>(place.site)] + " at " +
                         std::to_string(place.at);
      if (kind == 2 && IsLetter(text[place.at]) && IsLetter(text[place.at + 1])) {
        Remove(place.at, 1, pageAt);
        what += ", one taken out";
      } else {
        Insert(place.at, kind == 0 ? u"q" : u"xyz", pageAt);
        what += text[place.at] == u'<' ? ", put at the end" : ", put in";
      }
      ExpectFresh(what);
      if (HasFailure()) return;
    }
  }
}

// Edits anywhere, tags included, where the text no longer reads as the same page: the
// offsets follow each node's rule alone.
TEST_F(ShiftTest, EditsAnywhereMoveEachNodeByItsOwnRule) {
  LoadPage(kPage);
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int length = static_cast<int>(Source().size());
    const int at = static_cast<int>(random() % static_cast<unsigned>(length));
    if (random() % 2)
      Insert(at, u"<x");
    else
      Remove(at, 1);
    if (HasFailure()) return;
  }
}

// The edges of one element: its first character, inside its start tag, right after its
// content, inside its end tag and right after its end.
TEST_F(ShiftTest, EditsAtTheEdgesOfAnElement) {
  LoadPage(u"<body><p id=\"p\">ab<b id=\"b\" title=\"t\">cd</b>ef</p><p id=\"q\">gh</p></body>");
  const auto b = [&] { return NodeById(u"b"); };
  const ETreeNodeShiftParts before{b()->m_start, b()->m_contStart, b()->m_contEnd, b()->m_end};
  // Before "<b": the text before it grows, B moves.
  Insert(b()->m_start, u"x", html.find(u"<b "));
  EXPECT_EQ(b()->m_start, before.start + 1);
  ExpectFresh("at the first character");
  // In the title's value: the start tag grows, the content moves.
  const int value = static_cast<int>(Source().find(u"\"t\"")) + 2;
  Insert(value, u"yz", html.find(u"\"t\"") + 2);
  EXPECT_EQ(b()->m_contStart - b()->m_start, before.contStart - before.start + 2);
  ExpectFresh("inside the start tag");
  Remove(value, 2, html.find(u"\"tyz\"") + 2);
  ExpectFresh("taken out of the start tag");
  // After "cd": the text inside grows.
  Insert(b()->m_contEnd + 1, u"w", html.find(u"cd</b>") + 2);
  EXPECT_EQ(U8(b()->GetContentText(*view)), "cdw");
  ExpectFresh("right after the content");
  // Inside "</b>": only the end tag grows; after it, the text after B moves.
  const ETreeNodeShiftParts inside{b()->m_start, b()->m_contStart, b()->m_contEnd, b()->m_end};
  Insert(b()->m_contEnd + 3, u"v");
  EXPECT_EQ((ETreeNodeShiftParts{b()->m_start, b()->m_contStart, b()->m_contEnd, b()->m_end}),
            (ETreeNodeShiftParts{inside.start, inside.contStart, inside.contEnd, inside.end + 1}));
  Remove(b()->m_contEnd + 3, 1);
  ExpectFresh("inside the end tag and back");
  CETreeNode* after = b()->m_parent->GetChild(2);
  const int afterStart = after->m_start;
  Insert(b()->m_end + 1, u"u");
  EXPECT_EQ(after->m_start, afterStart + 1);
  EXPECT_EQ(U8(b()->GetSourceText(*view)), "<b id=\"b\" title=\"t\">cdw</b>");
}

// A parent of many children holds their offsets in runs of kChildRun: letters put in and taken
// out in its first and last children, on both sides of the runs' edges, in the middle, and in
// children nested below them keep every node's offsets those of a fresh tree.
TEST_F(ShiftTest, EditsAmongManySiblingsKeepTheOffsetsOfAFreshTree) {
  constexpr int kRun = CETreeNode::kChildRun;
  std::u16string page = u"<body>";
  // Every third child a division holding a paragraph and a text after it.
  for (int i = 0; i < 3 * kRun + 5; ++i) {
    const std::u16string n = Utf8ToUtf16(std::to_string(i));
    page += i % 3 == 2 ? u"<div title=\"d\"><p>inner" + n + u"</p>tail" + n + u"</div>" : u"<p>text" + n + u"</p>";
  }
  page += u"</body>";
  LoadPage(page.c_str());
  const CETreeNode* body = nullptr;
  ETreeTest::Walk(&tree.Root(), [&](CETreeNode* n) {
    if (n->IsTag(u"body")) body = n;
  });
  ASSERT_NE(body, nullptr);
  ASSERT_GT(body->GetChildCount(), 3 * kRun);
  struct ManySiblingsEdit {
    const char* what;
    const char16_t* marker;  // the text of the place, in the page and in the source alike
    int into;                // where in it
    const char16_t* letters;  // put in; null: `removed` letters taken out
    int removed;
  };
  const std::u16string last = u"text" + Utf8ToUtf16(std::to_string(3 * kRun + 4));
  const std::u16string beforeLast = u"text" + Utf8ToUtf16(std::to_string(3 * kRun + 3));
  const std::u16string runEnd = u"text" + Utf8ToUtf16(std::to_string(kRun - 1));
  const std::u16string runStart = u"text" + Utf8ToUtf16(std::to_string(kRun));
  int division = 2 * kRun;  // the first division of the third run
  while (division % 3 != 2) ++division;
  const std::u16string nestedAtRunStart = u"inner" + Utf8ToUtf16(std::to_string(division));
  const ManySiblingsEdit kEdits[] = {
      {"the first child, put in", u"text0", 2, u"ab", 0},
      {"the last child of the first run, taken out", runEnd.c_str(), 2, nullptr, 1},
      {"the first child of the second run, put in", runStart.c_str(), 2, u"q", 0},
      {"a child in the middle, put in", u"text100", 2, u"xyz", 0},
      {"nested in the middle, taken out", u"inner101", 3, nullptr, 2},
      {"a text after a nested child, taken out", u"tail104", 2, nullptr, 1},
      {"nested in a child near a run's start, put in", nestedAtRunStart.c_str(), 1, u"w", 0},
      {"the last child, put in", last.c_str(), 4, u"end", 0},
      {"the first child again, taken out", u"text1", 1, nullptr, 2},
      {"the child before the last, taken out", beforeLast.c_str(), 1, nullptr, 3},
  };
  // The marker's text with no digit after it ("text1", not "text10").
  const auto find = [](const std::u16string& in, const std::u16string& marker) {
    for (std::size_t at = in.find(marker); at != std::u16string::npos; at = in.find(marker, at + 1)) {
      const std::size_t after = at + marker.size();
      if (after == in.size() || in[after] < u'0' || in[after] > u'9') return at;
    }
    return std::u16string::npos;
  };
  for (const ManySiblingsEdit& edit : kEdits) {
    const std::u16string text = Source();
    const std::size_t inText = find(text, edit.marker);
    const std::size_t inPage = find(html, edit.marker);
    ASSERT_NE(inText, std::u16string::npos) << edit.what;
    ASSERT_NE(inPage, std::u16string::npos) << edit.what;
    const int at = static_cast<int>(inText) + edit.into;
    if (edit.letters)
      Insert(at, edit.letters, inPage + static_cast<std::size_t>(edit.into));
    else
      Remove(at, edit.removed, inPage + static_cast<std::size_t>(edit.into));
    ExpectFresh(edit.what);
    if (HasFailure()) return;
  }
}

// The offsets of a node and its subtree, and how they followed an edit before a parent kept a
// base per run of children: down from the root, each node whose content held the edit looked
// at its children from the first ending at or after it (found by halving) to its last, and
// each of those moved by its own offsets, what it held moving with its content start.
struct ShiftMirror {
  ETreeNodeShiftParts parts;
  std::vector<ShiftMirror> children;
};

ShiftMirror MirrorOf(const CETreeNode* node) {
  ShiftMirror mirror{{node->m_start, node->m_contStart, node->m_contEnd, node->m_end}, {}};
  for (int i = 0; i < node->GetChildCount(); ++i) mirror.children.push_back(MirrorOf(node->GetChild(i)));
  return mirror;
}

void MoveAll(ShiftMirror& mirror, int change) {
  mirror.parts = {mirror.parts.start + change, mirror.parts.contStart + change, mirror.parts.contEnd + change,
                  mirror.parts.end + change};
  for (ShiftMirror& child : mirror.children) MoveAll(child, change);
}

void ShiftLikeBefore(ShiftMirror& mirror, int offset, int change) {
  const ETreeNodeShiftParts was = mirror.parts;
  if (offset <= was.start || offset < was.contStart) {
    // The content start moves: so does everything below.
    for (ShiftMirror& child : mirror.children) MoveAll(child, change);
  }
  mirror.parts = Moved(was, offset, change);
  if (!(offset > was.start && offset >= was.contStart && offset <= was.contEnd + 1)) return;
  std::size_t low = 0, high = mirror.children.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (mirror.children[middle].parts.end < offset - 1)
      low = middle + 1;
    else
      high = middle;
  }
  for (std::size_t i = low; i < mirror.children.size(); ++i) ShiftLikeBefore(mirror.children[i], offset, change);
}

void Flatten(const ShiftMirror& mirror, std::vector<ETreeNodeShiftParts>& out) {
  out.push_back(mirror.parts);
  for (const ShiftMirror& child : mirror.children) Flatten(child, out);
}

// A deletion across many children leaves those it began in at their offsets and moves the
// later ones back before them, out of order until the next full update. Edits among them then
// move the offsets as they moved before the runs.
TEST_F(ShiftTest, AfterADeletionAcrossManySiblingsTheOffsetsMoveAsBefore) {
  std::u16string page = u"<body>";
  for (int i = 0; i < 2 * CETreeNode::kChildRun; ++i) page += u"<p>text" + Utf8ToUtf16(std::to_string(i)) + u"</p>";
  page += u"</body>";
  LoadPage(page.c_str());
  const std::u16string text = Source();
  const int from = static_cast<int>(text.find(u"text10")) + 2;
  const int to = static_cast<int>(text.find(u"text120")) + 2;
  struct ShiftEdit {
    int at, removed;
    const char16_t* letters;
  };
  const auto edit = [&](const ShiftEdit& e) {
    ShiftMirror expected = MirrorOf(&tree.Root());
    if (e.removed) ShiftLikeBefore(expected, e.at + e.removed, -e.removed);
    const int inserted = static_cast<int>(std::u16string(e.letters).size());
    if (inserted) ShiftLikeBefore(expected, e.at, inserted);
    view->SetSel(e.at, e.at + e.removed);
    view->ReplaceSel(e.letters);
    if (e.removed) tree.Shift(e.at, -e.removed);
    if (inserted) tree.Shift(e.at, inserted);
    std::vector<ETreeNodeShiftParts> flat;
    Flatten(expected, flat);
    EXPECT_EQ(ETreeNodeShiftAllOffsets(&tree.Root()), flat) << "edit at " << e.at;
  };
  edit({from, to - from, u""});
  ASSERT_TRUE(tree.IsOutOfStep());
  const CETreeNode* body = nullptr;
  ETreeTest::Walk(&tree.Root(), [&](CETreeNode* n) {
    if (n->IsTag(u"body")) body = n;
  });
  ASSERT_NE(body, nullptr);
  // Where a paragraph the deletion left begins: before the end of the body, and past the ends
  // of paragraphs after it, which the deletion moved back.
  const int among = body->GetChild(18)->m_start;
  ASSERT_LT(among, static_cast<int>(body->m_contEnd));
  ASSERT_LT(static_cast<int>(body->GetChild(121)->m_end), among);
  for (const ShiftEdit& e : {ShiftEdit{among, 0, u"ab"}, ShiftEdit{among + 1, 1, u""}, ShiftEdit{from, 0, u"c"}}) {
    edit(e);
    if (HasFailure()) return;
  }
}

}  // namespace
