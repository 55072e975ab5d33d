// The main frame's document lifecycle, headless: the start-up and new documents, working
// copies, the save question, Save and Save As with their charset decisions, and the failures
// that must never cost the user a file (a cancelled Save As, a failed write, a failed re-open).
// Message boxes are answered through the headless display's modal hook, the save dialog
// through the file-dialog hook.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "foundation/AppNotify.h"
#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "platform/engine/dom/Document.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "document/StartUp.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRegistry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/RichEditCtrl.h"
#include "platform/richedit/RichEdit.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"
#include "text/MLangConv.h"
#include "text/StrArray.h"

// The frame with its document members in reach of the tests.
class CTestFrame : public CMainFrame {
 public:
  using CMainFrame::m_strDesignWorkingPath;
  using CMainFrame::m_strDocumentPath;
  using CMainFrame::m_strStartupDocument;
};

// A source pane for a frame that has none of its own: a view holding an edit control.
class CTestSourcePane : public CView {
  DECLARE_DYNCREATE(CTestSourcePane)
};
IMPLEMENT_DYNCREATE(CTestSourcePane, CView)

namespace {

DWORD s_mainFrameDocumentNow = 0;  // the manual clock; the test thread only

class MainFrameDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    m_display->ClearModalRecord();
    m_display->SetModalHook(nullptr);
    // A registry of its own and the built-in settings, until the case ends.
    if (const char* home = std::getenv("QUORVANE_HOME")) m_savedHome = home;
    m_savedResetRequested = A_settings::IsResetRequested();
    setenv("QUORVANE_HOME", m_dir.path().c_str(), 1);
    RegistryReload();
    A_settings::SetResetRequested(true);
    StartUp();
    OleInitialize(nullptr);
    RegisterResources();
    std::filesystem::create_directories(m_dir.File("docs"));
    m_startFolder = GetSettings().GetStartupDocumentFolder();
    GetSettings().SetString(u"StartupDocumentFolder", CString::FromUtf8(m_dir.File("start")));
  }
  void TearDown() override {
    SetFileDialogHook(nullptr);
    m_display->SetModalHook(nullptr);
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    Pump();
    GetSettings().SetString(u"StartupDocumentFolder", m_startFolder);
    AfxClearResources();
    if (m_savedHome)
      setenv("QUORVANE_HOME", m_savedHome->c_str(), 1);
    else
      unsetenv("QUORVANE_HOME");
    RegistryReload();
    A_settings::SetResetRequested(m_savedResetRequested);
  }

  void Pump() {
    MSG msg{};
    for (int count = 0; count < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++count)
      if (!AfxPumpMessage()) break;
  }
  // Runs the queue and the clock until the design page is complete.
  void Settle() {
    for (int i = 0; i < 30; ++i) {
      Pump();
      s_mainFrameDocumentNow += 300;
    }
  }

  // Loads the frame; `startup` is the file the command line would have named.
  void Start(const CString& startup = CString()) {
    frame = new CTestFrame;
    frame->m_strStartupDocument = startup;
    ASSERT_TRUE(frame->LoadFrame(128));
    frame->MoveWindow(0, 0, 800, 600, TRUE);
    Settle();
    // The design view tells the frame its blank page is ready (twice: only the first counts).
    frame->PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_DESIGN_PAGE_READY), 0);
    frame->PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_DESIGN_PAGE_READY), 0);
    Settle();
  }

  // The edit inside the source pane (the frame's own when it has one).
  CWnd* SourceEdit() {
    CSplitterWnd& splitter = frame->GetSplitter();
    const int row = splitter.GetRowCount() > 1 ? 1 : 0;
    const int col = row ? 0 : 1;
    if (!splitter.GetPane(row, col)) {
      AfxInitRichEdit5();
      EXPECT_TRUE(splitter.CreateView(row, col, RUNTIME_CLASS(CTestSourcePane), SIZE{400, 300}, nullptr));
      EXPECT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 400, 300},
                                splitter.GetPane(row, col), 1));
    }
    return splitter.GetPane(row, col)->GetWindow(GW_CHILD);
  }
  void SetSourceText(const CString& text) { SourceEdit()->SetWindowText(text); }
  // The save dialog's question about replacing an existing file is answered Yes.
  void AnswerOverwriteYes() {
    m_display->SetModalHook([](const ModalRequest& request) {
      return (request.style & MB_TYPEMASK) == MB_YESNO ? IDYES : request.defaultAnswer;
    });
  }

  // What a text becomes on its way to a file.
  static CString Prepared(CString text) {
    CMainFrame::PrepareTextForWrite(text);
    return text;
  }
  CString ReadIn(const std::string& path, const char16_t* charset) {
    const std::string bytes = ReadBytes(path);
    CString text;
    frame->GetMLangConv().DecodeFromCharset(bytes.data(), charset, static_cast<UINT>(bytes.size()), text);
    return text;
  }
  // The texts of the message boxes shown so far.
  std::vector<std::u16string> Messages() {
    std::vector<std::u16string> texts;
    for (const ModalRequest& r : m_display->ModalRecord()) texts.push_back(r.text);
    return texts;
  }
  bool Asked(std::u16string_view part) {
    for (const std::u16string& text : Messages())
      if (text.find(part) != std::u16string::npos) return true;
    return false;
  }
  // The save dialog answers with the file `name` in the docs folder, or is cancelled.
  void AnswerSaveDialog(const char* name, int* shown = nullptr) {
    SetFileDialogHook([this, name, shown](const FileDialogRequest& request, FileDialogAnswer* answer) {
      if (shown) ++*shown;
      EXPECT_TRUE(request.save);
      EXPECT_EQ(request.title, u"セーブします");
      if (!name) return false;
      answer->folder = Utf8ToUtf16(m_dir.File("docs"));
      answer->names = {Utf8ToUtf16(name)};
      return true;
    });
  }

  ScopedServiceOverride<TimeSource> m_clock{g_timeSource, [] { return s_mainFrameDocumentNow; }};
  TempFolder m_dir;
  CHeadlessDisplay* m_display = nullptr;
  CString m_startFolder;
  std::optional<std::string> m_savedHome;
  bool m_savedResetRequested = false;
  CRichEditCtrl m_edit;
  CTestFrame* frame = nullptr;  // deletes itself with its window
};

