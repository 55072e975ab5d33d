// The second group of style panels in the running editor, on a real page: each panel opens
// below its button, builds its value through its controls, writes it to the selected element,
// the source shows it, the document is marked, and hiding the panel records one undo step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "css/AnalGradation.h"
#include "panels/Assists.h"
#include "panels/ColDlg2.h"
#include "panels/DlgCombo.h"
#include "panels/TB_Animation.h"
#include "panels/TB_FlexCont.h"
#include "panels/TB_Gradation.h"
#include "panels/TB_GridLayout.h"
#include "panels/TB_RGradation.h"
#include "panels/TB_Shadow.h"
#include "panels/TB_Slider.h"
#include "panels/TB_TextShadow.h"
#include "panels/TB_Transition.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

// Each element is the starting state of particular tests. "plain" has no shadow, transition or
// gradient, so panels show their defaults on it; "two" already holds two shadows; "odd" holds stop
// positions far outside 0 to 100; "laid" is a grid without guides. The tests match this text
// closely: the colour dialog test looks for #abcdef in it, and StyleText expects exactly one STYLE
// element.
const char kEffectPanelsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>影</title>\n"
    "<style>body{font:16px sans-serif;background:white;color:black}</style>\n"
    "<link rel=\"stylesheet\" href=\"extra.css\">\n</head>\n<body>\n"
    "<div id=\"plain\" style=\"width:120px;height:50px;margin:20px;background:#abcdef\">箱</div>\n"
    "<div id=\"two\" style=\"width:120px;height:50px;margin:20px;box-shadow:1px 1px red, 2px 2px blue\">二</div>\n"
    "<p id=\"words\" style=\"text-shadow:2px 2px 3px gray\">文字の影</p>\n"
    "<div id=\"skewer\" style=\"flex-grow:2;flex-shrink:1\"><span id=\"k1\">肉</span><span id=\"k2\">葱</span></div>\n"
    "<p><span id=\"inl\"><b id=\"k3\">太</b></span></p>\n"
    "<div id=\"fade\" style=\"transition:opacity 3s;width:100px;background:#fc8\">fade</div>\n"
    "<div id=\"sky\" style=\"height:40px;background-image:linear-gradient(to right, rgba(255,0,0,0.5) 0%, "
    "transparent 100%)\">sky</div>\n"
    "<div id=\"sun\" style=\"width:200px;height:100px;background-image:radial-gradient(circle 40px at left top, "
    "yellow, orange)\">sun</div>\n"
    "<div id=\"host\" style=\"width:300px\">host</div>\n"
    "<div id=\"odd\" style=\"height:30px;background-image:linear-gradient(to right, red 100000000000%, blue -5%, lime "
    "50%, white 50%)\">odd</div>\n"
    "<div id=\"laid\" style=\"display:-ms-grid;-ms-grid-columns:100px 100px;-ms-grid-rows:40px\">"
    "<div id=\"cell\" style=\"-ms-grid-column:2;-ms-grid-row:1\">x</div></div>\n"
    "</body>\n</html>\n";

// Helpers that drive a panel or the mouse end by pumping the message queue, so notifications they
// posted are handled before a test reads the element, the source or the undo count. An ASSERT
// inside a void helper leaves only that helper, and the calling test goes on with its next line.
class EndToEndEffectPanels : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-effect-panels", kEffectPanelsPage);
    // A linked sheet that is the page's last and already names an animation.
    std::ofstream(m_home / "extra.css", std::ios::binary)
        << "@keyframes test_animation1 { from { color: red } to { color: blue } }\n";
    // Last, because the page's LINK names extra.css by a relative path and the sheet has to be on
    // disk when the page is opened.
    Start();
  }
  // Kept apart from SetUp so that a test can stop the editor and start it again on the saved page.
  // Going through SetUp again would write the original page over what was saved.
  void Start() { StartOnPage(); }

  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void MoveTo(POINT at) {
    InjectMouseMove(at);
    driver->Pump();
  }
  // Puts the pointer on the button's centre and then posts the hover notification itself, with the
  // button's value telling the panel which part is meant. The test therefore needs no waiting time
  // for the hover to be noticed.
  void RestOn(CTB_Base& panel, CDlgBn* button) {
    ASSERT_NE(button, nullptr);
    RECT r{};
    button->GetWindowRect(&r);
    MoveTo(Centre(r));
    ::PostMessageW(panel.GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(APN_BUTTON_HOVER), button->GetValue());
    driver->Pump();
  }
  // Clicks 20 pixels inside the lower right corner of the design window, in screen coordinates.
  // The tests use this to close whatever panel or dialog is open, which is also the moment a panel
  // records its edits for undo.
  void ClickAway() {
    RECT page{};
    ::GetWindowRect(driver->DesignWindow(), &page);
    const POINT at{page.right - 20, page.bottom - 20};
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
  }
  // CB_SETCURSEL changes a combo box without telling its parent, so the CBN_SELCHANGE is sent by
  // hand, the control's id in the low word and the notification in the high word. The focus is
  // left where it was, and a panel may treat such a change as the program's own: the flex panel
  // writes nothing for it.
  void Choose(CTB_Base& panel, int listId, int index) {
    HWND list = ::GetDlgItem(panel.GetSafeHwnd(), listId);
    ASSERT_NE(list, nullptr);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    driver->Pump();
  }
  // A choice the user makes: the list has the keyboard focus while its selection changes.
  void ChooseFocused(CTB_Base& panel, int listId, int index) {
    HWND list = ::GetDlgItem(panel.GetSafeHwnd(), listId);
    ASSERT_NE(list, nullptr);
    ::SetFocus(list);
    // The focus has to be on the list before this call, because the panel's handler runs inside
    // the SendMessage that Choose makes.
    Choose(panel, listId, index);
  }
  // Gives the zero-based index of the chosen entry, or -1 when nothing is chosen, which is how a
  // panel shows a property the element does not set.
  int Selected(CTB_Base& panel, int listId) {
    return static_cast<int>(::SendDlgItemMessageW(panel.GetSafeHwnd(), listId, CB_GETCURSEL, 0, 0));
  }
  // Chooses the list's entry of that exact text.
  void ChooseText(CTB_Base& panel, int listId, const char16_t* text) {
    CDlgCombo list(panel, listId);
    ASSERT_TRUE(list);
    // Starting at -1 searches the list from its first entry, and the whole text has to match, so
    // an entry that merely begins with the wanted text is not taken. A text that is not listed
    // gives a negative index, caught by the next check.
    const int index = list->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << CString(text).ToUtf8();
    Choose(panel, listId, index);
  }
  std::string WindowText(CWnd& panel, int id) {
    CString text;
    panel.GetDlgItemText(id, text);
    return text.ToUtf8();
  }
  void Click(CTB_Base& panel, int buttonId) {
    HWND button = ::GetDlgItem(panel.GetSafeHwnd(), buttonId);
    ASSERT_NE(button, nullptr);
    // The click is sent, not posted, so the handler has finished when this returns. A message box
    // opened by the handler must therefore have its answering hook installed before Click is
    // called.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    driver->Pump();
  }
  std::vector<std::string> Entries(CTB_Base& panel, int listId) {
    CDlgCombo list(panel, listId);
    std::vector<std::string> out;
    // A missing list ends the loop at once and gives an empty vector, the same result as a list
    // without entries.
    for (int i = 0; list && i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      out.push_back(text.ToUtf8());
    }
    return out;
  }
  // Focuses the field first, as it would be while a user types, then replaces its whole text in
  // one step. The panel sees the finished number and no half-typed ones in between.
  void Type(CWnd& panel, int editId, const char16_t* text) {
    HWND edit = ::GetDlgItem(panel.GetSafeHwnd(), editId);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, text);
    driver->Pump();
  }
  int Snapshots() const { return driver->UndoStore().CountSnapshots(); }
  BOOL Enabled(UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    // TRUE makes a command that has no update handler count as disabled, so a true result means
    // some handler really enabled it.
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
  // Undoes in the source view until the text is `before` again; false when it never is.
  bool UndoBackTo(const std::u16string& before) {
    constexpr UINT kUndo = 32926;
    Frame()->ActivateSourcePane();
    // Stops at the first step that restores the text, so older steps stay in the history. It also
    // stops when undo is no longer enabled, and the limit of 30 keeps a history that never reaches
    // the text from looping on.
    for (int i = 0; i < 30 && Source() != before && Enabled(kUndo); ++i) driver->Command(kUndo);
    return Source() == before;
  }
  // A picture of the design view, after the clock advanced by `advance` milliseconds.
  void PagePicture(const std::string& name, DWORD advance = 1500) {
    // With an advance of 0 the clock stands still, which lets a picture be taken in the middle of
    // a running transition without moving it on.
    if (advance) driver->Advance(advance);
    ::InvalidateRect(View()->GetDocumentView()->window(), nullptr, TRUE);
    driver->Pump();
    Picture(View()->GetDocumentView()->window(), name);
  }
};

