// The style panels of the main tool bars in the running editor, on a real page: each panel
// opens below its button when the mouse rests on it; a border kind or a colour chosen in its
// panel styles the selection at once, the step commands add their panels' amounts, the
// borders and box-model panels edit the element through their sliders; every change shows in
// the source, marks the document, and hiding the panel records one undo step; typed numbers
// survive a save and a re-open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/AppNotify.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/DlgCombo.h"
#include "panels/TB_BorderSlider.h"
#include "panels/TB_Borders.h"
#include "panels/TB_BoxModel.h"
#include "panels/TB_ClassClear.h"
#include "panels/TB_Color.h"
#include "panels/TB_ColorULine.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_FontsizeUp.h"
#include "panels/TB_Indent.h"
#include "panels/TB_LeftBorderType.h"
#include "panels/TB_Margins.h"
#include "panels/TB_SetClear.h"
#include "panels/TB_Slider.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kStylePanelsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>箱と段落</title>\n"
    "<style>body{font:16px monospace;background:white;color:black}</style>\n</head>\n<body>\n"
    "<p id=\"a\" style=\"text-indent:0px\">りんごとみかん</p>\n"
    "<div id=\"box\" style=\"width:200px;height:60px;border:2px solid black;padding:4px;margin:2px\">箱</div>\n"
    "<p id=\"c\">おわり</p>\n</body>\n</html>\n";

class EndToEndStylePanels : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-style-panels", kStylePanelsPage);
    Start();
  }
  void Start() {
    StartOnPage();
    ASSERT_NE(El(u"box"), nullptr);
  }

  template <typename T>
  T* Panel(int id) const {
    return dynamic_cast<T*>(Frame()->GetAssistPanel(id));
  }
  bool ButtonRect(int commandId, RECT& rect) const {
    CDuvraToolBar* bar = nullptr;
    int barIndex = -1;
    const int index = Frame()->GetToolBars()->FindCommand(commandId, bar, barIndex, 0, 0);
    if (index < 0 || !bar || !bar->IsWindowVisible()) return false;
    bar->GetItemRect(index, &rect);
    bar->ClientToScreen(&rect);
    return true;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void MoveTo(POINT at) {
    InjectMouseMove(at);
    driver->Pump();
  }
  // The mouse rests on the command's button; without the button on a bar the panel is opened
  // where the button would be, as the registry does.
  CTB_Base* Hover(int commandId) {
    RECT button{};
    if (ButtonRect(commandId, button)) {
      MoveTo(Centre(button));
    } else {
      const RECT anchor{100, 100, 124, 122};
      Frame()->GetToolBars()->GetAssists()->ShowPanelFor(commandId, &anchor);
      driver->Pump();
    }
    return Frame()->GetAssistPanel(commandId);
  }
  // The mouse rests on a value button of a panel: the button tells the panel its value.
  void RestOn(CTB_Base& panel, CDlgBn* button) {
    ASSERT_NE(button, nullptr);
    RECT r{};
    button->GetWindowRect(&r);
    MoveTo(Centre(r));
    ::PostMessageW(panel.GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(APN_BUTTON_HOVER), button->GetValue());
    driver->Pump();
  }
  // A click in the page away from every panel: the panels hide.
  void ClickAway() {
    RECT page{};
    ::GetWindowRect(driver->DesignWindow(), &page);
    const POINT at{page.right - 20, page.bottom - 20};
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
  }
  void Choose(CTB_Base& panel, int listId, int index, WORD notification) {
    CDlgCombo list(panel, listId);
    ASSERT_TRUE(list);
    list->SetCurSel(index);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(listId, notification), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    driver->Pump();
  }
  // Types into a panel's edit as the user does: the edit has the focus while its text changes.
  void Type(CWnd& panel, int editId, const char16_t* text) {
    HWND edit = ::GetDlgItem(panel.GetSafeHwnd(), editId);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    ASSERT_EQ(::GetFocus(), edit);
    ::SetWindowTextW(edit, text);
    driver->Pump();
  }
  // Picks a named colour in a colour panel's list, as a click on its cell does.
  void PickNamed(CTB_Color& panel, const char16_t* name) {
    panel.m_picker.FillNamedColors();
    const CHtmlStr::CColAr& colours = panel.m_picker.Colours();
    int index = -1;
    for (int i = 0; i < colours.GetSize(); ++i)
      if (colours[i].name == name) index = i;
    ASSERT_GE(index, 0) << Utf16ToUtf8(name);
    panel.m_picker.SetChosenIndex(index);
    panel.m_picker.OnOK();
    driver->Pump();
  }
  int Snapshots() const { return driver->UndoStore().CountSnapshots(); }
  // Pixels of the colour in the design view as it shows now: only what is due to be painted is
  // painted before the picture is taken, so a change nobody asked to show is not seen.
  int PagePixels(uint32_t colour) const {
    cairo_surface_t* picture = CaptureWindow(View()->GetDocumentView()->window());
    if (!picture) return -1;
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    int n = 0;
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                    y * cairo_image_surface_get_stride(picture));
      for (int x = 0; x < width; ++x)
        if ((row[x] & 0xFFFFFF) == colour) ++n;
    }
    cairo_surface_destroy(picture);
    return n;
  }
  // A picture of the design view, to look at what the panel changed.
  void PagePicture(const std::string& name) {
    driver->Advance(300);
    Picture(View()->GetDocumentView()->window(), name);
  }
};