const CString kJapanesePage(
    u"<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">\n"
    u"<title>見本</title>\n</head>\n<body>\n<p title=\"説明\">日本語の段落です。</p>\n</body>\n</html>");

TEST_F(MainFrameDocument, WithoutAStartupFileANewDocumentIsMadeFromTheTemplate) {
  Start();
  const std::string path = m_dir.File("start/新規文書.htm");
  ASSERT_TRUE(Exists(path));
  EXPECT_NE(ReadBytes(path).find("charset=utf-8"), std::string::npos);
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(path));
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Quorvane - 新規文書.htm"));
  // The design view shows it.
  CComPtr<IHTMLDocument2> document;
  ASSERT_EQ(frame->GetDesignDocument(&document), 0);
  CComBSTR url;
  document->get_URL(&url);
  EXPECT_NE(CString(url).Find(u"新規文書.htm"), -1);
}

// A page the user saved under the new document's fixed name is not overwritten unasked.
TEST_F(MainFrameDocument, ANewDocumentAsksBeforeReplacingAPageSavedUnderItsName) {
  const std::string path = m_dir.File("start/新規文書.htm");
  std::filesystem::create_directories(m_dir.File("start"));
  WriteBytes(path, "<html><body>my own page</body></html>");
  // The default answer keeps it, and shows it.
  Start();
  EXPECT_TRUE(Asked(u"新しい文書で置き換えますか"));
  EXPECT_EQ(ReadBytes(path), "<html><body>my own page</body></html>");
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(path));
  frame->DestroyWindow();

  // Yes replaces it with the template; the template itself is replaced without a question.
  m_display->SetModalHook([](const ModalRequest&) { return IDYES; });
  Start();
  EXPECT_NE(ReadBytes(path).find("charset=utf-8"), std::string::npos);
  m_display->ClearModalRecord();
  frame->NewDocument();
  Settle();
  EXPECT_TRUE(m_display->ModalRecord().empty());
}

