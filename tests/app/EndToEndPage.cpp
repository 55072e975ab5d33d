/*
 * Gives end-to-end tests a running headless editor with a page of their own, and takes both away
 * afterwards. A case gets its editor in one of two ways: the page is written first and the editor
 * starts on it, or the editor starts empty and is then navigated to the page. The helpers after
 * that work on the one driver and on the page in its design view, and those that inject input or
 * open a panel pump the driver before they return. Settings and dialog hooks belong to the
 * process, not to the editor, so they are reset between cases.
 */
#include "tests/app/EndToEndPage.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "resources/Resources.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/FileDialog.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"

// Returns true only if the page loaded and the views are in step after the command. The wait is
// bounded: 400 turns of 50 ms make 20 seconds of the driver's clock, after which it gives up with
// false.
bool ShowPage(CHeadlessDriver& driver, const std::string& path) {
  CMainFrame* frame = driver.Frame();
  if (!frame || !frame->GetDesignView()) return false;
  // The editor first shows its start-up page; the page comes after it.
  if (!driver.WaitReady()) return false;
  const std::u16string url = Utf8ToUtf16(path);
  frame->GetDesignView()->Navigate(url.c_str());
  for (int i = 0; i < 400; ++i) {
    driver.Advance(50);
    engine::Document* document = driver.DesignDocument();
    // A complete document is not enough, since the page shown before is complete too until the
    // navigation replaces it; the address tells them apart.
    if (document && document->readyState() == u"complete" && document->url() == url) {
      driver.Command(32798);
      return driver.SyncState() == 0;
    }
  }
  return false;
}

