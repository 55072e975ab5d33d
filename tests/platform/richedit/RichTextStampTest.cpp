// Paragraph stamps: whatever changes a text, a copy brought up to date by stamps is the copy
// taken afresh, and a paragraph that did not change keeps its stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichEditRtf.h"
#include "platform/richedit/RichText.h"

namespace {

RichCharFormat StampColoured(COLORREF color, bool bold = false) {
  RichCharFormat f;
  f.color = color;
  f.autoColor = false;
  f.bold = bold;
  return f;
}

// The copy holds what a fresh copy of `text` holds: paragraphs, runs with their formats,
// paragraph formats and the RTF written of it.
void ExpectStampCopyIsFresh(const CRichText& copy, const CRichText& text, const std::string& where) {
  const CRichText fresh = text.ContentCopy();
  ASSERT_EQ(copy.ParagraphCount(), fresh.ParagraphCount()) << where;
  ASSERT_EQ(copy.Length(), fresh.Length()) << where;
  for (size_t i = 0; i < fresh.ParagraphCount(); ++i) {
    const RichParagraph& a = copy.Paragraph(i);
    const RichParagraph& b = fresh.Paragraph(i);
    ASSERT_EQ(a.text, b.text) << where << " paragraph " << i;
    ASSERT_TRUE(a.format == b.format) << where << " paragraph " << i;
    ASSERT_TRUE(copy.Format(a.markFormat) == fresh.Format(b.markFormat)) << where << " paragraph " << i;
    ASSERT_EQ(a.runs.size(), b.runs.size()) << where << " paragraph " << i;
    for (size_t r = 0; r < a.runs.size(); ++r) {
      ASSERT_EQ(a.runs[r].length, b.runs[r].length) << where << " paragraph " << i;
      ASSERT_TRUE(copy.Format(a.runs[r].format) == fresh.Format(b.runs[r].format)) << where << " paragraph " << i;
    }
  }
  std::string gotRtf, wantRtf;
  ASSERT_TRUE(richedit::WriteRtfOfCopy(copy, gotRtf)) << where;
  ASSERT_TRUE(richedit::WriteRtfOfCopy(fresh, wantRtf)) << where;
  ASSERT_EQ(gotRtf, wantRtf) << where;
}

// Random edits of every way the text changes (typing, breaks put in and taken out, joins,
// colours, layout attributes, paragraph formats, a new default format folding an equal one,
// RTF streamed in over a range, one place formatted range by range), with copies several edits behind brought up to date at
// random, and one only every hundred edits or so: each equals a fresh copy. Paragraphs repeat,
// so that content compared by value would match where the stamps must not.
TEST(RichTextStamp, ACopyRefreshedAfterRandomEditsOfEveryKindIsTheFreshCopy) {
  std::mt19937 random(61);
  auto next = [&](unsigned n) { return n == 0 ? 0u : static_cast<unsigned>(random() % n); };
  RtfModel streamed;
  {
    CRichText source;
    source.Replace(0, 0, u"<p>\r<b>x</b>\r", 0);
    source.SetCharFormat(0, 3, CFM_COLOR, StampColoured(RGB(0, 0, 255)));
    streamed = richedit::ToRtfModel(source);
  }
  const char16_t* pieces[] = {u"x", u"<p>", u"\r", u"ab\rcd", u"\r\r", u"\u65e5\u672c"};
  for (int round = 0; round < 4; ++round) {
    CRichText t;
    std::u16string start;
    for (int i = 0; i < 30; ++i) start += u"<td>same</td>\r";
    t.Replace(0, 0, start, 0);
    const int typedFormats[] = {0, t.Intern(StampColoured(RGB(0, 128, 0)))};
    CRichText behind = t.ContentCopy();   // refreshed now and then
    CRichText everyStep = t.ContentCopy();  // refreshed after each edit
    CRichText farBehind = t.ContentCopy();  // refreshed after more edits than the text keeps apart
    for (int step = 0; step < 300; ++step) {
      const LONG length = t.Length();
      const LONG a = static_cast<LONG>(next(static_cast<unsigned>(length + 1)));
      const LONG b = std::min<LONG>(length, a + static_cast<LONG>(next(20)));
      const unsigned kind = next(9);
      switch (kind) {
        case 0:
        case 1:
          t.Replace(a, a, pieces[next(std::size(pieces))], typedFormats[next(2)]);
          break;
        case 2:
          t.Replace(a, b, u"", 0);  // may join paragraphs
          break;
        case 3:
          t.SetCharFormat(a, b, CFM_COLOR, StampColoured(RGB(next(4) * 60, 0, 0)));
          break;
        case 4:
          t.SetCharFormat(a, b, CFM_BOLD, StampColoured(0, next(2) == 1));
          break;
        case 5: {
          RichParaFormat indent;
          indent.startIndent = static_cast<LONG>(next(3)) * 200;
          t.SetParaFormat(a, b, PFM_STARTINDENT, indent);
          break;
        }
        case 6:
          // A new default equal to a format in use folds that format's runs into the default.
          t.SetDefaultFormat(StampColoured(RGB(next(4) * 60, 0, 0)));
          break;
        case 7:
          // A place coloured range by range, as a colouring result sets a tag; the copy taken
          // after the first range is brought up to date again after the last.
          for (int k = 0, ranges = 2 + static_cast<int>(next(4)); k < ranges; ++k) {
            const LONG from = std::min<LONG>(length, a + static_cast<LONG>(next(4)));
            t.SetCharFormat(from, std::min<LONG>(length, from + 1 + static_cast<LONG>(next(4))),
                            k % 2 ? CFM_COLOR : CFM_BOLD, StampColoured(RGB(0, next(4) * 60, 0), next(2) == 1));
            if (k == 0) t.RefreshContentCopy(everyStep);
          }
          break;
        default:
          richedit::InsertRtfModel(t, a, b, streamed);
          break;
      }
      const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step) +
                                " kind " + std::to_string(kind);
      t.RefreshContentCopy(everyStep);
      ExpectStampCopyIsFresh(everyStep, t, where);
      if (next(5) == 0) {
        t.RefreshContentCopy(behind);
        ExpectStampCopyIsFresh(behind, t, where + " (behind)");
      }
      if (step % 97 == 96) {
        t.RefreshContentCopy(farBehind);
        ExpectStampCopyIsFresh(farBehind, t, where + " (far behind)");
      }
      if (HasFatalFailure()) return;
    }
  }
}

