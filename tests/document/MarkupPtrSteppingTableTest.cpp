// Every look at a markup pointer's neighbours and every small step it makes, once each, on a
// real page: a table with a row per operation, each from a place named by an element and a
// number of characters, checked by what lies on both sides of the pointer afterwards.
#include <gtest/gtest.h>

#include <string>

#include "document/MarkupPtr.h"
#include "tests/document/MarkupPtrTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// Runs each row of a table against schedule.html: the page is loaded anew, a pointer is placed by
// tag, index, edge and characters, and the row's function performs the operation on it. The
// function returns the answer as text, and the test adds what Around shows, so one string checks
// both the result and the final place. Rows for yes-or-no questions often ask twice, before and
// after a small move, and join the two digits, which shows both outcomes in a single row.
std::string MarkupPtrSteppingTableNum(long long n) { return std::to_string(n); }

// The function is a plain pointer, so a row's lambda can't capture anything and works only with
// the pointer it is handed.
struct StepRow {
  const char* operation;
  const char16_t* tag;  // the place: inside the index-th element of the tag ...
  int index;
  ELEMENT_ADJACENCY edge;             // ... at this edge ...
  LONG chars;                         // ... and that many characters further right
  std::string (*run)(CMarkupPtr& p);  // the operation's answer; the place afterwards is added
  // The answer, a blank, then "left|right". "10 'O'|'ff '" means 1 at first, 0 after the move, and
  // a pointer that ends between "O" and "ff ".
  const char* expected;
};