TEST_F(EndToEndStylePanels, EveryPanelOpensBelowItsButtonAndHidesTheOthers) {
  struct Row {
    int id;
    bool (*is)(CTB_Base*);
    const char16_t* caption;  // control 1099 of the colour panels
  };
  auto kind = [](CTB_Base* p) { return dynamic_cast<CTB_LeftBorderType*>(p) != nullptr; };
  auto colour = [](CTB_Base* p) { return dynamic_cast<CTB_Color*>(p) != nullptr; };
  auto up = [](CTB_Base* p) { return dynamic_cast<CTB_FontsizeUp*>(p) != nullptr; };
  auto down = [](CTB_Base* p) { return dynamic_cast<CTB_FontsizeDown*>(p) != nullptr; };
  auto sides = [](CTB_Base* p) { return dynamic_cast<CTB_Margins*>(p) != nullptr; };
  auto indent = [](CTB_Base* p) { return dynamic_cast<CTB_Indent*>(p) != nullptr; };
  const Row rows[] = {
      {33312, kind, nullptr},  {33288, kind, nullptr},  {33284, kind, nullptr},  {33297, kind, nullptr},
      {33280, kind, nullptr},  {33281, colour, nullptr}, {33285, colour, nullptr}, {33289, colour, nullptr},
      {33299, colour, nullptr}, {33338, colour, nullptr}, {32856, colour, u"フォント色："},
      {132, colour, u"背景色："}, {133, colour, u"蛍光ペン色："},
      {33290, indent, nullptr}, {33293, indent, nullptr}, {33271, sides, nullptr}, {33272, sides, nullptr},
      {33273, sides, nullptr}, {33311, sides, nullptr},
      {33282, up, nullptr},    {33286, up, nullptr},    {33320, up, nullptr},    {33296, up, nullptr},
      {33267, up, nullptr},    {33268, up, nullptr},    {33339, up, nullptr},
      {33283, down, nullptr},  {33287, down, nullptr},  {33295, down, nullptr},  {33322, down, nullptr},
      {33269, down, nullptr},  {33270, down, nullptr},  {33340, down, nullptr},
      {134, [](CTB_Base* p) { return dynamic_cast<CTB_SetClear*>(p) != nullptr; }, nullptr},
      {32904, [](CTB_Base* p) { return dynamic_cast<CTB_StyleClear*>(p) != nullptr; }, nullptr},
      {32908, [](CTB_Base* p) { return dynamic_cast<CTB_ClassClear*>(p) != nullptr; }, nullptr},
      {141, [](CTB_Base* p) { return dynamic_cast<CTB_Borders*>(p) != nullptr; }, nullptr},
      {143, [](CTB_Base* p) { return dynamic_cast<CTB_BoxModel*>(p) != nullptr; }, nullptr},
  };
  CAssists& assists = *Frame()->GetToolBars()->GetAssists();
  int onBars = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    CTB_Base* panel = Frame()->GetAssistPanel(row.id);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(row.is(panel));
    EXPECT_EQ(panel->GetOwnerWnd(), Frame());
    EXPECT_EQ(assists.GetCommandOfPanel(panel), row.id);
    if (row.caption) {
      CString caption;
      panel->GetDlgItemText(CTB_Color::IDC_TITLE, caption);
      EXPECT_EQ(caption, CString(row.caption));
    }
    RECT button{};
    if (!ButtonRect(row.id, button)) continue;
    ++onBars;
    MoveTo(Centre(button));
    ASSERT_TRUE(panel->IsWindowVisible());
    RECT placed{};
    panel->GetWindowRect(&placed);
    EXPECT_TRUE(placed.top == button.bottom || placed.bottom == button.top) << placed.top;
    for (const Row& other : rows)
      if (other.id != row.id && Frame()->GetAssistPanel(other.id) != panel)
        EXPECT_FALSE(Frame()->GetAssistPanel(other.id)->IsWindowVisible()) << other.id;
    Picture(panel->GetSafeHwnd(), "panel-" + std::to_string(row.id) + ".png");
  }
  EXPECT_GE(onBars, 8) << "many of these buttons are on the bars a new user sees";
  ClickAway();
  EXPECT_FALSE(assists.AnyPanelVisible());
}

