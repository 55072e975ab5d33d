// The editor's file and folder dialogs, answered by a scripted user: filters, starting
// folders, what each answers on OK and on Cancel, the image chooser, the folder browser and
// the questions that ask again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/BackupFiles.h"
#include "foundation/FileDialogs.h"
#include "foundation/HtmlFile.h"
#include "foundation/PidlHolder.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "text/StrArray.h"

namespace fs = std::filesystem;

namespace {

// Runs the file and folder dialogs against a scratch folder, with hooks answering in the user's
// place. A test scripts the reply with Answer, calls a dialog, then compares the returned path,
// the files on disk and the requests collected in m_requests. The hooks and the backup folder are
// global settings, so TearDown must withdraw them before the next test. The last test stands apart
// from the fixture and follows a folder item as it is set, copied and handed over between holders.
class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    // Drops message boxes recorded by earlier tests, since one test expects the record to be
    // empty.
    m_display->ClearModalRecord();
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qv-dialogs-XXXXXX";
    m_dir = mkdtemp(pattern);
    // The eight bytes of this text are counted by the open test and compared by the backup test.
    std::ofstream(m_dir + "/page.htm") << "old page";
    std::ofstream(m_dir + "/a.gif") << "GIF89a";
    std::ofstream(m_dir + "/b.jpg") << "jpg";
    fs::create_directory(m_dir + "/css");
  }
  void TearDown() override {
    m_display->SetModalHook(nullptr);
    // The hook set by Answer holds this fixture's address, so it must not outlive the fixture.
    SetFileDialogHook(nullptr);
    SetFolderBrowseHook(nullptr);
    CHtmlFile::SetOverwriteBackupHook(nullptr);
    SetOverwriteBackupFolder(u"");
    fs::remove_all(m_dir);
  }
  CString Dir() const { return CString(m_dir.c_str()); }
  std::u16string Dir16() const { return Utf8ToUtf16(m_dir); }
  // Answers every file dialog with the names in the folder (none: Cancel), recording what it
  // was shown.
  void Answer(std::vector<std::u16string> names, std::u16string folder = {}) {
    // The names and folder are captured by value because the hook runs after Answer has returned.
    // A second Answer replaces the hook but keeps m_requests, so later checks look at the last
    // entry.
    SetFileDialogHook([this, names, folder](const FileDialogRequest& request, FileDialogAnswer* answer) {
      // Recorded before the Cancel check, so cancelled dialogs count as well.
      m_requests.push_back(request);
      if (names.empty()) return false;
      answer->folder = folder.empty() ? Dir16() : folder;
      answer->names = names;
      return true;
    });
  }
  // The (caption, patterns) pairs of a filter list.
  static std::vector<std::pair<std::u16string, std::u16string>> Pairs(const std::u16string& filter) {
    std::vector<std::u16string> strings;
    // The list is a run of strings each closed by a NUL, with an empty string at the end. For
    // "A\0*.a\0\0" the strings start at 0 and 2, and the NUL at 6 stops the loop. Each string
    // needs its closing NUL, as the next start is computed from it.
    for (size_t at = 0; at < filter.size() && filter[at]; at = filter.find(u'\0', at) + 1)
      strings.push_back(filter.substr(at, filter.find(u'\0', at) - at));
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    // A caption left without a pattern is dropped.
    for (size_t i = 0; i + 1 < strings.size(); i += 2) pairs.emplace_back(strings[i], strings[i + 1]);
    return pairs;
  }

  CHeadlessDisplay* m_display = nullptr;
  std::string m_dir;
  std::vector<FileDialogRequest> m_requests;
};

