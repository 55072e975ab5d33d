// The edit torture: on pages of a corpus of real pages, opened by File > Open in one editor
// started as the program starts, a seeded random sequence of edits, each made where a random
// caret stands in one of the two views: typing, Enter, Backspace, Delete, paste, typing over a
// selection from the caret across elements and cutting it in the design view, Insert-menu
// commands, templates, wizards, class paste and clear, the table bar's row and column commands,
// colours picked in their panels, a width step, numbers typed into the font size and box model
// sliders, the style and attribute dialogs (from either view), a rule of the page's STYLE
// edited in the CSS window, a class renamed there, its rows moved or added and saved, an inline
// style taken into a class there, and image maps. After each edit, once the other view followed:
// - the source parses into a page with a BODY, and the design page's BODY is the source's;
// - undo in the source view gives back the source before the edit byte for byte, and redo the
//   source after it;
// - a word typed in the design view is the source's only change.
// At the end a save and a new opening of the page give back the same source.
//
// Each run takes a new seed and prints it; QV_TORTURE_SEED=<seed> repeats a run's edits, and
// QV_TORTURE_KIND=<name of an edit> makes every step one of that kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/AppNotify.h"
#include "design/DesignView.h"
#include "design/TableBehaviors.h"
#include "element/ElementPtr.h"
#include "insert/WizList.h"
#include "panels/Assists.h"
#include "panels/TB_BoxModel.h"
#include "panels/TB_Color.h"
#include "panels/TB_FontsizeUp.h"
#include "panels/TB_Slider.h"
#include "insert/WizTable.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tables/ClickMap1.h"
#include "tables/ClickMap2.h"
#include "tables/ClickMapArea.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/support/OpenAnswers.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/IStyleEditors.h"

namespace {

namespace fs = std::filesystem;

// Pages of several authors and generators: documentation, hand-written pages with forms,
// tables, lists, flex and grid layouts, Japanese pages in their legacy charsets, and an XHTML
// page in ISO-8859-1, which cannot hold the Japanese text the insertion commands write.
const char* const kTorturePages[] = {
    "pages/The-Closure-API.html", "pages/Index.html",          "pages/users-and-groups.html",
    "layout/grid.html",           "toolkit/article.html",      "toolkit/contact.html",
    "toolkit/dialog.html",        "toolkit/schedule.html",     "toolkit/structure.html",
    "layout/docs.html",           "layout/japanese.html",      "layout/tables.html",
    "layout/form.html",           "layout/flex.html",          "layout/manual.html",
    "layout/retro.html",          "layout/line-breaks.html",   "tables/sections-and-nesting.html",
    "app/page-utf8.html",         "app/page-shift_jis.html",   "app/page-euc-jp.html",
    "app/page-iso-2022-jp.html",  "pages/libxslt-templates.html",
};
constexpr int kStepsPerPage = 3;
// Pages a run edits, taken at random from the list (QV_TORTURE_PAGES=all edits every one): an
// opening and a save cost the most, and the whole run must stay short.
constexpr int kPagesPerRun = 6;

std::string TortureRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// QV_TORTURE_SEED when it is set (decimal, or hexadecimal after 0x), else one new seed for the
// run, the same for every page.
unsigned TortureSeed() {
  static const unsigned seed = [] {
    if (const char* given = std::getenv("QV_TORTURE_SEED"); given && *given)
      return static_cast<unsigned>(std::strtoul(given, nullptr, 0));
    return static_cast<unsigned>(std::random_device{}());
  }();
  return seed;
}

// Whether the run edits the page: one of kPagesPerRun drawn with the run's seed, or every page
// when QV_TORTURE_PAGES=all.
bool PageOfThisRun(const char* page) {
  if (const char* pages = std::getenv("QV_TORTURE_PAGES"); pages && std::string(pages) == "all") return true;
  std::vector<const char*> drawn(std::begin(kTorturePages), std::end(kTorturePages));
  std::mt19937 random(TortureSeed());
  std::shuffle(drawn.begin(), drawn.end(), random);
  drawn.resize(kPagesPerRun);
  return std::find(drawn.begin(), drawn.end(), page) != drawn.end();
}

// The compatibility META as a page written anew from the design view spells it: the opening
// writes it '<META content='IE=edge' ...>', but a page whose edits the parser rearranged is
// shown on its next opening as the design view writes it, '<meta content="IE=edge" ...>'
// (every other byte must be the same).
std::u16string CompatibilityMetaAsReopened(std::u16string text) {
  const std::u16string added = u"<META content='IE=edge' http-equiv='x-ua-compatible'>";
  const std::u16string reopened = u"<meta content=\"IE=edge\" http-equiv=\"x-ua-compatible\">";
  for (size_t at = text.find(added); at != std::u16string::npos; at = text.find(added, at))
    text.replace(at, added.size(), reopened);
  return text;
}

// The text as a save writes it into a page in ISO-8859-1: every character the charset cannot
// hold (the Japanese text the insertions write) as a decimal character reference, which the
// next opening shows as written.
std::u16string AsSavedInLatin1(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c <= 0xFF) {
      out += c;
      continue;
    }
    out += u"&#" + Utf8ToUtf16(std::to_string(static_cast<unsigned>(c))) + u";";
  }
  return out;
}

std::string OneLine(std::u16string text, size_t at, size_t around) {
  const size_t from = at > around ? at - around : 0;
  text = text.substr(from, 2 * around);
  std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  return Utf16ToUtf8(text);
}

// Where two texts first differ, shown with what stands around it on each side.
std::string FirstDifference(const std::u16string& expected, const std::u16string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return "at " + std::to_string(at) + "\n  expected: …" + OneLine(expected, at, 60) + "…\n  actual:   …" +
         OneLine(actual, at, 60) + "…";
}

// The style and attribute dialogs, answered as a user who adds a value to what the dialog shows
// and presses OK: the CSS window's style editor with `answer` when it is set, else with the
// declarations given and one more; the attribute dialog with the attributes given and a title.
class TortureStyleEditor : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd*, IBarsAndPanels*, const CString& initial, CString& result) override {
    if (!answer.IsEmpty()) {
      result = answer;
    } else {
      result = initial;
      result.Replace(u"\r\n", u";");
      result += result.IsEmpty() ? u"color:teal" : u";color:teal";
    }
    return IDOK;
  }
  INT_PTR EditStyleProperty(CWnd*, IBarsAndPanels*, const CString&, CString&) override { return IDCANCEL; }
  INT_PTR EditAttributes(CWnd*, const CStringArray&, const CStringArray& names, const CStringArray& values,
                         CString& result) override {
    result.Empty();
    for (INT_PTR i = 0; i < names.GetSize() && i < values.GetSize(); ++i) {
      if (names[i].CompareNoCase(u"title") == 0) continue;
      CString value = values[i];
      value.Replace(u"\"", u"&quot;");
      result += names[i] + u"=\"" + value + u"\" ";
    }
    result += u"title=\"qz\"";
    return IDOK;
  }
  INT_PTR EditAttributeValue(CWnd*, const CString&, CString&) override { return IDCANCEL; }
  CString answer;
};

// The command that opens the CSS window.
constexpr UINT kCssWindowCommand = 32879;
// The edit whose caret stands in an element with a style attribute.
constexpr char kInlineStyleTaken[] = "CSS window: inline style taken";

