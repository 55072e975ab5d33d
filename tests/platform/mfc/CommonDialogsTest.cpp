// The file and folder dialogs: answers scripted in the dialog's place still pass the dialog's
// checks (existence, the overwrite question, the default extension, the result's layout),
// and the real dialogs are driven by keys over a temporary folder.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "CommonDialogsTestSupport.h"
#include "platform/com/ComRegistry.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CScriptedOwner, CWnd)
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

namespace {

constexpr char16_t kCommonDialogsFilter[] = u"HTML ファイル\0*.htm;*.html\0すべてのファイル\0*.*\0";

class CommonDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    m_display->ClearModalRecord();
    m_display->SetModalHook(nullptr);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFilter = kCommonDialogsFilter;
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = static_cast<DWORD>(std::size(m_file));
    m_ofn.lpstrFileTitle = m_title;
    m_ofn.nMaxFileTitle = static_cast<DWORD>(std::size(m_title));
    m_initialDir = m_pages.Folder();
    m_ofn.lpstrInitialDir = m_initialDir.c_str();
  }
  void TearDown() override {
    SetFileDialogHook(nullptr);
    SetFolderBrowseHook(nullptr);
    m_display->SetModalHook(nullptr);
  }
  // A script that answers the dialog with each of `answers` in turn (a cancel after them),
  // keeping what the dialog showed.
  void Script(std::vector<FileDialogAnswer> answers) {
    SetFileDialogHook([this, answers, turn = size_t{0}](const FileDialogRequest& request,
                                                         FileDialogAnswer* answer) mutable {
      m_requests.push_back(request);
      if (turn == answers.size()) return false;
      FileDialogAnswer next = answers[turn++];
      if (next.folder.empty()) next.folder = request.folder;
      *answer = next;
      return true;
    });
  }
  std::vector<std::u16string> MessageTexts() {
    std::vector<std::u16string> texts;
    for (const ModalRequest& r : m_display->ModalRecord()) texts.push_back(r.text);
    return texts;
  }

  CWinApp m_app{u"Quorvane"};
  CHeadlessDisplay* m_display = nullptr;
  TempPages m_pages;
  std::u16string m_initialDir;
  WCHAR m_file[400] = {};
  WCHAR m_title[MAX_PATH] = {};
  OPENFILENAMEW m_ofn{};
  std::vector<FileDialogRequest> m_requests;
};

