/*
 * Exercises the multi-language service through its COM interfaces: identity, the code-page table,
 * conversion both ways, charset names and detection. Most conversion tests go through the
 * fixture's measuring helpers, while those about sizes, null pointers or result codes call the
 * interfaces directly. Expected bytes are compared as hexadecimal text so that a mismatch can be
 * read in the output. Tests over the table take their code pages from the service itself, so a new
 * entry is covered by them as soon as it is listed.
 */
#include "platform/mlang/MultiLanguage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "tests/platform/mlang/MultiLanguageFixture.h"

namespace {

class MultiLanguageTest : public MultiLanguageFixture {
 protected:
  // Asks for up to four guesses with the HTML flag; n goes in as the room available and comes back
  // as the number found. Any result but S_OK gives an empty vector, so at(0) in a test throws
  // instead of reading an entry that was never filled.
  std::vector<DetectEncodingInfo> Detect(const std::string& bytes, DWORD pref = 0) {
    std::vector<DetectEncodingInfo> found(4);
    INT size = static_cast<INT>(bytes.size());
    INT n = static_cast<INT>(found.size());
    HRESULT hr = ml2->DetectInputCodepage(MLDETECTCP_HTML, pref, bytes.data(), &size, found.data(), &n);
    found.resize(hr == S_OK ? n : 0);
    return found;
  }
};

// Writes each byte as two digits and a space, so 0x93 becomes "93 ". The loop variable is unsigned
// because a negative char would give a negative index into the digits.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

TEST_F(MultiLanguageTest, ClassAndInterfacesHaveThePlatformIdentities) {
  char16_t buf[40];
  // The text form has 38 characters: 32 digits, 4 hyphens and 2 braces. The returned 39 includes
  // the terminating NUL.
  ASSERT_EQ(39, StringFromGUID2(CLSID_CMultiLanguage, buf, 40));
  EXPECT_EQ(u"{275C23E2-3747-11D0-9FEA-00AA003F8646}", std::u16string(buf));
  StringFromGUID2(IID_IMultiLanguage, buf, 40);
  EXPECT_EQ(u"{275C23E1-3747-11D0-9FEA-00AA003F8646}", std::u16string(buf));
  StringFromGUID2(IID_IMultiLanguage2, buf, 40);
  EXPECT_EQ(u"{DCCFC164-2B38-11D2-B7EC-00C04F8F5D9A}", std::u16string(buf));

  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  ASSERT_EQ(S_OK, ml->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)));
  ASSERT_EQ(S_OK, ml2->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)));
  // COM identifies an object by its IUnknown pointer, so both interfaces must lead to the same
  // one.
  EXPECT_EQ(a, b);
  a->Release();
  b->Release();
  // Starts as a non-null pointer so that the check below proves the failed query cleared it.
  void* none = &a;
  EXPECT_EQ(E_NOINTERFACE, ml->QueryInterface(IID_IEnumCodePage, &none));
  EXPECT_EQ(nullptr, none);
}

TEST_F(MultiLanguageTest, AggregationIsRefused) {
  void* p = nullptr;
  // Passing ml as the outer object asks for aggregation, which the class must refuse without
  // handing out a pointer.
  EXPECT_EQ(CLASS_E_NOAGGREGATION, CoCreateInstance(CLSID_CMultiLanguage, ml, 0x17, IID_IMultiLanguage, &p));
  EXPECT_EQ(nullptr, p);
}