// Must be made inside a running test, as the folder takes that test's name. The process id keeps
// parallel runs apart, and whatever an earlier run left under the same path is removed first.
EndToEndScratch::EndToEndScratch(const std::string& prefix)
    : m_path(std::filesystem::temp_directory_path() /
             (prefix + "-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
  std::filesystem::create_directories(m_path / "home");
}

// Takes a folder as it is, without emptying it. When owner is false, the destructor leaves the
// folder, the hooks and the settings alone.
EndToEndScratch::EndToEndScratch(const std::filesystem::path& path, bool owner) : m_path(path), m_owner(owner) {
  std::filesystem::create_directories(m_path / "home");
}

EndToEndScratch::~EndToEndScratch() {
  if (!m_owner) return;
  SetFileDialogHook(nullptr);
  SetFileDialogStartFolder(nullptr);
  GetSettings().InitDefaults();
  std::error_code ignored;
  // A case may have taken permissions away from its files or folders, which would stop the
  // removal. Each entry gets them back before the iterator steps into it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(m_path, ignored);
}

bool EndToEndScratch::Start(CHeadlessDriver& driver, const std::vector<std::u16string>& args, bool reset) const {
  GetSettings().InitDefaults();
  RegisterResources();
  return driver.Start(args, reset);
}

// A failed assertion leaves only this function, so callers have to check HasFatalFailure before
// they use the driver.
void EndToEndPageTest::StartEmpty(const std::string& name) {
  m_home = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(m_home);
  driver = std::make_unique<CHeadlessDriver>(m_home.string());
  ASSERT_TRUE(driver->Start({}, true));
}

void EndToEndPageTest::OpenPage(const std::string& name, const std::string& html, const std::string& file) {
  StartEmpty(name);
  if (HasFatalFailure()) return;
  m_page = m_home / file;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the editor reads it.
  std::ofstream(m_page, std::ios::binary) << html;
  ASSERT_TRUE(ShowPage(*driver, m_page.string()));
}

// Starts no editor, so a case can put further files, such as a picture, beside the page before it
// calls StartOnPage.
void EndToEndPageTest::WritePage(const std::string& name, const std::string& html) {
  m_home = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(m_home);
  m_page = m_home / "page.html";
  std::ofstream(m_page, std::ios::binary) << html;
}

void EndToEndPageTest::StartOnPage() {
  // An editor still running would be destroyed after the new one starts, and its going would
  // put back the real clock and the homes under the new one.
  if (driver) Stop();
  driver = std::make_unique<CHeadlessDriver>(m_home.string());
  ASSERT_TRUE(driver->Start({Utf8ToUtf16(m_page.string())}, true));
  ASSERT_TRUE(driver->WaitReady());
  ASSERT_NE(Page(), nullptr);
}

void EndToEndPageTest::Stop() {
  if (driver) {
    // Closing with unsaved changes may ask a question; a No answers it, so the close does not wait
    // for a person.
    driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
    driver->Close();
    // The display outlives the editor: the next one in this process answers with the defaults.
    if (CHeadlessDisplay* display = driver->Display()) {
      display->SetModalHook({});
      display->ClearModalRecord();
    }
    driver.reset();
  }
  // The next editor of this process starts from the built-in settings, as a new process would.
  GetSettings().InitDefaults();
}

// The editor is stopped before its folder is removed. Stop may already have run in the case;
// without a driver it only resets the settings again.
void EndToEndPageTest::TearDown() {
  Stop();
  // The answers a case gave the menus and the common dialogs hold its locals and would answer
  // the next case's questions; the file dialog's go with the driver.
  SetMenuChoiceHook(nullptr);
  SetColorDialogHook(nullptr);
  SetPrintExDialogHook(nullptr);
  SetPageSetupDialogHook(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(m_home, ignored);
}

HWND EndToEndPageTest::PageWindow() const { return View()->GetDocumentView()->window(); }

void EndToEndPageTest::CtrlKey(UINT vk) {
  InjectKey(VK_CONTROL, true);
  InjectKey(vk, true);
  InjectKey(vk, false);
  InjectKey(VK_CONTROL, false);
  driver->Pump();
}

// The element must exist and have the text as its first child. In a paragraph "りんごとみかん", 0 to 3
// selects "りんご".
void EndToEndPageTest::SelectInDesign(const char16_t* id, LONG from, LONG to) {
  engine::Node* text = Page()->elementById(id)->firstChild();
  SelectInDesign(text, from, text, to);
}

void EndToEndPageTest::SelectInDesign(engine::Node* from, LONG fromOffset, engine::Node* to, LONG toOffset) {
  Frame()->ActivateDesignPane();
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  // The start is set before the end: a start placed behind the current end drags the end along,
  // and a new range ends at the top of the document.
  range->setStart(static_cast<IHTMLDOMNode*>(from), fromOffset);
  range->setEnd(static_cast<IHTMLDOMNode*>(to), toOffset);
  View()->SetSelectionRange(range);
}

void EndToEndPageTest::CaretIntoText(engine::Node* text, LONG offset) {
  Frame()->ActivateDesignPane();
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  range->setStart(static_cast<IHTMLDOMNode*>(text), offset);
  range->collapse(VARIANT_TRUE);
  View()->ClearSelectedElement();
  View()->SetSelectionRange(range);
  ::SetFocus(PageWindow());
  driver->Pump();
}

// A null string comes back as empty text.
std::u16string EndToEndPageTest::OuterHtml(const char16_t* id) const {
  CComBSTR html;
  static_cast<IHTMLElement*>(Page()->elementById(id))->get_outerHTML(&html);
  return std::u16string(html ? html : u"", SysStringLen(html));
}

IHTMLElement* EndToEndPageTest::El(const char16_t* id) const {
  engine::Document* page = Page();
  return page ? static_cast<IHTMLElement*>(page->elementById(id)) : nullptr;
}

std::string EndToEndPageTest::Inline(const char16_t* id, const char16_t* property) const {
  CString value;
  CElementPtr(El(id)).GetStyleValue0(property, value);
  return value.ToUtf8();
}

// Looks for the id in double quotes, then back to the nearest '<' and on to the next '>'. For <p
// id="a"> with '<' at 10 and '>' at 19, the length is 19 - 10 + 1 = 10, both brackets included.
std::string EndToEndPageTest::SourceStartTag(const std::string& id) const {
  const std::string text = Utf16ToUtf8(Source());
  const size_t at = text.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  const size_t open = text.rfind('<', at);
  return text.substr(open, text.find('>', at) - open + 1);
}

CTB_Base* EndToEndPageTest::ShowPanelFor(int commandId) {
  const RECT anchor{100, 100, 124, 122};
  Frame()->GetToolBars()->GetAssists()->ShowPanelFor(commandId, &anchor);
  driver->Pump();
  return Frame()->GetAssistPanel(commandId);
}

void EndToEndPageTest::Picture(HWND window, const std::string& name) {
  if (const char* folder = std::getenv("QV_PICTURE_DIR"))
    EXPECT_TRUE(CaptureWindowToPng(window, (std::filesystem::path(folder) / name).string().c_str())) << name;
}

// The condition is tested first, so one that already holds moves no clock. The limit is 60 seconds
// of real time, while each turn advances the editor's own clock by 50 ms.
bool EndToEndPageTest::RunUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    driver->Advance(50, 10);
    // The threads' share of the real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
