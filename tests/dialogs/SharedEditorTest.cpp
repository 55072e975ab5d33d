/*
 * Runs one headless editor for a whole test suite and lets the cases take turns with it. The
 * editor, its scratch folder and the pane that was active at the start are static and shared;
 * driver is a plain pointer that SetUp refreshes for the running case. Opening a file or a new
 * document goes through RunFileCommand, which drops the previous case's page unsaved and waits
 * until the editor is ready. TearDown clears the hooks a case may have left, so that nothing leaks
 * into the next one.
 */
#include "tests/dialogs/SharedEditorTest.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/CharsetChoice.h"
#include "foundation/Settings.h"
#include "panels/Assists.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Element.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/CommonDialogs.h"
#include "tests/support/OpenAnswers.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/dialogs/WhenModal.h"

void SharedEditorTest::SetUpTestSuite() {
  const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
  // Suite name and process id make the folder unique among test processes running at once. Remains
  // under the same name are removed first, with the error code overload so that a failure there
  // does not throw.
  s_home = std::filesystem::temp_directory_path() /
           ("qv-" + std::string(suite ? suite->name() : "editor") + "-" + std::to_string(::getpid()));
  std::error_code ignored;
  std::filesystem::remove_all(s_home, ignored);
  std::filesystem::create_directories(s_home / "home");
  // A start that fails is reported by the first case, which tries again.
  StartEditor();
}

void SharedEditorTest::TearDownTestSuite() {
  // The editor is closed before its home folder is deleted from under it.
  CloseEditor();
  // The next editor of this process starts from the built-in settings, as a new process would.
  GetSettings().InitDefaults();
  std::error_code ignored;
  std::filesystem::remove_all(s_home, ignored);
  s_home.clear();
}

bool SharedEditorTest::StartEditor() {
  s_editor = std::make_unique<CHeadlessDriver>((s_home / "home").string());
  // On failure s_editor stays set, so the next SetUp finds it and closes it before trying again.
  if (!s_editor->Start({}, true) || !s_editor->WaitReady()) return false;
  s_designActive = s_editor->Frame()->IsDesignViewActive();
  return true;
}

void SharedEditorTest::CloseEditor() {
  if (!s_editor) return;
  // The display is fetched while the driver exists and is used until reset, after the editor
  // itself has closed.
  CHeadlessDisplay* display = s_editor->Display();
  // The last case's page goes unsaved.
  display->SetModalHook([](const ModalRequest&) { return IDNO; });
  s_editor->Close();
  display->SetModalHook({});
  display->ClearModalRecord();
  s_editor.reset();
}

void SharedEditorTest::SetUp() {
  // A case may have closed or lost the editor. The next one then gets a fresh editor instead of
  // failing along with it.
  if (!s_editor || !s_editor->IsRunning() || !s_editor->Frame()) {
    CloseEditor();
    ASSERT_TRUE(StartEditor()) << "the suite's editor did not start";
  }
  driver = s_editor.get();
  std::filesystem::create_directories(Pages());
}

void SharedEditorTest::TearDown() {
  // The hooks may hold references to locals or members of the finished case, so they are dropped
  // here even if no editor is left.
  modalstep::Forget();
  SetFileDialogHook(nullptr);
  SetMenuChoiceHook(nullptr);
  SetColorDialogHook(nullptr);
  if (!s_editor) return;
  s_editor->Display()->SetModalHook({});
  s_editor->Display()->ClearModalRecord();
  if (CMainFrame* frame = s_editor->Frame())
    if (CToolBars* bars = frame->GetToolBars())
      if (CAssists* assists = bars->GetAssists()) assists->HideAll();
  s_editor->Pump();
}

std::filesystem::path SharedEditorTest::Pages() const {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Each case has a folder of its own, named after it. The path is empty outside a running test or
  // when the suite has no home.
  return s_home.empty() || !test ? std::filesystem::path() : s_home / test->name() / "pages";
}

void SharedEditorTest::OpenPage(const std::string& html, const std::filesystem::path& name) {
  const std::filesystem::path page = Pages() / name;
  // The name may contain subfolders, so the parent is created first. Binary mode keeps the line
  // endings exactly as the case wrote them.
  std::filesystem::create_directories(page.parent_path());
  std::ofstream(page, std::ios::binary) << html;
  OpenFile(page);
}

void SharedEditorTest::OpenFile(const std::filesystem::path& page) {
  ASSERT_NE(driver, nullptr);
  std::u16string asked;
  {
    // The prepared answers to the open dialog live just for this command, so a later dialog does
    // not receive them.
    ScopedOpenAnswers answers(page);
    asked = RunFileCommand(command::kFileOpen);
  }
  CString title;
  Frame()->GetWindowText(title);
  // The window title proves that the page opened; for page.htm it must read Quorvane - page.htm.
  // On a mismatch, the last question the editor asked is printed as a clue.
  ASSERT_EQ(Utf16ToUtf8(title.GetString()), "Quorvane - " + page.filename().string())
      << "the page did not open: " << Utf16ToUtf8(asked);
}

void SharedEditorTest::OpenNewDocument() { RunFileCommand(command::kFileNew); }

std::u16string SharedEditorTest::RunFileCommand(UINT id) {
  // The page before this one (the previous case's) is let go unsaved; the last thing the
  // command asked tells why a page did not open.
  std::u16string asked;
  // The hook refers to a local variable and must be removed before returning. It also replaces one
  // set earlier, so a case that needs its own modal hook has to install it after opening its page.
  driver->Display()->SetModalHook([&asked](const ModalRequest& request) {
    asked = request.text;
    return IDNO;
  });
  driver->Command(id);
  const bool ready = driver->WaitReady();
  driver->Display()->SetModalHook({});
  driver->Display()->ClearModalRecord();
  EXPECT_TRUE(ready) << "the page did not become ready";
  EXPECT_FALSE(Frame()->IsModified());
  // The pane active when the editor started is restored, whichever one the previous case left
  // active.
  if (s_designActive)
    Frame()->ActivateDesignPane();
  else
    Frame()->ActivateSourcePane();
  driver->Pump();
  return asked;
}

void SharedEditorTest::Refresh(DWORD ms) {
  driver->Advance(ms);
  ASSERT_TRUE(driver->WaitReady());
}

bool SharedEditorTest::Enabled(UINT id) const {
  CTestCmdUI ui;
  ui.m_nID = id;
  // TRUE disables a command that has no handler, so such a command is reported as not enabled.
  ui.DoUpdate(driver->Frame(), TRUE);
  return ui.m_bEnabled;
}

// Searches depth first in document order, below the given node and not including it. Nodes that
// are not elements are skipped, and null means no match.
engine::Element* SharedEditorTest::FirstOfTag(engine::Node* node, std::u16string_view tag) {
  for (engine::Node* child = node->firstChild(); child; child = child->nextSibling()) {
    if (auto* element = dynamic_cast<engine::Element*>(child)) {
      if (element->localName() == tag) return element;
      if (engine::Element* found = FirstOfTag(element, tag)) return found;
    }
  }
  return nullptr;
}

std::string SourceOnOneLine(std::u16string text) {
  // Line breaks are removed without leaving a space, so a, CR, LF, b becomes ab. The text is taken
  // by value, which leaves the caller's string unchanged.
  std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  return Utf16ToUtf8(text);
}
