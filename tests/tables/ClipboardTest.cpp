// The clipboard formats of a cell selection, byte for byte, the reading rules, and copy and
// paste of cell blocks through the clipboard.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "foundation/TransferTokens.h"
#include "platform/win/Clipboard.h"
#include "tables/TableBehave.h"
#include "tables/TableClip.h"

using namespace tabletest;

namespace {

// The cases follow a cell selection from its text to a paste. CCellSelComb writes the CF_HTML and
// cell location texts, CTableClip reads such texts back, and CTableBehave carries them through the
// clipboard from one table to another. The clipboard is shared state that outlives a case, so a
// case copies or empties it before it pastes. Cells are picked by their text, so a text that
// occurs twice picks both. Results are compared as a picture of the grid, in which a spanning cell
// appears once for each position it covers.
CElementPtrA CellsByText(const CElementPtr& table, std::initializer_list<const char*> texts) {
  CElementPtrA cells;
  CLocElemA all = AllCells(table);
  for (const char* text : texts)
    for (const CLocElem& cell : all)
      if (TextOf(cell.elem) == text) cells.Add(cell.elem);
  return cells;
}

// Clearing first lets one case select twice on the same object without keeping cells of the
// earlier selection.
void ClipboardSelect(CCellSelComb& selection, const CElementPtr& table, std::initializer_list<const char*> texts) {
  selection.ClearAll();
  selection.SelectCells(CellsByText(table, texts));
}

// CF_HTML offsets count UTF-8 bytes while CString counts UTF-16 units: 日 is one unit but three
// bytes, so the string's own length would be wrong here.
int Utf8Length(const CString& text) {
  CByteArray bytes;
  CCellSelComb::EncodeUtf8(text, bytes);
  return static_cast<int>(bytes.GetSize());
}

// Returns the nine digits after the colon as text, so the zero padding is checked too. The first
// match is taken, which is the header's because the header stands before the markup. A missing
// name gives an empty string.
std::string Header(const CString& cfHtml, const char* name) {
  const std::string s = U8(cfHtml);
  const std::size_t at = s.find(std::string(name) + ":");
  return at == std::string::npos ? "" : s.substr(at + strlen(name) + 1, 9);
}

// Every cell in table order with its inner HTML, spans, class and inline style.
std::string Describe(const CElementPtr& table) {
  // The picture cannot tell one cell with a colspan of 2 from two cells with the same text, so the
  // spans are added for each cell.
  std::string out = PictureOf(table) + " ::";
  for (const CLocElem& cell : AllCells(table)) {
    CString inner, style;
    cell.elem.GetInnerHtml(inner);
    cell.elem.GetStyleText(style);
    out += " " + U8(inner) + "[" + std::to_string(cell.elem.GetRowSpan()) + "," +
           std::to_string(cell.elem.GetColSpan()) + "," + U8(cell.elem.GetAttributeNodeValue(u"class")) + "," +
           U8(style) + "]";
  }
  return out;
}

// Replaces the two prompts of the behaviour, so that a paste runs without a user and a case can
// count what was asked. The preset answer true lets the split go ahead.
class ClipboardQuietBehave : public CTableBehave {
 public:
  void ShowCutRefusal() override { ++refusals; }
  bool AskSplitMergedCells() override {
    ++questions;
    return answer;
  }
  int refusals = 0;
  int questions = 0;
  bool answer = true;
};

const char kTwoByTwo[] = "<table id=t><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>";

// Each of the four cells takes 10 bytes, so the fragment runs from 295 to 295 + 40 = 335. The
// document starts at 151, right after the header, and EndHTML equals the whole length, so no
// terminator is counted.
TEST(TableClipTextTest, CfHtmlOffsetsOfTheFourCellExample) {
  auto doc = LoadHtml(kTwoByTwo);
  CElementPtr table = ById(doc, u"t");
  CCellSelComb selection;
  ClipboardSelect(selection, table, {"a", "b", "c", "d"});
  CString text;
  selection.GetHtmlClipText(text);
  EXPECT_EQ(Header(text, "StartHTML"), "000000151");
  EXPECT_EQ(Header(text, "EndHTML"), "000000390");
  EXPECT_EQ(Header(text, "StartFragment"), "000000295");
  EXPECT_EQ(Header(text, "EndFragment"), "000000335");
  EXPECT_EQ(Header(text, "StartSelection"), "000000295");
  EXPECT_EQ(Header(text, "EndSelection"), "000000335");
  EXPECT_EQ(Utf8Length(text), 390);
  // As UTF-8 the string is indexed by bytes, so the header's offsets can be used directly.
  const std::string s = U8(text);
  EXPECT_EQ(s.substr(295, 40), "<td>a</td><td>b</td><td>c</td><td>d</td>");
  EXPECT_EQ(s.substr(151, 9), "<!DOCTYPE");
}

TEST(TableClipTextTest, LocationAndPlainText) {
  auto doc = LoadHtml(kTwoByTwo);
  CElementPtr table = ById(doc, u"t");
  CCellSelComb selection;
  ClipboardSelect(selection, table, {"a", "b", "c", "d"});
  CString location, plain;
  selection.GetCellLocationText(location, selection.GetTopLeftCell());
  EXPECT_EQ(U8(location), "<0,0>{4}[0,0,1,1](0,0,1,1)(0,1,1,1)(1,0,1,1)(1,1,1,1)");
  // Other programs get the cell boundaries: tabs between cells, line breaks between rows.
  selection.GetCellListText(plain);
  EXPECT_EQ(U8(plain), "a\tb\r\nc\td");

  // Without c the count drops to 3 but the rectangle still spans the full two by two grid. The
  // program's own format writes the three cells in a row with no gap, so their places come from
  // the location text alone.
  ClipboardSelect(selection, table, {"a", "b", "d"});
  selection.GetCellLocationText(location, selection.GetTopLeftCell());
  EXPECT_EQ(U8(location), "<0,0>{3}[0,0,1,1](0,0,1,1)(0,1,1,1)(1,1,1,1)");
  CString own, block;
  selection.GetHtmlClipText(own);
  EXPECT_NE(U8(own).find("<!--StartFragment--><td>a</td><td>b</td><td>d</td><!--EndFragment-->"), std::string::npos);
  // The block for other programs fills the gap and keeps one TR per row.
  selection.GetCellBlockClipText(block);
  EXPECT_NE(U8(block).find("<!--StartFragment--><td>a</td><td>b</td></TR>\r\n<TR><td></td><td>d</td><!--EndFragment-->"),
            std::string::npos);
  // The fragment starts inside the first TR and ends inside the last, so the outer row tags lie in
  // the surrounding frame. std::stoi reads base 10 by default, so the leading zeros do no harm.
  const int start = std::stoi(Header(block, "StartFragment"));
  const int end = std::stoi(Header(block, "EndFragment"));
  EXPECT_EQ(U8(block).substr(start, end - start), "<td>a</td><td>b</td></TR>\r\n<TR><td></td><td>d</td>");
}

// Unequal numbers show the order of the fields. The head is row, column; the rectangle is left,
// top, right, bottom with inclusive edges; each piece is row, column, row span, column span. Cell
// b covers columns 1 and 2, so c starts at column 3.
TEST(TableClipTextTest, GridPositionsOfSpanningCells) {
  auto doc = LoadHtml("<table id=t><tr><td>a</td><td colspan=2>b</td><td>c</td></tr></table>");
  CElementPtr table = ById(doc, u"t");
  CCellSelComb selection;
  ClipboardSelect(selection, table, {"b", "c"});
  CString location;
  selection.GetCellLocationText(location, selection.GetTopLeftCell());
  EXPECT_EQ(U8(location), "<0,1>{2}[1,0,3,0](0,1,1,2)(0,3,1,1)");
  // A reference cell outside the table's grid gives no head.
  CElementPtr other = ByTag(doc, u"body");
  selection.GetCellLocationText(location, other);
  // The string still held the previous location, so this also shows that a failed call empties it.
  EXPECT_EQ(U8(location), "");
}

TEST(TableClipTextTest, FragmentCountsUtf8BytesAndKeepsLineBreaks) {
  auto doc = LoadHtml("<table id=t><tr><td>日</td><td><pre>x\ny</pre></td></tr></table>");
  CElementPtr table = ById(doc, u"t");
  CCellSelComb selection;
  ClipboardSelect(selection, table, {"日"});
  CString text;
  selection.GetHtmlClipText(text);
  EXPECT_EQ(Header(text, "EndFragment"), "000000" + std::to_string(295 + 12));  // <td>日</td>: 9 + 3 bytes
  // The program's own format keeps a line break inside PRE: pasting it back must not join lines.
  selection.ClearAll();
  CElementPtrA second;
  second.Add(CTableElementPtr(table).GetCellAt({0, 1}));
  selection.SelectCells(second);
  selection.GetHtmlClipText(text);
  EXPECT_NE(U8(text).find("<pre>x\ny</pre>"), std::string::npos);
}

// Start and end of the fragment are both 295, so a reader finds a valid but empty fragment. With
// no top left cell there is no location text at all.
TEST(TableClipTextTest, EmptySelectionKeepsTheFrame) {
  CCellSelComb selection;
  CString text, location;
  selection.GetHtmlClipText(text);
  EXPECT_EQ(Header(text, "EndFragment"), "000000295");
  selection.GetCellLocationText(location, selection.GetTopLeftCell());
  EXPECT_EQ(U8(location), "");
}

// Each part of the location text is optional and is read by itself. A missing reference, count or
// rectangle is reported as -1, which keeps an absent count apart from a count of 0.
TEST(TableClipReadTest, LocationTextParts) {
  struct Case {
    const char* text;
    CRowCol reference;
    int count;
    RECT rect;
    int pieces;
  };
  const Case cases[] = {
      {"<0,1>{2}[1,0,3,0](0,1,1,2)(0,3,1,1)", {0, 1}, 2, {1, 0, 3, 0}, 2},
      {"{3}[0,0,1,1](0,0,1,1)(0,1,1,1)(1,1,1,1)", {-1, -1}, 3, {0, 0, 1, 1}, 3},
      {"<2,2>", {2, 2}, -1, {-1, -1, -1, -1}, 0},
      {"garbage", {-1, -1}, -1, {-1, -1, -1, -1}, 0},
      {"", {-1, -1}, -1, {-1, -1, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    // A new block for each row, so that no value can be left over from the row before.
    CTableCellBlock block;
    CTableClip::ParseLocationText(CString(Utf8ToUtf16(c.text).c_str()), block);
    EXPECT_EQ(block.reference, c.reference) << c.text;
    EXPECT_EQ(block.count, c.count) << c.text;
    EXPECT_EQ(block.rect.left, c.rect.left) << c.text;
    EXPECT_EQ(block.rect.bottom, c.rect.bottom) << c.text;
    EXPECT_EQ(block.positions.GetSize(), c.pieces) << c.text;
  }
  CTableCellBlock block;
  CTableClip::ParseLocationText(u"<0,1>{2}[1,0,3,0](0,1,1,2)(0,3,1,1)", block);
  // Positions and spans are parallel arrays: the second piece (0,3,1,1) gives positions[1], and
  // the first piece (0,1,1,2) gives spans[0].
  EXPECT_EQ(block.positions[1], CRowCol(0, 3));
  EXPECT_EQ(block.spans[0], CRowCol(1, 2));
}

// The decoded texts include the cell's own tag, so class and colspan survive a paste. The
// attributes come back in double quotes because the cells were written out from the document, not
// copied from the page source.
TEST(TableClipReadTest, CellTextsFromTheOwnFormat) {
  auto doc = LoadHtml("<table id=t><tr><td class=x>a</td><td colspan=2><pre>p\nq</pre></td></tr></table>");
  CElementPtr table = ById(doc, u"t");
  CCellSelComb selection;
  CElementPtrA cells;
  CTableElementPtr walk(table);
  cells.Add(walk.GetCellAt({0, 0}));
  cells.Add(walk.GetCellAt({0, 1}));
  selection.SelectCells(cells);
  CString text;
  selection.GetHtmlClipText(text);
  CStrArray texts;
  CTableClip::DecodeCellTexts(text, texts);
  ASSERT_EQ(texts.GetSize(), 2);
  EXPECT_EQ(U8(texts[0]), "<td class=\"x\">a</td>");
  EXPECT_EQ(U8(texts[1]), "<td colspan=\"2\"><pre>p\nq</pre></td>");
}

TEST(TableClipboardTest, CopyPutsAllFormatsAndAToken) {
  auto doc = LoadHtml(kTwoByTwo);
  CElementPtr table = ById(doc, u"t");
  // On the heap: the data object's token holds a reference to the behaviour until revoked.
  CComPtr<ClipboardQuietBehave> behave(new ClipboardQuietBehave);
  behave->SetTable(table);
  ClipboardSelect(behave->m_selection, table, {"a", "b", "c", "d"});
  behave->CopyCells();
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Registering a name again returns the same format number, so the names alone are enough to find
  // what CopyCells stored.
  for (LPCWSTR name : {CTableClip::kInformation, CTableClip::kInformation2, CTableClip::kHtmlFormat,
                       CTableClip::kCellLocation})
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatW(name))) << U8(CString(name));
  HANDLE info = GetClipboardData(RegisterClipboardFormatW(CTableClip::kInformation));
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(GlobalSize(info), 8u);
  // The pointer holds only until GlobalUnlock, so both values are copied out first. The 8 bytes
  // are two DWORDs, the token and a zero.
  const DWORD* words = static_cast<const DWORD*>(GlobalLock(info));
  const DWORD token = words[0], second = words[1];
  GlobalUnlock(info);
  // The token names the behaviour the cells came from, as a drag's data does.
  EXPECT_EQ(token, CTransferTokens::ForObject(static_cast<IDispatch*>(behave.p)));
  EXPECT_EQ(second, 0u);
  // The handle belongs to the clipboard: it is read before CloseClipboard and not freed here.
  HANDLE plain = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(plain))), u"a\tb\r\nc\td");
  GlobalUnlock(plain);
  CloseClipboard();
  CComPtr<ClipboardQuietBehave> other(new ClipboardQuietBehave);
  EXPECT_NE(CTransferTokens::ForObject(static_cast<IDispatch*>(other.p)), token);
  // Asking for a token registers the object, so the comparison above registered other as well and
  // both have to be revoked. The cast to IDispatch must match the one given to ForObject, since
  // the object is found by that pointer.
  CTransferTokens::RevokeObject(static_cast<IDispatch*>(other.p));
  CTransferTokens::RevokeObject(static_cast<IDispatch*>(behave.p));
}

