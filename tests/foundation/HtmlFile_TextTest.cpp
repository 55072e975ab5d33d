// The file object's text layer: reading pages and style sheets in their charsets, writing
// text in a charset without ever leaving a half-written or emptied file, URL reading of
// file: URLs, and the new-page template.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/app/AppTestUtil.h"
#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "foundation/Reg.h"
#include "foundation/Settings.h"
#include "platform/engine/dom/Document.h"
#include "document/StartUp.h"
#include "platform/base/ServiceSlot.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"
#include "text/MLangConv.h"

namespace {

// The fixture page as it was written, with its own charset declaration.
CString ExpectedPage(const char* declared) {
  std::string page = ReadBytes(AppFixture("page.template.html"));
  page.replace(page.find("@CHARSET@"), 9, declared);
  return CString::FromUtf8(page);
}

class HtmlFileText : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    m_display->ClearModalRecord();
    m_display->SetModalHook(nullptr);
    setenv("QUORVANE_HOME", m_dir.path().c_str(), 1);
    RegistryReload();
    StartUp();
  }
  void TearDown() override {
    CHtmlFile::SetOverwriteBackup(TRUE);
    CHtmlFile::SetOverwriteBackupHook(nullptr);
  }
  CMLangConv& Service() { return HtmlFileCharsetService(); }

  TempFolder m_dir;
  CHeadlessDisplay* m_display = nullptr;
};

const struct {
  const char* file;
  const char* declared;
  const char16_t* charset;  // the service's name for writing it back
} kPages[] = {
    {"page-utf8.html", "utf-8", u"utf-8"},
    {"page-shift_jis.html", "shift_jis", u"shift_jis"},
    {"page-euc-jp.html", "euc-jp", u"euc-jp"},
    {"page-iso-2022-jp.html", "iso-2022-jp", u"iso-2022-jp"},
    {"page-utf16le-bom.html", "utf-16", u"unicode"},
};

TEST_F(HtmlFileText, EveryFixturePageReadsAsTheSameText) {
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.file);
    CString text;
    ASSERT_TRUE(CHtmlFile().ReadTextFile(text, CString::FromUtf8(AppFixture(page.file)), nullptr));
    EXPECT_EQ(text, ExpectedPage(page.declared));
  }
  // Nothing had to be asked.
  EXPECT_TRUE(m_display->ModalRecord().empty());
}

TEST_F(HtmlFileText, TextWrittenInEachCharsetReadsBackUnchanged) {
  const CString text = ExpectedPage("x");
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.file);
    const CString path = m_dir.Path(page.file);
    ASSERT_TRUE(CHtmlFile().WriteTextFile(path, text, Service(), page.charset));
    const std::string bytes = ReadBytes(path.ToUtf8());
    // No byte-order mark is written.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_NE(bytes.substr(0, 2), std::string("\xFF\xFE"));
    CString back;
    ASSERT_TRUE(Service().DecodeFromCharset(bytes.data(), page.charset, static_cast<UINT>(bytes.size()), back));
    EXPECT_EQ(back, text);
  }
  // The Japanese charsets write the fixture's own bytes.
  ASSERT_TRUE(CHtmlFile().WriteTextFile(m_dir.Path("sjis.html"), ExpectedPage("shift_jis"), Service(), u"shift_jis"));
  EXPECT_EQ(ReadBytes(m_dir.File("sjis.html")), ReadBytes(AppFixture("page-shift_jis.html")));
}

TEST_F(HtmlFileText, ABrokenPageReadsInTheCharsetItDeclaresWithItsBadBytesMarked) {
  CString text;
  ASSERT_TRUE(CHtmlFile().ReadTextFile(text, CString::FromUtf8(AppFixture("page-broken-utf8.html")), nullptr));
  // Everything around the bad bytes is intact.
  EXPECT_GE(text.Find(u"<h1>見出し：ひらがな・カタカナ・漢字</h1>"), 0);
  EXPECT_GE(text.Find(u"(?)"), 0);
  EXPECT_GE(text.Find(u"(?)(?)これは(?)日本語の段落です。"), 0) << text.ToUtf8();
}

