// Keys typed one at a time in the source view: each key, once its colours came, is one step of
// undo and no more, however long the editor runs after it; undo walks back through the text
// after each key to the page as it was opened, and redo forward through each again with the
// typed text's colours.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndPage.h"

namespace {

constexpr UINT kUndoTypingUndo = 32926, kRedo = 32927;

// The compatibility META is there already, so that opening the page adds no step of its own.
std::string UndoPage() {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "<p class=\"段\">段落 " + std::to_string(i) + " の文です。</p>\n";
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>取り消しの見本</title>\n</head>\n<body>\n" +
         body + "<p id=\"last\">最後の段落</p>\n</body>\n</html>\n";
}

class EndToEndUndoTyping : public EndToEndPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-undo-typing-e2e", UndoPage());
    Frame()->ActivateSourcePane();
    // What opening the page started (its colours, the confirming stages) is over.
    Run(std::chrono::milliseconds(3000));
  }

  CRichSView* Edit() const { return driver->SourceEdit(); }
  int Snapshots() const { return driver->UndoStore().CountSnapshots(); }
  COLORREF ColourAt(LONG at) const {
    CHARRANGE saved{0, 0};
    Edit()->GetSel(saved);
    Edit()->SetSel(at, at + 1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    Edit()->GetSelectionCharFormat(cf);
    Edit()->SetSel(saved);
    return cf.crTextColor;
  }
  // Runs the editor's clock for `span`, the colouring thread working meanwhile.
  void Run(std::chrono::milliseconds span) {
    for (auto ran = std::chrono::milliseconds(0); ran < span; ran += std::chrono::milliseconds(50)) {
      driver->Advance(50, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(EndToEndUndoTyping, EachKeyIsOneStepThatUndoAndRedoWalkThrough) {
  const std::u16string original = Source();
  const LONG at = static_cast<LONG>(original.find(u"最後の段落")) + 2;
  ASSERT_GT(at, 2);
  const COLORREF text = ColourAt(at);
  const std::u16string typed = u"速く打つ";
  std::vector<std::u16string> states{original};
  Edit()->SetSel(at, at);
  for (size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(i);
    const int before = Snapshots();
    driver->TypeText(driver->SourceWindow(), typed.substr(i, 1));
    ASSERT_TRUE(RunUntil([&] { return Snapshots() != before; })) << "the colours never came";
    // Nothing the key set going adds another step later.
    Run(std::chrono::milliseconds(2500));
    EXPECT_EQ(Snapshots(), before + 1);
    ASSERT_EQ(Source().compare(static_cast<size_t>(at), i + 1, typed.substr(0, i + 1)), 0);
    EXPECT_EQ(ColourAt(at + static_cast<LONG>(i)), text) << "the key took the colour of the text around it";
    states.push_back(Source());
  }

  for (size_t k = typed.size(); k-- > 0;) {
    SCOPED_TRACE(k);
    driver->Command(kUndoTypingUndo);
    ASSERT_EQ(Source(), states[k]);
  }
  for (size_t k = 1; k <= typed.size(); ++k) {
    SCOPED_TRACE(k);
    driver->Command(kRedo);
    ASSERT_EQ(Source(), states[k]);
    EXPECT_EQ(ColourAt(at + static_cast<LONG>(k) - 1), text);
  }
}

}  // namespace
