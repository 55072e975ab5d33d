// A page is the user's bytes: a save of a page nobody changed writes back the file as it was,
// and a save after one typed character changes only the bytes of that character, whatever the
// charset, the line ends and the characters in the page (the C1 controls a Latin-1 page reads,
// a kanji its charset has under two codes, the escapes of a 7-bit JIS page).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CrashJournal.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/MessageBox.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"
#include "tests/app/FileBytes.h"
#include "tests/support/HeadlessDriver.h"

namespace {

namespace fs = std::filesystem;

// The units as UTF-16LE bytes.
std::string FileBytesWide(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

struct KeptPage {
  const char* what;
  std::string head;    // the bytes before the text typed after
  std::string tail;    // the bytes after it
  std::string typed;   // the bytes "x" typed there is written as
};

// A page in the charset it declares, with `odd` in a paragraph of its own and the place the
// character is typed at between head and tail. It carries the compatibility META the source
// view writes into a page without one.
KeptPage DeclaringPage(const char* what, const char* charset, const std::string& odd, const std::string& n = "\n") {
  return {what,
          std::string("<html>") + n + "<head>" + n + "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
              charset + "\">" + n + "<title>t</title>" + n +
              "<META content='IE=edge' http-equiv='x-ua-compatible'>" + n + "</head>" + n + "<body>" + n + "<p id=\"odd\">" + odd +
              "</p>" + n + "<p id=\"t\">Typed here",
          std::string("</p>") + n + "<p>&copy; &#x41; &amp;</p>" + n + "</body>" + n + "</html>" + n, "x"};
}

std::vector<KeptPage> KeptPages() {
  std::vector<KeptPage> pages = {
      DeclaringPage("utf-8 with C1 controls", "utf-8", "a\xC2\x80" "b\xC2\x85" "c\xC2\x9F" "d"),
      DeclaringPage("utf-8, CR LF", "utf-8", "\xE6\x97\xA5\xE6\x9C\xAC", "\r\n"),
      DeclaringPage("utf-8, lone CR", "utf-8", "\xE6\x97\xA5\xE6\x9C\xAC", "\r"),
      DeclaringPage("windows-1252 with the bytes it leaves undefined", "windows-1252",
            "\x80\x81\x8D\x8F\x90\x9D\x9F\xE9"),
      DeclaringPage("iso-8859-1 with its C1 controls", "iso-8859-1", "\x80\x85\x8A\x9F\xE9"),
      DeclaringPage("shift_jis with two codes of one kanji and its one-byte oddities", "shift_jis",
            "\xED\x40\xFA\x5C\x87\x90\x81\xE0\x5C\x7E\x93\xFA"),
      DeclaringPage("euc-jp with katakana and JIS X 0212", "euc-jp", "\xA4\xA2\x8E\xB1\x8F\xB0\xA1\xA1\xC1\xA1\xEF"),
      DeclaringPage("iso-2022-jp with the older escapes", "iso-2022-jp",
            "\x1B$@\x46\x7C\x1B(J\\~\x1B(Babc\x1B$B\x46\x7C\x1B(B"),
  };
  KeptPage marked = DeclaringPage("utf-8 with a mark", "utf-8", "\xC2\x85\xE6\x97\xA5");
  marked.head = "\xEF\xBB\xBF" + marked.head;
  pages.push_back(marked);
  KeptPage wide = DeclaringPage("utf-16 with C1 controls", "utf-16", "");
  std::u16string odd = u"a\u0080b\u0085c\u009F\u65E5";
  const size_t at = wide.head.find("<p id=\"odd\">") + 12;
  std::u16string head(wide.head.begin(), wide.head.begin() + static_cast<std::ptrdiff_t>(at));
  head += odd;
  head.append(wide.head.begin() + static_cast<std::ptrdiff_t>(at), wide.head.end());
  wide.head = "\xFF\xFE" + FileBytesWide(head);
  wide.tail = FileBytesWide(std::u16string(wide.tail.begin(), wide.tail.end()));
  wide.typed = FileBytesWide(u"x");
  pages.push_back(wide);
  return pages;
}

class EndToEndFileBytes : public EndToEndPageTest {};

TEST_F(EndToEndFileBytes, ASaveChangesOnlyTheBytesTheUserChanged) {
  for (const KeptPage& page : KeptPages()) {
    SCOPED_TRACE(page.what);
    const std::string file = page.head + page.tail;
    WritePage("qv-e2e-filebytes", file);
    StartOnPage();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver->Save());
    EXPECT_EQ(BytesShown(ReadFileBytes(m_page)), BytesShown(file)) << "a save of the page untouched";
    const size_t at = Source().find(u"Typed here");
    ASSERT_NE(at, std::u16string::npos) << BytesShown(Utf16ToUtf8(Source()));
    driver->SourceEdit()->SetSel(static_cast<LONG>(at + 10), static_cast<LONG>(at + 10));
    driver->TypeText(driver->SourceWindow(), u"x");
    ASSERT_TRUE(driver->Save());
    EXPECT_EQ(BytesShown(ReadFileBytes(m_page)), BytesShown(page.head + page.typed + page.tail))
        << "a save after one character typed";
    // A letter typed in the design view at the end of the odd paragraph.
    const bool wide = page.typed != "x";
    const size_t oddEnd = page.head.find(wide ? FileBytesWide(u"</p>") : "</p>");
    engine::Node* odd = Page()->elementById(u"odd")->firstChild();
    CaretIntoText(odd, static_cast<LONG>(odd->data().size()));
    driver->TypeText(PageWindow(), u"y");
    driver->Advance(1500);
    ASSERT_TRUE(driver->Save());
    std::string typedY = page.head + page.typed + page.tail;
    typedY.insert(oddEnd, wide ? FileBytesWide(u"y") : "y");
    EXPECT_EQ(BytesShown(ReadFileBytes(m_page)), BytesShown(typedY)) << "a save after a letter typed in the design view";
    Stop();
  }
}

}  // namespace

