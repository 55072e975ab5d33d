// Pages in the forms people have them, opened by File > Open, edited in one place in each view
// and saved: the file differs from what it was only by the typed characters, whatever its
// charset, byte-order mark, line ends, last line, indentation or name, and an open and save
// without an edit gives back its bytes. The one addition the editor makes is its own: the
// compatibility META it writes on a line under the TITLE of a page that has none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/ManualClockLoop.h"
#include "tests/app/PermissionsBind.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/FileBytes.h"
#include "text/MLangConv.h"

namespace {

namespace fs = std::filesystem;

// Where two byte strings first part, and what each holds from a little before there.
std::string FormsFirstDifference(const std::string& expected, const std::string& saved) {
  size_t at = 0;
  while (at < expected.size() && at < saved.size() && expected[at] == saved[at]) ++at;
  const size_t from = at > 24 ? at - 24 : 0;
  return "first difference at byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + "/" +
         std::to_string(saved.size()) + "\n  expected: " + BytesShown(expected.substr(from, 72)) +
         "\n  saved:    " + BytesShown(saved.substr(from, 72));
}

const char kMeta[] = "<META content='IE=edge' http-equiv='x-ua-compatible'>";

// One page: its lines (UTF-8 here), how they end and how the file is encoded.
struct FileForm {
  const char* name;
  const char* encodeAs;   // the charset service's name of the bytes; "utf-16le"/"utf-16be" by hand
  const char* declared;   // the META charset written into the page; null: none
  const char* mark;       // the bytes before the text
  const char* lineEnds;   // the end of each line in turn, cycled: "\n", "\r\n", "\r"
  bool lastLineEnd;       // the file ends with a line end
  const char* text;       // the two paragraphs' text, "design" and "source"
  // Whether a character is typed in the design view too (see the rows that leave it out).
  bool designTyping = true;
  // Whether the program refuses to start on it: a page that names no charset is read as the
  // Japanese charset that reads it best, and one no Japanese charset reads is not opened (File
  // > Open asks for its charset instead).
  bool refusedAtStart = false;
};

// The page's text with its line ends and its META, or without the META; `typed` gives the
// characters typed at the start of each paragraph.
std::string FormsText(const FileForm& form, bool withMeta, const std::string& designTyped = "",
                      const std::string& sourceTyped = "") {
  std::vector<std::string> lines = {"<!DOCTYPE html>", "<html lang=\"ja\">", "<head>"};
  if (form.declared) lines.push_back(std::string("<meta charset=\"") + form.declared + "\">");
  lines.push_back("<title>見本</title>");
  lines.push_back("</head>");
  lines.push_back("<body>");
  lines.push_back("<div>");
  lines.push_back("\t<p id=\"d\">" + designTyped + form.text + "</p>");
  lines.push_back("\t<p id=\"s\">" + sourceTyped + form.text + "</p>");
  lines.push_back("</div>");
  lines.push_back("</body>");
  lines.push_back("</html>");
  // The ends are taken in turn from the file's own. The META goes between the TITLE's line
  // and its end, after a line end of the same kind.
  std::vector<std::string> ends;
  for (const char* e = form.lineEnds; *e;) {
    const size_t n = e[0] == '\r' && e[1] == '\n' ? 2 : 1;
    ends.emplace_back(e, n);
    e += n;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& end = ends[i % ends.size()];
    out += lines[i];
    if (withMeta && lines[i] == "<title>見本</title>") out += end + kMeta;
    if (i + 1 < lines.size() || form.lastLineEnd) out += end;
  }
  return out;
}

std::string FormsEncode(const FileForm& form, const std::string& text) {
  const std::string charset = form.encodeAs;
  std::string bytes = form.mark;
  if (charset == "utf-16le" || charset == "utf-16be") {
    for (const char16_t unit : Utf8ToUtf16(text)) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += charset == "utf-16le" ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  }
  // A converter of the test's own: the pages are made before any editor starts.
  static CMLangConv* const converter = [] {
    RegisterMultiLanguageClass();
    auto* made = new CMLangConv;
    made->CreateMLang();
    return made;
  }();
  CByteArray encoded;
  EXPECT_TRUE(converter->EncodeToCharset(CString::FromUtf8(text), CString::FromUtf8(charset), encoded));
  return bytes + std::string(reinterpret_cast<const char*>(encoded.GetData()), static_cast<size_t>(encoded.GetSize()));
}

const char kJa[] = "見本の段落です。";
const char kLatin[] = "\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D caf\xC3\xA9";

const FileForm kForms[] = {
    {"shift_jis-crlf.html", "shift_jis", "shift_jis", "", "\r\n", true, kJa},
    {"euc-jp-lf.html", "euc-jp", "euc-jp", "", "\n", true, kJa},
    {"iso-2022-jp-lf.html", "iso-2022-jp", "iso-2022-jp", "", "\n", true, kJa},
    {"utf-8-lf.html", "utf-8", "utf-8", "", "\n", true, kJa},
    {"utf-8-mark-crlf.html", "utf-8", "utf-8", "\xEF\xBB\xBF", "\r\n", true, kJa},
    {"utf-16le-mark.html", "utf-16le", "utf-16", "\xFF\xFE", "\r\n", true, kJa},
    {"utf-16be-mark.html", "utf-16be", "utf-16", "\xFE\xFF", "\n", true, kJa},
    {"utf-16le-mark-declared.html", "utf-16le", "utf-16le", "\xFF\xFE", "\n", true, kJa},
    {"utf-16be-mark-undeclared.html", "utf-16be", nullptr, "\xFE\xFF", "\n", true, kJa},
    {"windows-1252.html", "windows-1252", "windows-1252", "", "\n", true, kLatin},
    {"windows-1252-undeclared.html", "windows-1252", nullptr, "", "\n", true, kLatin, true, true},
    {"utf-8-undeclared.html", "utf-8", nullptr, "", "\n", true, kJa},
    {"shift_jis-undeclared.html", "shift_jis", nullptr, "", "\r\n", true, kJa},
    {"utf-8-upper-case.html", "utf-8", "UTF-8", "", "\r\n", true, kJa},
    {"lone-cr.html", "utf-8", "utf-8", "", "\r", true, kJa},
    {"no last line end.html", "utf-8", "utf-8", "", "\n", false, kJa},
    {"日本語の 名前.html", "shift_jis", "shift_jis", "", "\r\n", false, kJa},
    {"shift_jis-extensions.html", "shift_jis", "shift_jis", "", "\r\n", true, "①～ⅰ髙﨑－∥￢〜"},
    {"euc-jp-extensions.html", "euc-jp", "euc-jp", "", "\r\n", true, "①～ⅰ髙－∥￢〜ｱｲ"},
    {"iso-2022-jp-katakana.html", "iso-2022-jp", "iso-2022-jp", "", "\r\n", true, "ｱｲ①～"},
    {"utf-8-astral.html", "utf-8", "utf-8", "", "\n", true, "a\xF0\x9F\x98\x80" "b&amp;c"},
    // A page may mix its line ends; each line keeps its own.
    {"mixed.html", "utf-8", "utf-8", "", "\n\r\n\n\r", true, kJa},
    // A byte-order mark outranks the declaration: the page is read, and written, as the mark
    // says, its declaration as it was.
    // After File > Open the design view shows such a page read by its declaration (the working
    // copy it reads has no mark), so the typing there is left out.
    {"utf-8-mark-declares-shift_jis.html", "utf-8", "shift_jis", "\xEF\xBB\xBF", "\n", true, kJa, false},
    {"utf-16le-mark-declares-utf-8.html", "utf-16le", "utf-8", "\xFF\xFE", "\n", true, kJa},
    // Names the design view reads a page by.
    {"x-sjis.html", "shift_jis", "x-sjis", "", "\r\n", true, kJa},
    {"windows-31j.html", "shift_jis", "Windows-31J", "", "\r\n", true, kJa},
    {"sjis.html", "shift_jis", "SJIS", "", "\r\n", true, kJa},
    {"x-euc-jp.html", "euc-jp", "x-euc-jp", "", "\n", true, kJa},
    // Latin-1 is read as windows-1252, the euro sign and the curly quotes included.
    {"iso-8859-1.html", "windows-1252", "iso-8859-1", "", "\n", true, kLatin},
    // A declaration the bytes contradict, which its charset still reads (every byte is a
    // character of windows-1252): shown as that charset reads it, written back byte for byte.
    // The design view reads the five bytes windows-1252 leaves undefined as U+FFFD, so the
    // typing there is left out.
    {"latin-1-declared-utf-8-bytes.html", "utf-8", "iso-8859-1", "", "\n", true, kJa, false},
    {"shift_jis-declared-euc-jp-bytes.html", "euc-jp", "shift_jis", "", "\r\n", true, "ｱｲｳ"},
};

class EndToEndFileForms : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { StartEmpty("qv-e2e-fileforms"); }