// The start-up path is the file's own name: "%20" in it are three characters of the name, so
// the page of the other name is neither opened nor, at a save, overwritten.
TEST_F(MainFrameDocument, TheStartupFileIsOpenedOrCreatedUnderItsOwnName) {
  WriteBytes(m_dir.File("docs/my page.htm"), "<html><body>x</body></html>");
  WriteBytes(m_dir.File("docs/my%20page.htm"), "<html><body>percent</body></html>");
  Start(CString::FromUtf8(m_dir.File("docs/my%20page.htm")));
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(m_dir.File("docs/my%20page.htm")));
  EXPECT_EQ(ReadBytes(m_dir.File("docs/my page.htm")), "<html><body>x</body></html>");
  EXPECT_FALSE(Exists(m_dir.File("start/新規文書.htm")));
  frame->DestroyWindow();

  // A file that does not exist is made, empty, under its own name.
  Start(CString::FromUtf8(m_dir.File("docs/a%20b.htm")));
  EXPECT_TRUE(Exists(m_dir.File("docs/a%20b.htm")));
  EXPECT_FALSE(Exists(m_dir.File("docs/a b.htm")));
  EXPECT_EQ(ReadBytes(m_dir.File("docs/a%20b.htm")), "");
  frame->DestroyWindow();

  // One that cannot even be made is reported with the reason, and the editor goes on with a
  // new document, as a start without a page does.
  m_display->ClearModalRecord();
  Start(CString::FromUtf8(m_dir.File("no such folder/x.htm")));
  EXPECT_TRUE(Asked(u"を開けませんでした"));
  EXPECT_TRUE(Asked(u"フォルダーが見つかりません"));
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(m_dir.File("start/新規文書.htm")));
}

TEST_F(MainFrameDocument, APageTooLargeToLayOutIsRefusedWithAMessageAndLeftAlone) {
  const std::string page = m_dir.File("docs/huge.htm");
  WriteBytes(page, "<p>x</p>");
  std::filesystem::resize_file(page, engine::Document::kMaxPageBytes + 1);  // sparse
  m_display->ClearModalRecord();
  Start(CString::FromUtf8(page));
  EXPECT_TRUE(Asked(u"は大きすぎるため"));
  EXPECT_NE(frame->m_strDocumentPath, CString::FromUtf8(page));
  EXPECT_EQ(std::filesystem::file_size(page), engine::Document::kMaxPageBytes + 1);
}

TEST_F(MainFrameDocument, WorkingCopiesLieBesideTheDocumentAndAreListedOnce) {
  Start();
  const CString page(u"<html><head><title>t</title></head><body>本文</body></html>");
  frame->MakeWorkingCopyNames(CString::FromUtf8(m_dir.File("docs/a.htm")));
  ASSERT_EQ(frame->StoreDesignWorkingCopy(page), 1);
  ASSERT_EQ(frame->StoreDesignWorkingCopy(page), 1);
  const std::string copy = m_dir.File("docs/(~-~)quorvane-back~d.htm");
  // Without a declaration the copy declares utf-8 and is written in it.
  EXPECT_NE(ReadBytes(copy).find("utf-8"), std::string::npos);
  EXPECT_NE(ReadBytes(copy).find("本文"), std::string::npos);
  int listed = 0;
  for (INT_PTR i = 0; i < frame->GetWorkingCopies().GetSize(); ++i)
    if (frame->GetWorkingCopies()[i] == CString::FromUtf8(copy)) ++listed;
  EXPECT_EQ(listed, 1);

  // A bare name puts the copy in the current folder.
  frame->MakeWorkingCopyNames(u"page.htm");
  EXPECT_EQ(frame->m_strDesignWorkingPath, CString(u"(~-~)quorvane-back~d.htm"));
  // A folder that does not exist cannot take one.
  frame->MakeWorkingCopyNames(CString::FromUtf8(m_dir.File("gone/a.htm")));
  EXPECT_EQ(frame->StoreDesignWorkingCopy(page), -1);
}

