// The whole editor through the headless driver: what Save writes for pages in every charset,
// settings kept from one run to the next, and start-up pages that cannot be shown.
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDocumentFixtures = fs::path(QV_FIXTURES) / "app";

// The editor's home for one test, and a folder for its pages; removed afterwards.
class DocumentScratch : public EndToEndScratch {
 public:
  DocumentScratch() : EndToEndScratch("qv-e2e-doc") {}
  fs::path Page(const char* name) const { return m_path / name; }
};

std::u16string DocumentPath16(const fs::path& path) { return Utf8ToUtf16(path.string()); }

std::string DocumentReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes as UTF-8 through the C library's converter; false when any byte does not fit.
bool DocumentDecode(const std::string& bytes, const char* from, std::string& out) {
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

// Every charset name the text declares ("charset=" in a META, quotes dropped), lower case.
std::vector<std::string> DeclaredCharsets(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<std::string> names;
  for (size_t at = text.find("charset="); at != std::string::npos; at = text.find("charset=", at + 1)) {
    size_t from = at + 8;
    while (from < text.size() && (text[from] == '"' || text[from] == '\'')) ++from;
    size_t to = from;
    while (to < text.size() && (std::isalnum(static_cast<unsigned char>(text[to])) || text[to] == '-' ||
                                text[to] == '_'))
      ++to;
    names.push_back(text.substr(from, to - from));
  }
  return names;
}

struct SavedPage {
  const char* file;
  const char* iconvName;     // how the saved bytes must decode
  const char* bom;           // the bytes the saved file must start with
  const char* declaredStem;  // every declaration must start with this
};
const SavedPage kSavedPages[] = {
    {"page-utf16le-bom.html", "UTF-16LE", "\xFF\xFE", "utf-16"},
    {"page-shift_jis.html", "CP932", "", "shift_jis"},
    {"page-euc-jp.html", "EUC-JP", "", "euc-jp"},
    {"page-iso-2022-jp.html", "ISO-2022-JP", "", "iso-2022-jp"},
    {"page-utf8.html", "UTF-8", "", "utf-8"},
};

TEST(EndToEndDocument, SaveWritesThePageInTheCharsetItWasReadIn) {
  for (const SavedPage& page : kSavedPages) {
    SCOPED_TRACE(page.file);
    DocumentScratch scratch;
    const fs::path copy = scratch.Page(page.file);
    fs::copy_file(kDocumentFixtures / page.file, copy);
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({DocumentPath16(copy)}, true));
    ASSERT_TRUE(driver.WaitReady());
    // The page itself is shown, nothing asked.
    ASSERT_NE(driver.SourceText().Find(u"これは日本語の段落です。"), -1);
    EXPECT_TRUE(driver.Display()->ModalRecord().empty());
    ASSERT_TRUE(driver.Save());

    const std::string saved = DocumentReadBytes(copy);
    const std::string bom = page.bom;
    ASSERT_EQ(saved.substr(0, bom.size()), bom);
    std::string text;
    ASSERT_TRUE(DocumentDecode(saved.substr(bom.size()), page.iconvName, text));
    EXPECT_NE(text.find("これは日本語の段落です。"), std::string::npos) << text;
    EXPECT_NE(text.find("見出し：ひらがな・カタカナ・漢字"), std::string::npos);
    const std::vector<std::string> declared = DeclaredCharsets(text);
    ASSERT_FALSE(declared.empty()) << text;
    for (const std::string& name : declared) EXPECT_EQ(name.rfind(page.declaredStem, 0), 0u) << name;
  }
}

TEST(EndToEndDocument, ASettingChangedInOneRunIsThereInTheNext) {
  DocumentScratch scratch;
  const CString before = GetSettings().GetDefaultBrowserMode();
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    GetSettings().SetString(u"DefaultBrowserMode", u"kept-across-runs");
    // Closed as the user closes the window (its close box sends the system command).
    ::PostMessageW(driver.Frame()->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    driver.Pump();
    driver.Close();
  }
  // The first driver asked for the built-in settings; that ends with it, or whatever reads the
  // registry next in this process would keep the defaults too.
  EXPECT_FALSE(A_settings::IsResetRequested());
  // A new process starts from the built-in settings before it reads the registry.
  GetSettings().InitDefaults();
  ASSERT_NE(GetSettings().GetDefaultBrowserMode().ToUtf8(), "kept-across-runs");
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, false));
  EXPECT_EQ(GetSettings().GetDefaultBrowserMode().ToUtf8(), "kept-across-runs");
  driver.Close();
  GetSettings().InitDefaults();
  EXPECT_EQ(GetSettings().GetDefaultBrowserMode().ToUtf8(), before.ToUtf8());
}

// The start-up page named on the command line cannot be shown: the user is told why, in
// Japanese, and the editor stays up with a document that a save cannot turn into damage.
TEST(EndToEndDocument, AStartUpPageThatCannotBeShownIsExplainedAndTheEditorStaysUp) {
  struct Case {
    const char* name;
    bool missing;
    const char16_t* says;
  };
  const Case cases[] = {
      {"missing.html", true, u"見つかりませんでした"},
      {"page-broken-utf8.html", false, u"読めない文字を含む"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentScratch scratch;
    const fs::path page = scratch.Page(c.name);
    if (!c.missing) fs::copy_file(kDocumentFixtures / c.name, page);
    const std::string original = c.missing ? std::string() : DocumentReadBytes(page);
    CHeadlessDriver driver(scratch.Home());
    driver.Display()->ClearModalRecord();
    ASSERT_TRUE(driver.Start({DocumentPath16(page)}, true));
    ASSERT_TRUE(driver.WaitReady());
    EXPECT_TRUE(driver.IsRunning());

    bool told = false;
    for (const ModalRequest& request : driver.Display()->ModalRecord())
      if (request.text.find(c.says) != std::u16string::npos &&
          request.text.find(DocumentPath16(page)) != std::u16string::npos)
        told = true;
    EXPECT_TRUE(told);
    ASSERT_NE(driver.DesignDocument(), nullptr);
    // Saving the document the editor shows leaves the page that could not be read as it was.
    ASSERT_TRUE(driver.Save());
    if (!c.missing) {
      EXPECT_EQ(DocumentReadBytes(page), original);
    }
  }
}

}  // namespace
