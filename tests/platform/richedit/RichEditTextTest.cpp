// Offsets, texts and selections through the control's messages.
#include "RichEditFixture.h"

namespace {

TEST_F(RichEditTest, BreaksCountOneInOffsetsAndTwoInTheWindowText) {
  ASSERT_TRUE(Make());
  SetText(u"<p>\r\n日本語\nend");
  // Offsets: "<p>" 0-2, break 3, "日本語" 4-6, break 7, "end" 8-10.
  EXPECT_EQ(Range(0, 11), u"<p>\r日本語\rend");
  EXPECT_EQ(Range(3, 5), u"\r日");
  EXPECT_EQ(Range(8, -1), u"end");
  EXPECT_EQ(Send(WM_GETTEXTLENGTH), 13);
  // Counted in offsets, or as the window text counts.
  GETTEXTLENGTHEX how{GTL_NUMCHARS, 1200};
  EXPECT_EQ(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)), 11);
  how.flags = GTL_NUMCHARS | GTL_USECRLF;
  EXPECT_EQ(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)), 13);
  how.flags = GTL_NUMBYTES;
  EXPECT_EQ(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)), E_INVALIDARG);
  EXPECT_EQ(WindowText(), u"<p>\r\n日本語\r\nend");
  // Removing the LFs of the window text gives the offsets back, as the source view does.
  std::u16string stripped;
  for (char16_t c : WindowText())
    if (c != u'\n') stripped += c;
  EXPECT_EQ(stripped.find(u"end"), 8u);

  // A short buffer is filled and terminated.
  char16_t small[5];
  EXPECT_EQ(Send(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(small)), 4);
  EXPECT_EQ(std::u16string(small), u"<p>\r");

  Select(4, 7);
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"a\r\nb"));
  EXPECT_EQ(Range(0, 20), u"<p>\ra\rb\rend");
  EXPECT_EQ(Selection().cpMin, 7);
  EXPECT_EQ(Selection().cpMax, 7);
}

TEST_F(RichEditTest, TheWindowNameIsTheFirstText) {
  edit = CreateWindowExW(0, RICHEDIT_CLASSW, u"RichSourceView", WS_CHILD | ES_MULTILINE, 0, 0, 100, 50, parent,
                         nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(WindowText(), u"RichSourceView");
  // It is replaced like any text.
  SetText(u"");
  EXPECT_EQ(Send(WM_GETTEXTLENGTH), 0);
}

TEST_F(RichEditTest, SelectionSpecialValues) {
  ASSERT_TRUE(Make());
  SetText(u"abc\r\ndef");  // length 7
  struct Case {
    CHARRANGE before;
    LONG from, to;
    LONG expectMin, expectMax;
  } cases[] = {
      {{1, 1}, 0, -1, 0, 7},    // everything
      {{1, 1}, -1, -1, 7, 7},   // the caret at the end
      {{2, 5}, -1, 0, 5, 5},    // the selection dropped, the caret at its end
      {{5, 2}, -1, 3, 5, 5},
      {{0, 0}, 2, 5, 2, 5},
      {{0, 0}, 5, 2, 2, 5},     // backwards: the same range
      {{0, 0}, 3, 100, 3, 7},   // clamped
      {{0, 0}, 100, 200, 7, 7},
  };
  for (const Case& c : cases) {
    Select(c.before.cpMin, c.before.cpMax);
    Select(c.from, c.to);
    CHARRANGE r = Selection();
    EXPECT_EQ(r.cpMin, c.expectMin) << c.from << "," << c.to;
    EXPECT_EQ(r.cpMax, c.expectMax) << c.from << "," << c.to;
  }
  // The edit-field messages agree.
  Send(EM_SETSEL, 1, 4);
  DWORD from = 0, to = 0;
  Send(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 1u);
  EXPECT_EQ(to, 4u);
  char16_t text[8];
  EXPECT_EQ(Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"bc\r");
  EXPECT_EQ(Send(EM_SELECTIONTYPE), SEL_TEXT | SEL_MULTICHAR);
}

TEST_F(RichEditTest, ReadOnlyRefusesTypingAndClearingButNotMessagesThatSetText) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY));
  SetText(u"fixed");
  Select(0, 2);
  Send(WM_CHAR, u'x');
  Send(WM_CLEAR);
  Send(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(WindowText(), u"fixed");
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"F"));
  EXPECT_EQ(WindowText(), u"Fxed");
  Send(EM_SETREADONLY, FALSE);
  Select(0, 1);
  Send(WM_CHAR, u'f');
  EXPECT_EQ(WindowText(), u"fxed");
}

TEST_F(RichEditTest, KeysMoveTheCaretAndShiftExtendsTheSelection) {
  ASSERT_TRUE(Make());
  SetText(u"first line\r\nsecond\r\nthird line");
  SetFocus(edit);
  Pump();
  Select(3, 3);
  struct Step {
    UINT key;
    bool shift, control;
    LONG anchor, caret;
  } steps[] = {
      {VK_DOWN, false, false, 14, 14},   // "sec|ond": the same column
      {VK_END, false, false, 17, 17},    // before the break
      {VK_DOWN, false, false, 24, 24},   // straight down from the end of the line above
      {VK_HOME, true, false, 24, 18},    // Shift extends back to the line's start
      {VK_LEFT, false, false, 18, 18},   // Left without Shift drops the selection at its start
      {VK_RIGHT, true, true, 18, 24},    // Ctrl+Shift+Right: to the next word
      {VK_UP, false, false, 17, 17},     // from the caret, at most to the end of the line above
      {VK_HOME, false, true, 0, 0},
      {VK_END, true, true, 0, 28},
  };
  for (const Step& s : steps) {
    Key(s.key, s.shift, s.control);
    CHARRANGE r = Selection();
    EXPECT_EQ(r.cpMin, std::min(s.anchor, s.caret)) << s.key;
    EXPECT_EQ(r.cpMax, std::max(s.anchor, s.caret)) << s.key;
  }
}

TEST_F(RichEditTest, MouseClicksPlaceTheCaretDragsSelectAndDoubleClicksTakeAWord) {
  ASSERT_TRUE(Make());
  SetText(u"alpha beta gamma");
  POINT b = PosFromChar(6), g = PosFromChar(11);
  int h = PosFromChar(0).y + 5;
  Click(POINT{g.x + 1, h}, true);
  Click(POINT{g.x + 1, h}, false);
  EXPECT_EQ(Selection().cpMin, 11);
  EXPECT_EQ(Selection().cpMax, 11);
  Click(POINT{b.x + 1, h}, true);
  MoveTo(POINT{g.x + 1, h});
  Click(POINT{g.x + 1, h}, false);
  EXPECT_EQ(Selection().cpMin, 6);
  EXPECT_EQ(Selection().cpMax, 11);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(g.x + 8, h));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(g.x + 8, h));
  EXPECT_EQ(Selection().cpMin, 11);
  EXPECT_EQ(Selection().cpMax, 16);
}

}  // namespace
