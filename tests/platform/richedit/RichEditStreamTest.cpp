// Streaming: the control's text and formats through the plain model and back, and through
// RTF bytes with the caller's callback.
#include <random>

#include "RichEditFixture.h"
#include "platform/richedit/RichEditRtf.h"

namespace {

// RandomText applies its formats through this mask, so an attribute missing here would be drawn at
// random but never set, and the round trips would stop testing it.
constexpr DWORD kRichEditStreamEverything = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE;

// A text of random pieces (ASCII, Japanese, tabs, breaks) with random runs of every
// attribute and random paragraph formats.
CRichText RandomText(std::mt19937& random) {
  static const std::u16string pieces[] = {u"<div>", u"日本語", u"\t", u"\r", u"a", u"  ", u"テキスト", u"&amp;", u"\r"};
  static const std::u16string faces[] = {u"ＭＳ ゴシック", u"メイリオ", u"Courier New", u"ＭＳ Ｐ明朝"};
  static const BYTE underlines[] = {0, 1, 3, 4, 5, 8};
  CRichText text;
  std::u16string s;
  // Zero pieces are possible: the text is then empty, the character formats are skipped, and the
  // round trip is tried on nothing.
  int count = static_cast<int>(random() % 30);
  for (int i = 0; i < count; ++i) s += pieces[random() % std::size(pieces)];
  text.Replace(0, 0, s, text.DefaultFormat());
  for (int i = 0; i < 12 && text.Length() > 0; ++i) {
    // The + 1 lets an offset fall on the very end: for 5 characters, 0 to 5. The two ends may come
    // out equal or reversed.
    LONG a = static_cast<LONG>(random() % static_cast<unsigned>(text.Length() + 1));
    LONG b = static_cast<LONG>(random() % static_cast<unsigned>(text.Length() + 1));
    RichCharFormat f;
    f.autoColor = random() % 3 == 0;
    // Where a flag says automatic, the colour beside it gets a fixed value, not a random one the
    // flag would make meaningless.
    f.color = f.autoColor ? 0 : static_cast<COLORREF>(random() & 0xFFFFFF);
    f.autoBack = random() % 2 == 0;
    f.backColor = f.autoBack ? 0xFFFFFF : static_cast<COLORREF>(random() & 0xFFFFFF);
    f.bold = random() % 2;
    f.italic = random() % 2;
    f.underline = underlines[random() % std::size(underlines)];
    f.underlineColor = f.underline ? static_cast<BYTE>(random() % 8) : 0;
    f.face = faces[random() % std::size(faces)];
    // Heights are whole points in twips, from 20 * 6 = 120 to 20 * 35 = 700. RTF counts font sizes
    // in half points, so each can be written exactly.
    f.height = static_cast<LONG>(20 * (6 + random() % 30));
    text.SetCharFormat(std::min(a, b), std::max(a, b), kRichEditStreamEverything, f);
  }
  for (size_t p = 0; p < text.ParagraphCount(); ++p) {
    RichParaFormat pf;
    pf.startIndent = static_cast<LONG>(random() % 4) * 240;
    pf.lineSpacingRule = random() % 2 ? 4 : 0;
    pf.lineSpacing = pf.lineSpacingRule ? static_cast<LONG>(200 + random() % 400) : 0;
    // An empty range at the paragraph's start is enough to name the paragraph to format.
    LONG start = text.ParagraphStart(p);
    text.SetParaFormat(start, start, PFM_STARTINDENT | PFM_LINESPACING, pf);
  }
  return text;
}

TEST(RichEditModel, EverythingTheTextHoldsSurvivesTheModel) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(2112);
  for (int round = 0; round < 200; ++round) {
    CRichText text = RandomText(random);
    RtfModel model = richedit::ToRtfModel(text);
    ASSERT_EQ(model.paragraphs.size(), text.ParagraphCount());
    // The runs must cover the text exactly, breaks included, with no gap or overlap in their
    // total.
    size_t covered = 0;
    for (const RtfCharRun& run : model.runs) covered += run.length;
    ASSERT_EQ(covered, model.text.size());

    CRichText back;
    // The target starts with two paragraphs of its own, so that anything left of them after the
    // replacement shows as a difference between the models.
    back.Replace(0, 0, u"old text\rto be replaced", 0);
    richedit::InsertRtfModel(back, 0, back.Length(), model);
    EXPECT_EQ(richedit::ToRtfModel(back), model) << "round " << round;
    std::string bytes;
    ASSERT_TRUE(WriteRtf(model, 0, model.text.size(), bytes));
    RtfModel read;
    ASSERT_TRUE(ReadRtf(bytes, read));
    EXPECT_EQ(read, model) << "round " << round;
  }
}

