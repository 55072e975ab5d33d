// The RTF of real pages, coloured the way a source view colours them, is byte for byte the RTF
// the undo snapshots already on disk were written with: a snapshot file written today reads
// the same as one written before, and a tool that compares or rewrites the files sees no
// difference. Each page is written whole (as a snapshot is) and as a selection in its middle
// (as a copy between controls is); the bytes are known by their length and FNV-1a digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichEditRtf.h"
#include "platform/richedit/RichText.h"

namespace {

std::u16string ReadPage(const std::string& relative) {
  std::ifstream in(std::string(QV_FIXTURES) + "/" + relative, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Utf8ToUtf16(bytes);
}

// Characters each written a way of their own: astral pairs, lone surrogates, control
// characters, half-width kana, characters without Shift JIS, braces, backslashes and tabs.
std::u16string OddCharacters() {
  std::u16string s = u"<p class=\"x\\y\">\t{ｱｲｳ}～é\u00A0\U0001F600\U00020B9F\u0001\u001F\u007F\uFFFF";
  s += char16_t{0xD800};
  s += u"a";
  s += char16_t{0xDC00};
  s += u"9\\u123 \\li5 \\'82;</p>\r\n\r\n\t<!-- 注釈 &amp; -->\r\n";
  return s;
}

RichCharFormat With(RichCharFormat f, COLORREF colour) {
  f.color = colour;
  f.autoColor = false;
  return f;
}

// Colours the text as the source view does in kind: tags, attribute values, comments,
// character references, the insides of style and script elements, with every attribute the
// stream writes somewhere (faces, sizes, colours, highlights, bold, italic, each underline and
// underline colour), indented lines and lines of exact height.
void Colour(CRichText& t) {
  const std::u16string s = t.Text(0, t.Length());
  RichCharFormat base = t.Format(t.DefaultFormat());
  const DWORD all = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE;
  auto set = [&](size_t from, size_t to, const RichCharFormat& f) {
    if (to > from) t.SetCharFormat(static_cast<LONG>(from), static_cast<LONG>(to), all, f);
  };
  RichCharFormat tag = With(base, RGB(0, 0, 160));
  RichCharFormat name = tag;
  name.bold = true;
  RichCharFormat heading = name;
  heading.underline = 3;  // double
  heading.height = 280;
  RichCharFormat link = name;
  link.underline = 4;  // dotted
  link.underlineColor = 6;
  RichCharFormat value = With(base, RGB(160, 0, 0));
  RichCharFormat comment = With(base, RGB(0, 128, 0));
  comment.italic = true;
  comment.backColor = RGB(255, 255, 192);
  comment.autoBack = false;
  RichCharFormat reference = With(base, RGB(128, 0, 128));
  reference.underline = 1;
  reference.face = u"Courier New";
  RichCharFormat sheet = With(base, RGB(0, 96, 96));
  sheet.face = u"しずく明朝";
  sheet.height = 190;
  RichCharFormat number = base;
  number.underline = 5;  // dash
  number.underlineColor = 1;
  RichCharFormat brace = sheet;
  brace.underline = 8;  // wave
  brace.underlineColor = 7;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 4, u"<!--") == 0) {
      const size_t end = s.find(u"-->", i);
      const size_t to = end == std::u16string::npos ? s.size() : end + 3;
      set(i, to, comment);
      i = to;
    } else if (s[i] == u'<') {
      const size_t end = std::min(s.find(u'>', i), s.size() - 1) + 1;
      set(i, end, tag);
      size_t nameEnd = i + 1;
      while (nameEnd < end && s[nameEnd] != u' ' && s[nameEnd] != u'>' && s[nameEnd] != u'\r') ++nameEnd;
      const bool isHeading = s.compare(i, 2, u"<h") == 0 && i + 2 < s.size() && s[i + 2] >= u'1' && s[i + 2] <= u'6';
      set(i + 1, nameEnd, isHeading ? heading : s.compare(i, 3, u"<a ") == 0 ? link : name);
      for (size_t q = nameEnd; q < end; ++q) {
        if (s[q] != u'"' && s[q] != u'\'') continue;
        const size_t close = s.find(s[q], q + 1);
        if (close == std::u16string::npos || close >= end) break;
        set(q, close + 1, value);
        q = close;
      }
      // The inside of a style or script element is a sheet or a program, not markup.
      for (const std::u16string element : {u"style", u"script"}) {
        if (s.compare(i + 1, element.size(), element) != 0) continue;
        const size_t close = s.find(u"</" + element, end);
        if (close == std::u16string::npos) continue;
        set(end, close, sheet);
        for (size_t b = end; b < close; ++b)
          if (s[b] == u'{' || s[b] == u'}') set(b, b + 1, brace);
        i = close;
        break;
      }
      if (i < end) i = end;
    } else if (s[i] == u'&') {
      const size_t end = s.find(u';', i);
      const size_t to = end == std::u16string::npos || end - i > 10 ? i + 1 : end + 1;
      set(i, to, reference);
      i = to;
    } else {
      if (s[i] >= u'0' && s[i] <= u'9') set(i, i + 1, number);
      ++i;
    }
  }
  // Lines that start with blanks are indented by them; every seventh has an exact height.
  size_t line = 0;
  for (size_t start = 0; start <= s.size(); ++line) {
    size_t end = s.find(u'\r', start);
    if (end == std::u16string::npos) end = s.size();
    size_t blanks = 0;
    while (start + blanks < end && (s[start + blanks] == u' ' || s[start + blanks] == u'\t')) ++blanks;
    RichParaFormat pf;
    pf.startIndent = static_cast<LONG>(120 * blanks);
    pf.lineSpacingRule = line % 7 == 3 ? 4 : 0;
    pf.lineSpacing = line % 7 == 3 ? 300 : 0;
    t.SetParaFormat(static_cast<LONG>(start), static_cast<LONG>(start), PFM_STARTINDENT | PFM_LINESPACING, pf);
    start = end + 1;
  }
}