TEST_F(MainFrameDocument, SaveWritesTheSourceTextInItsCharset) {
  Start();
  struct Case {
    const char* what;
    CString source;
    const char16_t* charset;  // what the file must be written in
    const char16_t* declared;  // what the written text must declare; empty: nothing, as read
  };
  const std::vector<Case> cases = {
      {"declared and known", kJapanesePage, u"shift_jis", u"shift_jis"},
      {"not declared", u"<html><head><title>見本</title></head><body>段落</body></html>", u"utf-8", u""},
      {"declared but unknown",
       CString(u"<html><head><meta charset=\"x-martian\"><title>見本</title></head><body>段落</body></html>"),
       u"utf-8", u"utf-8"},
  };
  const std::string path = m_dir.File("docs/saved.htm");
  frame->m_strDocumentPath = CString::FromUtf8(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSourceText(c.source);
    frame->SetModified();
    ASSERT_TRUE(frame->SaveDocument());
    EXPECT_FALSE(frame->IsModified());
    const CString written = ReadIn(path, c.charset);
    CString declared;
    const bool declares = CMainFrame::GetDeclaredCharset(written, declared) != FALSE;
    if (*c.declared) {
      ASSERT_TRUE(declares) << written.ToUtf8();
      EXPECT_EQ(declared, CString(c.declared));
    } else {
      EXPECT_FALSE(declares) << written.ToUtf8();
    }
    EXPECT_NE(written.Find(u"段落"), -1) << written.ToUtf8();
    EXPECT_EQ(written.Find(u"x-martian"), -1);
  }
  // A page that declares a known charset is written exactly as prepared, its lines ending as
  // the source edit ends them (the file it replaces has no line end of its own).
  SetSourceText(kJapanesePage);
  ASSERT_TRUE(frame->SaveDocument());
  CString prepared = Prepared(kJapanesePage);
  prepared.Replace(u"\n", u"\r\n");
  EXPECT_EQ(ReadIn(path, u"shift_jis"), prepared);
  EXPECT_TRUE(m_display->ModalRecord().empty());
}

TEST_F(MainFrameDocument, TheDesignViewsMarkersNeverReachAFile) {
  Start();
  SetSourceText(u"<html><head><title>t</title></head><body><p>前<comment id=\"Quorvane_cursor_location\">"
                u"</comment>後<span id=\"Quorvane_CursorLikeSpan\" style=\"width: 2px\"></span>。</p>"
                u"<COMMENT id=\"DragDropStartSelectionMarks_Start\"></COMMENT><!-- <comment> stays --></body></html>");
  frame->m_strDocumentPath = CString::FromUtf8(m_dir.File("docs/m.htm"));
  ASSERT_TRUE(frame->SaveDocument());
  const CString written = ReadIn(m_dir.File("docs/m.htm"), u"utf-8");
  EXPECT_NE(written.Find(u"<p>前後。</p><!-- <comment> stays --></body>"), -1) << written.ToUtf8();
  EXPECT_EQ(written.Find(u"Quorvane_"), -1);
}

// A write that fails tells the user in Japanese, keeps the old file and leaves the document
// modified.
TEST_F(MainFrameDocument, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  Start();
  const std::string path = m_dir.File("docs/big.htm");
  WriteBytes(path, "old content");
  frame->m_strDocumentPath = CString::FromUtf8(path);
  SetSourceText(u"<html><body>" + CString(u'あ', 20000) + u"</body></html>");
  frame->SetModified();

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const BOOL saveResult = frame->SaveDocument();
  CString chosen;
  AnswerOverwriteYes();
  AnswerSaveDialog("big.htm");
  const int saveAsResult = frame->SaveDocumentAs(chosen);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(saveResult);
  EXPECT_EQ(saveAsResult, 0);
  EXPECT_TRUE(chosen.IsEmpty());
  EXPECT_EQ(ReadBytes(path), "old content");
  EXPECT_TRUE(frame->IsModified());
  EXPECT_TRUE(Asked(u"に書き込めませんでした"));
}

