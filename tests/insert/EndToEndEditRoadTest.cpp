// Every kind of edit on one page of the running editor, one after the other as a person makes
// them: after each the source is whole and was regenerated once at most, the caret stands
// where the edit put it, undo brings back the source as it was before, byte for byte, and redo
// the source after it. Insertions in a row land one after the other at the caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "insert/WizTable.h"
#include "panels/Assists.h"
#include "panels/DlgCombo.h"
#include "panels/EditTableLive.h"
#include "panels/TB_Animation.h"
#include "panels/TB_ClassClear.h"
#include "panels/TB_Color.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_Slider.h"
#include "foundation/DoctypeChoice.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/DesktopDragData.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Controls.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"
#include "tables/ClickMap1.h"
#include "tables/ClickMap2.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "windows/AttrDialog.h"
#include "windows/Css.h"
#include "windows/StyleDialog.h"

namespace {

const char kRoadPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>編集の見本</title>\n</head>\n"
    "<body>\n<table id=\"g\"><tr><td id=\"g1\">いち</td></tr><tr><td id=\"g2\">に</td></tr></table>\n"
    "<div id=\"t\">abcdef</div>\n<p id=\"a\" class=\"n\">りんご</p>\n<p id=\"b\">みかん</p>\n"
    "<p id=\"c\" class=\"k m\">ばなな</p>\n<p id=\"d\">いちご</p>\n</body>\n</html>\n";

class EndToEndEditRoad : public SharedEditorTest {
 protected:
  struct Case {
    const char* what;
    // Puts the user where the edit is made.
    std::function<void()> place;
    std::function<void()> edit;
    // What stands just before and just after the source caret once the other view followed
    // ("" checks nothing on that side).
    const char* before;
    const char* after;
    // What the source holds after the edit ("" checks nothing).
    const char* shows = "";
    // What it no longer holds ("" checks nothing).
    const char* gone = "";
    // The elements the edit changes, each regenerated once (a class renamed throughout the
    // page changes every element that has it).
    int elements = 1;
  };

  engine::Document* Page() const { return driver->DesignDocument(); }
  CDesignView* View() const { return Frame()->GetDesignView(); }
  HWND PageWindow() const { return View()->GetDocumentView()->window(); }
  IHTMLElement* El(const char16_t* id) const { return static_cast<IHTMLElement*>(Page()->elementById(id)); }