TEST_F(HtmlFileText, PagesReadByNameTakeTheCharsetTheEngineWouldTake) {
  // A declaration in a comment does not count, nor one of a 16-bit charset in ASCII bytes:
  // the UTF-8 text reads as itself.
  const char* pages[] = {
      "<!-- <meta charset=\"shift_jis\"> --><p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</p>",
      "<meta charset=\"utf-16\"><p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</p>",
  };
  for (const char* page : pages) {
    WriteBytes(m_dir.File("p.html"), page);
    CString text;
    ASSERT_TRUE(CHtmlFile().ReadTextFile(text, m_dir.Path("p.html"), nullptr)) << page;
    EXPECT_GE(text.Find(u"<p>日本語</p>"), 0) << page << " read as " << text.ToUtf8();
  }
}

TEST_F(HtmlFileText, EmptyAndUnreadableFilesReadNothingWithoutAsking) {
  WriteBytes(m_dir.File("empty.css"), "");
  CString text(u"old");
  EXPECT_FALSE(CHtmlFile().ReadTextFile(text, m_dir.Path("empty.css"), nullptr));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(CHtmlFile().ReadTextFile(text, m_dir.Path("missing.css"), nullptr));
  // A folder cannot be read as a file.
  EXPECT_FALSE(CHtmlFile().ReadTextFile(text, CString::FromUtf8(m_dir.path()), nullptr));
  EXPECT_FALSE(CHtmlFile().ReadShiftJisFile(text, m_dir.Path("empty.css")));
  EXPECT_TRUE(m_display->ModalRecord().empty());
}

TEST_F(HtmlFileText, AnAtCharsetRuleCountsOnlyBeforeTheFirstBlock) {
  const struct {
    const char* css;
    bool found;
    const char16_t* charset;
  } cases[] = {
      {"@CHARSET \"EUC-JP\";\nh1 { color: red }", true, u"EUC-JP"},
      {"@charset 'shift_jis' ;a{}", true, u"shift_jis"},
      {"  @Charset  utf-8 ;b{}", true, u"utf-8"},
      // No block at all: the rule alone does not count.
      {"@charset \"utf-8\";", false, u""},
      {"a{} @charset \"utf-8\"; b{}", false, u""},
      // The first at-rule must be the charset rule.
      {"@import url(x.css); @charset \"utf-8\"; a{}", false, u""},
      {"@charset \"utf-8\" a{}", false, u""},
  };
  for (const auto& c : cases) {
    CString charset;
    EXPECT_EQ(CHtmlFile::FindCssCharset(c.css, static_cast<UINT>(std::strlen(c.css)), charset), c.found ? TRUE : FALSE)
        << c.css;
    if (c.found) {
      EXPECT_EQ(charset, CString(c.charset)) << c.css;
    }
  }
  // A style sheet whose rule names its charset is decoded in it.
  const CString css(u"@charset \"euc-jp\";\nh1:before { content: \"見出し\" }\n");
  ASSERT_TRUE(CHtmlFile().WriteTextFile(m_dir.Path("s.css"), css, Service(), u"euc-jp"));
  CString text;
  ASSERT_TRUE(CHtmlFile().ReadTextFile(text, m_dir.Path("s.css"), nullptr));
  EXPECT_EQ(text, css);
}

// The chooser as the user answers it in the next test: counted, and "euc-jp" picked.
int s_sheetAsked = 0;
BOOL PickEucJp(CWnd*, CString& charset, UINT& codePage) {
  ++s_sheetAsked;
  charset = u"euc-jp";
  codePage = 51932;
  return TRUE;
}