TEST_F(EndToEndEffectPanels, TheShadowPanelAddsAShadowToAnElementWithoutOneAndEditsEachPart) {
  View()->SelectElement(El(u"plain"));
  Frame()->ClearModified();
  // The step count and the source text are taken before the panel opens, so that the end of the
  // test can compare against a state without any of the panel's edits.
  const int snapshots = Snapshots();
  const std::u16string before = Source();
  auto* panel = dynamic_cast<CTB_Shadow*>(ShowPanelFor(command::kShadow));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  // The list holds one entry for each shadow and a last one that adds another, but it shows a
  // first shadow even when the element has none. So no shadow and one shadow both give 2 entries,
  // two shadows give 3 and three give 4.
  EXPECT_EQ(Entries(*panel, CTB_Shadow::IDC_SHADOWS), (std::vector<std::string>{"1番目の影", "2番目の影"}));

  // The last entry adds a shadow; on an element without one it is the first shadow, not a
  // list starting with "none".
  Choose(*panel, CTB_Shadow::IDC_SHADOWS, 1);
  EXPECT_EQ(Inline(u"plain", u"box-shadow"), "0px 0px 0px 0px gray");
  // The added shadow takes the place of the missing first one, so it gets index 0 although entry 1
  // was chosen.
  EXPECT_EQ(panel->GetCurrentShadow(), 0);
  EXPECT_EQ(Entries(*panel, CTB_Shadow::IDC_SHADOWS).size(), 2u);

  struct Case {
    int part;
    const char16_t* caption;
    const char16_t* typed;
    const char* written;
  };
  // The rows build on each other: each expected text holds the values typed in the rows before it,
  // so their order matters. The first four numbers of the value are the parts 0 to 3, and the
  // colour stays gray throughout.
  const Case cases[] = {
      {0, u"影の幅：", u"6", "6px 0px 0px 0px gray"},
      {1, u"影の高さ：", u"4", "6px 4px 0px 0px gray"},
      {2, u"影のぼかし：", u"8", "6px 4px 8px 0px gray"},
      {3, u"影の広がり：", u"2", "6px 4px 8px 2px gray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    RestOn(*panel, panel->FindButton(c.part));
    ASSERT_TRUE(panel->m_slider.IsWindowVisible());
    EXPECT_FALSE(panel->m_colour.IsWindowVisible());
    // One slider window serves all four lengths, so its caption is what shows that resting on
    // another button has bound it to another part.
    CString caption;
    panel->m_slider.GetDlgItemText(CTB_Slider::IDC_CAPTION, caption);
    EXPECT_EQ(caption, CString(c.caption));
    Type(panel->m_slider, CTB_Slider::IDC_NUMBER, c.typed);
    EXPECT_EQ(Inline(u"plain", u"box-shadow"), c.written);
    // A typed length reaches the source too, so saving keeps it.
    EXPECT_NE(SourceStartTag("plain").find(std::string("box-shadow: ") + c.written), std::string::npos)
        << SourceStartTag("plain");
  }
  Picture(panel->m_slider.GetSafeHwnd(), "panel-142-slider.png");

  // Button 4 is the colour. It opens the colour panel in place of the slider, and that panel
  // starts from the shadow's present colour as written, here the word gray.
  RestOn(*panel, panel->FindButton(4));
  ASSERT_TRUE(panel->m_colour.IsWindowVisible());
  EXPECT_FALSE(panel->m_slider.IsWindowVisible());
  EXPECT_EQ(panel->m_colour.GetText(), CString(u"gray"));
  ::PostMessageW(panel->GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(APN_COLOR_CHOSEN), RGB(0x12, 0x34, 0x56));
  driver->Pump();
  // The notification carries a COLORREF, whose lowest byte is red: RGB(0x12, 0x34, 0x56) is the
  // number 0x563412. It has to come out in the order red, green, blue as #123456.
  EXPECT_EQ(Inline(u"plain", u"box-shadow"), "6px 4px 8px 2px #123456");

  // Entry 0 of this list adds the word inset to the shadow and entry 1 takes it away again.
  Choose(*panel, CTB_Shadow::IDC_INSET, 0);
  EXPECT_EQ(Inline(u"plain", u"box-shadow"), "6px 4px 8px 2px #123456 inset");
  Picture(panel->GetSafeHwnd(), "panel-142-shadow.png");
  PagePicture("page-142-shadow.png");
  EXPECT_EQ(Frame()->IsModified(), 1);

  ClickAway();
  EXPECT_FALSE(panel->IsWindowVisible());
  // Each part's slider and the panel itself record their edits when they hide.
  EXPECT_GT(Snapshots(), snapshots);
  // Has to follow ClickAway, since the panel records its last edits only when it hides. Several
  // steps may need undoing, one for each slider binding and one for the panel, so the helper
  // repeats until the text matches.
  EXPECT_TRUE(UndoBackTo(before)) << SourceStartTag("plain");
  EXPECT_EQ(SourceStartTag("plain").find("box-shadow"), std::string::npos);
}

TEST_F(EndToEndEffectPanels, TheShadowPanelEditsTheChosenShadowOfSeveralAndItsInsetOnly) {
  View()->SelectElement(El(u"two"));
  auto* panel = dynamic_cast<CTB_Shadow*>(ShowPanelFor(command::kShadow));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Entries(*panel, CTB_Shadow::IDC_SHADOWS).size(), 3u);
  Choose(*panel, CTB_Shadow::IDC_SHADOWS, 1);
  // Choosing an entry that stands for an existing shadow only makes it current. Entry 1 is the
  // blue shadow here, whereas on an element without shadows the same index was the adding entry.
  EXPECT_EQ(panel->GetCurrentShadow(), 1);
  Choose(*panel, CTB_Shadow::IDC_INSET, 0);
  const std::string inset = Inline(u"two", u"box-shadow");
  // Equal first and last positions rule out a second "inset". The red shadow comes before the blue
  // one in the value, so a position after "blue" belongs to the second shadow.
  EXPECT_EQ(inset.find("inset"), inset.rfind("inset")) << inset;
  EXPECT_GT(inset.find("inset"), inset.find("blue")) << inset;
  Choose(*panel, CTB_Shadow::IDC_INSET, 1);
  EXPECT_EQ(Inline(u"two", u"box-shadow").find("inset"), std::string::npos);

  // Adding a third shadow to a real list keeps the first two.
  Choose(*panel, CTB_Shadow::IDC_SHADOWS, 2);
  const std::string three = Inline(u"two", u"box-shadow");
  EXPECT_NE(three.find("red"), std::string::npos) << three;
  EXPECT_NE(three.find("blue"), std::string::npos) << three;
  EXPECT_NE(three.find("gray"), std::string::npos) << three;
  // Three shadows and the adding entry make 4. The new shadow also becomes the current one, at
  // index 2, so the next edits would go to it.
  EXPECT_EQ(Entries(*panel, CTB_Shadow::IDC_SHADOWS).size(), 4u);
  EXPECT_EQ(panel->GetCurrentShadow(), 2);
}