TEST_F(FileDialogsTest, TheFlagBuiltFilterOffersItsPiecesInTheTablesOrder) {
  // Taken together the cases show 0x08 adding images, 0x20 web pages and 0x10 all files. 0x38 sets
  // all three and lists them in that order, which is not the order of the bit values. 0x02 adds
  // nothing, and the list is then empty.
  const struct {
    int bits;
    std::vector<std::u16string> patterns;
  } cases[] = {
      {0x38, {u"*.gif;*.jpg;*.png;*.tif;*.bmp", u"*.htm;*.html", u"*.*"}},
      {0x15, {u"*.aif*;*.asf;*.m4*;*.mid;*.mdi;*.mp*;*.snd;*.wav;*.wma", u"*.avi;*.m2*;*.m4*;*.mp*;*.wmv", u"*.*"}},
      {0x10, {u"*.*"}},
      {0x30, {u"*.htm;*.html", u"*.*"}},
      {0x02, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> patterns;
    for (const auto& pair : Pairs(BuildFileFilter(c.bits))) patterns.push_back(pair.second);
    EXPECT_EQ(patterns, c.patterns) << c.bits;
  }
  EXPECT_EQ(Pairs(BuildFileFilter(0x18))[0].first, u"Image Files ( *.gif, *.jpg, *.png, *.tif, *.bmp )");
  EXPECT_EQ(Pairs(HtmlFileFilter()).size(), 2u);
  EXPECT_EQ(Pairs(CssFileFilter())[0].second, u"*.css");
}

TEST_F(FileDialogsTest, OpenAndSaveAnswerThePathAndOpenTheFileOrEmptyOnCancel) {
  Answer({u"page.htm"});
  CString path;
  {
    CHtmlFile file;
    ASSERT_TRUE(file.OpenHtmlDialog(path, u"HTML ファイルの読込み。"));
    EXPECT_EQ(path, Dir() + u"/page.htm");
    char bytes[8] = {};
    // Eight bytes is the whole of page.htm, so the dialog really opened the file for reading.
    EXPECT_EQ(file.Read(bytes, 8), 8u);
  }
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_FALSE(m_requests[0].save);
  EXPECT_EQ(m_requests[0].title, u"HTML ファイルの読込み。");
  EXPECT_TRUE(m_requests[0].flags & OFN_FILEMUSTEXIST);
  EXPECT_TRUE(m_requests[0].flags & OFN_PATHMUSTEXIST);

  Answer({});
  CHtmlFile cancelled;
  // Filled before the open and again before the save, so that an empty path afterwards is the
  // dialog's doing and not a leftover.
  path = u"/somewhere/else.htm";
  EXPECT_FALSE(cancelled.OpenHtmlDialog(path, u"t"));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(cancelled.IsOpen());
  path = u"/somewhere/else.htm";
  EXPECT_FALSE(cancelled.SaveHtmlDialog(path, u"t"));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(cancelled.AskHtmlSavePath(path, u"x.htm"));
  EXPECT_TRUE(path.IsEmpty());

  // A save name gets the default extension; the title names the file.
  Answer({u"fresh"});
  EXPECT_TRUE(cancelled.AskHtmlSavePath(path, u"index.htm"));
  EXPECT_EQ(path, Dir() + u"/fresh.htm");
  EXPECT_EQ(m_requests.back().title, u"HTMLファイルをセーブ：index.htm");
  EXPECT_TRUE(m_requests.back().save);
}

TEST_F(FileDialogsTest, SavingOverAnExistingFileBacksItUpAsSoonAsOkIsPressed) {
  // The backup folder has to exist and be named before the hook is installed and the backup
  // switched on; the copy is then made inside SaveHtmlDialog.
  fs::create_directory(m_dir + "/over");
  SetOverwriteBackupFolder(Dir() + u"/over");
  InstallOverwriteBackup();
  CHtmlFile::SetOverwriteBackup(TRUE);
  // The dialog asks whether to replace the file; the user says yes.
  m_display->SetModalHook([](const ModalRequest&) { return IDYES; });
  Answer({u"page.htm"});
  CString path = Dir() + u"/page.htm";
  CHtmlFile file;
  ASSERT_TRUE(file.SaveHtmlDialog(path, u"セーブします"));
  EXPECT_TRUE(file.IsOpen());
  // Nothing has been written through the file yet, so the old text can only have been copied when
  // the dialog was answered. The counter goes before the extension: page.htm becomes
  // page(back1).htm.
  std::ifstream backup(m_dir + "/over/page(back1).htm");
  std::string kept((std::istreambuf_iterator<char>(backup)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "old page");
  // The path passed in is split to preset the dialog: its last part becomes the file name, the
  // rest the starting folder.
  EXPECT_EQ(m_requests[0].fileName, u"page.htm");
  EXPECT_EQ(m_requests[0].folder, Dir16());
}

TEST_F(FileDialogsTest, AStyleSheetDialogStartsInTheNearestFolderThatExists) {
  Answer({u"site.css"}, Dir16() + u"/css");
  // Neither missing nor deeper exists, so the search climbs from css/missing/deeper past
  // css/missing to css, where the dialog starts.
  CString path = Dir() + u"/css/missing/deeper/site.css";
  CHtmlFile file;
  ASSERT_TRUE(file.CssFileDialog(path, u"CSS"));
  EXPECT_EQ(path, Dir() + u"/css/site.css");
  EXPECT_EQ(m_requests[0].folder, Dir16() + u"/css");
  // This dialog only answers a path; it leaves the file object closed.
  EXPECT_FALSE(file.IsOpen());
  // The existing-file variant insists on a file that is there.
  EXPECT_TRUE(m_requests[0].flags & OFN_EXPLORER);
  // site.css was never created, so the plain variant must accept a name without a file.
  EXPECT_FALSE(m_requests[0].flags & OFN_FILEMUSTEXIST);
  Answer({});
  EXPECT_FALSE(file.ExistingCssFileDialog(path, u"CSS"));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_TRUE(m_requests.back().flags & OFN_FILEMUSTEXIST);
}

TEST_F(FileDialogsTest, TheImageChooserAnswersTheFolderAndTheNamesChosen) {
  CString folder;
  CStrArray names;
  Answer({u"a.gif"});
  ASSERT_TRUE(ChooseImageFiles(folder, names, u"画像"));
  // The name box starts with a phrase meaning all image files in this folder, not with a file
  // name.
  EXPECT_EQ(m_requests[0].fileName, u"このフォルダの画像ファイル全て");
  EXPECT_TRUE(m_requests[0].flags & OFN_ALLOWMULTISELECT);
  // One file: its full path and no names.
  EXPECT_EQ(folder, Dir() + u"/a.gif");
  EXPECT_EQ(names.GetSize(), 0);

  // With two files the folder and the names are answered apart, so the caller has to join them;
  // with one file, as above, the folder argument already is the full path.
  Answer({u"a.gif", u"b.jpg"});
  ASSERT_TRUE(ChooseImageFiles(folder, names, u"画像"));
  EXPECT_EQ(folder, Dir());
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], CString(u"a.gif"));
  EXPECT_EQ(names[1], CString(u"b.jpg"));

  // Both results still hold the previous choice here, so the checks below show that Cancel empties
  // them.
  Answer({});
  EXPECT_FALSE(ChooseImageFiles(folder, names, u"画像"));
  EXPECT_TRUE(folder.IsEmpty());
  EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(FileDialogsTest, CancelEndsTheQuestionsThatAskAgain) {
  Answer({});
  CHtmlFile file;
  CString path;
  EXPECT_FALSE(file.AskHtmlFileToOpen(path, u"開く"));
  EXPECT_FALSE(file.AskHtmlFileToSave(path, u"保存"));
  // One request from each call: Cancel neither repeats the question nor brings up a message box.
  EXPECT_EQ(m_requests.size(), 2u);
  EXPECT_TRUE(m_display->ModalRecord().empty());

  Answer({u"page.htm"});
  EXPECT_TRUE(file.AskHtmlFileToOpen(path, u"開く"));
  EXPECT_EQ(path, Dir() + u"/page.htm");
  // The same object is used for the save next, so it is closed first.
  file.Close();
  // A new name, so no question about replacing a file comes up.
  Answer({u"saved.htm"});
  EXPECT_TRUE(file.AskHtmlFileToSave(path, u"保存"));
  EXPECT_EQ(path, Dir() + u"/saved.htm");
  // The file made for the save is closed again.
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(fs::exists(m_dir + "/saved.htm"));
}

TEST_F(FileDialogsTest, TheFolderBrowserStartsAtTheCurrentFolderAndCancelEmptiesIt) {
  std::vector<FolderBrowseRequest> seen;
  std::u16string choice = Dir16() + u"/css";
  // choice is captured by reference, so the test changes the answer by assigning to it; an empty
  // choice means Cancel.
  SetFolderBrowseHook([&](const FolderBrowseRequest& request, std::u16string* folder) {
    seen.push_back(request);
    if (choice.empty()) return false;
    *folder = choice;
    return true;
  });
  CString folder = Dir();
  BrowseForFolder(u"フォルダ", folder);
  EXPECT_EQ(folder, Dir() + u"/css");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].root, Dir16());
  EXPECT_EQ(seen[0].title, u"フォルダ");

  // No folder named, or one that is not there: the whole tree from the top (the home folder
  // stands for the desktop).
  for (const char16_t* none : {u"", u"/no/such/folder"}) {
    folder = none;
    BrowseForFolder(u"フォルダ", folder);
    // Needs HOME to be set in the environment of the test run, since the expected folder is built
    // from it.
    EXPECT_EQ(Utf16ToUtf8(seen.back().root), std::string(std::getenv("HOME"))) << CString(none).ToUtf8();
  }

  choice.clear();
  folder = Dir();
  BrowseForFolder(u"フォルダ", folder);
  EXPECT_TRUE(folder.IsEmpty());
}