  // File > Open of the page; a chooser, should it come, names the page's charset. Every
  // message is kept in m_told; a question to save the page before is answered No.
  bool OpenForm(const FileForm& form, const fs::path& page) {
    const std::string charset = form.encodeAs;
    // The chooser is a plain function: it finds the name here (the test's thread only).
    static CString chosen;
    chosen = CString::FromUtf8(charset == "utf-16le" ? "unicode" : charset == "utf-16be" ? "unicodeFFFE" : charset);
    ScopedServiceOverride<CharsetChooser> chooser(g_charsetChooser, [](CWnd*, CString& name, UINT& codePage) -> BOOL {
      name = chosen;
      codePage = 0;
      return TRUE;
    });
    m_told.clear();
    driver->Display()->SetModalHook([this](const ModalRequest& request) {
      m_told.push_back(Utf16ToUtf8(request.text));
      const UINT buttons = request.style & MB_TYPEMASK;
      return buttons == MB_YESNOCANCEL || buttons == MB_YESNO ? IDNO : MessageBoxDefaultAnswer(request.style);
    });
    const std::u16string path = Utf8ToUtf16(page.string());
    SetFileDialogHook([path](const FileDialogRequest&, FileDialogAnswer* answer) {
      answer->names = {path};
      return true;
    });
    driver->Command(command::kFileOpen);
    SetFileDialogHook(nullptr);
    if (!driver->WaitReady()) return false;
    CString title;
    Frame()->GetWindowText(title);
    return Utf16ToUtf8(title.GetString()) == "Quorvane - " + page.filename().string();
  }
  std::string Told() const {
    std::string all;
    for (const std::string& t : m_told) all += t + "\n";
    return all;
  }

