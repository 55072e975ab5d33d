// Opening and saving pages through the headless driver, where a careless step would lose what
// is in the file: a page that cannot be edited without loss (bytes its own charset does not
// have, a file that is no text, a page larger than the editor lays out) is refused with its
// reason and the shown page stays; a saved page keeps its line ends (16-bit pages too) and its
// UTF-8 mark.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PermissionsBind.h"
#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "app/MainFrame.h"
#include "foundation/HtmlFile.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/CommCtrl.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "source/RichSView.h"
#include "text/MLangConv.h"
#include "tests/dialogs/CharsetChooserAnswer.h"
#include "tests/dialogs/WhenModal.h"
#include "dialogs/CharsetSelector.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kOpenSaveFileOpen = 57601, kOpenSaveFileSaveAs = 57604;

// The editor's home and a folder of pages for one test, removed afterwards.
class OpenSaveScratch : public EndToEndScratch {
 public:
  OpenSaveScratch() : EndToEndScratch("qv-e2e-opensave") { fs::create_directories(m_path / "pages"); }
  fs::path Pages() const { return m_path / "pages"; }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = m_path / "pages" / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  bool Start(CHeadlessDriver& driver, const fs::path& page) const {
    return EndToEndScratch::Start(driver, {Utf8ToUtf16(page.string())});
  }
};

std::string OpenSaveRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString OpenSaveTitle(CHeadlessDriver& driver) {
  CString title;
  driver.Frame()->GetWindowText(title);
  return title;
}

// Every message box is recorded and answered with its default button.
void RecordMessages(CHeadlessDriver& driver, std::vector<std::string>& told) {
  told.clear();
  driver.Display()->SetModalHook([&told](const ModalRequest& request) {
    told.push_back(Utf16ToUtf8(request.text));
    return MessageBoxDefaultAnswer(request.style);
  });
}

const char kShownPage[] =
    "<html><head><meta charset=\"utf-8\"><title>shown</title></head><body><p>見えているページ</p></body></html>";

struct RefusedOpen {
  const char* name;
  std::string bytes;  // empty: a file one byte larger than the editor lays out
  const char* reason;
};

// File > Open of a page that would be shown with some of its bytes lost: the user is told
// why, the page shown stays as it was and is still the one a Save writes, and the refused
// file is never written.
TEST(EndToEndFilesOpenSave, APageThatCannotBeEditedWithoutLossIsRefusedAndTheShownPageStays) {
  const RefusedOpen cases[] = {
      {"declared-wrong.html",
       "<html><head><meta charset=\"shift_jis\"><title>t</title></head><body><p>日本語</p></body></html>",
       "文字セット shift_jis として読めない文字を含みます"},
      {"picture.html", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20), "テキストのファイルではありません"},
      {"large.html", std::string(), "大きすぎる"},
  };
  for (const RefusedOpen& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSaveScratch scratch;
    const fs::path shown = scratch.Write("shown.html", kShownPage);
    const fs::path refused = scratch.Write(c.name, c.bytes);
    if (c.bytes.empty()) fs::resize_file(refused, engine::Document::kMaxPageBytes + 1);
    const std::string refusedBytes = OpenSaveRead(refused);
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(scratch.Start(driver, shown));
    ASSERT_TRUE(driver.WaitReady());
    const CString before = driver.SourceText();
    std::vector<std::string> told;
    RecordMessages(driver, told);
    SetFileDialogHook([refused](const FileDialogRequest&, FileDialogAnswer* answer) {
      answer->folder = Utf8ToUtf16(refused.parent_path().string());
      answer->names = {Utf8ToUtf16(refused.filename().string())};
      return true;
    });
    // Should the charset chooser come, the user cancels it.
    modalstep::WhenModal<CCharsetSelector>([](CCharsetSelector& chooser) {
      chooser.SendMessage(WM_COMMAND, IDCANCEL);
      return true;
    });
    driver.SendCommand(kOpenSaveFileOpen);
    modalstep::Forget();
    driver.Pump();
    ASSERT_TRUE(driver.WaitReady());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(refused.string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - shown.html"));
    EXPECT_EQ(driver.SourceText(), before);
    EXPECT_TRUE(driver.Save());
    EXPECT_EQ(OpenSaveRead(refused), refusedBytes);
    EXPECT_NE(OpenSaveRead(shown).find("見えているページ"), std::string::npos);
    driver.Display()->SetModalHook(nullptr);
    driver.Close();
  }
}

