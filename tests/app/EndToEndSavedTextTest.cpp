// What a save writes, through one editor for every page: the source text as the source view
// shows it (its line breaks, indentation and character references) for every page of the
// fixtures, in every charset they hold, which for a page opened and saved without an edit is
// its file byte for byte, but for the compatibility META the opening writes under the TITLE of
// a page that has none; a typed word changes only its own line; a UTF-16 page keeps its byte
// order and a declaration that names it; and a link planted under the name of the working copy
// the editor writes beside a page is refused without its target being touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "app/MainFrame.h"
#include "foundation/HtmlFile.h"
#include "source/RichSView.h"
#include "dialogs/CharsetSelector.h"
#include "platform/win/CommCtrl.h"
#include "tests/dialogs/CharsetChooserAnswer.h"
#include "tests/dialogs/WhenModal.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kSavedTextFileOpen = 57601;

std::string SavedTextRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SavedTextShown(const std::u16string& units) {
  std::string out;
  for (char16_t c : units) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[10];
      std::snprintf(hex, sizeof hex, c > 0xFF ? "\\u%04X" : "\\x%02X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

// The pages of the fixtures: every HTML file, the Japanese ones in their legacy charsets too.
std::vector<fs::path> SavedTextCorpus() {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::recursive_directory_iterator(QV_FIXTURES)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".html" || extension == ".htm")) pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The suite's home and pages, made before any case runs.
class SavedTextScratch : public EndToEndScratch {
 public:
  SavedTextScratch()
      : EndToEndScratch(fs::temp_directory_path() / ("qv-e2e-savedtext-" + std::to_string(::getpid())), true) {}
};

// One editor for every case, started with nothing open; message boxes are recorded and
// answered No (a question to save the previous page) or with their default.
class EndToEndSavedText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_scratch = new SavedTextScratch;
    fs::create_directories(s_scratch->Root() / "pages");
    s_driver = new CHeadlessDriver(s_scratch->Home());
    s_started = s_scratch->Start(*s_driver, {}) && s_driver->WaitReady();
    if (!s_started) return;
    s_driver->Display()->SetModalHook([](const ModalRequest& request) {
      s_told.push_back(Utf16ToUtf8(request.text));
      const UINT buttons = request.style & MB_TYPEMASK;
      return buttons == MB_YESNOCANCEL || buttons == MB_YESNO ? IDNO : MessageBoxDefaultAnswer(request.style);
    });
  }
  static void TearDownTestSuite() {
    if (s_started) {
      s_driver->Display()->SetModalHook(nullptr);
      s_driver->Close();
    }
    delete s_driver;
    delete s_scratch;
    s_driver = nullptr;
    s_scratch = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_started);
    s_told.clear();
  }

  // A copy of the page in the pages folder under the name.
  static fs::path Place(const std::string& name, const std::string& bytes) {
    const fs::path path = s_scratch->Root() / "pages" / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  // File > Open of the file, as the user answers the file dialog.
  static bool Open(const fs::path& file) {
    SetFileDialogHook([file](const FileDialogRequest&, FileDialogAnswer* answer) {
      answer->folder = Utf8ToUtf16(file.parent_path().string());
      answer->names = {Utf8ToUtf16(file.filename().string())};
      return true;
    });
    // A page whose declaration the opening cannot read is read as the UTF-8 it is, named in
    // the charset chooser.
    modalstep::WhenModal<CCharsetSelector>([](CCharsetSelector& chooser) {
      if (chooser.m_list.GetItemCount() == 0) return false;
      AnswerCharsetChooser(chooser, u"utf-8");
      return true;
    });
    // The chooser comes inside the command or not at all: a step left armed would be retried
    // through the pump after it, thousands of times, for every page that needs no chooser.
    s_driver->SendCommand(kSavedTextFileOpen);
    modalstep::Forget();
    s_driver->Pump();
    SetFileDialogHook(nullptr);
    return s_driver->WaitReady();
  }

  static EndToEndScratch* s_scratch;
  static CHeadlessDriver* s_driver;
  static bool s_started;
  static std::vector<std::string> s_told;
};

EndToEndScratch* EndToEndSavedText::s_scratch = nullptr;
CHeadlessDriver* EndToEndSavedText::s_driver = nullptr;
bool EndToEndSavedText::s_started = false;
std::vector<std::string> EndToEndSavedText::s_told;