TEST_F(CommonDialogsTest, ScriptedOpenAnswersThePathItsPartsAndTheFilter) {
  std::u16string initial = u"index.html";
  std::copy(initial.c_str(), initial.c_str() + initial.size() + 1, m_file);
  m_ofn.nFilterIndex = 1;
  m_ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  Script({{u"", {u"index.html"}, 2}});
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  ASSERT_EQ(m_requests.size(), 1u);
  const FileDialogRequest& shown = m_requests.front();
  EXPECT_FALSE(shown.save);
  EXPECT_EQ(shown.title, u"開く");
  EXPECT_EQ(shown.folder, m_pages.Folder());
  EXPECT_EQ(shown.fileName, u"index.html");
  ASSERT_EQ(shown.filters.size(), 2u);
  EXPECT_EQ(shown.filters[0].first, u"HTML ファイル");
  EXPECT_EQ(shown.filters[0].second, u"*.htm;*.html");
  EXPECT_EQ(shown.filters[1].second, u"*.*");

  std::u16string path = m_pages.Path("index.html");
  EXPECT_EQ(std::u16string(m_file), path);
  EXPECT_EQ(m_file[path.size() + 1], 0);  // one path, then the list's end
  EXPECT_EQ(std::u16string(m_file + m_ofn.nFileOffset), u"index.html");
  EXPECT_EQ(std::u16string(m_file + m_ofn.nFileExtension), u"html");
  EXPECT_EQ(std::u16string(m_title), u"index.html");
  EXPECT_EQ(m_ofn.nFilterIndex, 2u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// Each case: the dialog's kind and flags, the answers the user gives in turn, the message-box
// answer, and what comes back: the path (empty when cancelled) and the complaint or question
// asked on the way (empty when none).
TEST_F(CommonDialogsTest, ChecksOnTheChosenNameKeepTheDialogOpenUntilAnAnswerPasses) {
  struct Case {
    const char* what;
    bool save;
    DWORD flags;
    const char16_t* defExt;
    std::vector<std::u16string> answers;
    int boxAnswer;
    const char* expectedPath;  // relative to the folder; null: cancelled
    const char16_t* asked;     // part of the message shown; null: none
  };
  const std::vector<Case> cases = {
      {"missing file to open", false, OFN_FILEMUSTEXIST, nullptr, {u"nothere.html", u"b.htm"}, IDOK,
       "b.htm", u"nothere.html\nファイルが見つかりません。"},
      {"missing file allowed", false, 0, nullptr, {u"nothere.html"}, IDOK, "nothere.html", nullptr},
      {"missing folder", false, OFN_PATHMUSTEXIST, nullptr, {u"nofolder/a.html"}, IDOK, nullptr,
       u"パスが存在しません。"},
      {"default extension", true, OFN_OVERWRITEPROMPT, u"html", {u"new"}, IDOK, "new.html", nullptr},
      {"extension kept", true, 0, u"html", {u"notes.txt"}, IDOK, "notes.txt", nullptr},
      {"overwrite refused", true, OFN_OVERWRITEPROMPT, u"html", {u"index"}, IDNO, nullptr,
       u"index.html は既に存在します。\n上書きしますか?"},
      {"overwrite accepted", true, OFN_OVERWRITEPROMPT, u"html", {u"index"}, IDYES, "index.html",
       u"上書きしますか?"},
      {"overwrite unasked", true, 0, nullptr, {u"index.html"}, IDNO, "index.html", nullptr},
      {"a folder is no file", false, 0, nullptr, {u"sub"}, IDOK, nullptr, nullptr},
      {"name in a subfolder", true, OFN_PATHMUSTEXIST, nullptr, {u"sub/../sub/p.htm"}, IDOK, "sub/p.htm", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_display->ClearModalRecord();
    m_display->SetModalHook([&](const ModalRequest&) { return c.boxAnswer; });
    m_requests.clear();
    std::vector<FileDialogAnswer> answers;
    for (const std::u16string& name : c.answers) answers.push_back({u"", {name}, 1});
    Script(answers);
    m_file[0] = 0;
    m_ofn.Flags = c.flags;
    m_ofn.lpstrDefExt = c.defExt;
    BOOL chosen = c.save ? GetSaveFileNameW(&m_ofn) : GetOpenFileNameW(&m_ofn);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    if (c.expectedPath) {
      ASSERT_TRUE(chosen);
      EXPECT_EQ(std::u16string(m_file), m_pages.Path(c.expectedPath));
    } else {
      EXPECT_FALSE(chosen);
    }
    std::vector<std::u16string> texts = MessageTexts();
    if (c.asked) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NE(texts.front().find(c.asked), std::u16string::npos) << Utf16ToUtf8(texts.front());
      EXPECT_EQ(m_display->ModalRecord().front().caption, c.save ? u"名前を付けて保存" : u"開く");
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
}

TEST_F(CommonDialogsTest, SeveralNamesComeBackAsTheFolderThenEachName) {
  m_ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
  Script({{u"", {u"b.htm", u"index.html"}, 1}});
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  std::u16string folder = m_pages.Folder();
  std::u16string expected = folder + u'\0' + u"b.htm" + u'\0' + u"index.html" + u'\0' + u'\0';
  EXPECT_EQ(std::u16string(m_file, expected.size()), expected);
  EXPECT_EQ(m_ofn.nFileOffset, folder.size() + 1);
  EXPECT_EQ(m_ofn.nFileExtension, 0);

  // One name chosen in a multi-select dialog is an ordinary full path.
  Script({{u"", {u"b.htm"}, 1}});
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(std::u16string(m_file), m_pages.Path("b.htm"));
  EXPECT_EQ(m_file[std::u16string(m_file).size() + 1], 0);
}

// A caller that names no folder (most of the program's choosers) gets the folder the program
// named, then the one the user last chose a file in; never the process's current folder while
// either is known. A folder that is gone, or a forgotten one, gives the current folder again.
TEST_F(CommonDialogsTest, ADialogToldNoFolderOpensWhereTheUserLastWas) {
  m_ofn.lpstrInitialDir = nullptr;
  m_ofn.Flags = OFN_FILEMUSTEXIST;
  const std::u16string current = Utf8ToUtf16(std::filesystem::current_path().string());
  ASSERT_NE(current, m_pages.Folder());

  SetFileDialogStartFolder((m_pages.Folder() + u"/sub/").c_str());
  Script({{u"", {u"../index.html"}, 1}});
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(std::u16string(m_file), m_pages.Path("index.html"));

  // The answer's folder is where the next dialog opens; a given folder still comes first.
  m_file[0] = 0;
  Script({});
  EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
  const std::u16string inner = m_pages.Path("sub/inner");
  m_ofn.lpstrInitialDir = inner.c_str();
  Script({});
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  m_ofn.lpstrInitialDir = nullptr;
  ASSERT_EQ(m_requests.size(), 3u);
  EXPECT_EQ(m_requests[0].folder, m_pages.Path("sub"));
  EXPECT_EQ(m_requests[1].folder, m_pages.Folder());
  EXPECT_EQ(m_requests[2].folder, inner);

  // Forgotten, or gone: the current folder.
  m_requests.clear();
  SetFileDialogStartFolder(nullptr);
  Script({});
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  SetFileDialogStartFolder(inner.c_str());
  std::filesystem::remove_all(std::filesystem::path(Utf16ToUtf8(inner)));
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  SetFileDialogStartFolder(nullptr);
  ASSERT_EQ(m_requests.size(), 2u);
  EXPECT_EQ(m_requests[0].folder, current);
  EXPECT_EQ(m_requests[1].folder, current);
}

TEST_F(CommonDialogsTest, FailuresAreTold) {
  // Too small a buffer: the first two characters say how many it takes.
  Script({{u"", {u"index.html"}, 1}});
  m_ofn.nMaxFile = 8;
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(m_file[0], m_pages.Path("index.html").size() + 2);

  m_ofn.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

  // A cancel is no failure.
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.nMaxFile = static_cast<DWORD>(std::size(m_file));
  Script({});
  EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogsTest, KeysPickAFileFromTheListOfTheRealDialog) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_ofn.hwndOwner = owner.m_hWnd;
  m_ofn.Flags = OFN_FILEMUSTEXIST;
  std::u16string caption, folderShown, nameShown;
  BOOL ownerEnabled = TRUE;
  // Keys go to the window focused when they are pressed, so each step waits for the last.
  owner.m_steps = {
      [&](HWND dialog) {
        caption = TextOf(dialog);
        ownerEnabled = owner.IsWindowEnabled();
        // From the name field back to the list.
        InjectKey(VK_SHIFT, true);
        Press(VK_TAB);
        InjectKey(VK_SHIFT, false);
      },
      [](HWND) {
        // To the top, then down past the folder to the first page.
        Press(VK_HOME);
        Press(VK_DOWN);
      },
      [&](HWND dialog) {
        folderShown = TextOf(GetDlgItem(dialog, 1001));
        nameShown = TextOf(GetDlgItem(dialog, 1003));
        Press(VK_RETURN);
      },
  };
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(caption, u"開く");
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(folderShown, m_pages.Folder());
  EXPECT_EQ(nameShown, u"b.htm");  // sub/ first; notes.txt is filtered out
  EXPECT_EQ(std::u16string(m_file), m_pages.Path("b.htm"));
  EXPECT_EQ(m_ofn.nFilterIndex, 1u);
  owner.DestroyWindow();
}

TEST_F(CommonDialogsTest, TypingAFolderNameEntersItAndEscapeCancels) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_ofn.hwndOwner = owner.m_hWnd;
  m_ofn.lpstrDefExt = u"html";
  m_ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  std::u16string folderShown;
  owner.m_steps = {
      [](HWND) {
        Type(u"sub");
        Press(VK_RETURN);
      },
      [&](HWND dialog) {
        folderShown = TextOf(GetDlgItem(dialog, 1001));
        Type(u"new");
        Press(VK_RETURN);
      },
  };
  ASSERT_TRUE(GetSaveFileNameW(&m_ofn));
  EXPECT_EQ(folderShown, m_pages.Path("sub"));
  EXPECT_EQ(std::u16string(m_file), m_pages.Path("sub/new.html"));

  owner.m_steps = {[](HWND) { Press(VK_ESCAPE); }};
  EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  owner.DestroyWindow();
}

TEST_F(CommonDialogsTest, PictureOfTheOpenDialogOnAFolder) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_ofn.hwndOwner = owner.m_hWnd;
  std::string path = std::string(QV_OUTPUT_DIR) + "/file-dialog.png";
  BOOL captured = FALSE;
  owner.m_steps = {[&](HWND dialog) {
    captured = CaptureWindowToPng(dialog, path.c_str());
    Press(VK_ESCAPE);
  }};
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  EXPECT_TRUE(captured);
  owner.DestroyWindow();
}

// The browse callback selects a folder when the dialog opens; the script sees it.
int SelectSubOnInit(HWND hwnd, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

TEST_F(CommonDialogsTest, FolderBrowseAnswersThePathAsAnItem) {
  std::u16string root = m_pages.Folder(), sub = m_pages.Path("sub/inner");
  WCHAR display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.pidlRoot = root.c_str();
  info.pszDisplayName = display;
  info.lpszTitle = u"画像のフォルダーを選んでください";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = &SelectSubOnInit;
  info.lParam = reinterpret_cast<LPARAM>(sub.c_str());
  FolderBrowseRequest seen;
  SetFolderBrowseHook([&](const FolderBrowseRequest& request, std::u16string* folder) {
    seen = request;
    *folder = request.selection;
    return true;
  });
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(seen.root, root);
  EXPECT_EQ(seen.title, info.lpszTitle);
  EXPECT_EQ(seen.selection, sub);
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListW(item, path));
  EXPECT_EQ(std::u16string(path), sub);
  EXPECT_EQ(std::u16string(display), u"inner");
  CoTaskMemFree(item);

  SetFolderBrowseHook([](const FolderBrowseRequest&, std::u16string*) { return false; });
  EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
}

TEST_F(CommonDialogsTest, KeysPickAFolderInTheRealBrowser) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  std::u16string root = m_pages.Folder();
  BROWSEINFOW info{};
  info.hwndOwner = owner.m_hWnd;
  info.pidlRoot = root.c_str();
  owner.m_steps = {[](HWND) {
    Press(VK_DOWN);  // from the root to its first folder
    Press(VK_RETURN);
  }};
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::u16string(item), m_pages.Path("sub"));
  CoTaskMemFree(item);

  owner.m_steps = {[](HWND) { Press(VK_ESCAPE); }};
  EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
  owner.DestroyWindow();
}

}  // namespace