TEST_F(MainFrameDocument, SaveAsLeavesTheChosenFileAloneUntilItCanBeWritten) {
  Start();
  const std::string target = m_dir.File("docs/other.htm");
  WriteBytes(target, "the user's other page");
  SetSourceText(kJapanesePage);
  frame->SetModified();

  // Cancelled: nothing is written.
  int shown = 0;
  AnswerSaveDialog(nullptr, &shown);
  CString chosen;
  EXPECT_EQ(frame->SaveDocumentAs(chosen), 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ReadBytes(target), "the user's other page");
  EXPECT_TRUE(frame->IsModified());

  // Chosen: written in the page's charset, and the path is given back.
  AnswerOverwriteYes();
  AnswerSaveDialog("other.htm");
  ASSERT_EQ(frame->SaveDocumentAs(chosen), 1);
  EXPECT_EQ(chosen, CString::FromUtf8(target));
  EXPECT_EQ(ReadIn(target, u"shift_jis"), Prepared(kJapanesePage));
  EXPECT_FALSE(frame->IsModified());
}

TEST_F(MainFrameDocument, TheSaveQuestionLeadsToSaveAs) {
  Start();
  SetSourceText(kJapanesePage);
  std::vector<int> answers;
  m_display->SetModalHook([&answers](const ModalRequest& request) {
    if (request.text == u"現在編集中の内容を保存しますか？" && !answers.empty()) {
      EXPECT_EQ(request.style & MB_TYPEMASK, MB_YESNOCANCEL);
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    return request.defaultAnswer;
  });
  int shown = 0;
  AnswerSaveDialog(nullptr, &shown);
  CString path;

  // The new document: Yes opens the save dialog; cancelling it cancels the question.
  ASSERT_EQ(frame->m_strDocumentPath.Right(8), CString(u"新規文書.htm"));
  answers = {IDYES};
  EXPECT_EQ(frame->AskSaveChanges(path), IDCANCEL);
  EXPECT_EQ(shown, 1);
  // No and Cancel are passed on without a dialog.
  answers = {IDNO};
  EXPECT_EQ(frame->AskSaveChanges(path), IDNO);
  answers = {IDCANCEL};
  EXPECT_EQ(frame->AskSaveChanges(path), IDCANCEL);
  EXPECT_EQ(shown, 1);

  // Any other document: Yes also goes through the save dialog, never a plain Save.
  const std::string named = m_dir.File("docs/named.htm");
  WriteBytes(named, "kept");
  frame->m_strDocumentPath = CString::FromUtf8(named);
  answers = {IDYES};
  EXPECT_EQ(frame->AskSaveChanges(path), IDCANCEL);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ReadBytes(named), "kept");
  AnswerSaveDialog("answered.htm");
  answers = {IDYES};
  EXPECT_EQ(frame->AskSaveChanges(path), IDYES);
  EXPECT_EQ(path, CString::FromUtf8(m_dir.File("docs/answered.htm")));
  EXPECT_TRUE(Exists(m_dir.File("docs/answered.htm")));
}

// A re-open whose load fails keeps the document it had, so that a later Save writes the
// shown text back to where it came from and not over the file that failed to load.
TEST_F(MainFrameDocument, AFailedReopenKeepsTheDocumentPath) {
  Start();
  const std::string shown = m_dir.File("docs/shown.htm");
  const std::string failed = m_dir.File("other/failed.htm");
  std::filesystem::create_directories(m_dir.File("other"));
  WriteBytes(failed, "the file that could not be loaded");
  frame->m_strDocumentPath = CString::FromUtf8(shown);
  frame->MakeWorkingCopyNames(frame->m_strDocumentPath);
  // The page declares no charset and the user cancels the chooser.
  ScopedServiceOverride<CharsetChooser> cancelled(
      g_charsetChooser, [](CWnd*, CString&, UINT&) -> BOOL { return FALSE; });
  EXPECT_FALSE(frame->ReopenDocument(CString::FromUtf8(failed)));
  EXPECT_TRUE(Asked(u"を読み込めませんでした"));
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(shown));
  EXPECT_EQ(frame->m_strDesignWorkingPath, CString::FromUtf8(m_dir.File("docs/(~-~)quorvane-back~d.htm")));
  SetSourceText(kJapanesePage);
  ASSERT_TRUE(frame->SaveDocument());
  EXPECT_EQ(ReadBytes(failed), "the file that could not be loaded");
  EXPECT_TRUE(Exists(shown));
}