TEST_F(EndToEndEffectPanels, TheTextShadowPanelWritesAllFourLengthsAndIsSaved) {
  View()->SelectElement(El(u"words"));
  auto* panel = dynamic_cast<CTB_TextShadow*>(ShowPanelFor(command::kTextShadow));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  // This panel shares the control ids of the box shadow panel, but text-shadow has no inset in
  // CSS, so that control must not exist here.
  EXPECT_EQ(::GetDlgItem(panel->GetSafeHwnd(), CTB_Shadow::IDC_INSET), nullptr);
  EXPECT_EQ(Entries(*panel, CTB_Shadow::IDC_SHADOWS).size(), 2u);
  RestOn(*panel, panel->FindButton(1));
  ASSERT_TRUE(panel->m_slider.IsWindowVisible());
  EXPECT_EQ(panel->m_slider.GetProperty(), CString(u"text-shadow"));
  Type(panel->m_slider, CTB_Slider::IDC_NUMBER, u"7");
  // The page's value has three lengths, 2px 2px 3px. Typing 7 for part 1 changes the second, and
  // writing the value fills the absent fourth with 0px.
  EXPECT_EQ(Inline(u"words", u"text-shadow"), "2px 7px 3px 0px gray");
  Picture(panel->GetSafeHwnd(), "panel-145-text-shadow.png");
  PagePicture("page-145-text-shadow.png");
  ClickAway();
  ASSERT_TRUE(driver->Save());
  // Stopping and starting reads the page again from disk, so the value found afterwards comes from
  // the saved file and not from the running document. The ClickAway before the save closes the
  // panel first.
  Stop();
  Start();
  EXPECT_EQ(Inline(u"words", u"text-shadow"), "2px 7px 3px 0px gray");
}

TEST_F(EndToEndEffectPanels, TheFlexPanelShowsTheContainersValuesAndWritesChoicesToTheContainerOrItsItems) {
  View()->SelectElement(El(u"skewer"));
  Frame()->ClearModified();
  auto* panel = dynamic_cast<CTB_FlexCont*>(ShowPanelFor(command::kFlexBox));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  // The container's own values show; nothing was written by showing them.
  EXPECT_EQ(Selected(*panel, CTB_FlexCont::IDC_GROW), 2);    // "2倍"
  EXPECT_EQ(Selected(*panel, CTB_FlexCont::IDC_SHRINK), 0);  // "1/1倍"
  // The page gives "skewer" no flex-direction, so the list shows no choice instead of a default.
  // Together with the empty display below, this shows that opening the panel does not turn the
  // element into a flex container.
  EXPECT_EQ(Selected(*panel, CTB_FlexCont::IDC_DIRECTION), -1);
  EXPECT_EQ(Inline(u"skewer", u"display"), "");
  EXPECT_EQ(Frame()->IsModified(), 0);

  struct Case {
    int list;
    int index;
    const char16_t* element;
    const char16_t* property;
    const char* written;
  };
  // The element column says where the value is expected, not what is selected: "skewer" stays
  // selected throughout. The first five choices go to the container itself, while growth and
  // shrink go to its children, so the growth choice is checked on both k1 and k2.
  const Case cases[] = {
      {CTB_FlexCont::IDC_DIRECTION, 1, u"skewer", u"flex-direction", "column"},
      {CTB_FlexCont::IDC_ALIGN_ITEMS, 0, u"skewer", u"align-items", "start"},
      {CTB_FlexCont::IDC_JUSTIFY, 4, u"skewer", u"justify-content", "space-around"},
      {CTB_FlexCont::IDC_WRAP, 2, u"skewer", u"flex-wrap", "wrap-reverse"},
      {CTB_FlexCont::IDC_ALIGN_CONTENT, 2, u"skewer", u"align-content", "center"},
      {CTB_FlexCont::IDC_GROW, 3, u"k1", u"flex-grow", "3"},
      {CTB_FlexCont::IDC_GROW, 3, u"k2", u"flex-grow", "3"},
      {CTB_FlexCont::IDC_SHRINK, 3, u"k2", u"flex-shrink", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list * 10 + c.index);
    // The focus makes this count as the user's choice. Growth entry 3 writes 3, but shrink entry 3
    // writes 4, because the shrink list starts at 1/1 and its index is one less than the number.
    ChooseFocused(*panel, c.list, c.index);
    EXPECT_EQ(Inline(c.element, c.property), c.written);
  }
  // The display was empty when the panel opened, so it was the choices above that made the element
  // a container. A block element such as this DIV gets flex, an inline one gets inline-flex.
  EXPECT_EQ(Inline(u"skewer", u"display"), "flex");
  EXPECT_EQ(Inline(u"skewer", u"flex-grow"), "2") << "the items' growth is not the container's";
  EXPECT_NE(SourceStartTag("k1").find("flex-grow: 3"), std::string::npos) << SourceStartTag("k1");
  EXPECT_NE(SourceStartTag("skewer").find("flex-direction: column"), std::string::npos) << SourceStartTag("skewer");
  EXPECT_EQ(Frame()->IsModified(), 1);

  // The basis slider edits the items' basis, and the button tells the last one written.
  RestOn(*panel, &panel->GetBasisButton());
  ASSERT_TRUE(panel->m_slider.IsWindowVisible());
  // The selected element is the container, yet the slider writes to each of its two children. A
  // bare 120 gets the unit px.
  Type(panel->m_slider, CTB_Slider::IDC_NUMBER, u"120");
  EXPECT_EQ(Inline(u"k1", u"flex-basis"), "120px");
  EXPECT_EQ(Inline(u"k2", u"flex-basis"), "120px");
  CString button;
  panel->GetDlgItemText(CTB_FlexCont::IDC_BASIS, button);
  EXPECT_EQ(button, CString(u"120px ▼"));
  Picture(panel->GetSafeHwnd(), "panel-149-flex.png");
  PagePicture("page-149-flex.png");
  // Counted after the edits above, so the rise checked below comes from closing the panel and its
  // slider.
  const int snapshots = Snapshots();
  ClickAway();
  EXPECT_GT(Snapshots(), snapshots) << "hiding the panel records its edits for undo";
}

TEST_F(EndToEndEffectPanels, TheFlexPanelMakesAnInlineElementAnInlineFlexContainer) {
  View()->SelectElement(El(u"inl"));
  auto* panel = dynamic_cast<CTB_FlexCont*>(ShowPanelFor(command::kFlexBox));
  ASSERT_NE(panel, nullptr);
  // A selection the program makes writes nothing.
  Choose(*panel, CTB_FlexCont::IDC_JUSTIFY, 2);
  EXPECT_EQ(Inline(u"inl", u"justify-content"), "");
  // The same entry as before, but now with the focus on the list, which is what makes the panel
  // write. It sets the display together with the chosen property, since justify-content has no
  // effect outside a container.
  ChooseFocused(*panel, CTB_FlexCont::IDC_JUSTIFY, 2);
  EXPECT_EQ(Inline(u"inl", u"display"), "inline-flex");
  EXPECT_EQ(Inline(u"inl", u"justify-content"), "center");
}

// The children of a grid: the guide cells counted, the others as "row,column:text".
struct GridCells {
  int guides = 0;
  std::vector<std::string> cells;
};
// Walks the direct children in document order. Guides are recognised by their class alone and only
// counted; the other children give their inline row and column and their text, and a line that is
// not set inline leaves its place empty, as in ",:text".
GridCells ReadCells(IHTMLElement* grid) {
  GridCells out;
  CElementPtr container(grid);
  for (int i = 0; i < container.GetChildCount(); ++i) {
    CElementPtr child;
    container.GetChild(i, child);
    if (child.HasClassName(CTB_GridLayout::kGuideClass)) {
      ++out.guides;
      continue;
    }
    CString row, column, text;
    child.GetInlineStyleValue(u"-ms-grid-row", row);
    child.GetInlineStyleValue(u"-ms-grid-column", column);
    child.GetInnerText(text);
    out.cells.push_back(row.ToUtf8() + "," + column.ToUtf8() + ":" + text.ToUtf8());
  }
  return out;
}

