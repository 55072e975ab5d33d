// Opening a page: the charset decision, the META declaration, the XML prolog and the working
// copy; and the charset tag's removal on save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "foundation/CharsetChoice.h"
#include "document/StartUp.h"
#include "platform/base/ServiceSlot.h"
#include "platform/engine/dom/Document.h"
#include "source/SourceCont.h"
#include "text/MLangConv.h"

namespace {

std::u16string S(const CString& text) { return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// The program's chooser as the tests answer it: every question is counted, and the answer is
// s_answer, or Cancel without one. UI (test) thread only.
int s_asked = 0;
const char16_t* s_answer = nullptr;
BOOL AnswerChooser(CWnd*, CString& charset, UINT&) {
  ++s_asked;
  if (!s_answer) return FALSE;
  charset = s_answer;
  return TRUE;
}

class SourceContTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    s_asked = 0;
    s_answer = nullptr;
    ASSERT_GT(m_conv.CreateMLang(), 0u);
    m_dir = std::filesystem::temp_directory_path() / ("qv_sourcecont_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::u16string Path(const char* name) const { return (m_dir / name).u16string(); }
  // Writes the text encoded in the charset (with a byte-order mark first when asked).
  std::u16string Write(const char* name, const char16_t* text, const char16_t* charset, const std::string& bom = "") {
    CByteArray bytes;
    EXPECT_TRUE(m_conv.EncodeToCharset(CString(text), charset, bytes));
    std::ofstream out(m_dir / name, std::ios::binary);
    out << bom;
    out.write(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    return Path(name);
  }
  CString ReadBack(const char* name, const char16_t* charset) {
    std::ifstream in(m_dir / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CString text;
    m_conv.DecodeFromCharset(bytes.data(), charset, static_cast<UINT>(bytes.size()), text);
    return text;
  }

  std::filesystem::path m_dir;
  CMLangConv m_conv;
  ScopedServiceOverride<CharsetChooser> m_chooser{g_charsetChooser, &AnswerChooser};
};

}  // namespace

TEST_F(SourceContTest, CharsetComesFromTheDeclarationsAndAPageWithoutOneGetsAMeta) {
  struct Case {
    const char* name;
    const char16_t* page;
    const char16_t* encodeAs;
    const char16_t* charset;  // as opening reports it
    const char16_t* kept;     // the container's text afterwards
  } cases[] = {
      {"utf8.html", u"<html><head><meta charset=\"UTF-8\"><title>日本</title></head><body>語</body></html>", u"utf-8",
       u"UTF-8", u"<html><head><meta charset=\"UTF-8\"><title>日本</title></head><body>語</body></html>"},
      {"sjis.html",
       u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head><body>日本語</body></html>",
       u"Shift_JIS", u"Shift_JIS",
       u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head><body>日本語</body></html>"},
      {"euc.html", u"<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=EUC-JP\"></HEAD><BODY>漢字</BODY></HTML>",
       u"euc-jp", u"EUC-JP",
       u"<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=EUC-JP\"></HEAD><BODY>漢字</BODY></HTML>"},
      {"jis.html", u"<html><head><meta charset=iso-2022-jp></head><body>かな</body></html>", u"iso-2022-jp",
       u"iso-2022-jp", u"<html><head><meta charset=iso-2022-jp></head><body>かな</body></html>"},
      {"xhtml.html",
       u"<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
       u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html><head><title>t</title></head><body>表</body></html>",
       u"euc-jp", u"EUC-JP",
       u"<html><head><META http-equiv=Content-Type content='text/html; charset=EUC-JP'><title>t</title></head><body>表</body></html>"},
  };
  for (const Case& c : cases) {
    const std::u16string path = Write(c.name, c.page, c.encodeAs);
    CSourceCont cont;
    CString charset;
    ASSERT_EQ(cont.LoadDocument(path.c_str(), Path("work.html").c_str(), charset), 1) << c.name;
    EXPECT_EQ(s_asked, 0) << c.name;
    EXPECT_EQ(S(charset), c.charset) << c.name;
    EXPECT_EQ(S(cont.text), c.kept) << c.name;
    // The working copy holds the kept text in the page's charset.
    EXPECT_EQ(S(ReadBack("work.html", c.charset)), c.kept) << c.name;
  }
}

TEST_F(SourceContTest, APageWithoutDeclarationAsksAndTheChoiceIsDeclaredAfterHead) {
  const std::u16string path = Write("plain.html", u"<html><head><title>x</title></head><body>日本</body></html>", u"Shift_JIS");
  CSourceCont cont;
  s_answer = u"Shift_JIS";
  CString charset;
  ASSERT_EQ(cont.LoadDocument(path.c_str(), Path("work.html").c_str(), charset), 1);
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(S(charset), u"Shift_JIS");
  EXPECT_EQ(cont.text, CString(u"<html><head><META http-equiv=Content-Type content='text/html; charset=Shift_JIS'>"
                               u"<title>x</title></head><body>日本</body></html>"));
}

TEST_F(SourceContTest, FailedOpeningsKeepThePreviousText) {
  const std::u16string plain = Write("plain.html", u"<html><head></head><body>a</body></html>", u"utf-8");
  const std::u16string unknown =
      Write("unknown.html", u"<html><head><meta charset=\"x-no-such-set\"></head><body>a</body></html>", u"utf-8");
  const std::u16string good =
      Write("good.html", u"<html><head><meta charset=\"utf-8\"></head><body>ok</body></html>", u"utf-8");
  CSourceCont cont;
  s_answer = nullptr;  // cancelled
  CString charset;
  ASSERT_EQ(cont.LoadDocument(good.c_str(), Path("work.html").c_str(), charset), 1);
  const CString before = cont.text;
  EXPECT_EQ(cont.LoadDocument(plain.c_str(), Path("work.html").c_str(), charset), 0);
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(cont.LoadDocument(unknown.c_str(), Path("work.html").c_str(), charset), 0);
  EXPECT_EQ(s_asked, 1);  // an unknown name fails without asking
  EXPECT_EQ(cont.LoadDocument(Path("missing.html").c_str(), Path("work.html").c_str(), charset), 0);
  // A working copy that cannot be written fails the opening instead of showing a stale page.
  EXPECT_EQ(cont.LoadDocument(good.c_str(), Path("no/such/dir/work.html").c_str(), charset), 0);
  EXPECT_EQ(cont.text, before);
  CString out;
  EXPECT_EQ(cont.ReadWithCharset(out, Path("missing.html").c_str(), charset), -2);
  EXPECT_EQ(cont.ReadWithCharset(out, unknown.c_str(), charset), -1);
  EXPECT_EQ(cont.ReadWithCharset(out, plain.c_str(), charset), -3);
}

// The container's reading of a page's charset: a mark first (the declared name kept when it
// names the mark's code page), then the analyser's META or XML declaration, then any
// charset= of the text; an unknown name or none at all refuses, saying why.
TEST_F(SourceContTest, ReadingDecidesTheCharsetFromMarkDeclarationOrText) {
  struct Case {
    const char* name;
    const char16_t* page;
    const char16_t* encodeAs;
    std::string bom;
    int result;
    const char16_t* charset;  // as reading reports it
    const char16_t* refusal;  // a part of the reason; nullptr when read
  } cases[] = {
      {"mark-same.html", u"<meta charset=\"UTF-8\"><p>日本</p>", u"utf-8", "\xEF\xBB\xBF", 0, u"UTF-8", nullptr},
      {"mark-other.html", u"<meta charset=\"Shift_JIS\"><p>日本</p>", u"utf-8", "\xEF\xBB\xBF", 0, u"utf-8", nullptr},
      {"zeros.html", u"<html><head></head><body>日本</body></html>", u"unicode", "", 0, u"unicode", nullptr},
      {"xml.html", u"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><html><body>日本</body></html>", u"euc-jp", "", 0,
       u"EUC-JP", nullptr},
      {"meta-over-xml.html",
       u"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><html><head><meta http-equiv=\"Content-Type\" "
       u"content=\"text/html; charset=Shift_JIS\"></head><body>日本</body></html>",
       u"Shift_JIS", "", 0, u"Shift_JIS", nullptr},
      {"text.html", u"<html><head><script charset='euc-jp' src='a.js'></script></head><body>日本</body></html>",
       u"euc-jp", "", 0, u"euc-jp", nullptr},
      {"unknown.html", u"<meta charset=\"x-no-such-set\"><p>a</p>", u"utf-8", "", -1, u"",
       u"文字セット「x-no-such-set」は扱えないため"},
      {"none.html", u"<p>日本</p>", u"utf-8", "", -3, u"", u"を読み込むための文字セットがわかりません！"},
      // Only the body names it, after Japanese text that is no Shift_JIS: the whole page is searched.
      {"late.html", u"<html><head><title>日本語</title></head><body><p>日本語の文章です。</p><p charset=\"euc-jp\">x</p></body></html>",
       u"euc-jp", "", 0, u"euc-jp", nullptr},
      {"late-utf8.html", u"<html><head></head><body><p>日本語の文章です。</p><p>charset=\"utf-8\"</p></body></html>",
       u"utf-8", "", 0, u"utf-8", nullptr},
      // Declarations written in capitals are declarations.
      {"capitals.html", u"<META CHARSET=\"EUC-JP\"><p>日本</p>", u"euc-jp", "", 0, u"EUC-JP", nullptr},
      {"capital-content.html",
       u"<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; Charset=EUC-JP\"></head><body>日本</body></html>",
       u"euc-jp", "", 0, u"EUC-JP", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Write(c.name, c.page, c.encodeAs, c.bom);
    CSourceCont cont;
    CString text, charset;
    ASSERT_EQ(cont.ReadWithCharset(text, path.c_str(), charset), c.result);
    EXPECT_EQ(s_asked, 0);
    if (c.result != 0) {
      EXPECT_NE(S(cont.GetRefusal()).find(c.refusal), std::u16string::npos) << cont.GetRefusal().ToUtf8();
      EXPECT_NE(S(cont.GetRefusal()).find(Path(c.name)), std::u16string::npos);
      continue;
    }
    EXPECT_EQ(S(charset), c.charset);
    EXPECT_EQ(S(text), c.page);
    EXPECT_TRUE(cont.GetRefusal().IsEmpty());
    // The same from the bytes already read, given their text in the charset decided (after
    // the mark), or a text in another charset, which must not be taken.
    std::ifstream in(m_dir / c.name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CSourceCont::DecodedBytes inDecided{CString(c.charset), CString()};
    ASSERT_TRUE(m_conv.DecodePlainCharset(bytes.data() + c.bom.size(), c.charset,
                                          static_cast<UINT>(bytes.size() - c.bom.size()), inDecided.text));
    CSourceCont::DecodedBytes inAnother{CString(u"windows-1252"), CString(u"not the page")};
    for (CSourceCont::DecodedBytes* known : {&inDecided, &inAnother}) {
      CString fromBytes, fromBytesCharset;
      ASSERT_EQ(cont.ReadBytesWithCharset(fromBytes, bytes, path.c_str(), fromBytesCharset, known), 0);
      EXPECT_EQ(S(fromBytesCharset), c.charset);
      EXPECT_EQ(S(fromBytes), c.page);
    }
  }
  // Opening asks where reading refuses for want of a declaration, and a Cancel says so.
  CSourceCont cont;
  CString charset;
  EXPECT_EQ(cont.LoadWithCharsetChoice(Path("none.html").c_str(), charset), 0);
  EXPECT_EQ(s_asked, 1);
  EXPECT_NE(S(cont.GetRefusal()).find(u"文字セットが選ばれなかったため"), std::u16string::npos);
}

// A page read in a 16-bit charset is declared under the name pages use for it, which the
// engine and browsers read; the service's own names for the two byte orders are no such name.
TEST_F(SourceContTest, TheInsertedDeclarationUsesTheNamePagesUse) {
  struct Case {
    const char16_t* charset;
    const char16_t* declared;
  } cases[] = {
      {u"unicode", u"charset=utf-16'"},
      {u"unicodeFFFE", u"charset=utf-16'"},
      {u"shift_jis", u"charset=shift_jis'"},
      {u"utf-8", u"charset=utf-8'"},
  };
  for (const Case& c : cases) {
    CSourceCont cont;
    cont.text = u"<html><head></head><body>x</body></html>";
    CString declared;
    EXPECT_EQ(cont.SetMetaCharset(c.charset, declared), 1);
    EXPECT_NE(S(cont.text).find(c.declared), std::u16string::npos) << cont.text.ToUtf8();
  }
}

// A charset the user chooses must hold every byte of the page: one that does not would show
// "(?)" in their place and a save would write that over the file. The container refuses it,
// says why, and keeps its previous text; a charset that fits opens the page.
TEST_F(SourceContTest, AChosenCharsetThatDoesNotFitThePageIsRefused) {
  const std::u16string good =
      Write("good.html", u"<html><head><meta charset=\"utf-8\"></head><body>ok</body></html>", u"utf-8");
  // EUC-JP bytes of Japanese text are no UTF-8.
  const std::u16string plain = Write("plain.html", u"<html><head></head><body><p>日本語のテキスト</p></body></html>", u"euc-jp");
  CSourceCont cont;
  CString charset;
  ASSERT_EQ(cont.LoadDocument(good.c_str(), Path("work.html").c_str(), charset), 1);
  const CString before = cont.text;
  s_answer = u"utf-8";
  EXPECT_EQ(cont.LoadDocument(plain.c_str(), Path("work.html").c_str(), charset), 0);
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(cont.text, before);
  EXPECT_NE(S(cont.GetRefusal()).find(u"文字セット utf-8 として読めない文字を含みます"), std::u16string::npos)
      << cont.GetRefusal().ToUtf8();
  s_answer = u"euc-jp";
  ASSERT_EQ(cont.LoadDocument(plain.c_str(), Path("work.html").c_str(), charset), 1);
  EXPECT_NE(S(cont.text).find(u"<p>日本語のテキスト</p>"), std::u16string::npos);
  EXPECT_TRUE(cont.GetRefusal().IsEmpty());
}

// An empty file has nothing to decide a charset from and nothing to lose: it opens as UTF-8
// without asking, as it does at start-up.
TEST_F(SourceContTest, AnEmptyFileOpensWithoutAsking) {
  std::ofstream(m_dir / "empty.html", std::ios::binary);
  CSourceCont cont;
  CString charset, text;
  EXPECT_EQ(cont.ReadWithCharset(text, Path("empty.html").c_str(), charset), 0);
  EXPECT_EQ(S(charset), u"utf-8");
  ASSERT_EQ(cont.LoadDocument(Path("empty.html").c_str(), Path("work.html").c_str(), charset), 1);
  EXPECT_EQ(s_asked, 0);
  EXPECT_EQ(S(charset), u"utf-8");
  EXPECT_TRUE(cont.text.IsEmpty());
}

TEST_F(SourceContTest, Utf16PagesWithAByteOrderMarkAreDecodedByTheMark) {
  const std::u16string path =
      Write("utf16.html", u"<html><head><meta charset=\"UTF-16\"></head><body>日本語</body></html>", u"unicode", "\xff\xfe");
  CSourceCont cont;
  CString charset;
  ASSERT_EQ(cont.LoadDocument(path.c_str(), Path("work.html").c_str(), charset), 1);
  EXPECT_EQ(cont.text, CString(u"<html><head><meta charset=\"UTF-16\"></head><body>日本語</body></html>"));
  EXPECT_FALSE(charset.IsEmpty());
}

TEST_F(SourceContTest, EnsureMetaCharsetForXmlPagesOnly) {
  struct Case {
    const char16_t* text;
    const char16_t* documentCharset;
    const char16_t* result;
  } cases[] = {
      // Not XML: unchanged.
      {u"<!DOCTYPE html><html><head></head><body></body></html>", u"utf-8",
       u"<!DOCTYPE html><html><head></head><body></body></html>"},
      // XML declaration's encoding, prolog removed.
      {u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><html><head></head><body></body></html>", u"utf-8",
       u"<html><head><META http-equiv=Content-Type content='text/html; charset=Shift_JIS'></head><body></body></html>"},
      // An existing META is kept.
      {u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><html><head><meta charset=\"utf-8\"></head></html>", u"",
       u"<html><head><meta charset=\"utf-8\"></head></html>"},
      // Only an XHTML DOCTYPE: the document's charset, never an empty one.
      {u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"xhtml1-strict.dtd\"><html><head></head></html>",
       u"EUC-JP", u"<html><head><META http-equiv=Content-Type content='text/html; charset=EUC-JP'></head></html>"},
      {u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"xhtml1-strict.dtd\"><html><head></head></html>",
       u"", u"<html><head></head></html>"},
  };
  for (const Case& c : cases) {
    CSourceCont cont;
    CString result;
    cont.EnsureMetaCharset(c.text, result, c.documentCharset);
    EXPECT_EQ(S(result), c.result);
  }
}

TEST_F(SourceContTest, RemoveCharsetTagCutsTheWholeDeclaringTag) {
  struct Case {
    const char16_t* text;
    int removed;
    const char16_t* result;
  } cases[] = {
      {u"<head><META http-equiv=Content-Type content='text/html; charset=Shift_JIS'><title>t</title></head>", 1,
       u"<head><title>t</title></head>"},
      {u"<head>\r\n<meta charset=\"utf-8\">\r\n</head>", 1, u"<head>\r\n\r\n</head>"},
      {u"<head><title>charset</title></head>", 0, u"<head><title>charset</title></head>"},
  };
  for (const Case& c : cases) {
    CSourceCont cont;
    cont.text = c.text;
    EXPECT_EQ(cont.RemoveCharsetTag(), c.removed);
    EXPECT_EQ(S(cont.text), c.result);
  }
}

TEST_F(SourceContTest, PrologIsTheTextBeforeTheHtmlElement) {
  CSourceCont cont;
  cont.text = u"<?xml version=\"1.0\"?>\r\n<!-- c --><html><body></body></html>";
  cont.SplitProlog();
  EXPECT_EQ(cont.prolog, CString(u"<?xml version=\"1.0\"?>\r\n<!-- c -->"));
  CString encoding;
  EXPECT_EQ(cont.IsXmlDocument(encoding), 1);
  EXPECT_TRUE(encoding.IsEmpty());
  cont.StripProlog();
  EXPECT_EQ(S(cont.text), u"<html><body></body></html>");
  CSourceCont plain;
  plain.text = u"<html><body></body></html>";
  plain.SplitProlog();
  EXPECT_TRUE(plain.prolog.IsEmpty());
  EXPECT_EQ(plain.IsXmlDocument(encoding), 0);
}

// The working copy the design view opens keeps the line breaks beside tags inside preformatted
// text, scripts and style sheets: there they are shown, or end a line comment.
TEST_F(SourceContTest, TheWorkingCopyKeepsTheLinesOfPreformattedTextScriptsAndSheets) {
  const char16_t* kept[] = {
      u"<pre>first\n<b>bold</b>\nlast\n</pre>",
      u"<textarea>\nline one\nline two</textarea>",
      u"<script>// a comment ends at its line\n</script>",
      u"<style>\n/* sheet */\np { color: red }\n</style>",
  };
  std::u16string page = u"<html><head><meta charset=\"utf-8\">";
  page += kept[2];
  page += kept[3];
  page += u"</head>\n<body>\n";
  page += kept[0];
  page += kept[1];
  page += u"\n</body></html>";
  const std::u16string path = Write("pre.html", page.c_str(), u"utf-8");
  CSourceCont cont;
  CString charset;
  ASSERT_EQ(cont.LoadDocument(path.c_str(), Path("work.html").c_str(), charset), 1);
  EXPECT_EQ(S(cont.text), page);
  const std::u16string copy = S(ReadBack("work.html", u"utf-8"));
  for (const char16_t* part : kept) EXPECT_NE(copy.find(part), std::u16string::npos) << CString(part).ToUtf8();
}

// The design view reads the working copy as browsers read a page: a byte-order mark outranks
// the page's declaration. A page the opening read by its mark is copied with the mark, so that
// the design view reads it in the charset the source view shows it in, not in the one a UTF-8
// page with a mark declares, nor a 16-bit page by guessing.
TEST_F(SourceContTest, TheWorkingCopyOfAPageReadByItsMarkKeepsTheMark) {
  const struct {
    const char* name;
    const char16_t* text;
    const char16_t* charset;
    std::string mark;
  } cases[] = {
      {"utf-8 declaring shift_jis", u"<html><head><meta charset=\"shift_jis\"></head><body>日本語</body></html>", u"utf-8",
       "\xEF\xBB\xBF"},
      {"utf-8 declaring nothing", u"<html><head></head><body>日本語</body></html>", u"utf-8", "\xEF\xBB\xBF"},
      {"utf-16", u"<html><head></head><body>日本語</body></html>", u"unicode", "\xFF\xFE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Write("marked.html", c.text, c.charset, c.mark);
    CSourceCont cont;
    CString charset;
    ASSERT_EQ(cont.LoadDocument(path.c_str(), Path("work.html").c_str(), charset), 1);
    std::ifstream in(m_dir / "work.html", std::ios::binary);
    const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy.rfind(c.mark, 0), 0u);
    const std::u16string shown = engine::Document::DecodePage(copy);
    EXPECT_NE(shown.find(u"<body>日本語</body>"), std::u16string::npos) << CString(shown).ToUtf8();
  }
}
