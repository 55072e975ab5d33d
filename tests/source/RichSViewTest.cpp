// The source edit control's own key handling and its editing primitives.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RichSViewFixture.h"
#include "foundation/AppNotify.h"
#include "platform/win/Clipboard.h"

namespace {

bool Has(const std::vector<WPARAM>& codes, WPARAM code) {
  for (WPARAM c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

TEST_F(RichSViewTest, TypedCharactersAreInsertedByTheProgramAndMoveTheCaret) {
  SetText(u"<p></p>");
  Select(3, 3);
  Type(u"日本a\t");
  EXPECT_EQ(Text(), u"<p>日本a\t</p>");
  // The caret starts at 3 and four characters go in, each kanji counting as one, which gives 7.
  EXPECT_EQ(Sel().cpMin, 7);
  EXPECT_EQ(Sel().cpMax, 7);
}

TEST_F(RichSViewTest, TypingReplacesTheSelection) {
  SetText(u"abcdef");
  Select(1, 4);
  Type(u"X");
  EXPECT_EQ(Text(), u"aXef");
  // "bcd" goes out and X goes in at 1, so the caret stands at 2.
  EXPECT_EQ(Sel().cpMin, 2);
}

TEST_F(RichSViewTest, ControlCharactersOfUnhandledKeysAreNotInserted) {
  SetText(u"ab");
  Select(1, 1);
  Key(VK_ESCAPE);
  Key('B', true);  // Ctrl+B types 0x02 (Ctrl+A selects all)
  // These arrive as text on the 'A' key, so the filter has to look at the character and not at the
  // key code.
  Type(u"\x1b\x02");
  EXPECT_EQ(Text(), u"ab");
  Key(VK_RETURN);  // Enter types CR, which the source keeps
  EXPECT_EQ(Text(), u"a\rb");
}

// Backspace at 0 and Delete at 6 have nothing to remove and must leave text and caret alone. With
// 1 to 4 selected both keys remove just "bcd", giving "aef" with the caret at 1.
TEST_F(RichSViewTest, BackspaceAndDeleteRemoveOneCharacterOrTheSelection) {
  struct Case {
    LONG a, b;
    UINT key;
    const char16_t* text;
    LONG caret;
  } cases[] = {
      {2, 2, VK_BACK, u"acdef", 1},  {0, 0, VK_BACK, u"abcdef", 0},   {2, 2, VK_DELETE, u"abdef", 2},
      {6, 6, VK_DELETE, u"abcdef", 6}, {1, 4, VK_BACK, u"aef", 1},     {1, 4, VK_DELETE, u"aef", 1},
  };
  for (const Case& c : cases) {
    SetText(u"abcdef");
    Select(c.a, c.b);
    Key(c.key);
    EXPECT_EQ(Text(), c.text) << c.a << "," << c.b << " key " << c.key;
    EXPECT_EQ(Sel().cpMin, c.caret) << c.a << "," << c.b << " key " << c.key;
  }
}

TEST_F(RichSViewTest, F1IsSwallowedAndArrowsMoveTheCaretAndAskTheDesignViewToFollow) {
  SetText(u"abc");
  Select(1, 1);
  EXPECT_FALSE(Has(Key(VK_F1), APN_SELECT_IN_DESIGN));
  EXPECT_EQ(Text(), u"abc");
  const std::vector<WPARAM> codes = Key(VK_RIGHT);
  EXPECT_EQ(Sel().cpMin, 2);
  EXPECT_TRUE(Has(codes, APN_SELECT_IN_DESIGN));
}

TEST_F(RichSViewTest, CtrlXCutsTheSelectionAndLeavesTheTextAloneWithoutOne) {
  // Starting from an empty clipboard lets the later format check prove that a cut without a
  // selection wrote nothing.
  ClearClipboard();
  SetText(u"abcdef");
  Select(2, 2);
  Key('X', true);
  // Nothing was selected, so nothing was copied and nothing may disappear.
  EXPECT_EQ(Text(), u"abcdef");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  Select(1, 3);
  Key('X', true);
  EXPECT_EQ(Text(), u"adef");
  // The caret goes to the end of "adef", so the paste shows that the cut put "bc" on the
  // clipboard.
  Select(4, 4);
  Key('V', true);
  EXPECT_EQ(Text(), u"adefbc");
}

TEST_F(RichSViewTest, CtrlVPastesUnicodeTextElseAnsiTextElseNothing) {
  const std::u16string wide = u"<b>日本</b>";
  // The byte count includes the terminating null, at two bytes per UTF-16 unit.
  SetClipboard(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
  SetText(u"xy");
  Select(1, 1);
  Key('V', true);
  EXPECT_EQ(Text(), u"x<b>日本</b>y");
  // The paste starts at 1 and is 9 characters long (3 + 2 + 4), so the caret ends at 10.
  EXPECT_EQ(Sel().cpMin, 10);

  SetClipboard(CF_TEXT, std::string("\x93\xfa\x96\x7b", 4) + std::string(1, '\0'));  // 日本 in Shift_JIS
  SetText(u"xy");
  Select(0, 1);
  Key('V', true);
  EXPECT_EQ(Text(), u"日本y");

  ClearClipboard();
  SetText(u"xy");
  // With everything selected, a paste that removed the selection before finding the clipboard
  // empty would leave no text.
  Select(0, 2);
  Key('V', true);
  EXPECT_EQ(Text(), u"xy");
}

TEST_F(RichSViewTest, PastedLineBreaksCountAsTheControlStoresThem) {
  const std::u16string wide = u"a\r\nb\nc";
  SetClipboard(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
  SetText(u"<>");
  Select(1, 1);
  Key('V', true);
  // The caret ends after the paste in the control's own count of characters.
  const std::u16string text = Text();
  // The caret must stand just before the closing '>', however many characters the control keeps
  // for the breaks. A caret moved by the clipboard text's own length could miss it.
  EXPECT_EQ(Sel().cpMin, static_cast<LONG>(text.size()) - 1);
  EXPECT_EQ(text.back(), u'>');
}

TEST_F(RichSViewTest, MouseDragsAskTheDesignViewToFollowOnEveryMove) {
  SetText(u"abc def");
  // The messages go straight to PreTranslateMessage and are not dispatched. FALSE means that the
  // control would still get them.
  MSG down{view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {0, 0}};
  EXPECT_FALSE(view.PreTranslateMessage(&down));
  MSG move{view.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0, 0, {0, 0}};
  EXPECT_FALSE(view.PreTranslateMessage(&move));
  // Without MK_LBUTTON the move is no drag and adds no notification, so the two counted below come
  // from the press and the drag.
  MSG hover{view.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(view.PreTranslateMessage(&hover));
  std::vector<WPARAM> codes = Pump();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), APN_SELECT_IN_DESIGN), 2);
}

TEST_F(RichSViewTest, WritePositionCollectsAppendedTextWithoutMovingTheSelection) {
  SetText(u"");
  view.SetWritePos(0);
  view.AppendText(u"<html>");
  view.AppendText(u"</html>");
  EXPECT_EQ(Text(), u"<html></html>");
  // 6 characters of "<html>" and 7 of "</html>": each append advances the write position by its
  // own length.
  EXPECT_EQ(view.GetWritePos(), 13);
  view.SetWritePos(6);
  view.AppendText(u"<body></body>");
  EXPECT_EQ(Text(), u"<html><body></body></html>");
  // The 13 characters inserted at 6 move the position to 19, still before "</html>". The end is at
  // 26.
  EXPECT_EQ(view.GetWritePos(), 19);
  view.MoveWritePosToEnd();
  EXPECT_EQ(view.GetWritePos(), 26);
}

TEST_F(RichSViewTest, PrimitivesReplaceInsertAndReadRanges) {
  SetText(u"0123456789");
  // The end offset is exclusive: "234" is replaced and 5 stays.
  view.ReplaceRange(2, 5, u"ab");
  EXPECT_EQ(Text(), u"01ab56789");
  view.InsertText(0, u"<");
  EXPECT_EQ(Text(), u"<01ab56789");
  Select(3, 6);
  // The text goes in at 3, the start of the selection, and the selected "ab5" is kept.
  view.InsertAtSelectionStart(u"|");
  EXPECT_EQ(Text(), u"<01|ab56789");
  Select(6, 6);
  // Only 6 characters stand before the caret, so a count of 10 removes those and stops at the
  // start of the text.
  view.DeleteBeforeCaret(10);
  EXPECT_EQ(Text(), u"56789");
  EXPECT_EQ(view.GetRangeText(1, 3), CString(u"67"));
  // A range whose end lies before its start reads as empty.
  EXPECT_EQ(view.GetRangeText(5, 3), CString(u""));
  EXPECT_EQ(view.FindText(u"78", FALSE, FALSE, 0), 2);
}

TEST_F(RichSViewTest, FindTextCountsParagraphBreaksAsOneCharacter) {
  SetText(u"a\r\nb\r\ncat");
  // In the string "cat" begins at 6, but with one character per break it begins at 4. Reading the
  // range back shows that the search and the control count alike.
  const int at = view.FindText(u"cat", TRUE, FALSE, 0);
  EXPECT_EQ(view.GetRangeText(at, at + 3), CString(u"cat"));
}

TEST_F(RichSViewTest, TextFilesAndRtfSnapshotsRoundTrip) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_richsview_files";
  std::filesystem::create_directories(dir);
  const std::u16string textPath = (dir / "plain.txt").u16string();
  ASSERT_TRUE(view.WriteTextFile(textPath.c_str(), u"aé日"));
  std::ifstream in(dir / "plain.txt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // UTF-16 little endian without a byte order mark: 日 is U+65E5, stored as E5 65. The length is
  // given because the string holds null bytes.
  EXPECT_EQ(bytes, std::string("a\0\xe9\0\xe5\x65", 6));
  EXPECT_FALSE(view.WriteTextFile((dir / "missing" / "x.txt").u16string().c_str(), u"x"));

  SetText(u"<p>日本語</p>\r<br>");
  view.ColourRange(0, 3, RGB(255, 0, 0), RGB(0, 0, 255));
  const std::u16string rtfPath = (dir / "snap.rtf").u16string();
  ASSERT_TRUE(view.StreamOutToFile(rtfPath.c_str()));
  // Other text in between makes sure that what is compared below was really read from the file.
  SetText(u"other");
  ASSERT_TRUE(view.StreamInFromFile(rtfPath.c_str()));
  EXPECT_EQ(Text(), u"<p>日本語</p>\r<br>");
  // The colour shows that the snapshot restores formatting as well as characters.
  EXPECT_EQ(FormatAt(0, 3).crTextColor, RGB(255, 0, 0));
  EXPECT_FALSE(view.StreamInFromFile((dir / "none.rtf").u16string().c_str()));
  std::filesystem::remove_all(dir);
}

TEST_F(RichSViewTest, ViewStateComesBackAfterTheTextIsRewritten) {
  std::u16string lines;
  for (int i = 0; i < 200; ++i) lines += u"line\r";
  SetText(lines);
  view.LineScroll(50);
  Select(260, 260);
  view.SaveViewState();
  const int first = view.GetFirstVisibleLine();
  // Setting the text again loses the caret and scroll position, which leaves RestoreViewState
  // something to bring back.
  SetText(lines);
  view.RestoreViewState();
  EXPECT_EQ(view.GetFirstVisibleLine(), first);
  EXPECT_EQ(Sel().cpMin, 260);
}