// One paste from table s into table t. The texts name the cells on both sides, mode goes to
// PasteCells unchanged, with 2 used by the content only row, and questions is how often the split
// prompt must appear.
struct PasteCase {
  const char* name;
  const char* source;              // table s
  std::vector<const char*> copied;  // cells of s
  const char* target;              // table t
  std::vector<const char*> selected;
  int mode;
  const char* picture;  // of t afterwards
  int questions;
};

class PasteCaseTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteCaseTest, PastesTheBlock) {
  const PasteCase& c = GetParam();
  // Both tables stand in one document but have a behaviour each, so the cells reach the target
  // through the clipboard and not through a shared selection.
  auto doc = LoadHtml(std::string("<table id=s>") + c.source + "</table><table id=t>" + c.target + "</table>");
  CElementPtr source = ById(doc, u"s");
  CElementPtr target = ById(doc, u"t");
  ClipboardQuietBehave from, to;
  from.SetTable(source);
  to.SetTable(target);
  CElementPtrA copied;
  for (const char* text : c.copied) copied.Append(CellsByText(source, {text}));
  from.m_selection.SelectCells(copied);
  from.CopyCells();
  CElementPtrA selected;
  for (const char* text : c.selected) selected.Append(CellsByText(target, {text}));
  to.m_selection.SelectCells(selected);
  to.PasteCells(c.mode);
  EXPECT_EQ(PictureOf(target), c.picture);
  EXPECT_EQ(GridFault(target), "");
  EXPECT_EQ(to.questions, c.questions);
}