  // Lets the editor's clock run with its threads (colouring, completion) working meanwhile,
  // then waits until the design view shows the page in step with the source.
  void Settle(int ms = 2500) {
    for (int ran = 0; ran < ms; ran += 50) {
      driver->Advance(50, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(driver->WaitReady());
  }
  // A click just right of the character boundary of the element's text child, as a person
  // places the design caret.
  void ClickAt(const char16_t* id, int child, LONG offset) {
    Frame()->ActivateDesignPane();
    auto* text = static_cast<IHTMLDOMNode*>(Page()->elementById(id)->child(child));
    ASSERT_NE(text, nullptr);
    CMarkupPtr pointer;
    pointer.Create(static_cast<IHTMLDocument2*>(Page()));
    pointer.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    // A place below the view's bottom is scrolled to first, as a person scrolls before clicking.
    RECT client{};
    ::GetClientRect(PageWindow(), &client);
    if (y > client.bottom - 20) {
      Page()->documentElement()->put_scrollTop(y - client.bottom / 2);
      driver->Pump();
      pointer.GetPixelPos(x, y, nullptr);
    }
    POINT at{x + 1, y - 5};
    ::ClientToScreen(PageWindow(), &at);
    driver->Advance(1000);
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
    driver->Advance(1500);
  }
  // The source caret just after the first `before` that follows the last insertion.
  void SourceCaretAt(const std::u16string& before) {
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const std::u16string source = Source();
    const size_t at = source.find(before, source.rfind(u"</table>"));
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(before);
    const LONG caret = static_cast<LONG>(at + before.size());
    driver->SourceEdit()->SetSel(caret, caret);
  }
  // The source caret just before the last `after`.
  void SourceCaretBefore(const std::u16string& after) {
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const size_t at = Source().rfind(after);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(after);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at));
  }
  void CtrlKeyInSource(UINT vk) {
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }
  // The screen point just inside the character after a place of the element's text child.
  POINT PagePoint(const char16_t* id, int child, LONG offset) const {
    auto* text = static_cast<IHTMLDOMNode*>(Page()->elementById(id)->child(child));
    CMarkupPtr pointer;
    pointer.Create(static_cast<IHTMLDocument2*>(Page()));
    pointer.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    POINT at{x + 1, y - 5};
    ::ClientToScreen(PageWindow(), &at);
    return at;
  }
  // A drag from another program with the desktop's types, dropped on the page there.
  void DropOnPage(const std::map<std::string, std::string>& types, const char16_t* id, int child, LONG offset) {
    IForeignDropSink* sink = g_foreignDropSink.Get();
    ASSERT_NE(sink, nullptr);
    const POINT at = PagePoint(id, child, offset);
    const ForeignDragData data = DragDataFromDesktopTypes(types);
    const DWORD ok = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    sink->Enter(data, POINT{at.x + 3, at.y}, 0, ok);
    sink->Over(at, 0, ok);
    EXPECT_EQ(sink->Drop(at, 0, ok), static_cast<DWORD>(DROPEFFECT_COPY));
    driver->Pump();
  }
  void CtrlKeyOnPage(UINT vk) {
    Frame()->ActivateDesignPane();
    ::SetFocus(PageWindow());
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }
  LONG SourceCaret() const {
    LONG start = 0, end = 0;
    driver->SourceEdit()->GetSel(start, end);
    return start;
  }
  // The source as a parser would refuse it: a tag left open or cut in two, an escaped tag, or
  // the page's end missing or doubled.
  static void ExpectWhole(const std::string& source) {
    EXPECT_EQ(std::count(source.begin(), source.end(), '<'), std::count(source.begin(), source.end(), '>')) << source;
    EXPECT_EQ(source.find("&lt;"), std::string::npos) << source;
    const size_t body = source.find("</body>");
    ASSERT_NE(body, std::string::npos) << source;
    EXPECT_EQ(source.find("</body>", body + 1), std::string::npos) << source;
    EXPECT_EQ(source.rfind("</html>"), source.find("</html>")) << source;
  }
  // A dialog of the table wizard answered with its defaults.
  void RunTableWizard() {
    bool ran = false;
    modalstep::WhenModal<CWizTable>([&](CWizTable& wizard) {
      engine::DocumentView* view = wizard.GetDocumentView();
      engine::Document* page = view ? view->document() : nullptr;
      if (!page || page->readyState() != u"complete" || !page->elementById(u"ButtonOK")) return false;
      wizard.OnButtonOK(nullptr);
      ran = true;
      return true;
    });
    driver->Command(command::kWizardTable);
    EXPECT_TRUE(ran);
  }
  // The class dialog of the template, its list's row of that name chosen and OK pressed.
  void RunClassDialog(UINT templateId, int listId, const std::u16string& name) {
    CDialog* dialog = Frame()->GetClassDialog(templateId);
    ASSERT_NE(dialog, nullptr);
    dialog->ShowWindow(SW_SHOW);
    driver->Pump();
    CWnd* list = dialog->GetDlgItem(listId);
    const int count = static_cast<int>(list->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      std::u16string text(static_cast<size_t>(list->SendMessage(LB_GETTEXTLEN, i)) + 1, u'\0');
      list->SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      if (std::u16string(text.c_str()) == name) list->SendMessage(LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    driver->Pump();
  }

  // The command's style panel opened where its button would be, as a mouse resting there does.
  CTB_Base* ShowPanel(int commandId) {
    const RECT anchor{100, 100, 124, 122};
    Frame()->GetToolBars()->GetAssists()->ShowPanelFor(commandId, &anchor);
    driver->Pump();
    return Frame()->GetAssistPanel(commandId);
  }
  // A named colour picked in the command's colour panel, as a click on its cell does.
  void PickColour(int commandId, const char16_t* name) {
    auto* panel = dynamic_cast<CTB_Color*>(ShowPanel(commandId));
    ASSERT_NE(panel, nullptr);
    panel->m_picker.FillNamedColors();
    const CHtmlStr::CColAr& colours = panel->m_picker.Colours();
    int index = -1;
    for (int i = 0; i < colours.GetSize(); ++i)
      if (colours[i].name == name) index = i;
    ASSERT_GE(index, 0);
    panel->m_picker.SetChosenIndex(index);
    panel->m_picker.OnOK();
    driver->Pump();
  }
  // An animation between the panel's two styles attached to the chosen element, started by a
  // click on it: its handler goes into the element's start tag, which the page does not carry.
  void AttachAnimation() {
    CTB_Base* panel = ShowPanel(command::kAnimation);
    ASSERT_NE(dynamic_cast<CTB_Animation*>(panel), nullptr);
    panel->SetDlgItemText(CTB_Animation::IDC_FROM, u"width: 120px");
    panel->SetDlgItemText(CTB_Animation::IDC_TO, u"width: 300px");
    panel->SetDlgItemText(CTB_Animation::IDC_START_EVENT, u"onclick");
    HWND button = ::GetDlgItem(panel->GetSafeHwnd(), CTB_Animation::IDC_SET_START);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Animation::IDC_SET_START, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    driver->Pump();
  }
  // The first font of the font name panel's list chosen.
  void ChooseFirstFont() {
    CTB_Base* panel = ShowPanel(command::kFontName);
    ASSERT_NE(panel, nullptr);
    CDlgCombo fonts(*panel, CTB_Fontname::IDC_FONTS);
    ASSERT_TRUE(fonts);
    ASSERT_GT(fonts->GetCount(), 0);
    fonts->SetCurSel(0);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Fontname::IDC_FONTS, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(fonts->GetSafeHwnd()));
    driver->Pump();
  }

  // The table bar's button clicked.
  void TableBarCommand(UINT id) {
    auto* bar = dynamic_cast<CEditTableLive*>(Frame()->GetTableBar());
    ASSERT_NE(bar, nullptr);
    CWnd* button = bar->GetDlgItem(static_cast<int>(id));
    ASSERT_NE(button, nullptr) << id;
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    driver->Pump();
    EXPECT_TRUE(driver->Display()->ModalRecord().empty()) << "the bar found the table of the caret's cell";
  }
  // Table editing on and the cell chosen by a press and release in its middle, as the mouse
  // does: the caret stands in the cell and its table is the one the bar works on.
  void CaretInCell(const char16_t* id) {
    driver->Command(command::kTableGuiEdit);
    driver->Pump();
    Frame()->ActivateDesignPane();
    engine::Element* cell = Page()->elementById(id);
    ASSERT_NE(cell, nullptr);
    RECT r{};
    CElementPtr(static_cast<IHTMLElement*>(cell)).GetRect(r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(PageWindow(), &p);
    driver->Advance(1000);
    InjectMouseMove(p);
    InjectMouseButton(MouseButton::Left, true, p);
    driver->Pump();
    InjectMouseMove(POINT{p.x + 1, p.y});
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, POINT{p.x + 1, p.y});
    driver->Pump();
    driver->Display()->ClearModalRecord();
  }
  // The style paste dialog's definition text adopted over the design selection.
  void RunStyleDialog(const char16_t* definition) {
    driver->Command(command::kStylePaste);
    CStyleDialog* dialog = Frame()->GetStyleDialog();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 200 && !(dialog->Page() && dialog->Page()->elementById(u"ans_button")); ++i) driver->Advance(50);
    ASSERT_NE(dialog->Page()->elementById(u"ans_button"), nullptr);
    engine::Element* ans = dialog->Page()->elementById(u"ans");
    styletest::Forms(ans).setValue(ans, definition);
    styletest::Click(dialog->Page()->elementById(u"ans_button"));
    driver->Pump();
  }
  // The attribute dialog of the element at the source caret, one attribute with a value added
  // to the box and adopted.
  void RunAttributeDialog(const char16_t* attribute) {
    bool shown = false;
    modalstep::WhenModal<CAttrDialog>([&](CAttrDialog& d) {
      engine::Document* page = d.Page();
      engine::Element* ans = styletest::ReadyAnswerBox(page);
      if (!ans) return false;
      shown = true;
      styletest::Forms(ans).setValue(ans, styletest::Forms(ans).value(ans) + u"\n" + attribute);
      styletest::Click(page->elementById(u"ans_button"));
      return true;
    });
    driver->Command(command::kAttributeEdit);
    EXPECT_TRUE(shown);
  }

