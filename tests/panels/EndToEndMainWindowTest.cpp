// The main window as a new user meets it, in one running editor: Ctrl+N as the File menu shows
// it, help on a machine without a browser, a panel's step from a value the style leaves unset,
// the indent step in the unit its panel shows, the colour dialog of the Edit menu leaving the
// window as it found it, a table row inserted from the table bar showing on the page, the
// panels whose buttons open a sub-panel keeping it closed once they are hidden, the status
// bar's tag path going with its page, and the box model's slider starting from the element's
// own margin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/HelpFolder.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/ColDlg2.h"
#include "panels/DlgBn.h"
#include "panels/EditTableLive.h"
#include "panels/TB_Borders.h"
#include "panels/TB_BoxModel.h"
#include "panels/TB_FlexCont.h"
#include "panels/TB_Shadow.h"
#include "panels/TB_Transition.h"
#include "panels/TB_Gradation.h"
#include "panels/TB_RGradation.h"
#include "panels/TL_CellStyle.h"
#include "panels/TB_Slider.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/ToolBar.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/dialogs/WhenModal.h"

namespace {

namespace fs = std::filesystem;

const char kMainWindowPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>窓</title>\n"
    "<style>body{font:16px monospace}</style>\n</head>\n<body>\n"
    "<p id=\"a\">りんごとみかん</p>\n"
    "<table id=\"t\" border=\"1\"><tr><td id=\"c1\">一</td><td id=\"c2\">二</td></tr>"
    "<tr><td id=\"c3\">三</td><td id=\"c4\">四</td></tr></table>\n"
    "<p id=\"z\">おわり</p>\n</body>\n</html>\n";

// The folder the help-folder finder below gives; set by a case on the UI thread.
std::u16string g_mainWindowProgramFolder;
void MainWindowProgramFolder(CString& folder) { folder = g_mainWindowProgramFolder.c_str(); }

class EndToEndMainWindow : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    OpenPage(kMainWindowPage);
  }
  CDesignView* View() const { return Frame()->GetDesignView(); }
  HWND PageWindow() const { return View()->GetDocumentView()->window(); }
  IHTMLElement* El(const char16_t* id) const {
    return static_cast<IHTMLElement*>(driver->DesignDocument()->elementById(id));
  }
  std::string Inline(const char16_t* id, const char16_t* property) const {
    CString value;
    CElementPtr(El(id)).GetStyleValue0(property, value);
    return Utf16ToUtf8(value.GetString());
  }
  void CtrlKey(UINT vk) {
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }
  void Click(POINT at) {
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
  }
  POINT CentreOnScreen(IHTMLElement* element) const {
    RECT r{};
    CElementPtr(element).GetRect(r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(PageWindow(), &p);
    return p;
  }
  // A picture of the window into the build tree's panel pictures, for a person to look at.
  static void Picture(HWND window, const std::string& name) {
    EXPECT_TRUE(CaptureWindowToPng(window, (fs::path(QV_PANELS_PICTURES) / name).string().c_str())) << name;
  }
  std::u16string TagPath() const {
    CMyStatusBar* bar = Frame()->GetStatusBar();
    std::u16string text(static_cast<size_t>(LOWORD(bar->SendMessage(SB_GETTEXTLENGTHW, 1, 0))) + 1, u'\0');
    bar->SendMessage(SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text.data()));
    return text.c_str();
  }
  // Where each of the main window's parts stands on the screen, and which window has the focus.
  std::vector<RECT> Layout() const {
    std::vector<RECT> rects;
    for (HWND window : {Frame()->GetSafeHwnd(), driver->DesignWindow(), driver->SourceWindow(), PageWindow()}) {
      RECT r{};
      ::GetWindowRect(window, &r);
      rects.push_back(r);
    }
    return rects;
  }
};

TEST_F(EndToEndMainWindow, CtrlNStartsANewPageAsTheFileMenuShows) {
  Frame()->ActivateDesignPane();
  ::SetFocus(PageWindow());
  driver->Pump();
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
  CtrlKey('N');
  ASSERT_TRUE(driver->WaitReady());
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_EQ(Utf16ToUtf8(title.GetString()).find("page.html"), std::string::npos) << Utf16ToUtf8(title.GetString());
  EXPECT_EQ(driver->DesignDocument()->elementById(u"a"), nullptr) << "the page gave way to a new one";
}

