// Loading pages from files: charset by byte-order mark, META declaration or UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Feeds pages to Document as files, byte strings and UTF-16 text, and checks what arrives: the
// charset chosen, the decoded text, the compat mode and the shape of the tree. Charset tests go
// either through loadFromFile with a temporary file or straight to DecodePage and PageCharset,
// which must agree on the name. Two tests make a load fail over a page already shown, and that
// page has to survive.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + "/" + name;
  // The temporary stream is destroyed at the end of the statement, which closes the file before a
  // caller loads it. Binary mode keeps the bytes exactly as given.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(Load, CharsetFromBomMetaOrUtf8) {
  // "日本" in each encoding.
  struct Case {
    const char* what;
    // A std::string because the UTF-16 page contains zero bytes. Its explicit length of 20 is the
    // two-byte mark plus nine units of two bytes; without it the string would end at the first
    // zero.
    std::string bytes;
  } cases[] = {
      {"utf-8 without declaration", "<p>\xE6\x97\xA5\xE6\x9C\xAC</p>"},
      {"utf-8 bom", "\xEF\xBB\xBF<p>\xE6\x97\xA5\xE6\x9C\xAC</p>"},
      {"utf-16le bom", std::string("\xFF\xFE<\0p\0>\0\xE5\x65\x2C\x67<\0/\0p\0>\0", 20)},
      {"shift_jis by http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"><p>\x93\xFA\x96\x7B</p>"},
      {"euc-jp by charset", "<META CHARSET='euc-jp'><p>\xC6\xFC\xCB\xDC</p>"},
      {"unknown charset falls back to utf-8", "<meta charset=no-such-set><p>\xE6\x97\xA5\xE6\x9C\xAC</p>"},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string path = WriteTemp("page" + std::to_string(n++) + ".htm", c.bytes);
    auto doc = Document::Create();
    ASSERT_EQ(doc->loadFromFile(path), S_OK) << c.what;
    EXPECT_EQ(Narrow(doc->body()->innerText()), "日本") << c.what;
    // Checked straight after the call returns, so the load has to be finished by then, with no
    // waiting for messages.
    EXPECT_EQ(doc->readyState(), u"complete");
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // URL begins with the prefix.
    EXPECT_EQ(Narrow(doc->url()).rfind("file:///", 0), 0u) << Narrow(doc->url());
  }
}

TEST(Load, MissingFileFailsAndKeepsThePage) {
  auto doc = Load(u"<p>kept</p>");
  EXPECT_EQ(doc->loadFromFile("/nonexistent/dir/page.htm"), STG_E_FILENOTFOUND);
  EXPECT_EQ(Narrow(doc->body()->innerText()), "kept");
}

TEST(Load, MalformedInputNeverBreaksTheTree) {
  const char16_t* inputs[] = {
      u"<", u"</>", u"<<<>>>", u"<table><td><table><td>", u"<p><b><i></p></b></i>", u"<!--", u"<!DOCTYPE",
      u"<a href='unterminated>x", u"\u0000\uFFFF\xD800", u"<svg><p>mixed</svg>", u"<select><div>x</select>",
  };
  for (const char16_t* input : inputs) {
    auto doc = Load(input);
    // Even an input with no complete tag, such as an unfinished comment, must yield a root and a
    // body. The checks are fatal because the lines below use the root.
    ASSERT_NE(doc->documentElement(), nullptr) << Narrow(input);
    ASSERT_NE(doc->body(), nullptr);
    std::u16string html = doc->documentElement()->outerHtml();
    // The length is reported apart from the string, so the two must agree for broken markup too.
    EXPECT_EQ(doc->documentElement()->serialisedLength(), html.size());
  }
}

// A page that names no charset and is not UTF-8 is read in the Japanese charset that reads it
// best, as browsers here read such pages; UTF-8 and plain ASCII stay UTF-8.
TEST(Load, UnlabelledJapanesePagesAreReadInTheirCharset) {
  const std::u16string wanted = u"日本語のページです。カタカナも";
  struct Case {
    std::string bytes;
    const char* charset;
  } cases[] = {
      {"\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xda\xa1\xbc\xa5\xb8\xa4\xc7\xa4\xb9\xa1\xa3\xa5\xab\xa5\xbf\xa5\xab\xa5\xca\xa4\xe2",
       "euc-jp"},
      {"\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x79\x81\x5b\x83\x57\x82\xc5\x82\xb7\x81\x42\x83\x4a\x83\x5e\x83\x4a\x83\x69\x82\xe0",
       "shift_jis"},
  };
  for (const Case& c : cases) {
    std::string charset;
    const std::string page = "<html><body><p>" + c.bytes + "</p></body></html>";
    // The out parameter reports the charset that was used; PageCharset must name the same one for
    // the same bytes.
    std::u16string text = Document::DecodePage(page, &charset);
    EXPECT_EQ(charset, c.charset);
    EXPECT_EQ(Document::PageCharset(page), c.charset);
    EXPECT_NE(text.find(wanted), std::u16string::npos) << c.charset;
  }
  std::string charset;
  EXPECT_EQ(Document::DecodePage("<p>plain</p>", &charset), u"<p>plain</p>");
  EXPECT_EQ(charset, "utf-8");
}

