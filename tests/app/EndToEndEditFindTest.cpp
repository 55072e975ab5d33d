// Finding in the source view after each kind of change of its text: the text a run of finds
// searches is read once and carried along the view's own replacements, so every other change
// (typed keys, a paste, undo and redo, the full update, a replacement) must be seen by the next
// find exactly as a fresh reading of the text would see it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "source/FindDlg.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kEditFindPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>検索と編集</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん Apple</p>\n<p id=\"b\">ばなな apple</p>\n<p id=\"z\">最後 APPLE</p>\n"
    "</body>\n</html>\n";

class EndToEndEditFind : public EndToEndPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-edit-find-e2e", kEditFindPage);
    Frame()->ActivateSourcePane();
    driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  }

  CRichSView* Edit() const { return driver->SourceEdit(); }
  void Run(int ms) {
    for (int ran = 0; ran < ms; ran += 50) {
      driver->Advance(50, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void CtrlKey(UINT vk) {
    ::SetFocus(driver->SourceWindow());
    EndToEndPageTest::CtrlKey(vk);
  }
  void CaretAfter(const std::u16string& part) {
    const size_t at = Source().find(part);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(part);
    Edit()->SetSel(static_cast<LONG>(at + part.size()), static_cast<LONG>(at + part.size()));
  }
  void ReplaceAll(const char16_t* text, const char16_t* replacement) {
    driver->Command(32860);
    CFindDlg* dialog = Frame()->GetFindDlg();
    ASSERT_NE(dialog, nullptr);
    dialog->SetDlgItemText(CFindDlg::kSearchText, text);
    dialog->SetDlgItemText(CFindDlg::kReplaceText, replacement);
    dialog->CheckDlgButton(CFindDlg::kMatchCase, BST_CHECKED);
    dialog->GetDlgItem(CFindDlg::kScope)->SendMessage(CB_SETCURSEL, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CFindDlg::kReplaceAll, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CFindDlg::kReplaceAll)->GetSafeHwnd()));
  }
  // Every hit of the needle, from each place a walk of finds starts, is where the text as it
  // stands now has it, with and without regard to case.
  void ExpectFindsAgreeWithTheText(const std::u16string& needle) {
    SCOPED_TRACE(Utf16ToUtf8(needle));
    const std::u16string text = Source();
    std::u16string lower = text, lowerNeedle = needle;
    for (char16_t& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    for (char16_t& c : lowerNeedle) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    for (size_t from = 0; from <= text.size(); from += 7) {
      const size_t exact = text.find(needle, from), folded = lower.find(lowerNeedle, from);
      EXPECT_EQ(Frame()->FindInSource(needle.c_str(), TRUE, FALSE, static_cast<int>(from)),
                exact == std::u16string::npos ? -1 : static_cast<int>(exact)) << from;
      EXPECT_EQ(Frame()->FindInSource(needle.c_str(), FALSE, FALSE, static_cast<int>(from)),
                folded == std::u16string::npos ? -1 : static_cast<int>(folded)) << from;
    }
  }
};

TEST_F(EndToEndEditFind, FindsAfterEveryKindOfChangeSeeTheTextAsItStandsNow) {
  struct Change {
    const char* name;
    std::function<void()> make;
    std::u16string needle;
    // The full update writes the whole text again, the same characters as a rule.
    bool sameText = false;
  };
  const Change changes[] = {
      {"typed keys", [&] { CaretAfter(u"ばなな"); driver->TypeText(driver->SourceWindow(), u"xapple"); }, u"apple"},
      {"a replacement of the dialog", [&] { ReplaceAll(u"apple", u"アップル apple"); }, u"apple"},
      {"a shorter replacement", [&] { ReplaceAll(u"アップル ", u""); }, u"apple"},
      {"a cut by its key", [&] {
         const size_t at = Source().find(u"りんご");
         Edit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at + 4));
         CtrlKey('X');
       }, u"みかん"},
      {"a paste by its key", [&] { CaretAfter(u"最後"); CtrlKey('V'); }, u"りんご"},
      {"Enter and Backspace", [&] {
         CaretAfter(u"みかん");
         driver->PressKey(driver->SourceWindow(), VK_RETURN);
         driver->PressKey(driver->SourceWindow(), VK_BACK);
         driver->PressKey(driver->SourceWindow(), VK_BACK);
       }, u"APPLE"},
      {"undo", [&] { Run(2500); driver->Command(32926); }, u"apple"},
      {"redo", [&] { driver->Command(32927); }, u"apple"},
      {"the full update", [&] { driver->Command(32799); ASSERT_TRUE(driver->WaitReady()); }, u"apple", true},
      {"typed keys after the full update", [&] { CaretAfter(u"最後"); driver->TypeText(driver->SourceWindow(), u"apple"); }, u"apple"},
  };
  // A first find reads the text before any change.
  ExpectFindsAgreeWithTheText(u"apple");
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::u16string before = Source();
    change.make();
    if (!change.sameText) ASSERT_NE(Source(), before) << "the change changed nothing";
    ExpectFindsAgreeWithTheText(change.needle);
    ExpectFindsAgreeWithTheText(u"</p>");
  }
}

}  // namespace