TEST_F(EndToEndStylePanels, AKindOrColourChosenInItsPanelStylesTheSelectionAtOnceAndEachPanelRecordsOneUndoStep) {
  View()->SelectElement(El(u"a"));
  Frame()->ClearModified();
  const int snapshots = Snapshots();

  auto* kinds = dynamic_cast<CTB_LeftBorderType*>(Hover(command::kBorderStyle));
  ASSERT_NE(kinds, nullptr);
  ASSERT_TRUE(kinds->IsWindowVisible());
  Choose(*kinds, CTB_LeftBorderType::IDC_KINDS, 4, CBN_SELENDOK);  // "二重線 [double]"
  EXPECT_EQ(Inline(u"a", u"border-style"), "double");
  auto* colours = dynamic_cast<CTB_Color*>(Hover(command::kBorderColour));
  ASSERT_NE(colours, nullptr);
  EXPECT_FALSE(kinds->IsWindowVisible());
  PickNamed(*colours, u"fuchsia");
  EXPECT_EQ(Inline(u"a", u"border-color"), "fuchsia");
  EXPECT_EQ(Utf16ToUtf8(CString(colours->GetText()).str()), "fuchsia");

  // The source has both declarations at once, the page is marked.
  PagePicture("page-border-kind-and-colour.png");
  const std::string tag = SourceStartTag("a");
  EXPECT_NE(tag.find("border-style: double"), std::string::npos) << tag;
  EXPECT_NE(tag.find("border-color: fuchsia"), std::string::npos) << tag;
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_EQ(driver->SyncState(), 0);

  // The panels go with a click elsewhere: each one that changed the page records one step.
  ClickAway();
  EXPECT_EQ(Snapshots(), snapshots + 2);
}

TEST_F(EndToEndStylePanels, ColourPanelsSetTheBackgroundAndTheTextColour) {
  View()->SelectElement(El(u"box"));
  auto* background = dynamic_cast<CTB_Color*>(Hover(command::kBackgroundColour));
  ASSERT_NE(background, nullptr);
  PickNamed(*background, u"lime");
  EXPECT_EQ(Inline(u"box", u"background-color"), "lime");
  PagePicture("page-background.png");
  EXPECT_NE(SourceStartTag("box").find("background-color: lime"), std::string::npos) << SourceStartTag("box");

  Frame()->ClearModified();
  // From its panel it is the panel's colour.
  auto* text = dynamic_cast<CTB_Color*>(Hover(command::kFontColour));
  ASSERT_NE(text, nullptr);
  PickNamed(*text, u"blue");
  EXPECT_EQ(Inline(u"box", u"color"), "blue");
  EXPECT_EQ(Frame()->IsModified(), 1);
}

