// CFileDialog: filters written with '|', the owner taken from the parent, and the chosen
// names read back one by one, from a scripted user and from keys.
#include <gtest/gtest.h>

#include <vector>

#include "CommonDialogsTestSupport.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"

namespace {

// Each filter is a label and its patterns, split by '|', and a second '|' in a row ends the list.
// Filters count from one: index 1 is the HTML pair and index 2 is *.*.
constexpr char16_t kFileDialogFilter[] = u"HTML ファイル (*.htm;*.html)|*.htm;*.html|すべてのファイル (*.*)|*.*||";

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadlessDisplay(); }
  // The test lambdas capture locals by reference, so a hook left installed could be called after
  // those locals are gone.
  void TearDown() override { SetFileDialogHook(nullptr); }
  CWinApp m_app{u"Quorvane"};
  TempPages m_pages;
};

std::vector<CString> AllPaths(const CFileDialog& dialog) {
  std::vector<CString> paths;
  // GetNextPathName moves pos forward itself and leaves it null after the last name, which ends
  // the loop.
  POSITION pos = dialog.GetStartPosition();
  while (pos) paths.push_back(dialog.GetNextPathName(pos));
  return paths;
}

TEST_F(FileDialogTest, ScriptedChoiceReadsBackAsPathNameAndExtension) {
  CScriptedOwner parent;
  ASSERT_TRUE(parent.Make());
  FileDialogRequest seen;
  SetFileDialogHook([&](const FileDialogRequest& request, FileDialogAnswer* answer) {
    seen = request;
    // Only a bare name is given. The index.html expected below takes its folder from
    // lpstrInitialDir and its extension from the default "html", not from filter 1, whose first
    // pattern is *.htm.
    answer->names = {u"index"};
    answer->filterIndex = 1;
    return true;
  });
  CFileDialog dialog(FALSE, u"html", u"無題.html", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileDialogFilter, &parent);
  // m_ofn stores only a pointer, so the folder string needs a name and must outlive both DoModal
  // calls.
  std::u16string folder = m_pages.Folder();
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  // Differs from the 1 the hook answers, so the index going in and the index coming out are
  // checked apart.
  dialog.m_ofn.nFilterIndex = 2;
  // The chosen name belongs to an existing page and OFN_OVERWRITEPROMPT is set, so the question
  // about replacing it is answered with yes.
  InstallHeadlessDisplay()->SetModalHook([](const ModalRequest&) { return IDYES; });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  InstallHeadlessDisplay()->SetModalHook(nullptr);

  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.owner, parent.m_hWnd);
  EXPECT_EQ(seen.fileName, u"無題.html");
  EXPECT_EQ(seen.filterIndex, 2u);
  ASSERT_EQ(seen.filters.size(), 2u);
  EXPECT_EQ(seen.filters[0].first, u"HTML ファイル (*.htm;*.html)");
  EXPECT_EQ(seen.filters[1].second, u"*.*");

  EXPECT_EQ(dialog.GetPathName(), CString(m_pages.Path("index.html").c_str()));
  EXPECT_EQ(dialog.GetFileName(), CString(u"index.html"));
  EXPECT_EQ(dialog.GetFileExt(), CString(u"html"));
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);
  std::vector<CString> paths = AllPaths(dialog);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], dialog.GetPathName());

  // A hook that returns false plays a user who cancels.
  SetFileDialogHook([](const FileDialogRequest&, FileDialogAnswer*) { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  parent.DestroyWindow();
}

TEST_F(FileDialogTest, MultiSelectionWalksEveryChosenPathInALargerBuffer) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFileDialogFilter);
  std::vector<WCHAR> buffer(2000, 0);
  dialog.m_ofn.lpstrFile = buffer.data();
  // nMaxFile counts characters, not bytes: 2000 here.
  dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  SetFileDialogHook([&](const FileDialogRequest& request, FileDialogAnswer* answer) {
    answer->folder = m_pages.Folder();
    answer->names = {u"b.htm", u"index.html", u"notes.txt"};
    // Accepts only if the multi-selection flag reached the request; otherwise DoModal would return
    // IDCANCEL and the assertion below would fail.
    return (request.flags & OFN_ALLOWMULTISELECT) != 0;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  std::vector<CString> paths = AllPaths(dialog);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], CString(m_pages.Path("b.htm").c_str()));
  EXPECT_EQ(paths[1], CString(m_pages.Path("index.html").c_str()));
  EXPECT_EQ(paths[2], CString(m_pages.Path("notes.txt").c_str()));
  EXPECT_EQ(dialog.GetPathName(), CString(m_pages.Folder().c_str()));  // the folder of them all
}

TEST_F(FileDialogTest, KeysChooseAFileAfterSwitchingTheFilter) {
  CScriptedOwner parent;
  ASSERT_TRUE(parent.Make());
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFileDialogFilter, &parent);
  std::u16string folder = m_pages.Folder();
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  // The steps are set before DoModal because that call returns only once the dialog has closed.
  parent.m_steps = {
      // To the filter (after the name field), down to every file, back to the list and to its
      // end, where notes.txt now is. Keys go to the window focused when they are pressed, so
      // each step waits for the last.
      [](HWND) { Press(VK_TAB); },
      [](HWND) { Press(VK_DOWN); },
      [](HWND) {
        // Shift stays down into the next step, so two back-tabs go from the filter through the
        // name field to the list.
        InjectKey(VK_SHIFT, true);
        Press(VK_TAB);
      },
      [](HWND) {
        // Shift comes up only after the second Tab, and before End and Enter are pressed.
        Press(VK_TAB);
        InjectKey(VK_SHIFT, false);
      },
      [](HWND) { Press(VK_END); },
      [](HWND) { Press(VK_RETURN); },
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetFileName(), CString(u"notes.txt"));
  // Down moved the filter from 1 to 2; notes.txt matches neither *.htm nor *.html, so only the
  // second filter lists it.
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
  parent.DestroyWindow();
}

}  // namespace
