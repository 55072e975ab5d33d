// Edit fields: typing, selecting with keys and the mouse, undo, the clipboard keys, lines of a
// multi-line field, limits and the notifications in their order.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/win/Keys.h"

namespace {

// Reads at most 511 characters plus the terminator, so a longer text comes back cut; the tests
// comparing through it keep their fields short. The zeroed buffer keeps the conversion to a string
// terminated even if nothing is written.
std::u16string EditText(HWND hwnd) {
  char16_t buffer[512] = {};
  GetWindowTextW(hwnd, buffer, 512);
  return buffer;
}

// Takes the selection through the two pointers, because the message's return value has just 16
// bits for each end. Equal ends mean no selection, just the caret at that index.
std::pair<DWORD, DWORD> Sel(HWND edit) {
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  return {from, to};
}

TEST(Edit, TypingSelectingAndReplacingWithTheKeyboard) {
  ControlHost host;
  HWND edit = host.Make(u"Edit", WS_BORDER | ES_AUTOHSCROLL, 20, RECT{10, 10, 210, 34});
  SetFocus(edit);
  // Drops the focus notification, so that the first code recorded below belongs to the first typed
  // character.
  host.Clear();
  host.Type(u"hello world");
  EXPECT_EQ(EditText(edit), u"hello world");
  // Each typed character: the field is about to show it, then it has changed.
  std::vector<WORD> codes = host.Codes(20);
  // Eleven characters, each with EN_UPDATE and then EN_CHANGE, make 22 codes.
  ASSERT_EQ(codes.size(), 22u);
  EXPECT_EQ(codes[0], EN_UPDATE);
  EXPECT_EQ(codes[1], EN_CHANGE);

  host.Hold(VK_CONTROL, true);
  host.Hold(VK_SHIFT, true);
  host.Key(VK_LEFT);  // a word to the left, selected
  host.Hold(VK_SHIFT, false);
  host.Hold(VK_CONTROL, false);
  // The caret stood at 11, and "hello " takes up indices 0 to 5, so the word to the left begins at
  // 6.
  EXPECT_EQ(Sel(edit), std::make_pair(DWORD{6}, DWORD{11}));
  // Typing over a selection replaces it: the first letter removes "world", the rest are inserted
  // after it.
  host.Type(u"there");
  EXPECT_EQ(EditText(edit), u"hello there");
  host.Key(VK_HOME);
  host.Key(VK_DELETE);
  host.Key(VK_END);
  // Backspace goes with its character, 0x08. Delete at the start took the "h", and this takes the
  // final "e", leaving "ello ther".
  host.Key(VK_BACK, 0x08);
  EXPECT_EQ(EditText(edit), u"ello ther");
}

TEST(Edit, UndoTakesBackTheLastTypingRunAndUndoesItself) {
  ControlHost host;
  HWND edit = host.Make(u"Edit", WS_BORDER, 21, RECT{10, 10, 210, 34});
  SetFocus(edit);
  host.Type(u"abc");
  // Moving the caret closes the first typing run, so the undo below removes "XY" and leaves "abc"
  // alone.
  host.Key(VK_LEFT);
  host.Type(u"XY");  // a second run, after the caret moved
  EXPECT_EQ(EditText(edit), u"abXYc");
  EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  host.Hold(VK_CONTROL, true);
  host.Key('Z');
  EXPECT_EQ(EditText(edit), u"abc");
  // There is a single level of undo, and undoing is itself the change to take back: the second
  // Ctrl+Z restores "XY" instead of going further back to remove "abc".
  host.Key('Z');  // undoing the undo
  host.Hold(VK_CONTROL, false);
  EXPECT_EQ(EditText(edit), u"abXYc");
  // EditText set by message cannot be undone.
  SetWindowTextW(edit, u"new");
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  // With nothing to undo the message reports failure too, in agreement with EM_CANUNDO.
  EXPECT_FALSE(SendMessageW(edit, EM_UNDO, 0, 0));
}

TEST(Edit, ClipboardKeysMoveTextBetweenFieldsButNeverAPassword) {
  ControlHost host;
  HWND from = host.Make(u"Edit", WS_BORDER, 22, RECT{10, 10, 210, 34}, u"copy me");
  HWND to = host.Make(u"Edit", WS_BORDER, 23, RECT{10, 40, 210, 64});
  HWND secret = host.Make(u"Edit", WS_BORDER | ES_PASSWORD, 24, RECT{10, 70, 210, 94}, u"pw");
  SetFocus(from);
  // Selects characters 0 up to but not including 4, the word "copy"; the blank after it stays
  // behind in the source field.
  SendMessageW(from, EM_SETSEL, 0, 4);
  host.Hold(VK_CONTROL, true);
  host.Key('X');
  host.Hold(VK_CONTROL, false);
  EXPECT_EQ(EditText(from), u" me");
  SetFocus(to);
  host.Hold(VK_SHIFT, true);
  // Shift+Insert is the older paste key. It leaves the caret after the pasted text, so Ctrl+V then
  // appends a second "copy".
  host.Key(VK_INSERT);
  host.Hold(VK_SHIFT, false);
  host.Hold(VK_CONTROL, true);
  host.Key('V');
  host.Hold(VK_CONTROL, false);
  EXPECT_EQ(EditText(to), u"copycopy");

  SetFocus(secret);
  // From 0 to -1 selects the whole text, so the copy and cut that follow do have something to take
  // and are refused because of the password style.
  SendMessageW(secret, EM_SETSEL, 0, -1);
  SendMessageW(secret, WM_COPY, 0, 0);
  SendMessageW(secret, WM_CUT, 0, 0);
  EXPECT_EQ(EditText(secret), u"pw");
  // Selecting everything first makes the paste replace "copycopy". The result then shows the
  // clipboard's content by itself: "pw" would appear here had the password field given up its
  // text.
  SendMessageW(to, EM_SETSEL, 0, -1);
  SendMessageW(to, WM_PASTE, 0, 0);
  EXPECT_EQ(EditText(to), u"copy");  // still the cut text
}

TEST(Edit, LinesOfAMultiLineField) {
  ControlHost host;
  HWND edit = host.Make(u"Edit", WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 25, RECT{10, 10, 210, 110},
                        u"first\r\nsecond line\r\n\r\nlast");
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 4);
  // Indices count both characters of a line break: "first" is 0 to 4 with its break at 5 and 6,
  // "second line" starts at 7, the empty line at 20 and "last" at 22. Index 26 is the end of the
  // text, one past the last character. Lengths leave the break out.
  struct Case {
    int index;  // a character
    LRESULT line, lineStart, lineLength;
  } cases[] = {
      {0, 0, 0, 5}, {5, 0, 0, 5},   // the end of a line belongs to it
      {7, 1, 7, 11}, {18, 1, 7, 11},
      {20, 2, 20, 0},                // an empty line
      {22, 3, 22, 4}, {26, 3, 22, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, c.index, 0), c.line) << c.index;
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, c.line, 0), c.lineStart) << c.index;
    // Unlike EM_LINEINDEX, this message takes a character index, not a line number, and answers
    // for the line holding that character.
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, c.index, 0), c.lineLength) << c.index;
  }
  EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 4, 0), -1);
  char16_t buffer[16] = {};
  // EM_GETLINE reads the buffer's capacity in characters from its first element, which must be set
  // before each call because the copied text overwrites it. No terminator is promised, hence the
  // strings built from an explicit length.
  buffer[0] = 16;
  ASSERT_EQ(SendMessageW(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 11);
  EXPECT_EQ(std::u16string(buffer, 11), u"second line");
  buffer[0] = 3;  // a short buffer takes what fits
  EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 3, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_EQ(std::u16string(buffer, 3), u"las");

  // Enter breaks the line; Down keeps the column; the caret line follows.
  SetFocus(edit);
  // Puts the caret between "fi" and "rst". Enter inserts two characters there, leaving the caret
  // at 4, column 0 of the new line.
  SendMessageW(edit, EM_SETSEL, 2, 2);
  host.Key(VK_RETURN, u'\r');
  EXPECT_EQ(EditText(edit), u"fi\r\nrst\r\nsecond line\r\n\r\nlast");
  host.Key(VK_DOWN);
  // "rst" fills 4 to 6 and its break 7 and 8, so column 0 of the line below is index 9.
  EXPECT_EQ(Sel(edit), std::make_pair(DWORD{9}, DWORD{9}));
  // An index of -1 asks for the line of the caret, here the third one.
  EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
}