  void SaveUnedited(const FileForm& form) {
    const fs::path page = m_home / form.name;
    const std::string bytes = FormsEncode(form, FormsText(form, false));
    std::ofstream(page, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(OpenForm(form, page)) << Told();
    ASSERT_TRUE(driver->Save()) << Told();
    const std::string saved = ReadFileBytes(page);
    const std::string expected = FormsEncode(form, FormsText(form, true));
    EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
    EXPECT_TRUE(m_told.empty()) << Told();
  }

  void SaveTyped(const FileForm& form) {
    const fs::path page = m_home / (std::string("typed-") + form.name);
    std::ofstream(page, std::ios::binary | std::ios::trunc) << FormsEncode(form, FormsText(form, false));
    ASSERT_TRUE(OpenForm(form, page)) << Told();
    if (form.designTyping) {
      engine::Element* design = Page()->elementById(u"d");
      ASSERT_NE(design, nullptr);
      CaretIntoText(design->firstChild(), 0);
      driver->TypeText(PageWindow(), u"Z");
      // The design view's edit reaches the source a second after the key.
      driver->Advance(1500);
    }
    const int at = driver->SourceText().Find(u"<p id=\"s\">");
    ASSERT_NE(at, -1) << driver->SourceText().ToUtf8();
    Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(at + 10, at + 10);
    driver->TypeText(driver->SourceWindow(), u"Q");
    ASSERT_TRUE(driver->Save()) << Told();
    const std::string saved = ReadFileBytes(page);
    const std::string expected = FormsEncode(form, FormsText(form, true, form.designTyping ? "Z" : "", "Q"));
    EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
    EXPECT_TRUE(m_told.empty()) << Told();
  }

  std::vector<std::string> m_told;
};

// Opened and saved without an edit, every form of file comes back byte for byte but for the
// compatibility META.
TEST_F(EndToEndFileForms, AnOpenAndSaveWithoutAnEditGivesBackTheFile) {
  for (const FileForm& form : kForms) {
    SCOPED_TRACE(form.name);
    SaveUnedited(form);
  }
}

// A character typed at the start of one paragraph in the design view and one at the start of
// the other in the source view are all a save changes.
TEST_F(EndToEndFileForms, ACharacterTypedInEachViewIsAllASaveChanges) {
  for (const FileForm& form : kForms) {
    SCOPED_TRACE(form.name);
    SaveTyped(form);
  }
}

// The same pages named on the command line, as the program starts on a page: saved without an
// edit, each comes back as its file was but for the compatibility META.
TEST(EndToEndFileFormsAtStart, APageTheProgramStartsOnIsSavedAsItsFileWas) {
  for (const FileForm& form : kForms) {
    SCOPED_TRACE(form.name);
    EndToEndScratch scratch("qv-e2e-fileforms-start");
    const fs::path page = scratch.Root() / form.name;
    std::ofstream(page, std::ios::binary) << FormsEncode(form, FormsText(form, false));
    // Nothing asks for a charset: the page's own is known. Should the chooser come, the user
    // cancels it, and the save fails.
    static int asked;
    asked = 0;
    ScopedServiceOverride<CharsetChooser> chooser(g_charsetChooser, [](CWnd*, CString&, UINT&) -> BOOL {
      ++asked;
      return FALSE;
    });
    CHeadlessDriver driver(scratch.Home());
    driver.Display()->ClearModalRecord();
    ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(page.string())}));
    ASSERT_TRUE(driver.WaitReady());
    std::string told;
    for (const ModalRequest& request : driver.Display()->ModalRecord()) told += Utf16ToUtf8(request.text) + "\n";
    EXPECT_EQ(told.empty(), !form.refusedAtStart) << told;
    EXPECT_TRUE(driver.Save());
    EXPECT_EQ(asked, 0);
    driver.Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
    driver.Close();
    const std::string saved = ReadFileBytes(page);
    const std::string expected = FormsEncode(form, FormsText(form, !form.refusedAtStart));
    EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
  }
}

