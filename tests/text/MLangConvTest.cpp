/*
 * Checks CMLangConv, which converts between UTF-16 text and charsets through the system's MLang
 * service. A converter has to be set up with CreateMLang first; a charset name is then looked up
 * in the table read there, and the code page found does the conversion. When a plain conversion
 * fails, encoding falls back to numeric character references and decoding puts "(?)" for what it
 * cannot read. The fixture registers the service around each test and puts a recording display in
 * place of the real one, so that message boxes can be examined.
 */
#include "text/MLangConv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/com/ComRegistry.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"

namespace {

// A display that records the message boxes it is asked to show.
class RecordingDisplay : public IDisplayBackend {
 public:
  SIZE GetScreenSize() override { return {1024, 768}; }
  void OnTopLevelShown(HWND, bool) override {}
  void OnTopLevelMoved(HWND, const RECT&) override {}
  void OnTopLevelDestroyed(HWND) override {}
  void OnSurfaceDamaged(HWND, const RECT&) override {}
  void OnCursorChanged(HCURSOR) override {}
  void OnCaretChanged(HWND, const RECT&, bool) override {}
  // Returns the default answer at once, so a message box cannot block the test waiting for a user.
  int RunModal(const ModalRequest& request) override {
    shown.push_back(request);
    return request.defaultAnswer;
  }
  std::vector<ModalRequest> shown;
};

// The length comes from the array, so a NUL byte inside the data does not end the string.
std::string Str(const CByteArray& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

CByteArray Bytes(const std::string& s) {
  CByteArray out;
  for (char c : s) out.Add(static_cast<BYTE>(c));
  return out;
}

// Replaces decimal and hexadecimal numeric character references by their characters.
std::u16string ResolveReferences(const std::u16string& text) {
  std::u16string out;
  // The body moves i itself: past a whole reference, or by one unit when there is none.
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, u"&#") == 0) {
      const bool hex = i + 2 < text.size() && (text[i + 2] == u'x' || text[i + 2] == u'X');
      std::size_t j = i + (hex ? 3 : 2);
      char32_t value = 0;
      // Remembers where the digits begin, so that "&#;" with no digit is not taken for a
      // reference.
      const std::size_t digits = j;
      for (; j < text.size(); ++j) {
        const char16_t c = text[j];
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        // In a decimal reference the letters a to f leave d at -1 and so end the number.
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + d;
      }
      // Without a digit and the closing semicolon the '&' is copied as plain text, and the scan
      // goes on behind it.
      if (j > digits && j < text.size() && text[j] == u';') {
        // A character above 0xFFFF takes two UTF-16 units. For 0x1F600 the rest is 0xF600: its
        // upper bits give 0xD83D and its lower ten bits 0xDE00.
        if (value >= 0x10000) {
          out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
          out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
          out += static_cast<char16_t>(value);
        }
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

class MLangConvTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterMultiLanguageClass(); }
  // Some tests unregister the class, so it is registered again for whatever runs next in the
  // process.
  void TearDown() override { RegisterMultiLanguageClass(); }

  RecordingDisplay display;
  // Declared after display, so it is destroyed first and the global does not outlive the object it
  // points to.
  ScopedServiceOverride<IDisplayBackend*> showsOn{g_displayBackend, &display};
};

TEST_F(MLangConvTest, AnEmptyConverterKnowsNoCharset) {
  CMLangConv conv;
  EXPECT_EQ(nullptr, conv.GetCodePageInfos());
  EXPECT_EQ(0u, conv.GetCodePageCount());
  // The 7 and the "keep" texts are markers: a failing call must leave its output as it was.
  UINT cp = 7;
  EXPECT_FALSE(conv.CharsetToCodePage(cp, u"utf-8"));
  EXPECT_EQ(7u, cp);
  EXPECT_FALSE(conv.IsKnownCharset(u"utf-8"));
  CByteArray bytes = Bytes("keep");
  EXPECT_FALSE(conv.EncodeToCharset(u"x", u"utf-8", bytes));
  EXPECT_EQ("keep", Str(bytes));
  CString text(u"keep");
  EXPECT_FALSE(conv.DecodeFromCharset("x", u"utf-8", 1, text));
  EXPECT_EQ(u"keep", text.str());
  // The code-page forms need the service too.
  EXPECT_FALSE(conv.EncodeToCodePage(u"x", 65001, bytes));
}

TEST_F(MLangConvTest, CreationReadsTheTableOnce) {
  CMLangConv conv;
  const UINT count = conv.CreateMLang();
  // An ASSERT, because the first table entry is read below and an empty table would have none.
  ASSERT_GT(count, 30u);
  EXPECT_EQ(count, conv.GetCodePageCount());
  const MIMECPINFO* table = conv.GetCodePageInfos();
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(932u, table[0].uiCodePage);
  EXPECT_EQ(u"shift_jis", std::u16string(table[0].wszWebCharset));
  EXPECT_EQ(u"日本語 (シフト JIS)", std::u16string(table[0].wszDescription));

  // Without the service a second creation still answers the table it read.
  CoRegisterInProcClass(CLSID_CMultiLanguage, nullptr);
  // The class is unregistered by now, so the same count, the same table address and the lack of a
  // message box show that the service was not asked again.
  EXPECT_EQ(count, conv.CreateMLang());
  EXPECT_EQ(table, conv.GetCodePageInfos());
  EXPECT_TRUE(display.shown.empty());
}

TEST_F(MLangConvTest, AMissingServiceIsReportedAndLeavesTheConverterEmpty) {
  CoRegisterInProcClass(CLSID_CMultiLanguage, nullptr);
  CMLangConv conv;
  EXPECT_EQ(0u, conv.CreateMLang());
  // An ASSERT, because shown[0] is read next and would not exist if no box had been requested.
  ASSERT_EQ(1u, display.shown.size());
  EXPECT_EQ(u"MLang.dllが見つかりません！", display.shown[0].text);
  EXPECT_EQ(MB_ICONERROR, display.shown[0].style & MB_ICONMASK);
  EXPECT_FALSE(conv.IsKnownCharset(u"shift_jis"));
  CByteArray bytes;
  EXPECT_FALSE(conv.EncodeToCodePage(u"a", 932, bytes));
  CString text;
  EXPECT_FALSE(conv.DecodeFromCodePage("a", 932, 1, text));

  // The converter stayed uninitialised, so a later creation can succeed.
  RegisterMultiLanguageClass();
  // The same object is used again, which shows that the failed creation did not mark it as done.
  EXPECT_GT(conv.CreateMLang(), 0u);
  EXPECT_TRUE(conv.IsKnownCharset(u"shift_jis"));
}

TEST_F(MLangConvTest, CharsetNamesAreLookedUpIgnoringCaseInTableOrder) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  struct Case {
    const char16_t* name;
    UINT cp;
  };
  const Case cases[] = {{u"UTF-8", 65001},        {u"utf-8", 65001},      {u"Shift_JIS", 932},
                        {u"EUC-JP", 51932},       {u"iso-2022-jp", 50220}, {u"unicode", 1200},
                        {u"windows-1252", 1252},  {u"GB2312", 936},       {u"Big5", 950},
                        {u"ks_c_5601-1987", 949}, {u"EUC-KR", 51949}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    UINT cp = 0;
    EXPECT_TRUE(conv.CharsetToCodePage(cp, c.name));
    EXPECT_EQ(c.cp, cp);
    EXPECT_TRUE(conv.IsKnownCharset(c.name));
  }
  // The name must match apart from case: "utf8" without the hyphen is unknown. Null and empty
  // names fail in the same way and leave cp at 99. The cast is needed because a bare nullptr would
  // keep the compiler from deducing one element type for the list.
  for (LPCWSTR unknown : {u"", u"utf8", u"x-sjis", static_cast<LPCWSTR>(nullptr)}) {
    UINT cp = 99;
    EXPECT_FALSE(conv.CharsetToCodePage(cp, unknown));
    EXPECT_EQ(99u, cp);
    EXPECT_FALSE(conv.IsKnownCharset(unknown));
  }
}