TEST(Edit, ScrollingKeepsTheCaretInViewAndFollowsTheWheel) {
  ControlHost host;
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"line\r\n";
  HWND edit = host.Make(u"Edit", WS_BORDER | ES_MULTILINE, 26, RECT{10, 10, 210, 70}, text.c_str());
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageW(edit, EM_SETSEL, 6 * 30, 6 * 30);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  LRESULT first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 20);
  EXPECT_LE(first, 30);
  SetFocus(edit);
  host.Wheel(edit, 20, 20, WHEEL_DELTA);  // up three lines
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first - 3);
  // Asks for far more lines than there are above; the scrolling stops at the first line.
  SendMessageW(edit, EM_LINESCROLL, 0, -100);
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST(Edit, MouseSetsTheCaretAndDragsASelection) {
  ControlHost host;
  HWND edit = host.Make(u"Edit", WS_BORDER, 27, RECT{10, 10, 310, 34}, u"mouse selection");
  host.Click(edit, 295, 10);  // beyond the text: the caret at its end
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Sel(edit), std::make_pair(DWORD{15}, DWORD{15}));
  // Presses at the left edge, before the first character, to anchor the selection at 0; the move
  // then carries the other end past the text to 15.
  host.Press(edit, 2, 10);
  host.Move(edit, 295, 10);
  host.Release(edit, 295, 10);
  EXPECT_EQ(Sel(edit), std::make_pair(DWORD{0}, DWORD{15}));
  host.DoubleClick(edit, 14, 10);  // the first word (away from the last press)
  // The word alone is selected, 0 to 5, without the blank that follows it.
  EXPECT_EQ(Sel(edit), std::make_pair(DWORD{0}, DWORD{5}));
}