// The end tags are left out; the HTML parser closes each TD and TR when the next one begins.
const char kThree[] = "<tr><td>1<td>2<td>3<tr><td>4<td>5<td>6<tr><td>7<td>8<td>9";

// A block starts at the selected cell and never enlarges the table: at 9 only a fits. A single
// plain cell is repeated into each selected cell, but w with its colspan of 2 counts as a block
// and covers 5 and 6. In the last row a and b need columns 0 and 1, which cuts through y over
// columns 1 and 2, so the prompt comes once and the freed half stays empty.
const PasteCase kPasteCases[] = {
    {"block into the top left", "<tr><td>a<td>b<tr><td>c<td>d", {"a", "b", "c", "d"}, kThree, {"1"}, 1,
     "a b 3 | c d 6 | 7 8 9", 0},
    {"block at the bottom right keeps only what fits", "<tr><td>a<td>b<tr><td>c<td>d", {"a", "b", "c", "d"}, kThree,
     {"9"}, 1, "1 2 3 | 4 5 6 | 7 8 a", 0},
    {"no selection pastes at the top left", "<tr><td>a<td>b", {"a", "b"}, kThree, {}, 1, "a b 3 | 4 5 6 | 7 8 9", 0},
    {"one cell into every selected cell", "<tr><td>a<td>b", {"a"}, "<tr><td colspan=2>x<td>y<tr><td>p<td>q<td>r",
     {"x", "q"}, 1, "a a y | p a r", 0},
    {"one wide cell takes the block path", "<tr><td colspan=2>w<tr><td>m<td>n", {"w"}, kThree, {"5"}, 1,
     "1 2 3 | 4 w w | 7 8 9", 0},
    {"content only", "<tr><td class=k>a", {"a"}, kThree, {"2"}, 2, "1 a 3 | 4 5 6 | 7 8 9", 0},
    {"over a merged cell asks and splits", "<tr><td>a<td>b", {"a", "b"}, "<tr><td colspan=2>x<td>y<tr><td>p<td>q<td>r",
     {"p"}, 1, "x x y | a b r", 0},
    {"a block over a spanning cell asks first", "<tr><td>a<td>b", {"a", "b"},
     "<tr><td>x<td colspan=2>y<tr><td>p<td>q<td>r", {"x"}, 1, "a b _ | p q r", 1},
};