TEST(Load, DeclarationsThatCannotBeThePagesCharsetReadAsUtf8) {
  // "日本" in UTF-8 after a declaration the page's ASCII bytes cannot be in, or that does not count.
  const char* heads[] = {
      "<meta charset=\"utf16\">", "<meta charset=ucs-2>", "<meta charset=utf-32>", "<meta charset=utf-7>",
      "<meta charset=ibm037>", "<!-- <meta charset=euc-jp> -->", "<script>'<meta charset=euc-jp>'</script>",
  };
  for (const char* head : heads) {
    std::string charset;
    const std::string page = std::string(head) + "<p>\xE6\x97\xA5\xE6\x9C\xAC</p>";
    std::u16string text = Document::DecodePage(page, &charset);
    EXPECT_EQ(charset, "utf-8") << head;
    EXPECT_EQ(Document::PageCharset(page), "utf-8") << head;
    EXPECT_NE(text.find(u"日本"), std::u16string::npos) << head;
  }
  std::string charset;
  // The declared name x-user-defined is read as windows-1252, in which the byte E9 is U+00E9, the
  // last character of the text.
  EXPECT_EQ(Document::DecodePage("<meta charset=x-user-defined>\xE9", &charset).back(), u'\u00E9');
  EXPECT_EQ(charset, "windows-1252");
  EXPECT_EQ(Document::PageCharset("<meta charset=x-user-defined>\xE9"), "windows-1252");
  // Names are reported in lowercase, whatever the case of the declaration.
  EXPECT_EQ(Document::PageCharset("<meta charset=Shift_JIS><p>\x93\xfa</p>"), "shift_jis");
  // The byte-order mark decides alone here, since the page declares nothing.
  EXPECT_EQ(Document::PageCharset(std::string("\xFF\xFE<\0p\0>\0", 8)), "utf-16le");
}

TEST(Load, APageLargerThanTheBoundIsRefusedAndThePageKept) {
  const std::string path = ::testing::TempDir() + "/too-large.htm";
  std::ofstream(path) << "<p>x</p>";
  std::filesystem::resize_file(path, Document::kMaxPageBytes + 1);  // sparse: nothing is written
  auto doc = Load(u"<p>kept</p>");
  EXPECT_EQ(doc->loadFromFile(path), E_OUTOFMEMORY);
  EXPECT_EQ(Narrow(doc->body()->innerText()), "kept");
  // The bound is inclusive: one byte more was refused above, while exactly kMaxPageBytes loads.
  std::filesystem::resize_file(path, Document::kMaxPageBytes);
  EXPECT_EQ(doc->loadFromFile(path), S_OK);
  std::remove(path.c_str());
}

// The public identifier alone does not settle the mode: HTML 4.01 Transitional gives Quirks on its
// own and LimitedQuirks once a system identifier follows it. A DOCTYPE that names something other
// than html, such as svg, gives Quirks as well.
TEST(Load, TheDoctypeDecidesTheCompatMode) {
  struct Case {
    const char* page;
    Document::CompatMode mode;
  } cases[] = {
      {"<!DOCTYPE html><p>x", Document::CompatMode::Standards},
      {"<p>no doctype", Document::CompatMode::Quirks},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><p>x", Document::CompatMode::Quirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><p>x",
       Document::CompatMode::LimitedQuirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x", Document::CompatMode::Quirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
       "\"http://www.w3.org/TR/html4/loose.dtd\"><p>x",
       Document::CompatMode::LimitedQuirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"><p>x",
       Document::CompatMode::Standards},
      {"<!DOCTYPE svg><p>x", Document::CompatMode::Quirks},
  };
  // One document serves all the cases, so each load must work the mode out anew and not keep the
  // one before.
  auto doc = Document::Create();
  for (const auto& c : cases) {
    doc->loadFromString(Utf8ToUtf16(c.page));
    EXPECT_EQ(doc->compatMode(), c.mode) << c.page;
  }
  // A later page without a DOCTYPE does not keep the earlier page's mode, nor the reverse.
  doc->loadFromString(u"<!DOCTYPE html><p>x");
  EXPECT_EQ(doc->compatMode(), Document::CompatMode::Standards);
}

// The parser's memory grows with the page: from a page of one element to one whose parse
// takes many blocks and blocks larger than any size class (a long text, a long attribute),
// every element, text and attribute arrives whole.
TEST(Load, PagesOfEverySizeArriveWhole) {
  // Widens the decimal digits to char16_t, as std::to_string gives narrow characters only.
  auto number = [](int i) {
    const std::string digits = std::to_string(i);
    return std::u16string(digits.begin(), digits.end());
  };
  const std::u16string longText(20000, u'x');
  const std::u16string longValue(9000, u'v');
  for (int count : {1, 30, 400, 6000}) {
    SCOPED_TRACE(count);
    std::u16string html = u"<body>";
    for (int i = 0; i < count; ++i) {
      const std::u16string n = number(i);
      // The title is written without quotes, but the serialiser adds them: for 29 the markup <p
      // title=t29> comes back as <p title="t29">.
      html += u"<p title=t" + n + u">p" + n + u"</p>";
    }
    html += u"<div title=\"" + longValue + u"\">" + longText + u"</div></body>";
    auto doc = Load(html);
    ASSERT_NE(doc->body(), nullptr);
    const Node* body = doc->body();
    // All the paragraphs plus the closing div. The check is fatal because the index below relies
    // on it: with a count of 1 the last paragraph is child 0 and the div child 1.
    ASSERT_EQ(body->childCount(), static_cast<size_t>(count) + 1);
    const auto* last = static_cast<const Element*>(body->children()[count - 1].p);
    const std::u16string n = number(count - 1);
    EXPECT_EQ(last->outerHtml(), u"<p title=\"t" + n + u"\">p" + n + u"</p>");
    const auto* div = static_cast<const Element*>(body->lastChild());
    EXPECT_EQ(div->outerHtml(), u"<div title=\"" + longValue + u"\">" + longText + u"</div>");
  }
}