TEST(Edit, PositionsOfCharactersAndCharactersAtPositionsAgree) {
  ControlHost host;
  HWND edit = host.Make(u"Edit", WS_BORDER | ES_MULTILINE, 30, RECT{10, 10, 210, 110}, u"ab\r\nlonger line");
  LRESULT a = SendMessageW(edit, EM_POSFROMCHAR, 0, 0), b = SendMessageW(edit, EM_POSFROMCHAR, 1, 0);
  LRESULT l = SendMessageW(edit, EM_POSFROMCHAR, 4, 0);  // the "l" of the second line
  // Coordinates come packed as x in the low word and y in the high word. The x is signed, since a
  // character scrolled out to the left has a negative one.
  EXPECT_GT(static_cast<short>(LOWORD(b)), static_cast<short>(LOWORD(a)));
  EXPECT_EQ(HIWORD(a), HIWORD(b));
  EXPECT_GT(HIWORD(l), HIWORD(a));
  EXPECT_EQ(LOWORD(l), LOWORD(a));
  for (int index : {0, 1, 4, 9}) {
    LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
    // Two pixels below the character's top, so that the point falls within its line rather than on
    // the edge between two lines.
    LRESULT back = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(at), HIWORD(at) + 2));
    EXPECT_EQ(LOWORD(back), index);
    // The high word is the line: indices 0 and 1 are in "ab", 4 and 9 in the line after the break.
    EXPECT_EQ(HIWORD(back), index < 4 ? 0 : 1);
  }
}