TEST_F(EndToEndMainWindow, TheTagPathOfAnElementGoesWithItsPage) {
  // Another page opened, or a new one begun: the status bar named an element that is gone.
  struct Case {
    const char* how;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"File > Open", [this] { OpenPage("<!DOCTYPE html><html><body><div><span id=\"s\">別</span></div></body></html>", "other.html"); }},
      {"File > New", [this] { OpenNewDocument(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    OpenPage(kMainWindowPage);
    View()->SelectElement(El(u"c1"));
    driver->Pump();
    ASSERT_EQ(Utf16ToUtf8(TagPath()), "<TD><TR><TBODY><TABLE><BODY><HTML>");
    c.open();
    driver->Pump();
    EXPECT_EQ(Utf16ToUtf8(TagPath()), "");
  }
}

TEST_F(EndToEndMainWindow, HelpWithoutABrowserSaysSo) {
  const fs::path program = Pages() / "program";
  fs::create_directories(program / "QV_Help");
  std::ofstream(program / "QV_Help" / "index.html") << "<!DOCTYPE html><title>ヘルプ</title>";
  // The desktop's opener finding no browser ends with 4, as xdg-open does.
  const fs::path opener = Pages() / "opener";
  std::ofstream(opener) << "#!/bin/sh\nexit 4\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string openerPath = opener.string();
  ScopedServiceOverride<ShellOpenProgram> open(g_shellOpenProgram, openerPath.c_str());
  ScopedServiceOverride<HelpFolderFinder> folder(g_helpFolder, &MainWindowProgramFolder);
  g_mainWindowProgramFolder = Utf8ToUtf16(program.string());
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  driver->Display()->ClearModalRecord();
  driver->Command(command::kHelp);
  const std::vector<ModalRequest> record = driver->Display()->ModalRecord();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_NE(record[0].text.find(u"ブラウザを起動できませんでした"), std::u16string::npos) << Utf16ToUtf8(record[0].text);
  EXPECT_NE(record[0].text.find(u"QV_Help/index.html"), std::u16string::npos) << "where to find the pages";
}

TEST_F(EndToEndMainWindow, AStepFromAnUnsetValueMovesFromTheValueInForce) {
  // The paragraph's text is 16px monospace and sets none of these: one arrow up moves on from
  // what it is drawn with, never from 0.
  struct Case {
    int command;
    const char16_t* property;
    double lowest, highest;  // of the pixels written
  };
  const Case cases[] = {
      {command::kLineHeight, u"line-height", 16 * 1.1, 32 * 1.1},
      {command::kFontSize, u"font-size", 17.5, 17.7},
      {command::kLetterSpacing, u"letter-spacing", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.property));
    View()->SelectElement(El(u"a"));
    const RECT anchor{100, 100, 124, 122};
    Frame()->GetToolBars()->GetAssists()->ShowPanelFor(c.command, &anchor);
    driver->Pump();
    auto* slider = dynamic_cast<CTB_Slider*>(Frame()->GetAssistPanel(c.command));
    ASSERT_NE(slider, nullptr);
    ::SetFocus(::GetDlgItem(slider->GetSafeHwnd(), CTB_Slider::IDC_NUMBER));
    NMUPDOWN change{};
    change.hdr.hwndFrom = ::GetDlgItem(slider->GetSafeHwnd(), CTB_Slider::IDC_SPIN);
    change.hdr.idFrom = CTB_Slider::IDC_SPIN;
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = 1;
    slider->SendMessage(WM_NOTIFY, CTB_Slider::IDC_SPIN, reinterpret_cast<LPARAM>(&change));
    driver->Pump();
    const std::string written = Inline(u"a", c.property);
    ASSERT_EQ(written.substr(written.size() - 2), "px") << written;
    const double px = std::stod(written);
    EXPECT_GE(px, c.lowest) << written;
    EXPECT_LE(px, c.highest) << written;
    Picture(slider->GetSafeHwnd(), "main-window-step-" + Utf16ToUtf8(c.property) + ".png");
    Frame()->GetToolBars()->GetAssists()->HideAll();
    CElementPtr(El(u"a")).RemoveStyleProperty(c.property);
    driver->Pump();
  }
}

TEST_F(EndToEndMainWindow, ColourPanelsAreHeadedByWhatTheyColour) {
  // The colour panel's template is headed for borders; the panels that hold one for another
  // colour head it with that colour.
  driver->Command(command::kTableGuiEdit);
  auto* tableBar = dynamic_cast<CEditTableLive*>(Frame()->GetTableBar());
  ASSERT_NE(tableBar, nullptr);
  auto* cellStyle = dynamic_cast<CTL_CellStyle*>(tableBar->GetAssists()->FindPanel(116));
  ASSERT_NE(cellStyle, nullptr);
  auto* linear = dynamic_cast<CTB_Gradation*>(Frame()->GetAssistPanel(command::kGradient));
  ASSERT_NE(linear, nullptr);
  struct Case {
    const char* what;
    CTB_Color* panel;
    const char16_t* heading;
  };
  const Case cases[] = {
      {"cell text", &cellStyle->m_textColor.m_panel, u"色："},
      {"cell lines", &cellStyle->m_lineColor.m_panel, u"線色："},
      {"cell background", &cellStyle->m_backColor.m_panel, u"背景色："},
      {"gradient stop", &linear->m_colour, u"色の選択："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CString heading;
    c.panel->GetDlgItemText(CTB_Color::IDC_TITLE, heading);
    EXPECT_EQ(Utf16ToUtf8(heading.GetString()), Utf16ToUtf8(c.heading));
  }
  const RECT anchor{100, 100, 124, 122};
  cellStyle->m_backColor.m_panel.ShowAt(&anchor);
  driver->Pump();
  Picture(cellStyle->m_backColor.m_panel.GetSafeHwnd(), "main-window-cell-background-colour.png");
  cellStyle->m_backColor.m_panel.HidePanel();
  tableBar->SendMessage(WM_COMMAND, IDCANCEL);
  Frame()->GetToolBars()->GetAssists()->ShowPanelFor(command::kRadialGradient, &anchor);
  driver->Pump();
  Picture(Frame()->GetAssistPanel(command::kRadialGradient)->GetSafeHwnd(), "main-window-radial-gradient.png");
}

TEST_F(EndToEndMainWindow, TheColourDialogLeavesTheLayoutAndTheFocusAsTheyWere) {
  Frame()->ActivateDesignPane();
  ::SetFocus(PageWindow());
  driver->Pump();
  const std::vector<RECT> before = Layout();
  const HWND focus = ::GetFocus();
  // Ended as a person ends it: Escape, or a colour chosen.
  struct Ending {
    const char* how;
    std::function<void(CColDlg2&)> end;
  };
  const Ending endings[] = {
      {"Escape", [](CColDlg2& dialog) { dialog.SendMessage(WM_COMMAND, IDCANCEL, 0); }},
      {"a colour chosen", [](CColDlg2& dialog) { dialog.SendMessage(WM_COMMAND, IDOK, 0); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.how);
    bool shown = false;
    modalstep::WhenModalLoop([&] {
      CColDlg2* dialog = Frame()->GetColorDialog();
      if (!dialog || !dialog->IsWindowVisible()) return false;
      shown = true;
      ending.end(*dialog);
      return true;
    });
    driver->Command(command::kFontColour);
    driver->Pump();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Frame()->GetColorDialog()->IsWindowVisible()) << "the dialog closed";
    EXPECT_EQ(::GetFocus(), focus) << "keys go where they went before";
    const std::vector<RECT> after = Layout();
    for (size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after[i].left, before[i].left);
      EXPECT_EQ(after[i].top, before[i].top);
      EXPECT_EQ(after[i].right, before[i].right);
      EXPECT_EQ(after[i].bottom, before[i].bottom);
    }
  }
  Picture(Frame()->GetSafeHwnd(), "main-window-after-colour-dialog.png");
}

TEST_F(EndToEndMainWindow, ARowInsertedFromTheTableBarShowsOnThePage) {
  // The shown tool bar that holds 表のＧＵＩ編集 and the button's index there.
  CToolBar* guiBar = nullptr;
  int guiIndex = -1;
  for (CControlBar* controlBar : Frame()->GetControlBars())
    if (auto* toolBar = dynamic_cast<CToolBar*>(controlBar);
        toolBar && toolBar->IsVisible() && toolBar->CommandToIndex(command::kTableGuiEdit) >= 0) {
      guiBar = toolBar;
      guiIndex = toolBar->CommandToIndex(command::kTableGuiEdit);
    }
  ASSERT_NE(guiBar, nullptr) << "the button is on a shown tool bar";
  auto buttonState = [guiBar, guiIndex] {
    TBBUTTON button{};
    guiBar->GetToolBarCtrl().GetButton(guiIndex, &button);
    return static_cast<int>(button.fsState);
  };
  driver->Command(command::kTableGuiEdit);
  auto* bar = dynamic_cast<CEditTableLive*>(Frame()->GetTableBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsShown());
  RECT first{};
  CElementPtr(El(u"c1")).GetRect(first);
  const LONG rowHeight = first.bottom - first.top;
  driver->Advance(1000);
  Click(CentreOnScreen(El(u"c3")));
  bar->SendMessage(WM_COMMAND, 107);  // 行の挿入
  driver->Pump();
  driver->Advance(300);
  auto* rows = static_cast<engine::Element*>(driver->DesignDocument()->elementById(u"t"));
  std::vector<engine::Element*> found;
  for (engine::Node* node = FirstOfTag(rows, u"tr"); node; node = node->nextSibling())
    if (auto* row = dynamic_cast<engine::Element*>(node); row && row->localName() == u"tr") found.push_back(row);
  ASSERT_EQ(found.size(), 3u) << "a row went in";
  RECT inserted{};
  CElementPtr(static_cast<IHTMLElement*>(found[1])).GetRect(inserted);
  EXPECT_GE(inserted.bottom - inserted.top, rowHeight - 2) << "as tall as a row of text";
  Picture(Frame()->GetSafeHwnd(), "main-window-table-row-inserted.png");
  // The tool bar's button stays pressed while table editing goes on, and comes up when it ends.
  driver->Advance(300);
  EXPECT_NE(buttonState() & TBSTATE_CHECKED, 0);
  bar->SendMessage(WM_COMMAND, IDCANCEL);
  driver->Pump();  // the idle work after the user's input shows the button's new state
  driver->Advance(300);
  EXPECT_FALSE(bar->IsShown());
  EXPECT_EQ(buttonState() & (TBSTATE_CHECKED | TBSTATE_PRESSED), 0);
}

TEST_F(EndToEndMainWindow, TheIndentStepWritesTheUnitItsPanelShows) {
  // The panels show their amounts in points ("12 Pt."); a bare number is dropped by a browser,
  // so the indent would do nothing where the page is read.
  struct Case {
    UINT command;
    const char* written;
  };
  const Case cases[] = {
      {command::kIndentUp, "12pt"},
      {command::kIndentUp, "24pt"},
      {command::kIndentDown, "12pt"},
  };
  View()->SelectElement(El(u"a"));
  driver->Pump();
  const std::string before = SourceOnOneLine(Source());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    driver->Command(c.command);
    driver->Pump();
    EXPECT_EQ(Inline(u"a", u"text-indent"), c.written);
    EXPECT_NE(SourceOnOneLine(Source()).find(std::string("text-indent: ") + c.written), std::string::npos);
    Frame()->GetToolBars()->GetAssists()->HideAll();
    driver->Pump();
  }
  ASSERT_NE(SourceOnOneLine(Source()), before);
}

