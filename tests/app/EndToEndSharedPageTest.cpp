#include "tests/app/EndToEndSharedPageTest.h"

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
#include "platform/win/CommonDialogs.h"
#include "tests/support/OpenAnswers.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"

void EndToEndSharedPageTest::TearDownTestSuite() {
  if (s_editor) {
    CHeadlessDisplay* display = s_editor->Display();
    display->SetModalHook([](const ModalRequest&) { return IDNO; });
    s_editor->Close();
    display->SetModalHook({});
    display->ClearModalRecord();
    s_editor.reset();
  }
  // The next editor of this process starts from the built-in settings, as a new process would.
  GetSettings().InitDefaults();
  std::error_code ignored;
  std::filesystem::remove_all(s_home, ignored);
  s_home.clear();
}

bool EndToEndSharedPageTest::TakeEditor() {
  // A case starting a second time stops its editor first: one destroyed after the next one
  // starts would put back the real clock and the homes under it.
  if (driver) Stop();
  if (s_editor && s_editor->IsRunning() && s_editor->Frame()) {
    driver = std::move(s_editor);
    return true;
  }
  s_editor.reset();
  if (s_home.empty()) {
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    std::string name = suite ? suite->name() : "editor";
    // A parameterised suite's name holds its prefix and a slash.
    for (char& c : name)
      if (c == '/') c = '-';
    s_home = std::filesystem::temp_directory_path() / ("qv-shared-" + name + "-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(s_home, ignored);
    std::filesystem::create_directories(s_home);
  }
  GetSettings().InitDefaults();
  driver = std::make_unique<CHeadlessDriver>(s_home.string());
  if (!driver->Start({}, true) || !driver->WaitReady()) return false;
  s_designActive = Frame()->IsDesignViewActive();
  Frame()->GetWindowRect(&s_frameRect);
  return true;
}

void EndToEndSharedPageTest::StartEmpty(const std::string& name) {
  m_home = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(m_home);
  ASSERT_TRUE(TakeEditor()) << "the suite's editor did not start";
}

void EndToEndSharedPageTest::OpenPage(const std::string& name, const std::string& html, const std::string& file) {
  // What the page links may be there already, written by the case.
  m_home = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(m_home);
  ASSERT_TRUE(TakeEditor()) << "the suite's editor did not start";
  m_page = m_home / file;
  std::ofstream(m_page, std::ios::binary) << html;
  ASSERT_TRUE(ShowPage(*driver, m_page.string()));
}

void EndToEndSharedPageTest::StartOnPage() {
  ASSERT_TRUE(TakeEditor()) << "the suite's editor did not start";
  {
    ScopedOpenAnswers answers(m_page);
    driver->Command(command::kFileOpen);
  }
  ASSERT_TRUE(driver->WaitReady());
  CString title;
  Frame()->GetWindowText(title);
  ASSERT_EQ(Utf16ToUtf8(title.GetString()), "Quorvane - " + m_page.filename().string()) << "the page did not open";
  ASSERT_NE(Page(), nullptr);
  if (s_designActive)
    Frame()->ActivateDesignPane();
  else
    Frame()->ActivateSourcePane();
  driver->Pump();
}

void EndToEndSharedPageTest::TearDown() {
  if (driver && !HasFailure() && driver->IsRunning() && driver->Frame()) {
    CHeadlessDisplay* display = driver->Display();
    display->SetModalHook([](const ModalRequest&) { return IDNO; });
    SetMenuChoiceHook(nullptr);
    if (CToolBars* bars = Frame()->GetToolBars())
      if (CAssists* assists = bars->GetAssists()) assists->HideAll();
    // The mouse leaves whatever it rests on, so that the next case's first move onto the same
    // place is a new hover, as in a new editor.
    InjectMouseMove(POINT{0, 0});
    driver->Pump();
    // The page goes before its folder does.
    driver->Command(command::kFileNew);
    const bool ready = driver->WaitReady();
    display->SetModalHook({});
    display->ClearModalRecord();
    if (ready && driver->Frame() && !Frame()->IsModified()) {
      GetSettings().InitDefaults();
      Frame()->ResetToolWindows();
      Frame()->MoveWindow(&s_frameRect);
      if (s_designActive)
        Frame()->ActivateDesignPane();
      else
        Frame()->ActivateSourcePane();
      driver->Pump();
      s_editor = std::move(driver);
    }
  }
  EndToEndPageTest::TearDown();
}
