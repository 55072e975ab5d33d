// The File menu through the headless driver: Open through the file dialog and Save As into
// another charset, the timed backup on the manual clock, the backup a crash in the middle of
// an edit leaves, and window sizes that survive a restart.
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "app/MainFrame.h"
#include "foundation/QuorvaneApp.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"
#include "source/RichSView.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFileCommandsFixtures = fs::path(QV_FIXTURES) / "app";

constexpr UINT kFileOpen = 57601, kFileSaveAs = 57604;

// The editor's home for one test, and a folder for its pages; removed afterwards. The
// settings' built-in defaults (the backup folder among them) are made for this home when the
// editor starts, as a new process would make them.
class FileCommandsScratch : public EndToEndScratch {
 public:
  FileCommandsScratch() : EndToEndScratch("qv-e2e-file") { fs::create_directories(m_path / "pages"); }
  fs::path Pages() const { return m_path / "pages"; }
  fs::path TimedBackups() const { return m_path / "home" / "ForBackup" / "TimedBackup"; }
  fs::path CopyFixture(const char* name) const {
    fs::copy_file(kFileCommandsFixtures / name, Pages() / name, fs::copy_options::overwrite_existing);
    return Pages() / name;
  }
};

std::string FileCommandsReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileCommandsDecode(const std::string& bytes, const char* from, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = bytes;
  out.assign(in.size() * 4 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return done != static_cast<size_t>(-1) && srcLeft == 0;
}

CString TitleOf(CMainFrame* frame) {
  CString title;
  frame->GetWindowText(title);
  return title;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

// The file dialog answered as a user picks a name in a folder.
void AnswerFileDialogWith(const fs::path& file, std::vector<bool>* saves = nullptr) {
  SetFileDialogHook([file, saves](const FileDialogRequest& request, FileDialogAnswer* answer) {
    if (saves) saves->push_back(request.save);
    answer->folder = Utf8ToUtf16(file.parent_path().string());
    answer->names = {Utf8ToUtf16(file.filename().string())};
    return true;
  });
}

// The text between the body tags, line breaks and the charset name aside: what the user wrote.
std::u16string BodyOf(const CString& source) {
  std::u16string text = source.str();
  const size_t start = text.find(u"<body");
  const size_t end = text.rfind(u"</body>");
  if (start == std::u16string::npos || end == std::u16string::npos || end < start) return text;
  std::u16string body;
  for (char16_t c : text.substr(start, end - start))
    if (c != u'\r' && c != u'\n') body.push_back(c);
  return body;
}

TEST(EndToEndFileCommands, APageOpenedInOneCharsetIsSavedAsAnotherAndReadsBackTheSame) {
  FileCommandsScratch scratch;
  const fs::path page = scratch.CopyFixture("page-shift_jis.html");
  const fs::path saved = scratch.Pages() / "page-euc.html";
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {}, true));
  ASSERT_TRUE(driver.WaitReady());

  std::vector<bool> saves;
  AnswerFileDialogWith(page, &saves);
  driver.Command(kFileOpen);
  ASSERT_TRUE(driver.WaitReady());
  ASSERT_EQ(saves, std::vector<bool>{false});
  const CString opened = driver.SourceText();
  ASSERT_NE(opened.Find(u"これは日本語の段落です。"), -1) << opened.ToUtf8();
  EXPECT_NE(TitleOf(driver.Frame()).Find(u"page-shift_jis.html"), -1);

  // The user names the charset the copy is to have in its declaration, then saves it as.
  CRichSView* edit = driver.SourceEdit();
  ASSERT_NE(edit, nullptr);
  const int at = opened.Find(u"shift_jis");
  ASSERT_NE(at, -1);
  edit->SetSel(at, at + 9);
  edit->ReplaceSel(u"euc-jp");
  AnswerFileDialogWith(saved, &saves);
  driver.Command(kFileSaveAs);
  ASSERT_TRUE(driver.WaitReady());
  ASSERT_TRUE(fs::exists(saved));
  std::string text;
  ASSERT_TRUE(FileCommandsDecode(FileCommandsReadBytes(saved), "EUC-JP", text));
  EXPECT_NE(text.find("これは日本語の段落です。"), std::string::npos) << text;
  EXPECT_NE(text.find("euc-jp"), std::string::npos);
  EXPECT_EQ(text.find("shift_jis"), std::string::npos);
  // The page it came from is as it was.
  EXPECT_EQ(FileCommandsReadBytes(page), FileCommandsReadBytes(kFileCommandsFixtures / "page-shift_jis.html"));
  // After Save As the copy is the open document.
  EXPECT_NE(TitleOf(driver.Frame()).Find(u"page-euc.html"), -1);

  // Opened again, it shows the same text.
  AnswerFileDialogWith(saved);
  driver.Command(kFileOpen);
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_EQ(BodyOf(driver.SourceText()), BodyOf(opened));
  EXPECT_EQ(driver.Frame()->IsModified(), 0);
  driver.Close();
}

