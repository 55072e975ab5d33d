// The RTF of a text written from the bytes kept of its unchanged paragraphs is, snapshot after
// snapshot, the RTF written of the whole text afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichEditRtf.h"
#include "platform/richedit/RichText.h"

namespace {

RichCharFormat KeptFormat(std::u16string face, COLORREF color, bool bold = false) {
  RichCharFormat f;
  f.face = std::move(face);
  f.color = color;
  f.autoColor = color == CLR_INVALID;
  if (f.autoColor) f.color = 0;
  f.bold = bold;
  return f;
}

// Writes `text` both ways: from the kept bytes of `writer` and afresh. Both refuse or both give
// the same bytes.
void ExpectKeptIsFresh(richedit::RtfTextWriter& writer, const CRichText& text, const std::string& where) {
  std::string fresh;
  const bool freshMade = richedit::WriteRtfOfCopy(text, fresh);
  std::ostringstream kept;
  const bool keptMade = writer.Write(text, kept);
  ASSERT_EQ(keptMade, freshMade) << where;
  ASSERT_TRUE(kept.good()) << where;
  if (!freshMade) {
    EXPECT_EQ(kept.str(), "") << where;
    return;
  }
  const std::string got = kept.str();
  if (got != fresh) {
    const auto at = std::mismatch(got.begin(), got.end(), fresh.begin(), fresh.end()).first - got.begin();
    const auto from = std::max<std::ptrdiff_t>(0, at - 80);
    FAIL() << where << ": differs at byte " << at << " of " << fresh.size() << "\nkept:  "
           << got.substr(static_cast<size_t>(from), 160) << "\nfresh: " << fresh.substr(static_cast<size_t>(from), 160);
  }
}

// Random edits of every kind that changes the bytes of a paragraph or of the tables, each
// followed by a snapshot written by one writer from what it kept: text typed in Latin and in
// Japanese (in a Japanese face, whose fallbacks are two bytes, and in a Latin one, whose are one),
// surrogate pairs, escapes, empty paragraphs, breaks joined and split, runs across breaks,
// faces and colours new to the tables (at the front, renumbering the others), the default
// format changed in place, indents and exact spacings, streamed-in RTF, and formats the
// stream refuses. The snapshots are written from two copies refreshed in turn, as the undo
// writer's spares are, and now and then from the text itself.
TEST(RtfTextWriter, SnapshotsFromKeptParagraphsAreTheFreshWriteAfterRandomEdits) {
  std::mt19937 random(62);
  auto next = [&](unsigned n) { return n == 0 ? 0u : static_cast<unsigned>(random() % n); };
  RtfModel streamed;
  {
    CRichText source;
    source.Replace(0, 0, u"<p>\r\u3042<b>x</b>\r", 0);
    source.SetCharFormat(0, 5, CFM_COLOR | CFM_FACE, KeptFormat(u"Arial", RGB(0, 0, 255)));
    streamed = richedit::ToRtfModel(source);
  }
  const std::u16string faces[] = {u"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af", u"Arial", u"Courier New",
                                  u"\uff2d\uff33 \u660e\u671d"};
  const char16_t* pieces[] = {u"x",       u"<p class=\"a\">", u"\r",          u"ab\rcd",     u"\r\r",
                              u"\u65e5\u672c\u8a9e", u"\U0001F600", u"\\{}\t", u"\u00e9\u00e8", u"9 z",
                              u"\uff71\u2603"};
  for (int round = 0; round < 3; ++round) {
    CRichText t;
    std::u16string start;
    for (int i = 0; i < 25; ++i) start += i % 5 == 4 ? u"\r" : u"<td>\u540c\u3058 same</td>\r";
    t.Replace(0, 0, start, 0);
    richedit::RtfTextWriter writer;
    CRichText spares[] = {t.ContentCopy(), t.ContentCopy()};
    for (int step = 0; step < 250; ++step) {
      const LONG length = t.Length();
      const LONG a = static_cast<LONG>(next(static_cast<unsigned>(length + 1)));
      const LONG b = std::min<LONG>(length, a + static_cast<LONG>(next(30)));
      const unsigned kind = next(11);
      switch (kind) {
        case 0:
        case 1:
          t.Replace(a, a, pieces[next(std::size(pieces))], t.InsertionFormat(a));
          break;
        case 2:
          t.Replace(a, b, u"", t.DefaultFormat());  // may join paragraphs
          break;
        case 3: {
          // A face and a colour, new to the tables or not; a range from the text's start puts
          // them first in the tables.
          const LONG from = next(4) == 0 ? 0 : a;
          const COLORREF colour = next(3) == 0 ? CLR_INVALID : RGB(next(5) * 50, 0, next(2) * 200);
          t.SetCharFormat(from, b, CFM_FACE | CFM_COLOR, KeptFormat(faces[next(std::size(faces))], colour));
          break;
        }
        case 4:
          t.SetCharFormat(a, b, CFM_BOLD, KeptFormat(u"", CLR_INVALID, next(2) == 1));
          break;
        case 5: {
          // Underlines; now and then one of a kind the stream refuses, written while it lasts
          // and then taken away again.
          RichCharFormat f;
          f.underlineColor = static_cast<BYTE>(next(3));
          if (next(5) == 0 && a < b) {
            f.underline = 99;
            t.SetCharFormat(a, b, CFM_UNDERLINETYPE, f);
            ExpectKeptIsFresh(writer, t, "refused at step " + std::to_string(step));
            f.underline = 0;
          } else {
            f.underline = static_cast<BYTE>(next(3));
          }
          t.SetCharFormat(a, b, CFM_UNDERLINETYPE, f);
          break;
        }
        case 6: {
          RichParaFormat p;
          p.startIndent = static_cast<LONG>(next(3)) * 360;
          p.lineSpacingRule = next(2) ? 4 : 0;
          p.lineSpacing = static_cast<LONG>(next(3)) * 120;
          t.SetParaFormat(a, b, next(2) ? PFM_STARTINDENT : PFM_LINESPACING, p);
          break;
        }
        case 7: {
          // The default format changed in place: every run in it takes the new words.
          RichCharFormat f = t.Format(t.DefaultFormat());
          f.face = faces[next(std::size(faces))];
          f.height = 180 + static_cast<LONG>(next(3)) * 20;
          t.SetDefaultFormat(f);
          break;
        }
        case 8:
          richedit::InsertRtfModel(t, a, b, streamed);
          break;
        default:
          // Characters whose fallbacks differ in length, side by side in one run.
          t.Replace(a, a, next(2) ? u"\u3042a\u00e9\u3044" : u"\uFF5E\u2460b", t.InsertionFormat(a));
          break;
      }
      const std::string where =
          "round " + std::to_string(round) + " step " + std::to_string(step) + " kind " + std::to_string(kind);
      // Mostly after each edit, sometimes after a few.
      if (next(4) == 0) continue;
      if (next(8) == 0) {
        ExpectKeptIsFresh(writer, t, where + " (the text itself)");
      } else {
        CRichText& copy = spares[step % 2];
        t.RefreshContentCopy(copy);
        ExpectKeptIsFresh(writer, copy, where);
      }
      if (HasFatalFailure()) return;
    }
  }
}

// A writer that wrote one text and then another keeps nothing of the first that the second
// does not hold, whatever the order: each write is the fresh one.
TEST(RtfTextWriter, TextsWrittenInTurnByOneWriterEachGiveTheirOwnBytes) {
  CRichText latin, japanese, empty;
  latin.Replace(0, 0, u"one\rtwo\r\rthree", 0);
  latin.SetCharFormat(2, 6, CFM_COLOR, KeptFormat(u"", RGB(200, 0, 0)));
  japanese.Replace(0, 0, u"\u3042\u3044\r\u3046\r", 0);
  RichCharFormat latinFace = KeptFormat(u"Arial", CLR_INVALID);
  japanese.SetCharFormat(3, 4, CFM_FACE, latinFace);
  const CRichText* order[] = {&latin, &japanese, &empty, &latin, &latin, &empty, &japanese, &latin};
  richedit::RtfTextWriter writer;
  for (size_t i = 0; i < std::size(order); ++i) {
    ExpectKeptIsFresh(writer, *order[i], "write " + std::to_string(i));
    if (HasFatalFailure()) return;
  }
}

// A writing abandoned halfway (the undo store ending) leaves nothing kept that a later writing
// could take for the bytes of a paragraph: each writing after it is the fresh one, whether the
// writer had written the text before or not, and whatever changed since.
TEST(RtfTextWriter, AWritingAbandonedHalfwayLeavesTheNextOneWhole) {
  CRichText text;
  for (int i = 0; i < 40; ++i) text.Replace(text.Length(), text.Length(), u"line \u3042 {" + std::u16string(1, u'a' + i % 26) + u"}\r", 0);
  text.SetCharFormat(10, 30, CFM_COLOR, KeptFormat(u"", RGB(0, 0, 200)));
  const std::atomic<bool> abandon{true};
  for (const bool writtenBefore : {false, true}) {
    SCOPED_TRACE(writtenBefore ? "written before" : "fresh writer");
    richedit::RtfTextWriter writer;
    if (writtenBefore) ExpectKeptIsFresh(writer, text, "before");
    CRichText edited = text;
    edited.Replace(5, 5, u"\u3044", 0);
    std::ostringstream partial;
    EXPECT_FALSE(writer.Write(edited, partial, &abandon));
    ExpectKeptIsFresh(writer, edited, "after the abandoned one");
    ExpectKeptIsFresh(writer, text, "then another text");
  }
}

}  // namespace