// File > Open of the file through the chooser hook; the charset chooser, should it come, is
// answered with the row named `pick` and OK, or Cancel without one. Answers how often it came.
int OpenSaveOpenThroughTheMenu(CHeadlessDriver& driver, const fs::path& file, const char16_t* pick) {
  SetFileDialogHook([file](const FileDialogRequest&, FileDialogAnswer* answer) {
    answer->folder = Utf8ToUtf16(file.parent_path().string());
    answer->names = {Utf8ToUtf16(file.filename().string())};
    return true;
  });
  static int asked;
  asked = 0;
  modalstep::WhenModal<CCharsetSelector>([pick](CCharsetSelector& chooser) {
    if (chooser.m_list.GetItemCount() == 0) return false;
    ++asked;
    AnswerCharsetChooser(chooser, pick);
    return true;
  });
  // The chooser comes inside the command or not at all: the step is not retried through the
  // pump after it.
  driver.SendCommand(kOpenSaveFileOpen);
  modalstep::Forget();
  driver.Pump();
  return asked;
}

// A page that names no charset, read in a charset the user chooses that does not have all
// of its bytes, would be shown with "(?)" in their place and a save would write that over the
// file: it is refused with the reason, the shown page stays, and a charset that fits opens it.
TEST(EndToEndFilesOpenSave, APageReadInAChosenCharsetThatDoesNotFitIsRefused) {
  OpenSaveScratch scratch;
  const fs::path shown = scratch.Write("shown.html", kShownPage);
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, shown));
  ASSERT_TRUE(driver.WaitReady());
  // The charset service is the started program's.
  CByteArray euc;
  ASSERT_TRUE(HtmlFileCharsetService().EncodeToCharset(
      u"<html><head><title>t</title></head><body><p>日本語の段落です。</p></body></html>", u"euc-jp", euc));
  const std::string eucBytes(reinterpret_cast<const char*>(euc.GetData()), static_cast<size_t>(euc.GetSize()));
  const fs::path page = scratch.Write("undeclared.html", eucBytes);
  const CString before = driver.SourceText();
  std::vector<std::string> told;
  RecordMessages(driver, told);

  EXPECT_EQ(OpenSaveOpenThroughTheMenu(driver, page, u"utf-8"), 1);
  ASSERT_TRUE(driver.WaitReady());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(page.string()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("文字セット utf-8 として読めない文字を含みます"), std::string::npos) << told[0];
  EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - shown.html"));
  EXPECT_EQ(driver.SourceText(), before);
  EXPECT_TRUE(driver.Save());
  EXPECT_EQ(OpenSaveRead(page), eucBytes);

  EXPECT_EQ(OpenSaveOpenThroughTheMenu(driver, page, u"euc-jp"), 1);
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - undeclared.html"));
  EXPECT_NE(driver.SourceText().Find(u"日本語の段落です。"), -1) << driver.SourceText().ToUtf8();
  driver.Display()->SetModalHook(nullptr);
  driver.Close();
}

// An empty file has nothing to decide a charset from: File > Open opens it without asking, as
// the start-up does.
TEST(EndToEndFilesOpenSave, AnEmptyFileOpensWithoutAskingFromTheMenuAsAtStartUp) {
  OpenSaveScratch scratch;
  const fs::path shown = scratch.Write("shown.html", kShownPage);
  const fs::path empty = scratch.Write("empty.html", std::string());
  {
    CHeadlessDriver driver(scratch.Home());
    driver.Display()->ClearModalRecord();
    ASSERT_TRUE(scratch.Start(driver, empty));
    ASSERT_TRUE(driver.WaitReady());
    EXPECT_TRUE(driver.Display()->ModalRecord().empty());
    EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - empty.html"));
    driver.Close();
  }
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, shown));
  ASSERT_TRUE(driver.WaitReady());
  std::vector<std::string> told;
  RecordMessages(driver, told);
  EXPECT_EQ(OpenSaveOpenThroughTheMenu(driver, empty, nullptr), 0);
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_TRUE(told.empty()) << told[0];
  EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - empty.html"));
  EXPECT_EQ(driver.SourceText().Find(u"見えているページ"), -1);
  driver.Display()->SetModalHook(nullptr);
  driver.Close();
}

// A file that is no text, named on the command line, is refused as the menu refuses it: a
// save of what the editor would have shown would destroy it.
TEST(EndToEndFilesOpenSave, AFileThatIsNoTextIsRefusedAtStartUp) {
  OpenSaveScratch scratch;
  // The head of a PNG file: every byte of it is a character of the charset it would be read in.
  const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);
  const fs::path file = scratch.Write("picture.png", picture);
  CHeadlessDriver driver(scratch.Home());
  driver.Display()->ClearModalRecord();
  ASSERT_TRUE(scratch.Start(driver, file));
  ASSERT_TRUE(driver.WaitReady());
  std::vector<std::string> told;
  for (const ModalRequest& request : driver.Display()->ModalRecord()) told.push_back(Utf16ToUtf8(request.text));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("テキストのファイルではない"), std::string::npos) << told[0];
  EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - 新規文書.htm"));
  EXPECT_EQ(OpenSaveRead(file), picture);
  driver.Close();
}

struct RefusedSaveAs {
  const char* target;  // below the pages folder
  bool lockedFolder;   // the pages folder takes no new file
  const char* reason;
};