TEST_F(MainFrameDocument, AReopenedDocumentBecomesTheDocumentWithItsWorkingCopy) {
  Start();
  const std::string saved = m_dir.File("docs/saved.htm");
  SetSourceText(kJapanesePage);
  frame->m_strDocumentPath = CString::FromUtf8(saved);
  ASSERT_TRUE(frame->SaveDocument());
  ASSERT_TRUE(frame->ReopenDocument(CString::FromUtf8(saved)));
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(saved));
  const std::string copy = m_dir.File("docs/(~-~)quorvane-back~d.htm");
  EXPECT_EQ(frame->m_strDesignWorkingPath, CString::FromUtf8(copy));
  // The working copy holds the page in its own charset.
  EXPECT_NE(ReadIn(copy, u"shift_jis").Find(u"日本語の段落です。"), -1);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Quorvane - saved.htm"));
  Settle();
}

// A page that declares no charset opens in the one the user names in the chooser, which the
// frame owns; without a chooser such a page could not be opened at all.
TEST_F(MainFrameDocument, APageWithoutACharsetOpensInTheOneTheUserNames) {
  Start();
  const std::string plain = m_dir.File("docs/plain.htm");
  WriteBytes(plain, "<html><head><title>t</title></head><body><p>caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC</p></body></html>");
  static CWnd* s_parent = nullptr;
  static int s_asked = 0;
  s_parent = nullptr;
  s_asked = 0;
  ScopedServiceOverride<CharsetChooser> chooser(
      g_charsetChooser, [](CWnd* parent, CString& charset, UINT& codePage) -> BOOL {
        s_parent = parent;
        ++s_asked;
        charset = u"utf-8";
        codePage = 65001;
        return TRUE;
      });
  ASSERT_TRUE(frame->ReopenDocument(CString::FromUtf8(plain)));
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(s_parent, static_cast<CWnd*>(frame));
  EXPECT_EQ(frame->m_strDocumentPath, CString::FromUtf8(plain));
  EXPECT_NE(ReadIn(m_dir.File("docs/(~-~)quorvane-back~d.htm"), u"utf-8").Find(u"café 日本"), -1);
  Settle();
}

// A style sheet that names no charset of its own is read in the charset of the page shown.
TEST_F(MainFrameDocument, AStyleSheetWithoutCharsetIsReadInThePagesCharset) {
  WriteBytes(m_dir.File("docs/latin.htm"),
             "<html><head><meta charset=\"iso-8859-1\"><title>t</title></head><body>x</body></html>");
  WriteBytes(m_dir.File("docs/latin.css"), "p:before { content: \"\xE9t\xE9\" }\n");
  Start(CString::FromUtf8(m_dir.File("docs/latin.htm")));
  CString text;
  ASSERT_TRUE(CHtmlFile(frame).ReadTextFile(text, CString::FromUtf8(m_dir.File("docs/latin.css")), nullptr));
  EXPECT_EQ(text, CString(u"p:before { content: \"été\" }\n")) << text.ToUtf8();
}

TEST_F(MainFrameDocument, BackupAndTemplateTextsNeverAsk) {
  Start();
  SetSourceText(u"<html><head><title>見本</title></head><body>段落</body></html>");
  ASSERT_TRUE(frame->WriteBackupText(CString::FromUtf8(m_dir.File("docs/back.htm"))));
  const CString backup = ReadIn(m_dir.File("docs/back.htm"), u"utf-8");
  CString declared;
  ASSERT_TRUE(CMainFrame::GetDeclaredCharset(backup, declared));
  EXPECT_EQ(declared, CString(u"utf-8"));
  EXPECT_NE(backup.Find(u"段落"), -1);

  SetSourceText(kJapanesePage);
  CString text;
  frame->GetTemplateText(text);
  ASSERT_TRUE(CMainFrame::GetDeclaredCharset(text, declared));
  EXPECT_EQ(declared, CString(u"utf-8"));
  EXPECT_EQ(text.Find(u"shift_jis"), -1);
  EXPECT_TRUE(m_display->ModalRecord().empty());
}

}  // namespace