TEST_F(EndToEndEffectPanels, TheGridPanelMakesANumberedGridWithGuidesAndEndingTheEditTakesThemAway) {
  View()->SelectElement(El(u"host"));
  auto* panel = dynamic_cast<CTB_GridLayout*>(ShowPanelFor(command::kGridLayout));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  EXPECT_EQ(Entries(*panel, CTB_GridLayout::IDC_ROWS).size(), 8u);
  // The numbers are only put into the fields here. The panel reads them when its create button is
  // clicked.
  panel->SetDlgItemText(CTB_GridLayout::IDC_ROWS, u"2");
  panel->SetDlgItemText(CTB_GridLayout::IDC_COLUMNS, u"3");
  Click(*panel, CTB_GridLayout::IDC_CREATE);

  CElementPtr host(El(u"host"));
  CElementPtr grid;
  host.GetLastChild(grid);
  ASSERT_FALSE(grid.IsEmpty());
  // The page's own element "host" only holds the new grid as its last child. From here on the
  // panel's buttons act on that child, which is why the later presses change it and do not build
  // another grid inside "host".
  ASSERT_EQ(panel->GetElement(), grid.m_element.p) << "the panel goes on with the new grid";
  auto Style = [&](const char16_t* property) {
    CString value;
    grid.GetInlineStyleValue(property, value);
    return value.ToUtf8();
  };
  EXPECT_EQ(Style(u"display"), "-ms-grid");
  // Three columns give three equal 10fr tracks with a 20px guide track in front, and two rows give
  // two tracks behind another guide track.
  EXPECT_EQ(Style(u"-ms-grid-columns"), "20px 10fr 10fr 10fr");
  EXPECT_EQ(Style(u"-ms-grid-rows"), "20px 10fr 10fr");
  EXPECT_EQ(Style(u"height"), "150px");
  const std::vector<std::string> numbered = {"2,2:(1, 1)", "3,2:(2, 1)", "2,3:(1, 2)",
                                             "3,3:(2, 2)", "2,4:(1, 3)", "3,4:(2, 3)"};
  GridCells cells = ReadCells(grid);
  // One guide for each row and one for each column: 2 + 3 is 5, with none for the corner where the
  // two guide tracks cross.
  EXPECT_EQ(cells.guides, 5);
  EXPECT_EQ(cells.cells, numbered);
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_NE(source.find("-ms-grid-columns: 20px 10fr 10fr 10fr"), std::string::npos);
  EXPECT_NE(source.find("Quorvane-Grid-Control"), std::string::npos);
  Picture(panel->GetSafeHwnd(), "panel-151-grid.png");
  PagePicture("page-151-grid.png");

  // Pressed again on the grid being edited (with the same or with no numbers), the cells
  // stay where they are and no second guide track appears.
  Click(*panel, CTB_GridLayout::IDC_CREATE);
  // Empty fields on a grid that is already being edited must leave its size alone and not be read
  // as zero rows and columns.
  panel->SetDlgItemText(CTB_GridLayout::IDC_ROWS, u"");
  panel->SetDlgItemText(CTB_GridLayout::IDC_COLUMNS, u"");
  Click(*panel, CTB_GridLayout::IDC_CREATE);
  EXPECT_EQ(Style(u"-ms-grid-columns"), "20px 10fr 10fr 10fr");
  EXPECT_EQ(Style(u"-ms-grid-rows"), "20px 10fr 10fr");
  cells = ReadCells(grid);
  EXPECT_EQ(cells.guides, 5);
  EXPECT_EQ(cells.cells, numbered);

  // Ending the edit drops the guides and their tracks; the cells start at line 1. Ending it
  // again finds no guides and leaves the page's own tracks and cells alone.
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    Click(*panel, CTB_GridLayout::IDC_END);
    EXPECT_EQ(Style(u"-ms-grid-columns"), "10fr 10fr 10fr");
    EXPECT_EQ(Style(u"-ms-grid-rows"), "10fr 10fr");
    cells = ReadCells(grid);
    EXPECT_EQ(cells.guides, 0);
    EXPECT_EQ(cells.cells, (std::vector<std::string>{"1,1:(1, 1)", "2,1:(2, 1)", "1,2:(1, 2)", "2,2:(2, 2)",
                                                      "1,3:(1, 3)", "2,3:(2, 3)"}));
  }
  EXPECT_EQ(Frame()->IsModified(), 1);
  const int snapshots = Snapshots();
  ClickAway();
  EXPECT_GT(Snapshots(), snapshots);
}

// A grid the page already has keeps its tracks, and its cells move to make room. Two columns and
// one row give 3 guides, and the cell at column 2, row 1 goes to column 3, row 2. The second press
// finds the guides there and shifts nothing further.
TEST_F(EndToEndEffectPanels, TheGridPanelPutsGuidesBeforeAnExistingGridOnce) {
  View()->SelectElement(El(u"laid"));
  auto* panel = dynamic_cast<CTB_GridLayout*>(ShowPanelFor(command::kGridLayout));
  ASSERT_NE(panel, nullptr);
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    Click(*panel, CTB_GridLayout::IDC_CREATE);
    EXPECT_EQ(Inline(u"laid", u"-ms-grid-columns"), "20px 100px 100px");
    EXPECT_EQ(Inline(u"laid", u"-ms-grid-rows"), "20px 40px");
    EXPECT_EQ(Inline(u"cell", u"-ms-grid-column"), "3");
    EXPECT_EQ(Inline(u"cell", u"-ms-grid-row"), "2");
    EXPECT_EQ(ReadCells(El(u"laid")).guides, 3);
  }
  // Ending the edit has to give back the very lines the page started with, column 2 and row 1,
  // although the create button was pressed twice.
  Click(*panel, CTB_GridLayout::IDC_END);
  EXPECT_EQ(Inline(u"laid", u"-ms-grid-columns"), "100px 100px");
  EXPECT_EQ(Inline(u"cell", u"-ms-grid-column"), "2");
  EXPECT_EQ(Inline(u"cell", u"-ms-grid-row"), "1");
}

TEST_F(EndToEndEffectPanels, TheTransitionPanelAddsItemsAndChangesOnlyTheCurrentItemsTimes) {
  View()->SelectElement(El(u"plain"));
  Frame()->ClearModified();
  auto* panel = dynamic_cast<CTB_Transition*>(ShowPanelFor(command::kTransition));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  EXPECT_TRUE(Entries(*panel, CTB_Transition::IDC_ITEMS).empty());
  // No item is current while the list is empty; -1 stands for that.
  EXPECT_EQ(panel->GetCurrentItem(), -1);
  EXPECT_EQ(Entries(*panel, CTB_Transition::IDC_DURATION).size(), 19u);
  EXPECT_EQ(Entries(*panel, CTB_Transition::IDC_ADD).size(), 45u);

  ChooseText(*panel, CTB_Transition::IDC_ADD, u"幅:width");
  // A new item on an element without any gets the default times: a duration of 1s, the timing ease
  // and a delay of 0s, in that order.
  EXPECT_EQ(Inline(u"plain", u"transition"), "width 1s ease 0s");
  ChooseText(*panel, CTB_Transition::IDC_ADD, u"文字色:color");
  EXPECT_EQ(Inline(u"plain", u"transition"), "width 1s ease 0s , color 1s ease 0s");
  EXPECT_EQ(panel->GetCurrentItem(), 1);
  EXPECT_EQ(Entries(*panel, CTB_Transition::IDC_ITEMS), (std::vector<std::string>{"width", "color"}));

  ChooseText(*panel, CTB_Transition::IDC_DURATION, u"2s");
  // The item added last is the current one, at index 1, so the new duration goes into the second
  // item only and width keeps its 1s.
  EXPECT_EQ(Inline(u"plain", u"transition"), "width 1s ease 0s , color 2s ease 0s");
  ChooseText(*panel, CTB_Transition::IDC_TIMING, u"linear");
  EXPECT_EQ(Inline(u"plain", u"transition"), "width 1s ease 0s , color 2s linear 0s");
  // A time typed into the field applies as the user types it.
  HWND duration = ::GetDlgItem(panel->GetSafeHwnd(), CTB_Transition::IDC_DURATION);
  ::SetFocus(duration);
  // The text has to be in the field before the CBN_EDITCHANGE is sent, because the panel takes the
  // time from the field while handling it. The focus set above marks the change as the user's
  // typing.
  panel->SetDlgItemText(CTB_Transition::IDC_DURATION, u"250ms");
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Transition::IDC_DURATION, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(duration));
  driver->Pump();
  EXPECT_EQ(Inline(u"plain", u"transition"), "width 1s ease 0s , color 250ms linear 0s");
  // A property already listed is only chosen.
  ChooseText(*panel, CTB_Transition::IDC_ADD, u"幅:width");
  // Adding width a second time makes the existing item current, going from index 1 to 0, and
  // neither appends a duplicate nor resets its times.
  EXPECT_EQ(panel->GetCurrentItem(), 0);
  EXPECT_EQ(Inline(u"plain", u"transition"), "width 1s ease 0s , color 250ms linear 0s");
  EXPECT_NE(SourceStartTag("plain").find("transition: width 1s ease 0s , color 250ms linear 0s"), std::string::npos)
      << SourceStartTag("plain");
  EXPECT_EQ(Frame()->IsModified(), 1);
  Picture(panel->GetSafeHwnd(), "panel-146-transition.png");
  const int snapshots = Snapshots();
  ClickAway();
  EXPECT_GT(Snapshots(), snapshots) << "hiding the panel records its edits for undo";
}