struct OutsideCharset {
  const char* name;
  const char* charset;
  const char* design;  // typed in the design view, UTF-8
  const char* source;  // typed in the source view
  const char* designSaved;  // as the save writes them, in the page's bytes
  const char* sourceSaved;
};

// Characters the page's charset does not have, typed in either view, are written as numeric
// character references, never as question marks, and the rest of the file stays as it was.
TEST_F(EndToEndFileForms, CharactersTheCharsetDoesNotHaveAreSavedAsReferences) {
  const OutsideCharset cases[] = {
      {"latin.html", "windows-1252", "日", "本", "&#26085;", "&#26412;"},
      {"sjis.html", "shift_jis", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "&#8364;", "&#128512;"},
      {"euc.html", "euc-jp", "\xE2\x82\xAC", "\xED\x95\x9C", "&#8364;", "&#54620;"},
  };
  for (const OutsideCharset& c : cases) {
    SCOPED_TRACE(c.name);
    const FileForm form{c.name, c.charset, c.charset, "", "\n", true, "abc"};
    const fs::path page = m_home / c.name;
    std::ofstream(page, std::ios::binary | std::ios::trunc) << FormsEncode(form, FormsText(form, false));
    ASSERT_TRUE(OpenForm(form, page)) << Told();
    CaretIntoText(Page()->elementById(u"d")->firstChild(), 0);
    driver->TypeText(PageWindow(), Utf8ToUtf16(c.design));
    driver->Advance(1500);
    const int at = driver->SourceText().Find(u"<p id=\"s\">");
    ASSERT_NE(at, -1) << driver->SourceText().ToUtf8();
    Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(at + 10, at + 10);
    driver->TypeText(driver->SourceWindow(), Utf8ToUtf16(c.source));
    ASSERT_TRUE(driver->Save()) << Told();
    const std::string saved = ReadFileBytes(page);
    const std::string expected = FormsEncode(form, FormsText(form, true, c.designSaved, c.sourceSaved));
    EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
    EXPECT_TRUE(m_told.empty()) << Told();
  }
}