// Test names may hold just letters, digits and underscores, so the blanks are replaced. Two case
// names must still differ afterwards. The cast matters because isalnum is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Paste, PasteCaseTest, ::testing::ValuesIn(kPasteCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// The same tables as the last paste case, but the prompt is refused. The question has to come
// before the first change, or x would already have been replaced by a.
TEST(TableClipboardTest, CancelledQuestionChangesNothing) {
  auto doc = LoadHtml("<table id=s><tr><td>a<td>b</table><table id=t><tr><td>x<td colspan=2>y<tr><td>p<td>q<td>r</table>");
  ClipboardQuietBehave from, to;
  from.SetTable(ById(doc, u"s"));
  to.SetTable(ById(doc, u"t"));
  from.m_selection.SelectCells(CellsByText(ById(doc, u"s"), {"a", "b"}));
  from.CopyCells();
  to.answer = false;
  to.PasteCells(1);
  EXPECT_EQ(to.questions, 1);
  EXPECT_EQ(PictureOf(ById(doc, u"t")), "x y y | p q r");
}

// Seven cells cover the nine positions of a three by three grid, with a column span, a row span, a
// class, an inline style and a line break inside PRE. Losing one of these on the way changes the
// description.
TEST(TableClipboardTest, CopiedBlockPastedBackIsReproduced) {
  const char* page =
      "<table id=t><tr><td class=h>a</td><td colspan=2 style=\"color: red\">b</td></tr>"
      "<tr><td rowspan=2>c</td><td>d</td><td><pre>e\nf</pre></td></tr><tr><td>g</td><td>h</td></tr></table>";
  auto doc = LoadHtml(page);
  CElementPtr table = ById(doc, u"t");
  const std::string before = Describe(table);
  ClipboardQuietBehave behave;
  behave.SetTable(table);
  CElementPtrA all;
  for (const CLocElem& cell : AllCells(table)) all.Add(cell.elem);
  behave.m_selection.SelectCells(all);
  behave.CopyCells();
  // Into a plain table of the same size: the block comes out as it was copied.
  auto blank = LoadHtml("<table id=t><tr><td>1<td>2<td>3<tr><td>4<td>5<td>6<tr><td>7<td>8<td>9</table>");
  ClipboardQuietBehave into;
  into.SetTable(ById(blank, u"t"));
  into.PasteCells(1);
  EXPECT_EQ(Describe(ById(blank, u"t")), before);
  // And over its own cells, after their contents were removed: the table is restored.
  behave.ClearCellContents(2);
  // Guards the last comparison: had clearing changed nothing, a paste that did nothing would pass
  // as well.
  ASSERT_NE(Describe(table), before);
  // The clipboard still holds the first copy, since pasting into the blank table did not replace
  // it.
  behave.PasteCells(1);
  EXPECT_EQ(Describe(table), before);
}

}  // namespace

namespace {

TEST(TableClipboardTest, PasteWithoutACellBlockDoesNothing) {
  // Cases before this one leave cells on the clipboard, so it is emptied first. EmptyClipboard
  // works only while the clipboard is open.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  auto doc = LoadHtml(kTwoByTwo);
  ClipboardQuietBehave behave;
  behave.SetTable(ById(doc, u"t"));
  behave.PasteCells(1);
  EXPECT_EQ(PictureOf(ById(doc, u"t")), "a b | c d");
  CTableCellBlock block;
  // The reader reports the missing block by returning false instead of handing back an empty one
  // as a success.
  EXPECT_FALSE(CTableClip::GetTableCells(block));
}

}  // namespace