TEST_F(EndToEndMainWindow, AHiddenPanelOpensNoSubPanelForAHoverThatCameLate) {
  // A button posts where the mouse rests; the panel can be hidden before that arrives (the
  // mouse went on out of it). The hover then opens nothing beside a panel no one sees.
  struct Case {
    UINT command;
    std::function<CDlgBn*(CTB_Base*)> button;
    std::function<CWnd*(CTB_Base*)> sub;
  };
  const Case cases[] = {
      {command::kBoxModel, [](CTB_Base* p) { return dynamic_cast<CTB_BoxModel*>(p)->FindButton(9); },
       [](CTB_Base* p) -> CWnd* { return &dynamic_cast<CTB_BoxModel*>(p)->m_slider; }},
      {command::kBorders, [](CTB_Base* p) { return dynamic_cast<CTB_Borders*>(p)->FindButton(0); },
       [](CTB_Base* p) -> CWnd* { return &dynamic_cast<CTB_Borders*>(p)->m_slider; }},
      {command::kShadow, [](CTB_Base* p) { return dynamic_cast<CTB_Shadow*>(p)->FindButton(0); },
       [](CTB_Base* p) -> CWnd* { return &dynamic_cast<CTB_Shadow*>(p)->m_slider; }},
      {command::kFlexBox, [](CTB_Base* p) { return &dynamic_cast<CTB_FlexCont*>(p)->GetBasisButton(); },
       [](CTB_Base* p) -> CWnd* { return &dynamic_cast<CTB_FlexCont*>(p)->m_slider; }},
      {command::kTransition, [](CTB_Base* p) { return &dynamic_cast<CTB_Transition*>(p)->GetTestButton(); },
       [](CTB_Base* p) -> CWnd* { return &dynamic_cast<CTB_Transition*>(p)->m_test; }},
  };
  View()->SelectElement(El(u"a"));
  driver->Pump();
  CAssists* assists = Frame()->GetToolBars()->GetAssists();
  const RECT anchor{100, 100, 124, 122};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    assists->ShowPanelFor(static_cast<int>(c.command), &anchor);
    driver->Pump();
    CTB_Base* panel = Frame()->GetAssistPanel(static_cast<int>(c.command));
    ASSERT_NE(panel, nullptr);
    CDlgBn* button = c.button(panel);
    ASSERT_NE(button, nullptr);
    // Resting on the button of a shown panel opens its sub-panel.
    button->NotifyHover();
    driver->Pump();
    EXPECT_TRUE(c.sub(panel)->IsWindowVisible());
    assists->HideAll();
    driver->Pump();
    // The hover still on its way when the panel goes.
    assists->ShowPanelFor(static_cast<int>(c.command), &anchor);
    driver->Pump();
    button->NotifyHover();
    assists->HideAll();
    driver->Pump();
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_FALSE(c.sub(panel)->IsWindowVisible()) << "opened beside a hidden panel";
  }
}