class EndToEndEditTorture : public EndToEndSharedPageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  using Random = std::mt19937;

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

  HWND PageWindow() const { return View()->GetDocumentView()->window(); }
  // The window of the view the step's caret stands in.
  HWND Target() const { return m_inDesign ? PageWindow() : driver->SourceWindow(); }

  // Lets the editor's clock run with its threads (colouring, completion) working meanwhile,
  // past the second after which an edit reaches the other view; then, when the views are still
  // out of step, the full update their signal asks for, as the user presses it. The signal's
  // state is kept for the report.
  void Settle(int ms = 1200) {
    for (int ran = 0; ran < ms; ran += 100) {
      driver->Advance(100, 50);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_state = driver->SyncState();
    if (m_state == 1) driver->Command(command::kUpdateAllDesignToSource);
    if (m_state == 2 || m_state == 3) driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady(10000)) << "the views did not come into step (state " << driver->SyncState() << ")";
    // The colouring thread, which an update from the source waits for, takes real time, much
    // of it on a busy machine: up to 15 seconds of it for the design page to follow.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (CanonicalBody(Page()) != CanonicalBodyOfText(Source()) && std::chrono::steady_clock::now() < until) {
      driver->Advance(100, 50);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void CtrlKeyIn(HWND window, UINT vk) {
    ::SetFocus(window);
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }

  // Offsets of the source's BODY text (between a '>' and the next '<', not blank, outside
  // SCRIPT, STYLE, TEXTAREA and character references), where a caret in the text stands.
  std::vector<LONG> SourceTextPositions() const {
    const std::u16string text = Source();
    std::vector<LONG> positions;
    std::u16string lower = text;
    for (char16_t& c : lower)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    const size_t body = lower.find(u"<body");
    if (body == std::u16string::npos) return positions;
    bool inText = false, inRaw = false, inReference = false;
    for (size_t i = body; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'<') {
        if (inRaw && lower.compare(i, 2, u"</") != 0) continue;
        inText = false;
        inRaw = lower.compare(i, 7, u"<script") == 0 || lower.compare(i, 6, u"<style") == 0 ||
                lower.compare(i, 9, u"<textarea") == 0;
        continue;
      }
      if (c == u'>') {
        inText = !inRaw;
        continue;
      }
      if (c == u'&') inReference = true;
      if (inText && !inReference && c > u' ') positions.push_back(static_cast<LONG>(i));
      if (c == u';' || c <= u' ') inReference = false;
    }
    return positions;
  }

  // The caret put at a random place of the page's text in one of the two views; false when the
  // view has no text to put it into.
  bool PlaceCaret(bool design, std::string& where) {
    if (design) {
      engine::Document* page = Page();
      if (!page || !page->body()) return false;
      std::vector<engine::Node*> texts;
      CollectTextNodes(page->body(), texts, true);
      // A table command acts on the cell the caret stands in.
      if (m_inCell) std::erase_if(texts, [](engine::Node* text) { return !CellOf(text); });
      // The CSS window takes the inline style of the element at the caret.
      if (m_inStyled) std::erase_if(texts, [](engine::Node* text) { return !HasStyleAttribute(text); });
      if (texts.empty()) return false;
      engine::Node* text = texts[static_cast<size_t>(Pick(static_cast<int>(texts.size())))];
      const LONG offset = Pick(static_cast<int>(text->data().size()) + 1);
      CaretIntoText(text, offset);
      where = "design text \"" + Utf16ToUtf8(text->data().substr(0, 20)) + "\" at " + std::to_string(offset);
      return true;
    }
    const std::vector<LONG> positions = SourceTextPositions();
    if (positions.empty()) return false;
    const LONG at = positions[static_cast<size_t>(Pick(static_cast<int>(positions.size())))];
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    driver->SourceEdit()->SetSel(at, at);
    driver->Pump();
    where = "source offset " + std::to_string(at) + " …" + OneLine(Source(), static_cast<size_t>(at), 12) + "…";
    return true;
  }

  // The design selection from the caret to a place at most `texts` texts further on, across
  // elements and paragraphs (0: in the caret's text), as a drag makes it. False when the caret
  // stands in no text of the page.
  bool SelectOnFromDesignCaret(int texts) {
    CComPtr<IHTMLDOMRange> range;
    View()->GetSelectionRange(&range);
    if (!range) return false;
    CComPtr<IHTMLDOMNode> start;
    LONG offset = 0;
    range->get_startContainer(&start);
    range->get_startOffset(&offset);
    std::vector<engine::Node*> all;
    CollectTextNodes(Page()->body(), all, true);
    const auto at = std::find(all.begin(), all.end(), engine::Node::FromUnknown(start));
    if (at == all.end()) return false;
    const size_t first = static_cast<size_t>(at - all.begin());
    const size_t last = std::min(all.size() - 1, first + static_cast<size_t>(Pick(texts + 1)));
    engine::Node* end = all[last];
    const LONG size = static_cast<LONG>(end->data().size());
    const LONG endOffset = last == first ? offset + Pick(static_cast<int>(size - offset) + 1) : Pick(static_cast<int>(size) + 1);
    range->setEnd(static_cast<IHTMLDOMNode*>(end), endOffset);
    View()->SetSelectionRange(range);
    ::SetFocus(PageWindow());
    driver->Pump();
    return true;
  }

  // A few characters of the source text after the caret copied, and pasted after them.
  void CopyAndPaste() {
    CRichSView* edit = driver->SourceEdit();
    LONG at = 0, end = 0;
    edit->GetSel(at, end);
    const std::u16string text = Source();
    LONG to = at;
    while (to < at + 6 && static_cast<size_t>(to) < text.size() && text[static_cast<size_t>(to)] != u'<' &&
           text[static_cast<size_t>(to)] != u'&')
      ++to;
    edit->SetSel(at, to);
    CtrlKeyIn(driver->SourceWindow(), 'C');
    edit->SetSel(to, to);
    CtrlKeyIn(driver->SourceWindow(), 'V');
  }

  // The class dialog of the template: its list's first row chosen and OK pressed.
  void RunClassDialog(UINT templateId, int listId) {
    CDialog* dialog = Frame()->GetClassDialog(templateId);
    ASSERT_NE(dialog, nullptr);
    dialog->ShowWindow(SW_SHOW);
    driver->Pump();
    CWnd* list = dialog->GetDlgItem(listId);
    if (list->SendMessage(LB_GETCOUNT) > 0) list->SendMessage(LB_SETSEL, TRUE, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    driver->Pump();
  }

  // The wizard the command opens, answered with its defaults (its OK once its page is ready).
  template <class Wizard>
  void RunWizard(UINT id) {
    bool ran = false;
    modalstep::WhenModal<Wizard>([&](Wizard& wizard) {
      engine::DocumentView* view = wizard.GetDocumentView();
      engine::Document* page = view ? view->document() : nullptr;
      if (!page || page->readyState() != u"complete" || !page->elementById(u"ButtonOK")) return false;
      wizard.OnButtonOK(nullptr);
      ran = true;
      return true;
    });
    driver->Command(id);
    if (!ran) modalstep::Forget();
    EXPECT_TRUE(ran) << "the wizard did not open";
  }

  // The table cell that holds the node, or null.
  static engine::Element* CellOf(engine::Node* node) {
    for (engine::Node* up = node; up; up = up->parent())
      if (engine::Element* element = up->asElement(); element && (element->is(u"td") || element->is(u"th")))
        return element;
    return nullptr;
  }

  // Whether the element the text stands in has a style attribute.
  static bool HasStyleAttribute(engine::Node* text) {
    const engine::Node* parent = text->parent();
    const engine::Element* element = parent ? parent->asElement() : nullptr;
    return element && !element->attribute(u"style").empty();
  }

  // The table bar shown, the caret's cell chosen with a click of the mouse, the bar's button
  // pressed, and the bar hidden again.
  void TableCommand(UINT id) {
    CComPtr<IHTMLDOMRange> range;
    View()->GetSelectionRange(&range);
    CComPtr<IHTMLDOMNode> container;
    if (range) range->get_startContainer(&container);
    engine::Element* cell = CellOf(dynamic_cast<engine::Node*>(static_cast<IHTMLDOMNode*>(container)));
    ASSERT_NE(cell, nullptr) << "the caret is in no cell";
    driver->Command(command::kTableGuiEdit);
    driver->Pump();
    ITableBar* bar = Frame()->GetTableBar();
    ASSERT_TRUE(bar && bar->IsShown()) << "the table bar did not show";
    const CElementPtr element(static_cast<IHTMLElement*>(cell));
    element.ScrollIntoView();
    driver->Pump();
    RECT r{};
    element.GetRect(r);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(PageWindow(), &at);
    driver->Advance(1000);
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
    bar->OnCommand(id);
    driver->Pump();
    bar->HideBar();
    driver->Pump();
  }

  // A click in the page away from every panel: the panels hide, and a panel that changed the
  // page records its step.
  void ClickAwayFromPanels() {
    RECT page{};
    ::GetWindowRect(PageWindow(), &page);
    const POINT away{page.right - 20, page.bottom - 20};
    InjectMouseMove(away);
    InjectMouseButton(MouseButton::Left, true, away);
    InjectMouseButton(MouseButton::Left, false, away);
    driver->Pump();
  }

  CTB_Base* ShowPanel(UINT commandId) {
    const RECT anchor{100, 100, 124, 122};
    Frame()->GetToolBars()->GetAssists()->ShowPanelFor(static_cast<int>(commandId), &anchor);
    driver->Pump();
    return Frame()->GetAssistPanel(static_cast<int>(commandId));
  }

  // Types a number into a panel's edit as the user does, the edit holding the focus.
  void TypeNumber(CWnd& panel, int editId, const char16_t* text) {
    HWND edit = ::GetDlgItem(panel.GetSafeHwnd(), editId);
    ASSERT_NE(edit, nullptr) << "the panel has no number to type into";
    ::SetFocus(edit);
    ::SetWindowTextW(edit, text);
    driver->Pump();
  }

  // The colour panel of the command opened, a named colour picked in it as a click on its cell
  // does, and the panel hidden.
  void PanelColour(UINT commandId, const char16_t* name) {
    auto* panel = dynamic_cast<CTB_Color*>(ShowPanel(commandId));
    ASSERT_NE(panel, nullptr) << "the colour panel did not open";
    panel->m_picker.FillNamedColors();
    const CHtmlStr::CColAr& colours = panel->m_picker.Colours();
    int index = -1;
    for (int i = 0; i < colours.GetSize(); ++i)
      if (colours[i].name == name) index = i;
    ASSERT_GE(index, 0) << Utf16ToUtf8(name);
    panel->m_picker.SetChosenIndex(index);
    panel->m_picker.OnOK();
    driver->Pump();
    ClickAwayFromPanels();
  }

  // A step command's panel given an amount, its button pressed, and the panel hidden.
  void PanelStep(UINT commandId, const char16_t* amount) {
    CTB_Base* panel = ShowPanel(commandId);
    ASSERT_NE(panel, nullptr) << "the step panel did not open";
    panel->SetDlgItemText(CTB_FontsizeUp::IDC_AMOUNT, amount);
    driver->Command(commandId);
    ClickAwayFromPanels();
  }

  // A number typed into a slider panel (the box model's slider bound to the measure of
  // `measure`, when it is set), and the panel hidden.
  void PanelSlider(UINT commandId, int measure, const char16_t* typed) {
    CTB_Base* panel = ShowPanel(commandId);
    ASSERT_NE(panel, nullptr) << "the slider panel did not open";
    CWnd* slider = panel;
    if (measure >= 0) {
      auto* box = dynamic_cast<CTB_BoxModel*>(panel);
      ASSERT_NE(box, nullptr);
      CDlgBn* button = box->FindButton(measure);
      ASSERT_NE(button, nullptr);
      ::PostMessageW(box->GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(APN_BUTTON_HOVER), button->GetValue());
      driver->Pump();
      ASSERT_TRUE(box->m_slider.IsWindowVisible()) << "the box model's slider did not open";
      slider = &box->m_slider;
    }
    TypeNumber(*slider, CTB_Slider::IDC_NUMBER, typed);
    ClickAwayFromPanels();
  }

  // The CSS window opened, `act` run on it, and the window closed.
  void WithCssWindow(const std::function<void(CCss&)>& act) {
    driver->Command(kCssWindowCommand);
    driver->Pump();
    CCss* css = Frame()->GetCssWindow();
    ASSERT_TRUE(css && css->m_hWnd && css->IsWindowVisible()) << "the CSS window did not open";
    act(*css);
    driver->Pump();
    css->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    driver->Pump();
  }

  // The first class a selector of the page's own STYLE names, or empty.
  static CString FirstClassOfPageStyle(CCss& css) {
    CListCtrl& rows = css.GetUpperList()->GetListCtrl();
    for (int r = 0; r < rows.GetItemCount(); ++r) {
      if (!rows.GetItemText(r, kColHref).IsEmpty() ||
          CCssListText::KindOf(rows.GetItemText(r, kColAt)) != CCssListText::kPlainRule)
        continue;
      const CString selector = rows.GetItemText(r, kColSel);
      const int dot = selector.Find(u'.');
      if (dot < 0) continue;
      int end = dot + 1;
      while (end < selector.GetLength() && (iswalnum(selector[end]) || selector[end] == u'-' || selector[end] == u'_'))
        ++end;
      if (end > dot + 1) return selector.Mid(dot + 1, end - dot - 1);
    }
    return CString();
  }

  // The CSS window opened, the first rule of the page's own STYLE given a declaration more in
  // the style editor, the window's save, and the window closed.
  void CssWindowEdit() {
    driver->Command(kCssWindowCommand);
    driver->Pump();
    CCss* css = Frame()->GetCssWindow();
    ASSERT_TRUE(css && css->m_hWnd && css->IsWindowVisible()) << "the CSS window did not open";
    CListCtrl& rows = css->GetUpperList()->GetListCtrl();
    int row = -1;
    for (int r = 0; r < rows.GetItemCount() && row < 0; ++r)
      if (rows.GetItemText(r, kColHref).IsEmpty() &&
          CCssListText::KindOf(rows.GetItemText(r, kColAt)) == CCssListText::kPlainRule)
        row = r;
    if (row >= 0) {
      TortureStyleEditor editor;
      editor.answer = rows.GetItemText(row, kColRule) + u"\r\ncolor:teal";
      ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editor);
      css->GetUpperList()->EditCell(row, kColRule);
      css->SendMessage(WM_COMMAND, command::kCssSave);
      driver->Pump();
    }
    css->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    driver->Pump();
  }

  // The rows of plain rules of the page's own STYLE in the CSS window's upper list.
  static std::vector<int> PageRuleRows(CCss& css) {
    CListCtrl& rows = css.GetUpperList()->GetListCtrl();
    std::vector<int> found;
    for (int r = 0; r < rows.GetItemCount(); ++r)
      if (rows.GetItemText(r, kColHref).IsEmpty() &&
          CCssListText::KindOf(rows.GetItemText(r, kColAt)) == CCssListText::kPlainRule)
        found.push_back(r);
    return found;
  }

  // Only that row of the upper list selected (none for -1).
  static void SelectOnlyRow(CCss& css, int row) {
    CListCtrl& rows = css.GetUpperList()->GetListCtrl();
    for (int r = 0; r < rows.GetItemCount(); ++r) rows.SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }

  // In the CSS window, the first rule of the page's own STYLE cut and pasted after the second,
  // and the window's save.
  void CssWindowRowsMoved() {
    WithCssWindow([this](CCss& css) {
      const std::vector<int> rows = PageRuleRows(css);
      if (rows.size() < 2) return;
      CCssListView1& upper = *css.GetUpperList();
      SelectOnlyRow(css, rows[0]);
      upper.CutSelectedRows();
      driver->Pump();
      // The cut took one row before the second rule: the row after that rule is where the
      // second used to be; past the last row the paste appends.
      SelectOnlyRow(css, rows[1] < upper.GetListCtrl().GetItemCount() ? rows[1] : -1);
      upper.Paste();
      driver->Pump();
      css.SendMessage(WM_COMMAND, command::kCssSave);
    });
  }

  // In the CSS window, a row inserted before the first rule of the page's own STYLE (at the
  // end without one), given a selector and a declaration, and the window's save.
  void CssWindowRowInserted(int step) {
    WithCssWindow([this, step](CCss& css) {
      const std::vector<int> rows = PageRuleRows(css);
      const int row = rows.empty() ? css.GetUpperList()->GetListCtrl().GetItemCount() : rows[0];
      SelectOnlyRow(css, rows.empty() ? -1 : row);
      css.SendMessage(WM_COMMAND, command::kCssInsertRow);
      driver->Pump();
      CListCtrl& list = css.GetUpperList()->GetListCtrl();
      list.SetItemText(row, kColSel, (u".qz-row" + Utf8ToUtf16(std::to_string(step))).c_str());
      TortureStyleEditor editor;
      editor.answer = u"color:teal";
      ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editor);
      css.GetUpperList()->EditCell(row, kColRule);
      css.SendMessage(WM_COMMAND, command::kCssSave);
    });
  }

  // The CSS window's suction of the inline style of the element at the design caret, its
  // dialog answered with the class name it proposes.
  void CssWindowInlineStyleTaken() {
    struct Accept : IStyleSuctionDialog {
      INT_PTR Run(CWnd*, const CStrArray&, CString&, CString&) override { return IDOK; }
    } accept;
    ScopedServiceOverride<IStyleSuctionDialog*> slot(g_styleSuctionDialog, &accept);
    WithCssWindow([](CCss& css) { css.SendMessage(WM_COMMAND, command::kCssSuckInline); });
  }

  // The image map editor opened at the caret, a picture named, one rectangle area linked, and
  // OK pressed.
  void InsertImageMap() {
    driver->Command(command::kInsertClickableMap);
    driver->Pump();
    CClickMap2& editor = Frame()->GetClickMap()->GetEditor();
    ASSERT_TRUE(editor.IsWindowVisible()) << "the image map editor did not open";
    const auto click = [&](int id) {
      editor.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(::GetDlgItem(editor.GetSafeHwnd(), id)));
      driver->Pump();
    };
    editor.SetDlgItemText(CClickMap2::IDC_IMAGE, u"pic.png");
    HWND shape = ::GetDlgItem(editor.GetSafeHwnd(), CClickMap2::IDC_SHAPE);
    ::SendMessageW(shape, CB_SETCURSEL, kMapShapeRect, 0);
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(CClickMap2::IDC_SHAPE, CBN_SELENDOK), reinterpret_cast<LPARAM>(shape));
    editor.SetDlgItemText(CClickMap2::IDC_LINK, u"a.html");
    click(CClickMap2::IDC_ADD);
    click(IDOK);
  }

  struct Edit {
    const char* what;
    bool design;  // made in the design view, else in the source view
    std::function<void(EndToEndEditTorture&, int step)> make;
  };

  static std::vector<Edit> Edits() {
    const auto key = [](UINT vk) {
      return [vk](EndToEndEditTorture& t, int) {
        t.driver->PressKey(t.Target(), vk);
      };
    };
    const auto type = [](EndToEndEditTorture& t, int step) {
      t.driver->TypeText(t.Target(), u"qz" + Utf8ToUtf16(std::to_string(step)) + u"k");
    };
    const auto command = [](UINT id) { return [id](EndToEndEditTorture& t, int) { t.driver->Command(id); }; };
    std::vector<Edit> edits = {
        {"typing in the source", false, type},
        {"typing in the design view", true, type},
        {"Enter in the source", false, key(VK_RETURN)},
        {"Enter in the design view", true, key(VK_RETURN)},
        {"Delete in the design view", true, key(VK_DELETE)},
        {"Backspace in the design view", true, key(VK_BACK)},
        {"Backspace in the source", false, key(VK_BACK)},
        {"Delete in the source", false, key(VK_DELETE)},
        {"copy and paste in the source", false, [](EndToEndEditTorture& t, int) { t.CopyAndPaste(); }},
        {"typing over a selection in the design view", true,
         [type](EndToEndEditTorture& t, int step) {
           if (t.SelectOnFromDesignCaret(3)) type(t, step);
         }},
        {"cut in the design view", true,
         [](EndToEndEditTorture& t, int) {
           if (t.SelectOnFromDesignCaret(1)) t.CtrlKeyIn(t.Target(), 'X');
         }},
    };
    const struct {
      const char* what;
      UINT id;
    } commands[] = {
        {"line break", command::kInsertLineBreak},
        {"horizontal rule", command::kInsertHorizontalRule},
        {"button", command::kInsertButton},
        {"heading", command::kInsertHeading},
        {"inline frame", command::kInsertInlineFrame},
        {"centring", command::kInsertCentred},
        {"table", command::kInsertTable},
        {"list", command::kInsertList},
        {"form", command::kInsertForm},
        {"style block", command::kInsertStyle},
    };
    for (const auto& c : commands) edits.push_back({c.what, false, command(c.id)});
    for (const auto& c : commands) edits.push_back({c.what, true, command(c.id)});
    for (UINT id : {command::kTemplateNumberedList, command::kTemplateDiscList, command::kTemplateRowByTable,
                    command::kTemplateColumns, command::kTemplateComboBox})
      edits.push_back({"source template", false, command(id)});
    for (UINT id : {command::kTemplateRedDotList, command::kTemplateRowByListTable, command::kTemplateRowByFlexBox,
                    command::kTemplateRowByInlineBlock})
      edits.push_back({"design template", true, command(id)});
    edits.push_back({"class paste", true, [](EndToEndEditTorture& t, int) { t.RunClassDialog(165, 1019); }});
    edits.push_back({"class clear", true, [](EndToEndEditTorture& t, int) { t.RunClassDialog(166, 1020); }});
    for (const auto& c : {std::pair{"table: row insertion", 107u}, std::pair{"table: column insertion", 106u},
                          std::pair{"table: row deletion", 114u}, std::pair{"table: column deletion", 113u}}) {
      const UINT id = c.second;
      edits.push_back({c.first, true, [id](EndToEndEditTorture& t, int) { t.TableCommand(id); }});
    }
    // The fixed style buttons: at a caret they style the element around it.
    edits.push_back({"bold", true, command(command::kBold)});
    edits.push_back({"text centred", true, command(command::kAlignCenter)});
    edits.push_back({"panel: background colour", true,
                     [](EndToEndEditTorture& t, int) { t.PanelColour(command::kBackgroundColour, u"lime"); }});
    edits.push_back({"panel: text colour", true,
                     [](EndToEndEditTorture& t, int) { t.PanelColour(command::kFontColour, u"blue"); }});
    edits.push_back({"panel: width step", true,
                     [](EndToEndEditTorture& t, int) { t.PanelStep(command::kWidthUp, u"10"); }});
    edits.push_back({"panel: font size", true,
                     [](EndToEndEditTorture& t, int step) {
                       t.PanelSlider(command::kFontSize, -1, Utf8ToUtf16(std::to_string(20 + step)).c_str());
                     }});
    edits.push_back({"panel: box model", true,
                     [](EndToEndEditTorture& t, int) { t.PanelSlider(command::kBoxModel, 4, u"12"); }});
    for (const auto& c : {std::pair{"style dialog", command::kStyleEdit}, std::pair{"attribute dialog", command::kAttributeEdit}}) {
      const UINT id = c.second;
      for (bool design : {false, true})
        edits.push_back({c.first, design, [id](EndToEndEditTorture& t, int) {
                           TortureStyleEditor editor;
                           ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editor);
                           t.driver->Command(id);
                         }});
    }
    edits.push_back({"CSS window edit", false, [](EndToEndEditTorture& t, int) { t.CssWindowEdit(); }});
    edits.push_back({"CSS window: class renamed", false, [](EndToEndEditTorture& t, int) {
                       t.WithCssWindow([](CCss& css) {
                         const CString name = FirstClassOfPageStyle(css);
                         if (!name.IsEmpty()) css.RenameClass(name, name + u"-qz");
                       });
                     }});
    edits.push_back({"CSS window: rows cut, pasted and saved", false,
                     [](EndToEndEditTorture& t, int) { t.CssWindowRowsMoved(); }});
    edits.push_back({"CSS window: row inserted and saved", false,
                     [](EndToEndEditTorture& t, int step) { t.CssWindowRowInserted(step); }});
    edits.push_back({kInlineStyleTaken, true, [](EndToEndEditTorture& t, int) { t.CssWindowInlineStyleTaken(); }});
    edits.push_back({"image map", false, [](EndToEndEditTorture& t, int) { t.InsertImageMap(); }});
    edits.push_back({"table wizard", false,
                     [](EndToEndEditTorture& t, int) { t.RunWizard<CWizTable>(command::kWizardTable); }});
    edits.push_back({"list wizard", false,
                     [](EndToEndEditTorture& t, int) { t.RunWizard<CWizList>(command::kWizardList); }});
    return edits;
  }

  // A word typed in the design view is all that changes in the source: the text around it
  // keeps the file's references, the elements around it their tags and lines. (The page may
  // turn blanks of the text it went into into others, a space into a no-break space.)
  void ExpectOnlyTheWordAdded(const std::u16string& before, const std::u16string& after, const std::u16string& word) {
    if (after == before) return;
    size_t at = 0, back = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    while (back < std::min(before.size(), after.size()) - at &&
           before[before.size() - 1 - back] == after[after.size() - 1 - back])
      ++back;
    const auto blankless = [](std::u16string text) {
      for (size_t nbsp = text.find(u"&nbsp;"); nbsp != std::u16string::npos; nbsp = text.find(u"&nbsp;"))
        text.erase(nbsp, 6);
      std::erase_if(text, [](char16_t c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\u00a0'; });
      return text;
    };
    // The word goes in where the two first differ or up to its length before (typed beside
    // a letter of its own).
    bool inserted = false;
    for (size_t from = at >= word.size() ? at - word.size() : 0; from <= at && !inserted; ++from)
      inserted = after.compare(from, word.size(), word) == 0 &&
                 after.substr(0, from) + after.substr(from + word.size()) == before;
    const std::u16string was = before.substr(at, before.size() - back - at);
    std::u16string is = blankless(after.substr(at, after.size() - back - at));
    const size_t typed = is.find(word);
    if (typed != std::u16string::npos) is.erase(typed, word.size());
    EXPECT_TRUE(inserted || (typed != std::u16string::npos && is == blankless(was) &&
                             was.find_first_of(u"<>") == std::u16string::npos))
        << "more than the word changed: " << FirstDifference(before, after) << "\n  up to " << before.size() - back
        << ": …" << OneLine(before, before.size() - back, 60) << "…";
  }

  // Makes the edit where the caret stands and checks it: the design page is the source's once
  // the views came into step, undo gives back the source before it byte for byte, redo the
  // source after it, and the page follows the redone source.
  void MakeAndCheck(const Edit& edit, int step) {
    const std::u16string before = Source();
    edit.make(*this, step);
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string after = Source();
    ASSERT_NE(CanonicalBodyOfText(after), u"") << "the source has no BODY";
    ASSERT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(after)) << "the design page is not the source's (signal state " << m_state << ")";
    if (after == before) {  // nothing changed, so nothing to undo
      std::cout << "    the source did not change" << std::endl;
      return;
    }
    CtrlKeyIn(driver->SourceWindow(), 'Z');
    ASSERT_TRUE(Source() == before) << "undo: " << FirstDifference(before, Source());
    CtrlKeyIn(driver->SourceWindow(), 'R');
    ASSERT_TRUE(Source() == after) << "redo: " << FirstDifference(after, Source());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source())) << "the design page after redo";
  }

  Random m_random;
  bool m_inDesign = false;
  bool m_inCell = false;  // the step's caret stands in a table cell
  bool m_inStyled = false;  // the step's caret stands in an element with a style attribute
  int m_state = 0;  // the synchronisation signal's state once the last edit had settled
};