TEST_F(MultiLanguageTest, TableListsTheJapaneseCodePagesFirstWithTheirNames) {
  const auto table = Table();
  ASSERT_GE(table.size(), 30u);
  EXPECT_EQ(932u, table[0].uiCodePage);
  EXPECT_EQ(u"shift_jis", std::u16string(table[0].wszWebCharset));
  EXPECT_EQ(u"日本語 (シフト JIS)", std::u16string(table[0].wszDescription));
  EXPECT_EQ(128, table[0].bGDICharset);

  // The family groups encodings of one script: euc-jp has its own code page 51932 but belongs to
  // family 932.
  struct Row {
    UINT cp;
    const char16_t* web;
    UINT family;
  };
  const Row rows[] = {{51932, u"euc-jp", 932},       {50220, u"iso-2022-jp", 932}, {65001, u"utf-8", 1200},
                      {1200, u"unicode", 1200},      {1201, u"unicodeFFFE", 1200}, {1252, u"windows-1252", 1252},
                      {28591, u"iso-8859-1", 1252},  {936, u"gb2312", 936},        {950, u"big5", 950},
                      {949, u"ks_c_5601-1987", 949}, {51949, u"euc-kr", 949},      {20127, u"us-ascii", 1252}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cp);
    bool found = false;
    for (const auto& info : table) {
      // The search does not stop at the first match, so every entry with this code page is
      // checked.
      if (info.uiCodePage != r.cp) {
        continue;
      }
      found = true;
      EXPECT_EQ(std::u16string(r.web), std::u16string(info.wszWebCharset));
      EXPECT_EQ(r.family, info.uiFamilyCodePage);
      EXPECT_NE(0, info.wszDescription[0]);
    }
    EXPECT_TRUE(found);
  }

  std::set<UINT> codePages;
  // insert reports false for a value already present, so a code page listed twice fails and is
  // printed.
  for (const auto& info : table) EXPECT_TRUE(codePages.insert(info.uiCodePage).second) << info.uiCodePage;
}