TEST(EndToEndFileCommands, ACancelledOpenChangesNothing) {
  FileCommandsScratch scratch;
  const fs::path page = scratch.CopyFixture("page-utf8.html");
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  const CString before = driver.SourceText();
  SetFileDialogHook([](const FileDialogRequest&, FileDialogAnswer*) { return false; });
  driver.Command(kFileOpen);
  driver.Advance(1000);
  EXPECT_EQ(driver.SourceText(), before);
  EXPECT_NE(TitleOf(driver.Frame()).Find(u"page-utf8.html"), -1);
  driver.Close();
}

TEST(EndToEndFileCommands, ATimedBackupAppearsWhenItsMinutesHavePassedOnTheClock) {
  FileCommandsScratch scratch;
  const fs::path page = scratch.CopyFixture("page-utf8.html");
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_TRUE(FilesIn(scratch.TimedBackups()).empty());
  // Five minutes by default: nothing a little before, one backup just after.
  driver.Advance(4 * 60000, 1000);
  EXPECT_TRUE(FilesIn(scratch.TimedBackups()).empty());
  driver.Advance(61000, 1000);
  const std::vector<fs::path> backups = FilesIn(scratch.TimedBackups());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].filename().string(), "page-utf8(back1).html");
  EXPECT_NE(FileCommandsReadBytes(backups[0]).find("<title>"), std::string::npos);
  // The next period adds the next number.
  driver.Advance(5 * 60000, 1000);
  EXPECT_TRUE(fs::exists(scratch.TimedBackups() / "page-utf8(back2).html"));
  driver.Close();
}

// A window whose handling of one message fails as a fault of the program would.
class CFaultyWnd : public CWnd {
 public:
  static constexpr UINT kFault = WM_APP + 77;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFault) throw std::runtime_error("fault in the middle of an edit");
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(EndToEndFileCommands, AFaultInTheMiddleOfAnEditLeavesABackupHoldingTheEdit) {
  FileCommandsScratch scratch;
  const fs::path page = scratch.CopyFixture("page-utf8.html");
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  const int at = driver.SourceText().Find(u"</title>");
  ASSERT_NE(at, -1);
  driver.SourceEdit()->SetSel(at, at);
  driver.TypeText(driver.SourceWindow(), u"qwxz");
  ASSERT_NE(driver.SourceText().Find(u"qwxz</title>"), -1);

  CFaultyWnd faulty;
  ASSERT_TRUE(faulty.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  driver.Display()->ClearModalRecord();
  ::PostMessageW(faulty.GetSafeHwnd(), CFaultyWnd::kFault, 0, 0);
  AfxGetApp()->Run();

  const std::vector<fs::path> backups = FilesIn(scratch.TimedBackups());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_NE(FileCommandsReadBytes(backups[0]).find("qwxz</title>"), std::string::npos);
  // The user was told where the edit is.
  const auto record = driver.Display()->ModalRecord();
  ASSERT_FALSE(record.empty());
  const std::string told = Utf16ToUtf8(record.back().text);
  EXPECT_NE(told.find("エラーが発生したため"), std::string::npos);
  EXPECT_NE(told.find(backups[0].string()), std::string::npos) << told;
  faulty.DestroyWindow();
  driver.Close();
}

TEST(EndToEndFileCommands, TheMainWindowsSizeIsRestoredAfterARestart) {
  FileCommandsScratch scratch;
  SIZE first{};
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(scratch.Start(driver, {}, true));
    ASSERT_TRUE(driver.WaitReady());
    RECT rect{};
    driver.Frame()->GetWindowRect(&rect);
    first = SIZE{rect.right - rect.left - 37, rect.bottom - rect.top - 23};
    ::MoveWindow(driver.Frame()->GetSafeHwnd(), rect.left + 5, rect.top + 5, first.cx, first.cy, TRUE);
    ::PostMessageW(driver.Frame()->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    driver.Pump();
    driver.Close();
  }
  // A new process: the built-in settings, then the registry.
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {}, false));
  RECT rect{};
  driver.Frame()->GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, first.cx);
  EXPECT_EQ(rect.bottom - rect.top, first.cy);
  driver.Close();
}