TEST_F(MLangConvTest, EveryCharsetOfTheTableRoundTripsJapaneseAndLatinText) {
  CMLangConv conv;
  const UINT count = conv.CreateMLang();
  ASSERT_GT(count, 0u);
  // Japanese, accented Latin, and characters that need two UTF-16 units, so that a charset may
  // well lack some of them.
  const std::u16string samples[] = {
      u"<p class=\"a\">日本語の文章、ＨＴＭＬ編集。①髙～</p>",
      u"<p>Café crème, naïve façade — “quoted” € 5</p>",
      u"<p>😀 and 𠮷野家</p>",
  };
  const MIMECPINFO* table = conv.GetCodePageInfos();
  for (UINT i = 0; i < count; ++i) {
    const std::u16string name = table[i].wszWebCharset;
    for (const auto& sample : samples) {
      SCOPED_TRACE(Utf16ToUtf8(name));
      SCOPED_TRACE(Utf16ToUtf8(sample));
      CByteArray bytes;
      ASSERT_TRUE(conv.EncodeToCharset(sample.c_str(), name.c_str(), bytes));
      CString back;
      // The byte count is passed because the array has no terminating NUL, and some charsets
      // contain NUL bytes themselves.
      ASSERT_TRUE(conv.DecodeFromCharset(reinterpret_cast<const char*>(bytes.GetData()), name.c_str(),
                                         static_cast<UINT>(bytes.GetSize()), back));
      // "(?)" marks a byte that could not be decoded. Finding none shows that the encoder wrote
      // nothing its own charset cannot read back.
      EXPECT_EQ(std::u16string::npos, back.str().find(u"(?)"));
      // Whatever the charset cannot hold comes back as references to the same characters.
      EXPECT_EQ(sample, ResolveReferences(back.str()));
    }
  }
}