  // A number typed into the command's value slider, as the keys in its edit box do.
  void TypeInSlider(int commandId, const char16_t* number) {
    auto* slider = dynamic_cast<CTB_Slider*>(ShowPanel(commandId));
    ASSERT_NE(slider, nullptr);
    HWND edit = ::GetDlgItem(slider->GetSafeHwnd(), CTB_Slider::IDC_NUMBER);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, number);
    driver->Pump();
  }

  // The style clear command with its panel set to every style of the selection.
  void ClearAllStyles() {
    CTB_Base* panel = ShowPanel(command::kStyleClear);
    ASSERT_NE(dynamic_cast<CTB_StyleClear*>(panel), nullptr);
    panel->CheckDlgButton(CTB_StyleClear::IDC_PART, BST_UNCHECKED);
    panel->CheckDlgButton(CTB_StyleClear::IDC_ALL, BST_CHECKED);
    driver->Command(command::kStyleClear);
  }
  // The document type dialog answered with an older declaration.
  static INT_PTR ChooseOlderDoctype(CWnd*, int, CString& chosen) {
    chosen = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n";
    return IDOK;
  }
  void ChangeDoctype() {
    ScopedServiceOverride<DoctypeDialogRunner> dialog(g_doctypeDialog, &ChooseOlderDoctype);
    driver->Command(command::kInsertDoctype);
  }