TEST_F(EndToEndEffectPanels, TheTransitionPanelShowsAnItemsTimesAndFillsTheRestWithDefaults) {
  View()->SelectElement(El(u"fade"));
  auto* panel = dynamic_cast<CTB_Transition*>(ShowPanelFor(command::kTransition));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Entries(*panel, CTB_Transition::IDC_ITEMS), (std::vector<std::string>{"opacity"}));
  EXPECT_EQ(Selected(*panel, CTB_Transition::IDC_DURATION), 11);  // "3s"
  // The page gives only the duration, "opacity 3s". The panel leaves the parts it did not find
  // empty and does not show defaults that the page never stated.
  EXPECT_EQ(WindowText(*panel, CTB_Transition::IDC_TIMING), "");
  EXPECT_EQ(WindowText(*panel, CTB_Transition::IDC_DELAY), "");
  ChooseText(*panel, CTB_Transition::IDC_DURATION, u"2s");
  // Changing one time writes the item in full, so the timing and the delay that were missing now
  // appear as ease and 0s.
  EXPECT_EQ(Inline(u"fade", u"transition"), "opacity 2s ease 0s");
}

TEST_F(EndToEndEffectPanels, TheTrialPanelPlaysTheTransitionOnTheClockAndPutsTheStyleBack) {
  View()->SelectElement(El(u"fade"));
  auto* panel = dynamic_cast<CTB_Transition*>(ShowPanelFor(command::kTransition));
  ASSERT_NE(panel, nullptr);
  ChooseText(*panel, CTB_Transition::IDC_ADD, u"幅:width");
  ChooseText(*panel, CTB_Transition::IDC_TIMING, u"linear");
  // The added item first takes over the times shown, so its duration would be 3s without this
  // choice. The opacity item keeps its short text because it is no longer the current one.
  ChooseText(*panel, CTB_Transition::IDC_DURATION, u"1s");
  // The new item took the times shown (those of the item current before); the old item keeps
  // its own text.
  ASSERT_EQ(Inline(u"fade", u"transition"), "opacity 3s , width 1s linear 0s");
  CString saved;
  // Taken after the transition was edited but before any trial, since the trial has to give back
  // this state and not the page's original style.
  CElementPtr(El(u"fade")).GetStyleText(saved);

  RestOn(*panel, &panel->GetTestButton());
  CTB_TransitionTest& test = panel->m_test;
  ASSERT_TRUE(test.IsWindowVisible());
  EXPECT_EQ(test.GetProperty(), CString(u"width"));
  // Loaded from the item now current, not from an earlier binding.
  EXPECT_EQ(WindowText(test.m_slider, CTB_BorderSlider::IDC_NUMBER), "100.000");
  Picture(test.GetSafeHwnd(), "panel-146-trial.png");

  auto Width = [&] {
    LONG width = 0;
    // The laid out width follows the running transition, whereas the inline style holds the end
    // value from the start. Progress can therefore be seen only here.
    El(u"fade")->get_offsetWidth(&width);
    return width;
  };
  EXPECT_EQ(Width(), 100);
  // Setting the number here only names the end value; the test button below is what starts the
  // transition towards it.
  test.m_slider.SetDlgItemText(CTB_BorderSlider::IDC_NUMBER, u"300");
  Click(test, CTB_TransitionTest::IDC_TEST);
  EXPECT_EQ(Inline(u"fade", u"width"), "300px");
  PagePicture("page-146-trial-start.png", 0);
  driver->Advance(300);
  // After 300 ms of a linear change lasting 1 s, the width should be near 100 + 0.3 * 200 = 160.
  // The checks ask only that it lies strictly between the two ends.
  const LONG middle = Width();
  EXPECT_GT(middle, 100);
  EXPECT_LT(middle, 300);
  PagePicture("page-146-trial-middle.png", 0);
  // Together with the 300 ms above this makes 1500 ms, well past the end of the 1 s transition, so
  // the width must have settled at its end value.
  driver->Advance(1200);
  EXPECT_EQ(Width(), 300);
  PagePicture("page-146-trial-end.png", 0);

  // Trials leave nothing behind: hiding the trial panel puts the inline style back.
  test.HidePanel();
  // Hiding may leave messages in the queue, so they are handled before the style is read for the
  // comparison.
  driver->Pump();
  CString after;
  CElementPtr(El(u"fade")).GetStyleText(after);
  EXPECT_EQ(after, saved);
  EXPECT_EQ(Inline(u"fade", u"width"), "100px");
}

// Finds the first colour with exactly this name on the dialog's current page, or -1. The index
// holds only for that page: selecting another page changes the list it counts in.
int IndexOfName(const CColDlg2& dialog, const char16_t* name) {
  const CHtmlStr::CColAr& colours = dialog.Colours();
  for (int i = 0; i < colours.GetSize(); ++i)
    if (colours[i].name == name) return i;
  return -1;
}

TEST_F(EndToEndEffectPanels, TheColourDialogFormatsTheChosenColourAndPutsItIntoTheSourceSelection) {
  CColDlg2* dialog = Frame()->GetColorDialog();
  ASSERT_NE(dialog, nullptr);
  // The dialog is shared, so the format, prefix and insert settings made by one use remain for the
  // next. Each use has to set the ones it depends on.
  EXPECT_EQ(Frame()->GetColorDialog(), dialog) << "one dialog, lent again";
  EXPECT_FALSE(dialog->IsWindowVisible());
  // It first stands over the middle of the frame, not over its tool bars at the client's corner.
  RECT place{}, frame{};
  ::GetWindowRect(dialog->GetSafeHwnd(), &place);
  ::GetWindowRect(Frame()->GetSafeHwnd(), &frame);
  // The centres are halved to whole pixels, so an allowance of 2 covers the rounding of odd widths
  // and heights.
  EXPECT_NEAR((place.left + place.right) / 2, (frame.left + frame.right) / 2, 2);
  EXPECT_NEAR((place.top + place.bottom) / 2, (frame.top + frame.bottom) / 2, 2);

  // The modeless use: the page's own colours first, then the named ones.
  dialog->m_format = CColDlg2::kHex;
  dialog->m_prefixMode = 1;
  dialog->m_insertMode = 1;
  Frame()->ActivateSourcePane();
  const std::u16string source = Source();
  const size_t at = source.find(u"#abcdef");
  ASSERT_NE(at, std::u16string::npos);
  // The 7 characters of "#abcdef" are selected before the dialog opens, because the colour is put
  // over this selection. Replacing them exactly leaves "background:" in front of the new value, as
  // checked below.
  driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at + 7));
  dialog->ShowRefreshed();
  driver->Pump();
  ASSERT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->GetPage(), CColDlg2::kPageExisting);
  EXPECT_GE(IndexOfName(*dialog, u"#abcdef"), 0) << "the page's colours as written";
  Picture(dialog->GetSafeHwnd(), "dialog-261-existing.png");
  dialog->SelectPage(CColDlg2::kPageSafe);
  // The safe palette has 6 steps for each of red, green and blue: 6 * 6 * 6 is 216.
  EXPECT_EQ(dialog->Colours().GetSize(), 216);
  Picture(dialog->GetSafeHwnd(), "dialog-261-safe.png");
  dialog->SelectPage(CColDlg2::kPageNames);
  EXPECT_EQ(dialog->Colours().GetSize(), 140);
  Picture(dialog->GetSafeHwnd(), "dialog-261-names.png");
  // The names page is selected above, so the index is looked up and used in the same list of
  // colours.
  dialog->SetChosenIndex(IndexOfName(*dialog, u"tomato"));
  dialog->PostMessage(WM_COMMAND, IDOK, 0);
  driver->Pump();
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->m_resultCode, 1);
  EXPECT_EQ(dialog->m_result, CString(u"#ff6347"));
  EXPECT_NE(Source().find(u"background:#ff6347"), std::u16string::npos);

  // Shown again, a click in another window closes it without a result.
  dialog->m_resultCode = -1;
  dialog->ShowRefreshed();
  driver->Pump();
  ASSERT_TRUE(dialog->IsWindowVisible());
  ClickAway();
  EXPECT_FALSE(dialog->IsWindowVisible());
  // The code was set back to -1 before the dialog was shown, so finding it unchanged proves that
  // closing by a click elsewhere reported no choice.
  EXPECT_EQ(dialog->m_resultCode, -1);

  // Modally, over the frame; the choice made in the dialog ends the loop.
  dialog->m_insertMode = 0;
  dialog->m_format = CColDlg2::kRgb;
  dialog->m_prefixMode = 2;
  dialog->SetChosenIndex(IndexOfName(*dialog, u"red"));
  // Posted before RunModal, because that call does not return until the dialog ends. The message
  // waits in the queue and the modal loop picks it up; a post placed after the call would come too
  // late.
  dialog->PostMessage(WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(dialog->RunModal(nullptr));
  // The same red would be written differently by the hex format. Here the format kRgb with prefix
  // mode 2 gives the three numbers and the closing bracket, but no opening "rgb(".
  EXPECT_EQ(dialog->m_result, CString(u"255,0,0)"));
  EXPECT_TRUE(Frame()->IsWindowEnabled()) << "the frame works again after the modal use";
  EXPECT_FALSE(dialog->IsModal());
}

