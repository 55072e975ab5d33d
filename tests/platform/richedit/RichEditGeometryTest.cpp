// Positions, lines and scrolling.
#include "RichEditFixture.h"
#include "platform/richedit/RichEditWindow.h"
#include "platform/win/Paint.h"

namespace {

std::u16string Lines(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += u"\r\n";
    text += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
  }
  return text;
}

TEST_F(RichEditTest, PositionsAndCharactersAnswerEachOther) {
  ASSERT_TRUE(Make());
  SetText(u"<html>\r\n  <body>日本語</body>\r\n</html>");
  for (LONG cp : {0L, 3L, 6L, 7L, 9L, 15L, 17L, 30L}) {
    POINT p = PosFromChar(cp);
    EXPECT_EQ(CharFromPos(POINT{p.x + 1, p.y + 2}), cp) << cp;
  }
  EXPECT_LT(PosFromChar(0).y, PosFromChar(7).y);
  EXPECT_GT(PosFromChar(16).x, PosFromChar(15).x);
  // Past a line's end is that line's end; below the text is the text's last line.
  POINT first = PosFromChar(0);
  EXPECT_EQ(CharFromPos(POINT{290, first.y + 2}), 6);
  EXPECT_EQ(CharFromPos(POINT{290, 190}), 33);
}

TEST_F(RichEditTest, LinesCountWrappedRowsAndIndexesCountBreaksAsOne) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | ES_MULTILINE, 120, 200));
  std::u16string longLine = u"aaaa bbbb cccc dddd eeee ffff gggg";
  SetText(u"short\r\n" + longLine + u"\r\nend");
  LRESULT lines = Send(EM_GETLINECOUNT);
  ASSERT_GT(lines, 3);  // the long paragraph wraps
  EXPECT_EQ(Send(EM_LINEFROMCHAR, 5), 0);
  EXPECT_EQ(Send(EM_LINEFROMCHAR, 6), 1);
  EXPECT_EQ(Send(EM_EXLINEFROMCHAR, 0, 6 + 35), lines - 1);
  EXPECT_EQ(Send(EM_LINEINDEX, 1), 6);
  EXPECT_EQ(Send(EM_LINEINDEX, lines - 1), 6 + 35);
  EXPECT_EQ(Send(EM_LINEINDEX, lines), -1);
  // Wrapped rows start after a space.
  LRESULT second = Send(EM_LINEINDEX, 2);
  EXPECT_GT(second, 6);
  EXPECT_EQ(Range(static_cast<LONG>(second) - 1, static_cast<LONG>(second)), u" ");
  EXPECT_EQ(Send(EM_LINELENGTH, 0), 5);
  // Without wrapping the long paragraph is one line.
  Send(EM_SETTARGETDEVICE, 0, 1);
  EXPECT_EQ(Send(EM_GETLINECOUNT), 3);
}

TEST_F(RichEditTest, ScrollingByLinesPixelsAndTheWheel) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 300, 100));
  SetText(Lines(40));
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
  Send(EM_LINESCROLL, 0, 5);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 5);
  POINT pos{-1, -1};
  Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  EXPECT_GT(pos.y, 0);
  int lineHeight = pos.y / 5;
  EXPECT_EQ(PosFromChar(static_cast<LONG>(Send(EM_LINEINDEX, 5))).y, 1);
  Send(EM_LINESCROLL, 0, -2);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 3);
  POINT to{0, lineHeight * 10};
  Send(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 10);
  // The wheel moves three lines a notch and says so when scroll events are asked for.
  Send(EM_SETEVENTMASK, 0, ENM_SCROLL);
  notices.clear();
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 13);
  EXPECT_EQ(Codes(), std::vector<UINT>{EN_VSCROLL});
  // Past the end the position stops at the last full page.
  Send(EM_LINESCROLL, 0, 1000);
  Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  // The window text counts each of the 39 breaks twice.
  POINT lastChar = PosFromChar(static_cast<LONG>(Send(WM_GETTEXTLENGTH)) - 39);
  EXPECT_LE(lastChar.y + lineHeight, 100);
  EXPECT_GT(lastChar.y + lineHeight, 100 - lineHeight);
  // Moving the caret by keys brings it into view.
  Select(0, 0);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

// With WS_VSCROLL the frame's bar takes its strip, shows the scroll, and scrolls the text.
TEST_F(RichEditTest, TheFramesBarFollowsAndMovesTheScroll) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 300, 100));
  RECT client{};
  GetClientRect(edit, &client);
  EXPECT_EQ(client.right, 300 - GetSystemMetrics(SM_CXVSCROLL));
  SetText(Lines(40));
  UpdateWindow(edit);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
  EXPECT_GT(info.nMax + 1, static_cast<int>(info.nPage) * 3);  // 40 lines against a 100-px view
  EXPECT_EQ(info.nPos, 0);
  Send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 1);
  Send(WM_VSCROLL, SB_PAGEDOWN);
  POINT pos{-1, -1};
  Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  UpdateWindow(edit);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), pos.y);
  // Dragging the thumb to the middle shows the middle of the text.
  SetScrollPos(edit, SB_VERT, info.nMax / 2, FALSE);
  Send(WM_VSCROLL, SB_THUMBPOSITION);
  Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  EXPECT_NEAR(pos.y, info.nMax / 2, info.nMax / 20);
  // Without the style nothing is asked for and the text has the whole width.
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | ES_MULTILINE, 300, 100));
  GetClientRect(edit, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_FALSE(GetScrollInfo(edit, SB_VERT, &info));
}

}  // namespace

namespace {

// Colouring tokens one by one scrolls each into view; the lines below the view are not
// measured for that, so colouring a long text costs no more than the text above the view.
TEST_F(RichEditTest, ColouringTextLaysOutNoFurtherThanTheView) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 300, 100));
  SetText(Lines(2000));
  Send(WM_SETREDRAW, FALSE);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = RGB(0, 0, 255);
  for (LONG line = 100; line < 110; ++line) {
    LONG start = static_cast<LONG>(Send(EM_LINEINDEX, static_cast<WPARAM>(line)));
    Select(start, start + 4);
    Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  }
  Send(WM_SETREDRAW, TRUE);
  const CRichText& text = richedit::WindowOf(edit)->text;
  EXPECT_TRUE(text.Paragraph(105).laidOut);
  for (size_t p = 200; p < text.ParagraphCount(); ++p) ASSERT_FALSE(text.Paragraph(p).laidOut) << p;
  EXPECT_GE(Send(EM_GETFIRSTVISIBLELINE), 100);
}

}  // namespace