TEST_F(MLangConvTest, CharsetsThatHoldEverythingRoundTripExactly) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  const std::u16string sample = u"ＨＴＭＬ分析・編集 ｶﾀｶﾅ ①Ⅱ㈱髙﨑～∥－￢ café € 😀";
  // These charsets cover all of Unicode, so the text is compared directly, without resolving
  // references first.
  for (LPCWSTR name : {u"utf-8", u"unicode", u"unicodeFFFE", u"GB18030"}) {
    SCOPED_TRACE(Utf16ToUtf8(name));
    CByteArray bytes;
    ASSERT_TRUE(conv.EncodeToCharset(sample.c_str(), name, bytes));
    CString back;
    ASSERT_TRUE(conv.DecodeFromCharset(reinterpret_cast<const char*>(bytes.GetData()), name,
                                       static_cast<UINT>(bytes.GetSize()), back));
    EXPECT_EQ(sample, back.str());
  }
  // Shift_JIS holds all but the emoji; the service writes it as one decimal reference.
  CByteArray bytes;
  ASSERT_TRUE(conv.EncodeToCharset(sample.c_str(), u"shift_jis", bytes));
  EXPECT_NE(std::string::npos, Str(bytes).find("\x81\x60"));  // ～ as the code page has it
  // 128512 is 0x1F600 in decimal. Had the two UTF-16 units been written one by one, the references
  // would be 55357 and 56832.
  EXPECT_NE(std::string::npos, Str(bytes).find("&#128512;"));
}

TEST_F(MLangConvTest, NoByteOrderMarkIsWritten) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  CByteArray bytes;
  ASSERT_TRUE(conv.EncodeToCharset(u"a", u"unicode", bytes));
  // The length 2 is given because the literal would otherwise end at the NUL. A byte order mark
  // would put FF FE in front here, and EF BB BF in the UTF-8 case.
  EXPECT_EQ(std::string("a\0", 2), Str(bytes));
  ASSERT_TRUE(conv.EncodeToCharset(u"a", u"utf-8", bytes));
  EXPECT_EQ("a", Str(bytes));
}

TEST_F(MLangConvTest, EncodingWithReferencesUnitByUnit) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  struct Case {
    UINT cp;
    std::u16string text;
    std::string bytes;
  };
  // This method writes its references in hexadecimal, while the service writes decimal ones. A
  // surrogate without its partner gets a reference of its own, and the "y" after it is kept.
  const Case cases[] = {
      {1252, u"a漢b", "a&#x6f22;b"},
      {932, u"日本", "\x93\xfa\x96\x7b"},
      {932, u"x😀y", "x&#x1f600;y"},  // one reference for the whole character
      {932, std::u16string(u"x") + char16_t(0xD83D) + u"y", "x&#xd83d;y"},
      {20127, u"é", "&#xe9;"},
      {65001, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    CByteArray bytes = Bytes("<");  // the references are appended
    ASSERT_TRUE(conv.ConvertToCodePageWithRefs(CString(c.text), c.cp, bytes));
    EXPECT_EQ("<" + c.bytes, Str(bytes));
  }
  CByteArray bytes = Bytes("<");
  // An empty text succeeds and appends nothing.
  EXPECT_TRUE(conv.ConvertToCodePageWithRefs(u"", 932, bytes));
  EXPECT_EQ("<", Str(bytes));
  // A code page the service does not have cannot even write a reference.
  EXPECT_FALSE(conv.ConvertToCodePageWithRefs(u"a", 12345, bytes));
}