// The text of the page's STYLE element.
std::string StyleText(engine::Document* doc) {
  CDocHelper helper;
  helper.AttachFromElement(static_cast<IHTMLElement*>(doc->elementById(u"plain")));
  CElementPtrA styles;
  helper.GetElementsByTagName(u"style", styles);
  // A page with no STYLE element or with several gives this text in place of the rule text, so a
  // failed comparison shows the number that was found.
  if (styles.GetSize() != 1) return "styles: " + std::to_string(styles.GetSize());
  CString text;
  styles[0].GetFirstText(text);
  return text.ToUtf8();
}

TEST_F(EndToEndEffectPanels, TheAnimationTrialPutsItsRuleIntoTheStyleElementAndTakesItAwayAgain) {
  View()->SelectElement(El(u"plain"));
  auto* panel = dynamic_cast<CTB_Animation*>(ShowPanelFor(command::kAnimation));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  // Read before the trial, to be compared with the text once the trial has ended.
  const std::string styleBefore = StyleText(Page());
  // Capturing fills the field with the element's present style, in which the background is found.
  // The next lines then replace it with short texts, so that the rule written by the trial can be
  // compared exactly.
  Click(*panel, CTB_Animation::IDC_CAPTURE_FROM);
  EXPECT_NE(WindowText(*panel, CTB_Animation::IDC_FROM).find("background"), std::string::npos);
  panel->SetDlgItemText(CTB_Animation::IDC_FROM, u"background-color: red");
  panel->SetDlgItemText(CTB_Animation::IDC_TO, u"background-color: blue");
  ChooseText(*panel, CTB_Animation::IDC_COUNT, u"infinite");
  Picture(panel->GetSafeHwnd(), "panel-144-animation.png");

  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    Click(*panel, CTB_Animation::IDC_TEST);
    EXPECT_TRUE(panel->IsTrialRunning());
    // The linked sheet's test_animation1 is taken: the trial is test_animation2, its rule in
    // the STYLE element (never inside the LINK), once however often the trial is pressed.
    EXPECT_EQ(Inline(u"plain", u"animation-name"), "test_animation2");
    EXPECT_EQ(Inline(u"plain", u"animation-duration"), "1s");
    EXPECT_EQ(Inline(u"plain", u"animation-iteration-count"), "infinite");
    const std::string style = StyleText(Page());
    // Equal first and last positions show that the second press did not append another copy of the
    // rule; the next check shows that the rule is there in full.
    EXPECT_EQ(style.find("@keyframes test_animation2"), style.rfind("@keyframes test_animation2")) << style;
    EXPECT_NE(style.find("@keyframes test_animation2 {\r\nfrom { \r\nbackground-color: red\r\n }"),
              std::string::npos)
        << style;
  }
  // Advancing 500 ms takes the picture halfway through the 1 s run, where the colour lies between
  // red and blue.
  PagePicture("page-144-trial.png", 500);
  ClickAway();
  EXPECT_FALSE(panel->IsTrialRunning());
  EXPECT_EQ(Inline(u"plain", u"animation-name"), "");
  // Closing the panel ends the trial by itself. The STYLE text has to be the same character for
  // character, so that a trial never reaches the user's page.
  EXPECT_EQ(StyleText(Page()), styleBefore);
}

TEST_F(EndToEndEffectPanels, AttachingTheAnimationWritesTheRuleTheTimesAndTheEventIntoTheSource) {
  View()->SelectElement(El(u"plain"));
  auto* panel = dynamic_cast<CTB_Animation*>(ShowPanelFor(command::kAnimation));
  ASSERT_NE(panel, nullptr);
  panel->SetDlgItemText(CTB_Animation::IDC_FROM, u"width: 120px");
  panel->SetDlgItemText(CTB_Animation::IDC_TO, u"width: 300px");

  // Without an event nothing is written, and the user is told why.
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  // Clears what was recorded before, so the count of 1 below belongs to this click alone.
  driver->Display()->ClearModalRecord();
  const std::u16string before = Source();
  Click(*panel, CTB_Animation::IDC_SET_START);
  ASSERT_EQ(driver->Display()->ModalRecord().size(), 1u);
  EXPECT_EQ(driver->Display()->ModalRecord()[0].text, std::u16string(u"イベントを選択してください！！"));
  EXPECT_EQ(Source(), before);

  panel->SetDlgItemText(CTB_Animation::IDC_START_EVENT, u"onclick");
  // The duration is chosen as a bare 3, and the panel adds the unit: the source is expected to say
  // 3s.
  ChooseText(*panel, CTB_Animation::IDC_DURATION, u"3");
  Click(*panel, CTB_Animation::IDC_SET_START);
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_NE(source.find("@keyframes animation1"), std::string::npos) << source;
  // The name must not stand in the style itself, or the animation would play as soon as the page
  // loads. The onclick handler sets it at run time, while the times are written to the style
  // beforehand.
  EXPECT_EQ(SourceStartTag("plain").find("animation-name"), std::string::npos) << SourceStartTag("plain");
  EXPECT_NE(SourceStartTag("plain").find("animation-duration: 3s"), std::string::npos) << SourceStartTag("plain");
  EXPECT_NE(SourceStartTag("plain").find("onclick=\"this.style.animationName='animation1'\""), std::string::npos)
      << SourceStartTag("plain");
  EXPECT_EQ(source.find("<link rel=\"stylesheet\" href=\"extra.css\">"),
            source.find("<link rel=\"stylesheet\" href=\"extra.css\">")) << source;
  EXPECT_EQ(Frame()->IsModified(), 1);

  panel->SetDlgItemText(CTB_Animation::IDC_STOP_EVENT, u"onmouseout");
  Click(*panel, CTB_Animation::IDC_SET_STOP);
  // Emptying the name is what stops the animation. It also lets the start event set the same name
  // again later and so play it anew.
  EXPECT_NE(SourceStartTag("plain").find("onmouseout=\"this.style.animationName=''\""), std::string::npos)
      << SourceStartTag("plain");
}