// Save As to a name whose folder refuses a new file says that the folder refused it and that
// no file was made; the page stays modified and named as it was.
TEST(EndToEndFilesOpenSave, ASaveAsThatCannotMakeTheFileSaysWhyAndKeepsThePageModified) {
  const RefusedSaveAs cases[] = {
      {"no folder/copy.html", false, "フォルダーが見つかりません"},
      {"copy.html", true, "フォルダーに書き込む権限がありません"},
  };
  for (const RefusedSaveAs& c : cases) {
    SCOPED_TRACE(c.target);
    OpenSaveScratch scratch;
    PermissionsBind permissions;
    if (c.lockedFolder && !permissions.Binds()) continue;
    const fs::path page = scratch.Write("page.html", kShownPage);
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(scratch.Start(driver, page));
    ASSERT_TRUE(driver.WaitReady());
    const int at = driver.SourceText().Find(u"</title>");
    ASSERT_NE(at, -1);
    driver.SourceEdit()->SetSel(at, at);
    driver.TypeText(driver.SourceWindow(), u"!");
    if (c.lockedFolder) fs::permissions(scratch.Pages(), fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::string> told;
    RecordMessages(driver, told);
    const fs::path target = scratch.Pages() / c.target;
    SetFileDialogHook([target](const FileDialogRequest&, FileDialogAnswer* answer) {
      answer->folder = Utf8ToUtf16(target.parent_path().string());
      answer->names = {Utf8ToUtf16(target.filename().string())};
      return true;
    });
    driver.Command(kOpenSaveFileSaveAs);
    driver.Pump();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(target.string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("ファイルは作られていません"), std::string::npos) << told[0];
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(driver.Frame()->IsModified(), 1);
    EXPECT_EQ(OpenSaveTitle(driver), CString(u"Quorvane - page.html"));
    driver.Display()->SetModalHook(nullptr);
    driver.Close();
  }
}

struct KeptForm {
  const char* name;
  const char* lineEnd;  // the file's own
  bool utf8Mark;
  bool utf16;  // little-endian, with its mark
};

// UTF-8 to UTF-16LE bytes and back.
std::string OpenSaveToUtf16(const std::string& text) {
  std::string bytes;
  for (const char16_t unit : Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::string OpenSaveFromUtf16(const std::string& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  return Utf16ToUtf8(units);
}

// The source edit gives every line break as CR LF; a page is written back with its file's own
// line ends (those left inside preformatted text and scripts) and keeps its UTF-8 mark.
TEST(EndToEndFilesOpenSave, ASavedPageKeepsItsLineEndsAndItsUtf8Mark) {
  const KeptForm cases[] = {
      {"lf.html", "\n", false, false},
      {"cr.html", "\r", false, false},
      {"crlf.html", "\r\n", false, false},
      {"mark-lf.html", "\n", true, false},
      {"utf16-lf.html", "\n", false, true},
  };
  for (const KeptForm& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSaveScratch scratch;
    const std::string n = c.lineEnd;
    const std::string text = std::string("<html>") + n + "<head>" + n + "<meta charset=\"" +
                             (c.utf16 ? "utf-16" : "utf-8") + "\">" + n + "<title>t</title>" + n + "<script>" + n + "var a = 1;" +
                             n + "var b = 2;" + n + "</script>" + n + "</head>" + n + "<body>" + n + "<pre>一行目" + n +
                             "二行目</pre>" + n + "</body>" + n + "</html>" + n;
    const std::string page = c.utf16 ? "\xFF\xFE" + OpenSaveToUtf16(text)
                                     : std::string(c.utf8Mark ? "\xEF\xBB\xBF" : "") + text;
    const fs::path file = scratch.Write(c.name, page);
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(scratch.Start(driver, file));
    ASSERT_TRUE(driver.WaitReady());
    const int at = driver.SourceText().Find(u"</title>");
    ASSERT_NE(at, -1);
    driver.SourceEdit()->SetSel(at, at);
    driver.TypeText(driver.SourceWindow(), u"編集");
    ASSERT_TRUE(driver.Save());
    driver.Close();

    const std::string bytes = OpenSaveRead(file);
    EXPECT_EQ(bytes.rfind(c.utf16 ? "\xFF\xFE" : "\xEF\xBB\xBF", 0) == 0, c.utf16 || c.utf8Mark);
    const std::string saved = c.utf16 ? OpenSaveFromUtf16(bytes.substr(2)) : bytes;
    EXPECT_NE(saved.find("t編集</title>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("一行目" + n + "二行目"), std::string::npos) << saved;
    EXPECT_NE(saved.find("var a = 1;" + n + "var b = 2;"), std::string::npos) << saved;
    // No line end of another kind.
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i] != '\r' && saved[i] != '\n') continue;
      const std::string found = saved.compare(i, 2, "\r\n") == 0 ? "\r\n" : saved.substr(i, 1);
      ASSERT_EQ(found, n) << "at " << i << ": " << saved;
      i += found.size() - 1;
    }
  }
}

}  // namespace