// The text's lines, each line end as a line feed: the source view gives CR LF or CR, a file
// has its own.
std::vector<std::u16string> SavedTextTextLines(std::u16string text) {
  std::u16string units;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    units += text[i] == u'\r' ? u'\n' : text[i];
  }
  std::vector<std::u16string> lines(1);
  for (char16_t c : units) {
    if (c == u'\n') lines.emplace_back();
    else lines.back() += c;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The saved file's text, read back as the editor reads a file of the page it shows (a file that
// declares no charset is read in the one the page declares).
std::u16string SavedTextReadBack(const fs::path& page, const IPageViews* views) {
  CString text;
  CHtmlFile(views).ReadTextFile(text, Utf8ToUtf16(page.string()).c_str(), nullptr);
  return text.GetString();
}

// The lines that differ between the source view's text and the saved file's.
std::vector<std::string> SavedTextDifferences(const std::u16string& shown, const std::u16string& saved) {
  const std::vector<std::u16string> before = SavedTextTextLines(shown), after = SavedTextTextLines(saved);
  std::vector<std::string> out;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const std::u16string a = i < before.size() ? before[i] : u"(none)";
    const std::u16string b = i < after.size() ? after[i] : u"(none)";
    if (a != b) out.push_back("line " + std::to_string(i + 1) + "\n  shown: " + SavedTextShown(a) + "\n  saved: " + SavedTextShown(b));
  }
  return out;
}

// A file's code units: bytes, or 16-bit units for a page with a UTF-16 mark.
std::u16string SavedTextUnits(const std::string& bytes) {
  std::u16string units;
  if (bytes.rfind("\xFF\xFE", 0) == 0) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  } else {
    for (unsigned char c : bytes) units += static_cast<char16_t>(c);
  }
  return units;
}

// The file's units without the compatibility META the opening writes into a page that has
// none: a line end and the META right after the TITLE's end tag. Anything else, a META
// elsewhere or one the file had, stays and shows as a difference.
std::u16string SavedTextWithoutAddedMeta(std::u16string units) {
  const std::u16string meta = u"<META content='IE=edge' http-equiv='x-ua-compatible'>";
  const size_t at = units.find(meta);
  if (at == std::u16string::npos) return units;
  size_t from = at;
  if (from > 0 && units[from - 1] == u'\n') --from;
  if (from > 0 && units[from - 1] == u'\r') --from;
  // The end tag before it may hold blanks before its '>' ("</TITLE\n>").
  if (from == at || from == 0 || units[from - 1] != u'>') return units;
  size_t name = from - 1;
  while (name > 0 && (units[name - 1] == u' ' || units[name - 1] == u'\t' || units[name - 1] == u'\r' || units[name - 1] == u'\n'))
    --name;
  const std::u16string title = u"</title";
  if (name < title.size()) return units;
  std::u16string before = units.substr(name - title.size(), title.size());
  for (char16_t& c : before)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  if (before == title) units.erase(from, at + meta.size() - from);
  return units;
}

// The file's lines as its code units; each line keeps its own end, so that a changed line end
// is a changed line.
std::vector<std::u16string> SavedTextFileLines(const std::u16string& units) {
  std::vector<std::u16string> lines(1);
  for (char16_t c : units) {
    lines.back() += c;
    if (c == u'\n') lines.emplace_back();
  }
  return lines;
}

// The lines of the saved file that are not the earlier file's, line by line, the META the
// opening added left out.
std::vector<std::string> SavedTextLineDiff(const std::string& earlier, const std::string& saved) {
  const std::vector<std::u16string> before = SavedTextFileLines(SavedTextUnits(earlier));
  const std::vector<std::u16string> after = SavedTextFileLines(SavedTextWithoutAddedMeta(SavedTextUnits(saved)));
  std::vector<std::string> out;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const std::u16string a = i < before.size() ? before[i] : u"(none)";
    const std::u16string b = i < after.size() ? after[i] : u"(none)";
    if (a != b) out.push_back("line " + std::to_string(i + 1) + "\n  file:  " + SavedTextShown(a) + "\n  saved: " + SavedTextShown(b));
  }
  return out;
}