TEST(Edit, LimitsNumbersAndReadOnly) {
  ControlHost host;
  HWND number = host.Make(u"Edit", WS_BORDER | ES_NUMBER, 28, RECT{10, 10, 210, 34});
  SendMessageW(number, EM_LIMITTEXT, 3, 0);
  SetFocus(number);
  host.Clear();
  host.Type(u"1a2b34");
  EXPECT_EQ(EditText(number), u"123");
  // The letters are refused by the number style, "123" reaches the limit, and the "4" is turned
  // away with EN_MAXTEXT as the last notification.
  EXPECT_EQ(host.Codes(28).back(), EN_MAXTEXT);
  SendMessageW(number, EM_SETSEL, 0, -1);
  SendMessageW(number, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"98765"));
  // Replacing by message obeys the same limit: with the old text selected there is room for three
  // characters of "98765".
  EXPECT_EQ(EditText(number), u"987");

  HWND fixed = host.Make(u"Edit", WS_BORDER | ES_READONLY, 29, RECT{10, 40, 210, 64}, u"fixed");
  SetFocus(fixed);
  host.Type(u"x");
  host.Key(VK_DELETE);
  EXPECT_EQ(EditText(fixed), u"fixed");
  std::vector<WORD> focus = host.Codes(29);
  // Gaining the focus is the sole notification, so neither the typed letter nor Delete was
  // announced as a change.
  EXPECT_EQ(focus, std::vector<WORD>{EN_SETFOCUS});
  SetFocus(number);
  EXPECT_EQ(host.Codes(29).back(), EN_KILLFOCUS);
}

}  // namespace

namespace {

// The lines of a field as it shows them, each as its text.
std::vector<std::u16string> ShownLines(HWND edit) {
  std::vector<std::u16string> lines;
  const LRESULT count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
  for (LRESULT line = 0; line < count; ++line) {
    char16_t buffer[256] = {};
    // The capacity goes in the first element, as EM_GETLINE expects. A line longer than 255
    // characters would come back cut, and comparing the joined lines would then fail.
    buffer[0] = 255;
    const LRESULT length = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    lines.emplace_back(buffer, static_cast<size_t>(length));
  }
  return lines;
}

// Adds nothing between the lines, so the result equals the field's text just when all breaks come
// from wrapping; the characters of a hard break are not part of any line.
std::u16string Joined(const std::vector<std::u16string>& lines) {
  std::u16string all;
  for (const std::u16string& line : lines) all += line;
  return all;
}

TEST(Edit, AMultiLineFieldWrapsAtItsWidthUnlessItScrollsSideways) {
  ControlHost host;
  const std::u16string words = u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
  HWND wrapped = host.Make(u"Edit", WS_BORDER | ES_MULTILINE, 31, RECT{10, 10, 130, 200}, words.c_str());
  const std::vector<std::u16string> lines = ShownLines(wrapped);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(Joined(lines), words);  // nothing lost or repeated
  RECT area{};
  SendMessageW(wrapped, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // Index of the current line's first character, added up from the lengths before it. This works
  // because wrapping puts no characters into the text.
  LRESULT start = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    // Each line breaks after a word's blank, and its last letter lies inside the field.
    if (i > 0) {
      EXPECT_EQ(words[static_cast<size_t>(start) - 1], u' ');
    }
    EXPECT_EQ(SendMessageW(wrapped, EM_LINEINDEX, i, 0), start);
    EXPECT_EQ(SendMessageW(wrapped, EM_LINEFROMCHAR, start, 0), static_cast<LRESULT>(i));
    // The blanks a line ends with may hang over the right edge, so they are stripped before the
    // last letter is looked up.
    std::u16string line = lines[i];
    while (!line.empty() && line.back() == u' ') line.pop_back();
    const LRESULT last = SendMessageW(wrapped, EM_POSFROMCHAR, start + static_cast<LRESULT>(line.size()) - 1, 0);
    EXPECT_LT(static_cast<short>(LOWORD(last)), area.right);
    start += static_cast<LRESULT>(lines[i].size());
  }
  // Sideways scrolling (and a hard break) keep the text's own lines.
  HWND sideways = host.Make(u"Edit", WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 32, RECT{10, 10, 130, 200},
                            (words + u"\r\nnext").c_str());
  EXPECT_EQ(ShownLines(sideways), (std::vector<std::u16string>{words, u"next"}));
  // Without the multi-line style the same words in the same width stay on one line.
  HWND single = host.Make(u"Edit", WS_BORDER, 33, RECT{10, 10, 130, 34}, words.c_str());
  EXPECT_EQ(SendMessageW(single, EM_GETLINECOUNT, 0, 0), 1);
}

TEST(Edit, JapaneseWrapsBetweenCharactersButNotBeforeClosingMarks) {
  ControlHost host;
  const std::u16string text =
      u"今回ご案内するアプリは、ブラウザで表示しているウェブサイトに関連した情報や機能を追加します。"
      u"インストールもアップデートも無料であり、ユーザー登録などの手続きも必要ありません。";
  HWND edit = host.Make(u"Edit", WS_BORDER | ES_MULTILINE | ES_READONLY, 34, RECT{10, 10, 150, 290}, text.c_str());
  const std::vector<std::u16string> lines = ShownLines(edit);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(Joined(lines), text);
  // Starts at the second line, as the first has no break before it.
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(lines[i].empty());
    EXPECT_EQ(std::u16string(u"、。ー").find(lines[i][0]), std::u16string::npos);
  }
  // A word wider than the field is cut where it overflows; a surrogate pair stays whole.
  std::u16string longWord(60, u'x');
  // This character takes two UTF-16 units, 0xD842 and 0xDF9F, which makes 62 units in all with no
  // blank to break at.
  longWord += u"\U00020B9F";
  HWND narrow = host.Make(u"Edit", WS_BORDER | ES_MULTILINE, 35, RECT{10, 10, 70, 290}, longWord.c_str());
  const std::vector<std::u16string> pieces = ShownLines(narrow);
  EXPECT_GT(pieces.size(), 1u);
  EXPECT_EQ(Joined(pieces), longWord);
  for (const std::u16string& piece : pieces) {
    ASSERT_FALSE(piece.empty());
    // A line starting with a unit in this range would begin with the second half of a pair that
    // the break had split.
    EXPECT_FALSE(piece.front() >= 0xDC00 && piece.front() <= 0xDFFF);
  }
}

