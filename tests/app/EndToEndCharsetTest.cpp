// A page that names no charset, opened through the File menu of the program as it starts: the
// program's own chooser asks, a Cancel keeps the page shown and says why, a choice opens the
// page in the chosen charset, and the save writes the page back in it as its file was, without
// a declaration added, so that the next opening asks again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/HtmlFile.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "tests/dialogs/CharsetChooserAnswer.h"
#include "tests/dialogs/WhenModal.h"
#include "text/MLangConv.h"
#include "dialogs/CharsetSelector.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kFileOpen = 57601, kFileSave = 57603;

// The page: EUC-JP bytes and nothing in them that names a charset.
const char16_t kUndeclared[] =
    u"<html><head><title>見本</title></head><body><p>日本語の段落です。</p></body></html>";

class EndToEndCharset : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("qv-e2e-charset-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "home");
    fs::create_directories(m_root / "pages");
    s_shown = 0;
    s_pick = nullptr;
  }
  void TearDown() override {
    SetFileDialogHook(nullptr);
    modalstep::g_step = nullptr;
    fs::remove_all(m_root);
  }

  void OpenThroughTheMenu(CHeadlessDriver& driver, const fs::path& file) {
    SetFileDialogHook([file](const FileDialogRequest&, FileDialogAnswer* answer) {
      answer->folder = Utf8ToUtf16(file.parent_path().string());
      answer->names = {Utf8ToUtf16(file.filename().string())};
      return true;
    });
    // The chooser, should it come, is answered as the user would: the row of s_pick and OK,
    // or Cancel.
    modalstep::WhenModal<CCharsetSelector>([](CCharsetSelector& chooser) {
      if (chooser.m_list.GetItemCount() == 0) return false;
      ++s_shown;
      const bool picked = AnswerCharsetChooser(chooser, s_pick);
      EXPECT_TRUE(picked || !s_pick) << "the chooser has no row named as the test picks";
      return true;
    });
    // The chooser comes inside the command or not at all; one that never came leaves no step
    // behind, to be retried through the pump after it or in the next open.
    driver.SendCommand(kFileOpen);
    modalstep::Forget();
    driver.Pump();
    driver.Advance(500);
  }

  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static CString TitleOf(CHeadlessDriver& driver) {
    CString title;
    driver.Frame()->GetWindowText(title);
    return title;
  }

  static inline int s_shown = 0;
  static inline const char16_t* s_pick = nullptr;
  fs::path m_root;
};

TEST_F(EndToEndCharset, APageThatNamesNoCharsetOpensThroughTheProgramsChooser) {
  const fs::path shown = m_root / "pages" / "shown.html";
  fs::copy_file(fs::path(QV_FIXTURES) / "app" / "page-utf8.html", shown);
  CHeadlessDriver driver((m_root / "home").string());
  GetSettings().InitDefaults();
  RegisterResources();
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(shown.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  const CString before = driver.SourceText();

  const fs::path page = m_root / "pages" / "undeclared.html";
  CByteArray bytes;
  ASSERT_TRUE(HtmlFileCharsetService().EncodeToCharset(kUndeclared, u"euc-jp", bytes));
  const std::string eucBytes(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize()));
  std::ofstream(page, std::ios::binary) << eucBytes;
  std::vector<std::u16string> told;
  driver.Display()->SetModalHook([&told](const ModalRequest& request) {
    told.push_back(request.text);
    return IDOK;
  });

  // Cancelled: the page shown stays, and the user is told why the other one did not open.
  OpenThroughTheMenu(driver, page);
  EXPECT_EQ(s_shown, 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(u"を読み込めませんでした"), std::u16string::npos);
  EXPECT_NE(told[0].find(u"文字セットが選ばれなかったため"), std::u16string::npos);
  EXPECT_EQ(driver.SourceText(), before);
  EXPECT_NE(TitleOf(driver).Find(u"shown.html"), -1);

  // Chosen: the page opens in that charset. The source view shows the file's own text, no
  // declaration added; the design view reads the page in the chosen charset too, which its
  // working copy declares.
  s_pick = u"euc-jp";
  OpenThroughTheMenu(driver, page);
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_EQ(s_shown, 2);
  EXPECT_EQ(told.size(), 1u);
  const CString opened = driver.SourceText();
  EXPECT_NE(opened.Find(u"日本語の段落です。"), -1) << opened.ToUtf8();
  EXPECT_EQ(opened.Find(u"charset"), -1) << opened.ToUtf8();
  EXPECT_NE(TitleOf(driver).Find(u"undeclared.html"), -1);
  CString working;
  ASSERT_TRUE(CHtmlFile().ReadTextFile(working, driver.Frame()->GetDesignWorkingPath(), nullptr));
  EXPECT_NE(working.Find(u"日本語の段落です。"), -1) << working.ToUtf8();
  EXPECT_NE(working.Find(u"charset=euc-jp"), -1) << working.ToUtf8();

  // Saved, the page keeps its bytes in that charset (the compatibility META the opening wrote
  // under the TITLE aside); nothing in it names the charset, so the next opening asks again.
  driver.Command(kFileSave);
  driver.Advance(200);
  std::string saved = ReadBytes(page);
  const std::string meta = "<META content='IE=edge' http-equiv='x-ua-compatible'>";
  if (const size_t at = saved.find(meta); at != std::string::npos) {
    size_t from = at;
    if (from > 0 && saved[from - 1] == '\n') --from;
    if (from > 0 && saved[from - 1] == '\r') --from;
    saved.erase(from, at + meta.size() - from);
  }
  EXPECT_TRUE(saved == eucBytes) << saved;
  OpenThroughTheMenu(driver, page);
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_EQ(s_shown, 3);
  EXPECT_NE(driver.SourceText().Find(u"日本語の段落です。"), -1);
  EXPECT_EQ(told.size(), 1u);
  driver.Display()->SetModalHook(nullptr);
  driver.Close();
}

}  // namespace