TEST_F(EndToEndMainWindow, TheBoxModelSliderStartsFromTheElementsOwnMargin) {
  // The cell sets no margin; the BODY's margin of the page is not the cell's.
  OpenPage("<!DOCTYPE html><html><head><style>body { margin: 24px }</style></head><body>"
           "<table><tr><td id=\"c1\">一</td></tr></table></body></html>",
           "margins.html");
  const char16_t* kMargin = u"margin-left";
  View()->SelectElement(El(u"c1"));
  driver->Pump();
  CAssists* assists = Frame()->GetToolBars()->GetAssists();
  const RECT anchor{100, 100, 124, 122};
  assists->ShowPanelFor(static_cast<int>(command::kBoxModel), &anchor);
  driver->Pump();
  auto* box = dynamic_cast<CTB_BoxModel*>(Frame()->GetAssistPanel(static_cast<int>(command::kBoxModel)));
  ASSERT_NE(box, nullptr);
  box->FindButton(0)->NotifyHover();
  driver->Pump();
  ASSERT_TRUE(box->m_slider.IsWindowVisible());
  ASSERT_EQ(box->m_slider.GetProperty(), CString(kMargin));
  CString number;
  box->m_slider.GetDlgItemText(CTB_Slider::IDC_NUMBER, number);
  EXPECT_EQ(std::stod(Utf16ToUtf8(number.GetString())), 0.0) << Utf16ToUtf8(number.GetString());
  assists->HideAll();
  driver->Pump();
}

}  // namespace