TEST_F(FileDialogsTest, AReferenceRelativeToThePageNeedsAPage) {
  Answer({u"a.gif"});
  CString reference = u"x";
  // Without a document there is nothing to be relative to, so the call fails before any dialog
  // appears, although the script would have answered a.gif. The reference starts as x to show that
  // it is emptied.
  EXPECT_FALSE(ChooseFileRelativeToDocument(nullptr, reference, u"参照先", 0x18));
  EXPECT_TRUE(reference.IsEmpty());
  EXPECT_TRUE(m_requests.empty());
}

TEST(PidlHolder, HoldsOneItemAndGivesItsPath) {
  CPidlHolder holder;
  EXPECT_TRUE(holder.IsEmpty());
  EXPECT_TRUE(holder.GetPath().IsEmpty());
  // A path that does not exist is refused and leaves the holder empty.
  EXPECT_FALSE(holder.SetFromPath(u"/no/such/folder"));
  EXPECT_TRUE(holder.IsEmpty());
  ASSERT_TRUE(holder.SetFromPath(u"/tmp"));
  EXPECT_EQ(holder.GetPath(), CString(u"/tmp"));
  CPidlHolder copy;
  // CopyFrom leaves the source holding its item, as the Detach below still gets a usable one.
  copy.CopyFrom(holder.Get());
  EXPECT_EQ(copy.GetPath(), CString(u"/tmp"));
  // Detach empties the holder and passes the item to the caller, who then has to hand it on; here
  // Attach gives it to copy, which already held an item.
  PIDLIST_ABSOLUTE item = holder.Detach();
  EXPECT_TRUE(holder.IsEmpty());
  copy.Attach(item);
  EXPECT_EQ(copy.GetPath(), CString(u"/tmp"));
}

}  // namespace
