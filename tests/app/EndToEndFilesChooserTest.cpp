// The file choosers of the panels, wizards and dialogs, through the headless driver: a
// chooser whose caller names no folder opens beside the page the chosen file will be referred
// from, then where the user last chose a file, and follows the page when another one opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "app/MainFrame.h"
#include "foundation/FileDialogs.h"
#include "foundation/HtmlFile.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/FileDialog.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kChooserFileOpen = 57601;

// The editor's home and a small site for one test, removed afterwards: site/index.html with
// its pictures in site/img, and a second page in another folder.
class ChooserScratch : public EndToEndScratch {
 public:
  ChooserScratch() : EndToEndScratch("qv-e2e-chooser") {
    fs::create_directories(m_path / "サイト 1" / "img");
    fs::create_directories(m_path / "other");
    const char* page = "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><p>本文</p></body></html>";
    std::ofstream(Site() / "index.html", std::ios::binary) << page;
    std::ofstream(Site() / "img" / "a.gif", std::ios::binary) << "GIF89a";
    std::ofstream(Other() / "b.html", std::ios::binary) << page;
  }
  fs::path Site() const { return m_path / "サイト 1"; }
  fs::path Other() const { return m_path / "other"; }
  bool Start(CHeadlessDriver& driver, const fs::path& page) const {
    return EndToEndScratch::Start(driver, {Utf8ToUtf16(page.string())});
  }
};

std::u16string ChooserPath16(const fs::path& path) { return Utf8ToUtf16(path.string()); }

// Answers every dialog with `file` (Cancel when empty), keeping the folder each one opened in.
void AnswerChoosers(std::vector<std::u16string>& shownFolders, const fs::path& file) {
  SetFileDialogHook([&shownFolders, file](const FileDialogRequest& request, FileDialogAnswer* answer) {
    shownFolders.push_back(request.folder);
    if (file.empty()) return false;
    answer->folder = ChooserPath16(file.parent_path());
    answer->names = {ChooserPath16(file.filename())};
    return true;
  });
}

TEST(EndToEndFilesChooser, AChooserToldNoFolderOpensBesideThePageThenWhereTheUserLastChose) {
  ChooserScratch scratch;
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, scratch.Site() / "index.html"));
  ASSERT_TRUE(driver.WaitReady());
  std::vector<std::u16string> shown;

  // A wizard's chooser (any file) and a panel's (a reference relative to the page), cancelled:
  // both open in the folder of the page named on the command line.
  AnswerChoosers(shown, {});
  CString path;
  EXPECT_FALSE(CHtmlFile().OpenAnyFileDialog(path, u"ターゲット・ファイルを指定"));
  CString reference;
  EXPECT_FALSE(ChooseFileRelativeToDocument(driver.Frame(), reference, u"外部ファイルの参照先を指定：", 0x38));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], ChooserPath16(scratch.Site()));
  EXPECT_EQ(shown[1], ChooserPath16(scratch.Site()));

  // A picture chosen in the page's img folder is referred to from the page; the next chooser
  // opens where it was chosen.
  AnswerChoosers(shown, scratch.Site() / "img" / "a.gif");
  ASSERT_TRUE(ChooseFileRelativeToDocument(driver.Frame(), reference, u"外部ファイルの参照先を指定：", 0x38));
  EXPECT_EQ(reference, CString(u"img/a.gif"));
  AnswerChoosers(shown, {});
  EXPECT_FALSE(ChooseFileRelativeToDocument(driver.Frame(), reference, u"外部ファイルの参照先を指定：", 0x38));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3], ChooserPath16(scratch.Site() / "img"));

  // Another page opened: the choosers follow it.
  AnswerChoosers(shown, scratch.Other() / "b.html");
  driver.Command(kChooserFileOpen);
  ASSERT_TRUE(driver.WaitReady());
  AnswerChoosers(shown, {});
  EXPECT_FALSE(CHtmlFile().OpenAnyFileDialog(path, u"ターゲット・ファイルを指定"));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[5], ChooserPath16(scratch.Other()));
  SetFileDialogHook(nullptr);
  driver.Close();
}

}  // namespace
