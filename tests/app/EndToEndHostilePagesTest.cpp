// Hostile pages opened in the whole editor through the headless driver: deeply nested
// elements, an enormous attribute, NUL bytes, comments, scripts and CDATA left open, a lone '<'
// at the end, broken character references, mixed line ends, bytes that are no UTF-8 or
// Shift_JIS, and a text of many '&'. Each is opened, both views take the focus in turn, the full
// update runs both ways and the page is saved: the editor neither crashes nor hangs, and the
// marker written into the page (at its end, mostly) is still in the source and in the saved
// file. A page that is no text in its charset is refused with its reason and left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Window.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kHostileDesignToSource = 32798;
constexpr UINT kHostileSourceToDesign = 32799;
const char kMarker[] = "qvzmarkq";
const char kNuls[] = "<p>a\0b\0\0c</p><p title=\"x\0y\">d</p>";

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::string HostileReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct HostilePage {
  const char* name;
  std::string head;  // after <head>
  std::string body;  // the hostile part; the marker stands at "{m}", or follows it
  // Part of the message of a page that is refused as it cannot be read as text; the file is
  // left as it was.
  const char* refused = nullptr;
};

std::string WithMarker(const std::string& body) {
  const size_t at = body.find("{m}");
  return at == std::string::npos ? body + kMarker : body.substr(0, at) + kMarker + body.substr(at + 3);
}

// Made once per process, at the first call (the registration of the cases, which asks for the
// count and every name, on the main thread), and only read afterwards: the large pages take
// a while to build, and every process of the test program registers the cases.
const std::vector<HostilePage>& HostilePages() {
  const std::string utf8 = "<meta charset=\"utf-8\">";
  static const std::vector<HostilePage> pages = {
      {"DeepNesting", utf8, Repeat("<div><span>", 1500) + "deep" + Repeat("</span></div>", 1500)},
      {"EnormousAttribute", utf8, "<p title=\"" + Repeat("長い値 & <x> ", 40000) + "\">text</p>"},
      {"NulBytes", utf8, std::string(kNuls, sizeof kNuls - 1), "NUL 文字を含む"},
      {"UnclosedComment", utf8, "<p>before</p><!-- never closed "},
      {"UnclosedScript", utf8, "<script>var s = '<p>'; if (a < b) {"},
      {"UnclosedCdata", utf8, "<p>x<![CDATA[ never closed "},
      {"LoneAngleBracket", utf8, "<p>{m}</p><"},
      {"BrokenReferences", utf8, "<p>&#; &#x; &#99999999999; &amp &#12 &#xD800; &bogus; &;&&#</p>"},
      {"MixedLineEnds", utf8, "<p>a\r\nb\rc\nd</p>\r<pre>\r\n1\r2\n3\r\n</pre>\n\r"},
      {"InvalidUtf8", utf8, "<p>\xC3\x28 \xA0\xA1 \xF0\x28\x8C\x28 \xED\xA0\x80 \xC0\xAF</p>",
       "文字セット utf-8 として読めない文字を含む"},
      {"InvalidShiftJis", "<meta charset=\"shift_jis\">", "<p>\x81\x20 \xFF \xA0 \x82\xA0 \x81</p>",
       "文字セット shift_jis として読めない文字を含む"},
      {"ManyAmpersands", utf8, "<p>" + Repeat("&", 100000) + Repeat("&a", 50000) + Repeat("&#12", 25000) + "</p>"},
  };
  return pages;
}

class EndToEndHostilePages : public ::testing::TestWithParam<int> {};

TEST_P(EndToEndHostilePages, OpenSwitchUpdateAndSaveLoseNothing) {
  const HostilePage& page = HostilePages()[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(page.name);
  const fs::path root = fs::temp_directory_path() / ("qv-hostile-" + std::to_string(::getpid()) + "-" + page.name);
  fs::remove_all(root);
  fs::create_directories(root / "home");
  const fs::path file = root / "page.html";
  std::ofstream(file, std::ios::binary) << "<html><head>" << page.head << "<title>t</title></head><body>"
                                        << WithMarker(page.body);
  const std::string bytes = HostileReadBytes(file);
  {
    CHeadlessDriver driver((root / "home").string());
    ASSERT_TRUE(driver.Start({Utf8ToUtf16(file.string())}, true));
    ASSERT_TRUE(driver.WaitReady());
    const std::u16string marker = Utf8ToUtf16(kMarker);
    std::string told;
    for (const ModalRequest& request : driver.Display()->ModalRecord()) told += Utf16ToUtf8(request.text) + "\n";
    if (page.refused) {
      EXPECT_NE(told.find(page.refused), std::string::npos) << told;
      driver.Close();
      EXPECT_EQ(HostileReadBytes(file), bytes);
      fs::remove_all(root);
      return;
    }
    EXPECT_NE(driver.SourceText().Find(marker.c_str()), -1) << told;
    ::SetFocus(driver.SourceWindow());
    driver.Pump();
    ::SetFocus(driver.DesignWindow());
    driver.Pump();
    for (UINT command : {kHostileSourceToDesign, kHostileDesignToSource, kHostileSourceToDesign}) {
      driver.Command(command);
      ASSERT_TRUE(driver.WaitReady()) << command;
      EXPECT_NE(driver.SourceText().Find(marker.c_str()), -1) << command;
    }
    ASSERT_TRUE(driver.Save());
    driver.Close();
  }
  EXPECT_NE(HostileReadBytes(file).find(kMarker), std::string::npos);
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Pages, EndToEndHostilePages, ::testing::Range(0, static_cast<int>(HostilePages().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(HostilePages()[static_cast<size_t>(info.param)].name);
                         });

}  // namespace