TEST_P(EndToEndEditTorture, RandomEditsStayWholeUndoByteForByteAndSurviveASave) {
  const std::string name = GetParam();
  if (!PageOfThisRun(GetParam())) GTEST_SKIP() << "not drawn for this run (QV_TORTURE_PAGES=all edits every page)";
  const unsigned seed = TortureSeed() + static_cast<unsigned>(std::hash<std::string>{}(name));
  std::cout << "[   SEED   ] " << name << ": QV_TORTURE_SEED=" << TortureSeed() << " repeats this run" << std::endl;
  SCOPED_TRACE("QV_TORTURE_SEED=" + std::to_string(TortureSeed()) + " repeats this run");
  m_random.seed(seed);

  WritePage("qv-edit-torture", TortureRead(fs::path(QV_FIXTURES) / name));
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());

  std::vector<Edit> edits = Edits();
  // QV_TORTURE_KIND=<name> makes every step an edit of that name ("image map", "Backspace in
  // the source"), to repeat a fault of one kind.
  if (const char* kind = std::getenv("QV_TORTURE_KIND"); kind && *kind) {
    std::erase_if(edits, [kind](const Edit& e) { return std::string(e.what) != kind; });
    ASSERT_FALSE(edits.empty()) << "no edit is named " << kind;
  }
  for (int step = 0; step < kStepsPerPage; ++step) {
    const Edit& edit = edits[static_cast<size_t>(Pick(static_cast<int>(edits.size())))];
    std::string where;
    m_inDesign = edit.design;
    m_inCell = std::string(edit.what).starts_with("table:");
    m_inStyled = std::string(edit.what) == kInlineStyleTaken;
    if (m_inStyled && !PlaceCaret(true, where)) {
      // No element of the page has a style attribute: one is given first, as a step of its own.
      m_inStyled = false;
      if (!PlaceCaret(true, where)) continue;
      std::cout << "  step " << step << ": a style attribute first, at " << where << std::endl;
      SCOPED_TRACE("step " + std::to_string(step) + ": a style attribute first, at " + where);
      MakeAndCheck(Edit{"panel: text colour", true,
                        [this](EndToEndEditTorture&, int) { PanelColour(command::kFontColour, u"blue"); }},
                   step);
      ASSERT_FALSE(HasFatalFailure());
      m_inStyled = true;
    }
    if (!PlaceCaret(edit.design, where)) continue;
    SCOPED_TRACE("step " + std::to_string(step) + ": " + edit.what + (edit.design ? " (design)" : " (source)") +
                 " at " + where);
    std::cout << "  step " << step << ": " << edit.what << " at " << where << std::endl;
    const std::u16string before = Source();
    MakeAndCheck(edit, step);
    ASSERT_FALSE(HasFatalFailure());
    if (std::string(edit.what) == "typing in the design view")
      ExpectOnlyTheWordAdded(before, Source(), u"qz" + Utf8ToUtf16(std::to_string(step)) + u"k");
  }

  // Saved and opened again, the page is the source it was.
  std::string declared = TortureRead(fs::path(QV_FIXTURES) / name).substr(0, 400);
  for (char& c : declared) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool latin1 = declared.find("iso-8859-1") != std::string::npos;
  const std::u16string edited = latin1 ? AsSavedInLatin1(Source()) : Source();
  ASSERT_TRUE(driver->Save());
  // The editor is closed before the new one starts: two living at once share the manual clock
  // and the home folders, and the one closed last would give the other the real clock.
  Stop();
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  const std::u16string reopened = CompatibilityMetaAsReopened(Source());
  if (reopened == CompatibilityMetaAsReopened(edited)) return;
  // A page the opening cannot lay its tree over is shown as written again from the design view
  // (the README says so); it must still be the page that was saved, element for element.
  std::cout << "  reopened as written again: " << FirstDifference(CompatibilityMetaAsReopened(edited), reopened)
            << std::endl;
  EXPECT_EQ(CanonicalBodyOfText(Source()), CanonicalBodyOfText(edited)) << "the file holds: " << TortureRead(m_page);
}