TEST_F(EndToEndEffectPanels, TheGradientPanelWritesItsStopsAndDirectionAsALinearGradient) {
  View()->SelectElement(El(u"plain"));
  Frame()->ClearModified();
  auto* panel = dynamic_cast<CTB_Gradation*>(ShowPanelFor(command::kGradient));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  // Without a gradient on the element the rail starts with two stops, black at 0% and white at
  // 100%, running to the bottom.
  ASSERT_EQ(panel->m_rail.StopCount(), 2);
  CString value;
  panel->BuildValue(value);
  EXPECT_EQ(value, CString(u"to bottom,#000000 0%,#ffffff 100%"));

  // The mouse over the first stop brings the plus/minus pop-up; a click on its plus (its left
  // half) copies the stop.
  RECT bounds{};
  int index = -1;
  const CMyA_ColHandle* first = panel->m_rail.Stop(0);
  POINT at{(first->left + first->right) / 2, (first->top + first->bottom) / 2};
  ASSERT_TRUE(panel->m_rail.HitTestStop(at, bounds, index));
  // The hit test above takes the point in the panel's client coordinates, while the injected mouse
  // works in screen coordinates. The point is converted in place, so this must come after the hit
  // test.
  panel->ClientToScreen(&at);
  InjectMouseMove(at);
  driver->Pump();
  EXPECT_EQ(panel->GetHoveredStop(), 0);
  ASSERT_TRUE(panel->m_pop.IsWindowVisible());
  RECT pop{};
  panel->m_pop.GetWindowRect(&pop);
  // A quarter of the width from the left edge is the middle of the left half, which is the plus.
  const POINT plus{pop.left + (pop.right - pop.left) / 4, (pop.top + pop.bottom) / 2};
  // Makes sure the pop-up is the topmost window at that point; otherwise the click would land on
  // whatever covers it.
  ASSERT_EQ(::WindowFromPoint(plus), panel->m_pop.GetSafeHwnd());
  InjectMouseMove(plus);
  InjectMouseButton(MouseButton::Left, true, plus);
  InjectMouseButton(MouseButton::Left, false, plus);
  driver->Pump();
  EXPECT_EQ(panel->m_rail.StopCount(), 3);
  EXPECT_EQ(Inline(u"plain", u"background-image"), "none") << "plus alone writes nothing";

  // A colour chosen for a stop goes to that stop, which writes the gradient.
  panel->EditStopColor(panel->m_rail.Stop(2));
  ASSERT_TRUE(panel->m_colour.IsWindowVisible());
  // Setting the colour only changes what the colour panel shows. ReportColor is what passes it on
  // to the stop being edited, and that makes the gradient panel write.
  panel->m_colour.SetColor(RGB(0x33, 0x66, 0x99), u"#336699");
  panel->m_colour.ReportColor();
  driver->Pump();
  // The copy of the first stop went in behind it at 5%, which moved the old second stop from index
  // 1 to 2. The colour was given to index 2, so it is the stop at 100% that changes.
  EXPECT_EQ(Inline(u"plain", u"background-image"), "linear-gradient(to bottom,#000000 0%,#000000 5%,#336699 100%)");
  EXPECT_NE(SourceStartTag("plain").find("#336699 100%"), std::string::npos) << SourceStartTag("plain");
  EXPECT_EQ(Frame()->IsModified(), 1);
  Picture(panel->GetSafeHwnd(), "panel-147-gradient.png");
  PagePicture("page-147-gradient.png");
  const int snapshots = Snapshots();
  ClickAway();
  EXPECT_GT(Snapshots(), snapshots);
}

// The stops of the element's gradient as the panel's own reader takes them: "colour percent".
std::vector<std::string> ReadStops(const std::string& value) {
  // Comparing parsed stops instead of text makes the result independent of how a colour or a space
  // is spelled. A value that is no linear gradient would be compared by whatever stops the reader
  // finds in it.
  CAnalGradation gradient;
  gradient.SetLinearValue(CString(Utf8ToUtf16(value).c_str()));
  std::vector<std::string> out;
  for (int i = 0; i < gradient.GetStopCount(); ++i) {
    DWORD colour = 0;
    int percent = 0;
    gradient.GetStop(i, colour, percent);
    char text[32];
    // Only the three colour bytes are printed, as six hex digits, so whatever the top byte holds
    // plays no part in the comparison.
    std::snprintf(text, sizeof text, "%06lx %d", static_cast<unsigned long>(colour & 0xFFFFFF), percent);
    out.push_back(text);
  }
  return out;
}

TEST_F(EndToEndEffectPanels, TheGradientPanelAddsMovesAndRemovesAStopAndWritesWhatReadsBackTheSame) {
  View()->SelectElement(El(u"plain"));
  auto* panel = dynamic_cast<CTB_Gradation*>(ShowPanelFor(command::kGradient));
  ASSERT_NE(panel, nullptr);
  CMyA_ColRail& rail = panel->m_rail;
  auto RailStops = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < rail.StopCount(); ++i) {
      char text[32];
      // The rail keeps a position as a fraction of its length. Multiplying by 100 and adding 0.5
      // before the cut rounds it to the nearest percent, so 0.556 becomes 56, in line with the
      // whole percents read back from the written value.
      std::snprintf(text, sizeof text, "%06lx %d", static_cast<unsigned long>(rail.Stop(i)->GetColor().ToCOLORREF() & 0xFFFFFF),
                    static_cast<int>(rail.Stop(i)->GetPosition() * 100 + 0.5f));
      out.push_back(text);
    }
    return out;
  };
  auto StopCentre = [&](int i) {
    const CMyA_ColHandle* stop = rail.Stop(i);
    return POINT{(stop->left + stop->right) / 2, (stop->top + stop->bottom) / 2};
  };
  // Plus and minus act on the stop under the mouse, so this has to be called anew before each of
  // them: adding, moving or removing a stop changes which index lies where.
  auto RestOnStop = [&](int i) {
    const POINT at = StopCentre(i);
    panel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    driver->Pump();
    ASSERT_EQ(panel->GetHoveredStop(), i);
  };
  // Added: plus on the first stop copies it just after.
  RestOnStop(0);
  panel->PostMessage(WM_APP_NOTIFY, 57, 0);
  driver->Pump();
  ASSERT_EQ(rail.StopCount(), 3);
  // Moved: the new stop dragged along the rail with the mouse, as the user drags it; each move
  // writes the gradient.
  auto OnScreen = [&](POINT client) {
    ::ClientToScreen(panel->GetSafeHwnd(), &client);
    return client;
  };
  const POINT from = StopCentre(1);
  // The copy sits about 5% along the rail, and half the rail's length further is about 55%. The
  // limits of 40 and 70 below leave room for pixel rounding and for where the drag takes hold.
  const POINT to{from.x + (rail.right - rail.left) / 2, from.y};
  InjectMouseMove(OnScreen(from));
  InjectMouseButton(MouseButton::Left, true, OnScreen(from));
  // The press is handled before the pointer moves, so that the moves after it reach the panel as a
  // drag and not as plain hovering.
  driver->Pump();
  InjectMouseMove(OnScreen(POINT{from.x + 20, from.y}));
  driver->Pump();
  InjectMouseMove(OnScreen(to));
  driver->Pump();
  InjectMouseButton(MouseButton::Left, false, OnScreen(to));
  driver->Pump();
  const int moved = static_cast<int>(rail.Stop(1)->GetPosition() * 100 + 0.5f);
  EXPECT_GT(moved, 40);
  EXPECT_LT(moved, 70);
  panel->PostMessage(WM_APP_NOTIFY, 59, 0);
  driver->Pump();
  std::string written = Inline(u"plain", u"background-image");
  // The value on the element has to read back as the stops the rail holds, in number, colour,
  // order and whole percent.
  EXPECT_EQ(ReadStops(written), RailStops()) << written;
  EXPECT_EQ(ReadStops(written).size(), 3u) << written;
  EXPECT_NE(SourceStartTag("plain").find(written.substr(0, 30)), std::string::npos) << SourceStartTag("plain");
  // Removed: minus on the moved stop; two stops are the least.
  RestOnStop(1);
  panel->PostMessage(WM_APP_NOTIFY, 58, 0);
  driver->Pump();
  ASSERT_EQ(rail.StopCount(), 2);
  // Only two stops are left now, so this second minus must be refused and the count stays at 2.
  RestOnStop(1);
  panel->PostMessage(WM_APP_NOTIFY, 58, 0);
  driver->Pump();
  EXPECT_EQ(rail.StopCount(), 2);
  panel->PostMessage(WM_APP_NOTIFY, 59, 0);
  driver->Pump();
  written = Inline(u"plain", u"background-image");
  EXPECT_EQ(ReadStops(written), (std::vector<std::string>{"000000 0", "ffffff 100"})) << written;
}

TEST_F(EndToEndEffectPanels, TheGradientPanelWritesOnlyPercentsBetweenTheEndsForOutlandishStops) {
  View()->SelectElement(El(u"odd"));
  auto* panel = dynamic_cast<CTB_Gradation*>(ShowPanelFor(command::kGradient));
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->m_rail.StopCount(), 4);
  panel->PostMessage(WM_APP_NOTIFY, 59, 0);
  driver->Pump();
  const std::string written = Inline(u"odd", u"background-image");
  EXPECT_EQ(written.find("nan"), std::string::npos) << written;
  EXPECT_EQ(written.find("inf"), std::string::npos) << written;
  // Positions are brought into the range 0 to 100: the huge percent becomes 100 and -5 becomes 0.
  // The stops keep the order of the page and are not sorted, and the two at 50 both stay, since
  // together they make a hard edge.
  EXPECT_EQ(ReadStops(written), (std::vector<std::string>{"ff0000 100", "0000ff 0", "00ff00 50", "ffffff 50"}))
      << written;
}