// schedule.html's cells by index: 0-2 the head row, 3 "Mon", 4 "Meeting & review", 5 empty,
// 6 "Tue", 7 a no-break space, 8 "<b>Release</b> 1.2", 9 "Wed", 10 "Off <!-- holiday --> day".
const StepRow kStepRows[] = {
    {"GetContextRight", u"td", 10, ELEM_ADJ_AfterBegin, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.GetContextRight()); },
     "1 <TD>|'Off '"},
    {"GetTagNameRight", u"td", 8, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       // A value that can't be the answer, so a call that leaves the string alone would show.
       CString name = u"none";
       p.GetTagNameRight(name);
       return U8(name);
     },
     "B <TD>|<B>"},
    {"IsTagLeft", u"td", 10, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       // At the cell's start the <TD> lies to the left; one character on, it is the letter "O".
       const BOOL atStart = p.IsTagLeft();
       p.MoveRight(1);
       return MarkupPtrSteppingTableNum(atStart) + MarkupPtrSteppingTableNum(p.IsTagLeft());
     },
     "10 'O'|'ff '"},
    {"IsTagRight", u"td", 10, ELEM_ADJ_BeforeEnd, 0,
     [](CMarkupPtr& p) {
       const BOOL atEnd = p.IsTagRight();
       p.StepCharLeft();
       return MarkupPtrSteppingTableNum(atEnd) + MarkupPtrSteppingTableNum(p.IsTagRight());
     },
     "10 ' da'|'y'"},
    {"GetScopeTagName", u"b", 0, ELEM_ADJ_AfterBegin, 2,
     [](CMarkupPtr& p) {
       // Two characters into the text, the scope is still the enclosing B.
       CString name;
       p.GetScopeTagName(name);
       return U8(name);
     },
     "B 'Re'|'lease'"},
    {"GetScopeTagPath", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       // The path runs from the innermost element out to HTML.
       CStrArray path;
       p.GetScopeTagPath(path);
       return Join(path, ",");
     },
     "B,TD,TR,TBODY,TABLE,BODY,HTML <B>|'Release'"},
    {"GetTextRight", u"td", 4, ELEM_ADJ_AfterBegin, 8,
     [](CMarkupPtr& p) {
       // The old content has to be replaced, not added to. "Meeting " is 8 characters, so the rest
       // of the run is "& review".
       CString text = u"old";
       p.GetTextRight(text);
       return U8(text);
     },
     "& review 'Meeting '|'& review'"},
    {"GetTextRightValue", u"td", 8, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) { return "[" + U8(p.GetTextRightValue()) + "]"; }, "[] <TD>|<B>"},
    {"GetTextLeft", u"td", 10, ELEM_ADJ_BeforeEnd, 0,
     [](CMarkupPtr& p) {
       // The comment splits the cell's text, so the run to the left is " day" without "Off ".
       CString text;
       p.GetTextLeft(text);
       return U8(text);
     },
     " day ' day'|</TD>"},
    {"GetCharRight", u"code", 0, ELEM_ADJ_AfterBegin, 1, [](CMarkupPtr& p) { return U8(p.GetCharRight()); },
     "< 'a'|'<b'"},
    {"GetTextLengthRight", u"td", 4, ELEM_ADJ_AfterBegin, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.GetTextLengthRight()); },
     "16 <TD>|'Meeting & review'"},
    {"GetTextLengthLeft", u"pre", 0, ELEM_ADJ_AfterBegin, 12, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.GetTextLengthLeft()); },
     "12 '  line one\n '|' line two'"},
    {"IsElementStartRight", u"td", 10, ELEM_ADJ_AfterBegin, 4,
     [](CMarkupPtr& p) {
       // Four characters in, behind "Off ", the comment comes next and counts as an element's
       // start; behind it there is text.
       const BOOL beforeComment = p.IsElementStartRight();
       p.StepOverElementRight();
       return MarkupPtrSteppingTableNum(beforeComment) + MarkupPtrSteppingTableNum(p.IsElementStartRight());
     },
     "10 <!/>|' day'"},
    {"IsElementEndLeft", u"b", 0, ELEM_ADJ_AfterEnd, 0,
     [](CMarkupPtr& p) {
       const BOOL afterBold = p.IsElementEndLeft();
       p.MoveRight(1);
       return MarkupPtrSteppingTableNum(afterBold) + MarkupPtrSteppingTableNum(p.IsElementEndLeft());
     },
     "10 ' '|'1.2'"},
    {"IsAtScopeBegin", u"td", 9, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       // "Wed" is 3 characters, so the move goes from the scope's beginning to its end. The next
       // row makes the same move and expects the opposite digits.
       const BOOL atStart = p.IsAtScopeBegin();
       p.MoveRight(3);
       return MarkupPtrSteppingTableNum(atStart) + MarkupPtrSteppingTableNum(p.IsAtScopeBegin());
     },
     "10 'Wed'|</TD>"},
    {"IsAtScopeEnd", u"td", 9, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       const BOOL atStart = p.IsAtScopeEnd();
       p.MoveRight(3);
       return MarkupPtrSteppingTableNum(atStart) + MarkupPtrSteppingTableNum(p.IsAtScopeEnd());
     },
     "01 'Wed'|</TD>"},
    {"IsBetweenTags", u"td", 5, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       const BOOL inEmptyCell = p.IsBetweenTags();
       // One step passes both this cell's <TD> and the </TD> of the cell before, and stops behind
       // that cell's text.
       p.StepLeft();
       return MarkupPtrSteppingTableNum(inEmptyCell) + MarkupPtrSteppingTableNum(p.IsBetweenTags());
     },
     "10 'Meeting & review'|</TD>"},
    {"MoveRight", u"td", 4, ELEM_ADJ_AfterBegin, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.MoveRight(3)); },
     "0 'Mee'|'ting & review'"},
    {"MoveRightCounted", u"td", 4, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       LONG passed = -1;
       // The run "Meeting & review" has 16 characters, so 16 is reported out of the 50 asked for
       // and the pointer stops before the </TD>.
       p.MoveRightCounted(50, passed);  // never beyond the run
       return MarkupPtrSteppingTableNum(passed);
     },
     "16 'Meeting & review'|</TD>"},
    {"MoveRightNonBlank", u"br", 2, ELEM_ADJ_AfterEnd, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.MoveRightNonBlank(4)); },
     "0 'and  c'|'offee.'"},
    {"CountSpacesAhead", u"pre", 0, ELEM_ADJ_AfterBegin, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.CountSpacesAhead(5)); },
     "2 '  '|'line one\n  line two'"},
    {"StepLeft", u"td", 10, ELEM_ADJ_AfterBegin, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.StepLeft()); }, "0 'Wed'|</TD>"},
    {"StepRight", u"td", 5, ELEM_ADJ_AfterBegin, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.StepRight()); },
     "0 </TR>|'\n    '"},
    {"StepCharLeft", u"td", 10, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       // The cell begins here, so the step goes back through the tags into "Wed" and over its last
       // letter.
       p.StepCharLeft();
       // A dash fills the answer's place in rows that check only where the pointer ends.
       return std::string("-");
     },
     "- 'We'|'d'"},
    {"StepCharRight", u"td", 6, ELEM_ADJ_BeforeEnd, 0,
     [](CMarkupPtr& p) {
       // Starts behind "Tue" and passes into the next cell; the no-break space there counts as a
       // character.
       p.StepCharRight();
       return std::string("-");
     },
     "- '\u00a0'|</TD>"},
    {"StepCharsRight", u"td", 9, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       p.StepCharsRight(4);  // "Wed", then into the next cell and over its first letter
       return std::string("-");
     },
     "- 'O'|'ff '"},
    {"StepCharRightSimple", u"pre", 0, ELEM_ADJ_AfterBegin, 10,
     [](CMarkupPtr& p) {
       // "  line one" is 10 characters, so the pointer starts right before the line break. A
       // single step takes it 2 characters on, to 12.
       p.StepCharRightSimple();  // the line break, then the blank after it
       return std::string("-");
     },
     "- '  line one\n '|' line two'"},
    {"StepCharsRightSimple", u"td", 0, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       p.StepCharsRightSimple(4);  // "Day", then into the next cell and over its first letter
       return std::string("-");
     },
     "- 'M'|'orning'"},
    {"LeaveTagsLeft", u"td", 10, ELEM_ADJ_AfterBegin, 4,
     [](CMarkupPtr& p) {
       p.StepOverElementRight();  // over the comment
       // Brings the pointer back to the comment's left side, where it stood before the step over
       // it.
       return MarkupPtrSteppingTableNum(p.LeaveTagsLeft());
     },
     "1 'Off '|<!/>"},
    {"LeaveTagsRight", u"td", 10, ELEM_ADJ_AfterBegin, 4, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.LeaveTagsRight()); },
     "1 <!/>|' day'"},
    {"LeaveTagsRight", u"b", 0, ELEM_ADJ_BeforeEnd, 0, [](CMarkupPtr& p) { return MarkupPtrSteppingTableNum(p.LeaveTagsRight()); },
     "1 </B>|' 1.2'"},
    {"MoveLineDown", u"pre", 0, ELEM_ADJ_AfterBegin, 5,
     [](CMarkupPtr& p) {
       // The column is kept: the second line begins at 10 + 1 = 11, so column 5 becomes 11 + 5 =
       // 16 characters in.
       p.MoveLineDown();
       return std::string("-");
     },
     "- '  line one\n  lin'|'e two'"},
    {"MoveLineUp", u"pre", 0, ELEM_ADJ_AfterBegin, 18,
     [](CMarkupPtr& p) {
       // The same sum backwards: 18 - 11 = 7, which is behind "  line " in the first line.
       p.MoveLineUp();
       return std::string("-");
     },
     "- '  line '|'one\n  line two'"},
    {"DescribeRight", u"td", 8, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       CString text;
       // Kept in a local because the call also fills text; within one + expression, text could be
       // read before the call had run.
       const int context = p.DescribeRight(text);
       return MarkupPtrSteppingTableNum(context) + U8(text);
     },
     "2{(2)<B>} <TD>|<B>"},
    {"DumpRight", u"td", 8, ELEM_ADJ_AfterBegin, 0,
     [](CMarkupPtr& p) {
       CString text;
       // Asks for 3 entries with their contents cut to 4 characters, hence "Rele..." and
       // "<b>R...". The result equals the number of the last entry, 3, and the pointer doesn't
       // move although the dump looks past the B.
       const int context = p.DumpRight(3, text, 4);
       return MarkupPtrSteppingTableNum(context) + U8(text);
     },
     "3【{(2)tag:B-><b>R...}{(1)Rele...}{(3)tag:B-><b>R...}】 <TD>|<B>"},
    {"DumpLeft", u"td", 10, ELEM_ADJ_BeforeEnd, 0,
     [](CMarkupPtr& p) {
       CString text;
       // Describes the 4 characters of " day" to the left and leaves the pointer at the cell's
       // end.
       const int context = p.DumpLeft(text);
       return MarkupPtrSteppingTableNum(context) + U8(text);
     },
     "1Left: len=4, type=1    day ' day'|</TD>"},
};

TEST(MarkupPtrStepping, EveryOperationOnAPage) {
  for (const StepRow& row : kStepRows) {
    auto doc = LoadLaidOutFixture("schedule.html");
    CMarkupPtr p = PlaceIn(doc, row.tag, row.index, row.edge, row.chars);
    // Has to run before Around is read, since most operations here move the pointer.
    const std::string answer = row.run(p);
    EXPECT_EQ(answer + " " + Around(p), row.expected) << row.operation;
  }
}

}  // namespace
