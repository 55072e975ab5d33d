// The decorative line, image line, background image, font name and columns panels of the main
// tool bars in the running editor, on a real page: a choice in each panel styles the selected
// element at once, the source follows and the document is marked; the font list is the
// machine's families, Japanese ones first; an image path with quotes and blanks stays one
// declaration; the font dialog of the menu, cancelled, leaves the page and its mark alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/DlgWrap.h"
#include "sync/UndoStore.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/AppNotify.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/DlgCombo.h"
#include "panels/TB_BackImage.h"
#include "panels/TB_ColorULine.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_MultiColumn.h"
#include "panels/TB_Preview.h"
#include "document/DocHelper.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/CommCtrl.h"
#include "dialogs/IE.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/gdi/FontFamilies.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

// Drives the tool bar panels of the running editor by sending them the notifications their
// controls would send. For every test the fixture writes this page and opens it; most tests then
// select an element, fetch the panel of a command with ShowPanelFor and cast it to its class. The
// effect is read back from the element's inline style, from its start tag in the source and from
// the frame's modified mark. The mark is cleared after the selection and before the action where
// it is checked, so a 1 can only come from the action. Messages are followed by a Pump before
// results are read.
const char kFontAndLinePanelsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>段と線</title>\n"
    "<style>body{font:16px monospace;background:white;color:black}</style>\n</head>\n<body>\n"
    "<p id=\"a\">りんごとみかん</p>\n"
    "<div id=\"box\" style=\"width:300px;column-count:2;background:yellow\">一つ目の段落。二つ目の段落。三つ目。</div>\n"
    "<p id=\"c\">おわり</p>\n</body>\n</html>\n";

class EndToEndFontAndLinePanels : public EndToEndSharedPageTest {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on the page being
  // open and the box element being there.
  void SetUp() override {
    WritePage("qv-font-and-line-panels", kFontAndLinePanelsPage);
    StartOnPage();
    ASSERT_NE(El(u"box"), nullptr);
  }

  // A choice in a panel's list as the user makes it: the list has the focus.
  void Choose(CTB_Base& panel, int listId, int index, WORD notification) {
    // A fatal check in this helper ends only the helper. The calling test goes on, and its own
    // checks on the style then fail too.
    CDlgCombo list(panel, listId);
    ASSERT_TRUE(list);
    // The focus is part of the choice: the columns panel ignores a selection change in a list that
    // does not have it.
    list->SetFocus();
    // Setting the selection by message raises no notification in Win32, so the next statement
    // sends the one a user's click would cause.
    list->SetCurSel(index);
    // WM_COMMAND carries the control's id in the low word, the notification code in the high word
    // and the control's handle in lParam.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(listId, notification), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    driver->Pump();
  }
};