// Every page of the fixtures, in every charset they hold (UTF-16 and the Japanese legacy ones
// included), opened and saved without an edit: the source view shows the file's own text, and
// the save writes it as shown, which gives the file back byte for byte, but for the one line of
// the compatibility META the opening writes under the TITLE of a page that has none.
TEST_F(EndToEndSavedText, AnUneditedPageIsSavedAsShownAndAsItsFileWas) {
  const std::vector<fs::path> corpus = SavedTextCorpus();
  ASSERT_GT(corpus.size(), 20u);
  int n = 0;
  for (const fs::path& fixture : corpus) {
    const std::string name = fs::relative(fixture, QV_FIXTURES).string();
    SCOPED_TRACE(name);
    // Refused on opening, never saved: bytes its declared charset does not have, and the
    // template the charset pages are made from, which declares a placeholder.
    if (name == "app/page-broken-utf8.html" || name == "app/page.template.html") continue;
    // Each page under a name of its own: no page is opened over the one before.
    const std::string bytes = SavedTextRead(fixture);
    const fs::path page = Place(std::to_string(n++) + "-" + fixture.filename().string(), bytes);
    ASSERT_TRUE(Open(page));
    CString title;
    s_driver->Frame()->GetWindowText(title);
    EXPECT_EQ(title, CString(u"Quorvane - ") + CString(Utf8ToUtf16(page.filename().string()).c_str()));
    const std::u16string shown = s_driver->SourceText().GetString();
    // An old time on the file shows that the save wrote it.
    const fs::file_time_type old = fs::last_write_time(page) - std::chrono::hours(24);
    fs::last_write_time(page, old);
    EXPECT_TRUE(s_driver->Save());
    EXPECT_NE(fs::last_write_time(page), old) << "not written";
    std::string report;
    for (const std::string& d : SavedTextDifferences(shown, SavedTextReadBack(page, s_driver->Frame()))) report += d + "\n";
    EXPECT_TRUE(report.empty()) << report;
    const std::string saved = SavedTextRead(page);
    if (saved == bytes) continue;
    const std::vector<std::string> changed = SavedTextLineDiff(bytes, saved);
    if (changed.empty()) continue;
    std::string lines;
    for (size_t i = 0; i < changed.size() && i < 4; ++i) lines += changed[i] + "\n";
    ADD_FAILURE() << changed.size() << " lines of the file changed\n" << lines;
  }
}

// Every page of the fixtures, in every charset they hold, opened, a word typed at the start of
// its BODY's first text, and saved: the file changes in that word's line alone (and by the
// compatibility META the opening writes under the TITLE of a page that has none).
TEST_F(EndToEndSavedText, OnEveryPageATypedWordChangesOnlyItsLineOfTheFile) {
  const std::vector<fs::path> corpus = SavedTextCorpus();
  int n = 0;
  for (const fs::path& fixture : corpus) {
    const std::string name = fs::relative(fixture, QV_FIXTURES).string();
    SCOPED_TRACE(name);
    if (name == "app/page-broken-utf8.html" || name == "app/page.template.html") continue;
    const std::string before = SavedTextRead(fixture);
    const fs::path page = Place("word-" + std::to_string(n++) + "-" + fixture.filename().string(), before);
    ASSERT_TRUE(Open(page));
    const std::u16string source = s_driver->SourceText().GetString();
    std::u16string lower = source;
    for (char16_t& c : lower)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    size_t at = lower.find(u"<body");
    while (at != std::u16string::npos && at + 1 < source.size() &&
           !(source[at] == u'>' && source[at + 1] > u' ' && source[at + 1] != u'<' && source[at + 1] != u'&'))
      at = source.find(u'>', at + 1);
    if (at == std::u16string::npos || at + 1 >= source.size()) continue;  // no text in the BODY
    s_driver->SourceEdit()->SetSel(static_cast<LONG>(at + 1), static_cast<LONG>(at + 1));
    s_driver->TypeText(s_driver->SourceWindow(), u"qvword");
    ASSERT_TRUE(s_driver->Save());
    // The design view takes the word before the next page opens, by the update the signal asks
    // for when the second after the key did not bring it.
    s_driver->Advance(1500);
    if (s_driver->SyncState() != 0) s_driver->Command(32799);
    ASSERT_TRUE(s_driver->WaitReady()) << "state " << s_driver->SyncState();
    const std::vector<std::string> changed = SavedTextLineDiff(before, SavedTextRead(page));
    std::string lines;
    for (const std::string& d : changed) lines += d + "\n";
    EXPECT_EQ(changed.size(), 1u) << lines;
    EXPECT_NE(lines.find("qvword", lines.find("saved: ")), std::string::npos) << lines;
  }
}

// A hand-indented page: between inline elements a line break is the space a reader sees.
const char kSavedTextIndented[] =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "  <meta charset=\"utf-8\">\n"
    "  <meta content='IE=edge' http-equiv='x-ua-compatible'>\n"
    "  <title>Indented</title>\n"
    "</head>\n"
    "<body>\n"
    "  <ul>\n"
    "\t<li><b>a</b>\n"
    "\t<b>b</b> &amp; &#x3042;</li>\n"
    "  </ul>\n"
    "  <p>one word here</p>\n"
    "</body>\n"
    "</html>\n";