TEST_F(MultiLanguageTest, EveryCodePageOfTheTableConvertsAsciiMarkup) {
  // Quotes, angle brackets, digits and a CR LF pair have to survive in every listed code page,
  // since markup depends on them.
  const std::u16string text = u"<p class=\"a\">Hello, world 123</p>\r\n";
  for (const auto& info : Table()) {
    SCOPED_TRACE(info.uiCodePage);
    const auto bytes = Encode(info.uiCodePage, text);
    ASSERT_TRUE(bytes);
    const auto back = Decode(info.uiCodePage, *bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(text, *back);
  }
}

TEST_F(MultiLanguageTest, EnumeratorFetchesInPiecesAndFilters) {
  UINT count = 0;
  ml->GetNumberOfCodePageInfo(&count);
  IEnumCodePage* en = nullptr;
  ASSERT_EQ(S_OK, ml->EnumCodePages(0, &en));
  MIMECPINFO two[2];
  ULONG fetched = 0;
  EXPECT_EQ(S_OK, en->Next(2, two, &fetched));
  EXPECT_EQ(2u, fetched);
  // Two entries are read and count - 3 are skipped, which leaves exactly one for the next call.
  EXPECT_EQ(S_OK, en->Skip(count - 3));
  std::vector<MIMECPINFO> rest(5);
  // Asking for more than remains delivers what there is: one entry of the five, with S_FALSE to
  // mark the shortfall.
  EXPECT_EQ(S_FALSE, en->Next(5, rest.data(), &fetched));
  EXPECT_EQ(1u, fetched);
  EXPECT_EQ(S_OK, en->Reset());
  EXPECT_EQ(S_OK, en->Next(1, two, &fetched));
  EXPECT_EQ(932u, two[0].uiCodePage);
  en->Release();

  // A filter that matches nothing still gives a working enumerator, which is simply empty.
  ASSERT_EQ(S_OK, ml->EnumCodePages(0x80000000, &en));
  EXPECT_EQ(S_FALSE, en->Next(1, two, &fetched));
  EXPECT_EQ(0u, fetched);
  en->Release();
}

// One text that must come back unchanged after encoding and decoding in the given code page.
struct RoundTrip {
  UINT cp;
  std::u16string text;
  std::string bytes;  // the exact encoding when it is pinned, else empty
};

TEST_F(MultiLanguageTest, CharsetsRoundTripTheirCharacters) {
  // The last two Japanese variants differ in how they mark halfwidth katakana: 50221 writes ｶﾀ as
  // "6@" after the escape ESC ( I, while 50222 puts the same two bytes between 0x0E and 0x0F. No
  // such kana appear in the 50220 rows, because that code page widens them and the text would not
  // come back the same. The UTF-16 rows give an explicit length, since their bytes contain NULs.
  const RoundTrip cases[] = {
      {932, u"ＨＴＭＬ分析・編集 ｶﾀｶﾅ ①Ⅱ㈱髙﨑～∥－￢\\", ""},
      {932, u"①髙～ｶ\\", "\x87\x40\xfb\xfc\x81\x60\xb6\x5c"},
      {51932, u"ＨＴＭＬ分析・編集 ｶﾀｶﾅ ①髙～", ""},
      {51932, u"ｶ～", "\x8e\xb6\xa1\xc1"},
      {20932, u"日本語のテキスト", ""},
      {50220, u"日本語", "\x1b$BF|K\\8l\x1b(B"},
      {50221, u"漢ｶﾀ字", "\x1b$B4A\x1b(I6@\x1b$B;z\x1b(B"},
      {50221, u"ｶa", "\x1b(I6\x1b(Ba"},
      {50222, u"漢ｶﾀ字", "\x1b$B4A\x1b(B\x0e" "6@\x0f\x1b$B;z\x1b(B"},

      {65001, u"日本語 😀 é", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80 \xc3\xa9"},
      {1200, u"a😀", std::string("a\0\x3d\xd8\x00\xde", 6)},
      {1201, u"a😀", std::string("\0a\xd8\x3d\xde\x00", 6)},
      {1252, u"café € “quotes” —", "caf\xe9 \x80 \x93quotes\x94 \x97"},
      {28591, u"café", "caf\xe9"},
      {936, u"简体中文，编辑", ""},
      {54936, u"简体中文😀", ""},
      {950, u"繁體中文，編輯", ""},
      {949, u"한국어 편집", ""},
      {51949, u"한국어 편집", ""},
      {1251, u"Привет", ""},
      {20127, u"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const auto bytes = Encode(c.cp, c.text);
    ASSERT_TRUE(bytes);
    // Rows without pinned bytes check only that the text survives the round trip.
    if (!c.bytes.empty()) {
      EXPECT_EQ(Hex(c.bytes), Hex(*bytes));
    }
    const auto back = Decode(c.cp, *bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(c.text, *back);
  }
}

// The input returns to ASCII with ESC ( B and switches back to kanji at once, with no character in
// between. Such a sequence arises when separately encoded pieces are joined, and must read as
// continuous text.
TEST_F(MultiLanguageTest, JisReadersAcceptAnEscapeRightAfterAnother) {
  for (UINT cp : {50220u, 50221u}) {
    SCOPED_TRACE(cp);
    // The "?" stands in for a failed decoding, so that case shows up as a plain mismatch.
    EXPECT_EQ(u"漢字", Decode(cp, "\x1b$B4A\x1b(B\x1b$B;z\x1b(B").value_or(u"?"));
  }
}

TEST_F(MultiLanguageTest, JisWithoutKatakanaWritesHalfwidthKanaAsFullwidth) {
  // Each pair gives the text written and the text read back. In the second, six halfwidth
  // characters become three, because each voicing mark merges with the kana before it. The dash in
  // the last has no place in this code page and turns into its decimal reference, while the wave
  // dash next to it is kept.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"ｶﾀｶﾅ｡", u"カタカナ。"},
      {u"ｶﾞﾊﾟｳﾞ", u"ガパヴ"},  // marks join their kana
      {u"ﾞ", u"゛"},           // a mark alone
      {u"—～", u"&#8212;～"},  // nothing else is mapped one way
  };
  for (const auto& [text, wide] : cases) {
    const auto bytes = Encode(50220, text, MLCONVCHARF_NCR_ENTITIZE);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(wide, Decode(50220, *bytes).value_or(u"?"));
  }
}

// The default-ignorable characters (zero width space and joiner, byte order mark, soft hyphen,
// variation selector, word joiner, directional marks, tag) are characters like any other: a
// code page that cannot hold one fails plainly and writes a reference on request.
TEST_F(MultiLanguageTest, DefaultIgnorableCharactersAreNeverDropped) {
  const struct {
    std::u16string character;
    std::string reference;
  } ignorables[] = {
      {u"\u200B", "&#8203;"}, {u"\u200D", "&#8205;"}, {u"\uFEFF", "&#65279;"},
      {u"\u00AD", "&#173;"},  {u"\uFE0F", "&#65039;"}, {u"\u2060", "&#8288;"},
      {u"\u200E", "&#8206;"}, {u"\u202E", "&#8238;"}, {u"\U000E0001", "&#917505;"},
  };
  for (const UINT cp : {932u, 51932u, 50220u, 1252u}) {
    for (const auto& c : ignorables) {
      SCOPED_TRACE(testing::Message() << cp << " " << c.reference);
      // Of all the combinations tried, this is the one where the character itself can be written.
      const bool held = cp == 1252 && c.character == u"\u00AD";  // windows-1252 has the soft hyphen
      // Without the flag the conversion must succeed exactly when the character is held; success
      // in any other case would mean it was lost silently.
      EXPECT_EQ(held, Encode(cp, u"A" + c.character + u"B").has_value());
      const auto bytes = Encode(cp, u"A" + c.character + u"B", MLCONVCHARF_NCR_ENTITIZE);
      ASSERT_TRUE(bytes);
      // The literal is split after \xad because B is a hexadecimal digit and would otherwise be
      // read as part of the escape.
      EXPECT_EQ(Hex(held ? "A\xad" "B" : "A" + c.reference + "B"), Hex(*bytes));
    }
  }
}

TEST_F(MultiLanguageTest, UnencodableCharactersFailPlainlyAndBecomeReferencesOnRequest) {
  struct Case {
    UINT cp;
    std::u16string text;
    std::string entitized;
  };
  // References use the decimal code point, so the surrogate pair of U+1F600 gives the single
  // number 128512, while a lone 0xD83D gives its own value 55357. In the 50220 row the output goes
  // back to ASCII before the reference and enters kanji mode again after it, since the reference
  // would otherwise be read as double-byte text.
  const Case cases[] = {
      {1252, u"a漢b", "a&#28450;b"},
      {932, u"x😀y", "x&#128512;y"},  // one reference for the pair
      {28591, u"€", "&#8364;"},
      {20127, u"é", "&#233;"},
      {65001, std::u16string(u"a") + char16_t(0xD83D) + u"b", "a&#55357;b"},  // a lone surrogate
      {50220, u"漢😀字", "\x1b$B4A\x1b(B&#128512;\x1b$B;z\x1b(B"},
      {50222, u"ｶ¢", "\x0e" "6\x0f&#162;"},  // nothing beyond JIS X 0208 and the katakana
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    // Without the flag one unencodable character fails the whole text, and no partial result is
    // returned.
    EXPECT_FALSE(Encode(c.cp, c.text));
    const auto bytes = Encode(c.cp, c.text, MLCONVCHARF_NCR_ENTITIZE);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Hex(c.entitized), Hex(*bytes));
  }
  DWORD mode = 0;
  UINT size = 0;
  // A flag value the service does not implement is reported, not ignored.
  EXPECT_EQ(E_NOTIMPL, ml2->ConvertStringFromUnicodeEx(&mode, 932, u"a", nullptr, nullptr, &size, 4, u""));
}

TEST_F(MultiLanguageTest, UndecodableBytesFailTheConversion) {
  // The rows cover sequences cut short (0xE6 0x97 lacks its third byte), a lead byte with a wrong
  // trail byte (0x82 0x20), half of a UTF-16 unit, and a byte above the 7-bit range.
  const std::pair<UINT, std::string> cases[] = {
      {65001, "ok\xff"},  {65001, "\xe6\x97"}, {932, "\x82"}, {932, "a\x82\x20"},
      {51932, "\xa4"},    {1200, "a"},         {20127, "\x80"},
  };
  for (const auto& [cp, bytes] : cases) {
    SCOPED_TRACE(cp);
    EXPECT_FALSE(Decode(cp, bytes));
  }
}

TEST_F(MultiLanguageTest, MeasuredCallsAnswerSizesAndRefuseShortBuffers) {
  DWORD mode = 0;
  UINT size = 0;
  // No source size: the text ends at its NUL.
  ASSERT_EQ(S_OK, ml->ConvertStringFromUnicode(&mode, 932, u"日本", nullptr, nullptr, &size));
  EXPECT_EQ(4u, size);
  char small[3];
  // The two kanji need four bytes, so a buffer of three is refused even though the first character
  // would fit.
  size = 3;
  EXPECT_EQ(E_FAIL, ml->ConvertStringFromUnicode(&mode, 932, u"日本", nullptr, small, &size));

  size = 0;
  ASSERT_EQ(S_OK, ml->ConvertStringToUnicode(&mode, 932, "\x93\xfa\x96\x7b", nullptr, nullptr, &size));
  // The size counts UTF-16 units: four Shift_JIS bytes make two characters.
  EXPECT_EQ(2u, size);

  // An embedded NUL is converted when the size is given.
  const std::u16string withNul(u"a\0b", 3);
  const auto bytes = Encode(65001, withNul);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string("a\0b", 3), *bytes);
  EXPECT_EQ(withNul, Decode(65001, *bytes).value_or(u""));

  // Empty texts convert to nothing, even without a source pointer; a size needs one.
  EXPECT_EQ("", Encode(932, u"").value_or("x"));
  EXPECT_EQ(u"", Decode(932, "").value_or(u"x"));
  UINT zero = 0;
  // A leftover value, so that the zero checked below must have been written by the call.
  size = 9;
  EXPECT_EQ(S_OK, ml->ConvertStringToUnicode(&mode, 50220, nullptr, &zero, nullptr, &size));
  EXPECT_EQ(0u, size);
  size = 9;
  EXPECT_EQ(S_OK, ml->ConvertStringFromUnicode(&mode, 50221, nullptr, &zero, nullptr, &size));
  EXPECT_EQ(0u, size);
  UINT one = 1;
  EXPECT_EQ(E_INVALIDARG, ml->ConvertStringToUnicode(&mode, 932, nullptr, &one, nullptr, &size));
  // With neither a text nor a size there is no terminator to look for, so the arguments are
  // invalid.
  EXPECT_EQ(E_INVALIDARG, ml->ConvertStringFromUnicode(&mode, 932, nullptr, nullptr, nullptr, &size));
}

TEST_F(MultiLanguageTest, UnknownCodePagesAreNotSupported) {
  DWORD mode = 0;
  // Starts at a non-zero value to show that the size is cleared for an unknown code page.
  UINT size = 7;
  EXPECT_EQ(S_FALSE, ml->ConvertStringFromUnicode(&mode, 12345, u"a", nullptr, nullptr, &size));
  EXPECT_EQ(0u, size);
  EXPECT_EQ(S_FALSE, ml->ConvertStringToUnicode(&mode, 12345, "a", nullptr, nullptr, &size));
  // Here the source code page is known and only the destination is not, which is enough for
  // S_FALSE.
  EXPECT_EQ(S_FALSE, ml->ConvertString(&mode, 932, 12345, reinterpret_cast<const BYTE*>("a"), nullptr, nullptr,
                                       &size));
  MIMECPINFO info;
  EXPECT_EQ(E_FAIL, ml2->GetCodePageInfo(12345, 0, &info));
}

TEST_F(MultiLanguageTest, ConvertStringGoesBetweenCodePages) {
  const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
  DWORD mode = 0;
  UINT srcSize = static_cast<UINT>(sjis.size());
  UINT size = 0;
  const auto* src = reinterpret_cast<const BYTE*>(sjis.data());
  ASSERT_EQ(S_OK, ml->ConvertString(&mode, 932, 51932, src, &srcSize, nullptr, &size));
  std::string out(size, '\0');
  ASSERT_EQ(S_OK, ml->ConvertString(&mode, 932, 51932, src, &srcSize, reinterpret_cast<BYTE*>(out.data()), &size));
  // The same three kanji take two bytes each in EUC-JP as well, with different values.
  EXPECT_EQ(Hex("\xc6\xfc\xcb\xdc\xb8\xec"), Hex(out));
  // A character the destination cannot hold fails the conversion.
  srcSize = static_cast<UINT>(sjis.size());
  EXPECT_EQ(E_FAIL, ml->ConvertString(&mode, 932, 1252, src, &srcSize, nullptr, &size));
}

TEST_F(MultiLanguageTest, CodePageAndCharsetInformation) {
  MIMECPINFO info;
  ASSERT_EQ(S_OK, ml2->GetCodePageInfo(50220, 0x411, &info));
  EXPECT_EQ(u"iso-2022-jp", std::u16string(info.wszWebCharset));
  EXPECT_EQ(932u, info.uiFamilyCodePage);

  // The family goes to uiCodePage and the exact encoding to uiInternetEncoding: "EUC-JP" gives 932
  // and 51932.
  struct Case {
    const char16_t* name;
    UINT family;
    UINT encoding;
  };
  const Case cases[] = {{u"Shift_JIS", 932, 932},   {u"x-sjis", 932, 932},        {u"windows-31j", 932, 932},
                        {u"EUC-JP", 932, 51932},     {u"iso-2022-jp", 932, 50220}, {u"UTF-8", 1200, 65001},
                        {u"utf-16le", 1200, 1200},   {u"latin1", 1252, 28591},     {u"ks_c_5601-1987", 949, 949}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    // A BSTR carries its length in front of the text, so a plain literal cannot be passed in its
    // place.
    BSTR name = SysAllocString(c.name);
    MIMECSETINFO cs;
    ASSERT_EQ(S_OK, ml2->GetCharsetInfo(name, &cs));
    EXPECT_EQ(c.family, cs.uiCodePage);
    EXPECT_EQ(c.encoding, cs.uiInternetEncoding);
    // The name comes back as the caller spelled it: "x-sjis" is not replaced by "shift_jis".
    EXPECT_EQ(std::u16string(c.name), std::u16string(cs.wszCharset));
    SysFreeString(name);
  }
  for (const char16_t* bad : {u"", u"no-such-charset", u"日本語"}) {
    BSTR name = SysAllocString(bad);
    MIMECSETINFO cs;
    EXPECT_EQ(E_FAIL, ml2->GetCharsetInfo(name, &cs));
    SysFreeString(name);
  }
}

// Short samples of Japanese prose in markup, as a page without a declaration begins.
const char16_t* const kJapaneseSamples[] = {
    u"<p class=\"para\">日本語</p>",
    u"<html><head><title>テスト</title></head><body><p>こんにちは。今日は良い天気です。</p></body></html>",
    u"<p class=\"para\">ＨＴＭＬ分析・編集の説明です。</p>",
    u"<div>漢字とかな</div>",
};

TEST_F(MultiLanguageTest, DetectsShortJapaneseSamples) {
  for (const char16_t* sample : kJapaneseSamples) {
    for (UINT cp : {932u, 51932u, 50220u, 65001u}) {
      SCOPED_TRACE(Utf16ToUtf8(sample));
      SCOPED_TRACE(cp);
      const auto bytes = Encode(cp, sample);
      ASSERT_TRUE(bytes);
      const auto found = Detect(*bytes);
      ASSERT_FALSE(found.empty());
      // The first entry is taken as the best guess, and it must be the code page the sample was
      // encoded in.
      EXPECT_EQ(cp, found[0].nCodePage);
      // UTF-8 is not tied to one language, so its guess carries language 0, unlike the Japanese
      // encodings.
      EXPECT_EQ(cp == 65001 ? 0u : 0x411u, found[0].nLangID);
    }
  }
}

TEST_F(MultiLanguageTest, DetectionOfOtherTexts) {
  EXPECT_EQ(20127u, Detect("<p>plain text</p>").at(0).nCodePage);
  EXPECT_EQ(1200u, Detect(std::string("\xff\xfe<\0p\0", 6)).at(0).nCodePage);
  EXPECT_EQ(1201u, Detect(std::string("\xfe\xff\0<\0p", 6)).at(0).nCodePage);
  // A cut last character does not spoil a UTF-8 sample.
  EXPECT_EQ(65001u, Detect("<p>\xe6\x97\xa5\xe6\x9c").at(0).nCodePage);

  // The literal is broken after \xe9 because the following e would extend the hexadecimal escape.
  const std::string french =
      "<p>Le caf\xe9 de la gare est ferm\xe9 le dimanche. Cr\xe8me br\xfbl\xe9"
      "e et th\xe9 \xe0 volont\xe9 pour les \xe9l\xe8ves.</p>";
  const auto found = Detect(french);
  ASSERT_FALSE(found.empty());
  // The accented letters used here have the same bytes in both code pages, so either answer is
  // correct.
  EXPECT_TRUE(found[0].nCodePage == 1252 || found[0].nCodePage == 28591) << found[0].nCodePage;

  INT size = 0;
  INT n = 1;
  DetectEncodingInfo info;
  EXPECT_EQ(S_FALSE, ml2->DetectInputCodepage(0, 0, "", &size, &info, &n));
  // An empty input yields no guess, and the count drops from the offered 1 to 0.
  EXPECT_EQ(0, n);
}

TEST_F(MultiLanguageTest, PreferenceBreaksATieBetweenShiftJisAndEuc) {
  // 0xE4 0xE4 is a kanji in Shift_JIS and in EUC-JP alike; the preferred code page decides.
  const std::string bytes = "<p>\xe4\xe4\xe4\xe4</p>";
  const auto asSjis = Decode(932, bytes);
  const auto asEuc = Decode(51932, bytes);
  // Both readings must succeed first; otherwise validity alone could settle the guess and the
  // preference would not be tested.
  ASSERT_TRUE(asSjis && asEuc);
  EXPECT_EQ(932u, Detect(bytes, 932).at(0).nCodePage);
  EXPECT_EQ(51932u, Detect(bytes, 51932).at(0).nCodePage);
}

TEST_F(MultiLanguageTest, RandomBytesNeverBreakDecodingOrDetection) {
  // A fixed seed repeats the same bytes in every run, so a failure can be reproduced.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very short
    // cycles.
    return static_cast<char>(seed >> 16);
  };
  const auto table = Table();
  for (int round = 0; round < 20; ++round) {
    // Lengths run from 1 byte to 1 + 19 * 37 = 704, odd and even alike, so two-byte encodings also
    // meet a cut last unit.
    std::string bytes(static_cast<std::size_t>(1 + round * 37), '\0');
    for (char& c : bytes) c = next();
    for (const auto& info : table) {
      DWORD mode = 0;
      UINT srcSize = static_cast<UINT>(bytes.size());
      UINT size = 0;
      const HRESULT hr = ml->ConvertStringToUnicode(&mode, info.uiCodePage, bytes.data(), &srcSize, nullptr, &size);
      // Bad bytes may only give E_FAIL; S_FALSE would mean that a listed code page is not
      // supported.
      EXPECT_TRUE(hr == S_OK || hr == E_FAIL);
      if (hr == S_OK) {
        const auto text = Decode(info.uiCodePage, bytes);
        ASSERT_TRUE(text);
        // A successful measurement is a promise: the real conversion must also succeed and give
        // the same length.
        EXPECT_EQ(size, text->size());
      }
    }
    std::vector<DetectEncodingInfo> found(3);
    INT size = static_cast<INT>(bytes.size());
    INT n = 3;
    const HRESULT hr = ml2->DetectInputCodepage(0, 0, bytes.data(), &size, found.data(), &n);
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE);
    // The number of guesses must not exceed the room offered, or entries would be written past the
    // vector's end.
    EXPECT_LE(n, 3);
  }
}

}  // namespace
