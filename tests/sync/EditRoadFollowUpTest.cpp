// The undo steps of edits whose other view follows with a full update. Keys typed in the source
// view right after an insertion, before the design page followed it: the insertion and the keys
// are two undo steps, whichever of the keys' colours and the page's follow-up comes first (the
// colouring thread is stopped, and its reply delivered where each case wants it, so that the
// order is the case's and not the machine's). A page opened without the compatibility META
// gets it in its first step: no undo goes back to the page without it.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Controls.h"
#include "platform/base/Utf.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"
#include "tests/dialogs/SharedEditorTest.h"

namespace {

const char kFollowPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>追従の見本</title>\n</head>\n"
    "<body>\n<div id=\"t\">abcdef</div>\n<p id=\"a\">りんご</p>\n</body>\n</html>\n";

// The same page without the compatibility META, which the opening writes into the source.
const char kPageWithoutMeta[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>追従の見本</title>\n</head>\n"
    "<body>\n<div id=\"t\">abcdef</div>\n<p id=\"a\" class=\"n\">りんご</p>\n</body>\n</html>\n";

class EditRoadFollowUp : public SharedEditorTest {
 protected:
  // Where the colours of the typed keys come back.
  enum class Colours { BeforeTheFollowUp, AfterTheFollowUp, Never };

  void TearDown() override {
    // The suite's editor goes on colouring for the next case.
    if (CRichSView* edit = driver ? driver->SourceEdit() : nullptr; edit && !edit->IsColourThreadRunning())
      edit->StartColourThread(Frame()->GetSafeHwnd());
    SharedEditorTest::TearDown();
  }

  CEditRoad& Road() const { return Frame()->GetViewSync().GetEditRoad(); }

  void CtrlKeyInSource(UINT vk) {
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }

  // The manual clock runs until the page followed the insertion (the road awaits nothing).
  void RunUntilFollowed() {
    for (int ran = 0; ran < 20000 && Road().AwaitsFollowUp(); ran += 50) driver->Advance(50, 10);
    ASSERT_FALSE(Road().AwaitsFollowUp()) << "the page did not follow the insertion";
    ASSERT_TRUE(driver->WaitReady());
  }

  void Run(Colours colours) {
    OpenPage(kFollowPage);
    ASSERT_FALSE(HasFatalFailure());
    driver->SourceEdit()->StopColourThread();
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const std::u16string opened = Source();
    const size_t at = opened.find(u"abcdef");
    ASSERT_NE(at, std::u16string::npos);
    const LONG caret = static_cast<LONG>(at + 3);
    driver->SourceEdit()->SetSel(caret, caret);
    driver->Command(command::kInsertCentred);
    const std::u16string inserted = Source();
    ASSERT_TRUE(Road().AwaitsFollowUp());
    driver->TypeText(driver->SourceWindow(), u"qz");
    // The colours of the keys, as the frame hands them to the road once applied.
    if (colours == Colours::BeforeTheFollowUp) Road().CommitSourceTyping();
    RunUntilFollowed();
    if (colours == Colours::AfterTheFollowUp) Road().CommitSourceTyping();
    const std::u16string typed = Source();
    ASSERT_NE(SourceOnOneLine(typed).find("<center></center>qzdef"), std::string::npos) << SourceOnOneLine(typed);

    CtrlKeyInSource('Z');
    EXPECT_TRUE(Source() == inserted) << "the first undo takes the keys back: " << SourceOnOneLine(Source());
    CtrlKeyInSource('Z');
    EXPECT_TRUE(Source() == opened) << "the second undo takes the insertion back: " << SourceOnOneLine(Source());
    CtrlKeyInSource('R');
    EXPECT_TRUE(Source() == inserted) << "redo: " << SourceOnOneLine(Source());
    CtrlKeyInSource('R');
    EXPECT_TRUE(Source() == typed) << "redo: " << SourceOnOneLine(Source());
  }
};

TEST_F(EditRoadFollowUp, KeysTypedBeforeThePageFollowedAreAStepAfterTheInsertion) {
  const struct {
    const char* what;
    Colours colours;
  } cases[] = {
      {"colours before the follow-up", Colours::BeforeTheFollowUp},
      {"colours after the follow-up", Colours::AfterTheFollowUp},
      {"no colours", Colours::Never},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.colours);
    if (HasFatalFailure()) return;
  }
}

TEST_F(EditRoadFollowUp, UndoAfterAClassClearKeepsTheCompatibilityMetaTheOpeningWrote) {
  OpenPage(kPageWithoutMeta);
  ASSERT_FALSE(HasFatalFailure());
  const std::u16string opened = Source();
  ASSERT_NE(opened.find(u"x-ua-compatible"), std::u16string::npos) << "the opening wrote no META";
  // The class of the chosen paragraph cleared through the dialog: the source is written anew
  // from the page, which holds no META, and the META comes again after it.
  Frame()->ActivateDesignPane();
  Frame()->GetDesignView()->SelectElement(static_cast<IHTMLElement*>(driver->DesignDocument()->elementById(u"a")));
  CDialog* dialog = Frame()->GetClassDialog(166);
  ASSERT_NE(dialog, nullptr);
  dialog->ShowWindow(SW_SHOW);
  driver->Pump();
  CWnd* list = dialog->GetDlgItem(1020);
  ASSERT_EQ(list->SendMessage(LB_GETCOUNT), 1);
  list->SendMessage(LB_SETSEL, TRUE, 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  ASSERT_TRUE(driver->WaitReady());
  const std::u16string cleared = Source();
  ASSERT_EQ(SourceOnOneLine(cleared).find("class=\"n\""), std::string::npos) << SourceOnOneLine(cleared);
  ASSERT_NE(cleared.find(u"x-ua-compatible"), std::u16string::npos) << SourceOnOneLine(cleared);

  CtrlKeyInSource('Z');
  EXPECT_TRUE(Source() == opened) << "undo: " << SourceOnOneLine(Source());
  // The opened page is the first step: a second undo finds nothing older.
  CtrlKeyInSource('Z');
  EXPECT_TRUE(Source() == opened) << "a second undo: " << SourceOnOneLine(Source());
  CtrlKeyInSource('R');
  EXPECT_TRUE(Source() == cleared) << "redo: " << SourceOnOneLine(Source());
}

}  // namespace