// A byte-order mark outranks a sheet's @charset rule (the bytes cannot be read otherwise), a
// sheet saved as UTF-16 without a mark is known by its zero bytes, and a rule naming a charset
// the service cannot read asks the user, after telling, instead of failing without a word.
TEST_F(HtmlFileText, TheMarkDecidesFirstAndAnUnreadableNameAsksTheUser) {
  ScopedServiceOverride<CharsetChooser> chooser(g_charsetChooser, &PickEucJp);
  CByteArray euc;
  ASSERT_TRUE(Service().EncodeToCharset(u"@charset \"x-no-such\";\np:before { content: \"日本\" }", u"euc-jp", euc));
  CByteArray sixteen;
  ASSERT_TRUE(Service().EncodeToCharset(u"p:before { content: \"日本\" }", u"unicode", sixteen));
  const struct {
    const char* what;
    std::string bytes;
    const char16_t* text;
    int asked;
  } cases[] = {
      {"utf-8 mark over @charset",
       "\xEF\xBB\xBF@charset \"shift_jis\";\np:before { content: \"\xE6\x97\xA5\xE6\x9C\xAC\" }",
       u"@charset \"shift_jis\";\np:before { content: \"日本\" }", 0},
      {"utf-16 without a mark",
       std::string(reinterpret_cast<const char*>(sixteen.GetData()), static_cast<size_t>(sixteen.GetSize())),
       u"p:before { content: \"日本\" }", 0},
      {"an @charset the service cannot read",
       std::string(reinterpret_cast<const char*>(euc.GetData()), static_cast<size_t>(euc.GetSize())),
       u"@charset \"x-no-such\";\np:before { content: \"日本\" }", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s_sheetAsked = 0;
    m_display->ClearModalRecord();
    WriteBytes(m_dir.File("s.css"), c.bytes);
    CString text;
    ASSERT_TRUE(CHtmlFile().ReadTextFile(text, m_dir.Path("s.css"), nullptr));
    EXPECT_EQ(text, CString(c.text)) << text.ToUtf8();
    EXPECT_EQ(s_sheetAsked, c.asked);
    // The user is told once before being asked, and only then.
    const auto told = m_display->ModalRecord();
    ASSERT_EQ(told.size(), static_cast<size_t>(c.asked));
    if (c.asked) EXPECT_NE(told[0].text.find(u"を読み込むための文字セットがわかりません！"), std::u16string::npos);
  }
}

// A read tells what a writer needs to give the file back as it was: its charset, its mark,
// its line ends, and whether every byte decoded (a text with "(?)" for bytes that did not
// must not be written back over them).
TEST_F(HtmlFileText, AReadTellsTheFormOfItsFileAndWhetherEveryByteDecoded) {
  CByteArray sixteen;
  ASSERT_TRUE(Service().EncodeToCharset(u"\uFEFFp{}\r\nq{}", u"unicode", sixteen));
  const struct {
    const char* what;
    std::string bytes;
    const char16_t* charset;
    bool mark;
    const char16_t* lineEnd;
    bool exact;
  } cases[] = {
      {"utf-8", "@charset \"utf-8\";\np{content:\"\xE6\x97\xA5\"}", u"utf-8", false, u"\n", true},
      {"utf-8 with a mark", "\xEF\xBB\xBFp{}\r\nq{}", u"utf-8", true, u"\r\n", true},
      {"utf-16 with a mark",
       std::string(reinterpret_cast<const char*>(sixteen.GetData()), static_cast<size_t>(sixteen.GetSize())),
       u"unicode", true, u"\r\n", true},
      {"old Mac line ends", "@charset \"shift_jis\";\rp{content:\"\x83\x5C\"}", u"shift_jis", false, u"\r", true},
      {"one line", "@charset \"utf-8\";p{}", u"utf-8", false, u"", true},
      {"Shift_JIS bytes under a utf-8 rule", "@charset \"utf-8\";\np{content:\"\x93\xFA\"}", u"utf-8", false,
       u"\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(m_dir.File("s.css"), c.bytes);
    CHtmlFile file;
    CString text;
    ASSERT_TRUE(file.ReadTextFile(text, m_dir.Path("s.css"), nullptr));
    const CHtmlFile::TextForm& form = file.LastReadForm();
    EXPECT_EQ(form.charset.ToUtf8(), CString(c.charset).ToUtf8());
    EXPECT_EQ(form.mark, c.mark);
    EXPECT_EQ(form.lineEnd, CString(c.lineEnd));
    EXPECT_EQ(form.exact, c.exact);
    EXPECT_EQ(text.Find(u"(?)") >= 0, !c.exact) << text.ToUtf8();
    // A failed read leaves no form of an earlier one behind.
    EXPECT_FALSE(file.ReadTextFile(text, m_dir.Path("missing.css"), nullptr));
    EXPECT_TRUE(file.LastReadForm().exact);
    EXPECT_TRUE(file.LastReadForm().charset.IsEmpty());
  }
}

TEST_F(HtmlFileText, FileUrlsAreReadFromTheirPaths) {
  std::filesystem::create_directories(m_dir.File("my sheets"));
  const CString css(u"@charset \"shift_jis\";\n/* 日本語の見出し */\nh1 { color: red }\n");
  ASSERT_TRUE(CHtmlFile().WriteTextFile(m_dir.Path("my sheets/a b.css"), css, Service(), u"shift_jis"));
  const CString url = CString(u"file://") + CString::FromUtf8(m_dir.path()) + u"/my%20sheets/a%20b.css";
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    CString text;
    const BOOL ok = how == 0   ? CHtmlFile().ReadTextFromHref(text, url, nullptr)
                    : how == 1 ? CHtmlFile().ReadTextFile(text, url, nullptr)
                               : CHtmlFile().ReadUrl(text, url, nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text, css);
  }
}

TEST_F(HtmlFileText, AWriteThatCannotBeEncodedKeepsTheOldFile) {
  const std::string page = m_dir.File("page.htm");
  WriteBytes(page, "old content");
  int backups = 0;
  CHtmlFile::SetOverwriteBackupHook([&](const CString&) { ++backups; });
  EXPECT_FALSE(CHtmlFile().WriteTextFile(CString::FromUtf8(page), u"新しい内容", Service(), u"x-no-such-charset"));
  EXPECT_FALSE(CHtmlFile().WriteCssFile(u"新しい内容", u"x-no-such-charset", (u"file://" + CString::FromUtf8(page))));
  EXPECT_EQ(ReadBytes(page), "old content");
  // Nothing was about to be overwritten, so nothing was backed up.
  EXPECT_EQ(backups, 0);
  // Characters a charset lacks become character references rather than failing the write.
  ASSERT_TRUE(CHtmlFile().WriteTextFile(CString::FromUtf8(page), u"漢字と€", Service(), u"shift_jis"));
  CString back;
  const std::string bytes = ReadBytes(page);
  ASSERT_TRUE(Service().DecodeFromCharset(bytes.data(), u"shift_jis", static_cast<UINT>(bytes.size()), back));
  EXPECT_EQ(back, CString(u"漢字と&#8364;")) << back.ToUtf8();
}

TEST_F(HtmlFileText, AStyleSheetWriteTurnsTheOverwriteBackupOn) {
  CHtmlFile::SetOverwriteBackup(FALSE);
  std::vector<std::string> backedUp;
  CHtmlFile::SetOverwriteBackupHook([&](const CString& path) { backedUp.push_back(path.ToUtf8()); });
  WriteBytes(m_dir.File("a.css"), "old");
  const CString url = u"file://" + m_dir.Path("a.css");
  ASSERT_TRUE(CHtmlFile().WriteCssFile(u"h1 { color: red }", u"utf-8", url));
  EXPECT_TRUE(CHtmlFile::IsOverwriteBackupOn());
  EXPECT_EQ(ReadBytes(m_dir.File("a.css")), "h1 { color: red }");
  ASSERT_EQ(backedUp.size(), 1u);
  EXPECT_EQ(backedUp[0], m_dir.File("a.css"));
  // A relative href needs a page in the design view to be relative to.
  EXPECT_FALSE(CHtmlFile().WriteCssFile(u"p {}", u"utf-8", u"b.css"));
}

TEST_F(HtmlFileText, SavingADocumentAsTextLeavesTheCallersReference) {
  CComPtr<engine::Document> page = engine::Document::Create();
  page->loadFromString(u"<html><head><meta charset=\"utf-8\"></head><body><p>保存の見本</p></body></html>");
  IHTMLDocument2* document = page;
  const ULONG before = document->AddRef();
  document->Release();
  for (int i = 0; i < 3; ++i) {
    CHtmlFile file;
    EXPECT_NE(file.SaveDocumentAsText(document, Service()).Find(u"保存の見本"), -1);
  }
  const ULONG after = document->AddRef();
  document->Release();
  EXPECT_EQ(after, before);
}

TEST_F(HtmlFileText, TheNewPageTemplateIsWrittenAsUtf8) {
  RegisterResources();
  GetSettings().SetString(u"DefaultBrowserMode", u"IE11");
  ASSERT_TRUE(CHtmlFile().LoadDefaultTemplate(m_dir.Path("new.htm")));
  const std::string builtIn = ReadBytes(m_dir.File("new.htm"));
  EXPECT_NE(builtIn.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(builtIn.find("content=\"ie=IE11\""), std::string::npos);
  EXPECT_EQ(builtIn.find("QuorvaneTemplatePlaceHolder"), std::string::npos);
  EXPECT_NE(builtIn.find("charset=utf-8"), std::string::npos);
  // A mode with a quote stays inside the attribute.
  GetSettings().SetString(u"DefaultBrowserMode", u"edge\" onload=\"x");
  ASSERT_TRUE(CHtmlFile().LoadDefaultTemplate(m_dir.Path("new.htm")));
  EXPECT_NE(ReadBytes(m_dir.File("new.htm")).find("content=\"ie=edge&quot; onload=&quot;x\""), std::string::npos);

  // A template the user stored is kept by the registry as UTF-16; the file gets its UTF-8.
  const CString stored(u"<html><head><meta charset=\"utf-8\"><title>私の雛形</title></head>"
                       u"<body>*[*[*[QuorvaneTemplatePlaceHolder:DefaultBrowserMode]*]*]*</body></html>");
  CReg().WriteString(u"DefaultHTML", stored);
  ASSERT_TRUE(CHtmlFile().LoadDefaultTemplate(m_dir.Path("new.htm")));
  EXPECT_EQ(ReadBytes(m_dir.File("new.htm")), stored.ToUtf8());
  AfxClearResources();
}

// The editor's own files beside a page (its design working copies) are never written through
// a symbolic link someone put under their name: the write is refused with ELOOP and the
// link's target keeps its bytes. A new one is the user's alone.
TEST_F(HtmlFileText, OwnFilesRefuseALinkUnderTheirName) {
  const std::string victim = m_dir.File("victim.txt");
  WriteBytes(victim, "keep me");
  std::filesystem::create_symlink(victim, m_dir.File("(~-~)quorvane-back~d.htm"));
  std::filesystem::create_symlink(m_dir.File("nowhere"), m_dir.File("dangling.htm"));
  CMLangConv& service = Service();
  const CString page = u"<html><head><meta charset=utf-8></head><body>x</body></html>";
  struct Case {
    const char* name;
    std::function<BOOL(const CString&)> write;
  } cases[] = {
      {"own text", [&](const CString& path) { return CHtmlFile().WriteOwnTextFile(path, page, service, u"utf-8"); }},
      {"declared charset",
       [&](const CString& path) { return CHtmlFile().WriteTextFileInDeclaredCharset(path, page, service); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* link : {"(~-~)quorvane-back~d.htm", "dangling.htm"}) {
      EXPECT_FALSE(c.write(m_dir.Path(link))) << link;
      EXPECT_EQ(CHtmlFile::GetLastFileError(), ELOOP) << link;
      EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File(link))) << link;
    }
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("nowhere")));
    const mode_t previous = ::umask(022);
    const BOOL made = c.write(m_dir.Path("own.htm"));
    ::umask(previous);
    ASSERT_TRUE(made);
    EXPECT_EQ(std::filesystem::status(m_dir.File("own.htm")).permissions(), std::filesystem::perms(0600));
    std::filesystem::remove(m_dir.File("own.htm"));
  }
}

}  // namespace