  // The image map editor opened at the caret, one rectangle linked and OK pressed.
  void MakeImageMap() {
    driver->Command(command::kInsertClickableMap);
    driver->Pump();
    CClickMap1* window = Frame()->GetClickMap();
    ASSERT_NE(window, nullptr);
    CClickMap2& editor = window->GetEditor();
    ASSERT_TRUE(editor.IsWindowVisible());
    auto send = [&](int id, WORD code) {
      editor.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(editor.GetSafeHwnd(), id)));
      driver->Pump();
    };
    editor.SetDlgItemText(CClickMap2::IDC_IMAGE, u"pic.png");
    ::SendMessageW(::GetDlgItem(editor.GetSafeHwnd(), CClickMap2::IDC_SHAPE), CB_SETCURSEL, kMapShapeRect, 0);
    send(CClickMap2::IDC_SHAPE, CBN_SELENDOK);
    editor.SetDlgItemText(CClickMap2::IDC_LINK, u"a.html");
    send(CClickMap2::IDC_ADD, BN_CLICKED);
    send(IDOK, BN_CLICKED);
  }

  void RunCase(const Case& c) {
    SCOPED_TRACE(c.what);
    c.place();
    if (HasFatalFailure()) return;
    const std::u16string before = Source();
    // The edit's source regenerated element by element (a full update writes it otherwise).
    int regenerated = 0;
    CViewSync::Hooks& hooks = Frame()->GetViewSync().GetHooks();
    hooks.elementUpdated = [&](int, int) { ++regenerated; };
    c.edit();
    Settle();
    hooks.elementUpdated = nullptr;
    if (HasFatalFailure()) return;
    // An element regenerated twice (a key queued and committed as well) would be two steps.
    EXPECT_LE(regenerated, c.elements) << "the edit's source was regenerated more than once";
    const std::u16string after = Source();
    EXPECT_NE(after, before) << "the edit changed nothing";
    ExpectWhole(SourceOnOneLine(after));
    const LONG caret = SourceCaret();
    const std::string left = SourceOnOneLine(after.substr(0, static_cast<size_t>(caret)));
    const std::string right = SourceOnOneLine(after.substr(static_cast<size_t>(caret)));
    EXPECT_TRUE(left.ends_with(c.before)) << "before the caret: …" << left.substr(left.size() - std::min<size_t>(left.size(), 60));
    EXPECT_TRUE(right.starts_with(c.after)) << "after the caret: " << right.substr(0, 60) << "…";
    EXPECT_NE(SourceOnOneLine(after).find(c.shows), std::string::npos) << SourceOnOneLine(after);
    if (*c.gone) EXPECT_EQ(SourceOnOneLine(after).find(c.gone), std::string::npos) << SourceOnOneLine(after);

    CtrlKeyInSource('Z');
    EXPECT_EQ(SourceOnOneLine(Source()), SourceOnOneLine(before)) << "undo";
    EXPECT_TRUE(Source() == before) << "undo restores the source byte for byte";
    CtrlKeyInSource('R');
    EXPECT_TRUE(Source() == after) << "redo brings back the source after the edit: " << SourceOnOneLine(Source());
    // The design view takes the source as redo left it, for the next edit.
    driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady());
  }
};