// A page the user may not write is refused with the reason, though its folder would take a
// new file under its name; the file keeps its bytes and its permissions, and the page stays
// modified.
TEST(EndToEndFileFormsAtStart, AReadOnlyPageIsNotReplaced) {
  EndToEndScratch scratch("qv-e2e-fileforms-readonly");
  PermissionsBind permissions;
  if (!permissions.Binds()) GTEST_SKIP() << "file permissions cannot be made to bind this test";
  const FileForm form{"read-only.html", "utf-8", "utf-8", "", "\n", true, kJa};
  const fs::path page = scratch.Root() / form.name;
  const std::string bytes = FormsEncode(form, FormsText(form, false));
  std::ofstream(page, std::ios::binary) << bytes;
  fs::permissions(page, fs::perms::owner_read | fs::perms::group_read);
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(page.string())}));
  ASSERT_TRUE(driver.WaitReady());
  const int at = driver.SourceText().Find(u"</title>");
  ASSERT_NE(at, -1);
  driver.SourceEdit()->SetSel(at, at);
  driver.TypeText(driver.SourceWindow(), u"!");
  driver.Display()->ClearModalRecord();
  EXPECT_FALSE(driver.Save());
  std::string told;
  for (const ModalRequest& request : driver.Display()->ModalRecord()) told += Utf16ToUtf8(request.text) + "\n";
  EXPECT_NE(told.find("書き込む権限がありません"), std::string::npos) << told;
  EXPECT_NE(told.find("以前の内容のまま"), std::string::npos) << told;
  EXPECT_EQ(ReadFileBytes(page), bytes);
  EXPECT_EQ(fs::status(page).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(driver.Frame()->IsModified(), 1);
  driver.Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
  driver.Close();
}

// A page whose file another program removed while it was open is written anew by a save in
// the form its file had: its line ends and its UTF-8 mark.
TEST_F(EndToEndFileForms, APageWhoseFileWasRemovedIsSavedInItsFilesForm) {
  const FileForm forms[] = {
      {"removed-lf-mark.html", "utf-8", "utf-8", "\xEF\xBB\xBF", "\n", true, kJa},
      {"removed-cr.html", "shift_jis", "shift_jis", "", "\r", false, kJa},
  };
  for (const FileForm& form : forms) {
    SCOPED_TRACE(form.name);
    const fs::path page = m_home / form.name;
    std::ofstream(page, std::ios::binary | std::ios::trunc) << FormsEncode(form, FormsText(form, false));
    ASSERT_TRUE(OpenForm(form, page)) << Told();
    fs::remove(page);
    const int at = driver->SourceText().Find(u"<p id=\"s\">");
    ASSERT_NE(at, -1);
    Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(at + 10, at + 10);
    driver->TypeText(driver->SourceWindow(), u"Q");
    ASSERT_TRUE(driver->Save()) << Told();
    const std::string saved = ReadFileBytes(page);
    const std::string expected = FormsEncode(form, FormsText(form, true, "", "Q"));
    EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
  }
}