// A colour or border kind chosen in a style command's panel is on the page, in the source and
// marked before the loop handles another message: the panel hands it to the frame as a style
// change, so no message is left for the frame to re-run the command or read the panel's text back.
TEST_F(EndToEndStylePanels, AColourOrKindChosenInAPanelReachesThePageWithNothingPostedToTheFrame) {
  struct Case {
    int commandId;
    const char16_t* element;
    const char16_t* colour;
    const char16_t* property;
    const char* declaration;
  };
  const Case cases[] = {
      {command::kBackgroundColour, u"box", u"lime", u"background-color", "background-color: lime"},
      {command::kFontColour, u"box", u"blue", u"color", "color: blue"},
      {command::kBorderColour, u"a", u"fuchsia", u"border-color", "border-color: fuchsia"},
      {command::kBorderColourLeft, u"a", u"navy", u"border-left-color", "border-left-color: navy"},
  };
  const HWND frame = Frame()->GetSafeHwnd();
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.property));
    View()->SelectElement(El(c.element));
    Frame()->ClearModified();
    auto* panel = dynamic_cast<CTB_Color*>(Hover(c.commandId));
    ASSERT_NE(panel, nullptr);
    panel->m_picker.FillNamedColors();
    const CHtmlStr::CColAr& colours = panel->m_picker.Colours();
    int index = -1;
    for (int i = 0; i < colours.GetSize(); ++i)
      if (colours[i].name == c.colour) index = i;
    ASSERT_GE(index, 0);
    panel->m_picker.SetChosenIndex(index);
    panel->m_picker.OnOK();

    // No message handled since the pick.
    EXPECT_EQ(Inline(c.element, c.property), Utf16ToUtf8(c.colour));
    const std::string tag = SourceStartTag(Utf16ToUtf8(c.element));
    EXPECT_NE(tag.find(c.declaration), std::string::npos) << tag;
    EXPECT_EQ(Frame()->IsModified(), 1);
    MSG pending{};
    EXPECT_FALSE(::PeekMessageW(&pending, frame, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    EXPECT_FALSE(::PeekMessageW(&pending, frame, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_NOREMOVE));
    driver->Pump();
  }

  // A border kind chosen in its panel goes the same way.
  View()->SelectElement(El(u"a"));
  Frame()->ClearModified();
  auto* kinds = dynamic_cast<CTB_LeftBorderType*>(Hover(command::kBorderStyleTop));
  ASSERT_NE(kinds, nullptr);
  CDlgCombo list(*kinds, CTB_LeftBorderType::IDC_KINDS);
  ASSERT_TRUE(list);
  list->SetCurSel(2);  // "破線 [dashed]"
  kinds->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_LeftBorderType::IDC_KINDS, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
  EXPECT_EQ(Inline(u"a", u"border-top-style"), "dashed");
  EXPECT_NE(SourceStartTag("a").find("border-top-style: dashed"), std::string::npos) << SourceStartTag("a");
  EXPECT_EQ(Frame()->IsModified(), 1);
  MSG pending{};
  EXPECT_FALSE(::PeekMessageW(&pending, frame, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_FALSE(::PeekMessageW(&pending, frame, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_NOREMOVE));
  driver->Pump();

  // So do a font name and a decorative line, each one undo step.
  struct Choice {
    int commandId;
    int listId;
    int index;
    WORD notification;
    const char16_t* property;
  };
  const Choice choices[] = {
      {command::kFontName, CTB_Fontname::IDC_FONTS, 0, CBN_SELCHANGE, u"font-family"},
      {command::kDecoratedUnderline, CTB_ColorULine::IDC_KIND, 1, CBN_SELENDOK, u"border-bottom"},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(Utf16ToUtf8(c.property));
    View()->SelectElement(El(u"c"));
    Frame()->ClearModified();
    const int snapshots = Snapshots();
    CTB_Base* panel = Hover(c.commandId);
    ASSERT_NE(panel, nullptr);
    CDlgCombo list(*panel, c.listId);
    ASSERT_TRUE(list);
    ASSERT_GT(list->GetCount(), c.index);
    list->SetCurSel(c.index);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(c.listId, c.notification), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    EXPECT_NE(Inline(u"c", c.property), "");
    EXPECT_NE(SourceStartTag("c").find(Utf16ToUtf8(c.property) + ":"), std::string::npos) << SourceStartTag("c");
    EXPECT_EQ(Frame()->IsModified(), 1);
    EXPECT_EQ(Snapshots(), snapshots + 1);
    EXPECT_FALSE(::PeekMessageW(&pending, frame, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    EXPECT_FALSE(::PeekMessageW(&pending, frame, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_NOREMOVE));
    driver->Pump();
    // Hiding the panel adds no step of its own.
    ClickAway();
    EXPECT_EQ(Snapshots(), snapshots + 1);
  }
}

TEST_F(EndToEndStylePanels, StepCommandsAddTheAmountsTheirPanelsHold) {
  View()->SelectElement(El(u"box"));
  struct Step {
    int id;
    const char16_t* typed;  // null: the panel's own amount
    const char16_t* property;
    const char* expected;
  };
  const Step steps[] = {
      {command::kWidthUp, u"10", u"width", "210px"},
      {command::kWidthDown, nullptr, u"width", "209px"},
      {command::kHeightUp, u"5", u"height", "65px"},
      {command::kHeightDown, nullptr, u"height", "64px"},
      {command::kBorderWiderLeft, u"3", u"border-left-width", "5px"},
      {command::kBorderThinnerLeft, nullptr, u"border-left-width", "4px"},
      {command::kPaddingUp, u"2", u"padding-top", "6px"},
      {command::kMarginUp, u"3", u"margin-right", "5px"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    CTB_Base* panel = Hover(step.id);
    ASSERT_NE(panel, nullptr);
    if (step.typed) {
      const int edit = dynamic_cast<CTB_FontsizeDown*>(panel) ? CTB_FontsizeDown::IDC_AMOUNT : CTB_FontsizeUp::IDC_AMOUNT;
      panel->SetDlgItemText(edit, step.typed);
    }
    // Choosing an amount changes nothing until the button is clicked.
    const std::string unchanged = Inline(u"box", step.property);
    driver->Pump();
    EXPECT_EQ(Inline(u"box", step.property), unchanged);
    Frame()->ClearModified();
    driver->Command(static_cast<UINT>(step.id));
    EXPECT_EQ(Inline(u"box", step.property), step.expected);
    EXPECT_EQ(Frame()->IsModified(), 1);
    EXPECT_TRUE(Declares(SourceStartTag("box"), Utf16ToUtf8(step.property), step.expected)) << SourceStartTag("box");
  }
  // The indent steps the paragraph; an empty amount does nothing and leaves the page unmarked.
  View()->SelectElement(El(u"a"));
  driver->Command(command::kIndentUp);
  EXPECT_EQ(Inline(u"a", u"text-indent"), "12px");
  Frame()->ClearModified();
  Hover(command::kIndentUp)->SetDlgItemText(CTB_Indent::IDC_AMOUNT, u"");
  driver->Command(command::kIndentUp);
  EXPECT_EQ(Inline(u"a", u"text-indent"), "12px");
  EXPECT_EQ(Frame()->IsModified(), 0);
  // With no side checked the margin command changes nothing and marks nothing.
  auto* margins = Panel<CTB_Margins>(command::kMarginUp);
  for (int id : {CTB_Margins::IDC_LEFT, CTB_Margins::IDC_TOP, CTB_Margins::IDC_RIGHT, CTB_Margins::IDC_BOTTOM})
    margins->CheckDlgButton(id, BST_UNCHECKED);
  View()->SelectElement(El(u"box"));
  const std::string box = SourceStartTag("box");
  driver->Command(command::kMarginUp);
  EXPECT_EQ(SourceStartTag("box"), box);
  EXPECT_EQ(Frame()->IsModified(), 0);
  EXPECT_EQ(driver->SyncState(), 0);
}

// An amount that is no number, or 0, steps nothing: the element keeps its style attribute as
// written and the page is not marked. Stepping by 0 set a width the element did not have
// (width: 1pt) and a margin of 0 to 1px.
TEST_F(EndToEndStylePanels, AStepByAnAmountThatIsNoNumberChangesNothing) {
  struct Step {
    int id;
    const char16_t* element;
  };
  const Step steps[] = {
      {command::kWidthUp, u"c"},          {command::kWidthDown, u"c"},        {command::kHeightUp, u"box"},
      {command::kBorderWiderLeft, u"box"}, {command::kBorderThinnerLeft, u"box"}, {command::kPaddingUp, u"box"},
      {command::kMarginUp, u"a"},          {command::kIndentUp, u"a"},
  };
  for (const Step& step : steps) {
    for (const char16_t* typed : {u"abc", u"0", u"-", u"いち"}) {
      SCOPED_TRACE(std::to_string(step.id) + " " + Utf16ToUtf8(typed));
      View()->SelectElement(El(step.element));
      CTB_Base* panel = Hover(step.id);
      ASSERT_NE(panel, nullptr);
      // The step panels, the indent's and the sides' hold their amount in the same edit.
      const int edit = dynamic_cast<CTB_FontsizeDown*>(panel) ? CTB_FontsizeDown::IDC_AMOUNT : CTB_FontsizeUp::IDC_AMOUNT;
      panel->SetDlgItemText(edit, typed);
      if (auto* sides = dynamic_cast<CTB_Margins*>(panel)) sides->CheckDlgButton(CTB_Margins::IDC_LEFT, BST_CHECKED);
      const std::u16string source = Source();
      Frame()->ClearModified();
      driver->Command(static_cast<UINT>(step.id));
      EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(source));
      EXPECT_EQ(Frame()->IsModified(), 0);
      ClickAway();
    }
  }
}

TEST_F(EndToEndStylePanels, TheBordersPanelWritesThroughItsSliderAndATypedWidthIsSaved) {
  View()->SelectElement(El(u"box"));
  Frame()->ClearModified();
  auto* borders = dynamic_cast<CTB_Borders*>(Hover(command::kBorders));
  ASSERT_NE(borders, nullptr);
  ASSERT_TRUE(borders->IsWindowVisible());
  // The mouse onto the top side's button: the border slider opens beside it, bound to the top.
  RestOn(*borders, borders->FindButton(3));
  CTB_BorderSlider& slider = borders->m_slider;
  ASSERT_TRUE(slider.IsWindowVisible());
  EXPECT_TRUE(borders->IsWindowVisible());
  EXPECT_EQ(slider.GetPrefix(), CString(u"border-top"));
  CString caption;
  slider.GetDlgItemText(CTB_BorderSlider::IDC_CAPTION, caption);
  EXPECT_EQ(caption, CString(u"境界線(上)"));
  Picture(borders->GetSafeHwnd(), "panel-141-borders.png");
  Picture(slider.GetSafeHwnd(), "panel-284-border-slider.png");

  // A kind from the list, then a typed width.
  Choose(slider, CTB_BorderSlider::IDC_KINDS, 2, CBN_SELCHANGE);  // "点線"
  EXPECT_EQ(Inline(u"box", u"border-top-style"), "dotted");
  Type(slider, CTB_BorderSlider::IDC_NUMBER, u"7");
  EXPECT_EQ(Inline(u"box", u"border-top-width"), "7px");
  EXPECT_NE(SourceStartTag("box").find("border-top-width: 7px"), std::string::npos) << SourceStartTag("box");
  EXPECT_EQ(Frame()->IsModified(), 1);

  // The corner button opens the radius panel instead.
  RestOn(*borders, borders->FindButton(4));
  EXPECT_FALSE(slider.IsWindowVisible());
  ASSERT_TRUE(borders->m_radius.IsWindowVisible());
  Picture(borders->m_radius.GetSafeHwnd(), "panel-295-radius.png");
  Type(borders->m_radius.m_horizontal, CTB_Slider::IDC_NUMBER, u"9");
  EXPECT_NE(Inline(u"box", u"border-radius").find("9px"), std::string::npos) << Inline(u"box", u"border-radius");
  EXPECT_NE(SourceStartTag("box").find("border-radius"), std::string::npos);

  ClickAway();
  ASSERT_TRUE(driver->Save());
  Stop();
  Start();
  EXPECT_EQ(Inline(u"box", u"border-top-width"), "7px");
  EXPECT_EQ(Inline(u"box", u"border-top-style"), "dotted");
  EXPECT_NE(Inline(u"box", u"border-radius").find("9px"), std::string::npos);
}

TEST_F(EndToEndStylePanels, TheBoxModelPanelBindsItsSliderToTheHoveredMeasureAndTypedValuesAreSaved) {
  View()->SelectElement(El(u"box"));
  Frame()->ClearModified();
  auto* box = dynamic_cast<CTB_BoxModel*>(Hover(command::kBoxModel));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsWindowVisible());
  Picture(box->GetSafeHwnd(), "panel-143-box-model.png");
  struct Case {
    int value;
    const char16_t* property;
    const char16_t* caption;
    const char16_t* typed;
    const char* written;
  };
  const Case cases[] = {
      {4, u"padding-left", u"パディング(左)", u"12", "12px"},
      {1, u"margin-top", u"マージン(上)", u"8", "8px"},
      {9, u"width", u"オブジェクトの幅", u"150", "150px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    RestOn(*box, box->FindButton(c.value));
    ASSERT_TRUE(box->m_slider.IsWindowVisible());
    EXPECT_EQ(box->m_slider.GetProperty(), CString(c.property));
    CString caption;
    box->m_slider.GetDlgItemText(CTB_Slider::IDC_CAPTION, caption);
    EXPECT_EQ(caption, CString(c.caption));
    Type(box->m_slider, CTB_Slider::IDC_NUMBER, c.typed);
    EXPECT_EQ(Inline(u"box", c.property), c.written);
    EXPECT_NE(SourceStartTag("box").find(Utf16ToUtf8(c.property) + ": " + c.written), std::string::npos)
        << SourceStartTag("box");
  }
  EXPECT_EQ(Frame()->IsModified(), 1);
  Picture(box->m_slider.GetSafeHwnd(), "panel-143-slider.png");
  ClickAway();
  ASSERT_TRUE(driver->Save());
  Stop();
  Start();
  EXPECT_EQ(Inline(u"box", u"padding-left"), "12px");
  EXPECT_EQ(Inline(u"box", u"width"), "150px");
}

TEST_F(EndToEndStylePanels, ANumberTypedIntoTheFontSizeSliderIsSavedAndReopened) {
  View()->SelectElement(El(u"c"));
  Frame()->ClearModified();
  auto* slider = dynamic_cast<CTB_Slider*>(Hover(command::kFontSize));
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->IsWindowVisible());
  Type(*slider, CTB_Slider::IDC_NUMBER, u"24");
  EXPECT_EQ(Inline(u"c", u"font-size"), "24px");
  EXPECT_NE(SourceStartTag("c").find("font-size: 24px"), std::string::npos) << SourceStartTag("c");
  EXPECT_EQ(Frame()->IsModified(), 1);
  ClickAway();
  ASSERT_TRUE(driver->Save());
  Stop();
  Start();
  EXPECT_EQ(Inline(u"c", u"font-size"), "24px");
}

TEST_F(EndToEndStylePanels, EveryPanelEditShowsInTheDesignViewWithoutWaitingForAnotherPaint) {
  View()->SelectElement(El(u"box"));
  driver->Advance(300);
  constexpr uint32_t kLime = 0x00FF00, kFuchsia = 0xFF00FF;
  // The selection's frame and labels may share a colour: counted before, and added to.
  const int lime = PagePixels(kLime), fuchsia = PagePixels(kFuchsia);
  // The box is 200 x 60 inside a 4px padding and a 2px border: the padding is painted too.
  auto* background = dynamic_cast<CTB_Color*>(Hover(command::kBackgroundColour));
  ASSERT_NE(background, nullptr);
  PickNamed(*background, u"lime");
  EXPECT_GE(PagePixels(kLime), lime + 200 * 60);
  // A colour choice of another panel, on the border (2px on each side, the selection frame drawn
  // over part of it).
  auto* border = dynamic_cast<CTB_Color*>(Hover(command::kBorderColour));
  ASSERT_NE(border, nullptr);
  PickNamed(*border, u"fuchsia");
  EXPECT_GE(PagePixels(kFuchsia), fuchsia + 200 + 60);
  // A typed width in the box model's slider, and a step command: the box grows at once.
  // The border colour panel lies over the box model's button: a click in the page hides it
  // first, as a person's does, and the box is selected again.
  ClickAway();
  View()->SelectElement(El(u"box"));
  driver->Pump();
  auto* box = dynamic_cast<CTB_BoxModel*>(Hover(command::kBoxModel));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsWindowVisible());
  RestOn(*box, box->FindButton(9));
  ASSERT_TRUE(box->m_slider.IsWindowVisible());
  Type(box->m_slider, CTB_Slider::IDC_NUMBER, u"300");
  EXPECT_GE(PagePixels(kLime), lime + 300 * 60);
  Hover(command::kHeightUp)->SetDlgItemText(CTB_FontsizeUp::IDC_AMOUNT, u"20");
  driver->Command(command::kHeightUp);
  EXPECT_GE(PagePixels(kLime), lime + 300 * 80);
  PagePicture("page-panel-edits-at-once.png");
}

TEST_F(EndToEndStylePanels, UndoStepsBackOverEachPanelEditAndRedoForward) {
  const std::string original = SourceStartTag("a");
  View()->SelectElement(El(u"a"));
  auto* kinds = dynamic_cast<CTB_LeftBorderType*>(Hover(command::kBorderStyle));
  ASSERT_NE(kinds, nullptr);
  Choose(*kinds, CTB_LeftBorderType::IDC_KINDS, 4, CBN_SELENDOK);  // "二重線 [double]"
  auto* colours = dynamic_cast<CTB_Color*>(Hover(command::kBorderColour));
  ASSERT_NE(colours, nullptr);
  PickNamed(*colours, u"fuchsia");
  const std::string both = SourceStartTag("a");
  ASSERT_NE(both.find("border-color: fuchsia"), std::string::npos) << both;
  // Right after the edits, the colour panel still open: each undo takes back one panel's edit,
  // each redo brings one back.
  ASSERT_TRUE(colours->IsWindowVisible());
  struct Step {
    UINT command;
    bool style;   // border-style: double in the tag
    bool colour;  // border-color: fuchsia in the tag
  };
  const Step steps[] = {
      {command::kEditUndo, true, false}, {command::kEditUndo, false, false}, {command::kEditRedo, true, false},
      {command::kEditRedo, true, true},  {command::kEditUndo, true, false}, {command::kEditUndo, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(&step - steps);
    driver->Command(step.command);
    const std::string tag = SourceStartTag("a");
    EXPECT_EQ(tag.find("border-style: double") != std::string::npos, step.style) << tag;
    EXPECT_EQ(tag.find("border-color: fuchsia") != std::string::npos, step.colour) << tag;
  }
  EXPECT_FALSE(colours->IsWindowVisible());
  EXPECT_EQ(SourceStartTag("a"), original);
  EXPECT_EQ(driver->SyncState(), 3);
  // Brought to the design view, the source is the page as it was.
  driver->Command(command::kUpdateAllSourceToDesign);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Inline(u"a", u"border-style"), "");
  EXPECT_EQ(Inline(u"a", u"border-color"), "");
}

}  // namespace