std::string Digest(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

struct Page {
  const char* file;  // under tests/fixtures; empty for the odd characters alone
  const char* whole;
  const char* middle;
};

const Page kPages[] = {
    {"pages/Index.html", "82845:e19d4c02999354b7", "28859:7925f6d9aad47dc6"},
    {"pages/The-Closure-API.html", "39167:be3998a72b3d8dd6", "13830:0ea4ebd1f4c6baad"},
    {"pages/libxslt-templates.html", "94241:8dbabbc52b9e4461", "28743:6a38fbb33df9465c"},
    {"pages/users-and-groups.html", "91225:cfc409588632bd4d", "31206:80309c54316e1a7b"},
    {"app/page-utf8.html", "6996:d062d85a51fbcd39", "3402:da791b9e64ab8604"},
    {"layout/japanese.html", "6686:07b857086a1d6071", "2787:915ca905cab2450c"},
    {"toolkit/article.html", "8433:3fdebb8e75e0483c", "3508:ffa31bee5be824e3"},
    {"toolkit/contact.html", "6842:c5e87589973798fc", "2139:cdfd5d07605f795e"},
    {"", "998:bee2920298e33568", "447:ae8c8fcb1379de77"},
};

// The page coloured in a text whose default is the source view's.
CRichText ColouredPage(const Page& page) {
  CRichText text;
  RichCharFormat source = text.Format(text.DefaultFormat());
  source.height = 180;
  text.SetDefaultFormat(source);
  const std::u16string content = (*page.file ? ReadPage(page.file) : std::u16string()) + OddCharacters();
  EXPECT_GT(content.size(), 60u);
  text.Replace(0, 0, content, text.DefaultFormat());
  Colour(text);
  return text;
}

TEST(RtfPages, ColouredRealPagesWriteTheBytesTheyAlwaysHave) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(*page.file ? page.file : "odd characters");
    const CRichText text = ColouredPage(page);

    std::string snapshot;
    ASSERT_TRUE(richedit::WriteRtfOfCopy(text, snapshot));
    const RtfModel model = richedit::ToRtfModel(text);
    std::string streamed;
    ASSERT_TRUE(WriteRtf(model, 0, model.text.size(), streamed));
    EXPECT_EQ(snapshot, streamed) << "a snapshot and a stream of the control are the same bytes";
    EXPECT_EQ(Digest(snapshot), page.whole);

    const size_t from = model.text.size() / 3, to = model.text.size() * 2 / 3;
    std::string middle;
    ASSERT_TRUE(WriteRtf(model, from, to, middle));
    EXPECT_EQ(Digest(middle), page.middle);
  }
}

// The writer the undo snapshots keep from one to the next writes each text as a fresh one
// would, whatever it wrote before: the pages in turn, then again the other way round, whole and
// in part.
TEST(RtfPages, AWriterUsedInTurnWritesEachTextAsAFreshOneWould) {
  std::vector<CRichText> texts;
  for (const Page& page : kPages) texts.push_back(ColouredPage(page));
  richedit::RtfTextWriter kept;
  std::string bytes;  // its room kept too, as the snapshots' is
  for (int round = 0; round < 2; ++round) {
    for (size_t n = 0; n < texts.size(); ++n) {
      const CRichText& text = texts[round == 0 ? n : texts.size() - 1 - n];
      const size_t length = static_cast<size_t>(text.Length());
      for (const auto& [from, to] : {std::pair<size_t, size_t>{0, length}, {length / 4, length / 2}}) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", text " << n << ", " << from << "-" << to);
        std::string fresh;
        ASSERT_TRUE(richedit::WriteRtfOfText(text, from, to, fresh));
        ASSERT_TRUE(kept.Write(text, from, to, bytes));
        ASSERT_EQ(bytes, fresh);
      }
    }
  }
}