// A page opened, at start-up or later with File > Open, has its source caret where its body's
// content begins, whatever the page before it (the blank start page, or a page the user worked
// in) had: an insertion made before the user clicks anywhere lands in the body, not in the head
// or before the DOCTYPE at the old page's offset.
TEST(EndToEndFileCommands, AnOpenedPageHasItsSourceCaretWhereItsBodyBegins) {
  FileCommandsScratch scratch;
  std::string paragraphs;
  for (int i = 0; i < 40; ++i) paragraphs += "<p>段落 " + std::to_string(i) + " の文です。</p>\n";
  const fs::path first = scratch.Pages() / "first.html";
  const fs::path second = scratch.Pages() / "second.html";
  std::ofstream(first, std::ios::binary)
      << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>一</title>\n"
         "</head>\n<body>\n" + paragraphs + "</body>\n</html>\n";
  std::ofstream(second, std::ios::binary)
      << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>二</title>\n"
         "<style>p { color: red; }</style>\n</head>\n<body>\n<p id=\"only\">唯一の段落</p>\n</body>\n</html>\n";
  const auto bodyStart = [](const CString& source) {
    const int tag = source.Find(u"<body");
    return tag < 0 ? -1 : source.Find(u'>', tag) + 1;
  };
  const auto caret = [](CHeadlessDriver& driver) {
    CHARRANGE selection{-1, -1};
    driver.SourceEdit()->GetSel(selection);
    return selection;
  };

  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {Utf8ToUtf16(first.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  CString source = driver.SourceText();
  ASSERT_NE(source.Find(u"段落 39"), -1) << source.ToUtf8();
  // Where the body's content begins: just after its start tag, or past the line break the
  // source writes there.
  const auto expectAtBody = [&](const CString& text, const char* when) {
    const CHARRANGE at = caret(driver);
    const int start = bodyStart(text);
    EXPECT_EQ(at.cpMin, at.cpMax) << when;
    EXPECT_GE(at.cpMin, start) << when << "\n" << text.ToUtf8();
    EXPECT_LE(at.cpMin, text.Find(u"<p")) << when << "\n" << text.ToUtf8();
  };
  expectAtBody(source, "at start-up");

  // The user works far down the first page's source, then opens a shorter page.
  const int deep = source.Find(u"段落 30");
  driver.SourceEdit()->SetSel(deep, deep);
  AnswerFileDialogWith(second);
  driver.Command(kFileOpen);
  ASSERT_TRUE(driver.WaitReady());
  source = driver.SourceText();
  ASSERT_NE(source.Find(u"唯一の段落"), -1) << source.ToUtf8();
  expectAtBody(source, "after File > Open");

  // An insertion goes into the body; the head is as it was.
  const CString head = source.Left(bodyStart(source));
  driver.Command(command::kInsertLineBreak);
  driver.Advance(1000);
  const CString after = driver.SourceText();
  EXPECT_EQ(after.Left(bodyStart(after)), head) << after.ToUtf8();
  const int br = after.Find(u"<br");
  EXPECT_GE(br, bodyStart(after)) << after.ToUtf8();
  EXPECT_LT(br, after.Find(u"唯一の段落")) << after.ToUtf8();
  driver.Close();
}

}  // namespace