namespace {

// The id of a process that has certainly ended.
int FileBytesEndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// An editor killed right after a key: the next start writes the journal's text as a backup,
// which is the page as the user had it, its line ends, its mark and its bytes but for the key,
// not the text as the source edit gives it (CR LF, no mark, every character written anew).
TEST_F(EndToEndFileBytes, TheBackupOfAKilledEditorIsThePageInItsFilesForm) {
  std::vector<KeptPage> pages = KeptPages();
  KeptPage mixed = DeclaringPage("utf-8, mixed line ends", "utf-8", "\xE6\x97\xA5");
  mixed.head.replace(mixed.head.find('\n'), 1, "\r\n");
  mixed.tail.replace(mixed.tail.find('\n'), 1, "\r");
  pages.push_back(mixed);
  for (const KeptPage& page : pages) {
    SCOPED_TRACE(page.what);
    const std::string file = page.head + page.tail;
    WritePage("qv-e2e-filebackup", file);
    StartOnPage();
    if (HasFatalFailure()) return;
    const size_t at = Source().find(u"Typed here");
    ASSERT_NE(at, std::u16string::npos);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at + 10), static_cast<LONG>(at + 10));
    driver->TypeText(driver->SourceWindow(), u"x");
    // The session as a killed editor leaves it.
    const std::string own = std::to_string(::getpid()) + "-";
    fs::path session;
    for (const auto& entry : fs::directory_iterator(CCrashJournal::DefaultSessionsFolder().ToUtf8()))
      if (entry.path().filename().string().rfind(own, 0) == 0) session = entry.path();
    ASSERT_FALSE(session.empty());
    const fs::path gone = session.parent_path() / (std::to_string(FileBytesEndedPid()) + "-0");
    fs::copy(session, gone, fs::copy_options::recursive);
    std::vector<std::string> told;
    driver->Display()->SetModalHook([&told](const ModalRequest& request) {
      told.push_back(Utf16ToUtf8(request.text));
      return IDNO;
    });
    Frame()->OfferEndedSessions();
    driver->Display()->SetModalHook(nullptr);
    ASSERT_EQ(told.size(), 1u);
    // The backup's path is the line before the one that says it was written there.
    const size_t end = told[0].find("\r\nに保存しました");
    ASSERT_NE(end, std::string::npos) << told[0];
    const size_t start = told[0].rfind("\r\n", end - 1) + 2;
    const std::string backup = ReadFileBytes(told[0].substr(start, end - start));
    EXPECT_EQ(BytesShown(backup), BytesShown(page.head + page.typed + page.tail));
    Stop();
  }
}

}  // namespace