// A text written as it lies gives the bytes of its model, whole and in any range, whatever
// its edits left: formats that only look different (sizes that round alike), runs of one
// format side by side, empty paragraphs, breaks in every format.
TEST(RtfPages, TextsWriteTheBytesOfTheirModels) {
  std::mt19937 rng(5909);
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  const std::u16string pieces[] = {u"<p>", u"本文", u"\r", u"\r\r", u"\t", u"{}", u"\\", u"a b", u"\U0001F600", u"ｱ", u"é"};
  const std::u16string faces[] = {u"ＭＳ ゴシック", u"Quill", u"しずく明朝"};
  for (int n = 0; n < 120; ++n) {
    SCOPED_TRACE(n);
    CRichText text;
    for (int edit = pick(1, 30); edit > 0; --edit) {
      const LONG length = text.Length();
      const LONG from = pick(0, length), to = std::min<LONG>(length, from + pick(0, 3) * pick(0, 1));
      switch (pick(0, 2)) {
        case 0: text.Replace(from, to, pieces[pick(0, std::size(pieces) - 1)], text.InsertionFormat(from)); break;
        case 1: {
          RichCharFormat f;
          f.height = 190 + pick(0, 2) * 5;  // 195 and 200 are both ten points
          f.autoColor = pick(0, 1) != 0;
          f.color = RGB(pick(0, 1) * 255, 0, 0);
          f.autoBack = pick(0, 1) != 0;
          f.bold = pick(0, 1) != 0;
          f.underline = static_cast<BYTE>(pick(0, 1));
          f.underlineColor = static_cast<BYTE>(pick(0, 7));
          f.face = faces[pick(0, 2)];
          text.SetCharFormat(from, to + 1, CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE, f);
          break;
        }
        default: {
          RichParaFormat pf;
          pf.startIndent = pick(0, 2) * 360;
          pf.lineSpacingRule = pick(0, 1) ? 4 : 0;
          pf.lineSpacing = 280;
          text.SetParaFormat(from, to, PFM_STARTINDENT | PFM_LINESPACING, pf);
        }
      }
    }
    const RtfModel model = richedit::ToRtfModel(text);
    const size_t size = model.text.size();
    for (int range = 0; range < 4; ++range) {
      size_t start = range == 0 ? 0 : static_cast<size_t>(pick(0, static_cast<int>(size)));
      size_t end = range == 0 ? size : static_cast<size_t>(pick(0, static_cast<int>(size)));
      if (start > end) std::swap(start, end);
      std::string expected, got;
      ASSERT_TRUE(WriteRtf(model, start, end, expected));
      ASSERT_TRUE(richedit::WriteRtfOfText(text, start, end, got));
      ASSERT_EQ(got, expected) << start << "-" << end;
    }
    std::string refused = "stale";
    EXPECT_FALSE(richedit::WriteRtfOfText(text, 0, size + 1, refused)) << "a range past the end";
    EXPECT_TRUE(refused.empty());
  }
}

// A text whose formats a stream cannot carry is refused, as its model is.
TEST(RtfPages, TextsWithFormatsAStreamCannotCarryAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(CRichText&);
  } cases[] = {
      {"size under half a point", [](CRichText& t) {
         RichCharFormat f;
         f.height = 4;
         t.SetCharFormat(1, 2, CFM_SIZE, f);
       }},
      {"unknown underline", [](CRichText& t) {
         RichCharFormat f;
         f.underline = 2;
         t.SetCharFormat(1, 2, CFM_UNDERLINETYPE, f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRichText text;
    text.Replace(0, 0, u"abc\rdef", 0);
    std::string rtf;
    ASSERT_TRUE(richedit::WriteRtfOfText(text, 0, 7, rtf));
    c.spoil(text);
    EXPECT_FALSE(WriteRtf(richedit::ToRtfModel(text), rtf)) << "the model is refused";
    rtf = "stale";
    EXPECT_FALSE(richedit::WriteRtfOfText(text, 0, 7, rtf));
    EXPECT_TRUE(rtf.empty());
    EXPECT_FALSE(richedit::WriteRtfOfText(text, 0, 1, rtf)) << "whatever the range";
  }
}

}  // namespace