TEST_F(EndToEndEditRoad, EveryEditLandsAtTheCaretAndIsOneUndoStep) {
  OpenPage(kRoadPage);
  ASSERT_FALSE(HasFatalFailure());
  Settle(3000);
  const auto nothing = [] {};
  const auto command = [this](UINT id) { return [this, id] { driver->Command(id); }; };
  const Case cases[] = {
      {"class paste", [&] { View()->SelectElement(El(u"c")); }, [&] { RunClassDialog(165, 1019, u"n"); }, "", ""},
      {"class clear", [&] { View()->SelectElement(El(u"c")); }, [&] { RunClassDialog(166, 1020, u"m"); }, "", ""},
      {"text dropped on the page", nothing,
       [&] { DropOnPage({{"text/plain;charset=utf-8", "ぶどう"}}, u"c", 0, 1); }, "", "", "ばぶどうなな"},
      {"HTML dropped on the page", nothing,
       [&] { DropOnPage({{"text/html", "<em>もも</em>"}}, u"c", 0, 1); }, "", "", "ば<em>もも</em>"},
      {"a line break at the design caret", [&] { ClickAt(u"t", 0, 3); }, command(command::kInsertLineBreak), "abc<br>",
       "def"},
      {"a second line break after the first", nothing, command(command::kInsertLineBreak), "abc<br><br>", "def"},
      {"a horizontal rule", nothing, command(command::kInsertHorizontalRule), "", "def"},
      {"a button", nothing, command(command::kInsertButton), "</button>", "def"},
      {"a heading", nothing, command(command::kInsertHeading), "", "def"},
      {"an inline frame", nothing, command(command::kInsertInlineFrame), "</iframe>", "def"},
      {"a centring", nothing, command(command::kInsertCentred), "<center></center>", "def"},
      {"a table", nothing, command(command::kInsertTable), "</table>", "def"},
      {"a list", nothing, command(command::kInsertList), "", "def"},
      {"a form", nothing, command(command::kInsertForm), "</form>", "def"},
      {"a style block", nothing, command(command::kInsertStyle), "</style>", "def"},
      {"the table wizard with its defaults", nothing, [&] { RunTableWizard(); }, "</table>", "def"},
      {"a character typed in the source", [&] { SourceCaretAt(u"d"); },
       [&] { driver->TypeText(driver->SourceWindow(), u"q"); }, "dq", "ef"},
      {"a character typed in the design view", [&] { ClickAt(u"a", 0, 1); },
       [&] { driver->TypeText(PageWindow(), u"x"); }, "", "", "りxんご"},
      {"Enter in the design view", [&] { ClickAt(u"a", 0, 2); }, [&] { driver->PressKey(PageWindow(), VK_RETURN); },
       "", ""},
      {"Backspace on a chosen element", [&] { View()->SelectElement(El(u"b")); },
       [&] { driver->PressKey(PageWindow(), VK_BACK); }, "", "", "<p id=\"c\"", "<p id=\"b\""},
      {"Delete on a chosen element", [&] { View()->SelectElement(El(u"d")); },
       [&] { driver->PressKey(PageWindow(), VK_DELETE); }, "", "", "", "<p id=\"d\""},
      {"a chosen element cut", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"a")); },
       command(command::kEditCut), "", ""},
      {"the cut element pasted before a chosen one",
       [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"c")); }, command(command::kEditPaste), "", "",
       "id=\"a\""},
      {"Ctrl+V at the design caret", [&] { ClickAt(u"t", 0, 0); }, [&] { CtrlKeyOnPage('V'); }, "", ""},
      {"a colour picked in the font colour panel", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"a")); },
       [&] { PickColour(command::kFontColour, u"blue"); }, "", "", "color: blue"},
      {"a font chosen in the font name panel", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"c")); },
       [&] { ChooseFirstFont(); }, "", "", "font-family"},
      {"a size typed into the font size slider", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"a")); },
       [&] { TypeInSlider(command::kFontSize, u"20"); }, "", "", "font-size: 20px"},
      {"every style of the selection cleared", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"a")); },
       [&] { ClearAllStyles(); }, "", "", "", "font-size: 20px"},
      {"a class renamed in the CSS window", nothing, [&] { Frame()->GetCssWindow()->RenameClass(u"n", u"q"); }, "", "",
       "class=\"q\"", "class=\"n\"", 3},
      {"an image map made at the source caret", [&] { SourceCaretBefore(u"</body>"); }, [&] { MakeImageMap(); }, "",
       "", "</map>"},
      {"a style adopted in the style dialog", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"c")); },
       [&] { RunStyleDialog(u"letter-spacing : 2px"); }, "", "<p id=\"c\"", "letter-spacing: 2px"},
      {"an attribute with a value added in the attribute dialog", [&] { SourceCaretBefore(u"なな"); },
       [&] { RunAttributeDialog(u"title=\"果物\""); }, "", "<p id=\"c\" class=\"k q\" style=\"", "title=\"果物\">"},
      {"a row inserted with the caret in a cell", [&] { CaretInCell(u"g1"); }, [&] { TableBarCommand(107); }, "", "",
       "<tr><td>&nbsp;</td></tr><tr><td id=\"g1\">"},
      {"a row deleted with the caret in a cell", [&] { CaretInCell(u"g2"); }, [&] { TableBarCommand(114); }, "", "",
       "いち</td></tr></table>"},
      {"a document type chosen in its dialog", [&] { SourceCaretBefore(u"</body>"); }, [&] { ChangeDoctype(); }, "", "",
       "<!DOCTYPE HTML PUBLIC", "<!DOCTYPE html>"},
      {"an animation attached in its panel", [&] { Frame()->ActivateDesignPane(); View()->SelectElement(El(u"a")); },
       // The element and the STYLE that takes the rule.
       [&] { AttachAnimation(); }, "", "", "onclick=\"this.style.animationName='animation1'\"", "", 2},
  };
  for (const Case& c : cases) {
    RunCase(c);
    if (HasFatalFailure()) return;
  }
  // The insertions stand in the order they were made, each after the one before.
  const std::string source = SourceOnOneLine(Source());
  size_t previous = source.find("abc<br><br>");
  for (const char* written : {"<hr", "</button>", "</iframe>", "<center>", "</table>", "</form>", "</style>", "</table>"}) {
    const size_t at = source.find(written, previous);
    EXPECT_NE(at, std::string::npos) << written << " after the one before in " << source;
    if (at != std::string::npos) previous = at;
  }
}

// The compatibility META a full update adds once the page is ready belongs to the text the
// update wrote: it joins the update's undo step, so that no undo comes back to the page without
// it, and the undo of the next edit comes back to the text with it byte for byte.
TEST_F(EndToEndEditRoad, TheMetaAnUpdateAddsJoinsTheUpdatesStep) {
  OpenPage("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>見本</title>\n</head>\n"
           "<body>\n<p id=\"p\">段落</p>\n</body>\n</html>\n",
           "meta.html");
  ASSERT_FALSE(HasFatalFailure());
  Settle(3000);
  const std::u16string updated = Source();
  ASSERT_NE(updated.find(u"x-ua-compatible"), std::u16string::npos) << Utf16ToUtf8(updated);
  SourceCaretBefore(u"段落");
  driver->TypeText(driver->SourceWindow(), u"q");
  Settle();
  ASSERT_NE(Source(), updated);
  CtrlKeyInSource('Z');
  EXPECT_TRUE(Source() == updated) << "undo of the typing: " << SourceOnOneLine(Source());
  CtrlKeyInSource('Z');
  EXPECT_TRUE(Source() == updated) << "nothing older than the update with its META: " << SourceOnOneLine(Source());
}

}  // namespace