// The program started on each page, a character typed in each view: the save changes the
// file by those characters (and the compatibility META) alone. The design view shows the file
// itself here, not a copy the opening writes.
class EndToEndFileFormsStartTyping : public EndToEndPageTest {
 protected:
  void TypeAndSave(const FileForm& form) {
    m_home = fs::temp_directory_path() / ("qv-e2e-fileforms-start-typed-" + std::to_string(::getpid()));
    fs::create_directories(m_home);
    m_page = m_home / form.name;
    std::ofstream(m_page, std::ios::binary | std::ios::trunc) << FormsEncode(form, FormsText(form, false));
    StartOnPage();
    if (HasFatalFailure()) return;
    engine::Element* design = Page()->elementById(u"d");
    ASSERT_NE(design, nullptr);
    CaretIntoText(design->firstChild(), 0);
    driver->TypeText(PageWindow(), u"Z");
    driver->Advance(1500);
    const int at = driver->SourceText().Find(u"<p id=\"s\">");
    ASSERT_NE(at, -1) << driver->SourceText().ToUtf8();
    Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(at + 10, at + 10);
    driver->TypeText(driver->SourceWindow(), u"Q");
    EXPECT_TRUE(driver->Save());
    const std::string saved = ReadFileBytes(m_page);
    const std::string expected = FormsEncode(form, FormsText(form, true, "Z", "Q"));
    EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
    Stop();
  }
};

TEST_F(EndToEndFileFormsStartTyping, ACharacterTypedInEachViewIsAllASaveChanges) {
  static int asked;
  asked = 0;
  ScopedServiceOverride<CharsetChooser> chooser(g_charsetChooser, [](CWnd*, CString&, UINT&) -> BOOL {
    ++asked;
    return FALSE;
  });
  for (const FileForm& form : kForms) {
    // A page read by its mark shows in the design view as its file is here.
    if (form.refusedAtStart || (!form.designTyping && form.mark[0] == '\0')) continue;
    SCOPED_TRACE(form.name);
    TypeAndSave(form);
  }
  EXPECT_EQ(asked, 0);
}

// A page of five megabytes, its lines ending in LF but for a few in CR LF, opened at start and
// typed into in the source view: the save changes the file by the typed character and the
// compatibility META alone.
TEST(EndToEndFileFormsAtStart, ALargePageWithMixedLineEndsChangesOnlyWhereItWasTyped) {
  EndToEndScratch scratch("qv-e2e-fileforms-large");
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>大</title>\n";
  std::string body = "</head>\n<body>\n";
  for (int i = 0; body.size() < (5u << 20); ++i)
    body += "<p id=\"p" + std::to_string(i) + "\">段落 " + std::to_string(i) + " の文です。lorem ipsum</p>" +
            (i % 1000 == 999 ? "\r\n" : "\n");
  const std::string tail = "</body>\n</html>\n";
  const fs::path page = scratch.Root() / "large.html";
  std::ofstream(page, std::ios::binary) << head << body << tail;
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(page.string())}));
  {
    // A page this large is read in slices on the editor's clock.
    ManualClockLoop loop;
    ASSERT_TRUE(loop.RunUntil([&] {
      engine::Document* shown = driver.DesignDocument();
      return shown && shown->readyState() == u"complete" && driver.SyncState() == 0 &&
             !driver.Frame()->IsOpenInProgress();
    }));
  }
  const int at = driver.SourceText().Find(u"<p id=\"p2500\">");
  ASSERT_NE(at, -1);
  driver.SourceEdit()->SetSel(at + 14, at + 14);
  driver.TypeText(driver.SourceWindow(), u"Q");
  EXPECT_TRUE(driver.Save());
  driver.Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
  driver.Close();
  std::string expected = head + body + tail;
  expected.insert(expected.find("<p id=\"p2500\">") + 14, "Q");
  expected.insert(expected.find("</title>") + 8, std::string("\n") + kMeta);
  const std::string saved = ReadFileBytes(page);
  EXPECT_EQ(saved == expected, true) << FormsFirstDifference(expected, saved);
}

}  // namespace