TEST_F(MLangConvTest, EncodingReplacesTheOutput) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  CByteArray bytes = Bytes("old");
  // Encoding clears what the array held, in contrast to ConvertToCodePageWithRefs, which appends.
  ASSERT_TRUE(conv.EncodeToCodePage(u"new", 65001, bytes));
  EXPECT_EQ("new", Str(bytes));
  // An empty text: the entitized conversion yields nothing, the references nothing either.
  bytes = Bytes("old");
  EXPECT_TRUE(conv.EncodeToCodePage(u"", 932, bytes));
  EXPECT_EQ("", Str(bytes));
  // A zero width space that Shift_JIS cannot hold is written as a reference, not dropped.
  ASSERT_TRUE(conv.EncodeToCodePage(u"A\u200BB", 932, bytes));
  // 8203 is 0x200B in decimal, the service's own form of reference.
  EXPECT_EQ("A&#8203;B", Str(bytes));
  // An embedded NUL does not end the text.
  ASSERT_TRUE(conv.EncodeToCharset(CString(std::u16string(u"a\0b", 3)), u"utf-8", bytes));
  EXPECT_EQ(std::string("a\0b", 3), Str(bytes));
  // Plain encoding fails on what the code page cannot hold and leaves the output.
  bytes = Bytes("old");
  // The same character takes both routes: EncodePlain refuses it, and the entitized form writes
  // 28450, which is 0x6F22.
  EXPECT_FALSE(conv.EncodePlain(u"漢", 1252, bytes));
  EXPECT_EQ("old", Str(bytes));
  EXPECT_TRUE(conv.EncodeEntitizedCharset(u"漢", u"windows-1252", bytes));
  EXPECT_EQ("&#28450;", Str(bytes));
}

TEST_F(MLangConvTest, DecodingFallsBackToBytesWithQuestionMarks) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  struct Case {
    const char16_t* charset;
    std::string bytes;
    std::u16string text;
  };
  // The literal "a\xff" "b" is split because a hex escape takes in all the hex digits that follow,
  // and "b" is one. Each undecodable byte costs one "(?)", and decoding goes on with the next
  // byte.
  const Case cases[] = {
      {u"utf-8", "a\xff" "b", u"a(?)b"},
      {u"utf-8", "\xe6\x97\xa5\xff\xe6\x9c\xac", u"日(?)本"},
      {u"shift_jis", "\x82\xa0\xff\x41", u"あ(?)A"},
      {u"shift_jis", "A\x82", u"A(?)"},  // a final lead byte is tried at length 1
      {u"euc-jp", "\xa4\xa2\xa4", u"あ(?)"},
      {u"utf-8", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {u"utf-8", "", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    CString text(u"old");
    // Bytes that cannot be read are no failure here: the call succeeds and replaces the old text.
    EXPECT_TRUE(conv.DecodeFromCharset(c.bytes.data(), c.charset, static_cast<UINT>(c.bytes.size()), text));
    EXPECT_EQ(c.text, text.str());
  }
  CString text(u"old");
  // DecodePlain, in contrast, rejects the whole input for one bad byte and leaves the text alone.
  EXPECT_FALSE(conv.DecodePlain("a\xff", 65001, 2, text));
  EXPECT_EQ(u"old", text.str());
  EXPECT_FALSE(conv.DecodeFromCharset("a", u"no-such", 1, text));
  EXPECT_EQ(u"old", text.str());
}

TEST_F(MLangConvTest, DecodeAtTriesTheShortestLengthThatDecodes) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  const std::string bytes = "\x82\xa0\x41";
  CString text;
  // Returns the number of bytes used and appends the character. 0x82 alone is only a lead byte, so
  // length 1 fails and length 2 gives the first character. From position 2 the "A" needs one byte.
  EXPECT_EQ(2u, conv.DecodeAt(bytes.data(), 932, 3, 0, text));
  EXPECT_EQ(1u, conv.DecodeAt(bytes.data(), 932, 3, 2, text));
  EXPECT_EQ(u"あA", text.str());
  // A byte that decodes at no length still counts as 1, so a loop that adds up the results moves
  // forward.
  EXPECT_EQ(1u, conv.DecodeAt("\xff", 932, 1, 0, text));
  EXPECT_EQ(u"あA(?)", text.str());
  // A character cut short decodes at no length.
  const std::string cut = "\xf0\x9f\x98";
  CString cutText;
  EXPECT_EQ(1u, conv.DecodeAt(cut.data(), 65001, 3, 0, cutText));
  EXPECT_EQ(u"(?)", cutText.str());
}