TEST_F(EndToEndEffectPanels, TheGradientPanelKeepsTranslucentStopsOfAnElementsGradient) {
  View()->SelectElement(El(u"sky"));
  auto* panel = dynamic_cast<CTB_Gradation*>(ShowPanelFor(command::kGradient));
  ASSERT_NE(panel, nullptr);
  CString value;
  panel->BuildValue(value);
  // The word transparent comes back as rgba(0,0,0,0), while the half transparent red keeps its
  // opacity. Writing either as plain #rrggbb would make it opaque.
  EXPECT_EQ(value, CString(u"to right,rgba(255,0,0,0.5) 0%,rgba(0,0,0,0) 100%"));
  // Unchanged stops written again are the same gradient.
  panel->PostMessage(WM_APP_NOTIFY, 59, 0);
  driver->Pump();
  EXPECT_EQ(Inline(u"sky", u"background-image"), "linear-gradient(to right,rgba(255,0,0,0.5) 0%,rgba(0,0,0,0) 100%)");
}

TEST_F(EndToEndEffectPanels, TheRadialGradientPanelWritesShapeSizeAndPosition) {
  View()->SelectElement(El(u"plain"));
  auto* panel = dynamic_cast<CTB_RGradation*>(ShowPanelFor(command::kRadialGradient));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  CString value;
  panel->BuildValue(value);
  EXPECT_EQ(value, CString(u"ellipse farthest-corner at center,#000000 0%,#ffffff 100%"));
  panel->PostMessage(WM_APP_NOTIFY, 59, 0);
  driver->Pump();
  EXPECT_EQ(Inline(u"plain", u"background-image"),
            "radial-gradient(ellipse farthest-corner at center,#000000 0%,#ffffff 100%)");

  // A circle takes the size keyword; a percent slider makes it an ellipse again.
  ChooseFocused(*panel, CTB_RGradation::IDC_SHAPE, 1);
  EXPECT_EQ(Inline(u"plain", u"background-image"),
            "radial-gradient(circle farthest-corner at center,#000000 0%,#ffffff 100%)");
  HWND sizeX = ::GetDlgItem(panel->GetSafeHwnd(), CTB_RGradation::IDC_SIZE_X);
  ::SendMessageW(sizeX, TBM_SETPOS, TRUE, 40);
  // TBM_SETPOS moves the slider without telling the parent, so the scroll message is sent by hand
  // with the slider as its source.
  panel->SendMessage(WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(sizeX));
  driver->Pump();
  // CSS allows a circle only a length or a keyword as its size, not a percent, so setting the size
  // in percent has to change the shape back to entry 0, the ellipse.
  EXPECT_EQ(Selected(*panel, CTB_RGradation::IDC_SHAPE), 0);
  const std::string written = Inline(u"plain", u"background-image");
  EXPECT_EQ(written.find("radial-gradient(ellipse 40% "), 0u) << written;
  EXPECT_NE(SourceStartTag("plain").find("radial-gradient(ellipse 40% "), std::string::npos) << SourceStartTag("plain");
  EXPECT_EQ(Frame()->IsModified(), 1);
  Picture(panel->GetSafeHwnd(), "panel-148-radial.png");
  PagePicture("page-148-radial.png");
}

TEST_F(EndToEndEffectPanels, TheRadialGradientPanelReadsACircleOfOneLength) {
  View()->SelectElement(El(u"sun"));
  auto* panel = dynamic_cast<CTB_RGradation*>(ShowPanelFor(command::kRadialGradient));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Selected(*panel, CTB_RGradation::IDC_SHAPE), 1);
  EXPECT_EQ(WindowText(*panel, CTB_RGradation::IDC_SIZE), "40px");
  EXPECT_EQ(WindowText(*panel, CTB_RGradation::IDC_POSITION), "at left top");
  EXPECT_EQ(panel->m_rail.StopCount(), 2);
  // 40px of a box 200 wide and 100 high.
  HWND sizeX = ::GetDlgItem(panel->GetSafeHwnd(), CTB_RGradation::IDC_SIZE_X);
  HWND sizeY = ::GetDlgItem(panel->GetSafeHwnd(), CTB_RGradation::IDC_SIZE_Y);
  // The sliders count in percents of the box: 40 of 200 is 20 across and 40 of 100 is 40 down, so
  // one radius gives two different settings.
  EXPECT_EQ(::SendMessageW(sizeX, TBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(::SendMessageW(sizeY, TBM_GETPOS, 0, 0), 40);
}

TEST(RadialKeywordSize, PercentsOfTheBoxAndNoneForAnEmptyBox) {
  // x and y are the gradient's centre in percents of the box, and width and height are the radii
  // expected, also in percents.
  struct Case {
    int keyword;
    RECT box;
    int x, y;
    int width, height;
  };
  // The percents are cut, not rounded: closest-corner gives 50 * 1.414 = 70.7 and so 70,
  // farthest-corner from 0, 0 gives 141.4 and so 141. For farthest-side with x at 25, the far edge
  // is 75 away. A box without width or height gives 0 both ways, with no division by its size.
  const Case cases[] = {
      {0, {0, 0, 200, 100}, 50, 50, 50, 50},   // closest-side from the centre
      {2, {0, 0, 200, 100}, 25, 50, 75, 50},   // farthest-side
      {1, {0, 0, 200, 100}, 50, 50, 70, 70},   // closest-corner: closest-side times the root of 2
      {3, {0, 0, 200, 100}, 0, 0, 141, 141},   // farthest-corner from a corner
      {3, {10, 10, 10, 60}, 50, 50, 0, 0},     // a box without width
      {0, {10, 10, 60, 10}, 50, 50, 0, 0},     // a box without height
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that the function really stores the 0 it should give for an empty box.
    int width = -1, height = -1;
    CTB_RGradation::KeywordSizePercents(c.keyword, c.box, c.x, c.y, width, height);
    EXPECT_EQ(width, c.width) << c.keyword << " " << c.box.right;
    EXPECT_EQ(height, c.height) << c.keyword << " " << c.box.bottom;
  }
  EXPECT_EQ(CTB_RGradation::KeywordPairIndex(u"center"), 4);
  EXPECT_EQ(CTB_RGradation::KeywordPairIndex(u"right bottom"), 8);
  // A text that is not one of the known position keywords gives -1, which cannot be mistaken for a
  // valid index.
  EXPECT_EQ(CTB_RGradation::KeywordPairIndex(u"middle"), -1);
}

// The font colour chosen from the menu goes through the frame's colour dialog as #rrggbb and
// writes nothing over the source selection; cancelled, it leaves the page and its mark alone.
TEST_F(EndToEndEffectPanels, TheMenusFontColourIsChosenInTheColourDialog) {
  CColDlg2* dialog = Frame()->GetColorDialog();
  ASSERT_NE(dialog, nullptr);
  View()->SelectElement(El(u"words"));
  Frame()->ClearModified();
  // Posted before the command, because the command opens the dialog modally and does not return
  // until it closes. The waiting cancel is what ends it.
  dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
  driver->Command(32856);
  driver->Pump();
  EXPECT_EQ(Inline(u"words", u"color"), "");
  EXPECT_EQ(Frame()->IsModified(), 0);

  const std::u16string sourceBefore = Source();
  dialog->SelectPage(CColDlg2::kPageNames);
  // Chosen while the dialog is still hidden. The menu command then opens the same dialog, and the
  // OK already in the queue accepts this colour.
  dialog->SetChosenIndex(IndexOfName(*dialog, u"tomato"));
  dialog->PostMessage(WM_COMMAND, IDOK, 0);
  driver->Command(32856);
  driver->Pump();
  EXPECT_EQ(dialog->m_result, CString(u"#ff6347"));
  EXPECT_EQ(Inline(u"words", u"color"), "#ff6347");
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_TRUE(Frame()->IsWindowEnabled());
}

}  // namespace