TEST_F(EndToEndFontAndLinePanels, EachCommandHasItsPanelOwnedByTheFrame) {
  struct Row {
    int id;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*is)(CTB_Base*);
  };
  // The row for 136 also rules out CTB_BackImage, so a background panel returned for the image
  // line's command fails even if it passes the first cast.
  const Row rows[] = {
      {135, [](CTB_Base* p) { return dynamic_cast<CTB_ColorULine*>(p) != nullptr; }},
      {33262, [](CTB_Base* p) { return dynamic_cast<CTB_Fontname*>(p) != nullptr; }},
      {136, [](CTB_Base* p) { return dynamic_cast<CTB_BmpULine*>(p) != nullptr && !dynamic_cast<CTB_BackImage*>(p); }},
      {137, [](CTB_Base* p) { return dynamic_cast<CTB_BackImage*>(p) != nullptr; }},
      {150, [](CTB_Base* p) { return dynamic_cast<CTB_MultiColumn*>(p) != nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    CTB_Base* panel = ShowPanelFor(row.id);
    // Fatal, because the lines below dereference the panel; the remaining rows are then not run.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(row.is(panel));
    EXPECT_EQ(panel->GetOwnerWnd(), Frame());
    EXPECT_TRUE(panel->IsWindowVisible());
    // The lookup is checked in the reverse direction as well: from the panel back to the command
    // that opened it.
    EXPECT_EQ(Frame()->GetToolBars()->GetAssists()->GetCommandOfPanel(panel), row.id);
    Picture(panel->GetSafeHwnd(), "panel-" + std::to_string(row.id) + ".png");
  }
}

TEST_F(EndToEndFontAndLinePanels, TheDecorativeLineIsAppliedAtOnceForEachChoice) {
  View()->SelectElement(El(u"a"));
  Frame()->ClearModified();
  auto* line = dynamic_cast<CTB_ColorULine*>(ShowPanelFor(command::kDecoratedUnderline));
  ASSERT_NE(line, nullptr);
  struct Step {
    int list;
    int index;
    const char* parameterStart;
    const char16_t* property;
    const char* value;
  };
  // The steps build on each other and cannot be reordered. The kind gives a 1px dotted line at the
  // bottom, index 9 of the width list makes it 10px, and the two position steps move that same
  // 10px dotted line to the top and then around the element.
  const Step steps[] = {
      {CTB_ColorULine::IDC_KIND, 2, "border-bottom: 1px dotted", u"border-bottom-style", "dotted"},
      {CTB_ColorULine::IDC_WIDTH, 9, "border-bottom: 10px dotted", u"border-bottom-width", "10px"},
      {CTB_ColorULine::IDC_POSITION, 2, "border-top: 10px dotted", u"border-top-style", "dotted"},
      // All around: every side takes the line.
      {CTB_ColorULine::IDC_POSITION, 1, "border: 10px dotted", u"border-left-width", "10px"},
  };
  for (const Step& step : steps) {
    Choose(*line, step.list, step.index, CBN_SELENDOK);
    CString parameter;
    line->GetParameter(parameter);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // whatever follows the style in the parameter, such as a colour, is not compared.
    EXPECT_EQ(parameter.ToUtf8().rfind(step.parameterStart, 0), 0u) << parameter.ToUtf8();
    EXPECT_EQ(Inline(u"a", step.property), step.value) << parameter.ToUtf8();
  }
  EXPECT_NE(SourceStartTag("a").find("border"), std::string::npos) << SourceStartTag("a");
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_EQ(driver->SyncState(), 0);
}

TEST_F(EndToEndFontAndLinePanels, TheFontListIsTheMachinesFamiliesJapaneseFirstAndAChoiceSetsTheFamily) {
  auto* fonts = dynamic_cast<CTB_Fontname*>(ShowPanelFor(command::kFontName));
  ASSERT_NE(fonts, nullptr);
  // The machine's families are listed here independently of the panel, to have something to
  // compare the panel's names with.
  const std::vector<InstalledFontFamily> installed = ListInstalledFontFamilies();
  const CStrArray& names = fonts->GetFontNames();
  ASSERT_EQ(static_cast<size_t>(names.GetSize()), installed.size());
  CDlgCombo list(*fonts, CTB_Fontname::IDC_FONTS);
  ASSERT_TRUE(list);
  EXPECT_EQ(static_cast<size_t>(list->GetCount()), installed.size());
  // Every family once, and no Japanese family after a family of another script.
  bool otherSeen = false;
  int japaneseIndex = -1;
  for (int i = 0; i < names.GetSize(); ++i) {
    // Reset for each name. A name that is not among the installed families fails the check below
    // and then counts as not Japanese.
    bool japanese = false, found = false;
    for (const InstalledFontFamily& family : installed)
      if (CString(family.name.c_str()) == names[i]) {
        japanese = family.japanese;
        found = true;
      }
    EXPECT_TRUE(found) << names[i].ToUtf8();
    // Once a family of another script has been seen, a Japanese one breaks the order: Japanese,
    // Japanese, other passes, while Japanese, other, Japanese fails at the third name.
    EXPECT_FALSE(japanese && otherSeen) << names[i].ToUtf8();
    otherSeen = otherSeen || !japanese;
    if (japanese && japaneseIndex < 0) japaneseIndex = i;
  }
  Picture(fonts->GetSafeHwnd(), "panel-33262-fonts.png");

  // Nothing chosen yet: the button changes nothing.
  View()->SelectElement(El(u"c"));
  Frame()->ClearModified();
  ::SendMessageW(Frame()->GetSafeHwnd(), WM_COMMAND, command::kFontName, reinterpret_cast<LPARAM>(fonts->GetSafeHwnd()));
  driver->Pump();
  EXPECT_EQ(Inline(u"c", u"font-family"), "");
  EXPECT_EQ(Frame()->IsModified(), 0);

  // A machine without Japanese families uses the first entry instead, so the test needs at least
  // one installed family but no particular one.
  const int index = japaneseIndex >= 0 ? japaneseIndex : 0;
  Choose(*fonts, CTB_Fontname::IDC_FONTS, index, CBN_SELCHANGE);
  const std::string family = names[index].ToUtf8();
  // The family name is searched for instead of compared whole, so quotes around it in the style
  // value do not matter.
  EXPECT_NE(Inline(u"c", u"font-family").find(family), std::string::npos) << Inline(u"c", u"font-family");
  EXPECT_NE(SourceStartTag("c").find("font-family"), std::string::npos) << SourceStartTag("c");
  EXPECT_EQ(Frame()->IsModified(), 1);
}

TEST_F(EndToEndFontAndLinePanels, TheFontDialogOfTheMenuCancelledLeavesThePageUnmarked) {
  View()->SelectElement(El(u"c"));
  Frame()->ClearModified();
  bool listed = false;
  // The step has to be registered before the command is sent, since a modal dialog keeps the
  // command from returning until it is closed.
  modalstep::WhenModalLoop([&] {
    auto* host = dynamic_cast<CDlgWrap<CTB_Fontname>*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    // Another window, or none, may be active at this moment; false reports that the step has not
    // been done.
    if (!host) return false;
    // The names are read before EndDialog, while the dialog and its panel are still in use.
    listed = host->Panel().GetFontNames().GetSize() > 0;
    host->EndDialog(IDCANCEL);
    return true;
  });
  driver->Command(command::kFontName);
  driver->Pump();
  // The flag stays false if the dialog never appeared, so this covers both the opening of the
  // dialog and the filling of its list.
  EXPECT_TRUE(listed);
  EXPECT_EQ(Inline(u"c", u"font-family"), "");
  EXPECT_EQ(Frame()->IsModified(), 0);
  EXPECT_EQ(driver->SyncState(), 0);
}

TEST_F(EndToEndFontAndLinePanels, AnImagePathWithQuotesAndBlanksStaysOneBackgroundDeclaration) {
  View()->SelectElement(El(u"box"));
  auto* background = dynamic_cast<CTB_BackImage*>(ShowPanelFor(command::kBackgroundImage));
  ASSERT_NE(background, nullptr);
  // Before the preview has shown an image, the button leaves the element's own background.
  driver->Command(command::kBackgroundImage);
  EXPECT_EQ(Inline(u"box", u"background-color"), "yellow");

  // Sets the chosen path directly in the image box; the notification sent next makes the panel
  // take it up as if an image had been clicked.
  background->m_imageButton.m_panel.m_box.m_chosen = u"my pics/it's (1).png";
  ::SendMessageW(background->GetSafeHwnd(), WM_APP_NOTIFY, APN_IMAGE_CLICKED, 0);
  driver->Pump();
  CString parameter;
  background->GetParameter(parameter);
  // Blanks become %20, the apostrophe %27 and the parentheses %28 and %29, while the slash and the
  // dot stay. An apostrophe left as it is would end the quoted url early. The parameter has two
  // blanks before the repeat value.
  EXPECT_EQ(parameter, CString(u"url('my%20pics/it%27s%20%281%29.png')  repeat"));
  // Read back from the element, the same declaration has a single blank, and the yellow of the
  // page's own style is gone because the shorthand was replaced as a whole.
  EXPECT_EQ(Inline(u"box", u"background"), "url('my%20pics/it%27s%20%281%29.png') repeat");
  // The source holds the declaration whole: the page read again gives the same image.
  EXPECT_NE(SourceStartTag("box").find("url('my%20pics/it%27s%20%281%29.png') repeat"), std::string::npos)
      << SourceStartTag("box");

  // The image line on the paragraph: quoted the same way.
  View()->SelectElement(El(u"a"));
  auto* line = dynamic_cast<CTB_BmpULine*>(ShowPanelFor(command::kGraphicHighlighter));
  ASSERT_NE(line, nullptr);
  // Only the closing parenthesis needs encoding here: dots)x.png becomes dots%29x.png.
  line->m_imageButton.m_panel.m_box.m_chosen = u"dots)x.png";
  ::SendMessageW(line->GetSafeHwnd(), WM_APP_NOTIFY, APN_IMAGE_CLICKED, 0);
  driver->Pump();
  EXPECT_EQ(Inline(u"a", u"background"), "url('dots%29x.png') repeat-x bottom left");
  EXPECT_NE(SourceStartTag("a").find("url('dots%29x.png')"), std::string::npos) << SourceStartTag("a");
}

TEST_F(EndToEndFontAndLinePanels, TheColumnsPanelShowsAndWritesCountFillGapAndRule) {
  View()->SelectElement(El(u"box"));
  Frame()->ClearModified();
  // Kept to show below that opening the panel leaves the start tag as it was, character for
  // character.
  const std::string before = SourceStartTag("box");
  auto* columns = dynamic_cast<CTB_MultiColumn*>(ShowPanelFor(command::kMultiColumn));
  ASSERT_NE(columns, nullptr);
  ASSERT_TRUE(columns->IsWindowVisible());
  // Opening shows the element's values and writes nothing.
  CDlgCombo count(*columns, CTB_MultiColumn::IDC_COUNT);
  ASSERT_TRUE(count);
  EXPECT_EQ(count->GetCurSel(), 2);  // "2"
  CDlgCombo fill(*columns, CTB_MultiColumn::IDC_FILL);
  // The box declares no column-fill, so the list has no selection.
  EXPECT_EQ(fill->GetCurSel(), -1);
  EXPECT_EQ(SourceStartTag("box"), before);
  EXPECT_EQ(Frame()->IsModified(), 0);
  Picture(columns->GetSafeHwnd(), "panel-150-columns.png");

  // A change the program makes (the list without the focus) writes nothing.
  fill->SetFocus();
  // Index 2 stands for 2 columns and index 3 for 3, so a wrongly written change would show as
  // something other than the 2 checked below. The focus is on the fill list at this point.
  count->SetCurSel(4);
  // The same message that Choose sends; only the focus differs.
  columns->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_MultiColumn::IDC_COUNT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(count->GetSafeHwnd()));
  EXPECT_EQ(Inline(u"box", u"column-count"), "2");

  Choose(*columns, CTB_MultiColumn::IDC_COUNT, 3, CBN_SELCHANGE);
  EXPECT_EQ(Inline(u"box", u"column-count"), "3");
  Choose(*columns, CTB_MultiColumn::IDC_FILL, 1, CBN_SELCHANGE);
  EXPECT_EQ(Inline(u"box", u"column-fill"), "balance");
  // The gap through its slider: a typed number.
  HWND gapEdit = ::GetDlgItem(columns->m_gap.GetSafeHwnd(), CTB_Slider::IDC_NUMBER);
  ASSERT_NE(gapEdit, nullptr);
  ::SetFocus(gapEdit);
  ::SetWindowTextW(gapEdit, u"24");
  driver->Pump();
  // Only the number is typed, and the style value comes out with its px unit.
  EXPECT_EQ(Inline(u"box", u"column-gap"), "24px");
  // The rule through the border slider: a typed width.
  HWND ruleEdit = ::GetDlgItem(columns->m_rule.GetSafeHwnd(), CTB_BorderSlider::IDC_NUMBER);
  ASSERT_NE(ruleEdit, nullptr);
  ::SetFocus(ruleEdit);
  ::SetWindowTextW(ruleEdit, u"3");
  driver->Pump();
  EXPECT_EQ(Inline(u"box", u"column-rule-width"), "3px");

  const std::string tag = SourceStartTag("box");
  for (const char* expected : {"column-count: 3", "column-fill: balance", "column-gap: 24px", "column-rule-width: 3px"})
    EXPECT_NE(tag.find(expected), std::string::npos) << expected << " in " << tag;
  EXPECT_EQ(Frame()->IsModified(), 1);
  // Hiding the panel records its changes as one undo step.
  const int snapshots = driver->UndoStore().CountSnapshots();
  columns->HidePanel();
  driver->Pump();
  EXPECT_EQ(driver->UndoStore().CountSnapshots(), snapshots + 1);
}

