// The on-the-spot pre-edit of an X input method, driven through the callbacks an input
// method calls (with the structures it passes): each change becomes the whole composition
// with its caret in UTF-16, a composition that ends without a result is cancelled, and bad
// positions from the input method are brought inside the text.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/display/X11Preedit.h"
#include "platform/imm/Imm.h"

namespace {

using Kind = CX11Preedit::Event::Kind;

// What an input method passes to the draw callback, in wide characters or in the locale's
// multi-byte encoding.
struct DrawCall {
  int first, length, caret;
  std::wstring wide;     // used when not empty or when bytes is empty
  std::string bytes;     // UTF-8
  bool deletion = false; // no text at all
  std::vector<XIMFeedback> looks = {};  // one per character; none: no feedback
  bool looksOnly = false;  // the looks change, the characters stay
};

void Draw(CX11Preedit& preedit, const DrawCall& call) {
  XIMText text{};
  std::wstring wide = call.wide;
  std::string bytes = call.bytes;
  XIMPreeditDrawCallbackStruct data{};
  data.caret = call.caret;
  data.chg_first = call.first;
  data.chg_length = call.length;
  std::vector<XIMFeedback> looks = call.looks;
  if (!looks.empty()) text.feedback = looks.data();
  if (call.looksOnly) {
    text.length = static_cast<unsigned short>(looks.size());
    data.text = &text;
  } else if (!call.deletion) {
    if (!bytes.empty()) {
      text.encoding_is_wchar = False;
      text.string.multi_byte = bytes.data();
      text.length = static_cast<unsigned short>(bytes.size());
    } else {
      text.encoding_is_wchar = True;
      text.string.wide_char = wide.data();
      text.length = static_cast<unsigned short>(wide.size());
    }
    data.text = &text;
  }
  CX11Preedit::DrawCallback(nullptr, reinterpret_cast<XPointer>(&preedit), &data);
}

TEST(X11Preedit, EachChangeOfTheCompositionGoesOnWholeWithItsCaret) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  CX11Preedit preedit;
  EXPECT_EQ(CX11Preedit::StartCallback(nullptr, reinterpret_cast<XPointer>(&preedit), nullptr), -1);
  struct Step {
    const char* what;
    DrawCall call;
    std::u16string text;
    int cursor;
  } steps[] = {
      {"first characters", {0, 0, 2, L"かん", "", false}, u"かん", 2},
      {"one more, in the locale's bytes", {2, 0, 3, L"", "じ", false}, u"かんじ", 3},
      {"converted: all replaced", {0, 3, 2, L"漢字", "", false}, u"漢字", 2},
      {"a character outside the basic plane counts as one", {2, 0, 3, L"𠀋", "", false}, u"漢字𠀋", 4},
      {"a deletion", {2, 1, 2, L"", "", true}, u"漢字", 2},
      {"positions past the end stay inside", {7, 9, 40, L"x", "", false}, u"漢字x", 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Draw(preedit, s.call);
    const auto events = preedit.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Composition);
    EXPECT_EQ(events[0].text, s.text);
    EXPECT_EQ(events[0].cursor, s.cursor);
  }
  // The caret moves without the text changing.
  XIMPreeditCaretCallbackStruct caret{};
  caret.direction = XIMBackwardChar;
  CX11Preedit::CaretCallback(nullptr, reinterpret_cast<XPointer>(&preedit), &caret);
  EXPECT_EQ(caret.position, 2);
  caret.direction = XIMAbsolutePosition;
  caret.position = 0;
  CX11Preedit::CaretCallback(nullptr, reinterpret_cast<XPointer>(&preedit), &caret);
  auto events = preedit.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].cursor, 2);
  EXPECT_EQ(events[1].cursor, 0);
  EXPECT_EQ(events[1].text, u"漢字x");
}

TEST(X11Preedit, ACompositionThatEndsWithoutAResultIsCancelledAndAnEmptyOneIsNeverAnnounced) {
  CX11Preedit preedit;
  auto client = reinterpret_cast<XPointer>(&preedit);
  // Started and ended with nothing drawn: the program hears of nothing.
  CX11Preedit::StartCallback(nullptr, client, nullptr);
  Draw(preedit, {0, 0, 0, L"", "", true});
  CX11Preedit::DoneCallback(nullptr, client, nullptr);
  EXPECT_TRUE(preedit.TakeEvents().empty());
  // Drawn, emptied, then ended: the empty composition goes on, then the cancellation.
  CX11Preedit::StartCallback(nullptr, client, nullptr);
  Draw(preedit, {0, 0, 1, L"あ", "", false});
  Draw(preedit, {0, 1, 0, L"", "", true});
  CX11Preedit::DoneCallback(nullptr, client, nullptr);
  const auto events = preedit.TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, Kind::Composition);
  EXPECT_EQ(events[1].text, u"");
  EXPECT_EQ(events[2].kind, Kind::Cancel);
  EXPECT_FALSE(preedit.IsComposing());
  // Callbacks without their structures change nothing.
  CX11Preedit::DrawCallback(nullptr, client, nullptr);
  CX11Preedit::CaretCallback(nullptr, client, nullptr);
  EXPECT_TRUE(preedit.TakeEvents().empty());
}

// How the input method marks each character goes on as the manager's attributes: what it shows
// reversed (or highlighted) is the clause being converted, the rest plain input, and a change
// of looks alone keeps the characters.
TEST(X11Preedit, TheClauseBeingConvertedIsMarkedAsTheInputMethodShowsIt) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  CX11Preedit preedit;
  CX11Preedit::StartCallback(nullptr, reinterpret_cast<XPointer>(&preedit), nullptr);
  const char T = static_cast<char>(ATTR_TARGET_CONVERTED), I = static_cast<char>(ATTR_INPUT);
  struct Step {
    const char* what;
    DrawCall call;
    std::u16string text;
    std::string attributes;
  } steps[] = {
      {"typed, underlined", {0, 0, 4, L"にほんご", "", false, {XIMUnderline, XIMUnderline, XIMUnderline, XIMUnderline}},
       u"にほんご", {I, I, I, I}},
      {"converted in two clauses, the first reversed",
       {0, 4, 3, L"日本語", "", false, {XIMReverse, XIMReverse, XIMUnderline}}, u"日本語", {T, T, I}},
      {"the next clause is the one converted: looks only",
       {0, 3, 3, L"", "", false, {XIMUnderline, XIMUnderline, XIMHighlight}, true}, u"日本語", {I, I, T}},
      {"a character outside the basic plane takes two units with one look",
       {3, 0, 4, L"𠀋", "", false, {XIMReverse}}, u"日本語𠀋", {I, I, T, T, T}},
      {"without feedback everything is input", {0, 5, 1, L"あ", "", false}, u"あ", {I}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Draw(preedit, s.call);
    const auto events = preedit.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, s.text);
    EXPECT_EQ(events[0].attributes, s.attributes);
  }
  // Told to forget, the input method's own clearing of it says nothing to the program.
  preedit.Forget();
  Draw(preedit, {0, 1, 0, L"", "", true});
  CX11Preedit::DoneCallback(nullptr, reinterpret_cast<XPointer>(&preedit), nullptr);
  EXPECT_TRUE(preedit.TakeEvents().empty());
  EXPECT_FALSE(preedit.IsComposing());
}

}  // namespace
