// File > Open while the page shown still has work queued for it: a design rebuild after a source
// insertion, the reload from the source before its wait polled, the confirmation after a full
// update. That work belongs to the page being replaced; run over the opening, it showed the
// previous page under the opened file's name (so a save would write it there) or the opened
// page written again from the design view instead of its file's text. Each case lets the
// manual clock bring the queued work due just before the opening's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/support/OpenAnswers.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"

namespace {

namespace fs = std::filesystem;

// The file's text as the source view holds it (a paragraph break is one "\r").
std::u16string AsShown(const std::string& file) {
  std::u16string text = Utf8ToUtf16(file);
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    shown += text[i] == u'\n' ? u'\r' : text[i];
  }
  return shown;
}

// Written by hand, as the design view would never write it: single quotes, indentation, a
// paragraph broken over two lines.
const char* const kOpened =
    "<!DOCTYPE html>\n<html lang='ja'>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
    "    <p class='kept'>the opened page,\n       as its file has it</p>\n</body>\n</html>\n";
const char* const kBefore =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
    "<p id=\"before\">the page shown before</p>\n</body>\n</html>\n";

// The program's delays the cases time themselves by: the design rebuild comes a second after a
// source insertion, and the confirmation's second stage a whole poll interval after its first.
constexpr DWORD kRebuildDelay = 1000;
constexpr DWORD kConfirmInterval = 300;

class EndToEndOpenOverPending : public EndToEndSharedPageTest {
 protected:
  void Open(const fs::path& page) {
    ScopedOpenAnswers answers(page);
    driver->Command(command::kFileOpen);
  }
};

TEST_F(EndToEndOpenOverPending, TheOpenedPageShowsItsFileWhateverThePageBeforeItHadQueued) {
  StartEmpty("qv-open-over-pending");
  ASSERT_FALSE(HasFatalFailure());
  const fs::path before = m_home / "before.html", opened = m_home / "opened.html";
  std::ofstream(before, std::ios::binary) << kBefore;
  std::ofstream(opened, std::ios::binary) << kOpened;
  // The page before is left unsaved.
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });

  struct Case {
    const char* what;
    std::function<void()> queue;
  };
  const Case cases[] = {
      {"a design rebuild queued by an insertion in the source",
       [&] {
         Frame()->ActivateSourcePane();
         driver->SourceEdit()->SetSel(0, 0);
         Frame()->GetViewSync().GetEditRoad().InsertAtSourceCaret(u"<!-- x -->", u"insertion");
         driver->Advance(kRebuildDelay - 5, 5);
       }},
      {"the reload from the source, its page complete before its wait polled",
       [&] { driver->Command(command::kUpdateAllSourceToDesign); }},
      {"the second stage of the last full update's confirmation",
       [&] {
         driver->Command(command::kUpdateAllDesignToSource);
         driver->Advance(10, 10);  // the first stage, on the first poll
         driver->Advance(kConfirmInterval - 5, 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(before);
    ASSERT_TRUE(driver->WaitReady());
    c.queue();
    Open(opened);
    ASSERT_TRUE(driver->WaitReady());
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(Utf16ToUtf8(title.GetString()), "Quorvane - opened.html");
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(AsShown(kOpened)));
  }
  driver->Display()->SetModalHook({});
}

}  // namespace