// The double-byte code pages decode byte by byte by pairs; the text must be the one the
// shortest-run rule gives position by position: a UTF-8 page read as each of them, bytes of
// every value, and a lead byte cut off at the end.
TEST_F(MLangConvTest, ByteWiseDecodingByPairsGivesTheTextOfTheShortestRuns) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  std::string bytes = "<meta charset=\"utf-8\"><p>\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87</p>";
  // Puts each byte value next to its complement, 512 bytes in all. The next loop adds other
  // neighbours, so that lead bytes meet both valid and invalid second bytes.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i), bytes += static_cast<char>(255 - i);
  for (int i = 0; i < 256; i += 3) bytes += static_cast<char>(i), bytes += static_cast<char>((i * 7) & 0xff);
  bytes += "\x82\xa0\x81";
  for (const UINT codePage : {932u, 936u, 949u, 950u}) {
    SCOPED_TRACE(codePage);
    // Reading by pairs is sound only where no character is longer than two bytes, so that is
    // confirmed first.
    ASSERT_TRUE(CMLangConv::IsDoubleByteAtMost(codePage));
    CString expected;
    const UINT count = static_cast<UINT>(bytes.size());
    // Builds the reference text one position at a time. DecodeAt tells how far to move and appends
    // to expected.
    for (UINT position = 0; position < count;) position += conv.DecodeAt(bytes.data(), codePage, count, position, expected);
    CString text(u"old");
    ASSERT_TRUE(conv.DecodeByteWise(bytes.data(), codePage, count, text));
    EXPECT_EQ(expected.str(), text.str());
    CString whole;
    // The general entry point must reach the same text when it falls back to reading byte by byte.
    ASSERT_TRUE(conv.DecodeFromCodePage(bytes.data(), codePage, count, whole));
    EXPECT_EQ(expected.str(), whole.str());
    // Bytes that decode plainly give the plain text, also when the page is large enough to be
    // decoded by pairs at once.
    CString page;
    // No code page here holds all of these characters. The missing ones are written as ASCII
    // references, so the encoded page still decodes plainly.
    for (int i = 0; i < 200; ++i) page += u"<p class=\"a\">日本語、中文、한국어 ｶﾀｶﾅ €</p>\r\n";
    CByteArray valid;
    ASSERT_TRUE(conv.EncodeToCodePage(page, codePage, valid));
    // The check is about large pages, so the size is asserted instead of presumed.
    ASSERT_GT(valid.GetSize(), 4096);
    const char* data = reinterpret_cast<const char*>(valid.GetData());
    CString plain, byPairs;
    ASSERT_TRUE(conv.DecodePlain(data, codePage, static_cast<UINT>(valid.GetSize()), plain));
    ASSERT_TRUE(conv.DecodeFromCodePage(data, codePage, static_cast<UINT>(valid.GetSize()), byPairs));
    EXPECT_EQ(plain.str(), byPairs.str());
  }
}

TEST_F(MLangConvTest, ConvertsBetweenCharsets) {
  CMLangConv conv;
  ASSERT_GT(conv.CreateMLang(), 0u);
  const std::string sjis = "\x93\xfa\x96\x7b";
  CByteArray out;
  // The arguments are source bytes, source charset, byte count, output and target charset. The
  // text passes through UTF-16 on the way.
  ASSERT_TRUE(conv.ConvertCharsets(sjis.data(), u"shift_jis", 4, out, u"utf-8"));
  EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac", Str(out));
  ASSERT_TRUE(conv.ConvertCodePages(sjis.data(), 932, 4, out, 50220));
  // ISO-2022-JP switches sets with escape sequences: ESC $ B starts the Japanese set, "F|" and
  // "K\" are the two characters, and ESC ( B returns to ASCII.
  EXPECT_EQ("\x1b$BF|K\\\x1b(B", Str(out));
  out = Bytes("old");
  // A character the target lacks makes this conversion fail and keep the old output, where
  // EncodeToCharset would write a reference.
  EXPECT_FALSE(conv.ConvertCharsets(sjis.data(), u"shift_jis", 4, out, u"windows-1252"));
  EXPECT_EQ("old", Str(out));
  EXPECT_FALSE(conv.ConvertCharsets(sjis.data(), u"shift_jis", 4, out, u"no-such"));
}

}  // namespace