TEST(RichEditModel, AModelPutInPlaceOfASelectionKeepsTheTextAround) {
  CRichText text;
  text.Replace(0, 0, u"head|tail", 0);
  RichCharFormat blue;
  blue.color = RGB(0, 0, 255);
  blue.autoColor = false;
  CRichText piece;
  piece.Replace(0, 0, u"one\rtwo", 0);
  // Seven characters: "one", the break and "two".
  piece.SetCharFormat(0, 7, CFM_COLOR, blue);
  RichParaFormat indented;
  indented.startIndent = 480;
  piece.SetParaFormat(0, 0, PFM_STARTINDENT, indented);
  // The answer is the number of characters put in, 7, not the offset where they end, 4 + 7 = 11.
  EXPECT_EQ(richedit::InsertRtfModel(text, 4, 5, richedit::ToRtfModel(piece)), 7);
  EXPECT_EQ(text.Text(0, text.Length()), u"headone\rtwotail");
  // The piece's first paragraph joins "head" and brings its indent to the joined paragraph.
  EXPECT_EQ(text.Paragraph(0).format.startIndent, 480);
  RichCharFormat f;
  EXPECT_EQ(text.GetCharFormat(4, 11, f) & CFM_COLOR, CFM_COLOR);
  EXPECT_EQ(f.color, RGB(0, 0, 255));
  // Offset 12 lies inside "tail", which must not have taken the blue.
  EXPECT_TRUE(text.Format(text.InsertionFormat(12)).autoColor);
}

// One buffer serves both directions: Write appends to bytes, Read advances read through them. The
// default chunkLimit is large enough to leave the control's own request as the limit.
struct Buffer {
  std::string bytes;
  size_t read = 0;
  LONG chunkLimit = 1 << 30;
  int calls = 0;
};

DWORD Write(DWORD_PTR cookie, LPBYTE data, LONG cb, LONG* done) {
  auto* b = reinterpret_cast<Buffer*>(cookie);
  ++b->calls;
  b->bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

// Gives the least of what is asked, the chunk limit and what is left. With 250 bytes and a limit
// of 100 the calls give 100, 100, 50 and then 0, which ends the stream. Nothing rewinds read, so a
// buffer can be streamed in once.
DWORD Read(DWORD_PTR cookie, LPBYTE data, LONG cb, LONG* done) {
  auto* b = reinterpret_cast<Buffer*>(cookie);
  ++b->calls;
  LONG n = std::min<LONG>({cb, b->chunkLimit, static_cast<LONG>(b->bytes.size() - b->read)});
  std::copy_n(b->bytes.data() + b->read, n, data);
  b->read += static_cast<size_t>(n);
  *done = n;
  return 0;
}

// Ignores its cookie, so the caller may pass 0. Any code but 0 means failure.
DWORD Refuse(DWORD_PTR, LPBYTE, LONG, LONG* done) {
  *done = 0;
  return 77;
}

TEST_F(RichEditTest, StreamingRtfOutAndInThroughTheCallback) {
  ASSERT_TRUE(Make());
  std::u16string source = u"<p class=\"x\">日本語</p>\r\n";
  // The many items make the RTF long enough to need more than one call of Write.
  for (int i = 0; i < 300; ++i) source += u"<li>項目</li>\r\n";
  SetText(source);
  Select(0, 3);
  Format(SCF_SELECTION, CFM_COLOR | CFM_BOLD | CFM_UNDERLINETYPE, CFE_BOLD, RGB(128, 0, 0), CFU_UNDERLINEWAVE);
  Select(0, 0);
  Buffer out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, &Write};
  LRESULT written = Send(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
  EXPECT_EQ(es.dwError, 0u);
  EXPECT_EQ(written, static_cast<LRESULT>(out.bytes.size()));
  EXPECT_GT(out.calls, 1);  // delivered in pieces
  EXPECT_EQ(out.bytes.rfind("{\\rtf", 0), 0u);

  // Into a second control, fed in small pieces: the same text, formats and bytes.
  HWND first = edit;
  // From here edit, and with it Send, means the new control; the filled one is reached through
  // first.
  ASSERT_TRUE(Make());
  out.chunkLimit = 100;
  EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&out), 0, &Read};
  EXPECT_EQ(Send(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&in)), static_cast<LRESULT>(out.bytes.size()));
  EXPECT_EQ(WindowText(), source);
  Select(0, 3);
  CHARFORMAT2 cf = GetFormat(SCF_SELECTION);
  EXPECT_EQ(cf.crTextColor, RGB(128, 0, 0));
  EXPECT_EQ(cf.bUnderlineType, CFU_UNDERLINEWAVE);
  Buffer again;
  EDITSTREAM es2{reinterpret_cast<DWORD_PTR>(&again), 0, &Write};
  Send(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es2));
  // Equal bytes compare every format written, not just the two looked at above.
  EXPECT_EQ(again.bytes, out.bytes);

  // The selection alone, then streamed in over a selection.
  CHARRANGE head{0, 3};
  SendMessageW(first, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&head));
  Buffer part;
  EDITSTREAM ps{reinterpret_cast<DWORD_PTR>(&part), 0, &Write};
  SendMessageW(first, EM_STREAMOUT, SF_RTFNOOBJS | SFF_SELECTION, reinterpret_cast<LPARAM>(&ps));
  SetText(u"[]");
  Select(1, 1);
  EDITSTREAM pi{reinterpret_cast<DWORD_PTR>(&part), 0, &Read};
  Send(EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&pi));
  EXPECT_EQ(WindowText(), u"[<p ]");
  // The streamed text stays selected: 3 characters from offset 1, so 1 to 4.
  EXPECT_EQ(Selection().cpMin, 1);
  EXPECT_EQ(Selection().cpMax, 4);

  // A callback that fails stops the stream with its code; the text stays.
  EDITSTREAM refused{0, 0, &Refuse};
  EXPECT_EQ(Send(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&refused)), 0);
  EXPECT_EQ(refused.dwError, 77u);
  EXPECT_EQ(WindowText(), u"[<p ]");
}

}  // namespace