// The preview panel's window: the page it shows and the zoom of its body.
std::u16string ShownText(CIE& window) {
  engine::DocumentView* view = window.GetDocumentView();
  // A missing view, page or body gives an empty text, so the function can be called repeatedly
  // while the page is still loading.
  engine::Document* page = view ? view->document() : nullptr;
  return page && page->body() ? page->body()->innerText() : u"";
}
CString BodyZoom(CIE& window) {
  CComPtr<IHTMLDocument2> document;
  if (FAILED(window.GetDHtmlDocument(&document)) || !document) return u"";
  CDocHelper page;
  // Detach gives up the smart pointer's reference to the helper, so that the smart pointer does
  // not release it as well.
  page.Attach(document.Detach());
  CElementPtr body;
  page.GetBody(body);
  CString zoom;
  body.GetStyleValue0(u"zoom", zoom);
  return zoom;
}

TEST_F(EndToEndFontAndLinePanels, ThePreviewPanelShowsTheEditedPageHidesAndZooms) {
  auto* preview = dynamic_cast<CTB_Preview*>(ShowPanelFor(command::kPreview));
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->IsWindowVisible());
  ASSERT_EQ(preview->GetSlots().size(), 1u);
  // A reference, so that the later checks of the mode see what the panel has set since.
  PrevStat& slot = preview->GetSlots()[0];
  ASSERT_NE(slot.window, nullptr);
  ASSERT_NE(slot.config, nullptr);
  EXPECT_TRUE(slot.window->IsWindowVisible());
  // One automatic slot fills the panel below the button strip.
  RECT client{}, shown{};
  preview->GetClientRect(&client);
  slot.window->GetWindowRect(&shown);
  // The window rectangle comes in screen coordinates; it is converted to the panel's client
  // coordinates to be comparable with the strip height.
  preview->ScreenToClient(&shown);
  EXPECT_EQ(shown.top, CTB_Preview::kStripHeight);
  EXPECT_EQ(shown.right - shown.left, client.right - client.left);

  // The command (as the slot button) loads the page as the source has it now.
  driver->Command(command::kPreview);
  // Loading takes time, so the driver is advanced in at most 100 steps until the text appears.
  // Running out of steps is reported by the check that follows.
  for (int i = 0; i < 100 && ShownText(*slot.window).find(u"りんご") == std::u16string::npos; ++i) driver->Advance(50);
  EXPECT_NE(ShownText(*slot.window).find(u"りんごとみかん"), std::u16string::npos);
  Picture(preview->GetSafeHwnd(), "panel-32772-preview.png");

  // The configuration panel: off hides the slot, full size brings it back.
  const RECT anchor{200, 200, 220, 220};
  slot.config->ShowAt(&anchor);
  driver->Pump();
  Picture(slot.config->GetSafeHwnd(), "panel-281-preview-slot.png");
  auto choose = [&](int id) {
    // The message alone does not change the check marks, so all three buttons are set first,
    // leaving exactly the chosen one checked as a click would.
    slot.config->CheckDlgButton(CTB_Prevconf::IDC_FULL, id == CTB_Prevconf::IDC_FULL);
    slot.config->CheckDlgButton(CTB_Prevconf::IDC_AUTO, id == CTB_Prevconf::IDC_AUTO);
    slot.config->CheckDlgButton(CTB_Prevconf::IDC_OFF, id == CTB_Prevconf::IDC_OFF);
    slot.config->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    driver->Pump();
  };
  choose(CTB_Prevconf::IDC_OFF);
  // Mode 2 goes with the off button, mode 0 with full size.
  EXPECT_EQ(slot.mode, 2);
  EXPECT_FALSE(slot.window->IsWindowVisible());
  choose(CTB_Prevconf::IDC_FULL);
  EXPECT_EQ(slot.mode, 0);
  EXPECT_TRUE(slot.window->IsWindowVisible());

  // Moving the trackbar zooms the page at once.
  HWND zoom = ::GetDlgItem(slot.config->GetSafeHwnd(), CTB_Prevconf::IDC_ZOOM);
  ASSERT_NE(zoom, nullptr);
  ::SendMessageW(zoom, TBM_SETPOS, TRUE, 35);
  // TBM_SETPOS moves the thumb without telling the parent, so the scroll message is sent by hand
  // with the trackbar's handle in lParam.
  slot.config->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(zoom));
  driver->Pump();
  EXPECT_EQ(BodyZoom(*slot.window), CString(u"35%"));
  CString text;
  // The label beside the trackbar has to agree with the zoom that the page really got.
  slot.config->GetDlgItemText(CTB_Prevconf::IDC_ZOOM_TEXT, text);
  EXPECT_EQ(text, CString(u"35%"));
}

}  // namespace