INSTANTIATE_TEST_SUITE_P(Corpus, EndToEndEditTorture, ::testing::ValuesIn(kTorturePages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace

// Keys in the source that take a character the page's text run does not hold alone: a tag's
// '>' (the start tag runs into the text, whose element the page then names with a '<' in it)
// and a character reference's ';' (the run holds a bare '&', left to the user's full update).
// Each is one undo step, however the views came into step.
class EndToEndEditTortureCases : public EndToEndEditTorture {
 protected:
  // The page written, opened and settled, and its BODY's text node that holds just `wanted`.
  engine::Node* OpenOnText(const char* name, const std::string& html, const char16_t* wanted) {
    WritePage(name, html);
    StartOnPage();
    if (HasFatalFailure()) return nullptr;
    Settle();
    if (HasFatalFailure()) return nullptr;
    return TextOfPage(wanted);
  }
  // The page written and opened, then `typed` typed in the design view into each text at the
  // place given by a word of it (once in the page and once in the source) and how far into
  // the word: the source changes by those characters alone, one undo step each.
  void TypeIntoTexts(const char* name, const std::string& html, const std::vector<std::pair<const char16_t*, int>>& places,
                     const std::u16string& typed) {
    WritePage(name, html);
    StartOnPage();
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    int step = 0;
    for (const auto& place : places) {
      const std::u16string_view word = place.first;
      const int offset = place.second;
      SCOPED_TRACE(Utf16ToUtf8(std::u16string(word)));
      std::vector<engine::Node*> texts;
      CollectTextNodes(Page()->body(), texts, true);
      const auto text = std::find_if(texts.begin(), texts.end(),
                                     [&](engine::Node* t) { return t->data().find(word) != std::u16string::npos; });
      ASSERT_NE(text, texts.end());
      std::u16string expected = Source();
      const size_t at = expected.find(word);
      ASSERT_NE(at, std::u16string::npos);
      ASSERT_EQ(expected.find(word, at + 1), std::u16string::npos);
      expected.insert(at + static_cast<size_t>(offset), typed);
      CaretIntoText(*text, static_cast<LONG>((*text)->data().find(word)) + offset);
      m_inDesign = true;
      MakeAndCheck(Edit{"typing in the design view", true,
                        [this, typed](EndToEndEditTorture&, int) { driver->TypeText(Target(), typed); }},
                   step++);
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_TRUE(Source() == expected) << FirstDifference(expected, Source());
    }
  }
  // The design selection from a place of one text to a place of another, as a drag makes it,
  // with the keyboard given to the page.
  void SelectInDesign(engine::Node* from, LONG fromOffset, engine::Node* to, LONG toOffset) {
    View()->ClearSelectedElement();
    EndToEndPageTest::SelectInDesign(from, fromOffset, to, toOffset);
    ::SetFocus(PageWindow());
    driver->Pump();
  }
  // The page BODY's text node that holds just `wanted`; null when there is none.
  engine::Node* TextOfPage(const char16_t* wanted) {
    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto text = std::find_if(texts.begin(), texts.end(), [&](engine::Node* t) { return t->data() == wanted; });
    return text == texts.end() ? nullptr : *text;
  }
};

TEST_F(EndToEndEditTortureCases, KeysBesideATagOrACharacterReferenceStayWholeAndUndoByteForByte) {
  WritePage("qv-edit-torture-cases",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body>\n"
            "<table border=\"1\">\n<tr><th>Q2</th><th>Q3</th><th>Q4</th></tr>\n</table>\n"
            "<p>Fish &amp; chips, <b>salt</b> and vinegar</p>\n</body></html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* text;  // the text beside the caret, its first place in the source
    bool caretAfter;   // the caret after it, else before it
    UINT key;          // the key pressed, or 0 to type `typed`
    const char16_t* typed;
  } cases[] = {
      {"Q3", false, VK_BACK, nullptr},
      {"&amp;", true, VK_BACK, nullptr},
      {"chips, ", true, VK_DELETE, nullptr},
      {"salt", true, VK_DELETE, nullptr},
      // Markup typed into a run, which the run cannot carry: the user's full update makes the
      // page anew and writes the source from it, and undo goes back past both.
      {"vinegar", true, 0, u" <i>x</i>"},
      // An I left open before the paragraph's end: the parser reopens it at the line break
      // after the P, which the design page, read without line breaks between tags, lacks. The
      // update writes the source from the page, so that both read the same.
      {"vinegar", true, 0, u" <i>y"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key == VK_BACK ? "Backspace " : c.key == VK_DELETE ? "Delete " : "typing ") +
                 (c.caretAfter ? "after \"" : "before \"") + c.text + "\"");
    const size_t at = Source().find(Utf8ToUtf16(c.text));
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(Source());
    m_inDesign = false;
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const LONG caret = static_cast<LONG>(at + (c.caretAfter ? std::string_view(c.text).size() : 0));
    driver->SourceEdit()->SetSel(caret, caret);
    driver->Pump();
    const UINT key = c.key;
    const std::u16string typed = c.typed ? c.typed : u"";
    MakeAndCheck(Edit{"key", false,
                      [this, key, typed](EndToEndEditTorture&, int) {
                        if (key) driver->PressKey(Target(), key);
                        else driver->TypeText(Target(), typed);
                      }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
  }

  // Markup typed again and left to the update, then a new page: the new page's history is its
  // own, and undo never brings back the text of the page before.
  const size_t vinegar = Source().find(u"vinegar");
  ASSERT_NE(vinegar, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<LONG>(vinegar), static_cast<LONG>(vinegar));
  driver->TypeText(driver->SourceWindow(), u"<u>");
  driver->Advance(1200, 50);
  ASSERT_EQ(driver->SyncState(), 2) << "the run could not carry the markup";
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
  driver->Command(command::kFileNew);
  ASSERT_TRUE(driver->WaitReady());
  driver->Display()->SetModalHook({});
  const std::u16string fresh = Source();
  CtrlKeyIn(driver->SourceWindow(), 'Z');
  EXPECT_TRUE(Source() == fresh) << "undo on a new page: " << FirstDifference(fresh, Source());
}

// A design template goes in through the page and comes back to it in two full updates, the
// second seconds after the first. An edit made between them, or after another update took
// the template's own, is one undo step, and the template another.
TEST_F(EndToEndEditTortureCases, AnEditAfterADesignTemplateIsOneUndoStep) {
  WritePage("qv-edit-torture-templates",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body>\n"
            "<h1>Fruit</h1>\n<p>Apples and pears</p>\n</body></html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const auto designTemplate = [this](UINT id) {
    return Edit{"design template", true, [this, id](EndToEndEditTorture&, int) { driver->Command(id); }};
  };
  const struct {
    UINT templateId;
    Edit then;
  } cases[] = {
      {command::kTemplateRedDotList,
       Edit{"typing in the source", false,
            [this](EndToEndEditTorture&, int) { driver->TypeText(Target(), u"qz"); }}},
      {command::kTemplateRowByFlexBox, Edit{"style dialog", false, [this](EndToEndEditTorture&, int) {
                                              TortureStyleEditor editor;
                                              ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editor);
                                              driver->Command(command::kStyleEdit);
                                            }}},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("template " + std::to_string(c.templateId) + ", then " + c.then.what);
    for (const Edit& edit : {designTemplate(c.templateId), c.then}) {
      // The source caret where the body's content begins, which no template splits.
      const size_t body = Source().find(u"<body>");
      ASSERT_NE(body, std::u16string::npos) << Utf16ToUtf8(Source());
      const LONG at = static_cast<LONG>(body + 6);
      std::string where;
      m_inDesign = edit.design;
      if (edit.design) {
        ASSERT_TRUE(PlaceCaret(true, where));
      } else {
        Frame()->ActivateSourcePane();
        ::SetFocus(driver->SourceWindow());
        driver->SourceEdit()->SetSel(at, at);
        driver->Pump();
      }
      MakeAndCheck(edit, step++);
      ASSERT_FALSE(HasFatalFailure());
    }
  }
}

// Delete at the end of a text before a line break, and Backspace at the start of the text
// after it, take the break: the design page then holds one text where the two were, as the
// source written from it reads back, also after a design template (whose two full updates
// leave the paragraph written anew from the page).
TEST_F(EndToEndEditTortureCases, AKeyThatTakesALineBreakLeavesTheDesignPageAsItsSourceReadsBack) {
  WritePage("qv-edit-torture-line-break",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body>\n"
            "<h1>Fruit</h1>\n<p>On the way <a href=\"map.html\">to the market</a> apples.<br>\n"
            "Pears and plums.</p>\n<p>Kiwis.<br>Figs.</p>\n</body></html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    bool templateFirst;  // a design template at "Fruit" first
    const char16_t* text;  // the text the caret stands in
    bool atEnd;            // the caret at its end, else at its start
    UINT key;
  } cases[] = {
      {true, u" apples.", true, VK_DELETE},
      {false, u"Kiwis.", true, VK_DELETE},
      {false, u"Figs.", false, VK_BACK},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text) + (c.key == VK_DELETE ? ": Delete" : ": Backspace"));
    const auto caretInto = [this](const char16_t* wanted, bool atEnd) {
      std::vector<engine::Node*> texts;
      CollectTextNodes(Page()->body(), texts, true);
      const auto text = std::find_if(texts.begin(), texts.end(), [wanted](engine::Node* t) {
        return t->data().find(wanted) != std::u16string::npos;
      });
      ASSERT_NE(text, texts.end()) << Utf16ToUtf8(wanted);
      const size_t at = (*text)->data().find(wanted);
      CaretIntoText(*text, static_cast<LONG>(atEnd ? at + std::u16string_view(wanted).size() : at));
    };
    m_inDesign = true;
    if (c.templateFirst) {
      caretInto(u"Fruit", true);
      ASSERT_FALSE(HasFatalFailure());
      MakeAndCheck(Edit{"design template", true,
                        [this](EndToEndEditTorture&, int) { driver->Command(command::kTemplateRedDotList); }},
                   step++);
      ASSERT_FALSE(HasFatalFailure());
    }
    caretInto(c.text, c.atEnd);
    ASSERT_FALSE(HasFatalFailure());
    const UINT key = c.key;
    MakeAndCheck(Edit{"key", true, [this, key](EndToEndEditTorture&, int) { driver->PressKey(Target(), key); }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
  }
}

// A key that takes a line break from between two texts leaves one text where the two were; in
// the source only the BR goes, and the texts keep the line breaks, tabs and references the
// file has in them. The joined text was written anew from the page, every run of blanks as one
// space.
TEST_F(EndToEndEditTortureCases, AKeyThatJoinsTwoTextsTakesOnlyTheLineBreakFromTheSource) {
  WritePage("qv-edit-torture-joined-texts",
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
            "<p>\tThis page is free; you can m<br>odify it\n\tunder the terms of\n\tthe licence.\n      </p>\n"
            "<p>Fish &amp; chips,  salt<br>\n  and vinegar\n</p>\n</body>\n</html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char16_t* text;  // the text the caret stands in, by a word of it
    bool atEnd;            // the caret at its end (Delete), else at its start (Backspace)
    const char16_t* br;    // the source around the BR the key takes
  } cases[] = {
      {u"odify", false, u"m<br>odify"},
      {u"salt", true, u"salt<br>\r  and"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    std::u16string expected = Source();
    const size_t at = expected.find(c.br);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(expected);
    expected.erase(expected.find(u"<br>", at), 4);
    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [&](engine::Node* t) { return t->data().find(c.text) != std::u16string::npos; });
    ASSERT_NE(text, texts.end());
    CaretIntoText(*text, c.atEnd ? static_cast<LONG>((*text)->data().size()) : 0);
    m_inDesign = true;
    const UINT key = c.atEnd ? VK_DELETE : VK_BACK;
    MakeAndCheck(Edit{"key", true, [this, key](EndToEndEditTorture&, int) { driver->PressKey(Target(), key); }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Source() == expected) << FirstDifference(expected, Source());
  }
}

// An insertion in the source waits a second for the design page to follow. A page made new or
// opened in that second starts a history of its own: its first update is not that insertion's
// follow-up, undo never brings back the page before, and its first edit is one undo step.
TEST_F(EndToEndEditTortureCases, APageThatReplacesAnInsertionStillToBeFollowedHasAHistoryOfItsOwn) {
  const std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body>\n"
      "<h1>Fruit</h1>\n<p>Apples and pears</p>\n</body></html>\n";
  WritePage("qv-edit-torture-replaced", html);
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* how;
    std::function<void()> replace;
  } cases[] = {
      {"File > New",
       [this] {
         driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
         driver->Command(command::kFileNew);
         ASSERT_TRUE(driver->WaitReady());
         driver->Display()->SetModalHook({});
       }},
      {"File > Open",
       [this] {
         driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
         ScopedOpenAnswers answers(m_page);
         driver->Command(command::kFileOpen);
         ASSERT_TRUE(driver->WaitReady());
         driver->Display()->SetModalHook({});
       }},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A source template at the start of the body's content, its design page still to follow.
    const size_t body = Source().find(u"<body>");
    ASSERT_NE(body, std::u16string::npos) << Utf16ToUtf8(Source());
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    driver->SourceEdit()->SetSel(static_cast<LONG>(body + 6), static_cast<LONG>(body + 6));
    driver->Pump();
    driver->Command(command::kTemplateNumberedList);
    ASSERT_NE(Source().find(u"<ol"), std::u16string::npos) << "the template was not inserted";
    c.replace();
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string fresh = Source();
    CtrlKeyIn(driver->SourceWindow(), 'Z');
    EXPECT_TRUE(Source() == fresh) << "undo on the page that came: " << FirstDifference(fresh, Source());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    std::string where;
    m_inDesign = true;
    ASSERT_TRUE(PlaceCaret(true, where));
    MakeAndCheck(Edit{"panel: text colour", true,
                      [this](EndToEndEditTorture&, int) { PanelColour(command::kFontColour, u"blue"); }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
  }
}

// A page is shown as its file has it, every line at the margin. A style edit on an element
// writes that element again: its line stays at the margin, as its neighbours are, instead of
// moving right by the depth of the element as if spaces had been put before it.
TEST_F(EndToEndEditTortureCases, AStyleEditOnAListItemLeavesItsLineAtTheMargin) {
  WritePage("qv-edit-torture-list-items",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body>\n"
            "<ul>\n<li>Apples</li>\n<li>Pears</li>\n</ul>\n"
            "<ol>\n  <li>One\n    <ul>\n    <li>deep</li>\n    </ul>\n  </li>\n</ol>\n</body></html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  // The start indent of every line of the source view, in twips.
  const auto lineIndents = [this] {
    CRichSView* edit = driver->SourceEdit();
    LONG start = 0, end = 0;
    edit->GetSel(start, end);
    std::vector<LONG> indents;
    for (int line = 0; line < edit->GetLineCount(); ++line) {
      const int at = edit->LineIndex(line);
      edit->SetSel(at, at);
      PARAFORMAT2 format{};
      format.cbSize = sizeof format;
      format.dwMask = PFM_STARTINDENT;
      edit->GetParaFormat(format);
      indents.push_back(format.dxStartIndent);
    }
    edit->SetSel(start, end);
    return indents;
  };
  const std::vector<LONG> opened = lineIndents();
  for (const char16_t* item : {u"Pears", u"deep"}) {
    SCOPED_TRACE(Utf16ToUtf8(item));
    std::u16string expected = Source();
    const size_t tag = expected.find(u"<li>" + std::u16string(item));
    ASSERT_NE(tag, std::u16string::npos);
    expected.insert(tag + 3, u" style=\"color: blue\"");
    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto text = std::find_if(texts.begin(), texts.end(), [item](engine::Node* t) { return t->data() == item; });
    ASSERT_NE(text, texts.end());
    CaretIntoText(*text, 1);
    m_inDesign = true;
    PanelColour(command::kFontColour, u"blue");
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Source() == expected) << FirstDifference(expected, Source());
    EXPECT_EQ(lineIndents(), opened);
  }
}

// A hand-indented page, with the compatibility META the opening writes after its TITLE.
const char kIndentedPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>t</title>\n</head>\n<body>\n"
    "  <h1>Fruit</h1>\n  <ul>\n    <li>Apples</li>\n    <li>Pears</li>\n    <li>Kiwis  and\n      plums</li>\n  </ul>\n"
    "  <p>Some <b>bold</b>\n     text</p>\n</body>\n</html>\n";

// A style edit on BODY or HEAD changes that element's start tag and nothing else: every line
// inside keeps its indentation, and the compatibility META, which the design page does not
// hold yet, stays. The element at a source caret inside a start tag is that tag's element.
// One undo gives back the text byte for byte.
TEST_F(EndToEndEditTortureCases, AStyleEditOnBodyOrHeadChangesOnlyItsStartTag) {
  WritePage("qv-edit-torture-start-tags", kIndentedPage);
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(Source().find(u"x-ua-compatible"), std::u16string::npos) << "no compatibility META";
  const auto styleDialog = [this](EndToEndEditTorture&, int) {
    TortureStyleEditor editor;
    ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editor);
    driver->Command(command::kStyleEdit);
  };
  const auto panel = [this](EndToEndEditTorture&, int) { PanelColour(command::kBackgroundColour, u"lime"); };
  const struct {
    const char* how;
    const char16_t* tag;  // the start tag the edit changes
    // The source caret, characters into that tag (-2: before its '>'); -1: BODY chosen in the
    // design view.
    int caret;
    std::function<void(EndToEndEditTorture&, int)> make;
    const char16_t* added;  // what the new start tag holds
  } cases[] = {
      {"colour panel on the chosen BODY", u"<body", -1, panel, u"lime"},
      {"style dialog, the caret after \"<\"", u"<body", 1, styleDialog, u"teal"},
      {"style dialog, the caret before \">\"", u"<body", -2, styleDialog, u"teal"},
      {"style dialog, the caret in HEAD's tag", u"<head", 2, styleDialog, u"teal"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::u16string before = Source();
    const size_t tag = before.find(c.tag);
    ASSERT_NE(tag, std::u16string::npos) << Utf16ToUtf8(before);
    const size_t tagEnd = before.find(u'>', tag) + 1;
    m_inDesign = c.caret == -1;
    const LONG caret = static_cast<LONG>(c.caret == -2 ? tagEnd - 1 : tag + c.caret);
    if (m_inDesign) {
      Frame()->ActivateDesignPane();
      View()->SelectElement(static_cast<IHTMLElement*>(Page()->body()));
      ::SetFocus(PageWindow());
    } else {
      Frame()->ActivateSourcePane();
      ::SetFocus(driver->SourceWindow());
      driver->SourceEdit()->SetSel(caret, caret);
    }
    driver->Pump();
    MakeAndCheck(Edit{c.how, m_inDesign, c.make}, step++);
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string after = Source();
    const size_t newEnd = after.find(u'>', tag) + 1;
    EXPECT_TRUE(after.compare(0, tag, before, 0, tag) == 0) << "before the tag: " << FirstDifference(before, after);
    EXPECT_TRUE(after.substr(newEnd) == before.substr(tagEnd))
        << "after the tag: " << FirstDifference(before.substr(tagEnd), after.substr(newEnd));
    EXPECT_NE(after.substr(tag, newEnd - tag).find(c.added), std::u16string::npos) << Utf16ToUtf8(after.substr(tag, 80));
  }
}

// A word typed in the design view changes that text alone in the source: the element it
// stands in keeps the file's own lines and indentation (it was written again as a block of
// its own, start tag, text and end tag each on a line), in a heading, a list item and an
// inline element; the text keeps its own runs of blanks and line breaks elsewhere (the design
// page shows each as one space, which the source took for the whole text). One undo gives back
// the text byte for byte.
TEST_F(EndToEndEditTortureCases, AWordTypedInTheDesignViewChangesOnlyThatTextInTheSource) {
  TypeIntoTexts("qv-edit-torture-design-word", kIndentedPage, {{u"Fruit", 2}, {u"Pears", 5}, {u"bold", 0}, {u"plums", 2}},
                u"qw");
}

// A key typed into a text changes only that character in the source, also where the rest of the
// text reads otherwise than the tree writes it: a line break and indentation after a BR or at
// the paragraph's edges (which the page drops), a blank after a no-break space (written as a
// second no-break space), a no-break space the file holds as the character itself.
const char kSpelledBlanksPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>t</title>\n</head>\n<body>\n"
    "  <p>one<br>\n    two three</p>\n  <p>four&nbsp; five\n    six</p>\n  <p>seven\u00a0 eight nine</p>\n"
    "  <p>dix&nbsp;&nbsp; eleven&nbsp;\n  twelve</p>\n  <p>\n    thirteen<br>\n    quince\n  </p>\n"
    "  <table border=\"1\">\n    <tr>\n      <td>cellule\n        deux</td>\n    </tr>\n  </table>\n</body>\n</html>\n";

TEST_F(EndToEndEditTortureCases, AKeyTypedInTheDesignViewLeavesTheBlanksOfTheRestOfItsTextAsTheFileSpellsThem) {
  TypeIntoTexts("qv-edit-torture-spelled-blanks", kSpelledBlanksPage,
                {{u"one", 3}, {u"three", 5}, {u"two", 0}, {u"six", 3}, {u"four", 2}, {u"nine", 4}, {u"seven", 0},
                 {u"twelve", 6}, {u"dix", 1}, {u"thirteen", 8}, {u"quince", 0}, {u"cellule", 0}, {u"deux", 4}},
                u"k");
}

// After an undo in the source the design page shows the text before it until the user
// updates a view from the other. A key that edits the page meanwhile waits in the page for that
// update, as an edit left to it does: written by the places of the text before the undo, a
// letter typed there took '<s' of a span's start tag. The design-to-source update then writes
// the page, key and all.
TEST_F(EndToEndEditTortureCases, DesignKeysAfterAnUndoInTheSourceWaitForTheUpdate) {
  engine::Node* text = OpenOnText("qv-edit-torture-keys-after-undo",
                                  "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n"
                                  "<body>\n<p>one <span style=\"font-weight: bold\">two</span> three</p>\n</body>\n</html>\n",
                                  u"one ");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(text);
  const std::u16string opened = Source();
  CaretIntoText(text, 4);
  m_inDesign = true;
  driver->TypeText(Target(), u"xy");
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(Source().find(u"one xy<span"), std::u16string::npos) << Utf16ToUtf8(Source());
  CtrlKeyIn(driver->SourceWindow(), 'Z');
  ASSERT_TRUE(Source() == opened) << FirstDifference(opened, Source());
  ASSERT_EQ(driver->SyncState(), 3);

  const struct {
    const char* what;
    std::function<void()> key;
  } keys[] = {
      {"a letter", [this] { driver->TypeText(Target(), u"q"); }},
      {"Backspace", [this] { driver->PressKey(Target(), VK_BACK); }},
      {"Enter", [this] { driver->PressKey(Target(), VK_RETURN); }},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.what);
    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto typed = std::find_if(texts.begin(), texts.end(), [](engine::Node* t) { return t->data().starts_with(u"one x"); });
    ASSERT_NE(typed, texts.end()) << Utf16ToUtf8(CanonicalBody(Page()));
    CaretIntoText(*typed, static_cast<LONG>((*typed)->data().size()));
    k.key();
    driver->Advance(1500, 50);
    EXPECT_TRUE(Source() == opened) << FirstDifference(opened, Source());
    EXPECT_NE(driver->SyncState(), 0) << "the views are not in step";
  }
  // The page, with the keys, goes to the source whole.
  driver->Command(command::kUpdateAllDesignToSource);
  ASSERT_TRUE(driver->WaitReady(10000));
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source()));
  EXPECT_NE(Source().find(u"one xy<br>"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_NE(Source().find(u"<span style=\"font-weight: bold\">two</span>"), std::u16string::npos) << Utf16ToUtf8(Source());
}

// A letter typed while an element is chosen (a press on its edge chose it) goes at the end of
// that element's text, in the page and in the source, wherever the text caret was left; it
// stayed in the page alone, the signal showing the views in step, and the save lost it.
TEST_F(EndToEndEditTortureCases, ALetterTypedIntoAChosenElementReachesTheSource) {
  WritePage("qv-edit-torture-chosen-typing",
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
            "<ul>\n  <li>apple</li>\n  <li id=\"b\">ba<br>nana &amp; cream</li>\n</ul>\n"
            "<p id=\"p\">one\n  two</p>\n</body>\n</html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char16_t* caret;   // the text the caret was left in
    const char16_t* chosen;  // the element chosen then
    const char16_t* end;     // the source the letter goes before
  } cases[] = {
      {u"apple", u"b", u"cream</li>"},
      {u"apple", u"p", u"\r  two</p>"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.chosen));
    std::u16string expected = Source();
    const size_t at = expected.find(c.end);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(expected);
    expected.insert(at + std::u16string_view(c.end).find(u"</"), u"J");
    engine::Node* text = TextOfPage(c.caret);
    ASSERT_TRUE(text);
    CaretIntoText(text, 2);
    View()->SelectElement(El(c.chosen));
    m_inDesign = true;
    MakeAndCheck(Edit{"typing into a chosen element", true,
                      [this](EndToEndEditTorture&, int) { driver->TypeText(Target(), u"J"); }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Source() == expected) << FirstDifference(expected, Source());
  }
}

// Letters typed into a PRE's text in the design view are one edit, as in a paragraph: one undo
// gives back the source byte for byte (each letter was a step of its own, brought to the source
// at once so that a crash would find it there). The line feed after the start tag stays.
TEST_F(EndToEndEditTortureCases, LettersTypedIntoPreAreOneUndoStep) {
  for (const char* pre : {"<pre>alpha\n  beta &amp; gamma</pre>", "<pre>\nalpha\n  beta &amp; gamma</pre>"}) {
    SCOPED_TRACE(pre);
    engine::Node* text = OpenOnText("qv-edit-torture-pre-keys",
                                    std::string("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n"
                                                "</head>\n<body>\n") +
                                        pre + "\n</body>\n</html>\n",
                                    u"alpha\n  beta & gamma");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(text);
    std::u16string expected = Source();
    const size_t at = expected.find(u"alpha");
    ASSERT_NE(at, std::u16string::npos);
    expected.insert(at + 2, u"xy");
    m_inDesign = true;
    MakeAndCheck(Edit{"letters in PRE", true,
                      [this, text](EndToEndEditTorture&, int) {
                        CaretIntoText(text, 2);
                        driver->TypeText(Target(), u"x");
                        driver->TypeText(Target(), u"y");
                      }},
                 0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Source() == expected) << FirstDifference(expected, Source());
  }
}

// Keys at two places of one text before the second after which the source follows (a letter
// at its start, then one at its end) change only those places: what lies between them keeps
// the file's line break and indent, and its references, where it was written anew.
TEST_F(EndToEndEditTortureCases, KeysAtBothEndsOfATextInOneSecondKeepWhatLiesBetween) {
  engine::Node* text = OpenOnText("qv-edit-torture-two-places",
                                  "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
                                  "<table border=\"1\">\n  <tr>\n    <td>cell &copy;\n      two</td>\n  </tr>\n</table>\n"
                                  "</body>\n</html>\n",
                                  u"cell \u00a9\n      two");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(text);
  std::u16string expected = Source();
  const std::u16string_view cell = u"cell &copy;\r      two";
  const size_t at = expected.find(cell);
  ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(expected);
  expected.insert(at + cell.size(), u"L");
  expected.insert(at, u"K");
  m_inDesign = true;
  MakeAndCheck(Edit{"keys at both ends", true,
                    [this, text](EndToEndEditTorture&, int) {
                      CaretIntoText(text, 0);
                      driver->TypeText(Target(), u"K");
                      CaretIntoText(text, static_cast<LONG>(text->data().size()));
                      driver->TypeText(Target(), u"L");
                    }},
               0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Source() == expected) << FirstDifference(expected, Source());
}

// Enter in the design view puts a line break into a paragraph: the source takes the break and
// the text it parted where they stand, and the paragraph keeps its tags and its character
// references as the file has them (it was written anew whole, `<P\nCLASS=...>` as `<p class=...>`
// and `&copy;` as the character).
TEST_F(EndToEndEditTortureCases, EnterInTheDesignViewLeavesTheParagraphsTagsAndReferencesAsTheFileHasThem) {
  WritePage("qv-edit-torture-enter-keeps-tags",
            "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>t</title>\n</head>\n<body>\n"
            "<P\nCLASS=\"COPYRIGHT\"\n>Copyright &copy; 2005 Ann</P\n>\n  <p>one two three</p>\n</body>\n</html>\n");
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char16_t* text;    // the text the caret stands in, as the page shows it
    const char16_t* after;   // the caret after this much of it
    const char16_t* source;  // the paragraph's content in the source before
    const char16_t* endTag;  // what follows it
  } cases[] = {
      {u"Copyright \u00a9 2005 Ann", u"Copyright \u00a9 2005 Ann", u"Copyright &copy; 2005 Ann", u"</P\r>"},
      {u"one two three", u"one two", u"one two three", u"</p>"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.after));
    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [&](engine::Node* t) { return t->data().find(c.text) != std::u16string::npos; });
    ASSERT_NE(text, texts.end());
    const std::u16string before = Source();
    const size_t from = before.find(c.source);
    ASSERT_NE(from, std::u16string::npos) << Utf16ToUtf8(before);
    const size_t to = from + std::u16string_view(c.source).size();
    ASSERT_EQ(before.compare(to, std::u16string_view(c.endTag).size(), c.endTag), 0) << Utf16ToUtf8(before);
    CaretIntoText(*text, static_cast<LONG>((*text)->data().find(c.text) + std::u16string_view(c.after).size()));
    m_inDesign = true;
    MakeAndCheck(Edit{"Enter in the design view", true,
                      [this](EndToEndEditTorture&, int) { driver->PressKey(Target(), VK_RETURN); }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string after = Source();
    const size_t at = std::u16string_view(c.after).size() - std::u16string_view(c.text).size() + std::u16string_view(c.source).size();
    EXPECT_TRUE(after.compare(0, from + at, before, 0, from + at) == 0) << FirstDifference(before, after);
    const size_t tail = before.size() - to;
    ASSERT_GT(after.size(), tail);
    EXPECT_TRUE(after.compare(after.size() - tail, tail, before, to, tail) == 0)
        << FirstDifference(before.substr(to), after.substr(after.size() - tail));
    const std::u16string put = after.substr(from + at, after.size() - tail - from - at);
    EXPECT_NE(put.find(u"<br>"), std::u16string::npos) << Utf16ToUtf8(put);
    EXPECT_EQ(put.find_first_of(u"\r\n"), std::u16string::npos) << Utf16ToUtf8(put);
  }
}

// Markup put in from the design view at a paragraph's last or first letter lands there: at the
// end of that paragraph, not at the start of the next one (where the source shows a caret after
// a paragraph's last letter), and a block such as a rule goes between the paragraphs instead of
// inside one, where every reading would have ended the paragraph there and left its text, or an
// empty paragraph made of its end tag, outside.
TEST_F(EndToEndEditTortureCases, MarkupPutInAtAParagraphsEdgeLandsWhereTheCaretIsAndKeepsTheParagraphsWhole) {
  // The paragraphs on one line each, or on lines of their own with the second's word in bold.
  const char* const oneLine = "<p id=\"a\">one</p>\n<p id=\"b\">two</p>\n";
  const char* const ownLines = "<p id=\"a\">\n  one\n</p>\n<p id=\"b\">\n  <b>two</b>\n</p>\n";
  const struct {
    const char* how;
    const char* paragraphs;
    const char16_t* text;  // the text the caret stands in
    bool atEnd;            // at its end, else at its start
    UINT command;
    const char16_t* expected;  // found in the source after the insertion
  } cases[] = {
      {"a button after the first paragraph's last letter", oneLine, u"one", true, command::kInsertButton,
       u"one<button"},
      {"a rule after the first paragraph's last letter", oneLine, u"one", true, command::kInsertHorizontalRule,
       u"one</p><hr"},
      {"a rule before the second paragraph's first letter", oneLine, u"two", false,
       command::kInsertHorizontalRule, u"\n<hr"},
      {"a line break before the second paragraph's first letter", oneLine, u"two", false,
       command::kInsertLineBreak, u"<p id=\"b\"><br>two"},
      {"a rule after a last letter on a line of its own", ownLines, u"one", true,
       command::kInsertHorizontalRule, u"one\n</p><hr"},
      {"a rule before a first letter in bold on a line of its own", ownLines, u"two", false,
       command::kInsertHorizontalRule, u"<p id=\"b\">\n  <b>two</b>\n</p>"},
      // The wizard writes into the source itself; a table inside the paragraph had the whole
      // page written anew from the design page, every line of the user's layout lost.
      {"a table from the wizard after a last letter on a line of its own", ownLines, u"one", true,
       command::kWizardTable, u"one\n</p><table"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    WritePage("qv-edit-torture-paragraph-edges",
              std::string("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n") +
                  c.paragraphs + "</body>\n</html>\n");
    StartOnPage();
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto text = std::find_if(texts.begin(), texts.end(), [&](engine::Node* t) {
      return t->data().find(c.text) != std::u16string::npos;
    });
    ASSERT_NE(text, texts.end());
    const size_t at = (*text)->data().find(c.text);
    CaretIntoText(*text, static_cast<LONG>(c.atEnd ? at + std::u16string_view(c.text).size() : at));
    m_inDesign = true;
    const UINT id = c.command;
    MakeAndCheck(Edit{c.how, true,
                      [this, id](EndToEndEditTorture&, int) {
                        if (id == command::kWizardTable)
                          RunWizard<CWizTable>(id);
                        else
                          driver->Command(id);
                      }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
    std::u16string source = Source();
    std::replace(source.begin(), source.end(), u'\r', u'\n');
    EXPECT_NE(source.find(c.expected), std::u16string::npos) << Utf16ToUtf8(source);
    EXPECT_NE(source.find(u"<p id=\"b\">"), std::u16string::npos) << Utf16ToUtf8(source);
    EXPECT_EQ(source.find(u"<p></p>"), std::u16string::npos) << Utf16ToUtf8(source);
    // Each paragraph keeps its text, and no rule stands inside one.
    for (const auto& [id, letters] : {std::pair{u"a", u"one"}, std::pair{u"b", u"two"}}) {
      const std::u16string paragraph = OuterHtml(id);
      EXPECT_NE(paragraph.find(letters), std::u16string::npos) << Utf16ToUtf8(paragraph);
      EXPECT_EQ(paragraph.find(u"<hr"), std::u16string::npos) << Utf16ToUtf8(paragraph);
    }
    Stop();
  }
}

// Letters typed in the source at a text's first or last character belong to no node of the
// element tree until the next full reading; a word typed into that text in the design view
// then writes the text anew, and must write over those letters too, not beside them.
TEST_F(EndToEndEditTortureCases, LettersTypedInTheSourceAtATextsEdgeAreKeptOnceWhenTheDesignViewTypesIntoIt) {
  WritePage("qv-edit-torture-source-edge", kIndentedPage);
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char16_t* text;  // the text typed into
    int sourceAt;          // where the source typing goes in it
    const char16_t* typed; // what the source typing makes of it
    int designAt;          // where the design typing then goes in that
  } cases[] = {
      {u"bold", 0, u"qzbold", 4},
      {u"Apples", 0, u"qzApples", 3},
      {u"Pears", 5, u"Pearsqz", 2},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    std::u16string expected = Source();
    const size_t at = expected.find(c.text);
    ASSERT_NE(at, std::u16string::npos);
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    driver->SourceEdit()->SetSel(static_cast<LONG>(at) + c.sourceAt, static_cast<LONG>(at) + c.sourceAt);
    driver->Pump();
    // Typed and followed as a user types, without the undo and redo that read the page anew.
    m_inDesign = false;
    driver->TypeText(Target(), u"qz");
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source()));
    expected.insert(at + static_cast<size_t>(c.sourceAt), u"qz");
    ASSERT_TRUE(Source() == expected) << FirstDifference(expected, Source());

    std::vector<engine::Node*> texts;
    CollectTextNodes(Page()->body(), texts, true);
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [&](engine::Node* t) { return t->data().find(c.typed) != std::u16string::npos; });
    ASSERT_NE(text, texts.end());
    CaretIntoText(*text, static_cast<LONG>((*text)->data().find(c.typed)) + c.designAt);
    m_inDesign = true;
    MakeAndCheck(Edit{"typing in the design view", true, [this](EndToEndEditTorture&, int) { driver->TypeText(Target(), u"qw"); }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
    std::u16string word = c.typed;
    word.insert(static_cast<size_t>(c.designAt), u"qw");
    EXPECT_NE(Source().find(word), std::u16string::npos) << Utf16ToUtf8(Source());
    // Each case typed "qz" once.
    int typed = 0;
    for (size_t qz = Source().find(u"qz"); qz != std::u16string::npos; qz = Source().find(u"qz", qz + 1)) ++typed;
    EXPECT_EQ(typed, step) << Utf16ToUtf8(Source());
  }
}

// Bold or a text colour over a selection in the design view wraps the selected text in the
// source and changes nothing else: the file's character references inside the selection stay
// as it spells them, and across two paragraphs, or a paragraph and a PRE, each keeps its tags,
// lines and text as the file has them (the run of them was written anew from the page, `&copy;`
// as the character and a line break after every start tag). One undo gives back the text byte
// for byte.
TEST_F(EndToEndEditTortureCases, AStyleOverASelectionOnlyWrapsTheSelectedTextInTheSource) {
  const struct {
    const char* how;
    const char16_t* from;  // the text the selection starts in, and after how much of it
    int fromAt;
    const char16_t* to;    // the text it ends in, and after how much of it
    int toAt;
    bool colour;           // the text colour panel, else the bold button
  } cases[] = {
      {"bold over a reference in one paragraph", u"Copyright \u00a9 2001 Joey", 4, u"Copyright \u00a9 2001 Joey", 14, false},
      {"bold across two paragraphs", u"Copyright \u00a9 2001 Joey", 4, u"Copyright \u00a9 2005 ", 13, false},
      {"a colour across a paragraph and a PRE", u"Copyright \u00a9 2005 ", 2, u"a <\n\u00a9 b", 5, true},
      // The indented list between them, and the line breaks around the blocks, stay as they
      // are: no span of its own for the line breaks, none around the list.
      {"bold across a list", u"a <\n\u00a9 b", 3, u"Fin", 1, false},
      {"bold from the first paragraph to a PRE", u"Copyright \u00a9 2001 Joey", 4, u"a <\n\u00a9 b", 2, false},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    engine::Node* from = OpenOnText(
        "qv-edit-torture-style-selection",
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
        "<P\nCLASS=\"C\"\n>Copyright &copy; 2001 Joey</P\n>\n<p>Copyright &copy; 2005 <i>Ann</i></p>\n"
        "<pre>a &lt;\n&copy; b</pre>\n<ul>\n  <li>one</li>\n  <li>two</li>\n</ul>\n<p>Fin</p>\n</body>\n</html>\n",
        c.from);
    ASSERT_FALSE(HasFatalFailure());
    engine::Node* to = TextOfPage(c.to);
    ASSERT_TRUE(from && to);
    SelectInDesign(from, c.fromAt, to, c.toAt);
    const std::u16string before = Source();
    m_inDesign = true;
    const bool colour = c.colour;
    MakeAndCheck(Edit{c.how, true,
                      [this, colour](EndToEndEditTorture&, int) {
                        if (colour)
                          PanelColour(command::kFontColour, u"blue");
                        else
                          driver->Command(command::kBold);
                      }},
                 step++);
    ASSERT_FALSE(HasFatalFailure());
    // The source is the file's text with the style's elements and attributes put in, nothing
    // else.
    const std::u16string after = Source();
    ASSERT_NE(after, before);
    std::u16string unwrapped;
    for (size_t at = 0; at < after.size();) {
      const std::u16string_view rest = std::u16string_view(after).substr(at);
      if (rest.starts_with(u"<span style=")) {
        at = after.find(u'>', at) + 1;
      } else if (rest.starts_with(u"</span>")) {
        at += 7;
      } else if (rest.starts_with(u" style=\"")) {
        // An element whose whole text was selected takes the declaration itself.
        at = after.find(u'"', at + 8) + 1;
      } else {
        unwrapped += after[at++];
      }
    }
    EXPECT_TRUE(unwrapped == before) << FirstDifference(before, unwrapped);
    EXPECT_EQ(after.find(u"\u00a9"), std::u16string::npos) << Utf16ToUtf8(after);
    // No span holds only the line breaks between blocks.
    for (size_t at = after.find(u"<span style="); at != std::u16string::npos; at = after.find(u"<span style=", at + 1)) {
      const size_t content = after.find(u'>', at) + 1;
      const size_t end = after.find(u'<', content);
      EXPECT_FALSE(end != std::u16string::npos && after.compare(end, 7, u"</span>") == 0 &&
                   after.substr(content, end - content).find_first_not_of(u" \r\n") == std::u16string::npos)
          << "a span of blanks: " << Utf16ToUtf8(after.substr(at, end + 7 - at));
    }
    Stop();
  }
}

// A block put in from the design view in the middle of a paragraph's text parts the paragraph
// there: the source takes the block and a copy of the paragraph's start tag (without its id),
// and keeps everything else as the file has it. The block alone left the rest of the text
// outside any paragraph on every reading and the end tag an empty one, and the whole source
// was written anew from the design page.
TEST_F(EndToEndEditTortureCases, ABlockPutInInTheMiddleOfAParagraphPartsTheParagraph) {
  const struct {
    const char* how;
    UINT command;
    const char16_t* block;  // the start of what the command writes
  } cases[] = {
      {"a heading", command::kInsertHeading, u"<h"},
      {"a rule", command::kInsertHorizontalRule, u"<hr"},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    engine::Node* text = OpenOnText(
        "qv-edit-torture-parted-paragraph",
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
        "<P\nCLASS=\"C\" ID=\"x\"\n>Copyright &copy; 2005 Ann</P\n>\n<p>two</p>\n</body>\n</html>\n",
        u"Copyright \u00a9 2005 Ann");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(text, nullptr);
    CaretIntoText(text, 14);
    const std::u16string before = Source();
    const size_t at = before.find(u"05 Ann");
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(before);
    m_inDesign = true;
    const UINT id = c.command;
    MakeAndCheck(Edit{c.how, true, [this, id](EndToEndEditTorture&, int) { driver->Command(id); }}, step++);
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string after = Source();
    const std::u16string head = before.substr(0, at) + c.block;
    const std::u16string tail = u"<P\rCLASS=\"C\"\r>" + before.substr(at);
    EXPECT_TRUE(after.starts_with(head)) << FirstDifference(head, after);
    EXPECT_TRUE(after.ends_with(tail)) << Utf16ToUtf8(after);
    Stop();
  }
}