// Copies the text's own edits cannot speak for are brought up to date as well: one far behind
// (more edits than the text keeps apart), one changed itself, one taken from another copy, and
// one whose text was replaced whole by assignment.
TEST(RichTextStamp, CopiesTheEditsCannotSpeakForAreBroughtUpToDate) {
  auto make = [](const char16_t* line, int count) {
    CRichText t;
    std::u16string text;
    for (int i = 0; i < count; ++i) text += line;
    t.Replace(0, 0, text, 0);
    return t;
  };
  struct Case {
    const char* name;
    // Changes the text and the copy (made of the text before) as the case says.
    std::function<void(CRichText& text, CRichText& copy)> change;
  } cases[] = {
      {"two hundred edits behind",
       [](CRichText& text, CRichText&) {
         for (int i = 0; i < 200; ++i) text.Replace(i * 7 % text.Length(), i * 7 % text.Length(), u"y", 0);
       }},
      {"edits spread over the text, far behind",
       [](CRichText& text, CRichText&) {
         for (int i = 0; i < 100; ++i) text.Replace(text.Length() - 1 - i * 13, text.Length() - 1 - i * 13, u"\r", 0);
         text.SetCharFormat(0, 3, CFM_COLOR, StampColoured(RGB(0, 0, 255)));
       }},
      {"the copy changed itself",
       [](CRichText& text, CRichText& copy) {
         copy.Replace(14, 14, u"changed\r", 0);
         copy.SetCharFormat(20, 40, CFM_BOLD, StampColoured(0, true));
         text.Replace(30, 30, u"z", 0);
       }},
      {"the copy taken from another copy",
       [](CRichText& text, CRichText& copy) {
         text.Replace(5, 5, u"a", 0);
         CRichText second = text.ContentCopy();
         text.Replace(50, 52, u"", 0);
         copy = second;
       }},
      {"the text replaced whole",
       [&make](CRichText& text, CRichText&) { text = make(u"<li>other</li>\r", 40); }},
  };
  for (const Case& c : cases) {
    CRichText text = make(u"<td>same</td>\r", 60);
    CRichText copy = text.ContentCopy();
    c.change(text, copy);
    text.RefreshContentCopy(copy);
    ExpectStampCopyIsFresh(copy, text, c.name);
    // And on from there, edit by edit.
    text.Replace(3, 3, u"q\r", 0);
    text.RefreshContentCopy(copy);
    ExpectStampCopyIsFresh(copy, text, std::string(c.name) + ", then one edit");
  }
}

// A copy that was itself changed, or a copy of another text, is brought up to date as well;
// and an edit renews the stamps of the paragraphs it touched only.
TEST(RichTextStamp, OnlyTheTouchedParagraphsTakeNewStamps) {
  CRichText t;
  t.Replace(0, 0, u"one\rtwo\rthree\rfour", 0);
  auto stamps = [](const CRichText& text) {
    std::vector<std::uint64_t> out;
    for (size_t i = 0; i < text.ParagraphCount(); ++i) out.push_back(text.Paragraph(i).stamp);
    return out;
  };
  const std::vector<std::uint64_t> before = stamps(t);
  struct Case {
    const char* name;
    std::function<void(CRichText&)> edit;
    std::vector<bool> renewed;  // per paragraph after the edit
  } cases[] = {
      {"typed in the second", [](CRichText& x) { x.Replace(5, 5, u"x", 0); }, {false, true, false, false}},
      {"break in the second", [](CRichText& x) { x.Replace(5, 5, u"\r", 0); }, {false, true, true, false, false}},
      {"second and third joined", [](CRichText& x) { x.Replace(7, 8, u"", 0); }, {false, true, false}},
      {"colour over the third",
       [](CRichText& x) { x.SetCharFormat(8, 10, CFM_COLOR, StampColoured(RGB(255, 0, 0))); },
       {false, false, true, false}},
  };
  for (const Case& c : cases) {
    CRichText edited = t.ContentCopy();
    ASSERT_EQ(stamps(edited), before) << c.name;
    c.edit(edited);
    const std::vector<std::uint64_t> after = stamps(edited);
    ASSERT_EQ(after.size(), c.renewed.size()) << c.name;
    for (size_t i = 0; i < after.size(); ++i) {
      const bool kept = std::find(before.begin(), before.end(), after[i]) != before.end();
      EXPECT_EQ(kept, !c.renewed[i]) << c.name << " paragraph " << i;
    }
    // The original brought to the edited text's state and back again.
    CRichText copy = t.ContentCopy();
    edited.RefreshContentCopy(copy);
    ExpectStampCopyIsFresh(copy, edited, c.name);
    t.RefreshContentCopy(copy);
    ExpectStampCopyIsFresh(copy, t, c.name);
  }
}

}  // namespace