TEST(Edit, TheVerticalBarShowsTheLinesInViewAndScrollsThem) {
  ControlHost host;
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"line\r\n";
  text += u"end";
  HWND edit = host.Make(u"Edit", WS_BORDER | WS_VSCROLL | ES_MULTILINE, 36, RECT{10, 10, 210, 110}, text.c_str());
  auto bar = [&] {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    return info;
  };
  SCROLLINFO info = bar();
  EXPECT_EQ(info.nMin, 0);
  // The range counts lines from 0: forty "line" lines and the final "end" give a last index of 40.
  EXPECT_EQ(info.nMax, 40);  // 41 lines
  const int page = static_cast<int>(info.nPage);
  EXPECT_GT(page, 2);
  EXPECT_LT(page, 41);
  EXPECT_EQ(info.nPos, 0);
  // Each step starts where the one before left the field, so their order matters. The lowest
  // position is 41 - page, which puts the last line at the bottom. With a page of 6 the first
  // lines run 1, 7, 6, 35, 29, 0. The page must be at most 20, or the steps would hit an end and
  // stop short of these values.
  struct Step {
    WORD code;
    LRESULT first;
  } steps[] = {
      {SB_LINEDOWN, 1}, {SB_PAGEDOWN, 1 + page}, {SB_LINEUP, page}, {SB_BOTTOM, 41 - page}, {SB_PAGEUP, 41 - 2 * page},
      {SB_TOP, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.code);
    SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(step.code, 0), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), step.first);
    EXPECT_EQ(bar().nPos, step.first);
  }
  // The keyboard's scrolling moves the bar too; a new text starts it over.
  SendMessageW(edit, EM_SETSEL, text.size(), text.size());
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(bar().nPos, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(bar().nPos, 0);
  SetWindowTextW(edit, u"short");
  info = bar();
  EXPECT_EQ(info.nPos, 0);
  // A single line leaves the range at 0 to 0, with nothing to scroll.
  EXPECT_EQ(info.nMax, 0);
}

}  // namespace