TEST_F(EndToEndSavedText, ATypedWordChangesOnlyItsLine) {
  const fs::path page = Place("indented.html", kSavedTextIndented);
  ASSERT_TRUE(Open(page));
  const std::vector<std::u16string> before = SavedTextTextLines(s_driver->SourceText().GetString());
  const int at = s_driver->SourceText().Find(u"word here");
  ASSERT_GE(at, 0) << s_driver->SourceText().ToUtf8();
  s_driver->SourceEdit()->SetSel(at, at);
  s_driver->TypeText(s_driver->SourceWindow(), u"typed ");
  ASSERT_TRUE(s_driver->Save());
  const std::vector<std::u16string> after = SavedTextTextLines(SavedTextReadBack(page, s_driver->Frame()));
  ASSERT_EQ(after.size(), before.size()) << SavedTextRead(page);
  ASSERT_GT(before.size(), 10u);
  for (size_t i = 0; i < before.size(); ++i) {
    std::u16string expected = before[i];
    if (const size_t word = expected.find(u"word here"); word != std::u16string::npos) expected.insert(word, u"typed ");
    EXPECT_EQ(SavedTextShown(after[i]), SavedTextShown(expected)) << "line " << i + 1;
  }
}

// A link under the name of the working copy the editor writes beside a page would have the
// page's text written over the link's target: the open is refused with the reason, and the
// target keeps its bytes.
TEST_F(EndToEndSavedText, ALinkUnderTheWorkingCopysNameIsNeverWrittenThrough) {
  const fs::path victim = s_scratch->Root() / "victim.txt";
  std::ofstream(victim, std::ios::binary) << "the user's own file";
  const fs::path folder = s_scratch->Root() / "linked";
  fs::create_directories(folder);
  const fs::path page = folder / "page.html";
  std::ofstream(page, std::ios::binary) << kSavedTextIndented;
  fs::create_symlink(victim, folder / "(~-~)quorvane-back~d.htm");
  ASSERT_TRUE(Open(page));
  EXPECT_EQ(SavedTextRead(victim), "the user's own file");
  EXPECT_TRUE(fs::is_symlink(folder / "(~-~)quorvane-back~d.htm"));
  ASSERT_EQ(s_told.size(), 1u);
  EXPECT_NE(s_told[0].find("シンボリックリンク"), std::string::npos) << s_told[0];
  EXPECT_NE(s_told[0].find("(~-~)quorvane-back~d.htm"), std::string::npos) << s_told[0];
  EXPECT_EQ(SavedTextRead(page), kSavedTextIndented);
}

// A UTF-16 page without a byte-order mark is read by its zero bytes; written back, it stays in
// its own byte order, and whatever charset its text declares is the one it is written in.
TEST_F(EndToEndSavedText, AnUnmarkedUtf16PageKeepsItsByteOrderAndADeclarationThatFits) {
  struct Case {
    const char* name;
    const char16_t* declaration;
  } cases[] = {
      {"declared", u"<meta charset=\"utf-16\">\n"},
      {"undeclared", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string text = std::u16string(u"<!DOCTYPE html>\n<html>\n<head>\n") + c.declaration +
                                u"<meta content='IE=edge' http-equiv='x-ua-compatible'>\n<title>十六</title>\n</head>\n"
                                u"<body>\n<p>日本語の段落</p>\n</body>\n</html>\n";
    std::string bytes;
    for (char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    const fs::path page = Place(std::string("utf16-") + c.name + ".html", bytes);
    ASSERT_TRUE(Open(page));
    ASSERT_TRUE(s_driver->Save());
    const std::string saved = SavedTextRead(page);
    ASSERT_GE(saved.size(), 4u);
    EXPECT_NE(saved.rfind("\xFE\xFF", 0), 0u) << "written in the other byte order";
    const size_t start = saved.rfind("\xFF\xFE", 0) == 0 ? 2 : 0;
    std::u16string written;
    for (size_t i = start; i + 1 < saved.size(); i += 2)
      written += static_cast<char16_t>(static_cast<unsigned char>(saved[i]) | static_cast<unsigned char>(saved[i + 1]) << 8);
    EXPECT_NE(written.find(u"日本語の段落"), std::u16string::npos) << SavedTextShown(written);
    for (size_t at = written.find(u"charset="); at != std::u16string::npos; at = written.find(u"charset=", at + 1)) {
      size_t name = at + 8;
      if (name < written.size() && (written[name] == u'"' || written[name] == u'\'')) ++name;
      std::u16string named = written.substr(name, 6);
      for (char16_t& unit : named)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
      EXPECT_EQ(SavedTextShown(named), "utf-16") << SavedTextShown(written);
    }
    EXPECT_EQ(written.find(u"utf-8"), std::u16string::npos) << SavedTextShown(written);
  }
}

}  // namespace
